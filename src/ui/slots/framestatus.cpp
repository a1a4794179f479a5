#include "slots/framestatus.h"

#include "page/lowresolutionframes.h"
#include "page/pagemodel.h"
#include "slots/printresolution.h"

#include <QCoreApplication>

namespace milfolio {

QString FrameStatusText(const PageModel &model, int slot)
{
    if (slot < 0 || slot >= kSlotCount || !model.showsPicture(slot))
        return QString();
    const SlotFrame &f = model.Frames[slot];
    const double ppm = model.pixelsPerMm();
    const double ppi = PrintedPpi(f, model.Slots[slot], model.Pictures[slot].fullSize, model.pixelsPerMm());
    // The frame's size on paper, as the properties give it: what an exact-size or ID print is
    // judged by without opening them.
    QString text = QCoreApplication::translate("milfolio::FrameStatus", "印刷サイズ: %1 × %2 mm")
                       .arg(QString::number(f.Width / ppm, 'f', 1), QString::number(f.Height / ppm, 'f', 1));
    if (ppi > 0)
        text += QStringLiteral("  ")
            + QCoreApplication::translate("milfolio::FrameStatus", "印刷時の解像度: %1 ppi").arg(ShownPpi(ppi));
    return text;
}

} // namespace milfolio
