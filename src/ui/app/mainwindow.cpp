// The main window's construction: the page view in its scroll area, the status line, the
// command objects wired to the menus and the page, and what happens when the window closes.
// The window's screen, its menus and opening files each have a file of their own
// (mainwindowscreen.cpp, mainwindowmenus.cpp, mainwindowfiles.cpp).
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
#include "layoutfile/recentlayoutsmenu.h"
#include "page/pageview.h"
#include "print/printcommand.h"
#include "print/printermargins.h"
#include "program/product.h"
#include "recovery/recoverykeeper.h"
#include "recovery/recoveryoffer.h"
#include "settings/desktopdocumentopener.h"
#include "settings/helpcommands.h"
#include "settings/programicon.h"
#include "settings/usersettings.h"
#include "slots/framegestures.h"
#include "slots/framestatus.h"
#include "slots/framewidget.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"
#include "undo/unsavedchanges.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>

#include <memory>

namespace milfolio {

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
    m_history = new PageHistory(m_model, [this] { redrawPage(); }, this);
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
    m_statusLine = new QLineEdit(m_canvas);
    m_statusLine->setReadOnly(true);
    m_statusLine->setFocusPolicy(Qt::NoFocus);
    QPalette face = m_statusLine->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    m_statusLine->setPalette(face);
    m_edgeMarker = new QFrame(m_canvas);
    m_edgeMarker->setStyleSheet(QStringLiteral("border: 1px solid silver;"));
    m_scroll->setWidget(m_canvas);
    setCentralWidget(m_scroll);

    // The page scale: the largest whole number of pixels per mm that fits the page and the
    // status line under the menu bar and the window frame into the work area's height. The
    // platform reports the frame only once the window is shown; until then it is estimated,
    // and the first exposure corrects the scale if the real frame asks for another.
    int frame = m_workArea.frameHeight(*this);
    if (frame < 0)
        frame = m_workArea.estimatedFrameHeight(*this);
    m_model.setPixelsPerMm(startScale(frame));
    m_model.FontsizeAtFontset = m_model.Font.size;
    m_model.WidthAtFontset = m_model.pageWidth();
    placeAtStartScale(frame);
    setAcceptDrops(true);
    // Qt's modified mark shows while the page has unsaved changes.
    setWindowTitle(MainCaption() + QStringLiteral("[*]"));

    // Pictures by mouse, the picture context menu and the erase commands.
    m_frameGestures = new FrameGestures(m_model, m_pageView->frames(), m_dialogs, [this] { redrawPage(); }, this);
    connect(m_pageView, &PageView::mouseMoved, m_frameGestures, &FrameGestures::resetToIdle);
    m_slotCommands = new SlotCommands(m_model, *m_frameGestures, m_dialogs,
                                      {erasePicturesAction, eraseCommentsAction, eraseAllAction, eraseExtensionsAction},
                                      [this] { redrawPage(); }, this);
    for (int i = 0; i < kSlotCount; ++i) {
        connect(m_pageView->frame(i), &FrameWidget::contextMenuRequested, m_slotCommands,
                &SlotCommands::showPictureMenu);
    }
    m_layoutCommands = new LayoutCommands(*this, m_dialogs, *m_settings, this);
    connect(openLayoutAction, &QAction::triggered, m_layoutCommands, &LayoutCommands::openLayoutFile);
    connect(saveLayoutAction, &QAction::triggered, m_layoutCommands, &LayoutCommands::saveLayoutFile);
    new RecentLayoutsMenu(*recentMenu, *m_settings, *m_layoutCommands);
    connect(m_layoutCommands, &LayoutCommands::recentLayoutsChanged, this, &MainWindow::updateActions);

    setWindowIcon(ProgramIcon());
    m_print = std::make_unique<PrintCommand>(m_model, m_dialogs, loader, *m_settings);
    m_calibration = new CalibrationCommand(m_print->printer(), m_dialogs, *m_settings, SystemPrinterName, this);
    connect(calibrationAction, &QAction::triggered, m_calibration, &CalibrationCommand::run);
    m_printSizes = new PrintSizeCommands(m_model, m_dialogs, [this] { redrawPage(); }, this);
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
    connect(exactSizeAction, &QAction::triggered, m_printSizes, [this] { m_printSizes->arrange(-1); });
    m_slotCommands->setFillWithPicture([this](int slot) { m_printSizes->arrange(slot); });
    m_printSizes->addPictureMenu(*m_slotCommands, *m_frameGestures);
    connect(packFramesAction, &QAction::triggered, m_printSizes, &PrintSizeCommands::packFrames);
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
    connect(indexSheetsAction, &QAction::triggered, m_index, &IndexCommands::run);
    m_statusNote = new StatusNote(m_statusLine, StatusNote::kShownMs, this);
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
    m_comments = new CommentCommands(m_model, *m_pageView, m_dialogs, [this] { redrawPage(); }, this);
    connect(m_pageView, &PageView::mousePressed, m_comments, &CommentCommands::pageMousePressed);
    connect(m_pageView, &PageView::mouseMoved, this, &MainWindow::pageMouseMoved);
    connect(m_pageView, &PageView::mouseReleased, m_comments, &CommentCommands::pageMouseReleased);
    connect(lineSpacingAction, &QAction::triggered, m_comments, &CommentCommands::askLineSpacing);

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

    redrawPage();
    m_history->rebase();
}

MainWindow::~MainWindow() = default;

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
    return SettleUnsavedChanges(*m_history, m_dialogs, [this] { return m_layoutCommands->saveLayoutFile(); },
                                m_layoutCommands->holdsRecoveredWork());
}

void MainWindow::pageMouseMoved(QMouseEvent *event)
{
    // Over the bare page no sizing cursor left by a picture frame may linger.
    ScreenCursor::clear();
    m_comments->pageMouseMoved(event);
}

} // namespace milfolio
