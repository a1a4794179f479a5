// ID photos in the window: Ctrl+wheel and the picture menu enlarge a filled frame's picture,
// one undo step per gesture.
#include "page/pageview.h"
#include "printsizes/printsizecommands.h"
#include "printsizes/printsizedialog.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/picturecrop.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"

#include "fixtures.h"
#include "windowharness.h"

#include <QTest>
#include <QWheelEvent>

using namespace milfolio;

namespace {

struct Harness : WindowHarness {
    MainWindow &w() { return *window; }
    FrameWidget *frame(int i) { return window->pageView()->frame(i); }
    PageHistory &history() { return window->history(); }
    PageContent content() { return static_cast<const PageContent &>(model()); }

    // One picture in exact 35 x 45 mm frames, as the View menu lays it out.
    void arrange(const QString &size = QStringLiteral("35x45"))
    {
        QCOMPARE(model().LoadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        w().RedrawPage();
        history().commit(StepKind::LoadPictures);
        dialogs.printSizeAnswers << [size](PrintSizeChoice &c) {
            c.size = *ParsePrintSize(size);
            c.copiesOf = -1;
            return true;
        };
        w().menu_view_prnt->trigger();
    }
    // A wheel turned by `eighths` of a degree over frame `i` at its frame point `at`; whether
    // the frame took it.
    bool wheel(int i, int eighths, Qt::KeyboardModifiers modifiers, QPointF at = QPointF(20, 20))
    {
        FrameWidget *f = frame(i);
        QWheelEvent event(at, f->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f, &event);
        return event.isAccepted();
    }
};

} // namespace

class TestIdPhotoCommands : public QObject {
    Q_OBJECT
private slots:
    // A burst of Ctrl+wheel notches enlarges the picture 2 % a notch and is one undo step; a
    // burst after a pause is another; without Ctrl the wheel is the page's.
    void wheelBurstIsOneStep()
    {
        Harness h;
        h.arrange();
        const PageContent arranged = h.content();
        const int steps = h.history().stack().count();
        QVERIFY(!h.wheel(0, 120, Qt::NoModifier));
        QCOMPARE(h.model().Slots[0].Zoom, kZoomNone);
        for (int n = 0; n < 10; ++n)
            QVERIFY(h.wheel(0, 120, Qt::ControlModifier));
        QCOMPARE(h.model().Slots[0].Zoom, SteppedZoom(kZoomNone, 10));
        // Half notches of a touchpad add up.
        QVERIFY(h.wheel(0, 60, Qt::ControlModifier));
        QVERIFY(h.wheel(0, 60, Qt::ControlModifier));
        QCOMPARE(h.model().Slots[0].Zoom, SteppedZoom(kZoomNone, 11));
        QCOMPARE(h.history().stack().count(), steps + 1);
        QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(StepKind::Zoom));
        QCOMPARE(h.frame(0)->size(), QSize(105, 135)); // the frame keeps its size
        const PageContent zoomed = h.content();
        h.history().undo();
        QVERIFY(h.content() == arranged);
        h.history().redo();
        QVERIFY(h.content() == zoomed);

        // After a pause, a new burst: a step of its own, reduced back down and stopping at 1 x.
        QTest::qWait(FrameGestures::kWheelBurstMs + 100);
        for (int n = 0; n < 40; ++n)
            h.wheel(0, -120, Qt::ControlModifier);
        QCOMPARE(h.model().Slots[0].Zoom, kZoomNone);
        QCOMPARE(h.history().stack().count(), steps + 2);
        h.history().undo();
        QVERIFY(h.content() == zoomed);
    }

    // The picture menu: 拡大 and 縮小 in steps of about 10 % about the centre, 元の大きさ back to
    // just covering, each one step; offered only for a filled frame's picture, within limits.
    void menuZoomsAndLimits()
    {
        Harness h;
        h.arrange();
        SlotCommands &c = *h.window->slotCommands();
        h.window->frameGestures()->CurrentSlot = 0;
        c.PopupMenu1Popup();
        QVERIFY(c.popu_menu_zoom_in->isEnabled());
        QVERIFY(!c.popu_menu_zoom_out->isEnabled());
        QVERIFY(!c.popu_menu_zoom_one->isEnabled());
        const int steps = h.history().stack().count();
        c.popu_menu_zoom_in->trigger();
        QCOMPARE(h.model().Slots[0].Zoom, SteppedZoom(kZoomNone, SlotCommands::kMenuZoomNotches));
        QCOMPARE(h.model().Slots[0].CropX, kCropCentre); // about the centre
        QCOMPARE(h.history().stack().count(), steps + 1);
        for (int n = 0; n < 30; ++n)
            c.popu_menu_zoom_in->trigger();
        QCOMPARE(h.model().Slots[0].Zoom, kZoomMax);
        c.PopupMenu1Popup();
        QVERIFY(!c.popu_menu_zoom_in->isEnabled());
        QVERIFY(c.popu_menu_zoom_out->isEnabled());
        c.popu_menu_zoom_out->trigger();
        QVERIFY(h.model().Slots[0].Zoom < kZoomMax);
        const int before = h.history().stack().count();
        c.popu_menu_zoom_one->trigger();
        QCOMPARE(h.model().Slots[0].Zoom, kZoomNone);
        QCOMPARE(h.history().stack().count(), before + 1);
        h.history().undo();
        QVERIFY(h.model().Slots[0].Zoom > kZoomNone);

        // A frame that does not crop has nothing to zoom.
        c.popu_menu_fill->trigger();
        c.PopupMenu1Popup();
        QVERIFY(!c.popu_menu_zoom_in->isEnabled());
        QVERIFY(!h.wheel(0, 120, Qt::ControlModifier));
    }
};

QTEST_MAIN(TestIdPhotoCommands)
#include "tst_idphotocommands.moc"
