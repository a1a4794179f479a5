// Feeds arbitrary bytes to the HEIF container reader: every question the decoder and the
// metadata reader ask of it (size, colours, thumbnails, Exif, the file of one image alone).
// It must never crash, hang or allocate past the limits of the 'meta' box and the file, and
// a file of one image it writes must itself read back as showable.
#include "heif/heifcontainer.h"

#include "artifacts.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KeepArtifactsInBuild(argc, argv, "heifcontainer");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const milfolio::HeifContainer container(&buffer);
    const QByteArray exif = container.primaryMetadata("Exif", 256 * 1024);
    if (exif.size() > 256 * 1024)
        __builtin_trap();
    container.primaryColour();
    if (!container.ok()) {
        if (container.error().isEmpty())
            __builtin_trap();
        return 0;
    }
    if (!container.primarySize().isValid())
        __builtin_trap();
    QList<quint32> images = container.thumbnails();
    images.prepend(container.primaryId());
    for (const quint32 id : images) {
        QString error;
        QByteArray single = container.singleImageFile(id, &error);
        if (single.isEmpty() != !error.isEmpty())
            __builtin_trap();
        if (single.isEmpty())
            continue;
        // What the decoder hands to libheif shows the same picture at the same size.
        QBuffer again(&single);
        again.open(QIODevice::ReadOnly);
        const milfolio::HeifContainer rebuilt(&again);
        if (id == container.primaryId() && (!rebuilt.ok() || rebuilt.primarySize() != container.primarySize()))
            __builtin_trap();
    }
    return 0;
}
