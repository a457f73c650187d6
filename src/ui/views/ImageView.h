#pragma once

#include "core/rx/PictureRing.h"

#include <QWidget>

#include <functional>

namespace vestra {

// Shows a picture the core draws into, at its natural size from the top
// left, and reports its size and mouse presses so the core can follow. The
// picture is read from its ring; showing its changes repaints only what
// changed, scrolling the shown pixels along (a FrameClock says when).
class ImageView : public QWidget {
    Q_OBJECT
public:
    using RingSource = std::function<PictureRing()>;
    using ChangeSource = std::function<PictureChanges()>;
    ImageView(RingSource source, ChangeSource changes, QWidget* parent = nullptr);

    // Takes the picture's changes and repaints what they touch.
    void ShowChanges();

signals:
    void Resized(QSize size);
    void Pressed(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ScrollPicture(int dx, int dy);

    RingSource source;
    ChangeSource changes;
};

}  // namespace vestra
