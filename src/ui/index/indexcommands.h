#pragma once

#include "index/indexdialogstate.h"

#include <QObject>

#include <functional>

class QProgressDialog;

namespace milfolio {

class Dialogs;
class PageModel;
class PictureLoader;

// The File menu's index sheet command: the dialog, then printing the sheets or saving them as
// one PDF (with a layout file per sheet when asked), under a progress dialog that can cancel.
// The page in the window is only read (its font, line spacing and orientation option).
class IndexCommands : public QObject {
    Q_OBJECT
public:
    IndexCommands(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader, QObject *parent = nullptr);

    // Told before sheet `sheet` (from 1) of `sheets`; returns false to cancel. The default
    // shows a progress dialog with a cancel button.
    using Progress = std::function<bool(int sheet, int sheets)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // The dialog's state, kept from one showing to the next.
    const IndexDialogState &state() const { return m_state; }

public slots:
    void run();

private:
    // Returns whether the job ran to its end (false: cancelled, failed or not begun).
    bool savePdf(const QString &path);
    bool print();
    bool progress(int sheet, int sheets);
    void finishProgress();

    const PageModel &m_model;
    Dialogs &m_dialogs;
    const PictureLoader &m_loader;
    IndexDialogState m_state;
    Progress m_progress;
    QProgressDialog *m_progressDialog = nullptr;
};

} // namespace milfolio
