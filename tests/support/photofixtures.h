#pragma once

// Small JPEG photographs written by the tests themselves: a plain colour, any size, and when
// asked an EXIF segment holding the time the photo was taken.
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

// An APP1 EXIF segment with IFD0 pointing to an EXIF IFD whose only entry is
// DateTimeOriginal = `taken` ("YYYY:MM:DD HH:MM:SS"), little-endian.
inline QByteArray ExifTakenSegment(const QByteArray &taken)
{
    QByteArray tiff("II\x2a\x00\x08\x00\x00\x00", 8);
    const auto u16 = [&](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto u32 = [&](quint32 v) { u16(quint16(v & 0xffff)); u16(quint16(v >> 16)); };
    // IFD0 at 8: one entry, the EXIF IFD pointer (0x8769, LONG) to offset 26.
    u16(1);
    u16(0x8769); u16(4); u32(1); u32(26);
    u32(0);
    // EXIF IFD at 26: DateTimeOriginal (0x9003, ASCII, 20 bytes) at offset 44.
    u16(1);
    u16(0x9003); u16(2); u32(20); u32(44);
    u32(0);
    QByteArray text = taken.left(19);
    text.append('\0');
    tiff.append(text);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    const quint16 length = quint16(body.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff));
    return segment + body;
}

// Writes a `width` x `height` JPEG of one colour at `path`, with its taken time when given.
inline bool WritePhoto(const QString &path, int width, int height, QColor colour, const QByteArray &taken = {})
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 95))
        return false;
    if (!taken.isEmpty())
        bytes.insert(2, ExifTakenSegment(taken));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
