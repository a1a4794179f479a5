// Feeds arbitrary bytes to the HEIF/AVIF decoder (the program's container reader, then libheif
// decoding the file of the primary image alone) at several
// decode sizes: it must never crash, hang or allocate more than the picture limits allow.
#include "pictures/heifdecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const int targets[] = {0, 40, 100, 300};
    const int target = targets[data[0] % 4];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const milfolio::LoadedPicture p = milfolio::DecodeHeif(bytes, target);
    // A picture is either decoded whole or refused with a message, never both or neither.
    if (!p.ok() && p.error.isEmpty())
        __builtin_trap();
    if (p.ok() && (p.picture.image.format() != QImage::Format_RGB32 || p.picture.fullSize.isEmpty()))
        __builtin_trap();
    return 0;
}
