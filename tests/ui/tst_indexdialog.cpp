// The index sheet dialog and command: the list of pictures, its counts and buttons, saving
// the sheets as a PDF with their layout files, printing a range of sheets, cancelling.
#include "files/systempath.h"
#include "index/indexcommandline.h"
#include "index/indexcommands.h"
#include "index/indexdialog.h"
#include "index/indexpictures.h"
#include "index/indexsheets.h"
#include "interaction/statusnote.h"
#include "settings/usersettings.h"

#include "metadatafixtures.h"
#include "pdfbox.h"
#include "pdfraster.h"
#include "photofixtures.h"
#include "windowharness.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace milfolio;

namespace {

QStringList Photos(const QString &dir, int count, const QString &prefix = QStringLiteral("p"))
{
    QDir().mkpath(dir);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QStringLiteral("/%1%2.jpg").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
        if (!WritePhoto(path, 24, 16, Qt::green))
            return {};
        paths << path;
    }
    return paths;
}

int PdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class TestIndexDialog : public QObject {
    Q_OBJECT
private slots:
    void listCountsAndButtons();
    void foldersListNamesThatAreNotUtf8();
    void stateRoundTrips();
    void titleTemplate_data();
    void titleTemplate();
    void titlePreview_data();
    void titlePreview();
    void savesPdfWithLayoutFiles();
    void printsTheChosenRangeOfSheets();
    void printedSheetIsCentredOnLetter();
    void cancellingWritesNothing();
    void theChosenPdfIsReplacedNotTheFilesBesideIt_data();
    void theChosenPdfIsReplacedNotTheFilesBesideIt();
    void fileDialogsStartWhereTheUserLeftThem();
    void printToFileProposesWhatSavingDoes();
    void printedSheetsCutOffAreAsked_data();
    void printedSheetsCutOffAreAsked();
    void savedPdfIsNamedInTheStatusLine();
    void statusNoteGivesTheLineBack();
    void sheetsThroughTheDialogAsOnTheCommandLine_data();
    void sheetsThroughTheDialogAsOnTheCommandLine();
    void pngSheetsAreWrittenByTheirNames();
    void impossiblePrintsHoldTheOutputBack_data();
    void impossiblePrintsHoldTheOutputBack();
    void printChoicesAreKeptForTheSession();
    void borderlessPrintsAreNotAskedAboutTheEdges();
    void coarsePrintsAreToldAfterTheSheets_data();
    void coarsePrintsAreToldAfterTheSheets();
};

void TestIndexDialog::listCountsAndButtons()
{
    QTemporaryDir dir;
    const QStringList files = Photos(dir.path() + QStringLiteral("/a"), 3);
    const QStringList top = Photos(dir.path() + QStringLiteral("/b"), 22);
    const QStringList below = Photos(dir.path() + QStringLiteral("/b/sub"), 2);
    ScriptedDialogs dialogs;
    IndexDialog d(dialogs);
    QCOMPARE(d.countText(), QStringLiteral("画像 0 枚 → 0 ページ"));
    QVERIFY(!d.printButton()->isEnabled());
    QVERIFY(!d.savePdfButton()->isEnabled());
    QVERIFY(!d.removeAllButton()->isEnabled());
    QVERIFY(!d.removeButton()->isEnabled());
    QCOMPARE(d.headerEdit()->text(), QStringLiteral("{folder}\u3000{page} / {pages}"));

    // Several files at once through the picture dialog; cancelling it adds nothing.
    dialogs.pictureFileLists << files;
    d.addFilesButton()->click();
    d.addFilesButton()->click();
    QCOMPARE(Items(d.list()), files);
    QVERIFY(dialogs.fileDialogFilters.first().contains(QLatin1String("*.jpg")));
    QCOMPARE(d.countText(), QStringLiteral("画像 3 枚 → 1 ページ"));
    QVERIFY(d.printButton()->isEnabled());
    QVERIFY(d.savePdfButton()->isEnabled());

    // A folder: its own pictures, then with subfolders those below too, none twice.
    dialogs.files << dir.path() + QStringLiteral("/b") << dir.path() + QStringLiteral("/b");
    d.addFolderButton()->click();
    QCOMPARE(d.list()->count(), 25);
    QCOMPARE(d.countText(), QStringLiteral("画像 25 枚 → 2 ページ"));
    d.recursiveBox()->setChecked(true);
    d.addFolderButton()->click();
    QCOMPARE(Items(d.list()), files + top + below);
    d.sixButton()->setChecked(true);
    QCOMPARE(d.countText(), QStringLiteral("画像 27 枚 → 5 ページ"));

    // Removing the selected ones, then all.
    d.list()->item(0)->setSelected(true);
    d.list()->item(3)->setSelected(true);
    QVERIFY(d.removeButton()->isEnabled());
    d.removeButton()->click();
    QCOMPARE(d.list()->count(), 25);
    QCOMPARE(d.list()->item(0)->text(), files.at(1));
    QCOMPARE(d.list()->item(2)->text(), top.at(1));
    QCOMPARE(d.countText(), QStringLiteral("画像 25 枚 → 5 ページ"));
    d.removeAllButton()->click();
    QCOMPARE(d.list()->count(), 0);
    QVERIFY(!d.printButton()->isEnabled());

    // Dropped files and folders are added in name order; other kinds of file stay out.
    QFile notes(dir.path() + QStringLiteral("/a/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    Drop(d, {files.at(2), notes.fileName(), dir.path() + QStringLiteral("/b/sub"), files.at(0)});
    QCOMPARE(Items(d.list()), (QStringList{files.at(0), files.at(2)} + below));
}

// A folder's pictures named in CP932 or with a stray byte are listed as a person reads them
// and go to the run with their bytes, so that they are read.
void TestIndexDialog::foldersListNamesThatAreNotUtf8()
{
    QTemporaryDir dir;
    const QStringList good = Photos(dir.path(), 1);
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QList<QByteArray> names{"a\xff.jpg", "\x8e\xca\x90^.jpg"}; // 写真.jpg in CP932
    for (const QByteArray &name : names) {
        const QString made = dir.path() + QStringLiteral("/made.jpg");
        QVERIFY(WritePhoto(made, 24, 16, Qt::blue));
        QCOMPARE(::rename(QFile::encodeName(made).constData(), (folder + name).constData()), 0);
    }
    const auto removeByBytes = qScopeGuard([&] {
        for (const QByteArray &name : names)
            ::unlink((folder + name).constData());
    });
    ScriptedDialogs dialogs;
    IndexDialog d(dialogs);
    dialogs.files << dir.path();
    d.addFolderButton()->click();
    // In byte order: "a\xff" < "p000" < "\x8e...".
    QCOMPARE(Items(d.list()), (QStringList{dir.path() + QStringLiteral("/a\\xff.jpg"), good.at(0),
                                           dir.path() + QStringLiteral("/写真.jpg")}));
    const QStringList pictures = d.state().pictures;
    QCOMPARE(pictures.size(), 3);
    QCOMPARE(SystemPath(pictures.at(0)), folder + names.at(0));
    QCOMPARE(SystemPath(pictures.at(2)), folder + names.at(1));
    QCOMPARE(CollectPictures(pictures, false), pictures);
}

void TestIndexDialog::stateRoundTrips()
{
    ScriptedDialogs dialogs;
    IndexDialog d(dialogs);
    IndexDialogState s;
    s.pictures = QStringList{QStringLiteral("/p/a.jpg"), QStringLiteral("/p/b.jpg")};
    s.recursive = true;
    s.options.perSheet = 6;
    s.options.order = IndexOrder::Date;
    s.options.titles = IndexTitles::Stem;
    s.options.border = true;
    s.options.header = QStringLiteral("{date}");
    s.layouts = true;
    d.setState(s);
    const IndexDialogState back = d.state();
    QCOMPARE(back.pictures, s.pictures);
    QVERIFY(back.recursive && back.layouts && back.options.border);
    QCOMPARE(back.options.perSheet, 6);
    QVERIFY(back.options.order == IndexOrder::Date);
    QVERIFY(back.options.titles == IndexTitles::Stem);
    QCOMPARE(back.options.header, s.options.header);
    QCOMPARE(d.countText(), QStringLiteral("画像 2 枚 → 1 ページ"));
    QVERIFY(back.options.paper.isA4()); // A4 unless another paper is chosen

    // The paper: kept through the state, and chosen in its box.
    s.options.paper = *ParsePaper(QStringLiteral("L"));
    d.setState(s);
    QCOMPARE(d.paperBox()->currentText(), QStringLiteral("L判 (89 × 127 mm)"));
    QCOMPARE(d.state().options.paper, s.options.paper);
    d.paperBox()->setCurrentIndex(d.paperBox()->findText(QStringLiteral("A5 (148 × 210 mm)")));
    QCOMPARE(d.state().options.paper.keyword, QStringLiteral("a5"));
    QCOMPARE(d.paperBox()->count(), int(KnownPapers().size()));
}

void TestIndexDialog::titleTemplate_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("titles"); // IndexTitles the dialog gives back
    QTest::newRow("template") << "{date} {iso}" << int(IndexTitles::Template);
    QTest::newRow("text without placeholders") << "Trip" << int(IndexTitles::Template);
    QTest::newRow("empty: no titles") << " " << int(IndexTitles::None);
}

void TestIndexDialog::titleTemplate()
{
    QFETCH(QString, pattern);
    QFETCH(int, titles);
    ScriptedDialogs dialogs;
    IndexDialog d(dialogs);
    // The list beside the field offers every placeholder a caption knows.
    QStringList offered;
    for (int i = 0; i < d.placeholderList()->count(); ++i)
        offered << d.placeholderList()->item(i)->data(Qt::UserRole).toString();
    QCOMPARE(offered, CaptionPlaceholders());

    IndexDialogState s;
    s.options.titles = IndexTitles::Template;
    s.options.titleTemplate = pattern;
    d.setState(s);
    QVERIFY(d.titleTemplateButton()->isChecked());
    QCOMPARE(d.titleTemplateEdit()->text(), pattern);
    QCOMPARE(int(d.state().options.titles), titles);
    QCOMPARE(d.state().options.titleTemplate, pattern);

    // The borders are no title choice: outside the Titles box.
    for (const QGroupBox *box : d.findChildren<QGroupBox *>())
        QVERIFY2(!box->isAncestorOf(d.borderBox()), qPrintable(box->title()));

    // Choosing a placeholder from the list puts it at the cursor and chooses the template.
    s.options.titles = IndexTitles::Name;
    d.setState(s);
    QVERIFY(!d.titleTemplateButton()->isChecked());
    d.titleTemplateEdit()->setCursorPosition(0);
    QListWidgetItem *lens = d.placeholderList()->item(static_cast<int>(CaptionPlaceholders().indexOf(QStringLiteral("{lens}"))));
    emit d.placeholderList()->itemActivated(lens);
    QVERIFY(d.titleTemplateButton()->isChecked());
    QCOMPARE(d.state().options.titleTemplate, QStringLiteral("{lens}") + pattern);
    QVERIFY(d.state().options.titles == IndexTitles::Template);
    // At the end, after the text, it comes with a space before it; after a space, with none.
    d.titleTemplateEdit()->end(false);
    QListWidgetItem *time = d.placeholderList()->item(static_cast<int>(CaptionPlaceholders().indexOf(QStringLiteral("{time}"))));
    emit d.placeholderList()->itemActivated(time);
    const QString before = QStringLiteral("{lens}") + pattern;
    const QString apart = before.endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ");
    QCOMPARE(d.titleTemplateEdit()->text(), before + apart + QStringLiteral("{time}"));
    d.titleTemplateEdit()->insert(QStringLiteral(" "));
    emit d.placeholderList()->itemActivated(time);
    QCOMPARE(d.titleTemplateEdit()->text(), before + apart + QStringLiteral("{time} {time}"));
}

void TestIndexDialog::titlePreview_data()
{
    QTest::addColumn<QString>("name");     // of the first picture
    QTest::addColumn<QString>("pattern");  // the template; empty: the file name
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<QStringList>("lines"); // as the preview shows them; "…" alone: cut, its end next
    const QString longName = QStringLiteral("IMG_20261128_083015_HDR_portrait_mode_at_the_lake_shore_0423.jpg");
    const QString camera = QStringLiteral("{date} {camera} {exposure}");
    QTest::newRow("{date} {camera} {exposure} at 24-up, two lines")
        << "IMG_1042.JPG" << camera << 24 << QStringList{"2026/11/28 Canon", "EOS R5 1/250 s"};
    QTest::newRow("at 6-up, one line") << "IMG_1042.JPG" << camera << 6 << QStringList{"2026/11/28 Canon EOS R5 1/250 s"};
    QTest::newRow("the README's example") << "IMG_1042.JPG" << "{date} {time}  {exposure}" << 24
                                          << QStringList{"2026/11/28 08:05", "1/250 s"};
    QTest::newRow("a long name, cut in its middle") << longName << QString() << 24
                                                    << QStringList{"…", "_0423.jpg"};
    QTest::newRow("the same at 6-up, whole on two lines")
        << longName << QString() << 6
        << QStringList{"IMG_20261128_083015_HDR_portrait_", "mode_at_the_lake_shore_0423.jpg"};
}

// The dialog shows the first picture's title as the sheets will print it: its lines at the
// chosen number a page, from the picture's own metadata, and it follows the choices.
void TestIndexDialog::titlePreview()
{
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(int, perSheet);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    metadatafixture::Tags tags;
    tags.original = "2026:11:28 08:05:15";
    tags.make = "Canon";
    tags.model = "Canon EOS R5";
    tags.exposureNum = 1;
    tags.exposureDen = 250;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString first = dir.filePath(name);
    QFile file(first);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(metadatafixture::Jpeg(image, metadatafixture::ExifBlock(tags)));
    file.close();
    const QStringList others = Photos(dir.filePath(QStringLiteral("more")), 2);

    ScriptedDialogs dialogs;
    IndexDialog d(dialogs);
    QVERIFY(d.titlePreview()->text().isEmpty()); // no pictures yet
    IndexDialogState s;
    s.pictures = QStringList{first} + others;
    s.options.perSheet = perSheet;
    s.options.titles = pattern.isEmpty() ? IndexTitles::Name : IndexTitles::Template;
    s.options.titleTemplate = pattern;
    d.setState(s);
    const QStringList shown = d.titlePreview()->text().split(QLatin1Char('\n'));
    if (lines.first() == QStringLiteral("…")) {
        QVERIFY2(shown.size() == 2, qPrintable(shown.join(QLatin1Char('|'))));
        const QString joined = shown.join(QString());
        QVERIFY2(joined.startsWith(name.left(8)) && joined.endsWith(QChar(0x2026) + lines.last()),
                 qPrintable(joined));
    } else {
        QCOMPARE(shown, lines);
    }

    // It follows the choices: 6 a page (the column twice as wide holds each of these whole,
    // in fewer lines or as many), no titles, a template typed.
    if (perSheet == 24) {
        d.sixButton()->setChecked(true);
        const QStringList six = d.titlePreview()->text().split(QLatin1Char('\n'));
        QVERIFY2(!six.join(QString()).contains(QChar(0x2026)) && six.size() <= shown.size(), qPrintable(six.join(QLatin1Char('|'))));
    }
    QRadioButton *none = nullptr;
    for (QRadioButton *b : d.findChildren<QRadioButton *>())
        if (b != d.titleTemplateButton() && b->text() == QCoreApplication::translate("milfolio::IndexDialog", "なし"))
            none = b;
    QVERIFY(none);
    none->setChecked(true);
    QVERIFY(d.titlePreview()->text().isEmpty());
    d.titleTemplateEdit()->setText(QStringLiteral("{exposure}"));
    d.titleTemplateButton()->setChecked(true);
    QCOMPARE(d.titlePreview()->text(), QStringLiteral("1/250 s"));
}

void TestIndexDialog::savesPdfWithLayoutFiles()
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 30);
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    const QImage pageBefore = h.model().composite();
    // The save dialog cancelled first: back to the dialog with the list kept.
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        s.layouts = true;
        return IndexDialogState::SavePdf;
    } << [&](IndexDialogState &s) {
        return s.pictures.size() == 30 ? IndexDialogState::SavePdf : IndexDialogState::Close;
    };
    dialogs.files << QString() << dir.path() + QStringLiteral("/trip");
    int shown = 0;
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([&](int sheet, int sheets) {
        shown = sheet;
        return sheets == 2;
    });
    commands.run();
    QCOMPARE(dialogs.log.filter(QStringLiteral("index:")),
             (QStringList{QStringLiteral("index: 0 pictures"), QStringLiteral("index: 30 pictures")}));
    QCOMPARE(shown, 2);
    QCOMPARE(PdfPageCount(dir.path() + QStringLiteral("/trip.pdf")), 2);
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/trip-01.ini")));
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/trip-02.ini")));
    QVERIFY(!dialogs.log.join(QLatin1Char('\n')).contains(QLatin1String("error:")));
    // The page in the window is untouched.
    QVERIFY(h.model().composite() == pageBefore);
    for (const SlotProperties &slot : h.model().Slots)
        QVERIFY(slot.FileName.isEmpty());

    // The File menu item opens the dialog.
    QAction *item = nullptr;
    for (QAction *a : h.window->fileMenu->actions()) {
        if (a->text() == QStringLiteral("索引シートを作成(&I)..."))
            item = a;
    }
    QVERIFY(item);
    item->trigger();
    QCOMPARE(dialogs.log.last(), QStringLiteral("index: 0 pictures"));
}

void TestIndexDialog::printsTheChosenRangeOfSheets()
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 5 * 6);
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        s.options.perSheet = 6;
        return IndexDialogState::Print;
    };
    const QString pdf = dir.path() + QStringLiteral("/printed.pdf");
    dialogs.onPrintPages = [&](QPrinter &printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(3, 5);
        return true;
    };
    QList<int> sheets;
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([&](int sheet, int) {
        sheets << sheet;
        return true;
    });
    commands.run();
    QVERIFY(dialogs.log.contains(QStringLiteral("printpages: 5")));
    QCOMPARE(sheets, (QList<int>{3, 4, 5}));
    QCOMPARE(PdfPageCount(pdf), 3);
}

namespace {

// The ink of the first page of `pdf` at 100 dpi, in mm from the paper's corner; empty when
// it cannot be rasterised.
QRectF InkMm(const QString &pdf)
{
    const QImage sheet = RasterisePdf(pdf, 100);
    QRect ink;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            if (qGray(sheet.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    const double mm = 25.4 / 100;
    return QRectF(ink.left() * mm, ink.top() * mm, ink.width() * mm, ink.height() * mm);
}

// The ink of a sheet printed on `paper` at 100 dpi, in mm from the paper's corner.
QRectF PrintedInkMm(const QStringList &photos, const QString &pdf, QPageSize::PageSizeId paper)
{
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        return IndexDialogState::Print;
    };
    dialogs.onPrintPages = [&](QPrinter &printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF()));
        return true;
    };
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([](int, int) { return true; });
    commands.run();
    return InkMm(pdf);
}

} // namespace

// On Letter the A4 sheet keeps its size and sits in the middle: everything moves by half of
// what Letter is wider (2.95 mm) and shorter (8.8 mm), and all of it stays on the paper.
void TestIndexDialog::printedSheetIsCentredOnLetter()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 24);
    const QRectF a4 = PrintedInkMm(photos, dir.filePath(QStringLiteral("a4.pdf")), QPageSize::A4);
    const QRectF letter = PrintedInkMm(photos, dir.filePath(QStringLiteral("letter.pdf")), QPageSize::Letter);
    QVERIFY(!a4.isEmpty() && !letter.isEmpty());
    QVERIFY2(qAbs(letter.left() - (a4.left() + 2.95)) <= 0.3, qPrintable(QString::number(letter.left())));
    QVERIFY2(qAbs(letter.top() - (a4.top() - 8.8)) <= 0.3, qPrintable(QString::number(letter.top())));
    QVERIFY(qAbs(letter.width() - a4.width()) <= 0.3 && qAbs(letter.height() - a4.height()) <= 0.3);
    QVERIFY(letter.left() > 0 && letter.top() > 0 && letter.right() < 215.9 && letter.bottom() < 279.4);
}

void TestIndexDialog::cancellingWritesNothing()
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 50);
    const QString pdf = dir.path() + QStringLiteral("/trip.pdf");
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        s.layouts = true;
        return IndexDialogState::SavePdf;
    };
    dialogs.files << pdf;
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([&](int sheet, int) { return sheet < 2; });
    commands.run();
    // Cancelling the job leaves the dialog open, list and all.
    QCOMPARE(dialogs.log.filter(QStringLiteral("index:")),
             (QStringList{QStringLiteral("index: 0 pictures"), QStringLiteral("index: 50 pictures")}));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("trip.pdf")});
    QCOMPARE(dialogs.log.filter(QStringLiteral("error:")), QStringList());
}

void TestIndexDialog::theChosenPdfIsReplacedNotTheFilesBesideIt_data()
{
    // The save dialog asked before replacing the PDF the user chose; the layout files named
    // after it were never asked about, so only an earlier index's own are replaced.
    QTest::addColumn<QString>("existing");
    QTest::addColumn<bool>("layouts");
    QTest::addColumn<bool>("written");
    QTest::newRow("a PDF of the user's, chosen") << "trip.pdf" << false << true;
    QTest::newRow("a layout of the user's beside it") << "trip-01.ini" << true << false;
}

void TestIndexDialog::theChosenPdfIsReplacedNotTheFilesBesideIt()
{
    QFETCH(QString, existing);
    QFETCH(bool, layouts);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 3);
    const QString pdf = dir.path() + QStringLiteral("/trip.pdf");
    const QString path = dir.path() + QLatin1Char('/') + existing;
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[notes]\r\nkeep=me\r\n");
    old.close();
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        s.layouts = layouts;
        return IndexDialogState::SavePdf;
    };
    dialogs.files << pdf;
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([](int, int) { return true; });
    commands.run();
    QVERIFY(old.open(QIODevice::ReadOnly));
    if (written) {
        QCOMPARE(dialogs.log.filter(QStringLiteral("error:")), QStringList());
        QCOMPARE(PdfPageCount(pdf), 1);
        return;
    }
    QCOMPARE(dialogs.log.filter(QStringLiteral("error:")),
             QStringList{QStringLiteral("error: 索引シートを保存できませんでした。\ncannot write '%1': it was not written by "
                                        "milfolio --index")
                             .arg(path)});
    QCOMPARE(old.readAll(), QByteArray("[notes]\r\nkeep=me\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{existing});
}

void TestIndexDialog::fileDialogsStartWhereTheUserLeftThem()
{
    QTemporaryDir dir;
    const QString in = dir.path() + QStringLiteral("/trip");
    const QString other = dir.path() + QStringLiteral("/other");
    const QString out = dir.path() + QStringLiteral("/sheets");
    const QStringList photos = Photos(in, 3);
    const QStringList more = Photos(other, 1);
    QVERIFY(QDir().mkpath(out));

    // The dialog's add buttons start in the folder it is given and hand back the one last used.
    ScriptedDialogs scripted;
    IndexDialog d(scripted);
    IndexDialogState given;
    given.pictureFolder = in + QLatin1Char('/');
    d.setState(given);
    scripted.pictureFileLists << more;
    d.addFilesButton()->click();
    QCOMPARE(scripted.log.last(), QStringLiteral("openpictures: ") + in + QLatin1Char('/'));
    QCOMPARE(d.state().pictureFolder, other);
    scripted.files << in;
    d.addFolderButton()->click();
    QVERIFY(scripted.log.last().endsWith(QStringLiteral(": ") + other));
    QCOMPARE(d.state().pictureFolder, in);

    // The command starts the dialog in the picture folder of the settings, keeps the folder
    // the user went to, and proposes the PDF by the pictures' folder where sheets were saved last.
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    settings.setFolder(UserSettings::Folder::Pictures, other);
    settings.setFolder(UserSettings::Folder::IndexSave, out);
    QString seen;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        seen = s.pictureFolder;
        s.pictures = photos;
        s.pictureFolder = in;
        return IndexDialogState::SavePdf;
    };
    const QString saved = dir.path() + QStringLiteral("/done/trip.pdf");
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/done")));
    dialogs.files << saved;
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([](int, int) { return true; });
    commands.run();
    QCOMPARE(seen, other + QLatin1Char('/'));
    QCOMPARE(settings.folder(UserSettings::Folder::Pictures), in);
    QVERIFY(dialogs.log.contains(QStringLiteral("savepdf: ") + out + QStringLiteral("/trip.pdf")));
    QVERIFY(QFile::exists(saved));
    QCOMPARE(settings.folder(UserSettings::Folder::IndexSave), dir.path() + QStringLiteral("/done"));
}

// Print to file proposes the file Save as PDF proposes (the pictures' folder's name in the
// folder index sheets were last saved to), and leaves a printer a printer.
void TestIndexDialog::printToFileProposesWhatSavingDoes()
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/trip"), 3);
    const QString out = dir.path() + QStringLiteral("/sheets");
    QVERIFY(QDir().mkpath(out));
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
    const QPrinter::OutputFormat fresh = QPrinter(QPrinter::HighResolution).outputFormat();
    const auto choose = [&](IndexDialogState::Action action) {
        return [&, action](IndexDialogState &s) {
            s.pictures = photos;
            return action;
        };
    };
    QStringList offered;
    dialogs.onPrintPages = [&](QPrinter &printer, int) {
        offered << printer.outputFileName() << QString::number(printer.outputFormat() == fresh);
        return false;
    };
    // Before anything was saved, and after sheets were saved elsewhere.
    dialogs.indexAnswers << choose(IndexDialogState::SavePdf) << choose(IndexDialogState::Print);
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([](int, int) { return true; });
    commands.run();
    settings.setFolder(UserSettings::Folder::IndexSave, out);
    dialogs.indexAnswers << choose(IndexDialogState::SavePdf) << choose(IndexDialogState::Print);
    commands.run();
    const QStringList proposed = dialogs.log.filter(QStringLiteral("savepdf: "));
    QCOMPARE(proposed.size(), 2);
    QCOMPARE(proposed.at(0), QStringLiteral("savepdf: ") + UserSettings::startFolder() + QStringLiteral("trip.pdf"));
    QCOMPARE(proposed.at(1), QStringLiteral("savepdf: ") + out + QStringLiteral("/trip.pdf"));
    QCOMPARE(offered, (QStringList{proposed.at(0).mid(9), QStringLiteral("1"), proposed.at(1).mid(9), QStringLiteral("1")}));
}

// A Letter printer with 8 mm margins cuts the top of the centred A4 sheet: the user is asked once,
// told which sheets, and each answer does what it says; on Letter without margins all of it
// fits and nothing is asked.
void TestIndexDialog::printedSheetsCutOffAreAsked_data()
{
    QTest::addColumn<double>("marginMm");
    QTest::addColumn<int>("answer"); // Dialogs::Choice; -1: not asked
    QTest::addColumn<bool>("printed");
    QTest::newRow("no margins: not asked") << 0.0 << -1 << true;
    QTest::newRow("印刷する") << 8.0 << int(Dialogs::Choice::Yes) << true;
    QTest::newRow("用紙に合わせて縮小") << 8.0 << int(Dialogs::Choice::No) << true;
    QTest::newRow("キャンセル: back to the dialog") << 8.0 << int(Dialogs::Choice::Cancel) << false;
}
void TestIndexDialog::printedSheetsCutOffAreAsked()
{
    QFETCH(double, marginMm);
    QFETCH(int, answer);
    QFETCH(bool, printed);
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 30);
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        s.options.header = QStringLiteral("{folder}");
        return IndexDialogState::Print;
    };
    const QString pdf = dir.filePath(QStringLiteral("letter.pdf"));
    dialogs.onPrintPages = [&](QPrinter &printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(300);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter,
                                          QMarginsF(marginMm, marginMm, marginMm, marginMm)));
        return true;
    };
    if (answer >= 0)
        dialogs.choices << static_cast<Dialogs::Choice>(answer);
    // A stand-in for a system printer that cannot print within `marginMm` of the edges (a PDF
    // file has no such edge).
    IndexCommands commands(h.model(), dialogs, h.loader, settings, nullptr,
                           [](const QPrinter &) { return QStringLiteral("Letter queue"); });
    commands.setProgress([](int, int) { return true; });
    commands.run();
    const QStringList asked = dialogs.log.filter(QStringLiteral("choice: "));
    if (answer < 0) {
        QVERIFY(asked.isEmpty());
    } else {
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("シート: 1, 2\r\n")), qPrintable(asked.first()));
        QVERIFY(asked.first().endsWith(QStringLiteral(" / 印刷する / 用紙に合わせて縮小")));
    }
    QCOMPARE(QFile::exists(pdf), printed);
    QCOMPARE(dialogs.log.filter(QStringLiteral("index:")).size(), printed ? 1 : 2);
    if (!printed || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        return;
    QCOMPARE(PdfPageCount(pdf), 2);
    const QRectF ink = InkMm(pdf);
    QVERIFY(!ink.isEmpty());
    // Shrunk, everything lies inside the margins; as it is, something reaches beyond.
    const bool inside = ink.top() >= marginMm - 0.3 && ink.bottom() <= 279.4 - marginMm + 0.3;
    QCOMPARE(inside, answer != int(Dialogs::Choice::Yes));
}

// Once the sheets are saved, the status line says where, and shows the layout's name again
// after a while.
void TestIndexDialog::savedPdfIsNamedInTheStatusLine()
{
    QTemporaryDir dir;
    const QStringList photos = Photos(dir.path() + QStringLiteral("/in"), 3);
    WindowHarness h;
    QLineEdit *line = h.window->statusLine();
    const QString before = line->text();
    h.dialogs.indexAnswers << [&](IndexDialogState &s) {
        s.pictures = photos;
        return IndexDialogState::SavePdf;
    };
    const QString pdf = dir.filePath(QStringLiteral("trip.pdf"));
    h.dialogs.files << pdf;
    h.window->indexSheetsAction->trigger();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(line->text(), QStringLiteral("索引シートを保存しました：") + pdf);
    QVERIFY(line->text() != before);
}

// A note gives the line back to what it said before, unless something else was put there
// meanwhile; a second note does not make the first one the line's own text.
void TestIndexDialog::statusNoteGivesTheLineBack()
{
    QLineEdit line;
    line.setText(QStringLiteral("レイアウトファイル：a.ini"));
    StatusNote note(&line, 30);
    note.show(QStringLiteral("first"));
    note.show(QStringLiteral("second"));
    QCOMPARE(line.text(), QStringLiteral("second"));
    QTRY_COMPARE(line.text(), QStringLiteral("レイアウトファイル：a.ini"));
    note.show(QStringLiteral("third"));
    line.setText(QStringLiteral("レイアウトファイル：b.ini"));
    QTest::qWait(100);
    QCOMPARE(line.text(), QStringLiteral("レイアウトファイル：b.ini"));
}

namespace {

// Photos of alternating shapes, landscape first: under Auto their prints lie both ways.
// With `landscape` all are landscape.
QStringList MixedPhotos(const QString &dir, int count, bool allLandscape = false)
{
    QDir().mkpath(dir);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = dir + QStringLiteral("/m%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        const bool landscape = allLandscape || i % 2 == 0;
        if (!WritePhoto(path, landscape ? 36 : 24, landscape ? 24 : 36, QColor::fromHsv(i * 40 % 360, 200, 200)))
            return {};
        paths << path;
    }
    return paths;
}

// The layout file of a sheet without its line naming the file itself, which two runs to
// different names differ in; empty when there is none.
QByteArray SheetLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray kept;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.startsWith("file="))
            kept += line + '\n';
    return kept;
}

// How many frames of a sheet's layout file hold a picture.
int PicturesInLayout(const QString &path)
{
    int pictures = 0;
    for (const QByteArray &line : SheetLayout(path).split('\n'))
        pictures += line.startsWith("name=") && line.trimmed().size() > 5;
    return pictures;
}

// What a test chooses in the dialog's controls, as a user would.
struct DialogChoice {
    QString paper = QStringLiteral("a4");
    QString size;           // empty: the index grid; a known size's keyword, or WxH
    int perSheet = 0;       // the grid's count; 0: as it is
    int orientation = -1;   // PrintOrientation; -1: as it is (Auto)
    int copies = 1;
    bool fill = false;
    bool cutMarks = false;
    bool borderless = false;
    double bleedMm = -1;    // -1: as it is
};

void Choose(IndexDialog &d, const DialogChoice &c)
{
    d.paperBox()->setCurrentIndex(d.paperBox()->findData(c.paper));
    if (c.perSheet == 6)
        d.sixButton()->setChecked(true);
    else if (c.perSheet == 24)
        d.twentyFourButton()->setChecked(true);
    else if (c.perSheet > 0)
        d.perSheetBox()->setValue(c.perSheet);
    if (c.size.isEmpty()) {
        d.gridButton()->setChecked(true);
        return;
    }
    d.printsButton()->setChecked(true);
    const std::optional<PrintSize> size = ParsePrintSize(c.size);
    const std::vector<PrintSize> known = KnownPrintSizes();
    const auto at = size ? std::find(known.begin(), known.end(), *size) : known.end();
    if (at != known.end()) {
        d.sizeBox()->setCurrentIndex(static_cast<int>(at - known.begin()));
    } else {
        // Sides typed in: also those no print may have.
        d.widthBox()->setValue(c.size.section(QLatin1Char('x'), 0, 0).toInt());
        d.heightBox()->setValue(c.size.section(QLatin1Char('x'), 1, 1).toInt());
    }
    if (c.orientation >= 0)
        d.orientationBox()->setCurrentIndex(c.orientation);
    if (c.fill)
        d.fillButton()->setChecked(true);
    else
        d.copiesBox()->setValue(c.copies);
    d.cutMarksBox()->setChecked(c.cutMarks);
    d.borderlessBox()->setChecked(c.borderless);
    if (c.bleedMm >= 0)
        d.bleedBox()->setValue(c.bleedMm);
}

} // namespace

Q_DECLARE_METATYPE(DialogChoice)

void TestIndexDialog::sheetsThroughTheDialogAsOnTheCommandLine_data()
{
    QTest::addColumn<DialogChoice>("choice");
    QTest::addColumn<QStringList>("arguments"); // the same on the command line
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("perPage"); // the most prints on a sheet; 0: as the command line has it
    QTest::addColumn<bool>("landscape"); // all photos landscape, else both ways
    DialogChoice c;
    c.paper = QStringLiteral("L");
    c.size = QStringLiteral("35x45");
    c.cutMarks = true;
    QTest::newRow("35 x 45 on L with cut marks") << c << QStringList{"--size", "35x45", "--paper", "L", "--cut-marks"} << 6 << 0 << false;
    c = DialogChoice();
    c.paper = QStringLiteral("L");
    c.size = QStringLiteral("L");
    c.borderless = true;
    QTest::newRow("L borderless on L") << c << QStringList{"--size", "L", "--paper", "L", "--borderless"} << 3 << 1 << false;
    c.bleedMm = 3.5;
    QTest::newRow("L borderless on L, bleed 3.5") << c << QStringList{"--size", "L", "--borderless", "--bleed", "3.5"} << 2 << 1 << false;
    c = DialogChoice();
    c.size = QStringLiteral("2L");
    QTest::newRow("2L on A4") << c << QStringList{"--size", "2L"} << 5 << 2 << true;
    c.size = QStringLiteral("L");
    c.copies = 2;
    QTest::newRow("L on A4, 2 copies") << c << QStringList{"--size", "L", "--copies", "2"} << 5 << 0 << false;
    c = DialogChoice();
    c.size = QStringLiteral("30x40");
    c.fill = true;
    QTest::newRow("30 x 40, a sheet per picture") << c << QStringList{"--size", "30x40", "--copies", "fill"} << 2 << 0 << false;
    c = DialogChoice();
    c.paper = QStringLiteral("2L");
    c.size = QStringLiteral("43x61");
    c.orientation = int(PrintOrientation::Upright);
    QTest::newRow("43 x 61 mm upright on 2L") << c << QStringList{"--size", "43x61", "--paper", "2L", "--orientation", "upright"} << 4 << 0 << false;
    c = DialogChoice();
    c.paper = QStringLiteral("L");
    c.perSheet = 4;
    QTest::newRow("index grid, 4 on L") << c << QStringList{"--paper", "L", "--per-page", "4"} << 9 << 4 << false;
    c.paper = QStringLiteral("a4");
    c.perSheet = 12;
    QTest::newRow("index grid, 12 on A4") << c << QStringList{"--per-page", "12"} << 13 << 12 << false;
    c.perSheet = 6;
    QTest::newRow("index grid, 6 on A4") << c << QStringList{"--per-page", "6"} << 7 << 6 << false;
}

// The dialog's choices make the sheets the command line makes of the same pictures: as many
// pages, each the paper, each sheet's layout the same frames with the same pictures; the count
// line says as many pages.
void TestIndexDialog::sheetsThroughTheDialogAsOnTheCommandLine()
{
    QFETCH(DialogChoice, choice);
    QFETCH(QStringList, arguments);
    QFETCH(int, pictures);
    QFETCH(int, perPage);
    QFETCH(bool, landscape);
    QTemporaryDir dir;
    const QStringList photos = MixedPhotos(dir.filePath(QStringLiteral("in")), pictures, landscape);
    QCOMPARE(photos.size(), pictures);
    WindowHarness h;
    ScriptedDialogs &dialogs = h.dialogs;
    UserSettings settings;
    QString counted;
    dialogs.indexAnswers << [&](IndexDialogState &s) {
        IndexDialog d(dialogs);
        s.pictures = photos;
        s.layouts = true;
        d.setState(s);
        Choose(d, choice);
        counted = d.countText();
        if (!d.savePdfButton()->isEnabled())
            return IndexDialogState::Close;
        s = d.state();
        return IndexDialogState::SavePdf;
    };
    const QString pdf = dir.filePath(QStringLiteral("dialog.pdf"));
    dialogs.files << pdf;
    IndexCommands commands(h.model(), dialogs, h.loader, settings);
    commands.setProgress([](int, int) { return true; });
    commands.run();
    QCOMPARE(dialogs.log.filter(QStringLiteral("error:")), QStringList());
    QVERIFY2(QFile::exists(pdf), qPrintable(counted));

    const QString cli = dir.filePath(QStringLiteral("cli.pdf"));
    const IndexCommandLine line =
        IndexCommandLine::parse(QStringList{QStringLiteral("--index"), cli, QStringLiteral("--layouts")} + arguments + photos);
    QVERIFY2(line.error.isEmpty(), qPrintable(line.error));
    QCOMPARE(RunIndexCommand(line, h.loader, stderr, false), 0);

    const int pages = PdfPageCount(cli);
    QVERIFY(pages > 0);
    QCOMPARE(PdfPageCount(pdf), pages);
    QVERIFY2(counted.endsWith(QStringLiteral(" → %1 ページ").arg(pages)), qPrintable(counted));
    const Paper paper = line.options.paper;
    int most = 0;
    for (int page = 1; page <= pages; ++page) {
        // The page is the paper, to the hundredth of a point.
        const QRectF box = PdfMediaBox(pdf, page);
        QVERIFY2(qAbs(box.width() - paper.widthMm * 72 / 25.4) < 0.05 && qAbs(box.height() - paper.heightMm * 72 / 25.4) < 0.05,
                 qPrintable(QStringLiteral("%1 x %2 pt").arg(box.width()).arg(box.height())));
        QCOMPARE(PdfMediaBox(cli, page), box);
        const QString sheet = SheetFileName(pdf, page, pages, QStringLiteral("ini"));
        const QByteArray layout = SheetLayout(sheet);
        QVERIFY(!layout.isEmpty());
        QCOMPARE(layout, SheetLayout(SheetFileName(cli, page, pages, QStringLiteral("ini"))));
        most = qMax(most, PicturesInLayout(sheet));
    }
    if (perPage > 0)
        QCOMPARE(most, perPage);
    if (choice.size.isEmpty())
        return;
    // The count line says how many prints a sheet takes.
    QVERIFY2(counted.contains(QStringLiteral("（1 ページに %1 枚）").arg(most)), qPrintable(counted));
}

// PNG sheets are saved by the name chosen, NAME-01.png on, with their layouts beside them; the
// status line names the first sheet.
void TestIndexDialog::pngSheetsAreWrittenByTheirNames()
{
    QTemporaryDir dir;
    const QStringList photos = MixedPhotos(dir.filePath(QStringLiteral("trip")), 5, true);
    WindowHarness h;
    h.dialogs.indexAnswers << [&](IndexDialogState &s) {
        IndexDialog d(h.dialogs);
        s.pictures = photos;
        s.layouts = true;
        d.setState(s);
        DialogChoice c;
        c.size = QStringLiteral("2L");
        Choose(d, c);
        if (!d.savePngButton()->isEnabled())
            return IndexDialogState::Close;
        s = d.state();
        return IndexDialogState::SavePng;
    };
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    h.dialogs.files << out + QStringLiteral("/sheets"); // the extension is added
    h.window->indexSheetsAction->trigger();
    QVERIFY2(h.dialogs.log.filter(QStringLiteral("savepng: ")).value(0).endsWith(QStringLiteral("/trip.png")),
             qPrintable(h.dialogs.log.join(QLatin1Char('|'))));
    QCOMPARE(h.dialogs.fileDialogFilters.last(), QStringLiteral("PNG ファイル (*.png)"));
    QCOMPARE(QDir(out).entryList(QDir::Files),
             (QStringList{"sheets-01.ini", "sheets-01.png", "sheets-02.ini", "sheets-02.png", "sheets-03.ini", "sheets-03.png"}));
    QCOMPARE(PicturesInLayout(out + QStringLiteral("/sheets-01.ini")), 2);
    // Each a whole A4 page as the window shows it.
    const QImage first(out + QStringLiteral("/sheets-01.png"));
    QCOMPARE(first.size(), QSize(h.model().pageWidth(), h.model().pageHeight()));
    QCOMPARE(h.window->statusLine()->text(), QStringLiteral("索引シートを保存しました：") + out + QStringLiteral("/sheets-01.png"));
    QCOMPARE(h.dialogs.log.filter(QStringLiteral("error:")), QStringList());
}

void TestIndexDialog::impossiblePrintsHoldTheOutputBack_data()
{
    QTest::addColumn<DialogChoice>("choice");
    QTest::addColumn<QString>("reason"); // a part of the line the dialog shows
    DialogChoice c;
    c.paper = QStringLiteral("L");
    c.size = QStringLiteral("2L");
    QTest::newRow("2L on L paper") << c << "2L判 は L判 の余白 5 mm の内側に 1 枚も入りません";
    c = DialogChoice();
    c.size = QStringLiteral("8x45");
    QTest::newRow("a side under 10 mm") << c << "印刷サイズの辺は 10 mm 以上にしてください";
    c = DialogChoice();
    c.paper = QStringLiteral("L");
    c.size = QStringLiteral("L");
    c.borderless = true;
    c.bleedMm = 6;
    QTest::newRow("a bleed over 5 mm") << c << "はみ出しは 0 から 5 mm までです";
    c.paper = QStringLiteral("a3");
    c.bleedMm = 2;
    QTest::newRow("borderless on A3") << c << QString();
}

// A choice that cannot be laid out says why where the count was, and no output button works
// until it is put right; the index grid is always possible.
void TestIndexDialog::impossiblePrintsHoldTheOutputBack()
{
    QFETCH(DialogChoice, choice);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QStringList photos = MixedPhotos(dir.path(), 2);
    ScriptedDialogs dialogs;
    IndexDialog d(dialogs);
    IndexDialogState s;
    s.pictures = photos;
    d.setState(s);
    QVERIFY(d.savePngButton()->isEnabled());
    Choose(d, choice);
    const IndexOptions options = d.state().options;
    // The core's own reason, which the command line gives in English.
    const QString problem = IndexPrintsProblem(options);
    if (reason.isEmpty()) {
        // A paper the A4 page cannot hold with its bleed; once borderless prints are laid out
        // beyond the page the reason is gone and the buttons with it.
        QCOMPARE(d.countText(), problem.isEmpty() ? d.countText() : problem);
        QCOMPARE(d.printButton()->isEnabled(), problem.isEmpty());
        return;
    }
    QVERIFY2(d.countText().contains(reason), qPrintable(d.countText()));
    QCOMPARE(d.countText(), problem);
    for (QPushButton *b : {d.printButton(), d.savePdfButton(), d.savePngButton()})
        QVERIFY(!b->isEnabled());
    d.gridButton()->setChecked(true);
    QVERIFY(d.savePdfButton()->isEnabled());
    QCOMPARE(d.countText(), QStringLiteral("画像 2 枚 → 1 ページ"));
}

// What is chosen for prints comes back the next time the dialog opens in the session, the
// index grid's choices with it; titles and header wait while prints are chosen.
void TestIndexDialog::printChoicesAreKeptForTheSession()
{
    QTemporaryDir dir;
    const QStringList photos = MixedPhotos(dir.path(), 3);
    WindowHarness h;
    UserSettings settings;
    DialogChoice c;
    c.paper = QStringLiteral("KG");
    c.size = QStringLiteral("24x30");
    c.orientation = int(PrintOrientation::Turned);
    c.copies = 3;
    c.cutMarks = true;
    c.bleedMm = 4.5;
    bool disabled = false;
    h.dialogs.indexAnswers << [&](IndexDialogState &s) {
        IndexDialog d(h.dialogs);
        s.pictures = photos;
        d.setState(s);
        d.perSheetBox()->setValue(9);
        Choose(d, c);
        disabled = !d.titleTemplateEdit()->isEnabled() && !d.headerEdit()->isEnabled() && !d.borderBox()->isEnabled()
                   && !d.perSheetBox()->isEnabled() && d.sizeBox()->isEnabled();
        s = d.state();
        return IndexDialogState::Close;
    };
    IndexDialogState shown;
    QStringList reshown;
    h.dialogs.indexAnswers << [&](IndexDialogState &s) {
        shown = s;
        IndexDialog d(h.dialogs);
        d.setState(s);
        // The size is shown again as chosen, and the grid's 9 stays with it.
        reshown = QStringList{d.sizeBox()->currentText(), QString::number(d.otherCountButton()->isChecked()),
                              QString::number(d.printsButton()->isChecked()), QString::number(d.bleedBox()->value())};
        s = d.state();
        return IndexDialogState::Close;
    };
    IndexCommands commands(h.model(), h.dialogs, h.loader, settings);
    commands.run();
    QVERIFY(disabled);
    commands.run();
    QCOMPARE(shown.pictures, photos);
    QCOMPARE(reshown, (QStringList{ParsePrintSize(QStringLiteral("24x30"))->name, "1", "1", "4.5"}));
    QCOMPARE(shown.options.perSheet, 9);
    QCOMPARE(shown.options.paper.keyword, QStringLiteral("KG"));
    QVERIFY(shown.options.prints);
    QCOMPARE(shown.options.prints->keyword, QStringLiteral("24x30"));
    QVERIFY(shown.options.orientation == PrintOrientation::Turned);
    QCOMPARE(shown.options.copies, 3);
    QVERIFY(shown.options.cutMarks && !shown.options.borderless && !shown.options.copiesFill);
    QCOMPARE(shown.options.bleedMm, 4.5);
    QCOMPARE(commands.state().options.prints->keyword, QStringLiteral("24x30"));

    // Back to the grid: no prints, the size still kept for the next time.
    IndexDialog d(h.dialogs);
    d.setState(shown);
    d.gridButton()->setChecked(true);
    QVERIFY(!d.state().options.prints);
    QCOMPARE(d.state().printSize.keyword, QStringLiteral("24x30"));
    QVERIFY(d.titleTemplateEdit()->isEnabled() && d.headerEdit()->isEnabled());
}

// A borderless set is printed in one job on the printer's borderless size of the paper, and
// not asked about the edges it runs past by design.
void TestIndexDialog::borderlessPrintsAreNotAskedAboutTheEdges()
{
    QTemporaryDir dir;
    const QStringList photos = MixedPhotos(dir.filePath(QStringLiteral("in")), 3);
    WindowHarness h;
    UserSettings settings;
    h.dialogs.indexAnswers << [&](IndexDialogState &s) {
        IndexDialog d(h.dialogs);
        s.pictures = photos;
        d.setState(s);
        DialogChoice c;
        c.paper = QStringLiteral("L");
        c.size = QStringLiteral("L");
        c.borderless = true;
        Choose(d, c);
        s = d.state();
        return IndexDialogState::Print;
    };
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    QString chosen;
    h.dialogs.onPrintPages = [&](QPrinter &printer, int pages) {
        chosen = printer.pageLayout().pageSize().key() + QStringLiteral(" %1").arg(pages);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(300);
        // A printer that cannot print within 3 mm of the edges.
        printer.setPageLayout(QPageLayout(QPageSize(QSizeF(89, 127), QPageSize::Millimeter), QPageLayout::Portrait,
                                          QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter, QMarginsF(3, 3, 3, 3)));
        return true;
    };
    const QPageSize borderlessL(QSizeF(89, 127), QPageSize::Millimeter, QStringLiteral("L.Borderless"));
    IndexCommands commands(h.model(), h.dialogs, h.loader, settings, nullptr,
                           [](const QPrinter &) { return QStringLiteral("Photo queue"); });
    commands.setPageSizeList([&](const QPrinter &) { return QList<QPageSize>{QPageSize(QPageSize::A4), borderlessL}; });
    commands.setProgress([](int, int) { return true; });
    commands.run();
    QCOMPARE(chosen, borderlessL.key() + QStringLiteral(" 3"));
    QCOMPARE(h.dialogs.log.filter(QStringLiteral("choice: ")), QStringList());
    // The page chosen in the end has edges: the user is told they stay white; and after, that
    // the tiny photos printed coarsely.
    const QStringList told = h.dialogs.log.filter(QStringLiteral("information: "));
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.first(), QStringLiteral("information: ") + PrintCommand::NotBorderlessWarning());
    for (const QString &photo : photos)
        QVERIFY2(told.last().contains(QStringLiteral("\n") + photo + QStringLiteral(": ")), qPrintable(told.last()));
    QCOMPARE(PdfPageCount(pdf), 3);
}

void TestIndexDialog::coarsePrintsAreToldAfterTheSheets_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("told"); // whether the small photo is named
    // 35 x 45 mm at 150 ppi takes 207 x 266 pixels: the large photo has them, the small one
    // (120 x 160) prints at 87 ppi.
    QTest::newRow("35 x 45: the small one is coarse") << QStringLiteral("35x45") << true;
    // 10 x 13 mm at 150 ppi takes 59 x 77 pixels: both have them.
    QTest::newRow("10 x 13: none is") << QStringLiteral("10x13") << false;
}

// Pictures printed below 150 ppi at their size are named once the sheets are saved, each with
// the ppi it prints at; sharp ones are not.
void TestIndexDialog::coarsePrintsAreToldAfterTheSheets()
{
    QFETCH(QString, size);
    QFETCH(bool, told);
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.jpg"));
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    QVERIFY(WritePhoto(large, 420, 540, Qt::darkGreen));
    QVERIFY(WritePhoto(small, 120, 160, Qt::darkRed));
    WindowHarness h;
    h.dialogs.indexAnswers << [&](IndexDialogState &s) {
        IndexDialog d(h.dialogs);
        s.pictures = QStringList{large, small};
        d.setState(s);
        DialogChoice c;
        c.size = size;
        Choose(d, c);
        s = d.state();
        return IndexDialogState::SavePdf;
    };
    h.dialogs.files << dir.filePath(QStringLiteral("prints.pdf"));
    h.window->indexSheetsAction->trigger();
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("prints.pdf"))));
    const QStringList information = h.dialogs.log.filter(QStringLiteral("information: "));
    if (!told) {
        QCOMPARE(information, QStringList());
        return;
    }
    QCOMPARE(information.size(), 1);
    QVERIFY2(information.first().contains(QStringLiteral("\n") + small + QStringLiteral(": 87 ppi")), qPrintable(information.first()));
    QVERIFY(!information.first().contains(large));
}

QTEST_MAIN(TestIndexDialog)
#include "tst_indexdialog.moc"
