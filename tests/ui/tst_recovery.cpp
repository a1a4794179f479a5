// Recovery after a crash: the page written shortly after each step, offered again by the next
// start when its program is gone, and never taken from a program that still runs.
#include "fixtures.h"
#include "layoutfile/layoutcommands.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverykeeper.h"
#include "undo/pagehistory.h"
#include "windowharness.h"
#include "app/widgetdialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace milfolio;

namespace {

// The offer of a left recovery file, as logged: its text, then the three buttons.
const QString kOffer = QStringLiteral("choice: 前回保存されなかった変更があります。");
const QString kOfferButtons = QStringLiteral(" / 復元する / 破棄する / あとで");

int Offers(const QStringList &log)
{
    return int(std::count_if(log.cbegin(), log.cend(), [](const QString &line) {
        return line.startsWith(kOffer) && line.endsWith(kOfferButtons);
    }));
}
// The unsaved-changes question as it is put about recovered work: No discards it, and it says so.
const QString kDiscard = QStringLiteral("yesnocancel: 復元した変更はまだ保存されていません。保存しますか？\n"
                                        "「いいえ」を選ぶと、復元した変更は破棄されます。");
const QString kAside = QStringLiteral("error: 前回保存されなかった変更のファイルを読み込めませんでした。次の名前で残してあります：\n");
constexpr int kDelayMs = 10;

QStringList Files(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A page with unsaved work: saved to `origin` once, then a picture dropped and a frame size
// changed by the aspect option.
void MakeWork(WindowHarness &h, const QString &origin)
{
    h.window->handleDroppedFiles({Fixture(QStringLiteral("landscape600x400.jpg"))});
    h.dialogs.answers = {true};
    h.dialogs.files = {origin};
    h.window->saveLayoutAction->trigger();
    h.window->handleDroppedFiles({Fixture(QStringLiteral("portrait400x600.jpg"))});
    h.window->bordersAction->trigger();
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

// The page a layout file opens to, with its contents, in a window of its own.
PageContent Opened(const QString &layout)
{
    WindowHarness h;
    h.window->layoutCommands()->openLayoutWithContents(layout);
    return h.model();
}

// Whether `work` is still somewhere the user can get it back from: on the window's page, in
// the layout file `saved`, or in one of the recovery files of `folder`.
bool Kept(const PageContent &work, WindowHarness &window, const QString &saved, const QString &folder)
{
    if (SamePage(window.model(), work))
        return true;
    if (QFile::exists(saved) && SamePage(Opened(saved), work))
        return true;
    const QStringList left = QDir(folder).entryList({QStringLiteral("recovery-*.ini")}, QDir::Files);
    return std::any_of(left.cbegin(), left.cend(), [&](const QString &name) {
        return SamePage(Opened(QDir(folder).filePath(name)), work);
    });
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
        h.window->undoAction->trigger();
        h.window->undoAction->trigger();
        QTRY_VERIFY(!QFile::exists(keeper.path()));
        h.window->redoAction->trigger();
        QTRY_VERIFY(QFile::exists(keeper.path()));
        // A save of everything leaves nothing to recover.
        h.dialogs.answers = {true, true};
        h.dialogs.files = {dir.path() + QStringLiteral("/origin.ini")};
        h.window->saveLayoutAction->trigger();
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
        QVERIFY2(Offers(live.dialogs.log) == 0, "the file of a running program is not offered");

        // Gone without a clean close: its lock is released, the file stays.
        const PageContent work = crashed->model();
        crashed.reset();
        QVERIFY(QFile::exists(left));
        WindowHarness again;
        again.dialogs.choices = {Dialogs::Choice::Yes};
        again.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(Offers(again.dialogs.log), 1);
        QVERIFY(again.window->isWindowModified());
        QVERIFY(!QFile::exists(left));
        QVERIFY(SamePage(again.model(), work));
        QVERIFY(again.model().Options.borders);
        // The save dialog proposes the layout file the work came from.
        again.dialogs.log.clear();
        again.window->saveLayoutAction->trigger();
        QVERIFY(again.dialogs.log.contains(QStringLiteral("savelayout: ") + origin));
        // The recovered work is this program's own unsaved work now.
        QTRY_VERIFY(QFile::exists(again.window->recovery()->path()));
    }

    // Recovered work exists nowhere but on its page: whatever comes next (a layout named on
    // the command line, the work of a second crashed window, closing, undo) and whatever the
    // answers, it stays on the page, is saved, stays in a recovery file, or is thrown away by
    // a No to a question that says so.
    void recoveredWorkIsNeverLostUnasked_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("choice"); // the answer to the unsaved-changes question
        QTest::addColumn<bool>("saveTo"); // Yes: whether the save dialog is given a file
        const std::pair<const char *, Dialogs::Choice> choices[] = {
            {"yes", Dialogs::Choice::Yes}, {"no", Dialogs::Choice::No}, {"cancel", Dialogs::Choice::Cancel}};
        for (const char *then : {"command-line layout", "second crashed window", "close", "undo, close"}) {
            for (const auto &[name, choice] : choices) {
                QTest::addRow("%s, %s", then, name) << then << int(choice) << true;
                if (choice == Dialogs::Choice::Yes)
                    QTest::addRow("%s, yes, save cancelled", then) << then << int(choice) << false;
            }
        }
    }
    void recoveredWorkIsNeverLostUnasked()
    {
        QFETCH(QString, then);
        QFETCH(int, choice);
        QFETCH(bool, saveTo);
        QTemporaryDir dir;
        const QString saved = dir.filePath(QStringLiteral("saved.ini"));
        const bool second = then == QLatin1String("second crashed window");
        std::vector<PageContent> works;
        {
            // Running at the same time, so that neither is offered the other's work.
            std::vector<std::unique_ptr<WindowHarness>> crashed;
            for (int n = 0; n < (second ? 2 : 1); ++n) {
                WindowHarness &w = *crashed.emplace_back(std::make_unique<WindowHarness>());
                w.window->startRecovery(dir.path(), kDelayMs);
                MakeWork(w, dir.filePath(QStringLiteral("origin%1.ini").arg(n)));
                if (n == 1)
                    w.window->gridAction->trigger(); // two works that differ
                QTRY_VERIFY(QFile::exists(w.window->recovery()->path()));
                works.push_back(w.model());
            }
        } // gone without a clean close
        // The layout named on the command line: another page altogether.
        const QString named = dir.filePath(QStringLiteral("named.ini"));
        {
            WindowHarness other;
            other.window->handleDroppedFiles({Fixture(QStringLiteral("portrait400x600.jpg"))});
            other.dialogs.answers = {true};
            other.dialogs.files = {named};
            other.window->saveLayoutAction->trigger();
            QVERIFY(QFile::exists(named));
        }

        WindowHarness next;
        next.window->show();
        next.dialogs.answers = {true}; // contents when saving
        next.dialogs.choices = {Dialogs::Choice::Yes}; // restore each
        if (second)
            next.dialogs.choices << Dialogs::Choice::Yes;
        next.dialogs.choices << Dialogs::Choice(choice);
        if (saveTo)
            next.dialogs.files = {saved};
        // As the program starts: the offers, then the layout on the command line.
        next.window->startRecovery(dir.path(), kDelayMs);
        if (then == QLatin1String("command-line layout"))
            next.window->layoutCommands()->openLayoutWithContents(named);
        if (then.startsWith(QLatin1String("undo")))
            next.window->undoAction->trigger();
        if (then.endsWith(QLatin1String("close")))
            next.window->close();

        QCOMPARE(Offers(next.dialogs.log), second ? 2 : 1);
        const bool discardAsked = next.dialogs.log.contains(kDiscard);
        const bool discarded = discardAsked && Dialogs::Choice(choice) == Dialogs::Choice::No;
        for (const PageContent &work : works)
            QVERIFY2(discarded || Kept(work, next, saved, dir.path()), "recovered work lost without being asked");
        // The question is asked about recovered work only, never the plain one.
        QVERIFY(!next.dialogs.log.contains(QStringLiteral("yesnocancel: レイアウトが変更されています。保存しますか？")));
        QVERIFY(discardAsked); // every way on leaves the recovered page
    }

    // Every answer to the offer: only 破棄する throws the work away; あとで (also Escape and the
    // box closed, which the box maps to it) keeps the file for the next start.
    void everyAnswerToTheOffer_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("復元する") << int(Dialogs::Choice::Yes) << true << false;
        QTest::newRow("破棄する") << int(Dialogs::Choice::No) << false << false;
        QTest::newRow("あとで, Escape, closed") << int(Dialogs::Choice::Cancel) << false << true;
    }
    void everyAnswerToTheOffer()
    {
        QFETCH(int, choice);
        QFETCH(bool, restored);
        QFETCH(bool, fileKept);
        QTemporaryDir dir;
        const QString origin = dir.path() + QStringLiteral("/origin.ini");
        QString left;
        PageContent work;
        {
            WindowHarness crashed;
            crashed.window->startRecovery(dir.path(), kDelayMs);
            MakeWork(crashed, origin);
            left = crashed.window->recovery()->path();
            QTRY_VERIFY(QFile::exists(left));
            work = crashed.model();
        }
        // The file's time as the question shows it.
        const QDateTime written = QDateTime::fromString(QStringLiteral("2026-12-01T09:05:00"), Qt::ISODate);
        {
            QFile file(left);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        }
        WindowHarness next;
        next.dialogs.choices = {Dialogs::Choice(choice)};
        next.window->startRecovery(dir.path(), kDelayMs);
        // The question names the layout the work came from and when it was last written.
        QCOMPARE(next.dialogs.log,
                 QStringList{kOffer + QStringLiteral("\nレイアウト：") + origin
                             + QStringLiteral("\n最後の変更：2026/12/01 09:05\n"
                                              "「あとで」を選ぶと、次に起動したときにもう一度たずねます。")
                             + kOfferButtons});
        QCOMPARE(QFile::exists(left), fileKept);
        QCOMPARE(next.window->isWindowModified(), restored);
        QCOMPARE(SamePage(next.model(), work), restored);
        QCOMPARE(next.model().Slots[0].FileName.isEmpty(), !restored);

        // Only the kept file is offered again, and it is the same work.
        WindowHarness third;
        third.dialogs.choices = {Dialogs::Choice::Yes};
        third.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(Offers(third.dialogs.log), fileKept ? 1 : 0);
        if (fileKept)
            QVERIFY(SamePage(third.model(), work));
    }

    // A page never saved is named as such in the offer.
    void offerOfAnUnsavedPage()
    {
        QTemporaryDir dir;
        {
            WindowHarness crashed;
            crashed.window->startRecovery(dir.path(), kDelayMs);
            crashed.window->handleDroppedFiles({Fixture(QStringLiteral("landscape600x400.jpg"))});
            QTRY_VERIFY(QFile::exists(crashed.window->recovery()->path()));
        }
        WindowHarness next;
        next.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(Offers(next.dialogs.log), 1);
        QVERIFY(next.dialogs.log.first().contains(QStringLiteral("レイアウト：（保存されたことのないページ）\n")));
    }

    // The real box: the third button, Escape and the close box all answer Cancel, never No.
    void boxEscapeAndCloseAnswerTheThirdButton_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("closed") << "close";
    }
    void boxEscapeAndCloseAnswerTheThirdButton()
    {
        QFETCH(QString, how);
        WidgetDialogs dialogs;
        QStringList buttons;
        // Answered once the box is up; polled, since it shows only inside confirmChoice.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            poll.stop();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            if (how == QLatin1String("escape")) {
                QTest::keyClick(box, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                box->close();
            } else {
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == QStringLiteral("あとで"))
                        b->click();
            }
        });
        poll.start();
        const Dialogs::Choice answer = dialogs.confirmChoice(QStringLiteral("?"), QStringLiteral("復元する"),
                                                             QStringLiteral("破棄する"), QStringLiteral("あとで"));
        QCOMPARE(int(answer), int(Dialogs::Choice::Cancel));
        buttons.sort();
        QStringList expected{QStringLiteral("あとで"), QStringLiteral("復元する"), QStringLiteral("破棄する")};
        expected.sort();
        QCOMPARE(buttons, expected);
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
        next.dialogs.choices = {Dialogs::Choice::Yes};
        next.window->startRecovery(dir.path(), kDelayMs);
        QCOMPARE(Offers(next.dialogs.log), offered ? 1 : 0);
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
        // A second one, told of in the same message.
        const QString other = dir.path() + QStringLiteral("/recovery-3-3.ini");
        QVERIFY(QFile::copy(left, other));
        WindowHarness next;
        next.window->startRecovery(dir.path(), kDelayMs);
        QVERIFY(!QFile::exists(left));
        QVERIFY(!QFile::exists(other));
        QStringList kept;
        for (const QString &name : {QStringLiteral("recovery-2-2.ini"), QStringLiteral("recovery-3-3.ini")}) {
            const QStringList found = Files(dir.path()).filter(name + QStringLiteral(".damaged-"));
            QCOMPARE(found.size(), 1);
            kept << dir.path() + QLatin1Char('/') + found.first();
            QFile aside(kept.last());
            QVERIFY(aside.open(QIODevice::ReadOnly));
            QCOMPARE(aside.readAll(), bytes);
        }
        // One message naming where each was put, in whichever order the two equally old files come.
        QVERIFY(next.dialogs.log == QStringList{kAside + kept.join(QLatin1Char('\n'))}
                || next.dialogs.log == QStringList{kAside + kept[1] + QLatin1Char('\n') + kept[0]});
        // The start went on: the page works and keeps its own recovery file.
        QVERIFY(next.window->recovery()->held());
        next.window->handleDroppedFiles({Fixture(QStringLiteral("landscape600x400.jpg"))});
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
