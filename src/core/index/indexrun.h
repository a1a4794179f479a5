#pragma once

#include "index/indexoptions.h"
#include "metadata/picturemetadata.h"
#include "print/printmapping.h"

#include <QDate>
#include <QList>
#include <QPageSize>
#include <QSize>
#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class QPagedPaintDevice;

namespace milfolio {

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

// A picture of an index that prints below kLowPrintPpi.
struct LowResolutionPicture {
    QString path;   // as given
    double ppi = 0; // the lowest it prints at on any sheet (PrintedPpi)
};

// What making an index came to.
struct IndexOutcome {
    bool written = false;   // every output file now holds its whole sheet(s)
    bool cancelled = false; // the progress callback asked to stop; nothing was written
    QString error;          // one line saying why nothing was written
    QStringList unreadable; // pictures left out, as given
    // Why each picture of `unreadable` that failed in its decoder failed, one line in the
    // decoder's words; pictures left out before decoding (not there, not a picture) have none.
    QHash<QString, QString> reasons;
    int sheets = 0;         // sheets painted
    // On sheets of exact-size prints, the pictures painted that print below kLowPrintPpi,
    // each once, in the order first met; none on index sheets.
    std::vector<LowResolutionPicture> lowResolution;
};

// Told before sheet `sheet` (from 1) of `sheets` is painted; returns whether to go on.
using IndexProgress = std::function<bool(int sheet, int sheets)>;

// The title of the picture `path` (of upright size `size`, its file telling `metadata`) as the
// first picture of a sheet of `options` in `style` under the expanded `header` prints it in a
// PDF: its lines, cut as they will be (see SlotTitleLines); none when the sheets have no titles.
// No picture is decoded.
QStringList PrintedIndexTitle(const QString &path, QSize size, const PictureMetadata &metadata,
                              const IndexOptions &options, const SheetStyle &style, const QString &header);

// The file beside `output` for sheet `sheet` (from 1): NAME-01.EXT, NAME-02.EXT, ...
// (NAME is `output` without its extension).
QString SheetFileName(const QString &output, int sheet, int sheets, const QString &extension);

// Paints sheets `first` to `last` (from 1, clamped to the plan) of `plan`, each a page of
// `pixelsPerMm` built as BuildSheetPage does, printed as the print command prints a page:
// onto `painter` (already begun on `device`), a new device page between sheets. Pictures
// decode for one sheet at a time at print resolution on all cores, the next sheet's while
// the current one is painted. Stops without finishing when `progress` says so.
IndexOutcome PaintIndex(QPainter &painter, QPagedPaintDevice &device, const PrinterMetrics &metrics,
                        const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm, const PictureLoader &loader,
                        const QDate &today, int first, int last, const IndexProgress &progress = {});

// The sheets (from 1) among `first` to `last` of `plan` whose content, each sheet built from
// its pictures' headers and placed on the paper as `metrics` places a page, reaches outside
// the printable area. No picture is decoded.
QList<int> SheetsOutsidePrintable(const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm,
                                  const PrinterMetrics &metrics, const QDate &today, int first, int last);

// Writes the whole index to `output`: a .pdf with one page of the options' paper per sheet, the
// A4 page at true size centred on it (as printed), or per sheet a .png of the page as the window shows it at `pixelsPerMm`, named
// by SheetFileName. With `layouts` also one layout file with contents per sheet beside it
// (NAME-01.ini, ...), its frames in free placement. Every file is replaced in one step, and
// none at all when the run fails or is cancelled. Every file carries the index's mark (see
// SheetMark). Earlier sheets of this output found in folders (files of its names that carry
// the mark) are no pictures of it. The run fails before anything is decoded when a file it
// would write is one of its pictures (compared by what a write through the name replaces, a
// link's target), or is there and is no sheet the index wrote; with `outputConfirmed` (the
// user chose `output` in a save dialog that asked before replacing it) a regular file of
// `output`'s own name is replaced all the same, the files named after it still are not.
// Needs a QGuiApplication (fonts).
IndexOutcome WriteIndex(const QString &output, const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm,
                        bool layouts, const PictureLoader &loader, const QDate &today,
                        const IndexProgress &progress = {}, bool outputConfirmed = false);

} // namespace milfolio
