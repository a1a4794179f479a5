// Feeds arbitrary bytes to the metadata reader of HEIF/AVIF files (libheif reading from
// memory, its Exif block behind the 4-byte offset handed to libexif): it must never crash,
// hang or allocate beyond the block limit, and what it gives back must be sane.
#include "metadata/picturemetadata.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const milfolio::PictureMetadata m = milfolio::HeifMetadata(bytes);
    // Numbers are either unknown (0) or positive and finite; a date is a real date.
    for (const double v : {m.exposureSeconds, m.fNumber, m.focalMm}) {
        if (!std::isfinite(v) || v < 0)
            __builtin_trap();
    }
    if (m.iso < 0 || (m.taken.isValid() && !m.taken.date().isValid()))
        __builtin_trap();
    return 0;
}
