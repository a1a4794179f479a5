#pragma once

#include "index/indexoptions.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace milfolio {

class PageModel;

// Number of sheets `count` pictures fill at `perSheet` pictures each (0 for none).
int SheetCount(int count, int perSheet);

// The title under the picture `path` in `mode` (empty for None).
QString IndexTitle(const QString &path, IndexTitles mode);

// `header` with its placeholders replaced: {folder} by the last part of the folder of
// `firstPicture`, {page} and {pages} by the numbers, {date} by `today` as YYYY-MM-DD.
QString ExpandHeader(const QString &header, const QString &firstPicture, int page, int pages, const QDate &today);

// Top of the header line on a sheet, mm from the paper's top edge.
constexpr int kIndexHeaderTopMm = 15;
// Paper left free of the header on either side, mm.
constexpr int kIndexHeaderMarginMm = 10;

// Makes `model` one sheet of an index: the preset arrangement of `options.perSheet` with
// `pictures` in its first slots (heights by `aspects`, height/width), empty frames hidden,
// no grid, titles and borders per `options`, the font and line spacing of `style`, and the
// already expanded `header` centred on the paper at the top, its lines broken where it
// breaks (CR LF, CR or LF), the font made smaller until no line is wider than the paper
// less kIndexHeaderMarginMm on either side. The pictures are not decoded
// (the slots have no screen copies); the page is redrawn.
void BuildSheetPage(PageModel &model, const QStringList &pictures, const std::vector<float> &aspects,
                    const IndexOptions &options, const SheetStyle &style, const QString &header);

// Turns a sheet made by BuildSheetPage into free placement with the same frames, as its
// layout file holds it (the view options only; no redraw).
void MakeFreePlacement(PageModel &model);

} // namespace milfolio
