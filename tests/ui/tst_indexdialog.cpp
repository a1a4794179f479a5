// The index sheet dialog and command: the list of pictures, its counts and buttons, saving
// the sheets as a PDF with their layout files, printing a range of sheets, cancelling.
#include "files/systempath.h"
#include "index/indexcommands.h"
#include "index/indexdialog.h"
#include "index/indexpictures.h"
#include "index/indexsheets.h"
#include "interaction/statusnote.h"
#include "settings/usersettings.h"

#include "metadatafixtures.h"
#include "pdfraster.h"
#include "photofixtures.h"
#include "windowharness.h"

#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDir>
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
    for (const index_property &slot : h.model().Slots)
        QVERIFY(slot.FileName.isEmpty());

    // The File menu item opens the dialog.
    QAction *item = nullptr;
    for (QAction *a : h.window->menu_file->actions()) {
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
    h.window->menu_file_index->trigger();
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

QTEST_MAIN(TestIndexDialog)
#include "tst_indexdialog.moc"
