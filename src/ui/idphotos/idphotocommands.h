#pragma once

#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>

class QAction;

namespace milfolio {

class FrameGestures;
class PageHistory;
class PageModel;
class SlotCommands;

// The picture menu's ID photo commands for a frame that follows a rule: 頭頂とあごを指定 (the next
// two clicks on the frame mark the top of the head and the chin) and 規定に合わせる (the picture
// zoomed and moved so that the head meets the rule), and the status line's head height after
// each change of the marks, the zoom or the crop.
class IdPhotoCommands : public QObject {
    Q_OBJECT
public:
    // `showStatus` puts a line on the status line; `repaintFrame` repaints one frame's guides.
    IdPhotoCommands(PageModel &model, FrameGestures &gestures, SlotCommands &slotCommands,
                    std::function<void(const QString &)> showStatus, std::function<void(int slot)> repaintFrame,
                    QObject *parent = nullptr);

    QAction *markHeadAction = nullptr;  // 頭頂とあごを指定
    QAction *fitToRuleAction = nullptr; // 規定に合わせる
    // Escape while marking: the marking ends and the marks stay as they were. Enabled only
    // while marking, so that Escape means nothing else meanwhile and nothing at other times.
    QAction *cancelMark = nullptr;

    // Starts marking frame `slot`: its next left click marks the crown, the one after the chin.
    void startMarking(int slot);
    // Whether clicks on frame `slot` mark its head now.
    bool marking(int slot) const { return m_markSlot == slot; }
    // Whether a frame is being marked.
    bool markingAny() const { return m_markSlot >= 0; }
    // Ends marking without changing the marks, and says so on the status line.
    void cancelMarking();
    // Fits frame `slot`'s picture to its rule by its marks (one undo step); false when it cannot.
    bool fitToRule(int slot);
    // What the status line says for frame `slot`: its head height and top margin against its
    // rule, empty without a rule or marks.
    QString headStatus(int slot) const;

    // Where each command records itself as one undo step (none by default).
    void setHistory(PageHistory *history) { m_history = history; }

private:
    // A left press on frame `slot` at frame point `point`: taken as a mark while marking it.
    bool markClick(int slot, QPointF point);
    void updateMenu();
    void showHeadStatus(int slot);
    // Marking of frame `slot` begins (-1: ends): the cross cursor over it, Escape taken.
    void setMarkSlot(int slot);

    PageModel &m_model;
    FrameGestures &m_gestures;
    std::function<void(const QString &)> m_showStatus;
    std::function<void(int slot)> m_repaintFrame;
    PageHistory *m_history = nullptr;
    int m_markSlot = -1;
    bool m_crownMarked = false;
    QPointF m_crown; // the first click, as a fraction of the picture's own width and height
};

} // namespace milfolio
