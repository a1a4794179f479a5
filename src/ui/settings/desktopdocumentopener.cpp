#include "settings/desktopdocumentopener.h"

#include <QProcess>

namespace milfolio {

DesktopDocumentOpener::DesktopDocumentOpener(QString program)
    : m_program(std::move(program))
    , m_launchers(std::make_unique<QObject>())
{
}

DesktopDocumentOpener::~DesktopDocumentOpener()
{
    // Launchers still running are stopped without a word: nobody is left to hear of them.
    for (QProcess *launcher : m_launchers->findChildren<QProcess *>())
        QObject::disconnect(launcher, nullptr, nullptr, nullptr);
}

bool DesktopDocumentOpener::busy() const
{
    return !m_launchers->findChildren<QProcess *>().isEmpty();
}

void DesktopDocumentOpener::open(const QString &path)
{
    // Like starting a text editor, the viewer runs on its own; only a launcher that cannot
    // start or that gives up (no viewer for the type, say) counts as a failure.
    auto *launcher = new QProcess(m_launchers.get());
    launcher->setProgram(m_program);
    launcher->setArguments({path});
    if (!m_workingFolder.isEmpty())
        launcher->setWorkingDirectory(m_workingFolder);
    launcher->setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(launcher, &QProcess::errorOccurred, launcher, [this, launcher, path](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart)
            return;
        failed(path);
        launcher->deleteLater();
    });
    QObject::connect(launcher, &QProcess::finished, launcher,
                     [this, launcher, path](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             failed(path);
                         launcher->deleteLater();
                     });
    launcher->start();
}

} // namespace milfolio
