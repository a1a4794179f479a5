/*
 * Adds two commands to the picture menu and turns clicks on a frame into head marks kept with its
 * slot. Picking the marking command arms a two-click state; the press filter then feeds clicks to
 * markClick, which holds the first point back and writes both marks on the second. Fitting reads
 * those marks and adjusts the slot's picture. Both paths end alike: repaint the frame, commit to
 * the history, show the head status. HeadRuleOf is the shared gate, asked anew at each step
 * because the frame may change between them.
 */
#include "idphotos/idphotocommands.h"

#include "idphotos/headguides.h"
#include "interaction/screencursor.h"
#include "page/pagemodel.h"
#include "printsizes/idphotorule.h"
#include "slots/framegestures.h"
#include "slots/picturecrop.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace milfolio {

namespace {

// The rule frame `slot` follows, when it is filled with a picture and the rule sets a head band.
std::optional<IdPhotoRule> HeadRuleOf(const PageModel &model, int slot)
{
    // `slot` must be a valid index, since the frame is read before anything is checked. A rule
    // name that IdPhotoRuleNamed does not find counts as no rule.
    const SlotFrame &f = model.Frames[slot];
    if (!f.Fill || f.Rule.isEmpty() || !model.showsPicture(slot))
        return std::nullopt;
    std::optional<IdPhotoRule> rule = IdPhotoRuleNamed(f.Rule);
    if (!rule || !rule->hasHeadRule())
        return std::nullopt;
    return rule;
}

} // namespace

IdPhotoCommands::IdPhotoCommands(PageModel &model, FrameGestures &gestures, SlotCommands &slotCommands,
                                 std::function<void(const QString &)> showStatus,
                                 std::function<void(int slot)> repaintFrame, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_gestures(gestures)
    , m_showStatus(std::move(showStatus))
    , m_repaintFrame(std::move(repaintFrame))
{
    QMenu *menu = slotCommands.pictureMenu;
    menu->addSeparator();
    markHeadAction = menu->addAction(tr("頭頂とあごを指定(&H)"));
    fitToRuleAction = menu->addAction(tr("規定に合わせる(&J)"));
    connect(markHeadAction, &QAction::triggered, this, [this] { startMarking(m_gestures.CurrentSlot); });
    connect(fitToRuleAction, &QAction::triggered, this, [this] { fitToRule(m_gestures.CurrentSlot); });
    connect(menu, &QMenu::aboutToShow, this, &IdPhotoCommands::updateMenu);
    // A true result means the press was used as a mark; false lets it go on as an ordinary click.
    m_gestures.setPressFilter([this](int slot, QPointF point) { return markClick(slot, point); });
    // While marking, the frame shows a cross: the click lands on a point, not on an edge to size.
    m_gestures.setHoverCursor([this](int slot) -> std::optional<Qt::CursorShape> {
        if (slot == m_markSlot)
            return Qt::CrossCursor;
        return std::nullopt;
    });
    cancelMark = new QAction(tr("頭頂とあごの指定をやめる"), this);
    cancelMark->setShortcut(QKeySequence(Qt::Key_Escape));
    cancelMark->setShortcutContext(Qt::WindowShortcut);
    cancelMark->setEnabled(false);
    // A shortcut works only once its action belongs to a widget, so Escape is tied to the menu's
    // parent.
    if (QWidget *window = menu->parentWidget())
        window->addAction(cancelMark);
    connect(cancelMark, &QAction::triggered, this, &IdPhotoCommands::cancelMarking);
    connect(&m_gestures, &FrameGestures::pictureMoved, this, &IdPhotoCommands::showHeadStatus);
}

void IdPhotoCommands::updateMenu()
{
    const int slot = m_gestures.CurrentSlot;
    const bool ruled = HeadRuleOf(m_model, slot).has_value();
    markHeadAction->setEnabled(ruled);
    // The fit needs marks as well as a rule.
    fitToRuleAction->setEnabled(ruled && m_model.Slots[slot].headMarked());
}

void IdPhotoCommands::startMarking(int slot)
{
    if (!HeadRuleOf(m_model, slot))
        return;
    // Starting again in mid-marking, on this frame or another, drops a first click already made.
    setMarkSlot(slot);
    m_crownMarked = false;
    m_showStatus(tr("頭頂（髪の上端）をクリックしてください"));
}

void IdPhotoCommands::setMarkSlot(int slot)
{
    // The only place that changes m_markSlot after construction, which keeps the Escape action and
    // the cursor in step with it.
    m_markSlot = slot;
    cancelMark->setEnabled(slot >= 0);
    if (slot >= 0)
        ScreenCursor::set(Qt::CrossCursor);
    else
        ScreenCursor::clear();
}

void IdPhotoCommands::cancelMarking()
{
    if (m_markSlot < 0)
        return;
    setMarkSlot(-1);
    m_crownMarked = false;
    m_showStatus(tr("頭頂とあごの指定を中止しました"));
}

bool IdPhotoCommands::markClick(int slot, QPointF point)
{
    if (m_markSlot < 0)
        return false;
    // The rule is asked for again because the frame may have lost it or its picture since marking
    // began.
    if (slot != m_markSlot || !HeadRuleOf(m_model, slot)) {
        // A click elsewhere ends the marking and goes on as the click it is.
        setMarkSlot(-1);
        return false;
    }
    const SlotFrame &f = m_model.Frames[slot];
    const QSize image = m_model.Pictures[slot].image.size();
    const QPointF own = PicturePointOfFrame(image, QSizeF(f.Width, f.Height), m_model.Slots[slot], point);
    // Fractions keep the marks independent of zoom and crop. A click beside the picture lands on
    // its edge: x 3060 on a picture 3000 wide gives 1.02, held to 1.0.
    const QPointF fraction(std::clamp(own.x() / image.width(), 0.0, 1.0), std::clamp(own.y() / image.height(), 0.0, 1.0));
    if (!m_crownMarked) {
        m_crown = fraction;
        m_crownMarked = true;
        m_showStatus(tr("あごの先をクリックしてください"));
        return true;
    }
    // Slot marks are written only from here on, so cancelling after the first click leaves the old
    // pair whole.
    setMarkSlot(-1);
    SlotProperties &s = m_model.Slots[slot];
    s.Crown = m_crown;
    s.Chin = fraction;
    // The crown is the upper of the two as the frame shows them, whichever was clicked first.
    const std::optional<IdPhotoRule> rule = HeadRuleOf(m_model, slot);
    // Measured with the new marks already in the slot: a headMm of -30 means they are upside down
    // and get swapped. Without a measure the click order stands.
    const std::optional<HeadMeasure> m = MeasureHead(image, QSizeF(f.Width, f.Height), s, *rule);
    if (m && m->headMm < 0)
        std::swap(s.Crown, s.Chin);
    m_repaintFrame(slot);
    if (m_history)
        m_history->commit(StepKind::HeadMarks);
    showHeadStatus(slot);
    return true;
}

bool IdPhotoCommands::fitToRule(int slot)
{
    const std::optional<IdPhotoRule> rule = HeadRuleOf(m_model, slot);
    if (!rule)
        return false;
    const SlotFrame &f = m_model.Frames[slot];
    // When the fit fails, nothing is repainted and no undo step is recorded.
    if (!FitHeadToRule(m_model.Pictures[slot].image.size(), QSizeF(f.Width, f.Height), *rule, m_model.Slots[slot]))
        return false;
    m_repaintFrame(slot);
    if (m_history)
        m_history->commit(StepKind::FitToRule);
    showHeadStatus(slot);
    return true;
}

QString IdPhotoCommands::headStatus(int slot) const
{
    const std::optional<IdPhotoRule> rule = HeadRuleOf(m_model, slot);
    if (!rule)
        return {};
    const SlotFrame &f = m_model.Frames[slot];
    const std::optional<HeadMeasure> m =
        MeasureHead(m_model.Pictures[slot].image.size(), QSizeF(f.Width, f.Height), m_model.Slots[slot], *rule);
    return m ? HeadStatusText(*rule, *m) : QString();
}

void IdPhotoCommands::showHeadStatus(int slot)
{
    // An empty status is not shown, so moving a picture without a rule or marks leaves the present
    // message standing.
    const QString text = headStatus(slot);
    if (!text.isEmpty())
        m_showStatus(text);
}

} // namespace milfolio
