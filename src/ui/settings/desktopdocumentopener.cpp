#include "settings/desktopdocumentopener.h"

#include <QDesktopServices>
#include <QUrl>

namespace milfolio {

void DesktopDocumentOpener::open(const QString &path)
{
    // Like starting a text editor, the viewer runs on its own; its result is not looked at.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace milfolio
