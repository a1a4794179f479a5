#pragma once

#include "printsizes/printsize.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace milfolio {

// A band of distances, mm; empty (both 0) where a rule sets none.
struct MmBand {
    double low = 0;
    double high = 0;

    bool isSet() const { return high > 0; }
    double middle() const { return (low + high) / 2; }
    bool contains(double mm) const { return mm >= low && mm <= high; }
    bool operator==(const MmBand &) const = default;
};

// What an ID photo rule asks of a print: its size, and where the head must lie in it.
struct IdPhotoRule {
    PrintSize size;      // its name is the rule's name ("日本 パスポート 35 × 45 mm"), its keyword the command line's
    QStringList aliases; // further names the command line takes (Japanese ones among them)
    MmBand head;         // crown (top of the hair) to chin
    MmBand topMargin;    // the print's top edge to the crown
    MmBand eyes;         // the print's bottom edge to the eyes

    bool hasHeadRule() const { return head.isSet(); }
    bool operator==(const IdPhotoRule &) const = default;
};

// Every ID photo rule the program knows, in the order the exact-size dialog lists them.
std::vector<IdPhotoRule> IdPhotoRules();

// The rule whose keyword or name (or one of its aliases) is `text`, case ignored; none for
// any other text, a plain size among them.
std::optional<IdPhotoRule> IdPhotoRuleNamed(const QString &text);

} // namespace milfolio
