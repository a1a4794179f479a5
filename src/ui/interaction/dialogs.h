#pragma once

#include "calibration/calibrationdialogstate.h"
#include "index/indexdialogstate.h"
#include "printsizes/printsizechoice.h"

#include <QString>
#include <QStringList>

class QPrinter;

namespace milfolio {

struct PageFont;
struct PictureProperties;
struct CommentDialogState;

// Every modal interaction of the program goes through here, so that tests can answer
// them without a real dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The platform's error display: the program's title as caption, the error icon.
    virtual void error(const QString &text) = 0;
    // Information kind ("情報"), one OK button.
    virtual void information(const QString &text) = 0;
    // Confirmation kind ("確認"), one OK button.
    virtual void confirmOk(const QString &text) = 0;
    // Confirmation kind with Yes and No; true for Yes.
    virtual bool confirmYesNo(const QString &text) = 0;
    // Confirmation kind with OK and Cancel; true for OK.
    virtual bool confirmOkCancel(const QString &text) = 0;
    // Confirmation kind with Yes, No and Cancel (closing the box is Cancel).
    enum class Choice { Yes, No, Cancel };
    virtual Choice confirmYesNoCancel(const QString &text) = 0;
    // Confirmation kind with three buttons of the caller's own texts: Yes for `first`, No for
    // `second`, Cancel for `third` (キャンセル when empty), Escape or the box closed.
    virtual Choice confirmChoice(const QString &text, const QString &first, const QString &second,
                                 const QString &third = QString()) = 0;
    // The input query: caption, prompt and a one-line edit holding `value`, in which typing
    // stops at 255 characters (a longer `value` stays as it is unless edited); true for OK,
    // with `value` the edited text.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value) = 0;

    // File dialogs; an empty result means cancelled. `filters` are Qt name filters
    // separated by ";;"; `proposed` is the folder or file to start from.
    // The picture open dialog: one or several existing files, in the order the dialog gives.
    virtual QStringList openFiles(const QString &proposed, const QString &filters) = 0;
    virtual QString openLayoutFile(const QString &proposed, const QString &filters) = 0;
    virtual QString saveLayoutFile(const QString &proposed, const QString &filters) = 0;

    // --- pictures ---
    // The properties of a slot's picture file: name, folder, size, date and pixel size.
    virtual void pictureProperties(const PictureProperties &properties) = 0;

    // --- comments ---
    // The comment dialog, filled from `state` and opened with its top-left corner at
    // state.screenPos; true for OK, with `state` read back from the controls.
    virtual bool commentDialog(CommentDialogState &state) = 0;

    // --- layout files ---

    // --- printing, font, help ---

    // The print dialog on `printer`, titled `title` where what is printed needs saying (else
    // the dialog's own title); true when the user chose to print.
    virtual bool print(QPrinter &printer, const QString &title = QString()) = 0;
    // The print calibration dialog for state.printer, showing its correction so far; true for
    // OK, with the values typed and what OK means read back into `state`.
    virtual bool printCalibration(CalibrationDialogState &state) = 0;
    // The font dialog opened on `font`; true (with `font` changed) on OK.
    virtual bool chooseFont(PageFont &font) = 0;
    // The About box with its four texts; returns when the user closes it.
    virtual void about(const QString &productName, const QString &version, const QString &copyright,
                       const QString &comments) = 0;

    // --- index sheets ---
    // The index sheet dialog on `state` (which it updates), using this interface for the file
    // and folder dialogs it opens; returns the button it was closed with.
    virtual IndexDialogState::Action indexSheets(IndexDialogState &state) = 0;

    // --- exact-size prints ---
    // The exact-size dialog on `choice` (which it updates); true when the user asked for the
    // arrangement (the dialog lets only a choice without problem() through).
    virtual bool printSizes(PrintSizeChoice &choice) = 0;
    // Several picture files at once; empty when cancelled.
    virtual QStringList openPictureFiles(const QString &proposed, const QString &filters) = 0;
    // A folder; empty when cancelled.
    virtual QString chooseFolder(const QString &proposed) = 0;
    // A file to save a PDF to; empty when cancelled.
    virtual QString savePdfFile(const QString &proposed, const QString &filters) = 0;
    // The name PNG sheets are saved by (NAME.png for NAME-01.png, NAME-02.png, ...), not asked
    // about as a file to replace; empty when cancelled.
    virtual QString savePngSheets(const QString &proposed, const QString &filters) = 0;
    // The print dialog on `printer` for a document of `pages` pages, with a page range to
    // choose; true when the user chose to print.
    virtual bool printPages(QPrinter &printer, int pages) = 0;
};

} // namespace milfolio
