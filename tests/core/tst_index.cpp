// Index sheets of many pictures: how pictures fill sheets, their order, titles and header,
// where the frames land on paper, pictures that cannot be read, cancelling and replacing.
#include "files/systempath.h"
#include "index/indexpictures.h"
#include "index/indexrun.h"
#include "index/indexsheets.h"
#include "index/sheetmark.h"
#include "comments/commentplacement.h"
#include "layoutfile/inifile.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagemodel.h"
#include "page/pagerenderer.h"
#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"
#include "print/sheetexport.h"
#include "print/sheetpainter.h"
#include "slots/slottitles.h"

#include "dngfixture.h"
#include "fixtures.h"
#include "heifencoder.h"
#include "photofixtures.h"

#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace milfolio;

namespace {

const QDate kToday(2026, 12, 15);

// `count` small landscape photos p000.jpg ... in `dir`.
QStringList Photos(const QString &dir, int count, int width = 24, int height = 16, QColor colour = Qt::red)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        if (!WritePhoto(path, width, height, colour))
            return {};
        paths << path;
    }
    return paths;
}

// The picture paths a layout file holds, in slot order (empty slots skipped).
QStringList LayoutPictures(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    const IniFile ini = IniFile::fromBytes(f.readAll());
    QStringList names;
    for (int i = 0; i < kSlotCount; ++i) {
        const QString name = ini.readString(QStringLiteral("index%1").arg(i), QStringLiteral("name"), QString());
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

SheetStyle Style()
{
    return SheetStyle{};
}

// Page `page` (from 1) of `pdf` rasterised by poppler at `dpi`, in colour.
QImage PdfPage(const QString &pdf, int page, int dpi)
{
    const QString base = pdf + QStringLiteral(".page%1").arg(page);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-singlefile"), pdf, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".ppm"));
}

int PdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

bool IsWhite(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240;
}

QStringList FilesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// The PDF an earlier index run wrote of one small photo: the only kind of PDF a run of the
// same name replaces.
QByteArray EarlierIndexPdf()
{
    QTemporaryDir dir;
    if (Photos(dir.path(), 1).isEmpty())
        return {};
    const QString out = dir.path() + QStringLiteral("/earlier.pdf");
    FilePictureLoader loader;
    if (!WriteIndex(out, PlanIndex({dir.path()}, false, {}, true), Style(), 2, false, loader, kToday).written)
        return {};
    return ReadAll(out);
}

// The metrics of an A4 PDF page as the index writes it (1200 dpi).
PrinterMetrics PdfA4()
{
    return MetricsFromPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), 1200);
}

} // namespace

class TestIndex : public QObject {
    Q_OBJECT
private slots:
    void picturesFillSheets_data();
    void picturesFillSheets();
    void noReadablePictureIsRefused();
    void orderByNameAndDate();
    void foldersGiveTheirPictures();
    void namesThatAreNotUtf8AreCollected_data();
    void namesThatAreNotUtf8AreCollected();
    void layoutsRefuseNamesWithLineBreaks();
    void titles_data();
    void titles();
    void headerPlaceholders_data();
    void headerPlaceholders();
    void headerFitsThePaper_data();
    void headerFitsThePaper();
    void sheetFileNames_data();
    void sheetFileNames();
    void headerIsCentredAtTheTop();
    void gridOnOtherPapers_data();
    void gridOnOtherPapers();
    void portraitPicturesStayInTheirCell_data();
    void portraitPicturesStayInTheirCell();
    void titlesTakeTwoLinesAndTheColumn_data();
    void titlesTakeTwoLinesAndTheColumn();
    void titlesStayAboveTheNextRow_data();
    void titlesStayAboveTheNextRow();
    void pdfFramesLandAtThePresetPositions();
    void unreadablePicturesAreLeftOutAndListed();
    void picturesMoveUpOverThoseFailingToDecode_data();
    void picturesMoveUpOverThoseFailingToDecode();
    void outputsOfTheRunAreNoPictures();
    void sheetsOfAnEarlierRunAreNoPictures_data();
    void sheetsOfAnEarlierRunAreNoPictures();
    void earlierSheetsAreNoPicturesWhateverTheFolderIsCalled_data();
    void earlierSheetsAreNoPicturesWhateverTheFolderIsCalled();
    void filesOfASheetsNameTheIndexDidNotWriteAreKept_data();
    void filesOfASheetsNameTheIndexDidNotWriteAreKept();
    void sheetMarksAreReadBack_data();
    void sheetMarksAreReadBack();
    void cancelWritesNothing();
    void existingPdfIsReplaced();
    void phoneAndCameraFilesAreSizedByTheirDecoders();
};

void TestIndex::picturesFillSheets_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("onLast");
    QTest::newRow("1 at 24") << 1 << 24 << 1 << 1;
    QTest::newRow("24 at 24") << 24 << 24 << 1 << 24;
    QTest::newRow("25 at 24") << 25 << 24 << 2 << 1;
    QTest::newRow("49 at 24") << 49 << 24 << 3 << 1;
    QTest::newRow("13 at 6") << 13 << 6 << 3 << 1;
}

void TestIndex::picturesFillSheets()
{
    QFETCH(int, pictures);
    QFETCH(int, perSheet);
    QFETCH(int, sheets);
    QFETCH(int, onLast);
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path(), pictures);
    QCOMPARE(photos.size(), pictures);
    IndexOptions options;
    options.perSheet = perSheet;
    const IndexPlan plan = PlanIndex({dir.path()}, false, options, true);
    QCOMPARE(plan.sheetCount(), sheets);

    const QString out = dir.path() + QStringLiteral("/out/index.png");
    QDir().mkpath(dir.path() + QStringLiteral("/out"));
    FilePictureLoader loader;
    const IndexOutcome outcome = WriteIndex(out, plan, Style(), 2, true, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    QCOMPARE(outcome.sheets, sheets);
    QStringList expectedFiles;
    for (int s = 1; s <= sheets; ++s)
        expectedFiles << QStringLiteral("index-%1.ini").arg(s, 2, 10, QLatin1Char('0'))
                      << QStringLiteral("index-%1.png").arg(s, 2, 10, QLatin1Char('0'));
    expectedFiles.sort();
    QCOMPARE(FilesIn(dir.path() + QStringLiteral("/out")), expectedFiles);

    // Every picture once, in order, sheet after sheet; the last sheet holds the rest.
    QStringList all;
    for (int s = 1; s <= sheets; ++s) {
        const QStringList onSheet = LayoutPictures(SheetFileName(out, s, sheets, QStringLiteral("ini")));
        QCOMPARE(onSheet.size(), s < sheets ? perSheet : onLast);
        all << onSheet;
    }
    QCOMPARE(all, photos);
    const QImage first(SheetFileName(out, 1, sheets, QStringLiteral("png")));
    QCOMPARE(first.size(), QSize(420, 594));
}

void TestIndex::noReadablePictureIsRefused()
{
    QTemporaryDir dir;
    QFile::copy(Fixture(QStringLiteral("garbage.jpg")), dir.path() + QStringLiteral("/garbage.jpg"));
    const QString out = dir.path() + QStringLiteral("/index.pdf");
    const IndexPlan plan = PlanIndex({dir.path(), dir.path() + QStringLiteral("/gone.jpg")}, false, {}, true);
    FilePictureLoader loader;
    const IndexOutcome outcome = WriteIndex(out, plan, Style(), 3, true, loader, kToday);
    QVERIFY(!outcome.written);
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(outcome.unreadable.size(), 2);
    QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("garbage.jpg")});
}

void TestIndex::orderByNameAndDate()
{
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.jpg");
    const QString b = dir.path() + QStringLiteral("/b.jpg");
    const QString c = dir.path() + QStringLiteral("/c.jpg");
    const QString d = dir.path() + QStringLiteral("/d.jpg");
    QVERIFY(WritePhoto(a, 8, 8, Qt::red, "2021:05:06 10:00:00"));
    QVERIFY(WritePhoto(b, 8, 8, Qt::red, "2020:01:01 09:00:00"));
    QVERIFY(WritePhoto(c, 8, 8, Qt::red)); // no EXIF: its modification time counts
    QVERIFY(WritePhoto(d, 8, 8, Qt::red, "2021:05:06 10:00:00")); // the same time as a
    {
        QFile f(c);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2020, 6, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    // The EXIF time wins over the file's own time.
    {
        QFile f(b);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime));
    }
    QCOMPARE(ReadPictureMetadata(a).taken, QDateTime(QDate(2021, 5, 6), QTime(10, 0)));
    QVERIFY(!ReadPictureMetadata(c).taken.isValid());

    QStringList byName{d, c, b, a};
    SortPictures(byName, IndexOrder::Name);
    QCOMPARE(byName, (QStringList{a, b, c, d}));
    QStringList byDate{d, c, b, a};
    SortPictures(byDate, IndexOrder::Date);
    QCOMPARE(byDate, (QStringList{b, c, a, d}));

    IndexOptions options;
    options.order = IndexOrder::Date;
    QCOMPARE(PlanIndex({dir.path()}, false, options, true).pictures, (QStringList{b, c, a, d}));
}

void TestIndex::foldersGiveTheirPictures()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("sub"));
    const QString top = dir.path() + QStringLiteral("/B.JPG");
    const QString png = dir.path() + QStringLiteral("/a.png");
    const QString below = dir.path() + QStringLiteral("/sub/c.jpeg");
    QVERIFY(WritePhoto(top, 8, 8, Qt::red));
    QVERIFY(WritePhoto(below, 8, 8, Qt::red));
    QImage(4, 4, QImage::Format_RGB32).save(png);
    QFile notes(dir.path() + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    // Hidden files, and the pictures of hidden folders, stay out unless named one by one:
    // the "._NAME" twins other systems leave on memory cards are no pictures at all.
    const QString twin = dir.path() + QStringLiteral("/._B.JPG");
    QVERIFY(QFile::copy(Fixture(QStringLiteral("garbage.jpg")), twin));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral(".cache")));
    const QString cached = dir.path() + QStringLiteral("/.cache/d.jpg");
    QVERIFY(WritePhoto(cached, 8, 8, Qt::red));

    QCOMPARE(CollectPictures({dir.path()}, false), (QStringList{top, png}));
    QCOMPARE(CollectPictures({dir.path()}, true), (QStringList{top, png, below}));
    QCOMPARE(CollectPictures({twin, dir.path() + QStringLiteral("/sub")}, false), (QStringList{twin, below}));
    QCOMPARE(PlanIndex({dir.path()}, true, {}, true).unreadable, QStringList());
}

void TestIndex::namesThatAreNotUtf8AreCollected_data()
{
    QTest::addColumn<QByteArray>("name");  // as the system's bytes, inside `folder`
    QTest::addColumn<QByteArray>("folder"); // below the folder given ("": the folder itself)
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QString>("title");    // the picture's title on its sheet
    QTest::newRow("\\xff bytes") << QByteArray("\xff\xfe.jpg") << QByteArray() << false << "\\xff\\xfe.jpg";
    // 写真.jpg from a Windows archive: CP932 bytes.
    QTest::newRow("CP932 name") << QByteArray("\x8e\xca\x90\x5e.JPG") << QByteArray() << false << "写真.JPG";
    QTest::newRow("UTF-8 around a stray byte") << QByteArray("旅\xa0.png") << QByteArray() << false << "旅\\xa0.png";
    QTest::newRow("in a folder below") << QByteArray("\xff.jpg") << QByteArray("sub") << true << "\\xff.jpg";
    QTest::newRow("in a folder of such a name") << QByteArray("a.jpg") << QByteArray("\x8e\xca") << true << "a.jpg";
}

// Files whose names Qt cannot name are found in folders (and below them) by their bytes,
// sorted among the others by those bytes, planned with their sizes and titled readably.
void TestIndex::namesThatAreNotUtf8AreCollected()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, folder);
    QFETCH(bool, recursive);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const QString good = dir.path() + QStringLiteral("/good.jpg");
    QVERIFY(WritePhoto(good, 8, 8, Qt::red));
    QByteArray path = QFile::encodeName(dir.path()) + '/';
    if (!folder.isEmpty()) {
        path += folder + '/';
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
    }
    path += name;
    const QString made = dir.path() + QStringLiteral("/made.") + ExtensionOf(QString::fromLatin1(name)).toLower();
    QVERIFY(WritePhoto(made, 12, 6, Qt::blue));
    QCOMPARE(::rename(QFile::encodeName(made).constData(), path.constData()), 0);
    // Qt cannot name them to remove the temporary folder: they go by their bytes.
    const auto removeByBytes = qScopeGuard([&] {
        ::unlink(path.constData());
        if (!folder.isEmpty())
            ::rmdir((QFile::encodeName(dir.path()) + '/' + folder).constData());
    });

    QStringList missing;
    const QStringList found = CollectPictures({dir.path()}, recursive, &missing);
    QCOMPARE(missing, QStringList());
    QCOMPARE(found.size(), 2);
    // "good.jpg" sorts before every name starting with a byte past ASCII, and before "sub".
    QCOMPARE(found.at(0), good);
    QCOMPARE(SystemPath(found.at(1)), path);
    const IndexPlan plan = PlanIndex({dir.path()}, recursive, {}, true);
    QCOMPARE(plan.unreadable, QStringList());
    QCOMPARE(plan.pictures, found);
    QCOMPARE(plan.sizes.at(1), QSize(12, 6));
    QCOMPARE(IndexTitle(found.at(1), IndexTitles::Name), title);
    FilePictureLoader loader;
    const LoadedPicture loaded = loader.load(found.at(1), 0);
    QVERIFY2(loaded.ok(), qPrintable(loaded.error));
    QCOMPARE(loaded.picture.fullSize, QSize(12, 6));
}

// A layout file cannot hold a picture named with a line break: with --layouts such a run
// writes nothing and says which; without layouts the picture is on its sheet as any other.
void TestIndex::layoutsRefuseNamesWithLineBreaks()
{
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/in");
    QVERIFY(QDir().mkpath(in));
    const QString plain = in + QStringLiteral("/a.jpg");
    const QString broken = in + QStringLiteral("/b\nc.jpg");
    QVERIFY(WritePhoto(plain, 8, 8, Qt::red));
    QVERIFY(WritePhoto(broken, 8, 8, Qt::red));
    const IndexPlan plan = PlanIndex({in}, false, {}, true);
    QCOMPARE(plan.pictures, (QStringList{plain, broken}));
    FilePictureLoader loader;
    const QString out = dir.path() + QStringLiteral("/out/i.pdf");
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/out")));
    const IndexOutcome refused = WriteIndex(out, plan, Style(), 2, true, loader, kToday);
    QVERIFY(!refused.written);
    QVERIFY2(refused.error.contains(QLatin1String("b\\nc.jpg")) && refused.error.contains(QLatin1String("line break")),
             qPrintable(refused.error));
    QVERIFY(!refused.error.contains(QLatin1Char('\n')));
    QCOMPARE(FilesIn(dir.path() + QStringLiteral("/out")), QStringList());
    const IndexOutcome written = WriteIndex(out, plan, Style(), 2, false, loader, kToday);
    QVERIFY2(written.written, qPrintable(written.error));
}

void TestIndex::titles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("title");
    QTest::newRow("name") << "/x/IMG_0001.JPG" << int(IndexTitles::Name) << "IMG_0001.JPG";
    QTest::newRow("stem") << "/x/IMG_0001.JPG" << int(IndexTitles::Stem) << "IMG_0001";
    QTest::newRow("stem of two dots") << "/x/a.b.jpg" << int(IndexTitles::Stem) << "a.b";
    QTest::newRow("stem without extension") << "/x.d/noext" << int(IndexTitles::Stem) << "noext";
    QTest::newRow("none") << "/x/IMG_0001.JPG" << int(IndexTitles::None) << "";
}

void TestIndex::titles()
{
    QFETCH(QString, path);
    QFETCH(int, mode);
    QFETCH(QString, title);
    QCOMPARE(IndexTitle(path, IndexTitles(mode)), title);

    // On the sheet: the titles shown under the pictures, or none at all.
    FilePictureLoader loader;
    PageModel page(3, loader);
    IndexOptions options;
    options.titles = IndexTitles(mode);
    BuildSheetPage(page, {path}, {0.5f}, options, Style(), QString());
    QCOMPARE(page.Options.showTitles, IndexTitles(mode) != IndexTitles::None);
    if (page.Options.showTitles)
        QCOMPARE(page.Slots[0].Title, title);
}

void TestIndex::gridOnOtherPapers_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("cellWidthMm"); // a landscape picture's frame: its cell's width
    QTest::addColumn<bool>("smallerFont");
    QTest::newRow("A4 24: the preset") << "a4" << 24 << 4 << 6 << 40.0 << false;
    QTest::newRow("A4 6: the preset") << "a4" << 6 << 2 << 3 << 85.0 << false;
    QTest::newRow("A4 4") << "a4" << 4 << 2 << 2 << 85.0 << false;
    QTest::newRow("A4 12") << "a4" << 12 << 3 << 4 << 55.0 << false;
    QTest::newRow("A5 24: smaller cells") << "a5" << 24 << 4 << 6 << 40 * 148.0 / 210 << true;
    QTest::newRow("A5 6") << "a5" << 6 << 2 << 3 << 85 * 148.0 / 210 << true;
    QTest::newRow("L 4") << "L" << 4 << 2 << 2 << 85 * 89.0 / 210 << true;
    QTest::newRow("L 1") << "L" << 1 << 1 << 1 << 175 * 89.0 / 210 << true;
    QTest::newRow("hagaki 6") << "hagaki" << 6 << 2 << 3 << 85 * 100.0 / 210 << true;
    QTest::newRow("Letter 24: as high as Letter") << "letter" << 24 << 4 << 6 << 40 * 279.4 / 297 << true;
    QTest::newRow("A3 24: the A4 grid") << "a3" << 24 << 4 << 6 << 40.0 << false;
}

// On a paper smaller than A4 the index grid is the A4 one made smaller to fit the paper and
// centred on it: every frame on the paper, cells in the grid's columns and rows, the font
// smaller by as much; other counts than 6 and 24 get a grid of their own.
void TestIndex::gridOnOtherPapers()
{
    QFETCH(QString, paper);
    QFETCH(int, perSheet);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(double, cellWidthMm);
    QFETCH(bool, smallerFont);
    FilePictureLoader loader;
    PageModel page(3, loader);
    IndexOptions options;
    options.perSheet = perSheet;
    options.paper = *ParsePaper(paper);
    QStringList pictures;
    std::vector<float> aspects;
    for (int i = 0; i < perSheet; ++i) {
        pictures << QStringLiteral("/p/%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        aspects.push_back(0.5f); // wide enough to take the cell's whole width
    }
    BuildSheetPage(page, pictures, aspects, options, Style(), QStringLiteral("Trip 1 / 1"));
    QCOMPARE(page.Options.paper, options.paper);
    const QRectF area = options.paper.pageAreaMm();
    const QRectF areaPx(area.left() * 3, area.top() * 3, area.width() * 3, area.height() * 3);
    QSet<int> lefts, tops;
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = page.Frames[i];
        QCOMPARE(f.Visible, i < perSheet);
        if (!f.Visible)
            continue;
        QVERIFY2(areaPx.contains(QRectF(f.Left, f.Top, f.Width, f.Height)),
                 qPrintable(QStringLiteral("frame %1 at %2, %3").arg(i).arg(f.Left).arg(f.Top)));
        QVERIFY2(qAbs(f.Width - cellWidthMm * 3) <= 1.5, qPrintable(QString::number(f.Width / 3.0)));
        QCOMPARE(f.Height, qRound(f.Width * 0.5));
        lefts << f.Left;
        tops << f.Top;
    }
    QCOMPARE(lefts.size(), columns);
    QCOMPARE(tops.size(), rows);
    // The header on the paper, above the frames.
    QVERIFY(page.Comments[0].used());
    QVERIFY(page.Comments[0].Top >= areaPx.top());
    QVERIFY(page.Comments[0].Top < *std::min_element(tops.cbegin(), tops.cend()));
    QCOMPARE(page.FontsizeAtFontset < Style().fontsizeAtFontset, smallerFont);
}

void TestIndex::headerPlaceholders_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("firstPicture");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("default") << DefaultIndexHeader() << "/photos/Trip 2026/a.jpg" << kToday << "Trip 2026\u30002 / 10";
    QTest::newRow("date") << "{date}" << "/p/a.jpg" << kToday << "2026-12-15";
    QTest::newRow("date of one-digit month and day") << "{date}" << "/p/a.jpg" << QDate(2027, 3, 7) << "2027-03-07";
    QTest::newRow("all twice") << "{page}{page}-{pages}:{folder}{date}" << "/p/q/a.jpg" << kToday << "22-10:q2026-12-15";
    QTest::newRow("folder named like a field") << "{folder} {page}" << "/p/{page}/a.jpg" << kToday << "{page} 2";
    QTest::newRow("unknown and open fields stay") << "{x} {page" << "/p/a.jpg" << kToday << "{x} {page";
    QTest::newRow("empty") << "" << "/p/a.jpg" << kToday << "";
}

void TestIndex::headerPlaceholders()
{
    QFETCH(QString, header);
    QFETCH(QString, firstPicture);
    QFETCH(QDate, today);
    QFETCH(QString, expanded);
    QCOMPARE(ExpandHeader(header, firstPicture, 2, 10, today), expanded);
}

void TestIndex::headerFitsThePaper_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("smaller"); // the sheet's font had to be made smaller
    const QString wide = QStringLiteral("Summer holidays at the lake with the whole family ").repeated(3);
    QTest::newRow("short") << "Trip 1 / 2" << 1 << false;
    QTest::newRow("line break") << "Trip\n1 / 2" << 2 << false;
    // Three lines at 5 mm reach 0.7 mm into the top row of pictures: the font gives way.
    QTest::newRow("CR LF and CR") << "a\r\nb\rc" << 3 << true;
    QTest::newRow("wider than the paper") << wide << 1 << true;
    QTest::newRow("wider, broken") << wide + "\n1 / 2" << 2 << true;
    // More lines than the room above the pictures holds at the sheet's line spacing.
    QTest::newRow("five lines") << "1\n2\n3\n4\n5" << 5 << true;
    QTest::newRow("twelve lines") << "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12" << 12 << true;
}

void TestIndex::headerFitsThePaper()
{
    QFETCH(QString, header);
    QFETCH(int, lines);
    QFETCH(bool, smaller);
    FilePictureLoader loader;
    PageModel page(3, loader);
    BuildSheetPage(page, {QStringLiteral("/p/a.jpg")}, {0.75f}, {}, Style(), header);
    const Comment &c = page.Comments[0];
    QCOMPARE(CountTextLines(c.Text), lines);
    QCOMPARE(HasCrLf(c.Text), lines > 1);
    QCOMPARE(page.Font.size < Style().fontsizeAtFontset, smaller);
    // Every line lies on the paper with its margins, as drawn in the sheet's font.
    const PlacementContext ctx = page.placementContext();
    for (int j = 0; j < lines; ++j) {
        Comment line = c;
        PlaceCommentLine(line, lines, j, ctx);
        const QString where = QStringLiteral("line %1: %2..%3").arg(j).arg(line.Left).arg(line.Left + line.Width);
        QVERIFY2(line.Width > 0, qPrintable(where));
        QVERIFY2(line.Left >= kIndexHeaderMarginMm * 3 - 1, qPrintable(where));
        QVERIFY2(line.Left + line.Width <= page.pageWidth() - kIndexHeaderMarginMm * 3 + 1, qPrintable(where));
        // Above the pictures, never under them.
        QVERIFY2(line.Top + line.Height <= page.Frames[0].Top,
                 qPrintable(QStringLiteral("line %1 ends at %2, the pictures begin at %3")
                                .arg(j).arg(line.Top + line.Height).arg(page.Frames[0].Top)));
    }
    // The layout file of the sheet keeps the smaller font: the size it is opened at.
    QCOMPARE(page.Font.size, page.pageWidth() * page.FontsizeAtFontset / page.WidthAtFontset);
}

void TestIndex::headerIsCentredAtTheTop()
{
    FilePictureLoader loader;
    PageModel page(3, loader);
    BuildSheetPage(page, {QStringLiteral("/p/a.jpg")}, {0.75f}, {}, Style(), QStringLiteral("Trip 1 / 2"));
    const Comment &c = page.Comments[0];
    QCOMPARE(c.Text, QStringLiteral("Trip 1 / 2"));
    QCOMPARE(c.Top, kIndexHeaderTopMm * 3);
    QVERIFY(c.Width > 0);
    // Centred on the paper as a comment centred on it is: 105.5 mm from the left edge.
    QVERIFY(qAbs(2 * c.Left + c.Width - 2 * 316.5) <= 2);
    QVERIFY(c.Top + c.Height < page.Frames[0].Top);

    BuildSheetPage(page, {QStringLiteral("/p/a.jpg")}, {0.75f}, {}, Style(), QString());
    for (const Comment &entry : page.Comments)
        QVERIFY(!entry.used());
}

void TestIndex::portraitPicturesStayInTheirCell_data()
{
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("ppm");
    QTest::addColumn<float>("aspect"); // height / width
    QTest::addColumn<int>("cellMm");   // the row pitch less 5 mm
    QTest::newRow("24-up 2:3 at 3") << 24 << 3 << 1.5f << 35;
    QTest::newRow("24-up 9:16 at 4") << 24 << 4 << 16.0f / 9 << 35;
    QTest::newRow("6-up 3:4 at 3") << 6 << 3 << 4.0f / 3 << 75;
    QTest::newRow("6-up 2:3 at 4") << 6 << 4 << 1.5f << 75;
}

void TestIndex::portraitPicturesStayInTheirCell()
{
    QFETCH(int, perSheet);
    QFETCH(int, ppm);
    QFETCH(float, aspect);
    QFETCH(int, cellMm);
    FilePictureLoader loader;
    PageModel page(ppm, loader);
    IndexOptions options;
    options.perSheet = perSheet;
    // Slot 0 portrait; the others landscape, the one below it in the same column as reference.
    const QStringList pictures = {QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg"), QStringLiteral("/p/c.jpg"),
                                  QStringLiteral("/p/d.jpg"), QStringLiteral("/p/e.jpg")};
    const int columns = perSheet == 24 ? 4 : 2;
    std::vector<float> aspects(5, 0.75f);
    aspects[0] = aspect;
    BuildSheetPage(page, pictures, aspects, options, Style(), QString());
    const SlotFrame &portrait = page.Frames[0];
    const SlotFrame &landscape = page.Frames[static_cast<size_t>(columns)]; // column 0, next row
    const SlotFrame &beside = page.Frames[1];                               // row 0, landscape
    QCOMPARE(portrait.Top, beside.Top);
    QVERIFY2(qAbs(portrait.Height - cellMm * ppm) <= 1, qPrintable(QString::number(portrait.Height)));
    QVERIFY(qAbs(portrait.Width - qRound(portrait.Height / aspect)) <= 1);
    // Centred in the column the landscape picture below fills.
    QVERIFY(qAbs((2 * portrait.Left + portrait.Width) - (2 * landscape.Left + landscape.Width)) <= 2);
    // Nothing of it reaches the next row.
    QVERIFY(portrait.Top + portrait.Height < landscape.Top);
}

void TestIndex::titlesTakeTwoLinesAndTheColumn_data()
{
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<float>("aspect"); // of the picture, height / width
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");    // 0: one or two
    QTest::addColumn<QString>("start"); // what the lines begin with
    QTest::addColumn<QString>("end");   // and end with; both empty: the whole title
    const QString camera = QStringLiteral("2026/11/28 Canon EOS R5 1/250 s");
    const QString readme = QStringLiteral("2026/11/28 08:05  1/250 s");
    const QString longName = QStringLiteral("IMG_20261128_083015_HDR_portrait_mode_at_the_lake_shore_0423.jpg");
    const QString longer = QStringLiteral("IMG_20261128_083015_") + QStringLiteral("HDR_portrait_mode_").repeated(5)
                           + QStringLiteral("0423.jpg");
    const QString p = QStringLiteral("/p/");
    QTest::newRow("{date} {camera} {exposure} at 24-up, two lines")
        << 24 << 2.0f / 3 << p + "IMG_1042.JPG" << camera << 2 << QString() << QString();
    QTest::newRow("the same under a portrait picture") << 24 << 1.5f << p + "IMG_1042.JPG" << camera << 2 << QString()
                                                       << QString();
    QTest::newRow("the README's {date} {time}  {exposure}") << 24 << 0.75f << p + "IMG_1042.JPG" << readme << 0
                                                            << QString() << QString();
    QTest::newRow("one line at 6-up") << 6 << 2.0f / 3 << p + "IMG_1042.JPG" << camera << 1 << QString() << QString();
    QTest::newRow("a name under a portrait picture takes the column")
        << 24 << 1.5f << p + "IMG_1042_HDR.JPG" << "IMG_1042_HDR.JPG" << 1 << QString() << QString();
    QTest::newRow("a name too long for two lines is cut in its middle")
        << 24 << 2.0f / 3 << p + longName << longName << 2 << "IMG_2026" << "…_0423.jpg";
    QTest::newRow("its stem keeps its number") << 24 << 2.0f / 3 << p + longName << QString(longName).remove(".jpg") << 2
                                               << "IMG_2026" << "…_0423";
    QTest::newRow("in a template the date stays whole")
        << 24 << 2.0f / 3 << p + longName << "2026/11/28 " + longName << 2 << "2026/11/28 IMG_" << "…_0423.jpg";
    QTest::newRow("6-up, a name too long for two lines") << 6 << 2.0f / 3 << p + longer << longer << 2 << "IMG_2026"
                                                         << "…_0423.jpg";
    QTest::newRow("{date} {camera} {exposure} {name}: the text before the name gives way")
        << 24 << 2.0f / 3 << p + "8_IMG_1043.JPG" << camera + " 8_IMG_1043.JPG" << 2 << "2026/11/28 Canon"
        << "_1043.JPG";
    QTest::newRow("no name in it: cut at its end")
        << 24 << 2.0f / 3 << p + "IMG_1042.JPG"
        << "2026/11/28 Canon EOS R5 RF24-105mm F4 L IS USM 1/250 s f/2.8 ISO 400 50 mm 6000×4000" << 2
        << "2026/11/28 Canon" << "…";
}

// Index sheets print a title across its column, on a second line where one does not hold it,
// and cut a file name in its middle, keeping the end that tells photos apart: on the page (the
// PNG sheets) and in print alike.
void TestIndex::titlesTakeTwoLinesAndTheColumn()
{
    QFETCH(int, perSheet);
    QFETCH(float, aspect);
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(int, lines);
    QFETCH(QString, start);
    QFETCH(QString, end);
    FilePictureLoader loader;
    PageModel page(3, loader);
    IndexOptions options;
    options.perSheet = perSheet;
    options.titles = IndexTitles::Template;
    BuildSheetPage(page, {path, QStringLiteral("/p/b.jpg")}, {aspect, 0.75f}, options, Style(), QString(),
                   {title, QStringLiteral("b")});
    const SlotFrame &f = page.Frames[0];

    const auto check = [&](const QStringList &shown, const QFont &font, int roomWidth, const char *where) {
        const QString joined = shown.join(QLatin1Char(' '));
        const QString said = QStringLiteral("%1: %2").arg(QLatin1String(where), shown.join(QLatin1String(" | ")));
        QVERIFY2(!shown.isEmpty() && shown.size() <= kMaxTitleLines, qPrintable(said));
        if (lines > 0)
            QVERIFY2(shown.size() == lines, qPrintable(said));
        if (start.isEmpty() && end.isEmpty()) {
            QVERIFY2(joined.simplified() == title.simplified(), qPrintable(said));
        } else {
            QVERIFY2(joined.startsWith(start) && joined.endsWith(end), qPrintable(said));
            QVERIFY2(joined.contains(QChar(0x2026)), qPrintable(said));
        }
        for (const QString &line : shown)
            QVERIFY2(QFontMetrics(font).horizontalAdvance(line) <= roomWidth, qPrintable(said));
    };
    // The page (the window's drawing, PNG sheets), in page pixels.
    check(ShownTitleLines(page, 0), page.pageQFont(), f.TitleWidth, "page");
    // Print: a PDF page at 1200 dpi, the sheet's font measured there.
    const PrinterMetrics pdf = PdfA4();
    const PrintMapping map(pdf, page.pageWidth(), page.pageHeight());
    const QFont printFont = ToQFont(page.Font, qAbs(map.deviceFontHeight(-PointsToPixels(page.Font.size))));
    check(PrintedTitleLines(page, pdf, 0), printFont, map.deviceX(f.Left + f.TitleWidth) - map.deviceX(f.Left), "print");
    // The room is the column less 1 mm on either side.
    QCOMPARE(f.TitleWidth, ((perSheet == 24 ? 45 : 90) - 2) * 3);
    if (title == QLatin1String("IMG_1042_HDR.JPG"))
        QVERIFY2(TitleRect(page, 0).width() > f.Width, "the name is wider than the portrait picture");
}

void TestIndex::titlesStayAboveTheNextRow_data()
{
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("ppm");
    QTest::addColumn<int>("points"); // the font's size as chosen on the page
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("whole"); // two lines hold it
    const QString camera = QStringLiteral("2026/11/28 Canon EOS R5 1/250 s");
    const QString lens = QStringLiteral("2026/11/28 Canon EOS R5 RF24-105mm F4 L IS USM 1/250 s f/4.0 ISO 400");
    QTest::newRow("24-up at 2") << 24 << 2 << 9 << camera << true;
    QTest::newRow("24-up at 3") << 24 << 3 << 9 << camera << true;
    QTest::newRow("24-up at 4") << 24 << 4 << 9 << camera << true;
    QTest::newRow("24-up at 3, 7 pt") << 24 << 3 << 7 << camera << true;
    QTest::newRow("24-up at 3, 11 pt: cut, still above") << 24 << 3 << 11 << camera << false;
    QTest::newRow("6-up at 2") << 6 << 2 << 9 << lens << true;
    QTest::newRow("6-up at 3") << 6 << 3 << 9 << lens << true;
    QTest::newRow("6-up at 4") << 6 << 4 << 9 << lens << true;
    QTest::newRow("6-up at 3, 20 pt: cut, still above") << 6 << 3 << 20 << lens << false;
}

// Whatever the pictures' shapes, the font and the number a page: a title that two lines hold
// is whole on two, and every title ends above the next row's pictures (the last row's above the arrangement's end, 28 mm
// from the paper's bottom edge), on the page and in print; titles of neighbouring columns
// never meet.
void TestIndex::titlesStayAboveTheNextRow()
{
    QFETCH(int, perSheet);
    QFETCH(int, ppm);
    QFETCH(int, points);
    QFETCH(QString, title);
    QFETCH(bool, whole);
    FilePictureLoader loader;
    PageModel page(ppm, loader);
    IndexOptions options;
    options.perSheet = perSheet;
    options.titles = IndexTitles::Template;
    SheetStyle style = Style();
    style.fontsizeAtFontset = points;
    const float shapes[] = {2.0f / 3, 0.75f, 1.5f, 1.0f, 0.3f, 16.0f / 9};
    QStringList pictures, titles;
    std::vector<float> aspects;
    for (int i = 0; i < perSheet; ++i) {
        pictures << QStringLiteral("/p/IMG_%1.JPG").arg(1000 + i);
        titles << title;
        aspects.push_back(shapes[i % 6]);
    }
    BuildSheetPage(page, pictures, aspects, options, style, QString(), titles);
    const int columns = perSheet == 24 ? 4 : 2;
    const int mm = page.pixelsPerMm();
    const PrinterMetrics pdf = PdfA4();
    const PrintMapping map(pdf, page.pageWidth(), page.pageHeight());
    const QFontMetrics printed(ToQFont(page.Font, qAbs(map.deviceFontHeight(-PointsToPixels(page.Font.size)))));
    for (int i = 0; i < perSheet; ++i) {
        const SlotFrame &f = page.Frames[i];
        const QString where = QStringLiteral("frame %1").arg(i + 1);
        // The row below: its highest picture; below the last row, the arrangement's end.
        int limit = 269 * mm;
        if (i + columns < perSheet) {
            limit = page.Frames[i + columns].Top;
            for (int k = (i / columns + 1) * columns; k < (i / columns + 2) * columns; ++k)
                limit = qMin(limit, page.Frames[k].Top);
        }
        const QStringList shown = ShownTitleLines(page, i);
        QVERIFY2(shown.size() == 2 && (shown.join(QLatin1Char(' ')) == title) == whole,
                 qPrintable(where + ": " + shown.join(QLatin1Char('|'))));
        const QRect box = TitleRect(page, i);
        QVERIFY2(box.top() + box.height() <= limit, qPrintable(where));
        if (i % columns + 1 < columns)
            QVERIFY2(!box.intersects(TitleRect(page, i + 1)), qPrintable(where));
        const QStringList print = PrintedTitleLines(page, pdf, i);
        QVERIFY2(print.size() == 2 && (print.join(QLatin1Char(' ')) == title) == whole,
                 qPrintable(where + ": " + print.join(QLatin1Char('|'))));
        const int bottom = map.deviceY(f.Top + f.Height) + static_cast<int>(print.size()) * printed.height();
        QVERIFY2(bottom <= map.deviceY(limit), qPrintable(where + QStringLiteral(": %1 > %2").arg(bottom).arg(map.deviceY(limit))));
    }
}

void TestIndex::pdfFramesLandAtThePresetPositions()
{
    QTemporaryDir dir;
    // 26 red photos of 3:2: two sheets, the second holding two.
    QCOMPARE(Photos(dir.path(), 26, 300, 200).size(), 26);
    IndexOptions options;
    options.titles = IndexTitles::None;
    options.header.clear();
    const IndexPlan plan = PlanIndex({dir.path()}, false, options, true);
    const QString out = dir.path() + QStringLiteral("/index.pdf");
    FilePictureLoader loader;
    const IndexOutcome outcome = WriteIndex(out, plan, Style(), 3, false, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    QCOMPARE(PdfPageCount(out), 2);

    const int dpi = 50;
    const auto px = [&](double mm) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
    for (int page = 1; page <= 2; ++page) {
        const QImage sheet = PdfPage(out, page, dpi);
        QVERIFY(qAbs(sheet.width() - px(210)) <= 1 && qAbs(sheet.height() - px(297)) <= 1);
        for (int slot = 0; slot < 24; ++slot) {
            const double left = 18 + 45 * (slot % 4);
            const double top = 29 + 40 * (slot / 4);
            const double height = 40.0 * 2 / 3;
            const bool shown = page == 1 || slot < 2;
            const QString where = QStringLiteral("page %1 slot %2").arg(page).arg(slot);
            QVERIFY2(IsRed(sheet.pixel(px(left + 20), px(top + height / 2))) == shown, qPrintable(where));
            QVERIFY2(IsRed(sheet.pixel(px(left + 1.5), px(top + 1.5))) == shown, qPrintable(where));
            QVERIFY2(IsRed(sheet.pixel(px(left + 38.5), px(top + height - 1.5))) == shown, qPrintable(where));
            QVERIFY2(IsWhite(sheet.pixel(px(left - 1.5), px(top + 5))), qPrintable(where));
            QVERIFY2(IsWhite(sheet.pixel(px(left + 5), px(top - 1.5))), qPrintable(where));
            QVERIFY2(IsWhite(sheet.pixel(px(left + 41.5), px(top + 5))), qPrintable(where));
            QVERIFY2(IsWhite(sheet.pixel(px(left + 5), px(top + height + 1.5))), qPrintable(where));
        }
    }
}

void TestIndex::sheetFileNames_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<QString>("name");
    QTest::newRow("1 of 1") << 1 << 1 << "i-01.png";
    QTest::newRow("7 of 99") << 7 << 99 << "i-07.png";
    // As many digits as the count takes, so that the files sort in sheet order.
    QTest::newRow("1 of 100") << 1 << 100 << "i-001.png";
    QTest::newRow("100 of 100") << 100 << 100 << "i-100.png";
    QTest::newRow("7 of 120") << 7 << 120 << "i-007.png";
    QTest::newRow("99 of 120") << 99 << 120 << "i-099.png";
    QTest::newRow("120 of 120") << 120 << 120 << "i-120.png";
    QTest::newRow("1 of 1000") << 1 << 1000 << "i-0001.png";
}

void TestIndex::sheetFileNames()
{
    QFETCH(int, sheet);
    QFETCH(int, sheets);
    QFETCH(QString, name);
    QCOMPARE(SheetFileName(QStringLiteral("/out/i.png"), sheet, sheets, QStringLiteral("png")),
             QStringLiteral("/out/") + name);
    QCOMPARE(SheetFileName(QStringLiteral("/out/i.pdf"), sheet, sheets, QStringLiteral("ini")),
             QStringLiteral("/out/") + QString(name).replace(QLatin1String(".png"), QLatin1String(".ini")));
}

void TestIndex::unreadablePicturesAreLeftOutAndListed()
{
    QTemporaryDir dir;
    const QStringList good = Photos(dir.path(), 3);
    const QString garbage = dir.path() + QStringLiteral("/p000a.jpg");
    const QString truncated = dir.path() + QStringLiteral("/p001a.jpg");
    const QString missing = dir.path() + QStringLiteral("/gone.jpg");
    QVERIFY(QFile::copy(Fixture(QStringLiteral("garbage.jpg")), garbage));
    QVERIFY(QFile::copy(Fixture(QStringLiteral("truncated.jpg")), truncated));
    const QString out = dir.path() + QStringLiteral("/out.png");
    const IndexPlan plan = PlanIndex({dir.path(), missing}, false, {}, true);
    FilePictureLoader loader;
    const IndexOutcome outcome = WriteIndex(out, plan, Style(), 2, true, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    QStringList unreadable = outcome.unreadable;
    unreadable.sort();
    QStringList expected{garbage, truncated, missing};
    expected.sort();
    QCOMPARE(unreadable, expected);
    // No hole: the readable ones fill the first slots in order.
    QCOMPARE(LayoutPictures(SheetFileName(out, 1, 1, QStringLiteral("ini"))), good);
}

void TestIndex::picturesMoveUpOverThoseFailingToDecode_data()
{
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<QList<int>>("cut"); // whose header is whole and whose data is cut off
    QTest::addColumn<QList<int>>("onSheets");
    QTest::newRow("18, 6 cut, 6 a sheet") << 18 << 6 << QList<int>{6, 7, 8, 9, 10, 12} << QList<int>{6, 6};
    QTest::newRow("first and last cut") << 13 << 6 << QList<int>{0, 12} << QList<int>{6, 5};
    QTest::newRow("26 at 24, the last two cut") << 26 << 24 << QList<int>{24, 25} << QList<int>{24};
}

void TestIndex::picturesMoveUpOverThoseFailingToDecode()
{
    QFETCH(int, pictures);
    QFETCH(int, perSheet);
    QFETCH(QList<int>, cut);
    QFETCH(QList<int>, onSheets);
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/in");
    QVERIFY(QDir().mkpath(in));
    const QStringList photos = Photos(in, pictures);
    QCOMPARE(photos.size(), pictures);
    QStringList good;
    QStringList bad;
    for (int i = 0; i < pictures; ++i) {
        if (!cut.contains(i)) {
            good << photos.at(i);
            continue;
        }
        QVERIFY(QFile::remove(photos.at(i)));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("truncated.jpg")), photos.at(i)));
        bad << photos.at(i);
    }
    IndexOptions options;
    options.perSheet = perSheet;
    options.header = QStringLiteral("{page} / {pages}");
    const IndexPlan plan = PlanIndex({in}, false, options, true);
    QCOMPARE(plan.pictures, photos); // their headers pass
    FilePictureLoader loader;
    const int sheets = static_cast<int>(onSheets.size());
    for (const QString name : {QStringLiteral("index.png"), QStringLiteral("index.pdf")}) {
        const QString outFolder = dir.path() + QStringLiteral("/out-") + name;
        QVERIFY(QDir().mkpath(outFolder));
        const QString out = outFolder + QStringLiteral("/") + name;
        QList<QPair<int, int>> told;
        const IndexOutcome outcome = WriteIndex(out, plan, Style(), 2, true, loader, kToday, [&](int sheet, int of) {
            told.append({sheet, of});
            return true;
        });
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        QCOMPARE(outcome.unreadable, bad);
        QCOMPARE(outcome.sheets, sheets);
        // The header and the progress count the sheets written, not those planned.
        QVERIFY(!told.isEmpty());
        QCOMPARE(told.last(), qMakePair(sheets, sheets));
        for (int s = 1; s <= sheets; ++s) {
            QFile layout(SheetFileName(out, s, sheets, QStringLiteral("ini")));
            QVERIFY(layout.open(QIODevice::ReadOnly));
            const IniFile ini = IniFile::fromBytes(layout.readAll());
            QCOMPARE(ini.readString(QStringLiteral("cmnt0"), QStringLiteral("text"), QString()),
                     QStringLiteral("%1 / %2").arg(s).arg(sheets));
        }
        // Only the last sheet is short; no file for the sheets left empty.
        QStringList all;
        QStringList expectedFiles;
        for (int s = 1; s <= onSheets.size(); ++s) {
            const QString layout = SheetFileName(out, s, sheets, QStringLiteral("ini"));
            const QStringList onSheet = LayoutPictures(layout);
            QCOMPARE(onSheet.size(), onSheets.at(s - 1));
            all << onSheet;
            expectedFiles << QFileInfo(layout).fileName();
            if (name.endsWith(QLatin1String(".png")))
                expectedFiles << QFileInfo(SheetFileName(out, s, sheets, QStringLiteral("png"))).fileName();
        }
        QCOMPARE(all, good);
        if (name.endsWith(QLatin1String(".pdf"))) {
            expectedFiles << name;
            QCOMPARE(PdfPageCount(out), onSheets.size());
        }
        expectedFiles.sort();
        QCOMPARE(FilesIn(outFolder), expectedFiles);
    }
}

void TestIndex::outputsOfTheRunAreNoPictures()
{
    QTemporaryDir dir;
    QCOMPARE(Photos(dir.path(), 24).size(), 24);
    const QString out = dir.path() + QStringLiteral("/index.png");
    FilePictureLoader loader;
    // Twice into the folder it indexes: the second run's own sheet is no picture of it.
    for (int run = 0; run < 2; ++run) {
        const IndexPlan plan = PlanIndex({dir.path()}, false, {}, true);
        const IndexOutcome outcome = WriteIndex(out, plan, Style(), 2, true, loader, kToday);
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        QCOMPARE(outcome.sheets, 1);
        QCOMPARE(LayoutPictures(dir.path() + QStringLiteral("/index-01.ini")).size(), 24);
        QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/index-02.png")));
    }
    // Sheets of another output, and a picture named like a sheet of a count the run does not
    // come to, stay pictures.
    QVERIFY(QFile::copy(dir.path() + QStringLiteral("/index-01.png"), dir.path() + QStringLiteral("/other-01.png")));
    QVERIFY(QFile::copy(dir.path() + QStringLiteral("/index-01.png"), dir.path() + QStringLiteral("/index-001.png")));
    const IndexPlan plan = PlanIndex({dir.path()}, false, {}, true);
    QCOMPARE(plan.pictures.size(), 27);
    IndexOutcome outcome = WriteIndex(out, plan, Style(), 2, true, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    QCOMPARE(outcome.sheets, 2);
    QCOMPARE(LayoutPictures(dir.path() + QStringLiteral("/index-01.ini")).mid(0, 2),
             (QStringList{dir.path() + QStringLiteral("/index-001.png"), dir.path() + QStringLiteral("/other-01.png")}));

    // A picture named one by one that the run would write is never overwritten.
    const QString named = dir.path() + QStringLiteral("/index-01.png");
    QFile f(named);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const QStringList filesBefore = FilesIn(dir.path());
    outcome = WriteIndex(out, PlanIndex({named, dir.path() + QStringLiteral("/p000.jpg")}, false, {}, true), Style(), 2,
                         false, loader, kToday);
    QVERIFY(!outcome.written);
    QCOMPARE(outcome.error, QStringLiteral("cannot write '%1': it is one of the pictures").arg(named));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(FilesIn(dir.path()), filesBefore);
}

// A run into the folder it indexes leaves out the sheets an earlier run wrote there, however
// many digits their numbers took: a run that counts exactly 100 sheets with them may number
// its own with three digits, so an earlier run's three-digit sheets are no pictures of it.
void TestIndex::sheetsOfAnEarlierRunAreNoPictures_data()
{
    QTest::addColumn<int>("photos");  // in the folder for the first run, 6 to a sheet
    QTest::addColumn<int>("removed"); // photos taken away before the second run
    QTest::addColumn<int>("sheets");  // the second run's
    QTest::newRow("3 sheets, then again") << 13 << 0 << 3;
    // 595 photos give 100 sheets, index-001.png to index-100.png; 495 photos and those 100
    // sheets are 595 pictures, 100 sheets again.
    QTest::newRow("100 sheets, then 100 photos fewer") << 595 << 100 << 83;
}

void TestIndex::sheetsOfAnEarlierRunAreNoPictures()
{
    QFETCH(int, photos);
    QFETCH(int, removed);
    QFETCH(int, sheets);
    QTemporaryDir dir;
    const QStringList paths = Photos(dir.path(), photos, 8, 6);
    QCOMPARE(paths.size(), photos);
    const QString out = dir.path() + QStringLiteral("/index.png");
    FilePictureLoader loader;
    IndexOptions options;
    options.perSheet = 6;
    options.header.clear();
    options.titles = IndexTitles::None;
    IndexOutcome outcome = WriteIndex(out, PlanIndex({dir.path()}, false, options, true), Style(), 1, false, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    const int first = (photos + 5) / 6;
    QCOMPARE(outcome.sheets, first);
    QVERIFY(QFile::exists(SheetFileName(out, first, first, QStringLiteral("png"))));
    for (int i = 0; i < removed; ++i)
        QVERIFY(QFile::remove(paths.at(i)));

    const IndexPlan plan = PlanIndex({dir.path()}, false, options, true);
    QCOMPARE(plan.pictures.size(), photos - removed + first);
    outcome = WriteIndex(out, plan, Style(), 1, false, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    QCOMPARE(outcome.sheets, sheets);
}

void TestIndex::earlierSheetsAreNoPicturesWhateverTheFolderIsCalled_data()
{
    // The output and the pictures name one folder in two ways: directly and through a link.
    QTest::addColumn<bool>("outputThroughLink");
    QTest::addColumn<bool>("picturesThroughLink");
    QTest::newRow("both by the folder's own name") << false << false;
    QTest::newRow("the output's folder through a link") << true << false;
    QTest::newRow("the pictures' folder through a link") << false << true;
}

void TestIndex::earlierSheetsAreNoPicturesWhateverTheFolderIsCalled()
{
    QFETCH(bool, outputThroughLink);
    QFETCH(bool, picturesThroughLink);
    QTemporaryDir dir;
    const QString real = dir.path() + QStringLiteral("/photos");
    const QString link = dir.path() + QStringLiteral("/link");
    QVERIFY(QDir().mkpath(real));
    QVERIFY(QFile::link(real, link));
    QCOMPARE(Photos(real, 24).size(), 24);
    const QString out = (outputThroughLink ? link : real) + QStringLiteral("/index.png");
    const QString in = picturesThroughLink ? link : real;
    FilePictureLoader loader;
    // Twice: the second run's folder holds the first run's sheet under the other name.
    for (int run = 0; run < 2; ++run) {
        const IndexOutcome outcome =
            WriteIndex(out, PlanIndex({in}, false, {}, true), Style(), 2, true, loader, kToday);
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        QCOMPARE(outcome.sheets, 1);
        QCOMPARE(LayoutPictures(real + QStringLiteral("/index-01.ini")).size(), 24);
        QVERIFY(!QFile::exists(real + QStringLiteral("/index-02.png")));
    }
}

void TestIndex::filesOfASheetsNameTheIndexDidNotWriteAreKept_data()
{
    // A file already there under the name of a file the run writes: only a sheet that the
    // index itself wrote may be replaced. "out" is a folder beside the photos.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("layouts");
    QTest::addColumn<QString>("existing"); // its name
    QTest::addColumn<QString>("kind");     // what it is
    QTest::addColumn<QString>("reason");   // the end of the one line of the refusal
    const QString notOurs = QStringLiteral("it was not written by milfolio --index");
    QTest::newRow("a photo of the user's named like a PNG sheet, among the pictures")
        << "photos/trip.png" << false << "photos/trip-01.png" << "png" << "it is one of the pictures";
    QTest::newRow("a PNG of the user's named like a PNG sheet") << "out/trip.png" << false << "out/trip-01.png"
                                                                << "png" << notOurs;
    QTest::newRow("a PDF an export wrote") << "out/trip.pdf" << false << "out/trip.pdf" << "export" << notOurs;
    QTest::newRow("a layout the window saved") << "out/trip.pdf" << true << "out/trip-01.ini" << "layout" << notOurs;
    QTest::newRow("a text named like a layout") << "out/trip.png" << true << "out/trip-01.ini" << "text" << notOurs;
    QTest::newRow("a FIFO named like a PNG sheet") << "out/trip.png" << false << "out/trip-01.png" << "fifo"
                                                   << "it is not a regular file";
    QTest::newRow("a FIFO named like a layout") << "out/trip.png" << true << "out/trip-01.ini" << "fifo"
                                                << "it is not a regular file";
}

void TestIndex::filesOfASheetsNameTheIndexDidNotWriteAreKept()
{
    QFETCH(QString, output);
    QFETCH(bool, layouts);
    QFETCH(QString, existing);
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString photos = dir.path() + QStringLiteral("/photos");
    QVERIFY(QDir().mkpath(photos));
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/out")));
    QCOMPARE(Photos(photos, 3).size(), 3);
    const QString path = dir.path() + QLatin1Char('/') + existing;
    FilePictureLoader loader;
    if (kind == QLatin1String("png")) {
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::green);
        QVERIFY(photo.save(path));
    } else if (kind == QLatin1String("export") || kind == QLatin1String("layout")) {
        // The same page, saved in the window and exported: neither is an index sheet.
        PageModel page(2, loader);
        QCOMPARE(page.loadPictureIntoSlot(photos + QStringLiteral("/p000.jpg"), 0).status, LoadOutcome::Loaded);
        const QString layout = kind == QLatin1String("layout") ? path : dir.path() + QStringLiteral("/page.ini");
        QCOMPARE(LayoutWriter::save(layout, page, true), QString());
        if (kind == QLatin1String("export"))
            QVERIFY(ExportSheet(layout, path, 2, loader).written);
    } else if (kind == QLatin1String("text")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[notes]\r\nkeep=me\r\n");
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    const QByteArray before = kind == QLatin1String("fifo") ? QByteArray() : ReadAll(path);
    const QStringList photosBefore = FilesIn(photos);
    const QStringList outBefore = QDir(dir.path() + QStringLiteral("/out")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    const IndexPlan plan = PlanIndex({photos}, false, {}, true);
    const IndexOutcome outcome =
        WriteIndex(dir.path() + QLatin1Char('/') + output, plan, Style(), 2, layouts, loader, kToday);
    QVERIFY(!outcome.written);
    QCOMPARE(outcome.error, QStringLiteral("cannot write '%1': %2").arg(path, reason));
    // Nothing was written: the file is as it was and nothing new is beside it.
    if (kind == QLatin1String("fifo"))
        QVERIFY(QFileInfo(path).isFile() == false && QFileInfo::exists(path));
    else
        QCOMPARE(ReadAll(path), before);
    QCOMPARE(FilesIn(photos), photosBefore);
    QCOMPARE(QDir(dir.path() + QStringLiteral("/out")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
             outBefore);
}

void TestIndex::sheetMarksAreReadBack_data()
{
    // What tells a file the index wrote from anything else of the same name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text"); // the PDF's creator, the PNG's Software text, the key's value
    QTest::addColumn<bool>("marked");
    QTest::newRow("the index's PDF") << "a.pdf" << "pdf" << SheetMark::pdfCreator() << true;
    QTest::newRow("an index PDF of another language") << "a.pdf" << "pdf" << "Milfolio Ver.2.13 --index" << true;
    QTest::newRow("a creator with parentheses and a backslash") << "a.PDF" << "pdf" << "x (y) \\ --index" << true;
    QTest::newRow("an exported PDF") << "a.pdf" << "pdf" << "ミルフォリオ Ver.2.13" << false;
    QTest::newRow("--index in the middle") << "a.pdf" << "pdf" << "x --index y" << false;
    QTest::newRow("the index's PNG") << "a.png" << "png" << "milfolio --index" << true;
    QTest::newRow("a PNG of another program") << "a.png" << "png" << "GIMP" << false;
    QTest::newRow("a JPEG named .png") << "a.png" << "jpeg" << "" << false;
    QTest::newRow("the index's layout") << "a.ini" << "ini" << "1" << true;
    QTest::newRow("a layout with the key off") << "a.ini" << "ini" << "0" << false;
    QTest::newRow("a layout without the key") << "a.ini" << "ini" << "" << false;
    QTest::newRow("the PDF's creator under another extension") << "a.txt" << "pdf" << SheetMark::pdfCreator() << false;
}

void TestIndex::sheetMarksAreReadBack()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(bool, marked);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (kind == QLatin1String("pdf")) {
        QPdfWriter writer(path);
        writer.setCreator(text);
        QPainter painter(&writer);
        painter.drawLine(0, 0, 100, 100);
    } else if (kind == QLatin1String("png") || kind == QLatin1String("jpeg")) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::blue);
        if (!text.isEmpty())
            image.setText(QStringLiteral("Software"), text);
        QVERIFY(image.save(path, kind == QLatin1String("png") ? "PNG" : "JPEG"));
    } else {
        IniFile ini;
        ini.writeString(QStringLiteral("レイアウト"), QStringLiteral("file"), path);
        if (!text.isEmpty())
            ini.writeString(QStringLiteral("レイアウト"), QStringLiteral("indexsheet"), text);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toBytes());
    }
    QCOMPARE(SheetMark::isMarked(path), marked);
}

void TestIndex::cancelWritesNothing()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/in"));
    QCOMPARE(Photos(dir.path() + QStringLiteral("/in"), 30).size(), 30);
    const IndexPlan plan = PlanIndex({dir.path() + QStringLiteral("/in")}, false, {}, true);
    FilePictureLoader loader;
    // An earlier index of the same name, which the run may replace.
    const QByteArray earlier = EarlierIndexPdf();
    QVERIFY(earlier.startsWith("%PDF-"));
    for (const QString name : {QStringLiteral("index.pdf"), QStringLiteral("index.png")}) {
        const QString out = dir.path() + QStringLiteral("/out/") + name;
        QDir().mkpath(dir.path() + QStringLiteral("/out"));
        QFile old(dir.path() + QStringLiteral("/out/index.pdf"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(earlier);
        old.close();
        QList<int> asked;
        const IndexOutcome outcome = WriteIndex(out, plan, Style(), 2, true, loader, kToday, [&](int sheet, int sheets) {
            asked << sheet;
            return sheet < sheets;
        });
        QVERIFY(!outcome.written);
        QVERIFY(outcome.cancelled);
        QCOMPARE(asked, (QList<int>{1, 2}));
        QCOMPARE(FilesIn(dir.path() + QStringLiteral("/out")), QStringList{QStringLiteral("index.pdf")});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), earlier);
        old.close();
    }
}

void TestIndex::existingPdfIsReplaced()
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/in"));
    QCOMPARE(Photos(dir.path() + QStringLiteral("/in"), 2).size(), 2);
    const QString out = dir.path() + QStringLiteral("/index.pdf");
    // The PDF of an earlier run (a PDF the index did not write is refused, see
    // filesOfASheetsNameTheIndexDidNotWriteAreKept).
    const QByteArray earlier = EarlierIndexPdf();
    QVERIFY(earlier.startsWith("%PDF-"));
    QFile old(out);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(earlier);
    old.close();
    FilePictureLoader loader;
    const IndexOutcome outcome =
        WriteIndex(out, PlanIndex({dir.path() + QStringLiteral("/in")}, false, {}, true), Style(), 3, false, loader, kToday);
    QVERIFY2(outcome.written, qPrintable(outcome.error));
    QCOMPARE(PdfPageCount(out), 1);
    QVERIFY(ReadAll(out) != earlier);
    // No temporary file is left beside it.
    QCOMPARE(FilesIn(dir.path()), QStringList{QStringLiteral("index.pdf")});
}

// The frames and decode sizes of a sheet come from each picture's size, read from its headers
// by its own decoder: a HEIC through libheif (an unknown size would mean a full-size decode),
// a raw file through LibRaw as the camera turned it (not the preview a TIFF reader finds).
void TestIndex::phoneAndCameraFilesAreSizedByTheirDecoders()
{
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    QImage red(64, 48, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(write(QStringLiteral("a.heic"), heiffixture::EncodeHeif(red, heif_compression_HEVC)));
    QVERIFY(write(QStringLiteral("b.dng"), dngfixture::PlainDng(96, 64, Qt::red, 6)));
    QVERIFY(write(QStringLiteral("c.dng"), dngfixture::CameraDng(96, 64, Qt::red, QSize(48, 32), Qt::blue)));
    QVERIFY(WritePhoto(dir.filePath(QStringLiteral("d.jpg")), 30, 20, Qt::red));
    const IndexPlan plan = PlanIndex({dir.path()}, false, {}, true);
    QCOMPARE(plan.pictures.size(), 4);
    QCOMPARE(QList<QSize>(plan.sizes.begin(), plan.sizes.end()),
             (QList<QSize>{QSize(64, 48), QSize(64, 96), QSize(96, 64), QSize(30, 20)}));
    const IndexPlan asStored = PlanIndex({dir.path()}, false, {}, false);
    QCOMPARE(asStored.sizes.at(1), QSize(96, 64));
}

QTEST_MAIN(TestIndex)
#include "tst_index.moc"
