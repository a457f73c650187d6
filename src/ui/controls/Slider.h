#pragma once

#include <QSlider>

namespace vestra {

// A horizontal track bar that never shows a selection range: only the
// channel and the thumb.
class TSlider : public QSlider {
    Q_OBJECT
public:
    explicit TSlider(QWidget* parent = nullptr);
};

}  // namespace vestra
