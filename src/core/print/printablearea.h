#pragma once

#include "print/printmapping.h"

#include <QList>

namespace milfolio {

class PageModel;

// What of a page would be cut off by the printer's unprintable edges.
struct OutsidePrintable {
    QList<int> frames;   // slot numbers (from 1) whose frame, border or title is cut
    QList<int> comments; // comment numbers (from 1, in the page's order) that are cut

    bool empty() const { return frames.isEmpty() && comments.isEmpty(); }
};

// The printed content of `model` (shown frames with pictures, their borders and titles when
// those are on, and the comments) that, placed on the sheet as `metrics` places the page,
// reaches outside the printable area of `metrics` (mm, allowing 0.05 mm for rounding).
OutsidePrintable ContentOutsidePrintable(const PageModel &model, const PrinterMetrics &metrics);

} // namespace milfolio
