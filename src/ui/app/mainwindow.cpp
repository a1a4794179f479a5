#include "app/mainwindow.h"

#include "app/workarea.h"
#include "calibration/calibrationcommand.h"
#include "comments/commentcommands.h"
#include "index/indexcommands.h"
#include "idphotos/idphotocommands.h"
#include "printsizes/printsizecommands.h"
#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "interaction/statusnote.h"
#include "layoutfile/layoutcommands.h"
#include "layoutfile/layoutsignature.h"
#include "layoutfile/recentlayoutsmenu.h"
#include "page/pageview.h"
#include "pictures/loadprogress.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"
#include "print/printcommand.h"
#include "print/printermargins.h"
#include "program/pagescale.h"
#include "program/product.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoveryoffer.h"
#include "settings/desktopdocumentopener.h"
#include "settings/helpcommands.h"
#include "settings/programicon.h"
#include "settings/screenscale.h"
#include "settings/usersettings.h"
#include "slots/framegestures.h"
#include "slots/framestatus.h"
#include "slots/framewidget.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"
#include "undo/unsavedchanges.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace milfolio {

namespace {

// The first filter offers every picture format the loader reads (%1: their patterns).
const char *const kPictureFilters =
    QT_TRANSLATE_NOOP("milfolio::MainWindow", "画像ファイル(%1);;JPEG(*.jpg);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)");

} // namespace

MainWindow::MainWindow(Dialogs &dialogs, const WorkArea &workArea, const PictureLoader &loader,
                       UserSettings *settings, QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_workArea(workArea)
    , m_model(2, loader)
    , m_runSettings(settings ? nullptr : std::make_unique<UserSettings>())
    , m_settings(settings ? settings : m_runSettings.get())
{
    // Painted and decoded for the screen's own pixels from the first redraw on.
    m_model.setDeviceRatio(devicePixelRatioF());
    m_history = new PageHistory(m_model, [this] { RedrawPage(); }, this);
    createActions();

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setBackgroundRole(QPalette::Base);
    QPalette white = m_scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    m_scroll->setPalette(white);
    m_canvas = new QWidget;
    m_canvas->setAutoFillBackground(true);
    m_canvas->setPalette(white);
    m_pageView = new PageView(m_model, m_canvas);
    Edit1 = new QLineEdit(m_canvas);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    QPalette face = Edit1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    Edit1->setPalette(face);
    Shape1 = new QFrame(m_canvas);
    Shape1->setStyleSheet(QStringLiteral("border: 1px solid silver;"));
    m_scroll->setWidget(m_canvas);
    setCentralWidget(m_scroll);

    // The page scale: the largest whole number of pixels per mm that fits the page and the
    // status line under the menu bar and the window frame into the work area's height. The
    // platform reports the frame only once the window is shown; until then it is estimated,
    // and the first exposure corrects the scale if the real frame asks for another.
    int frame = m_workArea.frameHeight(*this);
    if (frame < 0)
        frame = m_workArea.estimatedFrameHeight(*this);
    m_model.setPixelsPerMm(StartScale(frame));
    m_model.FontsizeAtFontset = m_model.Font.size;
    m_model.WidthAtFontset = m_model.pageWidth();
    placeAtStartScale(frame);
    setAcceptDrops(true);
    // Qt's modified mark shows while the page has unsaved changes.
    setWindowTitle(MainCaption() + QStringLiteral("[*]"));

    // Pictures by mouse, the picture context menu and the erase commands.
    m_frameGestures = new FrameGestures(m_model, m_pageView->frames(), m_dialogs, [this] { RedrawPage(); }, this);
    connect(m_pageView, &PageView::mouseMoved, m_frameGestures, &FrameGestures::resetToIdle);
    m_slotCommands = new SlotCommands(m_model, *m_frameGestures, m_dialogs,
                                      {menu_edit_eras_imag, menu_edit_eras_cmnt, menu_edit_eras_a_ll, menu_edit_eras_exte},
                                      [this] { RedrawPage(); }, this);
    for (int i = 0; i < kSlotCount; ++i) {
        connect(m_pageView->frame(i), &FrameWidget::contextMenuRequested, m_slotCommands,
                &SlotCommands::showPictureMenu);
    }
    m_layoutCommands = new LayoutCommands(*this, m_dialogs, *m_settings, this);
    connect(menu_file_layo_open, &QAction::triggered, m_layoutCommands, &LayoutCommands::menu_file_layo_openClick);
    connect(menu_file_layo_save, &QAction::triggered, m_layoutCommands, &LayoutCommands::menu_file_layo_saveClick);
    new RecentLayoutsMenu(*menu_file_rcnt, *m_settings, *m_layoutCommands);
    connect(m_layoutCommands, &LayoutCommands::recentLayoutsChanged, this, &MainWindow::updateActions);

    setWindowIcon(ProgramIcon());
    m_print = std::make_unique<PrintCommand>(m_model, m_dialogs, loader, *m_settings);
    m_calibration = new CalibrationCommand(m_print->printer(), m_dialogs, *m_settings, SystemPrinterName, this);
    connect(menu_file_cali, &QAction::triggered, m_calibration, &CalibrationCommand::run);
    m_printSizes = new PrintSizeCommands(m_model, m_dialogs, [this] { RedrawPage(); }, this);
    // The prints are laid out for the printer the print dialog opens on (the one last printed
    // on, else the system's default): inside its own margins where it prints nearer the edge.
    // Asked of the print system once per printer and paper: the dialog asks on every change.
    m_printSizes->setPrinterMargins(
        [this, known = std::make_shared<QHash<QString, std::optional<QMarginsF>>>()](const Paper &paper) {
            const QPrinter &printer = m_print->printer();
            const QString key = printer.printerName() + QLatin1Char('\n') + QString::number(printer.outputFormat())
                                + QLatin1Char('\n') + paper.keyword;
            if (!known->contains(key))
                known->insert(key, PrinterMarginsOn(printer, paper));
            return known->value(key);
        });
    connect(menu_view_prnt, &QAction::triggered, m_printSizes, [this] { m_printSizes->arrange(-1); });
    m_slotCommands->setFillWithPicture([this](int slot) { m_printSizes->arrange(slot); });
    m_printSizes->addPictureMenu(*m_slotCommands, *m_frameGestures);
    connect(menu_view_pack, &QAction::triggered, m_printSizes, &PrintSizeCommands::packFrames);
    m_idPhotos = new IdPhotoCommands(
        m_model, *m_frameGestures, *m_slotCommands, [this](const QString &text) { m_statusNote->show(text); },
        [this](int slot) { m_pageView->frame(slot)->update(); }, this);
    // The frame under the pointer tells its print size and resolution (and its head against its
    // rule); not while its head is being marked, when the line says what to click.
    connect(m_frameGestures, &FrameGestures::pointerEntered, this, [this](int slot) {
        if (m_idPhotos->markingAny())
            return;
        QStringList parts{FrameStatusText(m_model, slot), m_idPhotos->headStatus(slot)};
        parts.removeAll(QString());
        if (!parts.isEmpty())
            m_statusNote->show(parts.join(QStringLiteral("  ")));
    });
    m_index = new IndexCommands(m_model, m_dialogs, loader, *m_settings, this);
    connect(menu_file_index, &QAction::triggered, m_index, &IndexCommands::run);
    m_statusNote = new StatusNote(Edit1, StatusNote::kShownMs, this);
    connect(m_index, &IndexCommands::sheetsWritten, this, [this](const QString &path) {
        m_statusNote->show(tr("索引シートを保存しました：%1").arg(QDir::toNativeSeparators(path)));
    });
    connect(m_printSizes, &PrintSizeCommands::picturesLeftPage, this, [this](int count) {
        m_statusNote->show(tr("%n 枚の写真がページから外れました（元に戻すで戻せます）", nullptr, count));
    });
    m_opener = std::make_unique<DesktopDocumentOpener>();
    m_opener->setWorkingFolder(UserSettings::startFolder());
    m_help = std::make_unique<HelpCommands>(m_dialogs, *m_opener, QCoreApplication::applicationFilePath());
    // --- comments ---
    m_comments = new CommentCommands(m_model, *m_pageView, m_dialogs, [this] { RedrawPage(); }, this);
    connect(m_pageView, &PageView::mousePressed, m_comments, &CommentCommands::Image2MouseDown);
    connect(m_pageView, &PageView::mouseMoved, this, &MainWindow::Image2MouseMove);
    connect(m_pageView, &PageView::mouseReleased, m_comments, &CommentCommands::Image2MouseUp);
    connect(menu_sett_crlf, &QAction::triggered, m_comments, &CommentCommands::menu_sett_crlfClick);

    // undo: every command records itself as one step.
    m_frameGestures->setHistory(m_history);
    m_slotCommands->setHistory(m_history);
    m_printSizes->setHistory(m_history);
    m_idPhotos->setHistory(m_history);
    m_comments->setHistory(m_history);
    connect(&m_history->stack(), &QUndoStack::indexChanged, this, &MainWindow::updateActions);
    connect(&m_history->stack(), &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
    connect(m_layoutCommands, &LayoutCommands::layoutSaved, this, [this](const QString &, bool complete) {
        if (complete)
            m_history->setClean();
    });

    RedrawPage();
    m_history->rebase();
}

MainWindow::~MainWindow() = default;

int MainWindow::StartScale(int frameHeight) const
{
    return StartPixelsPerMm(m_workArea.availableGeometry().height(), frameHeight + menuBar()->sizeHint().height(),
                            Edit1->sizeHint().height());
}

void MainWindow::placeAtStartScale(int frameHeight)
{
    m_startFrameHeight = frameHeight;
    m_smalEnabled = m_model.pixelsPerMm() != 2;
    m_largEnabled = true;
    m_startPageHeight = m_model.pageHeight();
    fitWindowToPage();
    // Centred in the work area's height with its frame, never above it; centred on the screen.
    const QRect area = m_workArea.availableGeometry();
    const int formHeight = height() + frameHeight;
    int top = area.height() / 2 - formHeight / 2;
    if (top < 0)
        top = 0;
    move(m_workArea.screenWidth() / 2 - width() / 2, area.top() + top);
    Shape1->setGeometry(width(), 0, 2, m_model.pageHeight());
}

void MainWindow::settleStartScale()
{
    const int frame = m_workArea.frameHeight(*this);
    if (frame < 0)
        return; // the platform does not know: the estimate stands
    if (frame == m_startFrameHeight)
        return;
    const int ppm = StartScale(frame);
    if (ppm == m_model.pixelsPerMm()) {
        placeAtStartScale(frame); // the same page, centred again with its real frame
        return;
    }
    // Nothing is painted yet. The untouched start font stays at its size, as it would have
    // started at this scale; a layout opened already is scaled as a scale change would.
    const bool startFont = m_model.Font == PageFont{} && m_model.FontsizeAtFontset == m_model.Font.size
        && m_model.WidthAtFontset == m_model.pageWidth();
    ChangePageScale(m_model, ppm - m_model.pixelsPerMm());
    if (startFont)
        SetPageFont(m_model, PageFont{});
    placeAtStartScale(frame);
    RedrawPage();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_startScaleSettled && windowHandle())
        windowHandle()->installEventFilter(this);
    if (windowHandle() && !m_followsScreen) {
        m_followsScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::followScreenRatio);
    }
    followScreenRatio();
}

void MainWindow::followScreenRatio()
{
    // Moved to a screen of another scale (or shown on one): the page and its pictures are
    // painted and decoded anew for its pixels; the frames follow at their next paint.
    const qreal ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, m_model.deviceRatio()))
        return;
    m_model.setDeviceRatio(ratio);
    RedrawPage();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_startScaleSettled && watched == windowHandle() && event->type() == QEvent::Expose
        && windowHandle()->isExposed()) {
        // Once, on the first exposure: the frame is known now and nothing is painted yet.
        m_startScaleSettled = true;
        windowHandle()->removeEventFilter(this);
        settleStartScale();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::createActions()
{
    auto item = [this](QMenu *menu, const char *caption, bool checkable = false) {
        QAction *a = menu->addAction(tr(caption));
        a->setCheckable(checkable);
        return a;
    };

    menu_file = menuBar()->addMenu(tr("ファイル(&F)"));
    menu_file_open = item(menu_file, QT_TR_NOOP("開く(&O)"));
    menu_file->addSeparator();
    menu_file_layo_open = item(menu_file, QT_TR_NOOP("レイアウトファイルを開く(&A)"));
    menu_file_layo_save = item(menu_file, QT_TR_NOOP("レイアウトファイルを保存(&B)"));
    menu_file_index = menu_file->addAction(tr("索引シートを作成(&I)..."));
    menu_file_rcnt = menu_file->addMenu(tr("最近使ったファイル(&R)"));
    menu_file->addSeparator();
    menu_file_prnt = item(menu_file, QT_TR_NOOP("印刷(&P)"));
    menu_file_cali = menu_file->addAction(tr("印刷の調整(&J)..."));
    menu_file->addSeparator();
    menu_file_exit = item(menu_file, QT_TR_NOOP("終了(&X)"));

    menu_edit = menuBar()->addMenu(tr("編集(&E)"));
    menu_edit_undo = menu_edit->addAction(tr("元に戻す(&U)"));
    menu_edit_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    menu_edit_redo = menu_edit->addAction(tr("やり直し(&R)"));
    menu_edit_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    menu_edit->addSeparator();
    menu_edit_eras = menu_edit->addMenu(tr("消去(&E)"));
    menu_edit_eras_imag = item(menu_edit_eras, QT_TR_NOOP("画像(&I)"));
    menu_edit_eras_cmnt = item(menu_edit_eras, QT_TR_NOOP("コメント(&C)"));
    menu_edit_eras_a_ll = item(menu_edit_eras, QT_TR_NOOP("全て(&A)"));
    menu_edit_eras->addSeparator();
    menu_edit_eras_exte = item(menu_edit_eras, QT_TR_NOOP("拡張子(&E)"));

    menu_view = menuBar()->addMenu(tr("表示(&V)"));
    menu_view_s__6 = item(menu_view, QT_TR_NOOP("整列（６枚）(&A)"), true);
    menu_view_s_24 = item(menu_view, QT_TR_NOOP("整列（２４枚）(&B)"), true);
    menu_view->addSeparator();
    menu_view_kara = item(menu_view, QT_TR_NOOP("空枠表示(&K)"), true);
    menu_view->addSeparator();
    menu_view_grid = item(menu_view, QT_TR_NOOP("グリッド(&G)"), true);
    menu_view_rate = item(menu_view, QT_TR_NOOP("縦横比(&R)"), true);
    menu_view_titl = item(menu_view, QT_TR_NOOP("タイトル(&T)"), true);
    menu_view_waku = item(menu_view, QT_TR_NOOP("縁取り(&W)"), true);
    menu_view_fit = menu_view->addAction(tr("縦長写真を枠に収める(&F)"));
    menu_view_fit->setCheckable(true);
    menu_view->addSeparator();
    menu_view_prnt = menu_view->addAction(tr("実寸で並べる(&P)..."));
    menu_view_pack = menu_view->addAction(tr("詰めて並べる(&C)"));

    menu_sett = menuBar()->addMenu(tr("設定(&S)"));
    menu_sett_font = item(menu_sett, QT_TR_NOOP("フォント(&F)"));
    menu_sett_crlf = item(menu_sett, QT_TR_NOOP("改行量ｍｍ(&C)"));
    menu_sett->addSeparator();
    menu_sett_scal = menu_sett->addMenu(tr("画面倍率(&S)"));
    menu_sett_scal_larg = item(menu_sett_scal, QT_TR_NOOP("大きく(&L)"));
    menu_sett_scal_smal = item(menu_sett_scal, QT_TR_NOOP("小さく(&S)"));
    menu_sett->addSeparator();
    menu_sett_1_mm = item(menu_sett, QT_TR_NOOP("グリッド１ｍｍ(&G)"), true);
    menu_sett->addSeparator();
    menu_sett_dbbf = item(menu_sett, QT_TR_NOOP("ちらつき減(&D)"), true);
    menu_sett_dbbf->setChecked(true);
    menu_sett->addSeparator();
    menu_sett_exif = item(menu_sett, QT_TR_NOOP("画像の向きを補正(&O)"), true);
    menu_sett_exif->setChecked(true);

    menu_help = menuBar()->addMenu(tr("ヘルプ(&H)"));
    menu_help_help = item(menu_help, QT_TR_NOOP("ヘルプ(&H)"));
    menu_help->addSeparator();
    menu_help_vers = item(menu_help, QT_TR_NOOP("バージョン情報(&A)"));

    // The desktop's usual keys; a disabled item ignores its key as it ignores a click.
    menu_file_open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    menu_file_layo_open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    menu_file_layo_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu_file_prnt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu_file_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    menu_help_help->setShortcut(QKeySequence(Qt::Key_F1));
    menu_sett_scal_larg->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    menu_sett_scal_smal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));

    connect(menu_file_open, &QAction::triggered, this, &MainWindow::menu_file_openClick);
    connect(menu_file_exit, &QAction::triggered, this, &MainWindow::menu_file_exitClick);
    connect(menu_edit_undo, &QAction::triggered, this, &MainWindow::menu_edit_undoClick);
    connect(menu_edit_redo, &QAction::triggered, this, &MainWindow::menu_edit_redoClick);
    for (QAction *view : {menu_view_s__6, menu_view_s_24, menu_view_kara, menu_view_grid, menu_view_rate,
                          menu_view_titl, menu_view_waku, menu_view_fit}) {
        connect(view, &QAction::triggered, this, [this, view] { menu_view_s_24Click(view); });
    }
    connect(menu_sett_1_mm, &QAction::triggered, this, &MainWindow::menu_sett_1_mmClick);
    connect(menu_sett_exif, &QAction::triggered, this, &MainWindow::menu_sett_exifClick);
    for (QAction *scale : {menu_sett_scal_larg, menu_sett_scal_smal})
        connect(scale, &QAction::triggered, this, [this, scale] { menu_sett_scal_largClick(scale); });
    connect(menu_sett_dbbf, &QAction::triggered, this, &MainWindow::menu_sett_dbbfClick);
    connect(menu_file_prnt, &QAction::triggered, this, &MainWindow::menu_file_prntClick);
    connect(menu_sett_font, &QAction::triggered, this, &MainWindow::menu_sett_fontClick);
    connect(menu_help_help, &QAction::triggered, this, &MainWindow::menu_help_helpClick);
    connect(menu_help_vers, &QAction::triggered, this, &MainWindow::menu_help_versClick);
}

void MainWindow::updateActions()
{
    const ViewOptions &o = m_model.Options;
    menu_view_s__6->setChecked(o.s__6);
    menu_view_s_24->setChecked(o.s_24);
    menu_view_kara->setChecked(o.kara);
    menu_view_grid->setChecked(o.grid);
    menu_view_rate->setChecked(o.rate);
    menu_view_titl->setChecked(o.titl);
    menu_view_waku->setChecked(o.waku);
    menu_view_fit->setChecked(o.fit);
    menu_sett_1_mm->setChecked(o.grid1mm);
    menu_sett_exif->setChecked(o.exif);
    menu_view_rate->setEnabled(m_model.Enables.rate);
    menu_sett_1_mm->setEnabled(m_model.Enables.grid1mm);
    menu_edit_eras_exte->setEnabled(m_model.Enables.exte);
    menu_sett_scal_larg->setEnabled(m_largEnabled);
    menu_sett_scal_smal->setEnabled(m_smalEnabled);
    menu_file_rcnt->menuAction()->setEnabled(!m_settings->recentLayouts().isEmpty());

    // The undo items name the step they would take back or do again.
    const QUndoStack &steps = m_history->stack();
    menu_edit_undo->setEnabled(steps.canUndo());
    menu_edit_undo->setText(steps.canUndo() ? tr("元に戻す(&U)：%1").arg(steps.undoText()) : tr("元に戻す(&U)"));
    menu_edit_redo->setEnabled(steps.canRedo());
    menu_edit_redo->setText(steps.canRedo() ? tr("やり直し(&R)：%1").arg(steps.redoText()) : tr("やり直し(&R)"));
}

void MainWindow::fitWindowToPage()
{
    const int w = m_model.pageWidth();
    const int h = m_model.pageHeight();
    const int statusHeight = Edit1->sizeHint().height();
    m_canvas->resize(w, h + statusHeight);
    Edit1->setGeometry(0, h, w, statusHeight);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedSize(w, menuBar()->sizeHint().height() + h + statusHeight);
}

void MainWindow::RedrawPage()
{
    menu_view_s_24Click(nullptr);
}

void MainWindow::menu_view_s_24Click(QAction *sender)
{
    ViewSender s = ViewSender::Self;
    if (sender == menu_view_s__6)
        s = ViewSender::s__6;
    else if (sender == menu_view_s_24)
        s = ViewSender::s_24;
    else if (sender == menu_view_kara)
        s = ViewSender::kara;
    else if (sender == menu_view_grid)
        s = ViewSender::grid;
    else if (sender == menu_view_rate)
        s = ViewSender::rate;
    else if (sender == menu_view_titl)
        s = ViewSender::titl;
    else if (sender == menu_view_waku)
        s = ViewSender::waku;
    else if (sender == menu_view_fit)
        s = ViewSender::fit;
    ScreenCursor::set(Qt::WaitCursor);
    m_model.redraw(s);
    updateActions();
    ScreenCursor::clear();
    if (sender)
        m_history->commit(StepKind::View);
}

void MainWindow::menu_sett_1_mmClick()
{
    m_model.Options.grid1mm = !m_model.Options.grid1mm;
    RedrawPage();
    m_history->commit(StepKind::View);
}

void MainWindow::menu_file_exitClick()
{
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Leaving with unsaved changes asks first, whether by the menu or the close box.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    if (m_recovery)
        m_recovery->closeCleanly();
    QMainWindow::closeEvent(event);
}

void MainWindow::startRecovery(const QString &folder, int delayMs)
{
    if (m_recovery)
        return;
    // The page's own file first: a recovered page is written to it before the file it came
    // from is removed.
    m_recovery = new RecoveryKeeper(m_model, *m_history, folder, [this] { return m_layoutCommands->layoutPath(); },
                                    delayMs, this);
    // A bare save leaves the page modified but changes the layout it came from.
    connect(m_layoutCommands, &LayoutCommands::layoutSaved, m_recovery, &RecoveryKeeper::schedule);
    OfferLeftRecoveries(folder, m_dialogs, *m_layoutCommands, *m_recovery);
}

bool MainWindow::maybeSave()
{
    return SettleUnsavedChanges(*m_history, m_dialogs, [this] { return m_layoutCommands->menu_file_layo_saveClick(); },
                                m_layoutCommands->holdsRecoveredWork());
}

void MainWindow::menu_edit_undoClick()
{
    // A step taken back in the middle of a drag would be overwritten by the drop.
    if (m_frameGestures->MouseMode != 0 || m_comments->dragging())
        return;
    m_history->undo();
}

void MainWindow::menu_edit_redoClick()
{
    if (m_frameGestures->MouseMode != 0 || m_comments->dragging())
        return;
    m_history->redo();
}

void MainWindow::menu_sett_exifClick()
{
    m_model.Options.exif = !m_model.Options.exif;
    ScreenCursor::set(Qt::WaitCursor);
    {
        LoadProgress progress(Edit1);
        // A picture whose file is gone keeps its current copy; nothing to tell the user.
        m_model.ReloadPictures([&progress](int n, int total) { progress.step(n, total); });
    }
    ScreenCursor::clear();
    RedrawPage();
    m_history->commit(StepKind::Orientation);
}

void MainWindow::menu_file_openClick()
{
    if (m_showDropHint) {
        m_showDropHint = false;
        m_dialogs.information(tr("画像ファイルの読み込みはドラッグ＆ドロップでも可能です。"));
    }
    const QStringList chosen = m_dialogs.openFiles(m_settings->dialogFolder(UserSettings::Folder::Pictures),
                                                   tr(kPictureFilters).arg(ReadablePicturePatterns()));
    if (chosen.isEmpty())
        return;
    m_settings->setFolderOfFile(UserSettings::Folder::Pictures, chosen.constFirst());
    if (chosen.size() > 1) {
        // Several files fill the first empty slot and the empty ones after it, as a drop does.
        LoadPicturesInPathOrder(chosen);
        return;
    }
    const QString &path = chosen.constFirst();
    ScreenCursor::set(Qt::WaitCursor);
    const LoadOutcome outcome = m_model.LoadPictureIntoSlot(path, -1);
    ScreenCursor::clear();
    if (outcome.status == LoadOutcome::NoFreeSlot) {
        m_dialogs.information(tr("これ以上は表示できません。"));
    } else if (outcome.status == LoadOutcome::Failed) {
        m_dialogs.error(outcome.error);
        return;
    }
    RedrawPage();
    m_history->commit(StepKind::LoadPictures);
}

void MainWindow::HandleDroppedFiles(const QStringList &paths)
{
    // A layout file is opened as a layout, never read as a picture. Together with other files
    // it is refused whole: which of them the user meant cannot be told.
    const bool layoutAmong = std::any_of(paths.begin(), paths.end(), LayoutSignature::isLayoutFile);
    if (layoutAmong && paths.size() > 1) {
        m_dialogs.information(tr("レイアウトファイルは、画像ファイルや他のレイアウトファイルと一緒にはドロップできません。"
                                 "レイアウトファイルを1つだけドロップしてください。"));
        return;
    }
    if (layoutAmong) {
        m_layoutCommands->openDroppedLayout(paths.constFirst());
        return;
    }
    LoadPicturesInPathOrder(paths);
}

void MainWindow::LoadPicturesInPathOrder(const QStringList &paths)
{
    // The files go into the slots in the byte order of their paths.
    QStringList list = paths;
    std::stable_sort(list.begin(), list.end(), PathBytesLess);
    std::vector<PictureRequest> requests;
    for (const QString &path : list)
        requests.push_back(PictureRequest{path, -1});

    ScreenCursor::set(Qt::WaitCursor);
    LoadProgress progress(Edit1);
    const int total = static_cast<int>(list.size());
    LoadOutcome stopped;
    // Several files decode at once; each is placed (and counted in the status line) in order.
    m_model.LoadPictures(
        requests, [&](int k) { progress.step(k + 1, total); },
        [&](int, const LoadOutcome &outcome) {
            stopped = outcome;
            return outcome.status == LoadOutcome::Loaded;
        });
    progress.finish(); // the status line is itself again under a message box
    ScreenCursor::clear();
    if (stopped.status == LoadOutcome::NoFreeSlot) {
        m_dialogs.information(tr("これ以上は表示できません。"));
    } else if (stopped.status == LoadOutcome::Failed) {
        // The drop stops at a file that cannot be loaded; what loaded before stays and is
        // shown by the redraw below.
        m_dialogs.error(stopped.error);
    }
    RedrawPage();
    // What loaded before a failure stays on the page and is one step.
    m_history->commit(StepKind::LoadPictures);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    HandleDroppedFiles(paths);
}

// --- print, settings ---

void MainWindow::menu_sett_scal_largClick(QAction *sender)
{
    int step = 0;
    if (sender == menu_sett_scal_larg)
        step = 1;
    else if (sender == menu_sett_scal_smal)
        step = -1;
    if (step == 0)
        return;
    ChangePageScale(m_model, step);
    // Keep the page inside the work area's width and at least 2 pixels per mm.
    m_largEnabled = LargerEnabled(m_workArea.availableGeometry().width(), m_model.pageWidth());
    m_smalEnabled = SmallerEnabled(m_model.pageWidth());
    applyWindowMode();
    RedrawPage();
    // The page in millimetres is the same: no step, and no unsaved change.
    m_history->rebase();
}

void MainWindow::applyWindowMode()
{
    const int w = m_model.pageWidth();
    const int h = m_model.pageHeight();
    if (h <= m_startPageHeight) {
        // Fitted: a fixed window around page and status line; the edge marker stays where it
        // was, which is outside the page-sized canvas.
        m_scrolling = false;
        fitWindowToPage();
    } else {
        // Scrolling: the window becomes resizable at its present outer size and scrolls over
        // page, status line and the silver edge marker right of the page.
        m_scrolling = true;
        const QSize outer = size();
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(outer);
        const int statusHeight = Edit1->sizeHint().height();
        m_canvas->resize(w + 8, h + statusHeight);
        Edit1->setGeometry(0, h, w + 8, statusHeight);
        Shape1->setGeometry(w + 5, 0, 2, h);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // After a scale change the view starts at the page's top-left corner.
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

void MainWindow::menu_sett_dbbfClick()
{
    // Qt paints every widget through a back buffer already, so the flag changes nothing on
    // screen; it is kept so that the check mark and the window's state agree.
    m_doubleBuffered = !m_doubleBuffered;
    menu_sett_dbbf->setChecked(m_doubleBuffered);
}

void MainWindow::menu_file_prntClick()
{
    m_print->run(m_layoutCommands->layoutPath());
}

void MainWindow::menu_sett_fontClick()
{
    PageFont font = m_model.Font;
    if (!m_dialogs.chooseFont(font))
        return;
    SetPageFont(m_model, font);
    RedrawPage();
    m_history->commit(StepKind::Font);
}

void MainWindow::menu_help_helpClick()
{
    m_help->help();
}

void MainWindow::menu_help_versClick()
{
    m_help->about();
}

// --- comments ---

void MainWindow::Image2MouseMove(QMouseEvent *event)
{
    // Over the bare page no sizing cursor left by a picture frame may linger.
    ScreenCursor::clear();
    m_comments->Image2MouseMove(event);
}

} // namespace milfolio
