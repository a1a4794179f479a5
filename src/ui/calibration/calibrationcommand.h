#pragma once

#include "calibration/calibrationsheet.h"
#include "print/printeridentity.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class QPrinter;

namespace milfolio {

class Dialogs;
class UserSettings;

// Measuring a printer: the print dialog picks it, its test sheet is printed (or one printed
// before is measured again), and what the user measured becomes its correction, kept in the
// settings under the printer's name and used by every later print on it.
class CalibrationCommand : public QObject {
    Q_OBJECT
public:
    // `printer` is the one the print command uses, so that both dialogs open on the same
    // choice; `now` dates the test sheet.
    CalibrationCommand(QPrinter &printer, Dialogs &dialogs, UserSettings &settings,
                       PrinterIdentity identity = SystemPrinterName, QObject *parent = nullptr);

    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The whole command; a cancelled dialog ends it with nothing changed.
    void run();

private:
    bool printTestSheet(const QString &name);
    void askForMeasurements(const QString &name);
    // The test sheet's layout on the paper the printer is set to.
    CalibrationSheet::Layout sheetLayout() const;

    QPrinter &m_printer;
    Dialogs &m_dialogs;
    UserSettings &m_settings;
    PrinterIdentity m_identity;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};

} // namespace milfolio
