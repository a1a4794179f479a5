// The orientation item of the Settings menu and the load progress in the status line.
#include "app/mainwindow.h"
#include "fixedworkarea.h"
#include "page/pageview.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "slots/framewidget.h"

#include "fixtures.h"
#include "layoutfile/layoutcommands.h"
#include "layoutfile/layoutwriter.h"
#include "windowharness.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace milfolio;

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on to the widget, so counting does not keep the line
        // from being painted.
        return false;
    }
};

// Decodes through the real loader, noting what the status line showed, and how often it
// had been painted, each time a picture is decoded.
class WatchingLoader : public PictureLoader {
public:
    FilePictureLoader real;
    QLineEdit *line = nullptr;
    PaintCounter *counter = nullptr;
    // Both lists are mutable because load() is const in PictureLoader yet has to add to them.
    mutable QStringList texts;
    mutable QList<int> paints;
    LoadedPicture load(const QString &path, int targetSide, bool upright) const override
    {
        // line and counter stay null until Harness sets them, so a picture decoded while the
        // window is still being built is not noted.
        if (line)
            texts << line->text();
        if (counter)
            paints << counter->paints;
        return real.load(path, targetSide, upright);
    }
};

struct Harness {
    // The window is built from dialogs, area and loader, so these stand before it: members are
    // destroyed in reverse order, and the window goes first.
    ScriptedDialogs dialogs;
    FixedWorkArea area{QRect(0, 0, 1280, 1040)};
    WatchingLoader loader;
    PaintCounter counter;
    std::unique_ptr<MainWindow> window;
    bool exposed = false;
    Harness()
    {
        window = std::make_unique<MainWindow>(dialogs, area, loader);
        window->show();
        // Painting needs an exposed window; the test's own event loop runs only here.
        exposed = QTest::qWaitForWindowExposed(window.get());
        // The loader can watch the status line only from here on, since the line belongs to the
        // window just built.
        loader.line = window->statusLine();
        loader.counter = &counter;
        window->statusLine()->installEventFilter(&counter);
    }
};

QStringList Progress(int count)
{
    // Progress(2) gives the texts ending in 1/2 and 2/2, one for each picture to be decoded.
    QStringList out;
    for (int n = 1; n <= count; ++n)
        out << QStringLiteral("画像を読み込み中 %1/%2").arg(n).arg(count);
    return out;
}

} // namespace

class TestOrientationMenu : public QObject {
    Q_OBJECT
private slots:
    void itemEndsSettingsMenu()
    {
        Harness h;
        MainWindow &w = *h.window;
        const QList<QAction *> items = w.settingsMenu->actions();
        // Checked before the index size() - 2 below, which would be negative in a menu with a
        // single item.
        QVERIFY(items.size() >= 2);
        QCOMPARE(items.last(), w.orientationAction);
        QVERIFY(items.at(items.size() - 2)->isSeparator());
        QCOMPARE(w.orientationAction->text(), QStringLiteral("画像の向きを補正(&O)"));
        QVERIFY(w.orientationAction->isCheckable());
        QVERIFY(w.orientationAction->isChecked());
        QVERIFY(w.model().Options.upright);
    }

    // The aspect is height over width. Upright, orient6.jpg is 64 x 32 and gives 32 / 64 = 0.5; as
    // stored it is 32 x 64 and gives 2.0. The landscape picture keeps 400 / 600 either way.
    void switchingDecodesAgain()
    {
        QTemporaryDir dir;
        const QString sideways = dir.filePath(QStringLiteral("a.jpg"));
        const QString plain = dir.filePath(QStringLiteral("b.jpg"));
        QVERIFY(QFile::copy(Fixture("orient6.jpg"), sideways));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), plain));
        Harness h;
        MainWindow &w = *h.window;
        // Dropped as b, a, yet slot 0 is expected to hold a.jpg: the test counts on the drop
        // filling the slots in order of file name.
        Drop(w, {plain, sideways});
        QCOMPARE(w.model().Slots[0].Aspect, 0.5f);
        const QRect upright = w.pageView()->frame(0)->geometry();
        QCOMPARE(upright.height() * 2, upright.width()); // the redraw applied the aspect

        w.orientationAction->trigger();
        QVERIFY(!w.orientationAction->isChecked());
        QVERIFY(!w.model().Options.upright);
        QCOMPARE(w.model().Slots[0].Aspect, 2.0f);
        QCOMPARE(w.model().Pictures[0].fullSize, QSize(32, 64));
        QCOMPARE(w.model().Slots[1].Aspect, 400.0f / 600.0f);
        const QRect stored = w.pageView()->frame(0)->geometry();
        QCOMPARE(stored.height(), stored.width() * 2); // redrawn at the stored aspect

        w.orientationAction->trigger();
        QVERIFY(w.orientationAction->isChecked());
        QCOMPARE(w.model().Slots[0].Aspect, 0.5f);
        // Switching there and back has to end in exactly the first geometry, so nothing of the
        // stored orientation may stick to the slot.
        QCOMPARE(w.pageView()->frame(0)->geometry(), upright);
        QVERIFY(h.dialogs.log.isEmpty());
    }

    void dropShowsProgress_data()
    {
        QTest::addColumn<QStringList>("fixtures");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<int>("loaded");
        // In the damaged row the count is announced before decoding: 1/3 and 2/3 are seen, 3/3
        // never is, and one slot is filled.
        QTest::newRow("all load") << QStringList{"orient1.jpg", "quadrants64x32.png", "orient6.tif"}
                                  << Progress(3) << 3;
        // b.jpg is damaged: the drop stops there and the line is still given back.
        QTest::newRow("stops at a damaged file") << QStringList{"orient1.jpg", "truncated.jpg", "orient3.jpg"}
                                                 << Progress(3).mid(0, 2) << 1;
    }
    void dropShowsProgress()
    {
        QFETCH(QStringList, fixtures);
        QFETCH(QStringList, seen);
        QFETCH(int, loaded);
        QTemporaryDir dir;
        QStringList paths;
        char name = 'a';
        for (const QString &f : fixtures) {
            // The copies are named a, b, c with the fixture's own extension, such as b.png, so
            // that name order equals the order in the row.
            const QString path = dir.filePath(QString(QLatin1Char(name++)) + QLatin1Char('.') + f.section(QLatin1Char('.'), -1));
            QVERIFY(QFile::copy(Fixture(qPrintable(f)), path));
            paths << path;
        }
        Harness h;
        // Without an exposed window the line would get no paint events, and the comparison of
        // paint counts below would fail for the wrong reason.
        QVERIFY(h.exposed);
        MainWindow &w = *h.window;
        // A text set beforehand shows whether the drop gives the line back, also after stopping
        // early.
        w.statusLine()->setText(QStringLiteral("layout.ini"));
        Drop(w, paths);
        QCOMPARE(h.loader.texts, seen);
        // Each step was painted before its picture was decoded, without the event loop.
        for (qsizetype i = 1; i < h.loader.paints.size(); ++i)
            QVERIFY(h.loader.paints.at(i) > h.loader.paints.at(i - 1));
        QCOMPARE(w.statusLine()->text(), QStringLiteral("layout.ini"));
        int filled = 0;
        for (const SlotProperties &slot : w.model().Slots)
            filled += slot.FileName.isEmpty() ? 0 : 1;
        QCOMPARE(filled, loaded);
    }

    void layoutOpeningShowsProgress()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        {
            Harness source;
            // Loaded through the model, not by a drop, so the pictures sit in slots 2 and 7 with
            // empty slots around them.
            QCOMPARE(source.window->model().loadPictureIntoSlot(Fixture("orient1.jpg"), 2).status, LoadOutcome::Loaded);
            QCOMPARE(source.window->model().loadPictureIntoSlot(Fixture("orient6.jpg"), 7).status, LoadOutcome::Loaded);
            // save() returns a text, and an empty one counts as success.
            QCOMPARE(LayoutWriter::save(layout, source.window->model(), true), QString());
        }
        Harness h;
        MainWindow &w = *h.window;
        h.loader.texts.clear();
        w.layoutCommands()->openLayoutWithContents(layout);
        // The progress counts the pictures in the layout, not the slots: slots 2 and 7 give 1/2
        // and 2/2, not 3 or 8.
        QCOMPARE(h.loader.texts, Progress(2));
        QCOMPARE(w.statusLine()->text(), QStringLiteral("レイアウトファイル：page.ini"));
        QCOMPARE(w.model().Slots[7].FileName, Fixture("orient6.jpg"));
    }

    void switchingShowsProgress()
    {
        Harness h;
        MainWindow &w = *h.window;
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("orient8.jpg"), 3).status, LoadOutcome::Loaded);
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("orient5.jpg"), 9).status, LoadOutcome::Loaded);
        // An empty line must come back empty, so the last progress text may not be left standing.
        w.statusLine()->setText(QString());
        // The two loads above went through the same watching loader and left texts in the list;
        // without this they would be compared too.
        h.loader.texts.clear();
        w.orientationAction->trigger();
        QCOMPARE(h.loader.texts, Progress(2));
        QCOMPARE(w.statusLine()->text(), QString());
    }
};

QTEST_MAIN(TestOrientationMenu)
#include "tst_orientationmenu.moc"
