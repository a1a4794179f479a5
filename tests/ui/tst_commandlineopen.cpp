// "milfolio LAYOUT": the layout opened with its contents into the window as the menu command
// opens it on Yes, names that are no file, and the help command's manual once installed.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "fixedworkarea.h"
#include "layoutfile/cp932codec.h"
#include "layoutfile/layoutcommands.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "settings/documentopener.h"
#include "settings/helpcommands.h"

#include "windowharness.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace milfolio;

namespace {

// Slots keep this path verbatim as FileName, so the tests compare against the constant itself.
const QString kLandscape = QStringLiteral(MILFOLIO_FIXTURES "/landscape600x400.jpg");

// Encodes to CP932 because the layouts hold Japanese keys and text. False means a character could
// not be encoded, the file did not open or the write fell short. The local QFile closes on return,
// so the bytes are out of its buffer before a caller opens the path.
bool WriteFile(const QString &path, const QString &text)
{
    QByteArray bytes;
    QFile f(path);
    return Cp932Codec::encode(text, bytes) && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Fills slot 5 and two comments beforehand, so a test can tell a cleared page from one left alone.
struct Harness : WindowHarness {
    Harness()
    {
        // Something on the page before the layout comes.
        model().loadPictureIntoSlot(kLandscape, 5);
        // The layout in the first test defines comment 0 but not comment 1. Entry 0 therefore
        // shows the replacement and entry 1 shows the clearing. Width and height start at 0 and
        // are left to the redraw.
        model().Comments[0] = Comment{AnchorTop | AnchorLeft, 100, 200, 0, 0, QStringLiteral("前")};
        model().Comments[1] = Comment{AnchorTop | AnchorLeft, 100, 300, 0, 0, QStringLiteral("後")};
        window->redrawPage();
    }
    void open(const QString &path) { window->layoutCommands()->openLayoutWithContents(path); }
};

// Stands in for the real opener and keeps the paths it is given, so the help test starts no
// outside program.
class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    void open(const QString &path) override { opened << path; }
};

} // namespace

class TestCommandLineOpen : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The expected messages and the status line are Japanese, so the
    // translation has to be in place before a window is built.
    void initTestCase() { QVERIFY(InstallJapanese(*QCoreApplication::instance())); }

    void opensTheLayoutWithItsContentsWithoutAsking()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        // Slot 0 names a real picture and slot 2 one that does not exist, so a single open covers
        // both outcomes. "-mfcrlf-" is the file's spelling of a line break and comes back as CR
        // LF. The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the
        // temporary path is not taken for a placeholder.
        QVERIFY(WriteFile(layout, QStringLiteral("[レイアウト]\nfile=%1\n[view]\ns_24=1\nkara=1\ntitl=1\n"
                                                 "[index0]\nname=%2\ntitl=海\n[index2]\nname=/nowhere/gone.jpg\ntitl=x\n"
                                                 "[cmnt0]\nanchor=3\nleft=90\ntop=90\ntext=一-mfcrlf-二\n")
                                      .arg(layout, kLandscape)));
        Harness h;
        h.open(layout);
        // No contents question; the missing picture reported once, as the menu command does.
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("confirm: ファイル gone.jpg が見つかりません。")});
        QCOMPARE(h.model().Slots[0].FileName, kLandscape);
        QCOMPARE(h.model().Slots[0].Title, QStringLiteral("海"));
        // A picture that was not found leaves its slot empty; the name from the file is not kept.
        QVERIFY(h.model().Slots[2].FileName.isEmpty());
        // The page was cleared first, as on Yes: the earlier picture and comments are gone.
        QVERIFY(h.model().Slots[5].FileName.isEmpty());
        QCOMPARE(h.model().Comments[0].Text, QStringLiteral("一\r\n二"));
        QVERIFY(h.model().Comments[1].Text.isEmpty());
        // The status line shows the bare file name, while both proposals carry the full path.
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("レイアウトファイル：page.ini"));
        QCOMPARE(h.window->layoutCommands()->openProposal(), layout);
        QCOMPARE(h.window->layoutCommands()->saveProposal(), layout);
    }

    void aRelativeNameFindsMovedPictures()
    {
        // Saved elsewhere with its picture in "pics" below it; now in a temporary folder and
        // named relative to the current folder, as typed in a terminal.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pics")));
        QVERIFY(QFile::copy(kLandscape, dir.filePath(QStringLiteral("pics/a.jpg"))));
        // "file=" records where the layout was saved. The picture lay at pics/a.jpg relative to
        // that folder, and the same relative path below the new folder leads to the copy.
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("page.ini")),
                          QStringLiteral("[レイアウト]\nfile=/old/place/page.ini\n[index0]\nname=/old/place/pics/a.jpg\n")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        Harness h;
        h.open(QStringLiteral("page.ini"));
        // Put back before the checks, because a failing check returns at once and would leave the
        // process inside a folder that is about to be removed.
        QDir::setCurrent(before);
        QVERIFY(h.dialogs.log.isEmpty());
        QCOMPARE(h.model().Slots[0].FileName, QDir(dir.path()).filePath(QStringLiteral("pics/a.jpg")));
        // The proposal is absolute although a bare name was given, so it stays valid after the
        // current folder changes.
        QCOMPARE(h.window->layoutCommands()->openProposal(), QDir(dir.path()).filePath(QStringLiteral("page.ini")));
    }

    // "none.ini" is never created and "folder" is, so the second row shows that existing is not
    // enough: the name must be a file.
    void aNameThatIsNoFileIsReportedAndNothingOpens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "none.ini";
        QTest::newRow("a folder") << "folder";
    }
    void aNameThatIsNoFileIsReportedAndNothingOpens()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString path = dir.filePath(name);
        Harness h;
        // Taken before the open, so the test asks for "unchanged" without depending on what a
        // fresh window shows.
        const QString status = h.window->statusLine()->text();
        const QString proposal = h.window->layoutCommands()->openProposal();
        h.open(path);
        // This message carries the whole path as given, unlike the one for a missing picture,
        // which shows the file name alone.
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("confirm: ファイル ") + path + QStringLiteral(" が見つかりません。")});
        // The usual page: what was there stays, nothing is proposed anew.
        QCOMPARE(h.model().Slots[5].FileName, kLandscape);
        QCOMPARE(h.model().Comments[0].Text, QStringLiteral("前"));
        QCOMPARE(h.window->statusLine()->text(), status);
        QCOMPARE(h.window->layoutCommands()->openProposal(), proposal);
    }

    // "opened" is relative to the temporary folder; an empty one means that no manual is found and
    // the message appears instead.
    void helpFindsTheManualBesideTheProgramOrInstalled_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("opened");
        QTest::newRow("beside the program (build tree)") << true << false << "bin/readme.txt";
        QTest::newRow("in the documentation folder") << false << true << "share/doc/milfolio/readme.txt";
        QTest::newRow("both: the one beside wins") << true << true << "bin/readme.txt";
        QTest::newRow("neither") << false << false << "";
    }
    void helpFindsTheManualBesideTheProgramOrInstalled()
    {
        QFETCH(bool, beside);
        QFETCH(bool, installed);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        // Both folders exist in every row, so the presence of readme.txt alone decides the result.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("share/doc/milfolio")));
        if (beside)
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("bin/readme.txt")), QStringLiteral("x")));
        if (installed)
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("share/doc/milfolio/readme.txt")), QStringLiteral("x")));
        Harness h;
        RecordingOpener opener;
        // As installed: the program in bin, the manual in share/doc/milfolio beside it.
        h.window->helpCommands().setOpener(opener);
        // No such program file is created; the path just gives the search its starting point. From
        // bin/milfolio the places are bin itself and share/doc/milfolio next to bin.
        h.window->helpCommands().setProgramFile(dir.filePath(QStringLiteral("bin/milfolio")));
        h.window->helpAction->trigger();
        if (opened.isEmpty()) {
            QVERIFY(opener.opened.isEmpty());
            QCOMPARE(h.dialogs.log,
                     QStringList{QStringLiteral("information: マニュアルはありません。あしからず。\r\n\r\nm(_ _)m")});
        } else {
            // Comparing the whole list also proves that the manual was opened once, and by a path
            // without "..".
            QCOMPARE(opener.opened, QStringList{dir.filePath(opened)});
            QVERIFY(h.dialogs.log.isEmpty());
        }
    }
};

QTEST_MAIN(TestCommandLineOpen)
#include "tst_commandlineopen.moc"
