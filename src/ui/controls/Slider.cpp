/*
 * Sets up a horizontal QSlider with no tick marks.
 */
#include "ui/controls/Slider.h"

namespace vestra {

TSlider::TSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::NoTicks);
}

}  // namespace vestra
