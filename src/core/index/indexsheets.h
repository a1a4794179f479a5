#pragma once

#include "index/indexoptions.h"
#include "metadata/picturemetadata.h"

#include <QDate>
#include <QSize>
#include <QStringList>

#include <utility>

#include <vector>

namespace milfolio {

class PageModel;

// Number of sheets `count` pictures fill at `perSheet` pictures each (0 for none).
int SheetCount(int count, int perSheet);

// The title under the picture `path` in `mode` (empty for None).
QString IndexTitle(const QString &path, IndexTitles mode);

// `text` with each placeholder of `fields` ({name} and its value) replaced in one pass
// (a value is never expanded again); other braces stay as they are. A placeholder whose
// value is empty is left out with the spaces before it (at the start: after it), so that
// "{date} {time}  {exposure}" without a time reads "2026/12/01  1/250 s".
QString ExpandFields(const QString &text, const std::vector<std::pair<QString, QString>> &fields);

// The placeholders a caption template knows, in the order the index dialog lists them.
QStringList CaptionPlaceholders();

// The caption of the picture `path` by `pattern` (see ExpandFields): {name} the file name,
// {stem} without its extension, {date} {time} {camera} {lens} {exposure} {aperture} {iso}
// {focal} from `metadata` (see metadatatext.h), {size} the upright `size` in pixels
// ("6000×4000").
QString ExpandCaption(const QString &pattern, const QString &path, const PictureMetadata &metadata, QSize size);

// `header` with its placeholders replaced (see ExpandFields): {folder} by the last part of
// the folder of `firstPicture`, {page} and {pages} by the numbers, {date} by `today` as
// YYYY-MM-DD, {dates} by `dates` (the range of days the sheet's pictures were taken).
QString ExpandHeader(const QString &header, const QString &firstPicture, int page, int pages, const QDate &today,
                     const QString &dates = QString());

// How many of the pictures shown `aspects` high for their width (in order, from the next one
// on) the next sheet takes: options.perSheet, or for exact-size prints as many from the first
// as the packing for them holds; never more than options.perSheet or kSlotCount, nor than
// `aspects` has.
int SheetTakes(const IndexOptions &options, const std::vector<float> &aspects);

// Why the exact-size prints of `options` cannot be laid out on its paper, in one line for the
// user: a bleed outside 0 to kMaxBleedMm, a paper that takes no borderless print, a print that
// does not fit inside the paper's margins; empty when they can, and without prints.
QString IndexPrintsProblem(const IndexOptions &options);

// Top of the header line on a sheet, mm from the paper's top edge.
constexpr int kIndexHeaderTopMm = 15;
// Paper left free of the header on either side, mm.
constexpr int kIndexHeaderMarginMm = 10;

// Makes `model` one sheet of an index: the preset arrangement of `options.perSheet` with
// `pictures` in its first slots (heights by `aspects`, height/width), empty frames hidden,
// no grid, titles and borders per `options` (the titles `titles` when given, one per
// picture; otherwise by IndexTitle), the font and line spacing of `style`, and the
// already expanded `header` centred on the paper at the top, its lines broken where it
// breaks (CR LF, CR or LF), the font made smaller until no line is wider than the paper
// less kIndexHeaderMarginMm on either side, and the line spacing, then the font, made
// smaller until its last line ends above the highest frame. Exact-size prints take the frames
// of the packing for the pictures (see SheetTakes). The pictures are not decoded (the slots
// have no screen copies); the page is redrawn. Returns how many of `pictures` the sheet took.
int BuildSheetPage(PageModel &model, const QStringList &pictures, const std::vector<float> &aspects,
                    const IndexOptions &options, const SheetStyle &style, const QString &header,
                    const QStringList &titles = {});

// Turns a sheet made by BuildSheetPage into free placement with the same frames, as its
// layout file holds it (the view options only; no redraw).
void MakeFreePlacement(PageModel &model);

} // namespace milfolio
