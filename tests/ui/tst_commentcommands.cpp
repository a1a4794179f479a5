// Comment editing on the page: the page context menu, add/edit/delete through the comment
// dialog, dragging a comment, the pointer over the page and the line-spacing setting.
#include "app/mainwindow.h"
#include "comments/commentcommands.h"
#include "comments/commentghost.h"
#include "interaction/screencursor.h"
#include "fixedworkarea.h"
#include "geometry/pagefont.h"
#include "page/pageview.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "slots/framewidget.h"

#include "windowharness.h"
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace milfolio;

namespace {

// Shows a real window, so that clicks, child lookup and global positions work as they do for a
// user.
struct Harness : WindowHarness {

    // grid and kara: whether the grid and the 24 empty frames stay shown.
    explicit Harness(bool grid = false, bool kara = true)
    {
        // The actions are toggles and both displays start switched on, so one trigger turns each
        // off.
        if (!grid)
            window->gridAction->trigger();
        if (!kara)
            window->emptyFramesAction->trigger();
        window->move(0, 0); // the context menu then fits the screen where it is asked to open
        window->show();
        // Positions on the screen are reliable once the window is exposed; the menu and dialog
        // positions are compared with mapToGlobal().
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    MainWindow &w() { return *window; }
    PageView *view() { return window->pageView(); }
    CommentCommands &comments() { return *window->comments(); }

    // Stores a used comment and redraws, so its box is the placed one.
    void addComment(int i, int anchor, QPoint at, const QString &text)
    {
        Comment &c = model().Comments[i];
        c.Anchor = anchor;
        c.Left = at.x();
        c.Top = at.y();
        c.Width = 0;
        c.Height = 0;
        c.Text = text;
        window->redrawPage();
    }
    // Meaningful after a redraw, since until then width and height are 0. QRect's right() and
    // bottom() are one less than left + width and top + height, which matters when an edge is
    // compared.
    QRect box(int i)
    {
        const Comment &c = model().Comments[i];
        return QRect(c.Left, c.Top, c.Width, c.Height);
    }
};

const QString kAb = QStringLiteral("ＡＢ");

// Answers a comment dialog with `text`, anchor radio `radio` and line break when it has CR LF.
std::function<bool(CommentDialogState &)> Answer(const QString &text, int radio)
{
    return [text, radio](CommentDialogState &s) {
        s.text = text;
        s.radio = radio;
        s.lineBreak = text.contains(QStringLiteral("\r\n"));
        return true;
    };
}

} // namespace

class TestCommentCommands : public QObject {
    Q_OBJECT
private slots:
    void menuItems()
    {
        Harness h;
        QStringList captions;
        for (QAction *a : h.comments().commentMenu->actions())
            captions << a->text();
        // Compares the whole list, so the order of the items and their access keys are fixed as
        // well as the words.
        QCOMPARE(captions, (QStringList{"コメント記入(&C)", "コメント修正(&E)", "コメント削除(&D)"}));
    }

    void contextMenuEnabling_data()
    {
        // "current" is the entry the commands would act on: the comment under the pointer, else
        // the first free entry, else -1. With comments 0 to 2 used, a click on empty page gives 3.
        QTest::addColumn<int>("used");
        QTest::addColumn<QPoint>("click");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("current");
        // Comment i is top-left anchored at (20 + 60 i, 30); the page margin above the frames.
        QTest::newRow("empty page, 3 comments") << 3 << QPoint(400, 40) << true << false << 3;
        // Twenty-four comments make rows of ten, ten and four, at y 30, 50 and 70. The last starts
        // at x = 20 + 60 * 3 = 200, so a click at (300, 75) lies to the right of the short third
        // row and finds neither a comment nor a free entry.
        QTest::newRow("empty page, full table") << 24 << QPoint(300, 75) << false << false << -1;
        QTest::newRow("on a comment") << 3 << QPoint(85, 35) << false << true << 1;
        // Comment 2 starts at x = 20 + 120 = 140, so this click is on its very first pixel: the
        // left and top edges belong to the box.
        QTest::newRow("on its top-left corner") << 3 << QPoint(140, 30) << false << true << 2;
    }

    void contextMenuEnabling()
    {
        QFETCH(int, used);
        QFETCH(QPoint, click);
        QFETCH(bool, add);
        QFETCH(bool, edit);
        QFETCH(int, current);
        Harness h;
        for (int i = 0; i < used; ++i)
            h.addComment(i, 3, QPoint(20 + 60 * (i % 10), 30 + 20 * (i / 10)), kAb);
        // The press alone opens the menu; no release is sent.
        QTest::mousePress(h.view(), Qt::RightButton, {}, click);
        CommentCommands &c = h.comments();
        QVERIFY(c.commentMenu->isVisible()); // opens even with every item disabled
        QCOMPARE(c.addCommentAction->isEnabled(), add);
        QCOMPARE(c.editCommentAction->isEnabled(), edit);
        QCOMPARE(c.deleteCommentAction->isEnabled(), edit);
        QCOMPARE(c.CurrentComment, current);
        QCOMPARE(c.PageClickPoint, click);
        // Holds because the harness moved the window to the screen's corner; a menu too near an
        // edge would be shifted to fit.
        QCOMPARE(c.commentMenu->pos(), h.view()->mapToGlobal(click));
        // The menu is a popup, and an open one would take the mouse and keyboard from whatever
        // follows.
        c.commentMenu->hide();
    }

    void addBottomCentre()
    {
        // Grid off, so the comment lands exactly on the clicked pixel. Empty frames are hidden
        // too, so a pixel in the box that is not white can come from the text.
        Harness h(false, false);
        QTest::mousePress(h.view(), Qt::RightButton, {}, QPoint(300, 400));
        h.comments().commentMenu->hide();
        // Queued before the trigger, since the dialog is answered while trigger() is still
        // running.
        h.dialogs.commentAnswers << Answer(kAb, CommentDialogState::BottomCentre);
        h.comments().addCommentAction->trigger();

        QCOMPARE(h.dialogs.log, QStringList{"comment: コメント記入"});
        const CommentDialogState &shown = h.dialogs.commentShown.at(0);
        // A new comment starts from an empty text, the top-left anchor and both boxes cleared,
        // whatever the answer then chooses.
        QCOMPARE(shown.text, QString());
        QCOMPARE(shown.radio, int(CommentDialogState::TopLeft));
        QVERIFY(!shown.paperCentre && !shown.lineBreak);
        QCOMPARE(shown.screenPos, h.view()->mapToGlobal(QPoint(300, 400)));

        // Placed by the redraw: its bottom centre is the clicked point.
        const Comment &e = h.model().Comments[0];
        QCOMPARE(e.Text, kAb);
        QCOMPARE(e.Anchor, 8);
        QCOMPARE(e.Width, TextExtent(h.model().pageQFont(), kAb).width());
        // Whole-number halving: a width of 25 would give 300 - 12 = 288. The same rounding has to
        // be used wherever a centre is computed, or a comment would creep by a pixel.
        QCOMPARE(e.Left, 300 - e.Width / 2);
        QCOMPARE(e.Top + e.Height, 400);
        // Looks for one pixel of ink instead of a fixed picture, as the glyphs differ between
        // fonts.
        bool ink = false;
        for (int x = e.Left; x < e.Left + e.Width; ++x)
            for (int y = e.Top; y < e.Top + e.Height; ++y)
                ink |= h.model().pageImage().pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(ink);
    }

    void addLandsOnGrid()
    {
        // The grid stays on, so the clicked point is moved to a grid position before the comment
        // is stored.
        Harness h(true, false);
        QTest::mousePress(h.view(), Qt::RightButton, {}, QPoint(301, 401));
        h.comments().commentMenu->hide();
        h.dialogs.commentAnswers << Answer(kAb, CommentDialogState::TopLeft);
        h.comments().addCommentAction->trigger();
        // 100.33 mm ties 98 and 103 mm (whole-mm distances), the lower wins; 135.0 mm -> 134 mm.
        QCOMPARE(h.box(0).topLeft(), QPoint(294, 402));
    }

    void addBlankMultiLineAddsNothing()
    {
        Harness h(false, false);
        h.addComment(0, 3, QPoint(20, 30), kAb);
        QTest::mousePress(h.view(), Qt::RightButton, {}, QPoint(300, 400));
        h.comments().commentMenu->hide();
        // Entry 0 is taken, so the click on empty page picked entry 1. That is the entry which
        // must still be unused at the end.
        QCOMPARE(h.comments().CurrentComment, 1);
        // Spaces, a tab and line breaks without any letter count as no text, although the string
        // is not empty.
        h.dialogs.commentAnswers << Answer(QStringLiteral(" \r\n\t\r\n "), CommentDialogState::TopLeft);
        h.comments().addCommentAction->trigger();
        QVERIFY(!h.model().Comments[1].used());
    }

    void cancelChangesNothing()
    {
        Harness h(false, false);
        h.addComment(0, 10, QPoint(20, 30), kAb);
        // A copy of the whole table, so a change to any field of any entry would show.
        const CommentTable before = h.model().Comments;
        // Created after addComment(), whose own redraw would otherwise be counted.
        QSignalSpy redraws(&h.model(), &PageModel::redrawn);
        QTest::mousePress(h.view(), Qt::RightButton, {}, h.box(0).center());
        h.comments().commentMenu->hide();
        h.comments().editCommentAction->trigger(); // no answer queued: cancelled
        QTest::mousePress(h.view(), Qt::RightButton, {}, QPoint(300, 400));
        h.comments().commentMenu->hide();
        h.comments().addCommentAction->trigger();
        QCOMPARE(h.dialogs.log, (QStringList{"comment: コメント修正", "comment: コメント記入"}));
        QCOMPARE(h.model().Comments, before);
        QCOMPARE(redraws.count(), 0);
    }

    // Comment 1 shrinks from six letters to two. Comment 0 is there so that the edited index is
    // not 0, which a forgotten index might hit by chance.
    void editKeepsCentre()
    {
        Harness h(false, false);
        h.addComment(0, 3, QPoint(20, 30), kAb);
        h.addComment(1, 8, QPoint(200, 100), QStringLiteral("ＡＢＣＤＥＦ"));
        const QRect old = h.box(1);
        QTest::mousePress(h.view(), Qt::RightButton, {}, old.center());
        h.comments().commentMenu->hide();
        h.dialogs.commentAnswers << Answer(kAb, CommentDialogState::BottomCentre);
        h.comments().editCommentAction->trigger();
        const CommentDialogState &shown = h.dialogs.commentShown.at(0);
        QCOMPARE(shown.caption, QStringLiteral("コメント修正"));
        QCOMPARE(shown.text, QStringLiteral("ＡＢＣＤＥＦ"));
        QCOMPARE(shown.radio, int(CommentDialogState::BottomCentre));
        QCOMPARE(h.model().Comments[1].Text, kAb);
        // A bottom-centre comment keeps its middle and its lower edge while the width changes.
        // With a width of 72 at left 164 the middle is 200; at a width of 24 the left must become
        // 188. The sum is written out because QRect::center() rounds differently for even widths.
        QCOMPARE(h.box(1).left() + h.box(1).width() / 2, old.left() + old.width() / 2);
        QCOMPARE(h.box(1).bottom(), old.bottom());
    }

    // Accepting an empty text works as a deletion: the later comments move down one entry and the
    // last used one becomes free.
    void editToEmptyDeletes()
    {
        Harness h(false, false);
        for (int i = 0; i < 3; ++i)
            h.addComment(i, 10, QPoint(20 + 80 * i, 60), QString::number(i) + kAb);
        // Copied by value, because entry 2 itself is emptied by the shift.
        const Comment third = h.model().Comments[2];
        QTest::mousePress(h.view(), Qt::RightButton, {}, h.box(1).center());
        h.comments().commentMenu->hide();
        QCOMPARE(h.comments().CurrentComment, 1);
        h.dialogs.commentAnswers << Answer(QString(), CommentDialogState::BottomLeft);
        h.comments().editCommentAction->trigger();
        // Anchor 10 is shown in the dialog as the bottom-left radio button.
        QCOMPARE(h.dialogs.commentShown.at(0).radio, int(CommentDialogState::BottomLeft));
        QCOMPARE(h.model().Comments[1], third);
        QVERIFY(!h.model().Comments[2].used());
    }

    void deleteShiftsLaterComments()
    {
        Harness h(false, false);
        for (int i = 0; i < 3; ++i)
            h.addComment(i, 3, QPoint(20 + 80 * i, 60), QString::number(i) + kAb);
        const Comment second = h.model().Comments[1];
        const Comment third = h.model().Comments[2];
        // The corner pixel is enough to select the comment for deletion.
        QTest::mousePress(h.view(), Qt::RightButton, {}, h.box(0).topLeft());
        h.comments().commentMenu->hide();
        h.comments().deleteCommentAction->trigger();
        QCOMPARE(h.model().Comments[0], second);
        QCOMPARE(h.model().Comments[1], third);
        // The entry left over at the end is reset completely, position and anchor included, and
        // not just emptied of text.
        QCOMPARE(h.model().Comments[2], Comment{});
        QVERIFY(h.dialogs.log.isEmpty()); // deleting asks nothing
    }

    // Follows one drag from press to release. Until the drop the table and the redraw signal stay
    // quiet; a ghost widget moves in place of the comment.
    void dragMovesComment()
    {
        Harness h; // grid off, empty frames shown
        h.addComment(0, 3, QPoint(100, 30), kAb);
        h.addComment(1, 3, QPoint(300, 30), kAb);
        const QRect box = h.box(0);
        const Comment other = h.model().Comments[1];
        CommentCommands &c = h.comments();
        QSignalSpy redraws(&h.model(), &PageModel::redrawn);

        // The distance from the box's corner to the pointer is kept for the whole drag, so the
        // comment does not jump to the pointer when grabbed.
        QTest::mousePress(h.view(), Qt::LeftButton, {}, box.topLeft() + QPoint(7, 3));
        QVERIFY(c.dragging());
        QCOMPARE(c.DragOffsetX, 7);
        QCOMPARE(c.DragOffsetY, 3);
        QCOMPARE(c.ghost->geometry(), box);
        // As a child of the page view the ghost uses the same coordinates as the comment boxes, so
        // its geometry can be compared with the box directly.
        QCOMPARE(c.ghost->parentWidget(), h.view());
        QCOMPARE(c.ghost->objectName(), QStringLiteral("commentGhost"));
        // The ghost: black border, red cross at the top-left anchor, the line inside.
        const QImage &g = c.ghost->image();
        QCOMPARE(g.size(), box.size());
        QCOMPARE(g.pixel(box.width() - 1, box.height() / 2), qRgb(0, 0, 0));
        QCOMPARE(g.pixel(box.width() / 2, box.height() - 1), qRgb(0, 0, 0));
        QCOMPARE(g.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(g.pixel(4, 0), qRgb(255, 0, 0));
        QCOMPARE(g.pixel(0, 4), qRgb(255, 0, 0));
        QCOMPARE(g.pixel(0, 5), qRgb(0, 0, 0)); // the arm leaves out its end pixel
        // Lifted off the page.
        for (int x = box.left(); x < box.left() + box.width(); ++x)
            QCOMPARE(h.model().pageImage().pixel(x, box.top() + box.height() / 2), qRgb(255, 255, 255));
        // The frames let the mouse through but are not greyed out.
        FrameWidget *frame0 = h.view()->frame(0);
        for (int i = 0; i < 24; ++i) {
            // The frames are children lying over the page and would otherwise catch the pointer,
            // and the ghost would stop at their edge. Disabling them would also let the mouse
            // through but would change how they look.
            QVERIFY(h.view()->frame(i)->testAttribute(Qt::WA_TransparentForMouseEvents));
            QVERIFY(h.view()->frame(i)->isEnabled());
        }
        // childAt() passes over widgets that are transparent for the mouse, so it tells where a
        // real pointer event would go.
        QVERIFY(h.view()->childAt(frame0->geometry().center()) != frame0);

        // The ghost follows the pointer, across a frame too.
        QTest::mouseMove(h.view(), frame0->geometry().center());
        // The ghost's corner is the pointer minus the grab offset.
        QCOMPARE(c.ghost->pos(), frame0->geometry().center() - QPoint(7, 3));
        QTest::mouseMove(h.view(), box.topLeft() + QPoint(37, 3));
        // Pointer at (37, 3) minus offset (7, 3) gives a shift of (30, 0).
        QCOMPARE(c.ghost->pos(), box.topLeft() + QPoint(30, 0));
        QCOMPARE(redraws.count(), 0);

        // A second button on another comment changes nothing about the drag.
        QTest::mousePress(h.view(), Qt::RightButton, Qt::NoModifier, h.box(1).center());
        QVERIFY(!c.commentMenu->isVisible());
        QVERIFY(c.dragging());
        QCOMPARE(c.CurrentComment, 0);

        QTest::mouseRelease(h.view(), Qt::LeftButton, {}, box.topLeft() + QPoint(37, 3));
        QVERIFY(!c.dragging());
        QVERIFY(!c.ghost->isVisible());
        // The drop stores the ghost's last shift, with no grid to round it, and redraws the page
        // once.
        QCOMPARE(h.box(0), box.translated(30, 0));
        QCOMPARE(h.model().Comments[1], other);
        QCOMPARE(redraws.count(), 1);
        // The frames must take the mouse again after the drop, or pictures could no longer be
        // clicked.
        QVERIFY(!frame0->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(h.view()->childAt(frame0->geometry().center()), frame0);
        // The drag is already over, so the late release of the second button neither moves comment
        // 1 nor redraws.
        QTest::mouseRelease(h.view(), Qt::RightButton, {}, h.box(1).center());
        QCOMPARE(redraws.count(), 1);
        QCOMPARE(h.model().Comments[1], other);
    }

    void secondButtonReleaseDropsGrabbedComment()
    {
        // The entry the press of the second button would have found is the unused entry 2;
        // the drop still lands on the grabbed comment, whichever button ends it.
        Harness h;
        h.addComment(0, 3, QPoint(100, 30), kAb);
        h.addComment(1, 10, QPoint(300, 60), kAb);
        const QRect box = h.box(1);
        QTest::mousePress(h.view(), Qt::LeftButton, {}, box.center());
        // Presses on empty page, where no comment lies, while entries 0 and 1 are in use.
        QTest::mousePress(h.view(), Qt::MiddleButton, {}, QPoint(500, 40));
        QTest::mouseMove(h.view(), box.center() + QPoint(-20, 10));
        QTest::mouseRelease(h.view(), Qt::MiddleButton, {}, box.center() + QPoint(-20, 10));
        QVERIFY(!h.comments().dragging());
        // The comment is anchored at its bottom left, so that corner is the one that must have
        // moved by exactly (-20, 10).
        QCOMPARE(h.box(1).bottomLeft(), box.bottomLeft() + QPoint(-20, 10));
        QVERIFY(!h.model().Comments[2].used());
        // Comparing with a fresh Comment also catches a stray position written into the unused
        // entry.
        QCOMPARE(h.model().Comments[2], Comment{});
    }

    void dragBottomCentreMark()
    {
        Harness h;
        // Four letters make the box wide enough for both arms of the cross to fit inside it.
        h.addComment(0, 8, QPoint(100, 60), kAb + kAb);
        const QRect box = h.box(0);
        QTest::mousePress(h.view(), Qt::LeftButton, {}, box.center());
        const QImage &g = h.comments().ghost->image();
        // The anchor point is the middle of the last pixel row, so the horizontal arm lies on the
        // black border.
        const int ax = box.width() / 2, ay = box.height() - 1;
        QCOMPARE(g.pixel(ax, ay), qRgb(255, 0, 0));
        // The arm runs from ax - 5 up to but not including ax + 5: -5 and +4 are red, and +5 shows
        // the border again.
        QCOMPARE(g.pixel(ax - 5, ay), qRgb(255, 0, 0));
        QCOMPARE(g.pixel(ax + 4, ay), qRgb(255, 0, 0));
        QCOMPARE(g.pixel(ax + 5, ay), qRgb(0, 0, 0));
        QCOMPARE(g.pixel(ax, ay - 5), qRgb(255, 0, 0));
        QTest::mouseRelease(h.view(), Qt::LeftButton, {}, box.center());
        // A press and release on the same spot must leave no rounding error behind from the centre
        // anchor.
        QCOMPARE(h.box(0), box); // dropped where it was
    }

    // The stored box belongs to the first line alone; the lines after it are placed from it and
    // cannot be grabbed themselves.
    void onlyDefiningLineIsGrabbed()
    {
        Harness h;
        h.addComment(0, 3, QPoint(100, 30), kAb + QStringLiteral("\r\n") + kAb);
        const QRect first = h.box(0);
        // A point 15 + height below the top is outside the first line's box, so no drag starts.
        QTest::mousePress(h.view(), Qt::LeftButton, {}, first.topLeft() + QPoint(2, 15 + first.height()));
        QVERIFY(!h.comments().dragging());
        QTest::mouseRelease(h.view(), Qt::LeftButton, {}, first.topLeft());
        QTest::mousePress(h.view(), Qt::LeftButton, {}, first.topLeft() + QPoint(2, 2));
        QVERIFY(h.comments().dragging());
        QTest::mouseRelease(h.view(), Qt::LeftButton, {}, first.topLeft() + QPoint(12, 42));
        // Grabbed at (2, 2) and released at (12, 42), the box moves by (10, 40).
        QCOMPARE(h.box(0).topLeft(), first.topLeft() + QPoint(10, 40));
    }

    void pageMoveClearsCursor()
    {
        Harness h;
        // Sets the resize cursor by hand, as if the pointer had just left a frame's edge. The next
        // move over the page must take the override away.
        ScreenCursor::set(Qt::SizeFDiagCursor);
        QTest::mouseMove(h.view(), QPoint(20, 20));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void lineSpacing_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("redraws");
        QTest::addColumn<int>("spacing");
        // The typed 9 is ignored, because the box was cancelled.
        QTest::newRow("cancel") << false << "9" << false << 0 << 5;
        QTest::newRow("unchanged") << true << "5" << false << 0 << 5;
        // The answer is compared as text with the value shown: "05" differs from "5" and causes a
        // redraw, though the number stays the same.
        QTest::newRow("05 redraws") << true << "05" << false << 1 << 5;
        QTest::newRow("7") << true << "7" << false << 1 << 7;
        QTest::newRow("1") << true << "1" << false << 1 << 1;
        QTest::newRow("empty") << true << "" << true << 0 << 5;
        QTest::newRow("letters") << true << "abc" << true << 0 << 5;
        // Plain decimal digits are accepted; a hexadecimal form, a fraction or an exponent is
        // refused even where it could be read as a number.
        QTest::newRow("$A") << true << "$A" << true << 0 << 5;
        QTest::newRow("2.5") << true << "2.5" << true << 0 << 5;
        QTest::newRow("1E1") << true << "1E1" << true << 0 << 5;
        QTest::newRow("0") << true << "0" << true << 0 << 5;
        QTest::newRow("negative") << true << "-4" << true << 0 << 5;
        // One more than the largest 32-bit signed integer, so it must be refused and not wrap to a
        // negative spacing.
        QTest::newRow("2147483648") << true << "2147483648" << true << 0 << 5;
    }

    void lineSpacing()
    {
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(int, redraws);
        QFETCH(int, spacing);
        Harness h;
        QSignalSpy spy(&h.model(), &PageModel::redrawn);
        h.dialogs.inputs << std::make_pair(ok, text);
        h.w().lineSpacingAction->trigger();
        // The log entry joins the title, the prompt and the value the box starts with. Comparing
        // the whole log also shows that a refusal is not followed by a second input box.
        QStringList expected{"input: 改行量（ｍｍ） / 改行量（ｍｍ）を入力して下さい。 / 5"};
        if (refused)
            expected << "confirm: 改行量には１以上の整数を入力して下さい。";
        QCOMPARE(h.dialogs.log, expected);
        QCOMPARE(spy.count(), redraws);
        QCOMPARE(h.model().LineSpacingMm, spacing);
    }

    void lineSpacingMovesLines()
    {
        Harness h;
        h.addComment(0, 3, QPoint(100, 30), QStringLiteral("a\r\nb"));
        h.dialogs.inputs << std::make_pair(true, QStringLiteral("2"));
        h.w().lineSpacingAction->trigger();
        // The next input box shows the new value.
        h.w().lineSpacingAction->trigger();
        QCOMPARE(h.dialogs.log.last(), QStringLiteral("input: 改行量（ｍｍ） / 改行量（ｍｍ）を入力して下さい。 / 2"));
        // A copy, because PlaceCommentLine() moves the comment it is given and the stored one has
        // to keep its place.
        Comment line1 = h.model().Comments[0];
        PlaceCommentLine(line1, 2, 1, h.model().placementContext());
        QCOMPARE(line1.Top, 30 + 6);
    }
};

QTEST_MAIN(TestCommentCommands)
#include "tst_commentcommands.moc"
