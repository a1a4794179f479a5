// The main window on its screen: the page scale it starts at and settles once the window's
// frame is known, the screen's device pixel ratio, the screen scale commands, and the fitted
// or scrolling window they leave.
#include "app/mainwindow.h"

#include "app/workarea.h"
#include "program/pagescale.h"
#include "settings/screenscale.h"
#include "undo/pagehistory.h"

#include <QFrame>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace milfolio {

int MainWindow::startScale(int frameHeight) const
{
    return StartPixelsPerMm(m_workArea.availableGeometry().height(), frameHeight + menuBar()->sizeHint().height(),
                            m_statusLine->sizeHint().height());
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
    m_edgeMarker->setGeometry(width(), 0, 2, m_model.pageHeight());
}

void MainWindow::settleStartScale()
{
    const int frame = m_workArea.frameHeight(*this);
    if (frame < 0)
        return; // the platform does not know: the estimate stands
    if (frame == m_startFrameHeight)
        return;
    const int ppm = startScale(frame);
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
    redrawPage();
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
    redrawPage();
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

void MainWindow::fitWindowToPage()
{
    const int w = m_model.pageWidth();
    const int h = m_model.pageHeight();
    const int statusHeight = m_statusLine->sizeHint().height();
    m_canvas->resize(w, h + statusHeight);
    m_statusLine->setGeometry(0, h, w, statusHeight);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFixedSize(w, menuBar()->sizeHint().height() + h + statusHeight);
}

void MainWindow::changeScreenScale(int steps)
{
    if (steps == 0)
        return;
    ChangePageScale(m_model, steps);
    // Keep the page inside the work area's width and at least 2 pixels per mm.
    m_largEnabled = LargerEnabled(m_workArea.availableGeometry().width(), m_model.pageWidth());
    m_smalEnabled = SmallerEnabled(m_model.pageWidth());
    applyWindowMode();
    redrawPage();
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
        const int statusHeight = m_statusLine->sizeHint().height();
        m_canvas->resize(w + 8, h + statusHeight);
        m_statusLine->setGeometry(0, h, w + 8, statusHeight);
        m_edgeMarker->setGeometry(w + 5, 0, 2, h);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // After a scale change the view starts at the page's top-left corner.
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

void MainWindow::toggleFlickerReduction()
{
    // Qt paints every widget through a back buffer already, so the flag changes nothing on
    // screen; it is kept so that the check mark and the window's state agree.
    m_doubleBuffered = !m_doubleBuffered;
    flickerReductionAction->setChecked(m_doubleBuffered);
}

} // namespace milfolio
