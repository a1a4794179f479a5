#include "print/printermargins.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace milfolio {

std::optional<QMarginsF> PrinterMarginsOn(const QPrinter &printer, const Paper &paper)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
    if (info.isNull())
        return std::nullopt;
    // A printer of its own, so that the one the user prints on keeps its paper and settings.
    QPrinter probe(info, QPrinter::HighResolution);
    probe.setPageSize(paper.pageSize());
    probe.setPageOrientation(QPageLayout::Portrait);
    QPageLayout layout = probe.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return layout.minimumMargins();
}

} // namespace milfolio
