#pragma once

#include "metadata/picturemetadata.h"

#include <QDate>
#include <QString>

#include <vector>

namespace milfolio {

// How the values of PictureMetadata read in captions, headers and the properties sheet.
// Each is empty when the value is unknown. The forms are the same in every language: they
// are the photographer's notation, not prose.

// The day the picture was taken by the camera's clock: 2026/12/01.
QString TakenDateText(const PictureMetadata &m);
// The time of day by the camera's clock, to the minute: 09:05.
QString TakenTimeText(const PictureMetadata &m);
// The exposure time: "1/250 s" below a second (the usual camera notation), "2 s", "1.5 s".
QString ExposureText(const PictureMetadata &m);
// The f-number: "f/2.8", "f/8".
QString ApertureText(const PictureMetadata &m);
// The sensitivity: "ISO 400".
QString IsoText(const PictureMetadata &m);
// The focal length, whole millimetres from 10 mm up, tenths below: "50 mm", "4.2 mm".
QString FocalText(const PictureMetadata &m);
// Exposure, aperture, sensitivity and focal length that are known, two spaces apart.
QString ExposureLine(const PictureMetadata &m);

// The range of `days` (invalid ones ignored): "2026/12/01" for one day,
// "2026/12/01–12/03" within a year, "2026/12/30–2027/01/02" across years; empty for none.
QString DateRangeText(const std::vector<QDate> &days);

} // namespace milfolio
