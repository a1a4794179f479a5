// Picture decoding: JPEG through libjpeg with DCT scaling, refusals before allocation.
#include "files/systempath.h"
#include "pictures/filepictureloader.h"
#include "pictures/jpegdecoder.h"
#include "pictures/pathnames.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTest>

using namespace milfolio;

namespace {

QByteArray ReadFixture(const char *name)
{
    QFile f(QStringLiteral(MILFOLIO_FIXTURES "/") + QString::fromUtf8(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void decodesFullAndScaled_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("full") << 0 << QSize(600, 400);
        QTest::newRow("eighth covers 75") << 75 << QSize(75, 50);
        QTest::newRow("quarter covers 100") << 100 << QSize(150, 100);
        QTest::newRow("half covers 300") << 300 << QSize(300, 200);
        QTest::newRow("full for 301") << 301 << QSize(600, 400);
    }
    void decodesFullAndScaled()
    {
        QFETCH(int, target);
        QFETCH(QSize, decoded);
        const LoadedPicture p = DecodeJpeg(ReadFixture("landscape600x400.jpg"), target);
        QVERIFY2(p.ok(), qPrintable(p.error));
        QCOMPARE(p.picture.fullSize, QSize(600, 400));
        QCOMPARE(p.picture.image.size(), decoded);
        // The gradient runs from red at the top to blue at the bottom.
        const QColor top = p.picture.image.pixelColor(decoded.width() / 2, 0);
        const QColor bottom = p.picture.image.pixelColor(decoded.width() / 2, decoded.height() - 1);
        QVERIFY(top.red() > 200 && top.blue() < 60);
        QVERIFY(bottom.blue() > 200 && bottom.red() < 60);
    }

    void refusesDamagedData_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("not a jpeg at all");
        QTest::newRow("truncated") << ReadFixture("landscape600x400.jpg").left(1500);
        QTest::newRow("header only") << ReadFixture("landscape600x400.jpg").left(300);
    }
    void refusesDamagedData()
    {
        QFETCH(QByteArray, data);
        const LoadedPicture p = DecodeJpeg(data, 0);
        QVERIFY(!p.ok());
        QVERIFY(!p.error.isEmpty());
        QVERIFY(p.picture.image.isNull());
    }

    void refusesHugeHeaderBeforeDecoding()
    {
        // Patch the SOF0 frame size of a real JPEG to 60000 x 60000 (3.6 gigapixels).
        QByteArray data = ReadFixture("landscape600x400.jpg");
        const int sof = data.indexOf(QByteArray("\xFF\xC0", 2));
        QVERIFY(sof > 0);
        data[sof + 5] = char(0xEA);
        data[sof + 6] = char(0x60);
        data[sof + 7] = char(0xEA);
        data[sof + 8] = char(0x60);
        const LoadedPicture p = DecodeJpeg(data, 0);
        QVERIFY(!p.ok());
        QVERIFY2(p.error.contains(QStringLiteral("大きすぎ")), qPrintable(p.error));
    }

    void extensionsAnyCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("JPG") << QStringLiteral("a.JPG") << true;
        QTest::newRow("Jpeg") << QStringLiteral("a.Jpeg") << true;
        QTest::newRow("BMP") << QStringLiteral("a.BMP") << true;
        QTest::newRow("gif") << QStringLiteral("a.gif") << false;
        QTest::newRow("none") << QStringLiteral("jpg") << false;
    }
    void extensionsAnyCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        const QString dir = QDir::tempPath() + QStringLiteral("/milfolio-ext-test");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        const bool bmp = name.endsWith(QLatin1String("BMP"));
        out.write(ReadFixture(bmp ? "landscape600x400.bmp" : "landscape600x400.jpg"));
        out.close();
        const LoadedPicture p = FilePictureLoader().load(path, 0);
        QCOMPARE(p.ok(), accepted);
        if (!accepted)
            QVERIFY(p.error.contains(QStringLiteral("の画像形式は処理できません")));
        QFile::remove(path);
    }

    void pathNames()
    {
        QCOMPARE(FileNamePart(QStringLiteral("/home/u/IMG_0001.JPG")), QStringLiteral("IMG_0001.JPG"));
        QCOMPARE(FileNamePart(QStringLiteral("/home/u/a\\b:c.jpg")), QStringLiteral("a\\b:c.jpg"));
        QCOMPARE(ExtensionOf(QStringLiteral("/x.y/a.b.Jpg")), QStringLiteral("Jpg"));
        QCOMPARE(ExtensionOf(QStringLiteral("/x.y/noext")), QString());
        // Byte order: upper case before lower case, a prefix first.
        QVERIFY(PathBytesLess(QStringLiteral("/p/C.jpg"), QStringLiteral("/p/a.jpg")));
        QVERIFY(PathBytesLess(QStringLiteral("/p/a"), QStringLiteral("/p/a.jpg")));
        QVERIFY(!PathBytesLess(QStringLiteral("/p/b.jpg"), QStringLiteral("/p/b.jpg")));
        QVERIFY(PathBytesLess(QStringLiteral("/p/z.jpg"), QStringLiteral("/p/é.jpg")));
    }

    void systemPaths_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // a path as the system's bytes
        QTest::addColumn<QString>("shown");    // as messages and titles show it
        QTest::newRow("ASCII") << QByteArray("/p/a.jpg") << "/p/a.jpg";
        QTest::newRow("UTF-8") << QByteArray("/写真/旅.jpg") << "/写真/旅.jpg";
        QTest::newRow("CP932 name") << QByteArray("/p/\x8e\xca\x90^.jpg") << "/p/写真.jpg";
        QTest::newRow("CP932 folder, UTF-8 name") << QByteArray("/\x8e\xca\x90^/旅.jpg") << "/写真/旅.jpg";
        QTest::newRow("stray byte") << QByteArray("/p/a\xff.jpg") << "/p/a\\xff.jpg";
        QTest::newRow("UTF-8 around a stray byte") << QByteArray("/p/旅\xa0.png") << "/p/旅\\xa0.png";
        // Neither overlong forms nor encoded surrogates are UTF-8: each byte is carried, and
        // shown as CP932 where it reads as such.
        QTest::newRow("overlong slash") << QByteArray("/p/\xc0\xaf.jpg") << "/p/ﾀｯ.jpg";
        QTest::newRow("encoded surrogate") << QByteArray("/p/\xed\xb2\x80.jpg") << "/p/\\xed\\xb2\\x80.jpg";
        QTest::newRow("cut character at the end") << QByteArray("/p/a\xe5\x86") << "/p/a蜀";
    }

    // A path in any bytes comes back byte for byte from its text, a UTF-8 one as Qt names it,
    // and what is shown of it never holds a lone surrogate.
    void systemPaths()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString path = PathFromSystem(bytes);
        QCOMPARE(SystemPath(path), bytes);
        QCOMPARE(HasSystemBytes(path), QFile::encodeName(QFile::decodeName(bytes)) != bytes);
        if (!HasSystemBytes(path))
            QCOMPARE(path, QFile::decodeName(bytes));
        QCOMPARE(ShownPath(path), shown);
        QCOMPARE(FileNamePart(path), shown.mid(shown.lastIndexOf(QLatin1Char('/')) + 1));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
