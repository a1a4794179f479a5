// Recovery after a crash: the page written shortly after each step, offered again by the next
// start when its program is gone, and never taken from a program that still runs.
#include "fixtures.h"
#include "layoutfile/layoutcommands.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverykeeper.h"
#include "undo/pagehistory.h"
#include "windowharness.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

const QString kOffer = QStringLiteral("yesno: 前回保存されなかった変更があります。復元しますか？");
constexpr int kDelayMs = 10;

QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A page with unsaved work: saved to `origin` once, then a picture dropped and a frame size
// changed by the aspect option.
void MakeWork(WindowHarness &h, const QString &origin)
{
    h.window->HandleDroppedFiles({Fixture(QStringLiteral("landscape600x400.jpg"))});
    h.dialogs.answers = {true};
    h.dialogs.files = {origin};
    h.window->menu_file_layo_save->trigger();
    h.window->HandleDroppedFiles({Fixture(QStringLiteral("portrait400x600.jpg"))});
    h.window->menu_view_waku->trigger();
    h.dialogs.log.clear();
}

// The same page as far as the user can tell: pictures, titles, frames, comments, options.
bool SamePage(const PageContent &a, const PageContent &b)
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (!(a.Slots[i] == b.Slots[i]) || !(a.Frames[i] == b.Frames[i]) || a.Pictures[i].isNull() != b.Pictures[i].isNull())
            return false;
    }
    return a.Comments == b.Comments && a.Options == b.Options && a.Font == b.Font && a.LineSpacingMm == b.LineSpacingMm;
}

// The PID of a process that was killed just now.
qint64 DeadPid()
{
    QProcess p;
    p.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    p.waitForStarted();
    const qint64 pid = p.processId();
    p.kill();
    p.waitForFinished();
    return pid;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private slots:
    void folderFollowsXdgState()
    {
        const QByteArray saved = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "/tmp/state-here");
        QCOMPARE(RecoveryFolder(), QStringLiteral("/tmp/state-here/milfolio"));
        qputenv("XDG_STATE_HOME", "relative/state"); // not absolute: ignored
        QCOMPARE(RecoveryFolder(), QDir::homePath() + QStringLiteral("/.local/state/milfolio"));
        qunsetenv("XDG_STATE_HOME");
        QCOMPARE(RecoveryFolder(), QDir::homePath() + QStringLiteral("/.local/state/milfolio"));
        if (!saved.isNull())
            qputenv("XDG_STATE_HOME", saved);
    }

    void writtenShortlyAfterEachStep()
    {
        QTemporaryDir dir;
        WindowHarness h;
        h.window->startRecovery(dir.path(), kDelayMs);
        RecoveryKeeper &keeper = *h.window->recovery();
        QVERIFY(keeper.held());
        QVERIFY(QFile::exists(keeper.path() + QStringLiteral(".lock")));
        QTest::qWait(5 * kDelayMs);
        QVERIFY(!QFile::exists(keeper.path())); // nothing unsaved yet

        MakeWork(h, dir.path() + QStringLiteral("/origin.ini"));
        QTRY_VERIFY(QFile::exists(keeper.path()));
        QCOMPARE(ReadRecoveryInfo(keeper.path()).origin, dir.path() + QStringLiteral("/origin.ini"));
        // The file is a layout with contents: opened, it is the same page.
        WindowHarness copy;
        copy.window->layoutCommands()->openLayoutWithContents(keeper.path());
        QVERIFY(SamePage(copy.model(), h.model()));

        // Back at the saved page: no file. Forward again: written again.
        h.window->menu_edit_undo->trigger();
        h.window->menu_edit_undo->trigger();
        QTRY_VERIFY(!QFile::exists(keeper.path()));
        h.window->menu_edit_redo->trigger();
        QTRY_VERIFY(QFile::exists(keeper.path()));
        // A save of everything leaves nothing to recover.
        h.dialogs.answers = {true, true};
        h.dialogs.files = {dir.path() + QStringLiteral("/origin.ini")};
        h.window->menu_file_layo_save->trigger();
        QTRY_VERIFY(!QFile::exists(keeper.path()));
    }

    // A second window with the same state folder stands for the start after a crash.
    void restartAfterACrash()
    {
        QTemporaryDir dir;
        const QString origin = dir.path() + QStringLiteral("/origin.ini");
        auto crashed = std::make_unique<WindowHarness>();
        crashed->window->startRecovery(dir.path(), kDelayMs);
        MakeWork(*crashed, origin);
        const QString left = crashed->window->recovery()->path();
        QTRY_VERIFY(QFile::exists(left));

        WindowHarness live;
        live.window->startRecovery(dir.path(), kDelayMs);
        QVERIFY2(!live.dialogs.log.contains(kOffer), "the file of a running program is not offered");

        // Gone without a clean close: its lock is released, the file stays.
        const PageContent work = crashed->model();
        crashed.reset();
        QVERIFY(QFile::exists(left));
        WindowHarness again;
        again.dialogs.answers = {true};
        again.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(again.dialogs.log.count(kOffer), 1);
        QVERIFY(again.window->isWindowModified());
        QVERIFY(!QFile::exists(left));
        QVERIFY(SamePage(again.model(), work));
        QVERIFY(again.model().Options.waku);
        // The save dialog proposes the layout file the work came from.
        again.dialogs.log.clear();
        again.window->menu_file_layo_save->trigger();
        QVERIFY(again.dialogs.log.contains(QStringLiteral("savelayout: ") + origin));
        // The recovered work is this program's own unsaved work now.
        QTRY_VERIFY(QFile::exists(again.window->recovery()->path()));
    }

    void declinedIsDeleted()
    {
        QTemporaryDir dir;
        QString left;
        {
            WindowHarness crashed;
            crashed.window->startRecovery(dir.path(), kDelayMs);
            MakeWork(crashed, dir.path() + QStringLiteral("/origin.ini"));
            left = crashed.window->recovery()->path();
            QTRY_VERIFY(QFile::exists(left));
        }
        WindowHarness next;
        next.dialogs.answers = {false};
        next.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(next.dialogs.log, QStringList{kOffer});
        QVERIFY(!QFile::exists(left));
        QVERIFY(!next.window->isWindowModified());
        QVERIFY(next.model().Slots[0].FileName.isEmpty());
        WindowHarness third;
        third.window->startRecovery(dir.path(), kDelayMs);
        QVERIFY(third.dialogs.log.isEmpty());
    }

    // Whether a left file is offered depends on its lock: missing or of a killed program, yes;
    // held by a running program, no.
    void locks_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no lock") << "none" << true;
        QTest::newRow("lock of a killed program") << "dead" << true;
        QTest::newRow("lock of a running program") << "live" << false;
    }
    void locks()
    {
        QFETCH(QString, lock);
        QFETCH(bool, offered);
        QTemporaryDir dir;
        QString written;
        {
            WindowHarness crashed;
            crashed.window->startRecovery(dir.path(), kDelayMs);
            MakeWork(crashed, dir.path() + QStringLiteral("/origin.ini"));
            QTRY_VERIFY(QFile::exists(crashed.window->recovery()->path()));
            written = crashed.window->recovery()->path();
        }
        const QString left = dir.path() + QStringLiteral("/recovery-1-1.ini");
        QVERIFY(QFile::rename(written, left));
        QLockFile held(left + QStringLiteral(".lock"));
        if (lock != QLatin1String("none"))
            QVERIFY(held.tryLock(0));
        if (lock == QLatin1String("dead")) {
            // The lock as its program left it when it was killed: same content, a PID now gone.
            QFile file(left + QStringLiteral(".lock"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QList<QByteArray> lines = file.readAll().split('\n');
            file.close();
            lines[0] = QByteArray::number(DeadPid());
            QFile::remove(file.fileName());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lines.join('\n'));
            file.close();
        }
        WindowHarness next;
        next.dialogs.answers = {true};
        next.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(next.dialogs.log.contains(kOffer), offered);
        QCOMPARE(QFile::exists(left), !offered);
        QCOMPARE(next.window->isWindowModified(), offered);
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("\xff\xfe\x00junk[index0]\r\nleft=", 22);
        QTest::newRow("empty") << QByteArray();
        // Cut short before its end mark: the page part is there, the end is not.
        QTest::newRow("cut short") << QByteArray("[レイアウト]\r\nfile=/x/recovery-2-2.ini\r\n[index0]\r\nname=/a.jpg\r\n");
    }
    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString left = dir.path() + QStringLiteral("/recovery-2-2.ini");
        QFile file(left);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        WindowHarness next;
        next.window->startRecovery(dir.path(), kDelayMs);
        QVERIFY(next.dialogs.log.isEmpty());
        QVERIFY(!QFile::exists(left));
        const QStringList kept = Files(dir.path()).filter(QStringLiteral("recovery-2-2.ini.damaged-"));
        QCOMPARE(kept.size(), 1);
        QFile aside(dir.path() + QLatin1Char('/') + kept.first());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), bytes);
        // The start went on: the page works and keeps its own recovery file.
        QVERIFY(next.window->recovery()->held());
        next.window->HandleDroppedFiles({Fixture(QStringLiteral("landscape600x400.jpg"))});
        QTRY_VERIFY(QFile::exists(next.window->recovery()->path()));
        // Not offered again at the next start.
        WindowHarness third;
        third.window->startRecovery(dir.path(), kDelayMs);
        QVERIFY(third.dialogs.log.isEmpty());
    }

    void cleanCloseLeavesNothing()
    {
        QTemporaryDir dir;
        {
            WindowHarness h;
            h.window->show();
            h.window->startRecovery(dir.path(), kDelayMs);
            MakeWork(h, dir.path() + QStringLiteral("/origin.ini"));
            QTRY_VERIFY(QFile::exists(h.window->recovery()->path()));
            h.dialogs.choices = {Dialogs::Choice::No}; // leave without saving
            h.window->close();
            QVERIFY(!h.window->isVisible());
            QVERIFY(!QFile::exists(h.window->recovery()->path()));
        }
        QCOMPARE(Files(dir.path()), QStringList{QStringLiteral("origin.ini")});
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
