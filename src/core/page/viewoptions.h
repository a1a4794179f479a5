#pragma once

#include "paper/paper.h"

namespace milfolio {

// The page's view options (the check marks of the View menu and of the Settings menu's
// 1 mm grid and orientation items).
struct ViewOptions {
    // Layout files keep these under their own keys ([view] s__6, s_24, kara, grid, rate, titl,
    // waku, 1_mm, exif, fit), which layoutfile/layoutkeys.h names.
    bool arrangeSix = false;        // 6-up arrangement
    bool arrangeTwentyFour = true;  // 24-up arrangement
    bool showEmptyFrames = true;    // show empty frames
    bool grid = true;               // draw the grid and snap to it
    bool followAspect = true;       // heights follow the pictures' aspect
    bool showTitles = true;         // titles under pictures
    bool borders = false;           // borders around pictures
    bool grid1mm = false;           // 1 mm grid step instead of 5 mm
    bool upright = true;            // pictures turned upright by their orientation tags
    bool fitPortraits = true;       // portrait pictures fitted into a preset arrangement's cells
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
    bool followAspect = false; // aspect item: disabled in a preset arrangement
    bool grid1mm = true;       // follows the grid option
    bool extensions = true;    // "strip extensions" follows the title option
};

// The View menu item a redraw applies first; None is the plain page redraw.
enum class ViewItem { None, ArrangeSix, ArrangeTwentyFour, EmptyFrames, Grid, Aspect, Titles, Borders, FitPortraits };

} // namespace milfolio
