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

// Whether `a` and `b` show the same picture's proportions: the smaller is the larger scaled
// with each side rounded to within a pixel (a thumbnail of 320 x 240 may be 100 x 74), or the
// two are within one per cent (a camera's preview may leave out the sensor's edges).
bool SameProportions(QSize a, QSize b);

} // namespace milfolio
