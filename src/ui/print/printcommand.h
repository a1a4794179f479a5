#pragma once

#include "page/lowresolutionframes.h"
#include "print/lastprinter.h"
#include "print/printeridentity.h"

#include <QCoreApplication>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace milfolio {

// The page sizes the printer a print goes to offers (its PPD's, borderless ones included).
using PageSizeList = std::function<QList<QPageSize>(const QPrinter &)>;

// The page sizes of the system's printer `printer` is set to (none for output to a file).
QList<QPageSize> SystemPageSizes(const QPrinter &printer);

class Dialogs;
class PageModel;
class PictureLoader;
class UserSettings;
struct OutsidePrintable;
struct PrinterMetrics;

// The print command: the print dialog, then the page on one sheet at true millimetre size,
// with the correction measured for the printer chosen.
class PrintCommand {
    Q_DECLARE_TR_FUNCTIONS(milfolio::PrintCommand)
public:
    PrintCommand(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader, UserSettings &settings,
                 PrinterIdentity identity = SystemPrinterName);

    // The printers that exist, where the print dialog may open on the one last printed on
    // (the system's by default).
    void setPrinterList(PrinterList printers) { m_printers = std::move(printers); }
    // The page sizes each printer offers, where a borderless page looks for a borderless size.
    void setPageSizeList(PageSizeList sizes) { m_pageSizes = std::move(sizes); }

    // The warning when a borderless page goes to a printer on a page size with edges.
    static QString NotBorderlessWarning();
    ~PrintCommand();

    // Asks for the printer and prints; a cancelled dialog changes nothing, a failing printer
    // gives an error message and leaves the cursor as it was. `layoutPath` (empty for a page
    // never saved) names the file a print to file proposes.
    void run(const QString &layoutPath = QString());

    // The file a print to file proposes: the layout's name with .pdf in the layout's folder,
    // or "無題.pdf" in the Pictures folder (else the home folder) for an unsaved page.
    static QString ProposedPdf(const QString &layoutPath);

    // Sets `path` as the file a print to file proposes, leaving the choice between a printer
    // and a file as it was (a name ending in .pdf would turn the printer into a PDF writer).
    static void ProposeFile(QPrinter &printer, const QString &path);

    // The one printer of the run: the print dialog opens on the printer, copies and output
    // file chosen the last time; at first on the printer last printed on in an earlier run,
    // while it still exists.
    QPrinter &printer();

    // The question asked before a print that would cut `outside` off: what is cut, by slot
    // and comment number, and the whole page's scale (`fitScale`) when shrunk to fit.
    static QString CutMessage(const OutsidePrintable &outside, double fitScale);

    // What the print question says about the frames in `low` (their pictures print below
    // kLowPrintPpi): each frame by number with the ppi it prints at.
    static QString LowResolutionMessage(const std::vector<LowResolutionFrame> &low);

    // Asks `text` (what would be cut, and the scale a shrunk page would print at) with 印刷する,
    // 用紙に合わせて縮小 and キャンセル: false to stop, else `metrics` as the user chose them
    // (shrunk, the paper's area `contentMm` of the page fills the printable area; see FitScale).
    static bool AskAboutCut(Dialogs &dialogs, const QString &text, PrinterMetrics &metrics,
                            const QRectF &contentMm = QRectF());

    // The device values of the printer the dialog ended on, with the correction measured for
    // it (none for output to a file).
    static PrinterMetrics MetricsOf(const QPrinter &printer, const UserSettings &settings,
                                    const PrinterIdentity &identity);

    // Sets the margins of `printer` to the printable area of the printer and paper the dialog
    // ended on: the printer's own minimum, the whole sheet for output to a file. Margins kept
    // from an earlier printer, paper or page setup would otherwise report edges this printer
    // can print on as cut.
    static void UseOwnPrintableArea(QPrinter &printer, const PrinterIdentity &identity);

    // After a print into a PDF file: the page boxes of the file `printer` wrote made the
    // paper's exact size (the writer rounds them to whole points).
    static void ExactPaperInFile(const QPrinter &printer);

private:
    const PageModel &m_model;
    Dialogs &m_dialogs;
    const PictureLoader &m_loader;
    UserSettings &m_settings;
    PrinterIdentity m_identity;
    PrinterList m_printers = SystemPrinters;
    PageSizeList m_pageSizes = SystemPageSizes;
    std::unique_ptr<QPrinter> m_printer; // made on first use
    QString m_proposedPdf; // the output file last proposed, replaced while the user keeps it
    QString m_paperSet;    // the keyword of the page's paper last given to the printer
};

} // namespace milfolio
