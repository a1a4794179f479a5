// The window on a real Wayland compositor: weston's headless backend, started for this test
// with a runtime folder of its own and stopped after it. The window opens, a layout opens with
// its picture and the page prints to a PDF file.
#include "layoutfile/layoutcommands.h"
#include "layoutfile/layoutwriter.h"
#include "page/pageview.h"
#include "slots/framewidget.h"

#include "pdfraster.h"
#include "windowharness.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace milfolio;

namespace {

// CTest reads this exit status as a skipped test.
constexpr int kSkipped = 77;
const char *const kSocket = "milfolio-test";

// A picture that is red all over, so that it is easy to find on the printed sheet.
QString RedPicture(const QTemporaryDir &dir)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("red.bmp"));
    return image.save(path, "BMP") ? path : QString();
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
private slots:
    void runsOnWayland()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    }

    void windowOpensLayoutAndPrints()
    {
        QTemporaryDir dir;
        const QString picture = RedPicture(dir);
        QVERIFY(!picture.isEmpty());
        // A layout with contents: the red picture in slot 0 of the 24-up arrangement.
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        {
            FilePictureLoader loader;
            PageModel page(3, loader);
            QCOMPARE(page.loadPictureIntoSlot(picture, 0).status, LoadOutcome::Loaded);
            page.redraw();
            QCOMPARE(LayoutWriter::save(layout, page, true), QString());
        }

        WindowHarness h;
        MainWindow &w = *h.window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.windowHandle()->isExposed());

        w.layoutCommands()->openLayoutWithContents(layout);
        QCOMPARE(h.dialogs.log, QStringList());
        QCOMPARE(w.model().Slots[0].FileName, picture);
        QVERIFY(w.statusLine()->text().endsWith(QStringLiteral("page.ini")));
        // The frame shows the picture: 40 mm wide at 3 pixels per mm, two thirds as high.
        FrameWidget *frame = w.pageView()->frame(0);
        QCOMPARE(frame->size(), QSize(120, 80));
        const QImage shown = frame->grab().toImage();
        QCOMPARE(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));

        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        h.dialogs.onPrint = [&pdf](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        };
        w.printAction->trigger();
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("print")});
        QVERIFY(QFileInfo(pdf).size() > 0);

        // The sheet at 50 dots per inch: the picture's middle, at 38 mm by 42 mm, is red.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(),
                 "pdftoppm not found: the package poppler-utils is missing");
        const QImage sheet = RasterisePdf(pdf, 50);
        QVERIFY(!sheet.isNull());
        QVERIFY(qAbs(sheet.width() - 413) <= 2); // A4 at 50 dots per inch
        const auto dots = [](double mm) { return static_cast<int>(mm * 50 / 25.4); };
        const QColor middle = sheet.pixelColor(dots(38), dots(42));
        QVERIFY2(middle.red() > 200 && middle.green() < 60 && middle.blue() < 60, qPrintable(middle.name()));
        const QColor outside = sheet.pixelColor(dots(100), dots(42));
        QCOMPARE(outside, QColor(Qt::white));
    }
};

int main(int argc, char **argv)
{
#ifdef MILFOLIO_SANITIZED
    // The compositor's client library and the platform plugin keep allocations of their own to
    // the end, which the leak checker would count as the program's.
    std::puts("SKIP: the window test under Wayland does not run in the sanitizer build");
    return kSkipped;
#endif
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty()) {
        std::puts("SKIP: weston is not installed (package weston); the window test under Wayland did not run");
        return kSkipped;
    }
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFile::exists(plugin)) {
        std::puts("SKIP: Qt's Wayland platform plugin is not installed (package qt6-wayland); "
                  "the window test under Wayland did not run");
        return kSkipped;
    }

    // The compositor's runtime folder must belong to the user alone.
    QTemporaryDir runtime;
    if (!runtime.isValid()
        || !QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        std::puts("FAIL: no runtime folder for the compositor");
        return 1;
    }
    const QByteArray runtimePath = QFile::encodeName(runtime.path());
    setenv("XDG_RUNTIME_DIR", runtimePath.constData(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const QByteArray program = QFile::encodeName(weston);
    const QByteArray socket = QByteArray("--socket=") + kSocket;
    const QByteArray log = "--log=" + runtimePath + "/weston.log";
    char *westonArgs[] = {const_cast<char *>(program.constData()), const_cast<char *>("--backend=headless-backend.so"),
                          const_cast<char *>(socket.constData()), const_cast<char *>("--idle-time=0"),
                          const_cast<char *>("--no-config"), const_cast<char *>(log.constData()), nullptr};
    pid_t compositor = 0;
    if (posix_spawn(&compositor, program.constData(), nullptr, nullptr, westonArgs, environ) != 0) {
        std::puts("FAIL: weston could not be started");
        return 1;
    }
    const auto stopCompositor = [compositor] {
        kill(compositor, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(compositor, &status, WNOHANG) == compositor)
                return;
            QThread::msleep(50);
        }
        kill(compositor, SIGKILL);
        waitpid(compositor, &status, 0);
    };
    const auto westonLog = [&runtime] {
        QFile file(runtime.filePath(QStringLiteral("weston.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // The compositor is ready once its socket is there.
    const QString socketPath = runtime.filePath(QString::fromLatin1(kSocket));
    bool ready = false;
    for (int i = 0; i < 400 && !ready; ++i) {
        int status = 0;
        if (waitpid(compositor, &status, WNOHANG) == compositor) {
            std::printf("FAIL: weston ended at start-up:\n%s\n", westonLog().constData());
            return 1;
        }
        ready = QFileInfo::exists(socketPath);
        if (!ready)
            QThread::msleep(25);
    }
    if (!ready) {
        stopCompositor();
        std::printf("FAIL: weston did not open its socket:\n%s\n", westonLog().constData());
        return 1;
    }

    setenv("WAYLAND_DISPLAY", kSocket, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    int result = 1;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestWayland test;
        result = QTest::qExec(&test, argc, argv);
    }
    stopCompositor();
    if (result != 0)
        std::printf("weston's log:\n%s\n", westonLog().constData());
    return result;
}

#include "tst_wayland.moc"
