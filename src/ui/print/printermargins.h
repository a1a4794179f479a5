#pragma once

#include "paper/paper.h"

#include <QMarginsF>

#include <optional>

class QPrinter;

namespace milfolio {

// The unprintable margins (mm, the paper portrait) of the system's printer `printer` is set
// to, on `paper`, as its driver reports them (a PPD's imageable area); none for output to a
// file or when the printer is not known to the system.
std::optional<QMarginsF> PrinterMarginsOn(const QPrinter &printer, const Paper &paper);

} // namespace milfolio
