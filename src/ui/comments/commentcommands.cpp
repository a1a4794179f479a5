/*
 * Turns page mouse events and menu actions into changes to the model's comment entries and line
 * spacing. A press stores the clicked point and the entry hit; the right button then opens the
 * menu, whose actions read both later, while the left button on a comment lifts it into a ghost
 * that follows the pointer until release. A completed change goes to the model first, then to the
 * redraw callback, then into the history as one step. A cancelled dialog, a refused value or an
 * entry out of range leaves the model as it was.
 */
#include "comments/commentcommands.h"

#include "comments/commentdialogstate.h"
#include "comments/commentediting.h"
#include "comments/commentghost.h"
#include "comments/linespacing.h"
#include "interaction/dialogs.h"
#include "page/pagemodel.h"
#include "page/pageview.h"
#include "slots/framewidget.h"
#include "undo/pagehistory.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace milfolio {

CommentCommands::CommentCommands(PageModel &model, PageView &view, Dialogs &dialogs,
                                 std::function<void()> redrawPage, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_view(view)
    , m_dialogs(dialogs)
    , m_redrawPage(std::move(redrawPage))
{
    // The menu and the ghost are children of the view, which deletes them; the members here are
    // plain pointers to them.
    commentMenu = new QMenu(&view);
    addCommentAction = commentMenu->addAction(tr("コメント記入(&C)"));
    editCommentAction = commentMenu->addAction(tr("コメント修正(&E)"));
    deleteCommentAction = commentMenu->addAction(tr("コメント削除(&D)"));
    connect(addCommentAction, &QAction::triggered, this, &CommentCommands::addComment);
    connect(editCommentAction, &QAction::triggered, this, &CommentCommands::editComment);
    connect(deleteCommentAction, &QAction::triggered, this, &CommentCommands::deleteComment);

    ghost = new CommentGhost(&view);
}

// Called after the model has changed and the page is redrawn. Without a history the command still
// works and just records nothing.
void CommentCommands::step(StepKind kind)
{
    if (m_history)
        m_history->commit(kind);
}

// The ghost's visibility is the drag flag itself: showing it starts the drag and hiding it ends
// it, so nothing else may show or hide it.
bool CommentCommands::dragging() const
{
    return ghost->isVisible();
}

void CommentCommands::pageMousePressed(QMouseEvent *event)
{
    // A second button during a drag must not change which comment the drop lands on.
    if (dragging())
        return;
    const QPoint pos = event->position().toPoint();
    PageClickPoint = pos;
    const CommentHit hit = HitTestComments(m_model.Comments, pos);
    CurrentComment = hit.current;

    if (event->button() == Qt::RightButton) {
        // Adding needs a free entry and a click beside every comment. On a full page firstFree is
        // negative, so a click on an empty spot leaves all three actions disabled.
        addCommentAction->setEnabled(hit.firstFree >= 0 && CurrentComment < 0);
        editCommentAction->setEnabled(CurrentComment >= 0);
        deleteCommentAction->setEnabled(CurrentComment >= 0);
        // Points the menu at the entry to be filled. This has to follow the enabling above, which
        // reads a negative CurrentComment as "no comment clicked".
        if (CurrentComment < 0)
            CurrentComment = hit.firstFree;
        // popup() returns at once and the chosen action runs later, which is why the entry and the
        // click point are kept in members.
        commentMenu->popup(m_view.mapToGlobal(pos));
        return;
    }
    if (event->button() == Qt::LeftButton && CurrentComment >= 0)
        startDrag(pos);
}

void CommentCommands::startDrag(QPoint pos)
{
    const Comment &e = m_model.Comments[CurrentComment];
    // Lift the comment off the page; the next redraw puts it back where it is dropped.
    const QRect box(e.Left, e.Top, e.Width, e.Height);
    {
        QPainter painter(&m_model.pageCanvas());
        painter.fillRect(box, Qt::white);
    }
    m_view.update(box);

    // A press at x = 130 on a box starting at 100 gives an offset of 30, so the ghost first
    // appears exactly over the box and keeps that distance from the pointer.
    DragOffsetX = pos.x() - e.Left;
    DragOffsetY = pos.y() - e.Top;
    ghost->paintComment(e, m_model.pageQFont(), ToQColor(m_model.Font.color));
    ghost->move(pos.x() - DragOffsetX, pos.y() - DragOffsetY);
    ghost->show();
    ghost->raise();
    // Kept apart from CurrentComment, so the drop goes to the entry that was lifted whatever the
    // menu's target is by then.
    m_dragIndex = CurrentComment;
    setFramesTakeMouse(false);
}

void CommentCommands::setFramesTakeMouse(bool take)
{
    // Transparent rather than disabled: a disabled frame would be drawn greyed out.
    for (int i = 0; i < kSlotCount; ++i)
        m_view.frame(i)->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
}

void CommentCommands::pageMouseMoved(QMouseEvent *event)
{
    if (!dragging())
        return;
    const QPoint pos = event->position().toPoint();
    ghost->move(pos.x() - DragOffsetX, pos.y() - DragOffsetY);
}

void CommentCommands::pageMouseReleased(QMouseEvent *event)
{
    if (!dragging())
        return;
    // The drop lands where the button comes up, even if no move reported that point.
    pageMouseMoved(event);
    setFramesTakeMouse(true);
    // Hiding ends the drag but does not move the ghost, so pos() below still gives the drop point.
    ghost->hide();
    StoreDroppedComment(m_model.Comments, m_dragIndex, ghost->pos());
    m_dragIndex = -1;
    // The lifted comment was painted over in white, so the redraw is needed even if it was dropped
    // where it started.
    m_redrawPage();
    step(StepKind::CommentMove);
}

// Both menu commands end here. CurrentComment may be -1 or an entry of the wrong kind, so it is
// checked again instead of relying on the greyed-out menu items.
void CommentCommands::writeComment(bool add)
{
    if (CurrentComment < 0 || CurrentComment >= kCommentCount)
        return;
    Comment &e = m_model.Comments[CurrentComment];
    // Add only fills an unused entry and edit only changes a used one.
    if (add == e.used())
        return;
    CommentDialogState state = add ? DialogStateForAdd() : DialogStateForEdit(e);
    state.screenPos = m_view.mapToGlobal(PageClickPoint);
    if (!m_dialogs.commentDialog(state))
        return;
    ApplyCommentDialog(e, state, add, PageClickPoint, m_model.pageQFont());
    // An edit can leave the entry unused. It is then removed as deleteComment() would do it, but
    // the history still records an edit.
    if (!add && !e.used())
        DeleteComment(m_model.Comments, CurrentComment);
    m_redrawPage();
    step(add ? StepKind::CommentAdd : StepKind::CommentEdit);
}

void CommentCommands::deleteComment()
{
    if (CurrentComment < 0 || CurrentComment >= kCommentCount || !m_model.Comments[CurrentComment].used())
        return;
    m_model.Comments[CurrentComment].Text.clear();
    DeleteComment(m_model.Comments, CurrentComment);
    m_redrawPage();
    step(StepKind::CommentDelete);
}

void CommentCommands::askLineSpacing()
{
    QString text = QString::number(m_model.LineSpacingMm);
    if (!m_dialogs.inputQuery(tr("改行量（ｍｍ）"), tr("改行量（ｍｍ）を入力して下さい。"), text))
        return;
    // The old value goes in too, so that an answer that changes nothing can be told apart and adds
    // no undo step.
    const LineSpacingInput input = ParseLineSpacing(text, m_model.LineSpacingMm);
    switch (input.kind) {
    case LineSpacingInput::Unchanged:
        return;
    case LineSpacingInput::Refused:
        // The refusal is shown once and the command ends with the old spacing; the user has to
        // start it again. The text is a constant defined elsewhere, so it is translated here under
        // its own context.
        m_dialogs.confirmOk(QCoreApplication::translate("milfolio::LineSpacing", LineSpacingRefusedText));
        return;
    case LineSpacingInput::Accepted:
        m_model.LineSpacingMm = input.value;
        m_redrawPage();
        step(StepKind::LineSpacing);
        return;
    }
}

} // namespace milfolio
