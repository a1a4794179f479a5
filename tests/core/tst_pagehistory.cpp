// The page history: steps restore the whole page, share its pictures, skip non-changes, keep
// their number within the limit and survive a screen scale change.
#include "page/pagemodel.h"
#include "pictures/pictureloader.h"
#include "settings/screenscale.h"
#include "undo/pagehistory.h"

#include <QTest>

using namespace milfolio;

namespace {

// Every file is a 40 x 30 picture; counts the decodes.
class CountingLoader : public PictureLoader {
public:
    mutable int loads = 0;
    LoadedPicture load(const QString &, int, bool) const override
    {
        ++loads;
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return LoadedPicture{Picture{image, image.size()}, {}};
    }
};

struct Page {
    CountingLoader loader;
    PageModel model{3, loader};
    int redraws = 0;
    PageHistory history{model, [this] {
                            ++redraws;
                            model.redraw();
                        }};
    Page() { model.redraw(); history.rebase(); }
    PageContent content() const { return model; }
};

} // namespace

class TestPageHistory : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoRestoreEverything()
    {
        Page p;
        const PageContent start = p.content();
        p.model.loadPictureIntoSlot(QStringLiteral("/a.jpg"), -1);
        p.model.loadPictureIntoSlot(QStringLiteral("/b.jpg"), -1);
        p.model.redraw();
        QVERIFY(p.history.commit(StepKind::LoadPictures));
        const PageContent loaded = p.content();

        // One step changes many fields at once.
        p.model.Slots[0].Title = QStringLiteral("旅");
        p.model.Comments[0] = Comment{3, 30, 40, 50, 12, QStringLiteral("a\r\nb")};
        p.model.Options.borders = true;
        p.model.Font.name = QStringLiteral("ＭＳ 明朝");
        p.model.LineSpacingMm = 9;
        p.model.bringToFront(0);
        p.model.setFrameGeometry(1, 10, 20, 90, 60);
        p.model.redraw();
        QVERIFY(p.history.commit(StepKind::Title));
        const PageContent edited = p.content();
        QVERIFY(!(edited == loaded));
        QCOMPARE(p.history.stack().undoText(), QStringLiteral("タイトル"));

        const int loads = p.loader.loads;
        p.history.undo();
        QVERIFY(p.content() == loaded);
        p.history.undo();
        QVERIFY(p.content() == start);
        QVERIFY(!p.history.stack().canUndo());
        p.history.redo();
        QVERIFY(p.content() == loaded);
        p.history.redo();
        QVERIFY(p.content() == edited);
        QCOMPARE(p.model.stackingOrder().back(), 0);
        // The very same decoded pictures came back: nothing was decoded for undo or redo.
        QCOMPARE(p.loader.loads, loads);
        QCOMPARE(p.redraws, 4);
    }

    void nothingChangedIsNoStep()
    {
        Page p;
        QVERIFY(!p.history.commit(StepKind::View));
        p.model.LineSpacingMm = 7;
        QVERIFY(p.history.commit(StepKind::LineSpacing));
        QVERIFY(!p.history.commit(StepKind::LineSpacing));
        // Changed and changed back before the commit: no step either.
        p.model.LineSpacingMm = 8;
        p.model.LineSpacingMm = 7;
        QVERIFY(!p.history.commit(StepKind::LineSpacing));
        QCOMPARE(p.history.stack().count(), 1);
    }

    void stepNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        const std::pair<StepKind, const char *> names[] = {
            {StepKind::LoadPictures, "画像の読み込み"}, {StepKind::Move, "移動"}, {StepKind::Resize, "サイズ変更"},
            {StepKind::Swap, "入れ替え"}, {StepKind::Erase, "消去"}, {StepKind::Title, "タイトル"},
            {StepKind::Extension, "拡張子"}, {StepKind::CommentAdd, "コメント記入"},
            {StepKind::CommentEdit, "コメント修正"}, {StepKind::CommentMove, "コメント移動"},
            {StepKind::CommentDelete, "コメント削除"}, {StepKind::LineSpacing, "改行量"}, {StepKind::Font, "フォント"},
            {StepKind::View, "表示"}, {StepKind::Orientation, "画像の向き"},
            {StepKind::OpenLayout, "レイアウトファイルを開く"}};
        for (const auto &[kind, name] : names)
            QTest::newRow(name) << int(kind) << QString::fromUtf8(name);
    }
    void stepNames()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(PageHistory::StepName(StepKind(kind)), name);
    }

    void keepsTheNewestStepsUpToTheLimit()
    {
        Page p;
        const int steps = PageHistory::kStepLimit + 50;
        for (int n = 1; n <= steps; ++n) {
            p.model.LineSpacingMm = 10 + n;
            QVERIFY(p.history.commit(StepKind::LineSpacing));
        }
        QVERIFY(PageHistory::kStepLimit >= 100);
        QCOMPARE(p.history.stack().count(), PageHistory::kStepLimit);
        while (p.history.stack().canUndo())
            p.history.undo();
        // The oldest kept step goes back to the page before it, 50 steps in.
        QCOMPARE(p.model.LineSpacingMm, 10 + steps - PageHistory::kStepLimit);
    }

    void cleanStateFollowsSaveAndUndo()
    {
        Page p;
        QVERIFY(p.history.isClean());
        p.model.Options.showTitles = false;
        p.history.commit(StepKind::View);
        QVERIFY(!p.history.isClean());
        p.history.setClean();
        p.model.Options.borders = true;
        p.history.commit(StepKind::View);
        QVERIFY(!p.history.isClean());
        p.history.undo();
        QVERIFY(p.history.isClean());
        p.history.undo();
        QVERIFY(!p.history.isClean());
    }

    // Recovered work: the history starts at it, nothing leads back to the page before, and no
    // undo or redo reaches a saved state until the page is saved.
    void startUnsavedHasNoSavedState()
    {
        Page p;
        p.model.Options.showTitles = false;
        p.history.commit(StepKind::View);
        p.model.loadPictureIntoSlot(QStringLiteral("/a.jpg"), -1); // the recovered page
        p.history.startUnsaved();
        QVERIFY(!p.history.isClean());
        QCOMPARE(p.history.stack().count(), 0);
        const PageContent recovered = p.content();
        p.model.Options.borders = true;
        QVERIFY(p.history.commit(StepKind::View));
        p.history.undo();
        QVERIFY(!p.history.isClean());
        QCOMPARE(p.content(), recovered);
        p.history.undo(); // nothing further back
        QCOMPARE(p.content(), recovered);
        p.history.redo();
        QVERIFY(!p.history.isClean());
        p.history.setClean(); // saved
        QVERIFY(p.history.isClean());
    }

    // Undo at another screen scale gives the earlier page as a scale change would show it;
    // the scale itself stays.
    void undoAfterAScaleChange()
    {
        Page p;
        p.model.Options.arrangeTwentyFour = false;
        p.model.Options.grid = false;
        p.model.Options.followAspect = false;
        p.model.setFrameGeometry(2, 31, 62, 100, 70);
        p.model.Comments[0] = Comment{AnchorTop | AnchorLeft, 40, 50, 30, 12, QStringLiteral("x")};
        p.model.redraw();
        p.history.commit(StepKind::Move);
        const PageContent before = p.content();
        p.model.setFrameGeometry(2, 300, 300, 100, 70);
        p.model.redraw();
        p.history.commit(StepKind::Move);

        ChangePageScale(p.model, 2);
        p.model.redraw();
        p.history.rebase();
        QVERIFY(!p.history.commit(StepKind::View)); // a scale change is no step

        p.history.undo();
        QCOMPARE(p.model.pixelsPerMm(), 5);
        PageModel expected(3, p.loader);
        static_cast<PageContent &>(expected) = before;
        ChangePageScale(expected, 2);
        expected.redraw();
        QVERIFY(p.content() == static_cast<const PageContent &>(expected));
        QCOMPARE(p.model.Frames[2].Left, 52); // 31 * 5 / 3, rounded
    }
};

QTEST_MAIN(TestPageHistory)
#include "tst_pagehistory.moc"
