// Writing a layout to PDF or PNG without a window: what lands where on the page and on
// paper, pictures that are missing, outputs that cannot be written, the bundled sample.
#include "layoutfile/cp932codec.h"
#include "geometry/pagefont.h"
#include "pictures/filepictureloader.h"
#include "print/sheetexport.h"

#include "fixtures.h"
#include "pdfbox.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

bool WriteLayout(const QString &path, const QString &text)
{
    QByteArray bytes;
    if (!Cp932Codec::encode(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n")), bytes))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A 24-up page at the default font with grid, empty frames, titles and borders, one picture
// (slot 0), one comment hanging at its top-left corner from (70 mm, 276.7 mm) below the last
// row of frames, and `extra` index sections (pictures of further slots).
QString Page24(const QString &layoutPath, const QString &picture, const QString &extra = QString())
{
    return QStringLiteral("[レイアウト]\nfile=%1\n[画面]\nwidth=630\nheight=891\n"
                          "[view]\ns__6=0\ns_24=1\nkara=1\ngrid=1\nrate=1\ntitl=1\nwaku=1\n1_mm=0\n"
                          "[index0]\nname=%2\ntitl=海\n%3"
                          "[cmnt0]\nanchor=3\nleft=210\ntop=830\ntext=■■■■\n")
        .arg(layoutPath, picture, extra);
}

// The first page of `pdf` as a grey image at `dpi`, rasterised by poppler.
QImage Rasterise(const QString &pdf, int dpi)
{
    const QString base = pdf + QStringLiteral(".raster");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), pdf, base});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".pgm"));
}

QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool IsBlack(QRgb c)
{
    return qGray(c) < 60;
}

bool IsWhite(QRgb c)
{
    return qGray(c) > 240;
}

} // namespace

class TestSheetExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void formatFollowsTheExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        QTest::newRow("pdf") << "/x/sheet.pdf" << int(ExportFormat::Pdf);
        QTest::newRow("PDF in capitals") << "sheet.PDF" << int(ExportFormat::Pdf);
        QTest::newRow("png") << "a.b/sheet.png" << int(ExportFormat::Png);
        QTest::newRow("jpeg is not offered") << "sheet.jpg" << int(ExportFormat::Unknown);
        QTest::newRow("no extension") << "sheet" << int(ExportFormat::Unknown);
        QTest::newRow("pdf only in the folder") << "x.pdf/sheet" << int(ExportFormat::Unknown);
    }
    void formatFollowsTheExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        QCOMPARE(int(ExportFormatOf(path)), format);
    }

    void pngShowsThePageAsTheWindowDoes()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(layout, Page24(layout, Fixture("landscape600x400.jpg"))));
        const QString out = dir.filePath(QStringLiteral("page.png"));
        FilePictureLoader loader;
        const ExportOutcome outcome = ExportSheet(layout, out, 3, loader);
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        QVERIFY(outcome.notLoaded.isEmpty());
        const QImage png(out);
        QCOMPARE(png.size(), QSize(630, 891));

        // 24-up at 3 px/mm: column k starts at 18 + 45k mm, row j at 29 + 40j mm, 40 mm wide.
        // Slot 0 holds the 3:2 picture (40 x 26.67 mm) with a border just outside it.
        const int left = 54, top = 87, width = 120, height = 80;
        QVERIFY(IsBlack(png.pixel(left - 1, top + 40)));          // border, left side
        QVERIFY(IsBlack(png.pixel(left + width, top + 40)));      // border, right side
        QVERIFY(IsBlack(png.pixel(left + 60, top + height)));     // border, bottom
        QVERIFY(!IsWhite(png.pixel(left + 60, top + 40)));        // the picture itself
        // Slot 1 is an empty frame: a one-pixel outline, white inside, its number in the middle.
        const int left1 = 54 + 135;
        QVERIFY(IsBlack(png.pixel(left1, top + 10)));
        QVERIFY(IsBlack(png.pixel(left1 + width - 1, top + 10)));
        QVERIFY(IsWhite(png.pixel(left1 + 1, top + 10)));
        // A grid cross at (8 mm, 9 mm): silver arms, white between the arms.
        QCOMPARE(png.pixel(24, 27), qRgb(192, 192, 192));
        QCOMPARE(png.pixel(22, 27), qRgb(192, 192, 192));
        QCOMPARE(png.pixel(24, 25), qRgb(192, 192, 192));
        QVERIFY(IsWhite(png.pixel(22, 25)));
        // The comment's black squares below and right of its anchor, where the page has
        // nothing else darker than the silver grid.
        int dark = 0;
        for (int y = 830; y < 860; ++y)
            for (int x = 210; x < 260; ++x)
                dark += IsBlack(png.pixel(x, y)) ? 1 : 0;
        QVERIFY2(dark > 40, qPrintable(QString::number(dark)));
    }

    void pdfIsThePrintedSheetAtTrueSize()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(layout, Page24(layout, Fixture("landscape600x400.jpg"))));
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        FilePictureLoader loader;
        const ExportOutcome outcome = ExportSheet(layout, out, 3, loader);
        QVERIFY2(outcome.written, qPrintable(outcome.error));

        // At 254 dpi one millimetre is 10 pixels, from the sheet's own corner.
        const QImage sheet = Rasterise(out, 254);
        // The page is A4 exactly; the rasteriser rounds it to whole pixels.
        QVERIFY(qAbs(sheet.width() - 2100) <= 1);
        QVERIFY(qAbs(sheet.height() - 2970) <= 1);
        // The picture of slot 0 lies 18 mm from the left edge and 29 mm from the top, 40 mm
        // wide; its border is the first black on a line through its middle.
        const auto firstBlackX = [&](int y, int from, int to, int step) {
            for (int x = from; x != to; x += step)
                if (qGray(sheet.pixel(x, y)) < 30)
                    return x;
            return -1;
        };
        const auto firstBlackY = [&](int x, int from, int to) {
            for (int y = from; y != to; ++y)
                if (qGray(sheet.pixel(x, y)) < 30)
                    return y;
            return -1;
        };
        QVERIFY(qAbs(firstBlackX(420, 0, 1000, 1) - 180) <= 1);
        QVERIFY(qAbs(firstBlackX(420, 1000, 0, -1) - 580) <= 1);
        QVERIFY(qAbs(firstBlackY(380, 0, 1000) - 290) <= 1);
        // Neither the grid nor the 23 empty frames are printed: slot 1's place is blank.
        for (int x = 640; x < 1000; x += 7)
            QVERIFY(qGray(sheet.pixel(x, 420)) > 240);
        QVERIFY(qGray(sheet.pixel(80, 90)) > 240); // a grid cross on the page at (8 mm, 9 mm)

        // Text stays text: the title and the comment can be read back from the file.
        const QString text = PdfText(out);
        QVERIFY2(text.contains(QStringLiteral("海")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("■■■■")), qPrintable(text));
    }

    // The PDF page is the paper's exact size, not whole points (A4 would be 209.90 × 297.04
    // mm, A3 297.04 × 420.16, B5 182.03 × 257.18), and the sheet keeps its top edge where the
    // content is placed from: the picture stays 29 mm below it.
    void pdfPageIsThePapersExactSize_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::newRow("A4") << "a4" << QSizeF(210, 297);
        QTest::newRow("Letter") << "letter" << QSizeF(215.9, 279.4);
        QTest::newRow("A3") << "a3" << QSizeF(297, 420);
        QTest::newRow("B5 (JIS)") << "b5" << QSizeF(182, 257);
        QTest::newRow("Legal") << "legal" << QSizeF(215.9, 355.6);
        QTest::newRow("A5") << "a5" << QSizeF(148, 210);
        QTest::newRow("L判") << "L" << QSizeF(89, 127);
        QTest::newRow("2L判") << "2L" << QSizeF(127, 178);
        QTest::newRow("KG") << "KG" << QSizeF(102, 152);
        QTest::newRow("はがき") << "hagaki" << QSizeF(100, 148);
        QTest::newRow("六切") << "rokugiri" << QSizeF(203, 254);
        QTest::newRow("四切") << "yotsugiri" << QSizeF(254, 305);
        QTest::newRow("W x H") << "123x234" << QSizeF(123, 234);
    }
    void pdfPageIsThePapersExactSize()
    {
        QFETCH(QString, paper);
        QFETCH(QSizeF, sheetMm);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(layout, Page24(layout, Fixture("landscape600x400.jpg"))));
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        FilePictureLoader loader;
        const ExportOutcome outcome = ExportSheet(layout, out, 3, loader, ParsePaper(paper));
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        const QRectF box = PdfMediaBox(out);
        if (box.isNull())
            QSKIP("pdfinfo is not installed");
        const auto mm = [](double pt) { return pt * 25.4 / 72; };
        QVERIFY2(qAbs(mm(box.width()) - sheetMm.width()) < 0.005, qPrintable(QString::number(mm(box.width()), 'f', 3)));
        QVERIFY2(qAbs(mm(box.height()) - sheetMm.height()) < 0.005, qPrintable(QString::number(mm(box.height()), 'f', 3)));
        // The file is still whole (its title's text lies on the larger papers only).
        QFile written(out);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().trimmed().endsWith("%%EOF"));
        if (sheetMm.height() >= 297 - 2 * 29)
            QVERIFY(PdfText(out).contains(QStringLiteral("海")));

        // At 254 dpi one millimetre is 10 pixels: the picture's border 29 mm below the top of
        // the page, which lies half of what the sheet is taller than A4 below the sheet's top.
        const QImage sheet = Rasterise(out, 254);
        QVERIFY(!sheet.isNull());
        QVERIFY(qAbs(sheet.height() - sheetMm.height() * 10) <= 1);
        QVERIFY(qAbs(sheet.width() - sheetMm.width() * 10) <= 1);
        if (sheetMm.height() < 297 - 2 * 29)
            return; // the picture lies above the paper's top edge
        const int x = qRound((18 + 20 + (sheetMm.width() - 210) / 2) * 10);
        int top = -1;
        for (int y = 0; y < sheet.height() && top < 0; ++y)
            if (qGray(sheet.pixel(x, y)) < 30)
                top = y;
        QVERIFY2(qAbs(top - (29 + (sheetMm.height() - 297) / 2) * 10) <= 1.5, qPrintable(QString::number(top)));
    }

    // Without --paper the PDF is on the paper the layout keeps; --paper overrides it.
    void pdfOnTheLayoutsPaper_data()
    {
        QTest::addColumn<QString>("keyLine"); // in [view]
        QTest::addColumn<QString>("given");   // --paper; empty: none
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::newRow("no key: A4") << "" << "" << QSizeF(210, 297);
        QTest::newRow("paper=hagaki") << "paper=hagaki\n" << "" << QSizeF(100, 148);
        QTest::newRow("paper=L, --paper 2L") << "paper=L\n" << "2L" << QSizeF(127, 178);
        QTest::newRow("unknown paper: A4") << "paper=B9\n" << "" << QSizeF(210, 297);
    }
    void pdfOnTheLayoutsPaper()
    {
        QFETCH(QString, keyLine);
        QFETCH(QString, given);
        QFETCH(QSizeF, sheetMm);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QString text = Page24(layout, Fixture("landscape600x400.jpg"));
        text.replace(QStringLiteral("1_mm=0\n"), QStringLiteral("1_mm=0\n") + keyLine);
        QVERIFY(WriteLayout(layout, text));
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        FilePictureLoader loader;
        const ExportOutcome outcome =
            ExportSheet(layout, out, 3, loader, given.isEmpty() ? std::nullopt : ParsePaper(given));
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        const QRectF box = PdfMediaBox(out);
        if (box.isNull())
            QSKIP("pdfinfo is not installed");
        QVERIFY2(qAbs(box.width() * 25.4 / 72 - sheetMm.width()) < 0.005, qPrintable(QString::number(box.width())));
        QVERIFY2(qAbs(box.height() * 25.4 / 72 - sheetMm.height()) < 0.005, qPrintable(QString::number(box.height())));
    }

    void missingPicturesAreNamedAndTheExportGoesOn()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(QFile::copy(Fixture("garbage.jpg"), dir.filePath(QStringLiteral("garbage.jpg"))));
        const QString extra = QStringLiteral("[index1]\nname=/nowhere/gone.jpg\ntitl=x\n"
                                             "[index2]\nname=%1\ntitl=y\n")
                                  .arg(dir.filePath(QStringLiteral("garbage.jpg")));
        QVERIFY(WriteLayout(layout, Page24(layout, Fixture("portrait400x600.jpg"), extra)));
        const QString out = dir.filePath(QStringLiteral("page.png"));
        FilePictureLoader loader;
        const ExportOutcome outcome = ExportSheet(layout, out, 2, loader);
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        QCOMPARE(outcome.notLoaded, (QStringList{QStringLiteral("gone.jpg"), QStringLiteral("garbage.jpg")}));
        const QImage png(out);
        QCOMPARE(png.size(), QSize(420, 594));
        // The picture that was there is on the page: slot 0 at (18 mm, 29 mm) at 2 px/mm.
        QVERIFY(!IsWhite(png.pixel(36 + 20, 58 + 20)));
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("layoutName");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QString>("error");
        QTest::newRow("layout missing") << "none.ini" << "out.png" << "cannot read '%L': no such file";
        QTest::newRow("layout is a folder") << "folder" << "out.png" << "cannot read '%L': it is a folder";
        QTest::newRow("output in a missing folder") << "page.ini" << "missing/out.png" << "cannot write '%O': ";
        QTest::newRow("output under a regular file") << "page.ini" << "page.ini/out.pdf" << "cannot write '%O': ";
        QTest::newRow("output of no known kind") << "page.ini" << "out.jpg"
                                                 << "cannot tell the kind of '%O': the name must end in .pdf or .png";
    }
    void failuresWriteNothing()
    {
        QFETCH(QString, layoutName);
        QFETCH(QString, outputName);
        QFETCH(QString, error);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString page = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(page, Page24(page, Fixture("landscape600x400.jpg"))));
        const QString layout = dir.filePath(layoutName);
        const QString out = dir.filePath(outputName);
        FilePictureLoader loader;
        const ExportOutcome outcome = ExportSheet(layout, out, 3, loader);
        QVERIFY(!outcome.written);
        const QString expected = QString(error).replace(QStringLiteral("%L"), layout).replace(QStringLiteral("%O"), out);
        QVERIFY2(outcome.error.startsWith(expected), qPrintable(outcome.error));
        QVERIFY(!outcome.error.contains(QLatin1Char('\n')));
        QStringList left;
        for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            left << QFileInfo(it.next()).fileName();
        QCOMPARE(left, QStringList{QStringLiteral("page.ini")});
    }

    void anExistingOutputIsReplacedOrKept()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(layout, Page24(layout, Fixture("landscape600x400.jpg"))));
        const QString out = dir.filePath(QStringLiteral("page.png"));
        QVERIFY(WriteLayout(out, QStringLiteral("old")));
        FilePictureLoader loader;
        // A failed export leaves the old file as it was...
        QVERIFY(!ExportSheet(dir.filePath(QStringLiteral("none.ini")), out, 3, loader).written);
        QFile old(out);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        old.close();
        // ...a good one replaces it, with no temporary file left beside it.
        QVERIFY(ExportSheet(layout, out, 3, loader).written);
        QCOMPARE(QImage(out).size(), QSize(630, 891));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void theBundledSampleFindsItsPicturesWhereverItIs()
    {
        // As in a fresh clone at some other place: the sample folder copied elsewhere.
        QTemporaryDir dir;
        const QDir source(QStringLiteral(MILFOLIO_SAMPLES));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("clone/samples/pictures")));
        const QString target = dir.filePath(QStringLiteral("clone/samples"));
        QVERIFY(QFile::copy(source.filePath(QStringLiteral("sample.ini")), target + QStringLiteral("/sample.ini")));
        const QStringList pictures = QDir(source.filePath(QStringLiteral("pictures"))).entryList(QDir::Files);
        QCOMPARE(pictures.size(), 4);
        for (const QString &name : pictures) {
            QVERIFY(QFile::copy(source.filePath(QStringLiteral("pictures/") + name),
                                target + QStringLiteral("/pictures/") + name));
        }
        FilePictureLoader loader;
        for (const QString &layout : {source.filePath(QStringLiteral("sample.ini")), target + QStringLiteral("/sample.ini")}) {
            const QString out = dir.filePath(QStringLiteral("sample.pdf"));
            const ExportOutcome outcome = ExportSheet(layout, out, 3, loader);
            QVERIFY2(outcome.written, qPrintable(outcome.error));
            QVERIFY2(outcome.notLoaded.isEmpty(), qPrintable(outcome.notLoaded.join(QLatin1Char(','))));
            const QString text = PdfText(out);
            QVERIFY(text.contains(QStringLiteral("朝の海")));
            QVERIFY(text.contains(QStringLiteral("見本のレイアウト")));
        }
    }
};

QTEST_MAIN(TestSheetExport)
#include "tst_sheetexport.moc"
