// Mixed sizes in the window: the picture menu's 印刷サイズ for one frame, View ▸ 詰めて並べる
// and undo of each; the status line's print size and resolution of the frame under the
// pointer; the cross cursor and Escape while marking crown and chin.
#include "idphotos/idphotocommands.h"
#include "page/lowresolutionframes.h"
#include "page/pageview.h"
#include "page/printarrangement.h"
#include "printsizes/paperpacking.h"
#include "printsizes/printsize.h"
#include "printsizes/printsizecommands.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/printresolution.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"

#include "photofixtures.h"
#include "windowharness.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

struct Harness : WindowHarness {
    MainWindow &w() { return *window; }
    PageHistory &history() { return window->history(); }
    PageContent content() { return static_cast<const PageContent &>(model()); }
    PrintSizeCommands &sizes() { return *window->printSizeCommands(); }

    // `count` portrait photos (400 x 600) in slots 0 ..., one step.
    void load(int count)
    {
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(WritePhoto(path, 400, 600, QColor(200, 0, 0)));
        for (int i = 0; i < count; ++i)
            QCOMPARE(model().loadPictureIntoSlot(path, i).status, LoadOutcome::Loaded);
        w().redrawPage();
        history().commit(StepKind::LoadPictures);
    }
    // The picture menu's 印刷サイズ item named `name` for frame `slot`, chosen.
    void choose(int slot, const QString &name)
    {
        sizes().fillPrintSizeMenu(slot);
        for (QAction *a : sizes().printSizeMenu->actions()) {
            if (a->text() == name) {
                a->trigger();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no item %1").arg(name)));
    }
    // The pointer moved onto frame `i` from the bare page.
    void hover(int i, QPointF at = QPointF(20, 20))
    {
        w().frameGestures()->resetToIdle();
        FrameWidget *f = w().pageView()->frame(i);
        QMouseEvent move(QEvent::MouseMove, at, f->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f, &move);
    }
    QTemporaryDir dir;
};

QString NameOf(const QString &keyword)
{
    return ParsePrintSize(keyword)->name;
}

} // namespace

class TestMixedPrintCommands : public QObject {
    Q_OBJECT
private slots:
    // 印刷サイズ lists なし and every size the exact-size dialog offers, the frame's own checked.
    void menuListsTheDialogsSizes()
    {
        Harness h;
        h.load(1);
        QVERIFY(h.w().slotCommands()->pictureMenu->actions().contains(h.sizes().printSizeMenu->menuAction()));
        h.sizes().fillPrintSizeMenu(0);
        QStringList shown;
        for (QAction *a : h.sizes().printSizeMenu->actions()) {
            if (!a->isSeparator())
                shown << a->text();
        }
        QStringList expected{QStringLiteral("なし(&N)")};
        for (const PrintSize &s : KnownPrintSizes())
            expected << s.name;
        QCOMPARE(shown, expected);
        QVERIFY(h.sizes().printSizeMenu->actions().constFirst()->isChecked());
        h.choose(0, NameOf(QStringLiteral("jp-passport")));
        h.sizes().fillPrintSizeMenu(0);
        QStringList checked;
        for (QAction *a : h.sizes().printSizeMenu->actions()) {
            if (a->isChecked())
                checked << a->text();
        }
        QCOMPARE(checked, QStringList{NameOf(QStringLiteral("jp-passport"))});
    }

    // A size for one frame sizes that frame alone (a rule's with its rule), one undo step;
    // なし takes it away; undo puts each back.
    void sizeForOneFrameIsOneStep()
    {
        Harness h;
        h.load(2);
        const PageContent loaded = h.content();
        const SlotFrame other = h.model().Frames[1];
        const int steps = h.history().stack().count();
        h.choose(0, NameOf(QStringLiteral("jp-passport")));
        const SlotFrame &f = h.model().Frames[0];
        const int ppm = h.model().pixelsPerMm();
        QCOMPARE(QSize(f.Width, f.Height), QSize(35 * ppm, 45 * ppm));
        QCOMPARE(f.Rule, QStringLiteral("jp-passport"));
        QVERIFY(f.Fill);
        QCOMPARE(h.model().Frames[1], other);
        QCOMPARE(h.history().stack().count(), steps + 1);
        const PageContent sized = h.content();
        h.choose(0, QStringLiteral("なし(&N)"));
        QVERIFY(!h.model().Frames[0].hasPrintSize());
        QVERIFY(h.model().Frames[0].Rule.isEmpty());
        QCOMPARE(h.history().stack().count(), steps + 2);
        h.w().undo();
        QVERIFY(h.content() == sized);
        h.w().undo();
        QVERIFY(h.content() == loaded);
    }

    // 詰めて並べる packs two passports and two 履歴書 onto L判, one step that undo takes back
    // whole; a mix that does not fit says how many would and changes nothing.
    void packAndUndo_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("sizes");
        QTest::addColumn<int>("fits"); // -1: all
        QTest::addColumn<double>("printerMm"); // the printer's unprintable edges; < 0: no printer
        QTest::newRow("passports and rirekisho on L判") << "L" << "jp-passport,jp-passport,rirekisho,rirekisho" << -1 << -1.0;
        QTest::newRow("2L, L and 35 x 45 on A4") << "a4" << "2L,L,35x45" << -1 << -1.0;
        QTest::newRow("three 2L on A4") << "a4" << "2L,2L,2L" << 2 << -1.0;
        // Two columns with the outer marks in the margin; a printer that prints no nearer the
        // edge than 12 mm leaves room for one (65 mm across), as the exact-size arrangement does.
        QTest::newRow("four passports on L判") << "L" << "jp-passport,jp-passport,jp-passport,jp-passport" << -1 << -1.0;
        QTest::newRow("four passports, a printer keeping 12 mm") << "L" << "jp-passport,jp-passport,jp-passport,jp-passport" << 2 << 12.0;
    }
    void packAndUndo()
    {
        QFETCH(QString, paper);
        QFETCH(QString, sizes);
        QFETCH(int, fits);
        QFETCH(double, printerMm);
        Harness h;
        if (printerMm >= 0)
            h.sizes().setPrinterMargins([printerMm](const Paper &) {
                return std::optional<QMarginsF>(QMarginsF(printerMm, printerMm, printerMm, printerMm));
            });
        const QStringList names = sizes.split(QLatin1Char(','));
        h.load(static_cast<int>(names.size()));
        h.model().Options.paper = *ParsePaper(paper);
        for (int i = 0; i < names.size(); ++i)
            h.choose(i, NameOf(names[i]));
        const PageContent before = h.content();
        const int steps = h.history().stack().count();
        h.w().packFramesAction->trigger();
        if (fits >= 0) {
            QCOMPARE(h.dialogs.log.size(), 1);
            QVERIFY2(h.dialogs.log.constFirst().startsWith(QStringLiteral("information: 写真 %1 枚のうち %2 枚しか")
                                                               .arg(names.size())
                                                               .arg(fits)),
                     qPrintable(h.dialogs.log.constFirst()));
            QVERIFY(h.content() == before);
            QCOMPARE(h.history().stack().count(), steps);
            return;
        }
        QVERIFY(h.dialogs.log.isEmpty());
        QVERIFY(!(h.content() == before));
        QCOMPARE(h.history().stack().count(), steps + 1);
        QCOMPARE(h.history().stack().undoText(), QStringLiteral("詰めて並べる"));
        const QRectF area = PrintAreaOnPage(h.model().Options.paper).inside();
        const double ppm = h.model().pixelsPerMm();
        for (int i = 0; i < names.size(); ++i) {
            const SlotFrame &f = h.model().Frames[i];
            QVERIFY(area.contains(QRectF(f.Left / ppm, f.Top / ppm, f.Width / ppm, f.Height / ppm)));
        }
        h.w().undo();
        QVERIFY(h.content() == before);
    }

    // The frame under the pointer tells its print size and its picture's ppi at that size, as
    // the properties do.
    void statusLineShowsPrintSizeAndPpi()
    {
        Harness h;
        h.load(2);
        h.choose(0, NameOf(QStringLiteral("jp-passport")));
        h.hover(0);
        const SlotFrame &f = h.model().Frames[0];
        const int ppi = ShownPpi(PrintedPpi(f, h.model().Slots[0], h.model().Pictures[0].fullSize, h.model().pixelsPerMm()));
        QVERIFY(ppi > 0);
        QCOMPARE(h.w().statusLine()->text(),
                 QStringLiteral("印刷サイズ: 35.0 × 45.0 mm  印刷時の解像度: %1 ppi").arg(ppi));
        // Another frame, of no print size: its size on the page.
        h.hover(1);
        const SlotFrame &g = h.model().Frames[1];
        const double ppm = h.model().pixelsPerMm();
        QVERIFY(h.w().statusLine()->text().startsWith(
            QStringLiteral("印刷サイズ: %1 × %2 mm").arg(g.Width / ppm, 0, 'f', 1).arg(g.Height / ppm, 0, 'f', 1)));
        // An empty frame says nothing new.
        h.w().statusLine()->clear();
        h.model().Options.showEmptyFrames = true;
        h.w().redrawPage();
        h.hover(5);
        QCOMPARE(h.w().statusLine()->text(), QString());
    }

    // While marking crown and chin the frame shows a cross; Escape ends the marking, says so,
    // and a click afterwards marks nothing.
    void escapeCancelsMarking()
    {
        Harness h;
        h.load(1);
        h.choose(0, NameOf(QStringLiteral("jp-passport")));
        h.w().show();
        QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
        IdPhotoCommands &id = *h.w().idPhotoCommands();
        id.startMarking(0);
        QVERIFY(id.marking(0));
        h.hover(0);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
        QCOMPARE(h.w().statusLine()->text(), QStringLiteral("頭頂（髪の上端）をクリックしてください"));
        const PageContent before = h.content();
        QTest::keyClick(h.window.get(), Qt::Key_Escape);
        QVERIFY(!id.marking(0));
        QCOMPARE(h.w().statusLine()->text(), QStringLiteral("頭頂とあごの指定を中止しました"));
        QVERIFY(!QGuiApplication::overrideCursor());
        // Over the frame again: the sizing cursors, no cross.
        h.hover(0, QPointF(20, 20));
        QVERIFY(!QGuiApplication::overrideCursor() || QGuiApplication::overrideCursor()->shape() != Qt::CrossCursor);
        QVERIFY(h.content() == before);
        QVERIFY(!h.model().Slots[0].headMarked());
    }
};

QTEST_MAIN(TestMixedPrintCommands)
#include "tst_mixedprintcommands.moc"
