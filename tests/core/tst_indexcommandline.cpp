// The index sheets on the command line: exit statuses, what standard error says, and that a
// sheet written as PNG is exactly the page its own layout file exports to.
#include "files/systempath.h"
#include "index/indexcommandline.h"
#include "layoutfile/cp932codec.h"
#include "layoutfile/inifile.h"

#include "fixtures.h"
#include "heifboxwriter.h"
#include "photofixtures.h"
#include "pdfbox.h"
#include "programrun.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace milfolio;

namespace {

QByteArray ReadBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestIndexCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void usageErrors_data();
    void usageErrors();
    void fullDiskWritesNothing_data();
    void fullDiskWritesNothing();
    void picturesFailingToDecode_data();
    void picturesFailingToDecode();
    void outputsAreNoInputs();
    void outputsThroughLinksAreNoInputs_data();
    void outputsThroughLinksAreNoInputs();
    void layoutsStoreFullPaths_data();
    void layoutsStoreFullPaths();
    void defaultHeaderInTheInterfaceLanguage_data();
    void defaultHeaderInTheInterfaceLanguage();
    void failuresExitOne();
    void phoneHeicWithSharedAuxiliaryImage();
    void unreadablePicturesAreListedAfterTheRun();
    void namesThatAreNotUtf8AreRead_data();
    void namesThatAreNotUtf8AreRead();
    void damagedPngsSayOneLine_data();
    void damagedPngsSayOneLine();
    void oneLanguageForIndexAndExport_data();
    void oneLanguageForIndexAndExport();
    void helpDocumentsTheIndex();
    void pngSheetEqualsTheExportOfItsLayout();
    void pdfPagesOnThePaperAsked_data();
    void pdfPagesOnThePaperAsked();
    void borderlessCoversThePage_data();
    void borderlessCoversThePage();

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

void TestIndexCommandLine::parse_data()
{
    // What each option value sets, the others keeping their defaults.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("titles");
    QTest::addColumn<bool>("border");
    QTest::addColumn<QString>("header"); // "<default>": the default, not given
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<bool>("layouts");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QStringList>("inputs");
    const int name = int(IndexOrder::Name), date = int(IndexOrder::Date);
    const int full = int(IndexTitles::Name), stem = int(IndexTitles::Stem), none = int(IndexTitles::None);
    const QString dflt = QStringLiteral("<default>");
    const QStringList a{"a.jpg"};
    QTest::newRow("defaults") << QStringList{"--index", "x.pdf", "a.jpg"} << 24 << name << full << false << dflt << false
                              << false << 3 << a;
    QTest::newRow("per page 6") << QStringList{"--index", "x.pdf", "--per-page", "6", "a.jpg"} << 6 << name << full
                                << false << dflt << false << false << 3 << a;
    QTest::newRow("per page=24") << QStringList{"--per-page=24", "--index=x.pdf", "a.jpg"} << 24 << name << full << false
                                 << dflt << false << false << 3 << a;
    QTest::newRow("sort date") << QStringList{"--index", "x.pdf", "--sort", "date", "a.jpg"} << 24 << date << full
                               << false << dflt << false << false << 3 << a;
    QTest::newRow("sort name") << QStringList{"--index", "x.pdf", "--sort=name", "a.jpg"} << 24 << name << full << false
                               << dflt << false << false << 3 << a;
    QTest::newRow("titles name") << QStringList{"--index", "x.pdf", "--titles", "name", "a.jpg"} << 24 << name << full
                                 << false << dflt << false << false << 3 << a;
    QTest::newRow("titles stem") << QStringList{"--index", "x.pdf", "--titles", "stem", "a.jpg"} << 24 << name << stem
                                 << false << dflt << false << false << 3 << a;
    QTest::newRow("titles none") << QStringList{"--index", "x.pdf", "--titles=none", "a.jpg"} << 24 << name << none
                                 << false << dflt << false << false << 3 << a;
    const int tmpl = int(IndexTitles::Template);
    QTest::newRow("titles template") << QStringList{"--index", "x.pdf", "--titles", "{date} {time}  {exposure}", "a.jpg"}
                                     << 24 << name << tmpl << false << dflt << false << false << 3 << a;
    QTest::newRow("titles=template") << QStringList{"--index", "x.pdf", "--titles={stem} ISO", "a.jpg"} << 24 << name
                                     << tmpl << false << dflt << false << false << 3 << a;
    QTest::newRow("titles: unknown placeholder is a template") << QStringList{"--index", "x.pdf", "--titles", "{x}", "a.jpg"}
                                                               << 24 << name << tmpl << false << dflt << false << false
                                                               << 3 << a;
    QTest::newRow("border") << QStringList{"--index", "x.pdf", "--border", "a.jpg"} << 24 << name << full << true << dflt
                            << false << false << 3 << a;
    QTest::newRow("header") << QStringList{"--index", "x.pdf", "--header", "{date} {page}", "a.jpg"} << 24 << name << full
                            << false << "{date} {page}" << false << false << 3 << a;
    QTest::newRow("no header") << QStringList{"--index", "x.pdf", "--header=", "a.jpg"} << 24 << name << full << false
                               << "" << false << false << 3 << a;
    // Arguments keep bytes that are not UTF-8 (for the names of pictures); a header in CP932
    // or with a stray byte is printed readably.
    QTest::newRow("header in CP932") << QStringList{"--index", "x.pdf", "--header", PathFromSystem("\x8e\xca\x90^ {page}"), "a.jpg"}
                                     << 24 << name << full << false << "写真 {page}" << false << false << 3 << a;
    QTest::newRow("header with a stray byte") << QStringList{"--index", "x.pdf", "--header", PathFromSystem("a\xff {page}"), "a.jpg"}
                                              << 24 << name << full << false << "a\\xff {page}" << false << false << 3 << a;
    QTest::newRow("recursive") << QStringList{"--index", "x.pdf", "--recursive", "a.jpg"} << 24 << name << full << false
                               << dflt << true << false << 3 << a;
    QTest::newRow("layouts") << QStringList{"--index", "x.pdf", "--layouts", "a.jpg"} << 24 << name << full << false
                             << dflt << false << true << 3 << a;
    QTest::newRow("scale") << QStringList{"--index", "x.png", "--scale", "7", "a.jpg"} << 24 << name << full << false
                           << dflt << false << false << 7 << a;
    QTest::newRow("inputs in order, after --") << QStringList{"b", "--index", "x.pdf", "a.jpg", "--", "-c.jpg"} << 24
                                               << name << full << false << dflt << false << false << 3
                                               << QStringList{"b", "a.jpg", "-c.jpg"};
}

void TestIndexCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, perSheet);
    QFETCH(int, order);
    QFETCH(int, titles);
    QFETCH(bool, border);
    QFETCH(QString, header);
    QFETCH(bool, recursive);
    QFETCH(bool, layouts);
    QFETCH(int, scale);
    QFETCH(QStringList, inputs);
    const IndexCommandLine c = IndexCommandLine::parse(arguments);
    QVERIFY(c.applies);
    QCOMPARE(c.error, QString());
    QCOMPARE(c.output, arguments.contains(QLatin1String("x.png")) ? QStringLiteral("x.png") : QStringLiteral("x.pdf"));
    QCOMPARE(c.options.perSheet, perSheet);
    QCOMPARE(int(c.options.order), order);
    QCOMPARE(int(c.options.titles), titles);
    // The template is kept exactly as given.
    if (c.options.titles == IndexTitles::Template)
        QVERIFY(arguments.contains(c.options.titleTemplate)
                || arguments.contains(QStringLiteral("--titles=") + c.options.titleTemplate));
    else
        QCOMPARE(c.options.titleTemplate, QString());
    QCOMPARE(c.options.border, border);
    QCOMPARE(c.headerGiven, header != QLatin1String("<default>"));
    if (c.headerGiven)
        QCOMPARE(c.options.header, header);
    QCOMPARE(c.recursive, recursive);
    QCOMPARE(c.layouts, layouts);
    QCOMPARE(c.scale, scale);
    QCOMPARE(c.inputs, inputs);
}

void TestIndexCommandLine::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no output") << QStringList{"--index"};
    QTest::newRow("no pictures") << QStringList{"--index", "x.pdf"};
    QTest::newRow("unknown kind") << QStringList{"--index", "x.txt", "a.jpg"};
    QTest::newRow("per page 0") << QStringList{"--index", "x.pdf", "--per-page", "0", "a.jpg"};
    QTest::newRow("per page 25") << QStringList{"--index", "x.pdf", "--per-page", "25", "a.jpg"};
    QTest::newRow("per page six") << QStringList{"--index", "x.pdf", "--per-page", "six", "a.jpg"};
    QTest::newRow("borderless without size") << QStringList{"--index", "x.pdf", "--borderless", "a.jpg"};
    QTest::newRow("bleed without borderless") << QStringList{"--index", "x.pdf", "--size", "L", "--bleed", "1", "a.jpg"};
    QTest::newRow("bleed over 5 mm") << QStringList{"--index", "x.pdf", "--size", "L", "--borderless", "--bleed", "5.5", "a.jpg"};
    QTest::newRow("bleed under 0") << QStringList{"--index", "x.pdf", "--size", "L", "--borderless", "--bleed=-1", "a.jpg"};
    QTest::newRow("bleed no number") << QStringList{"--index", "x.pdf", "--size", "L", "--borderless", "--bleed", "x", "a.jpg"};
    QTest::newRow("borderless with cut marks") << QStringList{"--index", "x.pdf", "--size", "L", "--borderless", "--cut-marks", "a.jpg"};
    QTest::newRow("borderless on another paper") << QStringList{"--index", "x.pdf", "--size", "L", "--paper", "2L", "--borderless", "a.jpg"};
    QTest::newRow("borderless ID photo: no such paper") << QStringList{"--index", "x.pdf", "--size", "35x45", "--borderless", "a.jpg"};
    QTest::newRow("borderless Letter: larger than A4") << QStringList{"--index", "x.pdf", "--size", "216x279", "--paper", "letter", "--borderless", "a.jpg"};
    QTest::newRow("borderless A3: larger than A4") << QStringList{"--index", "x.pdf", "--size", "297x420", "--borderless", "a.jpg"};
    QTest::newRow("prints larger than the paper") << QStringList{"--index", "x.pdf", "--size", "2L", "--paper", "L", "a.jpg"};
    QTest::newRow("sort") << QStringList{"--index", "x.pdf", "--sort=size", "a.jpg"};
    QTest::newRow("titles") << QStringList{"--index", "x.pdf", "--titles", "all", "a.jpg"};
    QTest::newRow("titles empty") << QStringList{"--index", "x.pdf", "--titles=", "a.jpg"};
    QTest::newRow("scale") << QStringList{"--index", "x.png", "--scale", "1", "a.jpg"};
    QTest::newRow("unknown option") << QStringList{"--index", "x.pdf", "--bogus", "a.jpg"};
    QTest::newRow("twice") << QStringList{"--index", "x.pdf", "--index=y.pdf", "a.jpg"};
    // One size a run: a size per picture would be ignored for all but the last.
    QTest::newRow("size per picture") << QStringList{"--index", "x.pdf", "--size", "35x45", "a.jpg", "--size", "30x40", "b.jpg"};
    QTest::newRow("with export") << QStringList{"--index", "x.pdf", "--export", "y.pdf", "a.jpg"};
    QTest::newRow("unknown paper") << QStringList{"--index", "x.pdf", "--paper", "a6", "a.jpg"};
    QTest::newRow("paper of a side under 50 mm") << QStringList{"--index", "x.pdf", "--paper", "40x60", "a.jpg"};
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

// A HEIC as iPhones write them since iOS 18: a depth image that belongs to two pictures. libheif
// 1.15 refused the whole file ("Too many auxiliary image references"), and the index said the
// picture was not found.
void TestIndexCommandLine::phoneHeicWithSharedAuxiliaryImage()
{
    using namespace heiffixture;
    QImage picture(128, 64, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 40));
    const CodedPicture coded = Coded(picture);
    QVERIFY(!coded.data.isEmpty());
    HeifLayout l;
    l.properties = {coded.hvcC, IspeBox(picture.size()), AuxCBox("urn:mpeg:hevc:2015:auxid:2")};
    l.items.append({1, "hvc1", coded.data, {{1, true}, {2, false}}, {}, false});
    l.items.append({2, "hvc1", coded.data, {{1, true}, {2, false}}, {}, false});
    l.items.append({3, "hvc1", coded.data, {{1, true}, {2, false}, {3, false}}, {}, false});
    l.references.append({"auxl", 3, {1, 2}});
    QTemporaryDir dir;
    const QString heic = dir.filePath(QStringLiteral("IMG_0001.heic"));
    QVERIFY(WriteBytes(heic, WriteHeif(l)));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const Run run = Milfolio({QStringLiteral("--index"), pdf, heic});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.err, QString());
    QVERIFY(QFile(pdf).size() > 0);

    // The same photo cut short inside its picture data is there, but cannot be shown: the
    // line says why, in the reader's words, and never that it was not found.
    const QByteArray whole = WriteHeif(l);
    const qsizetype primaryData = whole.indexOf(coded.data);
    QVERIFY(primaryData > 0);
    const QString cut = dir.filePath(QStringLiteral("IMG_0002.heic"));
    QVERIFY(WriteBytes(cut, whole.left(primaryData + coded.data.size() / 2)));
    const Run damaged = Milfolio({QStringLiteral("--index"), dir.filePath(QStringLiteral("cut.pdf")), cut});
    QCOMPARE(damaged.exitCode, 1);
    QVERIFY2(damaged.err.startsWith(QStringLiteral("milfolio: cannot read picture %1: HEIF ").arg(cut)), qPrintable(damaged.err));
    QVERIFY2(!damaged.err.contains(QStringLiteral("not found")), qPrintable(damaged.err));
    QCOMPARE(damaged.err.count(QLatin1Char('\n')), 2); // the picture, then why nothing was written
}

void TestIndexCommandLine::fullDiskWritesNothing_data()
{
    // A disk that fills while the files are written (here: the system's limit on the size of
    // a file, in blocks of 512 bytes) must leave no file, new or cut short, and an earlier PDF
    // as it was.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("limit");
    QTest::newRow("pdf") << "index.pdf" << QStringList{} << 8;
    QTest::newRow("png sheets") << "index.png" << QStringList{} << 8;
    // The PDF of two tiny pictures without text is smaller than the limit; its layout file
    // with 1000-character paths is not.
    QTest::newRow("pdf with layouts") << "index.pdf"
                                      << QStringList{"--layouts", "--titles", "none", "--header", "", "--per-page", "6"}
                                      << 8;
}

void TestIndexCommandLine::fullDiskWritesNothing()
{
    QFETCH(QString, output);
    QFETCH(QStringList, options);
    QFETCH(int, limit);
    QTemporaryDir dir;
    // Pictures in a deep folder, so that the layout files' paths are long.
    QString in = dir.path();
    for (const char c : {'p', 'q', 'r', 's', 't'})
        in += QLatin1Char('/') + QString(200, QLatin1Char(c));
    QVERIFY(QDir().mkpath(in));
    const bool small = output.endsWith(QLatin1String(".pdf")) && options.contains(QLatin1String("--layouts"));
    for (int i = 0; i < (small ? 2 : 6); ++i)
        QVERIFY(WritePhoto(in + QStringLiteral("/%1.jpg").arg(i), small ? 2 : 200, small ? 2 : 150,
                           QColor::fromHsv(i * 50, 255, 255)));
    const QString out = dir.path() + QStringLiteral("/") + output;
    const QString oldPdf = dir.path() + QStringLiteral("/index.pdf");
    // An earlier index of one of the pictures (only a PDF the index wrote may be replaced).
    QVERIFY(Milfolio({QStringLiteral("--index"), oldPdf, in + QStringLiteral("/0.jpg")}).exitCode == 0);
    const QByteArray earlier = ReadBytes(oldPdf);
    QVERIFY(earlier.startsWith("%PDF-"));

    // Without the limit the run succeeds, and its largest file is over the limit.
    {
        QTemporaryDir free;
        const Run run = Milfolio(QStringList{QStringLiteral("--index"), free.path() + QStringLiteral("/") + output}
                                 + options + QStringList{in});
        QCOMPARE(run.exitCode, 0);
        qint64 largest = 0;
        for (const QFileInfo &f : QDir(free.path()).entryInfoList(QDir::Files))
            largest = qMax(largest, f.size());
        QVERIFY2(largest > limit * 512, qPrintable(QString::number(largest)));
        if (small) // the layout file is what the limit refuses
            QVERIFY(QFileInfo(free.path() + QStringLiteral("/index.pdf")).size() < limit * 512);
    }

    const Run run = Milfolio(QStringList{QStringLiteral("--index"), out} + options + QStringList{in}, QString(), limit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(run.err.endsWith(QStringLiteral(": %1\n").arg(qt_error_string(EFBIG))), qPrintable(run.err));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("index.pdf")});
    QCOMPARE(ReadBytes(oldPdf), earlier);
}

void TestIndexCommandLine::picturesFailingToDecode_data()
{
    // Pictures whose header is whole and whose data is cut off are found out only when
    // decoded.
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("good");
    QTest::addColumn<int>("cut"); // named to sort after the good ones
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("a folder of them all, pdf") << "i.pdf" << 0 << 3 << 1 << QStringList{};
    QTest::newRow("a folder of them all, png") << "i.png" << 0 << 3 << 1 << QStringList{};
    QTest::newRow("the second sheet all cut") << "i.png" << 24 << 2 << 0 << QStringList{"i-01.png"};
}

void TestIndexCommandLine::picturesFailingToDecode()
{
    QFETCH(QString, output);
    QFETCH(int, good);
    QFETCH(int, cut);
    QFETCH(int, exitCode);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/in");
    QVERIFY(QDir().mkpath(in));
    for (int i = 0; i < good; ++i)
        QVERIFY(WritePhoto(in + QStringLiteral("/a%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 30, 20, Qt::blue));
    QStringList cutNames;
    for (int i = 0; i < cut; ++i) {
        cutNames << in + QStringLiteral("/z%1.jpg").arg(i);
        QVERIFY(QFile::copy(Fixture(QStringLiteral("truncated.jpg")), cutNames.last()));
    }
    const QString outFolder = dir.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(outFolder));
    const Run run = Milfolio({QStringLiteral("--index"), outFolder + QStringLiteral("/") + output, in});
    QCOMPARE(run.exitCode, exitCode);
    for (const QString &name : std::as_const(cutNames))
        QVERIFY2(run.err.contains(QStringLiteral("milfolio: cannot read picture %1: ").arg(name)), qPrintable(run.err));
    QCOMPARE(run.err.count(QLatin1Char('\n')), cut + (exitCode == 0 ? 0 : 1));
    QCOMPARE(QDir(outFolder).entryList(QDir::Files), files);
}

void TestIndexCommandLine::outputsAreNoInputs()
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (int i = 0; i < 24; ++i)
        QVERIFY(WritePhoto(d + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 30, 20, Qt::blue));

    // Twice over the folder the sheets go into: the second run does not take the first's sheet.
    for (int i = 0; i < 2; ++i) {
        const Run run = Milfolio({QStringLiteral("--index"), d + QStringLiteral("/index.png"), d});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QString());
        QVERIFY(QFile::exists(d + QStringLiteral("/index-01.png")));
        QVERIFY(!QFile::exists(d + QStringLiteral("/index-02.png")));
    }

    // A picture named one by one that the run would write: refused in one line, untouched.
    const QString picture = d + QStringLiteral("/a-01.png");
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(picture));
    const QByteArray before = ReadBytes(picture);
    const QStringList filesBefore = QDir(d).entryList(QDir::Files);
    const Run run = Milfolio({QStringLiteral("--index"), d + QStringLiteral("/a.png"), picture, d + QStringLiteral("/p00.jpg")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("milfolio: cannot write '%1': it is one of the pictures\n").arg(picture));
    QCOMPARE(ReadBytes(picture), before);
    QCOMPARE(QDir(d).entryList(QDir::Files), filesBefore);
}

void TestIndexCommandLine::outputsThroughLinksAreNoInputs_data()
{
    // A file the run writes that is a symbolic link to one of its pictures: the write would go
    // through the link and replace the picture. Names relative to a folder of photos a.jpg
    // and b.jpg; "." gives the folder itself.
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("layouts");
    QTest::addColumn<QString>("link"); // a link to b.jpg
    QTest::addColumn<QStringList>("inputs");
    const QStringList named{"a.jpg", "b.jpg"};
    QTest::newRow("the PDF, pictures named") << "sheet.pdf" << false << "sheet.pdf" << named;
    QTest::newRow("a PNG sheet, pictures named") << "link.png" << false << "link-01.png" << named;
    QTest::newRow("a layout, pictures named") << "L.pdf" << true << "L-01.ini" << named;
    QTest::newRow("the PDF, the folder given") << "sheet.pdf" << false << "sheet.pdf" << QStringList{"."};
    QTest::newRow("a PNG sheet, the folder given") << "link.png" << false << "link-01.png" << QStringList{"."};
    QTest::newRow("a layout, the folder given") << "L.png" << true << "L-01.ini" << QStringList{"."};
}

void TestIndexCommandLine::outputsThroughLinksAreNoInputs()
{
    QFETCH(QString, output);
    QFETCH(bool, layouts);
    QFETCH(QString, link);
    QFETCH(QStringList, inputs);
    QTemporaryDir dir;
    const QDir d(dir.path());
    QVERIFY(WritePhoto(d.filePath(QStringLiteral("a.jpg")), 30, 20, Qt::blue));
    QVERIFY(WritePhoto(d.filePath(QStringLiteral("b.jpg")), 30, 20, Qt::red));
    QVERIFY(QFile::link(QStringLiteral("b.jpg"), d.filePath(link)));
    const QByteArray before = ReadBytes(d.filePath(QStringLiteral("b.jpg")));
    const QStringList filesBefore = d.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    QStringList arguments{QStringLiteral("--index"), d.filePath(output)};
    if (layouts)
        arguments << QStringLiteral("--layouts");
    for (const QString &input : std::as_const(inputs))
        arguments << QDir::cleanPath(d.filePath(input));
    const Run run = Milfolio(arguments);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("milfolio: cannot write '%1': ").arg(d.filePath(link))), qPrintable(run.err));
    QCOMPARE(ReadBytes(d.filePath(QStringLiteral("b.jpg"))), before);
    QCOMPARE(d.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), filesBefore);
}

void TestIndexCommandLine::layoutsStoreFullPaths_data()
{
    // Run from inside the folder of photos "trip" with names relative to it, as typed.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("the folder as .") << "sheet.pdf" << QStringList{"."};
    QTest::newRow("pictures named, PNG sheets") << "sheet.png" << QStringList{"./IMG_1.jpg", "IMG_2.jpg"};
    QTest::newRow("a way round and an output above") << "../out/./sheet.pdf" << QStringList{"../trip/"};
}

void TestIndexCommandLine::layoutsStoreFullPaths()
{
    QFETCH(QString, output);
    QFETCH(QStringList, inputs);
    QTemporaryDir dir;
    const QString trip = dir.path() + QStringLiteral("/trip");
    QVERIFY(QDir().mkpath(trip));
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/out")));
    // Large enough for the 40 mm frames (over 150 ppi), so that the export has nothing to say.
    QVERIFY(WritePhoto(trip + QStringLiteral("/IMG_1.jpg"), 300, 200, Qt::blue));
    QVERIFY(WritePhoto(trip + QStringLiteral("/IMG_2.jpg"), 300, 200, Qt::red));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(trip));
    const Run run = Milfolio(QStringList{QStringLiteral("--index"), output, QStringLiteral("--layouts")} + inputs);
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(run.exitCode, 0);
    const QString layout = QDir::cleanPath(trip + QLatin1Char('/') + output).replace(
        QRegularExpression(QStringLiteral("\\.(pdf|png)$")), QStringLiteral("-01.ini"));
    const IniFile ini = IniFile::fromBytes(ReadBytes(layout));
    // The layout's own path and its pictures' paths are full and clean.
    QCOMPARE(ini.readString(QStringLiteral("レイアウト"), QStringLiteral("file"), QString()), layout);
    QCOMPARE(ini.readString(QStringLiteral("index0"), QStringLiteral("name"), QString()), trip + QStringLiteral("/IMG_1.jpg"));
    QCOMPARE(ini.readString(QStringLiteral("index1"), QStringLiteral("name"), QString()), trip + QStringLiteral("/IMG_2.jpg"));

    // Opened from another working folder, every picture is found.
    QTemporaryDir elsewhere;
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const Run exported = Milfolio({QStringLiteral("--export"), QStringLiteral("page.png"), layout});
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(exported.err, QString());
    QCOMPARE(exported.exitCode, 0);
    QVERIFY(QFile::exists(elsewhere.filePath(QStringLiteral("page.png"))));
}

void TestIndexCommandLine::defaultHeaderInTheInterfaceLanguage_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("header");
    QTest::newRow("English") << QByteArray("en_US.UTF-8") << "photos 1 / 1";
    QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8") << "photos\u30001 / 1";
}

void TestIndexCommandLine::defaultHeaderInTheInterfaceLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, header);
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/i.pdf");
    // The program's language comes from its locale, as for the window.
    const QByteArray saved = qgetenv("LC_ALL");
    const QByteArray savedLanguage = qgetenv("LANGUAGE");
    qputenv("LC_ALL", locale);
    qunsetenv("LANGUAGE");
    const Run run = Milfolio({QStringLiteral("--index"), out, QStringLiteral("--layouts"), m_photos});
    qputenv("LC_ALL", saved);
    qputenv("LANGUAGE", savedLanguage);
    QCOMPARE(run.exitCode, 0);
    QFile layout(dir.path() + QStringLiteral("/i-01.ini"));
    QVERIFY(layout.open(QIODevice::ReadOnly));
    const IniFile ini = IniFile::fromBytes(layout.readAll());
    QCOMPARE(ini.readString(QStringLiteral("cmnt0"), QStringLiteral("text"), QString()), header);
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

void TestIndexCommandLine::namesThatAreNotUtf8AreRead_data()
{
    // The picture's name as the system's bytes, in a folder `in` of its own.
    QTest::addColumn<QByteArray>("name");
    // What the name is: "photo", "garbage" (a file that is no picture) or "fifo".
    QTest::addColumn<QString>("content");
    // How it is asked for: "folder" (--index of `in`), "file" (--index of the file itself),
    // "layouts" (the folder, with --layouts) or "export" (--export of a CP932 layout naming
    // it as text, as the Windows program wrote it).
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // %1: the folder `in`
    const QByteArray cp932("\x8e\xca\x90^.jpg"); // 写真.jpg in CP932, from a Windows archive
    const QByteArray stray("a\xff.jpg");
    const QString none = QStringLiteral("milfolio: no readable picture\n");
    QTest::newRow("CP932 name in a folder") << cp932 << "photo" << "layouts" << 0 << "";
    QTest::newRow("\\xff name in a folder") << stray << "photo" << "folder" << 0 << "";
    QTest::newRow("\\xff name given") << stray << "photo" << "file" << 0 << "";
    QTest::newRow("CP932 name given") << cp932 << "photo" << "file" << 0 << "";
    // The small picture prints soft, and the line about it names it readably too.
    QTest::newRow("layout naming a CP932 picture exported")
        << cp932 << "photo" << "export" << 0 << "milfolio: low resolution: 写真.jpg prints at 38 ppi (under 150)\n";
    // A layout has no text that gives a stray byte back: the run stops before writing.
    QTest::newRow("\\xff name refused by --layouts")
        << stray << "photo" << "layouts" << 1
        << "milfolio: cannot store '%1/a\\xff.jpg' in a layout file: its name is neither UTF-8 nor CP932\n";
    // What still cannot be read is listed, under its CP932 reading.
    QTest::newRow("no picture of a CP932 name in a folder")
        << cp932 << "garbage" << "folder" << 1 << "milfolio: picture not found or not readable: %1/写真.jpg\n" + none;
    QTest::newRow("FIFO of a CP932 name given")
        << cp932 << "fifo" << "file" << 1 << "milfolio: picture not found or not readable: %1/写真.jpg\n" + none;
}

// Pictures named in bytes that are not UTF-8 (CP932 names unpacked from Windows archives,
// stray bytes) are read like any other, in a folder, named on the command line or named by a
// layout; what still cannot be read is listed under a name a person can read.
void TestIndexCommandLine::namesThatAreNotUtf8AreRead()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, content);
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/in");
    QVERIFY(QDir().mkpath(in));
    // Made by its bytes, as an archive tool makes it; removed the same way, as Qt cannot name
    // it to remove the folder.
    const QByteArray path = QFile::encodeName(in) + '/' + name;
    const auto removeByBytes = qScopeGuard([&path] { ::unlink(path.constData()); });
    if (content == QLatin1String("photo")) {
        const QString made = dir.path() + QStringLiteral("/made.jpg");
        QVERIFY(WritePhoto(made, 30, 20, Qt::blue));
        QCOMPARE(::rename(QFile::encodeName(made).constData(), path.constData()), 0);
    } else if (content == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
    } else {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "no picture", 10), ssize_t(10));
        ::close(fd);
    }
    // Each argument by its bytes: QProcess would pass its arguments in UTF-8.
    const auto word = [](const QByteArray &bytes) {
        QString octal;
        for (const char c : bytes)
            octal += QStringLiteral("\\%1").arg(static_cast<uchar>(c), 3, 8, QLatin1Char('0'));
        return QStringLiteral("\"$(printf '%1')\"").arg(octal);
    };
    const QString pdf = dir.path() + QStringLiteral("/i.pdf");
    QString arguments;
    if (command == QLatin1String("export")) {
        const QString layout = dir.path() + QStringLiteral("/lay.ini");
        QByteArray bytes;
        QVERIFY(Cp932Codec::encode(QStringLiteral("[レイアウト]\r\nfile=%1\r\n[index0]\r\nleft=10\r\ntop=10\r\nwidth=60\r\n"
                                                  "height=40\r\nname=%2/写真.jpg\r\n")
                                       .arg(layout, in),
                                   bytes));
        QVERIFY(WriteBytes(layout, bytes));
        arguments = QStringLiteral("--export %1 %2").arg(word(QFile::encodeName(pdf)), word(QFile::encodeName(layout)));
    } else {
        arguments = QStringLiteral("--index %1 %2 %3")
                        .arg(word(QFile::encodeName(pdf)), command == QLatin1String("layouts") ? QStringLiteral("--layouts") : QString(),
                             word(command == QLatin1String("file") ? path : QFile::encodeName(in)));
    }
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + arguments, QStringLiteral(MILFOLIO_PROGRAM)});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), QString(err).replace(QLatin1String("%1"), in));
    QCOMPARE(p.exitCode(), exitCode);
    QCOMPARE(QFile::exists(pdf), exitCode == 0);
    if (command == QLatin1String("layouts") && exitCode == 0) {
        // The layout beside the sheet holds the name's own bytes, as the Windows program
        // would have written them, and the title shows it read as CP932.
        const QByteArray layout = ReadBytes(dir.path() + QStringLiteral("/i-01.ini"));
        QVERIFY2(layout.contains("\r\nname=" + QFile::encodeName(in) + '/' + name + "\r\n"), layout.constData());
        QVERIFY2(layout.contains("\r\ntitl=" + name + "\r\n"), layout.constData());
    }
}

void TestIndexCommandLine::damagedPngsSayOneLine_data()
{
    QTest::addColumn<QString>("damage");
    // The reason given when the decoder finds the damage; a file whose header is already
    // damaged is found out while planning, as no picture.
    QTest::addColumn<QString>("reason");
    const QString broken = QStringLiteral("PNG のデータが途中で切れているか、壊れています。");
    QTest::newRow("cut in its picture data") << "cut late" << broken;
    QTest::newRow("cut before its picture data") << "cut early" << QString();
    QTest::newRow("a byte of its picture data changed") << "crc" << broken;
}

// A cut or damaged PNG is one line after the run, as any unreadable picture, with nothing
// of libpng's own ("libpng error: Read Error") beside it.
void TestIndexCommandLine::damagedPngsSayOneLine()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 0xff));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "PNG"));
    const qsizetype data = png.indexOf("IDAT");
    QVERIFY(data > 0);
    if (damage == QLatin1String("cut late"))
        png.truncate(data + 40);
    else if (damage == QLatin1String("cut early"))
        png.truncate(data - 10);
    else
        png[data + 20] = char(png.at(data + 20) ^ 0x5a);
    const QString bad = dir.path() + QStringLiteral("/bad.png");
    QVERIFY(WriteBytes(bad, png));
    const Run run = Milfolio({QStringLiteral("--index"), dir.path() + QStringLiteral("/i.pdf"), bad, m_photos});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, reason.isEmpty() ? QStringLiteral("milfolio: picture not found or not readable: %1\n").arg(bad)
                                       : QStringLiteral("milfolio: cannot read picture %1: %2\n").arg(bad, reason));
}

void TestIndexCommandLine::oneLanguageForIndexAndExport_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C: Japanese") << "C.UTF-8";
    QTest::newRow("English") << "en_US.UTF-8";
}

// An index and an export that fail for the same reason give it in the same words: the
// language the interface rule chooses for the environment, for both.
void TestIndexCommandLine::oneLanguageForIndexAndExport()
{
    QFETCH(QString, locale);
    QTemporaryDir dir;
    const QString layout = dir.path() + QStringLiteral("/page.ini");
    QVERIFY(QFile::copy(QStringLiteral(MILFOLIO_SOURCE_DIR "/samples/sample.ini"), layout));
    const QString out = dir.path() + QStringLiteral("/not-there/x.pdf");
    const auto reason = [&](const QStringList &arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MILFOLIO_PROGRAM), arguments);
        p.waitForFinished(120000);
        const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return p.exitCode() == 1 ? err.section(QStringLiteral("': "), 1) : QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(err);
    };
    const QString index = reason({QStringLiteral("--index"), out, m_photos});
    const QString exported = reason({QStringLiteral("--export"), out, layout});
    QVERIFY2(!index.isEmpty(), qPrintable(index));
    QCOMPARE(exported, index);
}

void TestIndexCommandLine::helpDocumentsTheIndex()
{
    const Run run = Milfolio({QStringLiteral("--index"), QStringLiteral("x.pdf"), QStringLiteral("--help")});
    QCOMPARE(run.exitCode, 0);
    for (const char *option : {"--index OUTPUT", "--per-page N", "--sort name|date", "--titles name|stem|none",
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

void TestIndexCommandLine::borderlessCoversThePage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSizeF>("paperMm");
    QTest::addColumn<bool>("bleedCut"); // the picture's 1.5 mm blue edge lies in the bleed
    QTest::addColumn<bool>("landscape"); // the photo lies the other way than the paper
    QTest::addColumn<bool>("png");       // PNG sheets (the page as the window shows it) instead of a PDF
    QTest::newRow("L, default bleed") << QStringList{"--size", "L"} << QSizeF(89, 127) << true << false << false;
    QTest::newRow("L on L paper, bleed 2") << QStringList{"--size", "L判", "--paper", "L", "--bleed", "2"} << QSizeF(89, 127) << true
                                           << false << false;
    QTest::newRow("hagaki, bleed 3") << QStringList{"--size", "hagaki", "--bleed=3"} << QSizeF(100, 148) << true << false << false;
    QTest::newRow("L, no bleed") << QStringList{"--size", "L", "--bleed", "0"} << QSizeF(89, 127) << false << false << false;
    // A4: the bleed runs past the page model's own edges.
    QTest::newRow("A4") << QStringList{"--size", "210x297", "--paper", "a4"} << QSizeF(210, 297) << true << false << false;
    QTest::newRow("A4, PNG") << QStringList{"--size", "210x297", "--paper", "a4"} << QSizeF(210, 297) << true << false << true;
    // A landscape photo on a portrait paper is turned to fill it, not cropped to its middle.
    QTest::newRow("L, landscape photo") << QStringList{"--size", "L"} << QSizeF(89, 127) << true << true << false;
    QTest::newRow("L, landscape photo, PNG") << QStringList{"--size", "L"} << QSizeF(89, 127) << true << true << true;
    QTest::newRow("A4, landscape photo") << QStringList{"--size", "210x297"} << QSizeF(210, 297) << true << true << false;
    QTest::newRow("hagaki, landscape photo, PNG") << QStringList{"--size", "hagaki"} << QSizeF(100, 148) << true << true << true;
}

// A borderless print: the PDF page is exactly the paper, the picture covers all of it, and
// the bleed is cut off at the paper's edges (the picture's outermost 1.5 mm do not show with
// a bleed of 2 mm or more, and do with none); PNG sheets show the paper's part of the page the
// same. A photo lying the other way than the paper is turned a quarter clockwise to fill it:
// its green left band runs along the paper's top.
void TestIndexCommandLine::borderlessCoversThePage()
{
    QFETCH(QStringList, options);
    QFETCH(QSizeF, paperMm);
    QFETCH(bool, bleedCut);
    QFETCH(bool, landscape);
    QFETCH(bool, png);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty() && !png)
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    // Red with a blue edge, in the proportions of the paper and its bleed (turned for a
    // landscape photo, with a green band down its left 30 %), 10 pixels per mm of the framed
    // print, so that the edge is 1.5 mm wide wherever the bleed puts it.
    double bleed = 2;
    const int at = options.indexOf(QStringLiteral("--bleed"));
    if (at >= 0)
        bleed = options.at(at + 1).toDouble();
    for (const QString &o : options)
        if (o.startsWith(QLatin1String("--bleed=")))
            bleed = o.mid(8).toDouble();
    QSize pixels(qRound((paperMm.width() + 2 * bleed) * 10), qRound((paperMm.height() + 2 * bleed) * 10));
    if (landscape)
        pixels.transpose();
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter painter(&picture);
    painter.fillRect(picture.rect().adjusted(15, 15, -15, -15), Qt::red);
    if (landscape)
        painter.fillRect(QRect(15, 15, picture.width() * 3 / 10 - 15, picture.height() - 30), Qt::green);
    painter.end();
    const QString photo = dir.filePath(QStringLiteral("print.png"));
    QVERIFY(picture.save(photo));
    const QString out = dir.filePath(png ? QStringLiteral("borderless.png") : QStringLiteral("borderless.pdf"));
    const QStringList scale = png ? QStringList{QStringLiteral("--scale"), QStringLiteral("5")} : QStringList();
    const Run run = Milfolio(QStringList{QStringLiteral("--index"), out, QStringLiteral("--borderless")} + options + scale
                             + QStringList{photo});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QImage sheet;
    if (png) {
        // The page as the window shows it, 5 pixels per mm: the paper's part of it, centred.
        const QImage page = QImage(dir.filePath(QStringLiteral("borderless-01.png"))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(page.size(), QSize(210 * 5, 297 * 5));
        const QPoint corner(qRound((210 - paperMm.width()) / 2 * 5), qRound((297 - paperMm.height()) / 2 * 5));
        sheet = page.copy(QRect(corner, QSize(qRound(paperMm.width() * 5), qRound(paperMm.height() * 5))));
    } else {
        const QRectF box = PdfMediaBox(out);
        if (!box.isNull()) {
            QVERIFY2(qAbs(box.width() * 25.4 / 72 - paperMm.width()) < 0.005, qPrintable(QString::number(box.width())));
            QVERIFY2(qAbs(box.height() * 25.4 / 72 - paperMm.height()) < 0.005, qPrintable(QString::number(box.height())));
        }
        QProcess raster;
        raster.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("127"), QStringLiteral("-singlefile"),
                                QStringLiteral("-png"), out, dir.filePath(QStringLiteral("sheet"))});
        QVERIFY(raster.waitForFinished(60000));
        sheet = QImage(dir.filePath(QStringLiteral("sheet.png"))).convertToFormat(QImage::Format_RGB32);
    }
    QVERIFY(!sheet.isNull());
    QVERIFY(qAbs(sheet.width() - paperMm.width() * 5) <= 1); // 5 pixels per mm
    const auto red = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; };
    const auto blue = [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; };
    const auto green = [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 60 && qBlue(c) < 60; };
    // The raster may have one more column or row than the page's whole pixels, left white.
    const int w = qRound(paperMm.width() * 5), h = qRound(paperMm.height() * 5);
    int white = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            white += qGray(sheet.pixel(x, y)) > 240 ? 1 : 0;
    QCOMPARE(white, 0); // the picture covers the whole page, edges included
    // 0.6 mm in from each edge: the picture's blue edge shows only without a bleed.
    for (const QPoint p : {QPoint(3, h / 2), QPoint(w - 4, h / 2), QPoint(w / 2, 3), QPoint(w / 2, h - 4)}) {
        const QRgb c = sheet.pixel(p);
        QVERIFY2(bleedCut ? red(c) || green(c) : blue(c), qPrintable(QStringLiteral("%1, %2: %3").arg(p.x()).arg(p.y()).arg(c, 0, 16)));
    }
    QVERIFY(red(sheet.pixel(w / 2, h / 2)));
    if (landscape) {
        // Turned clockwise: the photo's left band along the top, across the whole width.
        for (const QPoint p : {QPoint(5, h / 10), QPoint(w / 2, h / 10), QPoint(w - 6, h / 10), QPoint(w / 2, h / 5)})
            QVERIFY2(green(sheet.pixel(p)), qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        QVERIFY(red(sheet.pixel(w / 2, h * 9 / 10)));
    }
}

void TestIndexCommandLine::pdfPagesOnThePaperAsked_data()
{
    QTest::addColumn<QStringList>("paper");
    QTest::addColumn<QString>("pageSize"); // as pdfinfo gives it, in points
    QTest::newRow("default A4") << QStringList{} << QStringLiteral("595.276 x 841.89 pts");
    QTest::newRow("letter") << QStringList{"--paper", "letter"} << QStringLiteral("612 x 792 pts");
    QTest::newRow("A3, any case") << QStringList{"--paper=A3"} << QStringLiteral("841.89 x 1190.55 pts");
    QTest::newRow("A5") << QStringList{"--paper", "a5"} << QStringLiteral("419.528 x 595.276 pts");
    QTest::newRow("L") << QStringList{"--paper", "L"} << QStringLiteral("252.283 x 360 pts");
    QTest::newRow("L判") << QStringList{"--paper", "L判"} << QStringLiteral("252.283 x 360 pts");
    QTest::newRow("KG") << QStringList{"--paper", "4x6"} << QStringLiteral("289.134 x 430.866 pts");
    QTest::newRow("hagaki") << QStringList{"--paper", "はがき"} << QStringLiteral("283.465 x 419.528 pts");
    QTest::newRow("yotsugiri") << QStringList{"--paper", "四切"} << QStringLiteral("720 x 864.567 pts");
    QTest::newRow("W x H mm") << QStringList{"--paper", "100x200"} << QStringLiteral("283.465 x 566.929 pts");
}

// Every PDF page has the paper asked for.
void TestIndexCommandLine::pdfPagesOnThePaperAsked()
{
    QFETCH(QStringList, paper);
    QFETCH(QString, pageSize); // the paper's exact size in points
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
