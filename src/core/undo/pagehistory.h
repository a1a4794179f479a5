#pragma once

#include "undo/pagesnapshot.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>

namespace milfolio {

class PageModel;

// The kinds of steps the page history records; each has its own name in the Edit menu.
enum class StepKind {
    LoadPictures,
    Move,
    Resize,
    Swap,
    Erase,
    Title,
    Extension,
    CommentAdd,
    CommentEdit,
    CommentMove,
    CommentDelete,
    LineSpacing,
    Font,
    View,
    Orientation,
    OpenLayout,
    PrintSizes, // the page made exact-size prints
    Fill,       // a frame's picture cropped to cover it, or shown whole again
    Turn,       // a picture turned a quarter
    Crop,       // a picture moved inside its crop
    Zoom,       // a picture enlarged or reduced inside its frame
    HeadMarks,  // the top of the head and the chin marked on a picture
    FitToRule,  // a picture zoomed and moved so that its head meets its frame's rule
    PrintSize,  // a frame given a print size (or a rule), or its print size taken away
    PackFrames, // the frames packed onto the paper as they are
};

// The page's undo history on a QUndoStack. Each step holds the whole page before and after it
// (pictures shared, never copied), so undo and redo restore everything the page holds. Commands
// change the page as they always did and then call commit(); whatever changed since the last
// step becomes one step. The stack's clean state is the page as last opened or saved.
class PageHistory : public QObject {
    Q_OBJECT
public:
    // The most steps kept; older ones are dropped.
    static constexpr int kStepLimit = 200;

    // `showPage` redraws the page after undo or redo put an earlier state onto it.
    PageHistory(PageModel &model, std::function<void()> showPage, QObject *parent = nullptr);
    ~PageHistory() override;

    // The step's name as the Edit menu shows it.
    static QString StepName(StepKind kind);

    QUndoStack &stack() { return m_stack; }
    const QUndoStack &stack() const { return m_stack; }

    // Records what changed on the page since the last step as one step of `kind`; a page that
    // did not change records nothing. Returns whether a step was recorded.
    bool commit(StepKind kind);
    // As commit(), but what changed joins the last step instead when that was of the same
    // kind and is still the newest and unsaved (the notches of one wheel burst as one step).
    bool commitContinuing(StepKind kind);
    // Takes the page as it is now as the base of the next step without recording anything
    // (after a screen scale change, which changes no millimetre of the page).
    void rebase();

    void undo();
    void redo();

    // Marks the page as it is now as saved (or freshly opened).
    void setClean();
    // Starts the history anew at the page as it is now, with no step before it and no saved
    // state: the page counts as changed until it is saved, whatever is undone (work recovered
    // after a crash, which exists in no layout file).
    void startUnsaved();
    bool isClean() const { return m_stack.isClean(); }

signals:
    // The page was put back to an earlier or later state by undo or redo.
    void restored();

private:
    friend class PageStep;
    void restore(const PageSnapshot &snapshot);
    void sharePictures(PageSnapshot &now);

    PageModel &m_model;
    std::function<void()> m_showPage;
    QUndoStack m_stack;
    PageSnapshot m_base; // the page after the last step, undo or redo
};

} // namespace milfolio
