#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace milfolio {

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

} // namespace milfolio
