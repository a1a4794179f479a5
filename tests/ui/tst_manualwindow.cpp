// Help on a desktop that cannot show the manual: the launcher's failure is noticed and the
// manual appears in the program's own read-only window, closed with Esc.
#include "settings/desktopdocumentopener.h"
#include "settings/helpcommands.h"
#include "settings/manualwindow.h"

#include "windowharness.h"
#include <QFile>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

// A launcher script that ends with `status`, as xdg-open does when it finds no viewer (4).
QString Launcher(const QTemporaryDir &dir, int status)
{
    const QString path = dir.filePath(QStringLiteral("launcher%1").arg(status));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\nexit " + QByteArray::number(status) + "\n");
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

// A manual long enough to scroll.
QString Manual(const QTemporaryDir &dir)
{
    QFile file(dir.filePath(QStringLiteral("readme.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("ミルフォリオ 取扱説明書\n");
    for (int i = 0; i < 200; ++i)
        file.write("■ 行 " + QByteArray::number(i) + " 写真を並べる\n");
    return file.fileName();
}

} // namespace

class TestManualWindow : public QObject {
    Q_OBJECT
private slots:
    void launcherOutcome_data()
    {
        QTest::addColumn<QString>("program"); // empty: a launcher that exits with 0
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("window");
        QTest::newRow("viewer started") << QString() << 0 << false;
        QTest::newRow("no viewer for the type") << QString() << 4 << true;
        QTest::newRow("no launcher installed") << QStringLiteral("/nonexistent/xdg-open") << 0 << true;
    }
    void launcherOutcome()
    {
        QFETCH(QString, program);
        QFETCH(int, status);
        QFETCH(bool, window);
        QTemporaryDir dir;
        const QString manual = Manual(dir);
        DesktopDocumentOpener opener(program.isEmpty() ? Launcher(dir, status) : program);
        WindowHarness h;
        h.window->helpCommands().setOpener(opener);
        h.window->helpCommands().setProgramFile(dir.filePath(QStringLiteral("milfolio")));
        h.window->helpAction->trigger();
        QTRY_VERIFY(!opener.busy());
        QCoreApplication::processEvents();
        ManualWindow *shown = h.window->helpCommands().manualWindow();
        QCOMPARE(shown != nullptr && shown->isVisible(), window);
        QVERIFY(h.dialogs.log.isEmpty());
        if (!window)
            return;
        QPlainTextEdit *text = shown->textView();
        QVERIFY(text->isReadOnly());
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("ミルフォリオ 取扱説明書\n■ 行 0 写真を並べる")));
        // Monospaced: every Latin letter one cell, every kana and kanji two.
        const QFontMetrics fm(text->font());
        const int cell = fm.horizontalAdvance(QLatin1Char('M'));
        QCOMPARE(fm.horizontalAdvance(QLatin1Char('i')), cell);
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("写")), 2 * cell);
        QVERIFY(text->verticalScrollBar()->maximum() > 0);

        QTest::keyClick(shown, Qt::Key_Escape);
        QVERIFY(!shown->isVisible());
        // Asked again, the same window comes back.
        h.window->helpAction->trigger();
        QTRY_VERIFY(shown->isVisible());
        QCOMPARE(h.window->helpCommands().manualWindow(), shown);
    }

    void missingManualStillSaysSo()
    {
        QTemporaryDir dir;
        DesktopDocumentOpener opener(Launcher(dir, 4));
        WindowHarness h;
        h.window->helpCommands().setOpener(opener);
        h.window->helpCommands().setProgramFile(dir.filePath(QStringLiteral("milfolio")));
        h.window->helpAction->trigger();
        QVERIFY(!opener.busy());
        QCOMPARE(h.dialogs.log,
                 QStringList{QStringLiteral("information: マニュアルはありません。あしからず。\r\n\r\nm(_ _)m")});
        QVERIFY(!h.window->helpCommands().manualWindow());
    }
};

QTEST_MAIN(TestManualWindow)
#include "tst_manualwindow.moc"
