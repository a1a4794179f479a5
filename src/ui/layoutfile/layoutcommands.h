#pragma once

#include "layoutfile/layoutwindow.h"
#include "layoutfile/picturepaths.h"

#include <QObject>
#include <QString>

namespace milfolio {

class Dialogs;
class UserSettings;

// The File menu's two layout file commands. Both dialogs propose the layout file last opened
// or saved; until there is one, each opens in the folder where it was last used (kept in
// `settings` between runs). Every layout opened or saved goes to the front of the settings'
// recent layouts.
class LayoutCommands : public QObject {
    Q_OBJECT
public:
    LayoutCommands(LayoutWindow &window, Dialogs &dialogs, UserSettings &settings, QObject *parent = nullptr);

    // "レイアウトファイルを保存(&B)": asks whether to carry the contents, chooses the file
    // (with ".ini" added to a name without extension and an overwrite question) and writes it.
    // Returns whether the file was written.
    bool saveLayoutFile();
    // "レイアウトファイルを開く(&A)": reads a layout into the page at the page's current scale,
    // with its pictures and comment texts when the user wants them. Every way of opening
    // refuses with a message, before the page changes, anything that is no regular file (a
    // device, a FIFO, a link to one) or is over kLayoutFileLimit; a name of nothing opens as
    // an empty layout.
    void openLayoutFile();
    // Opens the layout file at `path` as the open command does when the user wants its
    // contents (the program's command line); a path that is no file is reported, not opened.
    void openLayoutWithContents(const QString &path);
    // Opens the layout file at `path` dropped on the window as the open command does after its
    // dialog, with its questions.
    void openDroppedLayout(const QString &path);
    // Opens the recent layout at `path` as the open command does after its dialog, with its
    // question; a file that is gone is taken out of the recent layouts and reported.
    void openRecentLayout(const QString &path);
    // Opens a recovery file (a layout with contents) as a page with unsaved changes that came
    // from the layout file `origin` (empty: none): the save dialog proposes `origin`.
    // Returns whether it was opened.
    bool openRecovered(const QString &recoveryPath, const QString &origin);

    // The layout file the page came from: the last one opened or saved; empty for none.
    QString layoutPath() const { return m_layoutPath; }
    // Whether the page holds work recovered after a crash that has not been saved whole since.
    bool holdsRecoveredWork() const { return m_recoveredWork; }

    // What the open and the save dialog will propose next.
    QString openProposal() const;
    QString saveProposal() const;

    // The existence test used to find a layout's pictures (the file system by default).
    void setPathExists(PathExists exists) { m_exists = std::move(exists); }

signals:
    // The recent layouts of the settings changed.
    void recentLayoutsChanged();
    // A layout file was written; `complete` when it carries everything on the page (a bare
    // layout of a page with pictures or comment texts leaves them unsaved).
    void layoutSaved(const QString &path, bool complete);

private:
    enum class Contents { Ask, Yes };
    // Reads the layout at `path` into the page: steps shared by every way of opening a layout.
    // Returns whether it was opened (not when the unsaved-changes question was cancelled).
    bool openLayout(const QString &path, Contents contents, bool recovered = false);
    void addRecent(const QString &path);

    LayoutWindow &m_window;
    Dialogs &m_dialogs;
    UserSettings &m_settings;
    QString m_openProposal;
    QString m_saveProposal;
    QString m_layoutPath;
    bool m_recoveredWork = false;
    PathExists m_exists = FileSystemPathExists;
};

} // namespace milfolio
