#include "program/commandline.h"
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "app/workarea.h"
#include "files/systempath.h"
#include "geometry/pagefont.h"
#include "index/indexcommandline.h"
#include "layoutfile/layoutcommands.h"
#include "pictures/filepictureloader.h"
#include "print/sheetexport.h"
#include "recovery/recoveryfile.h"
#include "settings/usersettings.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

void Print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// An export talks on standard error only to say what went wrong; Qt's own notes about the
// session (no runtime folder, no display) would bury that one line.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        Print(stderr, message + QLatin1Char('\n'));
}

// Work written to files with no window needs no display, so the offscreen platform is chosen
// before any application object exists (unless the caller chose a platform); `job` gets the
// picture loader and returns the exit status.
int RunHeadless(int &argc, char **argv, const std::function<int(const milfolio::PictureLoader &)> &job)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    milfolio::InstallFontSubstitutions();
    // One language for the whole run, chosen as the window chooses it: the sheets' default
    // header and the system's reasons Qt words (a folder that is not there) alike, for an
    // index and an export the same.
    milfolio::InstallInterfaceLanguage(app, milfolio::InterfaceLanguageFromEnvironment());
    milfolio::FilePictureLoader loader;
    return job(loader);
}

// The page written to a file with no window.
int RunExport(int &argc, char **argv, const milfolio::CommandLine &commandLine)
{
    return RunHeadless(argc, argv, [&](const milfolio::PictureLoader &loader) {
        const milfolio::ExportOutcome outcome =
            milfolio::ExportSheet(commandLine.layout, commandLine.output, commandLine.scale, loader, commandLine.paper);
        for (const QString &name : outcome.notLoaded)
            Print(stderr, QStringLiteral("milfolio: picture not found or not readable: %1\n").arg(name));
        if (!outcome.written) {
            Print(stderr, QStringLiteral("milfolio: %1\n").arg(outcome.error));
            return 1;
        }
        for (const QString &line : outcome.lowResolution)
            Print(stderr, QStringLiteral("milfolio: %1\n").arg(line));
        return 0;
    });
}

// What Qt says while the window's platform starts is held back: when the platform cannot
// start, Qt ends the program with several lines and an abort, where one line and status 1
// say it better; when it starts, the notes are passed on as Qt would have printed them.
QStringList g_startupMessages;

void StartupMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    g_startupMessages << message;
    if (type != QtFatalMsg)
        return;
    const bool noDisplay = std::any_of(g_startupMessages.cbegin(), g_startupMessages.cend(), [](const QString &m) {
        return m.contains(QLatin1String("display"), Qt::CaseInsensitive);
    });
    if (noDisplay)
        Print(stderr, QStringLiteral("milfolio: no display to show the window on; --export writes a page without one\n"));
    else
        Print(stderr, QStringLiteral("milfolio: %1\n").arg(message.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    std::_Exit(1);
}

// Index sheets of many pictures, written with no window like an export.
int RunIndex(int &argc, char **argv, const milfolio::IndexCommandLine &command)
{
    return RunHeadless(argc, argv, [&](const milfolio::PictureLoader &loader) {
        return milfolio::RunIndexCommand(command, loader, stderr, isatty(fileno(stderr)) != 0);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // Every argument keeps its bytes: a picture or folder named in CP932 or with a stray byte
    // (not UTF-8) is read like any other (see PathFromSystem).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << milfolio::PathFromSystem(QByteArray(argv[i]));
    const milfolio::IndexCommandLine index = milfolio::IndexCommandLine::parse(arguments);
    if (index.applies && index.error.isEmpty())
        return RunIndex(argc, argv, index);
    milfolio::CommandLine commandLine;
    if (index.applies) {
        commandLine.action = milfolio::CommandLine::UsageError;
        commandLine.error = index.error;
    } else {
        commandLine = milfolio::CommandLine::parse(arguments);
    }
    switch (commandLine.action) {
    case milfolio::CommandLine::Help:
        Print(stdout, milfolio::CommandLine::helpText(QStringLiteral("milfolio"))
                          + milfolio::IndexCommandLine::helpText(QStringLiteral("milfolio")));
        return 0;
    case milfolio::CommandLine::Version:
        Print(stdout, milfolio::CommandLine::versionText());
        return 0;
    case milfolio::CommandLine::UsageError:
        Print(stderr, QStringLiteral("milfolio: %1\nTry 'milfolio --help' for more information.\n").arg(commandLine.error));
        return 2;
    case milfolio::CommandLine::Export:
        return RunExport(argc, argv, commandLine);
    case milfolio::CommandLine::Start:
        break;
    }

    const QtMessageHandler qtMessages = qInstallMessageHandler(StartupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtMessages);
    for (const QString &message : std::as_const(g_startupMessages))
        Print(stderr, message + QLatin1Char('\n'));
    const milfolio::InterfaceLanguage language = milfolio::InterfaceLanguageFromEnvironment();
    milfolio::InstallInterfaceLanguage(app, language);
    QApplication::setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    milfolio::FilePictureLoader loader;
    milfolio::ScreenWorkArea workArea;
    milfolio::WidgetDialogs dialogs(nullptr, language);
    milfolio::UserSettings settings(milfolio::UserSettings::standardFilePath());
    milfolio::MainWindow window(dialogs, workArea, loader, settings);
    dialogs.setParent(&window);
    window.show();
    window.startRecovery(milfolio::RecoveryFolder());
    if (!commandLine.layout.isEmpty())
        window.layoutCommands()->openLayoutWithContents(commandLine.layout);
    return app.exec();
}
