#include "slots/printresolution.h"

#include "slots/picturecrop.h"

namespace milfolio {

double PrintedPpi(const SlotFrame &frame, const SlotProperties &slot, QSize pictureSize, int pixelsPerMm)
{
    if (frame.Width <= 0 || frame.Height <= 0 || pictureSize.isEmpty() || pixelsPerMm <= 0)
        return 0;
    // A zoomed picture shows fewer of its pixels across the same frame.
    const QRectF shown = CropSource(pictureSize, slot.Turns, QSizeF(frame.Width, frame.Height), slot.CropX,
                                    slot.CropY, frame.Fill, slot.Zoom);
    // A picture turned a quarter lies across the frame's width with its own height.
    const double across = ((slot.Turns % 4) + 4) % 4 % 2 ? shown.height() : shown.width();
    const double inches = frame.Width / static_cast<double>(pixelsPerMm) / 25.4;
    return across / inches;
}

} // namespace milfolio
