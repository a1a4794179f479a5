#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace milfolio {

class Dialogs;
class FrameGestures;
class PageModel;
class PageHistory;
enum class StepKind;

// The Edit menu's erase items, which the main window owns.
struct EraseItems {
    QAction *imag = nullptr; // pictures
    QAction *cmnt = nullptr; // comments
    QAction *a_ll = nullptr; // both
    QAction *exte = nullptr; // extensions of titles
};

// Commands on picture slots without gestures: the picture context menu (erase one picture,
// edit its title, show its file's properties) and the Edit menu's erase commands.
class SlotCommands : public QObject {
    Q_OBJECT
public:
    SlotCommands(PageModel &model, FrameGestures &gestures, Dialogs &dialogs, const EraseItems &items,
                 std::function<void()> redrawPage, QWidget *menuParent);

    QMenu *PopupMenu1 = nullptr;
    QAction *popu_menu_eras = nullptr;
    QAction *popu_menu_dmy1 = nullptr;
    QAction *popu_menu_titl = nullptr;
    QAction *popu_menu_dmy2 = nullptr;
    QAction *popu_menu_prop = nullptr;
    QAction *popu_menu_fill = nullptr;  // 枠いっぱいに表示 (checked while the frame crops)
    QAction *popu_menu_rotr = nullptr;  // 右に90°回転
    QAction *popu_menu_rotl = nullptr;  // 左に90°回転
    QAction *popu_menu_copy = nullptr;  // この写真で埋める...
    QAction *popu_menu_zoom_in = nullptr;  // 拡大 (a filled frame's picture enlarged)
    QAction *popu_menu_zoom_out = nullptr; // 縮小
    QAction *popu_menu_zoom_one = nullptr; // 元の大きさ (just covering the frame again)

    // Menu steps of the zoom: five wheel notches, about 10 %.
    static constexpr int kMenuZoomNotches = 5;

    // Opens the picture context menu of frame `slot` at screen position `globalPos`.
    void showPictureMenu(int slot, QPoint globalPos);
    // Sets the context menu's enabled states for the slot under the pointer.
    void PopupMenu1Popup();
    void popu_menu_erasClick();
    void popu_menu_titlClick();
    void popu_menu_propClick();
    // Crops the frame's picture to cover the frame, or shows it whole again.
    void popu_menu_fillClick();
    // Turns the frame's picture a quarter clockwise (`quarters` 1) or anticlockwise (3).
    void turnPicture(int quarters);
    // Enlarges (`notches` > 0) or reduces the frame's picture about the frame's centre; 0 puts
    // it back to just covering the frame. One undo step.
    void zoomPicture(int notches);
    // What "この写真で埋める" does with the slot under the pointer (set by the window).
    void setFillWithPicture(std::function<void(int slot)> fill) { m_fillWithPicture = std::move(fill); }

    // The erase items "画像", "コメント" and "全て", told apart by `sender`.
    void menu_edit_eras_a_llClick(QAction *sender);
    void menu_edit_eras_exteClick();

    // Where each command records itself as one undo step (none by default).
    void setHistory(PageHistory *history) { m_history = history; }

private:
    void step(StepKind kind);

    PageModel &m_model;
    FrameGestures &m_gestures;
    Dialogs &m_dialogs;
    EraseItems m_items;
    std::function<void()> m_redrawPage;
    PageHistory *m_history = nullptr;
    std::function<void(int slot)> m_fillWithPicture;
};

} // namespace milfolio
