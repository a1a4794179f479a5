// Rounding, device pixels, grid snapping and the start-up page scale.
#include "program/pagescale.h"
#include "geometry/grid.h"
#include "geometry/rounding.h"

#include <QTest>

using namespace milfolio;

class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    // The expected values are those of adding 0.5 and cutting off towards zero. Positive halves go
    // up, but negative numbers differ from ordinary rounding: -1.2 + 0.5 = -0.7 gives 0, and -1.7
    // + 0.5 = -1.2 gives -1.
    void roundToInt_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.49") << 0.49f << 0;
        QTest::newRow("0.5") << 0.5f << 1;
        QTest::newRow("89.5") << 89.5f << 90;
        QTest::newRow("2.5") << 2.5f << 3;
        QTest::newRow("2.4999") << 2.4999f << 2;
        QTest::newRow("-0.5") << -0.5f << 0;
        QTest::newRow("-1.2") << -1.2f << 0;
        QTest::newRow("-1.5") << -1.5f << -1;
        QTest::newRow("-1.7") << -1.7f << -1;
        QTest::newRow("-2.5") << -2.5f << -2;
        QTest::newRow("huge clamps") << 1e20f << 2147483647;
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // have a wider type than the column.
        QTest::newRow("-huge clamps") << -1e20f << (-2147483647 - 1);
    }
    void roundToInt()
    {
        QFETCH(float, x);
        QFETCH(int, expected);
        QCOMPARE(RoundToInt(x), expected);
    }

    void narrowingBeforeRounding()
    {
        // 2.4999999 is 2.5 as a 32-bit float, which rounds up.
        QCOMPARE(RoundExtended(2.4999999L), 3);
        // Floats just below 2.5 are about 0.00000024 apart, so 2.4999 stays below the half after
        // narrowing and gives 2.
        QCOMPARE(RoundExtended(2.4999L), 2);
    }

    // Device pixels are rounded up: a frame or page one device pixel short leaves a line of
    // what lies behind it; a whole product stays whole.
    void devicePixels_data()
    {
        QTest::addColumn<int>("pagePixels");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("expected");
        QTest::newRow("85 at 125 %") << 85 << 1.25 << 107;
        QTest::newRow("891 at 150 %") << 891 << 1.5 << 1337;
        QTest::newRow("1 at 125 %") << 1 << 1.25 << 2;
        QTest::newRow("1 at 175 %") << 1 << 1.75 << 2;
        QTest::newRow("120 at 125 %, whole") << 120 << 1.25 << 150;
        QTest::newRow("630 at 200 %") << 630 << 2.0 << 1260;
        // In double arithmetic 50 * 1.1 comes out slightly above 55, so a plain ceiling would give
        // 56. Rounding up has to tolerate such a tiny excess.
        QTest::newRow("50 at 110 %, whole though 1.1 is not exact") << 50 << 1.1 << 55;
        QTest::newRow("0") << 0 << 1.5 << 0;
    }
    void devicePixels()
    {
        QFETCH(int, pagePixels);
        QFETCH(double, ratio);
        QFETCH(int, expected);
        QCOMPARE(DevicePixels(pagePixels, ratio), expected);
    }

    // The limits are 3 * 3 = 9 and (210 - 2) * 3 = 624 pixels. Lines of the coarse grid are 5 mm
    // apart, counted from the low margin: 3, 8, 13, 18, 23 mm and so on.
    void snapToGrid_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<bool>("oneMm");
        QTest::addColumn<int>("expected");
        // Horizontal at 3 px/mm (630 px), margins 3 and 2 mm.
        QTest::newRow("70 -> 23 mm") << 70 << false << 69;
        // The position is cut to whole millimetres first: 77 / 3 gives 25, which is 2 mm past 23
        // and goes back to 69, although 84 is one pixel nearer. 78 is 26 mm, 3 mm past, and goes
        // on to 28 mm = 84.
        QTest::newRow("77 ties, lower wins") << 77 << false << 69;
        QTest::newRow("78 is 3 mm past") << 78 << false << 84;
        QTest::newRow("below low margin") << 5 << false << 9;
        QTest::newRow("on low margin") << 9 << false << 9;
        QTest::newRow("above high margin") << 626 << false << 624;
        QTest::newRow("on high margin") << 624 << false << 624;
        QTest::newRow("negative") << -40 << false << 9;
        QTest::newRow("1mm 70") << 70 << true << 69;
        // Cut down to 25 mm = 75, not taken to the nearer 78.
        QTest::newRow("1mm 77") << 77 << true << 75;
    }
    void snapToGrid()
    {
        QFETCH(int, pos);
        QFETCH(bool, oneMm);
        QFETCH(int, expected);
        QCOMPARE(SnapToGrid(pos, 630, 210, 3, 2, oneMm), expected);
    }

    void gridStep()
    {
        QCOMPARE(GridStepPx(630, 210, false), 15);
        QCOMPARE(GridStepPx(630, 210, true), 3);
        QCOMPARE(GridStepPx(891, 297, false), 15);
    }

    // The results match the height left after the window's own parts, divided by a 297 mm page and
    // cut to a whole number: (1040 - 52 - 20) / 297 = 3.26 gives 3. Less than 2 is raised to 2,
    // even when nothing is left, as in 10 - 72 = -62.
    void startScale_data()
    {
        QTest::addColumn<int>("workArea");
        QTest::addColumn<int>("nonClient");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("worked example") << 1040 << 52 << 20 << 3;
        QTest::newRow("exactly 2") << 700 << 52 << 20 << 2;
        QTest::newRow("too small gives 2") << 300 << 52 << 20 << 2;
        QTest::newRow("negative gives 2") << 10 << 52 << 20 << 2;
        QTest::newRow("big screen") << 2160 << 52 << 20 << 7;
    }
    void startScale()
    {
        QFETCH(int, workArea);
        QFETCH(int, nonClient);
        QFETCH(int, status);
        QFETCH(int, expected);
        QCOMPARE(StartPixelsPerMm(workArea, nonClient, status), expected);
    }
};

// Runs on a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
