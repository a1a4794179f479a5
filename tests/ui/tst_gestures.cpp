// Pictures by mouse (move, resize, swap), the picture context menu and the erase commands.
#include "app/mainwindow.h"
#include "app/widgetdialogs.h"
#include "interaction/screencursor.h"
#include "fixedworkarea.h"
#include "page/pagerenderer.h"
#include "page/pageview.h"
#include "printsizes/printsizecommands.h"
#include "scripteddialogs.h"
#include "pictures/colourprofiles.h"
#include "pictures/filepictureloader.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/slotcommands.h"

#include "fixtures.h"
#include "windowharness.h"
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QColorSpace>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace milfolio;

// Lets a cursor shape travel in a QVariant, which QTest data columns and QFETCH need. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// A main window at 3 pixels per mm: in the 24-up arrangement frame i sits at column i % 4,
// row i / 4, 120 pixels wide, columns 135 and rows 120 page pixels apart from (54, 87).
struct Harness : WindowHarness {

    MainWindow &w() { return *window; }
    PageView *view() { return window->pageView(); }
    FrameGestures &gestures() { return *window->frameGestures(); }
    SlotCommands &commands() { return *window->slotCommands(); }
    FrameWidget *frame(int i) { return view()->frame(i); }
    // Reads the model, not the widget. Tests compare it with frame(i)->geometry() to see that both
    // moved together, and since it returns a value, a saved rectangle keeps the state from before
    // a gesture.
    QRect frameRect(int i)
    {
        const SlotFrame &f = model().Frames[i];
        return QRect(f.Left, f.Top, f.Width, f.Height);
    }

    // Sends a mouse event for the page point `page` to frame i, positioned as the window
    // system would: relative to where the frame is now, and in screen coordinates.
    void mouse(QEvent::Type type, int i, QPoint page, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        FrameWidget *f = frame(i);
        const QPointF local = page - f->pos();
        const QPointF global = view()->mapToGlobal(QPointF(page));
        // Qt reports the buttons held after the event: a press includes its own button, a release
        // no longer does. A move with a button is a drag, a move with Qt::NoButton is a hover.
        Qt::MouseButtons buttons = button;
        if (type == QEvent::MouseButtonRelease)
            buttons = Qt::NoButton;
        else if (type == QEvent::MouseMove && button == Qt::NoButton)
            buttons = Qt::NoButton;
        QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
        QApplication::sendEvent(f, &event);
    }

    // Presses on frame i at `from`, moves the pointer through `path` and releases at its end.
    void drag(int i, QPoint from, const QList<QPoint> &path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // No hover is sent first, so a test that needs the sizing cursor sends one itself. An
        // empty path gives a plain click: press and release at the same point.
        mouse(QEvent::MouseButtonPress, i, from, Qt::LeftButton, modifiers);
        for (const QPoint &p : path)
            mouse(QEvent::MouseMove, i, p, Qt::LeftButton, modifiers);
        mouse(QEvent::MouseButtonRelease, i, path.isEmpty() ? from : path.last(), Qt::LeftButton, modifiers);
    }

    // Free placement without grid or aspect: the redraw leaves frame geometry as it is.
    void freePlacement()
    {
        // The options are set directly, not through the menu actions, so the redraw at the end is
        // needed to bring the page in line with them.
        model().Options.arrangeTwentyFour = false;
        model().Options.arrangeSix = false;
        model().Options.grid = false;
        model().Options.followAspect = false;
        window->redrawPage();
    }
};

// Qt returns null when no override cursor is set. Reporting that as the arrow lets rows that
// expect the normal cursor use the same comparison as the others.
Qt::CursorShape OverrideShape()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

} // namespace

class TestGestures : public QObject {
    Q_OBJECT
private slots:
    // The override cursor belongs to the whole application, and this runs after every test row, so
    // a test that stops in the middle of a hover does not pass its cursor on to the next.
    void cleanup() { ScreenCursor::clear(); }

    void hoverShowsSizingCursor_data()
    {
        // Frame 0 is set to (100, 200), 200 x 100.
        QTest::addColumn<QPoint>("local");
        QTest::addColumn<int>("edges");
        QTest::addColumn<Qt::CursorShape>("shape");
        // The edges are a sum of bits: 1 top, 2 left, 4 right, 8 bottom. The top left corner is 1
        // + 2 = 3, the bottom right 8 + 4 = 12.
        QTest::newRow("top left") << QPoint(2, 2) << 3 << Qt::SizeFDiagCursor;
        QTest::newRow("top right") << QPoint(198, 2) << 5 << Qt::SizeBDiagCursor;
        QTest::newRow("bottom left") << QPoint(2, 98) << 10 << Qt::SizeBDiagCursor;
        QTest::newRow("bottom right") << QPoint(198, 98) << 12 << Qt::SizeFDiagCursor;
        // 5% of the width of 200 is 10, so this point lies exactly on the limit of the band and
        // still counts as the edge. The next row does the same at 190 on the right.
        QTest::newRow("left at 5%") << QPoint(10, 50) << 2 << Qt::SizeHorCursor;
        QTest::newRow("right at 95%") << QPoint(190, 50) << 4 << Qt::SizeHorCursor;
        QTest::newRow("bottom") << QPoint(100, 95) << 8 << Qt::SizeVerCursor;
        QTest::newRow("inside") << QPoint(100, 50) << 0 << Qt::ArrowCursor;
    }
    void hoverShowsSizingCursor()
    {
        QFETCH(QPoint, local);
        QFETCH(int, edges);
        QFETCH(Qt::CursorShape, shape);
        Harness h;
        h.model().setFrameGeometry(0, 100, 200, 200, 100);
        // Over another frame first: a sizing cursor there must give way to this one.
        h.mouse(QEvent::MouseMove, 5, h.frameRect(5).topLeft() + QPoint(1, 1), Qt::NoButton);
        QCOMPARE(OverrideShape(), Qt::SizeFDiagCursor);
        h.mouse(QEvent::MouseMove, 0, QPoint(100, 200) + local, Qt::NoButton);
        QCOMPARE(h.gestures().CurrentSlot, 0);
        QCOMPARE(h.gestures().HoverEdges, edges);
        QCOMPARE(OverrideShape(), shape);

        // Over the bare page: idle, the normal cursor.
        h.gestures().MouseMode = 2;
        // Sent to the view itself, not to a frame. MouseMode was set to 2, the value of a move,
        // just before, so that its return to 0 can be seen.
        QMouseEvent onPage(QEvent::MouseMove, QPointF(5, 5), h.view()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(h.view(), &onPage);
        QCOMPARE(h.gestures().MouseMode, 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void moveLeavesArrangement()
    {
        Harness h;
        QVERIFY(h.w().arrangeTwentyFourAction->isChecked());
        // Frame 5 is in column 1, row 1: 54 + 135 = 189 and 87 + 120 = 207.
        QCOMPARE(h.frameRect(5), QRect(189, 207, 120, 90));
        QSignalSpy redrawn(&h.model(), &PageModel::redrawn);

        h.mouse(QEvent::MouseButtonPress, 5, QPoint(250, 250));
        // 2 stands for a move, 1 for a swap with Shift and 0 for idle. The press alone already
        // brings the frame to the front of the stacking order.
        QCOMPARE(h.gestures().MouseMode, 2);
        QCOMPARE(h.model().stackingOrder().back(), 5);
        h.mouse(QEvent::MouseMove, 5, QPoint(262, 261));
        // The pointer has now gone (30, 45) from the press at (250, 250), which takes the frame
        // from (189, 207) to (219, 252). At 3 pixels per mm that is 10 mm and 15 mm, whole steps
        // of the grid.
        h.mouse(QEvent::MouseMove, 5, QPoint(280, 295));
        // The frame follows the pointer while the page waits for the release.
        QCOMPARE(h.frameRect(5), QRect(219, 252, 120, 90));
        QCOMPARE(h.frame(5)->geometry(), QRect(219, 252, 120, 90));
        QCOMPARE(redrawn.count(), 0);
        QVERIFY(h.w().arrangeTwentyFourAction->isChecked());

        h.mouse(QEvent::MouseButtonRelease, 5, QPoint(280, 295));
        // The release does the one redraw and takes the page out of its arrangement. Until then
        // the menu still shows the 24-up as checked.
        QCOMPARE(redrawn.count(), 1);
        QCOMPARE(h.gestures().MouseMode, 0);
        QVERIFY(!h.w().arrangeTwentyFourAction->isChecked());
        QVERIFY(!h.w().arrangeSixAction->isChecked());
        // Free placement: the frame stays where it was dropped (on the 5 mm grid already).
        QCOMPARE(h.frameRect(5), QRect(219, 252, 120, 90));
        // A neighbour that was not dragged keeps its arranged place: column 0, row 1.
        QCOMPARE(h.frameRect(4), QRect(54, 207, 120, 90));
    }

    void clickWithoutMovement()
    {
        Harness h;
        h.w().arrangeSixAction->trigger();
        QSignalSpy redrawn(&h.model(), &PageModel::redrawn);
        const QRect before = h.frameRect(3);
        // With an empty path this is a click. It raises the frame but must neither redraw the page
        // nor leave the arrangement.
        h.drag(3, before.center(), {});
        QCOMPARE(redrawn.count(), 0);
        QCOMPARE(h.model().stackingOrder().back(), 3);
        QVERIFY(h.w().arrangeSixAction->isChecked());
        QCOMPARE(h.frameRect(3), before);
        QCOMPARE(h.gestures().MouseMode, 0);
    }

    void resize_data()
    {
        // Frame 0 is at (54, 87), 120 x 90, in free placement without grid or aspect.
        QTest::addColumn<QPoint>("pressLocal");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<QRect>("result");
        // The dragged edge goes to the pointer itself; the small offset of the press is not kept.
        // Here the press is at y = 89 and the last move at 117, so the top becomes 117. The bottom
        // stays at 87 + 90 = 177, which leaves a height of 60.
        QTest::newRow("top keeps bottom") << QPoint(60, 2) << QList<QPoint>{{114, 97}, {114, 117}}
                                          << QRect(54, 117, 120, 60);
        QTest::newRow("left keeps right") << QPoint(3, 45) << QList<QPoint>{{40, 130}, {24, 132}}
                                          << QRect(24, 87, 150, 90);
        // Both edges follow the pointer: the width is 254 - 54 = 200 and the height 237 - 87 =
        // 150. Only the last point of the path counts for the result.
        QTest::newRow("bottom right corner") << QPoint(118, 88) << QList<QPoint>{{200, 200}, {254, 237}}
                                             << QRect(54, 87, 200, 150);
        QTest::newRow("right") << QPoint(116, 40) << QList<QPoint>{{150, 127}} << QRect(54, 87, 96, 90);
        // A frame never turns inside out: the size stops at 1 pixel and the opposite edge holds.
        // The bottom is at 177, so the top stops at 176; in the next row the right edge is at 174,
        // so the left stops at 173.
        QTest::newRow("top past bottom") << QPoint(60, 2) << QList<QPoint>{{114, 287}} << QRect(54, 176, 120, 1);
        QTest::newRow("left past right") << QPoint(2, 45) << QList<QPoint>{{300, 130}} << QRect(173, 87, 1, 90);
    }
    void resize()
    {
        QFETCH(QPoint, pressLocal);
        QFETCH(QList<QPoint>, path);
        QFETCH(QRect, result);
        Harness h;
        h.freePlacement();
        h.model().Options.arrangeSix = true; // a mark for the gesture to clear (no redraw in between)
        // The hover comes first, as with a real mouse. pressWithoutHoverSizesByItsOwnEdges covers
        // a press whose last hover was elsewhere.
        h.mouse(QEvent::MouseMove, 0, QPoint(54, 87) + pressLocal, Qt::NoButton);
        h.drag(0, QPoint(54, 87) + pressLocal, path);
        QCOMPARE(h.frameRect(0), result);
        // The widget must have followed the model, not just the numbers in it.
        QCOMPARE(h.frame(0)->geometry(), result);
        QVERIFY(!h.model().Options.arrangeSix);
        QVERIFY(!h.w().arrangeSixAction->isChecked());
        QCOMPARE(h.gestures().MouseMode, 0);
    }

    void pressWithoutHoverSizesByItsOwnEdges()
    {
        Harness h;
        h.freePlacement();
        // An earlier hover found the bottom-right corner of frame 0; the press on frame 1's
        // left band must size frame 1 from the left.
        h.mouse(QEvent::MouseMove, 0, QPoint(54 + 118, 87 + 88), Qt::NoButton);
        // Frame 1 spans x from 189 to 309, so the press at 190 is in its left band. With the left
        // edge at 175 and the right one held, the width is 309 - 175 = 134.
        h.drag(1, QPoint(190, 130), {{175, 130}});
        QCOMPARE(h.frameRect(1), QRect(175, 87, 134, 90));
    }

    void shiftDragSwapsPicturesAndTitles()
    {
        Harness h;
        h.model().Options.fitPortraits = false; // the arrangement's frames as placed, portraits unfitted
        const QString land = Fixture("landscape600x400.jpg");
        const QString port = Fixture("portrait400x600.jpg");
        h.model().loadPictureIntoSlot(land, 0);
        h.model().loadPictureIntoSlot(port, 1);
        // A title that differs from the file name shows that the text itself travels with the
        // picture. Slot 1 keeps the title it got from loading, which is its file name.
        h.model().Slots[0].Title = QStringLiteral("trip");
        h.w().redrawPage();
        const QRect home0 = h.frameRect(0);
        const QRect home1 = h.frameRect(1);
        QSignalSpy redrawn(&h.model(), &PageModel::redrawn);

        // Shift on the top-left corner band: a swap, not a resize.
        const QPoint grab = home0.topLeft() + QPoint(2, 2);
        // The hover announces a resize. The press with Shift then has to win over the edge that
        // was found, which MouseMode 1 confirms.
        h.mouse(QEvent::MouseMove, 0, grab, Qt::NoButton);
        QCOMPARE(OverrideShape(), Qt::SizeFDiagCursor);
        h.mouse(QEvent::MouseButtonPress, 0, grab, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(h.gestures().MouseMode, 1);
        h.mouse(QEvent::MouseMove, 0, QPoint(220, 120), Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(h.frameRect(0).size(), home0.size());
        // Unlike a resize, the frame keeps its offset to the pointer: grabbed 2 pixels in from the
        // corner, it lies at (220 - 2, 120 - 2).
        QCOMPARE(h.frameRect(0).topLeft(), QPoint(218, 118));
        QCOMPARE(redrawn.count(), 0);
        h.mouse(QEvent::MouseButtonRelease, 0, QPoint(220, 120), Qt::LeftButton, Qt::ShiftModifier);

        // The two slots trade file, title and aspect in a single redraw, made at the release.
        QCOMPARE(redrawn.count(), 1);
        QCOMPARE(h.model().Slots[0].FileName, port);
        QCOMPARE(h.model().Slots[0].Title, QStringLiteral("portrait400x600.jpg"));
        // The aspect is height divided by width, 600 / 400.
        QCOMPARE(h.model().Slots[0].Aspect, 1.5f);
        QCOMPARE(h.model().Slots[1].FileName, land);
        QCOMPARE(h.model().Slots[1].Title, QStringLiteral("trip"));
        // Frames keep their places; the arrangement stays checked.
        QVERIFY(h.w().arrangeTwentyFourAction->isChecked());
        // Only the corners are compared here, because the heights change with the pictures: 120
        // wide at aspect 1.5 gives the 180 checked below.
        QCOMPARE(h.frameRect(0).topLeft(), home0.topLeft());
        QCOMPARE(h.frameRect(1).topLeft(), home1.topLeft());
        QCOMPARE(h.frameRect(0).height(), 180); // the portrait's aspect at width 120
        QCOMPARE(h.gestures().MouseMode, 0);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void swapTargets_data()
    {
        // Frames 4 and 7 are put below the arranged rows, overlapping: 4 at (100, 790)
        // 100 x 60, 7 at (150, 800) 100 x 60. Slot 2 holds the picture and is dragged.
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("target");
        // Frame 4 ends at x = 100 + 100 = 200, and that edge still counts as inside it. Frame 7
        // holds the point as well, yet 4 is the target. The next row tests the bottom edge the
        // same way, at 790 + 60 = 850.
        QTest::newRow("on 4's right edge, inside 7") << QPoint(200, 820) << 4;
        QTest::newRow("on 4's bottom edge, inside 7") << QPoint(170, 850) << 4;
        QTest::newRow("only 7") << QPoint(230, 830) << 7;
        QTest::newRow("an empty frame in the grid") << QPoint(60, 100) << 0;
        // With -1 no slot receives anything, and the picture must remain in slot 2.
        QTest::newRow("no frame") << QPoint(300, 880) << -1;
    }
    void swapTargets()
    {
        QFETCH(QPoint, release);
        QFETCH(int, target);
        Harness h;
        const QString land = Fixture("landscape600x400.jpg");
        h.model().loadPictureIntoSlot(land, 2);
        h.w().redrawPage();
        const QRect home = h.frameRect(2);
        // Placed after the redraw, so that the arrangement does not set these two frames back. The
        // drag causes no redraw before its release, so the drop meets them here.
        h.model().setFrameGeometry(4, 100, 790, 100, 60);
        h.model().setFrameGeometry(7, 150, 800, 100, 60);

        // The way leads over (300, 500), which lies in frame 13 (column 1, row 3). Only the
        // release point may choose the target, so that slot has to stay empty.
        h.drag(2, home.center(), {QPoint(300, 500), release}, Qt::ShiftModifier);
        // Goes through every slot, not just the two involved, so a picture left in two places or
        // dropped in a wrong one is found.
        for (int i = 0; i < kSlotCount; ++i) {
            if (i == target) {
                QCOMPARE(h.model().Slots[i].FileName, land);
                QCOMPARE(h.model().Slots[i].Title, QStringLiteral("landscape600x400.jpg"));
            } else if (i == 2 && target < 0) {
                QCOMPARE(h.model().Slots[i].FileName, land);
            } else {
                QVERIFY2(h.model().Slots[i].FileName.isEmpty(), qPrintable(QString::number(i)));
                QVERIFY(h.model().Slots[i].Title.isEmpty());
            }
        }
        // Dropped anywhere, the arranged frame goes back to its place.
        QCOMPARE(h.frameRect(2).topLeft(), home.topLeft());
        QVERIFY(h.w().arrangeTwentyFourAction->isChecked());
    }

    void swapOntoHiddenFrame()
    {
        Harness h;
        const QString land = Fixture("landscape600x400.jpg");
        h.model().loadPictureIntoSlot(land, 0);
        // The six-up arrangement shows the first six frames only, but the hidden ones keep their
        // slots and their geometry.
        h.w().arrangeSixAction->trigger();
        QVERIFY(!h.frame(20)->isVisibleTo(h.view()));
        // Frame 20 is hidden in the six-up arrangement; put it where no shown frame lies.
        h.model().setFrameGeometry(20, 100, 800, 60, 45);
        // Giving it a geometry does not show the frame, so the drop below really lands on a hidden
        // one.
        QVERIFY(!h.frame(20)->isVisibleTo(h.view()));
        const QRect home = h.frameRect(0);
        h.drag(0, home.center(), {QPoint(130, 820)}, Qt::ShiftModifier);
        // The target is found by geometry, whether the frame is shown or not: (130, 820) is inside
        // the 60 x 45 frame at (100, 800).
        QCOMPARE(h.model().Slots[20].FileName, land);
        QVERIFY(h.model().Slots[0].FileName.isEmpty());
        QCOMPARE(h.frameRect(0).topLeft(), home.topLeft());
        QVERIFY(h.w().arrangeSixAction->isChecked());
    }

    void failingSwapEndsGesture_data()
    {
        QTest::addColumn<bool>("breakDragged");
        QTest::addColumn<bool>("remove");
        // The dragged picture is a.jpg in slot 0 and the target is b.jpg in slot 1. The second
        // column chooses between a missing file and one replaced by something that is not a
        // picture.
        QTest::newRow("target's file removed") << false << true;
        QTest::newRow("dragged file damaged") << true << false;
        QTest::newRow("dragged file removed") << true << true;
    }
    void failingSwapEndsGesture()
    {
        QFETCH(bool, breakDragged);
        QFETCH(bool, remove);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.jpg"));
        const QString b = dir.filePath(QStringLiteral("b.jpg"));
        // Working on copies in a temporary folder lets the test delete and damage files while the
        // shared fixtures stay as they are.
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), a));
        QVERIFY(QFile::copy(Fixture("portrait400x600.jpg"), b));
        Harness h;
        h.model().loadPictureIntoSlot(a, 0);
        h.model().loadPictureIntoSlot(b, 1);
        h.w().redrawPage();
        h.freePlacement();
        const QRect home = h.frameRect(0);
        const QString broken = breakDragged ? a : b;
        // The file is broken only after both pictures were loaded, so the error can come from
        // nowhere but the swap. The removal is also needed for the damaged case, because
        // QFile::copy does not overwrite an existing file.
        QVERIFY(QFile::remove(broken));
        if (!remove)
            QVERIFY(QFile::copy(Fixture("garbage.jpg"), broken));

        // Grabbing at the corner puts a sizing cursor on the screen first, so the check after the
        // failure shows that it was taken away.
        const QPoint grab = home.topLeft() + QPoint(2, 2);
        h.mouse(QEvent::MouseMove, 0, grab, Qt::NoButton);
        QVERIFY(QGuiApplication::overrideCursor());
        h.drag(0, grab, {h.frameRect(1).center()}, Qt::ShiftModifier);

        // One failure gives exactly one message, even though two slots are involved.
        QCOMPARE(h.dialogs.log.size(), 1);
        QVERIFY(h.dialogs.log.first().startsWith(QStringLiteral("error: ")));
        QCOMPARE(h.gestures().MouseMode, 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Nothing was exchanged and the dragged frame is back home.
        QCOMPARE(h.model().Slots[0].FileName, a);
        QCOMPARE(h.model().Slots[0].Title, QStringLiteral("a.jpg"));
        // The loaded pictures are checked along with the names: a swap that stopped halfway could
        // leave one slot's name beside the other's picture.
        QCOMPARE(h.model().Pictures[0].fullSize, QSize(600, 400));
        QCOMPARE(h.model().Slots[1].FileName, b);
        QCOMPARE(h.model().Pictures[1].fullSize, QSize(400, 600));
        QCOMPARE(h.frameRect(0), home);
        QCOMPARE(h.frame(0)->geometry(), home);
        // The next gesture works as usual.
        h.drag(0, home.center(), {home.center() + QPoint(15, 15)});
        QCOMPARE(h.frameRect(0).topLeft(), home.topLeft() + QPoint(15, 15));
    }

    void rightButtonStartsNothing()
    {
        Harness h;
        QSignalSpy redrawn(&h.model(), &PageModel::redrawn);
        const QRect before = h.frameRect(3);
        const QPoint corner = before.topLeft() + QPoint(1, 1);
        h.mouse(QEvent::MouseMove, 3, corner, Qt::NoButton);
        QVERIFY(QGuiApplication::overrideCursor());
        // A press with the right button records the pointer in screen coordinates but leaves
        // MouseMode at 0.
        h.mouse(QEvent::MouseButtonPress, 3, corner, Qt::RightButton);
        QCOMPARE(h.gestures().MouseMode, 0);
        QCOMPARE(h.gestures().DownCursorPos, h.view()->mapToGlobal(corner));
        // Released 30 pixels away, so a move started by mistake would show in the frame's
        // position.
        h.mouse(QEvent::MouseButtonRelease, 3, corner + QPoint(30, 30), Qt::RightButton);
        QCOMPARE(h.gestures().MouseMode, 0);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(h.frameRect(3), before);
        QCOMPARE(redrawn.count(), 0);
        QVERIFY(h.w().arrangeTwentyFourAction->isChecked());
    }

    void contextMenuStates_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("titles");
        QTest::addColumn<bool>("eras");
        QTest::addColumn<bool>("titl");
        QTest::addColumn<bool>("prop");
        // The last three columns are the expected states of erase, title and properties. Editing
        // the title needs both a picture and titles being shown; the other two need only the
        // picture.
        QTest::newRow("empty frame") << false << true << false << false << false;
        QTest::newRow("picture") << true << true << true << true << true;
        QTest::newRow("picture, titles off") << true << false << true << false << true;
    }
    void contextMenuStates()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, titles);
        QFETCH(bool, eras);
        QFETCH(bool, titl);
        QFETCH(bool, prop);
        Harness h;
        if (loaded)
            h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 6);
        if (!titles)
            h.w().titlesAction->trigger();
        h.w().redrawPage();
        SlotCommands &c = h.commands();
        // Separators are written as "-", so one comparison covers the captions, their order and
        // their grouping.
        QStringList captions;
        for (QAction *a : c.pictureMenu->actions())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(captions, (QStringList{"消去(&E)", "-", "タイトル修正(&T)", "-", "プロパティ(&R)", "-", "枠いっぱいに表示(&F)",
                                        "右に90°回転(&M)", "左に90°回転(&L)", "この写真で埋める(&U)...", "印刷サイズ(&S)", "-", "拡大(&I)",
                                        "縮小(&O)", "元の大きさ(&N)", "-", "頭頂とあごを指定(&H)", "規定に合わせる(&J)"}));

        // Right click near the corner, where hovering showed a sizing cursor.
        h.mouse(QEvent::MouseMove, 6, h.frameRect(6).topLeft() + QPoint(2, 2), Qt::NoButton);
        QVERIFY(QGuiApplication::overrideCursor());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), h.frame(6)->mapToGlobal(QPoint(2, 2)));
        // This returns while the menu is still open, which is why its state can be read below.
        // Opening it also makes frame 6 the current slot, the one its commands act on.
        QApplication::sendEvent(h.frame(6), &event);
        QVERIFY(c.pictureMenu->isVisible());
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(h.gestures().CurrentSlot, 6);
        QCOMPARE(c.eraseAction->isEnabled(), eras);
        QCOMPARE(c.titleAction->isEnabled(), titl);
        QCOMPARE(c.propertiesAction->isEnabled(), prop);
        // A print size is a picture's.
        QCOMPARE(h.w().printSizeCommands()->printSizeMenu->menuAction()->isEnabled(), loaded);
        // Turning and filling with copies need a picture; filling the frame is the frame's own.
        QCOMPARE(c.turnRightAction->isEnabled(), loaded);
        QCOMPARE(c.turnLeftAction->isEnabled(), loaded);
        QCOMPARE(c.fillWithPictureAction->isEnabled(), loaded);
        QVERIFY(c.fillFrameAction->isEnabled());
        QVERIFY(!c.fillFrameAction->isChecked());
        // An open popup holds the mouse and keyboard, so it is closed before the window is
        // destroyed.
        c.pictureMenu->hide();
    }

    void eraseOnePicture()
    {
        Harness h;
        h.model().Options.fitPortraits = false; // the arrangement's frames as placed, portraits unfitted
        h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0);
        h.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 1);
        h.w().redrawPage();
        const QRect frame1 = h.frameRect(1);
        // The hover makes frame 1 the current slot. The erase action takes no frame of its own and
        // works on that one.
        h.mouse(QEvent::MouseMove, 1, frame1.center(), Qt::NoButton);
        h.commands().eraseAction->trigger();
        QVERIFY(h.model().Slots[1].FileName.isEmpty());
        QVERIFY(h.model().Slots[1].Title.isEmpty());
        // An empty slot goes back to the default aspect: at a width of 120 the height drops from
        // the portrait's 180 to 90.
        QCOMPARE(h.model().Slots[1].Aspect, DefaultAspect);
        QCOMPARE(h.frameRect(1).topLeft(), frame1.topLeft());
        QCOMPARE(h.frameRect(1).height(), 90); // redrawn at the empty frame's aspect
        QVERIFY(!h.model().Slots[0].FileName.isEmpty());
    }

    void editTitle_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("redraws");
        QTest::newRow("new text") << true << "旅行" << "旅行" << 1;
        // An empty answer given with OK is a real title and is stored. The cancelled row also
        // returns a text, "x", which must be ignored.
        QTest::newRow("empty text") << true << "" << "" << 1;
        QTest::newRow("unchanged") << true << "landscape600x400.jpg" << "landscape600x400.jpg" << 0;
        QTest::newRow("cancelled") << false << "x" << "landscape600x400.jpg" << 0;
    }
    void editTitle()
    {
        QFETCH(bool, ok);
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(int, redraws);
        Harness h;
        h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 2);
        h.w().redrawPage();
        h.mouse(QEvent::MouseMove, 2, h.frameRect(2).center(), Qt::NoButton);
        // The answer has to be waiting before the action is triggered, because the scripted dialog
        // uses it during that call.
        h.dialogs.inputs.append({ok, typed});
        QSignalSpy redrawn(&h.model(), &PageModel::redrawn);
        h.commands().titleAction->trigger();
        // Besides the wording, the log shows that the stored title is offered as the starting
        // text.
        QCOMPARE(h.dialogs.log,
                 QStringList{QStringLiteral("input: タイトル修正 / 新しいタイトルを入力して下さい。 / landscape600x400.jpg")});
        QCOMPARE(h.model().Slots[2].Title, title);
        QCOMPARE(redrawn.count(), redraws);
    }

    // Through the real input query: its limit is on typing; a stored title longer than that
    // comes back unchanged on OK, and only a changed title redraws the page.
    void editLongTitleInTheInputQuery_data()
    {
        QTest::addColumn<int>("length");     // of the stored title
        QTest::addColumn<int>("backspaces"); // pressed at its end
        QTest::addColumn<int>("typed");      // characters typed after that
        QTest::addColumn<int>("result");     // length of the title afterwards
        QTest::addColumn<int>("redraws");
        // The limit is 255 characters. A title already above it can be kept or shortened, but
        // typing adds nothing to it.
        QTest::newRow("long title, OK at once") << 300 << 0 << 0 << 300 << 0;
        QTest::newRow("long title, typing refused") << 300 << 0 << 5 << 300 << 0;
        QTest::newRow("long title shortened") << 300 << 1 << 0 << 299 << 1;
        // 300 - 60 leaves 240 characters, so only 15 of the 30 typed ones fit before 255 is
        // reached.
        QTest::newRow("shortened below the limit, typing stops there") << 300 << 60 << 30 << 255 << 1;
        QTest::newRow("short title, typing stops at 255") << 10 << 0 << 260 << 255 << 1;
        QTest::newRow("short title, OK at once") << 10 << 0 << 0 << 10 << 0;
    }
    void editLongTitleInTheInputQuery()
    {
        QFETCH(int, length);
        QFETCH(int, backspaces);
        QFETCH(int, typed);
        QFETCH(int, result);
        QFETCH(int, redraws);
        // Uses the real dialogs instead of the scripted ones of the Harness. The three helpers are
        // declared before the window, so they are destroyed after it.
        WidgetDialogs dialogs;
        FixedWorkArea area(QRect(0, 0, 1280, 1040));
        FilePictureLoader loader;
        MainWindow w(dialogs, area, loader);
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        const QString stored(length, QChar(0x5199)); // 写
        w.model().Slots[0].Title = stored;
        w.redrawPage();
        // Set by hand, since this window is never shown and no mouse passes over a frame.
        w.frameGestures()->CurrentSlot = 0;
        bool answered = false;
        QString shown;
        // The input query is modal and holds up the trigger call below until it is answered. This
        // function is therefore queued beforehand and runs inside the query's own event loop.
        QMetaObject::invokeMethod(
            &w,
            [&] {
                QWidget *modal = QApplication::activeModalWidget();
                auto *query = qobject_cast<QInputDialog *>(modal);
                auto *edit = query ? query->findChild<QLineEdit *>() : nullptr;
                // If something other than the expected query is open, it is closed so that the
                // trigger call can return. answered then stays false and the test fails instead of
                // hanging.
                if (!edit) {
                    if (modal)
                        modal->close();
                    return;
                }
                shown = edit->text();
                // End puts the cursor behind the text and drops any selection. Otherwise the first
                // key could replace the whole title instead of changing its end.
                QTest::keyClick(edit, Qt::Key_End);
                for (int i = 0; i < backspaces; ++i)
                    QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, QString(typed, QLatin1Char('x')));
                answered = true;
                query->accept();
            },
            Qt::QueuedConnection);
        QSignalSpy redrawn(&w.model(), &PageModel::redrawn);
        w.slotCommands()->titleAction->trigger();
        QVERIFY(answered);
        // The query shows all 300 characters although its limit is 255: nothing is cut off when it
        // opens.
        QCOMPARE(shown, stored);
        const QString title = w.model().Slots[0].Title;
        QCOMPARE(title.size(), result);
        // The untouched start of the stored title must survive, and everything after it must be
        // typed characters. For the row with 60 backspaces that is 240 old characters and 255 -
        // 240 = 15 times "x".
        QVERIFY(title.startsWith(stored.left(qMin(length - backspaces, result))));
        QCOMPARE(title.count(QLatin1Char('x')), qMax(0, result - (length - backspaces)));
        QCOMPARE(redrawn.count(), redraws);
    }

    void properties()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.jpg"));
        // A copy in a folder of its own, because the test deletes the file later and compares the
        // folder shown with dir.path().
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), a));
        Harness h;
        h.model().loadPictureIntoSlot(a, 0);
        h.w().redrawPage();
        h.mouse(QEvent::MouseMove, 0, h.frameRect(0).center(), Qt::NoButton);
        h.commands().propertiesAction->trigger();
        // The size is read from the file itself, so the expected text does not depend on how large
        // the fixture is.
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("properties: a.jpg / %1 / %2 / 600x400")
                                                .arg(dir.path())
                                                .arg(QFileInfo(a).size())});
        QCOMPARE(h.dialogs.shownColourSpace, QStringLiteral("sRGB"));
        // A file gone since it was placed: nothing is shown.
        h.dialogs.log.clear();
        // The picture is still in its slot and the command still runs; only the file behind it is
        // missing.
        QVERIFY(QFile::remove(a));
        h.commands().propertiesAction->trigger();
        QVERIFY(h.dialogs.log.isEmpty());
        // A picture in another colour space names it.
        const QString p3 = dir.filePath(QStringLiteral("p3.png"));
        QImage wide(60, 40, QImage::Format_RGB32);
        wide.fill(QColor(200, 40, 50));
        // Setting the colour space only labels the pixels and does not convert them. PNG stores
        // the profile in the file, so it is there again when the picture is loaded.
        wide.setColorSpace(QColorSpace::fromIccProfile(ProfileFromNclx(12, 13))); // Display P3
        QVERIFY(wide.save(p3));
        h.model().loadPictureIntoSlot(p3, 1);
        h.w().redrawPage();
        h.mouse(QEvent::MouseMove, 1, h.frameRect(1).center(), Qt::NoButton);
        h.commands().propertiesAction->trigger();
        QVERIFY2(h.dialogs.log.last().startsWith(QStringLiteral("properties: p3.png")), qPrintable(h.dialogs.log.last()));
        QCOMPARE(h.dialogs.shownColourSpace, QStringLiteral("Display P3"));
    }

    void eraseAll_data()
    {
        // The number is also the index into the items array in the test, so both must keep the
        // same order.
        QTest::addColumn<int>("item"); // 0 pictures, 1 comments, 2 both
        QTest::addColumn<bool>("picturesGone");
        QTest::addColumn<bool>("commentsGone");
        QTest::newRow("画像") << 0 << true << false;
        QTest::newRow("コメント") << 1 << false << true;
        QTest::newRow("全て") << 2 << true << true;
    }
    void eraseAll()
    {
        QFETCH(int, item);
        QFETCH(bool, picturesGone);
        QFETCH(bool, commentsGone);
        Harness h;
        h.model().Options.fitPortraits = false; // the arrangement's frames as placed, portraits unfitted
        h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0);
        // Slot 23 is the last one. Together with slot 0 it shows that the command reaches both
        // ends of the range.
        h.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 23);
        h.model().Comments[0].Text = QStringLiteral("one");
        // The anchor is a setting of the comment, not its text, and must survive when the comments
        // are erased.
        h.model().Comments[0].Anchor = AnchorTop | AnchorLeft;
        h.model().Comments[1].Text = QStringLiteral("two\r\nlines");
        h.w().redrawPage();
        const QRect frame23 = h.frameRect(23);
        QSignalSpy redrawn(&h.model(), &PageModel::redrawn);
        QAction *items[] = {h.w().erasePicturesAction, h.w().eraseCommentsAction, h.w().eraseAllAction};
        items[item]->trigger();
        // Erasing both kinds still redraws the page once, not once for each.
        QCOMPARE(redrawn.count(), 1);
        for (int i : {0, 23}) {
            QCOMPARE(h.model().Slots[i].FileName.isEmpty(), picturesGone);
            QCOMPARE(h.model().Slots[i].Title.isEmpty(), picturesGone);
        }
        // Erased slots return to the default aspect. When only the comments go, the portrait keeps
        // its 600 / 400 = 1.5.
        QCOMPARE(h.model().Slots[23].Aspect, picturesGone ? DefaultAspect : 1.5f);
        QCOMPARE(h.frameRect(23).topLeft(), frame23.topLeft());
        QCOMPARE(h.model().Comments[0].Text.isEmpty(), commentsGone);
        QCOMPARE(h.model().Comments[1].Text.isEmpty(), commentsGone);
        QCOMPARE(h.model().Comments[0].Anchor, AnchorTop | AnchorLeft);
    }

    void emptyFramesStayBelowPicturesAndTitles()
    {
        // Six large photos; a small move takes the page to free placement, where the 18 other
        // frames show as numbered empty frames at their 24-up places, across the photos.
        Harness h;
        for (int i = 0; i < 6; ++i)
            QCOMPARE(h.model().loadPictureIntoSlot(Fixture(QStringLiteral("landscape600x400.jpg")), i).status, LoadOutcome::Loaded);
        h.w().arrangeSixAction->trigger();
        const QPoint grab = h.frameRect(0).center();
        // A shift of 8 pixels each way is enough to count as a move and to take the page out of
        // the six-up arrangement.
        h.drag(0, grab, {grab + QPoint(4, 4), grab + QPoint(8, 8)});
        QVERIFY(!h.w().arrangeSixAction->isChecked());
        // The test depends on this setting: with empty frames switched off, nothing could cover
        // the photos.
        QVERIFY(h.w().emptyFramesAction->isChecked());

        // What shows at every few pixels of the photos and of their titles.
        const auto checkPictures = [&h] {
            QWidget *const page = h.view();
            for (int i = 0; i < 6; ++i) {
                const QRect picture = h.frameRect(i);
                const QRect title = TitleRect(h.model(), i);
                QVERIFY(!title.isEmpty());
                // Scans from the top of the photo to the bottom of its title. Points in neither
                // rectangle are skipped.
                for (int y = picture.top(); y <= title.bottom(); y += 3) {
                    for (int x = picture.left(); x <= picture.right(); x += 3) {
                        // childAt returns the topmost child at a point. Over a photo that must be
                        // its own frame. Titles are painted on the page itself, so there the
                        // answer must be null; any frame found would be covering the title.
                        const QPoint p(x, y);
                        if (picture.contains(p))
                            QVERIFY2(page->childAt(p) == h.frame(i), qPrintable(QStringLiteral("picture %1 at %2,%3").arg(i).arg(x).arg(y)));
                        else if (title.contains(p))
                            QVERIFY2(page->childAt(p) == nullptr, qPrintable(QStringLiteral("title %1 at %2,%3").arg(i).arg(x).arg(y)));
                    }
                }
            }
        };
        checkPictures();
        // The empty frames are still shown, where they cover neither.
        int shown = 0;
        QPoint onEmpty;
        int emptySlot = -1;
        // Counts the empty frames still shown and, down the middle of each, looks for a point
        // where the frame lies on top. The first such point is kept for the click below.
        for (int i = 6; i < kSlotCount; ++i) {
            if (h.frame(i)->isHidden())
                continue;
            ++shown;
            for (int y = 0; y < h.frame(i)->height() && emptySlot < 0; y += 2) {
                const QPoint p = h.frame(i)->pos() + QPoint(h.frame(i)->width() / 2, y);
                if (h.view()->childAt(p) == h.frame(i)) {
                    onEmpty = p;
                    emptySlot = i;
                }
            }
        }
        QVERIFY(shown >= 6);
        QVERIFY(emptySlot >= 0);
        // A click on an empty frame brings it to the front of the empty frames only.
        h.drag(emptySlot, onEmpty, {});
        // The last entry of the stacking order is the front. The clicked frame is now there in the
        // model, yet the photos and titles must still lie above it, as checkPictures confirms
        // again.
        QCOMPARE(h.model().stackingOrder().back(), emptySlot);
        QCOMPARE(h.view()->childAt(onEmpty), h.frame(emptySlot));
        checkPictures();

        // An empty frame partly beneath a photo takes a picture: it comes to the front whole.
        int covered = -1;
        // Takes the first shown empty frame whose rectangle crosses one of the six photos.
        for (int i = 6; i < kSlotCount && covered < 0; ++i) {
            for (int p = 0; p < 6; ++p) {
                if (!h.frame(i)->isHidden() && h.frameRect(i).intersects(h.frameRect(p)))
                    covered = i;
            }
        }
        QVERIFY(covered >= 0);
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture(QStringLiteral("portrait400x600.jpg")), covered).status, LoadOutcome::Loaded);
        // Read after the load, so that a change of the frame's size with its new picture is
        // included.
        const QRect whole = h.frameRect(covered);
        // With a picture in it, the frame no longer belongs to the empty ones and must be on top
        // over its whole area, also where a photo covered it before.
        for (int y = whole.top(); y <= whole.bottom(); y += 3) {
            for (int x = whole.left(); x <= whole.right(); x += 3)
                QVERIFY2(h.view()->childAt(QPoint(x, y)) == h.frame(covered), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }

    void stripExtensions()
    {
        Harness h;
        // Fills the slots directly. No such files exist, and none are needed, because the command
        // works on the names alone.
        auto set = [&](int i, const char *file, const char *title) {
            h.model().Slots[i].FileName = QString::fromUtf8(file);
            h.model().Slots[i].Title = QString::fromUtf8(title);
        };
        set(0, "/photo/IMG_0001.JPG", "IMG_0001.JPG");
        set(1, "/photo/a.b.jpg", "a.b.jpg");
        set(2, "/photo/IMG_0002.JPG", "trip");
        set(3, "/photo/scan", "scan");
        set(4, "", "orphan.jpg");
        // Only a title equal to its file's name loses its extension, and only the last part:
        // a.b.jpg becomes a.b. The title "trip" was typed by the user, "scan" has no extension,
        // and the slot without a file keeps its title.
        const QStringList expected{"IMG_0001", "a.b", "trip", "scan", "orphan.jpg"};
        // The second round shows that repeating the command changes nothing: "a.b" no longer
        // equals the file name a.b.jpg, so it is not cut down to "a". The page is redrawn once
        // each time all the same.
        for (int round = 0; round < 2; ++round) {
            QSignalSpy redrawn(&h.model(), &PageModel::redrawn);
            h.w().eraseExtensionsAction->trigger();
            QCOMPARE(redrawn.count(), 1);
            for (int i = 0; i < expected.size(); ++i)
                QCOMPARE(h.model().Slots[i].Title, expected.at(i));
        }
    }
};

QTEST_MAIN(TestGestures)
#include "tst_gestures.moc"
