// Undo and redo of every kind of step in the window, the unsaved-changes mark and question.
#include "comments/commentcommands.h"
#include "fixtures.h"
#include "layoutfile/layoutcommands.h"
#include "page/pageview.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"
#include "windowharness.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace milfolio;

namespace {

const QString kQuestion = QStringLiteral("yesnocancel: レイアウトが変更されています。保存しますか？");

// A window at 3 pixels per mm holding two pictures (slot 0 landscape, slot 1 portrait) in the
// 24-up arrangement and one comment, saved with its contents.
struct Harness : WindowHarness {
    // Each Harness has a directory of its own, so a file saved in one case is never met in the
    // next. As a member of the derived struct it is removed before the window in the base is
    // destroyed.
    QTemporaryDir dir;

    // Leaves two steps on the history, the drop and the comment, and saves nothing itself. Tests
    // count on both facts: undoAllAndRedoAll expects a count of 2, and noStepWithoutAChange
    // expects the page to start out modified.
    Harness()
    {
        window->show(); // a comment is dragged by a ghost that must be shown
        // Both files go in one drop so that they make one step; their order decides the slots, and
        // the landscape picture must stay first for slot 1 to be the portrait one.
        window->handleDroppedFiles({Fixture(QStringLiteral("landscape600x400.jpg")),
                                    Fixture(QStringLiteral("portrait400x600.jpg"))});
        addComment(QPoint(100, 850), QStringLiteral("メモ"));
    }
    MainWindow &w() { return *window; }
    QString path() const { return dir.path() + QStringLiteral("/page.ini"); }

    // The save command as the menu runs it, with contents, always into the same file; the bytes written.
    QByteArray save(const QString &file = {})
    {
        const QString to = file.isEmpty() ? path() : file;
        // Answers are queued before the trigger because the dialogs take them while the command
        // runs. Whatever is left over is cleared afterwards, otherwise the next command of a test
        // would find an answer meant for this one.
        dialogs.answers = {true, true}; // contents, then overwrite
        dialogs.files = {to};
        w().saveLayoutAction->trigger();
        dialogs.answers.clear();
        dialogs.files.clear();
        QFile f(to);
        // A file that cannot be opened gives an empty array, which everyStepUndoesAndRedoes rules
        // out for its first save before comparing anything with it.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Sends one mouse event to frame i, with the point given in page coordinates. It is made local
    // by subtracting the frame's position, read anew for each event, so a frame that has moved
    // during a drag still gets the right point.
    void frameMouse(QEvent::Type type, int i, QPoint page, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        FrameWidget *f = window->pageView()->frame(i);
        // Qt keeps the button that caused an event apart from the buttons held after it: a move is
        // caused by none while the left one is held, and a release is caused by the left one and
        // holds none.
        QMouseEvent event(type, QPointF(page - f->pos()), window->pageView()->mapToGlobal(QPointF(page)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, mods);
        QApplication::sendEvent(f, &event);
    }
    // A whole drag with a single move from start to end. With from equal to to it is a plain
    // click, which noStepWithoutAChange uses.
    void dragFrame(int i, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        frameMouse(QEvent::MouseMove, i, from, mods);
        frameMouse(QEvent::MouseButtonPress, i, from, mods);
        frameMouse(QEvent::MouseMove, i, to, mods);
        frameMouse(QEvent::MouseButtonRelease, i, to, mods);
    }
    // The middle of frame i in page pixels, rounded down: Left 10 and Width 5 give 12. It reads
    // the model as it is now, so after a drag the same call gives another point.
    QPoint centre(int i) const
    {
        const SlotFrame &f = window->model().Frames[i];
        return QPoint(f.Left + f.Width / 2, f.Top + f.Height / 2);
    }

    // Works like frameMouse, but on the page itself, where comments are picked up. The button
    // given also counts as held, except on release; a move sent with Qt::NoButton therefore
    // reports nothing held.
    void pageMouse(QEvent::Type type, QPoint p, Qt::MouseButton button)
    {
        PageView *v = window->pageView();
        QMouseEvent event(type, QPointF(p), v->mapToGlobal(QPointF(p)), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(v, &event);
    }
    // The page's context menu at p, then `item` of it.
    void pageMenu(QPoint p, QAction *CommentCommands::*item)
    {
        // The action's trigger carries no position, so the right click at p has to come first to
        // tell the commands which place or comment is meant. Hiding the menu before the release
        // keeps it from staying open over the page.
        pageMouse(QEvent::MouseButtonPress, p, Qt::RightButton);
        window->comments()->commentMenu->hide();
        pageMouse(QEvent::MouseButtonRelease, p, Qt::RightButton);
        (window->comments()->*item)->trigger();
    }
    void addComment(QPoint p, const QString &text)
    {
        // The answer is a function that fills in the dialog's state and returns true for OK. It
        // runs later, from the queue, so it captures the text by value.
        dialogs.commentAnswers << [text](CommentDialogState &s) {
            s.text = text;
            s.radio = CommentDialogState::TopLeft;
            return true;
        };
        pageMenu(p, &CommentCommands::addCommentAction);
    }
    // A point 2 pixels inside the top left corner of comment n, so that a click there lands on the
    // comment and not on its edge.
    QPoint onComment(int n) const
    {
        const Comment &c = window->model().Comments[n];
        return QPoint(c.Left + 2, c.Top + 2);
    }
    void pictureMenu(int slot, QAction *SlotCommands::*item)
    {
        // The slot is set directly instead of by a right click on the frame, so it must be set
        // before the trigger, which has no other way to name a slot.
        window->frameGestures()->CurrentSlot = slot;
        (window->slotCommands()->*item)->trigger();
    }
};

// One user action that must add exactly one step to the history. The name is compared with the
// text of the undo and redo actions, while what only tells apart the rows of the same name in
// failure messages.
struct StepCase {
    const char *name;  // the step's name in the Edit menu
    const char *what;  // what the user does
    std::function<void(Harness &)> act;
};

const QList<StepCase> &StepCases()
{
    // Built at the first call and shared after that. The actions run only when called with a
    // Harness, and each gets a fresh one, so the order of the rows does not matter.
    static const QList<StepCase> cases{
        {"画像の読み込み", "drop", [](Harness &h) { h.w().handleDroppedFiles({Fixture("landscape600x400.bmp"), Fixture("quadrants64x32.png")}); }},
        {"画像の読み込み", "open dialog", [](Harness &h) {
             h.dialogs.files << Fixture("landscape600x400.bmp");
             h.w().openPicturesAction->trigger();
         }},
        {"移動", "drag", [](Harness &h) { h.dragFrame(0, h.centre(0), h.centre(0) + QPoint(31, 22)); }},
        {"サイズ変更", "corner drag", [](Harness &h) {
             const SlotFrame f = h.model().Frames[0];
             // The last pixel still inside the frame: Left 10 and Width 100 cover 10 to 109, so
             // the corner is at 109. One pixel further would miss the frame.
             const QPoint corner(f.Left + f.Width - 1, f.Top + f.Height - 1);
             h.dragFrame(0, corner, corner + QPoint(45, 45));
         }},
        {"入れ替え", "shift drag", [](Harness &h) { h.dragFrame(0, h.centre(0), h.centre(1), Qt::ShiftModifier); }},
        {"消去", "picture menu", [](Harness &h) { h.pictureMenu(1, &SlotCommands::eraseAction); }},
        {"消去", "画像", [](Harness &h) { h.w().erasePicturesAction->trigger(); }},
        {"消去", "コメント", [](Harness &h) { h.w().eraseCommentsAction->trigger(); }},
        {"消去", "全て", [](Harness &h) { h.w().eraseAllAction->trigger(); }},
        {"タイトル", "title edit", [](Harness &h) {
             // The pair is whether the input dialog was accepted and the text typed into it.
             h.dialogs.inputs << std::make_pair(true, QStringLiteral("新しい題"));
             h.pictureMenu(0, &SlotCommands::titleAction);
         }},
        {"拡張子", "strip extensions", [](Harness &h) { h.w().eraseExtensionsAction->trigger(); }},
        {"コメント記入", "add", [](Harness &h) { h.addComment(QPoint(400, 860), QStringLiteral("二つ目")); }},
        {"コメント修正", "edit", [](Harness &h) {
             h.dialogs.commentAnswers << [](CommentDialogState &s) {
                 s.text = QStringLiteral("直した");
                 return true;
             };
             h.pageMenu(h.onComment(0), &CommentCommands::editCommentAction);
         }},
        {"コメント移動", "drag", [](Harness &h) {
             // Taken once before the press: onComment follows the comment, so calling it again
             // during the drag could give a different point.
             const QPoint from = h.onComment(0);
             h.pageMouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
             h.pageMouse(QEvent::MouseMove, from + QPoint(60, -40), Qt::NoButton);
             h.pageMouse(QEvent::MouseButtonRelease, from + QPoint(60, -40), Qt::LeftButton);
         }},
        {"コメント削除", "delete", [](Harness &h) { h.pageMenu(h.onComment(0), &CommentCommands::deleteCommentAction); }},
        {"改行量", "line spacing", [](Harness &h) {
             h.dialogs.inputs << std::make_pair(true, QStringLiteral("8"));
             h.w().lineSpacingAction->trigger();
         }},
        {"フォント", "font", [](Harness &h) {
             h.dialogs.onFont = [](PageFont &f) {
                 f.size = 14;
                 f.style = StyleBold;
                 return true;
             };
             h.w().pageFontAction->trigger();
         }},
        {"表示", "6-up", [](Harness &h) { h.w().arrangeSixAction->trigger(); }},
        {"表示", "empty frames", [](Harness &h) { h.w().emptyFramesAction->trigger(); }},
        {"表示", "grid", [](Harness &h) { h.w().gridAction->trigger(); }},
        {"表示", "titles", [](Harness &h) { h.w().titlesAction->trigger(); }},
        {"表示", "borders", [](Harness &h) { h.w().bordersAction->trigger(); }},
        {"表示", "1 mm grid", [](Harness &h) { h.w().oneMmGridAction->trigger(); }},
        {"画像の向き", "orientation", [](Harness &h) { h.w().orientationAction->trigger(); }},
        {"レイアウトファイルを開く", "open layout", [](Harness &h) {
             // The page was saved just before the step, so no question about unsaved changes comes
             // up and only the file and one answer are queued.
             h.dialogs.files << Fixture("layout/multiline.ini");
             h.dialogs.answers << true;
             h.w().openLayoutAction->trigger();
         }},
    };
    return cases;
}

} // namespace

// Each test builds its own window and queues its own dialog answers, so none depends on what
// another left behind or on the order they run in.
class TestUndo : public QObject {
    Q_OBJECT
private slots:
    // The promise: the layout saved after undo is the one saved before the step, byte for byte,
    // and after redo the one saved after it; the page itself, pictures included, comes back.
    void everyStepUndoesAndRedoes()
    {
        // All cases run in one test function, and a failed check returns from it, so the cases
        // after a failing one are not run; row names the one that failed.
        for (const StepCase &c : StepCases()) {
            const QString row = QString::fromUtf8(c.name) + QStringLiteral(" / ") + QString::fromUtf8(c.what);
            Harness h;
            // Saving first gives the bytes to compare with and also clears the modified mark, so
            // that the mark checked below comes from the step alone.
            const QByteArray before = h.save();
            QVERIFY2(!before.isEmpty(), qPrintable(row));
            const PageSnapshot pageBefore = TakeSnapshot(h.model());
            const int count = h.w().history().stack().count();

            c.act(h);
            QVERIFY2(h.w().history().stack().count() == count + 1, qPrintable(row + QStringLiteral(": one step")));
            // The action shows its own text, a full-width colon and the step's name, for example
            // 元に戻す(&U)：移動. With nothing to undo it falls back to the bare text.
            QCOMPARE(h.w().undoAction->text(), QStringLiteral("元に戻す(&U)：") + QString::fromUtf8(c.name));
            // An opened layout is the saved state; every other step leaves unsaved changes.
            QVERIFY2(h.w().isWindowModified() != (QString::fromUtf8(c.name) == QStringLiteral("レイアウトファイルを開く")),
                     qPrintable(row + QStringLiteral(": modified mark")));
            const PageSnapshot pageAfter = TakeSnapshot(h.model());
            const QByteArray after = h.save();
            // Without this a step that left no trace in the file would pass the undo and redo
            // comparisons below without proving anything.
            QVERIFY2(after != before, qPrintable(row));

            h.w().undoAction->trigger();
            // This saves again between undo and redo, so the redo checks that follow also show
            // that a save does not throw away the undone step.
            QVERIFY2(h.save() == before, qPrintable(row + QStringLiteral(": undo")));
            QVERIFY2(TakeSnapshot(h.model()) == pageBefore, qPrintable(row + QStringLiteral(": page after undo")));
            QVERIFY(h.w().redoAction->isEnabled());
            QCOMPARE(h.w().redoAction->text(), QStringLiteral("やり直し(&R)：") + QString::fromUtf8(c.name));

            h.w().redoAction->trigger();
            QVERIFY2(h.save() == after, qPrintable(row + QStringLiteral(": redo")));
            QVERIFY2(TakeSnapshot(h.model()) == pageAfter, qPrintable(row + QStringLiteral(": page after redo")));
            // The redone step was the newest one, so nothing is left to redo and the name
            // disappears from the action.
            QVERIFY(!h.w().redoAction->isEnabled());
            QCOMPARE(h.w().redoAction->text(), QStringLiteral("やり直し(&R)"));
        }
    }

    // Cancelled or failed commands, and those that change no millimetre of the page, are no step,
    // and none of them but the save marks the page saved (a page marked saved loses its
    // recovery file).
    void noStepWithoutAChange()
    {
        // The Harness starts out modified, so modifiedAfter is true wherever the command must
        // leave the mark alone and false only for the save.
        struct Case {
            const char *what;
            bool modifiedAfter;
            std::function<void(Harness &)> act;
        };
        // Where a dialog is opened with nothing queued for it, the empty queue stands for the user
        // cancelling.
        const QList<Case> cases{
            {"title cancelled", true, [](Harness &h) { h.pictureMenu(0, &SlotCommands::titleAction); }},
            {"title unchanged", true, [](Harness &h) {
                 // The dialog is accepted here, but with the title the slot already has, so there
                 // is nothing to record.
                 h.dialogs.inputs << std::make_pair(true, h.model().Slots[0].Title);
                 h.pictureMenu(0, &SlotCommands::titleAction);
             }},
            {"font cancelled", true, [](Harness &h) { h.w().pageFontAction->trigger(); }},
            {"comment dialog cancelled", true, [](Harness &h) { h.pageMenu(QPoint(400, 860), &CommentCommands::addCommentAction); }},
            {"line spacing refused", true, [](Harness &h) {
                 // The dialog is accepted, yet 0 is not taken as a line spacing and the page keeps
                 // its old one.
                 h.dialogs.inputs << std::make_pair(true, QStringLiteral("0"));
                 h.w().lineSpacingAction->trigger();
             }},
            {"picture that cannot be read", true, [](Harness &h) {
                 h.dialogs.files << Fixture("garbage.jpg");
                 h.w().openPicturesAction->trigger();
             }},
            {"layout dialog cancelled", true, [](Harness &h) { h.w().openLayoutAction->trigger(); }},
            {"click on the top frame", true, [](Harness &h) {
                 h.dragFrame(1, h.centre(1), h.centre(1)); // slot 1 loaded last: on top already
             }},
            {"scale larger and smaller", true, [](Harness &h) {
                 h.w().largerScaleAction->trigger();
                 h.w().smallerScaleAction->trigger();
             }},
            {"print cancelled", true, [](Harness &h) { h.w().printAction->trigger(); }},
            {"save", false, [](Harness &h) { h.save(QStringLiteral("%1/other.ini").arg(h.dir.path())); }},
        };
        for (const auto &[what, modifiedAfter, act] : cases) {
            Harness h;
            const int count = h.w().history().stack().count();
            // The text names the newest step, here the comment added by the Harness. Comparing it
            // as well as the count catches a step that was replaced rather than added.
            const QString undoText = h.w().undoAction->text();
            QVERIFY2(h.w().isWindowModified(), what); // the harness's drop and comment are unsaved
            act(h);
            QVERIFY2(h.w().history().stack().count() == count, what);
            QCOMPARE(h.w().undoAction->text(), undoText);
            QVERIFY2(h.w().isWindowModified() == modifiedAfter, what);
            // The window's mark and the history's clean state are kept in agreement: with
            // modifiedAfter true the window must be modified and the history not clean, and the
            // other way round after the save.
            QVERIFY2(h.w().history().isClean() != modifiedAfter, what);
        }
    }

    void undoAllAndRedoAll()
    {
        Harness h;
        QCOMPARE(h.w().history().stack().count(), 2); // the drop and the comment
        // Steps come off newest first: this takes back the comment, the next one the drop with
        // both its pictures.
        h.w().undoAction->trigger();
        h.w().undoAction->trigger();
        QVERIFY(!h.w().undoAction->isEnabled());
        QCOMPARE(h.w().undoAction->text(), QStringLiteral("元に戻す(&U)"));
        QVERIFY(h.model().Slots[0].FileName.isEmpty());
        QVERIFY(!h.model().Comments[0].used());
        QVERIFY(!h.w().pageView()->frame(0)->isHidden()); // the numbered empty frame
        // A single redo brings back the drop only. The undo text then names the loading of
        // pictures, not the comment, which is still undone.
        h.w().redoAction->trigger();
        QCOMPARE(h.model().Slots[1].FileName, Fixture("portrait400x600.jpg"));
        // The file name alone would not be enough: the picture itself must be back in the slot.
        QVERIFY(!h.model().Pictures[1].isNull());
        QCOMPARE(h.w().undoAction->text(), QStringLiteral("元に戻す(&U)：画像の読み込み"));
    }

    void stackingOrderComesBack()
    {
        Harness h;
        // The options are written straight into the model, past the menu commands, so the single
        // undo below meets the drag and not a change of view. The redraw has to come before
        // centre() reads the frames.
        h.model().Options.arrangeTwentyFour = false;
        h.model().Options.grid = false;
        h.w().redrawPage();
        // Frame 0 dragged onto frame 1 goes on top of it; undo puts it back underneath.
        h.dragFrame(0, h.centre(0), h.centre(1));
        // The last entry of the stacking order is the frame on top.
        QCOMPARE(h.model().stackingOrder().back(), 0);
        h.w().undoAction->trigger();
        QCOMPARE(h.model().stackingOrder().back(), 1);
        // Qt paints sibling widgets in the order of their parent's child list, later ones above.
        // This checks that the widgets themselves were restacked, not just the order in the model.
        const auto &frames = h.w().pageView()->children();
        QVERIFY(frames.indexOf(h.w().pageView()->frame(1)) > frames.indexOf(h.w().pageView()->frame(0)));
    }

    void shortcuts()
    {
        Harness h;
        QCOMPARE(h.w().undoAction->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
        QCOMPARE(h.w().redoAction->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))}));
        h.w().show();
        h.w().activateWindow();
        // Key shortcuts are delivered only in an active window, so the test waits for that before
        // the first key.
        QVERIFY(QTest::qWaitForWindowActive(&h.w()));
        // The comment is the newest step, so whether it is in use tells which way each key went.
        // Ctrl+Y and Ctrl+Shift+Z are both tried as redo.
        QTest::keyClick(&h.w(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!h.model().Comments[0].used());
        QTest::keyClick(&h.w(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(h.model().Comments[0].used());
        QTest::keyClick(&h.w(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&h.w(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(h.model().Comments[0].used());
    }

    void noUndoInTheMiddleOfADrag()
    {
        Harness h;
        const QPoint from = h.centre(0);
        h.frameMouse(QEvent::MouseButtonPress, 0, from);
        h.frameMouse(QEvent::MouseMove, 0, from + QPoint(50, 0));
        // The undo comes while the button is still down. The comment, the newest finished step,
        // must survive it, and the drag must go on to become a step of its own on release.
        h.w().undoAction->trigger();
        QVERIFY(h.model().Comments[0].used());
        h.frameMouse(QEvent::MouseButtonRelease, 0, from + QPoint(50, 0));
        QCOMPARE(h.w().undoAction->text(), QStringLiteral("元に戻す(&U)：移動"));
    }

    // --- unsaved changes ---

    void modifiedMark()
    {
        // A plain WindowHarness without pictures or comment shows that a new window starts
        // unmodified.
        WindowHarness fresh;
        QVERIFY(!fresh.window->isWindowModified());
        Harness h; // two steps taken
        QVERIFY(h.w().isWindowModified());
        h.save();
        QVERIFY(!h.w().isWindowModified());
        h.w().bordersAction->trigger();
        QVERIFY(h.w().isWindowModified());
        h.w().undoAction->trigger(); // back at the saved page
        QVERIFY(!h.w().isWindowModified());
        // Going back past the saved page also counts as a change. The mark depends on whether the
        // history stands at the saved point, so the redo that returns there clears it again.
        h.w().undoAction->trigger();
        QVERIFY(h.w().isWindowModified());
        h.w().redoAction->trigger();
        QVERIFY(!h.w().isWindowModified());

        // A bare layout of a page with pictures leaves them unsaved.
        h.w().bordersAction->trigger();
        // The false answers the question whether to save the contents, so the file gets the layout
        // without the pictures.
        h.dialogs.answers = {false};
        h.dialogs.files = {h.dir.path() + QStringLiteral("/bare.ini")};
        h.w().saveLayoutAction->trigger();
        QVERIFY(QFile::exists(h.dir.path() + QStringLiteral("/bare.ini")));
        QVERIFY(h.w().isWindowModified());

        // An opened layout is the saved state.
        h.dialogs.choices = {Dialogs::Choice::No};
        h.dialogs.files = {h.path()};
        h.dialogs.answers = {true};
        h.w().openLayoutAction->trigger();
        QVERIFY(!h.w().isWindowModified());
        // Opening a layout is itself a step, so it can be undone even though the page counts as
        // saved.
        QVERIFY(h.w().undoAction->isEnabled());
    }

    void exitQuestion_data()
    {
        // The choice travels as an int, which the test data can hold without registering the enum,
        // and is cast back in exitQuestion.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("saveChosen"); // a file chosen in the save dialog
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::newRow("yes, saved") << int(Dialogs::Choice::Yes) << true << true << true;
        // Yes with no file chosen means the save did not happen, so the window must stay open
        // rather than lose the page.
        QTest::newRow("yes, save dialog cancelled") << int(Dialogs::Choice::Yes) << false << false << false;
        QTest::newRow("no") << int(Dialogs::Choice::No) << false << true << false;
        QTest::newRow("cancel") << int(Dialogs::Choice::Cancel) << false << false << false;
    }
    void exitQuestion()
    {
        QFETCH(int, choice);
        QFETCH(bool, saveChosen);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        // The window's close box and the exit command must ask the same question and act alike.
        // Each gets a new Harness, because the first may have closed its window.
        for (bool closeBox : {false, true}) {
            Harness h;
            h.w().show();
            // Entries from the setup are dropped so that the question is expected at index 0.
            // value() gives an empty string for a missing entry, so a question never asked fails
            // the comparison instead of stopping the program.
            h.dialogs.log.clear();
            h.dialogs.choices = {Dialogs::Choice(choice)};
            h.dialogs.answers = {true};
            if (saveChosen)
                h.dialogs.files = {h.path()};
            if (closeBox)
                h.w().close();
            else
                h.w().exitAction->trigger();
            QCOMPARE(h.dialogs.log.value(0), kQuestion);
            QCOMPARE(h.w().isVisible(), !closed);
            QCOMPARE(QFile::exists(h.path()), saved);
            if (saved)
                QVERIFY(!h.w().isWindowModified());
        }
    }

    void openingAsksFirst()
    {
        Harness h;
        const QString other = h.dir.path() + QStringLiteral("/other.ini");
        h.save(other);
        // The file was saved with borders off and the page now has them on, so Options.borders
        // tells below which of the two is showing.
        h.w().bordersAction->trigger();

        // Cancel: nothing is opened and the page stays as it is.
        h.dialogs.log.clear();
        h.dialogs.files = {other};
        h.dialogs.choices = {Dialogs::Choice::Cancel};
        h.w().openLayoutAction->trigger();
        // The question is the second entry because the file to open is chosen before it is asked.
        QCOMPARE(h.dialogs.log.value(1), kQuestion);
        QVERIFY(h.model().Options.borders);
        QVERIFY(h.w().isWindowModified());

        // Yes: the page is saved first (to the file the save dialog is given), then the layout opens.
        h.dialogs.files = {other, h.path()};
        h.dialogs.choices = {Dialogs::Choice::Yes};
        h.dialogs.answers = {true, true};
        h.w().openLayoutAction->trigger();
        // Borders are off only in the other file, so this proves that it was opened and not the
        // page just saved.
        QVERIFY(!h.model().Options.borders);
        QVERIFY(QFile::exists(h.path()));
        QVERIFY(!h.w().isWindowModified());

        // Opened from the command line's path too; an unmodified page asks nothing.
        h.dialogs.log.clear();
        h.w().layoutCommands()->openLayoutWithContents(h.path());
        QVERIFY(!h.dialogs.log.contains(kQuestion));
        // The page was saved with borders on, so their return shows that the layout was really
        // loaded and not merely left unasked.
        QVERIFY(h.model().Options.borders);
    }
};

// Supplies main() with the application object the widgets need. The moc file has to be included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
