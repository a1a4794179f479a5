#pragma once

#include "layoutfile/layoutwindow.h"
#include "page/pagemodel.h"
#include "page/viewoptions.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QScrollArea;

namespace milfolio {

class CommentCommands;
class Dialogs;
class FrameGestures;
class SlotCommands;
class LayoutCommands;
class PageView;
class PictureLoader;
class WorkArea;
class PrintCommand;
class CalibrationCommand;
class StatusNote;
class HelpCommands;
class IndexCommands;
class PrintSizeCommands;
class IdPhotoCommands;
class DesktopDocumentOpener;
class UserSettings;
class RecentLayoutsMenu;
class PageHistory;
class RecoveryKeeper;

// The main window: menus, the page view in a scroll area, the status line. It turns menu
// commands and drops into model commands and shows the model.
class MainWindow : public QMainWindow, public LayoutWindow {
    Q_OBJECT
public:
    // With settings kept for this run only.
    MainWindow(Dialogs &dialogs, const WorkArea &workArea, const PictureLoader &loader,
               QWidget *parent = nullptr)
        : MainWindow(dialogs, workArea, loader, nullptr, parent)
    {
    }
    // With `settings`: the dialogs' folders and the recent layouts, kept between runs.
    MainWindow(Dialogs &dialogs, const WorkArea &workArea, const PictureLoader &loader, UserSettings &settings,
               QWidget *parent = nullptr)
        : MainWindow(dialogs, workArea, loader, &settings, parent)
    {
    }
    ~MainWindow() override;

    PageModel &model() override { return m_model; }
    PageView *pageView() const { return m_pageView; }
    QLineEdit *statusLine() const override { return Edit1; }
    int startPageHeight() const { return m_startPageHeight; }
    FrameGestures *frameGestures() const { return m_frameGestures; }
    SlotCommands *slotCommands() const { return m_slotCommands; }
    PrintSizeCommands *printSizeCommands() const { return m_printSizes; }
    IdPhotoCommands *idPhotoCommands() const { return m_idPhotos; }
    LayoutCommands *layoutCommands() const { return m_layoutCommands; }
    PageHistory &history() override { return *m_history; }

    // "元に戻す(&U)" and "やり直し(&R)"; nothing while a frame or comment is being dragged.
    void menu_edit_undoClick();
    void menu_edit_redoClick();
    // When the page has unsaved changes, asks whether to save them first; returns whether the
    // caller may go on and leave the page.
    bool maybeSave() override;

    // Keeps this page's own recovery file in the recovery folder `folder`, written at most
    // `delayMs` after each step, and offers what programs that are gone left there.
    void startRecovery(const QString &folder, int delayMs = 500);
    RecoveryKeeper *recovery() const { return m_recovery; }

    // The page redraw with this window as sender: nothing but the page is recomputed.
    void RedrawPage() override;
    // The View menu's handler: applies the option of `sender`, then redraws.
    void menu_view_s_24Click(QAction *sender);
    // Loads dropped files into the first empty slots in byte order of their paths; a layout
    // file dropped alone is opened as a layout, one dropped with other files refuses them all.
    void HandleDroppedFiles(const QStringList &paths);
    void menu_file_openClick();
    void menu_sett_1_mmClick();
    void menu_file_exitClick();
    // Switches turning pictures upright by their orientation tags; decodes them again.
    void menu_sett_exifClick();

    // Screen scale: "大きく(&L)" or "小さく(&S)" by `sender`; any other sender changes nothing.
    void menu_sett_scal_largClick(QAction *sender);
    // Flicker reduction: toggles the check mark and the window's double-buffering flag only.
    void menu_sett_dbbfClick();
    void menu_file_prntClick();
    void menu_sett_fontClick();
    void menu_help_helpClick();
    void menu_help_versClick();
    // Whether the window is in the resizable, scrolling mode (page taller than at start-up).
    bool scrollingMode() const { return m_scrolling; }
    // The flag "ちらつき減(&D)" stands for. Qt double-buffers every widget whatever it says.
    bool doubleBuffered() const { return m_doubleBuffered; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QFrame *edgeMarker() const { return Shape1; }
    HelpCommands &helpCommands() { return *m_help; }

    // --- comments ---
    CommentCommands *comments() const { return m_comments; }
    // Every pointer move over the bare page: resets the screen cursor, then moves a dragged comment.
    void Image2MouseMove(QMouseEvent *event);

    // Menu items, by the names the program's documentation uses.
    QAction *menu_file_open = nullptr;
    QAction *menu_file_layo_open = nullptr;
    QAction *menu_file_layo_save = nullptr;
    QAction *menu_file_index = nullptr;
    QAction *menu_file_prnt = nullptr;
    QAction *menu_file_cali = nullptr;
    QAction *menu_file_exit = nullptr;
    QAction *menu_edit_undo = nullptr;
    QAction *menu_edit_redo = nullptr;
    QAction *menu_edit_eras_imag = nullptr;
    QAction *menu_edit_eras_cmnt = nullptr;
    QAction *menu_edit_eras_a_ll = nullptr;
    QAction *menu_edit_eras_exte = nullptr;
    QAction *menu_view_s__6 = nullptr;
    QAction *menu_view_s_24 = nullptr;
    QAction *menu_view_kara = nullptr;
    QAction *menu_view_grid = nullptr;
    QAction *menu_view_rate = nullptr;
    QAction *menu_view_titl = nullptr;
    QAction *menu_view_waku = nullptr;
    QAction *menu_view_fit = nullptr; // portrait pictures fitted into the preset cells
    QAction *menu_view_prnt = nullptr; // exact-size prints
    QAction *menu_view_pack = nullptr; // the frames packed as they are (mixed sizes)
    QAction *menu_sett_font = nullptr;
    QAction *menu_sett_crlf = nullptr;
    QAction *menu_sett_scal_larg = nullptr;
    QAction *menu_sett_scal_smal = nullptr;
    QAction *menu_sett_1_mm = nullptr;
    QAction *menu_sett_dbbf = nullptr;
    QAction *menu_sett_exif = nullptr;
    QAction *menu_help_help = nullptr;
    QAction *menu_help_vers = nullptr;

    QMenu *menu_file = nullptr;
    QMenu *menu_file_rcnt = nullptr;
    QMenu *menu_edit = nullptr;
    QMenu *menu_edit_eras = nullptr;
    QMenu *menu_view = nullptr;
    QMenu *menu_sett = nullptr;
    QMenu *menu_sett_scal = nullptr;
    QMenu *menu_help = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow(Dialogs &dialogs, const WorkArea &workArea, const PictureLoader &loader, UserSettings *settings,
               QWidget *parent);
    void createActions();
    // Loads picture files into the first empty slots in byte order of their paths, stopping at
    // the first that cannot be loaded or finds no free slot; redraws and records one step.
    void LoadPicturesInPathOrder(const QStringList &paths);
    void updateActions();
    // Paints and decodes the page for the device pixel ratio of the screen the window is on.
    void followScreenRatio();
    void fitWindowToPage();
    // The start-up page scale for a window frame `frameHeight` pixels high.
    int StartScale(int frameHeight) const;
    // Sizes and places the window for the start-up scale, its frame `frameHeight` high.
    void placeAtStartScale(int frameHeight);
    // At the first exposure: the scale again from the frame the platform reports now.
    void settleStartScale();
    bool m_startScaleSettled = false;
    int m_startFrameHeight = 0; // the frame height the window was last placed for

    Dialogs &m_dialogs;
    const WorkArea &m_workArea;
    PageModel m_model;
    std::unique_ptr<UserSettings> m_runSettings; // when no settings were given
    UserSettings *m_settings;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    PageView *m_pageView = nullptr;
    QLineEdit *Edit1 = nullptr;
    QFrame *Shape1 = nullptr;
    int m_startPageHeight = 0;
    bool m_showDropHint = true;
    bool m_largEnabled = true;
    bool m_smalEnabled = true;
    FrameGestures *m_frameGestures = nullptr;
    SlotCommands *m_slotCommands = nullptr;
    LayoutCommands *m_layoutCommands = nullptr;

    // print, settings
    void applyWindowMode();
    bool m_scrolling = false;
    bool m_doubleBuffered = true;
    std::unique_ptr<PrintCommand> m_print;
    CalibrationCommand *m_calibration = nullptr;
    StatusNote *m_statusNote = nullptr;
    bool m_followsScreen = false; // the window's screen changes are followed
    IndexCommands *m_index = nullptr;
    PrintSizeCommands *m_printSizes = nullptr;
    IdPhotoCommands *m_idPhotos = nullptr;
    std::unique_ptr<DesktopDocumentOpener> m_opener;
    std::unique_ptr<HelpCommands> m_help;
    CommentCommands *m_comments = nullptr;

    // undo
    PageHistory *m_history = nullptr;
    RecoveryKeeper *m_recovery = nullptr;
};

} // namespace milfolio
