#pragma once

#include "pictures/pictureloader.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace milfolio {

// Decodes a camera raw file with LibRaw. When the largest embedded preview covers
// `targetSide` pixels on the longer side (in the picture's proportions) the preview is shown
// (a JPEG one through DecodeJpeg with its DCT scaling); otherwise the raw data is processed
// with the camera's white balance into 8-bit sRGB, at half size when that still covers
// `targetSide` (0: full size), and reduced to it. With `upright` the camera's orientation is
// applied. `fullSize` is the processed picture's size (upright under `upright`), whichever
// was shown. Damaged, unsupported and oversized files give an error text; oversized ones
// are refused before the raw data or the preview is unpacked.
LoadedPicture DecodeRawFile(const QString &path, int targetSide, bool upright);
// The same from the file's bytes in memory.
LoadedPicture DecodeRaw(const QByteArray &data, int targetSide, bool upright);

// The size DecodeRawFile gives as `fullSize` for the raw file at `path`, read from its
// headers without unpacking the raw data or the preview; invalid when they cannot be read.
QSize RawFileSize(const QString &path, bool upright);

// The EXIF orientation (1..8) matching LibRaw's flip value (0..7); 1 for anything else.
int OrientationOfRawFlip(int flip);

} // namespace milfolio
