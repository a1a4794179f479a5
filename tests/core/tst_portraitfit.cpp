// Portrait pictures fitted into the cells of the 6-up and 24-up arrangements: the geometry
// with and without the grid at two scales, what stays as it was, and the unchanged page when
// the option is off.
#include "page/pagemodel.h"
#include "page/portraitfit.h"
#include "pictures/filepictureloader.h"

#include "fixtures.h"
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace milfolio;

namespace {

QImage Shot(int w, int h, QColor c)
{
    QImage im(w, h, QImage::Format_RGB32);
    QPainter p(&im);
    for (int y = 0; y < h; ++y)
        p.fillRect(0, y, w, 1, c.darker(100 + 200 * y / h));
    p.fillRect(w / 4, h / 4, w / 2, h / 2, Qt::white);
    return im;
}

// A picture held by the page without a file behind it (the file name leads nowhere).
void Put(PageModel &m, int i, const QImage &im)
{
    m.Slots[i].FileName = QStringLiteral("/nonexistent/p%1.jpg").arg(i);
    m.Slots[i].Title = QStringLiteral("p");
    m.Slots[i].Aspect = float(double(im.height()) / im.width());
    m.Pictures[i] = milfolio::Picture{im, im.size()};
}

} // namespace

class TestPortraitFit : public QObject {
    Q_OBJECT
private:
    FilePictureLoader loader;

private slots:
    void fittedIntoTheCell_data()
    {
        QTest::addColumn<int>("ppm");
        QTest::addColumn<bool>("six");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("pw"); // picture width : height
        QTest::addColumn<int>("ph");
        QTest::addColumn<bool>("grid");
        // At 2 px/mm the 5 mm gap under a row is narrower than the title line.
        for (int ppm : {2, 3, 4})
            for (bool six : {false, true})
                for (bool grid : {false, true})
                    for (auto [pw, ph] : {std::pair{3, 4}, {2, 3}, {9, 16}, {1, 1}}) {
                        // A slot in the last row: in 6-up it would run off the paper.
                        const int slot = six ? 5 : 22;
                        QTest::addRow("%d px/mm %s %s %d:%d", ppm, six ? "6-up" : "24-up", grid ? "grid" : "no grid",
                                      ph, pw)
                            << ppm << six << slot << pw << ph << grid;
                    }
        // Narrower than one grid step at the cell's height: the frame keeps one step.
        QTest::addRow("3 px/mm 24-up grid 10:1 strip") << 3 << false << 22 << 1 << 10 << true;
    }
    void fittedIntoTheCell()
    {
        QFETCH(int, ppm);
        QFETCH(bool, six);
        QFETCH(int, slot);
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(bool, grid);
        PageModel m(ppm, loader);
        Put(m, slot, Shot(pw * 20, ph * 20, Qt::red));
        m.Options.grid = grid;
        QVERIFY(m.Options.fitPortraits); // on from the start
        m.redraw(six ? ViewItem::ArrangeSix : ViewItem::ArrangeTwentyFour);

        // The column and row in millimetres, as the arrangement places them.
        const int columns = six ? 2 : 4, rows = six ? 3 : 6;
        const int colMm = 18 + (180 / columns) * (slot % columns);
        const int colWidthMm = 180 / columns - 5;
        const int topMm = 29 + (240 / rows) * (slot / columns);
        const int pitchMm = 240 / rows;
        const int cellMm = pitchMm - 5;
        // The title line under the frame stays above the next row.
        const int titleHeight = TextExtent(m.pageQFont(), m.Slots[slot].Title).height();
        const int cell = qMin(cellMm * ppm, pitchMm * ppm - titleHeight);
        const double aspect = double(ph) / pw;
        const SlotFrame &f = m.Frames[slot];
        QVERIFY(f.Visible);
        QCOMPARE(f.Top, topMm * ppm);
        bool inCell = true;
        if (!grid) {
            QCOMPARE(f.Height, cell);
            QVERIFY(std::abs(f.Width - cell / aspect) <= 0.5);
            QCOMPARE(f.Left, colMm * ppm + (colWidthMm * ppm - f.Width) / 2);
        } else {
            // Whole 5 mm steps, the widest whose height stays in the cell, but never less than
            // one step; the left edge on the grid point at or just left of centre.
            const int steps = int(std::floor(cell / aspect / (5 * ppm)));
            inCell = steps >= 1;
            const int widthMm = 5 * qMax(1, steps);
            QCOMPARE(f.Width, widthMm * ppm);
            QCOMPARE(f.Height, int(std::lround(widthMm * ppm * aspect)));
            const int offsetMm = 5 * ((colWidthMm - widthMm) / 2 / 5);
            QCOMPARE(f.Left, (colMm + offsetMm) * ppm);
        }
        // Inside its cell: nothing reaches the neighbouring column, nor (unless one grid step
        // is already too tall) the next row, the title included.
        QVERIFY(f.Left >= colMm * ppm);
        QVERIFY(f.Left + f.Width <= (colMm + colWidthMm) * ppm);
        if (inCell) {
            QVERIFY(f.Top + f.Height <= (topMm + cellMm) * ppm);
            QVERIFY(f.Top + f.Height + titleHeight <= (topMm + pitchMm) * ppm);
        }
    }

    void oneMillimetreGridStepsByMillimetres()
    {
        // 24-up, 3 px/mm, a 3:4 portrait: 26.25 mm wide goes down to 26 mm, height 104.
        PageModel m(3, loader);
        Put(m, 0, Shot(60, 80, Qt::red));
        m.Options.grid1mm = true;
        m.redraw();
        const SlotFrame &f = m.Frames[0];
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), QRect((18 + 7) * 3, 29 * 3, 26 * 3, 104));
    }

    void landscapeSquareAndFreePlacementStay_data()
    {
        QTest::addColumn<int>("pw");
        QTest::addColumn<int>("ph");
        QTest::addColumn<bool>("preset");
        QTest::addColumn<QRect>("expected");
        // 24-up at 3 px/mm: frames 120 px wide, cells 105 px high.
        QTest::newRow("landscape 4:3") << 80 << 60 << true << QRect(54, 87, 120, 90);
        QTest::newRow("just fits") << 120 << 105 << true << QRect(54, 87, 120, 105);
        QTest::newRow("free placement portrait") << 60 << 80 << false << QRect(30, 30, 120, 160);
    }
    void landscapeSquareAndFreePlacementStay()
    {
        QFETCH(int, pw);
        QFETCH(int, ph);
        QFETCH(bool, preset);
        QFETCH(QRect, expected);
        PageModel m(3, loader);
        Put(m, 0, Shot(pw, ph, Qt::red));
        m.Options.grid = false;
        if (!preset) {
            m.Options.arrangeTwentyFour = false;
            m.setFrameGeometry(0, 30, 30, 120, 10);
        }
        m.redraw();
        const SlotFrame &f = m.Frames[0];
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), expected);
    }

    void fitHelperLeavesFittingFramesAlone()
    {
        const SlotFrame frame{54, 87, 120, 90, true};
        const SlotFrame same = FitFrameToCell(frame, 0.75f, 105, FitGrid{true, false, 630});
        QCOMPARE(QRect(same.Left, same.Top, same.Width, same.Height), QRect(54, 87, 120, 90));
        QCOMPARE(PresetCellHeight(6, 891), 105);
        QCOMPARE(PresetCellHeight(3, 1188), 300);
    }

    void optionToggledFromTheViewMenuSender()
    {
        PageModel m(3, loader);
        Put(m, 0, Shot(60, 80, Qt::red));
        m.redraw(ViewItem::FitPortraits);
        QVERIFY(!m.Options.fitPortraits);
        QCOMPARE(m.Frames[0].Height, 160); // 120 x 4/3: the arrangement as it always was
        m.redraw(ViewItem::FitPortraits);
        QVERIFY(m.Options.fitPortraits);
        QCOMPARE(m.Frames[0].Height, 100);
    }

    void optionOffDrawsTheUnfittedPage_data()
    {
        QTest::addColumn<bool>("six");
        QTest::newRow("24-up") << false;
        QTest::newRow("6-up") << true;
    }
    void optionOffDrawsTheUnfittedPage()
    {
        // The golden pages were drawn before portraits could be fitted (the 24-up one again once
        // the numbered empty frames lay beneath the pictures).
        QFETCH(bool, six);
        PageModel m(2, loader);
        Put(m, 0, Shot(60, 80, Qt::red));
        Put(m, 1, Shot(40, 60, Qt::green));
        Put(m, 2, Shot(45, 80, Qt::blue));
        Put(m, 3, Shot(80, 60, Qt::yellow));
        Put(m, 4, Shot(60, 80, Qt::cyan));
        Put(m, 5, Shot(45, 80, Qt::magenta));
        m.Options.showTitles = false;
        m.Options.borders = true;
        m.Options.fitPortraits = false;
        m.redraw(six ? ViewItem::ArrangeSix : ViewItem::ArrangeTwentyFour);
        const QImage golden(Fixture(six ? "page/unfitted6.png" : "page/unfitted24.png"));
        QVERIFY(!golden.isNull());
        const QImage page = m.composite().convertToFormat(golden.format());
        QCOMPARE(page.size(), golden.size());
        QVERIFY(page == golden);

        // On, the same page changes only where portraits were fitted.
        m.Options.fitPortraits = true;
        m.redraw();
        QVERIFY(!(m.composite().convertToFormat(golden.format()) == golden));
    }
};

QTEST_MAIN(TestPortraitFit)
#include "tst_portraitfit.moc"
