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
    QAction *pictures = nullptr;
    QAction *comments = nullptr;
    QAction *all = nullptr;        // both
    QAction *extensions = nullptr; // extensions of titles
};

// Commands on picture slots without gestures: the picture context menu (erase one picture,
// edit its title, show its file's properties) and the Edit menu's erase commands.
class SlotCommands : public QObject {
    Q_OBJECT
public:
    SlotCommands(PageModel &model, FrameGestures &gestures, Dialogs &dialogs, const EraseItems &items,
                 std::function<void()> redrawPage, QWidget *menuParent);

    QMenu *pictureMenu = nullptr;
    QAction *eraseAction = nullptr;
    QAction *separatorAfterErase = nullptr;
    QAction *titleAction = nullptr;
    QAction *separatorAfterTitle = nullptr;
    QAction *propertiesAction = nullptr;
    QAction *fillFrameAction = nullptr;       // 枠いっぱいに表示 (checked while the frame crops)
    QAction *turnRightAction = nullptr;       // 右に90°回転
    QAction *turnLeftAction = nullptr;        // 左に90°回転
    QAction *fillWithPictureAction = nullptr; // この写真で埋める...
    QAction *zoomInAction = nullptr;          // 拡大 (a filled frame's picture enlarged)
    QAction *zoomOutAction = nullptr;         // 縮小
    QAction *originalSizeAction = nullptr;    // 元の大きさ (just covering the frame again)

    // Menu steps of the zoom: five wheel notches, about 10 %.
    static constexpr int kMenuZoomNotches = 5;

    // Opens the picture context menu of frame `slot` at screen position `globalPos`.
    void showPictureMenu(int slot, QPoint globalPos);
    // Sets the context menu's enabled states for the slot under the pointer.
    void updatePictureMenu();
    void erasePicture();
    void editTitle();
    void showProperties();
    // Crops the frame's picture to cover the frame, or shows it whole again.
    void toggleFillFrame();
    // Turns the frame's picture a quarter clockwise (`quarters` 1) or anticlockwise (3).
    void turnPicture(int quarters);
    // Enlarges (`notches` > 0) or reduces the frame's picture about the frame's centre; 0 puts
    // it back to just covering the frame. One undo step.
    void zoomPicture(int notches);
    // What "この写真で埋める" does with the slot under the pointer (set by the window).
    void setFillWithPicture(std::function<void(int slot)> fill) { m_fillWithPicture = std::move(fill); }

    // The erase items "画像" (`pictures`), "コメント" (`comments`) and "全て" (both): one step.
    void eraseAll(bool pictures, bool comments);
    void eraseExtensions();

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
