#pragma once

namespace milfolio {

class PageModel;
struct PageFont;

// The page font size in points at page width `pageWidth`, scaled from the size and page
// width at which the font was last chosen (integer multiply, then truncating divide).
int ScaledFontSize(int pageWidth, int fontsizeAtFontset, int widthAtFontset);

// Whether the page may grow by another 210 pixels: it then stays 210 pixels (one more step)
// inside the work area's width.
bool LargerEnabled(int workAreaWidth, int pageWidth);

// Whether the page may shrink by another step without going below 2 pixels per mm.
bool SmallerEnabled(int pageWidth);

// Changes the page scale by `step` pixels per mm (+1 or -1) and scales every frame, every
// comment and the page font with it; returns the ratio new page width / old page width.
// The page is not redrawn.
float ChangePageScale(PageModel &model, int step);

// Makes `font` the page font and records it as the base for later scale changes: its size
// in points and the page width in pixels now. The page is not redrawn.
void SetPageFont(PageModel &model, const PageFont &font);

} // namespace milfolio
