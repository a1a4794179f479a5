// Prints of mixed sizes on one sheet: the packing (counts, no overlaps, cut-mark clearance,
// ID photos upright), a frame given its own print size, the page's frames packed as they are,
// the layout file keeping their sizes, and the printed PDF measured.
#include "geometry/rounding.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagecontent.h"
#include "page/pagemodel.h"
#include "page/printarrangement.h"
#include "paper/paper.h"
#include "pictures/filepictureloader.h"
#include "print/sheetexport.h"
#include "printsizes/idphotorule.h"
#include "printsizes/mixedpacking.h"
#include "printsizes/paperpacking.h"
#include "printsizes/printpacking.h"
#include "printsizes/printsize.h"

#include "pdfraster.h"
#include "photofixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

// The prints named by `names` ("jp-passport,30x40,L"): a rule's upright and fixed, the others free to turn.
std::vector<MixedPrint> Prints(const QString &names)
{
    std::vector<MixedPrint> prints;
    for (const QString &name : names.split(QLatin1Char(','))) {
        const PrintSize size = *ParsePrintSize(name);
        prints.push_back(MixedPrint{QSizeF(size.widthMm, size.heightMm), !IdPhotoRuleNamed(size.keyword).has_value()});
    }
    return prints;
}

Paper PaperNamed(const QString &name)
{
    return *ParsePaper(name);
}

bool Dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

} // namespace

class TestMixedPrints : public QObject {
    Q_OBJECT

private slots:
    // Counts for mixes on L判 and A4; every print placed is its own size either way round (an
    // ID photo's upright), inside the margins with room for its marks, and no print nor its
    // marks' room overlaps another's or its gap.
    void packsMixes_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("prints");
        QTest::addColumn<int>("placed");
        QTest::newRow("two passports, two rirekisho on L判") << "L" << "jp-passport,jp-passport,rirekisho,rirekisho" << 4;
        QTest::newRow("two passports, two 30 x 40 on L判") << "L" << "jp-passport,30x40,jp-passport,30x40" << 4;
        QTest::newRow("two passports, two rirekisho on A4") << "a4" << "jp-passport,jp-passport,rirekisho,rirekisho" << 4;
        // The L print lies turned below the 2L, the passport photo beside the 2L.
        QTest::newRow("2L, L and 35 x 45 on A4") << "a4" << "2L,L,35x45" << 3;
        QTest::newRow("L turned to fit under a 2L") << "a4" << "L,2L" << 2;
        QTest::newRow("three 2L on A4: two fit") << "a4" << "2L,2L,2L" << 2;
        QTest::newRow("a 2L on L判: none fits") << "L" << "2L" << 0;
        // Two 35 mm prints across L判's 79 mm inside the margin (35 + 2 + 6 + 35 = 78 mm, the
        // outer marks in the margin), two 45 mm rows down its 117 mm (a third needs 151 mm).
        QTest::newRow("six passports on L判: four fit") << "L" << "jp-passport,jp-passport,jp-passport,jp-passport,jp-passport,jp-passport" << 4;
    }
    void packsMixes()
    {
        QFETCH(QString, paper);
        QFETCH(QString, prints);
        QFETCH(int, placed);
        const std::vector<MixedPrint> given = Prints(prints);
        const PrintArea area = PrintAreaOnPage(PaperNamed(paper));
        const QRectF sheet = PaperNamed(paper).onPageMm();
        for (const bool marks : {true, false}) {
            const double gap = 2;
            const MixedPacking p = PackMixedPrints(given, gap, marks, area);
            if (marks)
                QCOMPARE(p.placed, placed);
            QCOMPARE(p.frames.size(), given.size());
            const double clear = marks ? kCutMarkLengthMm : 0;
            std::vector<QRectF> rooms;
            for (size_t k = 0; k < given.size(); ++k) {
                const QRectF &f = p.frames[k];
                if (f.isNull())
                    continue;
                const QSizeF size = given[k].sizeMm;
                QVERIFY(f.size() == size || f.size() == size.transposed());
                QCOMPARE(p.turned[k], f.width() != size.width());
                if (!given[k].mayTurn)
                    QCOMPARE(f.size(), size);
                // The print inside the margins, its marks on the paper.
                const QRectF room = f.adjusted(-clear, -clear, clear, clear);
                QVERIFY2(area.inside().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(f),
                         qPrintable(QStringLiteral("print %1 outside the margins").arg(k)));
                QVERIFY2(sheet.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(room),
                         qPrintable(QStringLiteral("marks of print %1 off the paper").arg(k)));
                for (const QRectF &other : rooms) {
                    const QRectF apart = other.adjusted(-gap + 1e-6, -gap + 1e-6, gap - 1e-6, gap - 1e-6);
                    QVERIFY2(!apart.intersects(room), qPrintable(QStringLiteral("print %1 too near another").arg(k)));
                }
                rooms.push_back(room);
            }
            QCOMPARE(static_cast<int>(rooms.size()), p.placed);
        }
    }

    // A frame given a print size takes it at the page's scale, lying as the frame lies (a
    // rule's upright, with its rule); none takes size and rule away.
    void framePrintSize_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QSizeF>("mm");
        QTest::addColumn<QString>("rule");
        QTest::newRow("L on a portrait photo") << QSize(400, 600) << "L" << QSizeF(89, 127) << "";
        QTest::newRow("L on a landscape photo") << QSize(600, 400) << "L" << QSizeF(127, 89) << "";
        QTest::newRow("passport on a landscape photo") << QSize(600, 400) << "jp-passport" << QSizeF(35, 45) << "jp-passport";
        QTest::newRow("30 x 40 on a portrait photo") << QSize(400, 600) << "30x40" << QSizeF(30, 40) << "";
    }
    void framePrintSize()
    {
        QFETCH(QSize, photo);
        QFETCH(QString, size);
        QFETCH(QSizeF, mm);
        QFETCH(QString, rule);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(WritePhoto(path, photo.width(), photo.height(), QColor(200, 0, 0)));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
        model.redraw();
        const QPoint corner(model.Frames[0].Left, model.Frames[0].Top);
        SetFramePrintSize(model, 0, ParsePrintSize(size));
        model.redraw();
        const SlotFrame &f = model.Frames[0];
        QCOMPARE(QSizeF(f.PrintWidthMm, f.PrintHeightMm), mm);
        QCOMPARE(QSize(f.Width, f.Height), (mm * 3).toSize());
        QCOMPARE(QPoint(f.Left, f.Top), corner);
        QVERIFY(f.Fill);
        QCOMPARE(f.Rule, rule);
        SetFramePrintSize(model, 0, std::nullopt);
        model.redraw();
        QVERIFY(!model.Frames[0].hasPrintSize());
        QVERIFY(model.Frames[0].Rule.isEmpty());
        QVERIFY(!model.Frames[0].Fill);
    }

    // The page's frames packed as they are, each at its own print size (one without keeps its
    // size in mm), a passport's upright; saved and opened again each keeps its size; printed,
    // every print comes out at its size with cut marks on its edge lines.
    void pagePacked_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("sizes"); // per picture; "-" for a frame left at its size
        QTest::addColumn<int>("dpi");
        QTest::newRow("passports and rirekisho on L判") << "L" << "jp-passport,jp-passport,rirekisho,rirekisho" << 1200;
        QTest::newRow("2L, L and 35 x 45 on A4") << "a4" << "2L,L,35x45" << 600;
        QTest::newRow("a frame without a print size") << "L" << "jp-passport,-" << 1200;
        // Two columns only with the outer marks in the margin.
        QTest::newRow("four passports on L判") << "L" << "jp-passport,jp-passport,jp-passport,jp-passport" << 1200;
        // A fresh page's frames as they are, none with a print size.
        QTest::newRow("six frames of a fresh page on A4") << "a4" << "-,-,-,-,-,-" << 600;
    }
    void pagePacked()
    {
        QFETCH(QString, paper);
        QFETCH(QString, sizes);
        QFETCH(int, dpi);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(WritePhoto(path, 400, 600, QColor(200, 0, 0)));
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.Options.paper = PaperNamed(paper);
        const QStringList names = sizes.split(QLatin1Char(','));
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(model.loadPictureIntoSlot(path, i).status, LoadOutcome::Loaded);
        model.redraw();
        for (int i = 0; i < names.size(); ++i) {
            if (names[i] != QLatin1String("-"))
                SetFramePrintSize(model, i, ParsePrintSize(names[i]));
        }
        model.redraw();
        std::vector<QSizeF> before;
        for (int i = 0; i < names.size(); ++i)
            before.push_back(FramePrintSizeMm(model, i));
        const FramePackOutcome outcome = PackPageFrames(model, 2, true);
        QCOMPARE(outcome.frames, static_cast<int>(names.size()));
        QCOMPARE(outcome.placed, outcome.frames);
        QVERIFY(model.Options.cutMarks);
        const QRectF inside = PrintAreaOnPage(model.Options.paper).inside();
        const QRectF paperMm = model.Options.paper.onPageMm();
        std::vector<QRectF> framesMm;
        for (int i = 0; i < names.size(); ++i) {
            const SlotFrame &f = model.Frames[i];
            QVERIFY(f.Visible && f.Fill);
            const QSizeF mm(f.PrintWidthMm, f.PrintHeightMm);
            QVERIFY(mm == before[static_cast<size_t>(i)] || mm == before[static_cast<size_t>(i)].transposed());
            if (!f.Rule.isEmpty())
                QCOMPARE(mm, before[static_cast<size_t>(i)]);
            // A frame turned with the paper takes its picture with it.
            QCOMPARE(model.Slots[i].Turns, mm == before[static_cast<size_t>(i)] ? 0 : 1);
            const QRectF r(f.Left / 3.0, f.Top / 3.0, f.Width / 3.0, f.Height / 3.0);
            // Inside the margins, its marks on the paper, to the page pixel a corner is rounded to.
            const double px = 0.5 / 3, c = kCutMarkLengthMm - px;
            QVERIFY(inside.adjusted(-px, -px, px, px).contains(r));
            QVERIFY(paperMm.contains(r.adjusted(-c, -c, c, c)));
            for (const QRectF &other : framesMm)
                QVERIFY(!other.intersects(r));
            framesMm.push_back(r);
        }

        // The layout file keeps each frame's size and rule.
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(LayoutWriter::save(layout, model, true).isEmpty());
        PageModel reopened(3, loader);
        const LayoutReader reader = LayoutReader::fromFile(layout);
        reader.applyPage(reopened, true, layout, [](const QString &p) { return QFile::exists(p); });
        reader.applyComments(reopened, true);
        reopened.redraw();
        for (int i = 0; i < kSlotCount; ++i) {
            QCOMPARE(reopened.Frames[i], model.Frames[i]);
            QCOMPARE(reopened.Slots[i], model.Slots[i]);
        }

        // Printed: each print its size within 0.1 mm, and a mark along each edge's line out of
        // every corner, on the paper's own sheet.
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QVERIFY(ExportSheet(layout, pdf, 3, loader).written);
        const QImage raster = RasterisePdf(pdf, dpi);
        if (raster.isNull())
            QSKIP("pdftoppm is not installed");
        const double perMm = dpi / 25.4;
        const QPointF sheet = model.Options.paper.onPageMm().topLeft();
        const auto markAt = [&](double x, double y, bool horizontal) {
            for (int d = -4; d <= 4; ++d) {
                const int px = qRound(x * perMm) + (horizontal ? 0 : d);
                const int py = qRound(y * perMm) + (horizontal ? d : 0);
                if (px >= 0 && py >= 0 && px < raster.width() && py < raster.height() && Dark(raster.pixel(px, py)))
                    return true;
            }
            return false;
        };
        for (const QRectF &page : framesMm) {
            const QRectF f = page.translated(-sheet);
            // The picture (dark red) through the print's centre, across and down.
            int left = -1, right = -1, top = -1, bottom = -1;
            const int cy = qRound(f.center().y() * perMm), cx = qRound(f.center().x() * perMm);
            for (int x = qRound((f.left() - 1) * perMm); x <= qRound((f.right() + 1) * perMm); ++x) {
                if (Dark(raster.pixel(x, cy))) {
                    left = left < 0 ? x : left;
                    right = x + 1;
                }
            }
            for (int y = qRound((f.top() - 1) * perMm); y <= qRound((f.bottom() + 1) * perMm); ++y) {
                if (Dark(raster.pixel(cx, y))) {
                    top = top < 0 ? y : top;
                    bottom = y + 1;
                }
            }
            QVERIFY(left >= 0 && top >= 0);
            QVERIFY2(qAbs((right - left) / perMm - f.width()) <= 0.1,
                     qPrintable(QStringLiteral("width %1 mm, not %2").arg((right - left) / perMm).arg(f.width())));
            QVERIFY2(qAbs((bottom - top) / perMm - f.height()) <= 0.1,
                     qPrintable(QStringLiteral("height %1 mm, not %2").arg((bottom - top) / perMm).arg(f.height())));
            const double l = left / perMm, r = right / perMm, t = top / perMm, b = bottom / perMm;
            for (const QPointF corner : {QPointF(l, t), QPointF(r, t), QPointF(l, b), QPointF(r, b)}) {
                const double outX = corner.x() == l ? -1 : 1;
                const double outY = corner.y() == t ? -1 : 1;
                QVERIFY2(markAt(corner.x() + outX * 1.5, corner.y(), true),
                         qPrintable(QStringLiteral("no mark at %1,%2 mm").arg(corner.x()).arg(corner.y())));
                QVERIFY(markAt(corner.x(), corner.y() + outY * 1.5, false));
                QVERIFY(!markAt(corner.x() + outX * 1.5, corner.y() + outY * 1.5, true)); // not a filled corner
            }
        }
    }

    // A mix that does not fit leaves the page as it was and says how many would.
    void mixThatDoesNotFitChangesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(WritePhoto(path, 400, 600, QColor(200, 0, 0)));
        FilePictureLoader loader;
        PageModel model(3, loader);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(model.loadPictureIntoSlot(path, i).status, LoadOutcome::Loaded);
        model.redraw();
        for (int i = 0; i < 3; ++i)
            SetFramePrintSize(model, i, ParsePrintSize(QStringLiteral("2L")));
        model.redraw();
        const PageContent before = model;
        const FramePackOutcome outcome = PackPageFrames(model, 2, true);
        QCOMPARE(outcome.frames, 3);
        QCOMPARE(outcome.placed, 2);
        QVERIFY(static_cast<const PageContent &>(model) == before);
    }
};

QTEST_MAIN(TestMixedPrints)
#include "tst_mixedprints.moc"
