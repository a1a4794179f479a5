/*
 * Keeps no state of its own, working straight on Qt's application-wide stack of override cursors.
 */
#include "interaction/screencursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace milfolio {

void ScreenCursor::set(Qt::CursorShape shape)
{
    // An arrow set as override would still mask the widgets' own cursors.
    if (shape == Qt::ArrowCursor) {
        clear();
        return;
    }
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(shape));
    else
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

void ScreenCursor::clear()
{
    // One restore pops only one level of the stack.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace milfolio
