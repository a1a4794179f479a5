#pragma once

#include "slots/slot.h"

#include <Qt>

#include <array>

namespace milfolio {

// The edge bands of a frame that the pointer can grab for sizing (bit values of an edge set).
enum FrameEdge : int {
    EdgeTop = 1,
    EdgeLeft = 2,
    EdgeRight = 4,
    EdgeBottom = 8,
};

// The edge set of a `width` x `height` frame (page pixels, sizes below 1 read as 1) for the
// frame-local point (x, y): each band is the outer 5 % of the side, its inner boundary included.
int FrameEdgesAt(int width, int height, int x, int y);

// The sizing cursor that shows edge set `edges` (the arrow for no edge or an odd set).
Qt::CursorShape SizingCursorFor(int edges);

// Frame `f` moved so that its frame-local point (grabX, grabY) lies where the frame-local
// point (x, y) is now (page pixels).
SlotFrame MovedFrame(const SlotFrame &f, int x, int y, int grabX, int grabY);

// Frame `f` with the edges in `edges` moved to the frame-local point (x, y), the opposite
// edges staying put; a side dragged past its opposite edge ends one pixel long there.
SlotFrame ResizedFrame(const SlotFrame &f, int edges, int x, int y);

// The lowest slot index other than `dragged` whose frame holds the page pixel point (x, y),
// edges included and visibility ignored; -1 when there is none.
int SwapTargetAt(const std::array<SlotFrame, kSlotCount> &frames, int dragged, int x, int y);

// Longest side in pixels to decode pictures at for the screen: twice the longest side of the
// largest frame on the page, so that a new picture of any proportions still fills its frame
// after the redraw sizes it; `pageWidth` (page pixels) when no frame has a size yet.
int ScreenDecodeSide(const std::array<SlotFrame, kSlotCount> &frames, int pageWidth);

} // namespace milfolio
