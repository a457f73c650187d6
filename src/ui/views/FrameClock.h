#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace vestra {

class ImageView;

// Paces the repaints of the picture views together: one frame shows every
// view that changed since the last, in one pass of painting and one flush to
// the screen. While audio flows, a frame is shown with the first change at
// least `frameMs` after the last frame, so no timer wakes the program between
// audio pieces (a fifth of a second from the sound card: one frame each); a
// change that is not followed by another is shown by a timer at most
// `latestMs` after the last frame. Each frame costs far more than the
// pictures it draws, so frames are few: the text still flows, a few columns
// a step.
class FrameClock : public QObject {
public:
    explicit FrameClock(int frameMs = 150, int latestMs = 250, QObject* parent = nullptr);

    // `view`'s picture changed; it is shown with the next frame.
    void Changed(ImageView& view);

private:
    void ShowFrame();

    int frameMs;
    int latestMs;
    std::vector<ImageView*> pending;
    QTimer latest;
    QElapsedTimer sinceShown;
    bool showQueued = false;
};

}  // namespace vestra
