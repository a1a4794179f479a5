#pragma once

#include <QByteArray>

#include <libexif/exif-data.h>

#include <memory>

namespace milfolio {

struct ExifDataUnref {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};
using ExifPtr = std::unique_ptr<ExifData, ExifDataUnref>;

// The EXIF data of a JPEG head (a start marker and the EXIF segment, or a whole JPEG file)
// with its tags as the camera wrote them; null when there is nothing to read.
ExifPtr ReadExifHead(const QByteArray &jpegData);

} // namespace milfolio
