/*
 * Batches picture repaints. Changed collects each view once in pending. If frameMs has already
 * passed since the last frame, a queued ShowFrame is posted; otherwise a single-shot timer fires
 * it at latestMs after the last frame. ShowFrame clears both paths, restarts the elapsed clock and
 * paints every pending view.
 */
#include "ui/views/FrameClock.h"

#include "ui/views/ImageView.h"

#include <algorithm>

namespace vestra {

FrameClock::FrameClock(int frameMs, int latestMs, QObject* parent)
    : QObject(parent), frameMs(frameMs), latestMs(std::max(latestMs, frameMs))
{
    latest.setSingleShot(true);
    connect(&latest, &QTimer::timeout, this, &FrameClock::ShowFrame);
}

void FrameClock::Changed(ImageView& view)
{
    if (std::find(pending.begin(), pending.end(), &view) == pending.end()) pending.push_back(&view);
    if (showQueued) return;
    // Before the first frame there is no elapsed time, so it counts as a full frameMs. The first
    // change is therefore queued at once.
    const qint64 waited = sinceShown.isValid() ? sinceShown.elapsed() : frameMs;
    if (waited >= frameMs) {
        // Shown once the current work is done, so that the rest of the audio
        // block's changes join this frame.
        showQueued = true;
        QMetaObject::invokeMethod(this, &FrameClock::ShowFrame, Qt::QueuedConnection);
        return;
    }
    // A timer already running keeps its earlier deadline. For example, with the defaults, waited
    // 40 gives a 210 ms timer.
    if (!latest.isActive()) latest.start(static_cast<int>(latestMs - waited));
}

void FrameClock::ShowFrame()
{
    showQueued = false;
    latest.stop();
    sinceShown.start();
    std::vector<ImageView*> views;
    // The pending list is swapped out before painting. Changed calls made during ShowChanges then
    // start the next frame's list.
    views.swap(pending);
    for (ImageView* view : views) view->ShowChanges();
}

}  // namespace vestra
