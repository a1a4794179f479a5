#pragma once

#include "slots/slot.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QMouseEvent;
class QWheelEvent;

namespace milfolio {

class Dialogs;
class PageModel;
class PageHistory;
class FrameWidget;

// Moving, sizing and swapping pictures with the mouse. One gesture runs at a time; its state
// is shared by all 24 frames. Frames change their geometry while the button is held; the page
// is redrawn once, when it is released.
class FrameGestures : public QObject {
    Q_OBJECT
public:
    FrameGestures(PageModel &model, const std::array<FrameWidget *, kSlotCount> &frames, Dialogs &dialogs,
                  std::function<void()> redrawPage, QObject *parent = nullptr);

    // 0 idle, 1 swap drag, 2 move, 3 resize, 4 moving the picture inside its crop.
    int MouseMode = 0;
    // The frame under the pointer (the target of the picture context menu).
    int CurrentSlot = 0;
    // The edges found by the last hover test; a resize acts on these.
    int HoverEdges = 0;
    // Screen position of the pointer at the last press on a frame.
    QPoint DownCursorPos;
    // Frame-local point where a move or swap drag grabbed the frame.
    int GrabX = 0;
    int GrabY = 0;
    // Where the dragged frame of a swap came from.
    int HomeLeft = 0;
    int HomeTop = 0;
    // The crop the picture had when a crop drag began.
    QPoint CropStart;

    void frameMousePressed(int slot, QMouseEvent *event);
    void frameMouseMoved(int slot, QMouseEvent *event);
    void frameMouseReleased(int slot, QMouseEvent *event);
    // Ctrl+wheel over a filled frame with a picture enlarges or reduces the picture about the
    // pointer in steps of 2 %; the notches of one burst are one undo step. Other wheels are
    // left to the page.
    void wheelOverFrame(int slot, QWheelEvent *event);
    // Sets frame `slot`'s zoom to `zoom` thousandths (clamped) about the frame point `anchor`
    // and redraws the frame; whether anything changed. The caller records the step.
    bool zoomPicture(int slot, int zoom, QPointF anchor);

    // The pointer is over the bare page: no gesture, the normal cursor.
    void resetToIdle();

    // Where each finished gesture records itself as one undo step (none by default).
    void setHistory(PageHistory *history) { m_history = history; }
    // Asked first about every left press on a frame (slot, frame point); a press it takes
    // (true) starts no gesture.
    void setPressFilter(std::function<bool(int slot, QPointF point)> filter) { m_pressFilter = std::move(filter); }
    // Asked for the cursor over frame `slot` while no gesture runs: a shape it gives (a cross
    // while marking, say) shows instead of the sizing cursors.
    void setHoverCursor(std::function<std::optional<Qt::CursorShape>(int slot)> cursor)
    {
        m_hoverCursor = std::move(cursor);
    }

    // Wheel notches on one frame this close together (ms) are one burst.
    static constexpr int kWheelBurstMs = 800;

signals:
    // Frame `slot`'s picture was enlarged, reduced or moved inside its frame.
    void pictureMoved(int slot);
    // The pointer came over frame `slot` (from the bare page or another frame), no gesture running.
    void pointerEntered(int slot);

private:
    // The crop of frame `slot` once its zoom becomes `zoom`, holding the picture under `anchor`.
    QPoint zoomedCrop(int slot, int zoom, QPointF anchor) const;
    void bringToFront(int slot);
    enum class SwapResult { NoTarget, Swapped, Failed };
    // Ends a swap drag of frame d released at its frame-local point (x, y).
    SwapResult finishSwap(int d, int x, int y);

    PageModel &m_model;
    std::array<FrameWidget *, kSlotCount> m_frames;
    Dialogs &m_dialogs;
    std::function<void()> m_redrawPage;
    QString m_error; // the load failure of the last swap
    PageHistory *m_history = nullptr;
    std::function<bool(int slot, QPointF point)> m_pressFilter;
    std::function<std::optional<Qt::CursorShape>(int slot)> m_hoverCursor;
    int m_pointerSlot = -1; // the frame the pointer was last seen over, -1 the bare page
    // The last wheel zoom: its frame and when, to tell a burst from a new gesture.
    int m_wheelSlot = -1;
    QElapsedTimer m_wheelClock;
    int m_wheelRest = 0; // eighths of a degree not yet worth a notch (fine-grained wheels)
};

} // namespace milfolio
