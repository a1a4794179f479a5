#pragma once

#include "comments/commentdialogstate.h"
#include "interaction/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace milfolio {

// A test double for every modal interaction: answers come from queues the test fills,
// and every question asked is logged as "kind: text".
class ScriptedDialogs : public Dialogs {
public:
    QStringList log;                  // "error: …", "information: …", "confirm: …", "input: caption", "open: …"
    QList<bool> answers;              // for confirmYesNo / confirmOkCancel; empty: false
    QList<std::pair<bool, QString>> inputs; // for inputQuery: OK?, text; empty: cancel
    QStringList files;                // for the file dialogs; empty: cancelled
    // For the picture open dialog: each answer a selection of files; when empty, the dialog
    // takes one file from `files`.
    QList<QStringList> fileSelections;
    QStringList fileDialogFilters;    // the filters each file dialog was opened with
    std::function<bool(QPrinter &)> onPrint;   // default: cancel
    std::function<bool(PageFont &)> onFont;    // default: cancel
    // Each calibration dialog takes the next answer, which may change the state; empty: cancel.
    QList<std::function<bool(CalibrationDialogState &)>> calibrationAnswers;
    QList<CalibrationDialogState> calibrationShown; // every calibration dialog as it was opened

    void error(const QString &text) override;
    void information(const QString &text) override;
    void confirmOk(const QString &text) override;
    bool confirmYesNo(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    QList<Choice> choices;            // for confirmYesNoCancel; empty: Cancel
    Choice confirmYesNoCancel(const QString &text) override; // logs "yesnocancel: text"
    // Takes from `choices` too; logs "choice: text / first / second", and " / third" when given.
    Choice confirmChoice(const QString &text, const QString &first, const QString &second,
                         const QString &third) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QStringList openFiles(const QString &proposed, const QString &filters) override; // logs "open: …"
    QString openLayoutFile(const QString &proposed, const QString &filters) override;
    QString saveLayoutFile(const QString &proposed, const QString &filters) override;
    void pictureProperties(const PictureProperties &properties) override; // logs "properties: name / folder / size / WxH"
    QString shownColourSpace; // the colour space the last properties showed
    QSizeF shownPrintSizeMm;  // and the print size and ppi they showed
    double shownPrintedPpi = 0;
    bool print(QPrinter &printer, const QString &title = QString()) override; // logs "print", or "print: title"
    bool printCalibration(CalibrationDialogState &state) override; // logs "calibration: printer"
    bool chooseFont(PageFont &font) override;
    void about(const QString &productName, const QString &version, const QString &copyright,
               const QString &comments) override; // logs "about: name / version / copyright / comments"

    // --- index sheets ---
    // Each index sheet dialog takes the next answer, which may change the state; empty: closed.
    QList<std::function<IndexDialogState::Action(IndexDialogState &)>> indexAnswers;
    QList<QStringList> pictureFileLists;      // for openPictureFiles; empty: cancelled
    std::function<bool(QPrinter &, int pages)> onPrintPages; // default: cancel
    IndexDialogState::Action indexSheets(IndexDialogState &state) override; // logs "index: N pictures"

    // --- exact-size prints ---
    // Each exact-size dialog takes the next answer, which may change the choice and says
    // whether it was accepted; empty: cancelled.
    QList<std::function<bool(PrintSizeChoice &)>> printSizeAnswers;
    bool printSizes(PrintSizeChoice &choice) override; // logs "print sizes: SLOT"
    QStringList openPictureFiles(const QString &proposed, const QString &filters) override; // "openpictures: …"
    QString chooseFolder(const QString &proposed) override;  // takes from `files`, logs "folder: …"
    QString savePdfFile(const QString &proposed, const QString &filters) override; // `files`, "savepdf: …"
    QString savePngSheets(const QString &proposed, const QString &filters) override; // `files`, "savepng: …"
    bool printPages(QPrinter &printer, int pages) override;  // logs "printpages: N"

    // --- comments ---
    // Each comment dialog takes the next answer, which may change the state; empty: cancel.
    QList<std::function<bool(CommentDialogState &)>> commentAnswers;
    QList<CommentDialogState> commentShown; // every comment dialog as it was opened
    bool commentDialog(CommentDialogState &state) override;

private:
    QString nextFile(const QString &kind, const QString &proposed, const QString &filters);
    bool nextAnswer();
};

} // namespace milfolio
