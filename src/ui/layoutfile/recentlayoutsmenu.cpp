#include "layoutfile/recentlayoutsmenu.h"

#include "layoutfile/layoutcommands.h"
#include "settings/usersettings.h"

#include <QFileInfo>
#include <QMenu>

namespace milfolio {

RecentLayoutsMenu::RecentLayoutsMenu(QMenu &menu, const UserSettings &settings, LayoutCommands &commands)
    : QObject(&menu)
    , m_menu(menu)
    , m_settings(settings)
    , m_commands(commands)
{
    m_menu.setToolTipsVisible(true);
    connect(&m_menu, &QMenu::aboutToShow, this, &RecentLayoutsMenu::rebuild);
    connect(&m_commands, &LayoutCommands::recentLayoutsChanged, this, &RecentLayoutsMenu::rebuild);
    rebuild();
}

void RecentLayoutsMenu::rebuild()
{
    // The item being chosen may be the one that asks for this rebuild: old items go once
    // the command has returned.
    for (QAction *old : m_menu.actions()) {
        m_menu.removeAction(old);
        old->deleteLater();
    }
    for (const QString &path : m_settings.recentLayouts()) {
        // "&" in a file name is a letter, not a mnemonic.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = m_menu.addAction(name);
        item->setToolTip(path);
        connect(item, &QAction::triggered, &m_commands, [this, path] { m_commands.openRecentLayout(path); });
    }
}

} // namespace milfolio
