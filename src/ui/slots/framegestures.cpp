#include "slots/framegestures.h"

#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "page/pagemodel.h"
#include "page/slotswap.h"
#include "slots/framegeometry.h"
#include "slots/picturecrop.h"
#include "slots/framewidget.h"
#include "undo/pagehistory.h"

#include <QMouseEvent>
#include <QWheelEvent>

namespace milfolio {

namespace {

enum Mode { Idle = 0, SwapDrag = 1, Move = 2, Resize = 3, Crop = 4 };

} // namespace

FrameGestures::FrameGestures(PageModel &model, const std::array<FrameWidget *, kSlotCount> &frames, Dialogs &dialogs,
                             std::function<void()> redrawPage, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_frames(frames)
    , m_dialogs(dialogs)
    , m_redrawPage(std::move(redrawPage))
{
    for (int i = 0; i < kSlotCount; ++i) {
        FrameWidget *frame = m_frames[i];
        connect(frame, &FrameWidget::mousePressed, this, &FrameGestures::frameMousePressed);
        connect(frame, &FrameWidget::mouseMoved, this, &FrameGestures::frameMouseMoved);
        connect(frame, &FrameWidget::mouseReleased, this, &FrameGestures::frameMouseReleased);
        connect(frame, &FrameWidget::wheelTurned, this, &FrameGestures::wheelOverFrame);
    }
}

void FrameGestures::bringToFront(int slot)
{
    m_model.bringToFront(slot);
    // An empty frame comes to the front of the empty frames only, never above a picture.
    for (int i : m_model.shownStackingOrder())
        m_frames[i]->raise();
}

void FrameGestures::frameMouseMoved(int slot, QMouseEvent *event)
{
    CurrentSlot = slot;
    const QPoint p = event->position().toPoint();
    const SlotFrame &f = m_model.Frames[slot];
    switch (MouseMode) {
    case Idle: {
        HoverEdges = FrameEdgesAt(f.Width, f.Height, p.x(), p.y());
        const std::optional<Qt::CursorShape> own = m_hoverCursor ? m_hoverCursor(slot) : std::nullopt;
        ScreenCursor::set(own ? *own : SizingCursorFor(HoverEdges));
        if (slot != m_pointerSlot) {
            m_pointerSlot = slot;
            emit pointerEntered(slot);
        }
        break;
    }
    case SwapDrag:
    case Move: {
        const SlotFrame r = MovedFrame(f, p.x(), p.y(), GrabX, GrabY);
        m_model.setFrameGeometry(slot, r.Left, r.Top, r.Width, r.Height);
        break;
    }
    case Resize: {
        const SlotFrame r = ResizedFrame(f, HoverEdges, p.x(), p.y());
        m_model.setFrameGeometry(slot, r.Left, r.Top, r.Width, r.Height);
        break;
    }
    case Crop: {
        SlotProperties &s = m_model.Slots[slot];
        const QPoint crop = DraggedCrop(m_model.Pictures[slot].image.size(), s.Turns, QSizeF(f.Width, f.Height),
                                        CropStart.x(), CropStart.y(), QPointF(p.x() - GrabX, p.y() - GrabY), s.Zoom);
        s.CropX = crop.x();
        s.CropY = crop.y();
        m_frames[slot]->refresh();
        emit pictureMoved(slot);
        break;
    }
    }
}

void FrameGestures::frameMousePressed(int slot, QMouseEvent *event)
{
    DownCursorPos = event->globalPosition().toPoint();
    if (event->button() != Qt::LeftButton)
        return;
    // The press lands on the frame under the pointer even when no move reported it first.
    CurrentSlot = slot;
    if (m_pressFilter && m_pressFilter(slot, event->position()))
        return;
    const QPoint p = event->position().toPoint();
    const SlotFrame &f = m_model.Frames[slot];
    // Ctrl moves a filled frame's picture inside its crop, wherever in the frame it is pressed.
    if ((event->modifiers() & Qt::ControlModifier) && f.Fill && m_model.showsPicture(slot)) {
        MouseMode = Crop;
        GrabX = p.x();
        GrabY = p.y();
        CropStart = QPoint(m_model.Slots[slot].CropX, m_model.Slots[slot].CropY);
        ScreenCursor::set(Qt::ClosedHandCursor);
        return;
    }
    // Shift comes before the edges: Shift on an edge band swaps rather than sizes.
    if (event->modifiers() & Qt::ShiftModifier) {
        bringToFront(slot);
        MouseMode = SwapDrag;
        HomeLeft = f.Left;
        HomeTop = f.Top;
        GrabX = p.x();
        GrabY = p.y();
        return;
    }
    const int edges = FrameEdgesAt(f.Width, f.Height, p.x(), p.y());
    if (edges != 0) {
        bringToFront(slot);
        MouseMode = Resize;
        // The hover test normally found these already; a press that no move preceded must
        // not size the frame by the edges of an earlier hover.
        HoverEdges = edges;
        return;
    }
    bringToFront(slot);
    MouseMode = Move;
    GrabX = p.x();
    GrabY = p.y();
}

FrameGestures::SwapResult FrameGestures::finishSwap(int d, int x, int y)
{
    const SlotFrame &f = m_model.Frames[d];
    const int t = SwapTargetAt(m_model.Frames, d, f.Left + x, f.Top + y);
    if (t < 0)
        return SwapResult::NoTarget;
    const LoadOutcome outcome = SwapSlotPictures(m_model, d, t);
    // The dragged frame goes home whether or not the exchange could be made.
    m_model.setFrameGeometry(d, HomeLeft, HomeTop, m_model.Frames[d].Width, m_model.Frames[d].Height);
    if (outcome.status != LoadOutcome::Loaded) {
        m_error = outcome.error;
        return SwapResult::Failed;
    }
    return SwapResult::Swapped;
}

void FrameGestures::frameMouseReleased(int slot, QMouseEvent *event)
{
    const int mode = MouseMode;
    SwapResult swap = SwapResult::NoTarget;
    if (mode == SwapDrag) {
        const QPoint p = event->position().toPoint();
        swap = finishSwap(slot, p.x(), p.y());
    }
    if (mode != Idle && swap != SwapResult::Failed) {
        const bool moved = event->globalPosition().toPoint() != DownCursorPos;
        if (moved && mode != SwapDrag && mode != Crop) {
            // Moving or sizing by hand leaves the preset arrangements.
            m_model.Options.arrangeSix = false;
            m_model.Options.arrangeTwentyFour = false;
        }
        if (moved && mode == Resize) {
            // A frame sized by hand is no longer the print an exact-size arrangement made.
            m_model.Frames[slot].PrintWidthMm = m_model.Frames[slot].PrintHeightMm = 0;
        }
        // A click without movement changes nothing on the page, unless it exchanged pictures.
        if (moved || swap == SwapResult::Swapped)
            m_redrawPage();
    }
    // Whatever the gesture changed (a click alone may have brought a frame to the front) is
    // one step.
    if (m_history && mode != Idle)
        m_history->commit(mode == SwapDrag ? StepKind::Swap
                          : mode == Resize ? StepKind::Resize
                          : mode == Crop   ? StepKind::Crop
                                           : StepKind::Move);
    MouseMode = Idle;
    ScreenCursor::clear();
    // The gesture has ended before the message box runs its own event loop; nothing was
    // exchanged, so the page needs no redraw.
    if (swap == SwapResult::Failed)
        m_dialogs.error(m_error);
}

bool FrameGestures::zoomPicture(int slot, int zoom, QPointF anchor)
{
    const SlotFrame &f = m_model.Frames[slot];
    if (!f.Fill || !m_model.showsPicture(slot))
        return false;
    SlotProperties &s = m_model.Slots[slot];
    const int to = ClampedZoom(zoom);
    if (to == s.Zoom)
        return false;
    const QPoint crop = zoomedCrop(slot, to, anchor);
    s.CropX = crop.x();
    s.CropY = crop.y();
    s.Zoom = to;
    m_frames[slot]->refresh();
    emit pictureMoved(slot);
    return true;
}

QPoint FrameGestures::zoomedCrop(int slot, int zoom, QPointF anchor) const
{
    const SlotFrame &f = m_model.Frames[slot];
    const SlotProperties &s = m_model.Slots[slot];
    return ZoomedCrop(m_model.Pictures[slot].image.size(), s.Turns, QSizeF(f.Width, f.Height), s.CropX, s.CropY, s.Zoom,
                      zoom, anchor);
}

void FrameGestures::wheelOverFrame(int slot, QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !m_model.Frames[slot].Fill || !m_model.showsPicture(slot)
        || MouseMode != Idle)
        return;
    event->accept();
    // A notch is 120 eighths of a degree; touchpads send less at a time, which adds up.
    const bool sameBurst = m_wheelSlot == slot && m_wheelClock.isValid() && m_wheelClock.elapsed() < kWheelBurstMs;
    if (!sameBurst)
        m_wheelRest = 0;
    m_wheelRest += event->angleDelta().y();
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    m_wheelSlot = slot;
    m_wheelClock.start();
    if (notches == 0)
        return;
    if (!zoomPicture(slot, SteppedZoom(m_model.Slots[slot].Zoom, notches), event->position()))
        return;
    if (m_history) {
        if (sameBurst)
            m_history->commitContinuing(StepKind::Zoom);
        else
            m_history->commit(StepKind::Zoom);
    }
}

void FrameGestures::resetToIdle()
{
    m_pointerSlot = -1;
    MouseMode = Idle;
    ScreenCursor::clear();
}

} // namespace milfolio
