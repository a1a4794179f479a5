// Feeds arbitrary bytes to the JPEG decoder at every DCT scale: it must never crash, hang or
// allocate more than the picture limits allow.
#include "artifacts.h"
#include "pictures/jpegdecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KeepArtifactsInBuild(argc, argv, "jpeg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const int targets[] = {0, 40, 100, 300, 1000};
    const int target = targets[data[0] % 5];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const milfolio::LoadedPicture p = milfolio::DecodeJpeg(bytes, target);
    // A picture is either decoded whole or refused with a message, never both or neither.
    if (!p.ok() && p.error.isEmpty())
        __builtin_trap();
    return 0;
}
