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
    QLineEdit *statusLine() const override { return m_statusLine; }
    int startPageHeight() const { return m_startPageHeight; }
    FrameGestures *frameGestures() const { return m_frameGestures; }
    SlotCommands *slotCommands() const { return m_slotCommands; }
    PrintSizeCommands *printSizeCommands() const { return m_printSizes; }
    IdPhotoCommands *idPhotoCommands() const { return m_idPhotos; }
    LayoutCommands *layoutCommands() const { return m_layoutCommands; }
    PageHistory &history() override { return *m_history; }

    // "元に戻す(&U)" and "やり直し(&R)"; nothing while a frame or comment is being dragged.
    void undo();
    void redo();
    // When the page has unsaved changes, asks whether to save them first; returns whether the
    // caller may go on and leave the page.
    bool maybeSave() override;

    // Keeps this page's own recovery file in the recovery folder `folder`, written at most
    // `delayMs` after each step, and offers what programs that are gone left there.
    void startRecovery(const QString &folder, int delayMs = 500);
    RecoveryKeeper *recovery() const { return m_recovery; }

    // The page redraw: nothing but the page is recomputed, and no step is recorded.
    void redrawPage() override;
    // A View menu item chosen: applies its option `item`, redraws and records one step.
    void applyViewItem(ViewItem item);
    // Loads dropped files into the first empty slots in byte order of their paths; a layout
    // file dropped alone is opened as a layout, one dropped with other files refuses them all.
    void handleDroppedFiles(const QStringList &paths);
    // "開く(&O)": the picture files chosen go into the first empty slots.
    void openPictures();
    // "グリッド１ｍｍ(&G)": the grid's step 1 mm instead of 5 mm; one step.
    void toggleOneMmGrid();
    // "終了(&X)": closes the window, asking first about unsaved changes.
    void exitProgram();
    // Switches turning pictures upright by their orientation tags; decodes them again.
    void toggleOrientation();

    // Screen scale: `steps` 1 is "大きく(&L)", -1 "小さく(&S)"; 0 changes nothing.
    void changeScreenScale(int steps);
    // Flicker reduction: toggles the check mark and the window's double-buffering flag only.
    void toggleFlickerReduction();
    void printPage();
    // "フォント(&F)": the page font chosen in the font dialog; one step.
    void choosePageFont();
    void showHelp();
    void showAbout(); // "バージョン情報(&A)"
    // Whether the window is in the resizable, scrolling mode (page taller than at start-up).
    bool scrollingMode() const { return m_scrolling; }
    // The flag "ちらつき減(&D)" stands for. Qt double-buffers every widget whatever it says.
    bool doubleBuffered() const { return m_doubleBuffered; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QFrame *edgeMarker() const { return m_edgeMarker; }
    HelpCommands &helpCommands() { return *m_help; }

    // --- comments ---
    CommentCommands *comments() const { return m_comments; }
    // Every pointer move over the bare page: resets the screen cursor, then moves a dragged comment.
    void pageMouseMoved(QMouseEvent *event);

    // The menus' items, named after what they do.
    QAction *openPicturesAction = nullptr;
    QAction *openLayoutAction = nullptr;
    QAction *saveLayoutAction = nullptr;
    QAction *indexSheetsAction = nullptr;
    QAction *printAction = nullptr;
    QAction *calibrationAction = nullptr;
    QAction *exitAction = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *erasePicturesAction = nullptr;
    QAction *eraseCommentsAction = nullptr;
    QAction *eraseAllAction = nullptr;
    QAction *eraseExtensionsAction = nullptr;
    QAction *arrangeSixAction = nullptr;
    QAction *arrangeTwentyFourAction = nullptr;
    QAction *emptyFramesAction = nullptr;
    QAction *gridAction = nullptr;
    QAction *aspectAction = nullptr;
    QAction *titlesAction = nullptr;
    QAction *bordersAction = nullptr;
    QAction *fitPortraitsAction = nullptr; // portrait pictures fitted into the preset cells
    QAction *exactSizeAction = nullptr; // exact-size prints
    QAction *packFramesAction = nullptr; // the frames packed as they are (mixed sizes)
    QAction *pageFontAction = nullptr;
    QAction *lineSpacingAction = nullptr;
    QAction *largerScaleAction = nullptr;
    QAction *smallerScaleAction = nullptr;
    QAction *oneMmGridAction = nullptr;
    QAction *flickerReductionAction = nullptr;
    QAction *orientationAction = nullptr;
    QAction *helpAction = nullptr;
    QAction *aboutAction = nullptr;

    QMenu *fileMenu = nullptr;
    QMenu *recentMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *eraseMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *settingsMenu = nullptr;
    QMenu *screenScaleMenu = nullptr;
    QMenu *helpMenu = nullptr;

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
    void loadPicturesInPathOrder(const QStringList &paths);
    void updateActions();
    // Applies `item` to the page, redraws it and sets the menus' check marks.
    void redraw(ViewItem item);
    // Paints and decodes the page for the device pixel ratio of the screen the window is on.
    void followScreenRatio();
    void fitWindowToPage();
    // The start-up page scale for a window frame `frameHeight` pixels high.
    int startScale(int frameHeight) const;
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
    QLineEdit *m_statusLine = nullptr;
    QFrame *m_edgeMarker = nullptr;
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
