#pragma once

#include "index/indexoptions.h"
#include "index/indexoutcome.h"
#include "index/indexoutputs.h"
#include "index/indexplan.h"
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

// The title of the picture `path` (of upright size `size`, its file telling `metadata`) as the
// first picture of a sheet of `options` in `style` under the expanded `header` prints it in a
// PDF: its lines, cut as they will be (see SlotTitleLines); none when the sheets have no titles.
// No picture is decoded.
QStringList PrintedIndexTitle(const QString &path, QSize size, const PictureMetadata &metadata,
                              const IndexOptions &options, const SheetStyle &style, const QString &header);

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
