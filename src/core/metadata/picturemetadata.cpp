#include "metadata/picturemetadata.h"

#include "files/localfile.h"
#include "files/systempath.h"
#include "heif/heifcontainer.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

#include <libexif/exif-data.h>
#include <libheif/heif.h>
#include <libraw/libraw.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace milfolio {

namespace {

struct ExifFree {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};

const QByteArray kExifPrefix("Exif\0\0", 6);

// The entry `tag` wherever libexif put it (IFD 0, the EXIF IFD, ...), or null.
ExifEntry *FindEntry(ExifData *exif, int tag)
{
    for (ExifContent *content : exif->ifd) {
        if (ExifEntry *e = exif_content_get_entry(content, static_cast<ExifTag>(tag)))
            return e;
    }
    return nullptr;
}

// The text of an ASCII entry without its terminating zeros and padding.
QString Text(ExifData *exif, int tag)
{
    const ExifEntry *e = FindEntry(exif, tag);
    if (!e || e->format != EXIF_FORMAT_ASCII || !e->data || e->size == 0)
        return QString();
    const char *text = reinterpret_cast<const char *>(e->data);
    qsizetype n = 0;
    while (n < static_cast<qsizetype>(e->size) && text[n] != '\0')
        ++n;
    return QString::fromUtf8(text, n).trimmed();
}

// The first value of a numeric entry as a double; 0 when it is missing or not a number.
double Number(ExifData *exif, int tag)
{
    const ExifEntry *e = FindEntry(exif, tag);
    if (!e || !e->data || e->components == 0)
        return 0;
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    const unsigned int size = exif_format_get_size(e->format);
    if (size == 0 || e->size < size)
        return 0;
    switch (e->format) {
    case EXIF_FORMAT_SHORT: return exif_get_short(e->data, order);
    case EXIF_FORMAT_LONG: return exif_get_long(e->data, order);
    case EXIF_FORMAT_RATIONAL: {
        const ExifRational r = exif_get_rational(e->data, order);
        return r.denominator ? static_cast<double>(r.numerator) / r.denominator : 0;
    }
    case EXIF_FORMAT_SRATIONAL: {
        const ExifSRational r = exif_get_srational(e->data, order);
        return r.denominator ? static_cast<double>(r.numerator) / r.denominator : 0;
    }
    default: return 0;
    }
}

// The first year a picture can have been taken in; earlier stamps are refused.
constexpr int kEarliestYearTaken = 1800;

// "YYYY:MM:DD HH:MM:SS" with the sub-second digits `subSec` ("123") and the UTC offset
// `offset` ("+09:00") when given; invalid for a blank, zero or malformed stamp.
QDateTime Stamp(const QString &text, const QString &subSec, const QString &offset)
{
    if (text.size() < 19)
        return QDateTime();
    const QString s = text.left(19);
    const auto number = [&](int from, int length) {
        bool ok = false;
        const int v = s.mid(from, length).toInt(&ok);
        return ok ? v : -1;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    QTime time(number(11, 2), number(14, 2), number(17, 2));
    // A year before photography ("-001", "0001") is damage or a clock never set, not a date.
    if (!date.isValid() || date.year() < kEarliestYearTaken || !time.isValid())
        return QDateTime();
    bool digits = !subSec.isEmpty();
    for (QChar c : subSec)
        digits = digits && c.isDigit();
    if (digits)
        time = time.addMSecs(subSec.left(3).leftJustified(3, QLatin1Char('0')).toInt());
    // "+09:00": the camera knew its zone, so times from cameras in different zones compare
    // truly; without it the clock is taken as the machine's local time.
    if (offset.size() >= 6 && (offset.at(0) == QLatin1Char('+') || offset.at(0) == QLatin1Char('-'))
        && offset.at(3) == QLatin1Char(':')) {
        bool okH = false, okM = false;
        const int h = offset.mid(1, 2).toInt(&okH);
        const int m = offset.mid(4, 2).toInt(&okM);
        if (okH && okM && h <= 14 && m < 60) {
            const int seconds = (h * 3600 + m * 60) * (offset.at(0) == QLatin1Char('-') ? -1 : 1);
            return QDateTime(date, time, Qt::OffsetFromUTC, seconds);
        }
    }
    return QDateTime(date, time);
}

// "Canon" and "Canon EOS R5" give "Canon EOS R5"; "NIKON CORPORATION" and "NIKON Z 6" give
// "NIKON Z 6"; "FUJIFILM" and "X-T4" give "FUJIFILM X-T4".
QString Camera(const QString &make, const QString &model)
{
    const QString firstWord = make.section(QLatin1Char(' '), 0, 0);
    if (model.isEmpty())
        return make;
    if (firstWord.isEmpty() || model.startsWith(firstWord, Qt::CaseInsensitive))
        return model;
    return make + QLatin1Char(' ') + model;
}

PictureMetadata FromExif(ExifData *exif)
{
    PictureMetadata m;
    m.taken = Stamp(Text(exif, EXIF_TAG_DATE_TIME_ORIGINAL), Text(exif, EXIF_TAG_SUB_SEC_TIME_ORIGINAL),
                    Text(exif, EXIF_TAG_OFFSET_TIME_ORIGINAL));
    if (!m.taken.isValid())
        m.taken = Stamp(Text(exif, EXIF_TAG_DATE_TIME_DIGITIZED), Text(exif, EXIF_TAG_SUB_SEC_TIME_DIGITIZED),
                        Text(exif, EXIF_TAG_OFFSET_TIME_DIGITIZED));
    m.camera = Camera(Text(exif, EXIF_TAG_MAKE), Text(exif, EXIF_TAG_MODEL));
    m.lens = Text(exif, EXIF_TAG_LENS_MODEL);
    m.exposureSeconds = Number(exif, EXIF_TAG_EXPOSURE_TIME);
    m.fNumber = Number(exif, EXIF_TAG_FNUMBER);
    m.iso = static_cast<int>(Number(exif, EXIF_TAG_ISO_SPEED_RATINGS));
    m.focalMm = Number(exif, EXIF_TAG_FOCAL_LENGTH);
    // Damaged numbers are no numbers.
    const auto sane = [](double v, double max) { return std::isfinite(v) && v > 0 && v < max ? v : 0; };
    m.exposureSeconds = sane(m.exposureSeconds, 100000);
    m.fNumber = sane(m.fNumber, 1000);
    m.focalMm = sane(m.focalMm, 100000);
    if (m.iso < 0)
        m.iso = 0;
    return m;
}

// Reads up to `size` bytes at the file's current position; empty when fewer are there.
QByteArray ReadExactly(QFile &file, qint64 size)
{
    if (size < 0 || size > kMaxExifBytes)
        return QByteArray();
    const QByteArray data = file.read(size);
    return data.size() == size ? data : QByteArray();
}

PictureMetadata FromJpeg(QFile &file)
{
    // The markers up to the start of the scan; the EXIF block is an APP1 segment near the top.
    if (!file.seek(2))
        return {};
    for (int segments = 0; segments < 256; ++segments) {
        uchar head[4];
        if (file.read(reinterpret_cast<char *>(head), 2) != 2 || head[0] != 0xff)
            return {};
        uchar marker = head[1];
        while (marker == 0xff) { // fill bytes
            if (!file.getChar(reinterpret_cast<char *>(&marker)))
                return {};
        }
        if (marker == 0xda || marker == 0xd9) // start of scan, end of image: no EXIF
            return {};
        if ((marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue;
        if (file.read(reinterpret_cast<char *>(head + 2), 2) != 2)
            return {};
        const int length = (head[2] << 8) | head[3];
        if (length < 2)
            return {};
        if (marker == 0xe1 && length >= 2 + 6) {
            const QByteArray segment = ReadExactly(file, length - 2);
            if (segment.startsWith(kExifPrefix))
                return ExifMetadata(segment);
            continue;
        }
        if (!file.seek(file.pos() + length - 2))
            return {};
    }
    return {};
}

PictureMetadata FromPng(QFile &file)
{
    if (!file.seek(8))
        return {};
    for (int chunks = 0; chunks < 4096; ++chunks) {
        uchar head[8];
        if (file.read(reinterpret_cast<char *>(head), 8) != 8)
            return {};
        const quint32 length = qFromBigEndian<quint32>(head);
        const QByteArray type(reinterpret_cast<const char *>(head + 4), 4);
        if (type == "eXIf")
            return ExifMetadata(ReadExactly(file, length));
        // eXIf comes before the picture data; after it there is nothing left to read.
        if (type == "IDAT" || type == "IEND" || length > 0x7fffffffu)
            return {};
        if (!file.seek(file.pos() + length + 4))
            return {};
    }
    return {};
}

PictureMetadata FromWebp(QFile &file)
{
    // RIFF chunks after "RIFF" size "WEBP"; the EXIF chunk of the extended format usually
    // follows the picture data, which is skipped, never read.
    if (!file.seek(12))
        return {};
    for (int chunks = 0; chunks < 1024; ++chunks) {
        uchar head[8];
        if (file.read(reinterpret_cast<char *>(head), 8) != 8)
            return {};
        const quint32 length = qFromLittleEndian<quint32>(head + 4);
        const QByteArray type(reinterpret_cast<const char *>(head), 4);
        if (type == "EXIF")
            return ExifMetadata(ReadExactly(file, length));
        if (!file.seek(file.pos() + length + (length & 1)))
            return {};
    }
    return {};
}

PictureMetadata FromTiff(QFile &file)
{
    // A TIFF file is itself an EXIF block; its tags lie near the top when a camera or
    // scanner wrote it, which is as far as it is read.
    if (!file.seek(0))
        return {};
    return ExifMetadata(file.read(kMaxExifBytes));
}

// The metadata of the primary picture of the HEIF file open in `device`: its Exif block,
// found through the 'meta' box alone (the picture data is never read).
PictureMetadata FromHeif(QIODevice *device)
{
    const HeifContainer container(device);
    const QByteArray block = container.primaryMetadata("Exif", kMaxExifBytes);
    if (block.size() < 4)
        return {};
    // The block begins with the big-endian offset of the TIFF header from the end of
    // those four bytes (usually 6, skipping an "Exif\0\0" prefix).
    const quint32 offset = qFromBigEndian<quint32>(block.constData());
    if (offset > static_cast<quint32>(block.size() - 4))
        return {};
    return ExifMetadata(block.mid(4 + static_cast<qsizetype>(offset)));
}

PictureMetadata FromHeifFile(const QString &path)
{
    QFile file;
    if (!OpenLocalFile(path, file, QIODevice::ReadOnly | QIODevice::Unbuffered, std::numeric_limits<qint64>::max()))
        return {};
    return FromHeif(&file);
}

PictureMetadata FromRaw(const QString &path)
{
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK | LIBRAW_OPIONS_NO_MEMERR_CALLBACK);
    // open_file parses the file's headers only; nothing is unpacked.
    if (raw->open_file(SystemPath(path).constData()) != LIBRAW_SUCCESS)
        return {};
    PictureMetadata m;
    const libraw_imgother_t &other = raw->imgdata.other;
    // LibRaw turns the camera's local clock into a time_t as local time; back the same way.
    // It normalises impossible stamps ("9999:99:99") instead of refusing them; a year no
    // camera could have been set to marks one.
    if (other.timestamp > 0) {
        m.taken = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(other.timestamp));
        if (m.taken.date().year() > 2200 || m.taken.date().year() < kEarliestYearTaken)
            m.taken = QDateTime();
    }
    const auto text = [](const char *s, size_t size) { return QString::fromUtf8(s, static_cast<qsizetype>(qstrnlen(s, size))).trimmed(); };
    m.camera = Camera(text(raw->imgdata.idata.make, sizeof raw->imgdata.idata.make),
                      text(raw->imgdata.idata.model, sizeof raw->imgdata.idata.model));
    m.lens = text(raw->imgdata.lens.Lens, sizeof raw->imgdata.lens.Lens);
    const auto sane = [](float v, double max) { return std::isfinite(v) && v > 0 && v < max ? double(v) : 0.0; };
    m.exposureSeconds = sane(other.shutter, 100000);
    m.fNumber = sane(other.aperture, 1000);
    m.iso = static_cast<int>(std::lround(sane(other.iso_speed, 10000000)));
    m.focalMm = sane(other.focal_len, 100000);
    return m;
}

bool IsTiff(const QByteArray &head)
{
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4));
}

} // namespace

PictureMetadata ExifMetadata(const QByteArray &exif)
{
    if (exif.size() < 8 || exif.size() > kMaxExifBytes + kExifPrefix.size())
        return {};
    // libexif takes a JPEG segment's contents: the prefix, then the TIFF header.
    const QByteArray block = exif.startsWith(kExifPrefix) ? exif : kExifPrefix + exif;
    const std::unique_ptr<ExifData, ExifFree> data(exif_data_new());
    if (!data)
        return {};
    // The tags as the camera wrote them: no "repairs" with invented values, and the tags
    // libexif does not list for an IFD (DateTimeOriginal in a raw file's IFD 0) kept.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char *>(block.constData()),
                        static_cast<unsigned int>(block.size()));
    return FromExif(data.get());
}

PictureMetadata HeifMetadata(const QByteArray &file)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    if (file.isEmpty() || !buffer.open(QIODevice::ReadOnly))
        return {};
    return FromHeif(&buffer);
}

PictureMetadata ReadPictureMetadata(const QString &path)
{
    // Opened by the name's bytes (names that are not UTF-8 too), and only a regular file: a
    // FIFO named like a picture would wait for a writer.
    QFile file;
    if (!OpenLocalFile(path, file, QIODevice::ReadOnly, std::numeric_limits<qint64>::max()))
        return {};
    const QByteArray head = file.read(32);
    if (head.size() < 12)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    if (bytes[0] == 0xff && bytes[1] == 0xd8)
        return FromJpeg(file);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return FromPng(file);
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return FromWebp(file);
    if (heif_check_filetype(bytes, static_cast<int>(head.size())) != heif_filetype_no) {
        // An ISO media file: HEIF or AVIF, or a camera's raw file in the same boxes (CR3),
        // which LibRaw reads below when libheif finds nothing.
        file.close();
        const PictureMetadata m = FromHeifFile(path);
        if (!m.empty())
            return m;
        return FromRaw(path);
    }
    if (head.startsWith("BM") || head.startsWith("GIF8"))
        return {};
    if (IsTiff(head)) {
        // Most camera raw files are TIFF files; what libexif finds there is taken, and LibRaw
        // asked for the rest (it knows where each maker hides the date and lens).
        PictureMetadata m = FromTiff(file);
        if (m.taken.isValid() && !m.camera.isEmpty() && !m.lens.isEmpty() && m.exposureSeconds > 0 && m.fNumber > 0
            && m.iso > 0 && m.focalMm > 0)
            return m;
        file.close();
        const PictureMetadata raw = FromRaw(path);
        if (!m.taken.isValid())
            m.taken = raw.taken;
        const auto fill = [](auto &mine, const auto &theirs, auto none) {
            if (mine == none)
                mine = theirs;
        };
        fill(m.camera, raw.camera, QString());
        fill(m.lens, raw.lens, QString());
        fill(m.exposureSeconds, raw.exposureSeconds, 0.0);
        fill(m.fNumber, raw.fNumber, 0.0);
        fill(m.iso, raw.iso, 0);
        fill(m.focalMm, raw.focalMm, 0.0);
        return m;
    }
    file.close();
    return FromRaw(path);
}

} // namespace milfolio
