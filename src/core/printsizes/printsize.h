#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace milfolio {

// One print size: its name as offered to the user and its upright sides in millimetres.
struct PrintSize {
    QString name;     // "L判", "35 × 45 mm", ...
    QString keyword;  // the ASCII word the command line takes ("L", "35x45"), empty for a free size
    int widthMm = 0;  // the shorter side of the upright print
    int heightMm = 0;

    bool operator==(const PrintSize &) const = default;
};

// The smallest side a print may have, mm: anything smaller cannot be cut out by hand.
constexpr int kMinPrintSideMm = 10;

// The sizes the program offers, photo sizes first, then ID photos (all upright, mm).
std::vector<PrintSize> KnownPrintSizes();

// The size named `text`: a known size by its name or keyword (case ignored), or "WxH" in whole
// millimetres ("35x45", "35×45", "35 x 45 mm"); `error` (may be null) gets one line in English
// for the command line saying why when there is none (an unknown name, a side under
// kMinPrintSideMm).
std::optional<PrintSize> ParsePrintSize(const QString &text, QString *error = nullptr);

// The size of `widthMm` x `heightMm` mm, named by its sides ("35 × 45 mm").
PrintSize FreePrintSize(int widthMm, int heightMm);

} // namespace milfolio
