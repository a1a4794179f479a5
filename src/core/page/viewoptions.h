#pragma once

#include "paper/paper.h"

namespace milfolio {

// The page's view options (the check marks of the View menu and of the Settings menu's
// 1 mm grid and orientation items).
struct ViewOptions {
    bool s__6 = false;   // 6-up arrangement
    bool s_24 = true;    // 24-up arrangement
    bool kara = true;    // show empty frames
    bool grid = true;    // draw the grid and snap to it
    bool rate = true;    // heights follow the pictures' aspect
    bool titl = true;    // titles under pictures
    bool waku = false;   // borders around pictures
    bool grid1mm = false; // 1 mm grid step instead of 5 mm
    bool exif = true;    // pictures turned upright by their orientation tags
    bool fit = true;     // portrait pictures fitted into a preset arrangement's cells
    bool cutMarks = false; // cut marks at the corners of every frame that shows a picture
    // Titles as index sheets print them: each across its column, on two lines where one does
    // not hold it (the frames' title rooms). Set by index sheets only: no menu item, not kept
    // in layout files.
    bool sheetTitles = false;
    // The sheet the page is printed on; only what lies on it prints (see Paper::onPageMm).
    Paper paper = A4Paper();

    bool operator==(const ViewOptions &) const = default;
};

// Enabled states that the redraw decides.
struct ViewEnables {
    bool rate = false;    // aspect item: disabled in a preset arrangement
    bool grid1mm = true;  // follows the grid option
    bool exte = true;     // "strip extensions" follows the title option
};

// Which View menu item started a redraw; Self is the plain page redraw.
enum class ViewSender { Self, s__6, s_24, kara, grid, rate, titl, waku, fit };

} // namespace milfolio
