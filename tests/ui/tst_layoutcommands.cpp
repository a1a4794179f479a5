// The File menu's layout commands: saving with and without contents, choosing the file,
// opening in its three ways, pictures that are missing or damaged, refused writes.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "fixedworkarea.h"
#include "layoutfile/inifile.h"
#include "layoutfile/layoutcommands.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "settings/usersettings.h"

#include "fixtures.h"
#include "windowharness.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace milfolio;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a missing file
// shows up later as a failed comparison and not here.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// False means the file could not be opened or took fewer bytes than given. An existing file is
// truncated, and a missing folder is not created, so callers make the folder first and wrap the
// call in QVERIFY.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// QFile::copy refuses to replace an existing target, so the target name has to be new in the
// temporary folder.
bool CopyFile(const QString &from, const QString &to)
{
    return QFile::copy(from, to);
}

// The commands run through their menu actions, as a user starts them. They take their dialog
// answers from the queues in dialogs, so files and answers have to be queued before save() or
// open() is called.
struct Harness : WindowHarness {
    void save() { window->saveLayoutAction->trigger(); }
    void open() { window->openLayoutAction->trigger(); }
    // Writes straight into the model, without a redraw or an undo step. The left edge depends on
    // the number: comment 0 stands at 100, comment 1 at 110, comment 4 at 140.
    void comment(int n, const QString &text)
    {
        model().Comments[n] = Comment{AnchorTop | AnchorLeft, 100 + 10 * n, 200, 0, 0, text};
    }
};

// Parses the bytes found on disk, not anything the window remembers. Because a missing file
// arrives here as empty bytes, tests pass "?" or 0 as the default to tell an absent key from one
// stored empty.
IniFile ReadIni(const QString &path)
{
    return IniFile::fromBytes(ReadFile(path));
}

} // namespace

// Each test builds its own window, queues the dialog replies, triggers a command and then compares
// three things: the dialog log in its order, the model, and the file on disk. Paths lie in a
// QTemporaryDir that is removed when the test returns, so tests leave nothing for each other.
class TestLayoutCommands : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The expected messages, captions and placeholder texts below
    // are Japanese, so the translation has to be installed before a window is built.
    void initTestCase() { QVERIFY(InstallJapanese(*QCoreApplication::instance())); }

    void saveBareWhenNothingToCarry()
    {
        Harness h;
        QTemporaryDir dir;
        // No extension here, so the save has to append one; the contents test uses page.txt to
        // show that an extension already given is kept.
        const QString path = dir.filePath(QStringLiteral("page"));
        h.dialogs.files << path;
        h.save();
        // No question; ".ini" appended; the dialog started from the user's Pictures or home folder.
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("savelayout: ") + UserSettings::startFolder()});
        QCOMPARE(h.dialogs.fileDialogFilters, QStringList{QStringLiteral("設定ファイル(*.ini)")});
        const IniFile ini = ReadIni(path + ".ini");
        // The default is "?", so an empty result proves that the key was written with an empty
        // value. A key left out would give "?".
        QCOMPARE(ini.readString(QStringLiteral("レイアウト"), QStringLiteral("file"), QStringLiteral("?")), QString());
        QCOMPARE(ini.readInteger(QStringLiteral("画面"), QStringLiteral("width"), 0), h.model().pageWidth());
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("レイアウトファイル：page.ini"));
        // A successful save also sets what the open dialog proposes next, with the appended
        // extension included.
        QCOMPARE(h.window->layoutCommands()->openProposal(), path + ".ini");
    }

    void saveContentsQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes: contents") << true;
        QTest::newRow("No: placeholders") << false;
    }
    void saveContentsQuestion()
    {
        QFETCH(bool, answer);
        Harness h;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("page.txt"));
        // Slot 5 is written as section index5, counting from 0. Slot 4 stays empty and serves as
        // the control: its name is stored empty whichever answer is given.
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 5).status, LoadOutcome::Loaded);
        h.comment(0, QStringLiteral("一\r\n二"));
        h.comment(1, QStringLiteral("b"));
        h.comment(2, QStringLiteral("c"));
        // One answer is enough, because page.txt does not exist yet and no overwrite question
        // follows.
        h.dialogs.answers << answer;
        h.dialogs.files << path;
        h.save();
        // The contents question comes before the file dialog, so it is the first entry in the log.
        QCOMPARE(h.dialogs.log.first(), QStringLiteral("yesno: レイアウトファイルに画像ファイル名やコメントも保存しますか？"));
        const IniFile ini = ReadIni(path); // page.txt keeps its extension
        const auto text = [&](int n) {
            return ini.readString(QStringLiteral("cmnt%1").arg(n), QStringLiteral("text"), QStringLiteral("?"));
        };
        QCOMPARE(ini.readString(QStringLiteral("レイアウト"), QStringLiteral("file"), QString()), answer ? path : QString());
        QCOMPARE(ini.readString(QStringLiteral("index5"), QStringLiteral("name"), QStringLiteral("?")),
                 answer ? Fixture("landscape600x400.jpg") : QString());
        QCOMPARE(ini.readString(QStringLiteral("index5"), QStringLiteral("titl"), QStringLiteral("?")),
                 answer ? QStringLiteral("landscape600x400.jpg") : QString());
        QCOMPARE(ini.readString(QStringLiteral("index4"), QStringLiteral("name"), QStringLiteral("?")), QString());
        // A line break inside a comment would end the ini line, so CR LF is stored as the mark
        // -mfcrlf-. With No, a comment that has text is replaced by a placeholder counted from 1,
        // so comment 0 becomes コメント1 and comment 2 becomes コメント3.
        QCOMPARE(text(0), answer ? QStringLiteral("一-mfcrlf-二") : QStringLiteral("コメント1"));
        QCOMPARE(text(2), answer ? QStringLiteral("c") : QStringLiteral("コメント3"));
        // Comment 3 has no text on the page, so it gets no placeholder either: the key is there
        // and empty with both answers.
        QCOMPARE(text(3), QString());
    }

    void overwriteQuestion()
    {
        Harness h;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.ini"));
        QVERIFY(WriteFile(path, "[keep]\r\nx=1\r\n"));
        // The path is queued twice because a refused overwrite returns to the file dialog, which
        // takes a second entry. The second dialog starts from the refused path and no longer from
        // the start folder.
        h.dialogs.files << path << path;
        h.dialogs.answers << false << true; // Cancel: the dialog again; then OK
        h.save();
        const QString question = path + QStringLiteral(" は既に存在します。上書きしますか？");
        QCOMPARE(h.dialogs.log, (QStringList{QStringLiteral("savelayout: ") + UserSettings::startFolder(),
                                             QStringLiteral("okcancel: ") + question,
                                             QStringLiteral("savelayout: ") + path,
                                             QStringLiteral("okcancel: ") + question}));
        const IniFile ini = ReadIni(path);
        // Saving over an existing ini updates its keys and keeps sections it does not know, so
        // [keep] survives next to the new width.
        QCOMPARE(ini.readInteger(QStringLiteral("keep"), QStringLiteral("x"), 0), 1);
        QCOMPARE(ini.readInteger(QStringLiteral("画面"), QStringLiteral("width"), 0), h.model().pageWidth());
    }

    void saveCancelledWritesNothing()
    {
        Harness h;
        h.comment(0, QStringLiteral("a"));
        // This answers the contents question, which is asked because comment 0 has text. The log
        // therefore holds two entries, the question and the cancelled dialog.
        h.dialogs.answers << true;
        h.save(); // no file queued: the dialog is cancelled
        QCOMPARE(h.dialogs.log.size(), 2);
        QCOMPARE(h.window->statusLine()->text(), QString());
    }

    void refusedWrite_data()
    {
        QTest::addColumn<QString>("target");
        // Both targets fail because of the path itself and not because of permissions, so the
        // write is refused even when the tests run as root.
        QTest::newRow("under a regular file") << "plain.txt/layout.ini";
        QTest::newRow("missing folder") << "missing/layout.ini";
    }
    void refusedWrite()
    {
        QFETCH(QString, target);
        Harness h;
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("plain.txt")), "keep me"));
        const QString path = dir.filePath(target);
        h.dialogs.files << path;
        h.save();
        QCOMPARE(h.dialogs.log.last(), QStringLiteral("error: ") + path + QStringLiteral(" に書き込めません"));
        QCOMPARE(ReadFile(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("keep me"));
        QCOMPARE(h.window->statusLine()->text(), QString());
        // The busy cursor has to be taken back on the failing path too; a leftover override cursor
        // would stay for the whole application.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void openThreeWays_data()
    {
        QTest::addColumn<bool>("fileCarriesContents");
        QTest::addColumn<bool>("answer");
        // The first column is also the writer's answer to the contents question, so "bare" gives a
        // file with placeholder texts and no picture names.
        QTest::newRow("contents, Yes") << true << true;
        QTest::newRow("contents, No") << true << false;
        QTest::newRow("bare") << false << false;
    }
    void openThreeWays()
    {
        QFETCH(bool, fileCarriesContents);
        QFETCH(bool, answer);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("five.ini"));
        {
            // The file: a picture in slot 1, five comments, free placement.
            Harness writer;
            QCOMPARE(writer.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 1).status, LoadOutcome::Loaded);
            // Loading sets the title to the file name. It is emptied here so that the reader can
            // show that a stored empty title is not replaced by the name of the loaded picture.
            writer.model().Slots[1].Title = QString();
            writer.model().Options = ViewOptions{false, false, true, false, false, true, false, false};
            // Each frame gets its own position, so a mix-up of slots would show: frame 7 stands at
            // left 10 + 7 = 17. Reader and writer have the same page width, so opening does not
            // rescale these numbers.
            for (int i = 0; i < kSlotCount; ++i)
                writer.model().setFrameGeometry(i, 10 + i, 20 + i, 60, 45);
            for (int n = 0; n < 5; ++n)
                writer.comment(n, QStringLiteral("file%1").arg(n));
            writer.dialogs.answers << fileCarriesContents;
            writer.dialogs.files << layout;
            writer.save();
        }
        Harness h;
        // The page differs from the file on purpose: its picture is in slot 0 and not in slot 1,
        // and it has comment 5, which the file lacks, while comments 2 to 4 are only in the file.
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        h.comment(0, QStringLiteral("page0"));
        h.comment(1, QStringLiteral("page1"));
        h.comment(5, QStringLiteral("page5"));
        h.dialogs.files << layout;
        // For the bare file no question is asked and this answer stays unused.
        h.dialogs.answers << answer;
        h.open();

        const QString question = QStringLiteral("yesno: レイアウトファイルの画像ファイルやコメントも開きますか？");
        // The question depends on the file alone. Options and frame geometry are taken from the
        // layout in all three ways, whatever is answered.
        QCOMPARE(h.dialogs.log.contains(question), fileCarriesContents);
        QCOMPARE(h.model().Options.grid, false);
        QCOMPARE(h.model().Frames[7].Left, 17);
        QCOMPARE(h.model().Frames[7].Width, 60);
        const bool loaded = fileCarriesContents && answer;
        QCOMPARE(h.model().Slots[0].FileName.isEmpty(), loaded);          // cleared first on Yes
        QCOMPARE(h.model().Slots[1].FileName.isEmpty(), !loaded);
        QCOMPARE(h.model().Slots[1].Title, QString());                     // the stored empty title wins
        QCOMPARE(h.model().Comments[0].Text, loaded ? QStringLiteral("file0") : QStringLiteral("page0"));
        QCOMPARE(h.model().Comments[1].Text, loaded ? QStringLiteral("file1") : QStringLiteral("page1"));
        // Without the contents, a comment that already has text on the page keeps it, and an empty
        // one takes the file's text. Comment 2 is empty here, and in both of those ways the result
        // is コメント3: the stored placeholder, or with No the same placeholder in place of "file2".
        QCOMPARE(h.model().Comments[2].Text, loaded ? QStringLiteral("file2") : QStringLiteral("コメント3"));
        QCOMPARE(h.model().Comments[4].Text, loaded ? QStringLiteral("file4") : QStringLiteral("コメント5"));
        // With Yes the page's own comments are cleared first, so comment 5 ends empty although the
        // file has no text for it.
        QCOMPARE(h.model().Comments[5].Text, loaded ? QString() : QStringLiteral("page5"));
        QCOMPARE(h.model().Comments[1].Left, 110);
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("レイアウトファイル：five.ini"));
        QCOMPARE(h.window->layoutCommands()->saveProposal(), layout);
        QVERIFY(!h.window->gridAction->isChecked());
    }

    void openMovedLayoutWithMissingAndDamagedPictures()
    {
        // Saved in old/lay with pictures in old/img, then old is moved; two pictures are gone
        // and one is damaged.
        QTemporaryDir dir;
        const QString oldRoot = dir.filePath(QStringLiteral("old"));
        QVERIFY(QDir().mkpath(oldRoot + "/lay"));
        QVERIFY(QDir().mkpath(oldRoot + "/img"));
        QVERIFY(CopyFile(Fixture("landscape600x400.jpg"), oldRoot + "/img/good.jpg"));
        QVERIFY(CopyFile(Fixture("garbage.jpg"), oldRoot + "/img/bad.jpg"));
        QVERIFY(CopyFile(Fixture("portrait400x600.jpg"), oldRoot + "/img/a.jpg"));
        QVERIFY(CopyFile(Fixture("portrait400x600.jpg"), oldRoot + "/img/c.jpg"));
        {
            Harness writer;
            // The name is set without loading, so the writer stores it like that of a loaded
            // picture. For bad.jpg this is needed, as a damaged picture cannot be loaded into a
            // slot.
            writer.model().Slots[0].FileName = oldRoot + "/img/a.jpg";
            QCOMPARE(writer.model().loadPictureIntoSlot(oldRoot + "/img/good.jpg", 1).status, LoadOutcome::Loaded);
            writer.model().Slots[2].FileName = oldRoot + "/img/bad.jpg";
            writer.model().Slots[3].FileName = oldRoot + "/img/c.jpg";
            writer.comment(0, QStringLiteral("still read"));
            writer.dialogs.answers << true;
            writer.dialogs.files << oldRoot + "/lay/l.ini";
            writer.save();
        }
        // Removed before the folder is renamed, so these two exist neither under the stored path
        // nor under the new one.
        QVERIFY(QFile::remove(oldRoot + "/img/a.jpg"));
        QVERIFY(QFile::remove(oldRoot + "/img/c.jpg"));
        const QString newRoot = dir.filePath(QStringLiteral("new"));
        // Layout and pictures move together. The stored absolute paths no longer exist, but the
        // way from lay to img is unchanged, and good.jpg has to be found by it.
        QVERIFY(QDir().rename(oldRoot, newRoot));

        Harness h;
        h.dialogs.files << newRoot + "/lay/l.ini";
        h.dialogs.answers << true;
        h.open();
        // The damaged picture is there: not "not found" but why it could not be read, in the
        // words a drop of the same file gives.
        Harness direct;
        direct.window->handleDroppedFiles({newRoot + "/img/bad.jpg"});
        QCOMPARE(direct.dialogs.log.size(), 1);
        QVERIFY(direct.dialogs.log.first().startsWith(QStringLiteral("error: ") + newRoot + "/img/bad.jpg"));
        // The missing files are gathered into one message in slot order, and the damaged one
        // follows with its own. The error text is taken from a real drop, so this comparison holds
        // when the loader's wording changes.
        QCOMPARE(h.dialogs.log.mid(h.dialogs.log.size() - 2),
                 (QStringList{QStringLiteral("confirm: ファイル a.jpg , c.jpg が見つかりません。"), direct.dialogs.log.first()}));
        QCOMPARE(h.model().Slots[1].FileName, newRoot + "/img/good.jpg");
        QVERIFY(h.model().Slots[2].FileName.isEmpty());
        QCOMPARE(h.model().Comments[0].Text, QStringLiteral("still read"));
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void openRescalesToThePage()
    {
        // A layout written at 4 px/mm opened on this page: everything by page width / 840.
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("l.ini"));
        QVERIFY(WriteFile(layout, "[\x89\xE6\x96\xCA]\r\nwidth=840\r\n"
                                  "[\x83\x74\x83\x48\x83\x93\x83\x67]\r\nFontsize_at_fontset=12\r\nWidth_at_fontset=840\r\n"
                                  "[index0]\r\nleft=400\r\ntop=400\r\nwidth=160\r\nheight=120\r\n"
                                  "[cmnt0]\r\nanchor=3\r\nleft=400\r\ntop=800\r\ntext=x\r\n"));
        Harness h;
        const int w = h.model().pageWidth();
        // The file has a text for this comment but does not say that it carries contents, so no
        // question comes and the page's own text stays while the position moves.
        h.model().Comments[0].Text = QStringLiteral("keep");
        h.dialogs.files << layout;
        h.open();
        // The ratio is a float, and half is added before the cut to int, exactly as expected of
        // the command. On a page 630 wide it is 0.75: left 400 becomes 300 and top 800 becomes
        // 600.
        const float ratio = static_cast<float>(double(w) / 840);
        QCOMPARE(h.model().Frames[0].Left, static_cast<int>(400 * ratio + 0.5f));
        QCOMPARE(h.model().Comments[0].Top, static_cast<int>(800 * ratio + 0.5f));
        // The font size uses whole numbers and multiplies first: 630 * 12 / 840 = 9. Dividing
        // first would give 0.
        QCOMPARE(h.model().Font.size, w * 12 / 840);
        QCOMPARE(h.model().Comments[0].Text, QStringLiteral("keep"));
    }

    void openNonexistentFileReadsEmpty()
    {
        Harness h;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("typed.ini"));
        h.dialogs.files << path;
        h.open();
        QCOMPARE(h.dialogs.log.size(), 1); // no question
        // An absent option key reads as off, not as the start-up state, in which the 24-picture
        // arrangement is on.
        QCOMPARE(h.model().Options.arrangeTwentyFour, false);
        QCOMPARE(h.model().Font, PageFont());
        QVERIFY(!QFile::exists(path));
        // The save dialog proposes it now.
        h.save();
        QCOMPARE(h.dialogs.log.last(), QStringLiteral("savelayout: ") + path);
    }

    // What the command line refuses to export, the window opens as before: as a layout
    // without keys, with no message.
    void openFileThatIsNoLayout()
    {
        Harness h;
        h.dialogs.files << Fixture("landscape600x400.jpg");
        h.open();
        QCOMPARE(h.dialogs.log.size(), 1);
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("レイアウトファイル：landscape600x400.jpg"));
        QCOMPARE(h.model().Options.arrangeTwentyFour, false);
        QCOMPARE(h.model().Options.showEmptyFrames, false);
        // With the arrangements off nothing places the frames, so the absent geometry keys leave
        // width 0.
        QCOMPARE(h.model().Frames[0].Width, 0);
    }

    // Opening or saving over a name that is no regular file (a FIFO, a link to a device) or a
    // file too big for a layout: a message, and the page and the file stay as they were.
    void openAndSaveRefuseWhatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("message"); // after the path
        const QString cannotOpen = QStringLiteral(" は通常のファイルではないため、レイアウトファイルとして開けません。");
        const QString tooLarge = QStringLiteral(" は大きすぎるため、レイアウトファイルとして開けません（64 MB まで）。");
        const QString cannotSave = QStringLiteral(" に書き込めません。通常のファイルではありません。");
        QTest::newRow("open a FIFO") << "fifo.ini" << false << cannotOpen;
        QTest::newRow("open a link to /dev/zero") << "zero.ini" << false << cannotOpen;
        // One byte over the limit, so this row also pins where the limit lies.
        QTest::newRow("open 64 MB and one byte") << "big.ini" << false << tooLarge;
        QTest::newRow("save over a FIFO") << "fifo.ini" << true << cannotSave;
        QTest::newRow("save over a link to /dev/zero") << "zero.ini" << true << cannotSave;
        QTest::newRow("save over 64 MB and one byte")
            << "big.ini" << true << " に書き込めません。レイアウトファイルとしては大きすぎます（64 MB まで）。";
    }
    void openAndSaveRefuseWhatIsNoRegularFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, save);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Opening a FIFO for reading blocks until a writer comes, and reading /dev/zero never
        // ends. The kind of file has to be checked before either, or the test hangs instead of
        // failing.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.ini"))).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero.ini"))));
        {
            QFile big(dir.filePath(QStringLiteral("big.ini")));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // The content switches the grid on while the page has it off, so a page that took in
            // this file would be noticed. resize() then sets the length without writing 64 MB of
            // data.
            QVERIFY(big.write("[view]\r\ngrid=1\r\n") > 0);
            QVERIFY(big.resize(64LL * 1024 * 1024 + 1));
        }
        const QString path = dir.filePath(name);
        Harness h;
        h.model().Options.grid = false;
        // A known text, so that any change of the status line by the refused command is seen.
        h.window->statusLine()->setText(QStringLiteral("before"));
        h.dialogs.files << path;
        h.dialogs.answers << true; // save: overwrite the file that is there
        if (save)
            h.save();
        else
            h.open();
        QCOMPARE(h.dialogs.log.last(), QStringLiteral("error: ") + path + message);
        QCOMPARE(h.model().Options.grid, false);
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("before"));
        const QFileInfo after(path);
        // QFileInfo follows links and isFile() is true for regular files alone, so the first half
        // covers the FIFO and the device. For big.ini the size shows that nothing was cut or
        // rewritten.
        QVERIFY(!after.isFile() || after.size() == 64LL * 1024 * 1024 + 1);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }
};

// Supplies main() with an application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLayoutCommands)
#include "tst_layoutcommands.moc"
