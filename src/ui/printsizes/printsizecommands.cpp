#include "printsizes/printsizecommands.h"

#include "interaction/dialogs.h"
#include "page/pagemodel.h"
#include "page/printarrangement.h"
#include "printsizes/idphotorule.h"
#include "slots/framegestures.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <algorithm>

namespace milfolio {

PrintSizeCommands::PrintSizeCommands(PageModel &model, Dialogs &dialogs, std::function<void()> redrawPage,
                                     QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_dialogs(dialogs)
    , m_redrawPage(std::move(redrawPage))
{
}

void PrintSizeCommands::arrange(int pictureSlot)
{
    PrintSizeChoice choice = m_last;
    const bool hasPicture = pictureSlot >= 0 && pictureSlot < kSlotCount && !m_model.Slots[pictureSlot].FileName.isEmpty();
    choice.pictureSlot = hasPicture ? pictureSlot : -1;
    choice.copiesOf = choice.pictureSlot;
    choice.pictures = static_cast<int>(std::count_if(m_model.Slots.begin(), m_model.Slots.end(),
                                                     [](const SlotProperties &s) { return !s.FileName.isEmpty(); }));
    // Under Auto each print lies as its photo is seen.
    choice.photos = PageOrientations(m_model);
    if (hasPicture)
        choice.copiesPhoto = SlotOrientation(m_model, pictureSlot);
    // The page's own paper: the one it shows and prints on, kept in its layout file.
    choice.paper = m_model.Options.paper;
    choice.printerMargins = m_printerMargins;
    if (!m_dialogs.printSizes(choice))
        return;
    // The dialog lets no such choice through; anything else answering it is held to the same.
    const QString problem = choice.problem();
    if (!problem.isEmpty()) {
        m_dialogs.error(problem);
        return;
    }
    m_last = choice;
    m_model.Options.paper = choice.paper;
    const PrintPacking packing = choice.packing();
    int left = 0;
    if (choice.copiesOf >= 0 && choice.copiesOf == choice.pictureSlot)
        FillWithCopies(m_model, packing, choice.cutMarks && !choice.borderless, choice.copiesOf);
    else
        left = ArrangePrints(m_model, packing, choice.cutMarks && !choice.borderless);
    // The frames of an ID photo rule draw its guides; the others none.
    const bool rule = IdPhotoRuleNamed(choice.size.keyword).has_value();
    for (int i = 0; i < kSlotCount; ++i)
        m_model.Frames[i].Rule = rule && i < packing.count ? choice.size.keyword : QString();
    m_redrawPage();
    if (m_history)
        m_history->commit(StepKind::PrintSizes);
    if (left > 0)
        emit picturesLeftPage(left);
}

void PrintSizeCommands::addPictureMenu(SlotCommands &slotCommands, FrameGestures &gestures)
{
    QMenu *menu = slotCommands.pictureMenu;
    printSizeMenu = new QMenu(tr("印刷サイズ(&S)"), menu);
    // Right after この写真で埋める, with the other commands on the frame's print.
    const QList<QAction *> items = menu->actions();
    const qsizetype copy = items.indexOf(slotCommands.fillWithPictureAction);
    QAction *before = copy >= 0 && copy + 1 < items.size() ? items.at(copy + 1) : nullptr;
    menu->insertMenu(before, printSizeMenu);
    connect(printSizeMenu, &QMenu::aboutToShow, this, [this, &gestures] { fillPrintSizeMenu(gestures.CurrentSlot); });
    // A size is for a picture's print: an empty frame has none to give.
    connect(menu, &QMenu::aboutToShow, this, [this, &gestures] {
        const int slot = gestures.CurrentSlot;
        printSizeMenu->menuAction()->setEnabled(slot >= 0 && slot < kSlotCount && !m_model.Slots[slot].FileName.isEmpty());
    });
}

void PrintSizeCommands::fillPrintSizeMenu(int slot)
{
    printSizeMenu->clear();
    if (slot < 0 || slot >= kSlotCount)
        return;
    const SlotFrame &f = m_model.Frames[slot];
    auto *group = new QActionGroup(printSizeMenu);
    QAction *none = printSizeMenu->addAction(tr("なし(&N)"));
    none->setCheckable(true);
    none->setChecked(!f.hasPrintSize());
    group->addAction(none);
    connect(none, &QAction::triggered, this, [this, slot] { setFramePrintSize(slot, std::nullopt); });
    printSizeMenu->addSeparator();
    bool found = false;
    for (const PrintSize &size : KnownPrintSizes()) {
        QAction *a = printSizeMenu->addAction(size.name);
        a->setCheckable(true);
        const bool rule = IdPhotoRuleNamed(size.keyword).has_value();
        const bool sides = (f.PrintWidthMm == size.widthMm && f.PrintHeightMm == size.heightMm)
                           || (!rule && f.PrintWidthMm == size.heightMm && f.PrintHeightMm == size.widthMm);
        // A rule's size is checked for a frame following it, the plain size for one without.
        const bool mine = !found && f.hasPrintSize() && sides && (rule ? f.Rule == size.keyword : f.Rule.isEmpty());
        a->setChecked(mine);
        found = found || mine;
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, slot, size] { setFramePrintSize(slot, size); });
    }
}

void PrintSizeCommands::setFramePrintSize(int slot, const std::optional<PrintSize> &size)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    SetFramePrintSize(m_model, slot, size);
    m_redrawPage();
    if (m_history)
        m_history->commit(StepKind::PrintSize);
}

bool PrintSizeCommands::packFrames()
{
    // The printer's own edges where it is known, as the exact-size arrangement takes them.
    const std::optional<QMarginsF> printer =
        m_printerMargins ? m_printerMargins(m_model.Options.paper) : std::optional<QMarginsF>();
    const FramePackOutcome outcome = PackPageFrames(m_model, m_last.gapMm, m_last.cutMarks, printer);
    if (outcome.frames == 0) {
        m_dialogs.information(tr("並べる写真がありません。"));
        return false;
    }
    if (outcome.placed < outcome.frames) {
        if (printer)
            m_dialogs.information(tr("写真 %1 枚のうち %2 枚しか %3 のプリンタの印刷できる範囲に入りません。ページはそのままです。")
                                      .arg(outcome.frames)
                                      .arg(outcome.placed)
                                      .arg(m_model.Options.paper.name));
        else
            m_dialogs.information(tr("写真 %1 枚のうち %2 枚しか %3 の余白 %4 mm の内側に入りません。ページはそのままです。")
                                      .arg(outcome.frames)
                                      .arg(outcome.placed)
                                      .arg(m_model.Options.paper.name)
                                      .arg(kPrintMarginMm));
        return false;
    }
    m_redrawPage();
    if (m_history)
        m_history->commit(StepKind::PackFrames);
    return true;
}

} // namespace milfolio
