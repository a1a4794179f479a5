#pragma once

#include "print/printeridentity.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace milfolio {

class UserSettings;

// The names of the system's printers as they are now.
using PrinterList = std::function<QStringList()>;

// The system's printers (the CUPS queues) as the print dialog lists them.
QStringList SystemPrinters();

// Puts a freshly made `printer` on the printer last printed on (kept in `settings`) while
// that is still one of `available`, so that a measured printer that is not the system's
// default need not be picked again; otherwise it stays on the default. Returns the printer
// chosen, empty for the default.
QString OpenOnLastPrinter(QPrinter &printer, const UserSettings &settings, const QStringList &available);

// Keeps the printer a print went to (as `identity` names it) as the last printer in
// `settings`; output to a file changes nothing.
void RememberPrinter(const QPrinter &printer, const PrinterIdentity &identity, UserSettings &settings);

} // namespace milfolio
