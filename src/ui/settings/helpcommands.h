#pragma once

#include <QString>

#include <memory>

namespace milfolio {

class Dialogs;
class DocumentOpener;
class ManualWindow;

// The help command (the manual beside the program) and the About command.
class HelpCommands {
public:
    // `programFile`: the path of the program's executable; the manual lies in its folder.
    // The installed documentation folder is the one this build installs to.
    HelpCommands(Dialogs &dialogs, DocumentOpener &opener, const QString &programFile);
    ~HelpCommands();

    void setOpener(DocumentOpener &opener) { m_opener = &opener; }
    void setProgramFile(const QString &programFile) { m_programFile = programFile; }

    // Where an installed manual lies relative to the program's folder (the documentation
    // folder, e.g. "../share/doc/milfolio"); empty: only beside the program.
    void setInstalledManualFolder(const QString &relativeToProgram) { m_installedFolder = relativeToProgram; }

    // The path of "readme.txt" in the program's folder, or in the installed documentation
    // folder when there is none beside the program; the first when neither exists.
    QString manualPath() const;
    // Opens the manual, or says that there is none; where the desktop cannot show it, the
    // manual window shows it.
    void help();
    // The program's own window for the manual once it has been needed (else null).
    ManualWindow *manualWindow() const { return m_window.get(); }
    // Shows the About box with the product name and program file name, version and copyright.
    void about();

private:
    Dialogs &m_dialogs;
    DocumentOpener *m_opener;
    QString m_programFile;
    QString m_installedFolder;
    std::unique_ptr<ManualWindow> m_window;
};

} // namespace milfolio
