#include "app/workarea.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

namespace milfolio {

int WorkArea::frameHeight(const QWidget &window) const
{
    if (!window.isVisible())
        return -1;
    return window.frameGeometry().height() - window.geometry().height();
}

int WorkArea::estimatedFrameHeight(const QWidget &window) const
{
    // Before the first show the window manager has told nothing (X11 reports no frame at
    // all); the style's own title bar is the nearest measure. Desktop title bars are rarely
    // lower than two lines of the title font.
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = window.windowTitle();
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    QStyle *style = window.style();
    const int titleBar = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, &option, &window);
    const int lines = 2 * QFontMetrics(window.font()).lineSpacing();
    return qMax(titleBar, lines) + 2 * qMax(0, border);
}

QRect ScreenWorkArea::availableGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

int ScreenWorkArea::screenWidth() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

} // namespace milfolio
