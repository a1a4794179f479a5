#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace milfolio {

constexpr int kSlotCount = 24;
constexpr float DefaultAspect = 0.75f;

// The picture data of one slot.
struct index_property {
    QString FileName;          // full path as received; empty when the slot is empty
    QString Title;             // drawn under the picture
    float Aspect = DefaultAspect; // picture height / width in its own pixels

    bool operator==(const index_property &) const = default;
};

// The geometry of a slot's frame in page pixels, and whether it is shown.
struct SlotFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;

    bool contains(int x, int y) const // edges included
    {
        return Left <= x && x <= Left + Width && Top <= y && y <= Top + Height;
    }
    bool operator==(const SlotFrame &) const = default;
};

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
    bool isNull() const { return image.isNull(); }
    // The same decoded picture (shared data), not a comparison of pixels.
    bool operator==(const Picture &o) const { return image.cacheKey() == o.image.cacheKey() && fullSize == o.fullSize; }
};

} // namespace milfolio
