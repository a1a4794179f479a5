#include "pictures/filepictureloader.h"

#include "files/localfile.h"
#include "files/systempath.h"
#include "pictures/colourconverter.h"
#include "pictures/colourprofiles.h"
#include "pictures/heifdecoder.h"
#include "pictures/jpegdecoder.h"
#include "pictures/orientation.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"
#include "pictures/rawdecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <tiffio.h>
#include <zlib.h>

#include <cstring>
#include <limits>
#include <mutex>

namespace milfolio {

namespace {

// The largest file taken as a picture: the biggest picture allowed, uncompressed at 32 bits a
// pixel, with room for its headers.
constexpr qint64 kMaxPictureFileBytes = 1100LL * 1000 * 1000;

QString Tr(const char *text)
{
    return QCoreApplication::translate("milfolio::FilePictureLoader", text);
}

// Keeps libtiff, under Qt's TIFF reader, from writing its warnings and errors to standard
// error: camera files carry tags it does not know, and what cannot be read is reported to
// the user by the loader itself.
void QuietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
    });
}

// The name Qt's readers know the picture in `device` by: the kind its data shows, else its
// extension's (a PNG named .bmp is read as PNG; Qt's PNG reader would refuse a bitmap).
QByteArray QtFormatOf(QIODevice &device, const QString &path)
{
    const QByteArray byContent = QImageReader::imageFormat(&device);
    return byContent.isEmpty() ? ExtensionOf(path).toLower().toLatin1() : byContent;
}

// How far the chunks of the PNG at the start of `data` are whole (inside the data, the CRCs
// of the critical ones right). libpng reports a cut or damaged file by printing "libpng error: ..." on standard
// error itself, past any message handler, before Qt's reader fails; a PNG checked first
// fails with the picture's own one message instead.
enum class PngCheck { Whole, Damaged, Cut };

// Checks the chunks of `data` up to IEND, or with `headOnly` up to the first IDAT (all that
// reading the header needs); Cut when `data` ends before that.
PngCheck CheckPngChunks(const QByteArray &data, bool headOnly)
{
    static constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (data.size() < 8)
        return PngCheck::Cut;
    if (std::memcmp(data.constData(), kSignature, 8) != 0)
        return PngCheck::Damaged;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const auto word = [bytes](qsizetype at) {
        return (quint32(bytes[at]) << 24) | (quint32(bytes[at + 1]) << 16) | (quint32(bytes[at + 2]) << 8) | bytes[at + 3];
    };
    qsizetype at = 8;
    while (at + 8 <= data.size()) {
        const quint32 length = word(at);
        if (length > 0x7fffffffu)
            return PngCheck::Damaged;
        const auto *typeAndData = bytes + at + 4;
        if (headOnly && std::memcmp(typeAndData, "IDAT", 4) == 0)
            return PngCheck::Whole;
        if (qint64(length) > data.size() - at - 12)
            return PngCheck::Cut;
        // Critical chunks (an upper-case first letter: IHDR, PLTE, IDAT, IEND) must be as
        // written; Qt's reader uses the others whatever their CRC, and so are they here.
        const bool critical = (typeAndData[0] & 0x20) == 0;
        if (critical && crc32(crc32(0L, Z_NULL, 0), typeAndData, 4 + length) != word(at + 8 + length))
            return PngCheck::Damaged;
        if (std::memcmp(typeAndData, "IEND", 4) == 0)
            return PngCheck::Whole;
        at += 12 + length;
    }
    return PngCheck::Cut;
}

// Whether the head of the PNG file open on `device` (up to its picture data) is whole, read
// in growing steps (at most 64 MB: text and profiles before the picture are never more).
bool PngHeadIntact(QIODevice &device)
{
    qint64 want = 64 * 1024;
    for (;;) {
        const QByteArray head = device.peek(want);
        const PngCheck check = CheckPngChunks(head, true);
        if (check != PngCheck::Cut)
            return check == PngCheck::Whole;
        if (head.size() < want || want >= 64 * 1024 * 1024)
            return false;
        want *= 4;
    }
}

LoadedPicture DecodeWithQt(const QByteArray &data, const QString &path, bool upright)
{
    LoadedPicture result;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QtFormatOf(buffer, path);
    if (format == "png" && CheckPngChunks(data, false) != PngCheck::Whole) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "PNG のデータが途中で切れているか、壊れています。"));
        return result;
    }
    QImageReader reader(&buffer, format);
    // TIFF (and any reader that knows one) applies its own orientation tag.
    reader.setAutoTransform(upright);
    const QSize size = reader.size();
    // A bitmap stored top-down gives its height negative.
    const long long w = qAbs(static_cast<long long>(size.width()));
    const long long h = qAbs(static_cast<long long>(size.height()));
    if (ExceedsPictureLimits(w, h)) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "画像が大きすぎます（%1 × %2 ピクセル）。")).arg(w).arg(h);
        return result;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "画像ファイルを読み込めません（%1）。")).arg(reader.errorString());
        return result;
    }
    result.picture.fullSize = image.size();
    // The file's colours as Qt's reader found them: an embedded ICC profile goes the same way
    // as every other format's; a space Qt built from other tags (PNG's gAMA and cHRM) it
    // converts itself.
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && !space.iccProfile().isEmpty()) {
        result.colourProfile = space.iccProfile();
        // A grey picture's profile is a grey one: its pixels, made RGB below with the same
        // value in each channel, go through it as grey.
        if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16)
            result.samples = LoadedPicture::Samples::Grey;
    } else if (space.isValid() && space != QColorSpace(QColorSpace::SRgb)) {
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
        result.picture.colourSpace = space.description().isEmpty() ? QStringLiteral("ICC") : space.description();
    }
    if (image.hasAlphaChannel()) {
        // Transparent parts show the white paper, as they would when printed.
        QImage opaque(image.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
        painter.end();
        result.picture.image = std::move(opaque);
    } else {
        result.picture.image = image.convertToFormat(QImage::Format_RGB32);
    }
    return result;
}

} // namespace

FilePictureLoader::FilePictureLoader()
    : m_colour(std::make_unique<ColourConverter>())
{
}

FilePictureLoader::~FilePictureLoader() = default;

LoadedPicture FilePictureLoader::load(const QString &path, int targetSide, bool upright) const
{
    LoadedPicture result;
    const QString ext = ExtensionOf(path);
    if (PictureFormatOf(path) == PictureFormat::Unknown) {
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "拡張子 .%1 の画像形式は処理できません")).arg(ext);
        return result;
    }
    // Opened by the name's own bytes, so that a name that is not UTF-8 reads as any other.
    const QString shown = ShownPath(path);
    QFile file;
    LocalFileStatus status;
    if (!OpenLocalFile(path, file, QIODevice::ReadOnly, kMaxPictureFileBytes, &status)) {
        if (status.kind == LocalFileStatus::Kind::Folder)
            result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "%1 はフォルダです。画像ファイルではありません。")).arg(shown);
        else if (status.kind == LocalFileStatus::Kind::Other)
            // A pipe or a device named like a picture would be read without end.
            result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "%1 は画像ファイルではありません。")).arg(shown);
        else if (status.kind == LocalFileStatus::Kind::File && status.size > kMaxPictureFileBytes)
            result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "%1 :\nファイルが大きすぎます（%2 バイト）。")).arg(shown).arg(status.size);
        else
            result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "ファイル %1 を開けません。")).arg(shown);
        return result;
    }
    QuietLibraries();
    const PictureFormat format = PictureFormatOfContent(path, file.peek(kPictureSignatureBytes));
    int orientation = 1;
    if (format == PictureFormat::Raw) {
        // LibRaw reads what it needs of the file itself: a preview need not read the raw data.
        file.close();
        result = DecodeRawFile(path, targetSide, upright);
    } else if (format == PictureFormat::Heif) {
        result = DecodeHeif(&file, targetSide);
        file.close();
    } else if (format == PictureFormat::Jpeg) {
        // Camera files are big: the decoder reads them a block at a time and keeps only the
        // EXIF segment aside.
        QByteArray exifHead;
        result = DecodeJpeg(file, targetSide, &exifHead);
        file.close();
        // Cameras in Adobe RGB mode mark it in EXIF instead of embedding a profile.
        if (result.ok() && result.colourProfile.isEmpty() && ExifMarksAdobeRgb(exifHead))
            result.colourProfile = AdobeRgbProfile();
        orientation = upright && result.ok() ? ExifOrientation(exifHead) : 1;
    } else {
        const QByteArray data = file.readAll();
        file.close();
        result = DecodeWithQt(data, path, upright);
    }
    if (result.ok() && (!result.colourProfile.isEmpty() || result.samples != LoadedPicture::Samples::Rgb))
        result.picture.colourSpace = m_colour->toSrgb(result.picture.image, result.colourProfile, result.samples);
    // The decoder gives a JPEG as stored; cameras store it sideways and say so in the EXIF
    // orientation tag. The (possibly reduced) decode is turned, not the file, and only once
    // its pixels are RGB.
    if (orientation != 1) {
        result.picture.image = ApplyOrientation(result.picture.image, orientation);
        result.picture.fullSize = OrientedSize(result.picture.fullSize, orientation);
    }
    if (!result.error.isEmpty())
        result.error = Tr(QT_TRANSLATE_NOOP("milfolio::FilePictureLoader", "%1 :\n%2")).arg(shown, result.error);
    return result;
}

QSize PictureFileSize(const QString &path, bool upright)
{
    QFile file;
    if (PictureFormatOf(path) == PictureFormat::Unknown || !OpenLocalFile(path, file, QIODevice::ReadOnly, std::numeric_limits<qint64>::max()))
        return QSize();
    QuietLibraries();
    const PictureFormat format = PictureFormatOfContent(path, file.peek(kPictureSignatureBytes));
    if (format == PictureFormat::Raw) {
        file.close();
        return RawFileSize(path, upright);
    }
    if (format == PictureFormat::Heif) {
        file.close();
        return HeifFileSize(path);
    }
    // JPEG and the rest: Qt's readers tell the size and the EXIF turn from the headers.
    const QByteArray qtFormat = format == PictureFormat::Jpeg ? QByteArray("jpeg") : QtFormatOf(file, path);
    if (qtFormat == "png" && !PngHeadIntact(file))
        return QSize();
    QImageReader reader(&file, qtFormat);
    reader.setAutoTransform(upright);
    QSize size = reader.size();
    if (!size.isValid())
        return QSize();
    // A bitmap stored top-down gives its height negative.
    size = QSize(qAbs(size.width()), qAbs(size.height()));
    if (upright && (reader.transformation() & QImageIOHandler::TransformationRotate90))
        size.transpose();
    return size;
}

} // namespace milfolio
