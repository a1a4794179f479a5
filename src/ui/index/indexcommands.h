#pragma once

#include "index/indexdialogstate.h"
#include "print/lastprinter.h"
#include "print/printcommand.h"
#include "print/printeridentity.h"

#include <QObject>

#include <functional>

class QProgressDialog;

namespace milfolio {

class Dialogs;
class PageModel;
struct IndexOutcome;
class PictureLoader;
class UserSettings;

// The File menu's index sheet command: the dialog, then printing the sheets in one job or saving
// them as one PDF or as PNG sheets (with a layout file per sheet when asked), under a progress
// dialog that can cancel.
// The page in the window is only read (its font, line spacing and orientation option). A
// cancelled or failed job goes back to the dialog with its list; the file dialogs start where
// the user's settings say, and remember where they were left.
class IndexCommands : public QObject {
    Q_OBJECT
public:
    // `identity` names the printer whose measured correction printing uses.
    IndexCommands(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader, UserSettings &settings,
                  QObject *parent = nullptr, PrinterIdentity identity = SystemPrinterName);

    // Told before sheet `sheet` (from 1) of `sheets`; returns false to cancel. The default
    // shows a progress dialog with a cancel button.
    using Progress = std::function<bool(int sheet, int sheets)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // The printers that exist, where the print dialog may open on the one last printed on
    // (the system's by default).
    void setPrinterList(PrinterList printers) { m_printers = std::move(printers); }
    // The page sizes each printer offers, where borderless prints look for a borderless size.
    void setPageSizeList(PageSizeList sizes) { m_pageSizes = std::move(sizes); }

    // The dialog's state, kept from one showing to the next.
    const IndexDialogState &state() const { return m_state; }

public slots:
    void run();

signals:
    // The sheets are saved, whole: in the PDF file `path`, or as PNG sheets from `path` (NAME-01.png) on.
    void sheetsWritten(const QString &path);

private:
    // Each returns whether the job ran to its end (false: cancelled, failed or not begun).
    bool savePdf();
    bool savePng();
    // Writes the sheets to `path` (.pdf or .png, see WriteIndex).
    bool save(const QString &path);
    bool print();
    // The file saving or printing to a file proposes, ending in `extension` (pdf, png): the
    // pictures' folder's name, in the folder index sheets were last saved to.
    QString proposedFile(const QString &extension = QStringLiteral("pdf")) const;
    bool progress(int sheet, int sheets);
    void finishProgress();
    // Tells, once the sheets are out, which pictures were left out as unreadable and which
    // print coarsely (below kLowPrintPpi at their size).
    void reportPictures(const IndexOutcome &outcome);

    const PageModel &m_model;
    Dialogs &m_dialogs;
    const PictureLoader &m_loader;
    UserSettings &m_settings;
    PrinterIdentity m_identity;
    PrinterList m_printers = SystemPrinters;
    PageSizeList m_pageSizes = SystemPageSizes;
    IndexDialogState m_state;
    Progress m_progress;
    QProgressDialog *m_progressDialog = nullptr;
};

} // namespace milfolio
