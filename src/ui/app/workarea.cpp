#include "app/workarea.h"

#include <QGuiApplication>
#include <QScreen>

namespace milfolio {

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
