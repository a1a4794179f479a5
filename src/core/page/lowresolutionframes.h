#pragma once

#include <QString>

#include <vector>

namespace milfolio {

class PageModel;

// A frame whose picture prints below kLowPrintPpi.
struct LowResolutionFrame {
    int slot = -1;  // 0 .. 23
    double ppi = 0; // as PrintedPpi gives it
};

// The frames of `page` that would print their pictures below kLowPrintPpi: every shown frame
// holding a picture, in slot order, measured by PrintedPpi at the page's pixels per mm.
std::vector<LowResolutionFrame> LowResolutionFrames(const PageModel &page);

// The ppi as the user reads it: whole, rounded down, so that a picture below the limit never
// reads as at it.
int ShownPpi(double ppi);

// The line said on standard error about picture `name` printing at `ppi` (no program name,
// no line end), in English like the command line's other lines; a name that is not UTF-8
// shown readably.
QString LowResolutionLine(const QString &name, double ppi);

} // namespace milfolio
