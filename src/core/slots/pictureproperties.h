#pragma once

#include "program/interfacelanguage.h"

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

// `modified` as the properties sheet shows it in `language`, to the second: 2026/12/15 18:34:33
// in Japanese, the interface locale's long date and its time without the zone otherwise.
QString ModifiedText(const QDateTime &modified, InterfaceLanguage language);

} // namespace milfolio
