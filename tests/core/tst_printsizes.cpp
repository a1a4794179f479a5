// Exact-size prints: the sizes by name, how many fit on A4 and where, pictures turned and
// cropped to cover their frames, cut marks, the layout file keeping all of it, the command
// line, and sheets that come out of a PDF at true size.
#include "geometry/rounding.h"
#include "index/indexcommandline.h"
#include "index/indexrun.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "layoutfile/printsizetext.h"
#include "page/pagemodel.h"
#include "page/printarrangement.h"
#include "page/slotswap.h"
#include "pictures/filepictureloader.h"
#include "print/sheetexport.h"
#include "printsizes/printpacking.h"
#include "printsizes/printsizechoice.h"
#include "printsizes/printsize.h"
#include "slots/picturecrop.h"
#include "slots/printresolution.h"
#include "page/lowresolutionframes.h"

#include "fixtures.h"
#include "pdfraster.h"
#include "photofixtures.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <memory>
#include <cstdio>

using namespace milfolio;

Q_DECLARE_METATYPE(milfolio::PrintOrientation)
Q_DECLARE_METATYPE(QMarginsF)

namespace {

QString ColourName(const QColor &c)
{
    const std::pair<const char *, QColor> known[] = {{"red", QColor(255, 0, 0)},    {"green", QColor(0, 255, 0)},
                                                     {"blue", QColor(0, 0, 255)},   {"yellow", QColor(255, 255, 0)},
                                                     {"white", QColor(255, 255, 255)}, {"magenta", QColor(255, 0, 255)}};
    QString best;
    int bestDistance = INT_MAX;
    for (const auto &[name, k] : known) {
        const int d = (c.red() - k.red()) * (c.red() - k.red()) + (c.green() - k.green()) * (c.green() - k.green())
                      + (c.blue() - k.blue()) * (c.blue() - k.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = QString::fromLatin1(name);
        }
    }
    return best;
}

// The colours at the centres of the quadrants of `r` in `image`: top-left, top-right,
// bottom-left, bottom-right.
QStringList Quadrants(const QImage &image, const QRect &r)
{
    const int x0 = r.left() + r.width() / 4, x1 = r.left() + 3 * r.width() / 4;
    const int y0 = r.top() + r.height() / 4, y1 = r.top() + 3 * r.height() / 4;
    return {ColourName(image.pixelColor(x0, y0)), ColourName(image.pixelColor(x1, y0)),
            ColourName(image.pixelColor(x0, y1)), ColourName(image.pixelColor(x1, y1))};
}

// Quadrant colours after the picture they come from is turned a quarter clockwise.
QStringList TurnedClockwise(const QStringList &q)
{
    return {q[2], q[0], q[3], q[1]};
}

// A picture 300 x 100 in three bands: blue on the left, a red band of 20 pixels at the centre,
// green on the right.
QImage BandPicture()
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(150, 0, 150, 100, Qt::green);
    p.fillRect(140, 0, 20, 100, Qt::red);
    return image;
}

// `image` drawn into a `frame` canvas first filled with magenta, as slot `slot` shows it.
QImage Drawn(const QImage &image, QSize frame, const SlotProperties &slot, bool fill)
{
    QImage canvas(frame, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter p(&canvas);
    DrawSlotPicture(p, QRectF(QPointF(0, 0), frame), image, slot, fill);
    return canvas;
}

bool Dark(QRgb c)
{
    return qGray(c) < 160;
}

// Runs of dark pixels along row `y` from `x0` to `x1`: (start, length) of each.
QList<QPair<int, int>> DarkRunsInRow(const QImage &image, int y, int x0, int x1)
{
    QList<QPair<int, int>> runs;
    const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = x0; x < x1; ++x) {
        if (!Dark(line[x]))
            continue;
        int e = x;
        while (e < x1 && Dark(line[e]))
            ++e;
        runs.append({x, e - x});
        x = e;
    }
    return runs;
}

QList<QPair<int, int>> DarkRunsInColumn(const QImage &image, int x, int y0, int y1)
{
    QList<QPair<int, int>> runs;
    for (int y = y0; y < y1; ++y) {
        if (!Dark(image.pixel(x, y)))
            continue;
        int e = y;
        while (e < y1 && Dark(image.pixel(x, e)))
            ++e;
        runs.append({y, e - y});
        y = e;
    }
    return runs;
}

// Counts the decodes each file gets through it.
class CountingLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &path, int targetSide, bool upright) const override
    {
        {
            const QMutexLocker lock(&m_mutex);
            ++m_decodes[path];
        }
        return m_inner.load(path, targetSide, upright);
    }
    bool threadSafe() const override { return m_inner.threadSafe(); }
    int decodes(const QString &path) const
    {
        const QMutexLocker lock(&m_mutex);
        return m_decodes.value(path);
    }

private:
    FilePictureLoader m_inner;
    mutable QMutex m_mutex;
    mutable QHash<QString, int> m_decodes;
};

// The pictures a PDF places, as `pdfimages -list` tells them: per placement its object
// number and its resolution across and down (ppi). Empty when pdfimages is missing.
struct PlacedImage {
    int object;
    int xPpi;
    int yPpi;
};
QList<PlacedImage> PlacedImages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<PlacedImage> placed;
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')).mid(2)) {
        const QStringList f = line.simplified().split(QLatin1Char(' '));
        if (f.size() >= 14 && f[2] == QLatin1String("image"))
            placed.append({f[10].toInt(), f[12].toInt(), f[13].toInt()});
    }
    return placed;
}

} // namespace

class TestPrintSizes : public QObject {
    Q_OBJECT
private slots:
    void sizesByName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width"); // 0: refused
        QTest::addColumn<int>("height");
        QTest::newRow("L") << "L" << 89 << 127;
        QTest::newRow("l, any case") << "l" << 89 << 127;
        QTest::newRow("L判") << "L判" << 89 << 127;
        QTest::newRow("2L") << "2L" << 127 << 178;
        QTest::newRow("KG") << "kg" << 102 << 152;
        QTest::newRow("hagaki") << "hagaki" << 100 << 148;
        QTest::newRow("はがき") << "はがき" << 100 << 148;
        QTest::newRow("rokugiri") << "rokugiri" << 203 << 254;
        QTest::newRow("passport") << "35x45" << 35 << 45;
        QTest::newRow("times sign and mm") << "30 × 40 mm" << 30 << 40;
        QTest::newRow("free size") << "60X90" << 60 << 90;
        QTest::newRow("smallest") << "10x10" << 10 << 10;
        QTest::newRow("unknown name") << "A5" << 0 << 0;
        QTest::newRow("zero side") << "0x45" << 0 << 0;
        QTest::newRow("under 10 mm") << "9x45" << 0 << 0;
        QTest::newRow("no height") << "35x" << 0 << 0;
    }
    void sizesByName()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QString error;
        const std::optional<PrintSize> size = ParsePrintSize(text, &error);
        QCOMPARE(size.has_value(), width > 0);
        if (size) {
            QCOMPARE(size->widthMm, width);
            QCOMPARE(size->heightMm, height);
        } else {
            QVERIFY(!error.isEmpty());
            QVERIFY(!error.contains(QLatin1Char('\n')));
        }
    }

    void packing_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<PrintOrientation>("orientation");
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<int>("count");
        const auto A = PrintOrientation::Auto, U = PrintOrientation::Upright, T = PrintOrientation::Turned;
        QTest::newRow("L判 auto") << "L" << A << 2.0 << true << 2 << 2 << false << 4;
        QTest::newRow("L判 turned") << "L" << T << 2.0 << true << 1 << 3 << true << 3;
        QTest::newRow("L判 turned, no marks") << "L" << T << 2.0 << false << 1 << 3 << true << 3;
        QTest::newRow("35x45 auto") << "35x45" << A << 2.0 << true << 4 << 5 << false << 20;
        QTest::newRow("35x45 no marks: 30 capped") << "35x45" << U << 2.0 << false << 5 << 6 << false << 24;
        QTest::newRow("2L auto turns") << "2L" << A << 2.0 << true << 1 << 2 << true << 2;
        QTest::newRow("2L upright") << "2L" << U << 2.0 << true << 1 << 1 << false << 1;
        QTest::newRow("hagaki auto turns") << "hagaki" << A << 2.0 << true << 1 << 2 << true << 2;
        QTest::newRow("KG no marks") << "KG" << A << 2.0 << false << 1 << 2 << true << 2;
        QTest::newRow("24x30 no gap") << "24x30" << U << 0.0 << true << 6 << 8 << false << 24;
        QTest::newRow("24x30 widest gap") << "24x30" << U << 10.0 << true << 5 << 6 << false << 24;
        QTest::newRow("50x50") << "50x50" << A << 2.0 << true << 3 << 5 << false << 15;
        // Two columns need 2 × 94 + 2 mm and a mark each between them: 196 mm of the 200
        // between the margins, the outer marks in the margin (before, when the marks stayed
        // out of the margin, 202: one column).
        QTest::newRow("94 × 130, upright, marks") << "94x130" << U << 2.0 << true << 2 << 2 << false << 4;
        QTest::newRow("97 × 130, upright, marks") << "97x130" << U << 2.0 << true << 1 << 2 << false << 2;
        QTest::newRow("94 × 130, upright, no marks") << "94x130" << U << 2.0 << false << 2 << 2 << false << 4;
        QTest::newRow("rokugiri fits nowhere") << "rokugiri" << A << 2.0 << true << 0 << 0 << false << 0;
        QTest::newRow("gap over 10 mm") << "L" << A << 11.0 << true << 0 << 0 << false << 0;
    }
    void packing()
    {
        QFETCH(QString, size);
        QFETCH(PrintOrientation, orientation);
        QFETCH(double, gap);
        QFETCH(bool, marks);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, turned);
        QFETCH(int, count);
        const PrintSize s = *ParsePrintSize(size);
        const PrintPacking p = PackPrints(s, orientation, gap, marks);
        QCOMPARE(p.count, count);
        QCOMPARE(static_cast<int>(p.frames.size()), count);
        QCOMPARE(PrintPackingProblem(s, orientation, gap, marks).isEmpty(), count > 0);
        if (count == 0)
            return;
        QCOMPARE(p.columns, columns);
        QCOMPARE(p.rows, rows);
        QCOMPARE(p.turned, turned);
        const double mark = marks ? kCutMarkLengthMm : 0;
        QRectF block;
        for (const QRectF &f : p.frames) {
            QCOMPARE(f.size(), turned ? QSizeF(s.heightMm, s.widthMm) : QSizeF(s.widthMm, s.heightMm));
            // Frames inside the margin; their marks may run into it, never off the paper.
            QVERIFY(f.left() >= kPrintMarginMm - 1e-9);
            QVERIFY(f.top() >= kPrintMarginMm - 1e-9);
            QVERIFY(f.right() <= kPrintPaperWidthMm - kPrintMarginMm + 1e-9);
            QVERIFY(f.bottom() <= kPrintPaperHeightMm - kPrintMarginMm + 1e-9);
            QVERIFY(QRectF(0, 0, kPrintPaperWidthMm, kPrintPaperHeightMm).contains(f.adjusted(-mark, -mark, mark, mark)));
            block = block.isNull() ? f : block.united(f);
        }
        // Neighbours the gap plus both marks apart; the whole block centred on the paper.
        if (p.columns > 1 && count > 1)
            QCOMPARE(p.frames[1].left() - p.frames[0].right(), gap + 2 * mark);
        if (p.rows > 1 && count > p.columns)
            QCOMPARE(p.frames[static_cast<size_t>(p.columns)].top() - p.frames[0].bottom(), gap + 2 * mark);
        if (count == p.fits)
            QCOMPARE(block.center(), QPointF(kPrintPaperWidthMm / 2, kPrintPaperHeightMm / 2));
        // Packing one column or row more would leave the margin (with marks, neighbours stand
        // the gap and both marks apart, the outer marks in the margin).
        if (orientation != PrintOrientation::Auto && count == p.fits) {
            const double w = p.frames[0].width(), h = p.frames[0].height();
            QVERIFY((p.columns + 1) * w + p.columns * (gap + 2 * mark) > kPrintPaperWidthMm - 2 * kPrintMarginMm);
            QVERIFY((p.rows + 1) * h + p.rows * (gap + 2 * mark) > kPrintPaperHeightMm - 2 * kPrintMarginMm);
        }
    }

    // Prints turned like their photos: frame k lies as photo k does (unless that way cannot
    // fit at all), as many from the first as rows or columns of each orientation hold, never
    // overlapping or closer than the gap plus both marks, inside the margin with their marks.
    void mixedPacking_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("photos"); // L landscape, P portrait, in order
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<QString>("frames"); // the orientation of each frame placed
        QTest::newRow("L判 all landscape, marks") << "L" << "LLLL" << 2.0 << true << "LLL";
        QTest::newRow("L判 all landscape, marks, gap 0") << "L" << "LLLL" << 0.0 << true << "LLL";
        QTest::newRow("L判 all landscape, no marks") << "L" << "LLLL" << 2.0 << false << "LLL";
        QTest::newRow("L判 all landscape, no marks, gap 0") << "L" << "LLLL" << 0.0 << false << "LLL";
        QTest::newRow("L判 all portrait, marks") << "L" << "PPPP" << 2.0 << true << "PPPP";
        QTest::newRow("L判 all portrait, no marks, gap 0") << "L" << "PPPP" << 0.0 << false << "PPPP";
        // A row of two portrait prints and a row of one landscape print: 127 + 8 + 89 mm.
        QTest::newRow("L判 2 + 2, portrait first, marks") << "L" << "PPLL" << 2.0 << true << "PPL";
        QTest::newRow("L判 2 + 2, portrait first, no marks, gap 0") << "L" << "PPLL" << 0.0 << false << "PPL";
        // Two landscape rows leave no room for the portrait row the third print needs.
        QTest::newRow("L判 2 + 2, landscape first, marks") << "L" << "LLPP" << 2.0 << true << "LL";
        QTest::newRow("L判 2 + 2, alternating, no marks") << "L" << "LPLP" << 2.0 << false << "LP";
        QTest::newRow("L判 5 + 3, marks") << "L" << "LLLLLPPP" << 2.0 << true << "LLL";
        QTest::newRow("L判 5 + 3, no marks") << "L" << "LLLLLPPP" << 2.0 << false << "LLL";
        QTest::newRow("35 × 45 5 + 3, marks") << "35x45" << "LLLLLPPP" << 2.0 << true << "LLLLLPPP";
        QTest::newRow("35 × 45 5 + 3, no marks, gap 0") << "35x45" << "LLLLLPPP" << 0.0 << false << "LLLLLPPP";
        QTest::newRow("35 × 45 3 + 5, interleaved, marks") << "35x45" << "PLPLPLPP" << 2.0 << true << "PLPLPLPP";
        // Two columns of each hold 21 of 24 alternating photos; rows of each hold at most 18.
        QTest::newRow("35 × 45 12 + 12 alternating, marks, in columns") << "35x45" << QString("LP").repeated(12) << 2.0 << true
                                                                    << QString("LP").repeated(10) + "L";
        // 127 × 250 fits A4 only upright (127 wide): the landscape photos get upright frames.
        QTest::newRow("wide size fits one way only") << "127x250" << "LL" << 2.0 << false << "P";
        QTest::newRow("2L, one each way, marks") << "2L" << "PL" << 2.0 << true << "P";
        // A square print lies the same either way: one grid of 3 × 4 for all.
        QTest::newRow("50 × 50, 5 + 7, marks") << "50x50" << "LLLLLPPPPPPP" << 2.0 << true << "LLLLLPPPPPPP";
    }
    void mixedPacking()
    {
        QFETCH(QString, size);
        QFETCH(QString, photos);
        QFETCH(double, gap);
        QFETCH(bool, marks);
        QFETCH(QString, frames);
        const PrintSize s = *ParsePrintSize(size);
        std::vector<FrameOrientation> shown;
        for (const QChar c : photos)
            shown.push_back(c == QLatin1Char('L') ? FrameOrientation::Landscape : FrameOrientation::Portrait);
        const PrintPacking p = PackPrintMix(s, shown, gap, marks);
        QCOMPARE(p.count, static_cast<int>(frames.size()));
        QCOMPARE(static_cast<int>(p.frames.size()), p.count);
        const double mark = marks ? kCutMarkLengthMm : 0;
        const double shorter = qMin(s.widthMm, s.heightMm), longer = qMax(s.widthMm, s.heightMm);
        const QRectF inside = PrintArea().inside();
        int turned = 0;
        for (int k = 0; k < p.count; ++k) {
            const QRectF &f = p.frames[static_cast<size_t>(k)];
            const bool landscape = frames.at(k) == QLatin1Char('L');
            QCOMPARE(f.size(), landscape ? QSizeF(longer, shorter) : QSizeF(shorter, longer));
            turned += f.width() != s.widthMm;
            // The frame inside the margin, its marks on the paper.
            QVERIFY2(inside.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(f)
                         && QRectF(0, 0, kPrintPaperWidthMm, kPrintPaperHeightMm).contains(f.adjusted(-mark, -mark, mark, mark)),
                     qPrintable(QStringLiteral("frame %1 at %2,%3").arg(k).arg(f.left()).arg(f.top())));
            // Apart from every other frame by the gap and both marks, across or down.
            for (int j = 0; j < k; ++j) {
                const QRectF &g = p.frames[static_cast<size_t>(j)];
                const double apart = gap + 2 * mark - 1e-9;
                QVERIFY2(g.left() - f.right() >= apart || f.left() - g.right() >= apart || g.top() - f.bottom() >= apart
                             || f.top() - g.bottom() >= apart,
                         qPrintable(QStringLiteral("frames %1 and %2 too close").arg(j).arg(k)));
            }
        }
        QCOMPARE(p.turnedCount, turned);
        QCOMPARE(p.mixed, turned > 0 && turned < p.count);
        // The rows stand centred down the paper, or the columns across it.
        QRectF block;
        for (const QRectF &f : p.frames)
            block = block.isNull() ? f : block.united(f);
        QVERIFY2(qAbs(block.center().y() - inside.center().y()) < 1e-9 || qAbs(block.center().x() - inside.center().x()) < 1e-9,
                 qPrintable(QStringLiteral("block centred at %1,%2").arg(block.center().x()).arg(block.center().y())));
        // Photos all one way: as many as PackPrints puts that way.
        if (!photos.contains(QLatin1Char('P')) || !photos.contains(QLatin1Char('L'))) {
            const bool landscapeSize = s.widthMm > s.heightMm;
            const bool wantLandscape = photos.contains(QLatin1Char('L'));
            const PrintPacking oneWay = PackPrints(s, landscapeSize == wantLandscape ? PrintOrientation::Upright : PrintOrientation::Turned, gap, marks);
            if (oneWay.fits > 0)
                QCOMPARE(p.count, qMin(oneWay.count, static_cast<int>(photos.size())));
        }
    }

    // The paper and its margins: 5 mm without a printer, the printer's own (narrower or wider)
    // with one, none when borderless. Prints lie inside the margins; their cut marks may run
    // into them, at least kMinCutMarkLengthMm inside what the printer prints.
    void packingOnPapers_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QMarginsF>("printer"); // the printer's unprintable margins; negative: no printer
        QTest::addColumn<bool>("borderless");
        QTest::addColumn<PrintOrientation>("orientation");
        QTest::addColumn<double>("gap");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<int>("count");
        const auto A = PrintOrientation::Auto, T = PrintOrientation::Turned, U = PrintOrientation::Upright;
        const QSizeF L(89, 127), twoL(127, 178), a4(210, 297), rokugiri(203, 254);
        const QMarginsF none, narrow(3, 3, 3, 3), noPrinter(-1, -1, -1, -1);
        QTest::newRow("35 × 45 on L判") << "35x45" << L << narrow << false << A << 2.0 << false << 4;
        // Two across take 2 × 35 + 2 mm and a mark each between them: 78 of the 79 inside 5 mm;
        // the outer marks run into the margin.
        QTest::newRow("35 × 45 on L判, marks, no printer") << "35x45" << L << noPrinter << false << A << 2.0 << true << 4;
        QTest::newRow("35 × 45 on L判, marks") << "35x45" << L << narrow << false << A << 2.0 << true << 4;
        // Three across take 3 × 24 + 2 × 6 = 84 mm: more than the 79 inside 5 mm, not more
        // than the 86 kept 1 mm inside a printer's 0.5 mm edges (for the shortest outer mark).
        QTest::newRow("24 × 30 on L判, marks, gap 0, no printer") << "24x30" << L << noPrinter << false << U << 0.0 << true << 6;
        QTest::newRow("24 × 30 on L判, marks, gap 0, printer's 0.5 mm") << "24x30" << L << QMarginsF(0.5, 0.5, 0.5, 0.5) << false << U << 0.0 << true << 9;
        QTest::newRow("24 × 30 on L判, marks, gap 0, printer's 3 mm") << "24x30" << L << narrow << false << U << 0.0 << true << 6;
        QTest::newRow("35 × 45 on L判, marks, borderless") << "35x45" << L << none << true << A << 2.0 << true << 4;
        QTest::newRow("L判 on 2L") << "L" << twoL << narrow << false << A << 2.0 << false << 1;
        QTest::newRow("L判 on 2L, turned, no margin") << "L" << twoL << none << true << T << 0.0 << false << 2;
        QTest::newRow("L判 on 2L, turned, 5 mm") << "L" << twoL << noPrinter << false << T << 0.0 << false << 0;
        QTest::newRow("2L on A4") << "2L" << a4 << narrow << false << A << 2.0 << true << 2;
        QTest::newRow("六切 on 六切 paper, borderless") << "rokugiri" << rokugiri << none << true << A << 2.0 << false << 1;
        QTest::newRow("六切 on 六切 paper, 5 mm") << "rokugiri" << rokugiri << noPrinter << false << A << 2.0 << false << 0;
        // Two KG prints across take 2 × 102 + 2 = 206 mm: not the 200 inside 5 mm, the 206
        // inside a printer's 2 mm edges.
        QTest::newRow("KG upright on A4, no printer") << "KG" << a4 << noPrinter << false << U << 2.0 << false << 1;
        QTest::newRow("KG upright on A4, printer's 2 mm") << "KG" << a4 << QMarginsF(2, 2, 2, 2) << false << U << 2.0 << false << 2;
        QTest::newRow("KG upright on A4, printer's 3 mm") << "KG" << a4 << narrow << false << U << 2.0 << false << 1;
        // Three turned L prints need 3 × 89 + 2 × 2 = 271 mm down: a printer that leaves 20 mm
        // at the bottom has 274 inside, one that leaves 25 mm only 269.
        QTest::newRow("A4, printer's bottom 20 mm") << "L" << a4 << QMarginsF(3, 3, 3, 20) << false << T << 2.0 << false << 3;
        QTest::newRow("A4, printer's bottom 25 mm") << "L" << a4 << QMarginsF(3, 3, 3, 25) << false << T << 2.0 << false << 2;
    }
    void packingOnPapers()
    {
        QFETCH(QString, size);
        QFETCH(QSizeF, paper);
        QFETCH(QMarginsF, printer);
        QFETCH(bool, borderless);
        QFETCH(PrintOrientation, orientation);
        QFETCH(double, gap);
        QFETCH(bool, marks);
        QFETCH(int, count);
        const bool known = printer.left() >= 0;
        const PrintArea area = PrintAreaOnPaper(paper, known ? std::optional<QMarginsF>(printer) : std::nullopt, borderless);
        const QMarginsF &m = area.marginsMm;
        for (const auto &[got, printers] : {std::pair{m.left(), printer.left()}, {m.top(), printer.top()},
                                            {m.right(), printer.right()}, {m.bottom(), printer.bottom()}})
            QCOMPARE(got, borderless ? 0.0 : known ? printers : kPrintMarginMm);
        const PrintSize s = *ParsePrintSize(size);
        const PrintPacking p = PackPrints(s, orientation, gap, marks, area);
        QCOMPARE(p.count, count);
        QCOMPARE(PrintPackingProblem(s, orientation, gap, marks, area).isEmpty(), count > 0);
        const QRectF sheet(QPointF(0, 0), paper);
        const QRectF printable = sheet.marginsRemoved(area.printableMarginsMm).adjusted(-1e-9, -1e-9, 1e-9, 1e-9);
        const double least = marks ? kMinCutMarkLengthMm : 0;
        const auto placedWell = [&](const QRectF &f) {
            return area.inside().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(f)
                   && printable.contains(f.adjusted(-least, -least, least, least))
                   && (known || !marks || sheet.contains(f.adjusted(-3, -3, 3, 3)));
        };
        for (const QRectF &f : p.frames)
            QVERIFY2(placedWell(f), qPrintable(QStringLiteral("%1,%2").arg(f.left()).arg(f.top())));
        // Neighbours the gap plus both marks apart.
        if (p.columns > 1 && count > 1)
            QCOMPARE(p.frames[1].left() - p.frames[0].right(), gap + (marks ? 2 * kCutMarkLengthMm : 0));
        // Photos of either kind on the same area: never outside it either.
        const PrintPacking mix = PackPrintMix(s, {FrameOrientation::Landscape, FrameOrientation::Portrait}, gap, marks, area);
        for (const QRectF &f : mix.frames)
            QVERIFY(placedWell(f));
    }

    // A picture's orientation is the one it shows: after the photo orientation option (EXIF)
    // and its quarter turns.
    // ID photos stand upright under Auto, whichever way their pictures lie, and the dialog
    // offers them no other way; a plain size of the same sides follows the photos.
    void idPhotosStandUpright_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("upright");
        QTest::newRow("jp-passport") << "jp-passport" << true;
        QTest::newRow("us-passport") << "us-passport" << true;
        QTest::newRow("rirekisho") << "rirekisho" << true;
        QTest::newRow("plain 35x45") << "35x45" << false;
    }
    void idPhotosStandUpright()
    {
        QFETCH(QString, size);
        QFETCH(bool, upright);
        PrintSizeChoice choice;
        choice.size = *ParsePrintSize(size);
        choice.orientation = PrintOrientation::Auto;
        choice.photos.assign(4, FrameOrientation::Landscape);
        const PrintPacking p = choice.packing();
        QVERIFY(p.count >= 4);
        for (const QRectF &f : p.frames)
            QCOMPARE(f.width() <= f.height(), upright || choice.size.widthMm == choice.size.heightMm);
        if (upright)
            QCOMPARE(choice.oneWay().frames, p.frames);
    }

    void orientationIsTheShownOne_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("exif");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("stored wide") << "orient1.jpg" << true << 0 << true;
        QTest::newRow("stored wide, turned a quarter") << "orient1.jpg" << true << 1 << false;
        QTest::newRow("stored tall, EXIF turns it wide") << "orient6.jpg" << true << 0 << true;
        QTest::newRow("stored tall, orientation option off") << "orient6.jpg" << false << 0 << false;
        QTest::newRow("stored tall, EXIF and three turns") << "orient6.jpg" << true << 3 << false;
    }
    void orientationIsTheShownOne()
    {
        QFETCH(QString, file);
        QFETCH(bool, exif);
        QFETCH(int, turns);
        QFETCH(bool, landscape);
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.Options.upright = exif;
        QCOMPARE(model.loadPictureIntoSlot(Fixture(file), 5).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(Fixture(QStringLiteral("portrait400x600.jpg")), 2).status, LoadOutcome::Loaded);
        model.Slots[5].Turns = turns;
        const FrameOrientation expected = landscape ? FrameOrientation::Landscape : FrameOrientation::Portrait;
        QCOMPARE(SlotOrientation(model, 5), expected);
        // In slot order, the empty slots left out.
        QCOMPARE(PageOrientations(model), (std::vector<FrameOrientation>{FrameOrientation::Portrait, expected}));
        // Arranged as L判 prints, each frame lies as its picture shows.
        ArrangePrints(model, PackPrintsFor(*ParsePrintSize(QStringLiteral("L")), PrintOrientation::Auto,
                                           PageOrientations(model), 2, false),
                      false);
        QCOMPARE(model.Slots[1].FileName, Fixture(file));
        QCOMPARE(model.Frames[0].Width, 89 * 3);
        QCOMPARE(model.Frames[1].Width, (landscape ? 127 : 89) * 3);
    }

    void cutMarksLeaveTheCorners()
    {
        const std::vector<QLineF> lines = CutMarkLines(QRectF(10, 20, 35, 45));
        QCOMPARE(lines.size(), size_t(8));
        for (const QLineF &l : lines) {
            QCOMPARE(l.length(), kCutMarkLengthMm);
            // Starts at a corner and runs outwards, never into the frame.
            QVERIFY(QList<QPointF>({{10, 20}, {45, 20}, {10, 65}, {45, 65}}).contains(l.p1()));
            const QPointF mid = (l.p1() + l.p2()) / 2;
            QVERIFY(!QRectF(10, 20, 35, 45).adjusted(0.01, 0.01, -0.01, -0.01).contains(mid));
            // Along an edge's line: horizontal marks on the top or bottom edge, vertical ones on a side.
            QVERIFY(l.p1().y() == l.p2().y() ? (l.p1().y() == 20 || l.p1().y() == 65) : (l.p1().x() == 10 || l.p1().x() == 45));
        }
    }

    // The band at the picture's centre shows at the frame's centre; dragged, the picture
    // follows the pointer until an edge, and no position leaves a gap. A turned picture (its
    // file holds it turned back, so that it shows as the band picture) follows the pointer
    // the same way, dragged across or down.
    void cropShowsTheCentreAndFollowsDrags_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("down"); // the bands shown top to bottom, dragged down
        QTest::addColumn<double>("dx"); // the drag, along the bands
        QTest::addColumn<QString>("left");   // colour at the frame's left (top) quarter
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("band"); // frame column (row) of the band's centre, -1 when not shown
        QTest::newRow("centred") << 0 << false << 0.0 << "blue" << "red" << "green" << 50;
        QTest::newRow("dragged right to the end") << 0 << false << 1000.0 << "blue" << "blue" << "blue" << -1;
        QTest::newRow("dragged left to the end") << 0 << false << -1000.0 << "green" << "green" << "green" << -1;
        QTest::newRow("dragged right a little") << 0 << false << 30.0 << "blue" << "blue" << "green" << 80;
        QTest::newRow("dragged left a little") << 0 << false << -25.0 << "blue" << "green" << "green" << 25;
        for (int turns : {1, 2, 3}) {
            for (bool down : {false, true}) {
                const char *way = down ? "down" : "right";
                QTest::addRow("turned %d, centred, bands %s", turns, way) << turns << down << 0.0 << "blue" << "red" << "green" << 50;
                QTest::addRow("turned %d, dragged %s a little", turns, way) << turns << down << 30.0 << "blue" << "blue" << "green" << 80;
                QTest::addRow("turned %d, dragged back a little, %s", turns, way) << turns << down << -25.0 << "blue" << "green" << "green" << 25;
            }
        }
    }
    void cropShowsTheCentreAndFollowsDrags()
    {
        QFETCH(int, turns);
        QFETCH(bool, down);
        QFETCH(double, dx);
        QFETCH(QString, left);
        QFETCH(QString, centre);
        QFETCH(QString, right);
        QFETCH(int, band);
        // What the frame shows: the band picture, or it turned a quarter clockwise (blue at
        // the top); the file holds that turned back by the slot's turns.
        const QImage shownPicture = down ? BandPicture().transformed(QTransform().rotate(90)) : BandPicture();
        const QImage picture = shownPicture.transformed(QTransform().rotate(-90.0 * turns));
        const QSize frame(100, 100); // a third of the picture's length shows
        SlotProperties slot;
        slot.Turns = turns;
        const QPointF delta = down ? QPointF(0, dx) : QPointF(dx, 0);
        const QPoint crop = DraggedCrop(picture.size(), turns, QSizeF(frame), slot.CropX, slot.CropY, delta);
        slot.CropX = crop.x();
        slot.CropY = crop.y();
        QCOMPARE(down ? slot.CropX : slot.CropY, kCropCentre); // no room across the bands
        const QImage shown = Drawn(picture, frame, slot, true);
        const auto at = [&](int along) {
            return ColourName(shown.pixelColor(down ? QPoint(50, along) : QPoint(along, 50)));
        };
        QCOMPARE(at(5), left);
        QCOMPARE(at(50), centre);
        QCOMPARE(at(95), right);
        int first = -1, last = -1;
        for (int x = 0; x < frame.width(); ++x) {
            if (at(x) == QLatin1String("red")) {
                last = x;
                if (first < 0)
                    first = x;
            }
        }
        QCOMPARE(first < 0 ? -1 : (first + last + 1) / 2, band);
        // Not a pixel of the canvas left uncovered.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                QVERIFY2(ColourName(shown.pixelColor(x, y)) != QLatin1String("magenta"), qPrintable(QStringLiteral("gap at %1,%2").arg(x).arg(y)));
    }

    void noGapAtAnyCrop_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QSize>("frame");
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("%d turns, tall frame", turns) << turns << QSize(70, 90);
            QTest::addRow("%d turns, wide frame", turns) << turns << QSize(127, 89);
        }
    }
    void noGapAtAnyCrop()
    {
        QFETCH(int, turns);
        QFETCH(QSize, frame);
        const QImage picture = BandPicture();
        for (int cx : {0, 250, 500, 1000}) {
            for (int cy : {0, 500, 1000}) {
                SlotProperties slot;
                slot.Turns = turns;
                slot.CropX = cx;
                slot.CropY = cy;
                const QRectF source = CropSource(picture.size(), turns, QSizeF(frame), cx, cy, true);
                QVERIFY(QRectF(QPointF(0, 0), QSizeF(picture.size())).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(source));
                const QImage shown = Drawn(picture, frame, slot, true);
                for (const QPoint p : {QPoint(0, 0), QPoint(frame.width() - 1, 0), QPoint(0, frame.height() - 1),
                                       QPoint(frame.width() - 1, frame.height() - 1), QPoint(frame.width() / 2, 0)})
                    QVERIFY2(ColourName(shown.pixelColor(p)) != QLatin1String("magenta"),
                             qPrintable(QStringLiteral("gap at %1,%2 crop %3,%4").arg(p.x()).arg(p.y()).arg(cx).arg(cy)));
            }
        }
    }

    // Turns come after the photo orientation option: a picture whose tag says "turn a quarter
    // clockwise" shows, with the option off, as the upright picture turned one quarter less.
    void turnsAfterTheOrientationOption_data()
    {
        QTest::addColumn<bool>("exif");
        QTest::addColumn<int>("turns");
        for (bool exif : {true, false})
            for (int turns = 0; turns < 4; ++turns)
                QTest::addRow("orientation option %s, %d quarter turns", exif ? "on" : "off", turns) << exif << turns;
    }
    void turnsAfterTheOrientationOption()
    {
        QFETCH(bool, exif);
        QFETCH(int, turns);
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.Options.upright = exif;
        const QString path = Fixture(QStringLiteral("orient6.jpg"));
        QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
        model.Slots[0].Turns = turns;
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.setFrameGeometry(0, 30, 30, 120, 120);
        model.Frames[0].Fill = true;
        model.redraw();
        QCOMPARE(model.Frames[0].Width, 120);
        QCOMPARE(model.Frames[0].Height, 120); // the aspect option leaves a filled frame's size
        const QImage page = model.composite();
        QStringList expected{QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"), QStringLiteral("yellow")};
        const int quarter = ((exif ? turns : turns - 1) % 4 + 4) % 4;
        for (int k = 0; k < quarter; ++k)
            expected = TurnedClockwise(expected);
        QCOMPARE(Quadrants(page, QRect(30, 30, 120, 120)), expected);
    }

    // Without fill a turned picture is stretched to its frame, whose height follows the
    // turned picture's aspect.
    void turnedPictureSizesItsFrame()
    {
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(Fixture(QStringLiteral("orient1.jpg")), 0).status, LoadOutcome::Loaded);
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.setFrameGeometry(0, 30, 30, 100, 50);
        model.redraw();
        QCOMPARE(model.Frames[0].Height, 50);
        model.Slots[0].Turns = 1;
        model.redraw();
        QCOMPARE(model.Frames[0].Height, 200);
    }

    // A print of an exact-size arrangement has its print size whenever it fills, whatever the
    // view options did to its frame meanwhile and in whichever order: turning the fill off lets
    // the aspect option size the frame by its landscape picture (89 × 56 mm), on again gives
    // back 89 × 127 mm. The steps: fill0/fill1 (frame 0's fill off/on, as its menu does),
    // rate, grid, titl, kara (the View items), reopen (saved and opened again).
    void fillGivesBackThePrintSize_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("fill off, on") << QStringList{"fill0", "fill1"};
        QTest::newRow("fill off, aspect off, fill on") << QStringList{"fill0", "rate", "fill1"};
        QTest::newRow("aspect off, fill off, aspect on, fill on") << QStringList{"rate", "fill0", "rate", "fill1"};
        QTest::newRow("fill off, grid on, fill on") << QStringList{"fill0", "grid", "fill1"};
        QTest::newRow("grid on, fill off, grid off, fill on") << QStringList{"grid", "fill0", "grid", "fill1"};
        QTest::newRow("titles and empty frames around") << QStringList{"titl", "fill0", "kara", "titl", "fill1", "kara"};
        QTest::newRow("fill off, saved and reopened, fill on") << QStringList{"fill0", "reopen", "fill1"};
        QTest::newRow("saved and reopened, fill off, on") << QStringList{"reopen", "fill0", "fill1"};
    }
    void fillGivesBackThePrintSize()
    {
        QFETCH(QStringList, steps);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("wide.jpg"));
        QVERIFY(WritePhoto(photo, 160, 100, Qt::red));
        FilePictureLoader loader;
        auto model = std::make_unique<PageModel>(3, loader);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(model->loadPictureIntoSlot(photo, i).status, LoadOutcome::Loaded);
        model->redraw();
        ArrangePrints(*model, PackPrints(*ParsePrintSize(QStringLiteral("L")), PrintOrientation::Upright, 2, true), true);
        QVERIFY(model->Options.followAspect); // left on by the arrangement, as the user had it
        const QSize print(89 * 3, 127 * 3);
        const auto size = [&](int i) { return QSize(model->Frames[i].Width, model->Frames[i].Height); };
        for (const QString &step : std::as_const(steps)) {
            if (step == QLatin1String("fill0") || step == QLatin1String("fill1")) {
                model->Frames[0].Fill = step == QLatin1String("fill1");
                model->redraw();
            } else if (step == QLatin1String("reopen")) {
                const QString layout = dir.filePath(QStringLiteral("page.ini"));
                QVERIFY(LayoutWriter::save(layout, *model, true).isEmpty());
                model = std::make_unique<PageModel>(3, loader);
                model->redraw();
                const LayoutReader reader = LayoutReader::fromFile(layout);
                reader.applyPage(*model, true, layout, [](const QString &p) { return QFile::exists(p); });
                model->redraw();
            } else {
                const std::pair<const char *, ViewItem> senders[] = {{"rate", ViewItem::Aspect}, {"grid", ViewItem::Grid},
                                                                       {"titl", ViewItem::Titles}, {"kara", ViewItem::EmptyFrames}};
                for (const auto &[name, sender] : senders)
                    if (step == QLatin1String(name))
                        model->redraw(sender);
            }
            // The frame left filled keeps its print size through every step.
            QCOMPARE(size(1), print);
            if (model->Frames[0].Fill)
                QCOMPARE(size(0), print);
            else if (model->Options.followAspect)
                QCOMPARE(size(0).height(), RoundExtended(size(0).width() * 100.0L / 160));
        }
        QVERIFY(model->Frames[0].Fill);
        QCOMPARE(size(0), print);
    }

    // The layout file's print size: written as "WxH" mm and read back; anything else in the
    // key (from another program or a damaged file) is no print size, never a huge or empty frame.
    void printSizeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("size"); // invalid: none
        QTest::newRow("L") << "89x127" << QSizeF(89, 127);
        QTest::newRow("blanks and decimals") << " 35.5 x 45 " << QSizeF(35.5, 45);
        QTest::newRow("empty") << "" << QSizeF();
        QTest::newRow("one number") << "89" << QSizeF();
        QTest::newRow("three numbers") << "89x127x3" << QSizeF();
        QTest::newRow("not a number") << "Lx127" << QSizeF();
        QTest::newRow("zero") << "0x127" << QSizeF();
        QTest::newRow("negative") << "-89x127" << QSizeF();
        QTest::newRow("over a metre") << "89x1001" << QSizeF();
        QTest::newRow("not a number at all") << "nanxinf" << QSizeF();
    }
    void printSizeText()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, size);
        const std::optional<QSizeF> read = PrintSizeFromText(text);
        QCOMPARE(read.has_value(), size.isValid());
        if (!read)
            return;
        QCOMPARE(*read, size);
        QCOMPARE(PrintSizeFromText(PrintSizeToText(read->width(), read->height())), read);
        // Whole millimetres are written without decimals.
        QCOMPARE(PrintSizeToText(89, 127), QStringLiteral("89x127"));
    }

    // A preset arrangement's cells are no prints: a frame of it, moved by hand into free
    // placement and filled, keeps the cell's size rather than an earlier print's.
    void presetForgetsPrintSizes()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("wide.jpg"));
        QVERIFY(WritePhoto(photo, 160, 100, Qt::red));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        ArrangePrints(model, PackPrints(*ParsePrintSize(QStringLiteral("L")), PrintOrientation::Upright, 2, true), true);
        QCOMPARE(model.Frames[0].PrintWidthMm, 89.0);
        QCOMPARE(model.Frames[0].PrintHeightMm, 127.0);
        QCOMPARE(model.Frames[5].PrintWidthMm, 0.0); // past the prints
        model.redraw(ViewItem::ArrangeTwentyFour);
        for (const SlotFrame &f : model.Frames)
            QVERIFY(!f.hasPrintSize());
        const QSize cell(model.Frames[0].Width, model.Frames[0].Height);
        model.Options.arrangeTwentyFour = false;
        model.Frames[0].Fill = true;
        model.redraw();
        QCOMPARE(QSize(model.Frames[0].Width, model.Frames[0].Height), cell);
    }

    // The resolution a picture prints at: the pixels across what the frame shows over the
    // frame's printed width, at 149 and 151 ppi around the limit of 150. Frames are whole mm
    // at 3 page pixels per mm.
    void printedPpi_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("frameMm");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("turns");
        QTest::addColumn<int>("ppi"); // as shown, rounded down
        QTest::addColumn<bool>("low");
        // An L print 89 mm wide: 524 pixels across are 149.5 ppi, 530 are 151.3.
        QTest::newRow("L at 149 ppi") << QSize(524, 800) << QSize(89, 127) << true << 0 << 149 << true;
        QTest::newRow("L at 151 ppi") << QSize(530, 800) << QSize(89, 127) << true << 0 << 151 << false;
        // The picture: 120 × 75 cropped to an upright L print keeps 52.6 pixels across.
        QTest::newRow("120 × 75 as L") << QSize(120, 75) << QSize(89, 127) << true << 0 << 15 << true;
        QTest::newRow("turned a quarter, 149") << QSize(800, 524) << QSize(89, 127) << true << 1 << 149 << true;
        QTest::newRow("turned a quarter, 151") << QSize(800, 530) << QSize(89, 127) << true << 3 << 151 << false;
        QTest::newRow("turned half, 149") << QSize(524, 800) << QSize(89, 127) << true << 2 << 149 << true;
        // Not filled: the whole picture across the frame.
        QTest::newRow("whole picture, 149") << QSize(524, 400) << QSize(89, 68) << false << 0 << 149 << true;
        QTest::newRow("whole picture, 151") << QSize(530, 400) << QSize(89, 68) << false << 0 << 151 << false;
        // A wide picture in a narrow frame: only the middle of it is across the frame.
        QTest::newRow("cropped from a wide picture") << QSize(3000, 748) << QSize(89, 127) << true << 0 << 149 << true;
        QTest::newRow("no picture") << QSize() << QSize(89, 127) << true << 0 << 0 << false;
    }
    void printedPpi()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, frameMm);
        QFETCH(bool, fill);
        QFETCH(int, turns);
        QFETCH(int, ppi);
        QFETCH(bool, low);
        SlotFrame frame;
        frame.Width = frameMm.width() * 3;
        frame.Height = frameMm.height() * 3;
        frame.Fill = fill;
        SlotProperties slot;
        slot.Turns = turns;
        const double measured = PrintedPpi(frame, slot, picture, 3);
        QCOMPARE(ShownPpi(measured), ppi);
        QCOMPARE(IsLowPrintPpi(measured), low);
        // Where the crop lies does not change how many pixels it has.
        slot.CropX = 0;
        slot.CropY = kCropEnd;
        QCOMPARE(ShownPpi(PrintedPpi(frame, slot, picture, 3)), ppi);
        // Nor does the page scale: the same frame in mm at 5 page pixels per mm.
        frame.Width = frameMm.width() * 5;
        frame.Height = frameMm.height() * 5;
        QCOMPARE(ShownPpi(PrintedPpi(frame, slot, picture, 5)), ppi);
    }

    // A picture enlarged in its frame prints fewer of its pixels across it: 1060 pixels across
    // an L print are 302 ppi just covering it, 151 at 2 ×, 149 (low) at 2.03 ×; a frame that
    // does not fill shows the whole picture whatever its zoom says.
    void printedPpiFollowsTheZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("ppi");
        QTest::newRow("1 ×") << 1000 << true << 302;
        QTest::newRow("2 ×") << 2000 << true << 151;
        QTest::newRow("2.03 ×") << 2030 << true << 149;
        QTest::newRow("4 ×") << 4000 << true << 75;
        QTest::newRow("not filled") << 2000 << false << 302;
    }
    void printedPpiFollowsTheZoom()
    {
        QFETCH(int, zoom);
        QFETCH(bool, fill);
        QFETCH(int, ppi);
        SlotFrame frame;
        frame.Width = 89 * 3;
        frame.Height = fill ? 127 * 3 : qRound(89 * 3 * 1600 / 1060.0);
        frame.Fill = fill;
        SlotProperties slot;
        slot.Zoom = zoom;
        const double measured = PrintedPpi(frame, slot, QSize(1060, 1600), 3);
        QCOMPARE(ShownPpi(measured), ppi);
        QCOMPARE(IsLowPrintPpi(measured), ppi < 150);
    }

    // The whole of an exact-size page survives a save and a reopen, byte for byte; a file
    // without the new keys opens as before.
    void layoutKeepsPrints()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("band.png"));
        QVERIFY(BandPicture().save(photo));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(photo, 1).status, LoadOutcome::Loaded);
        ArrangePrints(model, PackPrints(*ParsePrintSize(QStringLiteral("35x45")), PrintOrientation::Auto, 2, true), true);
        model.Slots[0].CropX = 120;
        model.Slots[1].Turns = 3;
        model.Slots[1].CropY = 900;
        model.redraw();
        const QString first = dir.filePath(QStringLiteral("first.ini"));
        const QString second = dir.filePath(QStringLiteral("second.ini"));
        QVERIFY(LayoutWriter::save(first, model, true).isEmpty());

        PageModel reopened(3, loader);
        const LayoutReader reader = LayoutReader::fromFile(first);
        reader.applyPage(reopened, true, first, [](const QString &p) { return QFile::exists(p); });
        reader.applyComments(reopened, true);
        reopened.redraw();
        QCOMPARE(reopened.Options.cutMarks, true);
        for (int i = 0; i < kSlotCount; ++i) {
            QCOMPARE(reopened.Frames[i], model.Frames[i]);
            QCOMPARE(reopened.Slots[i], model.Slots[i]);
        }
        QCOMPARE(reopened.Frames[0].Width, 35 * 3);
        QCOMPARE(reopened.Frames[0].Height, 45 * 3);
        QVERIFY(LayoutWriter::save(second, reopened, true).isEmpty());
        QFile a(first), b(second);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QByteArray bytesA = a.readAll(), bytesB = b.readAll();
        // Only the file's own name differs.
        bytesA.replace(first.toUtf8(), "X");
        bytesB.replace(second.toUtf8(), "X");
        QCOMPARE(bytesB, bytesA);
        QVERIFY(bytesA.contains("\r\nfill=1\r\ncropx=120\r\n"));
        QVERIFY(bytesA.contains("\r\nturn=3\r\n"));
        QVERIFY(bytesA.contains("\r\ncut=1\r\n"));

        // Turned back to defaults, an old file's keys are overwritten rather than left behind.
        for (int i = 0; i < kSlotCount; ++i) {
            reopened.Frames[i].Fill = false;
            reopened.Slots[i].CropX = reopened.Slots[i].CropY = kCropCentre;
            reopened.Slots[i].Turns = 0;
        }
        reopened.Options.cutMarks = false;
        QVERIFY(LayoutWriter::save(second, reopened, true).isEmpty());
        PageModel plain(3, loader);
        const LayoutReader again = LayoutReader::fromFile(second);
        again.applyPage(plain, true, second, [](const QString &p) { return QFile::exists(p); });
        QCOMPARE(plain.Options.cutMarks, false);
        QCOMPARE(plain.Frames[0].Fill, false);
        QCOMPARE(plain.Slots[1].Turns, 0);

        // A page without prints writes none of the new keys.
        PageModel fresh(3, loader);
        QCOMPARE(fresh.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        fresh.redraw();
        const QString third = dir.filePath(QStringLiteral("third.ini"));
        QVERIFY(LayoutWriter::save(third, fresh, true).isEmpty());
        QFile c(third);
        QVERIFY(c.open(QIODevice::ReadOnly));
        const QByteArray bytesC = c.readAll();
        for (const char *key : {"fill=", "cropx=", "cropy=", "turn=", "cut="})
            QVERIFY2(!bytesC.contains(key), key);
    }

    void arrangingKeepsThePicturesInOrder()
    {
        QTemporaryDir dir;
        FilePictureLoader loader;
        PageModel model(3, loader);
        QStringList photos;
        for (int k = 0; k < 6; ++k) {
            photos << dir.filePath(QStringLiteral("p%1.jpg").arg(k));
            QVERIFY(WritePhoto(photos.last(), 30, 20, Qt::red));
        }
        // Pictures in slots 2, 5, 9, 10, 11, 20: the four L prints take the first four.
        const int target[] = {2, 5, 9, 10, 11, 20};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(model.loadPictureIntoSlot(photos[k], target[k]).status, LoadOutcome::Loaded);
        const PrintPacking packing = PackPrints(*ParsePrintSize(QStringLiteral("L")), PrintOrientation::Auto, 2, true);
        QCOMPARE(ArrangePrints(model, packing, true), 2);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(model.Slots[k].FileName, photos[k]);
            QVERIFY(model.Frames[k].Fill);
            QVERIFY(model.Frames[k].Visible);
            QCOMPARE(model.Frames[k].Width, 89 * 3);
            QCOMPARE(model.Frames[k].Height, 127 * 3);
        }
        for (int k = 4; k < kSlotCount; ++k) {
            QVERIFY(model.Slots[k].FileName.isEmpty());
            QVERIFY(!model.Frames[k].Visible);
        }
        QVERIFY(!model.Options.showTitles);
        QVERIFY(!model.Options.arrangeTwentyFour && !model.Options.arrangeSix);

        // Copies of one picture fill every frame; the grid then moves a frame but keeps its size.
        QVERIFY(FillWithCopies(model, PackPrints(*ParsePrintSize(QStringLiteral("35x45")), PrintOrientation::Auto, 2, true), true, 1));
        for (int k = 0; k < 20; ++k) {
            QCOMPARE(model.Slots[k].FileName, photos[1]);
            QCOMPARE(model.Frames[k].Width, 35 * 3);
        }
        QVERIFY(model.Slots[20].FileName.isEmpty());
        model.setFrameGeometry(0, 101, 101, 35 * 3, 45 * 3);
        model.redraw(ViewItem::Grid);
        QVERIFY(model.Options.grid);
        QCOMPARE(model.Frames[0].Width, 35 * 3);
        QCOMPARE(model.Frames[0].Height, 45 * 3);
        QVERIFY(model.Frames[0].Left != 101 || model.Frames[0].Top != 101);
    }

    // Swapped pictures take their crops and turns along; the frames keep their fill.
    void swapCarriesCropsAndTurns()
    {
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(Fixture(QStringLiteral("orient1.jpg")), 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(Fixture(QStringLiteral("orient6.jpg")), 1).status, LoadOutcome::Loaded);
        model.Slots[0].CropX = 100;
        model.Slots[0].Turns = 1;
        model.Slots[1].CropY = 900;
        model.Frames[0].Fill = true;
        QCOMPARE(SwapSlotPictures(model, 0, 1).status, LoadOutcome::Loaded);
        QCOMPARE(model.Slots[1].FileName, Fixture(QStringLiteral("orient1.jpg")));
        QCOMPARE(model.Slots[1].CropX, 100);
        QCOMPARE(model.Slots[1].Turns, 1);
        QCOMPARE(model.Slots[0].CropX, kCropCentre);
        QCOMPARE(model.Slots[0].CropY, 900);
        QCOMPARE(model.Slots[0].Turns, 0);
        QVERIFY(model.Frames[0].Fill);
        QVERIFY(!model.Frames[1].Fill);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("perSheetCopies"); // copies asked for (-1: fill)
        QTest::newRow("L prints") << QStringList{"--index", "o.pdf", "--size", "L", "a.jpg"} << false << 1;
        QTest::newRow("ID photos filled") << QStringList{"--index=o.pdf", "--size=35x45", "--copies", "fill", "--cut-marks", "a.jpg"} << false << -1;
        QTest::newRow("copies") << QStringList{"--index", "o.png", "--size", "2L", "--copies", "3", "a.jpg"} << false << 3;
        QTest::newRow("unknown size") << QStringList{"--index", "o.pdf", "--size", "A7", "a.jpg"} << true << 0;
        QTest::newRow("zero size") << QStringList{"--index", "o.pdf", "--size", "0x0", "a.jpg"} << true << 0;
        QTest::newRow("under 10 mm") << QStringList{"--index", "o.pdf", "--size", "8x40", "a.jpg"} << true << 0;
        QTest::newRow("does not fit") << QStringList{"--index", "o.pdf", "--size", "rokugiri", "a.jpg"} << true << 0;
        QTest::newRow("too wide") << QStringList{"--index", "o.pdf", "--size", "250x300", "a.jpg"} << true << 0;
        QTest::newRow("copies without size") << QStringList{"--index", "o.pdf", "--copies", "2", "a.jpg"} << true << 0;
        QTest::newRow("orientation upright") << QStringList{"--index", "o.pdf", "--size", "L", "--orientation", "upright", "a.jpg"} << false << 1;
        QTest::newRow("orientation turned") << QStringList{"--index", "o.pdf", "--size=L", "--orientation=turned", "a.jpg"} << false << 1;
        QTest::newRow("orientation without size") << QStringList{"--index", "o.pdf", "--orientation", "auto", "a.jpg"} << true << 0;
        QTest::newRow("unknown orientation") << QStringList{"--index", "o.pdf", "--size", "L", "--orientation", "sideways", "a.jpg"} << true << 0;
        QTest::newRow("orientation without value") << QStringList{"--index", "o.pdf", "--size", "L", "a.jpg", "--orientation"} << true << 0;
        QTest::newRow("bad copies") << QStringList{"--index", "o.pdf", "--size", "L", "--copies", "0", "a.jpg"} << true << 0;
        // Prints have no titles, header, borders or preset count: asking for them is refused.
        QTest::newRow("size with titles") << QStringList{"--index", "o.pdf", "--size", "L", "--titles", "stem", "a.jpg"} << true << 0;
        QTest::newRow("size with a header") << QStringList{"--index", "o.pdf", "--header=Trip", "--size", "L", "a.jpg"} << true << 0;
        QTest::newRow("size with an empty header") << QStringList{"--index", "o.pdf", "--size", "L", "--header", "", "a.jpg"} << true << 0;
        QTest::newRow("size with per-page") << QStringList{"--index", "o.pdf", "--size", "L", "--per-page", "6", "a.jpg"} << true << 0;
        QTest::newRow("size with borders") << QStringList{"--index", "o.pdf", "--border", "--size", "35x45", "a.jpg"} << true << 0;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        QFETCH(int, perSheetCopies);
        const IndexCommandLine c = IndexCommandLine::parse(arguments);
        QVERIFY(c.applies);
        QCOMPARE(!c.error.isEmpty(), refused);
        QVERIFY(!c.error.contains(QLatin1Char('\n')));
        if (refused)
            return;
        QVERIFY(c.options.prints.has_value());
        QCOMPARE(c.options.copiesFill ? -1 : c.options.copies, perSheetCopies);
    }

    // Copies of a picture are decoded once and held once by the PDF, at no more than 300 ppi
    // in the frames it covers or is turned in; a picture that cannot be read is listed once.
    void copiesAreDecodedAndEmbeddedOnce_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("orientation");
        QTest::newRow("ID photos, a sheet filled") << "35x45" << "fill" << "auto";
        QTest::newRow("ID photos, 45 copies over sheets") << "35x45" << "45" << "auto";
        QTest::newRow("L, turned, 9 copies over sheets") << "L" << "9" << "upright";
    }
    void copiesAreDecodedAndEmbeddedOnce()
    {
        QFETCH(QString, size);
        QFETCH(QString, copies);
        QFETCH(QString, orientation);
        QTemporaryDir dir;
        // Landscape, so that upright prints turn it; large enough that its decode for the
        // frame is finer than 300 ppi.
        const QString photo = dir.filePath(QStringLiteral("a-photo.jpg"));
        QVERIFY(WritePhoto(photo, 3000, 2000, QColor(200, 0, 0)));
        const QString broken = dir.filePath(QStringLiteral("b-broken.jpg"));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("truncated.jpg")), broken));
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        const IndexCommandLine c = IndexCommandLine::parse({QStringLiteral("--index"), out, QStringLiteral("--size"), size,
                                                            QStringLiteral("--copies"), copies, QStringLiteral("--orientation"),
                                                            orientation, photo, broken});
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        const IndexPlan plan = PlanIndex(c.inputs, false, c.options, true);
        CountingLoader loader;
        const IndexOutcome outcome = WriteIndex(out, plan, SheetStyle{}, c.scale, false, loader, QDate(2026, 12, 15));
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        const int perSheet = c.options.packingFor({FrameOrientation::Landscape}).count;
        const int count = copies == QLatin1String("fill") ? perSheet : copies.toInt();
        QCOMPARE(outcome.sheets, (count + perSheet - 1) / perSheet);
        QVERIFY(copies == QLatin1String("fill") || outcome.sheets > 1);
        QCOMPARE(outcome.unreadable, QStringList{broken});
        QCOMPARE(loader.decodes(photo), 1);
        QCOMPARE(loader.decodes(broken), 1);
        const QList<PlacedImage> placed = PlacedImages(out);
        if (placed.isEmpty())
            QSKIP("pdfimages is not installed");
        QCOMPARE(placed.size(), count);
        for (const PlacedImage &p : placed) {
            QCOMPARE(p.object, placed.first().object); // one picture in the document
            QVERIFY2(p.xPpi <= 301 && p.yPpi <= 301 && p.xPpi >= 290 && p.yPpi >= 290,
                     qPrintable(QStringLiteral("%1 x %2 ppi").arg(p.xPpi).arg(p.yPpi)));
        }
    }

    // A page of copies printed from its layout (the export, as the window prints it) holds
    // the picture once too, and its print reads the file once for them all.
    void pageOfCopiesIsEmbeddedOnce()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(WritePhoto(photo, 3000, 2000, QColor(200, 0, 0)));
        const QString sheets = dir.filePath(QStringLiteral("prints.png"));
        const IndexCommandLine c = IndexCommandLine::parse({QStringLiteral("--index"), sheets, QStringLiteral("--size"),
                                                            QStringLiteral("35x45"), QStringLiteral("--copies"),
                                                            QStringLiteral("fill"), QStringLiteral("--layouts"), photo});
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        FilePictureLoader plain;
        QCOMPARE(RunIndexCommand(c, plain, stderr, false), 0);
        const QString layout = dir.filePath(QStringLiteral("prints-01.ini"));
        QVERIFY(QFile::exists(layout));
        CountingLoader loader;
        const QString out = dir.filePath(QStringLiteral("page.pdf"));
        const ExportOutcome outcome = ExportSheet(layout, out, 3, loader);
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        const int count = c.options.packing().count;
        // Opening the layout reads a screen copy for each frame; the print adds one decode.
        QVERIFY2(loader.decodes(photo) <= count + 1, qPrintable(QString::number(loader.decodes(photo))));
        const QList<PlacedImage> placed = PlacedImages(out);
        if (placed.isEmpty())
            QSKIP("pdfimages is not installed");
        QCOMPARE(placed.size(), count);
        for (const PlacedImage &p : placed) {
            QCOMPARE(p.object, placed.first().object);
            QVERIFY2(p.xPpi <= 301 && p.yPpi <= 301, qPrintable(QStringLiteral("%1 x %2 ppi").arg(p.xPpi).arg(p.yPpi)));
        }
    }

    // --index --size turns each print like its picture: the layout of each sheet has frames
    // lying as their pictures do, in order, as many to a sheet as the packing holds; standard
    // error says so, and how many sheets prints all one way would take when that is fewer.
    void indexTurnsPrintsLikeTheirPhotos_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("photos"); // L landscape, P portrait, X unreadable, in name order
        QTest::addColumn<bool>("marks");
        QTest::addColumn<QString>("sheets"); // the frames of each sheet, sheets apart by '|'
        QTest::addColumn<QString>("note");   // on standard error after the unreadable ones; empty: nothing
        QTest::newRow("L判 2 + 2, portrait first") << "L" << "PPLL" << true << "PPL|L"
                                                  << "milfolio: 4 prints on 2 sheets, each lying as its picture is seen "
                                                     "(2 landscape, 2 portrait); all upright they would take 1 "
                                                     "(--orientation upright)\n";
        QTest::newRow("L判 all landscape") << "L" << "LLLL" << false << "LLL|L"
                                          << "milfolio: 4 prints on 2 sheets, each lying as its picture is seen "
                                             "(4 landscape, 0 portrait); all upright they would take 1 "
                                             "(--orientation upright)\n";
        QTest::newRow("L判 all portrait") << "L" << "PPPP" << true << "PPPP" << "";
        // The later pictures move up past one that cannot be read.
        QTest::newRow("L判 with an unreadable picture") << "L" << "PXPLL" << true << "PPL|L"
                                                        << "milfolio: 4 prints on 2 sheets, each lying as its picture is seen "
                                                           "(2 landscape, 2 portrait); all upright they would take 1 "
                                                           "(--orientation upright)\n";
        // Columns of each hold 21 of these; all one way would hold 20.
        QTest::newRow("35 × 45 12 + 12 alternating") << "35x45" << QString("LP").repeated(12) << true
                                                     << QString("LP").repeated(10) + "L|PLP"
                                                     << "milfolio: 24 prints on 2 sheets, each lying as its picture is seen "
                                                        "(12 landscape, 12 portrait)\n";
        QTest::newRow("35 × 45 5 + 3") << "35x45" << "LLPLLPLP" << true << "LLPLLPLP"
                                       << "milfolio: 8 prints on 1 sheet, each lying as its picture is seen "
                                          "(5 landscape, 3 portrait)\n";
    }
    void indexTurnsPrintsLikeTheirPhotos()
    {
        QFETCH(QString, size);
        QFETCH(QString, photos);
        QFETCH(bool, marks);
        QFETCH(QString, sheets);
        QFETCH(QString, note);
        QTemporaryDir dir;
        QStringList paths;
        QString unreadable;
        for (int k = 0; k < photos.size(); ++k) {
            const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(k, 2, 10, QLatin1Char('0'))); // in name order
            if (photos.at(k) == QLatin1Char('X')) {
                QVERIFY(QFile::copy(Fixture(QStringLiteral("truncated.jpg")), path));
                unreadable = path;
                continue;
            }
            paths << path;
            const bool wide = photos.at(k) == QLatin1Char('L');
            QVERIFY(WritePhoto(paths.last(), wide ? 60 : 40, wide ? 40 : 60, QColor(200, 0, 0)));
        }
        const QString out = dir.filePath(QStringLiteral("prints.png"));
        QStringList arguments{QStringLiteral("--index"), out, QStringLiteral("--size"), size, QStringLiteral("--layouts")};
        if (marks)
            arguments << QStringLiteral("--cut-marks");
        const IndexCommandLine c = IndexCommandLine::parse(arguments + paths + (unreadable.isEmpty() ? QStringList() : QStringList{unreadable}));
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        std::FILE *err = std::tmpfile();
        QVERIFY(err);
        FilePictureLoader loader;
        QCOMPARE(RunIndexCommand(c, loader, err, false), 0);
        std::rewind(err);
        QByteArray said;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, err))
            said += buffer;
        std::fclose(err);
        QString lines = QString::fromLocal8Bit(said);
        if (!unreadable.isEmpty()) {
            QVERIFY2(lines.startsWith(QStringLiteral("milfolio: cannot read picture %1").arg(unreadable))
                         || lines.startsWith(QStringLiteral("milfolio: picture not found or not readable: %1").arg(unreadable)),
                     qPrintable(lines));
            lines = lines.section(QLatin1Char('\n'), 1);
        }
        // The small pictures print soft; what is said about that is tested on its own.
        QStringList kept = lines.split(QLatin1Char('\n'));
        kept.removeIf([](const QString &line) { return line.startsWith(QLatin1String("milfolio: low resolution: ")); });
        lines = kept.join(QLatin1Char('\n'));
        QCOMPARE(lines, note);

        const PrintSize s = *ParsePrintSize(size);
        const QStringList expected = sheets.split(QLatin1Char('|'));
        int next = 0; // the next picture, in name order
        for (int sheet = 1; sheet <= expected.size(); ++sheet) {
            const QString layout = dir.filePath(QStringLiteral("prints-%1.ini").arg(sheet, 2, 10, QLatin1Char('0')));
            QVERIFY2(QFile::exists(layout), qPrintable(layout));
            PageModel page(3, loader);
            LayoutReader::fromFile(layout).applyPage(page, true, layout, [](const QString &p) { return QFile::exists(p); });
            const QString &frames = expected.at(sheet - 1);
            for (int i = 0; i < kSlotCount; ++i) {
                if (i >= frames.size()) {
                    QVERIFY(page.Slots[i].FileName.isEmpty());
                    continue;
                }
                QCOMPARE(page.Slots[i].FileName, paths.at(next++));
                const bool wide = frames.at(i) == QLatin1Char('L');
                QCOMPARE(QSize(page.Frames[i].Width, page.Frames[i].Height),
                         wide ? QSize(s.heightMm * 3, s.widthMm * 3) : QSize(s.widthMm * 3, s.heightMm * 3));
            }
        }
        QCOMPARE(next, static_cast<int>(paths.size()));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("prints-%1.ini").arg(expected.size() + 1, 2, 10, QLatin1Char('0')))));
    }

    // A refused size writes nothing: the command ends with status 2 before any file is made.
    void refusedSizeWritesNothing()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("a.jpg"));
        QVERIFY(WritePhoto(photo, 30, 20, Qt::red));
        const IndexCommandLine c = IndexCommandLine::parse({QStringLiteral("--index"), dir.filePath(QStringLiteral("o.pdf")),
                                                            QStringLiteral("--size"), QStringLiteral("300x300"), photo});
        QVERIFY(!c.error.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("o.pdf"))));
    }

    // A PNG sheet is the page as the window shows it: the same frames at the same size, cropped
    // to fill, with their marks.
    void pngSheetsAtTrueSize_data()
    {
        QTest::addColumn<QString>("size");
        QTest::newRow("ID photos 35 x 45, turned like the photo") << "35x45";
        QTest::newRow("2L, turned like the photo") << "2L";
    }
    void pngSheetsAtTrueSize()
    {
        QFETCH(QString, size);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(WritePhoto(photo, 600, 400, QColor(200, 0, 0)));
        const QString out = dir.filePath(QStringLiteral("sheet.png"));
        const IndexCommandLine c = IndexCommandLine::parse({QStringLiteral("--index"), out, QStringLiteral("--scale"),
                                                            QStringLiteral("4"), QStringLiteral("--size"), size,
                                                            QStringLiteral("--copies"), QStringLiteral("fill"),
                                                            QStringLiteral("--cut-marks"), photo});
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        FilePictureLoader loader;
        QCOMPARE(RunIndexCommand(c, loader, stderr, false), 0);
        const QImage sheet = QImage(dir.filePath(QStringLiteral("sheet-01.png"))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(sheet.size(), QSize(210 * 4, 297 * 4));
        // The landscape photo's prints lie landscape.
        const PrintPacking packing = c.options.packingFor({FrameOrientation::Landscape});
        QVERIFY(packing.turned);
        QVERIFY(packing.count > 0);
        for (const QRectF &f : packing.frames) {
            const int cy = qRound(f.center().y() * 4), cx = qRound(f.center().x() * 4);
            const auto row = DarkRunsInRow(sheet, cy, qRound((f.left() - 1) * 4), qRound((f.right() + 1) * 4));
            QCOMPARE(row.size(), 1);
            QCOMPARE(row[0].second, qRound(f.width() * 4));
            const auto column = DarkRunsInColumn(sheet, cx, qRound((f.top() - 1) * 4), qRound((f.bottom() + 1) * 4));
            QCOMPARE(column.size(), 1);
            QCOMPARE(column[0].second, qRound(f.height() * 4));
            // A mark 1.5 mm left of the top-left corner, on the top edge's line.
            const int left = row[0].first, top = column[0].first;
            QVERIFY(Dark(sheet.pixel(left - 6, top)) || Dark(sheet.pixel(left - 6, top - 1)));
            QVERIFY(!Dark(sheet.pixel(left - 6, top - 6)));
        }
    }

    // Sheets of 35 x 45 mm ID photos and of L prints, out of a PDF rasterised at
    // 1200 dpi (600 for some): every frame its size within 0.1 mm, marks at its corners on the
    // edges' lines, in the 5 mm margin nothing but marks.
    void sheetsAtTrueSize_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("dpi");
        // A 3:2 photo, wider than either print: cropped to fill, the prints lying landscape
        // like it (18 of 45 × 35 mm, 3 of 127 × 89 mm), the portrait one's upright.
        QTest::newRow("ID photos 35 x 45") << "35x45" << "a4" << 18 << QSize(600, 400) << 1200;
        QTest::newRow("ID photos 35 x 45 of a portrait photo") << "35x45" << "a4" << 20 << QSize(400, 600) << 600;
        // Three rows of 89 mm with the gap and two marks between them: 283 of the 287 mm
        // inside the margins, the outer marks in the margin.
        QTest::newRow("L判") << "L" << "a4" << 3 << QSize(600, 400) << 1200;
        QTest::newRow("L判 of a portrait photo") << "L" << "a4" << 4 << QSize(400, 600) << 600;
        // Four ID photos on one L sheet, their outer marks in its 5 mm margin.
        QTest::newRow("ID photos 35 x 45 on L判") << "35x45" << "L" << 4 << QSize(400, 600) << 1200;
        QTest::newRow("ID photos 35 x 45 on はがき") << "35x45" << "hagaki" << 4 << QSize(400, 600) << 600;
        // Pictures of fewer pixels than the print has millimetres: scaled by the frame.
        QTest::newRow("ID photos of a 1 x 1 picture") << "35x45" << "a4" << 20 << QSize(1, 1) << 600;
        QTest::newRow("ID photos of a 40 x 30 picture") << "35x45" << "a4" << 18 << QSize(40, 30) << 600;
    }
    void sheetsAtTrueSize()
    {
        QFETCH(QString, size);
        QFETCH(QString, paper);
        QFETCH(int, count);
        QFETCH(QSize, photo);
        QFETCH(int, dpi);
        QTemporaryDir dir;
        const QString photoPath = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(WritePhoto(photoPath, photo.width(), photo.height(), QColor(200, 0, 0)));
        const QString out = dir.filePath(QStringLiteral("sheet.pdf"));
        const IndexCommandLine c = IndexCommandLine::parse({QStringLiteral("--index"), out, QStringLiteral("--size"), size,
                                                            QStringLiteral("--paper"), paper, QStringLiteral("--copies"),
                                                            QStringLiteral("fill"), QStringLiteral("--cut-marks"), photoPath});
        QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
        const PrintPacking placed = c.options.packingFor({OrientationOfAspect(double(photo.height()) / photo.width())});
        QCOMPARE(placed.count, count);
        // The frames on the PDF page, which is the paper: mm from the paper's corner.
        const QRectF paperMm = c.options.paper.onPageMm();
        PrintPacking packing = placed;
        for (QRectF &f : packing.frames)
            f.translate(-paperMm.topLeft());
        FilePictureLoader loader;
        QCOMPARE(RunIndexCommand(c, loader, stderr, false), 0);
        const QImage raster = RasterisePdf(out, dpi);
        if (raster.isNull())
            QSKIP("pdftoppm is not installed");
        const double perMm = dpi / 25.4;
        const double tolerance = 0.1 * perMm;
        std::vector<QRectF> printed; // the frames as rasterised, mm
        // The PDF page is the paper.
        QVERIFY2(qAbs(raster.width() - paperMm.width() * perMm) < 0.3 * perMm
                     && qAbs(raster.height() - paperMm.height() * perMm) < 0.3 * perMm,
                 qPrintable(QStringLiteral("%1 x %2").arg(raster.width()).arg(raster.height())));
        for (const QRectF &f : packing.frames) {
            const int cy = qRound(f.center().y() * perMm), cx = qRound(f.center().x() * perMm);
            // The run of picture through the frame's centre, row and column.
            const auto row = DarkRunsInRow(raster, cy, qRound((f.left() - 1) * perMm), qRound((f.right() + 1) * perMm));
            QCOMPARE(row.size(), 1);
            QVERIFY2(qAbs(row[0].second - f.width() * perMm) <= tolerance,
                     qPrintable(QStringLiteral("width %1 mm").arg(row[0].second / perMm)));
            QVERIFY(qAbs(row[0].first - f.left() * perMm) <= 1 * perMm); // where it was meant, to a page pixel
            const auto column = DarkRunsInColumn(raster, cx, qRound((f.top() - 1) * perMm), qRound((f.bottom() + 1) * perMm));
            QCOMPARE(column.size(), 1);
            QVERIFY2(qAbs(column[0].second - f.height() * perMm) <= tolerance,
                     qPrintable(QStringLiteral("height %1 mm").arg(column[0].second / perMm)));
            // The marks: 1.5 mm out from each corner along both edges dark, 4 mm out white.
            const double left = row[0].first / perMm, right = (row[0].first + row[0].second) / perMm;
            const double top = column[0].first / perMm, bottom = (column[0].first + column[0].second) / perMm;
            printed.push_back(QRectF(QPointF(left, top), QPointF(right, bottom)));
            for (const QPointF corner : {QPointF(left, top), QPointF(right, top), QPointF(left, bottom), QPointF(right, bottom)}) {
                const double outX = corner.x() == left ? -1 : 1;
                const double outY = corner.y() == top ? -1 : 1;
                const auto at = [&](double x, double y) { return raster.pixel(qRound(x * perMm), qRound(y * perMm)); };
                // A mark is 0.1 mm thick on the edge line: look at the darkest pixel across it.
                const auto markAt = [&](double x, double y, bool horizontal) {
                    for (int d = -4; d <= 4; ++d) {
                        const int px = qRound(x * perMm) + (horizontal ? 0 : d);
                        const int py = qRound(y * perMm) + (horizontal ? d : 0);
                        if (Dark(raster.pixel(px, py)))
                            return true;
                    }
                    return false;
                };
                QVERIFY(markAt(corner.x() + outX * 1.5, corner.y(), true));
                QVERIFY(markAt(corner.x(), corner.y() + outY * 1.5, false));
                QVERIFY(!Dark(at(corner.x() + outX * 4, corner.y())));
                QVERIFY(!Dark(at(corner.x(), corner.y() + outY * 4)));
                QVERIFY(!Dark(at(corner.x() + outX * 1.5, corner.y() + outY * 1.5))); // not a filled corner
            }
        }
        // In the 5 mm margin nothing but the marks: each printed pixel there lies on a mark, a
        // line of a frame's edge carried on outwards (to within its 0.1 mm and a pixel).
        const auto onMark = [&](double x, double y) {
            const double slack = kCutMarkWidthMm / 2 + 1.5 / perMm;
            for (const QRectF &f : printed) {
                for (const QLineF &l : CutMarkLines(f)) {
                    const QRectF r = QRectF(l.p1(), l.p2()).normalized().adjusted(-slack, -slack, slack, slack);
                    if (r.contains(x, y))
                        return true;
                }
            }
            return false;
        };
        const int m = qFloor(kPrintMarginMm * perMm) - 1;
        int markPixels = 0;
        for (int y = 0; y < raster.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(raster.constScanLine(y));
            const bool inMarginRow = y < m || y >= raster.height() - m;
            for (int x = 0; x < raster.width(); ++x) {
                if (!inMarginRow && x == m)
                    x = raster.width() - m; // only the side strips of the rows between
                if (qGray(line[x]) >= 250)
                    continue;
                if (!onMark(x / perMm, y / perMm))
                    QFAIL(qPrintable(QStringLiteral("printed in the margin at %1,%2 mm").arg(x / perMm).arg(y / perMm)));
                ++markPixels;
            }
        }
        // On L判 the outer marks do reach into the margin (and stay clear of the paper's edge).
        if (paper == QLatin1String("L"))
            QVERIFY(markPixels > 0);
    }
};

QTEST_MAIN(TestPrintSizes)
#include "tst_printsizes.moc"
