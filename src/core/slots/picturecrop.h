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
constexpr int kZoomNone = 1000; // thousandths: the picture just covers its frame
constexpr int kZoomMax = 4000;
constexpr double kZoomStep = 1.02; // one wheel notch or menu step enlarges by 2 %

// The aspect (height / width) slot `slot` shows: its picture's, inverted by an odd turn.
float ShownAspect(const SlotProperties &slot);

// The part of a picture of `imageSize` pixels that a frame of `frameSize` (any unit) shows
// when it covers the frame turned `turns` quarter turns clockwise, enlarged `zoom` thousandths
// of just covering it, and crops at (cropX, cropY) thousandths: a rectangle of the picture's
// own pixels (before turning) of the frame's shape once turned, as large as the picture allows
// divided by the zoom. The whole picture for `fill` false.
QRectF CropSource(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, bool fill, int zoom = kZoomNone);

// The crop (cropX, cropY) after the picture was dragged by (dx, dy) frame units inside a frame
// of `frameSize`: the picture follows the pointer and stops at its edges, so no gap ever shows.
QPoint DraggedCrop(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, QPointF delta,
                   int zoom = kZoomNone);

// `zoom` clamped to what a frame may show: from just covering it to kZoomMax, thousandths.
int ClampedZoom(int zoom);

// The zoom `notches` steps of kZoomStep from `zoom` (negative: smaller), clamped, thousandths.
int SteppedZoom(int zoom, double notches);

// The crop once the zoom goes from `zoomFrom` to `zoomTo` (thousandths) in a frame of
// `frameSize`: the picture point under `anchor` (frame units from the frame's top left) stays
// under it as far as the picture's edges allow, so no gap ever shows.
QPoint ZoomedCrop(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, int zoomFrom, int zoomTo,
                  QPointF anchor);

// The crop that brings the point `own` of the picture (its own pixels, before turning) to
// `framePoint` (frame units) in a filled frame of `frameSize` showing slot `slot` at its zoom,
// as near as the picture's edges allow (no gap ever shows).
QPoint PlacedCrop(QSize imageSize, QSizeF frameSize, const SlotProperties &slot, QPointF own, QPointF framePoint);

// Where the point `own` of the picture (its own pixels, before turning) lies in a filled
// frame of `frameSize` showing slot `slot` (frame units from its top left; may lie outside).
QPointF FramePointOfPicture(QSize imageSize, QSizeF frameSize, const SlotProperties &slot, QPointF own);

// The point of the picture (its own pixels, before turning) that lies at `framePoint` (frame
// units from its top left) of a filled frame of `frameSize` showing slot `slot`.
QPointF PicturePointOfFrame(QSize imageSize, QSizeF frameSize, const SlotProperties &slot, QPointF framePoint);

// Draws `image` into `target` as slot `slot` in a frame with fill `fill` shows it: turned by
// its quarter turns, and either stretched to the frame or covering it at its crop, scaled by
// the frame (never by the picture's whole pixels) and clipped to it. The image is handed to
// the painter whole, so that a document shares one picture drawn into several frames.
void DrawSlotPicture(QPainter &painter, const QRectF &target, const QImage &image, const SlotProperties &slot, bool fill);

} // namespace milfolio
