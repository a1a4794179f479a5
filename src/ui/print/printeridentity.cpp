#include "print/printeridentity.h"

#include <QPrinter>

namespace milfolio {

QString SystemPrinterName(const QPrinter &printer)
{
    // A PDF (the print dialog's print to file) is exact already; a correction measured on
    // paper would only make it wrong.
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return QString();
    return printer.printerName();
}

} // namespace milfolio
