#include "app/mainwindow.h"

#include "app/dialogs.h"
#include "app/pagescale.h"
#include "app/product.h"
#include "app/screencursor.h"
#include "app/workarea.h"
#include "layoutfile/layoutcommands.h"
#include "comments/commentcommands.h"
#include "page/pageview.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/loadprogress.h"
#include "print/printcommand.h"
#include "settings/desktopdocumentopener.h"
#include "settings/helpcommands.h"
#include "settings/programicon.h"
#include "settings/screenscale.h"
#include "slots/pathnames.h"
#include "slots/slotcommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace milfolio {

namespace {

const char *const kPictureFilters = QT_TRANSLATE_NOOP("milfolio::MainWindow",
    "画像ファイル(*.jpg *.jpeg *.bmp *.png *.tif *.tiff *.webp);;JPEG(*.jpg);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)");

} // namespace

MainWindow::MainWindow(Dialogs &dialogs, const WorkArea &workArea, const PictureLoader &loader,
                       QWidget *parent)
    : QMainWindow(parent)
    , m_dialogs(dialogs)
    , m_workArea(workArea)
    , m_model(2, loader)
{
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
    // status line under the menu bar into the work area's height.
    const int statusHeight = Edit1->sizeHint().height();
    const int frameMargin = frameGeometry().height() - geometry().height();
    const int nonClient = qMax(0, frameMargin) + menuBar()->sizeHint().height();
    const QRect area = m_workArea.availableGeometry();
    const int ppm = StartPixelsPerMm(area.height(), nonClient, statusHeight);
    m_model.setPixelsPerMm(ppm);
    m_smalEnabled = ppm != 2;
    m_largEnabled = true;
    m_startPageHeight = m_model.pageHeight();
    m_model.FontsizeAtFontset = m_model.Font.size;
    m_model.WidthAtFontset = m_model.pageWidth();

    fitWindowToPage();
    const int formHeight = height() + qMax(0, frameMargin);
    int top = area.height() / 2 - formHeight / 2;
    if (top < 0)
        top = 0;
    move(m_workArea.screenWidth() / 2 - width() / 2, area.top() + top);

    Shape1->setGeometry(width(), 0, 2, m_model.pageHeight());
    setAcceptDrops(true);
    setWindowTitle(MainCaption());

    // Pictures by mouse, the picture context menu and the erase commands.
    m_frameGestures = new FrameGestures(m_model, *m_pageView, m_dialogs, [this] { RedrawPage(); }, this);
    connect(m_pageView, &PageView::mouseMoved, m_frameGestures, &FrameGestures::resetToIdle);
    m_slotCommands = new SlotCommands(m_model, *m_frameGestures, m_dialogs,
                                      {menu_edit_eras_imag, menu_edit_eras_cmnt, menu_edit_eras_a_ll, menu_edit_eras_exte},
                                      [this] { RedrawPage(); }, this);
    for (int i = 0; i < kSlotCount; ++i) {
        connect(m_pageView->frame(i), &FrameWidget::contextMenuRequested, m_slotCommands,
                &SlotCommands::showPictureMenu);
    }
    m_layoutCommands = new LayoutCommands(*this, m_dialogs, programFolder());
    connect(menu_file_layo_open, &QAction::triggered, m_layoutCommands, &LayoutCommands::menu_file_layo_openClick);
    connect(menu_file_layo_save, &QAction::triggered, m_layoutCommands, &LayoutCommands::menu_file_layo_saveClick);

    setWindowIcon(ProgramIcon());
    m_print = std::make_unique<PrintCommand>(m_model, m_dialogs, loader);
    m_opener = std::make_unique<DesktopDocumentOpener>();
    m_help = std::make_unique<HelpCommands>(m_dialogs, *m_opener, QCoreApplication::applicationFilePath());
    // --- comments ---
    m_comments = new CommentCommands(m_model, *m_pageView, m_dialogs, [this] { RedrawPage(); }, this);
    connect(m_pageView, &PageView::mousePressed, m_comments, &CommentCommands::Image2MouseDown);
    connect(m_pageView, &PageView::mouseMoved, this, &MainWindow::Image2MouseMove);
    connect(m_pageView, &PageView::mouseReleased, m_comments, &CommentCommands::Image2MouseUp);
    connect(menu_sett_crlf, &QAction::triggered, m_comments, &CommentCommands::menu_sett_crlfClick);

    RedrawPage();
}

MainWindow::~MainWindow() = default;

QString MainWindow::programFolder() const
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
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
    menu_file->addSeparator();
    menu_file_prnt = item(menu_file, QT_TR_NOOP("印刷(&P)"));
    menu_file->addSeparator();
    menu_file_exit = item(menu_file, QT_TR_NOOP("終了(&X)"));

    menu_edit = menuBar()->addMenu(tr("編集(&E)"));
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

    connect(menu_file_open, &QAction::triggered, this, &MainWindow::menu_file_openClick);
    connect(menu_file_exit, &QAction::triggered, this, &MainWindow::menu_file_exitClick);
    for (QAction *view : {menu_view_s__6, menu_view_s_24, menu_view_kara, menu_view_grid, menu_view_rate,
                          menu_view_titl, menu_view_waku}) {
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
    menu_sett_1_mm->setChecked(o.grid1mm);
    menu_sett_exif->setChecked(o.exif);
    menu_view_rate->setEnabled(m_model.Enables.rate);
    menu_sett_1_mm->setEnabled(m_model.Enables.grid1mm);
    menu_edit_eras_exte->setEnabled(m_model.Enables.exte);
    menu_sett_scal_larg->setEnabled(m_largEnabled);
    menu_sett_scal_smal->setEnabled(m_smalEnabled);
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
    ScreenCursor::set(Qt::WaitCursor);
    m_model.redraw(s);
    updateActions();
    ScreenCursor::clear();
}

void MainWindow::menu_sett_1_mmClick()
{
    m_model.Options.grid1mm = !m_model.Options.grid1mm;
    RedrawPage();
}

void MainWindow::menu_file_exitClick()
{
    close();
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
}

void MainWindow::menu_file_openClick()
{
    if (m_showDropHint) {
        m_showDropHint = false;
        m_dialogs.information(tr("画像ファイルの読み込みはドラッグ＆ドロップでも可能です。"));
    }
    const QString path = m_dialogs.openFile(programFolder(), tr(kPictureFilters));
    if (path.isEmpty())
        return;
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
}

void MainWindow::HandleDroppedFiles(const QStringList &paths)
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
    m_print->run();
}

void MainWindow::menu_sett_fontClick()
{
    PageFont font = m_model.Font;
    if (!m_dialogs.chooseFont(font))
        return;
    SetPageFont(m_model, font);
    RedrawPage();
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
