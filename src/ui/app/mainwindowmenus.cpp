// The main window's menus: their items, shortcuts and check marks, and the commands the
// window carries out itself (view options, orientation, font, undo, print, help).
#include "app/mainwindow.h"

#include "comments/commentcommands.h"
#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "layoutfile/layoutcommands.h"
#include "pictures/loadprogress.h"
#include "print/printcommand.h"
#include "settings/helpcommands.h"
#include "settings/screenscale.h"
#include "settings/usersettings.h"
#include "slots/framegestures.h"
#include "undo/pagehistory.h"

#include <QAction>
#include <QMenuBar>

#include <utility>

namespace milfolio {

// Builds the menus in display order and then connects the items the window handles itself. The
// pointers stored here are dereferenced by updateActions, so this has to run before the first
// redraw.
void MainWindow::createActions()
{
    // tr(caption) gets a variable, which the translation tools cannot extract, so literals passed
    // to this helper are marked with QT_TR_NOOP at the call. Captions added directly through
    // addAction are wrapped in tr() instead.
    auto item = [this](QMenu *menu, const char *caption, bool checkable = false) {
        QAction *a = menu->addAction(tr(caption));
        a->setCheckable(checkable);
        return a;
    };

    fileMenu = menuBar()->addMenu(tr("ファイル(&F)"));
    openPicturesAction = item(fileMenu, QT_TR_NOOP("開く(&O)"));
    fileMenu->addSeparator();
    openLayoutAction = item(fileMenu, QT_TR_NOOP("レイアウトファイルを開く(&A)"));
    saveLayoutAction = item(fileMenu, QT_TR_NOOP("レイアウトファイルを保存(&B)"));
    indexSheetsAction = fileMenu->addAction(tr("索引シートを作成(&I)..."));
    recentMenu = fileMenu->addMenu(tr("最近使ったファイル(&R)"));
    fileMenu->addSeparator();
    printAction = item(fileMenu, QT_TR_NOOP("印刷(&P)"));
    calibrationAction = fileMenu->addAction(tr("印刷の調整(&J)..."));
    fileMenu->addSeparator();
    exitAction = item(fileMenu, QT_TR_NOOP("終了(&X)"));

    editMenu = menuBar()->addMenu(tr("編集(&E)"));
    undoAction = editMenu->addAction(tr("元に戻す(&U)"));
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction = editMenu->addAction(tr("やり直し(&R)"));
    redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu->addSeparator();
    eraseMenu = editMenu->addMenu(tr("消去(&E)"));
    erasePicturesAction = item(eraseMenu, QT_TR_NOOP("画像(&I)"));
    eraseCommentsAction = item(eraseMenu, QT_TR_NOOP("コメント(&C)"));
    eraseAllAction = item(eraseMenu, QT_TR_NOOP("全て(&A)"));
    eraseMenu->addSeparator();
    eraseExtensionsAction = item(eraseMenu, QT_TR_NOOP("拡張子(&E)"));

    viewMenu = menuBar()->addMenu(tr("表示(&V)"));
    arrangeSixAction = item(viewMenu, QT_TR_NOOP("整列（６枚）(&A)"), true);
    arrangeTwentyFourAction = item(viewMenu, QT_TR_NOOP("整列（２４枚）(&B)"), true);
    viewMenu->addSeparator();
    emptyFramesAction = item(viewMenu, QT_TR_NOOP("空枠表示(&K)"), true);
    viewMenu->addSeparator();
    gridAction = item(viewMenu, QT_TR_NOOP("グリッド(&G)"), true);
    aspectAction = item(viewMenu, QT_TR_NOOP("縦横比(&R)"), true);
    titlesAction = item(viewMenu, QT_TR_NOOP("タイトル(&T)"), true);
    bordersAction = item(viewMenu, QT_TR_NOOP("縁取り(&W)"), true);
    fitPortraitsAction = viewMenu->addAction(tr("縦長写真を枠に収める(&F)"));
    fitPortraitsAction->setCheckable(true);
    viewMenu->addSeparator();
    exactSizeAction = viewMenu->addAction(tr("実寸で並べる(&P)..."));
    packFramesAction = viewMenu->addAction(tr("詰めて並べる(&C)"));

    settingsMenu = menuBar()->addMenu(tr("設定(&S)"));
    pageFontAction = item(settingsMenu, QT_TR_NOOP("フォント(&F)"));
    lineSpacingAction = item(settingsMenu, QT_TR_NOOP("改行量ｍｍ(&C)"));
    settingsMenu->addSeparator();
    screenScaleMenu = settingsMenu->addMenu(tr("画面倍率(&S)"));
    largerScaleAction = item(screenScaleMenu, QT_TR_NOOP("大きく(&L)"));
    smallerScaleAction = item(screenScaleMenu, QT_TR_NOOP("小さく(&S)"));
    settingsMenu->addSeparator();
    oneMmGridAction = item(settingsMenu, QT_TR_NOOP("グリッド１ｍｍ(&G)"), true);
    settingsMenu->addSeparator();
    flickerReductionAction = item(settingsMenu, QT_TR_NOOP("ちらつき減(&D)"), true);
    // updateActions does not refresh this mark; after this only toggleFlickerReduction sets it,
    // from m_doubleBuffered. The starting mark therefore has to agree with that member's starting
    // value.
    flickerReductionAction->setChecked(true);
    settingsMenu->addSeparator();
    orientationAction = item(settingsMenu, QT_TR_NOOP("画像の向きを補正(&O)"), true);
    // A starting mark only: updateActions replaces it with Options.upright.
    orientationAction->setChecked(true);

    helpMenu = menuBar()->addMenu(tr("ヘルプ(&H)"));
    helpAction = item(helpMenu, QT_TR_NOOP("ヘルプ(&H)"));
    helpMenu->addSeparator();
    aboutAction = item(helpMenu, QT_TR_NOOP("バージョン情報(&A)"));

    // The desktop's usual keys; a disabled item ignores its key as it ignores a click.
    openPicturesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    openLayoutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    saveLayoutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    helpAction->setShortcut(QKeySequence(Qt::Key_F1));
    // On keyboards where plus is the shifted equals key, Ctrl+Equal lets the user enlarge without
    // holding Shift.
    largerScaleAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    smallerScaleAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));

    connect(openPicturesAction, &QAction::triggered, this, &MainWindow::openPictures);
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(undoAction, &QAction::triggered, this, &MainWindow::undo);
    connect(redoAction, &QAction::triggered, this, &MainWindow::redo);
    // The items whose click is a view item for the model. The check state the click leaves on the
    // action is not read: applyViewItem passes on the item, and updateActions then sets the mark
    // from the options.
    const std::pair<QAction *, ViewItem> viewItems[] = {
        {arrangeSixAction, ViewItem::ArrangeSix}, {arrangeTwentyFourAction, ViewItem::ArrangeTwentyFour},
        {emptyFramesAction, ViewItem::EmptyFrames}, {gridAction, ViewItem::Grid}, {aspectAction, ViewItem::Aspect},
        {titlesAction, ViewItem::Titles}, {bordersAction, ViewItem::Borders},
        {fitPortraitsAction, ViewItem::FitPortraits}};
    // viewItem is captured by value because the table is gone once this function returns, while
    // the connections live on.
    for (const auto &[action, viewItem] : viewItems)
        connect(action, &QAction::triggered, this, [this, viewItem] { applyViewItem(viewItem); });
    connect(oneMmGridAction, &QAction::triggered, this, &MainWindow::toggleOneMmGrid);
    connect(orientationAction, &QAction::triggered, this, &MainWindow::toggleOrientation);
    // One step is one pixel per millimetre: settleStartScale feeds the same ChangePageScale a
    // difference of two pixelsPerMm values.
    connect(largerScaleAction, &QAction::triggered, this, [this] { changeScreenScale(1); });
    connect(smallerScaleAction, &QAction::triggered, this, [this] { changeScreenScale(-1); });
    connect(flickerReductionAction, &QAction::triggered, this, &MainWindow::toggleFlickerReduction);
    connect(printAction, &QAction::triggered, this, &MainWindow::printPage);
    connect(pageFontAction, &QAction::triggered, this, &MainWindow::choosePageFont);
    connect(helpAction, &QAction::triggered, this, &MainWindow::showHelp);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
}

// Copies state one way, from the model, the scale flags, the recent list and the history into the
// menus. setChecked does not emit triggered, so refreshing a mark cannot run its command again. A
// new option with a check mark needs a line here, or its mark drifts from the model.
void MainWindow::updateActions()
{
    const ViewOptions &o = m_model.Options;
    arrangeSixAction->setChecked(o.arrangeSix);
    arrangeTwentyFourAction->setChecked(o.arrangeTwentyFour);
    emptyFramesAction->setChecked(o.showEmptyFrames);
    gridAction->setChecked(o.grid);
    aspectAction->setChecked(o.followAspect);
    titlesAction->setChecked(o.showTitles);
    bordersAction->setChecked(o.borders);
    fitPortraitsAction->setChecked(o.fitPortraits);
    oneMmGridAction->setChecked(o.grid1mm);
    orientationAction->setChecked(o.upright);
    // Enabling is separate from the mark: a disabled item still shows the stored value of its
    // option.
    aspectAction->setEnabled(m_model.Enables.followAspect);
    oneMmGridAction->setEnabled(m_model.Enables.grid1mm);
    eraseExtensionsAction->setEnabled(m_model.Enables.extensions);
    // Both flags are worked out where the scale is set, in placeAtStartScale and
    // changeScreenScale, and must be up to date before the redraw that leads here. At a start
    // scale of 2 pixels per mm, for example, the smaller item is disabled.
    largerScaleAction->setEnabled(m_largEnabled);
    smallerScaleAction->setEnabled(m_smalEnabled);
    // A submenu is enabled through its menu action, the entry that shows in the File menu. With no
    // recent layouts it is greyed rather than opening empty.
    recentMenu->menuAction()->setEnabled(!m_settings->recentLayouts().isEmpty());

    // The undo items name the step they would take back or do again.
    const QUndoStack &steps = m_history->stack();
    undoAction->setEnabled(steps.canUndo());
    // The whole caption is rebuilt each time, so the name of an earlier step does not linger. With
    // a step named X it reads 元に戻す(&U)：X, and with nothing to undo it falls back to the bare
    // caption.
    undoAction->setText(steps.canUndo() ? tr("元に戻す(&U)：%1").arg(steps.undoText()) : tr("元に戻す(&U)"));
    redoAction->setEnabled(steps.canRedo());
    redoAction->setText(steps.canRedo() ? tr("やり直し(&R)：%1").arg(steps.redoText()) : tr("やり直し(&R)"));
}

// Redraws without applying a view item and without recording a step. Callers that changed the page
// commit afterwards themselves; changeScreenScale rebases the history instead, and
// followScreenRatio does neither.
void MainWindow::redrawPage()
{
    redraw(ViewItem::None);
}

// No option is flipped here: the item goes through redraw to the model. The commit comes last so
// that the history sees the page after the change.
void MainWindow::applyViewItem(ViewItem item)
{
    redraw(item);
    m_history->commit(StepKind::View);
}

// The common path of the redraws. The menus are refreshed after the model, so that marks and
// enabled states show what the model holds once it has handled the item.
void MainWindow::redraw(ViewItem item)
{
    ScreenCursor::set(Qt::WaitCursor);
    m_model.redraw(item);
    updateActions();
    ScreenCursor::clear();
}

// Not in the view item table: the option is flipped here, the page is redrawn with no item, and
// updateActions takes the mark from the new value. It is recorded as the same kind of step as the
// view items.
void MainWindow::toggleOneMmGrid()
{
    m_model.Options.grid1mm = !m_model.Options.grid1mm;
    redrawPage();
    m_history->commit(StepKind::View);
}

// close() sends a close event, so leaving by the menu takes the same route as the window's close
// button, and a handler that ignores the event keeps the window open.
void MainWindow::exitProgram()
{
    close();
}

void MainWindow::undo()
{
    // A step taken back in the middle of a drag would be overwritten by the drop.
    if (m_frameGestures->MouseMode != 0 || m_comments->dragging())
        return;
    m_history->undo();
}

// Holds back during a drag just as undo does. The menu item stays enabled meanwhile, because
// updateActions looks only at the undo stack, so the check has to be made here.
void MainWindow::redo()
{
    if (m_frameGestures->MouseMode != 0 || m_comments->dragging())
        return;
    m_history->redo();
}

// The option is flipped before the reload because reloadPictures is not told the orientation and
// can only take it from the model. The redraw and the commit follow once the pictures are in
// place.
void MainWindow::toggleOrientation()
{
    m_model.Options.upright = !m_model.Options.upright;
    ScreenCursor::set(Qt::WaitCursor);
    {
        // The inner block ends the progress object's life before the cursor is cleared and the
        // page redrawn.
        LoadProgress progress(m_statusLine);
        // A picture whose file is gone keeps its current copy; nothing to tell the user.
        m_model.reloadPictures([&progress](int n, int total) { progress.step(n, total); });
    }
    ScreenCursor::clear();
    redrawPage();
    m_history->commit(StepKind::Orientation);
}

void MainWindow::printPage()
{
    m_print->run(m_layoutCommands->layoutPath());
}

// The dialog edits a copy, so cancelling leaves the model's font, the page and the history
// untouched.
void MainWindow::choosePageFont()
{
    PageFont font = m_model.Font;
    if (!m_dialogs.chooseFont(font))
        return;
    SetPageFont(m_model, font);
    redrawPage();
    m_history->commit(StepKind::Font);
}

void MainWindow::showHelp()
{
    m_help->help();
}

void MainWindow::showAbout()
{
    m_help->about();
}

} // namespace milfolio
