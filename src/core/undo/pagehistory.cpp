#include "undo/pagehistory.h"

#include "page/pagemodel.h"

#include <QCoreApplication>
#include <QUndoCommand>

namespace milfolio {

// One step: the page before and after it.
class PageStep : public QUndoCommand {
public:
    PageStep(PageHistory &history, StepKind kind, PageSnapshot before, PageSnapshot after, bool continuing = false)
        : m_history(history)
        , m_kind(kind)
        , m_before(std::move(before))
        , m_after(std::move(after))
        , m_continuing(continuing)
    {
        setText(PageHistory::StepName(kind));
    }

    // Every step can take a continuation of its own kind; only one made to continue joins.
    int id() const override { return static_cast<int>(m_kind); }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = dynamic_cast<const PageStep *>(other);
        if (!next || !next->m_continuing || next->m_kind != m_kind)
            return false;
        m_after = next->m_after;
        return true;
    }

    const PageSnapshot &before() const { return m_before; }
    const PageSnapshot &after() const { return m_after; }

    void undo() override { m_history.restore(m_before); }
    void redo() override
    {
        // Pushing the step runs redo once; the page is already in its after state then.
        if (m_pushed)
            m_history.restore(m_after);
        m_pushed = true;
    }

private:
    PageHistory &m_history;
    StepKind m_kind;
    PageSnapshot m_before;
    PageSnapshot m_after;
    bool m_continuing = false;
    bool m_pushed = false;
};

PageHistory::PageHistory(PageModel &model, std::function<void()> showPage, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_showPage(std::move(showPage))
    , m_base(TakeSnapshot(model))
{
    m_stack.setUndoLimit(kStepLimit);
}

PageHistory::~PageHistory()
{
    // The stack empties itself as it goes; that is no change of the page for anyone listening.
    m_stack.blockSignals(true);
}

QString PageHistory::StepName(StepKind kind)
{
    switch (kind) {
    case StepKind::LoadPictures: return tr("画像の読み込み");
    case StepKind::Move: return tr("移動");
    case StepKind::Resize: return tr("サイズ変更");
    case StepKind::Swap: return tr("入れ替え");
    case StepKind::Erase: return tr("消去");
    case StepKind::Title: return tr("タイトル");
    case StepKind::Extension: return tr("拡張子");
    case StepKind::CommentAdd: return tr("コメント記入");
    case StepKind::CommentEdit: return tr("コメント修正");
    case StepKind::CommentMove: return tr("コメント移動");
    case StepKind::CommentDelete: return tr("コメント削除");
    case StepKind::LineSpacing: return tr("改行量");
    case StepKind::Font: return tr("フォント");
    case StepKind::View: return tr("表示");
    case StepKind::Orientation: return tr("画像の向き");
    case StepKind::OpenLayout: return tr("レイアウトファイルを開く");
    case StepKind::PrintSizes: return tr("実寸で並べる");
    case StepKind::Fill: return tr("枠いっぱいに表示");
    case StepKind::Turn: return tr("回転");
    case StepKind::Crop: return tr("切り抜き位置");
    case StepKind::Zoom: return tr("拡大・縮小");
    case StepKind::HeadMarks: return tr("頭頂とあごを指定");
    case StepKind::FitToRule: return tr("規定に合わせる");
    case StepKind::PrintSize: return tr("印刷サイズ");
    case StepKind::PackFrames: return tr("詰めて並べる");
    }
    return {};
}

void PageHistory::sharePictures(PageSnapshot &now)
{
    // Commands that decode a file again (a swap, the orientation option, a picture loaded
    // anew) make a new copy of a picture the history may hold already, pixel for pixel. The
    // held one is taken instead, so that a step costs no pixels twice.
    std::vector<const Picture *> held;
    const auto collect = [&held](const PageSnapshot &s) {
        for (const Picture &p : s.content.Pictures) {
            if (!p.isNull())
                held.push_back(&p);
        }
    };
    collect(m_base);
    for (int n = 0; n < m_stack.count(); ++n) {
        if (const auto *step = dynamic_cast<const PageStep *>(m_stack.command(n))) {
            collect(step->before());
            collect(step->after());
        }
    }
    for (int i = 0; i < kSlotCount; ++i) {
        Picture &fresh = now.content.Pictures[i];
        if (fresh.isNull() || fresh == m_base.content.Pictures[i])
            continue;
        for (const Picture *p : held) {
            if (p->fullSize == fresh.fullSize && p->image.size() == fresh.image.size()
                && p->image.format() == fresh.image.format() && p->image == fresh.image) {
                fresh = *p;
                m_model.Pictures[i] = *p;
                break;
            }
        }
    }
}

bool PageHistory::commit(StepKind kind)
{
    PageSnapshot now = TakeSnapshot(m_model);
    if (now == m_base)
        return false;
    sharePictures(now);
    m_stack.push(new PageStep(*this, kind, m_base, now));
    m_base = std::move(now);
    return true;
}

bool PageHistory::commitContinuing(StepKind kind)
{
    PageSnapshot now = TakeSnapshot(m_model);
    if (now == m_base)
        return false;
    sharePictures(now);
    // The stack joins it to the newest step only when that step is of the same kind, nothing
    // was undone since and the page was not saved in between.
    m_stack.push(new PageStep(*this, kind, m_base, now, true));
    m_base = std::move(now);
    return true;
}

void PageHistory::rebase()
{
    m_base = TakeSnapshot(m_model);
}

void PageHistory::undo()
{
    m_stack.undo();
}

void PageHistory::redo()
{
    m_stack.redo();
}

void PageHistory::setClean()
{
    m_stack.setClean();
}

void PageHistory::startUnsaved()
{
    m_stack.clear();
    m_stack.resetClean();
    m_base = TakeSnapshot(m_model);
}

void PageHistory::restore(const PageSnapshot &snapshot)
{
    RestoreSnapshot(m_model, snapshot);
    if (m_showPage)
        m_showPage();
    // The redraw may have refined pictures for the present scale; that is the base now.
    m_base = TakeSnapshot(m_model);
    emit restored();
}

} // namespace milfolio
