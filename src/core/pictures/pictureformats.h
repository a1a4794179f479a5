#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace milfolio {

// The decoders a picture file can go to, chosen by its extension.
enum class PictureFormat {
    Unknown, // not a picture milfolio reads
    Jpeg,    // libjpeg with DCT scaling, EXIF orientation from libexif
    Qt,      // Qt's image readers (BMP, ICO, PNG, TIFF, WebP)
    Heif,    // libheif: HEIC, HEIF and AVIF
    Raw,     // LibRaw: camera raw files
};

// The decoder for a file name's extension, in any letter case.
PictureFormat PictureFormatOf(const QString &path);

// How many of a file's first bytes PictureFormatOfContent looks at.
constexpr int kPictureSignatureBytes = 16;

// The decoder for the file `path` whose first bytes are `head`: its extension's, unless those
// bytes are the signature of a kind that decoder does not read (a JPEG saved as .heic goes to
// the JPEG decoder). Unknown for an extension the program does not read, whatever the bytes.
PictureFormat PictureFormatOfContent(const QString &path, const QByteArray &head);

// Whether a file of this name is one milfolio reads as a picture (by its extension).
bool IsReadablePicture(const QString &path);

// Every extension read as a picture, lower case without the period (for scans of folders).
const QStringList &ReadablePictureExtensions();

// The extensions the picture open dialog offers, as its patterns: "*.jpg *.jpeg ...".
QString ReadablePicturePatterns();

} // namespace milfolio
