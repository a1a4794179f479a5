#pragma once

#include "pictures/pictureloader.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace milfolio {

// Decodes HEIF data (HEIC, HEIF, AVIF) with libheif: the primary image with the container's
// rotation, mirror and crop applied (its EXIF orientation is never applied on top), 8 bits a
// channel, transparency laid on white. The file's own thumbnail is used when it covers
// `targetSide` pixels on the longer side, the full image otherwise; a decode longer than
// `targetSide` is reduced to it (0: full size). `fullSize` is the primary image's size.
// Damaged, unsupported and oversized pictures give an error text instead of a picture;
// oversized ones are refused before anything is decoded.
LoadedPicture DecodeHeif(const QByteArray &data, int targetSide);

// The size DecodeHeif gives as `fullSize` for the HEIF file at `path`, read from its boxes
// without decoding any image; invalid when they cannot be read.
QSize HeifFileSize(const QString &path);

} // namespace milfolio
