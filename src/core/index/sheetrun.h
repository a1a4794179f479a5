#pragma once

#include "index/indexoutcome.h"
#include "index/indexplan.h"

#include <QDate>

#include <functional>

namespace milfolio {

class PageModel;
class PictureLoader;

// Where the decoded pictures of a sheet go: the page as the window shows it (the decode the
// page itself would ask for), or print resolution.
struct DecodeTarget {
    bool screen = true;
    int resolution = 300; // device dpi when printing
};

// Takes sheet `sheet` (from 0), built on `page` with its pictures decoded, and `pictures`,
// the loader that serves those decodes; returns whether to go on.
using SheetSink = std::function<bool(int sheet, PageModel &page, const PictureLoader &pictures)>;

// Drives sheets `first` to `last` (from 0) of `plan`, each a page of `pixelsPerMm` in `style`:
// decodes each sheet's pictures through `loader` for `target` (the next sheet's on worker
// threads meanwhile), builds its page under the header of `today` and hands it to `sink`,
// noting in `outcome` the sheets made and the pictures found unreadable or printing coarse.
// Sheet `first` begins at its planned first picture; a picture found unreadable only when
// decoded gives its place to the next one, so that only the last sheet is short. Returns false
// when `progress` or `sink` stopped the run.
bool RunSheets(const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm, const PictureLoader &loader,
               const QDate &today, DecodeTarget target, int first, int last, const IndexProgress &progress,
               const SheetSink &sink, IndexOutcome &outcome);

} // namespace milfolio
