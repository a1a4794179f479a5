// What the program remembers between runs: where a dialog starts the first time, the folders
// the dialogs last used, the recent layouts, and settings files that cannot be used.
#include "settings/usersettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

using Folder = UserSettings::Folder;

// True only if the file opened and took every byte. WriteOnly empties an existing file first, so a
// test can replace settings written earlier, and the QFile closes on return, so the bytes are on
// disk before a UserSettings reads them.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives `count` paths numbered upwards from `first`: Paths("/t", 3, 8) is /t/page3.ini to
// /t/page10.ini. An empty folder gives /page1.ini and so on, directly under the root.
QStringList Paths(const QString &folder, int first, int count)
{
    QStringList paths;
    for (int i = first; i < first + count; ++i)
        paths << folder + QStringLiteral("/page%1.ini").arg(i);
    return paths;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the rows for
// the test of the same name. The settings files all lie in a temporary folder of the test's own,
// so tests don't depend on each other or touch the user's settings. A failed QVERIFY or QCOMPARE
// returns from the slot at once, which is why shared process state is put back before the checks.
class TestUserSettings : public QObject {
    Q_OBJECT
private slots:
    void startFolderIsPicturesElseHome_data()
    {
        QTest::addColumn<QString>("pictures"); // relative to the temporary home; "" for none
        QTest::addColumn<QString>("expected");
        // %H stands for the temporary home, whose path isn't known until the test runs. The
        // expected folders end in a slash.
        QTest::newRow("Pictures exists") << "Pictures" << "%H/Pictures/";
        // No row creates Bilder; the test makes only Pictures and picture-file, so this path
        // points at nothing.
        QTest::newRow("Pictures missing") << "Bilder" << "%H/";
        QTest::newRow("no Pictures folder known") << "" << "%H/";
        QTest::newRow("Pictures is a file") << "picture-file" << "%H/";
    }
    void startFolderIsPicturesElseHome()
    {
        QFETCH(QString, pictures);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
        QVERIFY(WriteFile(home.filePath(QStringLiteral("picture-file")), "x"));
        expected.replace(QStringLiteral("%H"), home.path());
        // An empty cell becomes a null string instead of going through filePath, which would
        // return the home folder itself, a folder that exists, and the row would no longer cover
        // an unknown Pictures folder.
        QCOMPARE(UserSettings::startFolder(pictures.isEmpty() ? QString() : home.filePath(pictures), home.path()),
                 expected);
    }

    // The same choice made from the user's environment, as the program makes it.
    void startFolderFollowsTheUsersFolders()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        // Set along with HOME because an inherited XDG_CONFIG_HOME takes precedence over
        // ~/.config, both for the settings path and for the user-dirs file in which Qt looks up
        // the Pictures folder.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        // Asked before and after Pictures is made, so an answer remembered from the first call
        // would fail the second comparison.
        const QString without = UserSettings::startFolder();
        QDir(home.path()).mkdir(QStringLiteral("Pictures"));
        const QString with = UserSettings::startFolder();
        const QString settingsFile = UserSettings::standardFilePath();
        // Restored before the comparisons: a failing one would leave the slot with HOME pointing
        // at a deleted folder, and later tests call startFolder() too.
        qputenv("HOME", oldHome);
        // qgetenv gives a null array for a variable that isn't set and an empty one for a variable
        // set to nothing, so an unset variable is unset again and not left empty.
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);

        QCOMPARE(without, home.path() + QLatin1Char('/'));
        QCOMPARE(with, home.path() + QStringLiteral("/Pictures/"));
        QCOMPARE(settingsFile, home.path() + QStringLiteral("/.config/milfolio/milfolio.conf"));
    }

    void keptAcrossRuns()
    {
        QTemporaryDir dir;
        // Neither config nor config/milfolio exists yet, so the first write has to create both.
        const QString file = dir.filePath(QStringLiteral("config/milfolio/milfolio.conf"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("photos")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("写真 & layouts")));
        const QString photos = dir.filePath(QStringLiteral("photos"));
        const QString layouts = dir.filePath(QStringLiteral("写真 & layouts"));
        {
            // The braces end the first run: `first` is destroyed before `second` reads the file,
            // so the values can come only from disk.
            UserSettings first(file);
            QCOMPARE(first.recentLayouts(), QStringList());
            QCOMPARE(first.folder(Folder::Pictures), QString());
            // Takes the path of a file and keeps the folder it is in, here photos without a
            // trailing slash. a.jpg is never created, so the file needn't exist.
            first.setFolderOfFile(Folder::Pictures, photos + QStringLiteral("/a.jpg"));
            first.setFolder(Folder::LayoutOpen, layouts);
            // An unquoted comma in an INI value makes QSettings read a list instead of a string,
            // so this path comes back whole only if it is written and read with the proper
            // quoting.
            first.addRecentLayout(layouts + QStringLiteral("/a,b.ini"));
            first.addRecentLayout(layouts + QStringLiteral("/@c.ini"));
        }
        QVERIFY(QFile::exists(file)); // the folder was made for it
        const UserSettings second(file);
        QCOMPARE(second.folder(Folder::Pictures), photos);
        QCOMPARE(second.folder(Folder::LayoutOpen), layouts);
        QCOMPARE(second.folder(Folder::LayoutSave), QString());
        // folder() returns the stored path as it is; dialogFolder() adds the slash and, for a
        // folder never set, falls back to startFolder().
        QCOMPARE(second.dialogFolder(Folder::Pictures), photos + QLatin1Char('/'));
        QCOMPARE(second.dialogFolder(Folder::LayoutSave), UserSettings::startFolder());
        QCOMPARE(second.recentLayouts(),
                 (QStringList{layouts + QStringLiteral("/@c.ini"), layouts + QStringLiteral("/a,b.ini")}));
    }

    void recentLayoutsKeepTheLastEight()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        UserSettings settings(file);
        for (const QString &path : Paths(dir.path(), 1, 10))
            settings.addRecentLayout(path);
        // Ten additions with room for eight drop pages 1 and 2. The newest comes first, so the
        // list runs from page10 down to page3.
        QStringList expected = Paths(dir.path(), 3, 8);
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(settings.recentLayouts(), expected);

        // Again: to the front, not twice; a relative name counts as the same file.
        settings.addRecentLayout(dir.path() + QStringLiteral("/page5.ini"));
        QCOMPARE(settings.recentLayouts().first(), dir.path() + QStringLiteral("/page5.ini"));
        QCOMPARE(settings.recentLayouts().count(dir.path() + QStringLiteral("/page5.ini")), 1);
        QCOMPARE(settings.recentLayouts().size(), 8);
        const QString current = QDir::currentPath();
        // A relative name is resolved against the process's current folder, so that is moved to
        // the temporary one for this single call and moved back before anything is compared.
        QVERIFY(QDir::setCurrent(dir.path()));
        settings.addRecentLayout(QStringLiteral("./page9.ini"));
        QDir::setCurrent(current);
        QCOMPARE(settings.recentLayouts().first(), dir.path() + QStringLiteral("/page9.ini"));
        QCOMPARE(settings.recentLayouts().count(dir.path() + QStringLiteral("/page9.ini")), 1);

        settings.removeRecentLayout(dir.path() + QStringLiteral("/page5.ini"));
        QVERIFY(!settings.recentLayouts().contains(dir.path() + QStringLiteral("/page5.ini")));
        // A new object reads the same file while `settings` is still alive, so the removal must
        // already have been written and not be waiting for the destructor.
        QCOMPARE(UserSettings(file).recentLayouts(), settings.recentLayouts());
    }

    // Two copies of the program at once: what one adds, the other keeps.
    void twoRunsAtOnceKeepBothAdditions()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        UserSettings a(file);
        // Both objects exist before either writes, so each starts with an empty list. After a
        // adds, the file holds a.ini; b must merge that in to give b.ini, a.ini; and a's later
        // folder change must not write back its older list of a.ini alone.
        UserSettings b(file);
        a.addRecentLayout(QStringLiteral("/x/a.ini"));
        b.addRecentLayout(QStringLiteral("/x/b.ini"));
        a.setFolder(Folder::LayoutSave, QStringLiteral("/x"));
        QCOMPARE(UserSettings(file).recentLayouts(), (QStringList{"/x/b.ini", "/x/a.ini"}));
        QCOMPARE(UserSettings(file).folder(Folder::LayoutSave), QStringLiteral("/x"));
    }

    void aRemovedFolderIsNoLongerProposed()
    {
        QTemporaryDir dir;
        UserSettings settings(dir.filePath(QStringLiteral("milfolio.conf")));
        const QString gone = dir.filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkdir(gone));
        settings.setFolder(Folder::LayoutOpen, gone);
        // Checked first while the folder exists, so the fallback below can be put down to its
        // removal. The same object is asked both times, which means existence is tested at each
        // call.
        QCOMPARE(settings.dialogFolder(Folder::LayoutOpen), gone + QLatin1Char('/'));
        QVERIFY(QDir().rmdir(gone));
        QCOMPARE(settings.dialogFolder(Folder::LayoutOpen), UserSettings::startFolder());
    }

    // Files that cannot be used: the defaults, no failure, and the values still work for the run.
    // Each measured printer keeps its own correction, exactly, across runs; no correction
    // forgets the printer, and the other settings stay as they were.
    void printCorrectionsKeptPerPrinter()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        // The fields are scaleX, scaleY, offsetXMm and offsetYMm. 150 / 151.5 is 0.990099
        // recurring, so writing it with too few digits would change it.
        const PrintCorrection office{150 / 151.5, 1.0, -0.495, 0.25};
        const PrintCorrection home{0.998, 1.003, 1.2, -0.7};
        // A slash separates groups in a QSettings key, and brackets and equals signs have a
        // meaning in INI files, so the name is a hard case for storage.
        const QString officeName = QStringLiteral("Office/Canon [2F] = main");
        {
            UserSettings first(file);
            first.addRecentLayout(QStringLiteral("/page.ini"));
            first.setPrintCorrection(officeName, office);
            first.setPrintCorrection(QStringLiteral("家のプリンタ"), home);
            first.setPrintCorrection(QString(), home); // no printer, nothing kept
        }
        {
            UserSettings second(file);
            QCOMPARE(second.printCorrection(officeName), office);
            QCOMPARE(second.printCorrection(QStringLiteral("家のプリンタ")), home);
            // "Office" is the part of the stored name before the slash; a name must match whole to
            // find a correction.
            QVERIFY(second.printCorrection(QStringLiteral("Office")).isIdentity());
            QVERIFY(second.printCorrection(QString()).isIdentity());
            second.setPrintCorrection(officeName, PrintCorrection());
        }
        const UserSettings third(file);
        QVERIFY(third.printCorrection(officeName).isIdentity());
        QCOMPARE(third.printCorrection(QStringLiteral("家のプリンタ")), home);
        QCOMPARE(third.recentLayouts(), QStringList{QStringLiteral("/page.ini")});
    }

    // The printer last printed on is kept across runs beside everything else; a print to a
    // file (no name) keeps the one before, and a value of another kind reads as none.
    void lastPrinterKeptAcrossRuns()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        {
            UserSettings first(file);
            QCOMPARE(first.lastPrinter(), QString());
            first.setFolder(Folder::Pictures, dir.path());
            first.setLastPrinter(QStringLiteral("Office/Canon [2F] = main"));
            first.setLastPrinter(QString());
        }
        UserSettings second(file);
        QCOMPARE(second.lastPrinter(), QStringLiteral("Office/Canon [2F] = main"));
        QCOMPARE(second.folder(Folder::Pictures), dir.path());
        second.setLastPrinter(QStringLiteral("家のプリンタ"));
        QCOMPARE(UserSettings(file).lastPrinter(), QStringLiteral("家のプリンタ"));

        // The doubled backslashes put the escapes into the file as text for QSettings to decode;
        // real zero bytes would end the C string early. The write replaces the whole file, so the
        // name stored before can't be what is read.
        QVERIFY(WriteFile(file, "[dialogs]\nlastPrinter=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"));
        QCOMPARE(UserSettings(file).lastPrinter(), QString());
    }

    // However many printers were measured, writing the settings keeps every one of them: the
    // group is written again whole, so an entry not read would be lost. A count far beyond the
    // entries the file holds reads the entries there are.
    void everyPrinterKeptWhenTheSettingsAreWritten_data()
    {
        QTest::addColumn<int>("printers");
        QTest::addColumn<QByteArray>("claimed"); // the group's size as the file states it
        QTest::newRow("one printer") << 1 << QByteArray("1");
        QTest::newRow("65 printers") << 65 << QByteArray("65");
        QTest::newRow("300 printers") << 300 << QByteArray("300");
        QTest::newRow("a count far beyond the entries") << 70 << QByteArray("2000000000");
    }
    void everyPrinterKeptWhenTheSettingsAreWritten()
    {
        QFETCH(int, printers);
        QFETCH(QByteArray, claimed);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        const auto name = [](int i) { return QStringLiteral("Printer %1").arg(i); };
        // Each printer gets values of its own, so mixed-up entries show: number 300 has a scale of
        // 1.03 and an offset of 3 mm. Number 0, used for "New", still differs from no correction
        // by its 0.999 and -0.5, so storing it doesn't forget the printer.
        const auto correction = [](int i) { return PrintCorrection{1.0 + i / 10000.0, 0.999, i / 100.0, -0.5}; };
        QByteArray text = "[printCorrections]\nsize=" + claimed + "\n";
        for (int i = 1; i <= printers; ++i) {
            const PrintCorrection c = correction(i);
            // This is the QSettings array layout, with entries numbered from 1. The first arg()
            // fills all five %1 at once, and 17 significant digits are enough to restore any
            // double exactly.
            text += QStringLiteral("%1\\printer=%2\n%1\\scaleAcross=%3\n%1\\scaleDown=%4\n"
                                   "%1\\offsetAcrossMm=%5\n%1\\offsetDownMm=%6\n")
                        .arg(i)
                        .arg(name(i))
                        .arg(c.scaleX, 0, 'g', 17)
                        .arg(c.scaleY, 0, 'g', 17)
                        .arg(c.offsetXMm, 0, 'g', 17)
                        .arg(c.offsetYMm, 0, 'g', 17)
                        .toUtf8();
        }
        QVERIFY(WriteFile(file, text));
        {
            UserSettings settings(file);
            // The last entry is looked up first: it is the one lost if reading stops early.
            QCOMPARE(settings.printCorrection(name(printers)), correction(printers));
            // Any change writes the file; then another printer is measured.
            settings.setFolder(Folder::Pictures, dir.path());
            settings.setPrintCorrection(QStringLiteral("New"), correction(0));
        }
        const UserSettings again(file);
        for (int i = 1; i <= printers; ++i)
            QCOMPARE(again.printCorrection(name(i)), correction(i));
        QCOMPARE(again.printCorrection(QStringLiteral("New")), correction(0));
        QCOMPARE(again.folder(Folder::Pictures), dir.path());
    }

    // A correction no measurement can give (edited by hand, damaged) is not used: it would
    // shrink or move every print.
    void implausibleCorrectionsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("used");
        // Shows that the layout built by the test is accepted, so the rows below are turned down
        // for their values and not for their form.
        QTest::newRow("sound") << QByteArray("scaleAcross=0.99\nscaleDown=1.01\noffsetAcrossMm=-1\noffsetDownMm=2\n") << true;
        QTest::newRow("half size") << QByteArray("scaleAcross=0.5\nscaleDown=1\noffsetAcrossMm=0\noffsetDownMm=0\n") << false;
        QTest::newRow("a metre off") << QByteArray("scaleAcross=1\nscaleDown=1\noffsetAcrossMm=1000\noffsetDownMm=0\n") << false;
        QTest::newRow("not numbers") << QByteArray("scaleAcross=big\nscaleDown=1\noffsetAcrossMm=0\noffsetDownMm=0\n") << false;
        QTest::newRow("infinite") << QByteArray("scaleAcross=inf\nscaleDown=1\noffsetAcrossMm=0\noffsetDownMm=0\n") << false;
        QTest::newRow("a value missing") << QByteArray("scaleAcross=1\nscaleDown=1\noffsetAcrossMm=0\n") << false;
    }
    void implausibleCorrectionsAreIgnored()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, used);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        QByteArray text = "[printCorrections]\nsize=1\n1\\printer=P\n";
        // The rows leave out the entry number; "1\" is put before each line here. Splitting after
        // the final newline leaves an empty piece, which is skipped.
        for (const QByteArray &line : entry.split('\n'))
            if (!line.isEmpty())
                text += "1\\" + line + "\n";
        QVERIFY(WriteFile(file, text));
        const UserSettings settings(file);
        QCOMPARE(!settings.printCorrection(QStringLiteral("P")).isIdentity(), used);
    }

    void unusableFilesGiveTheDefaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("writable"); // whether a later change reaches the file
        QTest::addColumn<QStringList>("recent"); // the recent layouts read
        QTest::newRow("binary garbage") << "garbage" << true << QStringList();
        // Of the four paths in this file one is relative, two are the same and one is empty, which
        // leaves a single /ok.ini.
        QTest::newRow("values of the wrong kind") << "wrong" << true << QStringList{"/ok.ini"};
        QTest::newRow("a folder in the file's place") << "folder" << false << QStringList();
        QTest::newRow("a file in the folder's place") << "blocked" << false << QStringList();
        QTest::newRow("empty file") << "empty" << true << QStringList();
        // Written by hand or by another program: the first eight, as the menu shows them.
        QTest::newRow("twelve recent layouts") << "twelve" << true << Paths(QStringLiteral(""), 1, 8);
    }
    void unusableFilesGiveTheDefaults()
    {
        QFETCH(QString, kind);
        QFETCH(bool, writable);
        QFETCH(QStringList, recent);
        QTemporaryDir dir;
        QString file = dir.filePath(QStringLiteral("milfolio.conf"));
        if (kind == QLatin1String("garbage")) {
            QByteArray bytes;
            // The same bytes on every run: 13, 252 and so on. As 7919 is odd, every 256 steps give
            // each byte value once, zeros and line breaks included.
            for (int i = 0; i < 4096; ++i)
                bytes.append(char((i * 7919 + 13) % 256));
            QVERIFY(WriteFile(file, "[dialogs\n\x01\xff=\x80\n" + bytes));
        } else if (kind == QLatin1String("wrong")) {
            // Each folder is unusable in its own way: a relative path, a value that isn't text,
            // and a comma list that QSettings reads as several strings. The array's size is far
            // beyond its four entries.
            QVERIFY(WriteFile(file, "[dialogs]\npictureFolder=relative/folder\nlayoutOpenFolder=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"
                                    "layoutSaveFolder=/a, /b\n"
                                    "[recentLayouts]\nsize=2000000000\n1\\path=not/absolute.ini\n2\\path=/ok.ini\n"
                                    "3\\path=/ok.ini\n4\\path=\n"));
        } else if (kind == QLatin1String("twelve")) {
            QByteArray list = "[recentLayouts]\nsize=12\n";
            for (int i = 1; i <= 12; ++i)
                list += QStringLiteral("%1\\path=/page%1.ini\n").arg(i).toUtf8();
            QVERIFY(WriteFile(file, list));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(file));
        } else if (kind == QLatin1String("blocked")) {
            // A plain file takes the name of the parent folder, so that folder can't be made and
            // the settings file can't be written.
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("milfolio")), "in the way"));
            file = dir.filePath(QStringLiteral("milfolio/milfolio.conf"));
        } else {
            QVERIFY(WriteFile(file, ""));
        }

        UserSettings settings(file);
        QCOMPARE(settings.folder(Folder::Pictures), QString());
        QCOMPARE(settings.folder(Folder::LayoutOpen), QString());
        QCOMPARE(settings.folder(Folder::LayoutSave), QString());
        QCOMPARE(settings.recentLayouts(), recent);
        QCOMPARE(settings.dialogFolder(Folder::Pictures), UserSettings::startFolder());

        // Changes must be accepted after a bad read. In the writable rows they also have to
        // replace the bad content with a file that a new object can read.
        settings.addRecentLayout(QStringLiteral("/new.ini"));
        settings.setFolder(Folder::Pictures, dir.path());
        if (writable) {
            const UserSettings again(file);
            QCOMPARE(again.recentLayouts().first(), QStringLiteral("/new.ini"));
            QCOMPARE(again.folder(Folder::Pictures), dir.path());
        } else {
            // Kept for this run: a later change reads the file again and finds nothing there.
            QCOMPARE(UserSettings(file).recentLayouts(), QStringList());
        }
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
