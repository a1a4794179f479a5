#include "pictures/orientation.h"

#include "pictures/exifhead.h"

#include <QTransform>

namespace milfolio {

int ExifOrientation(const QByteArray &jpegData)
{
    const ExifPtr exif = ReadExifHead(jpegData);
    if (!exif)
        return 1;
    // IFD0 describes the main picture; IFD1 (the thumbnail) may carry a tag of its own.
    const ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || entry->size < 2 || !entry->data)
        return 1;
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    return value >= 1 && value <= 8 ? value : 1;
}

QImage ApplyOrientation(const QImage &stored, int orientation)
{
    // Qt's y axis points down, so rotate(90) turns the picture clockwise.
    const QTransform clockwise = QTransform().rotate(90);
    switch (orientation) {
    case 2: // mirrored left to right
        return stored.mirrored(true, false);
    case 3: // upside down
        return stored.mirrored(true, true);
    case 4: // mirrored top to bottom
        return stored.mirrored(false, true);
    case 5: // transposed: the stored rows are the upright columns
        return stored.transformed(clockwise).mirrored(true, false);
    case 6: // the camera was turned anticlockwise: turn the picture clockwise
        return stored.transformed(clockwise);
    case 7: // transversed
        return stored.transformed(clockwise).mirrored(false, true);
    case 8: // the camera was turned clockwise: turn the picture anticlockwise
        return stored.transformed(QTransform().rotate(270));
    default:
        return stored;
    }
}

QSize OrientedSize(const QSize &stored, int orientation)
{
    return orientation >= 5 && orientation <= 8 ? stored.transposed() : stored;
}

} // namespace milfolio
