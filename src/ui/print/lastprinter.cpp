#include "print/lastprinter.h"

#include "settings/usersettings.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace milfolio {

QStringList SystemPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString OpenOnLastPrinter(QPrinter &printer, const UserSettings &settings, const QStringList &available)
{
    const QString last = settings.lastPrinter();
    // A printer removed or renamed since is passed over: the dialog would refuse it anyway.
    if (last.isEmpty() || !available.contains(last))
        return QString();
    printer.setPrinterName(last);
    return last;
}

void RememberPrinter(const QPrinter &printer, const PrinterIdentity &identity, UserSettings &settings)
{
    if (identity)
        settings.setLastPrinter(identity(printer));
}

} // namespace milfolio
