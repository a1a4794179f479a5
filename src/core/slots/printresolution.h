#pragma once

#include "slots/slot.h"

#include <QSize>

namespace milfolio {

// Below this many picture pixels per inch of paper a print looks soft: photo printers and the
// eye at reading distance (about one minute of arc, 0.09 mm at 30 cm) resolve some 300 ppi,
// and at half of that a photo held at arm's length still looks sharp; below it single pixels
// show as blur and stepped edges, which is where photo labs warn about an order too.
constexpr double kLowPrintPpi = 150;

// The pixels per inch at which slot `slot`'s picture of `pictureSize` pixels (its own size,
// upright as the page shows it before its turns) prints in frame `frame` (page pixels, with
// `pixelsPerMm` of them per mm): the picture's pixels across the part the frame shows (the
// crop a filled frame shows at its zoom, else the whole picture) over the frame's printed
// width in inches. 0 when the frame or the picture has no size.
double PrintedPpi(const SlotFrame &frame, const SlotProperties &slot, QSize pictureSize, int pixelsPerMm);

// Whether a picture printed at `ppi` (as PrintedPpi gives it; 0 for no size) prints too
// coarsely to go unmentioned.
inline bool IsLowPrintPpi(double ppi)
{
    return ppi > 0 && ppi < kLowPrintPpi;
}

} // namespace milfolio
