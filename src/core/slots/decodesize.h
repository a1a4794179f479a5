#pragma once

#include "slots/slot.h"

#include <array>

namespace milfolio {

// Longest side in pixels to decode pictures at for the screen: twice the longest side of the
// largest frame on the page, so that a new picture of any proportions still fills its frame
// after the redraw sizes it; `pageWidth` (page pixels) when no frame has a size yet.
int ScreenDecodeSide(const std::array<SlotFrame, kSlotCount> &frames, int pageWidth);

// Whether `picture` can fill a frame `width` x `height` page pixels without being enlarged:
// its copy is at least that big, or is the whole picture already.
bool CoversFrame(const Picture &picture, int width, int height);

// The smallest longest side of a decode in the proportions of `fullSize` that is at least
// `width` x `height` pixels (0 when `fullSize` is empty).
int CoveringSide(QSize fullSize, int width, int height);

} // namespace milfolio
