// The window on a Linux desktop: where its file dialogs open and what they remember between
// runs, the recent layouts submenu, the keyboard shortcuts, and the help viewer's folder.
#include "app/mainwindow.h"
#include "fixedworkarea.h"
#include "layoutfile/layoutcommands.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "settings/documentopener.h"
#include "settings/helpcommands.h"
#include "settings/usersettings.h"

#include "fixtures.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace milfolio;

namespace {

using Folder = UserSettings::Folder;

// A window whose settings live in `settingsFile`, on a work area 1040 pixels high (3 pixels
// per mm) and `areaWidth` wide.
struct Harness {
    ScriptedDialogs dialogs;
    FixedWorkArea area;
    FilePictureLoader loader;
    UserSettings settings;
    std::unique_ptr<MainWindow> window;

    explicit Harness(const QString &settingsFile, int areaWidth = 1280, int areaHeight = 1040)
        : area(QRect(0, 0, areaWidth, areaHeight))
        , settings(settingsFile)
        , window(std::make_unique<MainWindow>(dialogs, area, loader, settings))
    {
    }
    // The file names and tips of the recent layouts submenu as the user sees it.
    QStringList recentItems() const
    {
        QMenu *menu = window->recentMenu;
        emit menu->aboutToShow();
        QStringList items;
        for (QAction *a : menu->actions())
            items << a->text() + QStringLiteral(" | ") + a->toolTip();
        return items;
    }
    QAction *recentItem(int i) const
    {
        emit window->recentMenu->aboutToShow();
        return window->recentMenu->actions().value(i);
    }
};

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    void open(const QString &path) override { opened << path; }
};

} // namespace

class TestDesktopSettings : public QObject {
    Q_OBJECT
private slots:
    // A home of our own, so that the start folder is known and nothing of the user's is read.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")).toUtf8());
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral(".config")));
    }
    void init() { QDir(m_home.filePath(QStringLiteral("Pictures"))).removeRecursively(); }

    // The first use of each dialog: the Pictures folder when there is one, else home.
    void firstUseStartsInPicturesOrHome_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::newRow("with a Pictures folder") << true;
        QTest::newRow("without") << false;
    }
    void firstUseStartsInPicturesOrHome()
    {
        QFETCH(bool, pictures);
        if (pictures)
            QVERIFY(QDir(m_home.path()).mkdir(QStringLiteral("Pictures")));
        const QString start = m_home.path() + (pictures ? QStringLiteral("/Pictures/") : QStringLiteral("/"));
        QTemporaryDir dir;
        Harness h(dir.filePath(QStringLiteral("milfolio.conf")));
        h.window->openPicturesAction->trigger();
        h.window->openLayoutAction->trigger();
        h.window->saveLayoutAction->trigger();
        QCOMPARE(h.dialogs.log, (QStringList{QStringLiteral("information: 画像ファイルの読み込みはドラッグ＆ドロップでも可能です。"),
                                             QStringLiteral("open: ") + start, QStringLiteral("openlayout: ") + start,
                                             QStringLiteral("savelayout: ") + start}));
    }

    // Each dialog opens where it was last used, in this run and in the next; within a run the
    // layout dialogs propose the layout file last opened or saved.
    void dialogsReopenWhereLastUsed()
    {
        QTemporaryDir dir;
        const QString settingsFile = dir.filePath(QStringLiteral("config/milfolio.conf"));
        for (const char *folder : {"pictures", "opened", "saved"})
            QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
        const QString picture = dir.filePath(QStringLiteral("pictures/a.jpg"));
        const QString opened = dir.filePath(QStringLiteral("opened/bare.ini"));
        const QString saved = dir.filePath(QStringLiteral("saved/page.ini"));
        QVERIFY(QFile::copy(Fixture(QStringLiteral("landscape600x400.jpg")), picture));
        QVERIFY(WriteFile(opened, "[画面]\r\nwidth=630\r\n"));
        {
            Harness h(settingsFile);
            h.dialogs.files << picture << opened;
            h.window->openPicturesAction->trigger();
            h.window->openLayoutAction->trigger();
            h.dialogs.answers << true; // a picture on the page: the contents question
            h.dialogs.files << saved;
            h.window->saveLayoutAction->trigger();
            QVERIFY(QFile::exists(saved));
            h.dialogs.log.clear();
            h.window->openPicturesAction->trigger();
            h.window->openLayoutAction->trigger();
            h.window->saveLayoutAction->trigger();
            QCOMPARE(h.dialogs.log, (QStringList{QStringLiteral("open: ") + dir.filePath(QStringLiteral("pictures/")),
                                                 QStringLiteral("openlayout: ") + saved,
                                                 QStringLiteral("yesno: レイアウトファイルに画像ファイル名やコメントも保存しますか？"),
                                                 QStringLiteral("savelayout: ") + saved}));
        }
        Harness next(settingsFile);
        next.window->openPicturesAction->trigger();
        next.window->openLayoutAction->trigger();
        next.window->saveLayoutAction->trigger();
        QCOMPARE(next.dialogs.log.mid(1),
                 (QStringList{QStringLiteral("open: ") + dir.filePath(QStringLiteral("pictures/")),
                              QStringLiteral("openlayout: ") + dir.filePath(QStringLiteral("opened/")),
                              QStringLiteral("savelayout: ") + dir.filePath(QStringLiteral("saved/"))}));
        // The page itself, its options and scale start as always.
        QCOMPARE(next.window->model().Slots[0].FileName, QString());
        QCOMPARE(next.window->model().pixelsPerMm(), 3);
    }

    void recentLayoutsSubmenu()
    {
        QTemporaryDir dir;
        const QString settingsFile = dir.filePath(QStringLiteral("milfolio.conf"));
        Harness h(settingsFile);
        // Above "印刷(&P)", and disabled while there is nothing in it.
        const QList<QAction *> file = h.window->fileMenu->actions();
        QCOMPARE(h.window->recentMenu->title(), QStringLiteral("最近使ったファイル(&R)"));
        QVERIFY(file.indexOf(h.window->recentMenu->menuAction()) > file.indexOf(h.window->saveLayoutAction));
        QVERIFY(file.indexOf(h.window->recentMenu->menuAction()) < file.indexOf(h.window->printAction));
        QVERIFY(!h.window->recentMenu->menuAction()->isEnabled());

        const QString a = dir.filePath(QStringLiteral("a.ini"));
        const QString b = dir.filePath(QStringLiteral("B & C.ini"));
        const QString typed = dir.filePath(QStringLiteral("typed-but-absent.ini"));
        QVERIFY(WriteFile(a, QStringLiteral("[レイアウト]\r\nfile=%1\r\n[画面]\r\nwidth=630\r\n").arg(a).toUtf8().prepend("\xEF\xBB\xBF")));
        h.dialogs.files << a << typed << b;
        h.dialogs.answers << false; // a.ini carries contents: No
        h.window->openLayoutAction->trigger();
        h.window->openLayoutAction->trigger(); // opens as an empty layout, is no file to come back to
        h.window->saveLayoutAction->trigger();
        QVERIFY(h.window->recentMenu->menuAction()->isEnabled());
        QCOMPARE(h.recentItems(), (QStringList{QStringLiteral("B && C.ini | ") + b, QStringLiteral("a.ini | ") + a}));
        QCOMPARE(UserSettings(settingsFile).recentLayouts(), (QStringList{b, a}));

        // Choosing one opens it as the open command does, question included.
        h.dialogs.log.clear();
        h.dialogs.answers << false;
        h.recentItem(1)->trigger();
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("yesno: レイアウトファイルの画像ファイルやコメントも開きますか？")});
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("レイアウトファイル：a.ini"));
        QCOMPARE(h.window->layoutCommands()->saveProposal(), a);
        QCOMPARE(h.recentItems(), (QStringList{QStringLiteral("a.ini | ") + a, QStringLiteral("B && C.ini | ") + b}));

        // A file that is gone: the usual message, and out of the list (and the file).
        QVERIFY(QFile::remove(b));
        h.dialogs.log.clear();
        h.recentItem(1)->trigger();
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("confirm: ファイル ") + b + QStringLiteral(" が見つかりません。")});
        QCOMPARE(h.recentItems(), QStringList{QStringLiteral("a.ini | ") + a});
        QCOMPARE(UserSettings(settingsFile).recentLayouts(), QStringList{a});
        QCOMPARE(h.window->statusLine()->text(), QStringLiteral("レイアウトファイル：a.ini"));
    }

    // Settings that cannot be written: every command works, and the values last for the run.
    void unwritableSettingsStopNothing()
    {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("config")), "a file where a folder should be"));
        Harness h(dir.filePath(QStringLiteral("config/milfolio/milfolio.conf")));
        const QString saved = dir.filePath(QStringLiteral("page.ini"));
        h.dialogs.files << saved;
        h.window->saveLayoutAction->trigger();
        QVERIFY(QFile::exists(saved));
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("savelayout: ") + UserSettings::startFolder()});
        QCOMPARE(h.recentItems(), QStringList{QStringLiteral("page.ini | ") + saved});
        h.dialogs.log.clear();
        h.window->saveLayoutAction->trigger();
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("savelayout: ") + saved});
    }

    // Each key does what its menu item does, and nothing while the item is disabled.
    void shortcutsActAsTheirMenuItems_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("expected"); // the first thing asked, or the scale after the key
        QTest::newRow("Ctrl+O") << QKeySequence(QStringLiteral("Ctrl+O"))
                                << "information: 画像ファイルの読み込みはドラッグ＆ドロップでも可能です。";
        QTest::newRow("Ctrl+Shift+O") << QKeySequence(QStringLiteral("Ctrl+Shift+O")) << "openlayout: %S";
        QTest::newRow("Ctrl+S") << QKeySequence(QStringLiteral("Ctrl+S")) << "savelayout: %S";
        QTest::newRow("Ctrl+P") << QKeySequence(QStringLiteral("Ctrl+P")) << "print";
        QTest::newRow("F1") << QKeySequence(QStringLiteral("F1")) << "help";
        QTest::newRow("Ctrl+Q") << QKeySequence(QStringLiteral("Ctrl+Q")) << "closed";
        QTest::newRow("Ctrl++") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << "scale 4";
        QTest::newRow("Ctrl+=") << QKeySequence(Qt::CTRL | Qt::Key_Equal) << "scale 4";
        QTest::newRow("Ctrl+-") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << "scale 2";
    }
    void shortcutsActAsTheirMenuItems()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, expected);
        expected.replace(QStringLiteral("%S"), UserSettings::startFolder());
        QTemporaryDir dir;
        Harness h(dir.filePath(QStringLiteral("milfolio.conf")));
        RecordingOpener opener;
        h.window->helpCommands().setOpener(opener);
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("readme.txt")), "manual"));
        h.window->helpCommands().setProgramFile(dir.filePath(QStringLiteral("milfolio")));
        h.window->show();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));

        QTest::keySequence(h.window.get(), keys);
        QStringList seen = h.dialogs.log.mid(0, 1);
        if (!opener.opened.isEmpty())
            seen << QStringLiteral("help");
        if (!h.window->isVisible())
            seen << QStringLiteral("closed");
        if (h.window->model().pixelsPerMm() != 3)
            seen << QStringLiteral("scale %1").arg(h.window->model().pixelsPerMm());
        QCOMPARE(seen, QStringList{expected});
        // The menu shows the key.
        QList<QAction *> items;
        for (QAction *a : {h.window->openPicturesAction, h.window->openLayoutAction, h.window->saveLayoutAction,
                           h.window->printAction, h.window->exitAction, h.window->helpAction,
                           h.window->largerScaleAction, h.window->smallerScaleAction}) {
            if (a->shortcuts().contains(keys))
                items << a;
        }
        QCOMPARE(items.size(), 1);
    }

    void disabledItemsIgnoreTheirKeys()
    {
        QTemporaryDir dir;
        // 1000 pixels wide: one step up to 4 pixels per mm, then "大きく(&L)" is disabled.
        Harness wide(dir.filePath(QStringLiteral("a.conf")), 1000);
        wide.window->show();
        QVERIFY(QTest::qWaitForWindowActive(wide.window.get()));
        QTest::keySequence(wide.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(wide.window->model().pixelsPerMm(), 4);
        QVERIFY(!wide.window->largerScaleAction->isEnabled());
        QTest::keySequence(wide.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QTest::keySequence(wide.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Equal));
        QCOMPARE(wide.window->model().pixelsPerMm(), 4);
        wide.window->close();

        // 700 pixels high: 2 pixels per mm, "小さく(&S)" disabled from the start.
        Harness small(dir.filePath(QStringLiteral("b.conf")), 1280, 700);
        small.window->show();
        QVERIFY(QTest::qWaitForWindowActive(small.window.get()));
        QCOMPARE(small.window->model().pixelsPerMm(), 2);
        QVERIFY(!small.window->smallerScaleAction->isEnabled());
        QTest::keySequence(small.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(small.window->model().pixelsPerMm(), 2);
        QVERIFY(small.dialogs.log.isEmpty());
    }

    // The help's viewer runs in the start folder, not wherever the program was started.
    void helpViewerStartsInTheStartFolder()
    {
        QVERIFY(QDir(m_home.path()).mkdir(QStringLiteral("Pictures")));
        QTemporaryDir dir;
        const QString where = dir.filePath(QStringLiteral("where"));
        const QString fake = dir.filePath(QStringLiteral("bin/xdg-open"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
        QVERIFY(WriteFile(fake, QStringLiteral("#!/bin/sh\npwd > '%1.tmp'\necho \"$1\" >> '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                    .arg(where)
                                    .toUtf8()));
        QVERIFY(QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("readme.txt")), "manual"));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8() + ':' + path);

        Harness h(dir.filePath(QStringLiteral("milfolio.conf")));
        h.window->helpCommands().setProgramFile(dir.filePath(QStringLiteral("milfolio")));
        h.window->helpAction->trigger();
        qputenv("PATH", path);
        QTRY_VERIFY(QFile::exists(where));
        QFile result(where);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(result.readAll()),
                 m_home.path() + QStringLiteral("/Pictures\n") + dir.filePath(QStringLiteral("readme.txt")) + "\n");
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestDesktopSettings)
#include "tst_desktopsettings.moc"
