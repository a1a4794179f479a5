#pragma once

#include <QString>

#include <functional>

class QPrinter;

namespace milfolio {

// Names the paper printer a print goes to, the name its measured correction is kept under;
// empty for output to a file, which has no paper to correct.
using PrinterIdentity = std::function<QString(const QPrinter &)>;

// The printer's own name when the print goes to one of the system's printers, else empty.
QString SystemPrinterName(const QPrinter &printer);

} // namespace milfolio
