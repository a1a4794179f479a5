#pragma once

#include <QByteArray>

namespace milfolio {

// ICC profiles for pictures that name their colours without embedding a profile. Each is
// built once with Little CMS and carries a description a person recognises.

// Adobe RGB (1998): what cameras set to Adobe RGB record (EXIF colour space "uncalibrated"
// with the DCF option file "R03").
const QByteArray &AdobeRgbProfile();

// The standard CMYK profile for CMYK pictures that embed none: Ghostscript's "Artifex CMYK SWOP
// Profile" (coated paper on a web press, what untagged CMYK files in the field are most often
// meant for), installed with Debian's libgs-common. Empty when it is not installed or not a
// readable CMYK profile; such pictures then go through the plain ink formula.
const QByteArray &DefaultCmykProfile();

// The colours named by an H.273 (nclx) pair of colour primaries and transfer characteristics,
// as HEIF and AVIF files give them; empty when they are sRGB's, unspecified or unknown (the
// picture is then taken as sRGB). Unspecified transfer with known primaries is taken as sRGB's
// curve; PQ and HLG are mapped to SDR by a tone curve that never clips (see the .cpp).
QByteArray ProfileFromNclx(int primaries, int transfer);

// Whether an EXIF segment (a JPEG head as ExifOrientation takes it) marks the picture as
// Adobe RGB the way cameras do: ColorSpace 0xFFFF and the interoperability index "R03".
bool ExifMarksAdobeRgb(const QByteArray &jpegExifHead);

// Whether every tag of ICC profile `icc` lies inside its bytes and no tag's count of records,
// curve entries or table cells claims more data than the tag holds. Little CMS sizes what it
// allocates by those counts before it reads the data, so a profile that lies about them (a
// description claiming millions of records in 18 kB) must be refused before it sees it.
bool ProfileCountsFitItsBytes(const QByteArray &icc);

} // namespace milfolio
