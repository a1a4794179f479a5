// Printing through a real CUPS queue: the test starts a cupsd of its own in a temporary folder
// (its own cupsd.conf and cups-files.conf, a queue printing to /dev/null whose PPD has L and
// L.Borderless sizes), points CUPS_SERVER at its socket and asks Qt's QPrinterInfo as the
// program does. Where cupsd is missing or does not start, every test says why and is skipped;
// tst_printsettings covers the same with page sizes handed in.
#include "app/mainwindow.h"
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"
#include "print/borderlesspagesize.h"
#include "print/printcommand.h"
#include "print/printermargins.h"
#include "printsizes/printsizechoice.h"
#include "settings/usersettings.h"

#include "fixedworkarea.h"
#include "fixtures.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace milfolio;

namespace {

const QString kQueue = QStringLiteral("Photo");

// A cupsd of the test's own, serving one queue on a socket in `dir`; stopped with the object.
class CupsDaemon {
public:
    // Starts it; false with `why` when it cannot be.
    bool start(const QString &dir, QString &why)
    {
        const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (cupsd.isEmpty()) {
            why = QStringLiteral("cupsd is not installed (package cups-daemon)");
            return false;
        }
        const QDir d(dir);
        for (const char *sub : {"root/ppd", "state", "cache", "spool", "tmp", "log"})
            d.mkpath(QString::fromLatin1(sub));
        m_socket = d.filePath(QStringLiteral("cups.sock"));
        const auto write = [&](const QString &name, const QByteArray &text) {
            QFile f(d.filePath(name));
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        const QByteArray root = d.absolutePath().toUtf8();
        const bool written =
            write(QStringLiteral("root/cupsd.conf"), "Listen " + m_socket.toUtf8() + "\nLogLevel warn\nBrowsing No\n"
                  "WebInterface No\nDefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
            && write(QStringLiteral("root/cups-files.conf"),
                     "ServerRoot " + root + "/root\nStateDir " + root + "/state\nCacheDir " + root + "/cache\nRequestRoot "
                         + root + "/spool\nTempDir " + root + "/tmp\nErrorLog " + root + "/log/error_log\nAccessLog " + root
                         + "/log/access_log\nPageLog " + root + "/log/page_log\nFileDevice Yes\n")
            && write(QStringLiteral("root/printers.conf"), "<Printer " + kQueue.toUtf8()
                                                               + ">\nInfo milfolio test queue\nDeviceURI file:///dev/null\n"
                                                                 "State Idle\nAccepting Yes\n</Printer>\n")
            && QFile::copy(Fixture("photoqueue.ppd"), d.filePath(QStringLiteral("root/ppd/") + kQueue + QStringLiteral(".ppd")));
        if (!written) {
            why = QStringLiteral("cannot write cupsd's files in %1").arg(dir);
            return false;
        }
        // cupsd drops to the lp user for its helpers: the folders must be readable.
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rX"), dir});
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("root/cupsd.conf")),
                              QStringLiteral("-s"), d.filePath(QStringLiteral("root/cups-files.conf"))});
        if (!m_cupsd.waitForStarted(5000)) {
            why = QStringLiteral("cupsd does not start: %1").arg(m_cupsd.errorString());
            return false;
        }
        // Up once its socket is there; a cupsd that gives up (no permission to run here) ends.
        QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(m_socket) && m_cupsd.state() == QProcess::Running && !deadline.hasExpired())
            QThread::msleep(50);
        if (!QFileInfo::exists(m_socket) || m_cupsd.state() != QProcess::Running) {
            m_cupsd.waitForFinished(1000);
            why = QStringLiteral("cupsd did not start: %1").arg(QString::fromLocal8Bit(m_cupsd.readAll()).trimmed());
            return false;
        }
        return true;
    }
    QString socket() const { return m_socket; }
    ~CupsDaemon()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000))
                m_cupsd.kill();
        }
    }

private:
    QProcess m_cupsd;
    QString m_socket;
};

} // namespace

class TestCupsQueue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!m_cupsd.start(m_dir.path(), m_why))
            return;
        // Before the first question to CUPS, which keeps the server it found.
        qputenv("CUPS_SERVER", m_cupsd.socket().toUtf8());
        // The queue shows once the scheduler has read it.
        QDeadlineTimer deadline(10000);
        while (!QPrinterInfo::availablePrinterNames().contains(kQueue) && !deadline.hasExpired())
            QThread::msleep(100);
        if (!QPrinterInfo::availablePrinterNames().contains(kQueue))
            m_why = QStringLiteral("the test's cupsd does not list its queue");
    }

    // Qt lists the queue's sizes as the PPD names them; the borderless one is told apart by
    // its name, and its printable area is the whole sheet.
    void queueListsItsSizes()
    {
        if (!m_why.isEmpty())
            QSKIP(qPrintable(m_why));
        const QPrinterInfo info = QPrinterInfo::printerInfo(kQueue);
        QStringList keys;
        for (const QPageSize &size : info.supportedPageSizes())
            keys << size.key();
        QVERIFY2(keys.contains(QStringLiteral("L")) && keys.contains(QStringLiteral("L.Borderless")), qPrintable(keys.join(u' ')));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kQueue);
        const std::optional<QPageSize> borderless = BorderlessPageSize(*ParsePaper(QStringLiteral("L")), SystemPageSizes(printer));
        QVERIFY(borderless);
        QCOMPARE(borderless->key(), QStringLiteral("L.Borderless"));
        // The printer's own margins on each paper, as packing takes them: 3 mm round L and A4.
        for (const QString &paper : {QStringLiteral("L"), QStringLiteral("a4")}) {
            const std::optional<QMarginsF> m = PrinterMarginsOn(printer, *ParsePaper(paper));
            QVERIFY2(m, qPrintable(paper));
            for (const double side : {m->left(), m->top(), m->right(), m->bottom()})
                QVERIFY2(qAbs(side - 3) < 0.1, qPrintable(QStringLiteral("%1: %2").arg(paper).arg(side)));
        }
        // Printing to a file has no printer margins: the 5 mm margin holds.
        QPrinter toFile(QPrinter::HighResolution);
        toFile.setOutputFormat(QPrinter::PdfFormat);
        QVERIFY(!PrinterMarginsOn(toFile, *ParsePaper(QStringLiteral("L"))));
        // 24 × 30 prints, no gap, no marks: three rows of three inside 5 mm of L (117 mm
        // down), four inside the queue's 3 mm (121).
        PrintSizeChoice choice;
        choice.size = *ParsePrintSize(QStringLiteral("24x30"));
        choice.orientation = PrintOrientation::Upright;
        choice.gapMm = 0;
        choice.cutMarks = false;
        choice.paper = *ParsePaper(QStringLiteral("L"));
        QCOMPARE(choice.packing().count, 9);
        choice.printerMargins = [&printer](const Paper &paper) { return PrinterMarginsOn(printer, paper); };
        QCOMPARE(choice.packing().count, 12);
    }

    // The window lays exact-size prints out for the printer it prints on (the one last
    // printed on): 24 × 30 on L, no gap, no marks, four rows inside the queue's 3 mm edges.
    void windowLaysPrintsInsideTheQueuesEdges()
    {
        if (!m_why.isEmpty())
            QSKIP(qPrintable(m_why));
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        settings.setLastPrinter(kQueue);
        ScriptedDialogs dialogs;
        FixedWorkArea area(QRect(0, 0, 1280, 1040));
        FilePictureLoader loader;
        MainWindow window(dialogs, area, loader, settings);
        QCOMPARE(window.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        int count = 0;
        std::optional<QMarginsF> margins;
        dialogs.printSizeAnswers << [&](PrintSizeChoice &c) {
            c.size = *ParsePrintSize(QStringLiteral("24x30"));
            c.orientation = PrintOrientation::Upright;
            c.gapMm = 0;
            c.cutMarks = false;
            c.paper = *ParsePaper(QStringLiteral("L"));
            c.copiesOf = -1;
            margins = c.printerMarginsMm();
            count = c.packing().count;
            return true;
        };
        window.exactSizeAction->trigger();
        QVERIFY(margins);
        QVERIFY2(qAbs(margins->top() - 3) < 0.1, qPrintable(QString::number(margins->top())));
        QCOMPARE(count, 12);
    }

    // A borderless L page sent to the queue: the print dialog opens on L.Borderless; when the
    // user picks the bordered L, the program says the paper is not borderless, and prints.
    void borderlessPageChoosesTheBorderlessSize_data()
    {
        QTest::addColumn<QString>("chosen"); // the size the user picks in the dialog; empty: as opened
        QTest::addColumn<bool>("warned");
        QTest::newRow("as opened") << QString() << false;
        QTest::newRow("bordered L chosen") << QStringLiteral("L") << true;
    }
    void borderlessPageChoosesTheBorderlessSize()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, warned);
        if (!m_why.isEmpty())
            QSKIP(qPrintable(m_why));
        QTemporaryDir dir;
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.Options.paper = *ParsePaper(QStringLiteral("L"));
        const QRectF paper = model.Options.paper.onPageMm().adjusted(-2, -2, 2, 2);
        model.setFrameGeometry(0, qRound(paper.left() * 3), qRound(paper.top() * 3), qRound(paper.width() * 3),
                               qRound(paper.height() * 3));
        model.Frames[0].Fill = true;
        model.redraw();
        QVERIFY(IsBorderlessPage(model));
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        settings.setLastPrinter(kQueue);
        ScriptedDialogs dialogs;
        QString openedOn, printedOn;
        dialogs.onPrint = [&](QPrinter &printer) {
            openedOn = printer.pageLayout().pageSize().key();
            for (const QPageSize &size : QPrinterInfo::printerInfo(kQueue).supportedPageSizes())
                if (size.key() == chosen)
                    printer.setPageSize(size);
            printedOn = printer.pageLayout().pageSize().key();
            // The print dialog, accepted on a printer, leaves no file to print to.
            printer.setOutputFileName(QString());
            return true;
        };
        dialogs.answers << true; // the small picture prints soft on so large a print: print anyway
        const int sentBefore = SentDocuments();
        PrintCommand print(model, dialogs, loader, settings);
        print.run();
        QCOMPARE(print.printer().printerName(), kQueue);
        QCOMPARE(openedOn, QStringLiteral("L.Borderless"));
        QCOMPARE(printedOn, chosen.isEmpty() ? QStringLiteral("L.Borderless") : chosen);
        QCOMPARE(dialogs.log.contains(QStringLiteral("information: ") + PrintCommand::NotBorderlessWarning()), warned);
        for (const QString &line : dialogs.log)
            QVERIFY2(!line.startsWith(QLatin1String("error: ")), qPrintable(line)); // the job went to the queue
        // The queue took the job: one more document sent to it.
        QDeadlineTimer deadline(10000);
        while (SentDocuments() <= sentBefore && !deadline.hasExpired())
            QThread::msleep(100);
        QCOMPARE(SentDocuments(), sentBefore + 1);
    }

private:
    // How many documents the test's cupsd has taken, by its access log.
    int SentDocuments() const
    {
        QFile log(m_dir.filePath(QStringLiteral("log/access_log")));
        return log.open(QIODevice::ReadOnly) ? static_cast<int>(log.readAll().count("Send-Document successful-ok")) : 0;
    }

    QTemporaryDir m_dir;
    CupsDaemon m_cupsd;
    QString m_why;
};

QTEST_MAIN(TestCupsQueue)
#include "tst_cupsqueue.moc"
