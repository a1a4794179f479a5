// Input from anywhere: damaged, lying and odd picture files, layout files of any content and
// size, and saves that fail half-way. Nothing may crash, hang or exhaust memory, and a failure
// changes only what a failed load or save is defined to change.
#include "layoutfile/inifile.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <climits>

using namespace milfolio;

namespace {

QByteArray ReadFixture(const QString &name)
{
    QFile f(QStringLiteral(MILFOLIO_FIXTURES "/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void PutBE32(QByteArray &d, int at, quint32 v)
{
    for (int k = 0; k < 4; ++k)
        d[at + k] = char((v >> (24 - 8 * k)) & 0xFF);
}

quint32 Crc32(const QByteArray &data)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : data) {
        c ^= static_cast<quint8>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A real JPEG whose frame header claims w x h.
QByteArray JpegClaiming(int w, int h)
{
    QByteArray d = ReadFixture(QStringLiteral("landscape600x400.jpg"));
    const int sof = d.indexOf(QByteArray("\xFF\xC0", 2));
    d[sof + 5] = char(h >> 8);
    d[sof + 6] = char(h & 0xFF);
    d[sof + 7] = char(w >> 8);
    d[sof + 8] = char(w & 0xFF);
    return d;
}

// A real BMP whose header claims w x h (the pixel data stays 600 x 400).
QByteArray BmpClaiming(qint32 w, qint32 h)
{
    QByteArray d = ReadFixture(QStringLiteral("landscape600x400.bmp"));
    for (int k = 0; k < 4; ++k) {
        d[18 + k] = char((quint32(w) >> (8 * k)) & 0xFF);
        d[22 + k] = char((quint32(h) >> (8 * k)) & 0xFF);
    }
    return d;
}

QByteArray PngChunk(const QByteArray &typeAndData)
{
    QByteArray len(4, '\0');
    PutBE32(len, 0, static_cast<quint32>(typeAndData.size() - 4));
    QByteArray crc(4, '\0');
    PutBE32(crc, 0, Crc32(typeAndData));
    return len + typeAndData + crc;
}

// A PNG signature, a correct IHDR chunk claiming w x h and a few bytes of image data.
QByteArray PngClaiming(quint32 w, quint32 h)
{
    QByteArray ihdr("IHDR");
    ihdr += QByteArray(13, '\0');
    PutBE32(ihdr, 4, w);
    PutBE32(ihdr, 8, h);
    ihdr[12] = 8; // bit depth
    ihdr[13] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk(ihdr) + PngChunk(QByteArray("IDAT\x78\x9c\x63\x00", 8))
        + PngChunk("IEND");
}

// The scan data of a real JPEG with a run of bytes in its middle overwritten.
QByteArray DamagedJpeg()
{
    QByteArray d = ReadFixture(QStringLiteral("landscape600x400.jpg"));
    const int sos = d.indexOf(QByteArray("\xFF\xDA", 2));
    for (int i = sos + 40; i < sos + 90 && i < d.size() - 2; ++i)
        d[i] = char(0xFF);
    return d;
}

// Pictures that load: left half red, right half blue. (Blue printing inks, as a CMYK picture's
// press profile shows them, are a darker blue than the screen's.)
void CheckRedBlue(const QImage &image)
{
    QCOMPARE(image.size(), QSize(32, 16));
    const QColor left = image.pixelColor(4, 8);
    const QColor right = image.pixelColor(27, 8);
    QVERIFY2(left.red() > 200 && left.green() < 60 && left.blue() < 60, qPrintable(left.name()));
    QVERIFY2(right.blue() > 140 && right.blue() > right.red() + 80 && right.blue() > right.green() + 80,
             qPrintable(right.name()));
}

// What must hold of any page after opening any layout.
void CheckPage(const PageModel &model)
{
    bool unused = false;
    for (const Comment &c : model.Comments) {
        if (c.Text.isEmpty())
            unused = true;
        else
            QVERIFY2(!unused, "a used comment behind an unused one");
    }
    for (int i = 0; i < kSlotCount; ++i) {
        QCOMPARE(model.Slots[i].FileName.isEmpty(), model.Pictures[i].isNull());
        const SlotFrame &f = model.Frames[i];
        // Geometry stays far inside int, so edges and sums never overflow.
        for (const int v : {f.Left, f.Top, f.Width, f.Height})
            QVERIFY(qAbs(qint64(v)) <= 1000000);
    }
    QVERIFY(model.Font.size >= -2000 && model.Font.size <= 2000);
}

QByteArray EveryKey(const QByteArray &value)
{
    QByteArray out;
    out += "[view]\r\n";
    for (const char *k : {"s__6", "s_24", "kara", "grid", "rate", "titl", "waku", "1_mm", "exif"})
        out += QByteArray(k) + '=' + value + "\r\n";
    for (int i = 0; i < 24; ++i) {
        out += "[index" + QByteArray::number(i) + "]\r\n";
        for (const char *k : {"left", "top", "width", "height", "name", "titl"})
            out += QByteArray(k) + '=' + value + "\r\n";
        out += "[cmnt" + QByteArray::number(i) + "]\r\n";
        for (const char *k : {"anchor", "left", "top", "width", "height", "text"})
            out += QByteArray(k) + '=' + value + "\r\n";
    }
    return out;
}

} // namespace

class TestReliability : public QObject {
    Q_OBJECT
private slots:
    void validVariantsLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("progressive") << QStringLiteral("progressive32x16.jpg");
        QTest::newRow("cmyk") << QStringLiteral("cmyk32x16.jpg");
    }
    void validVariantsLoad()
    {
        QFETCH(QString, name);
        const FilePictureLoader loader;
        const LoadedPicture p = loader.load(QStringLiteral(MILFOLIO_FIXTURES "/") + name, 0);
        QVERIFY2(p.ok(), qPrintable(p.error));
        CheckRedBlue(p.picture.image);
    }

    // Each bad picture gives a message naming the problem and leaves the slot's old picture.
    void badPictureKeepsSlot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written to `name` in a temporary folder
        QTest::addColumn<QString>("kind");     // how the file is made
        QTest::addColumn<QString>("message");  // part of the message
        const QString dmg = QStringLiteral("壊れているか途中で切れています");
        const QString big = QStringLiteral("画像が大きすぎます");
        QTest::newRow("empty jpeg") << "e.jpg" << QByteArray() << "file" << "JPEG ファイルが空です";
        QTest::newRow("empty bmp") << "e.bmp" << QByteArray() << "file" << "画像ファイルを読み込めません";
        QTest::newRow("truncated") << "t.jpg" << ReadFixture("truncated.jpg") << "file" << dmg;
        QTest::newRow("cut after header") << "h.jpg" << ReadFixture("landscape600x400.jpg").left(700) << "file"
                                          << dmg;
        QTest::newRow("damaged scan") << "d.jpg" << DamagedJpeg() << "file" << dmg;
        QTest::newRow("12-bit") << "p.jpg" << ReadFixture("precision12.jpg") << "file"
                                << "12 ビットの JPEG には対応していません";
        QTest::newRow("jpeg 65535 wide, data for less") << "w.jpg" << JpegClaiming(65535, 10) << "file" << QString();
        QTest::newRow("jpeg 300 MP") << "m.jpg" << JpegClaiming(20000, 15000) << "file" << big;
        QTest::newRow("bmp lying 70000 wide") << "w.bmp" << BmpClaiming(70000, 10) << "file" << big;
        // Qt's bitmap reader gives no size for these; its own allocation limit refuses them
        // before the pixels are allocated.
        QTest::newRow("bmp lying 300 MP") << "m.bmp" << BmpClaiming(20000, 15000) << "file"
                                          << "画像ファイルを読み込めません";
        QTest::newRow("bmp lying top-down") << "t.bmp" << BmpClaiming(20000, -15000) << "file"
                                            << "画像ファイルを読み込めません";
        QTest::newRow("bmp lying zero") << "z.bmp" << BmpClaiming(0, 0) << "file" << "画像ファイルを読み込めません";
        QTest::newRow("png 70000 high") << "h.png" << PngClaiming(10, 70000) << "file" << big;
        QTest::newRow("png 300 MP") << "m.png" << PngClaiming(20000, 15000) << "file" << big;
        QTest::newRow("folder") << "dir.jpg" << QByteArray() << "folder" << "フォルダです";
        QTest::newRow("missing") << "gone.jpg" << QByteArray() << "missing" << "を開けません";
        QTest::newRow("pipe") << "fifo.jpg" << QByteArray() << "fifo" << "画像ファイルではありません";
        QTest::newRow("device link") << "zero.jpg" << QByteArray() << "devzero" << "画像ファイルではありません";
    }
    void badPictureKeepsSlot()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (kind == QLatin1String("file"))
            QVERIFY(WriteFile(path, bytes));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(name));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("devzero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));

        const FilePictureLoader loader;
        PageModel model(3, loader);
        const QString good = QStringLiteral(MILFOLIO_FIXTURES "/portrait400x600.jpg");
        QCOMPARE(model.loadPictureIntoSlot(good, 0).status, LoadOutcome::Loaded);
        const QImage before = model.Pictures[0].image;

        const LoadOutcome out = model.loadPictureIntoSlot(path, 0);
        QCOMPARE(out.status, LoadOutcome::Failed);
        QVERIFY(out.error.contains(path));
        if (message.isEmpty()) // the 65535 px case: too big or broken, but refused either way
            QVERIFY(!out.error.isEmpty());
        else
            QVERIFY2(out.error.contains(message), qPrintable(out.error));
        QCOMPARE(model.Slots[0].FileName, good);
        QCOMPARE(model.Pictures[0].image, before);
        QVERIFY(model.Slots[1].FileName.isEmpty());
    }

    // Whatever a layout file holds, opening it (with or without contents, at another page
    // width) gives a sound page, and the page saves and opens again to the same page.
    void anyLayoutOpens_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QRandomGenerator random(20240601);
        QByteArray garbage(1 << 16, '\0');
        for (char &c : garbage)
            c = char(random.bounded(256));
        QByteArray lineGarbage; // garbage that looks like sections and keys
        for (int i = 0; i < 3000; ++i) {
            const char *pieces[] = {"[index", "[cmnt", "]\r\n", "=", "left", "width", "text", "\"",
                                    "-", "99999999999", "$FFFFFFFF", "\n", "\xFF\x81", "name", "0x8"};
            lineGarbage += pieces[random.bounded(15)];
            if (random.bounded(4) == 0)
                lineGarbage += QByteArray::number(random.bounded(30));
        }
        // UTF-8 behind a byte-order mark, so the Japanese section names can be written here.
        const QByteArray geometry = "\xEF\xBB\xBF[画面]\r\nwidth=%W\r\n[view]\r\nkara=1\r\ntitl=1\r\nwaku=1\r\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary garbage") << garbage;
        QTest::newRow("section garbage") << lineGarbage;
        QTest::newRow("2047-byte values") << EveryKey(QByteArray(2047, '7'));
        QTest::newRow("3000-byte text values") << EveryKey(QByteArray(3000, 'x'));
        QTest::newRow("multibyte values") << EveryKey(QByteArray(1500, '\x82').replace(1, 1, "\xA0"));
        QTest::newRow("int min geometry") << EveryKey("-2147483648");
        QTest::newRow("int max geometry") << EveryKey("2147483647");
        QTest::newRow("hex geometry") << EveryKey("$80000000");
        QTest::newRow("huge page ratio") << QByteArray(geometry).replace("%W", "1") + EveryKey("999999");
        QTest::newRow("tiny page ratio") << QByteArray(geometry).replace("%W", "2147483647") + EveryKey("-999999");
        QTest::newRow("negative page") << QByteArray(geometry).replace("%W", "-630") + EveryKey("-5");
        QTest::newRow("quotes and line breaks in paths")
            << QByteArray("\xEF\xBB\xBF[レイアウト]\r\nfile=\"/a\"b\r\n[index0]\r\nname=\"\r\ntitle='\r\n[index1]\r\n"
                          "name=/tmp/a\rb.jpg\r\nname=\"/tmp/\"q\".jpg\"\r\n[index2]\r\nname=/tmp/x\nb.jpg\r\n"
                          "[cmnt0]\r\ntext=a-mfcrlf--mfcrlf-\r\n[cmnt1]\r\ntext=-mfcrlf-\r\n");
        QTest::newRow("font extremes") << QByteArray("\xEF\xBB\xBF[フォント]\r\nSize=-2147483648\r\n"
                                                     "Fontsize_at_fontset=2147483647\r\nWidth_at_fontset=1\r\n"
                                                     "CharSet=-1\r\nColor=$FFFFFFFF\r\n改行量=2147483647\r\n"
                                                     "[cmnt0]\r\ntext=a-mfcrlf-b\r\n");
    }
    void anyLayoutOpens()
    {
        QFETCH(QByteArray, bytes);
        const FilePictureLoader loader;
        for (const int ppm : {2, 5}) {
            for (const bool withContents : {false, true}) {
                PageModel model(ppm, loader);
                const LayoutReader reader(IniFile::fromBytes(bytes));
                reader.applyPage(model, withContents, QStringLiteral("/nowhere/layout.ini"),
                                 [](const QString &) { return false; });
                reader.applyComments(model, withContents);
                model.redraw();
                CheckPage(model);
                if (QTest::currentTestFailed())
                    return;

                // Saved and opened again, the page is the same page.
                IniFile saved;
                LayoutWriter::write(saved, model, withContents, QStringLiteral("/nowhere/layout.ini"));
                PageModel again(ppm, loader);
                const LayoutReader back(IniFile::fromBytes(saved.toBytes()));
                back.applyPage(again, withContents, QStringLiteral("/nowhere/layout.ini"),
                               [](const QString &) { return false; });
                back.applyComments(again, withContents);
                again.redraw();
                for (int i = 0; i < kSlotCount; ++i) {
                    QCOMPARE(again.Frames[i].Left, model.Frames[i].Left);
                    QCOMPARE(again.Frames[i].Top, model.Frames[i].Top);
                    QCOMPARE(again.Frames[i].Width, model.Frames[i].Width);
                    QCOMPARE(again.Frames[i].Height, model.Frames[i].Height);
                    QCOMPARE(again.Frames[i].Visible, model.Frames[i].Visible);
                }
                for (int n = 0; n < kCommentCount; ++n) {
                    QCOMPARE(again.Comments[n].Text, model.Comments[n].Text);
                    QCOMPARE(again.Comments[n].Left, model.Comments[n].Left);
                    QCOMPARE(again.Comments[n].Top, model.Comments[n].Top);
                }
                QCOMPARE(again.Options.showEmptyFrames, model.Options.showEmptyFrames);
                QCOMPARE(again.LineSpacingMm, model.LineSpacingMm);
            }
        }
    }

    // A 50 MB file (lines, keys and sections by the million) opens in one pass over the file.
    void fiftyMegabyteLayoutOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.ini"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray chunk;
            for (int i = 0; i < 20000; ++i)
                chunk += "[s" + QByteArray::number(i % 997) + "]\r\nkey" + QByteArray::number(i) + "=v\r\n";
            chunk += "[index3]\r\nleft=10\r\n";
            while (f.size() < 50LL * 1000 * 1000)
                QVERIFY(f.write(chunk) == chunk.size());
        }
        const FilePictureLoader loader;
        PageModel model(3, loader);
        const LayoutReader reader = LayoutReader::fromFile(path);
        reader.applyPage(model, true, path, [](const QString &) { return false; });
        reader.applyComments(model, true);
        model.redraw();
        CheckPage(model);
        // The first [index3] counts.
        QCOMPARE(model.Frames[3].Left, 10);
    }

    // A save that fails half-way leaves the old layout file exactly as it was.
    void failedSaveKeepsOldFile_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("disk full half-way") << 0;
        QTest::newRow("write error at once") << 1;
        QTest::newRow("folder removed") << 2;
    }
    void failedSaveKeepsOldFile()
    {
        QFETCH(int, fault);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("layouts"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/page.ini");
        const QByteArray old = ReadFixture(QStringLiteral("layout/contents.ini"));
        QVERIFY(WriteFile(path, old));

        const FilePictureLoader loader;
        PageModel model(3, loader);
        model.Comments[0].Text = QStringLiteral("新しい");
        LayoutWriter::WriteBytes writer = [fault](QIODevice &file, const QByteArray &bytes) -> qint64 {
            if (fault == 1)
                return -1;
            // Half the bytes reach the disk, then it is full.
            const qint64 half = file.write(bytes.left(bytes.size() / 2));
            return half < 0 ? -1 : half;
        };
        if (fault == 2) {
            QVERIFY(QDir(folder).removeRecursively());
            writer = {};
        }
        const QString message = LayoutWriter::save(path, model, true, writer);
        QCOMPARE(message, path + QStringLiteral(" に書き込めません"));
        if (fault == 2) {
            QVERIFY(!QFileInfo::exists(folder));
            return;
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        // No half-written temporary file is left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("page.ini")});
    }

    void hugeLineSpacingKeepsLinesOffPage_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("anchor");
        // 715827883 mm is 2^31 + 1 page pixels at 3 pixels per mm: wrapped, it would land above.
        QTest::newRow("2^31 + 1 pixels, top") << 715827883 << int(AnchorTop | AnchorLeft);
        QTest::newRow("2^31 + 1 pixels, bottom") << 715827883 << int(AnchorBottom | AnchorLeft);
        QTest::newRow("largest, top") << INT_MAX << int(AnchorTop | AnchorLeft);
        QTest::newRow("largest, bottom") << INT_MAX << int(AnchorBottom);
        QTest::newRow("a million, top") << 1000000 << int(AnchorTop);
    }
    // The line-spacing command takes any whole number up to 2^31 - 1 mm; the lines after the
    // first then lie beyond the page in their direction, never wrapped back onto it.
    void hugeLineSpacingKeepsLinesOffPage()
    {
        QFETCH(int, spacing);
        QFETCH(int, anchor);
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.LineSpacingMm = spacing;
        model.Comments[0] = Comment{anchor, 300, 400, 0, 0, QStringLiteral("a\r\nb\r\nc")};
        model.redraw();
        const Comment placed = model.Comments[0];
        const bool down = anchor & AnchorTop;
        int previous = placed.Top;
        for (int j = 1; j < 3; ++j) {
            Comment line = placed;
            const int k = down ? j : 2 - j; // moving away from the defining line
            PlaceCommentLine(line, 3, k, model.placementContext());
            if (down) {
                QVERIFY2(line.Top > model.pageHeight() && line.Top >= previous, qPrintable(QString::number(line.Top)));
            } else {
                QVERIFY2(line.Top + line.Height < 0 && line.Top <= previous, qPrintable(QString::number(line.Top)));
            }
            previous = line.Top;
        }
    }

    void lineSpacingTravels_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::newRow("1") << 1;
        QTest::newRow("10001") << 10001;
        QTest::newRow("largest") << INT_MAX;
    }
    // Whatever the line-spacing command accepted comes back from the layout file unchanged.
    void lineSpacingTravels()
    {
        QFETCH(int, spacing);
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.LineSpacingMm = spacing;
        model.redraw();
        IniFile saved;
        LayoutWriter::write(saved, model, false, QStringLiteral("/nowhere/layout.ini"));
        PageModel again(3, loader);
        const LayoutReader back(IniFile::fromBytes(saved.toBytes()));
        back.applyPage(again, false, QStringLiteral("/nowhere/layout.ini"), [](const QString &) { return false; });
        QCOMPARE(again.LineSpacingMm, spacing);
    }

    void textsTravelExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("blanks at both ends") << "  題名  ";
        QTest::newRow("tab at the end") << "a\t";
        QTest::newRow("in quotation marks") << "\"quoted\"";
        QTest::newRow("in single quotes") << "'x'";
        QTest::newRow("already quoted twice") << "\"\"x\"\"";
        QTest::newRow("one quotation mark") << "\"";
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("lines with blank ends") << " a \r\n b ";
    }
    // Titles and comment texts come back from the layout file as they were typed; a comment of
    // blanks only no longer ends the comments read back, losing the ones after it.
    void textsTravelExactly()
    {
        QFETCH(QString, text);
        FilePictureLoader loader;
        PageModel model(3, loader);
        const QString picture = QStringLiteral(MILFOLIO_FIXTURES "/landscape600x400.jpg");
        QCOMPARE(model.loadPictureIntoSlot(picture, 0).status, LoadOutcome::Loaded);
        model.Slots[0].Title = QString(text).remove(QStringLiteral("\r\n"));
        model.Comments[0] = Comment{AnchorTop | AnchorLeft, 100, 100, 0, 0, text};
        model.Comments[1] = Comment{AnchorTop | AnchorLeft, 100, 300, 0, 0, QStringLiteral("after")};
        model.redraw();
        IniFile saved;
        LayoutWriter::write(saved, model, true, QStringLiteral("/nowhere/layout.ini"));
        PageModel again(3, loader);
        const LayoutReader back(IniFile::fromBytes(saved.toBytes()));
        back.applyPage(again, true, QStringLiteral("/nowhere/layout.ini"), [](const QString &) { return true; });
        back.applyComments(again, true);
        QCOMPARE(again.Slots[0].Title, model.Slots[0].Title);
        QCOMPARE(again.Comments[0].Text, text);
        QCOMPARE(again.Comments[1].Text, QStringLiteral("after"));
    }
};

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
