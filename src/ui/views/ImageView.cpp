#include "ui/views/ImageView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace vestra {

ImageView::ImageView(RingSource source, ChangeSource changes, QWidget* parent)
    : QWidget(parent), source(std::move(source)), changes(std::move(changes))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::ShowChanges()
{
    const PictureChanges c = changes();
    if (c.all) {
        update();
        return;
    }
    // Scrolling moves what is already on screen; only the uncovered edge
    // and the painted columns are drawn again.
    if (c.scrolledLeft || c.scrolledUp) ScrollPicture(-c.scrolledLeft, -c.scrolledUp);
    if (c.lastColumn >= c.firstColumn) update(QRect(c.firstColumn, 0, c.lastColumn - c.firstColumn + 1, height()));
}

// A panel docked over the top of the picture (the log) keeps its place and
// its pixels: only the picture below it moves, and the picture beside it is
// drawn again. Anything else over the picture gets a full redraw.
void ImageView::ScrollPicture(int dx, int dy)
{
    QRect moved = rect();
    QRegion beside;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) continue;
        const QRect panel = child->geometry();
        if (panel.top() > 0) {
            update();
            return;
        }
        moved.setTop(std::max(moved.top(), panel.bottom() + 1));
        beside += QRegion(0, 0, width(), panel.bottom() + 1) - panel;
    }
    if (!moved.isEmpty()) scroll(dx, dy, moved);
    beside -= QRegion(moved);
    if (!beside.isEmpty()) update(beside);
}

void ImageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // On a scaled desktop each picture pixel stays a block of whole device
    // pixels, never blended with its neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const PictureRing ring = source();
    const QImage* image = ring.ring;
    if (image && ring.columnMajor) {
        // Each area's part of the picture, turned to rows here.
        const QRect picture(0, 0, image->height(), image->width());
        for (const QRect& area : event->region()) {
            const QRect part = area & picture;
            if (!part.isEmpty()) painter.drawImage(part.topLeft(), UnrolledPart(ring, part));
            for (const QRect& rest : QRegion(area) - QRegion(picture)) painter.fillRect(rest, Qt::white);
        }
        return;
    }
    const int W = image ? image->width() : 0;
    const int H = image ? image->height() : 0;
    const int dx = W ? ring.offsetX % W : 0;
    const int dy = H ? ring.offsetY % H : 0;
    // The ring in up to four pieces: target rectangle and source corner.
    const struct {
        QRect target;
        QPoint source;
    } pieces[] = {
        {QRect(0, 0, W - dx, H - dy), QPoint(dx, dy)},
        {QRect(W - dx, 0, dx, H - dy), QPoint(0, dy)},
        {QRect(0, H - dy, W - dx, dy), QPoint(dx, 0)},
        {QRect(W - dx, H - dy, dx, dy), QPoint(0, 0)},
    };
    for (const QRect& area : event->region()) {
        for (const auto& piece : pieces) {
            const QRect part = piece.target & area;
            if (part.isEmpty()) continue;
            painter.drawImage(part.topLeft(), *image,
                              QRect(piece.source + (part.topLeft() - piece.target.topLeft()), part.size()));
        }
        // White only where the picture does not reach.
        for (const QRect& rest : QRegion(area) - QRegion(0, 0, W, H)) painter.fillRect(rest, Qt::white);
    }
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
