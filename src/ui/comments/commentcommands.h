#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QMouseEvent;

namespace milfolio {

class CommentGhost;
class Dialogs;
class PageModel;
class PageHistory;
enum class StepKind;
class PageView;

// Comment editing on the page: the page context menu (add, edit, delete through the comment
// dialog), dragging a comment by its ghost, and the line-spacing setting. The main window owns
// it and feeds it the page view's mouse events.
class CommentCommands : public QObject {
    Q_OBJECT
public:
    CommentCommands(PageModel &model, PageView &view, Dialogs &dialogs,
                    std::function<void()> redrawPage, QObject *parent = nullptr);

    // Mouse events of the page, positions in page pixels.
    void pageMousePressed(QMouseEvent *event);
    void pageMouseMoved(QMouseEvent *event);
    void pageMouseReleased(QMouseEvent *event);

    // Add a comment at the clicked point, or edit the one clicked, through the comment dialog.
    void addComment() { writeComment(true); }
    void editComment() { writeComment(false); }
    void deleteComment();
    void askLineSpacing();

    // Whether a comment is being dragged (the ghost is up).
    bool dragging() const;

    // Where each command records itself as one undo step (none by default).
    void setHistory(PageHistory *history) { m_history = history; }

    QMenu *commentMenu = nullptr;
    QAction *addCommentAction = nullptr;
    QAction *editCommentAction = nullptr;
    QAction *deleteCommentAction = nullptr;
    CommentGhost *ghost = nullptr;

    int CurrentComment = -1;   // the entry the menu commands act on; -1 for none
    QPoint PageClickPoint;     // page pixels of the last press on the page
    int DragOffsetX = 0;       // pointer minus the grabbed box's corner, page pixels
    int DragOffsetY = 0;

private:
    // Add (`add`) fills an unused entry, edit changes a used one; one step.
    void writeComment(bool add);
    void startDrag(QPoint pos);
    void setFramesTakeMouse(bool take);
    void step(StepKind kind);

    PageModel &m_model;
    PageView &m_view;
    Dialogs &m_dialogs;
    std::function<void()> m_redrawPage;
    int m_dragIndex = -1; // the entry being dragged: the only one a drop may store into
    PageHistory *m_history = nullptr;
};

} // namespace milfolio
