#pragma once

// Small DNG files written byte by byte for the raw tests: little-endian TIFF, DNG 1.4, an
// uncompressed 16-bit RGGB Bayer image whose camera space is linear sRGB (so the expected
// colour is known), optionally laid out as cameras write them: a JPEG preview in IFD0 and the
// raw data in a SubIFD.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <cmath>
#include <map>
#include <vector>

namespace dngfixture {

constexpr int kBlack = 256;
constexpr int kWhite = 16000;

// Linear light (0..1) of an sRGB channel value (0..255).
inline double Linear(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Entry {
    quint16 type; // 1 BYTE, 2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 10 SRATIONAL
    quint32 count;
    QByteArray data; // little-endian values
};

class Ifd {
public:
    void bytes(quint16 tag, quint16 type, const QByteArray &data, quint32 count)
    {
        m_entries[tag] = Entry{type, count, data};
    }
    void shorts(quint16 tag, std::vector<quint16> v)
    {
        QByteArray d;
        for (quint16 x : v)
            d += QByteArray(reinterpret_cast<const char *>(&x), 2);
        bytes(tag, 3, d, static_cast<quint32>(v.size()));
    }
    void longs(quint16 tag, std::vector<quint32> v)
    {
        QByteArray d;
        for (quint32 x : v)
            d += QByteArray(reinterpret_cast<const char *>(&x), 4);
        bytes(tag, 4, d, static_cast<quint32>(v.size()));
    }
    // Rationals as value * 10000 / 10000 (signed when `type` is 10).
    void rationals(quint16 tag, quint16 type, std::vector<double> v)
    {
        QByteArray d;
        for (double x : v) {
            const qint32 num = static_cast<qint32>(std::lround(x * 10000));
            const quint32 den = 10000;
            d += QByteArray(reinterpret_cast<const char *>(&num), 4);
            d += QByteArray(reinterpret_cast<const char *>(&den), 4);
        }
        bytes(tag, type, d, static_cast<quint32>(v.size()));
    }
    void ascii(quint16 tag, const QByteArray &text)
    {
        bytes(tag, 2, text + '\0', static_cast<quint32>(text.size() + 1));
    }
    // Writes the IFD at the end of `file` (values longer than 4 bytes after it) and returns
    // its offset. `patch` receives, per tag, the file offset of the entry's value field.
    quint32 write(QByteArray &file, std::map<quint16, quint32> *patch = nullptr) const
    {
        if (file.size() % 2)
            file += '\0';
        const quint32 at = static_cast<quint32>(file.size());
        const quint32 tableEnd = at + 2 + 12 * static_cast<quint32>(m_entries.size()) + 4;
        QByteArray table;
        QByteArray extra;
        auto put16 = [](QByteArray &b, quint16 v) { b += QByteArray(reinterpret_cast<const char *>(&v), 2); };
        auto put32 = [](QByteArray &b, quint32 v) { b += QByteArray(reinterpret_cast<const char *>(&v), 4); };
        put16(table, static_cast<quint16>(m_entries.size()));
        for (const auto &[tag, e] : m_entries) {
            put16(table, tag);
            put16(table, e.type);
            put32(table, e.count);
            if (patch)
                (*patch)[tag] = at + static_cast<quint32>(table.size());
            if (e.data.size() <= 4) {
                table += e.data.leftJustified(4, '\0');
            } else {
                if (extra.size() % 2)
                    extra += '\0';
                put32(table, tableEnd + static_cast<quint32>(extra.size()));
                extra += e.data;
            }
        }
        put32(table, 0); // no next IFD
        file += table + extra;
        return at;
    }

private:
    std::map<quint16, Entry> m_entries;
};

inline void SetLong(QByteArray &file, quint32 offset, quint32 value)
{
    qToLittleEndian(value, file.data() + offset);
}

// The Bayer data (16 bits a photosite) of a `width` x `height` picture in `colour`, with a
// strip of `strip` rows at the white level along the top so that LibRaw's automatic
// brightness leaves the colour as it is.
inline QByteArray BayerData(int width, int height, QColor colour, int strip = 4)
{
    const double lin[3] = {Linear(colour.red()), Linear(colour.green()), Linear(colour.blue())};
    QByteArray data(width * height * 2, '\0');
    auto *out = reinterpret_cast<quint16 *>(data.data());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int c = (y % 2) + (x % 2); // RGGB: 0 red, 1 green, 2 blue
            const double v = y < strip ? 1.0 : lin[c];
            out[y * width + x] = qToLittleEndian(static_cast<quint16>(std::lround(kBlack + v * (kWhite - kBlack))));
        }
    }
    return data;
}

// The Bayer data of `image` (camera space = linear sRGB), as a sensor behind an RGGB filter
// would record it.
inline QByteArray BayerData(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    double lut[256];
    for (int v = 0; v < 256; ++v)
        lut[v] = Linear(v);
    QByteArray data(image.width() * image.height() * 2, '\0');
    auto *out = reinterpret_cast<quint16 *>(data.data());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int c = (y % 2) + (x % 2);
            const int v = c == 0 ? qRed(row[x]) : c == 1 ? qGreen(row[x]) : qBlue(row[x]);
            out[y * image.width() + x] = qToLittleEndian(static_cast<quint16>(std::lround(kBlack + lut[v] * (kWhite - kBlack))));
        }
    }
    return data;
}

// The tags that describe the Bayer image of `width` x `height` (its strip offset still 0).
inline void RawTags(Ifd &ifd, int width, int height)
{
    ifd.longs(254, {0});                       // NewSubFileType: the main image
    ifd.longs(256, {quint32(width)});
    ifd.longs(257, {quint32(height)});
    ifd.shorts(258, {16});
    ifd.shorts(259, {1});                      // uncompressed
    ifd.shorts(262, {32803});                  // CFA
    ifd.longs(273, {0});                       // StripOffsets, patched
    ifd.shorts(277, {1});
    ifd.longs(278, {quint32(height)});
    ifd.longs(279, {quint32(width * height * 2)});
    ifd.shorts(284, {1});
    ifd.shorts(33421, {2, 2});                 // CFARepeatPatternDim
    ifd.bytes(33422, 1, QByteArray("\x00\x01\x01\x02", 4), 4); // RGGB
    ifd.longs(50714, {kBlack});                // BlackLevel
    ifd.longs(50717, {kWhite});                // WhiteLevel
}

// The tags of the whole file: DNG version, camera, colour.
inline void FileTags(Ifd &ifd, int orientation)
{
    ifd.ascii(271, "Milfolio");
    ifd.ascii(272, "Fixture");
    ifd.shorts(274, {quint16(orientation)});
    ifd.bytes(50706, 1, QByteArray("\x01\x04\x00\x00", 4), 4); // DNGVersion 1.4
    ifd.bytes(50707, 1, QByteArray("\x01\x01\x00\x00", 4), 4); // DNGBackwardVersion
    ifd.ascii(50708, "Milfolio Fixture");
    // XYZ (D65) to linear sRGB: the camera sees sRGB's primaries.
    ifd.rationals(50721, 10, {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570});
    ifd.rationals(50728, 5, {1.0, 1.0, 1.0}); // AsShotNeutral
    ifd.shorts(50778, {21});                  // CalibrationIlluminant1: D65
}

// A DNG with only the raw image in IFD0.
inline QByteArray PlainDng(int width, int height, QColor colour, int orientation = 1)
{
    QByteArray file("II*\0\0\0\0\0", 8);
    Ifd ifd;
    FileTags(ifd, orientation);
    RawTags(ifd, width, height);
    std::map<quint16, quint32> patch;
    SetLong(file, 4, ifd.write(file, &patch));
    SetLong(file, patch[273], static_cast<quint32>(file.size()));
    file += BayerData(width, height, colour);
    return file;
}

// A DNG as cameras write it: IFD0 holds the JPEG `preview` of `previewSize` pixels, a
// SubIFD the raw image `bayer` (see BayerData) of `width` x `height`.
inline QByteArray CameraDng(int width, int height, const QByteArray &bayer, QSize previewSize, const QByteArray &preview)
{
    QByteArray file("II*\0\0\0\0\0", 8);
    Ifd ifd0;
    FileTags(ifd0, 1);
    ifd0.longs(254, {1}); // a reduced-resolution copy
    ifd0.longs(256, {quint32(previewSize.width())});
    ifd0.longs(257, {quint32(previewSize.height())});
    ifd0.shorts(258, {8, 8, 8});
    ifd0.shorts(259, {7});  // JPEG
    ifd0.shorts(262, {6});  // YCbCr
    ifd0.longs(273, {0});
    ifd0.shorts(277, {3});
    ifd0.longs(278, {quint32(previewSize.height())});
    ifd0.longs(279, {quint32(preview.size())});
    ifd0.shorts(284, {1});
    ifd0.longs(330, {0}); // SubIFDs, patched
    std::map<quint16, quint32> patch0;
    SetLong(file, 4, ifd0.write(file, &patch0));

    Ifd sub;
    RawTags(sub, width, height);
    std::map<quint16, quint32> patchSub;
    SetLong(file, patch0[330], sub.write(file, &patchSub));
    SetLong(file, patch0[273], static_cast<quint32>(file.size()));
    file += preview;
    if (file.size() % 2)
        file += '\0';
    SetLong(file, patchSub[273], static_cast<quint32>(file.size()));
    file += bayer;
    return file;
}

// The same with the raw image in `rawColour` and a preview filled with `previewColour`.
inline QByteArray CameraDng(int width, int height, QColor rawColour, QSize previewSize, QColor previewColour)
{
    QImage preview(previewSize, QImage::Format_RGB32);
    preview.fill(previewColour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    preview.save(&buffer, "JPG", 95);
    return CameraDng(width, height, BayerData(width, height, rawColour), previewSize, jpeg);
}

// What a camera records about a shot, written into the EXIF IFD of DatedDng.
struct Shot {
    QByteArray taken;        // "YYYY:MM:DD HH:MM:SS" (DateTimeOriginal)
    double exposure = 0;     // seconds (ExposureTime)
    double fNumber = 0;      // (FNumber)
    int iso = 0;             // (ISOSpeedRatings)
    double focalMm = 0;      // (FocalLength)
};

// A DNG with only the raw image in IFD0 and an EXIF IFD that holds `shot`.
inline QByteArray DatedDng(int width, int height, QColor colour, const Shot &shot)
{
    QByteArray file("II*\0\0\0\0\0", 8);
    Ifd ifd;
    FileTags(ifd, 1);
    RawTags(ifd, width, height);
    ifd.longs(34665, {0}); // ExifIFD, patched
    std::map<quint16, quint32> patch;
    SetLong(file, 4, ifd.write(file, &patch));
    Ifd exif;
    if (!shot.taken.isEmpty())
        exif.ascii(36867, shot.taken);
    if (shot.exposure > 0)
        exif.rationals(33434, 5, {shot.exposure});
    if (shot.fNumber > 0)
        exif.rationals(33437, 5, {shot.fNumber});
    if (shot.iso > 0)
        exif.shorts(34855, {quint16(shot.iso)});
    if (shot.focalMm > 0)
        exif.rationals(37386, 5, {shot.focalMm});
    SetLong(file, patch[34665], exif.write(file));
    if (file.size() % 2)
        file += '\0';
    SetLong(file, patch[273], static_cast<quint32>(file.size()));
    file += BayerData(width, height, colour);
    return file;
}

// A DNG as cameras write it (a reduced IFD0, the raw image in a SubIFD) whose SubIFD holds
// the shot as TIFF tags, its time as DateTime: tags only a raw reader finds, since EXIF
// readers follow no SubIFDs. `shot.iso` is not written.
inline QByteArray SubIfdDng(int width, int height, QColor colour, const Shot &shot)
{
    QByteArray file("II*\0\0\0\0\0", 8);
    Ifd ifd0;
    FileTags(ifd0, 1);
    ifd0.longs(254, {1});
    ifd0.longs(330, {0}); // SubIFDs, patched
    std::map<quint16, quint32> patch0;
    SetLong(file, 4, ifd0.write(file, &patch0));
    Ifd sub;
    RawTags(sub, width, height);
    sub.ascii(306, shot.taken);
    sub.rationals(33434, 5, {shot.exposure});
    sub.rationals(33437, 5, {shot.fNumber});
    sub.rationals(37386, 5, {shot.focalMm});
    std::map<quint16, quint32> patchSub;
    SetLong(file, patch0[330], sub.write(file, &patchSub));
    if (file.size() % 2)
        file += '\0';
    SetLong(file, patchSub[273], static_cast<quint32>(file.size()));
    file += BayerData(width, height, colour);
    return file;
}

// An uncompressed 8-bit RGB TIFF of `width` x `height` in `colour` whose EXIF IFD holds
// `shot` and the lens `lens`, IFD 0 the camera's make and model.
inline QByteArray ShotTiff(int width, int height, QColor colour, const Shot &shot, const QByteArray &make,
                           const QByteArray &model, const QByteArray &lens)
{
    QByteArray file("II*\0\0\0\0\0", 8);
    Ifd ifd;
    ifd.longs(256, {quint32(width)});
    ifd.longs(257, {quint32(height)});
    ifd.shorts(258, {8, 8, 8});
    ifd.shorts(259, {1});
    ifd.shorts(262, {2}); // RGB
    ifd.longs(273, {0});  // patched
    ifd.shorts(277, {3});
    ifd.longs(278, {quint32(height)});
    ifd.longs(279, {quint32(width * height * 3)});
    ifd.ascii(271, make);
    ifd.ascii(272, model);
    ifd.longs(34665, {0}); // patched
    std::map<quint16, quint32> patch;
    SetLong(file, 4, ifd.write(file, &patch));
    Ifd exif;
    exif.ascii(36867, shot.taken);
    exif.rationals(33434, 5, {shot.exposure});
    exif.rationals(33437, 5, {shot.fNumber});
    exif.shorts(34855, {quint16(shot.iso)});
    exif.rationals(37386, 5, {shot.focalMm});
    exif.ascii(0xa434, lens);
    SetLong(file, patch[34665], exif.write(file));
    SetLong(file, patch[273], static_cast<quint32>(file.size()));
    const char rgb[3] = {char(colour.red()), char(colour.green()), char(colour.blue())};
    for (int i = 0; i < width * height; ++i)
        file.append(rgb, 3);
    return file;
}

} // namespace dngfixture
