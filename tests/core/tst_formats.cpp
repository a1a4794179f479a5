// Phone and camera files: HEIC/HEIF/AVIF through libheif and camera raw (DNG written here)
// through LibRaw, by extension, at the size asked, turned as the file says, and refused with
// a message when damaged or too big.
#include "formats/heifdecoder.h"
#include "formats/pictureformats.h"
#include "formats/rawdecoder.h"
#include "page/pagemodel.h"
#include "slots/filepictureloader.h"

#include "dngfixture.h"
#include "fixtures.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <libheif/heif.h>

using namespace milfolio;

namespace {

enum class Heif { Plain, Avif, Rotated, Alpha, TenBit, Thumbnailed };
enum class Raw { Plain, Turned, Camera };

const QColor kRed(200, 40, 60);
const QColor kBlue(30, 60, 190);
const QColor kGreen(40, 170, 70);

// One channel sample per channel of `image`, made into libheif's interleaved layout.
heif_image *ToHeifImage(const QImage &source, int bitDepth)
{
    const bool alpha = source.hasAlphaChannel();
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    const int channels = alpha ? 4 : 3;
    heif_chroma chroma = alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB;
    if (bitDepth > 8)
        chroma = alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE;
    heif_image *out = nullptr;
    heif_image_create(image.width(), image.height(), heif_colorspace_RGB, chroma, &out);
    heif_image_add_plane(out, heif_channel_interleaved, image.width(), image.height(), bitDepth);
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(out, heif_channel_interleaved, &stride);
    const int max = (1 << bitDepth) - 1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            for (int c = 0; c < channels; ++c) {
                const int v = in[4 * x + c];
                if (bitDepth > 8) {
                    const quint16 wide = static_cast<quint16>((v * max + 127) / 255);
                    uint8_t *p = plane + y * stride + 2 * (channels * x + c);
                    p[0] = static_cast<uint8_t>(wide & 0xff);
                    p[1] = static_cast<uint8_t>(wide >> 8);
                } else {
                    plane[y * stride + channels * x + c] = static_cast<uint8_t>(v);
                }
            }
        }
    }
    return out;
}

heif_error AppendTo(heif_context *, const void *data, size_t size, void *userdata)
{
    static_cast<QByteArray *>(userdata)->append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A HEIF file of `image` made with libheif's own encoder (x265 for HEIC, aom for AVIF);
// `thumbnail` (if not null, in the picture's proportions) is stored as the picture's
// thumbnail, `thumbnailSide` pixels on its longer side.
QByteArray EncodeHeif(const QImage &image, heif_compression_format format, int bitDepth = 8,
                      heif_orientation orientation = heif_orientation_normal, const QImage &thumbnail = {},
                      int thumbnailSide = 0)
{
    heif_context *ctx = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_context_get_encoder_for_format(ctx, format, &encoder);
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_encoding_options *options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    heif_image *picture = ToHeifImage(image, bitDepth);
    heif_image_handle *primary = nullptr;
    heif_context_encode_image(ctx, picture, encoder, options, &primary);
    heif_context_set_primary_image(ctx, primary);
    if (!thumbnail.isNull()) {
        // libheif scales the given image into the thumbnail's box and ties it to the picture.
        heif_image *other = ToHeifImage(thumbnail, 8);
        heif_image_handle *thumb = nullptr;
        heif_context_encode_thumbnail(ctx, other, primary, encoder, options, thumbnailSide, &thumb);
        heif_image_handle_release(thumb);
        heif_image_release(other);
    }
    QByteArray out;
    heif_writer writer{1, &AppendTo};
    heif_context_write(ctx, &writer, &out);
    heif_image_handle_release(primary);
    heif_image_release(picture);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_context_free(ctx);
    return out;
}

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
    }
    return {};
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
        QTest::addColumn<int>("targetSide");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QSize>("image");
        QTest::newRow("small frame: thumbnail") << 100 << kBlue << QSize(100, 75);
        QTest::newRow("thumbnail exactly") << 160 << kBlue << QSize(160, 120);
        QTest::newRow("bigger than the thumbnail") << 161 << kRed << QSize(161, 121);
        QTest::newRow("full size") << 0 << kRed << QSize(320, 240);
    }
    void heifThumbnail()
    {
        QFETCH(int, targetSide);
        QFETCH(QColor, colour);
        QFETCH(QSize, image);
        const LoadedPicture loaded = DecodeHeif(MakeHeif(Heif::Thumbnailed), targetSide);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, QSize(320, 240));
        QCOMPARE(loaded.picture.image.size(), image);
        checkProbes(loaded.picture.image, {{0.5, 0.5, colour}}, 10);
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
        QCOMPARE(model.LoadPictureIntoSlot(rotated, 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.LoadPictureIntoSlot(dng, 1).status, LoadOutcome::Loaded);
        QCOMPARE(model.Slots[0].Aspect, 64.0f / 48.0f);
        QCOMPARE(model.Slots[1].Aspect, 96.0f / 64.0f);
        const QByteArray heic = MakeHeif(Heif::Plain);
        const QByteArray raw = MakeRaw(Raw::Plain);
        for (const auto &[name, bytes] : {std::pair{QStringLiteral("bad.heic"), heic.left(heic.size() / 2)},
                                          std::pair{QStringLiteral("bad.nef"), raw.left(200)}}) {
            const QString path = write(name, bytes);
            for (int slot : {0, 1}) {
                const QImage before = model.Pictures[slot].image;
                const index_property was = model.Slots[slot];
                const LoadOutcome outcome = model.LoadPictureIntoSlot(path, slot);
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
