#pragma once

#include <QString>

namespace milfolio {

class Dialogs;
class DocumentOpener;

// The help command (the manual beside the program) and the About command.
class HelpCommands {
public:
    // `programFile`: the path of the program's executable; the manual lies in its folder.
    HelpCommands(Dialogs &dialogs, DocumentOpener &opener, const QString &programFile);

    void setOpener(DocumentOpener &opener) { m_opener = &opener; }
    void setProgramFile(const QString &programFile) { m_programFile = programFile; }

    // The path of "readme.txt" in the program's folder.
    QString manualPath() const;
    // Opens the manual, or says that there is none.
    void help();
    // Shows the About box with the product name and program file name, version and copyright.
    void about();

private:
    Dialogs &m_dialogs;
    DocumentOpener *m_opener;
    QString m_programFile;
};

} // namespace milfolio
