#include "slots/framegeometry.h"

#include <algorithm>

namespace milfolio {

int FrameEdgesAt(int width, int height, int x, int y)
{
    // Whole-number tests: a point exactly at 5 % or 95 % of the side belongs to the band,
    // which a floating-point product like 0.05 * 200 would get wrong one way or the other.
    const int w = std::max(1, width);
    const int h = std::max(1, height);
    int edges = 0;
    if (20 * y <= h)
        edges |= EdgeTop;
    if (20 * x <= w)
        edges |= EdgeLeft;
    if (20 * x >= 19 * w)
        edges |= EdgeRight;
    if (20 * y >= 19 * h)
        edges |= EdgeBottom;
    return edges;
}

Qt::CursorShape SizingCursorFor(int edges)
{
    switch (edges) {
    case EdgeLeft:
    case EdgeRight:
        return Qt::SizeHorCursor;
    case EdgeTop:
    case EdgeBottom:
        return Qt::SizeVerCursor;
    case EdgeTop | EdgeLeft:
    case EdgeBottom | EdgeRight:
        return Qt::SizeFDiagCursor;
    case EdgeTop | EdgeRight:
    case EdgeBottom | EdgeLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

SlotFrame MovedFrame(const SlotFrame &f, int x, int y, int grabX, int grabY)
{
    SlotFrame r = f;
    r.Left = f.Left + x - grabX;
    r.Top = f.Top + y - grabY;
    return r;
}

SlotFrame ResizedFrame(const SlotFrame &f, int edges, int x, int y)
{
    // A frame widget cannot have a size below one pixel, so an edge dragged past the opposite
    // one stops a pixel short of it instead of turning the frame inside out.
    const int W = std::max(1, f.Width);
    const int H = std::max(1, f.Height);
    SlotFrame r = f;
    if (edges & EdgeTop) {
        r.Height = std::max(1, H - y);
        r.Top = f.Top + H - r.Height;
    }
    if (edges & EdgeLeft) {
        r.Width = std::max(1, W - x);
        r.Left = f.Left + W - r.Width;
    }
    if (edges & EdgeRight)
        r.Width = std::max(1, x);
    if (edges & EdgeBottom)
        r.Height = std::max(1, y);
    return r;
}

int SwapTargetAt(const std::array<SlotFrame, kSlotCount> &frames, int dragged, int x, int y)
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (i != dragged && frames[i].contains(x, y))
            return i;
    }
    return -1;
}

int ScreenDecodeSide(const std::array<SlotFrame, kSlotCount> &frames, int pageWidth)
{
    int longest = 0;
    for (const SlotFrame &f : frames)
        longest = qMax(longest, qMax(f.Width, f.Height));
    // A portrait picture in a landscape-sized frame needs its height covered once the redraw
    // applies its aspect; two times the frame covers pictures up to 2:1.
    return longest > 0 ? 2 * longest : pageWidth;
}

} // namespace milfolio
