#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace milfolio {

// What a picture file says about when and how it was taken, as far as it says it.
struct PictureMetadata {
    // When it was taken: DateTimeOriginal, else DateTimeDigitized, with the matching
    // sub-second and UTC offset when the file gives them (Qt::OffsetFromUTC; otherwise the
    // camera's local time, taken as the machine's local time). date() and time() are the
    // camera's own clock either way. Invalid when the file tells none.
    QDateTime taken;
    QString camera;          // make and model, the make left out when the model repeats it
    QString lens;
    double exposureSeconds = 0; // 0: unknown
    double fNumber = 0;         // 0: unknown
    int iso = 0;                // 0: unknown
    double focalMm = 0;         // real focal length in mm, 0: unknown

    bool empty() const
    {
        return !taken.isValid() && camera.isEmpty() && lens.isEmpty() && exposureSeconds <= 0 && fNumber <= 0
            && iso <= 0 && focalMm <= 0;
    }
};

// Largest EXIF block read, bytes: a JPEG segment holds at most 64 kB, phones write a few
// kB into HEIF files; anything larger is taken to be damaged and left unread.
constexpr qsizetype kMaxExifBytes = 256 * 1024;

// The metadata of the picture file at `path`, whatever its kind (told by its first bytes):
// JPEG and TIFF through libexif, HEIF/AVIF through their primary picture's Exif item, PNG's eXIf and
// WebP's EXIF chunk, camera raw through LibRaw. Reads headers only, never pixels; damaged,
// lying or oversized metadata gives what could be read, or nothing, without a message.
PictureMetadata ReadPictureMetadata(const QString &path);

// The metadata of an EXIF block: a TIFF header and its IFDs, with or without the
// "Exif\0\0" prefix of JPEG segments. Empty when it cannot be read.
PictureMetadata ExifMetadata(const QByteArray &exif);

// The metadata of a HEIF/AVIF file held in memory `file`: its primary image's Exif block.
PictureMetadata HeifMetadata(const QByteArray &file);

} // namespace milfolio
