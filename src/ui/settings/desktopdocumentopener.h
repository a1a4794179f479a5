#pragma once

#include "settings/documentopener.h"

#include <QString>

namespace milfolio {

// The desktop's default viewer for the file's type (xdg-open on Linux desktops).
class DesktopDocumentOpener : public DocumentOpener {
public:
    // The folder the viewer starts in (what a "Save as" in it offers first); empty: the
    // program's own working folder.
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    QString workingFolder() const { return m_workingFolder; }

    void open(const QString &path) override;

private:
    QString m_workingFolder;
};

} // namespace milfolio
