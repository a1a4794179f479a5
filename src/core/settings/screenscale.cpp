/*
 * Font size is derived from a base pair, size and page width, that SetPageFont records and
 * ChangePageScale only reads; frames and comments instead scale by each step's width ratio.
 */
#include "settings/screenscale.h"

#include "page/pagemodel.h"

namespace milfolio {

// A base of 12 points at 630 pixels gives 16 at 840; the product is formed in long long so it
// cannot overflow int.
int ScaledFontSize(int pageWidth, int fontsizeAtFontset, int widthAtFontset)
{
    if (widthAtFontset <= 0)
        return fontsizeAtFontset;
    // Always from the values at the last font choice, so repeated changes do not drift.
    return static_cast<int>(static_cast<long long>(pageWidth) * fontsizeAtFontset / widthAtFontset);
}

bool LargerEnabled(int workAreaWidth, int pageWidth)
{
    return workAreaWidth - 210 >= pageWidth;
}

bool SmallerEnabled(int pageWidth)
{
    return pageWidth > 420;
}

float ChangePageScale(PageModel &model, int step)
{
    // Read before the scale changes, because pageWidth() follows it and the ratio needs the old
    // width.
    const float oldWidth = static_cast<float>(model.pageWidth());
    model.setPixelsPerMm(model.pixelsPerMm() + step);
    const float ratio = static_cast<float>(model.pageWidth() / static_cast<double>(oldWidth));
    model.Font.size = ScaledFontSize(model.pageWidth(), model.FontsizeAtFontset, model.WidthAtFontset);
    for (int i = 0; i < kSlotCount; ++i)
        model.scaleFrame(i, ratio);
    for (int i = 0; i < kCommentCount; ++i)
        model.scaleComment(i, ratio);
    return ratio;
}

void SetPageFont(PageModel &model, const PageFont &font)
{
    model.Font = font;
    model.FontsizeAtFontset = font.size;
    model.WidthAtFontset = model.pageWidth();
}

} // namespace milfolio
