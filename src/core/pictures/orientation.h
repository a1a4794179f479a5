#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace milfolio {

// The EXIF orientation tag (1..8) of a JPEG file's data, read with libexif from IFD0;
// 1 (stored upright) when the file has no EXIF data, no tag or a value outside 1..8.
int ExifOrientation(const QByteArray &jpegData);

// The upright picture from one stored with EXIF orientation `orientation`: values 2..8
// mirror and/or turn it as a camera expects a viewer to; anything else returns it as it is.
QImage ApplyOrientation(const QImage &stored, int orientation);

// The size of a picture stored at `stored` pixels once turned upright by `orientation`
// (orientations 5 to 8 swap width and height).
QSize OrientedSize(const QSize &stored, int orientation);

} // namespace milfolio
