#pragma once

#include <QImage>

namespace milfolio {

// A decoded picture as the page keeps it: RGB32, transparent parts laid on white paper as
// they would print.
QImage OpaqueRgb32(const QImage &image);

// The size of a picture of `full` pixels shrunk in its proportions so that its longer side is
// `targetSide` pixels; `full` when it is no longer than that or `targetSide` is 0.
QSize ReducedSizeToSide(QSize full, int targetSide);

// `image` shrunk (smoothly, in its proportions) so that its longer side is `targetSide`
// pixels; unchanged when it is no longer than that or `targetSide` is 0.
QImage ReducedToSide(const QImage &image, int targetSide);

// Whether `a` and `b` have the same proportions to within one per cent (a preview or a
// thumbnail may differ from its picture by the rounding of a pixel or two).
bool SameProportions(QSize a, QSize b);

} // namespace milfolio
