#include "page/lowresolutionframes.h"

#include "files/systempath.h"
#include "page/pagemodel.h"
#include "slots/printresolution.h"

#include <cmath>

namespace milfolio {

std::vector<LowResolutionFrame> LowResolutionFrames(const PageModel &page)
{
    std::vector<LowResolutionFrame> low;
    for (int i = 0; i < kSlotCount; ++i) {
        if (page.Slots[i].FileName.isEmpty() || !page.Frames[i].Visible)
            continue;
        const double ppi = PrintedPpi(page.Frames[i], page.Slots[i], page.Pictures[i].fullSize, page.pixelsPerMm());
        if (IsLowPrintPpi(ppi))
            low.push_back(LowResolutionFrame{i, ppi});
    }
    return low;
}

int ShownPpi(double ppi)
{
    return static_cast<int>(std::floor(ppi));
}

QString LowResolutionLine(const QString &name, double ppi)
{
    return QStringLiteral("low resolution: %1 prints at %2 ppi (under %3)")
        .arg(ShownPath(name))
        .arg(ShownPpi(ppi))
        .arg(static_cast<int>(kLowPrintPpi));
}

} // namespace milfolio
