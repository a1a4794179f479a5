// The page model: arrangements, visibility, snapping, aspect, loading and the painted page.
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"

#include "fixtures.h"
#include <QTest>

using namespace milfolio;

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kSilver = qRgb(192, 192, 192);

bool AnyDarkPixel(const QImage &image, QRect r)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

class TestPageModel : public QObject {
    Q_OBJECT
private:
    FilePictureLoader loader;

private slots:
    void arrangement24_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("slot 0") << 0 << QRect(54, 87, 120, 90);
        QTest::newRow("slot 5") << 5 << QRect(189, 207, 120, 90);
        QTest::newRow("slot 3") << 3 << QRect(459, 87, 120, 90);
        QTest::newRow("slot 23") << 23 << QRect(459, 687, 120, 90);
    }
    void arrangement24()
    {
        QFETCH(int, slot);
        QFETCH(QRect, geometry);
        PageModel m(3, loader);
        m.redraw();
        const SlotFrame &f = m.Frames[slot];
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), geometry);
        QVERIFY(f.Visible);
    }

    void arrangement6()
    {
        PageModel m(3, loader);
        QVERIFY(m.loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 10).status == LoadOutcome::Loaded);
        m.redraw(ViewItem::ArrangeSix);
        QVERIFY(m.Options.arrangeSix);
        QVERIFY(!m.Options.arrangeTwentyFour);
        QCOMPARE(m.Frames[1].Left, 324);
        QCOMPARE(m.Frames[1].Top, 87);
        QCOMPARE(m.Frames[1].Width, 255);
        for (int i = 0; i < kSlotCount; ++i)
            QCOMPARE(m.Frames[i].Visible, i < 6);
    }

    void arrangementAtOtherScales()
    {
        // At 4 px/mm the 24-up left edges lie at 18, 63, 108, 153 mm.
        PageModel m(4, loader);
        m.redraw();
        QCOMPARE(m.Frames[0].Left, 72);
        QCOMPARE(m.Frames[1].Left, 252);
        QCOMPARE(m.Frames[0].Width, 160);
        QCOMPARE(m.Frames[4].Top, 69 * 4);
    }

    void visibilityAndEnables()
    {
        PageModel m(3, loader);
        m.redraw();
        QVERIFY(!m.Enables.followAspect);
        QVERIFY(m.Enables.grid1mm);
        QVERIFY(m.Enables.extensions);
        m.redraw(ViewItem::EmptyFrames);
        QVERIFY(!m.Options.showEmptyFrames);
        for (int i = 0; i < kSlotCount; ++i)
            QVERIFY(!m.Frames[i].Visible);
        // Choosing a preset shows empty frames again; choosing it twice keeps it checked.
        m.redraw(ViewItem::ArrangeTwentyFour);
        QVERIFY(m.Options.showEmptyFrames && m.Options.arrangeTwentyFour);
        m.redraw(ViewItem::ArrangeTwentyFour);
        QVERIFY(m.Options.arrangeTwentyFour);
        m.redraw(ViewItem::Grid);
        QVERIFY(!m.Enables.grid1mm);
        m.redraw(ViewItem::Titles);
        QVERIFY(!m.Enables.extensions);
    }

    void freePlacementKeepsHeightsWithoutAspect()
    {
        PageModel m(3, loader);
        m.Options.arrangeTwentyFour = false;
        m.Options.grid = false;
        m.redraw(ViewItem::Aspect);
        QVERIFY(!m.Options.followAspect);
        QVERIFY(m.Enables.followAspect);
        m.setFrameGeometry(0, 10, 20, 100, 33);
        m.redraw();
        QCOMPARE(m.Frames[0].Height, 33);
        QCOMPARE(m.Frames[0].Left, 10);
    }

    void snapFrame_data()
    {
        QTest::addColumn<QRect>("before");
        QTest::addColumn<bool>("oneMm");
        QTest::addColumn<QRect>("after");
        QTest::newRow("worked example") << QRect(70, 87, 100, 90) << false << QRect(69, 87, 105, 90);
        QTest::newRow("narrow gets one step") << QRect(69, 87, 5, 90) << false << QRect(69, 87, 15, 90);
        QTest::newRow("narrow 1mm gets 3px") << QRect(69, 87, 2, 90) << true << QRect(69, 87, 3, 90);
        QTest::newRow("off the left") << QRect(-200, 87, 50, 90) << false << QRect(9, 87, 15, 90);
    }
    void snapFrame()
    {
        QFETCH(QRect, before);
        QFETCH(bool, oneMm);
        QFETCH(QRect, after);
        PageModel m(3, loader);
        m.Options.grid1mm = oneMm;
        m.setFrameGeometry(0, before.x(), before.y(), before.width(), before.height());
        m.snapFrame(0);
        QCOMPARE(QRect(m.Frames[0].Left, m.Frames[0].Top, m.Frames[0].Width, m.Frames[0].Height), after);
    }

    void applyAspect()
    {
        PageModel m(3, loader);
        m.setFrameGeometry(0, 0, 0, 120, 1);
        m.applyAspect(0);
        QCOMPARE(m.Frames[0].Height, 90);
        m.Slots[0].Aspect = 1.3333334f;
        m.applyAspect(0);
        QCOMPARE(m.Frames[0].Height, 160);
    }

    void loadAspectAndTitle_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("aspect");
        QTest::newRow("jpeg 600x400") << Fixture("landscape600x400.jpg") << static_cast<float>(400.0 / 600.0);
        QTest::newRow("jpeg 400x600") << Fixture("portrait400x600.jpg") << 1.5f;
        QTest::newRow("bmp 600x400") << Fixture("landscape600x400.bmp") << static_cast<float>(400.0 / 600.0);
    }
    void loadAspectAndTitle()
    {
        QFETCH(QString, file);
        QFETCH(float, aspect);
        PageModel m(3, loader);
        m.redraw();
        const LoadOutcome out = m.loadPictureIntoSlot(file, -1);
        QCOMPARE(out.status, LoadOutcome::Loaded);
        QCOMPARE(out.slot, 0);
        QCOMPARE(m.Slots[0].Aspect, aspect);
        QCOMPARE(m.Slots[0].FileName, file);
        QCOMPARE(m.Slots[0].Title, file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
        QCOMPARE(m.Frames[0].Width, 120); // the frame keeps its size
        QCOMPARE(m.stackingOrder().back(), 0);
    }

    void loadFillsFirstEmptyThenRefuses()
    {
        PageModel m(3, loader);
        const QString jpg = Fixture("landscape600x400.jpg");
        QCOMPARE(m.loadPictureIntoSlot(jpg, 2).slot, 2);
        QCOMPARE(m.loadPictureIntoSlot(jpg, -1).slot, 0);
        QCOMPARE(m.loadPictureIntoSlot(jpg, -1).slot, 1);
        QCOMPARE(m.loadPictureIntoSlot(jpg, -1).slot, 3);
        for (int i = 4; i < kSlotCount; ++i)
            QCOMPARE(m.loadPictureIntoSlot(jpg, -1).status, LoadOutcome::Loaded);
        QCOMPARE(m.loadPictureIntoSlot(jpg, -1).status, LoadOutcome::NoFreeSlot);
        // An explicit index replaces what is there.
        QCOMPARE(m.loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 5).status, LoadOutcome::Loaded);
        QCOMPARE(m.Slots[5].Aspect, 1.5f);
    }

    void failedLoadLeavesSlotUnchanged_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("truncated jpeg") << Fixture("truncated.jpg") << QStringLiteral("JPEG");
        QTest::newRow("garbage jpeg") << Fixture("garbage.jpg") << QStringLiteral("JPEG");
        QTest::newRow("unknown extension") << Fixture("notes.TxT")
                                           << QStringLiteral("拡張子 .TxT の画像形式は処理できません");
        QTest::newRow("missing file") << Fixture("nothere.jpg") << QStringLiteral("開けません");
        QTest::newRow("folder") << QStringLiteral(MILFOLIO_FIXTURES) + QStringLiteral("/../fixtures.jpg")
                                << QStringLiteral("開けません");
    }
    void failedLoadLeavesSlotUnchanged()
    {
        QFETCH(QString, file);
        QFETCH(QString, messagePart);
        PageModel m(3, loader);
        const QString good = Fixture("portrait400x600.jpg");
        QCOMPARE(m.loadPictureIntoSlot(good, 0).status, LoadOutcome::Loaded);
        const QImage before = m.Pictures[0].image;
        const LoadOutcome out = m.loadPictureIntoSlot(file, 0);
        QCOMPARE(out.status, LoadOutcome::Failed);
        QVERIFY2(out.error.contains(messagePart), qPrintable(out.error));
        QCOMPARE(m.Slots[0].FileName, good);
        QCOMPARE(m.Slots[0].Aspect, 1.5f);
        QCOMPARE(m.Pictures[0].image, before);
    }

    void paintedGridCross()
    {
        PageModel m(3, loader);
        m.redraw();
        const QImage &p = m.pageImage();
        QCOMPARE(p.size(), QSize(630, 891));
        // The first cross is centred on (3 mm, 4 mm) = (9, 12), arms 2 mm long.
        QCOMPARE(p.pixel(9, 9), kSilver);
        QCOMPARE(p.pixel(9, 14), kSilver);
        QCOMPARE(p.pixel(9, 15), kWhite);
        QCOMPARE(p.pixel(9, 8), kWhite);
        QCOMPARE(p.pixel(6, 12), kSilver);
        QCOMPARE(p.pixel(11, 12), kSilver);
        QCOMPARE(p.pixel(12, 12), kWhite);
        // The last cross: (208 mm, 294 mm) = (624, 882).
        QCOMPARE(p.pixel(624, 882), kSilver);
        // 1 mm dots appear only with the 1 mm grid.
        m.Options.grid1mm = true;
        m.redraw();
        QCOMPARE(m.pageImage().pixel(12, 12), kSilver);
        QCOMPARE(m.pageImage().pixel(13, 12), kWhite);
        QCOMPARE(m.pageImage().pixel(15, 15), kSilver);
        m.redraw(ViewItem::Grid);
        QCOMPARE(m.pageImage().pixel(9, 9), kWhite);
        QCOMPARE(m.pageImage().pixel(12, 12), kWhite);
    }

    // On a scaled screen the 1 mm dots lie where a page of ratio 1 has them, each dot the
    // square of device pixels its page pixel covers: none squeezed towards the top left.
    void oneMillimetreDotsAtTheScreensRatio_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("dotMm"); // a dot of the 1 mm grid
        for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
            QTest::addRow("%g, the last dot of the second row", ratio) << ratio << QPointF(208, 5);
            QTest::addRow("%g, a dot near the bottom right", ratio) << ratio << QPointF(208, 292);
            QTest::addRow("%g, the first dot", ratio) << ratio << QPointF(4, 4);
        }
    }
    void oneMillimetreDotsAtTheScreensRatio()
    {
        QFETCH(double, ratio);
        QFETCH(QPointF, dotMm);
        PageModel m(3, loader);
        m.setDeviceRatio(ratio);
        m.Options.grid = true;
        m.Options.grid1mm = true;
        m.redraw();
        const QImage &p = m.pageImage();
        QCOMPARE(p.devicePixelRatio(), ratio);
        const QPoint page(qRound(dotMm.x() * 3), qRound(dotMm.y() * 3));
        const QPoint device(qRound(page.x() * ratio), qRound(page.y() * ratio));
        QCOMPARE(p.pixel(device), kSilver);
        // Filling its page pixel's device pixels; between it and the next dots, paper.
        const QPoint far(qRound((page.x() + 1) * ratio) - 1, qRound((page.y() + 1) * ratio) - 1);
        QCOMPARE(p.pixel(far), kSilver);
        QCOMPARE(p.pixel(qRound((page.x() + 2) * ratio), device.y()), kWhite);
        QCOMPARE(p.pixel(device.x(), qRound((page.y() + 2) * ratio)), kWhite);
    }

    void paintedEmptyFrame()
    {
        PageModel m(3, loader);
        m.redraw();
        const QImage c = m.composite();
        // Slot 0's empty frame: 120 x 90 at (54, 87), one-pixel black outline, number centred.
        QCOMPARE(c.pixel(54, 87), kBlack);
        QCOMPARE(c.pixel(173, 87), kBlack);
        QCOMPARE(c.pixel(54, 176), kBlack);
        QCOMPARE(c.pixel(173, 176), kBlack);
        QCOMPARE(c.pixel(55, 88), kWhite);
        QCOMPARE(c.pixel(175, 95), kWhite); // just outside: the page
        QVERIFY(AnyDarkPixel(c, QRect(54 + 50, 87 + 35, 20, 20)));
        QVERIFY(!AnyDarkPixel(c, QRect(54 + 5, 87 + 5, 30, 20)));
    }

    void paintedBorderAndTitle()
    {
        PageModel m(3, loader);
        QCOMPARE(m.loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        m.redraw(ViewItem::Borders);
        const SlotFrame &f = m.Frames[0];
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), QRect(54, 87, 120, 80));
        const QImage &p = m.pageImage();
        for (const QPoint pt : {QPoint(53, 86), QPoint(174, 86), QPoint(53, 167), QPoint(174, 167), QPoint(100, 86),
                                QPoint(53, 120)})
            QCOMPARE(p.pixel(pt), kBlack);
        QCOMPARE(p.pixel(52, 85), kWhite);
        QCOMPARE(p.pixel(175, 120), kWhite);
        // The title lies under the picture, centred on it.
        QVERIFY(AnyDarkPixel(p, QRect(54, 168, 120, 12)));
        m.redraw(ViewItem::Titles);
        QVERIFY(!AnyDarkPixel(m.pageImage(), QRect(54, 169, 120, 12)));
        m.redraw(ViewItem::Borders);
        QCOMPARE(m.pageImage().pixel(53, 86), kWhite);
    }

    void scaleFrameAndComment()
    {
        PageModel m(3, loader);
        const float ratio = static_cast<float>(840.0 / 630.0);
        QCOMPARE(ratio, 1.3333334f);
        m.setFrameGeometry(0, 54, 87, 120, 90);
        m.scaleFrame(0, ratio);
        QCOMPARE(QRect(m.Frames[0].Left, m.Frames[0].Top, m.Frames[0].Width, m.Frames[0].Height), QRect(72, 116, 160, 120));
        m.Comments[0] = Comment{AnchorTop | AnchorLeft, 100, 200, 60, 20, QStringLiteral("a")};
        m.Comments[1] = Comment{0, 100, 200, 60, 20, QStringLiteral("b")};
        m.scaleComment(0, ratio);
        m.scaleComment(1, ratio);
        QCOMPARE(m.Comments[0].Left, 133);
        QCOMPARE(m.Comments[0].Top, 267);
        QCOMPARE(m.Comments[1].Left, 143);
        QCOMPARE(m.Comments[1].Top, 273);
        QCOMPARE(m.Comments[1].Width, 60);
    }

    void redrawSignals()
    {
        PageModel m(3, loader);
        int count = 0;
        connect(&m, &PageModel::redrawn, this, [&count] { ++count; });
        m.redraw();
        m.redraw(ViewItem::Grid);
        QCOMPARE(count, 2);
    }
};

QTEST_MAIN(TestPageModel)
#include "tst_pagemodel.moc"
