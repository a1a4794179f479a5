#pragma once

#include "paper/paper.h"

#include <QRectF>

namespace milfolio {

// Where the pictures of an index sheet go on a paper: the A4 sheet's arrangement (a grid
// inside 18 mm at the sides, from 29 mm down over 240 mm, 5 mm between cells) made smaller by
// `scale` to fit the paper's area of the page and centred on it, with `columns` x `rows` cells.
struct IndexGrid {
    int columns = 4;
    int rows = 6;
    double scale = 1;   // the paper's area over A4, the smaller of width and height (at most 1)
    QPointF originMm;   // where the scaled A4 sheet's corner lies on the page, mm

    // Cell `i` (row by row from the top left), mm from the page's corner: the space a picture
    // with its title may take, the title under the picture.
    QRectF cellMm(int i) const;
    // The height of a row from one top to the next, mm.
    double rowPitchMm() const;
    // A length of `mm` on A4 as it is on this paper.
    double scaled(double mm) const { return mm * scale; }
};

// The grid of `perSheet` pictures (1 to 24) on `paper`: 2 x 3 for 6, 4 x 6 for 24, otherwise
// columns near the square root of three quarters of the count (the A4 grid's proportions) and
// as many rows as the count needs.
IndexGrid IndexGridOn(const Paper &paper, int perSheet);

} // namespace milfolio
