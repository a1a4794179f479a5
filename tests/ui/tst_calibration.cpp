// Measuring a printer: the test sheet at true size, the measurements turned into a correction
// kept per printer, later prints corrected on that printer only, misreadings and reset.
#include "calibration/calibrationcommand.h"
#include "calibration/calibrationdialog.h"
#include "calibration/calibrationsheet.h"
#include "pdfraster.h"
#include "print/printcommand.h"
#include "scripteddialogs.h"
#include "settings/usersettings.h"
#include "windowharness.h"

#include <QDoubleSpinBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

Q_DECLARE_METATYPE(milfolio::CalibrationMeasurement)

namespace {

const QString kPrinter = QStringLiteral("Canon Laser 2F");

// A stand-in for a system printer: prints into `pdf` on `paper` at `dpi`, and is named as
// the real printer would be, so that its correction is looked up as on paper.
std::function<bool(QPrinter &)> PrinterInto(const QString &pdf, const QPageSize &paper, int dpi)
{
    return [=](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dpi);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(4, 4, 4, 4), QPageLayout::Millimeter));
        return true;
    };
}

QString NamedPrinter(const QPrinter &)
{
    return kPrinter;
}

// The dark runs of row `y` (or column, `down`) of `image`, as [first, last] pixel pairs.
QList<QPair<int, int>> DarkRuns(const QImage &image, int at, bool down)
{
    QList<QPair<int, int>> runs;
    const int n = down ? image.height() : image.width();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool dark = i < n && qGray(down ? image.pixel(at, i) : image.pixel(i, at)) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            runs << qMakePair(start, i - 1);
            start = -1;
        }
    }
    return runs;
}

// A page with one solid red picture in frame 1 (18, 29 mm; 40 mm wide), titles off.
QString RedPicture(const QTemporaryDir &dir)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("red.bmp"));
    return image.save(path, "BMP") ? path : QString();
}

// The red ink's extent across, mm from the paper's left edge, at `dpi`.
QPair<double, double> RedAcrossMm(const QImage &sheet, int dpi)
{
    int left = sheet.width(), right = -1;
    for (int y = 0; y < sheet.height(); y += 8)
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb c = sheet.pixel(x, y);
            if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    return {left * 25.4 / dpi, (right + 1) * 25.4 / dpi};
}

} // namespace

class TestCalibration : public QObject {
    Q_OBJECT
private slots:
    // The test sheet is printed as the printer is, whatever correction it has: its rulers are
    // 150 mm and its square lies 50 and 60 mm from the paper's edges; on papers too small for
    // that (L判, はがき) the rulers are shorter and the square smaller and nearer, and the
    // sheet and the question say the lengths printed. The printer's name and the date are on
    // it. What the user then types becomes the printer's correction, measured against the
    // lengths printed.
    void testSheetThenMeasurements_data()
    {
        QTest::addColumn<QSizeF>("paper"); // mm
        QTest::addColumn<double>("across"); // the rulers printed, mm
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("squareLeft"); // the square printed, mm from the edges
        QTest::addColumn<double>("squareTop");
        QTest::addColumn<double>("square");
        QTest::newRow("A4") << QSizeF(210, 297) << 150.0 << 150.0 << 50.0 << 60.0 << 100.0;
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter).size(QPageSize::Millimeter) << 150.0 << 150.0 << 50.0 << 60.0 << 100.0;
        QTest::newRow("L判") << QSizeF(89, 127) << 60.0 << 50.0 << 30.0 << 38.0 << 40.0;
        QTest::newRow("はがき") << QSizeF(100, 148) << 80.0 << 70.0 << 30.0 << 38.0 << 60.0;
    }
    void testSheetThenMeasurements()
    {
        QFETCH(QSizeF, paper);
        QFETCH(double, across);
        QFETCH(double, down);
        QFETCH(double, squareLeft);
        QFETCH(double, squareTop);
        QFETCH(double, square);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        UserSettings settings(file);
        settings.setPrintCorrection(kPrinter, PrintCorrection{0.95, 1.05, 3, -3}); // must not show on the sheet
        ScriptedDialogs dialogs;
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.filePath(QStringLiteral("test-sheet.pdf"));
        const int dpi = 1200;
        dialogs.onPrint = PrinterInto(pdf, QPageSize(paper, QPageSize::Millimeter), dpi);
        dialogs.choices << Dialogs::Choice::Yes;
        // The printer printed the across ruler 1 % long, the square 0.5 mm right and 0.6 mm high.
        const double measuredAcross = across * 1.01, measuredLeft = squareLeft * 1.01 + 0.5, measuredTop = squareTop - 0.6;
        dialogs.calibrationAnswers << [&](CalibrationDialogState &s) {
            s.measured.acrossMm = measuredAcross;
            s.measured.squareLeftMm = measuredLeft;
            s.measured.squareTopMm = measuredTop;
            s.action = CalibrationDialogState::Apply;
            return true;
        };
        CalibrationCommand command(printer, dialogs, settings, NamedPrinter);
        command.setClock([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); });
        command.run();

        QCOMPARE(dialogs.log.size(), 4);
        // The print dialog says what it prints, the question what comes next and the lengths
        // printed, its buttons have accelerators.
        QCOMPARE(dialogs.log.at(0), QStringLiteral("print: テスト用紙の印刷 - 調整するプリンタを選んでください"));
        QVERIFY(dialogs.log.at(1).startsWith(QStringLiteral("choice: ")));
        QVERIFY(dialogs.log.at(1).contains(kPrinter));
        QVERIFY(dialogs.log.at(1).contains(QStringLiteral("次の画面に入力してください")));
        QVERIFY2(dialogs.log.at(1).contains(QStringLiteral("横 %1 mm と縦 %2 mm の定規と %3 × %3 mm の正方形").arg(across).arg(down).arg(square)),
                 qPrintable(dialogs.log.at(1)));
        QVERIFY(dialogs.log.at(1).endsWith(QStringLiteral(" / テスト用紙を印刷(&P) / 測った値を入力(&M)")));
        QCOMPARE(dialogs.log.at(2), QStringLiteral("calibration: ") + kPrinter);
        QVERIFY(dialogs.log.at(3).startsWith(QStringLiteral("information: ")));
        // The dialog showed the correction so far and started from the sheet's printed values.
        const CalibrationDialogState &shown = dialogs.calibrationShown.first();
        QCOMPARE(shown.current, (PrintCorrection{0.95, 1.05, 3, -3}));
        QCOMPARE(shown.measured.acrossMm, across);
        QCOMPARE(shown.measured.downMm, down);
        QCOMPARE(shown.measured.squareLeftMm, squareLeft);
        QCOMPARE(shown.measured.squareTopMm, squareTop);

        // The correction: the across ruler's 1 % undone against its printed length, the square
        // moved back to where it was sent.
        const PrintCorrection kept = settings.printCorrection(kPrinter);
        QCOMPARE(UserSettings(file).printCorrection(kPrinter), kept); // kept across runs
        QVERIFY2(qAbs(kept.scaleX - 1 / 1.01) < 1e-9, qPrintable(QString::number(kept.scaleX, 'g', 12)));
        QVERIFY(qAbs(kept.scaleY - 1) < 1e-9);
        // That printer puts x sent at 1.01 x + 0.5 and y at y - 0.6: corrected, every point lands
        // where it belongs.
        for (const QPointF p : {QPointF(squareLeft, squareTop), QPointF(10, 80), QPointF(70, 20)}) {
            const QPointF sent = kept.apply(p);
            QVERIFY(qAbs(1.01 * sent.x() + 0.5 - p.x()) < 1e-9);
            QVERIFY(qAbs(sent.y() - 0.6 - p.y()) < 1e-9);
        }

        const QString text = PdfText(pdf);
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(kPrinter), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("2026/12/15 09:30")));
        QVERIFY(text.contains(QStringLiteral("%1 × %1 mm").arg(square)));
        QVERIFY2(text.contains(QStringLiteral("「%1」までの長さを").arg(across)), qPrintable(text));

        const QImage sheet = RasterisePdf(pdf, 600);
        QVERIFY(!sheet.isNull());
        const auto px = [](double mm) { return qRound(mm * 600 / 25.4); };
        const auto mm = [](double p) { return p * 25.4 / 600; };
        const CalibrationSheet::Layout l = CalibrationSheet::LayoutFor(paper);
        // Nothing runs off the paper: the sheet's last dark pixel lies inside its edges.
        for (int y = sheet.height() - px(3); y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); x += 2)
                QVERIFY(qGray(sheet.pixel(x, y)) > 128);
        // The across ruler: 1 mm under its line only its ticks are crossed, the first at the
        // ruler's zero and the last its length further, centre to centre, as the user measures.
        const auto centre = [&](const QPair<int, int> &run) { return mm((run.first + run.second + 1) / 2.0); };
        const QList<QPair<int, int>> acrossTicks = DarkRuns(sheet, px(l.acrossTopMm + 1), false);
        QCOMPARE(acrossTicks.size(), qRound(across) + 1);
        QVERIFY2(qAbs(centre(acrossTicks.last()) - centre(acrossTicks.first()) - across) <= 0.1,
                 qPrintable(QString::number(centre(acrossTicks.last()) - centre(acrossTicks.first()))));
        QVERIFY2(qAbs(centre(acrossTicks.first()) - l.leftMm) <= 0.1, qPrintable(QString::number(centre(acrossTicks.first()))));
        // The down ruler, likewise, 1 mm right of its line.
        const QList<QPair<int, int>> downRuns = DarkRuns(sheet, px(l.leftMm + 1), true);
        QList<QPair<int, int>> ticks;
        for (const auto &r : downRuns)
            if (mm(r.first) > l.downTopMm - 1 && mm(r.second) < l.downTopMm + down + 1)
                ticks << r; // not the steps printed below
        QCOMPARE(ticks.size(), qRound(down) + 1);
        QVERIFY2(qAbs(centre(ticks.last()) - centre(ticks.first()) - down) <= 0.1,
                 qPrintable(QString::number(centre(ticks.last()) - centre(ticks.first()))));
        QVERIFY(qAbs(centre(ticks.first()) - l.downTopMm) <= 0.1);
        // The square's left and right edges through its middle.
        const QList<QPair<int, int>> middle = DarkRuns(sheet, px(squareTop + square * 0.3), false);
        QList<double> edges;
        for (const auto &r : middle)
            if (mm(r.first) > squareLeft - 10)
                edges << centre(r);
        QVERIFY(edges.size() >= 2);
        QVERIFY2(qAbs(edges.first() - squareLeft) <= 0.1, qPrintable(QString::number(edges.first())));
        QVERIFY2(qAbs(edges.last() - squareLeft - square) <= 0.1, qPrintable(QString::number(edges.last())));
        // Its top edge (below the across ruler and its numbers).
        QList<double> rows;
        for (const auto &r : DarkRuns(sheet, px(squareLeft + 3), true))
            if (centre(r) > l.acrossTopMm + 10)
                rows << centre(r);
        QVERIFY(!rows.isEmpty());
        QVERIFY2(qAbs(rows.first() - squareTop) <= 0.1, qPrintable(QString::number(rows.first())));
    }

    // Once measured, every print on that printer is corrected: a printer whose rulers came
    // out 151.5 mm gets a 40 mm frame sent 40 / 1.01 mm wide, which it prints 40.0 mm. Print
    // to file is never corrected.
    void laterPrintsOnThatPrinterAreCorrected_data()
    {
        QTest::addColumn<bool>("toThePrinter");
        QTest::newRow("on the measured printer") << true;
        QTest::newRow("print to file") << false;
    }
    void laterPrintsOnThatPrinterAreCorrected()
    {
        QFETCH(bool, toThePrinter);
        QTemporaryDir dir;
        const QString picture = RedPicture(dir);
        WindowHarness h;
        QCOMPARE(h.model().loadPictureIntoSlot(picture, 0).status, LoadOutcome::Loaded);
        h.window->titlesAction->trigger(); // titles off
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        const CalibrationMeasurement measured{151.5, 150, 50.5, 60};
        settings.setPrintCorrection(kPrinter, CorrectionFromMeasurement(measured));
        ScriptedDialogs dialogs;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const int dpi = 1200;
        dialogs.onPrint = PrinterInto(pdf, QPageSize(QPageSize::A4), dpi);
        PrintCommand print(h.model(), dialogs, h.loader, settings,
                           toThePrinter ? PrinterIdentity(NamedPrinter) : PrinterIdentity(SystemPrinterName));
        print.run();
        const QImage sheet = RasterisePdf(pdf, 600);
        if (sheet.isNull())
            QSKIP("pdftoppm is not installed");
        const QPair<double, double> red = RedAcrossMm(sheet, 600);
        // Where this printer puts what it is sent: 1.01 times as far, 0.5 mm further right.
        const auto lands = [](double sentMm) { return 1.01 * sentMm + (50.5 - 1.01 * 50); };
        if (toThePrinter) {
            QVERIFY2(qAbs(lands(red.first) - 18) <= 0.1, qPrintable(QString::number(lands(red.first))));
            QVERIFY2(qAbs(lands(red.second) - lands(red.first) - 40) <= 0.1,
                     qPrintable(QString::number(lands(red.second) - lands(red.first))));
        } else {
            QVERIFY2(qAbs(red.first - 18) <= 0.1, qPrintable(QString::number(red.first)));
            QVERIFY2(qAbs(red.second - red.first - 40) <= 0.1, qPrintable(QString::number(red.second - red.first)));
        }
    }

    // A misread ruler is asked again with what was typed; reset forgets the printer; output to
    // a file cannot be measured; cancelling changes nothing.
    void misreadingsResetAndCancel()
    {
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        const PrintCorrection before{0.99, 1.0, 0.5, 0};
        settings.setPrintCorrection(kPrinter, before);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = dir.filePath(QStringLiteral("never.pdf"));

        {   // Measurements typed straight away: a ruler read in centimetres, then reset.
            ScriptedDialogs dialogs;
            dialogs.onPrint = PrinterInto(pdf, QPageSize(QPageSize::A4), 300);
            dialogs.choices << Dialogs::Choice::No;
            dialogs.calibrationAnswers << [](CalibrationDialogState &s) {
                s.measured.acrossMm = 15.1;
                return true;
            } << [](CalibrationDialogState &s) {
                s.action = CalibrationDialogState::Reset;
                return true;
            };
            CalibrationCommand(printer, dialogs, settings, NamedPrinter).run();
            QVERIFY(!QFile::exists(pdf)); // no test sheet
            QCOMPARE(dialogs.log.filter(QStringLiteral("calibration: ")).size(), 2);
            QVERIFY(dialogs.log.at(3).startsWith(QStringLiteral("error: 定規の長さは")));
            QCOMPARE(dialogs.calibrationShown.at(1).measured.acrossMm, 15.1); // kept to correct
            QVERIFY(settings.printCorrection(kPrinter).isIdentity());
        }
        settings.setPrintCorrection(kPrinter, before);
        {   // Print to file: nothing to measure.
            ScriptedDialogs dialogs;
            dialogs.onPrint = PrinterInto(pdf, QPageSize(QPageSize::A4), 300);
            CalibrationCommand(printer, dialogs, settings, SystemPrinterName).run();
            QCOMPARE(dialogs.log.size(), 2);
            QVERIFY(dialogs.log.at(1).startsWith(QStringLiteral("error: ")));
            QVERIFY(!QFile::exists(pdf));
        }
        {   // Cancelled at the question, and in the dialog.
            ScriptedDialogs dialogs;
            dialogs.onPrint = PrinterInto(pdf, QPageSize(QPageSize::A4), 300);
            CalibrationCommand(printer, dialogs, settings, NamedPrinter).run(); // choices empty: cancel
            dialogs.choices << Dialogs::Choice::No;
            CalibrationCommand(printer, dialogs, settings, NamedPrinter).run(); // dialog cancelled
            QCOMPARE(dialogs.log.filter(QStringLiteral("calibration: ")).size(), 1);
            QVERIFY(!QFile::exists(pdf));
        }
        QCOMPARE(settings.printCorrection(kPrinter), before);
    }

    // The real dialog: the values come back as typed, reset only where there is something to
    // reset, and the current correction in words.
    void dialogReadsBackWhatWasTyped()
    {
        CalibrationDialogState state;
        state.printer = kPrinter;
        CalibrationDialog fresh(state);
        const QList<QPushButton *> buttons = fresh.findChildren<QPushButton *>();
        QPushButton *reset = nullptr;
        for (QPushButton *b : buttons)
            if (b->text() == QStringLiteral("補正を解除(&R)"))
                reset = b;
        QVERIFY(reset);
        QVERIFY(!reset->isEnabled());
        const QList<QDoubleSpinBox *> boxes = fresh.findChildren<QDoubleSpinBox *>();
        QCOMPARE(boxes.size(), 4);
        boxes.at(0)->setValue(151.54); // kept to 0.1 mm
        boxes.at(3)->setValue(61.2);
        const CalibrationDialogState back = fresh.state();
        QCOMPARE(back.measured.acrossMm, 151.5);
        QCOMPARE(back.measured.squareTopMm, 61.2);
        QCOMPARE(back.printer, kPrinter);

        // The small paper's sheet: its rulers' lengths typed around 60 and 50 mm, what was
        // printed kept for the correction.
        CalibrationDialogState small = state;
        small.measured = CalibrationSheet::LayoutFor(QSizeF(89, 127)).target();
        CalibrationDialog onL(small);
        const QList<QDoubleSpinBox *> lBoxes = onL.findChildren<QDoubleSpinBox *>();
        QCOMPARE(lBoxes.at(0)->value(), 60.0);
        QCOMPARE(lBoxes.at(1)->value(), 50.0);
        lBoxes.at(0)->setValue(60.6);
        lBoxes.at(1)->setValue(49.5);
        const CalibrationDialogState typed = onL.state();
        QCOMPARE(typed.measured.acrossMm, 60.6);
        QCOMPARE(typed.measured.downMm, 49.5);
        QCOMPARE(typed.measured.acrossRulerMm, 60.0);
        QCOMPARE(typed.measured.downRulerMm, 50.0);
        QVERIFY(MeasurementProblem(typed.measured).isEmpty());
        QVERIFY(qAbs(CorrectionFromMeasurement(typed.measured).scaleX - 60 / 60.6) < 1e-12);

        state.current = PrintCorrection{150 / 151.5, 1, -0.5, 0.26};
        CalibrationDialog measured(state);
        for (QPushButton *b : measured.findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("補正を解除(&R)"))
                QVERIFY(b->isEnabled());
    }

    // The correction in words says which way and how far the printer shifted the test
    // sheet's square, as the user measured it.
    void correctionTextSaysWhichWay_data()
    {
        QTest::addColumn<CalibrationMeasurement>("measured");
        QTest::addColumn<QString>("text");
        QTest::newRow("printed 1.5 mm too far left")
            << CalibrationMeasurement{150, 150, 48.5, 60} << QStringLiteral("横 100.00 %、縦 100.00 %、左へ 1.5 mm ずれて印刷されるのを直します");
        QTest::newRow("too far right and too low")
            << CalibrationMeasurement{150, 150, 51.2, 61} << QStringLiteral("横 100.00 %、縦 100.00 %、右へ 1.2 mm、下へ 1.0 mm ずれて印刷されるのを直します");
        QTest::newRow("too high")
            << CalibrationMeasurement{150, 150, 50, 58.7} << QStringLiteral("横 100.00 %、縦 100.00 %、上へ 1.3 mm ずれて印刷されるのを直します");
        QTest::newRow("too large, the square in place")
            << CalibrationMeasurement{151.5, 150, 50, 60} << QStringLiteral("横 99.01 %、縦 100.00 %、位置のずれなし");
        QTest::newRow("too large, the square moved with it")
            << CalibrationMeasurement{151.5, 150, 50.5, 60} << QStringLiteral("横 99.01 %、縦 100.00 %、右へ 0.5 mm ずれて印刷されるのを直します");
    }
    void correctionTextSaysWhichWay()
    {
        QFETCH(CalibrationMeasurement, measured);
        QFETCH(QString, text);
        QCOMPARE(CalibrationDialog::CorrectionText(CorrectionFromMeasurement(measured)), text);
        QCOMPARE(CalibrationDialog::CorrectionText(PrintCorrection()), QStringLiteral("補正なし"));
    }
};

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
