/*
 * Loads the program's pictures from the Qt resources; the icon holds two sizes for Qt to choose
 * from.
 */
#include "settings/programicon.h"

namespace milfolio {

QIcon ProgramIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/milfolio/milfolio32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/milfolio/milfolio.png"), QSize(64, 64));
    return icon;
}

QPixmap ProgramIconPixmap()
{
    return QPixmap(QStringLiteral(":/milfolio/milfolio32.png"));
}

} // namespace milfolio
