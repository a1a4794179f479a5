#pragma once

// Runs the built program (MILFOLIO_PROGRAM, defined by the test's target) as a user would from a
// shell, and collects what it said.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace milfolio {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The built program with `arguments`, with no display and no platform chosen for it (unless
// `display` names one); with `fileSizeLimit` the system refuses to let it write files bigger
// than that many 512-byte blocks.
inline Run Milfolio(const QStringList &arguments, const QString &display = QString(), int fileSizeLimit = 0)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    if (fileSizeLimit > 0) {
        // As a full disk would: writes fail with the system's reason, and the signal that
        // would end the program instead is ignored as a shell's trap leaves it.
        p.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"),
                            QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(fileSizeLimit),
                            QStringLiteral(MILFOLIO_PROGRAM)}
                    + arguments);
    } else {
        p.start(QStringLiteral(MILFOLIO_PROGRAM), arguments);
    }
    Run run;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

} // namespace milfolio
