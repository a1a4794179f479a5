#pragma once

#include "settings/documentopener.h"

#include <QObject>

#include <memory>

namespace milfolio {

// The desktop's default viewer for the file's type, through xdg-open (or `program`), whose
// exit status says whether the desktop could show the file at all.
class DesktopDocumentOpener : public DocumentOpener {
public:
    explicit DesktopDocumentOpener(QString program = QStringLiteral("xdg-open"));
    ~DesktopDocumentOpener() override;

    void open(const QString &path) override;
    // Whether a started viewer's launcher has not ended yet.
    bool busy() const;

private:
    QString m_program;
    std::unique_ptr<QObject> m_launchers; // parent of the launcher processes still running
};

} // namespace milfolio
