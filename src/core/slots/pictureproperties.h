#pragma once

#include <QDateTime>
#include <QSize>
#include <QString>

namespace milfolio {

// What the properties command tells about a slot's picture file.
struct PictureProperties {
    QString name;        // the file-name part
    QString folder;      // the folder part, without a trailing "/"
    qint64 sizeBytes = 0;
    QDateTime modified;  // local time
    QSize pixelSize;     // the picture's own width and height in pixels
    QString colourSpace; // the description of its colour profile, "sRGB" when it has none
};

// The properties of picture file `path` whose picture is `pixelSize` pixels; false when the
// file does not exist (any more), which leaves `out` untouched.
bool ReadPictureProperties(const QString &path, QSize pixelSize, PictureProperties &out);

} // namespace milfolio
