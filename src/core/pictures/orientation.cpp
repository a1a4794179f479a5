#include "pictures/orientation.h"

#include <QTransform>

#include <libexif/exif-data.h>

#include <climits>
#include <memory>

namespace milfolio {

namespace {

struct ExifDataFree {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};

} // namespace

int ExifOrientation(const QByteArray &jpegData)
{
    if (jpegData.size() < 4)
        return 1;
    const std::unique_ptr<ExifData, ExifDataFree> exif(exif_data_new());
    if (!exif)
        return 1;
    // Read the tags as the camera wrote them: libexif would otherwise "repair" the data by
    // adding the entries the EXIF standard asks for, with invented default values.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // libexif walks the JPEG markers itself up to the EXIF segment; it never reads more
    // than that segment, so the size only has to fit its unsigned length.
    const auto size = static_cast<unsigned int>(qMin<qsizetype>(jpegData.size(), UINT_MAX));
    exif_data_load_data(exif.get(), reinterpret_cast<const unsigned char *>(jpegData.constData()), size);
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
