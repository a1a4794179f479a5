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
    PopupMenu2 = new QMenu(&view);
    pop2_menu_cmnt = PopupMenu2->addAction(tr("コメント記入(&C)"));
    pop2_menu_edit = PopupMenu2->addAction(tr("コメント修正(&E)"));
    pop2_menu_dell = PopupMenu2->addAction(tr("コメント削除(&D)"));
    connect(pop2_menu_cmnt, &QAction::triggered, this, [this] { pop2_menu_cmntClick(pop2_menu_cmnt); });
    connect(pop2_menu_edit, &QAction::triggered, this, [this] { pop2_menu_cmntClick(pop2_menu_edit); });
    connect(pop2_menu_dell, &QAction::triggered, this, &CommentCommands::pop2_menu_dellClick);

    Image3 = new CommentGhost(&view);
}

void CommentCommands::step(StepKind kind)
{
    if (m_history)
        m_history->commit(kind);
}

bool CommentCommands::dragging() const
{
    return Image3->isVisible();
}

void CommentCommands::Image2MouseDown(QMouseEvent *event)
{
    // A second button during a drag must not change which comment the drop lands on.
    if (dragging())
        return;
    const QPoint pos = event->position().toPoint();
    PageClickPoint = pos;
    const CommentHit hit = HitTestComments(m_model.Comments, pos);
    CurrentComment = hit.current;

    if (event->button() == Qt::RightButton) {
        pop2_menu_cmnt->setEnabled(hit.firstFree >= 0 && CurrentComment < 0);
        pop2_menu_edit->setEnabled(CurrentComment >= 0);
        pop2_menu_dell->setEnabled(CurrentComment >= 0);
        if (CurrentComment < 0)
            CurrentComment = hit.firstFree;
        PopupMenu2->popup(m_view.mapToGlobal(pos));
        return;
    }
    if (event->button() == Qt::LeftButton && CurrentComment >= 0)
        startDrag(pos);
}

void CommentCommands::startDrag(QPoint pos)
{
    const struct_cmnt &e = m_model.Comments[CurrentComment];
    // Lift the comment off the page; the next redraw puts it back where it is dropped.
    const QRect box(e.Left, e.Top, e.Width, e.Height);
    {
        QPainter painter(&m_model.pageCanvas());
        painter.fillRect(box, Qt::white);
    }
    m_view.update(box);

    DragOffsetX = pos.x() - e.Left;
    DragOffsetY = pos.y() - e.Top;
    Image3->paintComment(e, m_model.pageQFont(), ToQColor(m_model.Font.color));
    Image3->move(pos.x() - DragOffsetX, pos.y() - DragOffsetY);
    Image3->show();
    Image3->raise();
    m_dragIndex = CurrentComment;
    setFramesTakeMouse(false);
}

void CommentCommands::setFramesTakeMouse(bool take)
{
    // Transparent rather than disabled: a disabled frame would be drawn greyed out.
    for (int i = 0; i < kSlotCount; ++i)
        m_view.frame(i)->setAttribute(Qt::WA_TransparentForMouseEvents, !take);
}

void CommentCommands::Image2MouseMove(QMouseEvent *event)
{
    if (!dragging())
        return;
    const QPoint pos = event->position().toPoint();
    Image3->move(pos.x() - DragOffsetX, pos.y() - DragOffsetY);
}

void CommentCommands::Image2MouseUp(QMouseEvent *event)
{
    if (!dragging())
        return;
    // The drop lands where the button comes up, even if no move reported that point.
    Image2MouseMove(event);
    setFramesTakeMouse(true);
    Image3->hide();
    StoreDroppedComment(m_model.Comments, m_dragIndex, Image3->pos());
    m_dragIndex = -1;
    m_redrawPage();
    step(StepKind::CommentMove);
}

void CommentCommands::pop2_menu_cmntClick(QAction *sender)
{
    const bool add = sender == pop2_menu_cmnt;
    if (!add && sender != pop2_menu_edit)
        return;
    if (CurrentComment < 0 || CurrentComment >= kCommentCount)
        return;
    struct_cmnt &e = m_model.Comments[CurrentComment];
    // Add only fills an unused entry and edit only changes a used one.
    if (add == e.used())
        return;
    CommentDialogState state = add ? DialogStateForAdd() : DialogStateForEdit(e);
    state.screenPos = m_view.mapToGlobal(PageClickPoint);
    if (!m_dialogs.commentDialog(state))
        return;
    ApplyCommentDialog(e, state, add, PageClickPoint, m_model.pageQFont());
    if (!add && !e.used())
        DeleteComment(m_model.Comments, CurrentComment);
    m_redrawPage();
    step(add ? StepKind::CommentAdd : StepKind::CommentEdit);
}

void CommentCommands::pop2_menu_dellClick()
{
    if (CurrentComment < 0 || CurrentComment >= kCommentCount || !m_model.Comments[CurrentComment].used())
        return;
    m_model.Comments[CurrentComment].Text.clear();
    DeleteComment(m_model.Comments, CurrentComment);
    m_redrawPage();
    step(StepKind::CommentDelete);
}

void CommentCommands::menu_sett_crlfClick()
{
    QString text = QString::number(m_model.LineSpacingMm);
    if (!m_dialogs.inputQuery(tr("改行量（ｍｍ）"), tr("改行量（ｍｍ）を入力して下さい。"), text))
        return;
    const LineSpacingInput input = ParseLineSpacing(text, m_model.LineSpacingMm);
    switch (input.kind) {
    case LineSpacingInput::Unchanged:
        return;
    case LineSpacingInput::Refused:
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
