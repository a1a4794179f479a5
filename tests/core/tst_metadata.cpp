// What picture files tell about their taking: read from every format, used for the date
// order, captions and sheet headers, and damaged metadata that must change nothing.
#include "index/indexcommandline.h"
#include "index/indexpictures.h"
#include "index/indexrun.h"
#include "index/indexsheets.h"
#include "metadata/metadatatext.h"
#include "metadata/picturemetadata.h"
#include "page/pagemodel.h"
#include "page/pagerenderer.h"
#include "pictures/filepictureloader.h"
#include "slots/pictureproperties.h"
#include "slots/slottitles.h"

#include "dngfixture.h"
#include "heifencoder.h"
#include "metadatafixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace milfolio;
using metadatafixture::Tags;

namespace {

QImage Blue(int w = 64, int h = 48)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

// The tags of a shot taken at `taken` with the fixture camera, 1/250 s, f/2.8, ISO 400, 50 mm.
Tags Shot(const QByteArray &taken)
{
    Tags t;
    t.original = taken;
    t.make = "Milfolio";
    t.model = "Milfolio M1";
    t.lens = "50mm F2.8";
    t.exposureNum = 1;
    t.exposureDen = 250;
    t.fNumberNum = 28;
    t.iso = 400;
    t.focalNum = 500;
    return t;
}

// A picture file of kind `format` ("jpeg", "heic", "dng", "png", "webp") with `tags`; the
// DNG carries its camera's own (see dngfixture::FileTags) and the shot's numbers.
QByteArray PictureFile(const QString &format, const Tags &tags)
{
    const QByteArray block = metadatafixture::ExifBlock(tags);
    const QByteArray tiff = block.mid(6);
    if (format == QLatin1String("jpeg"))
        return metadatafixture::Jpeg(Blue(), block);
    if (format == QLatin1String("png"))
        return metadatafixture::Png(Blue(), tiff);
    if (format == QLatin1String("webp"))
        return metadatafixture::Webp(Blue(), tiff);
    if (format == QLatin1String("webp, odd picture chunk"))
        return metadatafixture::Webp(Blue(), tiff, true);
    if (format == QLatin1String("heic"))
        return heiffixture::EncodeHeif(Blue(), heif_compression_HEVC, 8, heif_orientation_normal, {}, 0, -1, true,
                                       nullptr, {}, 0, block);
    if (format == QLatin1String("large heic")) {
        // Noise, so that the coded picture is larger than any Exif block may be: the
        // reader must find the block beside it without reading it.
        QImage noise(1024, 768, QImage::Format_RGB32);
        quint32 state = 12345;
        for (int y = 0; y < noise.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                row[x] = 0xff000000u | (state >> 8);
            }
        }
        const QByteArray file = heiffixture::EncodeHeif(noise, heif_compression_HEVC, 8, heif_orientation_normal, {}, 0,
                                                        -1, true, nullptr, {}, 0, block);
        return file.size() > 2 * kMaxExifBytes ? file : QByteArray("too small");
    }
    dngfixture::Shot shot;
    shot.taken = tags.original;
    shot.exposure = tags.exposureDen ? double(tags.exposureNum) / tags.exposureDen : 0;
    shot.fNumber = tags.fNumberDen ? double(tags.fNumberNum) / tags.fNumberDen : 0;
    shot.iso = tags.iso;
    shot.focalMm = tags.focalDen ? double(tags.focalNum) / tags.focalDen : 0;
    if (format == QLatin1String("tiff"))
        return dngfixture::ShotTiff(32, 24, QColor(40, 120, 200), shot, tags.make, tags.model, tags.lens);
    if (format == QLatin1String("raw subifd"))
        return dngfixture::SubIfdDng(32, 24, QColor(40, 120, 200), shot);
    return dngfixture::DatedDng(32, 24, QColor(40, 120, 200), shot);
}

QString Extension(const QString &format)
{
    if (format.startsWith(QLatin1String("webp")))
        return QStringLiteral("webp");
    if (format == QLatin1String("large heic"))
        return QStringLiteral("heic");
    if (format == QLatin1String("raw subifd"))
        return QStringLiteral("dng");
    return format == QLatin1String("jpeg") ? QStringLiteral("jpg") : format;
}

bool WriteFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(modified, QFileDevice::FileModificationTime);
}

QString PdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs the index command line on `arguments`; its exit status.
int Index(const QStringList &arguments)
{
    const IndexCommandLine c = IndexCommandLine::parse(arguments);
    if (!c.error.isEmpty())
        return 2;
    FilePictureLoader loader;
    std::FILE *err = std::fopen("/dev/null", "w");
    const int status = RunIndexCommand(c, loader, err, false);
    std::fclose(err);
    return status;
}

const QStringList kFormats{QStringLiteral("jpeg"), QStringLiteral("heic"), QStringLiteral("dng"),
                           QStringLiteral("png"),  QStringLiteral("webp"), QStringLiteral("tiff")};

} // namespace

class TestMetadata : public QObject {
    Q_OBJECT
private slots:
    void readsEveryFormat_data();
    void readsEveryFormat();
    void dateOrderFollowsMetadata_data();
    void dateOrderFollowsMetadata();
    void sortTimes_data();
    void sortTimes();
    void texts_data();
    void texts();
    void emptyValuesCollapse_data();
    void emptyValuesCollapse();
    void captionsOnSheets_data();
    void captionsOnSheets();
    void headerDates();
    void dateRanges_data();
    void dateRanges();
    void longCaptionsAreCut_data();
    void longCaptionsAreCut();
    void damagedMetadata_data();
    void damagedMetadata();
};

void TestMetadata::readsEveryFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("camera");
    for (const QString &f : kFormats)
        QTest::newRow(qPrintable(f)) << f << (f == QLatin1String("dng") ? "Milfolio Fixture" : "Milfolio M1");
    QTest::newRow("large heic") << "large heic" << "Milfolio M1";
    QTest::newRow("raw with its tags in the SubIFD (LibRaw)") << "raw subifd" << "Milfolio Fixture";
    // A pad byte follows a chunk of odd length; the EXIF chunk lies after it.
    QTest::newRow("webp, odd picture chunk") << "webp, odd picture chunk" << "Milfolio M1";
}

void TestMetadata::readsEveryFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, camera);
    QTemporaryDir dir;
    const QByteArray bytes = PictureFile(format, Shot("2026:12:01 09:05:07"));
    if (bytes.isEmpty())
        QSKIP("Qt cannot write this format here");
    if (format == QLatin1String("webp, odd picture chunk")) {
        // RIFF header (12 bytes) and VP8X chunk (18), then the picture chunk's type and length.
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 34);
        QVERIFY2(length % 2 == 1 && bytes.mid(30 + 8 + length + 1, 4) == "EXIF", "the fixture's picture chunk is even");
    }
    const QString path = dir.filePath(QStringLiteral("shot.") + Extension(format));
    QVERIFY(WriteFile(path, bytes, QDateTime(QDate(2030, 1, 1), QTime(0, 0))));
    const PictureMetadata m = ReadPictureMetadata(path);
    QCOMPARE(m.taken, QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7)));
    QCOMPARE(m.camera, camera);
    QCOMPARE(ExposureText(m), QStringLiteral("1/250 s"));
    QCOMPARE(ApertureText(m), QStringLiteral("f/2.8"));
    const bool raw = format == QLatin1String("dng") || format == QLatin1String("raw subifd");
    QCOMPARE(IsoText(m), format == QLatin1String("raw subifd") ? QString() : QStringLiteral("ISO 400"));
    QCOMPARE(FocalText(m), QStringLiteral("50 mm"));
    QCOMPARE(m.lens, raw ? QString() : QStringLiteral("50mm F2.8"));

    // The properties sheet shows the same.
    PictureProperties p;
    QVERIFY(ReadPictureProperties(path, QSize(64, 48), p));
    QCOMPARE(p.taken, m.taken);
    QCOMPARE(p.camera, camera);
    QCOMPARE(p.lens, m.lens);
    QCOMPARE(p.exposure, ExposureLine(m));
    QVERIFY(p.exposure.startsWith(QStringLiteral("1/250 s  f/2.8  ")));
}

void TestMetadata::dateOrderFollowsMetadata_data()
{
    QTest::addColumn<QStringList>("formats"); // of the three pictures, taken a day apart in this order
    for (const QString &f : kFormats)
        QTest::newRow(qPrintable(f)) << QStringList{f, f, f};
    QTest::newRow("mixed: heic, dng, png") << QStringList{"heic", "dng", "png"};
    QTest::newRow("mixed: png, jpeg, heic") << QStringList{"png", "jpeg", "heic"};
    QTest::newRow("mixed: webp, dng, jpeg") << QStringList{"webp", "dng", "jpeg"};
}

void TestMetadata::dateOrderFollowsMetadata()
{
    QFETCH(QStringList, formats);
    QTemporaryDir dir;
    // Names and file times both run opposite to the times taken: only the metadata can
    // give the order.
    const QStringList names{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")};
    QStringList expected;
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = PictureFile(formats[i], Shot(QStringLiteral("2026:12:0%1 10:00:00").arg(i + 1).toLatin1()));
        if (bytes.isEmpty())
            QSKIP("Qt cannot write this format here");
        const QString path = dir.filePath(names[i] + QLatin1Char('.') + Extension(formats[i]));
        QVERIFY(WriteFile(path, bytes, QDateTime(QDate(2027, 1, 3 - i), QTime(12, 0))));
        expected << path;
    }
    QStringList byDate{expected[2], expected[0], expected[1]};
    SortPictures(byDate, IndexOrder::Date);
    QCOMPARE(byDate, expected);

    IndexOptions options;
    options.order = IndexOrder::Date;
    QCOMPARE(PlanIndex({dir.path()}, false, options, true).pictures, expected);
}

void TestMetadata::sortTimes_data()
{
    QTest::addColumn<Tags>("first");
    QTest::addColumn<Tags>("second"); // sorts after `first` though its name comes first
    Tags a, b;
    a.original = "2026:12:01 10:00:00";
    b.original = "2026:12:01 10:00:01";
    QTest::newRow("a second later") << a << b;
    a = {}, b = {};
    a.original = "2026:12:01 10:00:00";
    a.originalSubSec = "25";
    b.original = "2026:12:01 10:00:00";
    b.originalSubSec = "5";
    QTest::newRow("sub-second: .25 before .5") << a << b;
    a = {}, b = {};
    a.original = "2026:12:01 18:00:00";
    a.originalOffset = "+09:00"; // 09:00 UTC
    b.original = "2026:12:01 10:00:00";
    b.originalOffset = "+00:00"; // 10:00 UTC
    QTest::newRow("offsets: later clock, earlier moment") << a << b;
    a = {}, b = {};
    a.digitized = "2026:12:01 10:00:00";
    b.original = "2026:12:02 10:00:00";
    b.digitized = "2026:11:01 10:00:00"; // a scan of a later shot: the original counts
    QTest::newRow("digitized when there is no original") << a << b;
}

void TestMetadata::sortTimes()
{
    QFETCH(Tags, first);
    QFETCH(Tags, second);
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("z.jpg"));
    const QString s = dir.filePath(QStringLiteral("a.jpg"));
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(WriteFile(f, metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(first)), now));
    QVERIFY(WriteFile(s, metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(second)), now.addDays(-1000)));
    QStringList paths{s, f};
    SortPictures(paths, IndexOrder::Date);
    QCOMPARE(paths, (QStringList{f, s}));
    // Equal times go by name.
    QVERIFY(WriteFile(s, metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(first)), now));
    SortPictures(paths, IndexOrder::Date);
    QCOMPARE(paths, (QStringList{s, f}));
}

void TestMetadata::texts_data()
{
    QTest::addColumn<double>("exposure");
    QTest::addColumn<double>("fNumber");
    QTest::addColumn<double>("focal");
    QTest::addColumn<QString>("line");
    QTest::newRow("fast") << 1.0 / 4000 << 1.4 << 35.0 << "1/4000 s  f/1.4  ISO 100  35 mm";
    QTest::newRow("a third of a second") << 0.3 << 8.0 << 200.0 << "1/3 s  f/8  ISO 100  200 mm";
    QTest::newRow("long") << 2.5 << 11.0 << 4.25 << "2.5 s  f/11  ISO 100  4.3 mm";
    QTest::newRow("only iso") << 0.0 << 0.0 << 0.0 << "ISO 100";
}

void TestMetadata::texts()
{
    QFETCH(double, exposure);
    QFETCH(double, fNumber);
    QFETCH(double, focal);
    QFETCH(QString, line);
    PictureMetadata m;
    m.exposureSeconds = exposure;
    m.fNumber = fNumber;
    m.focalMm = focal;
    m.iso = 100;
    QCOMPARE(ExposureLine(m), line);
}

void TestMetadata::emptyValuesCollapse_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expanded"); // {a} is "A", {e} and {f} are empty
    QTest::newRow("all there") << "{a} {a}" << "A A";
    QTest::newRow("empty at the end") << "{a} {a}  {e}" << "A A";
    QTest::newRow("empty in the middle") << "{a} {e}  {a}" << "A  A";
    QTest::newRow("empty at the start") << "{e} {a}" << "A";
    QTest::newRow("two empty at the start") << "{e} {f}\u3000{a}" << "A";
    QTest::newRow("all empty") << "{e} {f}" << "";
    QTest::newRow("text stays") << "ISO: {e}, {a}" << "ISO:, A";
    QTest::newRow("unknown braces stay") << "{x} {a}" << "{x} A";
}

void TestMetadata::emptyValuesCollapse()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expanded);
    QCOMPARE(ExpandFields(pattern, {{QStringLiteral("{a}"), QStringLiteral("A")},
                                    {QStringLiteral("{e}"), QString()},
                                    {QStringLiteral("{f}"), QString()}}),
             expanded);
}

void TestMetadata::captionsOnSheets_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("caption");
    for (const QString &f : kFormats) {
        QTest::newRow(qPrintable(f + QStringLiteral(": date, time, exposure")))
            << f << "{date} {time}  {exposure}" << "2026/12/01 09:05 1/250 s";
        QTest::newRow(qPrintable(f + QStringLiteral(": aperture, iso, focal, stem")))
            << f << "{aperture} {iso} {focal} {stem}" << "f/2.8 ISO 400 50 mm shot";
    }
    QTest::newRow("jpeg: camera, size, name") << "jpeg" << "{camera} {size} {name}" << "Milfolio M1 64×48 shot.jpg";
    QTest::newRow("heic: lens") << "heic" << "{lens}" << "50mm F2.8";
    QTest::newRow("dng: a missing lens left out") << "dng" << "{lens} {camera}" << "Milfolio Fixture";
}

void TestMetadata::captionsOnSheets()
{
    QFETCH(QString, format);
    QFETCH(QString, pattern);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    const QByteArray bytes = PictureFile(format, Shot("2026:12:01 09:05:07"));
    if (bytes.isEmpty())
        QSKIP("Qt cannot write this format here");
    const QString path = dir.filePath(QStringLiteral("shot.") + Extension(format));
    QVERIFY(WriteFile(path, bytes, QDateTime::currentDateTime()));
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    QCOMPARE(Index({QStringLiteral("--index"), pdf, QStringLiteral("--per-page"), QStringLiteral("6"),
                    QStringLiteral("--header"), QString(), QStringLiteral("--titles"), pattern, path}),
             0);
    // pdftotext -layout keeps runs of spaces; the words and their order are what count.
    const QString text = PdfText(pdf).simplified();
    QCOMPARE(text, caption);
}

void TestMetadata::headerDates()
{
    QTemporaryDir dir;
    const char *taken[] = {"2026:12:01 10:00:00", "2026:12:03 10:00:00", "2026:12:02 10:00:00",
                           "2026:12:31 10:00:00", "2027:01:02 10:00:00", "2027:01:01 10:00:00"};
    for (int i = 0; i < 6; ++i) {
        const QByteArray bytes = PictureFile(i % 2 ? QStringLiteral("heic") : QStringLiteral("jpeg"), Shot(taken[i]));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("p%1.%2").arg(i).arg(i % 2 ? "heic" : "jpg")), bytes,
                          QDateTime::currentDateTime()));
    }
    // One without any date does not widen the range.
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("p9.png")), metadatafixture::Encoded(Blue(), "PNG"),
                      QDateTime(QDate(2020, 1, 1), QTime(0, 0))));
    const QString pdf = dir.filePath(QStringLiteral("out/sheets.pdf"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    // Name order: p0 p1 p2 on the first sheet, p3 p4 p5 on the second, p9 alone on the third.
    QCOMPARE(Index({QStringLiteral("--index"), pdf, QStringLiteral("--per-page"), QStringLiteral("6"),
                    QStringLiteral("--titles"), QStringLiteral("none"), QStringLiteral("--header"),
                    QStringLiteral("Trip {dates} {page}"), dir.filePath(QStringLiteral("p0.jpg")),
                    dir.filePath(QStringLiteral("p1.heic")), dir.filePath(QStringLiteral("p2.jpg")),
                    dir.filePath(QStringLiteral("p3.heic")), dir.filePath(QStringLiteral("p4.jpg")),
                    dir.filePath(QStringLiteral("p5.heic")), dir.filePath(QStringLiteral("p9.png")),
                    QStringLiteral("--sort"), QStringLiteral("name")}),
             0);
    const QString text = PdfText(pdf);
    const QStringList pages = text.split(QLatin1Char('\f'));
    QVERIFY2(pages.size() >= 1, qPrintable(text));
    // 6 per sheet: all seven pictures' sheets, the first holds p0 to p5.
    QCOMPARE(pages.at(0).simplified(), QStringLiteral("Trip 2026/12/01–2027/01/02 1"));
    QCOMPARE(pages.at(1).simplified(), QStringLiteral("Trip 2"));
}

void TestMetadata::dateRanges_data()
{
    QTest::addColumn<QList<QDate>>("days"); // in the order the pictures come
    QTest::addColumn<QString>("text");
    QTest::newRow("within a month, out of order") << QList<QDate>{QDate(2026, 12, 1), QDate(2026, 12, 3), QDate(2026, 12, 2)}
                                                  << "2026/12/01–12/03";
    QTest::newRow("across a month") << QList<QDate>{QDate(2026, 12, 2), QDate(2026, 11, 30), QDate(2026, 12, 1)}
                                    << "2026/11/30–12/02";
    QTest::newRow("across a year") << QList<QDate>{QDate(2027, 1, 2), QDate(2026, 12, 31), QDate(2027, 1, 1)}
                                   << "2026/12/31–2027/01/02";
    QTest::newRow("a year apart, the same day") << QList<QDate>{QDate(2027, 5, 3), QDate(2026, 5, 3)}
                                                << "2026/05/03–2027/05/03";
    QTest::newRow("one day and one without a date") << QList<QDate>{QDate(2026, 12, 1), QDate()} << "2026/12/01";
    QTest::newRow("the same day twice") << QList<QDate>{QDate(2026, 12, 1), QDate(2026, 12, 1)} << "2026/12/01";
    QTest::newRow("no date") << QList<QDate>{QDate()} << "";
}

void TestMetadata::dateRanges()
{
    QFETCH(QList<QDate>, days);
    QFETCH(QString, text);
    QCOMPARE(DateRangeText(std::vector<QDate>(days.cbegin(), days.cend())), text);
}

void TestMetadata::longCaptionsAreCut_data()
{
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<QString>("name"); // of the picture, also its caption
    QTest::addColumn<bool>("cut");
    const QString longName = QStringLiteral("a_rather_long_name_for_one_photograph_of_the_trip_to_the_lake");
    QTest::newRow("24, short") << 24 << "short" << false;
    QTest::newRow("24, long") << 24 << longName << true;
    QTest::newRow("6, long") << 6 << longName + longName << true;
}

void TestMetadata::longCaptionsAreCut()
{
    QFETCH(int, perSheet);
    QFETCH(QString, name);
    QFETCH(bool, cut);
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 2; ++i) {
        paths << dir.filePath(QStringLiteral("%1%2.jpg").arg(i).arg(name));
        QVERIFY(WriteFile(paths.last(), metadatafixture::Encoded(Blue(), "JPEG"), QDateTime::currentDateTime()));
    }
    // On the page (PNG sheets): never wider than the column, on two lines at most, cut in the
    // middle with "…", keeping the name's start and its last part.
    const FilePictureLoader loader;
    PageModel page(3, loader);
    IndexOptions options;
    options.perSheet = perSheet;
    options.titles = IndexTitles::Template;
    options.titleTemplate = QStringLiteral("{stem}");
    BuildSheetPage(page, paths, {0.75f, 0.75f}, options, SheetStyle{}, QString(),
                   {QFileInfo(paths[0]).baseName(), QFileInfo(paths[1]).baseName()});
    for (int i = 0; i < 2; ++i) {
        const QRect title = TitleRect(page, i);
        QVERIFY(!title.isEmpty());
        QVERIFY2(title.width() <= page.Frames[i].TitleWidth, qPrintable(QString::number(title.width())));
        const QStringList lines = ShownTitleLines(page, i);
        QVERIFY(lines.size() <= kMaxTitleLines);
        const QString shown = lines.join(QString());
        QCOMPARE(shown.contains(QChar(0x2026)), cut);
        QCOMPARE(shown == page.Slots[i].Title, !cut);
        QVERIFY2(shown.endsWith(QStringLiteral("_lake")) == cut, qPrintable(shown));
    }
    // In the PDF (as printed): the same cut, each caption on its own.
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    QCOMPARE(Index({QStringLiteral("--index"), pdf, QStringLiteral("--per-page"), QString::number(perSheet),
                    QStringLiteral("--header"), QString(), QStringLiteral("--titles"), QStringLiteral("{stem}"),
                    paths[0], paths[1]}),
             0);
    const QString text = PdfText(pdf);
    QCOMPARE(text.contains(QChar(0x2026)), cut);
    QCOMPARE(text.contains(QStringLiteral("0") + name), !cut);
    QVERIFY2(text.contains(QStringLiteral("0") + name.left(8)), qPrintable(text));
    if (cut)
        QVERIFY2(text.contains(QChar(0x2026) + QStringLiteral("_lake")), qPrintable(text));
}

void TestMetadata::damagedMetadata_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = metadatafixture::ExifBlock(Shot("2001:01:01 00:00:00"));
    // The date's value lies at the end of the block: cut there, its offset points past it.
    QByteArray cut = good.left(good.indexOf("2001:01:01"));
    QTest::newRow("jpeg: cut block") << "jpg" << metadatafixture::Jpeg(Blue(), cut);
    QTest::newRow("jpeg: segment longer than the file") << "jpg"
                                                        << metadatafixture::Jpeg(Blue(), good, 0xfff0).left(200);
    QByteArray lying = good;
    // Every offset of the first IFD made to point far outside the block.
    qToLittleEndian<quint32>(0x7ffffff0u, lying.data() + 6 + 4);
    QTest::newRow("jpeg: first IFD past the end") << "jpg" << metadatafixture::Jpeg(Blue(), lying);
    QByteArray values = good;
    for (qsizetype at = values.indexOf("2001:01:01"); at >= 0 && at < values.size(); at = -1) {
        // The entry whose value offset points at the date now points 60000 bytes on.
        const quint32 offset = static_cast<quint32>(at - 6);
        for (qsizetype k = 6; k + 4 <= values.size(); ++k) {
            if (qFromLittleEndian<quint32>(values.constData() + k) == offset)
                qToLittleEndian<quint32>(offset + 60000, values.data() + k);
        }
    }
    QTest::newRow("jpeg: date offset past the end") << "jpg" << metadatafixture::Jpeg(Blue(), values);
    QTest::newRow("png: cut eXIf") << "png" << metadatafixture::Png(Blue(), cut.mid(6));
    // A megabyte of EXIF is no EXIF: it is not read at all, even with a date at its start.
    QTest::newRow("png: 1 MB eXIf") << "png"
                                    << metadatafixture::Png(Blue(), good.mid(6) + QByteArray(1024 * 1024, 'x'));
    QTest::newRow("heic: 1 MB Exif") << "heic"
                                     << heiffixture::EncodeHeif(Blue(), heif_compression_HEVC, 8,
                                                                heif_orientation_normal, {}, 0, -1, true, nullptr, {},
                                                                0, good + QByteArray(1024 * 1024, 'x'));
    QTest::newRow("heic: cut Exif") << "heic"
                                    << heiffixture::EncodeHeif(Blue(), heif_compression_HEVC, 8,
                                                               heif_orientation_normal, {}, 0, -1, true, nullptr, {},
                                                               0, cut);
    QTest::newRow("heic: Exif of garbage") << "heic"
                                           << heiffixture::EncodeHeif(Blue(), heif_compression_HEVC, 8,
                                                                      heif_orientation_normal, {}, 0, -1, true,
                                                                      nullptr, {}, 0, QByteArray(300, '\xff'));
    QByteArray webp = metadatafixture::Webp(Blue(), good.mid(6));
    if (!webp.isEmpty()) {
        // The EXIF chunk says it runs far past the end of the file.
        const qsizetype at = webp.indexOf("EXIF");
        qToLittleEndian<quint32>(0x7ffffff0u, webp.data() + at + 4);
        QTest::newRow("webp: EXIF chunk longer than the file") << "webp" << webp;
    }
    QByteArray tiff = PictureFile(QStringLiteral("tiff"), Shot("2001:01:01 00:00:00"));
    // The EXIF IFD pointer of IFD 0 (tag 0x8769, LONG) sent past the end of the file.
    const qsizetype pointer = tiff.indexOf(QByteArray("\x69\x87\x04\x00\x01\x00\x00\x00", 8));
    if (pointer >= 0)
        qToLittleEndian<quint32>(0x7ffffff0u, tiff.data() + pointer + 8);
    // (Were the pointer not found, the file would keep its date and the row fail.)
    QTest::newRow("tiff: EXIF IFD past the end") << "tif" << tiff;
    QByteArray dng = PictureFile(QStringLiteral("dng"), Shot("2001:01:01 00:00:00"));
    dng.replace("2001:01:01 00:00:00", "9999:99:99 99:99:99");
    QTest::newRow("dng: impossible date") << "dng" << dng;
    // Years no camera was set to: before photography, or before year one.
    QTest::newRow("jpeg: year -1") << "jpg"
                                   << metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(Shot("-001:06:01 12:00:00")));
    QTest::newRow("jpeg: year 1799") << "jpg"
                                     << metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(Shot("1799:12:31 23:59:59")));
}

void TestMetadata::damagedMetadata()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    // The damaged file's own time is the latest, its name the first: only a date read from
    // the damage could put it anywhere else than last.
    const QString damaged = dir.filePath(QStringLiteral("a.") + extension);
    const QString earlier = dir.filePath(QStringLiteral("b.jpg"));
    const QString later = dir.filePath(QStringLiteral("c.jpg"));
    QVERIFY(WriteFile(damaged, bytes, QDateTime(QDate(2026, 6, 1), QTime(12, 0))));
    QVERIFY(WriteFile(earlier, metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(Shot("2026:01:01 00:00:00"))),
                      QDateTime(QDate(2030, 1, 1), QTime(0, 0))));
    QVERIFY(WriteFile(later, metadatafixture::Jpeg(Blue(), metadatafixture::ExifBlock(Shot("2026:12:01 00:00:00"))),
                      QDateTime(QDate(2000, 1, 1), QTime(0, 0))));
    QVERIFY(!ReadPictureMetadata(damaged).taken.isValid());
    QStringList paths{damaged, earlier, later};
    SortPictures(paths, IndexOrder::Date);
    QCOMPARE(paths, (QStringList{earlier, damaged, later}));
}

QTEST_MAIN(TestMetadata)
#include "tst_metadata.moc"
