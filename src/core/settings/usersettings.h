#pragma once

#include "geometry/printcorrection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace milfolio {

// What the program remembers between runs, and nothing else: the folder each of its file
// dialogs last used, the printer last printed on, the layout files last opened or saved, and
// each measured printer's correction. Kept in one INI file in
// the user's configuration folder. A file that cannot be read or is damaged reads as the
// defaults, one that cannot be written keeps the values for this run only; neither is ever
// reported.
class UserSettings {
public:
    // The file dialogs, each remembering its own folder. The index sheets' add-file and
    // add-folder dialogs share the picture dialog's; saving index sheets has its own.
    enum class Folder { Pictures, LayoutOpen, LayoutSave, IndexSave };
    static constexpr int kMaxRecentLayouts = 8;

    // Values kept in the INI file at `filePath`; an empty path keeps them for this run only.
    explicit UserSettings(const QString &filePath = QString());

    // "milfolio/milfolio.conf" in the user's configuration folder (XDG_CONFIG_HOME, by
    // default ~/.config).
    static QString standardFilePath();
    // Where a dialog starts that has never been used: the user's Pictures folder when it
    // exists, otherwise the home folder; with a trailing "/".
    static QString startFolder();
    // The same choice between the given folders (`pictures` may be empty or missing).
    static QString startFolder(const QString &pictures, const QString &home);

    QString filePath() const { return m_filePath; }

    // The folder the dialog `which` last used, empty when none is known.
    QString folder(Folder which) const;
    // Where the dialog `which` opens: the folder it last used while that still exists,
    // otherwise startFolder(); with a trailing "/".
    QString dialogFolder(Folder which) const;
    // Remembers `folder` (made absolute) as the last folder of the dialog `which`.
    void setFolder(Folder which, const QString &folder);
    // Remembers the folder of the file at `filePath` as the last folder of the dialog `which`.
    void setFolderOfFile(Folder which, const QString &filePath);

    // The system printer the print dialogs last printed on, empty when none is known (never
    // printed, or only to files).
    QString lastPrinter() const { return m_lastPrinter; }
    // Remembers the system printer named `printer` as the one the print dialogs open on; an
    // empty name (output to a file) changes nothing.
    void setLastPrinter(const QString &printer);

    // The layout files last opened or saved as absolute paths, the latest first, at most 8.
    QStringList recentLayouts() const { return m_recent; }
    // Puts `path` (made absolute) first; an older entry of the same file and entries beyond
    // the 8th drop out.
    void addRecentLayout(const QString &path);
    // Takes `path` out of the list.
    void removeRecentLayout(const QString &path);

    // The correction measured for the printer named `printer`; none for a printer never
    // measured.
    PrintCorrection printCorrection(const QString &printer) const;
    // Keeps `correction` for the printer named `printer`; no correction forgets the printer.
    void setPrintCorrection(const QString &printer, const PrintCorrection &correction);

private:
    struct PrinterEntry {
        QString printer;
        PrintCorrection correction;
    };

    // Reads the file again first, so that what another running copy of the program stored
    // meanwhile is kept; then stores the changed values.
    void reload();
    void store();

    QString m_filePath;
    bool m_detached = false; // the file could not be written
    std::array<QString, 4> m_folders;
    QString m_lastPrinter;
    QStringList m_recent;
    QList<PrinterEntry> m_printers;
};

} // namespace milfolio
