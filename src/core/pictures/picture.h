#pragma once

#include <QImage>
#include <QSize>

namespace milfolio {

// A file's size and modification time, to tell whether it is still the file read earlier.
struct FileStamp {
    qint64 size = -1;       // bytes; -1 when the file was not there
    qint64 modifiedMs = 0;  // modification time, ms since the epoch
    bool known() const { return size >= 0; }
    bool operator==(const FileStamp &) const = default;
};

// A decoded picture as the page shows it. `image` may be a reduced copy of the file;
// `fullSize` is always the file's own pixel size.
struct Picture {
    QImage image;
    QSize fullSize;
    FileStamp file; // the picture file as it was just before it was decoded
    QString colourSpace; // the description of the colour profile it was converted from; empty: sRGB
    bool isNull() const { return image.isNull(); }
    // The same decoded picture (shared data), not a comparison of pixels.
    bool operator==(const Picture &o) const { return image.cacheKey() == o.image.cacheKey() && fullSize == o.fullSize; }
};

} // namespace milfolio
