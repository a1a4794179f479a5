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

// The shown rectangle in the turned picture's pixels, and the slack left over either way.
QRectF TurnedCrop(QSizeF turned, QSizeF frame, int cropX, int cropY, QSizeF *slack = nullptr)
{
    const double scale = std::max(frame.width() / turned.width(), frame.height() / turned.height());
    const double w = std::min(turned.width(), frame.width() / scale);
    const double h = std::min(turned.height(), frame.height() / scale);
    const QSizeF left(turned.width() - w, turned.height() - h);
    if (slack)
        *slack = left * scale; // in frame units
    const double fx = std::clamp(cropX, 0, kCropEnd) / double(kCropEnd);
    const double fy = std::clamp(cropY, 0, kCropEnd) / double(kCropEnd);
    return QRectF(left.width() * fx, left.height() * fy, w, h);
}

} // namespace

float ShownAspect(const index_property &slot)
{
    return Quarter(slot.Turns) % 2 && slot.Aspect > 0 ? 1.0f / slot.Aspect : slot.Aspect;
}

QRectF CropSource(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, bool fill)
{
    const QRectF whole(QPointF(0, 0), QSizeF(imageSize));
    if (!fill || imageSize.isEmpty() || frameSize.isEmpty())
        return whole;
    const QSizeF turned = TurnedSize(imageSize, turns);
    const QRectF r = TurnedCrop(turned, frameSize, cropX, cropY);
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

QPoint DraggedCrop(QSize imageSize, int turns, QSizeF frameSize, int cropX, int cropY, QPointF delta)
{
    if (imageSize.isEmpty() || frameSize.isEmpty())
        return QPoint(cropX, cropY);
    QSizeF slack;
    TurnedCrop(TurnedSize(imageSize, turns), frameSize, cropX, cropY, &slack);
    // Dragging the picture right shows more of its left part: the crop moves the other way.
    const auto move = [](int crop, double by, double room) {
        if (room < 1e-9)
            return std::clamp(crop, 0, kCropEnd);
        return std::clamp(static_cast<int>(std::lround(crop - by / room * kCropEnd)), 0, kCropEnd);
    };
    return QPoint(move(cropX, delta.x(), slack.width()), move(cropY, delta.y(), slack.height()));
}

void DrawSlotPicture(QPainter &painter, const QRectF &target, const QImage &image, const index_property &slot, bool fill)
{
    if (image.isNull() || target.isEmpty())
        return;
    const int q = Quarter(slot.Turns);
    const QRectF source = CropSource(image.size(), q, target.size(), slot.CropX, slot.CropY, fill);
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
