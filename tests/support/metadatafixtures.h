#pragma once

// Picture files with metadata, made by the tests: an EXIF block written with libexif, put
// into a JPEG (APP1), a PNG (eXIf) or a WebP (EXIF chunk).

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>

namespace metadatafixture {

// What the EXIF block says; empty or zero fields are left out.
struct Tags {
    QByteArray original;        // DateTimeOriginal "YYYY:MM:DD HH:MM:SS"
    QByteArray originalOffset;  // OffsetTimeOriginal "+09:00"
    QByteArray originalSubSec;  // SubSecTimeOriginal "25"
    QByteArray digitized;       // DateTimeDigitized
    QByteArray make, model, lens;
    quint32 exposureNum = 0, exposureDen = 1; // ExposureTime
    quint32 fNumberNum = 0, fNumberDen = 10;  // FNumber
    quint16 iso = 0;
    quint32 focalNum = 0, focalDen = 10;      // FocalLength
};

inline void Add(ExifData *data, ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned long components,
                const QByteArray &bytes)
{
    ExifEntry *e = exif_entry_new();
    e->tag = tag;
    e->format = format;
    e->components = components;
    e->size = static_cast<unsigned int>(bytes.size());
    e->data = static_cast<unsigned char *>(std::malloc(static_cast<size_t>(bytes.size())));
    std::memcpy(e->data, bytes.constData(), static_cast<size_t>(bytes.size()));
    exif_content_add_entry(data->ifd[ifd], e);
    exif_entry_unref(e);
}

inline void Ascii(ExifData *data, ExifIfd ifd, ExifTag tag, const QByteArray &text)
{
    if (!text.isEmpty())
        Add(data, ifd, tag, EXIF_FORMAT_ASCII, static_cast<unsigned long>(text.size() + 1), text + '\0');
}

inline void Rational(ExifData *data, ExifTag tag, quint32 num, quint32 den)
{
    if (num == 0)
        return;
    QByteArray b(8, '\0');
    exif_set_rational(reinterpret_cast<unsigned char *>(b.data()), EXIF_BYTE_ORDER_INTEL, ExifRational{num, den});
    Add(data, EXIF_IFD_EXIF, tag, EXIF_FORMAT_RATIONAL, 1, b);
}

// The block as a JPEG segment holds it: "Exif\0\0", then the TIFF header and IFDs.
inline QByteArray ExifBlock(const Tags &t)
{
    ExifData *data = exif_data_new();
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    Ascii(data, EXIF_IFD_0, EXIF_TAG_MAKE, t.make);
    Ascii(data, EXIF_IFD_0, EXIF_TAG_MODEL, t.model);
    Ascii(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, t.original);
    Ascii(data, EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL, t.originalOffset);
    Ascii(data, EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL, t.originalSubSec);
    Ascii(data, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED, t.digitized);
    Ascii(data, EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL, t.lens);
    Rational(data, EXIF_TAG_EXPOSURE_TIME, t.exposureNum, t.exposureDen);
    Rational(data, EXIF_TAG_FNUMBER, t.fNumberNum, t.fNumberDen);
    Rational(data, EXIF_TAG_FOCAL_LENGTH, t.focalNum, t.focalDen);
    if (t.iso) {
        QByteArray b(2, '\0');
        exif_set_short(reinterpret_cast<unsigned char *>(b.data()), EXIF_BYTE_ORDER_INTEL, t.iso);
        Add(data, EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, EXIF_FORMAT_SHORT, 1, b);
    }
    unsigned char *bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    QByteArray out(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
    std::free(bytes);
    exif_data_unref(data);
    return out;
}

inline QByteArray Encoded(const QImage &image, const char *format, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A JPEG of `image` with `exif` ("Exif\0\0" and the TIFF data) as its APP1 segment; the
// segment's length field says `exif`'s size unless `claimed` gives another.
inline QByteArray Jpeg(const QImage &image, const QByteArray &exif, int claimed = -1)
{
    QByteArray jpeg = Encoded(image, "JPEG");
    const int length = claimed >= 0 ? claimed : static_cast<int>(exif.size() + 2);
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((length >> 8) & 0xff)).append(char(length & 0xff));
    jpeg.insert(2, segment + exif);
    return jpeg;
}

inline quint32 Crc(const QByteArray &bytes)
{
    quint32 c = 0xffffffffu;
    for (char ch : bytes) {
        c ^= static_cast<uchar>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

// A PNG of `image` with an eXIf chunk of `tiff` (TIFF data, without "Exif\0\0") after IHDR.
inline QByteArray Png(const QImage &image, const QByteArray &tiff)
{
    QByteArray png = Encoded(image, "PNG");
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(tiff.size()), chunk.data());
    const QByteArray body = QByteArray("eXIf") + tiff;
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(Crc(body), crc.data());
    chunk += crc;
    png.insert(8 + 25, chunk); // signature, then IHDR (length, type, 13 bytes, CRC)
    return png;
}

// The length of the first chunk of a simple WebP file (its picture chunk); 0 when there is none.
inline quint32 FirstChunkLength(const QByteArray &webp)
{
    return webp.size() >= 20 && webp.startsWith("RIFF") ? qFromLittleEndian<quint32>(webp.constData() + 16) : 0;
}

// A WebP of `image` in the extended format with an EXIF chunk of `tiff` after the picture
// data, where cameras and editors put it; empty when Qt cannot write WebP. With `oddPicture`
// the picture chunk has an odd length, so that a pad byte lies between it and the EXIF
// chunk: a row of `image` is speckled until the encoder gives one.
inline QByteArray Webp(const QImage &image, const QByteArray &tiff, bool oddPicture = false)
{
    QByteArray simple = Encoded(image, "WEBP");
    quint32 state = 1;
    for (int k = 1; oddPicture && k < 64 && FirstChunkLength(simple) % 2 == 0; ++k) {
        QImage varied = image.convertToFormat(QImage::Format_RGB32);
        for (int x = 0; x < qMin(k, varied.width()); ++x) {
            state = state * 1664525u + 1013904223u;
            varied.setPixel(x, 0, 0xff000000u | (state >> 8));
        }
        // Lossless at every other try: a lossy encoder may only give even lengths.
        simple = Encoded(varied, "WEBP", k % 2 ? 100 : 90);
    }
    if (simple.size() < 20 || !simple.startsWith("RIFF"))
        return QByteArray();
    const QByteArray picture = simple.mid(12); // the VP8 or VP8L chunk
    QByteArray vp8x("VP8X", 4);
    QByteArray v(14, '\0');
    qToLittleEndian<quint32>(10, v.data());
    v[4] = 0x08; // EXIF present
    const quint32 w = static_cast<quint32>(image.width() - 1), h = static_cast<quint32>(image.height() - 1);
    v[8] = char(w & 0xff); v[9] = char((w >> 8) & 0xff); v[10] = char((w >> 16) & 0xff);
    v[11] = char(h & 0xff); v[12] = char((h >> 8) & 0xff); v[13] = char((h >> 16) & 0xff);
    vp8x += v.mid(0, 4) + v.mid(4);
    QByteArray exif("EXIF", 4);
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(tiff.size()), size.data());
    exif += size + tiff;
    if (tiff.size() % 2)
        exif += '\0';
    const QByteArray body = QByteArray("WEBP") + vp8x + picture + exif;
    QByteArray riff("RIFF", 4);
    QByteArray total(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), total.data());
    return riff + total + body;
}

} // namespace metadatafixture
