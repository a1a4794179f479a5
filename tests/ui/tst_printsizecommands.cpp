// Exact-size prints in the window: the dialog's count and refusals, the View menu command and
// "この写真で埋める", the picture menu's fill and turns, Ctrl+drag inside a crop, and undo of each.
#include "geometry/rounding.h"
#include "page/pageview.h"
#include "printsizes/printsizecommands.h"
#include "print/borderlesspagesize.h"
#include "printsizes/printsizedialog.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/picturecrop.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"

#include "app/translations.h"
#include "page/lowresolutionframes.h"
#include "slots/printresolution.h"

#include "fixtures.h"
#include "pdfraster.h"
#include "photofixtures.h"
#include "windowharness.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <algorithm>

using namespace milfolio;

namespace {

struct Harness : WindowHarness {
    MainWindow &w() { return *window; }
    FrameWidget *frame(int i) { return window->pageView()->frame(i); }
    PageHistory &history() { return window->history(); }
    PageContent content() { return static_cast<const PageContent &>(model()); }

    void mouse(QEvent::Type type, int i, QPoint page, Qt::KeyboardModifiers modifiers)
    {
        FrameWidget *f = frame(i);
        const QPointF local = page - f->pos();
        const QPointF global = window->pageView()->mapToGlobal(QPointF(page));
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(f, &event);
    }
    void drag(int i, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
    {
        mouse(QEvent::MouseButtonPress, i, from, modifiers);
        mouse(QEvent::MouseMove, i, (from + to) / 2, modifiers);
        mouse(QEvent::MouseMove, i, to, modifiers);
        mouse(QEvent::MouseButtonRelease, i, to, modifiers);
    }
    // Loads `count` copies of the 600 x 400 fixture (or of `path`) into slots 0 ...
    void load(int count, const QString &path = Fixture("landscape600x400.jpg"))
    {
        for (int i = 0; i < count; ++i)
            QCOMPARE(model().loadPictureIntoSlot(path, i).status, LoadOutcome::Loaded);
        w().redrawPage();
        history().commit(StepKind::LoadPictures);
    }
    // The dialog answered with `size` (by its command-line name) lying as `orientation`, the
    // other choices kept.
    void answer(const QString &size, bool copies = false, PrintOrientation orientation = PrintOrientation::Auto)
    {
        dialogs.printSizeAnswers << [size, copies, orientation](PrintSizeChoice &c) {
            c.size = *ParsePrintSize(size);
            c.orientation = orientation;
            if (!copies)
                c.copiesOf = -1;
            return true;
        };
    }
};

// Whether `image` has a pixel of the low-resolution badge's orange inside `r`.
bool HasBadgeOrange(const QImage &image, const QRect &r)
{
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 110 && c.green() < 190 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace

class TestPrintSizeCommands : public QObject {
    Q_OBJECT
private slots:
    void dialogCountsAndRefuses_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("passport") << 35 << 45 << true << "35 × 45 mm：20 枚" << true;
        QTest::newRow("L判") << 89 << 127 << true << "89 × 127 mm：4 枚" << true;
        QTest::newRow("2L turns") << 127 << 178 << true << "127 × 178 mm（90° 回して配置）：2 枚" << true;
        QTest::newRow("typed wide, turned") << 250 << 127 << true << "250 × 127 mm（90° 回して配置）：1 枚" << true;
        QTest::newRow("more than the page's frames") << 35 << 45 << false << "35 × 45 mm：24 枚(30 枚入りますが、ページの枠は 24 までです)" << true;
        QTest::newRow("under 10 mm") << 8 << 40 << true << "印刷サイズの辺は 10 mm 以上にしてください: 8 × 40 mm" << false;
        QTest::newRow("zero") << 0 << 0 << true << "印刷サイズの辺は 10 mm 以上にしてください: 0 × 0 mm" << false;
        QTest::newRow("rokugiri does not fit") << 203 << 254 << true << "六切 は余白 5 mm の内側に 1 枚も入りません" << false;
    }
    void dialogCountsAndRefuses()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, marks);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        PrintSizeDialog dialog(PrintSizeChoice{});
        dialog.cutMarksBox->setChecked(marks);
        dialog.widthBox->setValue(width);
        dialog.heightBox->setValue(height);
        QCOMPARE(dialog.countText(), text);
        QCOMPARE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled(), ok);
        QCOMPARE(dialog.choice().size.widthMm, width);
        QCOMPARE(dialog.choice().cutMarks, marks);
        QCOMPARE(dialog.choice().gapMm, 2.0);
    }

    // Prints turned like their photos: the count line says how many as the photos stand and,
    // when prints all one way hold more of them, how many that would be, with a button that
    // chooses it.
    void dialogOffersPrintsAllOneWay_data()
    {
        QTest::addColumn<QString>("photos"); // L landscape, P portrait, in slot order
        QTest::addColumn<bool>("copies");    // copies of the first photo instead
        QTest::addColumn<bool>("marks");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oneWay"); // the line after the button chose; empty: no button
        QTest::newRow("4 landscape, marks") << "LLLL" << false << true
                                            << "89 × 127 mm：写真の向きのまま 3 枚、回してそろえると 4 枚" << "89 × 127 mm：4 枚";
        QTest::newRow("2 + 2, portrait first") << "PPLL" << false << false
                                               << "89 × 127 mm：写真の向きのまま 3 枚、回してそろえると 4 枚" << "89 × 127 mm：4 枚";
        // All three photos fit as they stand: nothing to offer.
        QTest::newRow("3 landscape, no marks") << "LLL" << false << false << "89 × 127 mm：写真の向きのまま 3 枚" << "";
        QTest::newRow("portrait photos") << "PP" << false << true << "89 × 127 mm：写真の向きのまま 4 枚" << "";
        QTest::newRow("copies of a landscape photo") << "LP" << true << true
                                                     << "89 × 127 mm：写真の向きのまま 3 枚、回してそろえると 4 枚" << "89 × 127 mm：4 枚";
        QTest::newRow("copies of a portrait photo") << "PL" << true << true << "89 × 127 mm：写真の向きのまま 4 枚" << "";
    }
    void dialogOffersPrintsAllOneWay()
    {
        QFETCH(QString, photos);
        QFETCH(bool, copies);
        QFETCH(bool, marks);
        QFETCH(QString, text);
        QFETCH(QString, oneWay);
        PrintSizeChoice choice;
        for (const QChar c : photos)
            choice.photos.push_back(c == QLatin1Char('L') ? FrameOrientation::Landscape : FrameOrientation::Portrait);
        if (copies) {
            choice.pictureSlot = 0;
            choice.copiesOf = 0;
            choice.copiesPhoto = choice.photos.front();
        }
        choice.cutMarks = marks;
        PrintSizeDialog dialog(choice);
        QCOMPARE(dialog.countText(), text);
        QCOMPARE(dialog.oneWayButton->isHidden(), oneWay.isEmpty());
        QCOMPARE(dialog.choice().orientation, PrintOrientation::Auto);
        QCOMPARE(dialog.choice().packing().count, text.section(QStringLiteral("まま "), 1).section(QLatin1Char(' '), 0, 0).toInt());
        if (oneWay.isEmpty())
            return;
        dialog.oneWayButton->click();
        QCOMPARE(dialog.choice().orientation, PrintOrientation::Upright);
        QCOMPARE(dialog.countText(), oneWay);
        QVERIFY(dialog.oneWayButton->isHidden());
        // Back to the photos' own orientation: the offer again.
        dialog.orientationBox->setCurrentIndex(static_cast<int>(PrintOrientation::Auto));
        QCOMPARE(dialog.countText(), text);
    }

    // View ▸ 実寸で並べる under Auto: the dialog is told how the page's pictures are seen, and
    // each print lies as its picture does; those the sheet cannot hold leave the page.
    void arrangeTurnsPrintsLikeTheirPhotos()
    {
        Harness h;
        for (const char *name : {"portrait400x600.jpg", "portrait400x600.jpg", "landscape600x400.jpg", "landscape600x400.jpg"}) {
            const int slot = static_cast<int>(std::count_if(h.model().Slots.begin(), h.model().Slots.end(),
                                                            [](const SlotProperties &s) { return !s.FileName.isEmpty(); }));
            QCOMPARE(h.model().loadPictureIntoSlot(Fixture(name), 2 * slot + 1).status, LoadOutcome::Loaded);
        }
        h.w().redrawPage();
        h.history().commit(StepKind::LoadPictures);
        std::vector<FrameOrientation> told;
        h.dialogs.printSizeAnswers << [&told](PrintSizeChoice &c) {
            told = c.photos;
            c.size = *ParsePrintSize(QStringLiteral("L"));
            c.copiesOf = -1;
            return true;
        };
        h.w().exactSizeAction->trigger();
        const auto P = FrameOrientation::Portrait, L = FrameOrientation::Landscape;
        QCOMPARE(told, (std::vector<FrameOrientation>{P, P, L, L}));
        // Cut marks: a row of two upright prints and a row of one turned print.
        const int ppm = h.model().pixelsPerMm();
        const QSize upright(89 * ppm, 127 * ppm), turned(127 * ppm, 89 * ppm);
        const QSize sizes[] = {upright, upright, turned};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(QSize(h.model().Frames[i].Width, h.model().Frames[i].Height), sizes[i]);
            QCOMPARE(h.frame(i)->size(), sizes[i]);
        }
        QCOMPARE(h.model().Slots[2].FileName, Fixture("landscape600x400.jpg"));
        QVERIFY(h.model().Slots[3].FileName.isEmpty());
        QVERIFY(h.model().Frames[2].Top > h.model().Frames[0].Top + h.model().Frames[0].Height);
    }

    // The count line says how many pictures find no frame and leave the page, before they do:
    // those of the slots past the prints, none for copies of one picture.
    void dialogSaysWhoLeavesThePage_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("copies");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("line"); // the count line's second line, empty for none
        QTest::newRow("8 pictures, L") << 8 << "L" << false << false << "残りの 4 枚の写真はページから外れます";
        QTest::newRow("5 pictures, L") << 5 << "L" << false << false << "残りの 1 枚の写真はページから外れます";
        QTest::newRow("4 pictures, L: all fit") << 4 << "L" << false << false << "";
        QTest::newRow("24 pictures, 35x45") << 24 << "35x45" << false << false << "残りの 4 枚の写真はページから外れます";
        QTest::newRow("copies: the page is filled on purpose") << 8 << "L" << true << false << "";
        QTest::newRow("english, 4 leave") << 8 << "L" << false << true << "The remaining 4 pictures leave the page";
        QTest::newRow("english, 1 leaves") << 5 << "L" << false << true << "The remaining picture leaves the page";
    }
    void dialogSaysWhoLeavesThePage()
    {
        QFETCH(int, pictures);
        QFETCH(QString, size);
        QFETCH(bool, copies);
        QFETCH(bool, english);
        QFETCH(QString, line);
        const QList<QTranslator *> installed =
            english ? InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::English) : QList<QTranslator *>();
        PrintSizeChoice choice;
        choice.pictures = pictures;
        choice.pictureSlot = 0;
        choice.copiesOf = copies ? 0 : -1;
        PrintSizeDialog dialog(choice);
        const PrintSize chosen = *ParsePrintSize(size);
        dialog.widthBox->setValue(chosen.widthMm);
        dialog.heightBox->setValue(chosen.heightMm);
        qDeleteAll(installed);
        const QStringList lines = dialog.countText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), line.isEmpty() ? 1 : 2);
        if (!line.isEmpty())
            QCOMPARE(lines.last(), line);
        // Choosing the copies in the dialog takes the line away, the pictures of the slots bring it back.
        if (!copies && !line.isEmpty()) {
            dialog.copiesButton->setChecked(true);
            QVERIFY(!dialog.countText().contains(QLatin1Char('\n')));
            dialog.slotsButton->setChecked(true);
            QCOMPARE(dialog.countText().split(QLatin1Char('\n')).size(), 2);
        }
    }

    // After the arrangement the status line says how many pictures left the page, and the
    // dialog was told how many the page held.
    void statusLineSaysWhoLeftThePage_data()
    {
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("status");
        // Landscape photos lie as landscape L prints: three fit on A4 with their cut marks.
        QTest::newRow("8 pictures, 5 left") << 8 << "5 枚の写真がページから外れました（元に戻すで戻せます）";
        QTest::newRow("4 pictures, 1 left") << 4 << "1 枚の写真がページから外れました（元に戻すで戻せます）";
        QTest::newRow("2 pictures, none left") << 2 << "";
    }
    void statusLineSaysWhoLeftThePage()
    {
        QFETCH(int, pictures);
        QFETCH(QString, status);
        Harness h;
        h.load(pictures);
        const QString before = h.window->statusLine()->text();
        int told = -1;
        h.dialogs.printSizeAnswers << [&told](PrintSizeChoice &c) {
            told = c.pictures;
            c.size = *ParsePrintSize(QStringLiteral("L"));
            c.copiesOf = -1;
            return true;
        };
        h.w().exactSizeAction->trigger();
        QCOMPARE(told, pictures);
        QCOMPARE(h.window->statusLine()->text(), status.isEmpty() ? before : status);
    }

    // Filling a print again from the picture menu gives back its print size, though the
    // aspect option sized the frame by its picture while it did not fill.
    void menuFillGivesBackThePrintSize()
    {
        Harness h;
        h.load(2);
        h.answer(QStringLiteral("L"));
        h.w().exactSizeAction->trigger();
        const int ppm = h.model().pixelsPerMm();
        QVERIFY(h.model().Options.followAspect);
        SlotCommands &c = *h.window->slotCommands();
        h.window->frameGestures()->CurrentSlot = 0;
        c.fillFrameAction->trigger();
        // The landscape photo lies as a landscape print, 127 × 89 mm.
        QCOMPARE(h.frame(0)->size(), QSize(127 * ppm, RoundExtended(127.0L * ppm * 400 / 600)));
        h.w().aspectAction->trigger(); // the aspect option off and on again between
        h.w().aspectAction->trigger();
        c.fillFrameAction->trigger();
        QCOMPARE(h.frame(0)->size(), QSize(127, 89) * ppm);
        // Sized by hand, a frame is no print any more: fill off and on keeps the user's size.
        const SlotFrame f = h.model().Frames[1];
        h.drag(1, QPoint(f.Left + f.Width - 1, f.Top + f.Height / 2), QPoint(f.Left + f.Width - 31, f.Top + f.Height / 2),
               Qt::NoModifier);
        const int sized = h.model().Frames[1].Width;
        QVERIFY(sized < f.Width - 20);
        QVERIFY(!h.model().Frames[1].hasPrintSize());
        h.window->frameGestures()->CurrentSlot = 1;
        c.fillFrameAction->trigger();
        c.fillFrameAction->trigger();
        QCOMPARE(h.model().Frames[1].Width, sized);
        QVERIFY(h.model().Frames[1].Height != 89 * ppm);
    }

    // The picture's properties say what it gives on paper: its print's size in mm and its
    // pixels per inch at that size.
    void propertiesShowThePrintSizeAndPpi_data()
    {
        QTest::addColumn<int>("width"); // of a picture 800 high, printed as L
        QTest::addColumn<int>("ppi");
        QTest::newRow("149 ppi") << 524 << 149;
        QTest::newRow("151 ppi") << 530 << 151;
    }
    void propertiesShowThePrintSizeAndPpi()
    {
        QFETCH(int, width);
        QFETCH(int, ppi);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(WritePhoto(photo, width, 800, QColor(128, 128, 128)));
        Harness h;
        h.load(1, photo);
        h.answer(QStringLiteral("L"));
        h.w().exactSizeAction->trigger();
        h.window->frameGestures()->CurrentSlot = 0;
        h.window->slotCommands()->propertiesAction->trigger();
        QCOMPARE(h.dialogs.shownPrintSizeMm, QSizeF(89, 127));
        QCOMPARE(ShownPpi(h.dialogs.shownPrintedPpi), ppi);
    }

    // A picture printing below 150 ppi: its frame shows a badge on screen (never in the page
    // image, nor in the print) and the print question names it; at 151 ppi neither.
    void lowResolutionBadgeAndQuestion_data()
    {
        QTest::addColumn<int>("width"); // of a picture 800 high, printed as L: 524 is 149 ppi, 530 151
        QTest::addColumn<bool>("low");
        QTest::addColumn<bool>("printAnyway");
        QTest::newRow("149 ppi, printed anyway") << 524 << true << true;
        QTest::newRow("149 ppi, not printed") << 524 << true << false;
        QTest::newRow("151 ppi") << 530 << false << true;
    }
    void lowResolutionBadgeAndQuestion()
    {
        QFETCH(int, width);
        QFETCH(bool, low);
        QFETCH(bool, printAnyway);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("small.jpg"));
        QVERIFY(WritePhoto(photo, width, 800, QColor(128, 128, 128)));
        Harness h;
        h.window->show();
        h.load(1, photo);
        h.answer(QStringLiteral("L"));
        h.w().exactSizeAction->trigger();
        QCOMPARE(h.frame(0)->showsLowResolution(), low);
        QCOMPARE(ShownPpi(h.frame(0)->printedPpi()), low ? 149 : 151);
        QVERIFY(!h.frame(1)->showsLowResolution()); // no picture
        // The badge in the frame's top right corner, on screen only.
        const QImage shown = h.frame(0)->grab().toImage();
        const QRect corner(shown.width() - shown.width() / 3, 0, shown.width() / 3, shown.height() / 8);
        QCOMPARE(HasBadgeOrange(shown, corner), low);
        const SlotFrame &f = h.model().Frames[0];
        QVERIFY(!HasBadgeOrange(h.model().composite(), QRect(f.Left, f.Top, f.Width, f.Height)));

        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        h.dialogs.onPrint = [&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(300);
            printer.setOutputFileName(pdf);
            return true;
        };
        h.dialogs.answers << printAnyway;
        h.dialogs.log.clear();
        h.w().printAction->trigger();
        if (low) {
            QCOMPARE(h.dialogs.log.size(), 2);
            QVERIFY2(h.dialogs.log.at(1).startsWith(QStringLiteral("okcancel: ")), qPrintable(h.dialogs.log.at(1)));
            QVERIFY(h.dialogs.log.at(1).contains(QStringLiteral("150 ppi 未満")));
            QVERIFY(h.dialogs.log.at(1).contains(QStringLiteral("\r\n枠 1: 149 ppi\r\n")));
        } else {
            QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("print")});
        }
        QCOMPARE(QFile::exists(pdf), printAnyway);
        if (!printAnyway)
            return;
        const QImage sheet = RasterisePdf(pdf, 100);
        if (sheet.isNull())
            QSKIP("pdftoppm is not installed");
        // The A4 page lies centred on the A4 sheet: page millimetres are sheet millimetres.
        const double dots = 100 / 25.4 / h.model().pixelsPerMm();
        const QRect printed(qRound(f.Left * dots), qRound(f.Top * dots), qRound(f.Width * dots), qRound(f.Height * dots));
        QVERIFY(qGray(sheet.pixel(printed.center())) > 100 && qGray(sheet.pixel(printed.center())) < 160);
        QVERIFY(!HasBadgeOrange(sheet, printed));
    }

    // The printer's own margins on the paper chosen: where it prints nearer the edge than
    // 5 mm the prints may lie there, where it keeps further they must; without a printer 5 mm.
    void dialogUsesThePrintersMargins_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("printer"); // its margin all round on A4 (on other papers 3 mm); negative: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        // Two KG prints across take 2 × 102 + 2 = 206 mm of A4's 210.
        QTest::newRow("KG on A4, no printer") << "a4" << "KG" << -1.0 << "102 × 152 mm：1 枚" << true;
        QTest::newRow("KG on A4, printer's 2 mm") << "a4" << "KG" << 2.0 << "102 × 152 mm：2 枚\nプリンタの印刷できる範囲（用紙の端から 2.0 mm）の内側に並べます" << true;
        QTest::newRow("KG on A4, printer's 3 mm") << "a4" << "KG" << 3.0 << "102 × 152 mm：1 枚\nプリンタの印刷できる範囲（用紙の端から 3.0 mm）の内側に並べます" << true;
        // A printer that cannot print within 50 mm of A4's edges holds no 2L print.
        QTest::newRow("2L on A4, printer's 50 mm") << "a4" << "2L" << 50.0 << "2L判 は A4 の余白 50 mm の内側に 1 枚も入りません" << false;
        // The margins asked for are the paper's own: 3 mm on 2L, where L判 fits.
        QTest::newRow("L on 2L, printer's 3 mm there") << "2L" << "L" << 50.0 << "89 × 127 mm：1 枚\nプリンタの印刷できる範囲（用紙の端から 3.0 mm）の内側に並べます" << true;
    }
    void dialogUsesThePrintersMargins()
    {
        QFETCH(QString, paper);
        QFETCH(QString, size);
        QFETCH(double, printer);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        PrintSizeChoice start;
        start.paper = *ParsePaper(paper);
        start.size = *ParsePrintSize(size);
        start.orientation = PrintOrientation::Upright;
        start.cutMarks = false;
        QList<QString> asked;
        if (printer >= 0)
            start.printerMargins = [printer, &asked](const Paper &p) -> std::optional<QMarginsF> {
                asked << p.keyword;
                const double m = p.isA4() ? printer : 3;
                return QMarginsF(m, m, m, m);
            };
        PrintSizeDialog dialog(start);
        QCOMPARE(dialog.countText(), text);
        QCOMPARE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled(), ok);
        QCOMPARE(asked.contains(start.paper.keyword), printer >= 0);
        // The choice the dialog gives back packs the same way.
        const PrintSizeChoice chosen = dialog.choice();
        QCOMPARE(chosen.printerMarginsMm().has_value(), printer >= 0);
        if (ok) {
            const QRectF paperMm = start.paper.onPageMm();
            const double m = printer < 0 ? kPrintMarginMm : start.paper.isA4() ? printer : 3;
            for (const QRectF &f : chosen.packing().frames)
                QVERIFY(paperMm.adjusted(m - 1e-9, m - 1e-9, 1e-9 - m, 1e-9 - m).contains(f));
        }
    }

    // The command lays the prints out for the printer the window prints on: KG prints inside a
    // printer's 2 mm edges, two across A4.
    void arrangingUsesThePrintersMargins()
    {
        Harness h;
        h.load(4, Fixture(QStringLiteral("portrait400x600.jpg")));
        h.w().printSizeCommands()->setPrinterMargins([](const Paper &) { return std::optional<QMarginsF>(QMarginsF(2, 2, 2, 2)); });
        h.answer(QStringLiteral("KG"), false, PrintOrientation::Upright);
        h.dialogs.printSizeAnswers.back() = [answer = h.dialogs.printSizeAnswers.back()](PrintSizeChoice &c) {
            c.cutMarks = false;
            return answer(c);
        };
        h.w().exactSizeAction->trigger();
        const int ppm = h.model().pixelsPerMm();
        QCOMPARE(h.model().Frames[0].Width, 102 * ppm);
        QVERIFY(h.model().Frames[1].Visible);
        QCOMPARE(h.model().Frames[1].Top, h.model().Frames[0].Top);
        QVERIFY(h.model().Frames[0].Left >= 2 * ppm && h.model().Frames[1].Left + h.model().Frames[1].Width <= 208 * ppm);
    }

    // The paper box: the count follows the paper chosen, and a print larger than the paper's
    // area is refused with its name.
    void dialogCountsOnThePaper_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("A4 as before") << "a4" << 35 << 45 << "35 × 45 mm：20 枚" << true;
        QTest::newRow("35 x 45 on A5") << "a5" << 35 << 45 << "35 × 45 mm：9 枚" << true;
        // Four rows of turned prints, 4 × 35 + 3 × 8 = 164 of the 168 mm inside the margin.
        QTest::newRow("35 x 45 on 2L") << "2L" << 35 << 45 << "35 × 45 mm（90° 回して配置）：8 枚" << true;
        // The ID photo proof: four on one L sheet, with their cut marks.
        QTest::newRow("35 x 45 on L") << "L" << 35 << 45 << "35 × 45 mm：4 枚" << true;
        QTest::newRow("rokugiri on A3") << "a3" << 203 << 254 << "203 × 254 mm：1 枚" << true;
        QTest::newRow("2L on L") << "L" << 127 << 178 << "2L判 は L判 の余白 5 mm の内側に 1 枚も入りません" << false;
    }
    void dialogCountsOnThePaper()
    {
        QFETCH(QString, paper);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        PrintSizeChoice start;
        start.paper = *ParsePaper(paper);
        PrintSizeDialog dialog(start);
        QCOMPARE(dialog.choice().paper, start.paper);
        dialog.widthBox->setValue(width);
        dialog.heightBox->setValue(height);
        QCOMPARE(dialog.countText(), text);
        QCOMPARE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled(), ok);
        // Chosen in the box, the same.
        PrintSizeDialog chosen{PrintSizeChoice()};
        chosen.paperBox->setCurrentIndex(chosen.paperBox->findText(dialog.paperBox->currentText()));
        chosen.widthBox->setValue(width);
        chosen.heightBox->setValue(height);
        QCOMPARE(chosen.choice().paper, start.paper);
        QCOMPARE(chosen.countText(), text);
    }

    // Borderless: one print filling the paper, the bleed past its edges; the size, gap and cut
    // marks have no say; a paper larger than the A4 page is refused.
    void dialogBorderless_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<double>("bleed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("L, 2 mm") << "L" << 2.0 << "フチなし L判：1 枚（周囲 2 mm はみ出し）" << true;
        QTest::newRow("hagaki, 3.5 mm") << "hagaki" << 3.5 << "フチなし はがき：1 枚（周囲 3.5 mm はみ出し）" << true;
        QTest::newRow("A4, 2 mm") << "a4" << 2.0 << "フチなし A4：1 枚（周囲 2 mm はみ出し）" << true;
        QTest::newRow("Letter: refused") << "letter" << 2.0 << "Letter にはフチなしで印刷できません（A4 までの用紙だけです）" << false;
        QTest::newRow("A3: refused") << "a3" << 2.0 << "A3 にはフチなしで印刷できません（A4 までの用紙だけです）" << false;
    }
    void dialogBorderless()
    {
        QFETCH(QString, paper);
        QFETCH(double, bleed);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        PrintSizeChoice start;
        start.paper = *ParsePaper(paper);
        PrintSizeDialog dialog(start);
        QVERIFY(!dialog.bleedBox->isEnabled());
        dialog.borderlessBox->setChecked(true);
        dialog.bleedBox->setValue(bleed);
        QVERIFY(dialog.bleedBox->isEnabled());
        QVERIFY(!dialog.cutMarksBox->isEnabled() && !dialog.sizeBox->isEnabled());
        QCOMPARE(dialog.countText(), text);
        QCOMPARE(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled(), ok);
        QCOMPARE(dialog.bleedBox->maximum(), 5.0);
        const PrintSizeChoice c = dialog.choice();
        QVERIFY(c.borderless);
        QCOMPARE(c.bleedMm, bleed);
        QCOMPARE(c.packing().count, ok ? 1 : 0);
    }

    // A borderless arrangement: one frame over the whole paper and its bleed (past the page's
    // edges on A4), no cut marks, a borderless page for printing; a photo lying the other way
    // than the paper turned a quarter clockwise to fill it, on screen as in print.
    void arrangeBorderless_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("landscape"); // the photo
        QTest::addColumn<int>("turns");      // its turns after
        QTest::newRow("L, portrait photo") << "L" << false << 0;
        QTest::newRow("L, landscape photo turned") << "L" << true << 1;
        QTest::newRow("A4, portrait photo") << "a4" << false << 0;
        QTest::newRow("A4, landscape photo turned") << "a4" << true << 1;
        QTest::newRow("hagaki, landscape photo turned") << "hagaki" << true << 1;
    }
    void arrangeBorderless()
    {
        QFETCH(QString, paper);
        QFETCH(bool, landscape);
        QFETCH(int, turns);
        // Red with a green band down the photo's left 30 %.
        QTemporaryDir dir;
        QImage photo(landscape ? QSize(600, 400) : QSize(400, 600), QImage::Format_RGB32);
        photo.fill(Qt::red);
        QPainter(&photo).fillRect(QRect(0, 0, photo.width() * 3 / 10, photo.height()), Qt::green);
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(photo.save(path));
        Harness h;
        h.load(2, path);
        h.dialogs.printSizeAnswers << [paper](PrintSizeChoice &c) {
            c.paper = *ParsePaper(paper);
            c.borderless = true;
            c.cutMarks = true;
            c.copiesOf = -1;
            return true;
        };
        h.w().exactSizeAction->trigger();
        QVERIFY(IsBorderlessPage(h.model()));
        QVERIFY(!h.model().Options.cutMarks);
        const SlotFrame &f = h.model().Frames[0];
        const int ppm = h.model().pixelsPerMm();
        const QRectF on = ParsePaper(paper)->onPageMm().adjusted(-2, -2, 2, 2); // the paper and 2 mm round it
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height),
                 QRect(qRound(on.left() * ppm), qRound(on.top() * ppm), qRound(on.width() * ppm), qRound(on.height() * ppm)));
        QVERIFY(f.Fill);
        QVERIFY(!h.model().Frames[1].Visible);
        QCOMPARE(h.model().Slots[0].Turns, turns);
        // The page as the window shows it: the paper all picture; a turned photo's left band
        // runs along the paper's top, a portrait one's down its left.
        const QImage page = h.model().composite().convertToFormat(QImage::Format_RGB32);
        const QRectF paperMm = ParsePaper(paper)->onPageMm();
        const double pagePerMm = page.width() / 210.0;
        const auto at = [&](double x, double y) {
            return page.pixel(qRound((paperMm.left() + x * paperMm.width()) * pagePerMm),
                              qRound((paperMm.top() + y * paperMm.height()) * pagePerMm));
        };
        const auto isGreen = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 80; };
        const auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80; };
        for (const QPointF p : {QPointF(0.005, 0.005), QPointF(0.995, 0.005), QPointF(0.005, 0.995), QPointF(0.995, 0.995)})
            QVERIFY2(qGray(at(p.x(), p.y())) < 240, qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        if (landscape) {
            QVERIFY(isGreen(at(0.5, 0.05)) && isGreen(at(0.95, 0.05)));
            QVERIFY(isRed(at(0.5, 0.9)));
        } else {
            QVERIFY(isGreen(at(0.05, 0.5)) && isGreen(at(0.05, 0.95)));
            QVERIFY(isRed(at(0.9, 0.5)));
        }
    }

    // The page takes the paper the prints were laid on; the dialog opens on it next time, and
    // undo gives the page its paper back.
    void arrangeOnAPaper()
    {
        Harness h;
        h.load(5);
        h.dialogs.printSizeAnswers << [](PrintSizeChoice &c) {
            [&] { QVERIFY(c.paper.isA4()); }();
            c.size = *ParsePrintSize(QStringLiteral("35x45"));
            c.paper = *ParsePaper(QStringLiteral("2L"));
            c.copiesOf = -1;
            return true;
        };
        h.w().exactSizeAction->trigger();
        QCOMPARE(h.model().Options.paper.keyword, QStringLiteral("2L"));
        const QRectF paper = h.model().Options.paper.onPageMm();
        const int ppm = h.model().pixelsPerMm();
        for (int i = 0; i < 5; ++i) {
            const SlotFrame &f = h.model().Frames[i];
            QVERIFY(f.Visible);
            QVERIFY(QRectF(paper.left() * ppm, paper.top() * ppm, paper.width() * ppm, paper.height() * ppm)
                        .contains(QRectF(f.Left, f.Top, f.Width, f.Height)));
        }
        QString seen;
        h.dialogs.printSizeAnswers << [&seen](PrintSizeChoice &c) {
            seen = c.paper.keyword;
            return false;
        };
        h.w().exactSizeAction->trigger();
        QCOMPARE(seen, QStringLiteral("2L"));
        h.history().undo();
        QVERIFY(h.model().Options.paper.isA4());
    }

    // The size list says each size once.
    void sizeListSaysEachSizeOnce()
    {
        PrintSizeDialog dialog{PrintSizeChoice()};
        QStringList items;
        for (int i = 0; i < dialog.sizeBox->count(); ++i)
            items << dialog.sizeBox->itemText(i);
        QCOMPARE(items, QStringList({QStringLiteral("L判 (89 × 127 mm)"), QStringLiteral("2L判 (127 × 178 mm)"),
                                     QStringLiteral("KG (102 × 152 mm)"), QStringLiteral("はがき (100 × 148 mm)"),
                                     QStringLiteral("六切 (203 × 254 mm)"), QStringLiteral("証明写真 24 × 30 mm"),
                                     QStringLiteral("証明写真 30 × 40 mm"), QStringLiteral("証明写真 35 × 45 mm"),
                                     QStringLiteral("証明写真 40 × 50 mm"), QStringLiteral("証明写真 50 × 50 mm"),
                                     QStringLiteral("日本 パスポート 35 × 45 mm"), QStringLiteral("マイナンバーカード 35 × 45 mm"),
                                     QStringLiteral("履歴書 30 × 40 mm"), QStringLiteral("履歴書 24 × 30 mm"),
                                     QStringLiteral("米国 パスポート 2 × 2 in (51 × 51 mm)"),
                                     QStringLiteral("シェンゲン・EU ビザ 35 × 45 mm"), QStringLiteral("英国 パスポート 35 × 45 mm"),
                                     QStringLiteral("中国 パスポート 33 × 48 mm"), QStringLiteral("その他(幅 × 高さ)")}));
    }

    void dialogOffersCopiesOnlyForAPicture()
    {
        PrintSizeChoice choice;
        PrintSizeDialog fromMenu(choice);
        QVERIFY(!fromMenu.copiesButton->isEnabled());
        QVERIFY(fromMenu.slotsButton->isChecked());
        choice.pictureSlot = 3;
        choice.copiesOf = 3;
        PrintSizeDialog fromPicture(choice);
        QVERIFY(fromPicture.copiesButton->isChecked());
        QCOMPARE(fromPicture.choice().copiesOf, 3);
        fromPicture.slotsButton->setChecked(true);
        QCOMPARE(fromPicture.choice().copiesOf, -1);
    }

    // Every label with a key (&) takes the user to its field, so none shows the "&" itself.
    void everyKeyedLabelLeadsToItsField()
    {
        PrintSizeDialog dialog{PrintSizeChoice()};
        int keyed = 0;
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            if (!label->text().contains(QLatin1Char('&')))
                continue;
            ++keyed;
            QVERIFY2(label->buddy(), qPrintable(label->text()));
        }
        QVERIFY(keyed >= 4);
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        const auto free = std::find_if(labels.begin(), labels.end(),
                                       [](const QLabel *l) { return l->text() == QStringLiteral("幅 × 高さ(&W):"); });
        QVERIFY(free != labels.end());
        QCOMPARE((*free)->buddy(), static_cast<QWidget *>(dialog.widthBox));
    }

    // View ▸ 実寸で並べる: the pictures go into exact frames; one undo puts the page back.
    void arrangeAndUndo()
    {
        Harness h;
        h.load(5);
        const PageContent before = h.content();
        // Upright, as chosen: the landscape pictures are cropped to the upright frames.
        h.answer(QStringLiteral("L"), false, PrintOrientation::Upright);
        h.w().exactSizeAction->trigger();
        QCOMPARE(h.dialogs.log.last(), QStringLiteral("print sizes: -1"));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(h.model().Frames[i].Fill);
            QCOMPARE(h.model().Frames[i].Width, 89 * h.model().pixelsPerMm());
            QCOMPARE(h.frame(i)->size(), QSize(89, 127) * h.model().pixelsPerMm());
        }
        QVERIFY(h.model().Slots[4].FileName.isEmpty());
        QVERIFY(!h.frame(4)->isVisible());
        QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(StepKind::PrintSizes));
        h.history().undo();
        QVERIFY(h.content() == before);
        h.history().redo();
        QVERIFY(h.model().Frames[0].Fill);
    }

    // A choice that cannot be laid out changes nothing and records nothing.
    void refusedChoiceChangesNothing()
    {
        Harness h;
        h.load(2);
        const PageContent before = h.content();
        const int steps = h.history().stack().count();
        h.dialogs.printSizeAnswers << [](PrintSizeChoice &c) {
            c.size = FreePrintSize(300, 300);
            return true;
        };
        h.w().exactSizeAction->trigger();
        QVERIFY(h.content() == before);
        QCOMPARE(h.history().stack().count(), steps);
        QVERIFY(h.dialogs.log.last().contains(QStringLiteral("1 枚も入りません")));
        // Cancelled: nothing either.
        h.w().exactSizeAction->trigger();
        QVERIFY(h.content() == before);
        QCOMPARE(h.history().stack().count(), steps);
    }

    // この写真で埋める from a picture's menu: every frame a copy of that picture.
    void fillWithThisPhoto()
    {
        Harness h;
        h.load(1);
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 1).status, LoadOutcome::Loaded);
        h.w().redrawPage();
        h.history().commit(StepKind::LoadPictures);
        const PageContent before = h.content();
        h.answer(QStringLiteral("35x45"), true);
        h.window->frameGestures()->CurrentSlot = 1;
        h.window->slotCommands()->updatePictureMenu();
        QVERIFY(h.window->slotCommands()->fillWithPictureAction->isEnabled());
        h.window->slotCommands()->fillWithPictureAction->trigger();
        QCOMPARE(h.dialogs.log.last(), QStringLiteral("print sizes: 1"));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(h.model().Slots[i].FileName, Fixture("portrait400x600.jpg"));
        QVERIFY(h.model().Slots[20].FileName.isEmpty());
        h.history().undo();
        QVERIFY(h.content() == before);
    }

    // The picture menu: fill on and off, and turns either way, each one undo step.
    void fillAndTurnFromTheMenu()
    {
        Harness h;
        h.load(1);
        h.w().arrangeTwentyFourAction->trigger(); // leaves the 24-up arrangement checked as it was
        SlotCommands &c = *h.window->slotCommands();
        h.window->frameGestures()->CurrentSlot = 0;
        const auto undoOne = [&](StepKind kind) {
            QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(kind));
            const PageContent after = h.content();
            h.history().undo();
            QVERIFY(!(h.content() == after));
            h.history().redo();
            QVERIFY(h.content() == after);
        };
        c.fillFrameAction->trigger();
        QVERIFY(h.model().Frames[0].Fill);
        undoOne(StepKind::Fill);
        c.updatePictureMenu();
        QVERIFY(c.fillFrameAction->isChecked());

        const int height = h.model().Frames[0].Height;
        c.turnRightAction->trigger();
        QCOMPARE(h.model().Slots[0].Turns, 1);
        undoOne(StepKind::Turn);
        c.turnLeftAction->trigger();
        c.turnLeftAction->trigger();
        QCOMPARE(h.model().Slots[0].Turns, 3);
        undoOne(StepKind::Turn);
        // In the preset arrangement a filled frame still follows its picture, turned.
        QVERIFY(h.model().Frames[0].Height != height);

        c.fillFrameAction->trigger();
        QVERIFY(!h.model().Frames[0].Fill);
        undoOne(StepKind::Fill);
    }

    // Ctrl+drag moves the picture inside its crop and never the frame; one undo step.
    void ctrlDragMovesTheCrop()
    {
        Harness h;
        h.load(1);
        // Upright frames, so that the landscape picture has room to move across.
        h.answer(QStringLiteral("35x45"), false, PrintOrientation::Upright);
        h.w().exactSizeAction->trigger();
        const SlotFrame frame = h.model().Frames[0];
        QCOMPARE(h.model().Slots[0].CropX, kCropCentre);
        const QPoint centre(frame.Left + frame.Width / 2, frame.Top + frame.Height / 2);
        h.drag(0, centre, centre + QPoint(20, 15), Qt::ControlModifier);
        QCOMPARE(h.model().Frames[0], frame);
        QVERIFY(h.model().Slots[0].CropX < kCropCentre); // dragged right: more of the left shows
        QCOMPARE(h.model().Slots[0].CropY, kCropCentre);  // a landscape picture has no room up or down
        QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(StepKind::Crop));
        const int moved = h.model().Slots[0].CropX;
        // Far past the edge it stops there.
        h.drag(0, centre, centre + QPoint(5000, 0), Qt::ControlModifier);
        QCOMPARE(h.model().Slots[0].CropX, 0);
        h.history().undo();
        QCOMPARE(h.model().Slots[0].CropX, moved);
        h.history().undo();
        QCOMPARE(h.model().Slots[0].CropX, kCropCentre);
        // Without Ctrl the frame moves, keeping its size.
        h.drag(0, centre, centre + QPoint(30, 0), Qt::NoModifier);
        QCOMPARE(h.model().Frames[0].Left, frame.Left + 30);
        QCOMPARE(h.model().Frames[0].Width, frame.Width);
        QCOMPARE(h.model().Frames[0].Height, frame.Height);
    }
};

QTEST_MAIN(TestPrintSizeCommands)
#include "tst_printsizecommands.moc"
