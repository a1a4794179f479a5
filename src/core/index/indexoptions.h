#pragma once

#include "geometry/pagefont.h"
#include "paper/paper.h"
#include "printsizes/paperpacking.h"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <vector>

namespace milfolio {

// The order of the pictures over the sheets.
enum class IndexOrder {
    Name, // ascending path bytes, the order of a drop
    Date  // time taken (DateTimeOriginal, else DateTimeDigitized, from the picture's
          // metadata in every format), else the file's modification time; equal times by name
};

// What is printed under each picture of a sheet.
enum class IndexTitles {
    Name, // the file name
    Stem, // the file name without its extension
    None,    // no titles
    Template // IndexOptions::titleTemplate with its placeholders filled in (see ExpandCaption)
};

// The header printed when none is given: the folder, then "page / pages", apart by a
// full-width space in Japanese and an ordinary one in the English translation (a full-width
// space in a Latin font is a gap of no meaning). Follows the translation installed.
inline QString DefaultIndexHeader()
{
    return QCoreApplication::translate("milfolio::IndexOptions", "{folder}　{page} / {pages}");
}

// How an index of many pictures is laid out over its sheets.
struct IndexOptions {
    int perSheet = 24; // 1 to 24; 6 and 24 on A4 are the page's preset arrangements
    IndexOrder order = IndexOrder::Name;
    IndexTitles titles = IndexTitles::Name;
    QString titleTemplate; // with IndexTitles::Template: "{date} {time}  {exposure}"
    bool border = false;
    QString header = DefaultIndexHeader(); // empty: no header
    // The sheet the index is printed on: the grid, or the prints, are laid out on its area of
    // the page, and a PDF's pages are this paper.
    Paper paper = A4Paper();
    // Exact-size prints instead of the preset arrangement: as many frames of `prints` as fit
    // (perSheet follows: the most a sheet takes), each picture cropped to cover its frame, no
    // titles and no header. Under Auto each print lies as its picture is seen.
    std::optional<PrintSize> prints;
    PrintOrientation orientation = PrintOrientation::Auto;
    double gapMm = kDefaultPrintGapMm;
    bool cutMarks = false;
    int copies = 1;          // each picture this many times in a row
    bool copiesFill = false; // each picture on a sheet of its own, as many times as fit
    // One print per sheet filling the paper, `bleedMm` past each edge (see BorderlessPacking).
    bool borderless = false;
    double bleedMm = kDefaultBleedMm;

    // The packing of `prints` on the paper all one way (under Auto the way that holds more;
    // nothing fits without a size).
    PrintPacking packing() const
    {
        if (!prints)
            return PrintPacking{};
        return borderless ? BorderlessPacking(paper, bleedMm) : PackPrintsOnPaper(*prints, orientation, gapMm, cutMarks, paper);
    }
    // The packing of `prints` on the paper for pictures seen as `photos`, in order (see PackPrintsFor).
    PrintPacking packingFor(const std::vector<FrameOrientation> &photos) const
    {
        if (!prints)
            return PrintPacking{};
        return borderless ? BorderlessPacking(paper, bleedMm)
                          : PackPrintsOnPaper(*prints, orientation, gapMm, cutMarks, paper, photos);
    }
};

// What the sheets take over from the page they are made from: its font, line spacing and
// photo orientation option.
struct SheetStyle {
    PageFont font;
    int fontsizeAtFontset = 9;
    int widthAtFontset = 630; // page pixels the font size was chosen at
    int lineSpacingMm = 5;
    bool upright = true; // pictures turned upright by their orientation tags
};

} // namespace milfolio
