// Layout files: the bytes written for a page, reading them back at the same and at another
// page scale, defaults, files of other writers, and writes that the system refuses.
#include "files/systempath.h"
#include "layoutfile/inifile.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"

#include "fixtures.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <numeric>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace milfolio;

namespace {

// Drives saving and loading of layouts from end to end. A PageModel is filled in memory and
// written by LayoutWriter, either into an IniFile whose bytes are inspected or to a file on disk;
// LayoutReader then puts the result into another PageModel, applyPage for fonts, options, frames
// and pictures, applyComments for the comments. Golden files pin the exact bytes, while the round
// trips check what survives, also between page scales. The rest covers damaged input, missing
// pictures, and saves that must fail without harming what is on disk.
QByteArray Golden(const char *name)
{
    QFile f(QStringLiteral(MILFOLIO_FIXTURES "/layout/") + QString::fromUtf8(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Serialises a page without touching the disk. The path is handed on only as the layout's own
// location to be recorded; nothing is opened or created there.
QByteArray Written(const PageModel &model, bool withContents, const QString &path)
{
    IniFile ini;
    LayoutWriter::write(ini, model, withContents, path);
    return ini.toBytes();
}

// A write that takes fewer bytes than given counts as failure, so a test does not go on with half
// a file.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole comment at index n, its size included, because no drawing takes place here
// that would measure the text.
void SetComment(PageModel &m, int n, int anchor, int left, int top, int width, int height, const QString &text)
{
    m.Comments[n] = Comment{anchor, left, top, width, height, text};
}

// The pages the golden files were made from (comment sizes set as drawing would measure them).
void BarePage(PageModel &m)
{
    // Each slot gets its own numbers, so a swapped slot or field shows up: slot 3 has left 30, top
    // 60, width 103 and height 78.
    for (int i = 0; i < kSlotCount; ++i)
        m.setFrameGeometry(i, 10 * i, 20 * i, 100 + i, 75 + i);
    m.Slots[5].FileName = QStringLiteral("/p/x.jpg");
    m.Slots[5].Title = QStringLiteral("x.jpg");
    // The anchor, position and size are checked again by bareLayoutKeepsPicturesAndTexts, which
    // reads the golden file of this page. Changing them here means changing that file and that
    // test too.
    SetComment(m, 0, 3, 40, 50, 60, 12, QStringLiteral("最初"));
    SetComment(m, 1, 10, 100, 800, 90, 24, QStringLiteral("二つ目\r\n二行目"));
}

void ContentsPage(PageModel &m)
{
    m.Font = PageFont{QStringLiteral("ＭＳ 明朝"), 128, 0x0000FF, 1, 12, StyleBold | StyleItalic};
    // Two sizes are set on purpose: 12 is the size on this page, 9 the one that belongs to a page
    // 630 wide. At 840 wide they agree, since 840 * 9 / 630 = 12.
    m.FontsizeAtFontset = 9;
    m.WidthAtFontset = 630;
    m.LineSpacingMm = 7;
    m.Options = ViewOptions{true, false, false, true, false, true, true, true};
    m.setFrameGeometry(0, 54, 87, 120, 90);
    m.setFrameGeometry(5, 300, 400, 160, 120);
    // The folder name holds the full-width tilde, so this path also exercises the CP932 mapping on
    // its way into the file and back.
    m.Slots[0].FileName = QStringLiteral("/home/u/写真～/img/a.jpg");
    m.Slots[0].Title = QStringLiteral("海～山");
    // A path with backslashes is kept among those with slashes; on reading, its last part must
    // still be found as b.jpg.
    m.Slots[5].FileName = QStringLiteral("C:\\Photos\\b.jpg");
    m.Slots[5].Title = QStringLiteral("b.jpg");
    SetComment(m, 0, 17, 300, 20, 48, 12, QStringLiteral("タイトル"));
}

void MultilinePage(PageModel &m)
{
    // This colour has no name, so the file has to carry it as a hex number.
    m.Font.color = 0x00030201;
    m.Font.size = 10;
    m.FontsizeAtFontset = 10;
    m.Options.arrangeTwentyFour = false;
    SetComment(m, 0, 9, 10, 20, 30, 40, QStringLiteral("a\r\nb\r\nc"));
    // The second byte of the first character is a backslash in CP932 and stands directly before
    // the line break, where a byte-wise treatment of the text would go wrong.
    SetComment(m, 1, 2, 5, 6, 7, 8, QStringLiteral("表\r\n示"));
}

// Answers no for each path, so which pictures are reported missing does not depend on the disk of
// the machine running the tests.
const PathExists kNothingExists = [](const QString &) { return false; };

} // namespace

class TestLayoutFile : public QObject {
    Q_OBJECT
private:
    // Shared by the pages of all tests. As a field it outlives each PageModel, which is local to a
    // test function.
    FilePictureLoader m_loader;

private slots:
    void writesTheGoldenBytes_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::newRow("bare") << "bare.ini";
        QTest::newRow("contents") << "contents.ini";
        QTest::newRow("multiline") << "multiline.ini";
    }
    void writesTheGoldenBytes()
    {
        QFETCH(QString, golden);
        QByteArray bytes;
        // The row name picks the page, its scale and whether contents are written. The three must
        // match those the golden file was made with, or the bytes differ for a reason that has
        // nothing to do with the writer.
        if (golden == QLatin1String("bare.ini")) {
            PageModel m(3, m_loader);
            BarePage(m);
            bytes = Written(m, false, QStringLiteral("/ignored.ini"));
        } else if (golden == QLatin1String("contents.ini")) {
            PageModel m(4, m_loader);
            ContentsPage(m);
            bytes = Written(m, true, QStringLiteral("/home/u/写真～/2005/layout.ini"));
        } else {
            PageModel m(3, m_loader);
            MultilinePage(m);
            bytes = Written(m, true, QStringLiteral("/tmp/m.ini"));
        }
        // Whole files are compared, so key order, line ends, encoding and number formats are all
        // fixed. A golden file that cannot be opened reads as empty and fails here as well.
        QCOMPARE(bytes, Golden(golden.toUtf8().constData()));
    }

    void readsAGoldenFileWithContents()
    {
        // The contents layout was written at 4 px/mm; read at 4 nothing is rescaled.
        PageModel m(4, m_loader);
        const LayoutReader reader(IniFile::fromBytes(Golden("contents.ini")));
        QCOMPARE(reader.storedLayoutPath(), QStringLiteral("/home/u/写真～/2005/layout.ini"));
        // The width of an A4 page in pixels: 210 mm at 4 px/mm.
        QCOMPARE(reader.storedPageWidth(), 840);
        // The layout is opened from another place than the one stored in it, and no path exists,
        // so both pictures must end up in the list instead of stopping the read.
        const QStringList missing = reader.applyPage(m, true, QStringLiteral("/x/layout.ini"), kNothingExists).names;
        reader.applyComments(m, true);
        QCOMPARE(missing, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
        // The size is not read directly but worked out from the stored pair and the page's width:
        // 840 * 9 / 630 = 12. The style 3 is bold and italic together.
        QCOMPARE(m.Font, (PageFont{QStringLiteral("ＭＳ 明朝"), 128, 0x0000FF, 1, 840 * 9 / 630, 3}));
        QCOMPARE(m.FontsizeAtFontset, 9);
        QCOMPARE(m.WidthAtFontset, 630);
        QCOMPARE(m.LineSpacingMm, 7);
        QCOMPARE(m.Options, (ViewOptions{true, false, false, true, false, true, true, true}));
        QCOMPARE(m.Frames[5].Left, 300);
        QCOMPARE(m.Frames[5].Height, 120);
        QCOMPARE(m.Comments[0], (Comment{17, 300, 20, 48, 12, QStringLiteral("タイトル")}));
        // The page had one comment, so the next one must stay unused.
        QVERIFY(!m.Comments[1].used());
    }

    void readsMultilineAndUnnamedColour()
    {
        PageModel m(3, m_loader);
        const LayoutReader reader(IniFile::fromBytes(Golden("multiline.ini")));
        reader.applyPage(m, true, QStringLiteral("/tmp/m.ini"), kNothingExists);
        reader.applyComments(m, true);
        QCOMPARE(m.Font.color, ColorValue(0x00030201));
        QCOMPARE(m.Comments[0].Text, QStringLiteral("a\r\nb\r\nc"));
        QCOMPARE(m.Comments[1].Text, QStringLiteral("表\r\n示"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("savedAt");
        QTest::addColumn<int>("openedAt");
        QTest::newRow("same scale") << 3 << 3;
        QTest::newRow("4 px/mm opened at 3") << 4 << 3;
        QTest::newRow("3 px/mm opened at 4") << 3 << 4;
    }
    void roundTrip()
    {
        QFETCH(int, savedAt);
        QFETCH(int, openedAt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("round.ini"));
        // A real picture is used because the page is opened below with FileSystemPathExists, which
        // looks at the disk.
        const QString picture = Fixture("landscape600x400.jpg");

        PageModel saved(savedAt, m_loader);
        QCOMPARE(saved.loadPictureIntoSlot(picture, 2).status, LoadOutcome::Loaded);
        // An INI value loses its outer blanks on reading unless they are protected, so this title
        // checks that the writer and the reader agree on how to keep them.
        saved.Slots[2].Title = QStringLiteral("  題名  ");
        // The live size 12 differs from the reference size 10. The opened page must derive its
        // size from the reference pair, so a writer or reader that used the 12 would be noticed.
        saved.Font.size = 12;
        saved.FontsizeAtFontset = 10;
        saved.WidthAtFontset = 630;
        saved.Font.color = clWindowText;
        saved.Options = ViewOptions{false, false, true, false, true, false, true, false};
        for (int i = 0; i < kSlotCount; ++i)
            saved.setFrameGeometry(i, 8 * i + 4, 12 * i + 7, 120, 90);
        // The two comments have different anchors, so scaling has to respect the corner or edge
        // each one is tied to and cannot treat both alike.
        SetComment(saved, 0, AnchorTop | AnchorLeft, 100, 200, 60, 20, QStringLiteral("一行目\r\n二行目"));
        SetComment(saved, 1, AnchorBottom, 100, 200, 60, 20, QStringLiteral("b"));
        // An empty string from save means success; otherwise it holds the message to show.
        QCOMPARE(LayoutWriter::save(path, saved, true), QString());

        PageModel opened(openedAt, m_loader);
        const LayoutReader reader = LayoutReader::fromFile(path);
        QVERIFY(reader.applyPage(opened, true, path, FileSystemPathExists).empty());
        reader.applyComments(opened, true);

        // The ratio of the page widths: from 4 to 3 px/mm it is 630 / 840 = 0.75, from 3 to 4 it
        // is 840 / 630, about 1.333.
        const float ratio = static_cast<float>(double(210 * openedAt) / (210 * savedAt));
        // The expected page starts from the saved frames and comments and is scaled by the model's
        // own functions. This shows that the reader scales as the model does; the fixed numbers
        // further down pin the arithmetic itself.
        PageModel expected(openedAt, m_loader);
        expected.Frames = saved.Frames;
        expected.Comments = saved.Comments;
        for (int i = 0; i < kSlotCount; ++i) {
            // At equal scale nothing may be rescaled, so the saved numbers must come back exactly.
            if (savedAt != openedAt) {
                expected.scaleFrame(i, ratio);
                expected.scaleComment(i, ratio);
            }
            QCOMPARE(opened.Frames[i].Left, expected.Frames[i].Left);
            QCOMPARE(opened.Frames[i].Top, expected.Frames[i].Top);
            QCOMPARE(opened.Frames[i].Width, expected.Frames[i].Width);
            QCOMPARE(opened.Frames[i].Height, expected.Frames[i].Height);
        }
        QCOMPARE(opened.Comments[0], expected.Comments[0]);
        QCOMPARE(opened.Comments[1], expected.Comments[1]);
        if (savedAt == 4 && openedAt == 3) {
            // 0.75: the comment anchored top-left at 100, 200 moves to 75, 150.
            QCOMPARE(opened.Comments[0].Left, 75);
            QCOMPARE(opened.Comments[0].Top, 150);
            QCOMPARE(opened.Frames[1].Left, 9); // 12 * 0.75
        }
        QCOMPARE(opened.Slots[2].FileName, picture);
        QCOMPARE(opened.Slots[2].Title, QStringLiteral("  題名  ")); // blanks at either end kept
        QVERIFY(!opened.Pictures[2].isNull());
        QCOMPARE(opened.Font.color, clWindowText);
        // Integer division drops the fraction: at 4 px/mm 840 * 10 / 630 gives 13, at 3 px/mm 630
        // * 10 / 630 gives 10.
        QCOMPARE(opened.Font.size, 210 * openedAt * 10 / 630);
        QCOMPARE(opened.Options, saved.Options);
    }

    void emptyFileReadsAsBareLayout()
    {
        PageModel m(3, m_loader);
        // The page is filled with other values first, so the zeros and defaults checked below must
        // have been set by the reader and cannot be what a new page holds.
        for (int i = 0; i < kSlotCount; ++i)
            m.setFrameGeometry(i, 5, 6, 7, 8);
        SetComment(m, 0, 1, 2, 3, 4, 5, QStringLiteral("kept"));
        // A file that does not exist yields a reader without any keys, and no error; each value
        // then falls back to its default.
        const LayoutReader reader = LayoutReader::fromFile(QStringLiteral("/nonexistent/none.ini"));
        QCOMPARE(reader.storedLayoutPath(), QString());
        // Without a stored width the page counts as 630 wide, which is 210 mm at 3 px/mm, so
        // frames on this page would not be rescaled.
        QCOMPARE(reader.storedPageWidth(), 630);
        reader.applyPage(m, false, QStringLiteral("/nonexistent/none.ini"), kNothingExists);
        reader.applyComments(m, false);
        QCOMPARE(m.Font, PageFont());
        QCOMPARE(m.LineSpacingMm, 5);
        // Photo orientation stays on and portrait fitting is off for files without the keys.
        QCOMPARE(m.Options, (ViewOptions{false, false, false, false, false, false, false, false, true, false}));
        // Frames follow the file even where it says nothing: the old 5, 6, 7, 8 are replaced by 0.
        for (int i = 0; i < kSlotCount; ++i) {
            QCOMPARE(m.Frames[i].Left, 0);
            QCOMPARE(m.Frames[i].Height, 0);
        }
        // Comments behave differently from frames: one that the file does not mention keeps its
        // place, size and text.
        QCOMPARE(m.Comments[0], (Comment{1, 2, 3, 4, 5, QStringLiteral("kept")}));
    }

    void unusableValuesTakeDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<quint32>("color");
        QTest::addColumn<int>("frameLeft");
        // The header is the font section in CP932 bytes, written out so that the rows do not
        // depend on the encoding of this source.
        const QByteArray font = "[\x83\x74\x83\x48\x83\x93\x83\x67]\r\nFontsize_at_fontset=10\r\n";
        // A width of 0 cannot serve as a divisor for the scale. It is treated as if absent, so the
        // frame stays at 100; the negative width in the next row gives the same.
        QTest::newRow("page width 0") << QByteArray("[\x89\xE6\x96\xCA]\r\nwidth=0\r\n[index0]\r\nleft=100\r\n")
                                      << 9 << 0x80000008u << 100;
        QTest::newRow("negative page width") << QByteArray("[\x89\xE6\x96\xCA]\r\nwidth=-630\r\n[index0]\r\nleft=100\r\n")
                                             << 9 << 0x80000008u << 100;
        // The reference width has the same problem as a divisor. With 630 in its place the size is
        // 630 * 10 / 630 = 10.
        QTest::newRow("width at fontset 0") << font + "Width_at_fontset=0\r\n" << 10 << 0x80000008u << 0;
        // A width of 1 is usable but gives 630 * 10 / 1 = 6300, so the font size is held at its
        // upper limit of 2000.
        QTest::newRow("tiny width at fontset") << font + "Width_at_fontset=1\r\n" << 2000 << 0x80000008u << 0;
        QTest::newRow("colour no colour") << font + "Color=bluish\r\n" << 10 << 0x80000008u << 0;
        // A plain decimal number is a valid colour: 255 is 0xFF, red.
        QTest::newRow("colour as number") << font + "Color=255\r\n" << 10 << 0xFFu << 0;
        // Width 1 against 630 asks for a factor of 630 on the largest int, which would overflow;
        // the position is held at 1000000.
        QTest::newRow("huge geometry at another scale")
            << QByteArray("[\x89\xE6\x96\xCA]\r\nwidth=1\r\n[index0]\r\nleft=2147483647\r\n") << 9 << 0x80000008u
            << 1000000;
    }
    void unusableValuesTakeDefaults()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, fontSize);
        QFETCH(quint32, color);
        QFETCH(int, frameLeft);
        PageModel m(3, m_loader);
        const LayoutReader reader(IniFile::fromBytes(file));
        reader.applyPage(m, false, QString(), kNothingExists);
        QCOMPARE(m.Font.size, fontSize);
        QCOMPARE(m.Font.color, ColorValue(color));
        QCOMPARE(m.Frames[0].Left, frameLeft);
    }

    void bareLayoutKeepsPicturesAndTexts()
    {
        // Answer No / a bare file: geometry from the file, texts kept or placeholders.
        PageModel m(3, m_loader);
        QCOMPARE(m.loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        // The comment has a text but no place or size, so any geometry found later must come from
        // the file.
        SetComment(m, 0, 0, 0, 0, 0, 0, QStringLiteral("mine"));
        const LayoutReader reader(IniFile::fromBytes(Golden("bare.ini")));
        // Nothing is opened when contents are not asked for, so no picture can be reported as
        // failed and the one already loaded stays.
        QVERIFY(reader.applyPage(m, false, QString(), kNothingExists).empty());
        reader.applyComments(m, false);
        QCOMPARE(m.Slots[0].FileName, Fixture("portrait400x600.jpg"));
        QCOMPARE(m.Frames[3].Left, 30);
        QCOMPARE(m.Frames[3].Width, 103);
        // Place, size and anchor come from the file, while the text is the one the page already
        // had.
        QCOMPARE(m.Comments[0], (Comment{3, 40, 50, 60, 12, QStringLiteral("mine")}));
        // The page had no text here, so the comment receives a placeholder. Its number counts from
        // one: index 1 is shown as 2.
        QCOMPARE(m.Comments[1], (Comment{10, 100, 800, 90, 24, QStringLiteral("コメント2")}));
        // The file describes two comments, and a placeholder is not made for a third.
        QVERIFY(!m.Comments[2].used());
    }

    void orientationOptionTravels()
    {
        // Stored 32 x 64 with orientation 6: upright it is 64 x 32.
        PageModel m(3, m_loader);
        QCOMPARE(m.loadPictureIntoSlot(Fixture("orient6.jpg"), 0).status, LoadOutcome::Loaded);
        // Aspect is height over width: upright the picture is 64 wide and 32 high, 32 / 64 = 0.5.
        // As stored it is 32 by 64, which gives 2.
        QCOMPARE(m.Slots[0].Aspect, 0.5f);
        m.Options.upright = false;
        const QByteArray bytes = Written(m, false, QString());
        // Checks where the keys stand as well as their values. The order begins with 1 because
        // loading the picture raised slot 0 to the top, and the list runs from the lowest slot
        // upwards.
        QVERIFY(bytes.contains("\r\n1_mm=0\r\nexif=0\r\nfit=1\r\norder=1,2,"));

        PageModel other(3, m_loader);
        QCOMPARE(other.loadPictureIntoSlot(Fixture("orient6.jpg"), 0).status, LoadOutcome::Loaded);
        // The option changes from on to off while a picture is loaded. Setting the flag is not
        // enough; the picture has to be decoded again, which the changed aspect below proves.
        LayoutReader(IniFile::fromBytes(bytes)).applyPage(other, false, QString(), kNothingExists);
        QVERIFY(!other.Options.upright);
        QCOMPARE(other.Slots[0].Aspect, 2.0f); // decoded again as stored

        // A file of the Windows original has no such key: correction is on.
        QByteArray original = bytes;
        // Removing the key altogether tests a case that differs from a stored 0: absence must
        // switch the correction back on, and the picture must follow once more.
        original.replace("exif=0\r\n", "");
        LayoutReader(IniFile::fromBytes(original)).applyPage(other, false, QString(), kNothingExists);
        QVERIFY(other.Options.upright);
        QCOMPARE(other.Slots[0].Aspect, 0.5f);
    }

    void fitAndStackingOrderTravel_data()
    {
        QTest::addColumn<QByteArray>("order"); // the stored value; empty: no key
        QTest::addColumn<QByteArray>("fit");
        QTest::addColumn<bool>("restored");   // the saved order comes back (else slot order)
        QTest::addColumn<bool>("fitOn");
        // An asterisk leaves the written order line as it is; any other value replaces that line
        // before the file is opened.
        QTest::newRow("as saved") << QByteArray("*") << QByteArray("1") << true << true;
        QTest::newRow("fit off") << QByteArray("*") << QByteArray("0") << true << false;
        QTest::newRow("no keys (the original's files)") << QByteArray() << QByteArray() << false << false;
        QTest::newRow("blanks around numbers")
            << QByteArray(" 0, 1 ,3,4,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23, 2,5 ") << QByteArray("1") << true
            << true;
        // The count of 24 is right, but slot 0 appears twice and slot 1 is absent. A partly usable
        // order is dropped as a whole.
        QTest::newRow("a slot twice") << QByteArray("0,0,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23")
                                      << QByteArray("1") << false << true;
        QTest::newRow("too few") << QByteArray("1,0") << QByteArray("1") << false << true;
        // Slots run from 0 to 23, so 24 would point past the last one.
        QTest::newRow("beyond 23") << QByteArray("24,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23")
                                   << QByteArray("1") << false << true;
        QTest::newRow("no number") << QByteArray("top") << QByteArray("1") << false << true;
    }
    void fitAndStackingOrderTravel()
    {
        QFETCH(QByteArray, order);
        QFETCH(QByteArray, fit);
        QFETCH(bool, restored);
        QFETCH(bool, fitOn);
        // Saved with slot 5 on top of slot 2 and slot 0 lowest of all.
        PageModel saved(3, m_loader);
        std::vector<int> stack;
        // Slots 0, 2 and 5 are left out here and added below, 0 at the bottom and 2 and 5 at the
        // top, so the list still names each slot once, as setStackingOrder demands.
        for (int i : {1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23})
            stack.push_back(i);
        stack.insert(stack.begin(), 0);
        stack.push_back(2);
        stack.push_back(5);
        QVERIFY(saved.setStackingOrder(stack));
        // An empty fit also switches the option on here, since it is not "0". The line is written
        // and then cut out below, so the off expected after opening comes from the missing key.
        saved.Options.fitPortraits = fit != "0";
        QByteArray bytes = Written(saved, false, QString());
        QVERIFY(bytes.contains("\r\norder=0,1,3,4,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,2,5\r\n"));
        if (order != "*") {
            const int start = bytes.indexOf("order=");
            // The two extra bytes take in the CR LF, so that removing the key leaves no empty line
            // behind.
            const int end = bytes.indexOf("\r\n", start) + 2;
            bytes.replace(start, end - start, order.isEmpty() ? QByteArray() : "order=" + order + "\r\n");
        }
        if (fit.isEmpty())
            bytes.replace(saved.Options.fitPortraits ? "fit=1\r\n" : "fit=0\r\n", "");

        // Opened with its pictures: loading raises each one, the stored order wins after.
        PageModel opened(3, m_loader);
        // Starts from the reverse order, which is neither the saved order nor slot order. A reader
        // that left the page alone on a bad value would therefore fail the check.
        QVERIFY(opened.setStackingOrder({23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,
                                         1, 0}));
        LayoutReader(IniFile::fromBytes(bytes)).applyPage(opened, false, QString(), kNothingExists);
        std::vector<int> slotOrder(kSlotCount);
        std::iota(slotOrder.begin(), slotOrder.end(), 0);
        // A refused or missing order means slot order, 0 to 23, and not the order the page had
        // before opening.
        QCOMPARE(opened.stackingOrder(), restored ? stack : slotOrder);
        QCOMPARE(opened.Options.fitPortraits, fitOn);
    }

    // The paper is kept in [view] only when it is not A4: an A4 page saves byte for byte as
    // before (the golden files), any other comes back as saved; a value no paper has opens A4.
    void paperTravels_data()
    {
        QTest::addColumn<QString>("paper");  // saved; empty: a file with the given line
        QTest::addColumn<QByteArray>("line"); // the [view] line written or read; empty: none
        QTest::addColumn<QString>("opened"); // the paper's keyword after opening
        QTest::newRow("A4: no key") << "a4" << QByteArray() << "a4";
        QTest::newRow("L") << "L" << QByteArray("paper=L") << "L";
        // The paper may be given by its Japanese name but is stored under an ASCII keyword, so
        // saving it does not depend on the encoding of the file.
        QTest::newRow("はがき") << "はがき" << QByteArray("paper=hagaki") << "hagaki";
        QTest::newRow("letter") << "letter" << QByteArray("paper=letter") << "letter";
        QTest::newRow("W x H") << "100x200" << QByteArray("paper=100x200") << "100x200";
        QTest::newRow("read: unknown value") << "" << QByteArray("paper=A6") << "a4";
        QTest::newRow("read: empty value") << "" << QByteArray("paper=") << "a4";
        // Reading also accepts the Japanese name in CP932 and reduces it to the keyword.
        QTest::newRow("read: Japanese name") << "" << QByteArray("paper=L\x94\xbb") << "L"; // L判 in CP932
    }
    void paperTravels()
    {
        QFETCH(QString, paper);
        QFETCH(QByteArray, line);
        QFETCH(QString, opened);
        PageModel saved(3, m_loader);
        BarePage(saved);
        // The A4 bytes serve as the yardstick for the rows that save another paper.
        const QByteArray a4 = Written(saved, false, QString());
        QVERIFY(!a4.contains("paper="));
        QByteArray bytes = a4;
        if (!paper.isEmpty()) {
            // The optional is used without a check, so the paper column must hold names that
            // ParsePaper knows, or be empty.
            saved.Options.paper = *ParsePaper(paper);
            bytes = Written(saved, false, QString());
            if (line.isEmpty()) {
                QCOMPARE(bytes, a4);
            } else {
                // The paper line may stand directly after the cut key or at the very end of the
                // section, just before [index0]; both count as inside [view].
                QVERIFY2(bytes.contains("\r\ncut=0\r\n" + line + "\r\n") || bytes.contains("\r\n" + line + "\r\n[index0]"),
                         bytes.left(900).constData());
                // With its line taken out the file must equal the A4 one, so the paper influences
                // no other key.
                QByteArray without = bytes;
                without.replace(line + "\r\n", "");
                QCOMPARE(without, a4);
            }
        } else {
            // Rows without a saved paper insert their line by hand at the end of [view], which
            // lets them hold values the writer would not produce.
            bytes.replace("[index0]", line + "\r\n[index0]");
        }
        PageModel other(3, m_loader);
        // The page begins on a paper that none of the rows expects, so an A4 result must have been
        // set by reading and cannot be left over.
        other.Options.paper = *ParsePaper(QStringLiteral("KG"));
        LayoutReader(IniFile::fromBytes(bytes)).applyPage(other, false, QString(), kNothingExists);
        QCOMPARE(other.Options.paper.keyword, opened);

        // Saved again as A4 over the file: the old key says A4 now, not the paper it held.
        if (!line.isEmpty() && !paper.isEmpty()) {
            IniFile ini = IniFile::fromBytes(bytes);
            PageModel a4Page(3, m_loader);
            BarePage(a4Page);
            // Writes into the lines of the existing file. Leaving the key out, as for a fresh A4
            // file, would keep the earlier paper in force, so here the key has to be changed.
            LayoutWriter::write(ini, a4Page, false, QString());
            PageModel reopened(3, m_loader);
            reopened.Options.paper = *ParsePaper(QStringLiteral("KG"));
            LayoutReader(ini).applyPage(reopened, false, QString(), kNothingExists);
            QVERIFY(reopened.Options.paper.isA4());
        }
    }

    void refusedStackingOrders()
    {
        PageModel m(3, m_loader);
        const std::vector<int> before = m.stackingOrder();
        QVERIFY(!m.setStackingOrder({}));
        // The length is right, but the same slot stands in all places; counting the entries alone
        // would let this through.
        QVERIFY(!m.setStackingOrder(std::vector<int>(kSlotCount, 3)));
        // A refusal must come before any change, so the old order is still complete.
        QCOMPARE(m.stackingOrder(), before);
    }

    void commentsEndAtTheFirstEmptyText()
    {
        // Blanks alone trim to an empty text, which ends the reading of comments. The one in cmnt1
        // is therefore not taken although it has a text.
        const QByteArray file = "[cmnt0]\r\ntext=  \r\n[cmnt1]\r\ntext=later\r\n";
        PageModel m(3, m_loader);
        LayoutReader(IniFile::fromBytes(file)).applyComments(m, true);
        QVERIFY(!m.Comments[0].used());
        QVERIFY(!m.Comments[1].used());
    }

    void damagedPictureDoesNotStopTheLayout()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("l.ini"));
        PageModel saved(3, m_loader);
        // The names are set directly, since loading these files would fail and leave nothing to
        // save.
        saved.Slots[0].FileName = Fixture("garbage.jpg");
        saved.Slots[1].FileName = dir.filePath(QStringLiteral("gone.jpg"));
        QCOMPARE(saved.loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 2).status, LoadOutcome::Loaded);
        // The last slot and a comment are filled, so the checks at the end show that reading went
        // on after the pictures that failed.
        saved.setFrameGeometry(23, 1, 2, 3, 4);
        SetComment(saved, 0, 1, 2, 3, 4, 5, QStringLiteral("c"));
        QCOMPARE(LayoutWriter::save(layout, saved, true), QString());

        PageModel m(3, m_loader);
        const LayoutReader reader = LayoutReader::fromFile(layout);
        const PicturesNotLoaded notLoaded = reader.applyPage(m, true, layout, FileSystemPathExists);
        // names holds both failures in slot order; missing and unreadable divide the same pictures
        // by cause, one with names and the other with messages.
        QCOMPARE(notLoaded.names, (QStringList{QStringLiteral("garbage.jpg"), QStringLiteral("gone.jpg")}));
        // The picture that is there is no missing file: it says why it could not be read, in
        // the words opening it directly uses.
        QCOMPARE(notLoaded.missing, QStringList{QStringLiteral("gone.jpg")});
        // The same file is opened directly to obtain the message. Comparing with that result keeps
        // this test free of the exact wording.
        PageModel direct(3, m_loader);
        const LoadOutcome opened = direct.loadPictureIntoSlot(Fixture("garbage.jpg"), 0);
        QCOMPARE(opened.status, LoadOutcome::Failed);
        QVERIFY(opened.error.contains(Fixture("garbage.jpg")));
        QCOMPARE(notLoaded.unreadable, QStringList{opened.error});
        reader.applyComments(m, true);
        // A slot whose picture cannot be loaded is emptied and does not keep the name.
        QVERIFY(m.Slots[0].FileName.isEmpty());
        QCOMPARE(m.Slots[2].FileName, Fixture("landscape600x400.jpg"));
        QCOMPARE(m.Frames[23].Height, 4);
        QCOMPARE(m.Comments[0].Text, QStringLiteral("c"));
    }

    // A crash in the middle of a save leaves the save's temporary file beside the layout; the
    // next save of that layout that succeeds removes it, and nothing else.
    void aSaveRemovesLeftoversOfEarlierSaves_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("other");    // the file beside it
        QTest::addColumn<QString>("kind");     // file, folder, link
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("removed");
        // The pattern is the layout's full name, a dot and six letters or digits. The rows below
        // change one part of it at a time.
        QTest::newRow("temporary file of a save") << "page.ini" << "page.ini.aZ3kQx" << "file" << false << true;
        QTest::newRow("upper case and digits") << "page.ini" << "page.ini.QW12RT" << "file" << false << true;
        // Brackets, star and question mark are legal in file names. They must be compared as plain
        // characters, or the search for leftovers would miss this file or match others.
        QTest::newRow("wildcards in the name") << "[a]*?.ini" << "[a]*?.ini.Xy7abc" << "file" << false << true;
        // The leftover stays when the new save does not succeed; removal comes after success.
        QTest::newRow("the save failed") << "page.ini" << "page.ini.aZ3kQx" << "file" << true << false;
        // This ending also has six letters, so length and alphabet alone must not decide; a file
        // like this belongs to the user.
        QTest::newRow("a person's backup") << "page.ini" << "page.ini.backup" << "file" << false << false;
        QTest::newRow("five characters") << "page.ini" << "page.ini.aZ3kQ" << "file" << false << false;
        QTest::newRow("seven characters") << "page.ini" << "page.ini.aZ3kQxy" << "file" << false << false;
        QTest::newRow("not a letter or digit") << "page.ini" << "page.ini.aZ-kQx" << "file" << false << false;
        QTest::newRow("another layout's") << "page.ini" << "other.ini.aZ3kQx" << "file" << false << false;
        QTest::newRow("a name ending in the layout's") << "page.ini" << "mypage.ini.aZ3kQx" << "file" << false << false;
        QTest::newRow("other letter case") << "page.ini" << "Page.ini.aZ3kQx" << "file" << false << false;
        QTest::newRow("a folder") << "page.ini" << "page.ini.aZ3kQx" << "folder" << false << false;
        // The link bears a matching name but is not a regular file, so neither it nor the file it
        // points to may go.
        QTest::newRow("a link") << "page.ini" << "page.ini.aZ3kQx" << "link" << false << false;
    }
    void aSaveRemovesLeftoversOfEarlierSaves()
    {
        QFETCH(QString, layout);
        QFETCH(QString, other);
        QFETCH(QString, kind);
        QFETCH(bool, saveFails);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(layout);
        const QString beside = dir.filePath(other);
        // The link points to this file. Its text is checked at the end to show that it was neither
        // removed nor written through the link.
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("target")), "kept"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(beside));
        else if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("target")), beside));
        else
            QVERIFY(WriteFile(beside, "[レイアウト]\r\nfile=")); // cut short, as a crash leaves it
        PageModel m(3, m_loader);
        // Takes the place of the normal write step: it writes five bytes and reports five, so save
        // sees a count below the full size and has to treat it as failure.
        const auto shortWrite = [](QIODevice &file, const QByteArray &bytes) { return file.write(bytes.left(5)); };
        const QString failure = saveFails ? LayoutWriter::save(path, m, false, shortWrite) : LayoutWriter::save(path, m, false);
        QCOMPARE(failure.isEmpty(), !saveFails);
        // exists follows links, and the target is present, so the link row counts as existing as
        // long as the link itself is there.
        QCOMPARE(QFileInfo::exists(beside), !removed);
        QCOMPARE(QFileInfo(beside).isSymLink(), kind == QLatin1String("link"));
        QCOMPARE(ReadFile(dir.filePath(QStringLiteral("target"))), QByteArray("kept"));
    }

    void savingKeepsOtherSectionsAndKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.ini"));
        // The section and key are in upper case, so the writer must find them whatever their case;
        // otherwise it would add a second [view] with its own grid key.
        QVERIFY(WriteFile(path, "[mine]\r\na=1\r\n[VIEW]\r\nextra=2\r\nGRID=7\r\n"));
        PageModel m(3, m_loader);
        QCOMPARE(LayoutWriter::save(path, m, false), QString());
        const IniFile ini = IniFile::fromBytes(ReadFile(path));
        // Foreign sections and keys keep their place and spelling, and the known key changes in
        // its own line. Keys the old file lacked come after these five lines.
        QCOMPARE(ini.lines().mid(0, 5), (QStringList{"[mine]", "a=1", "[VIEW]", "extra=2", "GRID=1"}));
        QCOMPARE(ini.readInteger(QStringLiteral("view"), QStringLiteral("s_24"), -1), 1);
    }

    // A picture whose name holds a line break cannot be stored: the save with contents is
    // refused with a message naming it, and nothing is written; without contents it saves.
    void pictureNamesWithLineBreaksAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("LF") << "a\nb.jpg";
        QTest::newRow("CR") << "a\rb.jpg";
        QTest::newRow("CR LF") << "a\r\nb.jpg";
    }
    void pictureNamesWithLineBreaksAreRefused()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.ini"));
        PageModel m(3, m_loader);
        m.Slots[0].FileName = dir.filePath(QStringLiteral("plain.jpg"));
        // The offending name sits in a later slot behind a harmless one, so the check has to cover
        // more than the first picture.
        m.Slots[3].FileName = dir.filePath(name);
        const QString failure = LayoutWriter::save(path, m, true);
        QVERIFY(failure.contains(dir.filePath(name)));
        // The refusal comes before the file is created, so not even an empty layout remains.
        QVERIFY(!QFileInfo::exists(path));
        // Without contents the names are not stored, so the same page has nothing that would need
        // refusing.
        QCOMPARE(LayoutWriter::save(path, m, false), QString());
        QVERIFY(QFileInfo::exists(path));
    }

    // A picture named in CP932 bytes (unpacked from a Windows archive) is stored as its CP932
    // text: a CP932 layout holds the name's very bytes, as the Windows program wrote them, and
    // both it and a UTF-8 layout find the file again. A name in bytes that are neither UTF-8
    // nor CP932 has no text to store: the save is refused naming it, and nothing is written.
    void picturesNamedInCp932KeepTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("name");    // the picture's name as the system's bytes
        QTest::addColumn<QString>("comment");    // a comment on the page
        QTest::addColumn<QByteArray>("stored");  // the name's line in the file; empty: refused
        // The second byte of the second character is 0x5E, the ASCII caret, which is why it can be
        // typed as one. It has to pass through as half of a character.
        QTest::newRow("CP932 name") << QByteArray("\x8e\xca\x90^.jpg") << "" << QByteArray("name=\x8e\xca\x90^.jpg");
        // The Hangul comment forces the whole file to UTF-8, so the name is written as the text it
        // stands for and no longer as its CP932 bytes.
        QTest::newRow("CP932 name in a UTF-8 layout")
            << QByteArray("\x8e\xca\x90^.jpg") << "서울" << QByteArray("name=写真.jpg");
        QTest::newRow("stray byte") << QByteArray("a\xff.jpg") << "" << QByteArray();
    }
    void picturesNamedInCp932KeepTheirBytes()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, comment);
        QFETCH(QByteArray, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.ini"));
        // The path is put together as bytes, because a name that is not valid UTF-8 would not
        // reliably survive a trip through QString. For the same reason the file is made with the
        // system call below and not with QFile.
        const QByteArray picture = QFile::encodeName(dir.path()) + '/' + name;
        const int fd = ::open(picture.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        // Declared after the temporary folder and so run before it is removed, also on the early
        // return. The file is unlinked by its very bytes, so clearing the folder does not depend
        // on decoding the name.
        const auto removeByBytes = qScopeGuard([&picture] { ::unlink(picture.constData()); });
        PageModel m(3, m_loader);
        m.Slots[2].FileName = PathFromSystem(picture);
        m.Slots[2].Title = FileNamePart(m.Slots[2].FileName);
        if (!comment.isEmpty())
            SetComment(m, 0, 0, 1, 2, 3, 4, comment);
        const QString failure = LayoutWriter::save(path, m, true);
        if (stored.isEmpty()) {
            // The message shows the byte that has no text as a visible escape, so the user can
            // tell which file is meant.
            QVERIFY2(failure.contains(dir.path() + QStringLiteral("/a\\xff.jpg")), qPrintable(failure));
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QCOMPARE(failure, QString());
        const QByteArray bytes = ReadFile(path);
        // The first five bytes of the row are "name=", and the rest is the file name; the
        // temporary folder, known only at run time, goes between them.
        QVERIFY2(bytes.contains("\r\n" + stored.left(5) + QFile::encodeName(dir.path()) + '/' + stored.mid(5) + "\r\n"),
                 bytes.constData());
        // Reading turns the stored text back into a path that finds the file whose name is in
        // CP932 bytes, whichever encoding the layout has.
        QCOMPARE(LayoutReader::fromFile(path).picturePaths(path, FileSystemPathExists), QStringList{PathFromSystem(picture)});
    }

    void textOutsideCp932IsWrittenAsUtf8()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("utf8.ini"));
        PageModel m(3, m_loader);
        m.Slots[0].FileName = dir.filePath(QStringLiteral("서울.jpg"));
        m.Slots[0].Title = QStringLiteral("서울");
        SetComment(m, 0, 0, 1, 2, 3, 4, QStringLiteral("Ελλάδα\r\n😀"));
        QCOMPARE(LayoutWriter::save(path, m, true), QString());
        QVERIFY(ReadFile(path).startsWith("\xEF\xBB\xBF"));
        PageModel back(3, m_loader);
        const LayoutReader reader = LayoutReader::fromFile(path);
        // The layout's own path and the picture's name are read back through the UTF-8 form, so
        // the encoding must be recognised before any key is looked up.
        QCOMPARE(reader.storedLayoutPath(), path);
        // No path exists for this reader, so the picture is reported missing; its name in the list
        // shows that the Hangul came through.
        QCOMPARE(reader.applyPage(back, true, path, kNothingExists).missing, QStringList{QStringLiteral("서울.jpg")});
        reader.applyComments(back, true);
        QCOMPARE(back.Comments[0].Text, QStringLiteral("Ελλάδα\r\n😀"));
    }

    void refusedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to a temporary folder
        // A regular file stands where the path needs a folder, so nothing can be created below it.
        QTest::newRow("under a regular file") << "plain.txt/layout.ini";
        QTest::newRow("missing folder") << "missing/layout.ini";
    }
    void refusedWriteLeavesTheOldFile()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("plain.txt")), "keep me"));
        const QString path = dir.filePath(target);
        PageModel m(3, m_loader);
        QCOMPARE(LayoutWriter::save(path, m, false), path + QStringLiteral(" に書き込めません"));
        QCOMPARE(ReadFile(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("keep me"));
        // The folder holds what it held before: no temporary file is left, and the missing folder
        // was not created to make the save possible.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"plain.txt"});
    }

    // A disk that fills during the save (here: the system's limit on file size) takes part of
    // the file and refuses the rest; the old layout must stay whole.
    void fullDiskLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.ini"));
        const QByteArray old = "[keep]\r\nx=1\r\n";
        QVERIFY(WriteFile(path, old));
        PageModel m(3, m_loader);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going over the file size limit raises SIGXFSZ, which by default ends the process.
        // Ignored, it lets the write fail with an error that save can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // limit, but could not undo a lowered hard limit.
        small.rlim_cur = 1024; // a layout file is several times that
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const QString failure = LayoutWriter::save(path, m, false);
        // Limit and signal handler are put back before the checks, because a failing QCOMPARE
        // returns at once and would leave later tests with the small limit.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(failure, path + QStringLiteral(" に書き込めません"));
        QCOMPARE(ReadFile(path), old);
        // The part that was written before the limit struck must be gone as well, leaving just the
        // old layout.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"page.ini"});
    }

    // Layout files store full, clean paths whatever names the page holds: a relative name means
    // something only from the folder the program was started in.
    void storedPathsAreFull_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("storedPicture"); // %C: the current folder
        QTest::addColumn<QString>("storedLayout");
        QTest::newRow("relative, as a folder given as . gives them") << "./IMG_1.jpg" << "sheet-01.ini"
                                                                     << "%C/IMG_1.jpg" << "%C/sheet-01.ini";
        // Both kinds of detour are resolved: "trip/../trip/./a.jpg" becomes trip/a.jpg, and the
        // leading ".." of the layout leads to the parent of the current folder.
        QTest::newRow("relative with a way round") << "trip/../trip/./a.jpg" << "../x/./lay.ini" << "%C/trip/a.jpg"
                                                   << "%P/x/lay.ini";
        QTest::newRow("full but not clean") << "/home/u//trip/./../trip/a.jpg" << "/home/u/lay.ini"
                                            << "/home/u/trip/a.jpg" << "/home/u/lay.ini";
        QTest::newRow("full and clean") << "/home/u/a.jpg" << "/home/u/lay.ini" << "/home/u/a.jpg"
                                        << "/home/u/lay.ini";
    }
    void storedPathsAreFull()
    {
        QFETCH(QString, picture);
        QFETCH(QString, layout);
        QFETCH(QString, storedPicture);
        QFETCH(QString, storedLayout);
        const QString current = QDir::currentPath();
        const QString parent = QFileInfo(current).path();
        // The loop goes through pointers so that the fetched strings themselves are changed; the
        // folders are known only when the test runs.
        for (QString *s : {&storedPicture, &storedLayout})
            s->replace(QStringLiteral("%C"), current).replace(QStringLiteral("%P"), parent);
        PageModel m(3, m_loader);
        // The name goes straight into the slot, past any loading, so a clean path in the file must
        // be the work of the writer. The test creates none of these files.
        m.Slots[2].FileName = picture;
        IniFile ini;
        LayoutWriter::write(ini, m, true, layout);
        QCOMPARE(ini.readString(QStringLiteral("index2"), QStringLiteral("name"), QString()), storedPicture);
        QCOMPARE(ini.readString(QStringLiteral("レイアウト"), QStringLiteral("file"), QString()), storedLayout);
    }

    // Only a regular file of at most 64 MB is read as a layout, or replaced by one: a device
    // would be read until memory runs out, a FIFO would wait for a writer forever, and a save
    // must read the old file first to keep what it holds.
    void onlyRegularFilesAreReadOrReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saveError"); // after the path
        const QString notRegular = QStringLiteral(" に書き込めません。通常のファイルではありません。");
        QTest::newRow("a FIFO") << "fifo.ini" << notRegular;
        // Following the link must lead to the same verdict as the FIFO itself; looking at the link
        // alone would not reveal what a read is going to open.
        QTest::newRow("a link to a FIFO") << "fifolink.ini" << notRegular;
        QTest::newRow("a link to /dev/zero") << "zero.ini" << notRegular;
        // The size is one byte past the limit, so the row fixes the boundary itself.
        QTest::newRow("64 MB and one byte")
            << "big.ini" << " に書き込めません。レイアウトファイルとしては大きすぎます（64 MB まで）。";
    }
    void onlyRegularFilesAreReadOrReplaced()
    {
        QFETCH(QString, name);
        QFETCH(QString, saveError);
        QTemporaryDir dir;
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.ini"))).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo.ini")), dir.filePath(QStringLiteral("fifolink.ini"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.ini"))));
        {
            // A layout at its start, then nothing (sparse: no disk) up to the size.
            QFile big(dir.filePath(QStringLiteral("big.ini")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write("[view]\r\ngrid=1\r\n") > 0);
            // The size is set without writing the data, which keeps the test quick while the file
            // reports its full length.
            QVERIFY(big.resize(64LL * 1024 * 1024 + 1));
        }
        const QString path = dir.filePath(name);
        // Takes a snapshot of names, link targets and sizes. The System filter is needed because a
        // FIFO is not listed without it.
        const auto entries = [&] {
            QStringList list;
            for (const QFileInfo &info : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
                list << info.fileName() + QLatin1Char(' ') + info.symLinkTarget() + QLatin1Char(' ') + QString::number(info.size());
            return list;
        };
        const QStringList before = entries();

        // Read as no file at all: an empty layout.
        const LayoutReader reader = LayoutReader::fromFile(path);
        // The big file starts with a valid [view] section, so this result shows that it was
        // refused for its size and not for lack of a layout in it.
        QVERIFY(!reader.isLayout());
        // Not replaced by a save.
        PageModel m(3, m_loader);
        QCOMPARE(LayoutWriter::save(path, m, false), path + saveError);
        // Equal snapshots mean that no entry was replaced, shortened or added, temporary files of
        // the refused save included.
        QCOMPARE(entries(), before);
    }
};

QTEST_MAIN(TestLayoutFile)
#include "tst_layoutfile.moc"
