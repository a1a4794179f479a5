#include "printsizes/printsizecommands.h"

#include "interaction/dialogs.h"
#include "page/pagemodel.h"
#include "page/printarrangement.h"
#include "printsizes/idphotorule.h"
#include "undo/pagehistory.h"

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
                                                     [](const index_property &s) { return !s.FileName.isEmpty(); }));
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

} // namespace milfolio
