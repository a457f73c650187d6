#include "ui/views/ImageView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

namespace vestra {

ImageView::ImageView(ImageSource source, QWidget* parent) : QWidget(parent), source(std::move(source))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QImage& image = source();
    if (!image.isNull()) painter.drawImage(0, 0, image);
}

void ImageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Resized(event->size());
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    emit Pressed(event->button(), event->position().toPoint());
}

}  // namespace vestra
