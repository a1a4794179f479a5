// Random use of the whole window: thousands of menu commands, mouse gestures, comment edits,
// drops of good, damaged and missing files, layout saves and opens, in a seeded random order.
// After every step the page must still be consistent, and from time to time a saved page must
// open in a fresh window as the same page. At the end every step is undone back to the first
// page and redone up to the last one. MILFOLIO_RANDOM_SEED and MILFOLIO_RANDOM_STEPS choose the
// run; a failure names the seed, the step and the last actions.
#include "app/mainwindow.h"
#include "comments/commentcommands.h"
#include "fixedworkarea.h"
#include "layoutfile/layoutcommands.h"
#include "page/pageview.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <random>

using namespace milfolio;

namespace {

// The name is joined to MILFOLIO_FIXTURES, which has to be a plain string literal because it is
// pasted to "/" at compile time. The result is a path only; whether the file exists is not
// checked.
QString Fixture(const char *name)
{
    return QStringLiteral(MILFOLIO_FIXTURES "/") + QString::fromUtf8(name);
}

// An unset variable reads as an empty string, which toUInt rejects, so the fallback applies. The
// same goes for "abc", "-5" or a number too large for unsigned. "0" is a valid number and is
// returned as 0, not replaced.
unsigned EnvNumber(const char *name, unsigned fallback)
{
    bool ok = false;
    const unsigned v = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? v : fallback;
}

struct Window {
    ScriptedDialogs dialogs;
    FixedWorkArea area{QRect(0, 0, 1280, 1040)}; // starts at 3 pixels per mm
    FilePictureLoader loader;
    std::unique_ptr<MainWindow> window;
    Window()
    {
        window = std::make_unique<MainWindow>(dialogs, area, loader);
        window->move(0, 0);
    }
    MainWindow &w() { return *window; }
    PageModel &model() { return window->model(); }
    PageView *view() { return window->pageView(); }
};

// Where the comparison of two pages first differs; empty when they are the same page.
QString PageDifference(PageModel &a, PageModel &b)
{
    // The width goes first because frames and comments are compared in page pixels. Two equal
    // pages at different scales would otherwise be reported as a misplaced frame, hiding the real
    // reason.
    if (a.pageWidth() != b.pageWidth())
        return QStringLiteral("page width %1 vs %2").arg(a.pageWidth()).arg(b.pageWidth());
    if (!(a.Options == b.Options))
        return QStringLiteral("view options differ");
    if (!(a.Font == b.Font))
        return QStringLiteral("font %1 %2pt vs %3 %4pt").arg(a.Font.name).arg(a.Font.size).arg(b.Font.name).arg(b.Font.size);
    if (a.LineSpacingMm != b.LineSpacingMm)
        return QStringLiteral("line spacing %1 vs %2").arg(a.LineSpacingMm).arg(b.LineSpacingMm);
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &fa = a.Frames[i], &fb = b.Frames[i];
        // The layout file holds geometry up to a million pixels either way; a frame beyond that
        // (grown by a scale change or a snap after a far-out layout) opens clamped, with its
        // height then following from the clamped width.
        const auto far = [](int v) { return v < -1000000 || v > 1000000; };
        // The edges count as well as the values: Left 999900 with Width 200 ends at 1000100 and is
        // clamped although both numbers are in range. The sums come after the four single tests,
        // so they are only computed from values within a million and cannot overflow int. Exactly
        // 1000000 is still in range.
        const bool clamped = far(fa.Left) || far(fa.Top) || far(fa.Width) || far(fa.Height)
                             || far(fa.Left + fa.Width) || far(fa.Top + fa.Height);
        // A clamped frame is excused from the geometry and visibility comparison only; its file
        // name and title are still compared below.
        if (!clamped && (fa.Left != fb.Left || fa.Top != fb.Top || fa.Width != fb.Width || fa.Height != fb.Height
            || fa.Visible != fb.Visible))
            return QStringLiteral("frame %1: (%2,%3 %4x%5 %6) vs (%7,%8 %9x%10 %11)")
                .arg(i).arg(fa.Left).arg(fa.Top).arg(fa.Width).arg(fa.Height).arg(fa.Visible)
                .arg(fb.Left).arg(fb.Top).arg(fb.Width).arg(fb.Height).arg(fb.Visible);
        if (a.Slots[i].FileName != b.Slots[i].FileName)
            return QStringLiteral("slot %1 file '%2' vs '%3'").arg(i).arg(a.Slots[i].FileName, b.Slots[i].FileName);
        if (a.Slots[i].Title != b.Slots[i].Title)
            return QStringLiteral("slot %1 title '%2' vs '%3'").arg(i).arg(a.Slots[i].Title, b.Slots[i].Title);
    }
    for (int n = 0; n < kCommentCount; ++n) {
        const Comment &ca = a.Comments[n], &cb = b.Comments[n];
        // An unused entry's anchor and place mean nothing: adding a comment sets both afresh.
        if (!ca.used() && !cb.used())
            continue;
        // An entry used on just one side gets here too and is compared in full. Width and Height
        // are left out of the comparison.
        if (ca.Text != cb.Text || ca.Anchor != cb.Anchor || ca.Left != cb.Left || ca.Top != cb.Top)
            return QStringLiteral("comment %1: '%2' %3 (%4,%5) vs '%6' %7 (%8,%9)")
                .arg(n).arg(ca.Text).arg(ca.Anchor).arg(ca.Left).arg(ca.Top)
                .arg(cb.Text).arg(cb.Anchor).arg(cb.Left).arg(cb.Top);
    }
    return {};
}

// One random user at one window.
class RandomUser {
public:
    RandomUser(unsigned seed, const QString &folder)
        : m_rng(seed)
        , m_folder(folder)
    {
        // The order matters here: QUndoStack accepts a new limit only while it is empty, and the
        // first snapshot has to be taken before any action. The redraw counter is connected last,
        // so redraws during the setup are not counted.
        m_win.window->show();
        // Every step of the run is kept, so that undo can go all the way back.
        m_win.w().history().stack().setUndoLimit(0);
        m_first = TakeSnapshot(m_win.model());
        m_last = m_first;
        buildFilePool();
        QObject::connect(&m_win.model(), &PageModel::redrawn, [this] { ++m_redraws; });
    }

    // What the run came to, to see that the actions reached the page.
    QString summary() const
    {
        // A run in which nothing reaches the page would keep every rule, so these totals are what
        // shows that the actions had an effect.
        return QStringLiteral("%1 redraws, at most %2 pictures and %3 comments on the page, %4 dialogs answered")
            .arg(m_redraws).arg(m_mostPictures).arg(m_mostComments).arg(m_dialogs);
    }

    Window &win() { return m_win; }
    const QStringList &history() const { return m_history; }

    // Does one random thing as a user would; returns the first broken rule afterwards.
    QString step()
    {
        // The log is emptied first so that its size after the action counts this step's dialogs
        // alone. Entries left by a saveAndReopen() between two steps are dropped here and never
        // enter the total.
        m_win.dialogs.log.clear();
        // The case numbers are positions in the weights table of weighted(); a new action needs
        // its weight at the same position there.
        switch (weighted()) {
        case 0: openPicture(); break;
        case 1: toggleViewOption(); break;
        case 2: eraseCommand(); break;
        case 3: pictureMenu(); break;
        case 4: lineSpacing(); break;
        case 5: scale(); break;
        case 6: font(); break;
        case 7: commentMenu(); break;
        case 8: saveLayout(); break;
        case 9: openLayout(); break;
        case 10: frameGesture(); break;
        case 11: commentDrag(); break;
        case 12: drop(); break;
        case 13: hover(); break;
        case 14: otherCommand(); break;
        case 15: undoRedo(); break;
        }
        m_dialogs += int(m_win.dialogs.log.size());
        // The newest page is one with nothing left to redo. Going from index 5 back to 3 leaves
        // redo steps, so m_last keeps the page of index 5; a new command then moves the index to
        // 4, drops the redo steps and replaces m_last. A step that does not move the index leaves
        // m_last alone, including the scale stored in it.
        const QUndoStack &steps = m_win.w().history().stack();
        if (steps.index() != m_index && !steps.canRedo())
            m_last = TakeSnapshot(m_win.model()); // a new step: the newest page
        m_index = steps.index();
        int pictures = 0, comments = 0;
        for (int i = 0; i < kSlotCount; ++i) {
            pictures += !m_win.model().Slots[i].FileName.isEmpty();
            comments += m_win.model().Comments[i].used();
        }
        m_mostPictures = qMax(m_mostPictures, pictures);
        m_mostComments = qMax(m_mostComments, comments);
        // Whatever the action did not ask stays unanswered; the next action starts afresh.
        m_win.dialogs.answers.clear();
        m_win.dialogs.inputs.clear();
        m_win.dialogs.files.clear();
        m_win.dialogs.commentAnswers.clear();
        m_win.dialogs.onFont = {};
        m_win.dialogs.choices.clear();
        return invariantBroken();
    }

    // Saves the page with its contents and opens it in a fresh window at the same scale.
    QString saveAndReopen()
    {
        // Every generated file name takes its number from m_saved, whatever its prefix, so this
        // file is new and no overwrite question comes up. The single true below answers the
        // contents question.
        const QString path = QStringLiteral("%1/check%2.ini").arg(m_folder).arg(m_saved++);
        note(QStringLiteral("save-and-reopen %1").arg(path));
        m_win.dialogs.answers << true;
        m_win.dialogs.files << path;
        m_win.w().saveLayoutAction->trigger();
        // Emptied at once, because the next step queues its own answers without clearing first.
        m_win.dialogs.answers.clear();
        m_win.dialogs.files.clear();
        if (!QFileInfo::exists(path))
            return QStringLiteral("the layout was not saved: ") + m_win.dialogs.log.join(QStringLiteral(" | "));
        Window fresh;
        // The fresh window is brought to the same scale before it opens the layout, since
        // positions are compared in pixels. Triggering a disabled action does nothing, so the
        // guard ends the loop after eight tries; if the scales still differ, PageDifference()
        // reports the page width.
        for (int guard = 0; guard < 8 && fresh.model().pageWidth() != m_win.model().pageWidth(); ++guard) {
            QAction *a = fresh.model().pageWidth() < m_win.model().pageWidth() ? fresh.w().largerScaleAction
                                                                            : fresh.w().smallerScaleAction;
            a->trigger();
        }
        // The fresh window gets the file just written, and true so that it takes over the
        // contents, not only the frames.
        fresh.dialogs.files << path;
        fresh.dialogs.answers << true;
        fresh.w().openLayoutAction->trigger();
        const QString diff = PageDifference(m_win.model(), fresh.model());
        if (!diff.isEmpty())
            return QStringLiteral("reopened page differs: ") + diff + QStringLiteral(" [") + fresh.dialogs.log.join(" | ")
                   + QStringLiteral("]");
        return {};
    }

    // Undoes every step through the Edit menu (at the scale of the first page) and compares with
    // the first page, then redoes every step (at the scale of the newest) and compares with it.
    QString undoAllAndRedoAll()
    {
        note(QStringLiteral("undo everything, redo everything"));
        MainWindow &w = m_win.w();
        // Steps one scale at a time towards ppm and tells whether it got there. The guard of eight
        // keeps a scale that cannot be reached from looping forever.
        const auto scaleTo = [&](int ppm) {
            for (int guard = 0; guard < 8 && m_win.model().pixelsPerMm() != ppm; ++guard)
                (m_win.model().pixelsPerMm() < ppm ? w.largerScaleAction : w.smallerScaleAction)->trigger();
            return m_win.model().pixelsPerMm() == ppm;
        };
        // The scale is part of a snapshot, so it has to match m_first before the comparison;
        // otherwise an exactly restored page would still count as different.
        if (!scaleTo(m_first.pixelsPerMm))
            return QStringLiteral("cannot go back to the first scale");
        int undone = 0;
        // The loop trusts the action to become disabled at the bottom of the stack, which also
        // tests that the menu item follows the stack.
        while (w.undoAction->isEnabled()) {
            w.undoAction->trigger();
            ++undone;
        }
        if (!(TakeSnapshot(m_win.model()) == m_first))
            return QStringLiteral("after %1 undos: not the first page: %2").arg(undone).arg(firstDifference(m_first));
        // Snapshots see the model only. The rules are checked as well, since undo must also have
        // brought the frame widgets and the check marks back in line.
        if (const QString broken = invariantBroken(); !broken.isEmpty())
            return QStringLiteral("after undoing everything: ") + broken;
        // m_last was taken at the scale in force when the newest step was made, which need not be
        // the first scale or the one the run ended at.
        if (!scaleTo(m_last.pixelsPerMm))
            return QStringLiteral("cannot go back to the last scale");
        int redone = 0;
        while (w.redoAction->isEnabled()) {
            w.redoAction->trigger();
            ++redone;
        }
        if (redone != undone)
            return QStringLiteral("%1 undos but %2 redos").arg(undone).arg(redone);
        if (!(TakeSnapshot(m_win.model()) == m_last))
            return QStringLiteral("after %1 redos: not the last page: %2").arg(redone).arg(firstDifference(m_last));
        if (const QString broken = invariantBroken(); !broken.isEmpty())
            return QStringLiteral("after redoing everything: ") + broken;
        qInfo("undid and redid %d steps", undone);
        return {};
    }

private:
    // What differs between the page and `s` (for the failure message).
    QString firstDifference(const PageSnapshot &s)
    {
        // Called after a snapshot comparison has failed, to name the first part that differs. The
        // scale is tested first because a different scale also shifts the pixel geometry of the
        // frames.
        const PageModel &m = m_win.model();
        if (m.pixelsPerMm() != s.pixelsPerMm)
            return QStringLiteral("scale");
        for (int i = 0; i < kSlotCount; ++i) {
            if (!(m.Slots[i] == s.content.Slots[i]))
                return QStringLiteral("slot %1 '%2' vs '%3'").arg(i).arg(m.Slots[i].FileName, s.content.Slots[i].FileName);
            if (!(m.Frames[i] == s.content.Frames[i]))
                return QStringLiteral("frame %1").arg(i);
            if (!(m.Pictures[i] == s.content.Pictures[i]))
                return QStringLiteral("picture %1").arg(i);
        }
        if (!(m.Comments == s.content.Comments))
            return QStringLiteral("comments");
        if (!(m.Options == s.content.Options))
            return QStringLiteral("view options");
        // The two AtFontset values belong to the restored state too: a page with the right font
        // but another FontsizeAtFontset or WidthAtFontset is not the same page.
        if (!(m.Font == s.content.Font) || m.FontsizeAtFontset != s.content.FontsizeAtFontset
            || m.WidthAtFontset != s.content.WidthAtFontset)
            return QStringLiteral("font");
        if (m.LineSpacingMm != s.content.LineSpacingMm)
            return QStringLiteral("line spacing");
        // Named by elimination: the snapshots differ, yet everything tested above is equal.
        return QStringLiteral("stacking order");
    }

    // Gives 0 to n - 1, so n must be at least 1. Every random decision has to draw from m_rng for
    // a seed to repeat its run, and adding or removing a draw changes everything that follows it
    // under the same seed.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // Both ends are included and lo must not exceed hi, so callers rule out empty rectangles
    // first.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // chance(70) is true for the draws 0 to 69 of 0 to 99; chance(0) is never true and chance(100)
    // always is.
    bool chance(int percent) { return pick(100) < percent; }
    // The list must not be empty. The result refers into the list, so a caller passing a temporary
    // list has to copy the element within the same statement, as the callers here do.
    template <typename T> const T &oneOf(const QList<T> &list) { return list.at(pick(int(list.size()))); }

    // Actions are noted before they are triggered, so the last entry of a failure message is the
    // action that broke the rule.
    void note(const QString &text) { m_history << text; }

    // Draws an action number in proportion to its weight. The weights add up to 106, so a frame
    // gesture with 22 comes up in about one step out of five.
    int weighted()
    {
        // open, view, erase, picture menu, spacing, scale, font, comment menu, save, open layout,
        // gesture, comment drag, drop, hover, other, undo or redo
        static const int weights[] = {6, 12, 3, 8, 3, 3, 3, 12, 3, 3, 22, 8, 6, 6, 2, 6};
        int total = 0;
        for (int w : weights)
            total += w;
        int r = pick(total);
        // Walks down the table until r falls inside a weight. For r = 20, taking off 6 and 12
        // leaves 2, which is below 3, so the result is 2, erase. The loop needs no end test
        // because r starts below the total.
        for (int i = 0;; ++i) {
            if (r < weights[i])
                return i;
            r -= weights[i];
        }
    }

    // Fills the pools that the random actions choose from. The names are part of the test:
    // Japanese characters, a space, an upper-case extension, and the characters ; = [ ] that have
    // a meaning in an ini file, where saved layouts must carry them unharmed.
    void buildFilePool()
    {
        QDir().mkpath(m_folder + QStringLiteral("/写真 folder"));
        const auto copy = [this](const char *fixture, const QString &name) {
            const QString to = m_folder + QStringLiteral("/写真 folder/") + name;
            QFile::copy(Fixture(fixture), to);
            return to;
        };
        m_goodFiles << copy("landscape600x400.jpg", QStringLiteral("a.jpg"))
                    << copy("portrait400x600.jpg", QStringLiteral("縦長.JPG"))
                    << copy("landscape600x400.bmp", QStringLiteral("b b.bmp"))
                    << copy("quadrants64x32.png", QStringLiteral("q.png"))
                    << copy("orient6.jpg", QStringLiteral("turned.jpeg"))
                    << copy("progressive32x16.jpg", QStringLiteral("p;x=1.jpg"))
                    << copy("cmyk32x16.jpg", QStringLiteral("[cmyk].jpg"))
                    << Fixture("portrait400x600.jpg");
        // Besides two damaged pictures the pool holds a path where no file exists and the folder
        // itself, which exists but cannot be read as a file.
        m_badFiles << copy("truncated.jpg", QStringLiteral("truncated.jpg")) << copy("garbage.jpg", QStringLiteral("garbage.jpg"))
                   << m_folder + QStringLiteral("/写真 folder/missing.jpg") << m_folder + QStringLiteral("/写真 folder");
        // Opening for writing is enough to create a file of zero bytes; the destructor closes it
        // at the end of the function.
        QFile empty(m_folder + QStringLiteral("/empty.jpg"));
        empty.open(QIODevice::WriteOnly);
        m_badFiles << empty.fileName();
        QFile junk(m_folder + QStringLiteral("/junk.ini"));
        junk.open(QIODevice::WriteOnly);
        // A layout damaged in several ways: numbers far out of range, bytes that are not valid
        // UTF-8, a character cut short, mixed line ends and an odd anchor. A hex escape in C++
        // takes in every hex digit after it, so the character following such a byte here must not
        // be 0-9 or a-f.
        junk.write(QByteArray("[index0]\r\nleft=-999999999\r\nwidth=99999999\r\n\xff\xfe[cmnt0]\ntext=\xe3\x81\r\nanchor=77\r\n"));
        m_layouts << junk.fileName() << m_folder + QStringLiteral("/missing.ini") << Fixture("layout/bare.ini")
                  << Fixture("layout/contents.ini") << Fixture("layout/multiline.ini");
    }

    // Nearly a third of the picks are bad files, so failed loads happen often and in between good
    // ones.
    QString anyPictureFile() { return chance(70) ? oneOf(m_goodFiles) : oneOf(m_badFiles); }

    QString someText(bool oneLine)
    {
        static const QStringList texts{
            QString(), QStringLiteral("旅行"), QStringLiteral(" "), QStringLiteral("a=b;c"), QStringLiteral("[section]"),
            QStringLiteral("\"quoted\""), QStringLiteral("100%"), QStringLiteral("back\\slash"), QStringLiteral("ＡＢＣ"),
            QString(255, QLatin1Char('x')), QStringLiteral("tab\there"), QStringLiteral("😀 emoji"),
            QStringLiteral("ｶﾅ"), QStringLiteral("#comment")};
        QString t = oneOf(texts);
        // Four in ten of the texts that may have several lines get a second one, and half of those
        // also an empty line and "last". If the first text is empty, the comment starts with a
        // line break.
        if (!oneLine && chance(40))
            t += QStringLiteral("\r\n") + oneOf(texts) + (chance(50) ? QStringLiteral("\r\n\r\nlast") : QString());
        return t;
    }

    // ---- menu commands ----

    void openPicture()
    {
        MainWindow &w = m_win.w();
        // With no file queued the file dialog counts as cancelled, which happens in 15 of 100
        // tries.
        if (chance(85))
            m_win.dialogs.files << anyPictureFile();
        note(QStringLiteral("open picture %1").arg(m_win.dialogs.files.value(0, QStringLiteral("(cancel)"))));
        w.openPicturesAction->trigger();
    }

    void toggleViewOption()
    {
        MainWindow &w = m_win.w();
        const QList<QAction *> items{w.arrangeSixAction, w.arrangeTwentyFourAction, w.emptyFramesAction, w.gridAction,
                                     w.aspectAction, w.titlesAction, w.bordersAction, w.oneMmGridAction,
                                     w.flickerReductionAction, w.orientationAction};
        // A disabled item is noted but not triggered, so such a step changes nothing and only the
        // rules are checked again.
        QAction *a = oneOf(items);
        note(QStringLiteral("menu %1%2").arg(a->text(), a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
        if (a->isEnabled())
            a->trigger();
    }

    void eraseCommand()
    {
        MainWindow &w = m_win.w();
        // eraseExtensionsAction is listed twice, which gives it two chances in five.
        QAction *a = oneOf(QList<QAction *>{w.erasePicturesAction, w.eraseCommentsAction, w.eraseAllAction,
                                            w.eraseExtensionsAction, w.eraseExtensionsAction});
        note(QStringLiteral("erase %1").arg(a->text()));
        if (a->isEnabled())
            a->trigger();
    }

    void lineSpacing()
    {
        // The values mix usable spacings with zero, a negative, a fraction, text, an empty input,
        // a leading space, the largest int and a number beyond it. The input has to cope with
        // each, because the rules are checked afterwards in every case.
        static const QStringList values{"1", "3", "5", "12", "40", "0", "-3", "abc", "", "2.5", "99999999999", " 7",
                                        "1000000", "2147483647"};
        const bool ok = chance(85);
        const QString v = oneOf(values);
        m_win.dialogs.inputs << std::make_pair(ok, v);
        note(QStringLiteral("line spacing '%1'%2").arg(v, ok ? QString() : QStringLiteral(" cancelled")));
        m_win.w().lineSpacingAction->trigger();
    }

    void scale()
    {
        MainWindow &w = m_win.w();
        QAction *a = chance(50) ? w.largerScaleAction : w.smallerScaleAction;
        note(QStringLiteral("scale %1%2").arg(a->text(), a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
        if (a->isEnabled())
            a->trigger();
    }

    void font()
    {
        const int size = oneOf(QList<int>{1, 6, 9, 12, 20, 48, 72});
        const int style = pick(16);
        const QString name = oneOf(QStringList{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝"),
                                               QStringLiteral("DejaVu Sans"), QStringLiteral("No Such Face")});
        const ColorValue color = oneOf(QList<ColorValue>{clWindowText, clBlack, 0x0000FFu, 0x00FF8000u, 0x80000005u});
        const bool ok = chance(80);
        // The fields are written even when the dialog is then cancelled, so a cancelled dialog
        // that still changed the page font would show up. The values are captured by copy, and
        // step() removes the handler afterwards.
        m_win.dialogs.onFont = [=](PageFont &f) {
            f.size = size;
            f.style = style;
            f.name = name;
            f.color = color;
            return ok;
        };
        note(QStringLiteral("font %1 %2pt style %3 %4").arg(name).arg(size).arg(style).arg(ok ? "OK" : "cancel"));
        m_win.w().pageFontAction->trigger();
    }

    void otherCommand()
    {
        MainWindow &w = m_win.w();
        QAction *a = chance(50) ? w.printAction : w.aboutAction;
        note(QStringLiteral("menu %1").arg(a->text()));
        a->trigger(); // the print dialog is cancelled
    }

    void undoRedo()
    {
        MainWindow &w = m_win.w();
        QAction *a = chance(65) ? w.undoAction : w.redoAction;
        // One step in five repeats the command two to six times, so that runs of undo are followed
        // by new actions that cut off the redo steps. The loop below stops early when the action
        // becomes disabled.
        const int times = chance(80) ? 1 : range(2, 6);
        note(QStringLiteral("%1 x%2%3").arg(a->text()).arg(times).arg(a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
        for (int k = 0; k < times && a->isEnabled(); ++k)
            a->trigger();
    }

    // ---- layout files ----

    void saveLayout()
    {
        // An empty path stands for a cancelled file dialog. Once there are saved layouts, 30 of
        // 100 saves overwrite one, 63 take a new name and 7 are cancelled; before that it is 90
        // new and 10 cancelled.
        QString path;
        if (!m_savedLayouts.isEmpty() && chance(30))
            path = oneOf(m_savedLayouts); // overwrite question
        else if (chance(90))
            path = QStringLiteral("%1/save%2%3").arg(m_folder).arg(m_saved++).arg(chance(50) ? ".ini" : "");
        const bool contents = chance(60);
        // The answers are taken in the order the questions are asked. For a new file the second
        // one stays unused and step() clears it.
        m_win.dialogs.answers << contents << true; // the contents question, then the overwrite question
        if (!path.isEmpty())
            m_win.dialogs.files << path;
        note(QStringLiteral("save layout '%1' contents %2").arg(path).arg(contents));
        m_win.w().saveLayoutAction->trigger();
        if (!path.isEmpty()) {
            // A name without an extension is expected to be saved with .ini added, so save7 is
            // looked for as save7.ini. Only a file found on disk joins the pool, which keeps later
            // overwrites and opens to real layouts.
            const QString written = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".ini") : path;
            if (QFileInfo::exists(written) && !m_savedLayouts.contains(written))
                m_savedLayouts << written;
        }
    }

    void openLayout()
    {
        // With saved layouts present, 60 of 100 opens take one of them, 36 a prepared layout,
        // which may be damaged or missing, and 4 are cancelled.
        QString path;
        if (!m_savedLayouts.isEmpty() && chance(60))
            path = oneOf(m_savedLayouts);
        else if (chance(90))
            path = oneOf(m_layouts);
        const bool contents = chance(50);
        // The unsaved-changes question: mostly No; Yes saves to a new file first.
        const int r = pick(100);
        const Dialogs::Choice choice = r < 70 ? Dialogs::Choice::No : r < 85 ? Dialogs::Choice::Cancel : Dialogs::Choice::Yes;
        m_win.dialogs.choices << choice;
        // With Yes the save runs before the opening goes on, so its contents answer has to stand
        // in the queue ahead of the one for the opened layout.
        if (choice == Dialogs::Choice::Yes)
            m_win.dialogs.answers << chance(50); // the save's contents question
        m_win.dialogs.answers << contents;
        if (!path.isEmpty()) {
            // The layout to open is queued ahead of the name for the save, the reverse of the
            // order of the contents answers above.
            m_win.dialogs.files << path;
            if (choice == Dialogs::Choice::Yes)
                m_win.dialogs.files << QStringLiteral("%1/before-open%2.ini").arg(m_folder).arg(m_saved++);
        }
        note(QStringLiteral("open layout '%1' contents %2, unsaved question %3").arg(path).arg(contents).arg(int(choice)));
        m_win.w().openLayoutAction->trigger();
    }

    // ---- the mouse ----

    // Page pixels somewhere on the page, now and then a little beyond it.
    QPoint pagePoint(int margin = 0)
    {
        // Both ends are included: on a page 600 pixels wide a margin of 30 gives x from -30 to
        // 629.
        return QPoint(range(-margin, m_win.model().pageWidth() - 1 + margin),
                      range(-margin, m_win.model().pageHeight() - 1 + margin));
    }

    // The widget that gets a press at page point p: the topmost frame there, else the page.
    QWidget *receiverAt(QPoint p)
    {
        // childAt() gives the innermost visible child, which may lie inside a frame, so the search
        // climbs to the frame itself. A point with no child under it, or outside the view, gives
        // null and falls to the page.
        QWidget *w = m_win.view()->childAt(p);
        while (w && w != m_win.view() && !qobject_cast<FrameWidget *>(w))
            w = w->parentWidget();
        return w ? w : m_win.view();
    }

    // Sends a mouse event for page point p to `to`, positioned as the window system would.
    void mouse(QWidget *to, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A frame expects positions relative to itself: with the frame at (100,50), page point
        // (130,70) becomes (30,20).
        const QPointF local = to == m_win.view() ? QPointF(p) : QPointF(p - to->pos());
        const QPointF global = m_win.view()->mapToGlobal(QPointF(p));
        // As in Qt's own events, button is the one that changed and held is the state after the
        // change. A press therefore has its button in held, a release does not, and a move has no
        // button of its own.
        QMouseEvent event(type, local, global, button, held, modifiers);
        // sendEvent() handles the event before it returns, so the event may live on the stack and
        // the page can be examined straight afterwards.
        QApplication::sendEvent(to, &event);
    }

    void hover()
    {
        const QPoint p = pagePoint();
        note(QStringLiteral("hover (%1,%2)").arg(p.x()).arg(p.y()));
        mouse(receiverAt(p), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    }

    // Press at `from`, a few moves, release: the press's receiver keeps the mouse throughout.
    void gesture(QPoint from, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int moves, const QString &what)
    {
        // The receiver is looked up once and kept, even when the pointer leaves it or the frame
        // moves away, because a widget holds the mouse from press to release.
        QWidget *to = receiverAt(from);
        mouse(to, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton); // the pointer arrives first
        note(QStringLiteral("%1 press (%2,%3) on %4%5").arg(what).arg(from.x()).arg(from.y())
                 .arg(to == m_win.view() ? QStringLiteral("page") : QStringLiteral("frame %1").arg(qobject_cast<FrameWidget *>(to)->index()))
                 .arg(modifiers & Qt::ShiftModifier ? " shift" : ""));
        mouse(to, QEvent::MouseButtonPress, from, button, button, modifiers);
        QPoint at = from;
        for (int i = 0; i < moves; ++i) {
            // Half the moves are short jumps from the last point, as in a slow drag, and they may
            // add up to a place off the page. The others go anywhere, up to 30 pixels beyond the
            // edge. With no moves at all the gesture is a plain click.
            at = chance(50) ? at + QPoint(range(-40, 40), range(-40, 40)) : pagePoint(30);
            mouse(to, QEvent::MouseMove, at, Qt::NoButton, button, modifiers);
        }
        note(QStringLiteral("  release (%1,%2) after %3 moves").arg(at.x()).arg(at.y()).arg(moves));
        mouse(to, QEvent::MouseButtonRelease, at, button, Qt::NoButton, modifiers);
    }

    // A shown frame, or -1.
    int shownFrame()
    {
        QList<int> shown;
        for (int i = 0; i < kSlotCount; ++i) {
            // Visibility is asked relative to the view, so the answer does not depend on whether
            // the window itself is on screen.
            if (m_win.view()->frame(i)->isVisibleTo(m_win.view()))
                shown << i;
        }
        return shown.isEmpty() ? -1 : oneOf(shown);
    }

    void frameGesture()
    {
        const int i = shownFrame();
        // With no frame shown there is nothing to grab, so the step becomes a plain hover.
        if (i < 0)
            return hover();
        const QRect r = m_win.view()->frame(i)->geometry();
        QPoint from;
        const int kind = pick(3);
        if (kind == 1) {
            // Near an edge or a corner: a resize.
            const int x = oneOf(QList<int>{r.left(), r.left() + 1, r.center().x(), r.right() - 1, r.right()});
            const int y = oneOf(QList<int>{r.top(), r.top() + 1, r.center().y(), r.bottom() - 1, r.bottom()});
            from = QPoint(x, y);
        } else {
            // Valid for every frame because a widget is never smaller than 1 by 1. The point may
            // still be covered by another frame or lie off the page, in which case gesture()
            // presses whatever is there.
            from = QPoint(range(r.left(), r.right()), range(r.top(), r.bottom()));
        }
        const Qt::KeyboardModifiers mods = kind == 2 ? Qt::ShiftModifier : Qt::NoModifier;
        const Qt::MouseButton button = chance(92) ? Qt::LeftButton : Qt::RightButton;
        gesture(from, button, mods, pick(5), kind == 1 ? QStringLiteral("resize") : kind == 2 ? QStringLiteral("swap") : QStringLiteral("move"));
    }

    // A used comment's box, or an empty rectangle.
    QRect commentBox()
    {
        QList<QRect> boxes;
        for (const Comment &c : m_win.model().Comments) {
            // Entries without a size are skipped; the callers draw a point between the box's
            // edges, and an empty box would give a range that runs backwards.
            if (c.used() && c.Width > 0 && c.Height > 0)
                boxes << QRect(c.Left, c.Top, c.Width, c.Height);
        }
        return boxes.isEmpty() ? QRect() : oneOf(boxes);
    }

    void commentDrag()
    {
        const QRect box = commentBox();
        // Without any comment box this is a drag from a random point. Either way a frame lying
        // over the point receives the press, so a comment under a frame is tried too.
        const QPoint from = box.isEmpty() ? pagePoint() : QPoint(range(box.left(), box.right()), range(box.top(), box.bottom()));
        gesture(from, Qt::LeftButton, Qt::NoModifier, pick(4), QStringLiteral("comment drag"));
    }

    void drop()
    {
        QStringList paths;
        const int n = range(1, 4);
        for (int k = 0; k < n; ++k)
            paths << anyPictureFile();
        note(QStringLiteral("drop %1").arg(paths.join(QStringLiteral(", "))));
        // Half the drops call the handler directly, the others go through the window's drag and
        // drop events, so both ways in are tried with the same kinds of files.
        if (chance(50)) {
            m_win.w().handleDroppedFiles(paths);
            return;
        }
        // The events only point to the mime data, so it has to outlive both of them.
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        const QPointF at = pagePoint();
        // The enter event comes before the drop, as in a real drag, so the window can look at the
        // files first.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_win.w(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_win.w(), &dropped);
    }

    // The picture context menu of the frame under a random point, then one of its items.
    void pictureMenu()
    {
        const int i = shownFrame();
        if (i < 0)
            return hover();
        const QRect r = m_win.view()->frame(i)->geometry();
        const QPoint p(range(r.left(), r.right()), range(r.top(), r.bottom()));
        // The frame picked above may be covered at p, so the frame that really receives the click
        // is used from here on. If p lies off the page there may be no frame at all, and the step
        // becomes a hover.
        QWidget *to = receiverAt(p);
        auto *frame = qobject_cast<FrameWidget *>(to);
        if (!frame)
            return hover();
        // The window system's order for a right click: the pointer arrives, the button goes down,
        // then the context menu is asked for.
        mouse(to, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        mouse(to, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        QContextMenuEvent event(QContextMenuEvent::Mouse, p - to->pos(), m_win.view()->mapToGlobal(p));
        QApplication::sendEvent(to, &event);
        SlotCommands &c = *m_win.w().slotCommands();
        // The menu is closed at once and the item triggered directly; an open popup would stay in
        // the way of the following steps.
        c.pictureMenu->hide();
        QAction *a = oneOf(QList<QAction *>{c.eraseAction, c.titleAction, c.titleAction, c.propertiesAction});
        note(QStringLiteral("picture menu of frame %1: %2%3").arg(frame->index()).arg(a->text(),
                 a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
        if (!a->isEnabled())
            return;
        // Only the title item gets an input queued, and it must be queued before trigger() because
        // the dialog is answered while the command runs.
        if (a == c.titleAction) {
            const bool ok = chance(85);
            const QString t = someText(true);
            m_win.dialogs.inputs << std::make_pair(ok, t);
            note(QStringLiteral("  title '%1'%2").arg(t, ok ? QString() : QStringLiteral(" cancelled")));
        }
        a->trigger();
    }

    // The page context menu at a random point (on a comment now and then), then one of its items.
    void commentMenu()
    {
        const QRect box = commentBox();
        const QPoint p = !box.isEmpty() && chance(50) ? QPoint(range(box.left(), box.right()), range(box.top(), box.bottom()))
                                                      : pagePoint();
        // A frame covers the point, so the page would never get the click. pictureMenu() draws a
        // point of its own and falls back to hover(), never to this method, so the two cannot call
        // each other forever.
        if (receiverAt(p) != m_win.view())
            return pictureMenu();
        mouse(m_win.view(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
        // No context menu event is sent to the page, unlike in pictureMenu(): the press alone
        // comes before the menu is hidden, and the release then completes the click.
        mouse(m_win.view(), QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
        CommentCommands &c = *m_win.w().comments();
        c.commentMenu->hide();
        mouse(m_win.view(), QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
        QAction *a = oneOf(QList<QAction *>{c.addCommentAction, c.addCommentAction, c.editCommentAction, c.deleteCommentAction});
        note(QStringLiteral("page menu at (%1,%2): %3%4").arg(p.x()).arg(p.y()).arg(a->text(),
                 a->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
        if (!a->isEnabled())
            return;
        // Deleting gets no answer queued; adding and editing do, before the trigger, since the
        // comment dialog is answered while the command runs.
        if (a != c.deleteCommentAction) {
            const bool ok = chance(85);
            const QString text = someText(false);
            const int radio = range(-1, 3);
            const bool centre = chance(25);
            // The state is filled in even when the dialog is cancelled, so a cancelled edit that
            // still reached the page would be noticed. The line break flag always agrees with the
            // text, and radio runs from -1 to 3.
            m_win.dialogs.commentAnswers << [=](CommentDialogState &s) {
                s.text = text;
                s.radio = radio;
                s.paperCentre = centre;
                s.lineBreak = text.contains(QStringLiteral("\r\n"));
                return ok;
            };
            note(QStringLiteral("  comment '%1' radio %2 centre %3%4").arg(text).arg(radio).arg(centre)
                     .arg(ok ? QString() : QStringLiteral(" cancelled")));
        }
        a->trigger();
    }

    // ---- the rules ----

    QString invariantBroken()
    {
        // Checks what must hold between any two actions and returns the first rule that is broken,
        // or an empty string. It only reads the page, so it can be called after every step and
        // after the full undo and redo.
        PageModel &m = m_win.model();
        MainWindow &w = m_win.w();
        // Used comments stand at the front without gaps: used, used, unused, used is reported as
        // comment 3.
        bool unusedSeen = false;
        for (int n = 0; n < kCommentCount; ++n) {
            if (!m.Comments[n].used())
                unusedSeen = true;
            else if (unusedSeen)
                return QStringLiteral("comment %1 is used after an unused entry").arg(n);
        }
        for (int i = 0; i < kSlotCount; ++i) {
            const SlotProperties &s = m.Slots[i];
            // A slot has both a file name and a picture or neither. A picture that failed to load
            // must not leave its name behind, and an erased one must not leave its image.
            if (s.FileName.isEmpty() != m.Pictures[i].isNull())
                return QStringLiteral("slot %1: file '%2' but picture null %3").arg(i).arg(s.FileName).arg(m.Pictures[i].isNull());
            if (s.FileName.isEmpty() && !s.Title.isEmpty())
                return QStringLiteral("slot %1: title '%2' without a file").arg(i).arg(s.Title);
            const SlotFrame &f = m.Frames[i];
            const FrameWidget *fw = m_win.view()->frame(i);
            // The model may hold a width or height of zero or less, while the widget keeps at
            // least one pixel; a model width of -5 is expected as 1.
            const QRect expected(f.Left, f.Top, qMax(1, f.Width), qMax(1, f.Height));
            if (fw->geometry() != expected)
                return QStringLiteral("frame %1 widget at (%2,%3 %4x%5), model (%6,%7 %8x%9)")
                    .arg(i).arg(fw->x()).arg(fw->y()).arg(fw->width()).arg(fw->height())
                    .arg(f.Left).arg(f.Top).arg(f.Width).arg(f.Height);
            if (fw->isVisibleTo(m_win.view()) != f.Visible)
                return QStringLiteral("frame %1 widget shown %2, model %3").arg(i).arg(fw->isVisibleTo(m_win.view())).arg(f.Visible);
        }
        const ViewOptions &o = m.Options;
        // Pairs each checkable menu item with the option it shows. Undo, redo and opening a layout
        // change options without a click on the item, so the marks have to follow the model.
        const std::pair<QAction *, bool> marks[] = {
            {w.arrangeSixAction, o.arrangeSix}, {w.arrangeTwentyFourAction, o.arrangeTwentyFour}, {w.emptyFramesAction, o.showEmptyFrames},
            {w.gridAction, o.grid}, {w.aspectAction, o.followAspect}, {w.titlesAction, o.showTitles},
            {w.bordersAction, o.borders}, {w.oneMmGridAction, o.grid1mm}, {w.orientationAction, o.upright}};
        for (const auto &[action, option] : marks) {
            if (action->isChecked() != option)
                return QStringLiteral("check mark of %1 is %2, option %3").arg(action->text()).arg(action->isChecked()).arg(option);
        }
        // The rules are checked between gestures only, so a mode other than 0 or a comment still
        // being dragged means that a release was missed.
        if (w.frameGestures()->MouseMode != 0)
            return QStringLiteral("mouse mode %1 after a complete gesture").arg(w.frameGestures()->MouseMode);
        if (w.comments()->dragging())
            return QStringLiteral("a comment is still being dragged");
        // There may be no override cursor at all, hence the null test; only the wait cursor counts
        // as a fault.
        if (const QCursor *c = QGuiApplication::overrideCursor(); c && c->shape() == Qt::WaitCursor)
            return QStringLiteral("the hourglass stayed up");
        if (QApplication::activeModalWidget())
            return QStringLiteral("a modal dialog is open");
        return {};
    }

    // Every member the constructor body uses is set up before it runs, in this order, so the
    // window in m_win exists by the time it is shown and photographed.
    std::mt19937 m_rng;
    QString m_folder;
    Window m_win;
    QStringList m_history;
    QStringList m_goodFiles;
    QStringList m_badFiles;
    QStringList m_layouts;
    // Grows during the run with the layouts found on disk after a save, unlike m_layouts, which
    // stays as buildFilePool() made it.
    QStringList m_savedLayouts;
    // The next number for a generated file name, shared by the random saves, the saves before an
    // open and the regular checks, so no two of them collide.
    int m_saved = 0;
    int m_redraws = 0;
    int m_dialogs = 0;
    int m_mostPictures = 0;
    int m_mostComments = 0;
    PageSnapshot m_first; // the page at the start
    PageSnapshot m_last;  // the page after the newest step
    // Where the undo stack stood after the last step; it starts at 0 because the stack is empty
    // then.
    int m_index = 0;
};

} // namespace

class TestRandomUse : public QObject {
    Q_OBJECT
private slots:
    void randomUse()
    {
        const unsigned seed = EnvNumber("MILFOLIO_RANDOM_SEED", 20240611u);
        const unsigned steps = EnvNumber("MILFOLIO_RANDOM_STEPS", 2000u);
        const unsigned checkEvery = 100;
        // Declared before the user, so the folder with its pictures and layouts is removed only
        // after the window is gone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        RandomUser user(seed, dir.path());
        QElapsedTimer timer;
        timer.start();
        for (unsigned n = 1; n <= steps; ++n) {
            QString broken = user.step();
            // The page is saved and reopened after every hundredth step and after the last one:
            // with 250 steps that is after 100, 200 and 250. A step that already broke a rule is
            // reported as it is, without the save.
            if (broken.isEmpty() && (n % checkEvery == 0 || n == steps))
                broken = user.saveAndReopen();
            if (!broken.isEmpty()) {
                const QStringList &h = user.history();
                // The last 25 notes, or all of them when there are fewer: with 10 notes, 10 - 25
                // is negative and becomes 0.
                const QStringList tail = h.mid(qMax<qsizetype>(0, h.size() - 25));
                // QFAIL leaves only the function it stands in, which is why RandomUser returns its
                // findings as text and the test slot itself fails.
                QFAIL(qPrintable(QStringLiteral("seed %1, step %2: %3\nlast actions:\n  %4")
                                     .arg(seed).arg(n).arg(broken, tail.join(QStringLiteral("\n  ")))));
            }
        }
        // Runs once over the whole history, so its failure names the seed but no single step.
        if (const QString broken = user.undoAllAndRedoAll(); !broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1, at the end: %2").arg(seed).arg(broken)));
        qInfo("seed %u: %u steps in %lld ms; %s", seed, steps, static_cast<long long>(timer.elapsed()),
              qPrintable(user.summary()));
    }
};

QTEST_MAIN(TestRandomUse)
#include "tst_randomuse.moc"
