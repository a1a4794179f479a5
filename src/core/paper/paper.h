#pragma once

#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace milfolio {

// One sheet of paper a page is printed on: its name, the word the command line and layout
// files take for it, and its portrait sides in millimetres.
struct Paper {
    QString name;     // as offered to the user: "A4", "L判", "89 × 127 mm"
    QString keyword;  // as the command line and layout files write it: "a4", "L", "89x127"
    double widthMm = 210;  // the shorter side
    double heightMm = 297;
    QPageSize::PageSizeId id = QPageSize::A4; // the standard size it is, Custom for photo papers

    bool operator==(const Paper &) const = default;

    // Whether this is the A4 sheet the page is made on.
    bool isA4() const { return keyword == QLatin1String("a4"); }
    // The paper as Qt's page size: the standard one where it is standard (so a printer's own
    // size of that name is chosen), else a custom size of the exact millimetres.
    QPageSize pageSize() const;
    // Where the paper lies on the A4 page, mm from the page's corner: centred on the page both
    // ways, reaching outside it where the paper is larger.
    QRectF onPageMm() const;
    // The part of the page the paper covers, mm from the page's corner: onPageMm() cut to the
    // page (the whole page for papers at least as large as A4 both ways).
    QRectF pageAreaMm() const;
};

// The A4 page's sides, mm: the page model is always this size.
constexpr double kPageWidthMm = 210;
constexpr double kPageHeightMm = 297;
// The sides a paper given as W x H mm may have, mm: smaller cannot go through a printer,
// larger is no sheet anyone prints at home.
constexpr int kMinPaperSideMm = 50;
constexpr int kMaxPaperSideMm = 1000;

// The A4 sheet, the default paper.
Paper A4Paper();

// The papers the program offers, office papers first (A4 first), then photo papers.
std::vector<Paper> KnownPapers();

// The paper named `text`: a known paper by its keyword or name in any letter case (a4, a5,
// b5, letter, legal, a3, L, 2L, KG, 4x6, hagaki, rokugiri, yotsugiri, and the Japanese names
// L判, 2L判, はがき, 六切, 四切), or "WxH" in whole millimetres ("89x127", "100 × 148 mm");
// `error` (may be null) gets one line in English for the command line when there is none.
std::optional<Paper> ParsePaper(const QString &text, QString *error = nullptr);

// The keywords ParsePaper knows, in the order the help lists them.
QStringList PaperKeywords();

} // namespace milfolio
