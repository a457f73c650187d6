#pragma once

#include "core/rx/PictureRing.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace vestra {

// Shows a picture the core draws into, at its natural size from the top
// left, and reports its size and mouse presses so the core can follow. The
// picture is read from its ring; a change repaints only what changed
// (scrolling the shown pixels along), at most once per display frame.
class ImageView : public QWidget {
    Q_OBJECT
public:
    using RingSource = std::function<PictureRing()>;
    using ChangeSource = std::function<PictureChanges()>;
    ImageView(RingSource source, ChangeSource changes, QWidget* parent = nullptr);

    // The picture changed; the repaint follows at the next frame.
    void PictureChanged();

signals:
    void Resized(QSize size);
    void Pressed(Qt::MouseButton button, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowChanges();
    void ScrollPicture(int dx, int dy);

    RingSource source;
    ChangeSource changes;
    QTimer frame;
    QElapsedTimer sinceShown;
    bool showPending = false;
};

}  // namespace vestra
