#pragma once

#include "settings/documentopener.h"

#include <QObject>
#include <QString>

#include <memory>

namespace milfolio {

// The desktop's default viewer for the file's type, through xdg-open (or `program`), whose
// exit status says whether the desktop could show the file at all.
class DesktopDocumentOpener : public DocumentOpener {
public:
    explicit DesktopDocumentOpener(QString program = QStringLiteral("xdg-open"));
    ~DesktopDocumentOpener() override;

    // The folder the viewer starts in (what a "Save as" in it offers first); empty: the
    // program's own working folder.
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    QString workingFolder() const { return m_workingFolder; }

    void open(const QString &path) override;
    // Whether a started viewer's launcher has not ended yet.
    bool busy() const;

private:
    QString m_program;
    QString m_workingFolder;
    std::unique_ptr<QObject> m_launchers; // parent of the launcher processes still running
};

} // namespace milfolio
