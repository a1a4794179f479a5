// A frame keeps its picture painted at its own size: moving it only blits that copy, while a
// new size or a new picture paints it again.
#include "app/mainwindow.h"
#include "fixedworkarea.h"
#include "page/pagemodel.h"
#include "page/pageview.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "slots/framewidget.h"

#include "fixtures.h"
#include "windowharness.h"
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

using namespace milfolio;

namespace {

// Shows the window at once, because the render counts compared below come from real painting. The
// result of the wait is kept in a field: a failed QVERIFY inside the constructor would only leave
// the constructor, so each test checks exposed itself.
struct Harness : WindowHarness {
    bool exposed = false;
    Harness()
    {
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
    }
    FrameWidget *frame(int i) { return window->pageView()->frame(i); }
    // Paints the page and its frames now, as the screen would after the change.
    void paint() { window->pageView()->repaint(); }

    // The local position is taken from where the frame is now, so a series of moves stays right
    // while the frame travels under the pointer. As in Qt's own events, a move names no button of
    // its own, and held buttons are passed separately.
    void mouse(QEvent::Type type, int i, QPoint page, Qt::MouseButtons buttons)
    {
        FrameWidget *f = frame(i);
        QMouseEvent event(type, QPointF(page - f->pos()), window->pageView()->mapToGlobal(QPointF(page)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(f, &event);
    }
};

} // namespace

class TestFrameCache : public QObject {
    Q_OBJECT
private slots:
    void paintsOnlyWhatChanged_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dw");
        QTest::addColumn<bool>("newPicture");
        QTest::addColumn<int>("renders");
        // The last column is the number of extra renders: a change of place costs none, and "move
        // and wider" costs one, not two.
        QTest::newRow("move") << 25 << 0 << false << 0;
        QTest::newRow("same place again") << 0 << 0 << false << 0;
        QTest::newRow("wider") << 0 << 30 << false << 1;
        QTest::newRow("move and wider") << 10 << 30 << false << 1;
        QTest::newRow("other picture, same frame") << 0 << 0 << true << 1;
    }
    void paintsOnlyWhatChanged()
    {
        QFETCH(int, dx);
        QFETCH(int, dw);
        QFETCH(bool, newPicture);
        QFETCH(int, renders);
        Harness h;
        QVERIFY(h.exposed);
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), -1).status, LoadOutcome::Loaded);
        h.window->redrawPage();
        h.paint();
        FrameWidget *f = h.frame(0);
        // The redraw and paint above have already filled the frame's copy, so its first painting
        // is part of before and is not counted against the row.
        const int before = f->renders();
        QVERIFY(before >= 1);
        // A copy, so it still holds the old geometry after setFrameGeometry.
        const SlotFrame g = h.model().Frames[0];
        if (newPicture)
            QCOMPARE(h.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        h.model().setFrameGeometry(0, g.Left + dx, g.Top, g.Width + dw, g.Height);
        h.paint();
        QCOMPARE(f->pos(), QPoint(g.Left + dx, g.Top));
        QCOMPARE(f->width(), g.Width + dw);
        QCOMPARE(f->renders() - before, renders);
    }

    // Dragging a picture across the page repaints neither the page image nor any picture
    // until the button is released.
    void dragRendersNothing()
    {
        Harness h;
        QVERIFY(h.exposed);
        for (const char *name : {"landscape600x400.jpg", "portrait400x600.jpg", "landscape600x400.jpg"})
            QCOMPARE(h.model().loadPictureIntoSlot(Fixture(name), -1).status, LoadOutcome::Loaded);
        h.window->redrawPage();
        h.paint();
        int redraws = 0;
        // Connected after the setup redraw, so only redraws caused by the drag are counted.
        connect(&h.model(), &PageModel::redrawn, this, [&redraws] { ++redraws; });
        // Sums over all slots, so that repainting a neighbour the picture passes over would show
        // up too.
        auto totalRenders = [&h] {
            int n = 0;
            for (int i = 0; i < kSlotCount; ++i)
                n += h.frame(i)->renders();
            return n;
        };
        const int before = totalRenders();
        const SlotFrame g = h.model().Frames[1];
        // The middle of the frame is clear of the sizing bands at its edges, so the press starts a
        // move.
        QPoint p(g.Left + g.Width / 2, g.Top + g.Height / 2);
        h.mouse(QEvent::MouseMove, 1, p, Qt::NoButton);
        h.mouse(QEvent::MouseButtonPress, 1, p, Qt::LeftButton);
        // Ten steps of (7, 5) add up to (70, 50). Painting after each step gives every position
        // its chance to cause a render.
        for (int step = 0; step < 10; ++step) {
            p += QPoint(7, 5);
            h.mouse(QEvent::MouseMove, 1, p, Qt::LeftButton);
            h.paint();
        }
        QCOMPARE(h.model().Frames[1].Left, g.Left + 70);
        QCOMPARE(h.frame(1)->pos(), QPoint(g.Left + 70, g.Top + 50));
        // Counted before the release, which redraws the page once.
        QCOMPARE(totalRenders(), before);
        QCOMPARE(redraws, 0);
        h.mouse(QEvent::MouseButtonRelease, 1, p, Qt::NoButton);
        QCOMPARE(redraws, 1);
    }
};

QTEST_MAIN(TestFrameCache)
#include "tst_framecache.moc"
