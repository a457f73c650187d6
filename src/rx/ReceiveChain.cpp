/*
 * Defines the receive-side Terminal members with empty bodies, and both image accessors return the
 * same null image.
 */
#include "app/Terminal.h"

namespace vestra {

namespace {
const QImage emptyImage;
}

void Terminal::ProcessAudioBlock(const uint8_t*, int, bool) {}

void Terminal::ResizeWaterfallAnalyzer() {}

void Terminal::LoadPalette(const QString&) {}

void Terminal::ApplyAgcRelease() {}

const QImage& Terminal::HellImage() const { return emptyImage; }

const QImage& Terminal::WaterfallImage() const { return emptyImage; }

}  // namespace vestra
