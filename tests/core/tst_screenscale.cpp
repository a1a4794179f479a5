// Screen scale: font scaling, the enabling limits, and frames and comments scaled with the page.
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"
#include "settings/screenscale.h"

#include <QTest>

using namespace milfolio;

class TestScreenScale : public QObject {
    Q_OBJECT
private slots:
    void fontSize_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<int>("size");
        QTest::newRow("larger: 8400 / 630 = 13.3") << 840 << 13;
        QTest::newRow("smaller: 4200 / 630 = 6.7") << 420 << 6;
        QTest::newRow("back at the width of the choice") << 630 << 10;
        QTest::newRow("much larger") << 1260 << 20;
    }
    void fontSize()
    {
        QFETCH(int, pageWidth);
        QFETCH(int, size);
        QCOMPARE(ScaledFontSize(pageWidth, 10, 630), size);
    }

    void enablingLimits_data()
    {
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<bool>("larger");
        QTest::addColumn<bool>("smaller");
        QTest::newRow("2 px/mm") << 420 << true << false;
        QTest::newRow("3 px/mm") << 630 << true << true;
        QTest::newRow("5 px/mm, 1070 >= 1050") << 1050 << true << true;
        QTest::newRow("6 px/mm, 1070 < 1260") << 1260 << false << true;
    }
    void enablingLimits()
    {
        QFETCH(int, pageWidth);
        QFETCH(bool, larger);
        QFETCH(bool, smaller);
        QCOMPARE(LargerEnabled(1280, pageWidth), larger);
        QCOMPARE(SmallerEnabled(pageWidth), smaller);
    }

    void changeScalesFramesCommentsAndFont()
    {
        FilePictureLoader loader;
        PageModel model(3, loader);
        SetPageFont(model, PageFont{QStringLiteral("ＭＳ Ｐゴシック"), 128, clWindowText, 0, 10, 0});
        QCOMPARE(model.WidthAtFontset, 630);
        QCOMPARE(model.FontsizeAtFontset, 10);
        model.Frames[0] = SlotFrame{54, 87, 120, 90, true};
        model.Comments[0] = Comment{AnchorTop | AnchorLeft, 100, 200, 60, 20, QStringLiteral("a")};
        model.Comments[1] = Comment{0, 100, 200, 60, 20, QStringLiteral("b")};

        const float ratio = ChangePageScale(model, +1);
        QCOMPARE(ratio, 1.3333334f);
        QCOMPARE(model.pixelsPerMm(), 4);
        QCOMPARE(model.pageWidth(), 840);
        const SlotFrame &f = model.Frames[0];
        QCOMPARE((QList<int>{f.Left, f.Top, f.Width, f.Height}), (QList<int>{72, 116, 160, 120}));
        QCOMPARE(model.Comments[0].Left, 133);
        QCOMPARE(model.Comments[0].Top, 267);
        QCOMPARE(model.Comments[1].Left, 143);
        QCOMPARE(model.Comments[1].Top, 273);
        QCOMPARE(model.Comments[1].Width, 60);
        QCOMPARE(model.Font.size, 13);
        // The font base is not moved by scale changes, so going back gives the size chosen.
        QCOMPARE(model.WidthAtFontset, 630);

        ChangePageScale(model, -1);
        QCOMPARE(model.Font.size, 10);
        ChangePageScale(model, -1);
        QCOMPARE(model.pageWidth(), 420);
        QCOMPARE(model.Font.size, 6);
        ChangePageScale(model, +1);
        QCOMPARE(model.Font.size, 10);
    }
};

QTEST_MAIN(TestScreenScale)
#include "tst_screenscale.moc"
