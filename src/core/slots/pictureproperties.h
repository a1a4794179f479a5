#pragma once

#include "program/interfacelanguage.h"

#include <QDateTime>
#include <QSize>
#include <QSizeF>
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
    // From the file's metadata, each empty (invalid) when the file does not tell it:
    QDateTime taken;     // when it was taken, by the camera's clock
    QString camera;
    QString lens;
    QString exposure;    // "1/250 s  f/2.8  ISO 400  50 mm"
    // How the slot prints it: its frame's size on paper (mm, empty when unknown) and the
    // picture's pixels per inch at that size (0 when unknown).
    QSizeF printSizeMm;
    double printedPpi = 0;
};

// The properties of picture file `path` whose picture is `pixelSize` pixels, with what its
// metadata tells of its taking; false when the file does not exist (any more), which leaves
// `out` untouched.
bool ReadPictureProperties(const QString &path, QSize pixelSize, PictureProperties &out);

// `modified` as the properties sheet shows it in `language`, to the second: 2026/12/15 18:34:33
// in Japanese, the interface locale's long date and its time without the zone otherwise.
QString ModifiedText(const QDateTime &modified, InterfaceLanguage language);

} // namespace milfolio
