// Printing: the page-to-device mapping, the device values of a page layout, and the sheet.
#include "page/pagemodel.h"
#include "print/exactpageboxdevice.h"
#include "print/printablearea.h"
#include "print/printmapping.h"
#include "print/sheetpainter.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace milfolio;

namespace {

// Hands out solid pictures of one colour and remembers what was asked for.
class SolidLoader : public PictureLoader {
public:
    QColor color = Qt::red;
    mutable QList<std::pair<QString, int>> calls;
    LoadedPicture load(const QString &path, int targetSide, bool) const override
    {
        calls.append({path, targetSide});
        LoadedPicture out;
        out.picture.image = QImage(60, 40, QImage::Format_RGB32);
        out.picture.image.fill(color);
        out.picture.fullSize = QSize(600, 400);
        return out;
    }
};

// A device of 10 pixels per millimetre with the printable area covering the whole sheet.
PrinterMetrics TenPerMm()
{
    PrinterMetrics m;
    m.printableWidthPx = 2100;
    m.printableHeightPx = 2970;
    m.printableWidthMm = 210;
    m.printableHeightMm = 297;
    m.sheetHeightPx = 2970;
    m.resolution = 600;
    return m;
}

QImage PaintToImage(const PageModel &model, const PictureLoader &loader, SheetReport *report = nullptr)
{
    QImage sheet(2100, 2970, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    const SheetReport r = PaintSheet(painter, model, TenPerMm(), loader);
    if (report)
        *report = r;
    return sheet;
}

// Portrait `paper` (a QPageSize::PageSizeId) with the unprintable edges `marginsMm`.
QPageLayout PaperLayout(int paper, const QMarginsF &marginsMm)
{
    return QPageLayout(QPageSize(static_cast<QPageSize::PageSizeId>(paper)), QPageLayout::Portrait, marginsMm,
                       QPageLayout::Millimeter);
}

// The same with the same margin on all four sides.
QPageLayout PaperLayout(int paper, double marginMm)
{
    return PaperLayout(paper, QMarginsF(marginMm, marginMm, marginMm, marginMm));
}

// A printer's unprintable edges, the same all round.
QMarginsF Even(double marginMm)
{
    return QMarginsF(marginMm, marginMm, marginMm, marginMm);
}

// An inkjet's edges as they come: 6.35 mm at the sides, 3 mm at the top, 12.7 mm at the bottom
// (left, top, right, bottom), so that across and down can never be mistaken for each other.
const QMarginsF kInkjetMargins(6.35, 3, 6.35, 12.7);

int InkIn(const QImage &image, const QRect &rect)
{
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++n;
    return n;
}

// A file "photo.jpg" in `dir` holding `bytes` (the loaders here never read it, only its stamp).
QString WriteStampedFile(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    // A page box a PDF writer rounded to whole points becomes the paper's exact size in as
    // many bytes, its top edge kept; however the writes are cut up, in a file in place too.
    // Boxes of another paper, or too short to hold the exact one, stay as they are.
    void exactPageBoxes_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QByteArray>("box");
        QTest::addColumn<QByteArray>("exact");
        const QByteArray a4 = "[0 0 595.000000 842.000000]";
        QTest::newRow("A4") << int(QPageSize::A4) << a4 << QByteArray("[0 0.110236 595.275591 842]");
        QTest::newRow("A3") << int(QPageSize::A3) << QByteArray("[0 0 842.000000 1191.000000]")
                            << QByteArray("[0 0.448819 841.889764 1191]");
        QTest::newRow("B5 (JIS)") << int(QPageSize::JisB5) << QByteArray("[0 0 516.000000 729.000000]")
                                  << QByteArray("[0 0.496063 515.905512 729]");
        QTest::newRow("Letter, whole points already") << int(QPageSize::Letter) << QByteArray("[0 0 612.000000 792.000000]")
                                                      << QByteArray("[0 0 612.000000 792.000000]");
        QTest::newRow("another paper's box") << int(QPageSize::A3) << a4 << a4;
        QTest::newRow("no room for the exact box") << int(QPageSize::A4) << QByteArray("[0 0 595 842]")
                                                   << QByteArray("[0 0 595 842]");
    }
    void exactPageBoxes()
    {
        QFETCH(int, paper);
        QFETCH(QByteArray, box);
        QFETCH(QByteArray, exact);
        const QSizeF pt = ExactPageBoxDevice::PaperPoints(
            QPageLayout(QPageSize(static_cast<QPageSize::PageSizeId>(paper)), QPageLayout::Portrait, QMarginsF()));
        const auto page = [](const QByteArray &b) {
            return "%PDF-1.4\n6 0 obj\n<<\n/Type /Page\n/MediaBox " + b + "\n>>\nendobj\n(/MediaBox [0 0 1 2])\n" + "7 0 obj\n<<\n/MediaBox "
                   + b + "\n>>\nendobj\n%%EOF\n";
        };
        const QByteArray written = page(box);
        QCOMPARE(ExactPageBoxDevice::Corrected(written, pt), page(exact));

        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        {
            ExactPageBoxDevice device(buffer, pt);
            device.open(QIODevice::WriteOnly);
            for (char c : written)
                QCOMPARE(device.write(&c, 1), qint64(1));
        } // closing writes what was held back
        QCOMPARE(out, page(exact));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(written) == written.size());
        f.close();
        QVERIFY(ExactPageBoxDevice::CorrectFile(file, pt));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), page(exact));
    }

    void mapping_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("device");
        QTest::newRow("o = deviceX(54)") << 54 << false << 326;
        QTest::newRow("t = deviceY(87)") << 87 << true << 585;
        QTest::newRow("u = deviceX(189)") << 189 << false << 1390;
        QTest::newRow("v = deviceY(189), 1387.5 rounds up") << 189 << true << 1388;
        QTest::newRow("sheet edge: -99.5 truncates toward zero") << 0 << false << -99;
    }
    void mapping()
    {
        QFETCH(int, page);
        QFETCH(bool, vertical);
        QFETCH(int, device);
        PrinterMetrics m;
        m.printableWidthPx = 4800;
        m.printableWidthMm = 203;
        m.printableLeftPx = 100;
        m.printableHeightPx = 6800;
        m.printableHeightMm = 288;
        m.printableTopPx = 100;
        m.sheetHeightPx = 7016;
        const PrintMapping map(m, 630, 891);
        QCOMPARE(vertical ? map.deviceY(page) : map.deviceX(page), device);
    }

    void fontHeightKeepsItsShareOfTheSheet()
    {
        PrinterMetrics m;
        m.sheetHeightPx = 7016;
        const PrintMapping map(m, 630, 891);
        QCOMPARE(map.deviceFontHeight(-12), -94);
        QCOMPARE(map.deviceFontHeight(12), 94);
    }

    void metricsFromPageLayout_data()
    {
        QTest::addColumn<double>("marginMm");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QList<int>>("expected"); // printable width, height (px, mm), left, top, sheet height
        QTest::newRow("no margins, 600 dpi") << 0.0 << 600 << QList<int>{4958, 7017, 210, 297, 0, 0, 7017};
        QTest::newRow("5 mm margins, 600 dpi") << 5.0 << 600 << QList<int>{4724, 6783, 200, 287, 117, 117, 7017};
        QTest::newRow("3.4 mm margins, 1200 dpi") << 3.4 << 1200 << QList<int>{9583, 13699, 203, 290, 167, 167, 14033};
    }
    void metricsFromPageLayout()
    {
        QFETCH(double, marginMm);
        QFETCH(int, resolution);
        QFETCH(QList<int>, expected);
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
        const PrinterMetrics m = MetricsFromPageLayout(layout, resolution);
        QCOMPARE((QList<int>{m.printableWidthPx, m.printableHeightPx, m.printableWidthMm, m.printableHeightMm, m.printableLeftPx, m.printableTopPx, m.sheetHeightPx}), expected);
        QCOMPARE(m.resolution, resolution);
    }

    // The A4 page keeps its millimetres on any paper and sits in the middle of the sheet; the
    // device origin is the printable area's corner, so the margins only move the origin.
    void paperMapping_data()
    {
        QTest::addColumn<int>("paper"); // QPageSize::PageSizeId
        QTest::addColumn<double>("marginMm");
        QTest::addColumn<QPointF>("sheetMm"); // the whole sheet, from the paper's own size
        QTest::newRow("A4, no margins") << int(QPageSize::A4) << 0.0 << QPointF(210, 297);
        QTest::newRow("A4, 4.2 mm margins") << int(QPageSize::A4) << 4.2 << QPointF(210, 297);
        QTest::newRow("Letter, no margins") << int(QPageSize::Letter) << 0.0 << QPointF(215.9, 279.4);
        QTest::newRow("Letter, 5 mm margins") << int(QPageSize::Letter) << 5.0 << QPointF(215.9, 279.4);
        QTest::newRow("Legal, 3 mm margins") << int(QPageSize::Legal) << 3.0 << QPointF(215.9, 355.6);
        QTest::newRow("A3, 5 mm margins") << int(QPageSize::A3) << 5.0 << QPointF(297, 420);
        QTest::newRow("B5, no margins") << int(QPageSize::B5) << 0.0 << QPointF(176, 250);
        QTest::newRow("B5, 6.5 mm margins") << int(QPageSize::B5) << 6.5 << QPointF(176, 250);
    }
    void paperMapping()
    {
        QFETCH(int, paper);
        QFETCH(double, marginMm);
        QFETCH(QPointF, sheetMm);
        const int dpi = 1200;
        const QPageLayout layout = PaperLayout(paper, marginMm);
        const PrinterMetrics m = MetricsFromPageLayout(layout, dpi);
        // A frame 45 x 34 mm at 18, 29 mm on a page of 3 pixels per mm.
        const PrintMapping map(m, 630, 891);
        const QPointF shift((sheetMm.x() - 210) / 2, (sheetMm.y() - 297) / 2);
        auto onSheetX = [&](int device) { return (device + m.printableLeftPx) * 25.4 / dpi; };
        auto onSheetY = [&](int device) { return (device + m.printableTopPx) * 25.4 / dpi; };
        const double tolerance = 0.1;
        QVERIFY2(qAbs(onSheetX(map.deviceX(54)) - (18 + shift.x())) <= tolerance, qPrintable(QString::number(onSheetX(map.deviceX(54)))));
        QVERIFY2(qAbs(onSheetY(map.deviceY(87)) - (29 + shift.y())) <= tolerance, qPrintable(QString::number(onSheetY(map.deviceY(87)))));
        QVERIFY2(qAbs(onSheetX(map.deviceX(189)) - (63 + shift.x())) <= tolerance, qPrintable(QString::number(onSheetX(map.deviceX(189)))));
        QVERIFY2(qAbs(onSheetY(map.deviceY(189)) - (63 + shift.y())) <= tolerance, qPrintable(QString::number(onSheetY(map.deviceY(189)))));
        // The page's far corner lands as far from the sheet's far corner as its near corner
        // from the sheet's near corner.
        QVERIFY(qAbs(onSheetX(map.deviceX(630)) - (sheetMm.x() - shift.x())) <= tolerance);
        QVERIFY(qAbs(onSheetY(map.deviceY(891)) - (sheetMm.y() - shift.y())) <= tolerance);
        // Text keeps its height relative to the page, not to the sheet.
        QVERIFY(qAbs(qAbs(map.deviceFontHeight(-12)) - 12.0 / 891 * 297 * dpi / 25.4) <= 1);
    }

    // A measured printer: one that stretches and shifts what it is sent (a point sent at p mm
    // lands at s * p + o) is measured on its test sheet, and with the correction taken from
    // those measurements every corner of a frame lands at its true place again, on any paper,
    // with any margins.
    void correctedPrinterPrintsTrueSize_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<double>("marginMm");
        QTest::addColumn<QPointF>("sheetMm");
        QTest::addColumn<QPointF>("stretch"); // the printer's s, across and down
        QTest::addColumn<QPointF>("shiftMm"); // the printer's o, across and down
        const QPointF a4(210, 297), letter(215.9, 279.4), a3(297, 420), b5(176, 250);
        QTest::newRow("A4, exact printer") << int(QPageSize::A4) << 0.0 << a4 << QPointF(1, 1) << QPointF(0, 0);
        QTest::newRow("A4, ruler 151.5 mm across") << int(QPageSize::A4) << 0.0 << a4 << QPointF(1.01, 1) << QPointF(0, 0);
        QTest::newRow("A4, 4 mm margins, shrinks and shifts") << int(QPageSize::A4) << 4.0 << a4 << QPointF(0.985, 0.993) << QPointF(0.8, -1.2);
        QTest::newRow("Letter, 5 mm margins, stretched down") << int(QPageSize::Letter) << 5.0 << letter << QPointF(1, 1.02) << QPointF(-0.5, 0.4);
        QTest::newRow("A3, 5 mm margins") << int(QPageSize::A3) << 5.0 << a3 << QPointF(1.004, 0.996) << QPointF(1.5, 1.5);
        QTest::newRow("B5, 3 mm margins") << int(QPageSize::B5) << 3.0 << b5 << QPointF(0.99, 1.01) << QPointF(-2, 2);
    }
    void correctedPrinterPrintsTrueSize()
    {
        QFETCH(int, paper);
        QFETCH(double, marginMm);
        QFETCH(QPointF, sheetMm);
        QFETCH(QPointF, stretch);
        QFETCH(QPointF, shiftMm);
        const int dpi = 1200;
        // What the user reads off the test sheet this printer printed.
        CalibrationMeasurement measured;
        measured.acrossMm = CalibrationTarget::kRulerMm * stretch.x();
        measured.downMm = CalibrationTarget::kRulerMm * stretch.y();
        measured.squareLeftMm = stretch.x() * CalibrationTarget::kSquareLeftMm + shiftMm.x();
        measured.squareTopMm = stretch.y() * CalibrationTarget::kSquareTopMm + shiftMm.y();
        QVERIFY(MeasurementProblem(measured).isEmpty());
        PrinterMetrics m = MetricsFromPageLayout(PaperLayout(paper, marginMm), dpi);
        m.correction = CorrectionFromMeasurement(measured);
        const PrintMapping map(m, 630, 891);
        // Device pixels to where this printer puts them on the paper, mm.
        auto landsX = [&](int device) { return stretch.x() * ((device + m.printableLeftPx) * 25.4 / dpi) + shiftMm.x(); };
        auto landsY = [&](int device) { return stretch.y() * ((device + m.printableTopPx) * 25.4 / dpi) + shiftMm.y(); };
        const QPointF shift((sheetMm.x() - 210) / 2, (sheetMm.y() - 297) / 2);
        const double tolerance = 0.1;
        // A frame 45 x 34 mm at 18, 29 mm on a page of 3 pixels per mm: all four corners.
        const QList<std::pair<int, double>> across = {{54, 18}, {189, 63}};
        const QList<std::pair<int, double>> down = {{87, 29}, {189, 63}};
        for (const auto &[px, mm] : across)
            QVERIFY2(qAbs(landsX(map.deviceX(px)) - (mm + shift.x())) <= tolerance, qPrintable(QString::number(landsX(map.deviceX(px)))));
        for (const auto &[px, mm] : down)
            QVERIFY2(qAbs(landsY(map.deviceY(px)) - (mm + shift.y())) <= tolerance, qPrintable(QString::number(landsY(map.deviceY(px)))));
        // A 150 mm span of the page is 150.0 mm on paper.
        QVERIFY(qAbs(landsX(map.deviceX(480)) - landsX(map.deviceX(30)) - 150) <= tolerance);
        QVERIFY(qAbs(landsY(map.deviceY(480)) - landsY(map.deviceY(30)) - 150) <= tolerance);
        // Text keeps its height on paper too.
        QVERIFY(qAbs(qAbs(map.deviceFontHeight(-120)) * stretch.y() - 120.0 / 891 * 297 * dpi / 25.4) <= 2);
    }

    void measurementsThatNoPrinterGives_data()
    {
        QTest::addColumn<double>("across");
        QTest::addColumn<double>("down");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as printed") << 150.0 << 150.0 << 50.0 << 60.0 << true;
        QTest::newRow("a printer 5 % large, 3 mm off") << 157.5 << 142.5 << 53.0 << 57.0 << true;
        QTest::newRow("the 140 mark measured across") << 140.0 << 150.0 << 50.0 << 60.0 << true;
        QTest::newRow("a ruler read in cm") << 15.0 << 150.0 << 50.0 << 60.0 << false;
        QTest::newRow("down ruler misread") << 150.0 << 170.0 << 50.0 << 60.0 << false;
        QTest::newRow("square from the wrong edge") << 150.0 << 150.0 << 150.0 << 60.0 << false;
        QTest::newRow("square top from the ruler") << 150.0 << 150.0 << 50.0 << 20.0 << false;
        // The top is measured against its own target (60 mm), not the left one (50 mm).
        QTest::newRow("square top 35 mm") << 150.0 << 150.0 << 50.0 << 35.0 << false;
        QTest::newRow("square top 78 mm") << 150.0 << 150.0 << 50.0 << 78.0 << true;
        QTest::newRow("not a number") << qQNaN() << 150.0 << 50.0 << 60.0 << false;
        // The small paper's sheet (rulers of 60 and 50 mm, the square sent to 30, 38 mm): each
        // value against what was printed.
        QTest::newRow("L判 sheet as printed") << 60.0 << 50.0 << 30.0 << 38.0 << true;
        QTest::newRow("L判 sheet, 5 % large") << 63.0 << 52.5 << 31.5 << 39.9 << true;
        QTest::newRow("L判 sheet, across read 15 % short") << 51.0 << 50.0 << 30.0 << 38.0 << false;
        QTest::newRow("L判 sheet, square 25 mm off") << 60.0 << 50.0 << 55.0 << 38.0 << false;
    }
    void measurementsThatNoPrinterGives()
    {
        QFETCH(double, across);
        QFETCH(double, down);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(bool, accepted);
        CalibrationMeasurement m{across, down, left, top};
        if (QByteArray(QTest::currentDataTag()).startsWith("L")) {
            m.acrossRulerMm = 60;
            m.downRulerMm = 50;
            m.squareLeftSentMm = 30;
            m.squareTopSentMm = 38;
        }
        QCOMPARE(MeasurementProblem(m).isEmpty(), accepted);
        if (accepted && across == m.acrossRulerMm && down == m.downRulerMm && left == m.squareLeftSentMm && top == m.squareTopSentMm)
            QVERIFY(CorrectionFromMeasurement(m).isIdentity());
        // A sheet 5 % large: the correction makes it 5 % smaller, whatever the rulers' lengths.
        if (accepted && across == m.acrossRulerMm * 1.05)
            QVERIFY(qAbs(CorrectionFromMeasurement(m).scaleX - 1 / 1.05) < 1e-12);
    }

    // Shrunk to fit, the whole page lies inside the printable area, centred in it, the same
    // factor both ways.
    void fittedToPrintableArea_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<double>("scale");
        QTest::newRow("A4, 5 mm margins: the width rules") << int(QPageSize::A4) << Even(5.0) << 200.0 / 210;
        QTest::newRow("Letter, 5 mm margins") << int(QPageSize::Letter) << Even(5.0) << 269.4 / 297;
        QTest::newRow("A3, 5 mm margins: never larger") << int(QPageSize::A3) << Even(5.0) << 1.0;
        QTest::newRow("B5, no margins: the width rules") << int(QPageSize::B5) << Even(0.0) << 176.0 / 210;
        // The width rules: the page starts at the left margin, 6.35 mm, not the top one.
        QTest::newRow("A4, inkjet margins 6.35 / 3 / 6.35 / 12.7") << int(QPageSize::A4) << kInkjetMargins << 197.3 / 210;
    }
    void fittedToPrintableArea()
    {
        QFETCH(int, paper);
        QFETCH(QMarginsF, margins);
        QFETCH(double, scale);
        const int dpi = 1200;
        const QPageLayout layout = PaperLayout(paper, margins);
        const PrinterMetrics m = FittedToPrintableArea(MetricsFromPageLayout(layout, dpi));
        QVERIFY2(qAbs(m.scale - scale) < 1e-3, qPrintable(QString::number(m.scale))); // device pixels round
        const PrintMapping map(m, 630, 891);
        // The printable area as the device has it, in whole pixels.
        const QRect paint = layout.paintRectPixels(dpi);
        const QRectF printable(paint.left() * 25.4 / dpi, paint.top() * 25.4 / dpi, paint.width() * 25.4 / dpi,
                               paint.height() * 25.4 / dpi);
        const double left = (map.deviceX(0) + m.printableLeftPx) * 25.4 / dpi, right = (map.deviceX(630) + m.printableLeftPx) * 25.4 / dpi;
        const double top = (map.deviceY(0) + m.printableTopPx) * 25.4 / dpi, bottom = (map.deviceY(891) + m.printableTopPx) * 25.4 / dpi;
        QVERIFY(left >= printable.left() - 0.05 && right <= printable.right() + 0.05);
        QVERIFY(top >= printable.top() - 0.05 && bottom <= printable.bottom() + 0.05);
        QVERIFY(qAbs((left - printable.left()) - (printable.right() - right)) <= 0.1);
        QVERIFY(qAbs((top - printable.top()) - (printable.bottom() - bottom)) <= 0.1);
        QVERIFY(qAbs((right - left) - 210 * scale) <= 0.1);
        // Where the fitted page starts on the sheet, as the printer is told.
        QVERIFY2(qAbs(m.pageLeftMm - (printable.left() + (printable.width() - 210 * m.scale) / 2)) <= 0.05,
                 qPrintable(QString::number(m.pageLeftMm)));
        QVERIFY2(qAbs(m.pageTopMm - (printable.top() + (printable.height() - 297 * m.scale) / 2)) <= 0.05,
                 qPrintable(QString::number(m.pageTopMm)));
        if (margins == kInkjetMargins)
            QVERIFY2(qAbs(left - 6.35) <= 0.05, qPrintable(QString::number(left)));
    }

    // Shrunk to fit on a paper smaller than A4, the paper's area of the page fills the
    // printable area, not the whole A4 page: on an L sheet with 3 mm edges the L area at about
    // 83 / 89, its sides on the printable area's sides across.
    void fittedPaperArea()
    {
        const Paper l = *ParsePaper(QStringLiteral("L"));
        const QPageLayout layout(l.pageSize(), QPageLayout::Portrait, QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter);
        const PrinterMetrics sheet = MetricsFromPageLayout(layout, 600);
        // As placed before shrinking: the paper's area lands on the sheet exactly.
        const QPointF corner = SheetPointMm(sheet, l.onPageMm().topLeft());
        QVERIFY(qAbs(corner.x()) < 0.01 && qAbs(corner.y()) < 0.01);
        const double scale = FitScale(sheet, l.pageAreaMm());
        // Qt keeps the edges in whole points: about 3.2 mm each, not 3.
        const QRectF area = PrintableMm(sheet);
        QVERIFY2(qAbs(scale - qMin(area.width() / 89, area.height() / 127)) < 1e-9 && scale > 0.9,
                 qPrintable(QString::number(scale)));
        QVERIFY(FitScale(sheet) < 0.5); // the whole A4 page would be shrunk to under half
        const PrinterMetrics m = FittedToPrintableArea(sheet, l.pageAreaMm());
        const QPointF a = SheetPointMm(m, l.onPageMm().topLeft());
        const QPointF b = SheetPointMm(m, l.onPageMm().bottomRight());
        const QRectF printable = PrintableMm(sheet);
        QVERIFY2(qAbs(a.x() - printable.left()) < 0.05, qPrintable(QString::number(a.x())));
        QVERIFY2(qAbs(b.x() - printable.right()) < 0.05, qPrintable(QString::number(b.x())));
        QVERIFY(a.y() >= printable.top() - 0.05 && b.y() <= printable.bottom() + 0.05);
        QVERIFY2(qAbs((a.y() + b.y()) / 2 - printable.center().y()) < 0.05, qPrintable(QString::number(a.y())));
    }

    // What the printer's edges would cut, by slot and comment number, on a page of 3 pixels
    // per mm: a frame (with title "Title" under it), and a one-line comment.
    void contentOutsidePrintable_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<QRect>("frame");   // page pixels; empty: no picture
        QTest::addColumn<bool>("titles");
        QTest::addColumn<int>("commentTop"); // page pixels; -1: no comment
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<QList<int>>("frames");
        QTest::addColumn<QList<int>>("comments");
        const QRect inner(54, 87, 135, 90); // frames keep the pictures' 3:2
        QTest::newRow("A4, no margins, frame at the corner") << int(QPageSize::A4) << Even(0.0) << QRect(0, 0, 90, 60) << false << -1 << false << QList<int>{} << QList<int>{};
        QTest::newRow("A4, 5 mm margins, frame 2 mm from the left") << int(QPageSize::A4) << Even(5.0) << QRect(6, 87, 90, 60) << false << -1 << false << QList<int>{1} << QList<int>{};
        QTest::newRow("A4, 5 mm margins, title below the bottom margin") << int(QPageSize::A4) << Even(5.0) << QRect(54, 810, 90, 60) << true << -1 << false << QList<int>{1} << QList<int>{};
        QTest::newRow("A4, 5 mm margins, same frame without titles") << int(QPageSize::A4) << Even(5.0) << QRect(54, 810, 90, 60) << false << -1 << false << QList<int>{} << QList<int>{};
        QTest::newRow("Letter, 5 mm margins, comment at 290 mm") << int(QPageSize::Letter) << Even(5.0) << inner << true << 870 << false << QList<int>{} << QList<int>{1};
        QTest::newRow("Letter, 5 mm margins, comment at 260 mm") << int(QPageSize::Letter) << Even(5.0) << inner << true << 780 << false << QList<int>{} << QList<int>{};
        QTest::newRow("Letter, 5 mm margins, shrunk to fit") << int(QPageSize::Letter) << Even(5.0) << QRect(0, 0, 90, 60) << true << 870 << true << QList<int>{} << QList<int>{};
        QTest::newRow("B5, no margins, frame at 18 mm") << int(QPageSize::B5) << Even(0.0) << inner << false << -1 << false << QList<int>{} << QList<int>{};
        QTest::newRow("B5, 5 mm margins, frame at 18 mm") << int(QPageSize::B5) << Even(5.0) << inner << false << -1 << false << QList<int>{1} << QList<int>{};
        // Unequal edges: 4 mm from the left lies in the 6.35 mm side margin, 4 mm from the top
        // clears the 3 mm top one.
        QTest::newRow("A4, inkjet margins, frame 4 mm from the left") << int(QPageSize::A4) << kInkjetMargins << QRect(12, 87, 90, 60) << false << -1 << false << QList<int>{1} << QList<int>{};
        QTest::newRow("A4, inkjet margins, frame 4 mm from the top") << int(QPageSize::A4) << kInkjetMargins << QRect(54, 12, 90, 60) << false << -1 << false << QList<int>{} << QList<int>{};
        QTest::newRow("A3, 5 mm margins, anything") << int(QPageSize::A3) << Even(5.0) << QRect(0, 0, 630, 420) << true << 880 << false << QList<int>{} << QList<int>{};
    }
    void contentOutsidePrintable()
    {
        QFETCH(int, paper);
        QFETCH(QMarginsF, margins);
        QFETCH(QRect, frame);
        QFETCH(bool, titles);
        QFETCH(int, commentTop);
        QFETCH(bool, fitted);
        QFETCH(QList<int>, frames);
        QFETCH(QList<int>, comments);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("one.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SolidLoader loader;
        PageModel model(3, loader);
        model.Options.showTitles = titles;
        model.Options.arrangeTwentyFour = false; // free placement
        model.Options.grid = false;
        if (!frame.isEmpty()) {
            QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
            model.Slots[0].Title = QStringLiteral("Title");
            model.setFrameGeometry(0, frame.left(), frame.top(), frame.width(), frame.height());
        }
        if (commentTop >= 0)
            model.Comments[0] = Comment{AnchorTop | AnchorLeft, 90, commentTop, 0, 0, QStringLiteral("ABC")};
        model.redraw();
        if (!frame.isEmpty()) {
            const SlotFrame &f = model.Frames[0];
            QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), frame);
        }
        const QPageLayout layout = PaperLayout(paper, margins);
        PrinterMetrics m = MetricsFromPageLayout(layout, 600);
        if (fitted)
            m = FittedToPrintableArea(m);
        const OutsidePrintable outside = ContentOutsidePrintable(model, m);
        QCOMPARE(outside.frames, frames);
        QCOMPARE(outside.comments, comments);
    }

    // The decode reaches 300 ppi of paper (or the printer's resolution, if less) across and
    // down the frame, in the picture's own proportions, but never beyond its own pixels.
    void targetSide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("ppm");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<int>("side");
        const QSize landscape(3000, 2000);
        QTest::newRow("40 mm wide frame of the picture's shape") << 120 << 80 << 3 << 300 << landscape << 473;
        QTest::newRow("printer above 300 dpi decodes at 300") << 120 << 80 << 3 << 1200 << landscape << 473;
        QTest::newRow("150 dpi printer") << 120 << 80 << 3 << 150 << landscape << 237;
        QTest::newRow("portrait frame of a portrait picture") << 80 << 120 << 3 << 600 << QSize(2000, 3000) << 473;
        // 40 x 80 mm: 473 x 945 dots; a 3:2 picture needs 1418 x 945 to cover the height.
        QTest::newRow("landscape picture stretched into a tall frame") << 120 << 240 << 3 << 300 << landscape << 1418;
        // 80 x 20 mm: 945 x 237 dots; a 2:3 picture needs 945 x 1418.
        QTest::newRow("portrait picture stretched into a wide frame") << 320 << 80 << 4 << 300 << QSize(2000, 3000) << 1418;
        QTest::newRow("picture with fewer pixels than the paper could take") << 120 << 240 << 3 << 300 << QSize(600, 400) << 600;
        QTest::newRow("unknown picture size: full size") << 120 << 80 << 3 << 300 << QSize() << 0;
    }
    void targetSide()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, ppm);
        QFETCH(int, dpi);
        QFETCH(QSize, full);
        QFETCH(int, side);
        const int got = PrintTargetSide(width, height, ppm, dpi, full);
        QCOMPARE(got, side);
        if (got > 0) {
            // Both directions of the decode reach the dots the frame needs, or the picture's own.
            const double scale = static_cast<double>(got) / qMax(full.width(), full.height());
            const double dotsPerPagePixel = qMin(dpi, 300) / 25.4 / ppm;
            QVERIFY(full.width() * scale + 1e-6 >= qMin<double>(full.width(), std::ceil(width * dotsPerPagePixel)));
            QVERIFY(full.height() * scale + 1e-6 >= qMin<double>(full.height(), std::ceil(height * dotsPerPagePixel)));
        }
    }

    void pictureTitleAndBorder_data()
    {
        QTest::addColumn<bool>("titles");
        QTest::addColumn<bool>("borders");
        QTest::newRow("both") << true << true;
        QTest::newRow("titles only") << true << false;
        QTest::newRow("borders only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void pictureTitleAndBorder()
    {
        QFETCH(bool, titles);
        QFETCH(bool, borders);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SolidLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
        model.Options.showTitles = titles;
        model.Options.borders = borders;
        model.redraw();
        QCOMPARE(model.Frames[0].Left, 54);
        QCOMPARE(model.Frames[0].Top, 87);
        QCOMPARE(model.Frames[0].Width, 120);
        QCOMPARE(model.Frames[0].Height, 80);

        // Decoded again from the file for the sheet, in a colour the screen copy does not have.
        loader.color = Qt::green;
        loader.calls.clear();
        SheetReport report;
        const QImage sheet = PaintToImage(model, loader, &report);
        QCOMPARE(loader.calls.size(), 1);
        QCOMPARE(loader.calls.first(), (std::pair<QString, int>{path, 473}));
        QVERIFY(report.fromScreenCopy.isEmpty());

        // 18 mm, 29 mm, 40 mm x 26.7 mm at 10 px/mm: (180, 290) to (580, 557) exclusive.
        QCOMPARE(sheet.pixel(380, 420), qRgb(0, 255, 0));
        QCOMPARE(sheet.pixel(179, 420), qRgb(255, 255, 255));
        QCOMPARE(sheet.pixel(580, 420), qRgb(255, 255, 255));
        QCOMPARE(sheet.pixel(380, 289), qRgb(255, 255, 255));
        const QRgb edge = borders ? qRgb(0, 0, 0) : qRgb(0, 255, 0);
        for (const QPoint p : {QPoint(180, 420), QPoint(579, 420), QPoint(380, 290), QPoint(380, 556)})
            QCOMPARE(sheet.pixel(p), edge);
        QCOMPARE(sheet.pixel(181, 420), qRgb(0, 255, 0));
        // The title hangs from the picture's bottom edge, in a 40 px font (12 px on 891).
        const int titleInk = InkIn(sheet, QRect(180, 557, 400, 45));
        QCOMPARE(titleInk > 0, titles);
    }

    void stackedAsTheScreenShowsIt()
    {
        // Slot 0 lies over slot 1, which overlaps its lower right; slot 1's title and border
        // and a comment lie where slot 0's picture covers them.
        class ColourByPath : public PictureLoader {
        public:
            LoadedPicture load(const QString &path, int, bool) const override
            {
                LoadedPicture out;
                out.picture.image = QImage(40, 40, QImage::Format_RGB32);
                out.picture.image.fill(path.endsWith(QLatin1String("a.jpg")) ? Qt::red : Qt::blue);
                out.picture.fullSize = QSize(400, 400);
                return out;
            }
        };
        QTemporaryDir dir;
        for (const char *name : {"a.jpg", "b.jpg"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        ColourByPath loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(dir.filePath(QStringLiteral("a.jpg")), 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(dir.filePath(QStringLiteral("b.jpg")), 1).status, LoadOutcome::Loaded);
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.Options.borders = true;
        model.setFrameGeometry(0, 90, 90, 150, 150);  // 30 mm square at 30 mm
        model.setFrameGeometry(1, 150, 150, 150, 90); // from 50 mm, 50 mm
        model.Comments[0] = Comment{AnchorTop | AnchorLeft, 180, 180, 0, 0, QStringLiteral("MMMM")};
        model.Slots[1].Title = QStringLiteral("WWWWWWWWWWWWWWWW");
        model.setFrameGeometry(1, 150, 30, 150, 90); // its title hangs into slot 0 at y 40 mm
        model.bringToFront(0);
        model.redraw();
        QCOMPARE(model.stackingOrder().back(), 0);
        model.composite();

        const QImage sheet = PaintToImage(model, loader);
        // Inside slot 0 (30..80 mm) everything under it is covered: red only.
        for (int y = 301; y < 799; y += 7)
            for (int x = 301; x < 799; x += 7)
                QCOMPARE(sheet.pixel(x, y), qRgb(255, 0, 0));
        // Slot 1 shows where slot 0 is not, with its border; slot 0's border lies on top.
        QCOMPARE(sheet.pixel(900, 200), qRgb(0, 0, 255));
        QCOMPARE(sheet.pixel(999, 200), qRgb(0, 0, 0));
        QCOMPARE(sheet.pixel(600, 799), qRgb(0, 0, 0));

        // The other way round, slot 1 covers slot 0 where they overlap.
        model.bringToFront(1);
        const QImage other = PaintToImage(model, loader);
        QCOMPARE(other.pixel(550, 350), qRgb(0, 0, 255));
        QCOMPARE(other.pixel(350, 550), qRgb(255, 0, 0));
    }

    // A page on a paper smaller than A4 prints only what lies on the paper, even on an A4
    // sheet: a frame across the L sheet's edge is cut there, one beside it prints nothing.
    void outsideThePaperPrintsNowhere()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SolidLoader loader;
        PageModel model(3, loader);
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.Options.followAspect = false; // the frames keep their squares
        model.Options.showTitles = false;
        model.Options.paper = *ParsePaper(QStringLiteral("L")); // 60.5 .. 149.5, 85 .. 212 mm
        for (int i : {0, 1, 2})
            QCOMPARE(model.loadPictureIntoSlot(path, i).status, LoadOutcome::Loaded);
        model.setFrameGeometry(0, 150, 150, 150, 150); // 50..100 mm: across the left and top edges
        model.setFrameGeometry(1, 30, 600, 120, 120);  // 10..50, 200..240 mm: beside the sheet
        model.setFrameGeometry(2, 300, 300, 90, 90);   // 100..130 mm: wholly on it
        model.redraw();
        const QImage sheet = PaintToImage(model, loader);
        const QRect paper(605, 850, 890, 1270); // 10 pixels per mm
        QCOMPARE(InkIn(sheet, QRect(0, 0, 2100, 850)), 0);
        QCOMPARE(InkIn(sheet, QRect(0, 0, 605, 2970)), 0);
        QCOMPARE(InkIn(sheet, QRect(0, 2120, 2100, 850)), 0);
        QCOMPARE(InkIn(sheet, QRect(1495, 0, 605, 2970)), 0);
        // Frame 0 from the paper's corner to 100 mm, frame 2 whole.
        QCOMPARE(InkIn(sheet, QRect(605, 850, 395, 150)), 395 * 150);
        QCOMPARE(InkIn(sheet, QRect(1000, 1000, 300, 300)), 300 * 300);
        QVERIFY(InkIn(sheet, paper) > 0);
    }

    void hiddenPicturesGridAndEmptyFramesLeaveTheSheetBlank()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seven.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SolidLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(path, 6).status, LoadOutcome::Loaded);
        model.Options.borders = true;
        model.Options.grid1mm = true;
        model.redraw(ViewItem::ArrangeSix); // slot 6 (picture 7) is hidden in the 6-up arrangement
        QVERIFY(!model.Frames[6].Visible);
        QVERIFY(model.Frames[0].Visible); // an empty frame, shown on screen only
        loader.calls.clear();
        const QImage sheet = PaintToImage(model, loader);
        QCOMPARE(InkIn(sheet, sheet.rect()), 0);
        QVERIFY(loader.calls.isEmpty());
    }

    // Only the file the page shows is read again for the sheet; one removed, rewritten or
    // touched since it was loaded prints from the page's copy and is named.
    void changedFilePrintsFromTheScreenCopy_data()
    {
        QTest::addColumn<int>("change"); // 0 none, 1 removed, 2 other content, 3 same bytes, newer time
        QTest::addColumn<bool>("fromCopy");
        QTest::newRow("unchanged") << 0 << false;
        QTest::newRow("removed") << 1 << true;
        QTest::newRow("replaced by another picture") << 2 << true;
        QTest::newRow("same size, modified later") << 3 << true;
    }
    void changedFilePrintsFromTheScreenCopy()
    {
        QFETCH(int, change);
        QFETCH(bool, fromCopy);
        QTemporaryDir dir;
        const QString path = WriteStampedFile(dir, "first");
        QVERIFY(!path.isEmpty());
        QFile file(path);
        SolidLoader loader;
        loader.color = Qt::blue;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
        model.redraw();

        if (change == 1) {
            QVERIFY(QFile::remove(path));
        } else if (change == 2) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write("another picture"), qint64(15));
            file.close();
        } else if (change == 3) {
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QDateTime later = QFileInfo(path).lastModified().addSecs(10);
            QVERIFY(file.setFileTime(later, QFileDevice::FileModificationTime));
            file.close();
        }
        loader.color = Qt::green; // what a decode of the file would give now
        loader.calls.clear();
        SheetReport report;
        const QImage sheet = PaintToImage(model, loader, &report);
        QCOMPARE(sheet.pixel(380, 420), fromCopy ? qRgb(0, 0, 255) : qRgb(0, 255, 0));
        QCOMPARE(report.fromScreenCopy, fromCopy ? QStringList{path} : QStringList{});
        QCOMPARE(loader.calls.size(), fromCopy ? 0 : 1); // a changed file is not decoded at all
    }

    // The page's own decode prints when it has the pixels the print needs (300 dpi over the
    // frame): the file is decoded once. A frame the copy does not cover is decoded again.
    void screenCopyThatCoversThePrintIsNotDecodedAgain_data()
    {
        QTest::addColumn<int>("frameWidth"); // page pixels at 3 a millimetre, 3:2 frames
        QTest::addColumn<QSize>("fullSize");
        QTest::addColumn<int>("printDecodes");
        // 40 mm: the screen asks for 240 pixels, libjpeg's 1/8 gives 750, the print needs 473.
        QTest::newRow("40 mm frame, camera photo") << 120 << QSize(6000, 4000) << 0;
        // 100 mm: 600 asked, 750 given, 1182 needed.
        QTest::newRow("100 mm frame, camera photo") << 300 << QSize(6000, 4000) << 1;
        QTest::newRow("100 mm frame, small picture shown whole") << 300 << QSize(400, 300) << 0;
    }
    void screenCopyThatCoversThePrintIsNotDecodedAgain()
    {
        QFETCH(int, frameWidth);
        QFETCH(QSize, fullSize);
        QFETCH(int, printDecodes);
        // Decodes as libjpeg scales: the smallest of 1/8, 1/4, 1/2 and 1/1 that covers the side
        // asked for; blue the first time, green after.
        class ScalingLoader : public PictureLoader {
        public:
            explicit ScalingLoader(QSize full)
                : m_full(full)
            {
            }
            mutable int calls = 0;
            LoadedPicture load(const QString &, int targetSide, bool) const override
            {
                int denominator = 8;
                while (denominator > 1 && targetSide > 0 && qMax(m_full.width(), m_full.height()) / denominator < targetSide)
                    denominator /= 2;
                LoadedPicture out;
                out.picture.image = QImage(m_full / denominator, QImage::Format_RGB32);
                out.picture.image.fill(calls++ == 0 ? Qt::blue : Qt::green);
                out.picture.fullSize = m_full;
                return out;
            }

        private:
            QSize m_full;
        };
        QTemporaryDir dir;
        const QString path = WriteStampedFile(dir, "photo");
        QVERIFY(!path.isEmpty());
        ScalingLoader loader(fullSize);
        PageModel model(3, loader);
        // Free placement keeps the frame where it is put.
        model.Options.arrangeSix = false;
        model.Options.arrangeTwentyFour = false;
        model.setFrameGeometry(0, 30, 30, frameWidth, frameWidth * 2 / 3);
        QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
        model.redraw();
        QCOMPARE(loader.calls, 1);
        SheetReport report;
        const QImage sheet = PaintToImage(model, loader, &report);
        QCOMPARE(loader.calls, 1 + printDecodes);
        QVERIFY(report.fromScreenCopy.isEmpty());
        // Inside the frame, away from its border: the decode the sheet took.
        QCOMPARE(sheet.pixel(200, 200), printDecodes > 0 ? qRgb(0, 255, 0) : qRgb(0, 0, 255));
    }

    void removedFileNeverSeenPrintsFromTheScreenCopy()
    {
        SolidLoader loader;
        loader.color = Qt::blue;
        PageModel model(3, loader);
        const QString gone = QStringLiteral("/nonexistent/milfolio/gone.jpg");
        QCOMPARE(model.loadPictureIntoSlot(gone, 0).status, LoadOutcome::Loaded);
        model.redraw();
        loader.color = Qt::green;
        SheetReport report;
        const QImage sheet = PaintToImage(model, loader, &report);
        QCOMPARE(sheet.pixel(380, 420), qRgb(0, 0, 255));
        QCOMPARE(report.fromScreenCopy, QStringList{gone});
    }

    void commentsAtTheirPlacesInTheFontColour()
    {
        SolidLoader loader;
        PageModel model(3, loader);
        model.Font.color = 0x0000FF; // red
        model.Comments[0].Anchor = AnchorTop | AnchorLeft;
        model.Comments[0].Left = 90;
        model.Comments[0].Top = 300;
        model.Comments[0].Text = QStringLiteral("ABC");
        model.Comments[1].Anchor = AnchorTop | AnchorLeft;
        model.Comments[1].Left = 90;
        model.Comments[1].Top = 600;
        model.Comments[1].Text = QStringLiteral("AB\r\nCD");
        model.redraw();
        const CommentTable before = model.Comments;
        const PrintMapping map(TenPerMm(), 630, 891);

        const QImage sheet = PaintToImage(model, loader);
        QVERIFY(model.Comments == before); // printing only reads the table

        const Comment &one = model.Comments[0];
        const QRect oneBox(map.deviceX(one.Left), map.deviceY(one.Top), 200, 45);
        QVERIFY(InkIn(sheet, oneBox) > 0);
        bool red = false;
        for (int y = oneBox.top(); y <= oneBox.bottom() && !red; ++y)
            for (int x = oneBox.left(); x <= oneBox.right() && !red; ++x)
                red = IsRed(sheet.pixel(x, y));
        QVERIFY(red);

        // Two lines 5 mm apart (50 px), each in its own band; nothing between the comments.
        const Comment &two = model.Comments[1];
        const int top = map.deviceY(two.Top);
        QVERIFY(InkIn(sheet, QRect(map.deviceX(two.Left), top, 200, 45)) > 0);
        QVERIFY(InkIn(sheet, QRect(map.deviceX(two.Left), top + 50, 200, 45)) > 0);
        QCOMPARE(InkIn(sheet, QRect(0, oneBox.bottom() + 1, 2100, top - oneBox.bottom() - 1)), 0);
        QCOMPARE(InkIn(sheet, QRect(0, top + 100, 2100, 2970)), 0);
    }
};

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
