#include "settings/desktopdocumentopener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace milfolio {

void DesktopDocumentOpener::open(const QString &path)
{
    // Like starting a text editor, the viewer runs on its own; its result is not looked at.
    // xdg-open is started directly where it exists, since only so the viewer gets its
    // working folder; elsewhere Qt's own way of asking the desktop.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty() && QProcess::startDetached(xdgOpen, {path}, m_workingFolder))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace milfolio
