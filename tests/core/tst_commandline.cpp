// The program's command line: what each argument list asks for, and the real program run
// without a display for exports, help, version and each kind of failure.
#include "program/commandline.h"
#include "layoutfile/cp932codec.h"

#include "dngfixture.h"
#include "programrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace milfolio;

namespace {

bool WriteLayout(const QString &path, const QString &text)
{
    QByteArray bytes;
    QFile f(path);
    return Cp932Codec::encode(text, bytes) && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("scale");

        const int start = CommandLine::Start, exp = CommandLine::Export, usage = CommandLine::UsageError;
        QTest::newRow("nothing") << QStringList{} << start << "" << "" << 3;
        QTest::newRow("a layout") << QStringList{"a.ini"} << start << "a.ini" << "" << 3;
        QTest::newRow("a layout named like an option") << QStringList{"--", "-a.ini"} << start << "-a.ini" << "" << 3;
        QTest::newRow("export") << QStringList{"--export", "o.pdf", "a.ini"} << exp << "a.ini" << "o.pdf" << 3;
        QTest::newRow("export= and scale=") << QStringList{"--scale=20", "a.ini", "--export=o.png"} << exp << "a.ini"
                                            << "o.png" << 20;
        QTest::newRow("scale 2") << QStringList{"--export", "o.png", "--scale", "2", "a.ini"} << exp << "a.ini" << "o.png" << 2;
        QTest::newRow("help wins") << QStringList{"--export", "o.png", "--help"} << int(CommandLine::Help) << "" << "" << 3;
        QTest::newRow("-h") << QStringList{"-h"} << int(CommandLine::Help) << "" << "" << 3;
        QTest::newRow("version") << QStringList{"x.ini", "--version"} << int(CommandLine::Version) << "" << "" << 3;
        QTest::newRow("--help after -- is a layout") << QStringList{"--", "--help"} << start << "--help" << "" << 3;
        QTest::newRow("scale 1") << QStringList{"--export", "o.png", "--scale", "1", "a.ini"} << usage << "" << "" << 3;
        QTest::newRow("scale 21") << QStringList{"--export", "o.png", "--scale=21", "a.ini"} << usage << "" << "" << 3;
        QTest::newRow("scale not a number") << QStringList{"--export", "o.png", "--scale", "3.5", "a.ini"} << usage << ""
                                            << "" << 3;
        QTest::newRow("scale without value") << QStringList{"--export", "o.png", "a.ini", "--scale"} << usage << "" << ""
                                             << 3;
        QTest::newRow("scale without export") << QStringList{"--scale", "4", "a.ini"} << usage << "" << "" << 3;
        QTest::newRow("export without layout") << QStringList{"--export", "o.png"} << usage << "" << "" << 3;
        QTest::newRow("export without output") << QStringList{"a.ini", "--export"} << usage << "" << "" << 3;
        QTest::newRow("empty output") << QStringList{"--export=", "a.ini"} << usage << "" << "" << 3;
        QTest::newRow("export twice") << QStringList{"--export", "a.pdf", "--export", "b.pdf", "a.ini"} << usage << ""
                                      << "" << 3;
        QTest::newRow("two layouts") << QStringList{"a.ini", "b.ini"} << usage << "" << "" << 3;
        QTest::newRow("unknown option") << QStringList{"--print", "a.ini"} << usage << "" << "" << 3;
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        const CommandLine c = CommandLine::parse(arguments);
        QCOMPARE(int(c.action), action);
        if (action == CommandLine::UsageError) {
            QVERIFY(!c.error.isEmpty());
            return;
        }
        QVERIFY(c.error.isEmpty());
        if (action == CommandLine::Start || action == CommandLine::Export) {
            QTEST(c.layout, "layout");
            QTEST(c.output, "output");
            QTEST(c.scale, "scale");
        }
    }

    // --paper names the sheet of a PDF export; it needs --export and a paper it knows.
    void paperOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("paper"); // its keyword; "" none given, "-" usage error
        QTest::newRow("default") << QStringList{"--export", "o.pdf", "a.ini"} << "";
        QTest::newRow("a4") << QStringList{"--export", "o.pdf", "--paper", "a4", "a.ini"} << "a4";
        QTest::newRow("letter") << QStringList{"--export", "o.pdf", "--paper", "letter", "a.ini"} << "letter";
        QTest::newRow("Legal=") << QStringList{"--paper=Legal", "--export", "o.pdf", "a.ini"} << "legal";
        QTest::newRow("a3") << QStringList{"--export", "o.pdf", "--paper", "a3", "a.ini"} << "a3";
        QTest::newRow("b5 is JIS B5") << QStringList{"--export", "o.pdf", "--paper", "b5", "a.ini"} << "b5";
        QTest::newRow("a5") << QStringList{"--export", "o.pdf", "--paper", "a5", "a.ini"} << "a5";
        QTest::newRow("L") << QStringList{"--export", "o.pdf", "--paper", "L", "a.ini"} << "L";
        QTest::newRow("L判") << QStringList{"--export", "o.pdf", "--paper=L判", "a.ini"} << "L";
        QTest::newRow("W x H") << QStringList{"--export", "o.pdf", "--paper", "100x150", "a.ini"} << "100x150";
        QTest::newRow("png takes it too") << QStringList{"--export", "o.png", "--paper", "letter", "a.ini"} << "letter";
        QTest::newRow("unknown paper") << QStringList{"--export", "o.pdf", "--paper", "a6", "a.ini"} << "-";
        QTest::newRow("paper too small") << QStringList{"--export", "o.pdf", "--paper", "40x60", "a.ini"} << "-";
        QTest::newRow("empty paper") << QStringList{"--export", "o.pdf", "--paper=", "a.ini"} << "-";
        QTest::newRow("paper without name") << QStringList{"--export", "o.pdf", "a.ini", "--paper"} << "-";
        QTest::newRow("paper without export") << QStringList{"--paper", "letter", "a.ini"} << "-";
    }
    void paperOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, paper);
        const CommandLine c = CommandLine::parse(arguments);
        if (paper == QLatin1String("-")) {
            QCOMPARE(int(c.action), int(CommandLine::UsageError));
            QVERIFY(!c.error.isEmpty());
            return;
        }
        QCOMPARE(int(c.action), int(CommandLine::Export));
        QCOMPARE(c.paper ? c.paper->keyword : QString(), paper);
    }

    // The exported PDF's page is the paper asked for, the A4 page centred on it at true size:
    // frame 1 (18, 29 mm on the page) lands where the paper moves it. A PNG stays the page.
    void exportOnPaper_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("pageSize"); // pdfinfo: the paper's exact size in points
        QTest::addColumn<QPointF>("frameMm");  // frame 1's corner from the sheet's corner
        QTest::newRow("a4") << "a4" << "595.276 x 841.89 pts" << QPointF(18, 29);
        QTest::newRow("letter") << "letter" << "612 x 792 pts" << QPointF(18 + 2.95, 29 - 8.8);
        QTest::newRow("legal") << "legal" << "612 x 1008 pts" << QPointF(18 + 2.95, 29 + 29.3);
        QTest::newRow("a3") << "a3" << "841.89 x 1190.55 pts" << QPointF(18 + 43.5, 29 + 61.5);
        QTest::newRow("b5, JIS 182 x 257 mm") << "b5" << "515.906 x 728.504 pts" << QPointF(18 - 14, 29 - 20);
        QTest::newRow("a5, 148 x 210 mm") << "a5" << "419.528 x 595.276 pts" << QPointF(0, 0); // frame 1 cut at the paper's edges
        QTest::newRow("png") << "letter" << "" << QPointF();
    }
    void exportOnPaper()
    {
        QFETCH(QString, paper);
        QFETCH(QString, pageSize);
        QFETCH(QPointF, frameMm);
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdfinfo.isEmpty() || pdftoppm.isEmpty())
            QSKIP("pdfinfo or pdftoppm is not installed");
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        // The 24-up arrangement; titles are off unless the layout turns them on, so only the
        // picture inks the sheet.
        QVERIFY(WriteLayout(layout, QStringLiteral("[レイアウト]\r\nfile=%1\r\n[view]\r\ns_24=1\r\n[index0]\r\nname=%2\r\n")
                                        .arg(layout, QStringLiteral(MILFOLIO_FIXTURES "/landscape600x400.jpg"))));
        const bool png = pageSize.isEmpty();
        const QString out = dir.filePath(png ? QStringLiteral("out.png") : QStringLiteral("out.pdf"));
        const Run run = Milfolio({QStringLiteral("--export"), out, QStringLiteral("--paper"), paper, layout});
        QCOMPARE(run.exitCode, 0);
        if (png) {
            QCOMPARE(QImage(out).size(), QSize(630, 891));
            return;
        }
        QProcess info;
        info.start(pdfinfo, {out});
        QVERIFY(info.waitForFinished(60000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Page size:       ") + pageSize), qPrintable(text));
        const QString base = dir.filePath(QStringLiteral("out"));
        QProcess raster;
        raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                QStringLiteral("-singlefile"), out, base});
        QVERIFY(raster.waitForFinished(60000));
        QCOMPARE(raster.exitCode(), 0);
        const QImage sheet(base + QStringLiteral(".pgm"));
        QVERIFY(!sheet.isNull());
        QRect ink; // 10 pixels per mm
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                if (qGray(sheet.pixel(x, y)) < 200)
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(qAbs(ink.left() / 10.0 - frameMm.x()) <= 0.2, qPrintable(QString::number(ink.left() / 10.0)));
        QVERIFY2(qAbs(ink.top() / 10.0 - frameMm.y()) <= 0.2, qPrintable(QString::number(ink.top() / 10.0)));
    }

    void helpAndVersionGoToStandardOutput()
    {
        const Run version = Milfolio({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QStringLiteral("milfolio (ミルフォリオ) Ver.2.13\n"));
        QCOMPARE(version.err, QString());
        const Run help = Milfolio({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Usage: milfolio [LAYOUT]\n")));
        QVERIFY(help.out.contains(QStringLiteral("--export OUTPUT")));
        QVERIFY(help.out.contains(QStringLiteral("--scale N")));
        QCOMPARE(help.err, QString());
    }

    void exportWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stderr");
        QTest::addColumn<QSize>("png");
        QTest::newRow("png at the default scale") << QStringList{"--export", "%D/out.png", "%D/page.ini"} << 0
                                                  << "milfolio: picture not found or not readable: gone.jpg\n"
                                                  << QSize(630, 891);
        QTest::newRow("png at scale 5") << QStringList{"--scale", "5", "--export", "%D/out.png", "%D/page.ini"} << 0
                                        << "milfolio: picture not found or not readable: gone.jpg\n"
                                        << QSize(1050, 1485);
        QTest::newRow("pdf") << QStringList{"--export", "%D/out.pdf", "%D/page.ini"} << 0
                             << "milfolio: picture not found or not readable: gone.jpg\n" << QSize();
        QTest::newRow("layout missing") << QStringList{"--export", "%D/out.png", "%D/none.ini"} << 1
                                        << "milfolio: cannot read '%D/none.ini': no such file\n" << QSize();
        QTest::newRow("output in a missing folder") << QStringList{"--export", "%D/no/out.png", "%D/page.ini"} << 1
                                                    << "milfolio: cannot write '%D/no/out.png': "
                                                    << QSize();
        QTest::newRow("output under a file") << QStringList{"--export", "%D/page.ini/out.pdf", "%D/page.ini"} << 1
                                             << "milfolio: cannot write '%D/page.ini/out.pdf': "
                                             << QSize();
        QTest::newRow("unknown extension") << QStringList{"--export", "%D/out.svg", "%D/page.ini"} << 1
                                           << "milfolio: cannot tell the kind of '%D/out.svg': the name must end in "
                                              ".pdf or .png\n"
                                           << QSize();
        QTest::newRow("usage") << QStringList{"--export", "%D/out.png", "--scale", "30", "%D/page.ini"} << 2
                               << "milfolio: scale must be a whole number from 2 to 20, not '30'\n"
                                  "Try 'milfolio --help' for more information.\n"
                               << QSize();
    }
    void exportWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, stderr);
        QFETCH(QSize, png);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(layout, QStringLiteral("[レイアウト]\r\nfile=%1\r\n[index0]\r\nname=%2\r\n"
                                                   "[index3]\r\nname=/nowhere/gone.jpg\r\n")
                                        .arg(layout, QStringLiteral(MILFOLIO_FIXTURES "/landscape600x400.jpg"))));
        for (QString &a : arguments)
            a.replace(QStringLiteral("%D"), dir.path());
        stderr.replace(QStringLiteral("%D"), dir.path());

        const Run run = Milfolio(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, QString());
        if (stderr.endsWith(QLatin1Char('\n'))) {
            QCOMPARE(run.err, stderr);
        } else {
            // The system's reason follows; still one line.
            QVERIFY2(run.err.startsWith(stderr), qPrintable(run.err));
            QCOMPARE(run.err.count(QLatin1Char('\n')), stderr.count(QLatin1Char('\n')) + 1);
        }
        const QString output = arguments.at(arguments.indexOf(QStringLiteral("--export")) + 1);
        QCOMPARE(QFile::exists(output), exitCode == 0);
        if (png.isValid())
            QCOMPARE(QImage(output).size(), png);
        if (output.endsWith(QStringLiteral(".pdf")) && exitCode == 0) {
            QFile pdf(output);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QVERIFY(pdf.read(5) == "%PDF-");
        }
    }

    // A file that holds none of a layout's sections is refused, not exported as a blank sheet.
    void exportRefusesWhatIsNoLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("isLayout");
        QTest::newRow("a photo") << MILFOLIO_FIXTURES "/landscape600x400.jpg" << false;
        QTest::newRow("a text") << "%D/notes.txt" << false;
        QTest::newRow("binary garbage") << "%D/garbage.ini" << false;
        QTest::newRow("sections of no layout") << "%D/other.ini" << false;
        QTest::newRow("one section of a layout") << "%D/view.ini" << true;
        QTest::newRow("a lower-case comment section") << "%D/comment.ini" << true;
    }
    void exportRefusesWhatIsNoLayout()
    {
        QFETCH(QString, layout);
        QFETCH(bool, isLayout);
        QTemporaryDir dir;
        QByteArray garbage;
        for (int i = 0; i < 3000; ++i)
            garbage.append(char((i * 131 + 7) % 256));
        const auto write = [&](const char *name, const QByteArray &bytes) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        QVERIFY(write("notes.txt", "shopping\nmilk = 2\n"));
        QVERIFY(write("garbage.ini", garbage));
        QVERIFY(write("other.ini", "[Desktop Entry]\nName=x\n[index24]\nname=a.jpg\n"));
        QVERIFY(write("view.ini", "[view]\r\ngrid=0\r\n"));
        QVERIFY(write("comment.ini", "[CMNT3]\r\ntext=a\r\n"));
        layout.replace(QStringLiteral("%D"), dir.path());
        const QString output = dir.filePath(QStringLiteral("out.png"));

        const Run run = Milfolio({QStringLiteral("--export"), output, layout});
        QCOMPARE(run.out, QString());
        if (isLayout) {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(QImage(output).size(), QSize(630, 891));
            return;
        }
        QCOMPARE(run.err, QStringLiteral("milfolio: '%1' is not a layout file\n").arg(layout));
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).contains(QStringLiteral("out.png")), false);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 5); // no temporary left either
    }

    // A layout is read only from a regular file of at most 64 MB: a device would be read until
    // memory runs out, a FIFO would wait for a writer forever. One line, nothing written.
    void exportReadsOnlyRegularLayouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("it is not a regular file");
        QTest::newRow("/dev/null") << "/dev/null" << notRegular;
        QTest::newRow("/dev/zero") << "/dev/zero" << notRegular;
        QTest::newRow("a layout name linked to /dev/zero") << "%D/zero.ini" << notRegular;
        QTest::newRow("a FIFO") << "%D/fifo.ini" << notRegular;
        QTest::newRow("a link to a FIFO") << "%D/fifolink.ini" << notRegular;
        QTest::newRow("a layout of 64 MB and one byte") << "%D/big.ini"
                                                        << "over 64 MB, too large for a layout file";
    }
    void exportReadsOnlyRegularLayouts()
    {
        QFETCH(QString, layout);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.ini"))));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.ini"))).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo.ini")), dir.filePath(QStringLiteral("fifolink.ini"))));
        {
            // A real layout at its start, then (sparse, taking no disk) nothing up to the size.
            QFile big(dir.filePath(QStringLiteral("big.ini")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write("[view]\r\ngrid=1\r\n") > 0);
            QVERIFY(big.resize(64LL * 1024 * 1024 + 1));
        }
        layout.replace(QStringLiteral("%D"), dir.path());
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        const QString output = dir.filePath(QStringLiteral("out.png"));

        const Run run = Milfolio({QStringLiteral("--export"), output, layout});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("milfolio: cannot read '%1': %2\n").arg(layout, reason));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
    }

    // The output of an export is never one of the files the export reads: the layout, or a
    // picture the layout shows (where it was stored, or found again beside a moved layout),
    // whether named as it is or through a link; nor anything but a regular file. One line,
    // nothing written.
    void exportNeverWritesOverItsInputs_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a picture of the layout") << "%D/pic.png" << "%D/page.ini" << "it is the picture '%D/pic.png'";
        QTest::newRow("a link to a picture of the layout") << "%D/piclink.pdf" << "%D/page.ini"
                                                           << "it is the picture '%D/pic.png'";
        QTest::newRow("a link to the layout") << "%D/page.pdf" << "%D/page.ini" << "it is the layout file";
        QTest::newRow("the layout itself") << "%D/layout.png" << "%D/layout.png" << "it is the layout file";
        QTest::newRow("a picture found beside the moved layout")
            << "%D/moved/pics/b.png" << "%D/moved/page.ini" << "it is the picture '%D/moved/pics/b.png'";
        // Not an input, but no file to replace either.
        QTest::newRow("a FIFO") << "%D/fifo.png" << "%D/page.ini" << "it is not a regular file";
    }
    void exportNeverWritesOverItsInputs()
    {
        QFETCH(QString, output);
        QFETCH(QString, layout);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QDir d(dir.path());
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(d.filePath(QStringLiteral("pic.png"))));
        QVERIFY(QDir().mkpath(d.filePath(QStringLiteral("moved/pics"))));
        QVERIFY(photo.save(d.filePath(QStringLiteral("moved/pics/b.png"))));
        const QString page = d.filePath(QStringLiteral("page.ini"));
        const QString contents = QStringLiteral("[レイアウト]\r\nfile=%1\r\n[view]\r\ns_24=1\r\n[index0]\r\nname=%2\r\n");
        QVERIFY(WriteLayout(page, contents.arg(page, d.filePath(QStringLiteral("pic.png")))));
        QVERIFY(WriteLayout(d.filePath(QStringLiteral("layout.png")), contents.arg(page, d.filePath(QStringLiteral("pic.png")))));
        // Saved with its picture below it at a place that is gone; found again beside it.
        QVERIFY(WriteLayout(d.filePath(QStringLiteral("moved/page.ini")),
                            contents.arg(QStringLiteral("/nowhere/trip/page.ini"), QStringLiteral("/nowhere/trip/pics/b.png"))));
        QVERIFY(QFile::link(d.filePath(QStringLiteral("pic.png")), d.filePath(QStringLiteral("piclink.pdf"))));
        QVERIFY(QFile::link(page, d.filePath(QStringLiteral("page.pdf"))));
        QCOMPARE(::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("fifo.png"))).constData(), 0600), 0);
        for (QString *s : {&output, &layout, &reason})
            s->replace(QStringLiteral("%D"), dir.path());
        // Every name there with what it holds (a FIFO is not read: it stays a FIFO).
        const auto snapshot = [&] {
            QMap<QString, QByteArray> files;
            for (QDirIterator it(dir.path(), QDir::Files | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
                const QString path = it.next();
                QFile f(path);
                files.insert(path, !QFileInfo(path).isFile()            ? QByteArray("<not a regular file>")
                                   : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                                 : QByteArray("<unreadable>"));
            }
            return files;
        };
        const QMap<QString, QByteArray> before = snapshot();

        const Run run = Milfolio({QStringLiteral("--export"), output, layout});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("milfolio: cannot write '%1': %2\n").arg(output, reason));
        QCOMPARE(snapshot(), before);
    }

    // A disk that fills while the output is written: one line with the system's reason, and
    // nothing left behind.
    void exportThatCannotBeWrittenSaysWhy_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("png") << "out.png";
        QTest::newRow("pdf") << "out.pdf";
    }
    void exportThatCannotBeWrittenSaysWhy()
    {
        QFETCH(QString, output);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(WriteLayout(layout, QStringLiteral("[レイアウト]\r\nfile=%1\r\n[view]\r\ns_24=1\r\nwaku=1\r\n"
                                                   "[index0]\r\nname=%2\r\n")
                                        .arg(layout, QStringLiteral(MILFOLIO_FIXTURES "/landscape600x400.jpg"))));
        output = dir.filePath(output);

        const Run run = Milfolio({QStringLiteral("--export"), output, layout}, QString(), 1);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("milfolio: cannot write '%1': %2\n").arg(output, qt_error_string(EFBIG)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("page.ini")});
    }

    // Camera files carry tags libtiff does not know; an index of them is made without a word
    // from any library on standard error (a DNG is read by LibRaw, a TIFF by Qt's reader over
    // libtiff, whose warnings are silenced).
    void indexOfCameraFilesSaysNothing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("in")));
        // Tag 50970 (PreviewColorSpace) in the first IFD, as cameras write it.
        const auto write = [&](const QString &name, bool raw) {
            QByteArray file("II*\0\0\0\0\0", 8);
            dngfixture::Ifd ifd;
            QByteArray pixels;
            if (raw) {
                dngfixture::FileTags(ifd, 1);
                dngfixture::RawTags(ifd, 96, 64);
                pixels = dngfixture::BayerData(96, 64, QColor(200, 40, 60));
            } else {
                ifd.longs(256, {16});
                ifd.longs(257, {12});
                ifd.shorts(258, {8, 8, 8});
                ifd.shorts(259, {1});
                ifd.shorts(262, {2});
                ifd.longs(273, {0});
                ifd.shorts(277, {3});
                ifd.longs(278, {12});
                ifd.longs(279, {16 * 12 * 3});
                pixels = QByteArray(16 * 12 * 3, char(150));
            }
            ifd.longs(50970, {1});
            std::map<quint16, quint32> patch;
            dngfixture::SetLong(file, 4, ifd.write(file, &patch));
            dngfixture::SetLong(file, patch[273], static_cast<quint32>(file.size()));
            file += pixels;
            QFile f(dir.filePath(QStringLiteral("in/") + name));
            return f.open(QIODevice::WriteOnly) && f.write(file) == file.size();
        };
        QVERIFY(write(QStringLiteral("camera.dng"), true));
        QVERIFY(write(QStringLiteral("scan.tif"), false));
        const QString output = dir.filePath(QStringLiteral("index.png"));
        const Run run = Milfolio({QStringLiteral("--index"), output, dir.filePath(QStringLiteral("in"))});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("index-01.png"))));
    }

    // The window with nowhere to show it: one line and status 1, not Qt's abort.
    void windowWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::newRow("no display") << QStringList{} << QString();
        QTest::newRow("no display, a layout") << QStringList{MILFOLIO_FIXTURES "/layout/bare.ini"} << QString();
        QTest::newRow("a display that does not answer") << QStringList{} << QStringLiteral(":4711");
    }
    void windowWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        const Run run = Milfolio(arguments, display);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err,
                 QStringLiteral("milfolio: no display to show the window on; --export writes a page without one\n"));
    }

    // A picture printing below 150 ppi is named on standard error by --export (PDF and PNG)
    // and by --index --size, which still write their output and succeed; at 151 ppi nothing
    // is said, nor for the same picture on an index sheet (an overview, not a print to keep).
    void lowResolutionOnStandardError_data()
    {
        QTest::addColumn<QString>("command"); // export or index
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("width");       // of a picture 800 high printed as L: 524 is 149 ppi, 530 151
        QTest::addColumn<QString>("stderr");
        const QString line = QStringLiteral("milfolio: low resolution: %1 prints at 149 ppi (under 150)\n");
        QTest::newRow("export pdf, 149") << "export" << "out.pdf" << 524 << line.arg(QStringLiteral("small.png"));
        QTest::newRow("export pdf, 151") << "export" << "out.pdf" << 530 << "";
        QTest::newRow("export png, 149") << "export" << "out.png" << 524 << line.arg(QStringLiteral("small.png"));
        QTest::newRow("index pdf, 149") << "index" << "out.pdf" << 524 << line.arg(QStringLiteral("%D/small.png"));
        QTest::newRow("index pdf, 151") << "index" << "out.pdf" << 530 << "";
        QTest::newRow("index png, 149") << "index" << "out.png" << 524 << line.arg(QStringLiteral("%D/small.png"));
        QTest::newRow("index sheet, under 150") << "sheet" << "out.pdf" << 524 << "";
    }
    void lowResolutionOnStandardError()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        QFETCH(int, width);
        QFETCH(QString, stderr);
        QTemporaryDir dir;
        stderr.replace(QStringLiteral("%D"), dir.path());
        const QString photo = dir.filePath(QStringLiteral("small.png"));
        QImage picture(width, 800, QImage::Format_RGB32);
        picture.fill(QColor(128, 128, 128));
        QVERIFY(picture.save(photo));
        const QString out = dir.filePath(output);
        Run run;
        if (command == QLatin1String("export")) {
            // One L print, filled, in free placement, as View ▸ 実寸で並べる leaves the page.
            const QString layout = dir.filePath(QStringLiteral("page.ini"));
            QVERIFY(WriteLayout(layout, QStringLiteral("[レイアウト]\r\nfile=%1\r\n[画面]\r\nwidth=630\r\nheight=891\r\n"
                                                       "[view]\r\ns__6=0\r\ns_24=0\r\nkara=0\r\ngrid=0\r\nrate=1\r\n"
                                                       "titl=0\r\n[index0]\r\nname=%2\r\nleft=30\r\ntop=30\r\n"
                                                       "width=267\r\nheight=381\r\nfill=1\r\nprint=89x127\r\n")
                                            .arg(layout, photo)));
            run = Milfolio({QStringLiteral("--export"), out, layout});
        } else if (command == QLatin1String("index")) {
            run = Milfolio({QStringLiteral("--index"), out, QStringLiteral("--size"), QStringLiteral("L"), photo});
        } else {
            run = Milfolio({QStringLiteral("--index"), out, photo});
        }
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, stderr);
        const QString written = command != QLatin1String("export") && output.endsWith(QLatin1String(".png"))
                                    ? dir.filePath(QStringLiteral("out-01.png"))
                                    : out;
        QVERIFY2(QFile::exists(written), qPrintable(written));
        if (written.endsWith(QLatin1String(".png"))) {
            // The page image holds the picture's grey, no badge.
            const QImage page(written);
            bool orange = false;
            for (int y = 0; y < page.height() && !orange; ++y)
                for (int x = 0; x < page.width() && !orange; ++x) {
                    const QColor c = page.pixelColor(x, y);
                    orange = c.red() > 200 && c.green() > 110 && c.green() < 190 && c.blue() < 80;
                }
            QVERIFY(!orange);
        }
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
