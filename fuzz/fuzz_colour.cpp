// Feeds arbitrary bytes to the colour conversion as an embedded ICC profile: opening the
// profile, building its transform and converting a picture must never crash or hang, and a
// profile that is not used must leave the picture exactly as it was.
#include "artifacts.h"
#include "pictures/colourconverter.h"

#include <QImage>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KeepArtifactsInBuild(argc, argv, "colour");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One converter for the run, as the program keeps one: its cache of transforms is fuzzed too.
    static milfolio::ColourConverter converter;
    const QByteArray icc(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QImage image(7, 3, QImage::Format_RGB32);
    for (int i = 0; i < 21; ++i)
        image.setPixel(i % 7, i / 7, qRgb(i * 12, 255 - i * 12, (i * 37) & 0xff));
    const QImage before = image;
    const QString description = converter.toSrgb(image, icc);
    if (description.isEmpty() && image != before)
        __builtin_trap();
    milfolio::ColourConverter::describe(icc);
    return 0;
}
