#include "pictures/exifhead.h"

#include <climits>

namespace milfolio {

ExifPtr ReadExifHead(const QByteArray &jpegData)
{
    if (jpegData.size() < 4)
        return nullptr;
    ExifPtr exif(exif_data_new());
    if (!exif)
        return nullptr;
    // Read the tags as the camera wrote them: libexif would otherwise "repair" the data by
    // adding the entries the EXIF standard asks for, with invented default values.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // libexif walks the JPEG markers itself up to the EXIF segment; it never reads more
    // than that segment, so the size only has to fit its unsigned length.
    const auto size = static_cast<unsigned int>(qMin<qsizetype>(jpegData.size(), UINT_MAX));
    exif_data_load_data(exif.get(), reinterpret_cast<const unsigned char *>(jpegData.constData()), size);
    return exif;
}

} // namespace milfolio
