// Screen scale and window modes, flicker reduction, printing to a PDF file, the font
// command and its dialog, help, the About box and exit.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "fixedworkarea.h"
#include "page/pageview.h"
#include "pictures/filepictureloader.h"
#include "print/borderlesspagesize.h"
#include "print/lastprinter.h"
#include "print/printcommand.h"
#include "scripteddialogs.h"
#include "settings/aboutbox.h"
#include "settings/documentopener.h"
#include "settings/helpcommands.h"
#include "settings/pagefontdialog.h"
#include "settings/usersettings.h"
#include "slots/framewidget.h"

#include "fixtures.h"
#include "pdfbox.h"
#include "pdfraster.h"
#include "windowharness.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QCheckBox>
#include <QFontComboBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QFontInfo>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace milfolio;

namespace {

using Harness = WindowHarness;

// Notes the paths it is asked to open instead of starting a program, so the help test can compare
// them.
class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    void open(const QString &path) override { opened << path; }
};

// A solid red picture file that survives any decoding unchanged.
QString RedBitmap(const QTemporaryDir &dir, const QString &name)
{
    // BMP keeps the colours exact, which the red tests on the printed sheet need. The 600 x 400
    // shape is needed too: it turns a frame 120 px wide into one 80 px high.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(name);
    // A failed save gives a null string, which a caller can tell by isEmpty().
    return image.save(path, "BMP") ? path : QString();
}

// An installed family for Latin text that is not one of the Japanese faces.
QString LatinFamily()
{
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    const QStringList latin = QFontDatabase::families(QFontDatabase::Latin);
    if (latin.contains(QStringLiteral("DejaVu Sans")))
        return QStringLiteral("DejaVu Sans");
    // Many families cover both scripts, so a Latin family is taken only if it is not listed as
    // Japanese as well. With none left the result is empty, and fontDialogStyles() fails on that.
    for (const QString &family : latin) {
        if (!japanese.contains(family))
            return family;
    }
    return QString();
}

// Dark pixels of a Latin and Japanese line drawn in `font`, black on white.
int Ink(const QFont &font)
{
    QImage image(600, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 90), QStringLiteral("AaBbYyZz あぁアァ亜宇"));
    // The painter is ended before the pixels are read, so the drawing is complete in the image.
    painter.end();
    int n = 0;
    // A pixel counts when it is darker than middle grey, so a smoothed edge adds to the sum only
    // where ink covers most of it. That makes the sum grow with the weight of the strokes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

bool IsRedInk(QRgb c)
{
    // The limits leave room for slightly shifted colours after printing and rasterising; white
    // fails on green and blue, black on red.
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

std::function<bool(QPrinter &)> PdfAt1200(const QString &file)
{
    // The file name is captured by value because the returned function is called later, when the
    // argument may be gone. Returning true stands for the user accepting the print dialog.
    return [file](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(1200);
        printer.setOutputFileName(file);
        return true;
    };
}

} // namespace

class TestPrintSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs before the first test, so the windows and dialogs the tests build find the
        // translation installed; many checks compare Japanese texts.
        QVERIFY(InstallJapanese(*QCoreApplication::instance()));
    }

    // The page is 210 x 297 mm, so its size in pixels is that times the scale: 630 x 891 at 3
    // pixels per mm, 840 x 1188 at 4. The first fits the work area and fixes the window's size,
    // the second needs scrolling.
    void scaleSwitchesWindowModes()
    {
        Harness h;
        MainWindow &w = *h.window;
        w.show();
        QCOMPARE(w.model().pixelsPerMm(), 3);
        QVERIFY(!w.scrollingMode());
        // Kept to show that growing the page past the work area leaves the window's outer size
        // alone.
        const QSize fittedSize = w.size();

        w.largerScaleAction->trigger();
        QCOMPARE(w.model().pixelsPerMm(), 4);
        QVERIFY(w.scrollingMode());
        QCOMPARE(w.pageView()->size(), QSize(840, 1188));
        // The marker stands 5 px right of the page, 840 + 5 = 845, and with its 2 px ends at 847,
        // inside the status line's 848.
        QCOMPARE(w.edgeMarker()->geometry(), QRect(845, 0, 2, 1188));
        QCOMPARE(w.statusLine()->y(), 1188);
        QCOMPARE(w.statusLine()->width(), 848);
        QCOMPARE(w.size(), fittedSize); // keeps its outer size, now resizable
        QVERIFY(w.maximumSize() != w.minimumSize());
        QCOMPARE(w.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(w.scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // Frames scale with the page: x 54 * 4 / 3 = 72, y 87 * 4 / 3 = 116, and 120 x 90 becomes
        // 160 x 120.
        QCOMPARE(w.pageView()->frame(0)->geometry(), QRect(72, 116, 160, 120));
        QCOMPARE(w.model().Font.size, 12); // 840 * 9 / 630

        // Scrolled away, a scale change shows the page's origin again.
        QApplication::processEvents();
        // A scroll bar clamps its value to its range, so the pending layout events above must have
        // run before 300 can be reached.
        w.scrollArea()->verticalScrollBar()->setValue(300);
        QCOMPARE(w.scrollArea()->verticalScrollBar()->value(), 300);
        w.largerScaleAction->trigger();
        QCOMPARE(w.scrollArea()->verticalScrollBar()->value(), 0);
        QCOMPARE(w.scrollArea()->horizontalScrollBar()->value(), 0);

        // Two steps, because the scroll check above went on to 5 pixels per mm.
        w.smallerScaleAction->trigger();
        w.smallerScaleAction->trigger();
        QCOMPARE(w.model().pixelsPerMm(), 3);
        QVERIFY(!w.scrollingMode());
        QCOMPARE(w.pageView()->size(), QSize(630, 891));
        QCOMPARE(w.minimumSize(), w.maximumSize()); // fixed again
        QCOMPARE(w.statusLine()->y(), 891);
        QCOMPARE(w.scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(w.pageView()->frame(0)->geometry(), QRect(54, 87, 120, 90));
        // Back at 630 px the font is 9 again, so going up and down has not added up rounding
        // errors.
        QCOMPARE(w.model().Font.size, 9);

        w.smallerScaleAction->trigger();
        QCOMPARE(w.model().pixelsPerMm(), 2);
        // 2 pixels per mm is the lowest scale, where the command for a smaller one is switched
        // off.
        QVERIFY(!w.smallerScaleAction->isEnabled());
        QVERIFY(w.largerScaleAction->isEnabled());
        QVERIFY(!w.scrollingMode());

        // Dropping still loads pictures after all these changes.
        Drop(w, {Fixture("landscape600x400.jpg")});
        QCOMPARE(w.model().Slots[0].FileName, Fixture("landscape600x400.jpg"));
    }

    // Each step adds 210 px of page width: 840, 1050, 1260. The next would be 1470, wider than the
    // 1280 px work area, so the command is switched off at 1260.
    void largerStopsInsideTheWorkAreaWidth()
    {
        Harness h; // work area 1280 wide
        MainWindow &w = *h.window;
        w.largerScaleAction->trigger();
        QVERIFY(w.largerScaleAction->isEnabled()); // 840
        w.largerScaleAction->trigger();
        QCOMPARE(w.model().pageWidth(), 1050);
        QVERIFY(w.largerScaleAction->isEnabled());
        w.largerScaleAction->trigger();
        QCOMPARE(w.model().pageWidth(), 1260);
        QVERIFY(!w.largerScaleAction->isEnabled());
        QVERIFY(w.smallerScaleAction->isEnabled());
        // No step changes nothing.
        w.changeScreenScale(0);
        // At the upper limit a step of 0 keeps the width as it is.
        QCOMPARE(w.model().pageWidth(), 1260);
    }

    void flickerReductionTogglesWithoutRedraw()
    {
        Harness h;
        MainWindow &w = *h.window;
        // The spy listens from before the first toggle, so a redraw caused by either of the two
        // would be counted.
        QSignalSpy redraws(&w.model(), &PageModel::redrawn);
        w.flickerReductionAction->trigger();
        // The item starts checked, so the first trigger switches flicker reduction off and the
        // second one on again.
        QVERIFY(!w.flickerReductionAction->isChecked());
        QVERIFY(!w.doubleBuffered());
        w.flickerReductionAction->trigger();
        QVERIFY(w.flickerReductionAction->isChecked());
        QVERIFY(w.doubleBuffered());
        QCOMPARE(redraws.count(), 0);
    }

    void printsAtTrueSizeIntoPdf()
    {
        // The sheet is checked by rasterising the PDF with an outside program, so without it the
        // test is skipped, not failed.
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const QString picture = RedBitmap(dir, QStringLiteral("red.bmp"));
        QVERIFY(!picture.isEmpty());
        Harness h;
        MainWindow &w = *h.window;
        QCOMPARE(w.model().loadPictureIntoSlot(picture, 0).status, LoadOutcome::Loaded);
        w.titlesAction->trigger(); // titles off, so only the picture inks the sheet
        w.bordersAction->trigger(); // borders on
        const SlotFrame f = w.model().Frames[0];
        // 120 px of width at the picture's 400 / 600 gives 80 px of height. At 3 pixels per mm the
        // frame's corner lies 18 mm from the left and 29 mm from the top, which the sheet must
        // show below.
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), QRect(54, 87, 120, 80));

        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        h.dialogs.onPrint = PdfAt1200(pdf);
        w.printAction->trigger();
        // The print dialog is the one entry: no question and no error message followed it.
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("print")});
        // No override cursor may be left on the application once printing is done.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(QFile::exists(pdf));

        const QString base = dir.filePath(QStringLiteral("sheet"));
        QProcess raster;
        // Smoothing is turned off so that the edges of the frame fall on whole pixels. With
        // -singlefile the output is named exactly base plus .png, without a page number.
        raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-aa"), QStringLiteral("no"),
                                QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(raster.waitForFinished(60000));
        QCOMPARE(raster.exitCode(), 0);
        // 4961 x 7016 pixels at 4 bytes each are about 139 MB, which can exceed the reader's limit
        // for one image. The setting holds for the whole process, so it stays lifted for later
        // tests.
        QImageReader::setAllocationLimit(0); // a whole A4 sheet at 600 dpi
        const QImage sheet(base + QStringLiteral(".png"));
        QVERIFY(!sheet.isNull());
        // 210 mm / 25.4 * 600 is 4960.6 pixels and 297 mm gives 7015.7; four pixels of slack cover
        // the rounding.
        QVERIFY(qAbs(sheet.width() - 4961) <= 4); // A4 at 600 dpi
        QVERIFY(qAbs(sheet.height() - 7016) <= 4);

        QRect ink;
        bool black = false;
        for (int y = 0; y < sheet.height(); ++y) {
            // Reading a row through QRgb is right only for an image with 32 bits a pixel.
            const QRgb *line = reinterpret_cast<const QRgb *>(sheet.constScanLine(y));
            for (int x = 0; x < sheet.width(); ++x) {
                // Nearly white pixels count as paper; whatever is darker belongs to the picture or
                // its border.
                if (qRed(line[x]) > 230 && qGreen(line[x]) > 230 && qBlue(line[x]) > 230)
                    continue;
                // Uniting one-pixel rectangles grows ink to the smallest rectangle around the
                // inked pixels; from the null rectangle it starts as the first pixel.
                ink |= QRect(x, y, 1, 1);
                black = black || (qRed(line[x]) < 60 && qGreen(line[x]) < 60);
            }
        }
        QVERIFY(black); // the border
        // A pixel is 25.4 / 600 = 0.042 mm, so the tolerance of 0.3 mm is about 7 pixels and
        // leaves room for the border line.
        auto mm = [](int px) { return px * 25.4 / 600; };
        QVERIFY2(qAbs(mm(ink.left()) - 18.0) <= 0.3, qPrintable(QString::number(mm(ink.left()))));
        QVERIFY2(qAbs(mm(ink.top()) - 29.0) <= 0.3, qPrintable(QString::number(mm(ink.top()))));
        // QRect::right() is the last column inside, so the outer edge is one further. It has to
        // lie at 18 + 120 / 3 = 58 mm.
        QVERIFY2(qAbs(mm(ink.right() + 1) - 58.0) <= 0.3, qPrintable(QString::number(mm(ink.right() + 1))));
        // The lower edge is 29 + 80 / 3 mm, which is 167 / 3 or about 55.7 mm.
        QVERIFY2(qAbs(mm(ink.bottom() + 1) - 167.0 / 3) <= 0.3, qPrintable(QString::number(mm(ink.bottom() + 1))));
    }

    // Whatever paper the print dialog ends on, the page keeps its millimetres and sits in the
    // middle of the sheet: the frame 18, 29 mm from the page's corner moves by half of what
    // the sheet is wider and taller than A4.
    void printsCentredOnThePaperChosen_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QSizeF>("sheetMm");
        QTest::newRow("Letter") << int(QPageSize::Letter) << QSizeF(215.9, 279.4);
        QTest::newRow("Legal") << int(QPageSize::Legal) << QSizeF(215.9, 355.6);
        QTest::newRow("A3") << int(QPageSize::A3) << QSizeF(297, 420);
        QTest::newRow("A4") << int(QPageSize::A4) << QSizeF(210, 297);
        QTest::newRow("B5 (JIS)") << int(QPageSize::JisB5) << QSizeF(182, 257);
    }
    void printsCentredOnThePaperChosen()
    {
        QFETCH(int, paper);
        QFETCH(QSizeF, sheetMm);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        const QString picture = RedBitmap(dir, QStringLiteral("red.bmp"));
        Harness h;
        MainWindow &w = *h.window;
        QCOMPARE(w.model().loadPictureIntoSlot(picture, 0).status, LoadOutcome::Loaded);
        w.titlesAction->trigger(); // titles off: only the picture inks the sheet
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        // The locals are captured by reference, which holds because the function is called while
        // trigger() runs, with this test still on the stack.
        h.dialogs.onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(600);
            printer.setOutputFileName(pdf);
            // Stands for the user choosing a paper in the dialog: the layout is set after the
            // command has prepared the printer, so the page must be placed by what the printer has
            // on return.
            printer.setPageLayout(QPageLayout(QPageSize(static_cast<QPageSize::PageSizeId>(paper)),
                                              QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
            return true;
        };
        w.printAction->trigger();
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("print")}); // nothing cut, nothing asked
        const QString base = dir.filePath(QStringLiteral("sheet"));
        QProcess raster;
        raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-aa"), QStringLiteral("no"),
                                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(raster.waitForFinished(60000));
        QCOMPARE(raster.exitCode(), 0);
        // Lifted here as well, since this test may be run alone; A3 at 300 dpi is about 3508 x
        // 4961 pixels.
        QImageReader::setAllocationLimit(0);
        const QImage sheet(base + QStringLiteral(".png"));
        auto mm = [](int px) { return px * 25.4 / 300; };
        // The PDF page is the paper's exact size, not whole points.
        QVERIFY(qAbs(mm(sheet.width()) - sheetMm.width()) <= 0.3);
        QVERIFY2(qAbs(mm(sheet.height()) - sheetMm.height()) <= 0.3, qPrintable(QString::number(mm(sheet.height()))));
        const QRectF box = PdfMediaBox(pdf);
        // A null box means that none could be read from the file; the finer check is then left out
        // and the one on the raster above stands.
        if (!box.isNull()) {
            // The box is in points of 1/72 inch. A4 is 595.276 points wide, and rounding to 595
            // would be off by about 0.1 mm, far beyond the 0.005 mm allowed.
            QVERIFY2(qAbs(box.width() * 25.4 / 72 - sheetMm.width()) < 0.005, qPrintable(QString::number(box.width())));
            QVERIFY2(qAbs(box.height() * 25.4 / 72 - sheetMm.height()) < 0.005, qPrintable(QString::number(box.height())));
        }
        QRect ink;
        // Only red pixels are gathered, so anything else on the sheet cannot shift the measured
        // frame.
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (IsRedInk(sheet.pixel(x, y)))
                    ink |= QRect(x, y, 1, 1);
        // On A3 the frame moves to 18 + 87 / 2 = 61.5 and 29 + 123 / 2 = 90.5 mm. On a smaller
        // sheet the shift is negative: B5 gives 18 - 14 = 4 and 29 - 20 = 9 mm, still on the
        // paper.
        const double left = 18 + (sheetMm.width() - 210) / 2, top = 29 + (sheetMm.height() - 297) / 2;
        QVERIFY2(qAbs(mm(ink.left()) - left) <= 0.2, qPrintable(QString::number(mm(ink.left()))));
        QVERIFY2(qAbs(mm(ink.top()) - top) <= 0.2, qPrintable(QString::number(mm(ink.top()))));
        // The frame is 120 px wide at 3 pixels per mm, so it keeps its 40 mm on each paper and is
        // not scaled to fit.
        QVERIFY2(qAbs(mm(ink.right() + 1) - (left + 40)) <= 0.2, qPrintable(QString::number(mm(ink.right() + 1))));
    }

    // On Letter the A4 page is centred, so a comment 290 mm down lies below the sheet: the
    // user is asked once, told which comment, and each answer does what it says.
    void cutContentIsAskedAbout_data()
    {
        QTest::addColumn<int>("answer"); // Dialogs::Choice
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("commentOnSheet");
        QTest::newRow("印刷する: printed as it is, the comment cut") << int(Dialogs::Choice::Yes) << true << false;
        QTest::newRow("用紙に合わせて縮小: the comment printed") << int(Dialogs::Choice::No) << true << true;
        QTest::newRow("キャンセル: nothing printed") << int(Dialogs::Choice::Cancel) << false << false;
    }
    void cutContentIsAskedAbout()
    {
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(bool, commentOnSheet);
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        Harness h;
        MainWindow &w = *h.window;
        // 870 px at 3 pixels per mm is 290 mm. Centring A4 on Letter moves the page up by (297 -
        // 279.4) / 2 = 8.8 mm, so the comment starts at 281.2 mm, below the sheet's 279.4 mm.
        w.model().Comments[0] = Comment{AnchorTop | AnchorLeft, 90, 870, 0, 0, QStringLiteral("MMMMMMMM")};
        // The comment was written straight into the model, so the page is redrawn before it is
        // printed.
        w.redrawPage();
        const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
        h.dialogs.onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(600);
            printer.setOutputFileName(pdf);
            // The 5 mm margins must not count for a file. Taken off the height they would leave
            // 269.4 / 297, about 91 %, instead of the 94 % checked below.
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                              QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter));
            return true;
        };
        // Queued beforehand, because the question comes up while trigger() is still running.
        h.dialogs.choices << static_cast<Dialogs::Choice>(answer);
        w.printAction->trigger();
        // Two entries, the print dialog and one question: the user is not asked again after
        // answering.
        QCOMPARE(h.dialogs.log.size(), 2);
        QVERIFY2(h.dialogs.log.at(1).startsWith(QStringLiteral("choice: ")), qPrintable(h.dialogs.log.at(1)));
        // The message counts comments from 1, so Comments[0] is named as 1.
        QVERIFY(h.dialogs.log.at(1).contains(QStringLiteral("コメント: 1\r\n")));
        // With no picture cut, the message leaves out the part about picture frames.
        QVERIFY(!h.dialogs.log.at(1).contains(QStringLiteral("画像の枠")));
        QVERIFY(h.dialogs.log.at(1).contains(QStringLiteral("94 %"))); // 279.4 / 297: a file has no unprintable edge
        QVERIFY(h.dialogs.log.at(1).endsWith(QStringLiteral(" / 印刷する / 用紙に合わせて縮小")));
        // Cancel must leave no file behind, so the question has to come before printing starts.
        QCOMPARE(QFile::exists(pdf), written);
        if (!written)
            return;
        const QString base = dir.filePath(QStringLiteral("letter"));
        QProcess raster;
        raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf, base});
        QVERIFY(raster.waitForFinished(60000));
        QCOMPARE(raster.exitCode(), 0);
        const QImage sheet(base + QStringLiteral(".png"));
        QVERIFY(qAbs(sheet.width() - 850) <= 2); // Letter at 100 dpi
        QVERIFY(qAbs(sheet.height() - 1100) <= 2);
        bool ink = false;
        // The comment is the one thing that can ink this sheet, so the search stops at the first
        // dark pixel.
        for (int y = 0; y < sheet.height() && !ink; ++y)
            for (int x = 0; x < sheet.width() && !ink; ++x)
                ink = qGray(sheet.pixel(x, y)) < 128;
        QCOMPARE(ink, commentOnSheet);
    }

    // A borderless page (a covering picture over the whole paper) asks for the queue's
    // borderless size of its paper where the driver has one, and says so when the size the
    // dialog ends on has edges; a page with edges keeps the paper's own size.
    void borderlessPageAsksForTheBorderlessSize_data()
    {
        // Each entry is split at its colons below, so a size name must not contain one.
        QTest::addColumn<QStringList>("queueSizes"); // the PPD's sizes: name, width, height mm
        QTest::addColumn<bool>("borderlessPage");
        // An empty value accepts any name that IsBorderlessPageSize() recognises, for rows where
        // the exact name does not matter.
        QTest::addColumn<QString>("opensOn");        // the page size's name the dialog opens on
        QTest::addColumn<bool>("warned");
        QTest::newRow("L and L.Borderless") << QStringList{"L:89:127", "L.Borderless:89:127", "A4:210:297"} << true
                                            << "L.Borderless" << false;
        QTest::newRow("4x6.FB for KG") << QStringList{"4x6:101.6:152.4", "4x6.FB:101.6:152.4"} << true << "" << false;
        // The queue lists this size lying on its side, 148 wide and 100 high, and it still has to
        // be found for the postcard.
        QTest::newRow("Postcard.Fullbleed, landscape") << QStringList{"Postcard.Fullbleed:148:100"} << true << "" << false;
        QTest::newRow("L only: warned") << QStringList{"L:89:127", "A4:210:297"} << true << "L判" << true;
        // The size is borderless but measures 127 x 178 mm, not the 89 x 127 mm of L. The command
        // must stay with the plain paper and warn.
        QTest::newRow("another paper's borderless size") << QStringList{"2L.Borderless:127:178"} << true << "L判" << true;
        QTest::newRow("a page with edges") << QStringList{"L:89:127", "L.Borderless:89:127"} << false << "L判" << false;
        // A4 borderless: the picture and its bleed past the page model's own edges.
        QTest::newRow("A4 and A4.Borderless") << QStringList{"A4:210:297", "A4.Borderless:210:297"} << true << "A4.Borderless" << false;
        QTest::newRow("A4 only: warned") << QStringList{"A4:210:297"} << true << "A4" << true;
    }
    void borderlessPageAsksForTheBorderlessSize()
    {
        QFETCH(QStringList, queueSizes);
        QFETCH(bool, borderlessPage);
        QFETCH(QString, opensOn);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        Harness h;
        PageModel &model = h.model();
        QCOMPARE(model.loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        // The rows for KG and はがき use the L row's page with their own paper.
        const QString paperName = QString(QTest::currentDataTag()).contains(QLatin1String("4x6")) ? QStringLiteral("KG")
                                  : QString(QTest::currentDataTag()).contains(QLatin1String("Postcard")) ? QStringLiteral("hagaki")
                                  : QString(QTest::currentDataTag()).startsWith(QLatin1String("A4"))     ? QStringLiteral("a4")
                                                                                                         : QStringLiteral("L");
        // The paper follows the row's tag, so renaming a row can change its paper: a tag with 4x6
        // gives KG, one with Postcard hagaki, one beginning with A4 a4, and the others L. The
        // result of ParsePaper() is used unchecked, so the names must be ones it knows.
        model.Options.paper = *ParsePaper(paperName);
        // The picture reaches 2 mm past the paper on each side, as a borderless print needs.
        const QRectF paper = model.Options.paper.onPageMm().adjusted(-2, -2, 2, 2);
        // 30 px are 10 mm at 3 pixels per mm. Measured from the bleed, the page with edges keeps 8
        // mm of bare paper around the picture.
        const int inset = borderlessPage ? 0 : 30;
        // Adding 0.5 and taking the floor rounds to the nearest pixel below zero too: an edge at
        // -2 mm becomes floor(-6 + 0.5) = -6. The inset is taken off twice from width and height,
        // once for each side.
        model.setFrameGeometry(0, qFloor(paper.left() * 3 + 0.5) + inset, qFloor(paper.top() * 3 + 0.5) + inset,
                               qRound(paper.width() * 3) - 2 * inset, qRound(paper.height() * 3) - 2 * inset);
        // With Fill the picture covers its frame whatever its own proportions, so no strip of the
        // frame stays white.
        model.Frames[0].Fill = true;
        model.redraw();
        QList<QPageSize> sizes;
        for (const QString &entry : queueSizes) {
            const QStringList part = entry.split(QLatin1Char(':'));
            // ExactMatch keeps a size from being taken for a standard one that is only nearly as
            // large, which would replace the dimensions given in the row.
            sizes << QPageSize(QSizeF(part[1].toDouble(), part[2].toDouble()), QPageSize::Millimeter, part[0],
                               QPageSize::ExactMatch);
        }
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        ScriptedDialogs dialogs;
        QString openedOn;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        dialogs.onPrint = [&](QPrinter &printer) {
            // Read before anything is changed, so this is the page size the command itself had set
            // when it opened the dialog.
            openedOn = printer.pageLayout().pageSize().name();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        // An answer is laid ready in case the command asks about cut content.
        dialogs.choices << Dialogs::Choice::Yes;
        dialogs.answers << true; // the small picture prints soft on so large a print: print anyway
        // The name given makes the command treat the printer as a queue of the system, although
        // the output goes to a PDF file.
        PrintCommand print(model, dialogs, h.loader, settings, [](const QPrinter &) { return QStringLiteral("Photo queue"); });
        // Replaces the sizes the command would ask the printer for, so the test needs no installed
        // queue.
        print.setPageSizeList([&](const QPrinter &) { return sizes; });
        print.run();
        // Without an exact name the opened one is judged by its name alone; the 10 x 10 mm size
        // around it is just a carrier.
        if (!opensOn.isEmpty())
            QCOMPARE(openedOn, opensOn);
        else
            QVERIFY2(IsBorderlessPageSize(QPageSize(QSizeF(10, 10), QPageSize::Millimeter, openedOn)), qPrintable(openedOn));
        // Compared both ways: the warning must be there in the rows that expect it and missing in
        // the others.
        QCOMPARE(dialogs.log.contains(QStringLiteral("information: ") + PrintCommand::NotBorderlessWarning()), warned);
        QVERIFY(QFile::exists(pdf));
        // The sheet printed: a borderless page's picture covers the whole paper, edges included.
        if (borderlessPage) {
            // The null image is met only here, after the checks on size, warning and file, so
            // these count even without the rasteriser.
            const QImage sheet = RasterisePdf(pdf, 50);
            if (sheet.isNull())
                QSKIP("pdftoppm is not installed");
            const QSizeF mm = model.Options.paper.onPageMm().size();
            int white = 0;
            // Rounding down leaves out a last column or row only partly covered by paper: 89 mm at
            // 50 dpi is 175.2 pixels, so 175 columns are read.
            for (int y = 0; y < qFloor(mm.height() * 50 / 25.4); ++y)
                for (int x = 0; x < qFloor(mm.width() * 50 / 25.4); ++x)
                    white += qGray(sheet.pixel(x, y)) > 240 ? 1 : 0;
            // A single bare pixel fails the test, which also means that the fixture picture must
            // have no nearly white spot of its own.
            QCOMPARE(white, 0);
        }
    }

    // The printable area is the chosen printer's own, whatever margins an earlier printer,
    // paper or page setup left on the printer: a comment 4 mm below the sheet's top edge is
    // cut only where this printer cannot print there, and never in a PDF file.
    void printableAreaIsThePrintersOwn_data()
    {
        QTest::addColumn<bool>("systemPrinter");
        QTest::addColumn<double>("rememberedMm"); // margins left on the printer
        QTest::addColumn<double>("minimumMm");    // the printer's own unprintable edge
        QTest::addColumn<QString>("question");    // the percentage asked about, empty: none
        // If the 10 mm left on the printer counted, the comment at 4 mm would be taken as cut;
        // with a minimum of 0 nothing may be asked.
        QTest::newRow("whole sheet printable, 10 mm remembered") << true << 10.0 << 0.0 << QString();
        // The percentage is the smaller of the two ratios: (210 - 12) / 210 is 94 %, while the
        // height would give (297 - 12) / 297, about 96 %.
        QTest::newRow("6 mm unprintable, 10 mm remembered") << true << 10.0 << 6.0 << QStringLiteral("94 %");
        // Here 200 / 210 gives 95 %.
        QTest::newRow("5 mm unprintable, as remembered") << true << 5.0 << 5.0 << QStringLiteral("95 %");
        QTest::newRow("PDF file, 10 mm remembered") << false << 10.0 << 0.0 << QString();
        // Even a minimum margin on the printer is passed over when the output is a file.
        QTest::newRow("PDF file, 5 mm minimum left by a printer") << false << 5.0 << 5.0 << QString();
    }
    void printableAreaIsThePrintersOwn()
    {
        QFETCH(bool, systemPrinter);
        QFETCH(double, rememberedMm);
        QFETCH(double, minimumMm);
        QFETCH(QString, question);
        QTemporaryDir dir;
        Harness h;
        // 12 px are 4 mm at 3 pixels per mm, and on A4 the page is not shifted, so this is also
        // the distance from the sheet's edge.
        h.model().Comments[0] = Comment{AnchorTop | AnchorLeft, 90, 12, 0, 0, QStringLiteral("MMMMMMMM")};
        h.window->redrawPage();
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        ScriptedDialogs dialogs;
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        dialogs.onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(300);
            printer.setOutputFileName(pdf);
            // The first margins are the ones set at the moment, the second the least the printer
            // allows. Giving both lets a row make them differ.
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                              QMarginsF(rememberedMm, rememberedMm, rememberedMm, rememberedMm),
                                              QPageLayout::Millimeter,
                                              QMarginsF(minimumMm, minimumMm, minimumMm, minimumMm)));
            return true;
        };
        // Used only in the rows where a question comes up; in the others it stays in the queue.
        dialogs.choices << Dialogs::Choice::Yes;
        const auto queue = [](const QPrinter &) { return QStringLiteral("Letter queue"); };
        // Both cases write a PDF. The identity decides whether the command sees a system printer,
        // here by a fixed name, or a file.
        PrintCommand print(h.model(), dialogs, h.loader, settings,
                           systemPrinter ? PrinterIdentity(queue) : PrinterIdentity(SystemPrinterName));
        print.run();
        QVERIFY(QFile::exists(pdf));
        // With nothing cut, the print dialog alone is logged and there is no message to look into.
        if (question.isEmpty()) {
            QCOMPARE(dialogs.log, QStringList{QStringLiteral("print")});
            return;
        }
        QCOMPARE(dialogs.log.size(), 2);
        QVERIFY(dialogs.log.at(1).contains(QStringLiteral("コメント: 1\r\n")));
        QVERIFY2(dialogs.log.at(1).contains(question), qPrintable(dialogs.log.at(1)));
    }

    // The print dialog opens on the printer last printed on, in this run or an earlier one,
    // while that printer still exists; else on the system's default.
    void dialogOpensOnTheLastPrinter_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("chosen"); // empty: the default
        const QStringList queues{QStringLiteral("Office_Laser"), QStringLiteral("家のプリンタ")};
        QTest::newRow("remembered, still there") << QStringLiteral("家のプリンタ") << queues << QStringLiteral("家のプリンタ");
        // The saved name is no longer among the queues, so it must not be chosen.
        QTest::newRow("remembered, removed since") << QStringLiteral("Old_Inkjet") << queues << QString();
        QTest::newRow("never printed") << QString() << queues << QString();
        QTest::newRow("no printers at all") << QStringLiteral("家のプリンタ") << QStringList() << QString();
    }
    void dialogOpensOnTheLastPrinter()
    {
        QFETCH(QString, remembered);
        QFETCH(QStringList, available);
        QFETCH(QString, chosen);
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        settings.setLastPrinter(remembered);
        QPrinter printer(QPrinter::HighResolution);
        // A second UserSettings on the same file does the reading, so the name has to have reached
        // the file. The result is the queue chosen, empty when the default stays.
        QCOMPARE(OpenOnLastPrinter(printer, UserSettings(settings.filePath()), available), chosen);
    }

    // A print on a system printer keeps its name in the settings file for the next run; a
    // print to a file, or a cancelled dialog, keeps the printer known before.
    void printerIsRememberedForTheNextRun()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        Harness h;
        ScriptedDialogs dialogs;
        // The output is a file in each of the accepted prints, so no real printer is used; the
        // identity function alone says which printer it is meant to be.
        dialogs.onPrint = PdfAt1200(dir.filePath(QStringLiteral("sheet.pdf")));
        const auto office = [](const QPrinter &) { return QStringLiteral("Office_Laser"); };
        {
            // Each block has its own settings object, which is gone before the file is read again,
            // just as between two runs of the program.
            UserSettings settings(file);
            PrintCommand(h.model(), dialogs, h.loader, settings, office).run();
        }
        QCOMPARE(UserSettings(file).lastPrinter(), QStringLiteral("Office_Laser"));
        {
            UserSettings settings(file);
            PrintCommand(h.model(), dialogs, h.loader, settings, SystemPrinterName).run(); // to a file
        }
        QCOMPARE(UserSettings(file).lastPrinter(), QStringLiteral("Office_Laser"));
        {
            UserSettings settings(file);
            // Returning false stands for Cancel. The identity passed with it would give Other, so
            // a name stored too early would show in the check below.
            dialogs.onPrint = [](QPrinter &) { return false; }; // cancelled: nothing chosen
            PrintCommand(h.model(), dialogs, h.loader, settings, [](const QPrinter &) { return QStringLiteral("Other"); }).run();
        }
        QCOMPARE(UserSettings(file).lastPrinter(), QStringLiteral("Office_Laser"));
    }

    // Print to file proposes the layout's own name beside it, or for a page never saved a
    // name in the Pictures folder, without turning the printer into a file.
    void printToFileProposesTheLayoutsName()
    {
        QTemporaryDir dir;
        Harness h;
        MainWindow &w = *h.window;
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The folder may be missing on a test machine, so it is created for the proposal to point
        // to an existing place.
        QVERIFY(QDir().mkpath(pictures));
        // A printer where printing to the system's printers exists stays one; elsewhere every
        // printer is a PDF writer.
        const QPrinter::OutputFormat fresh = QPrinter(QPrinter::HighResolution).outputFormat();
        QStringList offered;
        h.dialogs.onPrint = [&](QPrinter &printer) {
            // Each opening adds two entries, the proposed file and 1 if the format is still the
            // untouched one. Both are read before the dialog answers.
            offered << printer.outputFileName() << QString::number(printer.outputFormat() == fresh);
            // Cancelled on purpose: nothing is printed, and the second opening below starts from
            // the same printer.
            return false;
        };
        w.printAction->trigger();
        QCOMPARE(offered, (QStringList{QDir(pictures).filePath(QStringLiteral("無題.pdf")), QStringLiteral("1")}));

        const QString layout = dir.filePath(QStringLiteral("旅行 2024.ini"));
        // The file dialog of the save command takes its answer from this list. The blank and the
        // Japanese letters check that the whole base name is kept.
        h.dialogs.files << layout;
        w.saveLayoutAction->trigger();
        QVERIFY(QFile::exists(layout));
        offered.clear();
        w.printAction->trigger();
        // Once saved, the proposal follows the layout: same folder, same base name, with .ini
        // replaced by .pdf.
        QCOMPARE(offered, (QStringList{dir.filePath(QStringLiteral("旅行 2024.pdf")), QStringLiteral("1")}));
    }

    void printCancelledOrFailing()
    {
        QTemporaryDir dir;
        Harness h;
        MainWindow &w = *h.window;
        w.printAction->trigger(); // the scripted dialog cancels
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("print")});
        QVERIFY(!QGuiApplication::overrideCursor());

        h.dialogs.log.clear();
        // The folder does not exist, so the printer cannot create its file and painting cannot
        // begin.
        h.dialogs.onPrint = PdfAt1200(dir.filePath(QStringLiteral("no/such/folder/sheet.pdf")));
        w.printAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 2);
        QVERIFY(h.dialogs.log.at(1).startsWith(QStringLiteral("error: 印刷を開始できませんでした。")));
        // The way out after a failure must restore the cursor as well.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    // Pictures gone or replaced since they were loaded print as the window shows them and are
    // named together in one message afterwards; an unchanged one is not named.
    void changedPicturesArePrintedFromMemoryAndNamed()
    {
        QTemporaryDir dir;
        const QString gone = RedBitmap(dir, QStringLiteral("gone.bmp"));
        const QString kept = RedBitmap(dir, QStringLiteral("kept.bmp"));
        const QString replaced = RedBitmap(dir, QStringLiteral("replaced.bmp"));
        Harness h;
        MainWindow &w = *h.window;
        // With -1 no slot is named and the model finds one for each picture. The three end up in
        // the order given, which is also the order of names in the message.
        for (const QString &path : {gone, kept, replaced})
            QCOMPARE(w.model().loadPictureIntoSlot(path, -1).status, LoadOutcome::Loaded);
        w.redrawPage();
        QVERIFY(QFile::remove(gone));
        // The new file has the same path but another shape and colour, 300 x 600 and green, so
        // printing it would show a different picture in the old frame.
        QImage portrait(300, 600, QImage::Format_RGB32);
        portrait.fill(Qt::green);
        QVERIFY(QFile::remove(replaced));
        QVERIFY(portrait.save(replaced, "BMP"));
        h.dialogs.onPrint = PdfAt1200(dir.filePath(QStringLiteral("sheet.pdf")));
        w.printAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 2);
        // One message names both files, each on its own line, and kept.bmp is missing from it.
        QCOMPARE(h.dialogs.log.at(1),
                 QStringLiteral("information: 次の画像ファイルは読み込み後に変更または削除されたか、読み込めなかったため、"
                                "画面表示用の画像で印刷しました。\r\n\r\n")
                     + gone + QStringLiteral("\r\n") + replaced);
    }

    // The print dialog opens on the printer, copies and output file chosen before in the run,
    // also after a print that could not start.
    void printerIsKeptForTheRun()
    {
        QTemporaryDir dir;
        Harness h;
        MainWindow &w = *h.window;
        // A file in a missing folder makes the first print fail, after the dialog has already been
        // accepted.
        const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/sheet.pdf"));
        h.dialogs.onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(missingFolder);
            printer.setCopyCount(3);
            return true;
        };
        w.printAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 2); // the print dialog and the error

        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QStringList offered;
        h.dialogs.onPrint = [&](QPrinter &printer) {
            // Noted before the dialog changes anything, so these are the values the command kept
            // from the failed print.
            offered << printer.outputFileName() << QString::number(printer.copyCount())
                    << QString::number(printer.outputFormat() == QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        w.printAction->trigger();
        QCOMPARE(offered, (QStringList{missingFolder, QStringLiteral("3"), QStringLiteral("1")}));
        QVERIFY(QFile::exists(pdf));

        offered.clear();
        h.dialogs.onPrint = [&](QPrinter &printer) {
            offered << printer.outputFileName() << QString::number(printer.copyCount());
            return false;
        };
        w.printAction->trigger();
        // The second dialog set the file but not the copies, so the 3 comes from the first one and
        // has lasted through two prints.
        QCOMPARE(offered, (QStringList{pdf, QStringLiteral("3")}));
    }

    void fontCommand()
    {
        QTemporaryDir dir;
        Harness h;
        MainWindow &w = *h.window;
        QSignalSpy redraws(&w.model(), &PageModel::redrawn);
        // A copy, since the font in the model changes further down.
        const PageFont start = w.model().Font;

        // Cancel: nothing changes, nothing is redrawn.
        w.pageFontAction->trigger();
        QCOMPARE(w.model().Font, start);
        // The size and page width at the moment the font was set are kept as a pair. Cancel must
        // leave both alone, because scaling works from them.
        QCOMPARE(w.model().FontsizeAtFontset, 9);
        QCOMPARE(w.model().WidthAtFontset, 630);
        QCOMPARE(redraws.count(), 0);

        PageFont offered;
        h.dialogs.onFont = [&offered](PageFont &font) {
            offered = font;
            font.size = 10;
            // The low byte is red and the high one blue, the reverse of the order in QRgb.
            font.color = 0x0000FF; // red
            return true;
        };
        w.pageFontAction->trigger();
        QCOMPARE(offered, start); // opened on the font in use
        QCOMPARE(w.model().Font.size, 10);
        QCOMPARE(w.model().Font.color, 0x0000FFu);
        QCOMPARE(w.model().FontsizeAtFontset, 10);
        QCOMPARE(w.model().WidthAtFontset, 630);
        // Still counted from the start: Cancel added nothing, and the accepted dialog exactly one.
        QCOMPARE(redraws.count(), 1);

        // The colour reaches the titles on the page.
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        w.redrawPage();
        const SlotFrame f = w.model().Frames[0];
        const QImage page = w.model().pageImage();
        bool red = false;
        // Looks through the 14 rows right below the frame, where the picture's title is drawn, and
        // stops at the first clearly red pixel.
        for (int y = f.Top + f.Height; y < f.Top + f.Height + 14 && !red; ++y)
            for (int x = f.Left; x < f.Left + f.Width && !red; ++x)
                red = qRed(page.pixel(x, y)) > 180 && qGreen(page.pixel(x, y)) < 90;
        QVERIFY(red);

        // Scaled with the page, and recorded afresh at the new width.
        w.largerScaleAction->trigger();
        // 10 * 840 / 630 is 13.3, held as 13.
        QCOMPARE(w.model().Font.size, 13);
        // Accepted without a change, yet the pair is taken anew, so later scaling starts from 13
        // at 840 px and not from 10 at 630.
        h.dialogs.onFont = [](PageFont &) { return true; };
        w.pageFontAction->trigger();
        QCOMPARE(w.model().FontsizeAtFontset, 13);
        QCOMPARE(w.model().WidthAtFontset, 840);
    }

    void fontDialogKeepsWhatIsNotChanged()
    {
        const PageFont stored; // "ＭＳ Ｐゴシック", clWindowText, 9 pt
        PageFontDialog dialog(stored);
        // Opened on the face that draws the page font, in its plain style and size.
        QCOMPARE(dialog.familyChooser()->currentFont().family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(dialog.sizeChooser()->currentText(), QStringLiteral("9"));
        // Reading the dialog back at once gives the stored font, with its Windows name, not the
        // name in the chooser.
        QCOMPARE(dialog.pageFont(), stored);
        QCOMPARE(dialog.pageFont().color, 0x80000008u);

        const int red = dialog.colorChooser()->findText(QStringLiteral("赤"));
        // findText() gives -1 when there is no such entry, and index -1 would clear the choice.
        QVERIFY(red >= 0);
        dialog.colorChooser()->setCurrentIndex(red);
        QCOMPARE(dialog.pageFont().color, 0x000000FFu);
        // Choosing a colour must not rewrite the face name with the family shown in the chooser.
        QCOMPARE(dialog.pageFont().name, stored.name);
        // The sample shows the chosen colour.
        QCOMPARE(dialog.sample()->palette().color(QPalette::WindowText), QColor(Qt::red));

        dialog.familyChooser()->setCurrentFont(QFont(QStringLiteral("IPAMincho")));
        dialog.sizeChooser()->setEditText(QStringLiteral("14"));
        dialog.underlineBox()->click();
        dialog.strikeOutBox()->click();
        const PageFont chosen = dialog.pageFont();
        // The way back: the IPA family chosen is stored under the Windows name it stands for.
        QCOMPARE(chosen.name, QStringLiteral("ＭＳ 明朝"));
        QCOMPARE(chosen.size, 14);
        QCOMPARE(chosen.style, StyleUnderline | StyleStrikeOut);
        QCOMPARE(chosen.color, 0x000000FFu);
        // QFontInfo tells which font is really used, so a sample that fell back to another face
        // would be found here.
        QCOMPARE(QFontInfo(dialog.sample()->font()).family(), QStringLiteral("IPAMincho"));
        QVERIFY(dialog.sample()->font().underline());

        // A plain colour among the sixteen opens selected.
        PageFont blue = stored;
        // Blue sits in the high byte, so 0xFF0000 is blue here and not red.
        blue.color = 0xFF0000;
        PageFontDialog second(blue);
        QCOMPARE(second.colorChooser()->currentText(), QStringLiteral("青"));
        QCOMPARE(second.sample()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    }

    // The chooser lists the IPA fonts under their English family names or, under a Japanese
    // system locale, their Japanese ones; a layout file names the face the same either way.
    void fontDialogStoresOneNameInEveryLanguage_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("IPAMincho") << "IPAMincho" << "ＭＳ 明朝";
        QTest::newRow("IPA明朝") << "IPA明朝" << "ＭＳ 明朝";
        QTest::newRow("IPAGothic") << "IPAGothic" << "ＭＳ ゴシック";
        QTest::newRow("IPAゴシック") << "IPAゴシック" << "ＭＳ ゴシック";
        QTest::newRow("IPAPMincho") << "IPAPMincho" << "ＭＳ Ｐ明朝";
        QTest::newRow("IPA P明朝") << "IPA P明朝" << "ＭＳ Ｐ明朝";
        QTest::newRow("IPA Pゴシック") << "IPA Pゴシック" << "ＭＳ Ｐゴシック";
        // A face without a Windows counterpart is stored under its own name.
        QTest::newRow("Latin face as named") << LatinFamily() << LatinFamily();
    }
    void fontDialogStoresOneNameInEveryLanguage()
    {
        QFETCH(QString, listed);
        QFETCH(QString, stored);
        // Maps the stored face names to installed fonts, which the last comparison needs to draw
        // with them.
        InstallFontSubstitutions();
        PageFont font;
        // Starts from a name that appears in none of the rows, so the name stored afterwards must
        // come from the choice made here.
        font.name = QStringLiteral("Some Other Face");
        PageFontDialog dialog(font);
        dialog.familyChooser()->setCurrentFont(QFont(listed));
        QCOMPARE(dialog.pageFont().name, stored);
        // The function is checked on its own as well, with the family as listed and without the
        // chooser in between.
        QCOMPARE(FaceNameOfFamily(listed), stored);
        // The stored name draws with the face chosen.
        QCOMPARE(QFontInfo(ToQFont(dialog.pageFont())).family(), QFontInfo(QFont(listed)).family());
    }

    // Every style, on a Japanese face that has only a regular style and on a Latin one: the
    // dialog opens with the style boxes as stored, OK without a change gives back exactly the
    // stored font, and the boxes set the style from plain for any face.
    void fontDialogStyles_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("style");
        const QString latin = LatinFamily();
        const QList<std::pair<const char *, int>> styles = {
            {"none", 0},
            {"bold", StyleBold},
            {"italic", StyleItalic},
            {"bold+italic", StyleBold | StyleItalic},
            {"underline+strike-out", StyleUnderline | StyleStrikeOut},
        };
        for (const QString &family : {QStringLiteral("ＭＳ Ｐゴシック"), latin}) {
            for (const auto &[name, style] : styles)
                QTest::addRow("%s, %s", qPrintable(family), name) << family << style;
        }
    }
    void fontDialogStyles()
    {
        QFETCH(QString, family);
        QFETCH(int, style);
        // Fails plainly when the machine has no Latin family, instead of testing an empty name.
        QVERIFY(!family.isEmpty());
        PageFont stored;
        stored.name = family;
        stored.size = 11;
        stored.style = style;
        // The colour has no entry in the list, and the test sets pitch and charset to values of
        // its own; a dialog that builds the font from its controls alone would lose them.
        stored.color = 0x00336699; // none of the sixteen
        stored.pitch = 1;
        stored.charset = 128;

        // OK at once, through the real dialog.
        WidgetDialogs dialogs;
        PageFont returned = stored;
        bool shown = false;
        // chooseFont() blocks until its dialog is closed, so the check is queued first and runs in
        // the dialog's own event loop.
        QMetaObject::invokeMethod(
            this,
            [&] {
                QWidget *modal = QApplication::activeModalWidget();
                auto *dialog = qobject_cast<PageFontDialog *>(modal);
                if (!dialog) {
                    // A different modal window is closed so that the blocked call can return;
                    // shown then stays false and the test fails.
                    if (modal)
                        modal->close();
                    return;
                }
                shown = dialog->boldBox()->isChecked() == bool(style & StyleBold)
                    && dialog->italicBox()->isChecked() == bool(style & StyleItalic)
                    && dialog->underlineBox()->isChecked() == bool(style & StyleUnderline)
                    && dialog->strikeOutBox()->isChecked() == bool(style & StyleStrikeOut);
                dialog->accept();
            },
            Qt::QueuedConnection);
        // Returns only after the queued check has accepted the dialog.
        QVERIFY(dialogs.chooseFont(returned));
        QVERIFY(shown); // the boxes showed the stored style
        QCOMPARE(returned, stored);

        // From plain to the style by the boxes; the page draws it with Qt's own bold and italic.
        PageFont plain = stored;
        plain.style = 0;
        PageFontDialog dialog(plain);
        QCOMPARE(dialog.pageFont(), plain);
        // The dialog starts from plain, so one click on a box switches its style on.
        if (style & StyleBold)
            dialog.boldBox()->click();
        if (style & StyleItalic)
            dialog.italicBox()->click();
        if (style & StyleUnderline)
            dialog.underlineBox()->click();
        if (style & StyleStrikeOut)
            dialog.strikeOutBox()->click();
        const PageFont chosen = dialog.pageFont();
        PageFont expected = plain;
        expected.style = style;
        // Compares the whole font, so the boxes may change the style and nothing else.
        QCOMPARE(chosen, expected);
        // The font for the page and the one in the sample are made separately, so both are
        // checked.
        for (const QFont &drawn : {ToQFont(chosen), dialog.sample()->font()}) {
            QCOMPARE(drawn.bold(), bool(style & StyleBold));
            QCOMPARE(drawn.italic(), bool(style & StyleItalic));
            QCOMPARE(drawn.underline(), bool(style & StyleUnderline));
            QCOMPARE(drawn.strikeOut(), bool(style & StyleStrikeOut));
        }
        if (style & StyleBold) {
            // Bold shows: the sample's ink is heavier than in the plain style, for every face.
            const int bold = Ink(dialog.sample()->font());
            // Drawn at the pixel size of the sample, so a difference in ink comes from the weight
            // and not from the size.
            const int regular = Ink(ToQFont(plain, dialog.sample()->font().pixelSize()));
            // At least a tenth more ink is asked for, so that small differences in smoothing do
            // not pass for bold.
            QVERIFY2(bold > regular * 1.1, qPrintable(QStringLiteral("%1 vs %2").arg(bold).arg(regular)));
        }
    }

    void helpOpensTheManualOrSaysThereIsNone_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("readme.txt beside the program") << true;
        QTest::newRow("no readme.txt") << false;
    }
    void helpOpensTheManualOrSaysThereIsNone()
    {
        QFETCH(bool, present);
        QTemporaryDir dir;
        const QString manual = dir.filePath(QStringLiteral("readme.txt"));
        if (present) {
            QFile file(manual);
            // Opening for writing creates the file, and an empty one is enough because only its
            // presence matters.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        Harness h;
        MainWindow &w = *h.window;
        RecordingOpener opener;
        w.helpCommands().setOpener(opener);
        // The manual is looked for in the folder of this path; the program file itself need not
        // exist there.
        w.helpCommands().setProgramFile(dir.filePath(QStringLiteral("milfolio")));
        w.helpAction->trigger();
        if (present) {
            QCOMPARE(opener.opened, QStringList{manual});
            QVERIFY(h.dialogs.log.isEmpty());
        } else {
            QVERIFY(opener.opened.isEmpty());
            // A missing manual leads to a message and must not reach the opener.
            QCOMPARE(h.dialogs.log,
                     QStringList{QStringLiteral("information: マニュアルはありません。あしからず。\r\n\r\nm(_ _)m")});
        }
    }

    void aboutShowsTheSameTextsEveryTime()
    {
        Harness h;
        MainWindow &w = *h.window;
        // Opened twice, because texts put together anew or added to at each opening would differ
        // the second time.
        w.aboutAction->trigger();
        w.aboutAction->trigger();
        // The log joins four texts with slashes; the last, the comments, is empty, so the line
        // ends in a separator.
        const QString expected = QStringLiteral("about: ミルフォリオ tst_printsettings / Ver.2.13 / Copyright (C) 2026 ミルフォリオ開発者 / ");
        QCOMPARE(h.dialogs.log, (QStringList{expected, expected}));
        QVERIFY(!w.windowIcon().isNull());
    }

    void aboutBoxLayout()
    {
        AboutBox box;
        // The last text is left empty to check that the label for comments keeps its place and
        // size without any text.
        box.setTexts(QStringLiteral("ミルフォリオ milfolio"), QStringLiteral("Ver.2.13"), QStringLiteral("(C)"), QString());
        QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(box.size(), QSize(298, 213));
        QCOMPARE(box.panel->geometry(), QRect(8, 8, 281, 161));
        QCOMPARE(box.ProgramIcon->geometry(), QRect(8, 8, 65, 57));
        QVERIFY(!box.ProgramIcon->pixmap().isNull());
        QCOMPARE(box.ProductName->pos(), QPoint(88, 16));
        QCOMPARE(box.Version->pos(), QPoint(88, 40));
        QCOMPARE(box.Copyright->pos(), QPoint(8, 80));
        QCOMPARE(box.Comments->geometry(), QRect(8, 104, 265, 41));
        // The button is centred: (298 - 75) / 2 is 111.5, cut to 111.
        QCOMPARE(box.OKButton->geometry(), QRect(111, 180, 75, 25));
        QVERIFY(box.OKButton->isDefault());
        QCOMPARE(box.ProductName->text(), QStringLiteral("ミルフォリオ milfolio"));
        QCOMPARE(box.Version->text(), QStringLiteral("Ver.2.13"));
        QCOMPARE(box.Copyright->text(), QStringLiteral("(C)"));
        QVERIFY(box.Comments->text().isEmpty());
    }

    void exitClosesAtOnce()
    {
        Harness h;
        MainWindow &w = *h.window;
        // Shown first, since a window that was never visible would pass the check below without
        // closing.
        w.show();
        w.exitAction->trigger();
        QVERIFY(!w.isVisible());
        // On a page without changes exit asks nothing, so the log stays empty.
        QVERIFY(h.dialogs.log.isEmpty());
    }
};

QTEST_MAIN(TestPrintSettings)
#include "tst_printsettings.moc"
