// Phone and camera files: HEIC/HEIF/AVIF through libheif and camera raw (DNG written here)
// through LibRaw, by extension, at the size asked, turned as the file says, and refused with
// a message when damaged or too big.
#include "pictures/decodedimage.h"
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"
#include "pictures/heifdecoder.h"
#include "pictures/pictureformats.h"
#include "pictures/rawdecoder.h"
#include "pictures/ycbcrpicture.h"

#include "dngfixture.h"
#include "heifencoder.h"
#include "heifgridfixture.h"
#include "fixtures.h"
#include <QBuffer>
#include <QFile>
#include <cmath>
#include <QTemporaryDir>
#include <QTest>

#include <libheif/heif.h>

using namespace milfolio;
using heiffixture::EncodeHeif;

namespace {

enum class Heif { Plain, Avif, Rotated, Alpha, TenBit, Thumbnailed, TwoThumbnails, SmallThumbnail };
enum class Raw { Plain, Turned, Camera, OtherProportions };

const QColor kRed(200, 40, 60);
const QColor kBlue(30, 60, 190);
const QColor kGreen(40, 170, 70);

QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half `left`, right half `right`.
QImage Halves(int w, int h, QColor left, QColor right, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(right);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x)
            image.setPixelColor(x, y, left);
    return image;
}

QByteArray MakeHeif(Heif kind)
{
    switch (kind) {
    case Heif::Plain:
        return EncodeHeif(Filled(64, 48, kRed), heif_compression_HEVC);
    case Heif::Avif:
        return EncodeHeif(Filled(64, 48, kRed), heif_compression_AV1);
    case Heif::Rotated:
        return EncodeHeif(Halves(64, 48, kRed, kBlue), heif_compression_HEVC, 8, heif_orientation_rotate_90_cw);
    case Heif::Alpha:
        return EncodeHeif(Halves(64, 48, Qt::transparent, kGreen, QImage::Format_ARGB32), heif_compression_HEVC);
    case Heif::TenBit:
        return EncodeHeif(Filled(64, 48, kRed), heif_compression_HEVC, 10);
    case Heif::Thumbnailed:
        return EncodeHeif(Filled(320, 240, kRed), heif_compression_HEVC, 8, heif_orientation_normal,
                          Filled(320, 240, kBlue), 160);
    case Heif::TwoThumbnails:
        // A blue thumbnail of 160 and a green one of 240 pixels.
        return EncodeHeif(Filled(320, 240, kRed), heif_compression_HEVC, 8, heif_orientation_normal,
                          Filled(320, 240, kGreen), 240, -1, true, nullptr, Filled(320, 240, kBlue), 160);
    case Heif::SmallThumbnail:
        // libheif stores the 100-pixel thumbnail of 320 x 240 as 100 x 74.
        return EncodeHeif(Filled(320, 240, kRed), heif_compression_HEVC, 8, heif_orientation_normal,
                          Filled(320, 240, kBlue), 100);
    }
    return {};
}

// Saturated hues across, dark to bright down, a white and a black square: a wrong colour
// matrix, range, bit depth or chroma position shows somewhere.
QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(359 * x / w, 255, 60 + 195 * y / h));
    for (int y = h / 5; y < h / 2; ++y)
        for (int x = w / 5; x < w / 2; ++x)
            image.setPixelColor(x, y, x < w / 3 ? Qt::white : Qt::black);
    return image;
}

// The primary image of HEIF data, opened with libheif directly.
struct PrimaryImage {
    explicit PrimaryImage(const QByteArray &data)
    {
        heif_context_read_from_memory_without_copy(ctx, data.constData(), static_cast<size_t>(data.size()), nullptr);
        heif_context_get_primary_image_handle(ctx, &handle);
    }
    ~PrimaryImage()
    {
        heif_image_handle_release(handle);
        heif_context_free(ctx);
    }
    heif_context *ctx = heif_context_alloc();
    heif_image_handle *handle = nullptr;
};

// The primary image as libheif itself turns it into RGB, at full size.
QImage LibheifRgb(const QByteArray &data)
{
    const PrimaryImage primary(data);
    heif_image_handle *handle = primary.handle;
    heif_decoding_options *options = heif_decoding_options_alloc();
    options->convert_hdr_to_8bit = 1;
    heif_image *image = nullptr;
    QImage out;
    if (heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, options).code == heif_error_Ok) {
        int stride = 0;
        const uint8_t *plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        out = QImage(plane, heif_image_get_width(image, heif_channel_interleaved),
                     heif_image_get_height(image, heif_channel_interleaved), stride, QImage::Format_RGB888)
                  .convertToFormat(QImage::Format_RGB32);
    }
    heif_image_release(image);
    heif_decoding_options_free(options);
    return out;
}

// `image` reduced to `size` by exact area averaging: each pixel the mean of the part of the
// picture it covers, fractions of pixels included.
QImage AreaAverage(const QImage &image, QSize size)
{
    const double fx = double(image.width()) / size.width();
    const double fy = double(image.height()) / size.height();
    QImage out(size, QImage::Format_RGB32);
    for (int oy = 0; oy < size.height(); ++oy) {
        for (int ox = 0; ox < size.width(); ++ox) {
            double r = 0, g = 0, b = 0, total = 0;
            const double x0 = ox * fx, x1 = (ox + 1) * fx, y0 = oy * fy, y1 = (oy + 1) * fy;
            for (int y = int(y0); y < qMin(image.height(), int(std::ceil(y1))); ++y) {
                const double wy = qMin(y1, y + 1.0) - qMax(y0, double(y));
                for (int x = int(x0); x < qMin(image.width(), int(std::ceil(x1))); ++x) {
                    const double w = wy * (qMin(x1, x + 1.0) - qMax(x0, double(x)));
                    const QRgb c = image.pixel(x, y);
                    r += w * qRed(c);
                    g += w * qGreen(c);
                    b += w * qBlue(c);
                    total += w;
                }
            }
            out.setPixel(ox, oy, qRgb(qRound(r / total), qRound(g / total), qRound(b / total)));
        }
    }
    return out;
}

// The colour matrix and range of the file's primary image as stored, "none" without one.
QString StoredMatrix(const QByteArray &data)
{
    const PrimaryImage primary(data);
    heif_color_profile_nclx *nclx = nullptr;
    QString out = QStringLiteral("none");
    if (heif_image_handle_get_nclx_color_profile(primary.handle, &nclx).code == heif_error_Ok) {
        out = QStringLiteral("%1%2").arg(int(nclx->matrix_coefficients)).arg(nclx->full_range_flag ? "" : " limited");
        heif_nclx_color_profile_free(nclx);
    }
    return out;
}

// How far two images of one size are apart, over every channel of every pixel.
struct Difference {
    double mean = 0;   // mean absolute difference
    int largest = 0;
    double farOff = 0; // share of values off by more than 8

    QString text() const
    {
        return QStringLiteral("mean %1, largest %2, off by more than 8: %3").arg(mean).arg(largest).arg(farOff);
    }
};

Difference DifferenceOf(const QImage &a, const QImage &b)
{
    Difference result;
    long long sum = 0;
    long long far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            for (int d : {qRed(pa[x]) - qRed(pb[x]), qGreen(pa[x]) - qGreen(pb[x]), qBlue(pa[x]) - qBlue(pb[x])}) {
                sum += qAbs(d);
                far += qAbs(d) > 8;
                result.largest = qMax(result.largest, qAbs(d));
            }
        }
    }
    result.mean = static_cast<double>(sum) / (3.0 * a.width() * a.height());
    result.farOff = static_cast<double>(far) / (3.0 * a.width() * a.height());
    return result;
}

QByteArray MakeRaw(Raw kind)
{
    switch (kind) {
    case Raw::Plain:
        return dngfixture::PlainDng(96, 64, kRed);
    case Raw::Turned:
        return dngfixture::PlainDng(96, 64, kRed, 6);
    case Raw::Camera:
        return dngfixture::CameraDng(96, 64, kRed, QSize(48, 32), kBlue);
    case Raw::OtherProportions:
        return dngfixture::CameraDng(96, 64, kRed, QSize(96, 60), kBlue);
    }
    return {};
}

// Whether `image` has about `colour` at (x, y), as a fraction of its size.
bool ColourNear(const QImage &image, double fx, double fy, QColor colour, int tolerance, QString *seen)
{
    const QColor c = image.pixelColor(static_cast<int>(fx * (image.width() - 1)), static_cast<int>(fy * (image.height() - 1)));
    *seen = QStringLiteral("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
    return qAbs(c.red() - colour.red()) <= tolerance && qAbs(c.green() - colour.green()) <= tolerance
        && qAbs(c.blue() - colour.blue()) <= tolerance;
}

struct Probe {
    double x;
    double y;
    QColor colour;
};

} // namespace

Q_DECLARE_METATYPE(Heif)
Q_DECLARE_METATYPE(Raw)
Q_DECLARE_METATYPE(QList<Probe>)

class FormatsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static void checkProbes(const QImage &image, const QList<Probe> &probes, int tolerance)
    {
        for (const Probe &p : probes) {
            QString seen;
            QVERIFY2(ColourNear(image, p.x, p.y, p.colour, tolerance, &seen),
                     qPrintable(QStringLiteral("at %1,%2 expected (%3, %4, %5), got %6")
                                    .arg(p.x).arg(p.y).arg(p.colour.red()).arg(p.colour.green())
                                    .arg(p.colour.blue()).arg(seen)));
        }
    }

private slots:
    void extensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        const int heif = int(PictureFormat::Heif);
        const int raw = int(PictureFormat::Raw);
        QTest::newRow("heic") << "IMG_0001.heic" << heif;
        QTest::newRow("HEIC") << "IMG_0001.HEIC" << heif;
        QTest::newRow("Heif") << "a.Heif" << heif;
        QTest::newRow("hif") << "a.hif" << heif;
        QTest::newRow("AVIF") << "a.AVIF" << heif;
        QTest::newRow("dng") << "a.dng" << raw;
        QTest::newRow("CR2") << "a.CR2" << raw;
        QTest::newRow("cr3") << "a.cr3" << raw;
        QTest::newRow("Nef") << "a.Nef" << raw;
        QTest::newRow("3fr") << "a.3fr" << raw;
        QTest::newRow("x3f") << "a.X3F" << raw;
        QTest::newRow("rw2") << "/p.q/a.rw2" << raw;
        QTest::newRow("jpeg") << "a.JPEG" << int(PictureFormat::Jpeg);
        QTest::newRow("png") << "a.png" << int(PictureFormat::Qt);
        QTest::newRow("ico") << "a.ico" << int(PictureFormat::Qt);
        QTest::newRow("heic.txt") << "a.heic.txt" << int(PictureFormat::Unknown);
        QTest::newRow("no extension") << "heic" << int(PictureFormat::Unknown);
        QTest::newRow("folder dot") << "/a.dng/raw" << int(PictureFormat::Unknown);
    }
    void extensions()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QCOMPARE(int(PictureFormatOf(name)), format);
        QCOMPARE(IsReadablePicture(name), format != int(PictureFormat::Unknown));
    }

    // The dialog's patterns, the list for folder scans and the loader agree.
    void extensionListsAgree()
    {
        const QStringList patterns = ReadablePicturePatterns().split(QLatin1Char(' '));
        for (const QString &p : patterns) {
            QVERIFY2(p.startsWith(QLatin1String("*.")), qPrintable(p));
            QVERIFY2(ReadablePictureExtensions().contains(p.mid(2)), qPrintable(p));
        }
        for (const QString &ext : ReadablePictureExtensions())
            QVERIFY2(IsReadablePicture(QStringLiteral("x.") + ext.toUpper()), qPrintable(ext));
        for (const char *offered : {"*.jpg", "*.heic", "*.avif", "*.dng", "*.cr3", "*.nef", "*.arw"})
            QVERIFY2(patterns.contains(QLatin1String(offered)), offered);
    }

    // The decoder a file goes to: its extension's, unless its first bytes are of a kind that
    // decoder does not read; and what each then loads.
    void formatByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size"); // of the loaded picture; invalid when it is refused
        const QImage small = Filled(40, 30, kGreen);
        const auto saved = [&](const char *kind) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            small.save(&buffer, kind);
            return bytes;
        };
        const QByteArray jpeg = saved("JPEG");
        const QByteArray heic = MakeHeif(Heif::Plain);
        const QByteArray dng = MakeRaw(Raw::Plain);
        const int jpegFormat = int(PictureFormat::Jpeg);
        const int qt = int(PictureFormat::Qt);
        const int heif = int(PictureFormat::Heif);
        const int raw = int(PictureFormat::Raw);
        QTest::newRow("JPEG named .heic") << "photo.heic" << jpeg << jpegFormat << QSize(40, 30);
        QTest::newRow("JPEG named .HEIC") << "photo.HEIC" << jpeg << jpegFormat << QSize(40, 30);
        QTest::newRow("JPEG named .dng") << "photo.dng" << jpeg << jpegFormat << QSize(40, 30);
        QTest::newRow("JPEG named .png") << "photo.png" << jpeg << jpegFormat << QSize(40, 30);
        QTest::newRow("PNG named .jpg") << "photo.jpg" << saved("PNG") << qt << QSize(40, 30);
        QTest::newRow("PNG named .heic") << "photo.heic" << saved("PNG") << qt << QSize(40, 30);
        QTest::newRow("BMP named .png") << "photo.png" << saved("BMP") << qt << QSize(40, 30);
        QTest::newRow("WebP named .jpg") << "photo.jpg" << saved("WEBP") << qt << QSize(40, 30);
        QTest::newRow("TIFF named .jpg") << "photo.jpg" << saved("TIFF") << qt << QSize(40, 30);
        QTest::newRow("HEIC named .jpg") << "photo.jpg" << heic << heif << QSize(64, 48);
        QTest::newRow("HEIC named .png") << "photo.png" << heic << heif << QSize(64, 48);
        QTest::newRow("HEIC named .avif") << "photo.avif" << heic << heif << QSize(64, 48);
        // Most camera raw files are TIFF files: the raw name keeps them raw.
        QTest::newRow("DNG named .dng") << "photo.dng" << dng << raw << QSize(96, 64);
        QTest::newRow("DNG named .nef") << "photo.nef" << dng << raw << QSize(96, 64);
        QTest::newRow("PNG named .png") << "photo.png" << saved("PNG") << qt << QSize(40, 30);
        // Data of no known kind goes where its name says, to be reported by that decoder.
        QTest::newRow("damaged .heic") << "photo.heic" << QByteArray(4000, 'x') << heif << QSize();
        QTest::newRow("damaged .jpg") << "photo.jpg" << QByteArray(4000, 'x') << jpegFormat << QSize();
        QTest::newRow("JPEG named .txt") << "photo.txt" << jpeg << int(PictureFormat::Unknown) << QSize();
    }
    void formatByContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(int, format);
        QFETCH(QSize, size);
        QCOMPARE(int(PictureFormatOfContent(name, data.left(kPictureSignatureBytes))), format);
        const QString path = write(name, data);
        const LoadedPicture loaded = FilePictureLoader().load(path, 0, true);
        QCOMPARE(loaded.ok(), size.isValid());
        if (size.isValid()) {
            QCOMPARE(loaded.picture.fullSize, size);
            QCOMPARE(PictureFileSize(path, true), size);
        }
    }

    // The size of a picture file without decoding it, as its own decoder reads the headers:
    // what the load gives as the full size.
    void pictureFileSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QSize>("size");
        QTest::newRow("HEIC") << "a.heic" << MakeHeif(Heif::Plain) << true << QSize(64, 48);
        QTest::newRow("HEIC turned by the container") << "r.HEIC" << MakeHeif(Heif::Rotated) << true << QSize(48, 64);
        QTest::newRow("HEIC turned, option off") << "r.heic" << MakeHeif(Heif::Rotated) << false << QSize(48, 64);
        QTest::newRow("HEIC with a thumbnail") << "t.heic" << MakeHeif(Heif::Thumbnailed) << true << QSize(320, 240);
        QTest::newRow("AVIF") << "a.avif" << MakeHeif(Heif::Avif) << true << QSize(64, 48);
        QTest::newRow("grid HEIC") << "g.heic" << QByteArray() << true << QSize(180, 120);
        QTest::newRow("DNG") << "a.dng" << MakeRaw(Raw::Plain) << true << QSize(96, 64);
        QTest::newRow("DNG turned by the camera") << "t.dng" << MakeRaw(Raw::Turned) << true << QSize(64, 96);
        QTest::newRow("DNG turned, option off") << "t.dng" << MakeRaw(Raw::Turned) << false << QSize(96, 64);
        // IFD0 holds a 48 x 32 preview, which a TIFF reader would take for the picture.
        QTest::newRow("DNG with a preview") << "c.dng" << MakeRaw(Raw::Camera) << true << QSize(96, 64);
        const QByteArray heic = MakeHeif(Heif::Plain);
        QTest::newRow("cut HEIC") << "cut.heic" << heic.left(40) << true << QSize();
        QTest::newRow("not raw") << "x.nef" << QByteArray(4000, 'x') << true << QSize();
        QTest::newRow("empty") << "e.dng" << QByteArray() << true << QSize();
    }
    void pictureFileSize()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QFETCH(bool, upright);
        QFETCH(QSize, size);
        if (name == QLatin1String("g.heic")) {
            const QImage pattern = Pattern(180, 120);
            QList<QByteArray> tiles;
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 3; ++column)
                    tiles << EncodeHeif(pattern.copy(QRect(column * 64, row * 64, 64, 64)), heif_compression_HEVC);
            data = heiffixture::GridHeif(tiles, 3, 2, QSize(64, 64), pattern.size());
        }
        const QString path = write(name, data);
        QCOMPARE(PictureFileSize(path, upright), size);
        if (size.isValid())
            QCOMPARE(FilePictureLoader().load(path, 0, upright).picture.fullSize, size);
    }

    // Thumbnails and previews are taken for their picture when their proportions are the
    // same but for a pixel of rounding on each side, or within one per cent (a camera's
    // preview may leave out a few rows and columns at the sensor's edges).
    void sameProportions_data()
    {
        QTest::addColumn<QSize>("a");
        QTest::addColumn<QSize>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("exact") << QSize(48, 32) << QSize(96, 64) << true;
        QTest::newRow("rounded down") << QSize(100, 74) << QSize(320, 240) << true;
        QTest::newRow("either way round") << QSize(320, 240) << QSize(100, 74) << true;
        QTest::newRow("rounded up") << QSize(75, 57) << QSize(320, 240) << true;
        QTest::newRow("tiny") << QSize(3, 2) << QSize(4000, 3000) << true;
        QTest::newRow("sensor edges") << QSize(6000, 4000) << QSize(6024, 4020) << true;
        QTest::newRow("two pixels off") << QSize(100, 73) << QSize(320, 240) << false;
        QTest::newRow("other proportions") << QSize(96, 60) << QSize(96, 64) << false;
        QTest::newRow("16:9 preview") << QSize(1920, 1080) << QSize(6000, 4000) << false;
        QTest::newRow("turned") << QSize(64, 96) << QSize(96, 64) << false;
        QTest::newRow("empty") << QSize(0, 0) << QSize(96, 64) << false;
    }
    void sameProportions()
    {
        QFETCH(QSize, a);
        QFETCH(QSize, b);
        QFETCH(bool, same);
        QCOMPARE(SameProportions(a, b), same);
    }

    void heifPictures_data()
    {
        QTest::addColumn<Heif>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<Probe>>("probes");
        const QList<Probe> red{{0.5, 0.5, kRed}};
        QTest::newRow("heic") << Heif::Plain << "a.heic" << true << QSize(64, 48) << red;
        QTest::newRow("HEIF") << Heif::Plain << "a.HEIF" << true << QSize(64, 48) << red;
        QTest::newRow("avif") << Heif::Avif << "a.avif" << true << QSize(64, 48) << red;
        QTest::newRow("10-bit") << Heif::TenBit << "a.hif" << true << QSize(64, 48) << red;
        // Turned a quarter clockwise: the left half comes to the top, option or not.
        const QList<Probe> turned{{0.5, 0.2, kRed}, {0.5, 0.8, kBlue}};
        QTest::newRow("rotated") << Heif::Rotated << "r.heic" << true << QSize(48, 64) << turned;
        QTest::newRow("rotated, option off") << Heif::Rotated << "r.heic" << false << QSize(48, 64) << turned;
        const QList<Probe> onWhite{{0.2, 0.5, QColor(Qt::white)}, {0.8, 0.5, kGreen}};
        QTest::newRow("alpha") << Heif::Alpha << "t.heic" << true << QSize(64, 48) << onWhite;
    }
    void heifPictures()
    {
        QFETCH(Heif, kind);
        QFETCH(QString, name);
        QFETCH(bool, upright);
        QFETCH(QSize, size);
        QFETCH(QList<Probe>, probes);
        const QString path = write(name, MakeHeif(kind));
        const LoadedPicture loaded = FilePictureLoader().load(path, 0, upright);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, size);
        QCOMPARE(loaded.picture.image.size(), size);
        QCOMPARE(loaded.picture.image.format(), QImage::Format_RGB32);
        checkProbes(loaded.picture.image, probes, 10);
    }

    // The file's thumbnail (blue) is shown when it covers the side asked for, the picture
    // (red) otherwise; the full size is the picture's either way.
    void heifThumbnail_data()
    {
        QTest::addColumn<Heif>("kind");
        QTest::addColumn<int>("targetSide");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QSize>("image");
        QTest::newRow("small frame: thumbnail") << Heif::Thumbnailed << 100 << kBlue << QSize(100, 75);
        QTest::newRow("thumbnail exactly") << Heif::Thumbnailed << 160 << kBlue << QSize(160, 120);
        QTest::newRow("bigger than the thumbnail") << Heif::Thumbnailed << 161 << kRed << QSize(161, 121);
        QTest::newRow("full size") << Heif::Thumbnailed << 0 << kRed << QSize(320, 240);
        // Of two thumbnails that cover the frame the smaller (blue, 160) is decoded.
        QTest::newRow("two: the smaller covers") << Heif::TwoThumbnails << 100 << kBlue << QSize(100, 75);
        QTest::newRow("two: only the larger covers") << Heif::TwoThumbnails << 200 << kGreen << QSize(200, 150);
        // 100 x 74 is 320 x 240 rounded: a pixel of rounding is no other picture.
        QTest::newRow("rounded thumbnail") << Heif::SmallThumbnail << 100 << kBlue << QSize(100, 74);
    }
    void heifThumbnail()
    {
        QFETCH(Heif, kind);
        QFETCH(int, targetSide);
        QFETCH(QColor, colour);
        QFETCH(QSize, image);
        const LoadedPicture loaded = DecodeHeif(MakeHeif(kind), targetSide);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, QSize(320, 240));
        QCOMPARE(loaded.picture.image.size(), image);
        checkProbes(loaded.picture.image, {{0.5, 0.5, colour}}, 10);
    }

    // Opaque pictures go from the codec's YCbCr planes to RGB as they are reduced; what
    // comes out must be what libheif's own conversion to RGB, smoothly reduced, gives.
    void heifPlanarMatchesLibheif_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("targetSide");
        const QImage pattern = Pattern(203, 151);
        const struct {
            const char *name;
            QByteArray data;
        } files[] = {
            {"heic", EncodeHeif(pattern, heif_compression_HEVC)},
            {"heic 10-bit", EncodeHeif(pattern, heif_compression_HEVC, 10)},
            {"avif", EncodeHeif(pattern, heif_compression_AV1)},
            {"4:4:4", EncodeHeif(pattern, heif_compression_HEVC, 8, heif_orientation_normal, {}, 0, -1, true, "444")},
            {"rotated", EncodeHeif(pattern, heif_compression_HEVC, 8, heif_orientation_rotate_90_cw)},
        };
        QCOMPARE(StoredMatrix(files[0].data), QStringLiteral("none"));
        for (const auto &f : files) {
            QVERIFY2(!f.data.isEmpty(), f.name);
            for (int side : {0, 150, 60, 30})
                QTest::newRow(qPrintable(QStringLiteral("%1, side %2").arg(QLatin1String(f.name)).arg(side))) << f.data << side;
        }
    }
    void heifPlanarMatchesLibheif()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, targetSide);
        const QImage full = LibheifRgb(data);
        QVERIFY(!full.isNull());
        const LoadedPicture loaded = DecodeHeif(data, targetSide);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, full.size());
        // libheif's decode, reduced by exact area averaging, is the reference.
        const QImage expected = AreaAverage(full, ReducedToSide(full, targetSide).size());
        QCOMPARE(loaded.picture.image.size(), expected.size());
        const Difference d = DifferenceOf(loaded.picture.image, expected);
        // Rounding, chroma taken at 4:2:0 and the order of turning and converting differ a
        // little along the squares' edges; a wrong matrix, range, bit depth or reduction is
        // off by tens all over the saturated hues.
        QVERIFY2(d.mean <= 1.2 && d.farOff <= 0.01, qPrintable(d.text()));
    }

    // A HEIC as phones write it: the picture is a grid of HEVC tiles (which libheif decodes
    // side by side, each through the program's decoder), cut to its size at the right and
    // bottom; whole and reduced.
    void heifGrid_data()
    {
        QTest::addColumn<int>("targetSide");
        QTest::newRow("full size") << 0;
        QTest::newRow("reduced") << 50;
    }
    void heifGrid()
    {
        QFETCH(int, targetSide);
        const QImage pattern = Pattern(180, 120);
        const QSize tile(64, 64);
        QList<QByteArray> tiles;
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
                tiles << EncodeHeif(pattern.copy(QRect(QPoint(column * 64, row * 64), tile)), heif_compression_HEVC);
        const QByteArray data = heiffixture::GridHeif(tiles, 3, 2, tile, pattern.size());
        const LoadedPicture loaded = DecodeHeif(data, targetSide);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, pattern.size());
        const QImage expected = AreaAverage(pattern, ReducedToSide(pattern, targetSide).size());
        QCOMPARE(loaded.picture.image.size(), expected.size());
        const Difference d = DifferenceOf(loaded.picture.image, expected);
        QVERIFY2(d.mean <= 2.5 && d.farOff <= 0.05, qPrintable(d.text()));
    }

    // A file that names its colour matrix and range is read in them (this libheif's own
    // conversion to RGB takes every file for BT.601 at full range and is off by 12 here).
    void heifNamedMatrix()
    {
        const QImage pattern = Pattern(203, 151);
        const QByteArray data = EncodeHeif(pattern, heif_compression_HEVC, 8, heif_orientation_normal, {}, 0, 1, false);
        QCOMPARE(StoredMatrix(data), QStringLiteral("1 limited"));
        const LoadedPicture loaded = DecodeHeif(data, 0);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        const Difference d = DifferenceOf(loaded.picture.image, pattern);
        QVERIFY2(d.mean <= 2.5 && d.farOff <= 0.05, qPrintable(d.text()));
    }

    // Known colours through each matrix and range, at 8 and 10 bits, with the chroma planes
    // at half size: a 4 x 4 picture of one colour, whole and reduced to one pixel.
    void ycbcrColours_data()
    {
        QTest::addColumn<int>("matrix");
        QTest::addColumn<bool>("fullRange");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<QList<int>>("ycbcr");
        QTest::addColumn<QColor>("rgb");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("BT.601 full, red") << 6 << true << 8 << QList<int>{76, 85, 255} << QColor(255, 0, 0) << 2;
        QTest::newRow("BT.601 full, green") << 5 << true << 8 << QList<int>{120, 100, 71} << QColor(40, 170, 70) << 2;
        QTest::newRow("unspecified as BT.601") << 2 << true << 8 << QList<int>{120, 100, 71} << QColor(40, 170, 70) << 2;
        QTest::newRow("BT.601 limited, green") << 6 << false << 8 << QList<int>{119, 103, 78} << QColor(40, 170, 70) << 2;
        QTest::newRow("BT.709 limited, red") << 1 << false << 8 << QList<int>{63, 102, 240} << QColor(255, 0, 0) << 2;
        QTest::newRow("BT.709 limited, green") << 1 << false << 8 << QList<int>{132, 97, 75} << QColor(40, 170, 70) << 2;
        QTest::newRow("BT.709 limited, white") << 1 << false << 8 << QList<int>{235, 128, 128} << QColor(255, 255, 255) << 2;
        QTest::newRow("BT.709 full, blue") << 1 << true << 8 << QList<int>{18, 255, 116} << QColor(0, 0, 255) << 2;
        QTest::newRow("BT.2020 limited, green") << 9 << false << 8 << QList<int>{128, 100, 74} << QColor(40, 170, 70) << 2;
        QTest::newRow("10-bit BT.709 limited") << 1 << false << 10 << QList<int>{528, 388, 300} << QColor(40, 170, 70) << 2;
        QTest::newRow("identity") << 0 << true << 8 << QList<int>{170, 70, 40} << QColor(40, 170, 70) << 2;
        // Saturated chroma shows a limited-range scale that is off (255 / 219 gives blue 230).
        QTest::newRow("BT.709 limited, saturated") << 1 << false << 8 << QList<int>{80, 200, 128} << QColor(75, 59, 227) << 1;
    }

    void ycbcrColours()
    {
        QFETCH(int, matrix);
        QFETCH(bool, fullRange);
        QFETCH(int, bitDepth);
        QFETCH(QList<int>, ycbcr);
        QFETCH(QColor, rgb);
        QFETCH(int, tolerance);
        const int bytes = bitDepth > 8 ? 2 : 1;
        QByteArray planes[3] = {QByteArray(4 * 4 * bytes, 0), QByteArray(2 * 2 * bytes, 0), QByteArray(2 * 2 * bytes, 0)};
        YCbCrPicture picture;
        picture.size = QSize(4, 4);
        picture.bitDepth = bitDepth;
        picture.fullRange = fullRange;
        if (matrix == 0)
            picture.identityMatrix = true;
        else
            QVERIFY(LumaWeights(matrix, &picture.kr, &picture.kb));
        for (int c = 0; c < 3; ++c) {
            const int side = c == 0 ? 4 : 2;
            for (int i = 0; i < side * side; ++i) {
                if (bytes == 2) {
                    planes[c][2 * i] = char(ycbcr[c] & 0xff);
                    planes[c][2 * i + 1] = char(ycbcr[c] >> 8);
                } else {
                    planes[c][i] = char(ycbcr[c]);
                }
            }
            picture.planes[c] = reinterpret_cast<const uint8_t *>(planes[c].constData());
            picture.strides[c] = side * bytes;
        }
        for (const QSize size : {QSize(4, 4), QSize(1, 1)}) {
            const QImage image = RgbFromYCbCr(picture, size);
            QCOMPARE(image.size(), size);
            checkProbes(image, {{0, 0, rgb}, {1, 1, rgb}}, tolerance);
        }
    }

    void ycbcrUnsupportedMatrices()
    {
        double kr = 0;
        double kb = 0;
        for (int matrix : {0, 8, 10, 11, 12, 13, 14, 99})
            QVERIFY2(!LumaWeights(matrix, &kr, &kb), qPrintable(QString::number(matrix)));
    }

    // Reduction is the mean of the area each pixel covers, fractions of pixels included:
    // 5 x 3 greys (two columns at 50, three at 200) made 2 x 2 gives 80 and 200 in each row.
    void ycbcrAreaMean()
    {
        const uint8_t y[15] = {50, 50, 200, 200, 200, 50, 50, 200, 200, 200, 50, 50, 200, 200, 200};
        const uint8_t neutral[6] = {128, 128, 128, 128, 128, 128};
        YCbCrPicture picture;
        picture.size = QSize(5, 3);
        picture.planes[0] = y;
        picture.planes[1] = neutral;
        picture.planes[2] = neutral;
        picture.strides[0] = 5;
        picture.strides[1] = 3;
        picture.strides[2] = 3;
        const QImage image = RgbFromYCbCr(picture, QSize(2, 2));
        QCOMPARE(image.size(), QSize(2, 2));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(image.pixel(0, row), qRgb(80, 80, 80));
            QCOMPARE(image.pixel(1, row), qRgb(200, 200, 200));
        }
        QVERIFY(RgbFromYCbCr(picture, QSize(0, 2)).isNull());
        QCOMPARE(RgbFromYCbCr(picture, QSize(9, 9)).size(), QSize(5, 3));
    }

    // HEVC pictures are decoded by the program's own threaded libde265 decoder.
    void hevcDecoderRegistered()
    {
        QVERIFY(DecodeHeif(MakeHeif(Heif::Plain), 0).ok());
        const heif_decoder_descriptor *descriptors[16] = {};
        const int n = heif_get_decoder_descriptors(heif_compression_HEVC, descriptors, 16);
        QStringList ids;
        for (int i = 0; i < n; ++i)
            ids << QString::fromUtf8(heif_decoder_descriptor_get_id_name(descriptors[i]));
        QVERIFY2(ids.contains(QLatin1String("milfolio-libde265")), qPrintable(ids.join(QLatin1Char(','))));
    }

    void heifRefusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QByteArray good = MakeHeif(Heif::Plain);
        QTest::newRow("truncated") << good.left(good.size() * 2 / 3) << "壊れているか";
        QTest::newRow("header only") << good.left(40) << "壊れているか";
        QTest::newRow("empty") << QByteArray() << "空です";
        QTest::newRow("not heif") << QByteArray(4000, 'x') << "HEIF";
        // The image size boxes (of the picture and of its tiles) claim more than a picture
        // may have.
        auto claiming = [&](quint32 w, quint32 h) {
            QByteArray d = good;
            for (qsizetype at = d.indexOf("ispe"); at >= 0; at = d.indexOf("ispe", at + 4)) {
                qToBigEndian(w, d.data() + at + 8);
                qToBigEndian(h, d.data() + at + 12);
            }
            return d;
        };
        QTest::newRow("too many pixels") << claiming(60000, 60000) << "大きすぎます";
        QTest::newRow("too wide") << claiming(70000, 16) << "大きすぎます";
        // A 48 x 32 picture whose tile grid claims an output thousands of pixels wide.
        QFile lying(Fixture(QStringLiteral("lying-grid.heic")));
        QVERIFY(lying.open(QIODevice::ReadOnly));
        QTest::newRow("grid bigger than the picture") << lying.readAll() << "大きすぎます";
    }
    void heifRefusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const LoadedPicture loaded = DecodeHeif(data, 0);
        QVERIFY(!loaded.ok());
        QVERIFY(loaded.picture.isNull());
        QVERIFY2(loaded.error.contains(message), qPrintable(loaded.error));
    }

    void rawPictures_data()
    {
        QTest::addColumn<Raw>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("targetSide");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QSize>("fullSize");
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("full size") << Raw::Plain << "a.dng" << 0 << true << QSize(96, 64) << QSize(96, 64) << kRed;
        QTest::newRow("DNG, half size") << Raw::Plain << "a.DNG" << 40 << true << QSize(96, 64) << QSize(40, 27) << kRed;
        QTest::newRow("camera turned") << Raw::Turned << "t.dng" << 0 << true << QSize(64, 96) << QSize(64, 96) << kRed;
        QTest::newRow("option off") << Raw::Turned << "t.dng" << 0 << false << QSize(96, 64) << QSize(96, 64) << kRed;
        // The JPEG preview is blue, the raw data red.
        QTest::newRow("preview covers") << Raw::Camera << "c.dng" << 48 << true << QSize(96, 64) << QSize(48, 32) << kBlue;
        QTest::newRow("preview scaled") << Raw::Camera << "c.dng" << 24 << true << QSize(96, 64) << QSize(24, 16) << kBlue;
        QTest::newRow("preview too small") << Raw::Camera << "c.dng" << 49 << true << QSize(96, 64) << QSize(49, 33) << kRed;
        QTest::newRow("camera file, full") << Raw::Camera << "c.dng" << 0 << true << QSize(96, 64) << QSize(96, 64) << kRed;
        // A preview of 96 x 60 is another picture than the raw one of 96 x 64.
        QTest::newRow("preview in other proportions") << Raw::OtherProportions << "o.dng" << 48 << true << QSize(96, 64) << QSize(48, 32) << kRed;
    }
    void rawPictures()
    {
        QFETCH(Raw, kind);
        QFETCH(QString, name);
        QFETCH(int, targetSide);
        QFETCH(bool, upright);
        QFETCH(QSize, fullSize);
        QFETCH(QSize, image);
        QFETCH(QColor, colour);
        const QString path = write(name, MakeRaw(kind));
        const LoadedPicture loaded = FilePictureLoader().load(path, targetSide, upright);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, fullSize);
        QCOMPARE(loaded.picture.image.size(), image);
        QCOMPARE(loaded.picture.image.format(), QImage::Format_RGB32);
        // Read away from the white strip along the stored top edge (the left once turned).
        const bool turned = kind == Raw::Turned && upright;
        checkProbes(loaded.picture.image, {{turned ? 0.7 : 0.5, turned ? 0.5 : 0.7, colour}}, 12);
        // The same bytes from memory give the same picture.
        const LoadedPicture fromMemory = DecodeRaw(MakeRaw(kind), targetSide, upright);
        QCOMPARE(fromMemory.picture.image, loaded.picture.image);
    }

    // Where the camera's turn leaves the white strip along the stored top edge.
    void rawTurnedStrip()
    {
        const LoadedPicture loaded = DecodeRaw(MakeRaw(Raw::Turned), 0, true);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        // Orientation 6: turned a quarter clockwise, so the top edge goes to the right.
        checkProbes(loaded.picture.image, {{1.0, 0.5, QColor(Qt::white)}, {0.0, 0.5, kRed}}, 12);
    }

    void rawRefusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const QByteArray good = MakeRaw(Raw::Plain);
        QTest::newRow("truncated") << good.left(good.size() / 2) << "RAW";
        QTest::newRow("header only") << good.left(16) << "RAW";
        QTest::newRow("empty") << QByteArray() << "空です";
        QTest::newRow("not raw") << QByteArray(4000, 'x') << "RAW";
        // Width and height claim a giant sensor.
        QByteArray huge = dngfixture::PlainDng(96, 64, kRed);
        const qsizetype w = huge.indexOf(QByteArray("\x00\x01\x04\x00\x01\x00\x00\x00", 8));
        const qsizetype h = huge.indexOf(QByteArray("\x01\x01\x04\x00\x01\x00\x00\x00", 8));
        if (w >= 0 && h >= 0) {
            qToLittleEndian<quint32>(60000, huge.data() + w + 8);
            qToLittleEndian<quint32>(60000, huge.data() + h + 8);
        }
        QTest::newRow("too many pixels") << huge << "大きすぎます";
    }
    void rawRefusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const LoadedPicture loaded = DecodeRaw(data, 0, true);
        QVERIFY(!loaded.ok());
        QVERIFY(loaded.picture.isNull());
        QVERIFY2(loaded.error.contains(message), qPrintable(loaded.error));
    }

    void rawFlipIsTiffOrientation()
    {
        // LibRaw's flip values and the TIFF orientations they come from.
        const int expected[8] = {1, 2, 4, 3, 5, 8, 6, 7};
        for (int flip = 0; flip < 8; ++flip)
            QCOMPARE(OrientationOfRawFlip(flip), expected[flip]);
        QCOMPARE(OrientationOfRawFlip(-1), 1);
    }

    // A slot takes the new pictures with their proportions; a damaged one leaves it as it was.
    void slotsTakeThemOrStayAsTheyWere()
    {
        FilePictureLoader loader;
        PageModel model(2, loader);
        const QString rotated = write(QStringLiteral("turned.HEIC"), MakeHeif(Heif::Rotated));
        const QString dng = write(QStringLiteral("camera.dng"), MakeRaw(Raw::Turned));
        QCOMPARE(model.loadPictureIntoSlot(rotated, 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(dng, 1).status, LoadOutcome::Loaded);
        QCOMPARE(model.Slots[0].Aspect, 64.0f / 48.0f);
        QCOMPARE(model.Slots[1].Aspect, 96.0f / 64.0f);
        const QByteArray heic = MakeHeif(Heif::Plain);
        const QByteArray raw = MakeRaw(Raw::Plain);
        for (const auto &[name, bytes] : {std::pair{QStringLiteral("bad.heic"), heic.left(heic.size() / 2)},
                                          std::pair{QStringLiteral("bad.nef"), raw.left(200)}}) {
            const QString path = write(name, bytes);
            for (int slot : {0, 1}) {
                const QImage before = model.Pictures[slot].image;
                const SlotProperties was = model.Slots[slot];
                const LoadOutcome outcome = model.loadPictureIntoSlot(path, slot);
                QCOMPARE(outcome.status, LoadOutcome::Failed);
                QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
                QCOMPARE(model.Slots[slot].FileName, was.FileName);
                QCOMPARE(model.Slots[slot].Aspect, was.Aspect);
                QCOMPARE(model.Pictures[slot].image, before);
            }
        }
    }
};

QTEST_GUILESS_MAIN(FormatsTest)
#include "tst_formats.moc"
