#include "slots/picturecrop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace milfolio {

namespace {

int Quarter(int turns)
{
    return ((turns % 4) + 4) % 4;
}

// The picture's size as shown, after its turns.
QSizeF TurnedSize(QSize imageSize, int turns)
{
    return Quarter(turns) % 2 ? QSizeF(imageSize.height(), imageSize.width()) : QSizeF(imageSize);
}

// Frame units per turned picture pixel when the picture covers the frame enlarged `zoom`.
double CoverScale(QSizeF turned, QSizeF frame, int zoom)
{
    return std::max(frame.width() / turned.width(), frame.height() / turned.height()) * ClampedZoom(zoom) / kZoomNone;
}

// The shown rectangle in the turned picture's pixels, and the slack left over either way.
QRectF TurnedCrop(QSizeF turned, QSizeF frame, int cropX, int cropY, int zoom, QSizeF *slack = nullptr)
{
    const double scale = CoverScale(turned, frame, zoom);
    const double w = std::min(turned.width(), frame.width() / scale);
    const double h = std::min(turned.height(), frame.height() / scale);
    const QSizeF left(turned.width() - w, turned.height() - h);
    if (slack)
        *slack = left * scale; // in frame units
    const double fx = std::clamp(cropX, 0, kCropEnd) / double(kCropEnd);
    const double fy = std::clamp(cropY, 0, kCropEnd) / double(kCropEnd);
    return QRectF(left.width() * fx, left.height() * fy, w, h);
}

// A point of the picture's own pixels in the turned picture's pixels (a clockwise turn maps
// the own point (x, y) to (H - y, x), and so on), and back.
QPointF TurnedPoint(QSize own, int turns, QPointF p)
{
    const double W = own.width(), H = own.height();
    switch (Quarter(turns)) {
    case 1: return QPointF(H - p.y(), p.x());
    case 2: return QPointF(W - p.x(), H - p.y());
    case 3: return QPointF(p.y(), W - p.x());
    default: return p;
    }
}

QPointF OwnPoint(QSize own, int turns, QPointF t)
{
    const double W = own.width(), H = own.height();
    switch (Quarter(turns)) {
    case 1: return QPointF(t.y(), H - t.x());
    case 2: return QPointF(W - t.x(), H - t.y());
    case 3: return QPointF(W - t.y(), t.x());
    default: return t;
    }
}

} // namespace

float ShownAspect(const SlotProperties &slot)
{
    return Quarter(slot.Turns) % 2 && slot.Aspect > 0 ? 1.0f / slot.Aspect : slot.Aspect;
}

int ClampedZoom(int zoom)
{
    return std::clamp(zoom, kZoomNone, kZoomMax);
}

int SteppedZoom(int zoom, double notches)
{
    const double z = ClampedZoom(zoom) * std::pow(kZoomStep, notches);
    return ClampedZoom(static_cast<int>(std::lround(std::clamp(z, 0.0, double(kZoomMax) + 1))));
}

QRectF CropSource(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, bool fill, int zoom)
{
    const QRectF whole(QPointF(0, 0), QSizeF(imageSize));
    if (!fill || imageSize.isEmpty() || frameSize.isEmpty())
        return whole;
    const QSizeF turned = TurnedSize(imageSize, turns);
    const QRectF r = TurnedCrop(turned, frameSize, cropX, cropY, zoom);
    // Back from the turned picture to the picture's own pixels: a clockwise turn maps the
    // own point (x, y) to (H - y, x) in the turned picture, and so on.
    const double W = imageSize.width(), H = imageSize.height();
    switch (Quarter(turns)) {
    case 1: return QRectF(r.top(), H - r.right(), r.height(), r.width());
    case 2: return QRectF(W - r.right(), H - r.bottom(), r.width(), r.height());
    case 3: return QRectF(W - r.bottom(), r.left(), r.height(), r.width());
    default: return r;
    }
}

QPoint DraggedCrop(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, QPointF delta, int zoom)
{
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return QPoint(cropX, cropY);
    QSizeF slack;
    TurnedCrop(TurnedSize(imageSize, turns), frameSize, cropX, cropY, zoom, &slack);
    // Dragging the picture right shows more of its left part: the crop moves the other way.
    const auto move = [](int crop, double by, double room) {
        if (room < 1e-9)
            return std::clamp(crop, 0, kCropEnd);
        return std::clamp(static_cast<int>(std::lround(crop - by / room * kCropEnd)), 0, kCropEnd);
    };
    return QPoint(move(cropX, delta.x(), slack.width()), move(cropY, delta.y(), slack.height()));
}

QPoint ZoomedCrop(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, int zoomFrom, int zoomTo,
                  QPointF anchor)
{
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return QPoint(cropX, cropY);
    const QSizeF turned = TurnedSize(imageSize, turns);
    const QRectF before = TurnedCrop(turned, frameSize, cropX, cropY, zoomFrom);
    const QPointF held = before.topLeft() + anchor / CoverScale(turned, frameSize, zoomFrom);
    const double scale = CoverScale(turned, frameSize, zoomTo);
    QSizeF slack;
    TurnedCrop(turned, frameSize, cropX, cropY, zoomTo, &slack);
    const auto crop = [](int old, double left, double room) {
        if (room < 1e-9)
            return std::clamp(old, 0, kCropEnd);
        return std::clamp(static_cast<int>(std::lround(left / room * kCropEnd)), 0, kCropEnd);
    };
    // The slack is in frame units; the new left edge of what is shown, in turned pixels, is
    // brought to frame units by the new scale.
    const QPointF left = held - anchor / scale;
    return QPoint(crop(cropX, left.x() * scale, slack.width()), crop(cropY, left.y() * scale, slack.height()));
}

QPoint PlacedCrop(QSize imageSize, QSizeF frameSize, const SlotProperties &slot, QPointF own, QPointF framePoint)
{
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return QPoint(slot.CropX, slot.CropY);
    const QSizeF turned = TurnedSize(imageSize, slot.Turns);
    const double scale = CoverScale(turned, frameSize, slot.Zoom);
    QSizeF slack;
    TurnedCrop(turned, frameSize, slot.CropX, slot.CropY, slot.Zoom, &slack);
    const QPointF left = TurnedPoint(imageSize, slot.Turns, own) - framePoint / scale;
    const auto crop = [](int old, double at, double room) {
        if (room < 1e-9)
            return std::clamp(old, 0, kCropEnd);
        return std::clamp(static_cast<int>(std::lround(at / room * kCropEnd)), 0, kCropEnd);
    };
    return QPoint(crop(slot.CropX, left.x() * scale, slack.width()), crop(slot.CropY, left.y() * scale, slack.height()));
}

QPointF FramePointOfPicture(QSize imageSize, QSizeF frameSize, const SlotProperties &slot, QPointF own)
{
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return own;
    const QSizeF turned = TurnedSize(imageSize, slot.Turns);
    const QRectF shown = TurnedCrop(turned, frameSize, slot.CropX, slot.CropY, slot.Zoom);
    return (TurnedPoint(imageSize, slot.Turns, own) - shown.topLeft()) * CoverScale(turned, frameSize, slot.Zoom);
}

QPointF PicturePointOfFrame(QSize imageSize, QSizeF frameSize, const SlotProperties &slot, QPointF framePoint)
{
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return framePoint;
    const QSizeF turned = TurnedSize(imageSize, slot.Turns);
    const QRectF shown = TurnedCrop(turned, frameSize, slot.CropX, slot.CropY, slot.Zoom);
    return OwnPoint(imageSize, slot.Turns, shown.topLeft() + framePoint / CoverScale(turned, frameSize, slot.Zoom));
}

void DrawSlotPicture(QPainter &painter, const QRectF &target, const QImage &image, const SlotProperties &slot, bool fill)
{
    if (image.isNull() || target.isEmpty())
        return;
    const int q = Quarter(slot.Turns);
    const QRectF source = CropSource(image.size(), q, target.size(), slot.CropX, slot.CropY, fill, slot.Zoom);
    if (source.isEmpty())
        return;
    // The whole picture is drawn, scaled so that the part the frame shows covers the frame
    // exactly, and clipped to the frame. Handing a painter a part of a picture instead lets
    // its engine round the part to whole pixels and scale by the unrounded one (a PDF showed
    // a 1 x 1 picture as a bar across the page and a 40 x 30 one 0.4 mm narrow), and makes
    // it copy the part, so that copies of one picture could no longer share it in a document.
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    // Turned about the frame's centre: the picture is drawn into the frame's shape before the
    // turn, which the turn brings onto the frame.
    painter.translate(target.center());
    painter.rotate(90.0 * q);
    const QSizeF own = q % 2 ? QSizeF(target.height(), target.width()) : target.size();
    const double sx = own.width() / source.width(), sy = own.height() / source.height();
    painter.drawImage(QRectF(-own.width() / 2 - source.x() * sx, -own.height() / 2 - source.y() * sy,
                             image.width() * sx, image.height() * sy),
                      image);
    painter.restore();
}

} // namespace milfolio
