// HEIC files as phones write them since 2024 (shared auxiliary images, HDR gain maps, depth
// images, unknown items, 32-bit ids, grids in 'idat', 48-megapixel grids), read through the
// program's own container reader: each opens at its size and orientation with its colours
// and date; damaged ones are refused with a reason, and only the 'meta' box is read for sizes.
#include "heif/heifcontainer.h"
#include "metadata/picturemetadata.h"
#include "pictures/colourprofiles.h"
#include "pictures/decodedimage.h"
#include "pictures/filepictureloader.h"
#include "pictures/heifdecoder.h"

#include "heifboxwriter.h"
#include "photofixtures.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;
using namespace heiffixture;

namespace {

const QColor kRed(220, 30, 30);
const QColor kBlue(30, 40, 210);
const QByteArray kTaken("2025:06:14 09:30:15");

// Red above, blue below: a quarter turn shows where the top went.
QImage Halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kRed);
    QPainter(&image).fillRect(0, h / 2, w, h - h / 2, kBlue);
    return image;
}

QByteArray Urn(const char *urn)
{
    return QByteArray(urn);
}

enum class Structure {
    SharedAuxiliary,
    GainMap,
    DepthNamingNonImage,
    MissingReference,
    UnknownTypeReferenced,
    WideIds,
    GridInIdat,
    PhoneGrid,
    AvifGainMap,
    IdentityDerived,
};

} // namespace

Q_DECLARE_METATYPE(Structure)

namespace {

struct Built {
    QByteArray file;
    QImage expected; // the picture as it should show, upright, full size
};

// A file of `structure` around a primary picture turned a quarter anticlockwise ('irot' 1),
// tagged Adobe RGB and dated kTaken by its Exif item.
Built Build(Structure structure)
{
    HeifLayout l;
    const bool grid = structure == Structure::GridInIdat || structure == Structure::PhoneGrid;
    const QSize tileSize = structure == Structure::PhoneGrid ? QSize(512, 512) : QSize(128, 64);
    const QImage tile = Halves(tileSize.width(), tileSize.height());
    const bool avif = structure == Structure::AvifGainMap;
    const CodedPicture coded = Coded(tile, avif ? heif_compression_AV1 : heif_compression_HEVC);
    if (avif)
        l.brand = "avif";
    if (coded.data.isEmpty())
        return {};
    // Properties: 1 hvcC, 2 the coded size, 3 the turn, 4 the colours, 5 the picture's size.
    const int columns = structure == Structure::PhoneGrid ? 6 : 2;
    const int rows = structure == Structure::PhoneGrid ? 8 : 2;
    const QSize gridSize(tileSize.width() * columns, tileSize.height() * rows);
    l.properties = {coded.hvcC, IspeBox(tileSize), IrotBox(1), ColrIccBox(AdobeRgbProfile()), IspeBox(gridSize)};
    const quint32 base = structure == Structure::WideIds ? 70000 : 1;
    l.wide = structure == Structure::WideIds;
    l.primary = base;
    QImage composed = tile;
    if (grid) {
        composed = QImage(gridSize, QImage::Format_RGB32);
        QPainter painter(&composed);
        WrittenItem g{base, "grid", GridData(rows, columns, gridSize), {{5, false}, {3, true}, {4, false}}, {}, true};
        l.items.append(g);
        WrittenReference dimg{"dimg", base, {}};
        for (int i = 0; i < rows * columns; ++i) {
            const quint32 id = base + 100 + static_cast<quint32>(i);
            l.items.append({id, coded.type, coded.data, {{1, true}, {2, false}}, {}, structure == Structure::GridInIdat});
            dimg.to.append(id);
            painter.drawImage((i % columns) * tileSize.width(), (i / columns) * tileSize.height(), tile);
        }
        l.references.append(dimg);
    } else if (structure == Structure::IdentityDerived) {
        // The picture is the coded image turned: an identity-derived item carries the turn.
        l.items.append({base, "iden", {}, {{2, false}, {3, true}, {4, false}}, {}, false});
        l.items.append({base + 9, coded.type, coded.data, {{1, true}, {2, false}}, {}, false});
        l.references.append({"dimg", base, {base + 9}});
    } else {
        l.items.append({base, coded.type, coded.data, {{1, true}, {2, false}, {3, true}, {4, false}}, {}, false});
    }
    l.items.append({base + 1, "Exif", ExifItemData(ExifTakenSegment(kTaken)), {}, {}, false});
    l.references.append({"cdsc", base + 1, {base}});

    const auto image = [&](quint32 id, int auxC) {
        QList<QPair<int, bool>> props{{1, true}, {2, false}};
        if (auxC)
            props.append({auxC, false});
        l.items.append({id, coded.type, coded.data, props, {}, false});
    };
    switch (structure) {
    case Structure::SharedAuxiliary:
        // A second picture and a depth image that belongs to both.
        l.properties.append(AuxCBox(Urn("urn:mpeg:hevc:2015:auxid:2")));
        image(3, 0);
        image(4, 6);
        l.references.append({"auxl", 4, {1, 3}});
        break;
    case Structure::GainMap:
    case Structure::AvifGainMap:
        // Apple's gain map as an auxiliary image, the tone-mapped picture derived from the
        // picture and its gain map, and a group offering either; the gain map belongs to
        // both pictures.
        l.properties.append(AuxCBox(Urn("urn:com:apple:photo:2020:aux:hdrgainmap")));
        image(3, 6);
        l.references.append({"auxl", 3, {1, 4}});
        l.items.append({4, "tmap", QByteArray::fromHex("00000100010000"), {{5, false}}, {}, false});
        l.references.append({"dimg", 4, {1, 3}});
        l.extraMeta = Box("grpl", FullBox("altr", 0, 0, Be32(9) + Be32(2) + Be32(4) + Be32(1)));
        break;
    case Structure::DepthNamingNonImage:
        l.properties.append(AuxCBox(Urn("urn:mpeg:hevc:2015:auxid:2")));
        l.items.append({3, "mime", "<x:xmpmeta/>", {}, "application/rdf+xml", false});
        image(4, 6);
        l.references.append({"auxl", 4, {3}});
        l.references.append({"cdsc", 3, {1}});
        break;
    case Structure::MissingReference:
        l.properties.append(AuxCBox(Urn("urn:com:apple:photo:2020:aux:semanticskinmatte")));
        image(4, 6);
        l.references.append({"auxl", 4, {99}});
        l.references.append({"thmb", 98, {1}});
        break;
    case Structure::UnknownTypeReferenced:
        // An item of a type no reader knows, referenced by the picture, and a property of a
        // type no reader knows on the picture.
        l.properties.append(Box("zzzz", "unknown"));
        l.items[0].properties.append({6, false});
        l.items.append({3, "zzzz", "what is this", {}, {}, false});
        l.references.append({"base", 1, {3}});
        break;
    case Structure::WideIds:
        l.properties.append(AuxCBox(Urn("urn:mpeg:hevc:2015:auxid:2")));
        image(base + 2, 6);
        l.references.append({"auxl", base + 2, {base}});
        break;
    case Structure::GridInIdat:
    case Structure::IdentityDerived:
        break;
    case Structure::PhoneGrid:
        // Eight-byte locations, the description after the picture data, boxes to pass over.
        l.sixtyFour = true;
        l.metaLast = true;
        l.extraTop = Box("free", QByteArray(100, 0)) + Box("skip", QByteArray(10, 0));
        break;
    }
    // Turned a quarter anticlockwise: on screen, rotation by -90 degrees.
    return {WriteHeif(l), composed.transformed(QTransform().rotate(-90))};
}

// Whether `image` shows `expected` (shrunk to its size) wherever `expected` is of one colour
// three pixels around; codec and scaling blur the edges between colours.
bool ShowsPicture(const QImage &image, const QImage &expectedFull, QString *why)
{
    const QImage expected = expectedFull.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int compared = 0;
    for (int y = 3; y < expected.height() - 3; y += qMax(1, expected.height() / 40)) {
        for (int x = 3; x < expected.width() - 3; x += qMax(1, expected.width() / 40)) {
            const QRgb e = expected.pixel(x, y);
            if (expected.pixel(x - 3, y) != e || expected.pixel(x + 3, y) != e || expected.pixel(x, y - 3) != e
                || expected.pixel(x, y + 3) != e)
                continue;
            const QRgb got = image.pixel(x, y);
            if (qAbs(qRed(got) - qRed(e)) > 24 || qAbs(qGreen(got) - qGreen(e)) > 24 || qAbs(qBlue(got) - qBlue(e)) > 24) {
                *why = QStringLiteral("at %1,%2 expected %3 got %4").arg(x).arg(y).arg(e, 8, 16).arg(got, 8, 16);
                return false;
            }
            ++compared;
        }
    }
    *why = QStringLiteral("too few points compared");
    return compared > 50;
}

// A file that counts the bytes read from it.
class CountingFile : public QFile {
public:
    using QFile::QFile;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 size) override
    {
        const qint64 n = QFile::readData(data, size);
        if (n > 0)
            bytesRead += n;
        return n;
    }
};


// What libheif decodes of the primary image of `file` (or of its thumbnail `thumbnail`, 0 for
// none) as 8-bit RGBA, every transformation applied; null when it cannot.
QImage LibheifDecode(const QByteArray &file, int thumbnail = -1)
{
    QImage out;
    heif_context *ctx = heif_context_alloc();
    heif_image_handle *handle = nullptr;
    if (heif_context_read_from_memory_without_copy(ctx, file.constData(), static_cast<size_t>(file.size()), nullptr).code == heif_error_Ok
        && heif_context_get_primary_image_handle(ctx, &handle).code == heif_error_Ok) {
        if (thumbnail >= 0) {
            heif_item_id ids[4] = {};
            const int n = heif_image_handle_get_list_of_thumbnail_IDs(handle, ids, 4);
            heif_image_handle *thumb = nullptr;
            if (thumbnail < n && heif_image_handle_get_thumbnail(handle, ids[thumbnail], &thumb).code == heif_error_Ok) {
                heif_image_handle_release(handle);
                handle = thumb;
            } else {
                heif_image_handle_release(handle);
                handle = nullptr;
            }
        }
        heif_image *image = nullptr;
        if (handle && heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code == heif_error_Ok) {
            int stride = 0;
            const uint8_t *plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
            out = QImage(plane, heif_image_get_width(image, heif_channel_interleaved),
                         heif_image_get_height(image, heif_channel_interleaved), stride, QImage::Format_RGBA8888).copy();
            heif_image_release(image);
        }
    }
    if (handle)
        heif_image_handle_release(handle);
    heif_context_free(ctx);
    return out;
}

// Saturated hues across, dark to bright down: any change in the decode shows.
QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(359 * x / w, 255, 60 + 195 * y / h, 255 - 100 * (x / (w / 2))));
    return image;
}

} // namespace

class HeifContainerTest : public QObject {
    Q_OBJECT

private slots:
    void phoneStructures_data()
    {
        QTest::addColumn<Structure>("structure");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("targetSide");
        QTest::newRow("auxiliary image shared by two images") << Structure::SharedAuxiliary << QSize(64, 128) << 0;
        QTest::newRow("HDR gain map: tmap, hdrgainmap, altr group") << Structure::GainMap << QSize(64, 128) << 0;
        QTest::newRow("depth image naming a non-image item") << Structure::DepthNamingNonImage << QSize(64, 128) << 0;
        QTest::newRow("references to items that do not exist") << Structure::MissingReference << QSize(64, 128) << 0;
        QTest::newRow("unknown item type referenced by the picture") << Structure::UnknownTypeReferenced << QSize(64, 128) << 0;
        QTest::newRow("32-bit item ids (iref 1, iloc 2, infe 3)") << Structure::WideIds << QSize(64, 128) << 0;
        QTest::newRow("grid whose tiles lie in idat") << Structure::GridInIdat << QSize(128, 256) << 0;
        QTest::newRow("AVIF with a gain map: tmap, altr group") << Structure::AvifGainMap << QSize(64, 128) << 0;
        QTest::newRow("identity-derived picture") << Structure::IdentityDerived << QSize(64, 128) << 0;
        QTest::newRow("6 x 8 grid of 512 x 512 tiles, meta after mdat, reduced") << Structure::PhoneGrid << QSize(4096, 3072) << 600;
    }
    void phoneStructures()
    {
        QFETCH(Structure, structure);
        QFETCH(QSize, size);
        QFETCH(int, targetSide);
        const Built built = Build(structure);
        QVERIFY(!built.file.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(structure == Structure::AvifGainMap ? QStringLiteral("phone.avif") : QStringLiteral("phone.heic"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(built.file) == built.file.size());
        out.close();

        const LoadedPicture loaded = DecodeHeif(built.file, targetSide);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        QCOMPARE(loaded.picture.fullSize, size);
        QCOMPARE(loaded.picture.image.size(), ReducedSizeToSide(size, targetSide));
        QString why;
        QVERIFY2(ShowsPicture(loaded.picture.image, built.expected, &why), qPrintable(why));
        QCOMPARE(loaded.colourProfile, AdobeRgbProfile());
        // The size an index plan reads, the date the metadata reader finds.
        QCOMPARE(PictureFileSize(path, true), size);
        QCOMPARE(ReadPictureMetadata(path).taken.toString(Qt::ISODate), QStringLiteral("2025-06-14T09:30:15"));
        if (structure == Structure::DepthNamingNonImage) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(HeifContainer(&file).primaryMetadata("application/rdf+xml", 1000), QByteArray("<x:xmpmeta/>"));
        }
        const LoadedPicture fromFile = FilePictureLoader().load(path, targetSide);
        QVERIFY2(fromFile.ok(), qPrintable(fromFile.error));
        QCOMPARE(fromFile.picture.fullSize, size);
    }

    // Every HEIF file libheif reads whole decodes to the same pixels, through the file of its
    // primary image (or thumbnail) alone that the decoder hands to libheif.
    void sameAsLibheif_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QImage opaque = Pattern(320, 240).convertToFormat(QImage::Format_RGB32);
        QTest::newRow("HEIC") << EncodeHeif(opaque, heif_compression_HEVC);
        QTest::newRow("HEIC 48 x 32 (libheif's one-tile grid)") << EncodeHeif(opaque.scaled(48, 32), heif_compression_HEVC);
        QTest::newRow("HEIC 10 bits") << EncodeHeif(opaque, heif_compression_HEVC, 10);
        QTest::newRow("HEIC 4:4:4, BT.709 limited range") << EncodeHeif(opaque, heif_compression_HEVC, 8, heif_orientation_normal, {}, 0, 1, false, "444");
        QTest::newRow("HEIC turned and mirrored") << EncodeHeif(opaque, heif_compression_HEVC, 8, heif_orientation_flip_vertically);
        QTest::newRow("HEIC turned") << EncodeHeif(opaque, heif_compression_HEVC, 8, heif_orientation_rotate_270_cw);
        QTest::newRow("HEIC of odd size (clean aperture)") << EncodeHeif(opaque.scaled(321, 239), heif_compression_HEVC);
        QTest::newRow("HEIC with alpha") << EncodeHeif(Pattern(320, 240), heif_compression_HEVC);
        QTest::newRow("HEIC with thumbnails") << EncodeHeif(opaque, heif_compression_HEVC, 8, heif_orientation_normal, opaque, 160, -1, true, nullptr, opaque, 100);
        QTest::newRow("AVIF") << EncodeHeif(opaque, heif_compression_AV1);
        QTest::newRow("AVIF turned") << EncodeHeif(opaque, heif_compression_AV1, 8, heif_orientation_rotate_90_cw);
        QList<QByteArray> tiles;
        for (int i = 0; i < 6; ++i)
            tiles.append(EncodeHeif(opaque.copy((i % 3) * 64, (i / 3) * 64, 64, 64), heif_compression_HEVC));
        QTest::newRow("HEIC grid 3 x 2, cut") << GridHeif(tiles, 3, 2, QSize(64, 64), QSize(180, 100));
    }
    void sameAsLibheif()
    {
        QFETCH(QByteArray, file);
        QBuffer buffer(&file);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const HeifContainer container(&buffer);
        QVERIFY2(container.ok(), qPrintable(container.error()));
        const QImage original = LibheifDecode(file);
        QVERIFY(!original.isNull());
        QCOMPARE(container.primarySize(), original.size());
        QString error;
        const QByteArray single = container.singleImageFile(container.primaryId(), &error);
        QVERIFY2(!single.isEmpty(), qPrintable(error));
        QCOMPARE(LibheifDecode(single), original);
        const QList<quint32> thumbnails = container.thumbnails();
        for (int i = 0; i < thumbnails.size(); ++i) {
            const QImage thumb = LibheifDecode(container.singleImageFile(thumbnails[i], &error));
            QVERIFY(!thumb.isNull());
            QCOMPARE(thumb, LibheifDecode(file, i));
            QCOMPARE(container.displaySize(thumbnails[i]), thumb.size());
        }
    }

    // Size, orientation, date and colours of a 4 MB phone photo come from its 'meta' box.
    void readsOnlyTheDescription()
    {
        // Noise makes the tiles' coded data as large as a phone's.
        QImage tile(512, 512, QImage::Format_RGB32);
        QRandomGenerator random(7);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                tile.setPixel(x, y, qRgb(100 + random.bounded(60), 100 + random.bounded(60), 100 + random.bounded(60)));
        const CodedPicture coded = Coded(tile);
        QVERIFY(!coded.data.isEmpty());
        HeifLayout l;
        l.properties = {coded.hvcC, IspeBox(tile.size()), IrotBox(1), ColrIccBox(AdobeRgbProfile()), IspeBox(QSize(3072, 4096))};
        l.items.append({1, "grid", GridData(8, 6, QSize(3072, 4096)), {{5, false}, {3, true}, {4, false}}, {}, false});
        WrittenReference dimg{"dimg", 1, {}};
        for (quint32 i = 0; i < 48; ++i) {
            // Each tile its own copy of the data, as a phone's file has them.
            l.items.append({100 + i, "hvc1", coded.data + QByteArray(4 * int(i), '\0'), {{1, true}, {2, false}}, {}, false});
            dimg.to.append(100 + i);
        }
        l.references.append(dimg);
        l.items.append({2, "Exif", ExifItemData(ExifTakenSegment(kTaken)), {}, {}, false});
        l.references.append({"cdsc", 2, {1}});
        const QByteArray file = WriteHeif(l);
        QVERIFY2(file.size() >= 4'000'000, qPrintable(QString::number(file.size())));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("phone.heic"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        out.close();

        CountingFile counted(path);
        QVERIFY(counted.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        const HeifContainer container(&counted);
        QVERIFY2(container.ok(), qPrintable(container.error()));
        QCOMPARE(container.primarySize(), QSize(4096, 3072));
        QCOMPARE(container.primaryColour().icc, AdobeRgbProfile());
        const QByteArray exif = container.primaryMetadata("Exif", kMaxExifBytes);
        QVERIFY(!exif.isEmpty());
        QCOMPARE(ExifMetadata(exif.mid(4 + 6)).taken.toString(Qt::ISODate), QStringLiteral("2025-06-14T09:30:15"));
        QVERIFY2(counted.bytesRead < 64 * 1024, qPrintable(QString::number(counted.bytesRead)));
    }

    // What makes the picture impossible to show is refused, naming the reason.
    void damaged_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const QByteArray good = Build(Structure::GainMap).file;
        const qsizetype meta = good.indexOf("meta") - 4;
        QByteArray huge = good;
        qToBigEndian<quint32>(0x7fffffff, huge.data() + meta);
        QTest::newRow("meta box claiming more than the file") << huge << "壊れているか";
        QTest::newRow("cut inside meta") << good.left(meta + 60) << "壊れているか";
        const qsizetype metaEnd = meta + qFromBigEndian<quint32>(good.constData() + meta);
        QTest::newRow("cut inside the picture data") << good.left(metaEnd + 8 + 100) << "ファイルの外";
        QTest::newRow("no meta at all") << good.left(meta) << "meta";

        // The picture's location reaching past the end of the file.
        const QImage tile = Halves(128, 64);
        const CodedPicture coded = Coded(tile);
        HeifLayout l;
        l.properties = {coded.hvcC, IspeBox(tile.size())};
        l.items.append({1, "hvc1", coded.data, {{1, true}, {2, false}}, {}, false});
        QByteArray past = WriteHeif(l);
        const qsizetype iloc = past.indexOf("iloc");
        // iloc 1: version/flags 4, sizes 2, count 2, id 2, method 2, reference 2, extents 2, offset 4, length 4.
        qToBigEndian<quint32>(0x00ffffff, past.data() + iloc + 4 + 4 + 2 + 2 + 2 + 2 + 2 + 2 + 4);
        QTest::newRow("iloc extent past the end") << past << "ファイルの外";

        // Derived images that derive from each other.
        HeifLayout loop;
        loop.properties = {IspeBox(QSize(64, 64))};
        loop.items.append({1, "iden", {}, {{1, false}}, {}, false});
        loop.items.append({2, "iden", {}, {{1, false}}, {}, false});
        loop.references = {{"dimg", 1, {2}}, {"dimg", 2, {1}}};
        QTest::newRow("reference loop") << WriteHeif(loop) << "循環";

        // A grid of 256 x 256 places naming a million tiles.
        HeifLayout many;
        many.properties = {coded.hvcC, IspeBox(tile.size()), IspeBox(QSize(4096, 4096))};
        many.items.append({1, "grid", GridData(256, 256, QSize(4096, 4096)), {{3, false}}, {}, false});
        many.items.append({2, "hvc1", coded.data, {{1, true}, {2, false}}, {}, false});
        for (int box = 0; box < 16; ++box)
            many.references.append({"dimg", 1, QList<quint32>(62500, 2)});
        QTest::newRow("grid of a million tiles") << WriteHeif(many) << "多すぎます";

        HeifLayout missing = many;
        missing.items[0].data = GridData(2, 2, QSize(256, 128));
        missing.references = {{"dimg", 1, {2, 2, 3}}};
        QTest::newRow("grid missing a tile") << WriteHeif(missing) << "タイル";

        HeifLayout noPrimary = l;
        noPrimary.primary = 5;
        QTest::newRow("primary item that does not exist") << WriteHeif(noPrimary) << "項目 5";
    }
    void damaged()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const LoadedPicture loaded = DecodeHeif(file, 0);
        QVERIFY(!loaded.ok());
        QVERIFY2(loaded.error.contains(reason), qPrintable(loaded.error));
        QVERIFY(!loaded.error.contains(QStringLiteral("見つかりません")));
    }

    // A file cut anywhere gives a reason or (cut only after the picture's data) the picture.
    void cutAnywhere()
    {
        for (const Structure s : {Structure::GainMap, Structure::GridInIdat, Structure::WideIds}) {
            const QByteArray good = Build(s).file;
            QVERIFY(!good.isEmpty());
            for (qsizetype cut = 0; cut < good.size(); cut += qMax<qsizetype>(1, good.size() / 97)) {
                const LoadedPicture loaded = DecodeHeif(good.left(cut), 0);
                QVERIFY2(loaded.ok() != !loaded.error.isEmpty(), qPrintable(QString::number(cut)));
                if (!loaded.ok())
                    QVERIFY2(loaded.error.contains(QStringLiteral("HEIF")), qPrintable(loaded.error));
            }
        }
    }
};

QTEST_GUILESS_MAIN(HeifContainerTest)
#include "tst_heifcontainer.moc"
