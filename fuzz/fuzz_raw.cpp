// Feeds arbitrary bytes to the camera raw decoder (LibRaw's open_buffer) at several decode
// sizes, turned or not: it must never crash, hang or allocate more than the limits allow.
#include "pictures/rawdecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const int targets[] = {0, 40, 100, 300};
    const int target = targets[data[0] % 4];
    const bool upright = (data[0] & 4) != 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const milfolio::LoadedPicture p = milfolio::DecodeRaw(bytes, target, upright);
    if (!p.ok() && p.error.isEmpty())
        __builtin_trap();
    if (p.ok() && (p.picture.image.format() != QImage::Format_RGB32 || p.picture.fullSize.isEmpty()))
        __builtin_trap();
    return 0;
}
