// The interface languages: every caption and message is the Japanese text with no translation
// loaded and English under the English translation; the environment chooses the language; the
// files the program writes do not depend on it.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "comments/commentcommands.h"
#include "comments/commentdialog.h"
#include "comments/commentediting.h"
#include "index/indexdialog.h"
#include "layoutfile/layoutwriter.h"
#include "pictures/loadprogress.h"
#include "pictures/pictureformats.h"
#include "printsizes/paperpacking.h"
#include "program/interfacelanguage.h"
#include "program/product.h"
#include "settings/aboutbox.h"
#include "settings/documentopener.h"
#include "settings/helpcommands.h"
#include "settings/pagefontdialog.h"
#include "slots/pictureproperties.h"
#include "slots/slotcommands.h"

#include "fixtures.h"
#include "windowharness.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

using namespace milfolio;

namespace {

// A menu and everything under it, as "caption[item,item,sub[...]]" (separators left out).
QString MenuTree(const QList<QAction *> &actions)
{
    // The result follows menu order, so a moved item shows up as well as a reworded one. A submenu
    // is told from a plain item by menu(), and one with no items still gets its brackets, which is
    // how the recent files entry comes to read "...[]" in the expected texts.
    QStringList items;
    for (QAction *a : actions) {
        if (a->isSeparator())
            continue;
        items << (a->menu() ? a->text() + QLatin1Char('[') + MenuTree(a->menu()->actions()) + QLatin1Char(']')
                            : a->text());
    }
    return items.join(QLatin1Char(','));
}

// Takes the base class of push buttons, check boxes and radio buttons, so one call can mix them.
// The order is the caller's and the expected strings list the captions in that same order.
QString Texts(const QList<QAbstractButton *> &buttons)
{
    QStringList texts;
    for (QAbstractButton *b : buttons)
        texts << b->text();
    return texts.join(QLatin1Char(','));
}

// The message box `ask` opens, as "title|text|button,button", answered with its first button.
QString MessageBoxShown(const std::function<void()> &ask)
{
    // Stays empty when no message box came up, which then differs from the expected text and fails
    // the comparison.
    QString shown;
    // Has to be set before `ask` is called: a modal box holds `ask` until it is answered, so the
    // timer can only fire inside the box's own event loop. The reference to `shown` stays valid
    // because this function does not return before `ask` does.
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        QStringList buttons;
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        // Sorted so that the expected text does not depend on the order in which the box lists its
        // buttons; "&No" comes before "&Yes" this way.
        buttons.sort();
        shown = box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') + buttons.join(QLatin1Char(','));
        // The first button of the box's own list, not of the sorted captions. The click closes the
        // box and so lets `ask` return; without it the test would hang.
        box->buttons().constFirst()->click();
    });
    ask();
    return shown;
}

// Runs `open`, hands the modal dialog it shows to `look` and closes it again; false when no
// dialog was shown.
bool WhileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &look)
{
    // Set only inside the timer's callback, so it still reads false after `open` if no modal
    // widget was active when the timer fired.
    bool seen = false;
    // Queued before `open` for the same reason as in MessageBoxShown: the callback runs in the
    // dialog's own event loop, while `open` is still waiting for it to close.
    QTimer::singleShot(0, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            seen = true;
            // The widget is only sure to exist during this call. A `look` that needs its texts or
            // sizes later must copy them out and not keep the pointer.
            look(w);
            w->close();
        }
    });
    open();
    return seen;
}

// The narrowest window that shows `title` whole: the title in the title bar's font, and on
// each side of it (window managers centre it) room for three buttons as high as the bar.
int TitleNeeds(const QString &title)
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // Three buttons on each of two sides make the six, and a button counts as wide as the bar is
    // high, taken as the font height plus 10. A title 100 pixels wide in a font 20 high needs 100
    // + 6 * 30 = 280.
    return metrics.horizontalAdvance(title) + 6 * (metrics.height() + 10);
}

// The texts of all of `w`'s labels.
QStringList LabelTexts(const QWidget *w)
{
    // The search goes down through nested widgets, so labels inside group boxes or inner panels
    // are included. Callers compare the number of texts as well as their content, and a text shown
    // twice is therefore kept twice.
    QStringList texts;
    for (const QLabel *l : w->findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

// Takes the place of the opener that the help command uses: the path is noted and nothing is
// started, so a test can see which manual was asked for.
class RecordingOpener : public DocumentOpener {
public:
    QStringList opened;
    void open(const QString &path) override { opened << path; }
};

// One byte is enough, since the help test only needs the manuals to exist. False means that the
// file could not be opened or that the byte was not accepted.
bool WriteFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

// An unreadable file and an empty one give the same empty result. SavedPage calls this only after
// the writer has reported success.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One place in the interface: how to read what it shows, and what it shows in each language.
struct Probe {
    // Starts the line that Mismatches reports, so a failure names the place in the interface; read
    // as UTF-8 there.
    const char *where;
    // Called anew for each check. It builds its own windows or dialogs, so the texts come out in
    // the language installed at that moment and not in the one of an earlier check.
    std::function<QString()> shown;
    // Written out in full and not passed through translation, so a wrong or lost text in the
    // program cannot change the expectation along with it.
    QString japanese;
    QString english;
};

// Building the list opens no window; that happens when `shown` is called. A new caption is covered
// by adding an entry with both languages, and the test slots that run Mismatches need no change.
QList<Probe> Probes()
{
    return {
        {"menu bar",
         [] { WindowHarness h; return MenuTree(h.window->menuBar()->actions()); },
         QStringLiteral("ファイル(&F)[開く(&O),レイアウトファイルを開く(&A),レイアウトファイルを保存(&B),索引シートを作成(&I)...,"
                        "最近使ったファイル(&R)[],印刷(&P),印刷の調整(&J)...,終了(&X)],"
                        "編集(&E)[元に戻す(&U),やり直し(&R),消去(&E)[画像(&I),コメント(&C),全て(&A),拡張子(&E)]],"
                        "表示(&V)[整列（６枚）(&A),整列（２４枚）(&B),空枠表示(&K),グリッド(&G),縦横比(&R),タイトル(&T),縁取り(&W),縦長写真を枠に収める(&F),実寸で並べる(&P)...,詰めて並べる(&C)],"
                        "設定(&S)[フォント(&F),改行量ｍｍ(&C),画面倍率(&S)[大きく(&L),小さく(&S)],グリッド１ｍｍ(&G),ちらつき減(&D),画像の向きを補正(&O)],"
                        "ヘルプ(&H)[ヘルプ(&H),バージョン情報(&A)]"),
         QStringLiteral("&File[&Open...,Open &Layout File...,&Save Layout File...,Create &Index Sheets...,Open &Recent[],&Print...,Cali&brate Printing...,&Quit],"
                        "&Edit[&Undo,&Redo,&Erase[&Pictures,&Comments,&All,File &Extensions in Titles]],"
                        "&View[&Arrange 6 Up,Arrange &24 Up,Show &Empty Frames,&Grid,Aspect &Ratio,&Titles,&Borders,Fit &Portrait Photos in Frames,Exact-&Size Prints...,Pa&ck Frames],"
                        "&Settings[&Font...,&Line Spacing (mm)...,Screen &Scale[&Larger,&Smaller],&Grid 1 mm,Re&duce Flicker,Correct Picture &Orientation],"
                        "&Help[&Help,&About Milfolio]")},
        {"context menus",
         [] {
             // Both menus belong to the same window. The slash separates the picture menu from the
             // comment menu, in the expected texts too.
             WindowHarness h;
             return MenuTree(h.window->slotCommands()->pictureMenu->actions()) + QLatin1Char('/')
                 + MenuTree(h.window->comments()->commentMenu->actions());
         },
         QStringLiteral("消去(&E),タイトル修正(&T),プロパティ(&R),枠いっぱいに表示(&F),右に90°回転(&M),左に90°回転(&L),この写真で埋める(&U)...,印刷サイズ(&S)[],拡大(&I),縮小(&O),元の大きさ(&N),頭頂とあごを指定(&H),規定に合わせる(&J)/コメント記入(&C),コメント修正(&E),コメント削除(&D)"),
         QStringLiteral("&Erase,Edit &Title...,P&roperties,&Fill Frame,Rotate 90° Ri&ght,Rotate 90° &Left,Fill with This P&hoto...,Print &Size[],Zoom &In,Zoom &Out,Origi&nal Size,Mar&k Crown and Chin,Fit to R&ule/Add &Comment...,&Edit Comment...,&Delete Comment")},
        {"window title", [] { WindowHarness h; return h.window->windowTitle(); },
         QStringLiteral("ミルフォリオ Ver.2.13[*]"), QStringLiteral("Milfolio Ver.2.13[*]")},
        {"open: hint and file types",
         [] {
             // No file is scripted for the file dialog, since only the hint logged first and the
             // file type filters matter. The filters are recorded as they are passed to the
             // dialog.
             WindowHarness h;
             h.window->openPicturesAction->trigger();
             return h.dialogs.log.constFirst() + QLatin1Char('|') + h.dialogs.fileDialogFilters.join(QLatin1Char('|'));
         },
         QStringLiteral("information: 画像ファイルの読み込みはドラッグ＆ドロップでも可能です。|画像ファイル(") + ReadablePicturePatterns() + QStringLiteral(");;JPEG(*.jpg);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)"),
         QStringLiteral("information: You can also load picture files by dragging them onto the window.|Picture files (") + ReadablePicturePatterns() + QStringLiteral(");;JPEG (*.jpg);;Bitmap files (*.bmp)")},
        {"line spacing: query and refusal",
         [] {
             WindowHarness h;
             // The dialog is accepted with 0, one below the smallest spacing allowed, so the
             // refusal follows the query. The 5 that ends the logged query is the value the dialog
             // was offered with, not the answer.
             h.dialogs.inputs << std::pair{true, QStringLiteral("0")};
             h.window->lineSpacingAction->trigger();
             return h.dialogs.log.join(QLatin1Char('|'));
         },
         QStringLiteral("input: 改行量（ｍｍ） / 改行量（ｍｍ）を入力して下さい。 / 5|confirm: 改行量には１以上の整数を入力して下さい。"),
         QStringLiteral("input: Line Spacing (mm) / Enter the line spacing in mm: / 5|confirm: Enter a whole number of 1 or more for the line spacing.")},
        {"about",
         [] {
             WindowHarness h;
             h.window->aboutAction->trigger();
             return h.dialogs.log.join(QLatin1Char('|'));
         },
         QStringLiteral("about: ミルフォリオ tst_translations / Ver.2.13 / Copyright (C) 2026 ミルフォリオ開発者 / "),
         QStringLiteral("about: Milfolio tst_translations / Ver.2.13 / Copyright (C) 2026 the milfolio developers / ")},
        {"layout save question, status line",
         [] {
             WindowHarness h;
             QTemporaryDir dir;
             // The comment is put straight into the model, without the comment dialog, so the log
             // starts with the save question.
             h.model().Comments[0] = Comment{AnchorTop | AnchorLeft, 100, 200, 0, 0, QStringLiteral("a")};
             // No to saving names and comments; the layout file itself is still written, and the
             // status line then names it without its folder. The expected text can therefore be
             // fixed although the temporary folder differs from run to run.
             h.dialogs.answers << false;
             h.dialogs.files << dir.filePath(QStringLiteral("page.ini"));
             h.window->saveLayoutAction->trigger();
             return h.dialogs.log.constFirst() + QLatin1Char('|') + h.dialogs.fileDialogFilters.join(QLatin1Char('|'))
                 + QLatin1Char('|') + h.window->statusLine()->text();
         },
         QStringLiteral("yesno: レイアウトファイルに画像ファイル名やコメントも保存しますか？|設定ファイル(*.ini)|レイアウトファイル：page.ini"),
         QStringLiteral("yesno: Save the picture file names and the comments in the layout file too?|Layout files (*.ini)|Layout file: page.ini")},
        {"layout open: question, missing picture",
         [] {
             QTemporaryDir dir;
             const QString picture = dir.filePath(QStringLiteral("gone.jpg"));
             // A copy in the temporary folder, because the picture is deleted further down and the
             // fixture has to stay for the other tests.
             QFile::copy(Fixture(QStringLiteral("landscape600x400.jpg")), picture);
             {
                 // The inner block ends this window before the layout is opened again, so the
                 // second window knows the picture only through the layout file. Yes to the
                 // question puts the picture's name into it.
                 WindowHarness writer;
                 writer.model().loadPictureIntoSlot(picture, 0);
                 writer.dialogs.answers << true;
                 writer.dialogs.files << dir.filePath(QStringLiteral("l.ini"));
                 writer.window->saveLayoutAction->trigger();
             }
             // Must come after the save and before the opening: the layout has to name a picture
             // that existed when it was loaded and is gone when it is looked for.
             QFile::remove(picture);
             WindowHarness h;
             h.dialogs.files << dir.filePath(QStringLiteral("l.ini"));
             h.dialogs.answers << true;
             h.window->openLayoutAction->trigger();
             // The question is the second line of the log and the missing picture the last.
             // value(1) gives an empty text if the log is shorter, so the probe fails with a
             // readable mismatch there.
             return h.dialogs.log.value(1) + QLatin1Char('|') + h.dialogs.log.last();
         },
         QStringLiteral("yesno: レイアウトファイルの画像ファイルやコメントも開きますか？|confirm: ファイル gone.jpg が見つかりません。"),
         QStringLiteral("yesno: Open the pictures and the comments of the layout file too?|confirm: Cannot find the file gone.jpg.")},
        {"picture errors",
         [] {
             QTemporaryDir dir;
             // A folder with a picture's extension, so that the extension check alone cannot
             // explain the refusal.
             QDir(dir.path()).mkdir(QStringLiteral("folder.jpg"));
             FilePictureLoader loader;
             // Three refusals in a row: a folder, an unknown extension and a damaged JPEG. Parts
             // that vary are cut away: the temporary path by keeping what follows the last slash,
             // and the third error's first line and its bracketed detail. The cut is made at
             // either form of opening bracket, which leaves the space that ends the English text.
             return loader.load(dir.filePath(QStringLiteral("folder.jpg")), 100, true).error.section(QLatin1Char('/'), -1)
                 + QLatin1Char('|') + loader.load(dir.filePath(QStringLiteral("x.xyz")), 100, true).error + QLatin1Char('|')
                 + loader.load(Fixture(QStringLiteral("garbage.jpg")), 100, true).error.section(QLatin1Char('\n'), 1)
                      .section(QChar(u'（'), 0, 0).section(QLatin1Char('('), 0, 0);
         },
         QStringLiteral("folder.jpg はフォルダです。画像ファイルではありません。|拡張子 .xyz の画像形式は処理できません|JPEG ファイルを読み込めません"),
         QStringLiteral("folder.jpg is a folder, not a picture file.|Cannot handle pictures of the type .xyz|Cannot read the JPEG file ")},
        {"layout write refused",
         [] {
             WindowHarness h;
             // The folder does not exist, so the writer cannot create the file. Its return value
             // is the error text, empty on success, which SavedPage relies on as well.
             return LayoutWriter::save(QStringLiteral("/nonexistent/x.ini"), h.model(), false);
         },
         QStringLiteral("/nonexistent/x.ini に書き込めません"), QStringLiteral("Cannot write to /nonexistent/x.ini")},
        {"load progress", [] { return LoadProgress::text(3, 24); },
         QStringLiteral("画像を読み込み中 3/24"), QStringLiteral("Loading pictures 3/24")},
        {"comment dialog",
         [] {
             CommentDialog form;
             // The two captions come from the states for adding and editing, while the button
             // captions are read from a form that is never shown.
             return DialogStateForAdd().caption + QLatin1Char('/') + DialogStateForEdit(Comment{}).caption
                 + QLatin1Char('|') + Texts({form.topLeftButton, form.topCentreButton, form.bottomLeftButton, form.bottomCentreButton,
                                            form.paperCentreBox, form.multiLineBox, form.okButton, form.cancelButton});
         },
         QStringLiteral("コメント記入/コメント修正|左上,中上,左下,中下,用紙中央,改行,Ok,Cancel"),
         QStringLiteral("Add Comment/Edit Comment|Top left,Top center,Bottom left,Bottom center,Center on page,Multi-line,OK,Cancel")},
        {"font dialog",
         [] {
             PageFont black;
             // Black is one of the listed colours, so the chooser has no extra entry in front.
             // With one, the indexes 0, 1, 8 and 15 used below would each name the colour before.
             black.color = 0x000000;
             PageFontDialog dialog(black);
             QComboBox *colors = dialog.colorChooser();
             QStringList texts{dialog.windowTitle()};
             for (QLabel *l : dialog.findChildren<QLabel *>()) {
                 // The label is found through the chooser it belongs to, so other labels in the
                 // dialog and their order do not matter.
                 if (l->buddy() == colors)
                     texts << l->text();
             }
             for (int i : {0, 1, 8, 15})
                 texts << colors->itemText(i);
             // A colour outside the sixteen (the default system colour) is listed first as itself.
             texts << PageFontDialog(PageFont{}).colorChooser()->itemText(0);
             return texts.join(QLatin1Char(','));
         },
         QStringLiteral("フォント,色(&C):,黒,栗色,銀色,白,現在の色"), QStringLiteral("Font,&Color:,Black,Maroon,Silver,White,Current color")},
        {"font dialog styles",
         [] {
             PageFontDialog dialog(PageFont{});
             // Group titles are joined in the order findChildren returns them, so the expected
             // text also fixes the order of the groups.
             QStringList texts;
             for (QGroupBox *g : dialog.findChildren<QGroupBox *>())
                 texts << g->title();
             return texts.join(QLatin1Char(',')) + QLatin1Char('|')
                 + Texts({dialog.boldBox(), dialog.italicBox(), dialog.underlineBox(), dialog.strikeOutBox()});
         },
         QStringLiteral("スタイル,サンプル|太字(&B),斜体(&I),下線(&U),取り消し線(&K)"),
         QStringLiteral("Style,Sample|&Bold,&Italic,&Underline,Stri&keout")},
        {"index sheet dialog",
         [] {
             ScriptedDialogs dialogs;
             IndexDialog d(dialogs);
             QStringList texts{d.windowTitle()};
             for (QGroupBox *g : d.findChildren<QGroupBox *>())
                 texts << g->title();
             // The dialog is still empty, so the count reads zero pictures on zero pages; other
             // counts are checked in indexCountsSayOneAndMany.
             return texts.join(QLatin1Char(',')) + QLatin1Char('|') + d.countText() + QLatin1Char('|')
                 + Texts({d.addFilesButton(), d.addFolderButton(), d.recursiveBox(), d.removeButton(), d.removeAllButton(),
                          d.sixButton(), d.printButton(), d.savePdfButton()});
         },
         QStringLiteral("索引シート,作るもの,順序,1 ページの枚数,実寸の写真,タイトル|画像 0 枚 → 0 ページ|"
                        "ファイルを追加(&F)...,フォルダを追加(&D)...,サブフォルダも含める,削除(&R),すべて削除(&A),６枚,印刷(&P)...,PDF に保存(&S)..."),
         QStringLiteral("Index Sheets,Make,Order,Pictures per page,Exact-size prints,Titles|0 pictures → 0 pages|"
                        "Add &Files...,Add Fol&der...,Include subfolders,&Remove,Remove &All,6 up,&Print...,&Save as PDF...")},
        {"undo and redo with the step, unsaved changes question",
         [] {
             WindowHarness h;
             h.window->show();
             // 7 differs from the 5 that the page starts with, so the answer makes a real step and
             // the undo caption has something to name.
             h.dialogs.inputs << std::pair{true, QStringLiteral("7")};
             h.window->lineSpacingAction->trigger();
             // Each caption has to be read while its step is available: undo before the step is
             // undone, redo after it.
             const QString undo = h.window->undoAction->text();
             h.window->undoAction->trigger();
             const QString redo = h.window->redoAction->text();
             // Puts the change back, so that the page differs from its starting state and leaving
             // has to ask about it.
             h.window->redoAction->trigger();
             h.dialogs.log.clear();
             // Cancel ends the matter at the question: no save dialog follows, and since the log
             // was just cleared the question is its only line.
             h.dialogs.choices = {Dialogs::Choice::Cancel};
             h.window->exitAction->trigger();
             return undo + QLatin1Char('|') + redo + QLatin1Char('|') + h.dialogs.log.join(QLatin1Char('|'));
         },
         QStringLiteral("元に戻す(&U)：改行量|やり直し(&R)：改行量|yesnocancel: レイアウトが変更されています。保存しますか？"),
         QStringLiteral("&Undo Line Spacing|&Redo Line Spacing|yesnocancel: The layout has been changed. Save it?")},
        {"about box", [] { AboutBox box; return box.windowTitle(); },
         QStringLiteral("バージョン情報"), QStringLiteral("About Milfolio")},
        {"message boxes",
         [] {
             WidgetDialogs dialogs;
             // Sections 0 to 1 keep the title and the text and drop the buttons, whose captions
             // come from Qt and not from the program's texts. The buttons are compared in
             // languageFromEnvironment.
             return MessageBoxShown([&] { dialogs.information(QStringLiteral("i")); }).section(QLatin1Char('|'), 0, 1)
                 + QLatin1Char('/') + MessageBoxShown([&] { dialogs.confirmYesNo(QStringLiteral("q")); }).section(QLatin1Char('|'), 0, 1)
                 + QLatin1Char('/') + MessageBoxShown([&] { dialogs.error(QStringLiteral("e")); }).section(QLatin1Char('|'), 0, 1)
                 + QLatin1Char('/') + MessageBoxShown([&] { dialogs.confirmYesNoCancel(QStringLiteral("s")); }).section(QLatin1Char('|'), 0, 1);
         },
         QStringLiteral("情報|i/確認|q/ミルフォリオ|e/確認|s"), QStringLiteral("Information|i/Confirm|q/Milfolio|e/Confirm|s")},
    };
}

// Every probe that does not show `expected` (japanese or english), as "where: shown".
QStringList Mismatches(bool english)
{
    // The probes run in whatever language the caller has installed; `english` only selects the
    // expected text. Mismatches are collected instead of stopping at the first, so one run shows
    // them together.
    QStringList out;
    for (const Probe &p : Probes()) {
        const QString shown = p.shown();
        if (shown != (english ? p.english : p.japanese))
            out << QString::fromUtf8(p.where) + QStringLiteral(": ") + shown;
    }
    return out;
}

// A page with a picture, comments on two lines and a changed font, saved bare and with its
// contents; the bytes of both files.
QByteArray SavedPage(const QString &folder)
{
    // Built after the caller has installed a language, so a translated text finding its way into
    // the page data would show in the bytes. An empty result means that a step failed.
    WindowHarness h;
    if (h.model().loadPictureIntoSlot(Fixture(QStringLiteral("landscape600x400.jpg")), 5).status != LoadOutcome::Loaded)
        return QByteArray();
    // Text with a line break and a non-ASCII character, where a difference in line ends or
    // encoding would be seen.
    h.model().Comments[0] = Comment{AnchorTop | AnchorLeft, 100, 200, 0, 0, QStringLiteral("一\r\n二")};
    h.model().Comments[1] = Comment{AnchorTop, 300, 400, 0, 0, QStringLiteral("b")};
    h.model().Font.color = 0x0000FF;
    h.window->arrangeSixAction->trigger();
    QByteArray bytes;
    // The bare layout first, then the one with contents. The order is the same in each run, and
    // the separator shows where the first file ends.
    for (bool contents : {false, true}) {
        const QString path = folder + (contents ? QStringLiteral("/full.ini") : QStringLiteral("/bare.ini"));
        // A non-empty return is the writer's error text, so the page counts as not saved and
        // neither file's bytes are handed on.
        if (!LayoutWriter::save(path, h.model(), contents).isEmpty())
            return QByteArray();
        bytes += ReadFile(path) + "\n--\n";
    }
    return bytes;
}

} // namespace

// The slots share one application object, so a translator installed by one would still act in the
// next. Each slot that installs some therefore deletes them again; a QTranslator takes itself out
// of the application when it is destroyed. Windows and dialogs are made after the installation, so
// that their captions are looked up in the chosen language.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    // The Japanese texts in the source are themselves the lookup keys. With no translator they
    // come back unchanged, so this also finds a key that differs from the wanted caption.
    void japaneseWithNoTranslationLoaded()
    {
        { const QStringList m = Mismatches(false); QVERIFY2(m.isEmpty(), qPrintable(m.join(QLatin1Char('\n')))); }
    }

    void japaneseInterface()
    {
        // Qt's own Japanese texts do not touch the program's.
        const QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::Japanese);
        // The single translator holds Qt's Japanese texts; the program's own need none in this
        // language.
        QCOMPARE(installed.size(), 1);
        { const QStringList m = Mismatches(false); QVERIFY2(m.isEmpty(), qPrintable(m.join(QLatin1Char('\n')))); }
        // Deleting is enough to remove them, with no call to removeTranslator.
        qDeleteAll(installed);
    }

    // Runs the probes twice, with the translation and after its removal, so a text kept from the
    // English run would show up in the second. The manual's file name is itself a translated text,
    // which is how the help command finds the English one.
    void englishInterface()
    {
        const QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::English);
        // Only the program's own translation is needed, because Qt's built-in texts are English
        // already.
        QCOMPARE(installed.size(), 1);
        { const QStringList m = Mismatches(true); QVERIFY2(m.isEmpty(), qPrintable(m.join(QLatin1Char('\n')))); }
        // The manual opened is the English one.
        QCOMPARE(QCoreApplication::translate("milfolio::HelpCommands", "readme.txt"), QStringLiteral("readme.en.txt"));
        qDeleteAll(installed);
        // Removed again, the program is Japanese once more.
        { const QStringList m = Mismatches(false); QVERIFY2(m.isEmpty(), qPrintable(m.join(QLatin1Char('\n')))); }
    }

    void translatedCommentDialogFitsItsTexts()
    {
        const QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::English);
        QVERIFY(!installed.isEmpty());
        // The language argument decides the positions and sizes of the controls, while the
        // captions come from the installed translator. Both have to be English for the
        // measurements below to mean anything.
        CommentDialog form(nullptr, InterfaceLanguage::English);
        const QList<QWidget *> controls{form.topLeftButton, form.topCentreButton, form.bottomLeftButton, form.bottomCentreButton,
                                        form.paperCentreBox, form.multiLineBox, form.okButton, form.cancelButton, form.lineEdit};
        // The program's dialogs make theirs in the language they were given.
        WidgetDialogs english(nullptr, InterfaceLanguage::English);
        // One control stands for the layout here: if the dialog made by WidgetDialogs places this
        // box like the form does, it was given the same language.
        QCOMPARE(english.commentDialogWidget().paperCentreBox->geometry(), form.paperCentreBox->geometry());
        WidgetDialogs japanese(nullptr, InterfaceLanguage::Japanese);
        // The English translator is still installed at this point, yet the Japanese geometry is
        // expected. This fixes that positions follow the language handed over and not the loaded
        // translation.
        QCOMPARE(japanese.commentDialogWidget().paperCentreBox->geometry(), QRect(192, 52, 65, 17));
        qDeleteAll(installed);
        // Equal limits mean that the dialog cannot be resized, so the positions measured below are
        // the ones the user gets.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        for (int i = 0; i < controls.size(); ++i) {
            // A QPushButton is also a QAbstractButton, so the push button test has to come first,
            // or the buttons would be held to the wider size hint. The text box is neither and
            // gets only the position checks that follow.
            QWidget *w = controls[i];
            // Push buttons keep their size and only need room for the text itself.
            if (auto *b = qobject_cast<QPushButton *>(w))
                QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 8 <= b->width(), qPrintable(b->text()));
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
            // Touching the edge of the form is allowed, reaching past it is not.
            QVERIFY(form.rect().contains(w->geometry()));
            // Starting at i + 1 compares each pair once and no control with itself. The failure
            // message gives two indexes into `controls`: 4/6 is the page centre box and the OK
            // button.
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!w->geometry().intersects(controls[j]->geometry()), qPrintable(QString::number(i) + QLatin1Char('/') + QString::number(j)));
        }
        // The buttons stay centred under the text box.
        QVERIFY(qAbs((form.okButton->x() - form.lineEdit->x()) - (form.lineEdit->geometry().right() - form.cancelButton->geometry().right())) <= 1);
    }

    void dialogsAreWideEnoughForTheirTitles_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("Japanese") << false;
        QTest::newRow("English") << true;
    }
    // Opens six dialogs in turn and measures each while it is on screen. A title that does not fit
    // the title bar would be cut short, and the dialog's content alone does not make it wide
    // enough.
    void dialogsAreWideEnoughForTheirTitles()
    {
        QFETCH(bool, english);
        const InterfaceLanguage language = english ? InterfaceLanguage::English : InterfaceLanguage::Japanese;
        const QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), language);
        // Given the same language as the installed translator, so layout and captions match as
        // they do in the program.
        WidgetDialogs dialogs(nullptr, language);
        // These values and the ones after it are held by reference in the list below, so they have
        // to outlive the loop.
        PictureProperties properties{QStringLiteral("port23.jpg"), QStringLiteral("/home/user/Pictures"), 123456,
                                     QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)), QSize(4000, 3000)};
        QString text = QStringLiteral("5");
        PageFont font;
        CommentDialogState comment = DialogStateForEdit(Comment{AnchorTop, 10, 10, 0, 0, QStringLiteral("a")});
        IndexDialogState index;
        const QList<std::pair<const char *, std::function<void()>>> opened = {
            {"line spacing", [&] { dialogs.inputQuery(QCoreApplication::translate("milfolio::CommentCommands", "改行量（ｍｍ）"),
                                                      QCoreApplication::translate("milfolio::CommentCommands", "改行量（ｍｍ）を入力して下さい。"), text); }},
            {"properties", [&] { dialogs.pictureProperties(properties); }},
            {"font", [&] { dialogs.chooseFont(font); }},
            {"comment", [&] { dialogs.commentDialog(comment); }},
            {"about", [&] { dialogs.about(QStringLiteral("Milfolio"), QStringLiteral("Ver.2.13"), QString(), QString()); }},
            {"index sheets", [&] { dialogs.indexSheets(index); }},
        };
        // Gathers the dialogs that are too narrow, so that one failure names them all.
        QStringList narrow;
        for (const auto &[where, open] : opened) {
            QString title;
            // Copied out of the callback, since the dialog is closed by the time they are
            // compared.
            int minimum = 0, width = 0;
            QVERIFY2(WhileModal(open, [&](QWidget *w) {
                         title = w->windowTitle();
                         minimum = w->minimumWidth();
                         width = w->width();
                     }),
                     where);
            QVERIFY(!title.isEmpty());
            // Both are checked: the width the dialog opens with, and the minimum, below which the
            // user could otherwise shrink it until the title is cut.
            if (minimum < TitleNeeds(title) || width < TitleNeeds(title))
                narrow << QStringLiteral("%1 \"%2\": %3 (at least %4) of %5").arg(QString::fromUtf8(where), title).arg(width).arg(minimum).arg(TitleNeeds(title));
        }
        // Before the final check, because a failing QVERIFY2 returns at once and would leave the
        // translator installed for the next row.
        qDeleteAll(installed);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(QLatin1Char('\n'))));
    }

    // The index dialog's counts in each language, English with its singular and plural.
    void indexCountsSayOneAndMany_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prints"); // exact-size prints of this size instead of the grid
        // Zero takes the plural in English, and pictures, prints and pages are each counted on
        // their own, so "1 picture" can stand beside "1 page" and "7 pictures" as well.
        QTest::newRow("English, none") << true << 0 << "0 pictures → 0 pages" << QString();
        QTest::newRow("English, one") << true << 1 << "1 picture → 1 page" << QString();
        QTest::newRow("English, a sheet") << true << 7 << "7 pictures → 1 page" << QString();
        // With 7 pictures on one page and 25 on two, the rows hold for the default 24-up grid: one
        // picture over a full sheet begins the second.
        QTest::newRow("English, two sheets") << true << 25 << "25 pictures → 2 pages" << QString();
        QTest::newRow("Japanese, one") << false << 1 << "画像 1 枚 → 1 ページ" << QString();
        QTest::newRow("Japanese, two sheets") << false << 25 << "画像 25 枚 → 2 ページ" << QString();
        // Landscape pictures (of no known size) as L prints on A4: three turned ones a sheet.
        QTest::newRow("English, one print") << true << 1 << "1 picture → 1 print (3 per page) → 1 page" << "L";
        // Four prints at three a page fill one page and start another, hence two pages.
        QTest::newRow("English, prints") << true << 4 << "4 pictures → 4 prints (3 per page) → 2 pages" << "L";
        // A print size may be given by its sides as well as by name. Only one of these fits on a
        // sheet, so the page count equals the print count.
        QTest::newRow("English, one a sheet") << true << 2 << "2 pictures → 2 prints (1 per page) → 2 pages" << "150x200";
        QTest::newRow("Japanese, prints") << false << 4 << "画像 4 枚 → プリント 4 枚（1 ページに 3 枚） → 2 ページ" << "L";
    }
    void indexCountsSayOneAndMany()
    {
        QFETCH(bool, english);
        QFETCH(int, pictures);
        QFETCH(QString, text);
        QFETCH(QString, prints);
        const QList<QTranslator *> installed = InstallInterfaceLanguage(
            *QCoreApplication::instance(), english ? InterfaceLanguage::English : InterfaceLanguage::Japanese);
        // Declared outside the block, so that the dialog is gone before the translators are
        // deleted and only its text is left to compare.
        QString shown;
        {
            ScriptedDialogs dialogs;
            IndexDialog d(dialogs);
            IndexDialogState s;
            // Only names are needed; there are no such files, and the count does not wait for
            // pictures to be read.
            for (int i = 0; i < pictures; ++i)
                s.pictures << QStringLiteral("/p/%1.jpg").arg(i);
            // An empty size leaves the options as they are, which keeps the grid.
            if (!prints.isEmpty())
                s.options.prints = ParsePrintSize(prints);
            d.setState(s);
            shown = d.countText();
        }
        // Ahead of the comparison, which would otherwise return on a mismatch with the translator
        // still installed.
        qDeleteAll(installed);
        QCOMPARE(shown, text);
    }

    void indexProgressDotsSitOnTheBaseline()
    {
        // The windows' font is the Japanese one, whose "…" is three raised, centred dots; an
        // English text ends its words with dots on the line.
        const QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::English);
        // Looked up by its Japanese key without opening a progress window, so the translator can
        // be removed right away.
        const QString text = QCoreApplication::translate("milfolio::IndexCommands", "索引シートを作成中… %1 / %2");
        qDeleteAll(installed);
        QVERIFY(text.startsWith(QLatin1String("Creating index sheets")));
        // The first three words with whatever is attached to the third, which leaves out the %1
        // and %2 counters.
        const QString words = text.section(QLatin1Char(' '), 0, 2);
        // Walks back from the end to the last letter. "Creating index sheets" has 21 letters and
        // spaces, so with three dots behind it the length 24 shrinks to 21 and the dots are left;
        // a single "…" would be found in the same way.
        qsizetype end = words.size();
        while (end > 0 && !words.at(end - 1).isLetter())
            --end;
        const QString dots = words.mid(end);
        QVERIFY(!dots.isEmpty());
        QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
        // Large enough for the gap between raised dots and the baseline to span many pixels, so
        // rounding cannot hide it.
        font.setPixelSize(48);
        const QFontMetrics metrics(font);
        // The extra 8 pixels leave a margin of 4 on each side, so ink close to an edge is not cut
        // off.
        QImage image(metrics.horizontalAdvance(dots) + 8, metrics.height() + 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        // drawText takes the baseline as its y, so the text starts one ascent below the top
        // margin.
        const int baseline = 4 + metrics.ascent();
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(4, baseline, dots);
        }
        // Rows are read from top to bottom, so the last one with a dark pixel wins. The value -1
        // remains if nothing was drawn, which is checked before the position is.
        int lowestInk = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixels less than half dark are taken for the soft edge of a glyph and not
                // counted as ink.
                if (qGray(image.pixel(x, y)) < 128)
                    lowestInk = y;
            }
        }
        QVERIFY(lowestInk >= 0);
        // y grows downwards, so ink may end at most a tenth of the ascent above the baseline. With
        // an ascent of 41 that is 4 pixels, while dots centred in the line end much higher.
        QVERIFY2(lowestInk >= baseline - metrics.ascent() / 10,
                 qPrintable(QStringLiteral("ink ends %1 pixels above the baseline").arg(baseline - lowestInk)));
    }

    void propertiesInTheFormatsOfTheLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("modified");
        QTest::addColumn<QString>("size");
        // Expected values are written out, so the test fixes the date order, the clock, the digit
        // grouping and the unit of each language.
        QTest::newRow("Japanese") << false << "2026/03/07 09:05:02" << "1,234,567 バイト";
        QTest::newRow("English") << true << "Saturday, March 7, 2026, 9:05:02 AM" << "1,234,567 bytes";
    }
    void propertiesInTheFormatsOfTheLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QString, modified);
        QFETCH(QString, size);
        const InterfaceLanguage language = english ? InterfaceLanguage::English : InterfaceLanguage::Japanese;
        const QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), language);
        WidgetDialogs dialogs(nullptr, language);
        PictureProperties properties{QStringLiteral("a.jpg"), QStringLiteral("/p"), 1234567,
                                     QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2)), QSize(6, 4)};
        QStringList texts;
        // The label texts are copied while the dialog is up; afterwards only the list is used.
        bool shown = WhileModal([&] { dialogs.pictureProperties(properties); }, [&](QWidget *w) { texts = LabelTexts(w); });
        QVERIFY(shown);
        QVERIFY2(texts.contains(modified), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(size), qPrintable(texts.join(QLatin1Char('|'))));
        // Kept as the starting point for the count below, so that the test need not know how many
        // labels the plain dialog has.
        const int withoutMetadata = texts.size();
        // What the camera recorded gets rows of its own, the time taken in the same form.
        properties.taken = QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2), Qt::OffsetFromUTC, 9 * 3600);
        properties.camera = QStringLiteral("Milfolio M1");
        properties.lens = QStringLiteral("50mm F2.8");
        properties.exposure = QStringLiteral("1/250 s  f/2.8  ISO 400  50 mm");
        shown = WhileModal([&] { dialogs.pictureProperties(properties); }, [&](QWidget *w) { texts = LabelTexts(w); });
        qDeleteAll(installed);
        QVERIFY(shown);
        // Once for the modification time and once for the time taken.
        QCOMPARE(texts.count(modified), 2);
        for (const QString &value : {properties.camera, properties.lens, properties.exposure})
            QVERIFY2(texts.contains(value), qPrintable(texts.join(QLatin1Char('|'))));
        // Four new rows (time taken, camera, lens, exposure) of two labels each, a caption and a
        // value, make 8.
        QCOMPARE(texts.size(), withoutMetadata + 8);
        // Called after the translators are gone, so the form of the date depends on the language
        // passed in alone.
        QCOMPARE(ModifiedText(properties.modified, language), modified);
    }

    void helpOpensTheManualOfTheInterfaceLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("opened");
        // The manual is looked for beside the program in a build tree and under
        // share/doc/milfolio, next to the bin folder, once installed. Each place is tried in both
        // languages.
        QTest::newRow("Japanese, build tree") << false << "bin" << "bin/readme.txt";
        QTest::newRow("English, build tree") << true << "bin" << "bin/readme.en.txt";
        QTest::newRow("Japanese, installed") << false << "share/doc/milfolio" << "share/doc/milfolio/readme.txt";
        QTest::newRow("English, installed") << true << "share/doc/milfolio" << "share/doc/milfolio/readme.en.txt";
    }
    void helpOpensTheManualOfTheInterfaceLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QString, folder);
        QFETCH(QString, opened);
        QTemporaryDir dir;
        // The bin folder is needed in either arrangement, because the program's path lies in it.
        // In the build tree rows the next call asks for the same folder, and mkpath accepts one
        // that exists.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
        QVERIFY(QDir(dir.path()).mkpath(folder));
        // Both manuals are present, so the choice can only come from the language and not from
        // which file happens to be there.
        QVERIFY(WriteFile(dir.filePath(folder + QStringLiteral("/readme.txt"))));
        QVERIFY(WriteFile(dir.filePath(folder + QStringLiteral("/readme.en.txt"))));
        const QList<QTranslator *> installed = InstallInterfaceLanguage(
            *QCoreApplication::instance(), english ? InterfaceLanguage::English : InterfaceLanguage::Japanese);
        WindowHarness h;
        RecordingOpener opener;
        h.window->helpCommands().setOpener(opener);
        // No such program is written; the path only tells the help command where to start looking.
        h.window->helpCommands().setProgramFile(dir.filePath(QStringLiteral("bin/milfolio")));
        h.window->helpAction->trigger();
        qDeleteAll(installed);
        // Comparing the whole list also makes sure that the manual was opened exactly once.
        QCOMPARE(opener.opened, QStringList{dir.filePath(opened)});
    }

    void layoutFilesDoNotDependOnTheLanguage()
    {
        // A folder for each language, so the second run cannot read back or overwrite what the
        // first one wrote.
        QTemporaryDir japaneseDir, englishDir;
        QList<QTranslator *> installed = InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::Japanese);
        const QByteArray japanese = SavedPage(japaneseDir.path());
        // Removed before the English one goes in, so that the second page is saved with one
        // language loaded and not two.
        qDeleteAll(installed);
        // SavedPage returns nothing on failure, and two failures would compare as equal. Finding a
        // line end shows that files were really written.
        QVERIFY(japanese.contains("\r\n"));
        installed = InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguage::English);
        // Without this a translation that failed to load would compare Japanese with Japanese and
        // pass.
        QVERIFY(!installed.isEmpty());
        const QByteArray english = SavedPage(englishDir.path());
        qDeleteAll(installed);
        // The folder names differ in the "file" keys; everything else is the same byte for byte.
        QCOMPARE(QByteArray(english).replace(englishDir.path().toUtf8(), "<dir>"),
                 QByteArray(japanese).replace(japaneseDir.path().toUtf8(), "<dir>"));
    }

    // Run by CTest under several locales, with the language it expects in
    // MILFOLIO_EXPECTED_LANGUAGE ("ja" or "en").
    // Why an exact-size choice cannot be laid out, in each language.
    void packingProblemsInTheLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("widthMm");
        QTest::addColumn<double>("gapMm");
        QTest::addColumn<QString>("expected");
        // One row for each reason a layout is refused: a side of 5 mm is below the minimum of 10,
        // a gap of 99 mm is outside 0 to 10, and 300 mm is longer than even the long side of A4,
        // 297 mm, before the margins are taken off.
        QTest::newRow("Japanese, side too short") << false << 5 << 2.0 << "印刷サイズの辺は 10 mm 以上にしてください: 5 × 45 mm";
        QTest::newRow("English, side too short") << true << 5 << 2.0 << "Print sides must be at least 10 mm: 5 × 45 mm";
        QTest::newRow("English, gap") << true << 35 << 99.0 << "The gap must be from 0 to 10 mm";
        QTest::newRow("English, too large") << true << 300 << 2.0 << "Not even one 300 × 45 mm print fits inside the 5 mm margins";
    }
    void packingProblemsInTheLanguage()
    {
        QFETCH(bool, english);
        QFETCH(int, widthMm);
        QFETCH(double, gapMm);
        QFETCH(QString, expected);
        const QList<QTranslator *> installed = InstallInterfaceLanguage(
            *QCoreApplication::instance(), english ? InterfaceLanguage::English : InterfaceLanguage::Japanese);
        PrintSize size;
        // Kept in step with the sides set below, since the expected messages quote the size as "5
        // × 45 mm".
        size.name = QStringLiteral("%1 × 45 mm").arg(widthMm);
        size.widthMm = widthMm;
        size.heightMm = 45;
        QCOMPARE(PrintPackingProblemOnPaper(size, PrintOrientation::Upright, gapMm, false, A4Paper()), expected);
        qDeleteAll(installed);
    }

    void languageFromEnvironment()
    {
        const QString expected = qEnvironmentVariable("MILFOLIO_EXPECTED_LANGUAGE");
        // Unset and empty are treated alike, so a run by hand without the variable skips this test
        // instead of failing it.
        if (expected.isEmpty())
            QSKIP("run by CTest with a locale in the environment");
        // Only "en" means English; another value that is not empty is taken as Japanese.
        const bool english = expected == QLatin1String("en");
        QCOMPARE(InterfaceLanguageFromEnvironment(), english ? InterfaceLanguage::English : InterfaceLanguage::Japanese);
        // Installs what the environment gave and not what was expected, so the texts below check
        // the path the program itself takes at its start.
        const QList<QTranslator *> installed =
            InstallInterfaceLanguage(*QCoreApplication::instance(), InterfaceLanguageFromEnvironment());
        WindowHarness h;
        // A single menu caption is enough here, since the full set is compared by the probes; what
        // counts is that the detected language reaches a window.
        QCOMPARE(h.window->menuBar()->actions().constFirst()->text(), english ? QStringLiteral("&File") : QStringLiteral("ファイル(&F)"));
        CommentDialog form;
        QCOMPARE(form.topLeftButton->text(), english ? QStringLiteral("Top left") : QStringLiteral("左上"));
        // Qt's own buttons follow the same language.
        WidgetDialogs dialogs;
        // Here the buttons stay in the comparison, in the sorted order of MessageBoxShown: "&No"
        // before "&Yes", and いいえ before はい.
        QCOMPARE(MessageBoxShown([&] { dialogs.confirmYesNo(QStringLiteral("?")); }),
                 english ? QStringLiteral("Confirm|?|&No,&Yes") : QStringLiteral("確認|?|いいえ(&N),はい(&Y)"));
        qDeleteAll(installed);
    }
};

// Supplies a main function with a QApplication, which the widgets need, and runs the slots one
// after another in the same process. The .moc file has to be included because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
