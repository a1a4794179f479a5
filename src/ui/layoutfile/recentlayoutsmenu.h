#pragma once

#include <QObject>

class QMenu;

namespace milfolio {

class LayoutCommands;
class UserSettings;

// The File menu's list of recent layouts: one item per layout file of the settings, latest
// first, named by the file's name with its full path as tip; choosing one opens that layout.
class RecentLayoutsMenu : public QObject {
    Q_OBJECT
public:
    RecentLayoutsMenu(QMenu &menu, const UserSettings &settings, LayoutCommands &commands);

    // Fills the menu from the settings again (done each time before it opens).
    void rebuild();

private:
    QMenu &m_menu;
    const UserSettings &m_settings;
    LayoutCommands &m_commands;
};

} // namespace milfolio
