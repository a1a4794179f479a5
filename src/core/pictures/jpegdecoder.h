#pragma once

#include "pictures/pictureloader.h"

#include <QByteArray>

class QIODevice;

namespace milfolio {

// Pixel limits above which a picture is refused before anything is allocated.
constexpr long long kMaxPictureSide = 65535;
constexpr long long kMaxPicturePixels = 250LL * 1000 * 1000;

// Whether a picture of `w` x `h` pixels is beyond what any loader decodes (refused before
// anything of its size is allocated).
constexpr bool ExceedsPictureLimits(long long w, long long h)
{
    return w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels;
}
// The most libjpeg may hold for one decode (whole-picture coefficient buffers of a
// progressive JPEG at the largest size allowed above).
constexpr long kJpegMemoryLimit = 1536L * 1024 * 1024;

// Decodes JPEG data with libjpeg, scaling by 1/8, 1/4 or 1/2 in the DCT when that still
// covers `targetSide` pixels on the longer side (0: full size). Damaged, truncated, 12-bit and
// oversized pictures give an error text instead of a picture.
LoadedPicture DecodeJpeg(const QByteArray &data, int targetSide);
// The same, reading the data from `device` a block at a time. When `exifHead` is given it
// receives a start marker and the file's EXIF segment (empty when it has none), enough for
// ExifOrientation.
LoadedPicture DecodeJpeg(QIODevice &device, int targetSide, QByteArray *exifHead = nullptr);

} // namespace milfolio
