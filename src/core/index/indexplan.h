#pragma once

#include "index/indexoptions.h"
#include "metadata/picturemetadata.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

namespace milfolio {

class PageModel;
class PictureLoader;

// The pictures of an index in sheet order, before any of them is decoded.
struct IndexPlan {
    IndexOptions options;
    // In order; each sheet takes the next options.perSheet, exact-size prints as many of the
    // next ones as their packing holds (see SheetTakes and sheetStarts).
    QStringList pictures;
    std::vector<QSize> sizes; // upright size per picture as its header tells (invalid: unknown)
    // Per picture what its file tells about its taking; empty when nothing asks for it (the
    // name order, titles without a template, a header without {dates}).
    std::vector<PictureMetadata> metadata;
    QStringList unreadable;   // inputs left out already: not there or not a picture
    QStringList named;        // the pictures named one by one, as given (not found in a folder)

    int sheetCount() const;
    // The index in `pictures` of each sheet's first picture, as their headers' sizes plan it.
    std::vector<int> sheetStarts() const;
};

// Collects the pictures of `inputs` (files and folders, see CollectPictures), sorts them in
// the options' order and reads their headers (with their metadata when the order, the
// titles or the header need it); files whose header a platform image reader rejects are left
// out and listed. `upright` is the page's photo orientation option.
IndexPlan PlanIndex(const QStringList &inputs, bool recursive, const IndexOptions &options, bool upright);

// The plan of `pictures`, found and in order already, of the upright `sizes` their headers
// tell (one per picture; invalid: not told) and with their `metadata` (one per picture, or
// none), as PlanIndex makes it once it has read them: the options as the sheets use them, the
// copies of each print one after another. No file is read.
IndexPlan PlanIndexOf(const QStringList &pictures, const std::vector<QSize> &sizes,
                      const std::vector<PictureMetadata> &metadata, const IndexOptions &options);

// The height-to-width aspect of the frame a picture of upright size `size` is planned in
// (DefaultAspect when its header told no size).
float FrameAspectOf(QSize size);

// A loader for sheet pages built only for their geometry: it is never asked for a picture
// (such a page has no screen copies to refine).
const PictureLoader &NoPictures();

// Builds on `page` the sheet of the planned pictures from `from` on (a sheet's worth at most),
// framed by the sizes their headers tell, with `header` at the top; returns those pictures.
QStringList BuildPlannedSheet(PageModel &page, const IndexPlan &plan, int from, const SheetStyle &style,
                              const QString &header);

} // namespace milfolio
