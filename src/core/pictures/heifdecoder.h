#pragma once

#include "pictures/pictureloader.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class QIODevice;

namespace milfolio {

// Decodes HEIF data (HEIC, HEIF, AVIF) with libheif: the primary image with the container's
// rotation, mirror and crop applied (its EXIF orientation is never applied on top), 8 bits a
// channel, transparency laid on white. The file's own thumbnail is used when it covers
// `targetSide` pixels on the longer side, the full image otherwise; a decode longer than
// `targetSide` is reduced to it (0: full size). `fullSize` is the primary image's size.
// Damaged, unsupported and oversized pictures give an error text instead of a picture;
// oversized ones are refused before anything is decoded.
// The file's container is read by HeifContainer, which passes over everything the primary
// image does not need; libheif decodes a file rebuilt from that image alone.
LoadedPicture DecodeHeif(const QByteArray &data, int targetSide);

// DecodeHeif on the file open in `device` (random access): only its 'meta' box and the coded
// data of the image decoded are read.
LoadedPicture DecodeHeif(QIODevice *device, int targetSide);

// The size DecodeHeif gives as `fullSize` for the HEIF file at `path`, read from its 'meta'
// box alone; invalid when the primary picture cannot be shown.
QSize HeifFileSize(const QString &path);

} // namespace milfolio
