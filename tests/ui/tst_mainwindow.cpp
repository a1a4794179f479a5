// The main window: caption, menus, page scale, opening and dropping pictures.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "layoutfile/layoutcommands.h"
#include "layoutfile/layoutwriter.h"
#include "undo/pagehistory.h"
#include "fixedworkarea.h"
#include "page/pageview.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "slots/framewidget.h"

#include "fixtures.h"
#include "windowharness.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace milfolio;

namespace {

using Harness = WindowHarness;

// Separators become "-", so one list comparison checks captions, order and grouping together. A
// submenu appears as a single entry with its title, and its own entries need a call of their own.
QStringList Captions(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Pixel numbers in these tests are millimetres times the page scale, mostly 3 pixels per mm on a
// page of 210 x 297 mm. Tests that fill slots through the model call redrawPage() themselves
// before they look at frames; drops and menu commands redraw on their own.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The captions and messages expected below are Japanese, so this has to come before the
        // first window is built.
        QVERIFY(InstallJapanese(*QCoreApplication::instance()));
    }

    void captionAndMenus()
    {
        Harness h;
        MainWindow &w = *h.window;
        QCOMPARE(w.windowTitle(), QStringLiteral("ミルフォリオ Ver.2.13[*]")); // [*]: the modified mark
        QStringList top;
        for (QAction *a : w.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, (QStringList{"ファイル(&F)", "編集(&E)", "表示(&V)", "設定(&S)", "ヘルプ(&H)"}));
        QCOMPARE(Captions(w.fileMenu), (QStringList{"開く(&O)", "-", "レイアウトファイルを開く(&A)",
                                                     "レイアウトファイルを保存(&B)", "索引シートを作成(&I)...",
                                                     "最近使ったファイル(&R)", "-", "印刷(&P)", "印刷の調整(&J)...", "-", "終了(&X)"}));
        QCOMPARE(Captions(w.editMenu), (QStringList{"元に戻す(&U)", "やり直し(&R)", "-", "消去(&E)"}));
        QCOMPARE(Captions(w.eraseMenu), (QStringList{"画像(&I)", "コメント(&C)", "全て(&A)", "-", "拡張子(&E)"}));
        QCOMPARE(Captions(w.viewMenu), (QStringList{"整列（６枚）(&A)", "整列（２４枚）(&B)", "-", "空枠表示(&K)", "-",
                                                     "グリッド(&G)", "縦横比(&R)", "タイトル(&T)", "縁取り(&W)",
                                                     "縦長写真を枠に収める(&F)", "-", "実寸で並べる(&P)...",
                                                     "詰めて並べる(&C)"}));
        QCOMPARE(Captions(w.settingsMenu), (QStringList{"フォント(&F)", "改行量ｍｍ(&C)", "-", "画面倍率(&S)", "-",
                                                     "グリッド１ｍｍ(&G)", "-", "ちらつき減(&D)", "-",
                                                     "画像の向きを補正(&O)"}));
        QCOMPARE(Captions(w.screenScaleMenu), (QStringList{"大きく(&L)", "小さく(&S)"}));
        QCOMPARE(Captions(w.helpMenu), (QStringList{"ヘルプ(&H)", "-", "バージョン情報(&A)"}));

        // Start-up states.
        QVERIFY(!w.arrangeSixAction->isChecked());
        // Checked and enabled are separate states: the aspect action is in this list of checked
        // ones and is still disabled at start-up, as tested below.
        for (QAction *a : {w.arrangeTwentyFourAction, w.emptyFramesAction, w.gridAction, w.aspectAction, w.titlesAction,
                           w.fitPortraitsAction, w.flickerReductionAction})
            QVERIFY2(a->isChecked(), qPrintable(a->text()));
        QVERIFY(!w.bordersAction->isChecked());
        QVERIFY(!w.oneMmGridAction->isChecked());
        QVERIFY(!w.aspectAction->isEnabled());
        // Available because the grid is on at start-up; viewMenuRedraws switches the grid off and
        // finds this action disabled.
        QVERIFY(w.oneMmGridAction->isEnabled());
        // Follows the titles in the same way: with titles hidden there is no extension to erase
        // and the action is disabled.
        QVERIFY(w.eraseExtensionsAction->isEnabled());
        QVERIFY(w.largerScaleAction->isEnabled());
        QVERIFY(w.smallerScaleAction->isEnabled());
    }

    void pageScaleFromWorkArea()
    {
        Harness h(1040);
        MainWindow &w = *h.window;
        // At 3 pixels per mm the page is 297 * 3 = 891 high, which leaves room for menu bar and
        // status line within 1040. At 4 it would be 1188 and no longer fit.
        QCOMPARE(w.model().pixelsPerMm(), 3);
        QCOMPARE(w.pageView()->size(), QSize(630, 891));
        QCOMPARE(w.startPageHeight(), 891);
        QCOMPARE(w.statusLine()->y(), 891);
        QVERIFY(w.y() >= 0);
        for (int i = 0; i < 24; ++i) {
            QVERIFY(w.pageView()->frame(i)->isVisibleTo(w.pageView()));
            // An empty slot has the height-to-width ratio 0.75, which gives its frame a shape
            // before there is a picture.
            QCOMPARE(w.model().Slots[i].Aspect, 0.75f);
            QVERIFY(w.model().Slots[i].FileName.isEmpty());
        }
        // In millimetres: left 18, top 29, width 40 and height 40 * 0.75 = 30, each times 3.
        QCOMPARE(w.pageView()->frame(0)->geometry(), QRect(54, 87, 120, 90));
    }

    void smallWorkAreaGivesTwo()
    {
        Harness h(400);
        // Even at 2 pixels per mm the page is 594 high and does not fit into 400. The scale goes
        // no lower, so the command for a smaller one is disabled and the window stays at the top
        // edge instead of moving above it.
        QCOMPARE(h.window->model().pixelsPerMm(), 2);
        QVERIFY(!h.window->smallerScaleAction->isEnabled());
        QCOMPARE(h.window->y(), 0);
    }

    // The scale at start-up counts the window frame: estimated before the window is shown,
    // then, once, the height the platform reports when it is first exposed.
    void startScaleFromTheReportedFrame_data()
    {
        QTest::addColumn<int>("estimate");
        QTest::addColumn<int>("reported"); // -1: the platform reports nothing
        QTest::addColumn<int>("before");   // pixels per mm before the first show
        QTest::addColumn<int>("after");
        // The work area leaves 30 pixels beside page, menu bar and status line at 3 per mm.
        QTest::newRow("no frame known before the show, a title bar after") << 0 << 60 << 3 << 2;
        // With 30 pixels to spare, a frame of 60 forces the scale from 3 down to 2. The third row
        // goes the other way: the estimate was too high, and the scale rises once no frame is
        // reported.
        QTest::newRow("estimate right") << 60 << 60 << 2 << 2;
        QTest::newRow("estimated frame, none after the show") << 60 << 0 << 2 << 3;
        QTest::newRow("the platform never tells") << 60 << -1 << 2 << 2;
        // The boundary: 30 pixels of frame use up exactly the 30 left over, and that still counts
        // as fitting.
        QTest::newRow("a frame that just fits") << 0 << 30 << 3 << 3;
    }
    void startScaleFromTheReportedFrame()
    {
        QFETCH(int, estimate);
        QFETCH(int, reported);
        QFETCH(int, before);
        QFETCH(int, after);
        int menu = 0;
        int status = 0;
        {
            // Menu bar and status line heights depend on style and font, so they are measured on a
            // throwaway window instead of being written down as numbers.
            Harness probe;
            menu = probe.window->menuBar()->sizeHint().height();
            status = probe.window->statusLine()->sizeHint().height();
        }
        // 891 for the page at 3 pixels per mm, the two bars, and 30 to spare.
        const int workHeight = 297 * 3 + menu + status + 30;
        ScriptedDialogs dialogs;
        // The area begins at 20 and not at 0, so a window placed without regard to its top edge
        // fails the position checks below.
        FixedWorkArea area(QRect(0, 20, 1280, workHeight));
        // Both values have to be set before the window is constructed, because the constructor
        // already chooses the scale from the estimate. That is why the parts are built by hand
        // here and not by the harness.
        area.m_frameEstimate = estimate;
        area.m_frameHeight = reported;
        FilePictureLoader loader;
        MainWindow w(dialogs, area, loader);
        QCOMPARE(w.model().pixelsPerMm(), before);
        // Loaded and arranged at the first scale, so the test can show that a change of scale on
        // exposure keeps the slot's picture and lays its frame out again.
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        w.redrawPage();

        w.show();
        // The reported frame height is applied on exposure, so the scale must not be read before
        // this wait ends.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int ppm = w.model().pixelsPerMm();
        QCOMPARE(ppm, after);
        QCOMPARE(w.pageView()->size(), QSize(210 * ppm, 297 * ppm));
        QCOMPARE(w.startPageHeight(), 297 * ppm);
        QCOMPARE(w.statusLine()->y(), 297 * ppm);
        QCOMPARE(w.smallerScaleAction->isEnabled(), ppm != 2);
        QVERIFY(w.largerScaleAction->isEnabled());
        QVERIFY(!w.scrollingMode());
        // The start font keeps its size at whatever scale the page settled on.
        QCOMPARE(w.model().Font, PageFont{});
        // Font size and the page width it was set at go together. The width follows the new scale,
        // 420 or 630, while the size stays 9, so the start font is not scaled along with the page.
        QCOMPARE(w.model().FontsizeAtFontset, 9);
        QCOMPARE(w.model().WidthAtFontset, 210 * ppm);
        // The picture placed before the first show is arranged at the settled scale.
        QCOMPARE(w.model().Slots[0].FileName, Fixture("landscape600x400.jpg"));
        // The picture is 600 x 400, so a width of 40 mm gives a height of 80 / 3 mm. In whole
        // pixels that is 80 at scale 3 and 53 at scale 2.
        QCOMPARE(w.pageView()->frame(0)->geometry(), QRect(18 * ppm, 29 * ppm, 40 * ppm, 80 * ppm / 3));
        // With its frame, the window lies inside the work area.
        const int frame = reported >= 0 ? reported : estimate;
        QVERIFY(w.y() >= area.m_area.top());
        // QRect::bottom() is the last row inside the area, hence the + 1 for the first one below
        // it.
        QVERIFY2(w.y() + frame + w.height() <= area.m_area.bottom() + 1,
                 qPrintable(QStringLiteral("%1 + %2 + %3").arg(w.y()).arg(frame).arg(w.height())));

        // Only the first exposure counts.
        area.m_frameHeight = reported == 60 ? 0 : 60;
        w.hide();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.model().pixelsPerMm(), after);
    }

    void viewMenuRedraws()
    {
        Harness h;
        MainWindow &w = *h.window;
        w.arrangeSixAction->trigger();
        QVERIFY(w.arrangeSixAction->isChecked());
        QVERIFY(!w.arrangeTwentyFourAction->isChecked());
        // Six frames are shown, numbers 0 to 5, so frame 6 is the first hidden one.
        QVERIFY(!w.pageView()->frame(6)->isVisibleTo(w.pageView()));
        // The second column begins at 108 mm, times 3.
        QCOMPARE(w.pageView()->frame(1)->geometry().left(), 324);
        w.gridAction->trigger();
        QVERIFY(!w.gridAction->isChecked());
        QVERIFY(!w.oneMmGridAction->isEnabled());
        // The grid has to be on again first: a disabled QAction ignores trigger(), so the 1 mm
        // step could not be switched otherwise.
        w.gridAction->trigger();
        w.oneMmGridAction->trigger();
        QVERIFY(w.oneMmGridAction->isChecked());
        QVERIFY(w.model().Options.grid1mm);
        w.titlesAction->trigger();
        QVERIFY(!w.eraseExtensionsAction->isEnabled());

        // A portrait in 6-up: fitted into its 75 mm cell while the option is on.
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        // loadPictureIntoSlot changes the model and not the frames; without this call the frame
        // would keep its old shape.
        w.redrawPage();
        QCOMPARE(w.pageView()->frame(0)->geometry().height(), 75 * 3);
        w.fitPortraitsAction->trigger();
        QVERIFY(!w.fitPortraitsAction->isChecked());
        QVERIFY(!w.model().Options.fitPortraits);
        // No redraw is requested here, so the height also shows that the menu command redraws the
        // page itself.
        QCOMPARE(w.pageView()->frame(0)->geometry().height(), 383); // 255 x 1.5, half rounded up
    }

    void dropFillsSlotsInByteOrder()
    {
        QTemporaryDir dir;
        QStringList paths;
        // In byte order capital letters come before small ones, so C.jpg is first, then a.jpg and
        // b.jpg. An order that ignores case would put C.jpg last.
        for (const char *name : {"b.jpg", "a.jpg", "C.jpg"}) {
            const QString p = dir.filePath(QString::fromUtf8(name));
            QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), p));
            paths << p;
        }
        Harness h;
        Drop(*h.window, paths);
        const auto &slotData = h.window->model().Slots;
        QCOMPARE(slotData[0].Title, QStringLiteral("C.jpg"));
        QCOMPARE(slotData[1].Title, QStringLiteral("a.jpg"));
        QCOMPARE(slotData[2].Title, QStringLiteral("b.jpg"));
        QVERIFY(slotData[3].FileName.isEmpty());
        // The frame is 120 wide and the picture 600 x 400, so the height is 120 * 400 / 600 = 80
        // instead of the 90 of an empty slot.
        QCOMPARE(h.window->pageView()->frame(0)->height(), 80); // redrawn with the aspect
        QVERIFY(h.dialogs.log.isEmpty());
    }

    void dropIntoThreeFreeSlots()
    {
        QTemporaryDir dir;
        Harness h;
        // Fills slots 0 to 20, leaving 21, 22 and 23 free for five files.
        for (int i = 0; i < 21; ++i)
            QCOMPARE(h.window->model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), i).status, LoadOutcome::Loaded);
        QStringList paths;
        for (const char *name : {"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}) {
            const QString p = dir.filePath(QString::fromUtf8(name));
            QVERIFY(QFile::copy(Fixture("portrait400x600.jpg"), p));
            paths << p;
        }
        Drop(*h.window, paths);
        const auto &slotData = h.window->model().Slots;
        // The files are sorted before they are cut to the free slots. Taken in the order of the
        // drop, e.jpg, d.jpg and c.jpg would have been loaded.
        QCOMPARE(slotData[21].Title, QStringLiteral("a.jpg"));
        QCOMPARE(slotData[22].Title, QStringLiteral("b.jpg"));
        QCOMPARE(slotData[23].Title, QStringLiteral("c.jpg"));
        // One message stands for both files left over.
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral("information: これ以上は表示できません。")});
    }

    void dropStopsAtBadFile()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.jpg"));
        const QString b = dir.filePath(QStringLiteral("b.jpg"));
        const QString c = dir.filePath(QStringLiteral("c.jpg"));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), a));
        QVERIFY(QFile::copy(Fixture("truncated.jpg"), b));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), c));
        Harness h;
        // Dropped in reverse, handled as a, b, c. a.jpg is loaded and stays, b.jpg fails, and
        // c.jpg is not tried although it is a good picture.
        Drop(*h.window, {c, b, a});
        const auto &slotData = h.window->model().Slots;
        QCOMPARE(slotData[0].FileName, a);
        QVERIFY(slotData[1].FileName.isEmpty());
        QVERIFY(slotData[2].FileName.isEmpty());
        QCOMPARE(h.dialogs.log.size(), 1);
        QVERIFY(h.dialogs.log.first().startsWith(QStringLiteral("error: ")));
        // The page was redrawn: slot 0 shows its picture at its aspect height.
        QCOMPARE(h.window->pageView()->frame(0)->height(), 80);
    }

    void openCommand()
    {
        Harness h;
        MainWindow &w = *h.window;
        // First use: the hint, then the dialog (cancelled): no load.
        w.openPicturesAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 2);
        QCOMPARE(h.dialogs.log.at(0), QStringLiteral("information: 画像ファイルの読み込みはドラッグ＆ドロップでも可能です。"));
        QVERIFY(h.dialogs.log.at(1).startsWith(QStringLiteral("open: ")));
        QCOMPARE(h.dialogs.fileDialogFilters.at(0), QStringLiteral("画像ファイル(*.jpg *.jpeg *.bmp *.png *.tif *.tiff *.webp "
                                                                     "*.heic *.heif *.hif *.avif *.dng *.cr2 *.cr3 *.crw "
                                                                     "*.nef *.nrw *.arw *.srf *.sr2 *.raf *.orf *.rw2 *.pef "
                                                                     "*.srw *.3fr *.erf *.kdc *.mrw *.x3f);;"
                                                                     "JPEG(*.jpg);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"));
        // Second use: no hint, a picture is loaded and the page redrawn.
        h.dialogs.log.clear();
        // The log was emptied but the window is the same one, so a single entry in it proves that
        // the hint is not given twice.
        h.dialogs.files << Fixture("portrait400x600.jpg");
        w.openPicturesAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 1);
        QCOMPARE(w.model().Slots[0].Aspect, 1.5f);
        // Fitted into its 35 mm cell: 20 mm wide on the 5 mm grid, 30 mm high.
        QCOMPARE(w.pageView()->frame(0)->size(), QSize(60, 90));
        // A damaged file: an error, the slot keeps what it had.
        h.dialogs.log.clear();
        // Slot 0 is taken by now, so this file is meant for slot 1, which has to be empty
        // afterwards.
        h.dialogs.files << Fixture("garbage.jpg");
        w.openPicturesAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 2);
        QVERIFY(h.dialogs.log.at(1).startsWith(QStringLiteral("error: ")));
        QVERIFY(w.model().Slots[1].FileName.isEmpty());
    }

    // Several files from the open dialog: the first empty slot and the empty ones after it,
    // in the byte order of the paths, as a drop fills them; one step to take back.
    void openCommandTakesSeveralFiles()
    {
        QTemporaryDir dir;
        QStringList chosen;
        for (const char *name : {"c.jpg", "a.jpg", "B.jpg"}) {
            const QString p = dir.filePath(QString::fromUtf8(name));
            QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), p));
            chosen << p;
        }
        Harness h;
        MainWindow &w = *h.window;
        // Leaves a gap at slot 1, so the files have to go around the picture in slot 2: into 1, 3
        // and 4.
        for (int slot : {0, 2})
            QCOMPARE(w.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), slot).status, LoadOutcome::Loaded);
        w.redrawPage();
        // Loading through the model records no undo step. Committing here puts the two portraits
        // into the history, so the undo below takes back the opened files and not these.
        w.history().commit(StepKind::LoadPictures);
        const int steps = w.history().stack().count();
        // One entry of fileSelections is the whole list that one dialog returns.
        h.dialogs.fileSelections << chosen;
        w.openPicturesAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 2); // the drop hint, the dialog
        QVERIFY(h.dialogs.log.at(1).startsWith(QStringLiteral("open: ")));
        // A reference, not a copy: the checks after the undo read the same slots again and have to
        // see the change.
        const auto &slotData = w.model().Slots;
        QCOMPARE(slotData[0].FileName, Fixture("portrait400x600.jpg"));
        QCOMPARE(slotData[1].Title, QStringLiteral("B.jpg"));
        QCOMPARE(slotData[2].FileName, Fixture("portrait400x600.jpg"));
        QCOMPARE(slotData[3].Title, QStringLiteral("a.jpg"));
        QCOMPARE(slotData[4].Title, QStringLiteral("c.jpg"));
        QVERIFY(slotData[5].FileName.isEmpty());
        QCOMPARE(w.pageView()->frame(4)->height(), 80); // redrawn with the aspect
        // Three files, one step, so a single undo empties slots 1, 3 and 4 together.
        QCOMPARE(w.history().stack().count(), steps + 1);
        w.undoAction->trigger();
        QVERIFY(slotData[1].FileName.isEmpty());
        QVERIFY(slotData[4].FileName.isEmpty());
        QCOMPARE(slotData[2].FileName, Fixture("portrait400x600.jpg"));
    }

    // More files than free slots: the smallest paths are loaded and the message comes once;
    // a file that cannot be read stops the rest with its error.
    void openCommandSeveralFilesStops_data()
    {
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("bad");          // the file name given the damaged picture; empty: none
        QTest::addColumn<QStringList>("loaded");   // the titles of the slots after `filled`
        QTest::addColumn<QString>("message");      // the start of the one message shown
        // Slots 22 and 23 are free. Four files are offered in reverse order, and the two smallest
        // paths get the slots.
        QTest::newRow("two free") << 22 << QString() << QStringList{"a.jpg", "b.jpg"}
                                  << QStringLiteral("information: これ以上は表示できません。");
        // Second in sorted order, so a.jpg is in place before the error and c.jpg and d.jpg are
        // not loaded.
        QTest::newRow("damaged second") << 0 << QStringLiteral("b.jpg") << QStringList{"a.jpg"}
                                        << QStringLiteral("error: ");
    }

    void openCommandSeveralFilesStops()
    {
        QFETCH(int, filled);
        QFETCH(QString, bad);
        QFETCH(QStringList, loaded);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QStringList chosen;
        for (const char *name : {"d.jpg", "c.jpg", "b.jpg", "a.jpg"}) {
            const QString p = dir.filePath(QString::fromUtf8(name));
            // The check for an empty name is needed because endsWith() is true for an empty
            // string, which would make every file the damaged one in the row without any.
            const QString source = p.endsWith(bad) && !bad.isEmpty() ? Fixture("truncated.jpg") : Fixture("landscape600x400.jpg");
            QVERIFY(QFile::copy(source, p));
            chosen << p;
        }
        Harness h;
        MainWindow &w = *h.window;
        for (int i = 0; i < filled; ++i)
            QCOMPARE(w.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), i).status, LoadOutcome::Loaded);
        h.dialogs.fileSelections << chosen;
        w.openPicturesAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 3); // the drop hint, the dialog, the message
        QVERIFY2(h.dialogs.log.at(2).startsWith(message), qPrintable(h.dialogs.log.at(2)));
        QStringList titles;
        // Collects titles up to the first empty slot, so a slot filled beyond a gap would not be
        // listed. The limit comes first in the condition and keeps the index in range when all
        // slots are full.
        for (int i = filled; i < kSlotCount && !w.model().Slots[i].FileName.isEmpty(); ++i)
            titles << w.model().Slots[i].Title;
        QCOMPARE(titles, loaded);
    }

    // The real dialog lets the user choose several files and returns them all.
    void widgetDialogChoosesSeveralFiles()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.jpg", "b.jpg", "c.jpg"})
            QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), dir.filePath(QString::fromUtf8(name))));
        WidgetDialogs dialogs;
        bool several = false;
        // openFiles() does not return until the dialog closes, so the part that operates the
        // dialog has to be queued before the call. It runs inside the dialog's own event loop.
        QMetaObject::invokeMethod(
            this,
            [&] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                several = dialog->fileMode() == QFileDialog::ExistingFiles;
                // The name of the input field in Qt's own file dialog. A native dialog of the
                // platform has no such child.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                // Several names are typed in quotes with a space between them. b.jpg is left out,
                // so a dialog that returned the whole folder would fail.
                if (name)
                    name->setText(QStringLiteral("\"c.jpg\" \"a.jpg\""));
                // accept() is protected in QFileDialog, so it is invoked by name as a slot.
                QMetaObject::invokeMethod(dialog, "accept");
            },
            Qt::QueuedConnection);
        const QStringList chosen = dialogs.openFiles(dir.path(), QStringLiteral("JPEG(*.jpg)"));
        QVERIFY(several);
        // Compared as sets, because the order in which the dialog returns the files is not part of
        // what is tested.
        QCOMPARE(QSet<QString>(chosen.begin(), chosen.end()),
                 (QSet<QString>{dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("c.jpg"))}));
    }

    // A layout file dropped alone opens as a layout, with the open command's questions: first
    // about unsaved changes, then about the layout's pictures and comments.
    void dropLayout_data()
    {
        QTest::addColumn<QString>("name");      // the layout's file name
        QTest::addColumn<bool>("unsaved");      // the page has a change not saved
        QTest::addColumn<int>("unsavedAnswer"); // Dialogs::Choice to the unsaved-changes question
        QTest::addColumn<bool>("contents");     // the answer about pictures and comments
        QTest::addColumn<bool>("opened");
        const int no = int(Dialogs::Choice::No);
        const int cancel = int(Dialogs::Choice::Cancel);
        QTest::newRow("ini with contents") << "page.ini" << false << no << true << true;
        // The extension is recognised in capitals too, and with the answer No the layout still
        // opens, without its pictures and comments.
        QTest::newRow("INI without contents") << "PAGE.INI" << false << no << false << true;
        QTest::newRow("txt by its first line") << "page.txt" << false << no << true << true;
        QTest::newRow("unsaved, discarded") << "page.ini" << true << no << true << true;
        QTest::newRow("unsaved, cancelled") << "page.ini" << true << cancel << true << false;
    }

    void dropLayout()
    {
        QFETCH(QString, name);
        QFETCH(bool, unsaved);
        QFETCH(int, unsavedAnswer);
        QFETCH(bool, contents);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString layout = dir.filePath(name);
        {
            FilePictureLoader loader;
            // Written from a bare model at 3 pixels per mm, the scale of the window below, so the
            // layout needs no rescaling when it opens.
            PageModel saved(3, loader);
            QCOMPARE(saved.loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 5).status, LoadOutcome::Loaded);
            // Borders are off in a new window, so finding them on tells that the layout's options
            // were read, whatever was answered about its contents.
            saved.Options.borders = true;
            saved.redraw();
            QCOMPARE(LayoutWriter::save(layout, saved, true), QString());
        }
        Harness h;
        MainWindow &w = *h.window;
        if (unsaved) {
            // The unsaved change is made by a real drop. It fills slot 0, while the layout's own
            // picture is in slot 5, so the two can be told apart afterwards.
            Drop(w, {Fixture("landscape600x400.jpg")});
            QVERIFY(w.isWindowModified());
            h.dialogs.choices << Dialogs::Choice(unsavedAnswer);
        }
        // Stays unused when the unsaved-changes question is cancelled, since the layout's own
        // question is then not reached.
        h.dialogs.answers << contents;
        Drop(w, {layout});

        QStringList asked;
        if (unsaved)
            asked << QStringLiteral("yesnocancel: レイアウトが変更されています。保存しますか？");
        if (opened)
            asked << QStringLiteral("yesno: レイアウトファイルの画像ファイルやコメントも開きますか？");
        QCOMPARE(h.dialogs.log, asked);
        const auto &slotData = w.model().Slots;
        if (!opened) {
            QCOMPARE(slotData[0].FileName, Fixture("landscape600x400.jpg"));
            QVERIFY(!w.model().Options.borders);
            QVERIFY(w.statusLine()->text().isEmpty());
            // Cancelling keeps the unsaved mark along with the picture, so the user is still asked
            // about that change later.
            QVERIFY(w.isWindowModified());
            return;
        }
        QVERIFY(w.model().Options.borders);
        QCOMPARE(w.layoutCommands()->layoutPath(), layout);
        QVERIFY(w.statusLine()->text().endsWith(name));
        QCOMPARE(slotData[5].FileName.isEmpty(), !contents);
        // Slot 0 is filled at the end in one case: a picture was dropped before and the layout's
        // contents were refused. Accepting the contents clears the page first, and without the
        // earlier drop the slot was empty anyway.
        QCOMPARE(slotData[0].FileName.isEmpty(), contents || !unsaved);
        // The page now equals the layout just opened, so the mark left by the earlier drop is gone
        // too.
        QVERIFY(!w.isWindowModified());
    }

    // A layout among other dropped files: one message, and nothing changes.
    void dropLayoutWithOtherFiles_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("layout and picture") << QStringList{"page.ini", "a.jpg"};
        QTest::newRow("picture and layout") << QStringList{"a.jpg", "page.ini"};
        QTest::newRow("layout named txt and picture") << QStringList{"a.jpg", "page.txt"};
        QTest::newRow("two layouts") << QStringList{"page.ini", "other.ini"};
        QTest::newRow("layout and folder") << QStringList{"page.ini", "folder"};
    }

    void dropLayoutWithOtherFiles()
    {
        QFETCH(QStringList, names);
        QTemporaryDir dir;
        QStringList paths;
        FilePictureLoader loader;
        for (const QString &name : names) {
            const QString p = dir.filePath(name);
            // The name decides what is made: a folder, a copied picture, or else a real layout,
            // which also covers page.txt.
            if (name == QLatin1String("folder")) {
                QVERIFY(QDir().mkdir(p));
            } else if (name.endsWith(QLatin1String(".jpg"))) {
                QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), p));
            } else {
                PageModel saved(3, loader);
                // Off in the window, so a layout that was applied in spite of the message would
                // show in the options.
                saved.Options.borders = true;
                QCOMPARE(LayoutWriter::save(p, saved, false), QString());
            }
            paths << p;
        }
        Harness h;
        MainWindow &w = *h.window;
        QCOMPARE(w.model().loadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        w.redrawPage();
        // Counted after the setup, so that an undo step added by the refused drop would be
        // noticed.
        const int steps = w.history().stack().count();
        Drop(w, paths);
        QCOMPARE(h.dialogs.log, QStringList{QStringLiteral(
                                    "information: レイアウトファイルは、画像ファイルや他のレイアウトファイルと一緒には"
                                    "ドロップできません。レイアウトファイルを1つだけドロップしてください。")});
        QCOMPARE(w.model().Slots[0].FileName, Fixture("portrait400x600.jpg"));
        // Slot 1 is the first free one, where the dropped picture would have gone; the good
        // picture is refused together with the layout.
        QVERIFY(w.model().Slots[1].FileName.isEmpty());
        QVERIFY(!w.model().Options.borders);
        QVERIFY(w.layoutCommands()->layoutPath().isEmpty());
        QCOMPARE(w.history().stack().count(), steps);
    }

    void translationsLoaded()
    {
        // This text belongs to Qt, not to the program: it labels standard dialog buttons. It shows
        // that the installation in initTestCase also covers Qt's own strings.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    }
};

// Supplies main() with an application object, which the windows need; the generated .moc is
// included because the test class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
