// The main window: caption, menus, page scale, opening and dropping pictures.
#include "app/mainwindow.h"
#include "app/translations.h"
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
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace milfolio;

namespace {

using Harness = WindowHarness;

QStringList Captions(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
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
        QCOMPARE(Captions(w.menu_file), (QStringList{"開く(&O)", "-", "レイアウトファイルを開く(&A)",
                                                     "レイアウトファイルを保存(&B)", "索引シートを作成(&I)...",
                                                     "最近使ったファイル(&R)", "-", "印刷(&P)", "印刷の調整(&J)...", "-", "終了(&X)"}));
        QCOMPARE(Captions(w.menu_edit), (QStringList{"元に戻す(&U)", "やり直し(&R)", "-", "消去(&E)"}));
        QCOMPARE(Captions(w.menu_edit_eras), (QStringList{"画像(&I)", "コメント(&C)", "全て(&A)", "-", "拡張子(&E)"}));
        QCOMPARE(Captions(w.menu_view), (QStringList{"整列（６枚）(&A)", "整列（２４枚）(&B)", "-", "空枠表示(&K)", "-",
                                                     "グリッド(&G)", "縦横比(&R)", "タイトル(&T)", "縁取り(&W)",
                                                     "縦長写真を枠に収める(&F)"}));
        QCOMPARE(Captions(w.menu_sett), (QStringList{"フォント(&F)", "改行量ｍｍ(&C)", "-", "画面倍率(&S)", "-",
                                                     "グリッド１ｍｍ(&G)", "-", "ちらつき減(&D)", "-",
                                                     "画像の向きを補正(&O)"}));
        QCOMPARE(Captions(w.menu_sett_scal), (QStringList{"大きく(&L)", "小さく(&S)"}));
        QCOMPARE(Captions(w.menu_help), (QStringList{"ヘルプ(&H)", "-", "バージョン情報(&A)"}));

        // Start-up states.
        QVERIFY(!w.menu_view_s__6->isChecked());
        for (QAction *a : {w.menu_view_s_24, w.menu_view_kara, w.menu_view_grid, w.menu_view_rate, w.menu_view_titl,
                           w.menu_view_fit, w.menu_sett_dbbf})
            QVERIFY2(a->isChecked(), qPrintable(a->text()));
        QVERIFY(!w.menu_view_waku->isChecked());
        QVERIFY(!w.menu_sett_1_mm->isChecked());
        QVERIFY(!w.menu_view_rate->isEnabled());
        QVERIFY(w.menu_sett_1_mm->isEnabled());
        QVERIFY(w.menu_edit_eras_exte->isEnabled());
        QVERIFY(w.menu_sett_scal_larg->isEnabled());
        QVERIFY(w.menu_sett_scal_smal->isEnabled());
    }

    void pageScaleFromWorkArea()
    {
        Harness h(1040);
        MainWindow &w = *h.window;
        QCOMPARE(w.model().pixelsPerMm(), 3);
        QCOMPARE(w.pageView()->size(), QSize(630, 891));
        QCOMPARE(w.startPageHeight(), 891);
        QCOMPARE(w.statusLine()->y(), 891);
        QVERIFY(w.y() >= 0);
        for (int i = 0; i < 24; ++i) {
            QVERIFY(w.pageView()->frame(i)->isVisibleTo(w.pageView()));
            QCOMPARE(w.model().Slots[i].Aspect, 0.75f);
            QVERIFY(w.model().Slots[i].FileName.isEmpty());
        }
        QCOMPARE(w.pageView()->frame(0)->geometry(), QRect(54, 87, 120, 90));
    }

    void smallWorkAreaGivesTwo()
    {
        Harness h(400);
        QCOMPARE(h.window->model().pixelsPerMm(), 2);
        QVERIFY(!h.window->menu_sett_scal_smal->isEnabled());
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
        QTest::newRow("estimate right") << 60 << 60 << 2 << 2;
        QTest::newRow("estimated frame, none after the show") << 60 << 0 << 2 << 3;
        QTest::newRow("the platform never tells") << 60 << -1 << 2 << 2;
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
            Harness probe;
            menu = probe.window->menuBar()->sizeHint().height();
            status = probe.window->statusLine()->sizeHint().height();
        }
        const int workHeight = 297 * 3 + menu + status + 30;
        ScriptedDialogs dialogs;
        FixedWorkArea area(QRect(0, 20, 1280, workHeight));
        area.m_frameEstimate = estimate;
        area.m_frameHeight = reported;
        FilePictureLoader loader;
        MainWindow w(dialogs, area, loader);
        QCOMPARE(w.model().pixelsPerMm(), before);
        QCOMPARE(w.model().LoadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        w.RedrawPage();

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int ppm = w.model().pixelsPerMm();
        QCOMPARE(ppm, after);
        QCOMPARE(w.pageView()->size(), QSize(210 * ppm, 297 * ppm));
        QCOMPARE(w.startPageHeight(), 297 * ppm);
        QCOMPARE(w.statusLine()->y(), 297 * ppm);
        QCOMPARE(w.menu_sett_scal_smal->isEnabled(), ppm != 2);
        QVERIFY(w.menu_sett_scal_larg->isEnabled());
        QVERIFY(!w.scrollingMode());
        // The start font keeps its size at whatever scale the page settled on.
        QCOMPARE(w.model().Font, PageFont{});
        QCOMPARE(w.model().FontsizeAtFontset, 9);
        QCOMPARE(w.model().WidthAtFontset, 210 * ppm);
        // The picture placed before the first show is arranged at the settled scale.
        QCOMPARE(w.model().Slots[0].FileName, Fixture("landscape600x400.jpg"));
        QCOMPARE(w.pageView()->frame(0)->geometry(), QRect(18 * ppm, 29 * ppm, 40 * ppm, 80 * ppm / 3));
        // With its frame, the window lies inside the work area.
        const int frame = reported >= 0 ? reported : estimate;
        QVERIFY(w.y() >= area.m_area.top());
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
        w.menu_view_s__6->trigger();
        QVERIFY(w.menu_view_s__6->isChecked());
        QVERIFY(!w.menu_view_s_24->isChecked());
        QVERIFY(!w.pageView()->frame(6)->isVisibleTo(w.pageView()));
        QCOMPARE(w.pageView()->frame(1)->geometry().left(), 324);
        w.menu_view_grid->trigger();
        QVERIFY(!w.menu_view_grid->isChecked());
        QVERIFY(!w.menu_sett_1_mm->isEnabled());
        w.menu_view_grid->trigger();
        w.menu_sett_1_mm->trigger();
        QVERIFY(w.menu_sett_1_mm->isChecked());
        QVERIFY(w.model().Options.grid1mm);
        w.menu_view_titl->trigger();
        QVERIFY(!w.menu_edit_eras_exte->isEnabled());

        // A portrait in 6-up: fitted into its 75 mm cell while the option is on.
        QCOMPARE(w.model().LoadPictureIntoSlot(Fixture("portrait400x600.jpg"), 0).status, LoadOutcome::Loaded);
        w.RedrawPage();
        QCOMPARE(w.pageView()->frame(0)->geometry().height(), 75 * 3);
        w.menu_view_fit->trigger();
        QVERIFY(!w.menu_view_fit->isChecked());
        QVERIFY(!w.model().Options.fit);
        QCOMPARE(w.pageView()->frame(0)->geometry().height(), 383); // 255 x 1.5, half rounded up
    }

    void dropFillsSlotsInByteOrder()
    {
        QTemporaryDir dir;
        QStringList paths;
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
        QCOMPARE(h.window->pageView()->frame(0)->height(), 80); // redrawn with the aspect
        QVERIFY(h.dialogs.log.isEmpty());
    }

    void dropIntoThreeFreeSlots()
    {
        QTemporaryDir dir;
        Harness h;
        for (int i = 0; i < 21; ++i)
            QCOMPARE(h.window->model().LoadPictureIntoSlot(Fixture("landscape600x400.jpg"), i).status, LoadOutcome::Loaded);
        QStringList paths;
        for (const char *name : {"e.jpg", "d.jpg", "c.jpg", "b.jpg", "a.jpg"}) {
            const QString p = dir.filePath(QString::fromUtf8(name));
            QVERIFY(QFile::copy(Fixture("portrait400x600.jpg"), p));
            paths << p;
        }
        Drop(*h.window, paths);
        const auto &slotData = h.window->model().Slots;
        QCOMPARE(slotData[21].Title, QStringLiteral("a.jpg"));
        QCOMPARE(slotData[22].Title, QStringLiteral("b.jpg"));
        QCOMPARE(slotData[23].Title, QStringLiteral("c.jpg"));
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
        w.menu_file_open->trigger();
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
        h.dialogs.files << Fixture("portrait400x600.jpg");
        w.menu_file_open->trigger();
        QCOMPARE(h.dialogs.log.size(), 1);
        QCOMPARE(w.model().Slots[0].Aspect, 1.5f);
        // Fitted into its 35 mm cell: 20 mm wide on the 5 mm grid, 30 mm high.
        QCOMPARE(w.pageView()->frame(0)->size(), QSize(60, 90));
        // A damaged file: an error, the slot keeps what it had.
        h.dialogs.log.clear();
        h.dialogs.files << Fixture("garbage.jpg");
        w.menu_file_open->trigger();
        QCOMPARE(h.dialogs.log.size(), 2);
        QVERIFY(h.dialogs.log.at(1).startsWith(QStringLiteral("error: ")));
        QVERIFY(w.model().Slots[1].FileName.isEmpty());
    }

    void translationsLoaded()
    {
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
