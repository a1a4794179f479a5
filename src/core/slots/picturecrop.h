#pragma once

#include "slots/slot.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace milfolio {

constexpr int kCropCentre = 500; // thousandths: the picture centred in its frame
constexpr int kCropEnd = 1000;

// The aspect (height / width) slot `slot` shows: its picture's, inverted by an odd turn.
float ShownAspect(const index_property &slot);

// The part of a picture of `imageSize` pixels that a frame of `frameSize` (any unit) shows
// when it covers the frame turned `turns` quarter turns clockwise and crops at (cropX, cropY)
// thousandths: a rectangle of the picture's own pixels (before turning) of the frame's shape
// once turned, as large as the picture allows. The whole picture for `fill` false.
QRectF CropSource(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, bool fill);

// The crop (cropX, cropY) after the picture was dragged by (dx, dy) frame units inside a frame
// of `frameSize`: the picture follows the pointer and stops at its edges, so no gap ever shows.
QPoint DraggedCrop(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, QPointF delta);

// Draws `image` into `target` as slot `slot` in a frame with fill `fill` shows it: turned by
// its quarter turns, and either stretched to the frame or covering it at its crop, scaled by
// the frame (never by the picture's whole pixels) and clipped to it. The image is handed to
// the painter whole, so that a document shares one picture drawn into several frames.
void DrawSlotPicture(QPainter &painter, const QRectF &target, const QImage &image, const index_property &slot, bool fill);

} // namespace milfolio
