// The index sheets on the command line: exit statuses, what standard error says, and that a
// sheet written as PNG is exactly the page its own layout file exports to.
#include "photofixtures.h"
#include "programrun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

class TestIndexCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void failuresExitOne();
    void unreadablePicturesAreListedAfterTheRun();
    void helpDocumentsTheIndex();
    void pngSheetEqualsTheExportOfItsLayout();
    void pdfPagesOnThePaperAsked_data();
    void pdfPagesOnThePaperAsked();

private:
    QTemporaryDir m_dir;
    QString m_photos; // a folder of five photos
};

void TestIndexCommandLine::initTestCase()
{
    m_photos = m_dir.path() + QStringLiteral("/photos");
    QVERIFY(QDir().mkpath(m_photos));
    for (int i = 0; i < 5; ++i)
        QVERIFY(WritePhoto(m_photos + QStringLiteral("/%1.jpg").arg(i), 30, 20, Qt::blue));
}

void TestIndexCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no output") << QStringList{"--index"};
    QTest::newRow("no pictures") << QStringList{"--index", "x.pdf"};
    QTest::newRow("unknown kind") << QStringList{"--index", "x.txt", "a.jpg"};
    QTest::newRow("per page") << QStringList{"--index", "x.pdf", "--per-page", "12", "a.jpg"};
    QTest::newRow("sort") << QStringList{"--index", "x.pdf", "--sort=size", "a.jpg"};
    QTest::newRow("titles") << QStringList{"--index", "x.pdf", "--titles", "all", "a.jpg"};
    QTest::newRow("scale") << QStringList{"--index", "x.png", "--scale", "1", "a.jpg"};
    QTest::newRow("unknown option") << QStringList{"--index", "x.pdf", "--bogus", "a.jpg"};
    QTest::newRow("twice") << QStringList{"--index", "x.pdf", "--index=y.pdf", "a.jpg"};
    QTest::newRow("with export") << QStringList{"--index", "x.pdf", "--export", "y.pdf", "a.jpg"};
    QTest::newRow("unknown paper") << QStringList{"--index", "x.pdf", "--paper", "a5", "a.jpg"};
    QTest::newRow("paper without name") << QStringList{"--index", "x.pdf", "a.jpg", "--paper"};
}

void TestIndexCommandLine::usageErrors()
{
    QFETCH(QStringList, arguments);
    const Run run = Milfolio(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith(QLatin1String("milfolio: ")));
    QVERIFY(run.err.contains(QLatin1String("--help")));
    QVERIFY(!QFile::exists(QStringLiteral("x.pdf")));
}

void TestIndexCommandLine::failuresExitOne()
{
    // Nothing readable at all.
    QTemporaryDir empty;
    Run run = Milfolio({QStringLiteral("--index"), empty.path() + QStringLiteral("/x.pdf"), empty.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(!QFile::exists(empty.path() + QStringLiteral("/x.pdf")));

    // An output that cannot be written.
    run = Milfolio({QStringLiteral("--index"), empty.path() + QStringLiteral("/no/such/x.pdf"), m_photos});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.contains(QLatin1String("no/such/x.pdf")));

    // A sound run says nothing when standard error is no terminal.
    run = Milfolio({QStringLiteral("--index"), empty.path() + QStringLiteral("/x.pdf"), QStringLiteral("--sort"),
                    QStringLiteral("date"), QStringLiteral("--border"), m_photos});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY(QFile(empty.path() + QStringLiteral("/x.pdf")).size() > 0);
}

void TestIndexCommandLine::unreadablePicturesAreListedAfterTheRun()
{
    QTemporaryDir dir;
    const QString bad = dir.path() + QStringLiteral("/bad.jpg");
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no picture");
    f.close();
    const QString gone = dir.path() + QStringLiteral("/gone.png");
    const Run run = Milfolio({QStringLiteral("--index"), dir.path() + QStringLiteral("/i.png"), bad, m_photos, gone});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err,
             QStringLiteral("milfolio: picture not found or not readable: %1\n"
                            "milfolio: picture not found or not readable: %2\n")
                 .arg(gone, bad));
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/i-01.png")));
}

void TestIndexCommandLine::helpDocumentsTheIndex()
{
    const Run run = Milfolio({QStringLiteral("--index"), QStringLiteral("x.pdf"), QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *option : {"--index OUTPUT", "--per-page 6|24", "--sort name|date", "--titles name|stem|none",
                               "--border", "--header TEXT", "--recursive", "--layouts", "{folder}", "{pages}"})
        QVERIFY2(run.out.contains(QLatin1String(option)), option);
}

void TestIndexCommandLine::pngSheetEqualsTheExportOfItsLayout()
{
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/trip");
    QVERIFY(QDir().mkpath(in));
    // 30 photos of several colours and proportions, a portrait one on the second sheet.
    for (int i = 0; i < 30; ++i) {
        const bool portrait = i == 27;
        QVERIFY(WritePhoto(in + QStringLiteral("/%1.jpg").arg(i, 2, 10, QLatin1Char('0')), portrait ? 40 : 60 + i,
                           portrait ? 60 : 40, QColor::fromHsv(i * 12, 200, 220)));
    }
    const QString out = dir.path() + QStringLiteral("/sheets.png");
    Run run = Milfolio({QStringLiteral("--index"), out, QStringLiteral("--layouts"), QStringLiteral("--scale"),
                        QStringLiteral("4"), QStringLiteral("--border"), QStringLiteral("--titles"), QStringLiteral("stem"), in});
    QCOMPARE(run.exitCode, 0);
    const QString sheet2 = dir.path() + QStringLiteral("/sheets-02.png");
    const QString layout2 = dir.path() + QStringLiteral("/sheets-02.ini");
    QVERIFY(QFile::exists(sheet2));
    QVERIFY(QFile::exists(layout2));
    QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/sheets-03.png")));

    const QString exported = dir.path() + QStringLiteral("/exported.png");
    run = Milfolio({QStringLiteral("--export"), exported, QStringLiteral("--scale"), QStringLiteral("4"), layout2});
    QCOMPARE(run.exitCode, 0);
    const QImage a = QImage(sheet2).convertToFormat(QImage::Format_RGB32);
    const QImage b = QImage(exported).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(a.size(), QSize(840, 1188));
    QVERIFY(a == b);
    // The sheet is no blank page: its first picture fills the first frame.
    QVERIFY(a.pixel((18 + 20) * 4, (29 + 10) * 4) != qRgb(255, 255, 255));
}

QTEST_GUILESS_MAIN(TestIndexCommandLine)
#include "tst_indexcommandline.moc"

void TestIndexCommandLine::pdfPagesOnThePaperAsked_data()
{
    QTest::addColumn<QStringList>("paper");
    QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it, in points
    QTest::newRow("default A4") << QStringList{} << QStringLiteral("595 x 842 pts");
    QTest::newRow("letter") << QStringList{"--paper", "letter"} << QStringLiteral("612 x 792 pts");
    QTest::newRow("A3, any case") << QStringList{"--paper=A3"} << QStringLiteral("842 x 1191 pts");
}

// Every PDF page has the paper asked for.
void TestIndexCommandLine::pdfPagesOnThePaperAsked()
{
    QFETCH(QStringList, paper);
    QFETCH(QString, pageSize); // the paper in whole points
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo is not installed");
    const QString out = m_dir.filePath(QStringLiteral("paper.pdf"));
    QFile::remove(out);
    const Run run = Milfolio(QStringList{QStringLiteral("--index"), out} + paper + QStringList{m_photos});
    QCOMPARE(run.exitCode, 0);
    QProcess info;
    info.start(pdfinfo, {out});
    QVERIFY(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Page size:       ") + pageSize), qPrintable(text));
}
