#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "app/workarea.h"
#include "layoutfile/layoutcommands.h"
#include "page/pagefont.h"
#include "print/sheetexport.h"
#include "slots/filepictureloader.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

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

// The page written to a file with no window: needs no display, so the offscreen platform is
// chosen before any application object exists (unless the caller chose a platform).
int RunExport(int &argc, char **argv, const milfolio::CommandLine &commandLine)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    milfolio::InstallFontSubstitutions();

    milfolio::FilePictureLoader loader;
    const milfolio::ExportOutcome outcome =
        milfolio::ExportSheet(commandLine.layout, commandLine.output, commandLine.scale, loader);
    for (const QString &name : outcome.notLoaded)
        Print(stderr, QStringLiteral("milfolio: picture not found or not readable: %1\n").arg(name));
    if (!outcome.written) {
        Print(stderr, QStringLiteral("milfolio: %1\n").arg(outcome.error));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const milfolio::CommandLine commandLine = milfolio::CommandLine::parse(arguments);
    switch (commandLine.action) {
    case milfolio::CommandLine::Help:
        Print(stdout, milfolio::CommandLine::helpText(QStringLiteral("milfolio")));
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

    QApplication app(argc, argv);
    milfolio::InstallInterfaceLanguage(app, milfolio::InterfaceLanguageFromEnvironment());
    QApplication::setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

    milfolio::FilePictureLoader loader;
    milfolio::ScreenWorkArea workArea;
    milfolio::WidgetDialogs dialogs;
    milfolio::MainWindow window(dialogs, workArea, loader);
    dialogs.setParent(&window);
    window.show();
    if (!commandLine.layout.isEmpty())
        window.layoutCommands()->openLayoutWithContents(commandLine.layout);
    return app.exec();
}
