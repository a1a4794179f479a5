// Pictures upright by their orientation tags, the option that turns this off, and the
// PNG, TIFF and WebP formats.
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"
#include "pictures/jpegdecoder.h"

#include "fixtures.h"
#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

// A file that can't be opened gives an empty array, not a failure, so the caller finds out only by
// checking what it makes of the bytes.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The nearest of the fixtures' four quadrant colours, by name.
QString ColourName(const QColor &c)
{
    // The match is by squared RGB distance, so colours shifted by JPEG loss still get their name:
    // (250, 5, 5) is 75 from red and 62550 from yellow. There is no cut-off, so a colour far from
    // all four gets a name too.
    const std::pair<const char *, QColor> known[] = {
        {"red", QColor(255, 0, 0)}, {"green", QColor(0, 255, 0)},
        {"blue", QColor(0, 0, 255)}, {"yellow", QColor(255, 255, 0)}};
    QString best;
    int bestDistance = INT_MAX;
    for (const auto &[name, k] : known) {
        const int d = (c.red() - k.red()) * (c.red() - k.red()) + (c.green() - k.green()) * (c.green() - k.green())
                      + (c.blue() - k.blue()) * (c.blue() - k.blue());
        // The strict comparison keeps the earlier entry on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = QString::fromLatin1(name);
        }
    }
    return best;
}

// The colours at the centres of the top-left, top-right, bottom-left and bottom-right quadrants.
QStringList Quadrants(const QImage &image)
{
    // Sampling at quarter points stays clear of the borders between colours, where scaling or JPEG
    // blending mixes them. A 64 x 32 picture is read at x 16 and 48, y 8 and 24; a 16 x 8 one at x
    // 4 and 12, y 2 and 6.
    const int w = image.width();
    const int h = image.height();
    return {ColourName(image.pixelColor(w / 4, h / 4)), ColourName(image.pixelColor(3 * w / 4, h / 4)),
            ColourName(image.pixelColor(w / 4, 3 * h / 4)), ColourName(image.pixelColor(3 * w / 4, 3 * h / 4))};
}

// In the order Quadrants returns: top row, then bottom row. A turned or mirrored picture gives the
// same names in another order, so one list comparison catches both.
const QStringList kUpright{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
                           QStringLiteral("yellow")};

// A PNG file of its signature, header, a scrap of data and its end, claiming `width` x
// `height` pixels.
QByteArray PngHeader(quint32 width, quint32 height)
{
    // PNG's checksum, worked out bit by bit: the register starts as all ones and is inverted at
    // the end.
    auto crc32 = [](const QByteArray &bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed
            // and would disturb the upper 24 bits too.
            c ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG numbers go most significant byte first: 70000 becomes 00 01 11 70.
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray typed = QByteArray(type) + data;
        // The length counts the data alone, while the checksum covers the type and the data but
        // not the length.
        return be32(static_cast<quint32>(data.size())) + typed + be32(crc32(typed));
    };
    // Four bytes of width, four of height and these five make the 13 that IHDR must have. The
    // explicit 5 is needed because the literal holds NUL bytes, at which the plain constructor
    // would stop.
    const QByteArray ihdr = be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The eight zero bytes are no valid compressed stream, so the claimed size is all a reader can
    // get from this file.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(8, '\0')) + chunk("IEND", {});
}

// A lossless WebP header claiming `width` x `height` pixels (at most 16384 a side).
QByteArray WebpHeader(quint32 width, quint32 height)
{
    // Both sides are stored less one, in 14 bits each, width lowest. 16384 gives 16383, which just
    // fills its field; a larger width would spill into the height, and 0 would wrap round to all
    // ones.
    const quint32 bits = (width - 1) | ((height - 1) << 14);
    QByteArray vp8l("\x2f", 1);
    for (int i = 0; i < 4; ++i)
        vp8l += static_cast<char>((bits >> (8 * i)) & 0xFF);
    vp8l += QByteArray(16, '\0');
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    // Each size counts only what follows it: the inner one the VP8L data, the outer one everything
    // from "WEBP" on.
    const QByteArray body = QByteArray("WEBPVP8L") + le32(static_cast<quint32>(vp8l.size())) + vp8l;
    return QByteArray("RIFF") + le32(static_cast<quint32>(body.size())) + body;
}

} // namespace

// Each test runs once per row of the _data slot named after it. The fixtures show the same four
// coloured quadrants, so a load is judged by its size and by the order of the colours.
class TestOrientation : public QObject {
    Q_OBJECT
private slots:
    void jpegUprightByExif_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("target");
        QTest::addColumn<QSize>("decoded");
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("tag %d", n) << n << 0 << QSize(64, 32);
        // DCT-reduced decodes are turned as well.
        QTest::newRow("tag 6 at a quarter") << 6 << 16 << QSize(16, 8);
        // Tags 6 and 7 swap the axes, so the reduced size is swapped as well: orient6.jpg is
        // stored as 32 x 64, a quarter of that is 8 x 16, and turned it is 16 x 8.
        QTest::newRow("tag 7 at a half") << 7 << 32 << QSize(32, 16);
    }
    void jpegUprightByExif()
    {
        QFETCH(int, orientation);
        QFETCH(int, target);
        QFETCH(QSize, decoded);
        const LoadedPicture p = FilePictureLoader().load(Fixture(QStringLiteral("orient%1.jpg").arg(orientation)), target);
        QVERIFY2(p.ok(), qPrintable(p.error));
        // The full size is that of the upright picture, and it stays 64 x 32 even when the decode
        // was reduced.
        QCOMPARE(p.picture.fullSize, QSize(64, 32));
        QCOMPARE(p.picture.image.size(), decoded);
        QCOMPARE(Quadrants(p.picture.image), kUpright);
    }

    void optionOffGivesStoredPicture_data()
    {
        QTest::addColumn<int>("orientation");
        for (int n : {1, 3, 6, 8})
            QTest::addRow("tag %d", n) << n;
    }
    void optionOffGivesStoredPicture()
    {
        QFETCH(int, orientation);
        const QString path = Fixture(QStringLiteral("orient%1.jpg").arg(orientation));
        // The reference is the decoder's own result for the same bytes, so the loader is compared
        // with it pixel by pixel instead of with expected colours.
        const LoadedPicture stored = DecodeJpeg(ReadFile(path), 0);
        QVERIFY(stored.ok());
        const LoadedPicture p = FilePictureLoader().load(path, 0, false);
        QVERIFY2(p.ok(), qPrintable(p.error));
        QCOMPARE(p.picture.fullSize, stored.picture.fullSize);
        QCOMPARE(p.picture.image, stored.picture.image);
    }

    void aspectOfUprightPicture_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<float>("aspect");
        // The aspect is height over width: 64 x 32 gives 0.5, and the same picture stored on its
        // side, 32 x 64, gives 2. Tag 3 is a half turn, which leaves the sides alone, so it gives
        // 0.5 with the option off too.
        QTest::newRow("tag 1") << 1 << true << 0.5f;
        QTest::newRow("tag 5") << 5 << true << 0.5f;
        QTest::newRow("tag 8") << 8 << true << 0.5f;
        QTest::newRow("tag 8, option off") << 8 << false << 2.0f;
        QTest::newRow("tag 3, option off") << 3 << false << 0.5f;
    }
    void aspectOfUprightPicture()
    {
        QFETCH(int, orientation);
        QFETCH(bool, upright);
        QFETCH(float, aspect);
        FilePictureLoader loader;
        PageModel model(3, loader);
        // The option has to be set before the load, because the aspect is checked straight
        // afterwards without a reload.
        model.Options.upright = upright;
        const LoadOutcome outcome = model.loadPictureIntoSlot(Fixture(QStringLiteral("orient%1.jpg").arg(orientation)), 4);
        QCOMPARE(outcome.status, LoadOutcome::Loaded);
        QCOMPARE(model.Slots[4].Aspect, aspect);
    }

    void otherFormats_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("upright");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("quadrants");
        // The stored picture needs a quarter turn clockwise: its bottom-left red moves to the top
        // left, and its top-left green to the top right.
        const QStringList turnedAway{QStringLiteral("green"), QStringLiteral("yellow"), QStringLiteral("red"),
                                     QStringLiteral("blue")};
        QTest::newRow("png") << "quadrants64x32.png" << "a.png" << true << QSize(64, 32) << kUpright;
        QTest::newRow("PNG") << "quadrants64x32.png" << "a.PNG" << true << QSize(64, 32) << kUpright;
        QTest::newRow("webp") << "quadrants64x32.webp" << "a.webp" << true << QSize(64, 32) << kUpright;
        QTest::newRow("WebP") << "quadrants64x32.webp" << "a.WebP" << true << QSize(64, 32) << kUpright;
        QTest::newRow("tif tagged") << "orient6.tif" << "a.tif" << true << QSize(64, 32) << kUpright;
        QTest::newRow("TIFF tagged") << "orient6.tif" << "a.TIFF" << true << QSize(64, 32) << kUpright;
        QTest::newRow("tif, option off") << "orient6.tif" << "a.tif" << false << QSize(32, 64) << turnedAway;
    }
    void otherFormats()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, name);
        QFETCH(bool, upright);
        QFETCH(QSize, size);
        QFETCH(QStringList, quadrants);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // The copy gives one fixture several names, so that the spelling and case of the extension
        // can vary while the content stays the same.
        QVERIFY(QFile::copy(Fixture(fixture), path));
        const LoadedPicture p = FilePictureLoader().load(path, 0, upright);
        QVERIFY2(p.ok(), qPrintable(p.error));
        QCOMPARE(p.picture.fullSize, size);
        QCOMPARE(p.picture.image.size(), size);
        QCOMPARE(p.picture.image.format(), QImage::Format_RGB32);
        QCOMPARE(Quadrants(p.picture.image), quadrants);
    }

    void otherFormatsRefuseHugeHeaders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("data");
        // 70000 x 10 is only 700,000 pixels, so this row tests the limit on a side; 20000 x 20000
        // is 400 million and tests the pixel count.
        QTest::newRow("png too wide") << "big.png" << PngHeader(70000, 10);
        QTest::newRow("png too many pixels") << "big.png" << PngHeader(20000, 20000);
        QTest::newRow("webp too many pixels") << "big.webp" << WebpHeader(16384, 16384);
    }
    void otherFormatsRefuseHugeHeaders()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        QFile out(dir.filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(data);
        // Closing flushes the buffered bytes to disk before the loader opens the file by name.
        out.close();
        const LoadedPicture p = FilePictureLoader().load(out.fileName(), 0);
        QVERIFY(!p.ok());
        // A failed load alone would prove little, since the filler data can't be decoded either;
        // the message shows that the size was the reason.
        QVERIFY2(p.error.contains(QStringLiteral("大きすぎ")), qPrintable(p.error));
    }

    void damagedOtherFormatIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.png"));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("garbage.jpg")), path));
        const LoadedPicture p = FilePictureLoader().load(path, 0);
        QVERIFY(!p.ok());
        QVERIFY(!p.error.isEmpty());
    }

    void reloadFollowsTheOption()
    {
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.jpg"));
        const QString gone = dir.filePath(QStringLiteral("gone.jpg"));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("orient6.jpg")), kept));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("orient8.jpg")), gone));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(kept, 2).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(gone, 7).status, LoadOutcome::Loaded);
        model.Slots[2].Title = QStringLiteral("edited");
        // Removed only after loading, so slot 7 holds a picture whose file can no longer be read.
        QVERIFY(QFile::remove(gone));

        model.Options.upright = false;
        QList<std::pair<int, int>> steps;
        // Progress is reported once for each loaded picture, the unreadable one included, hence
        // two steps although one fails; the return value counts the failures.
        const int failed = model.reloadPictures([&steps](int n, int total) { steps.append({n, total}); });
        QCOMPARE(failed, 1);
        // The outer parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
        // The readable picture is now as stored; the title the user edited stays.
        QCOMPARE(model.Slots[2].Aspect, 2.0f);
        QCOMPARE(model.Pictures[2].fullSize, QSize(32, 64));
        QCOMPARE(model.Slots[2].Title, QStringLiteral("edited"));
        // The file that went away keeps its upright copy and aspect.
        QCOMPARE(model.Slots[7].Aspect, 0.5f);
        QCOMPARE(model.Pictures[7].image.size(), QSize(64, 32));
        QCOMPARE(model.Slots[7].FileName, gone);

        model.Options.upright = true;
        // The missing file is tried again and fails again, so the count is still 1, while slot 2
        // is read afresh and turned upright.
        QCOMPARE(model.reloadPictures(), 1);
        QCOMPARE(model.Slots[2].Aspect, 0.5f);
        QCOMPARE(Quadrants(model.Pictures[2].image), kUpright);
    }
};

QTEST_MAIN(TestOrientation)
#include "tst_orientation.moc"
