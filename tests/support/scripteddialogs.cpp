/*
 * Plays the user's part in each modal dialog, so that code which asks questions can run
 * unattended. A call first writes what was asked to the shared log, then takes its reply from the
 * front of a queue or from a stored callback. Since logging comes first, a question nobody
 * scripted still leaves its trace before it is declined. Some queues serve several kinds of
 * dialog, so replies must be queued in the order the program will ask.
 */
#include "scripteddialogs.h"

#include "slots/pictureproperties.h"

namespace milfolio {

void ScriptedDialogs::error(const QString &text) { log << QStringLiteral("error: ") + text; }
void ScriptedDialogs::information(const QString &text) { log << QStringLiteral("information: ") + text; }
void ScriptedDialogs::confirmOk(const QString &text) { log << QStringLiteral("confirm: ") + text; }

// Yes/no and OK/cancel questions draw on this one queue. With true and false queued, the first
// question gets true, the second false, and a third false because nothing is left.
bool ScriptedDialogs::nextAnswer()
{
    return answers.isEmpty() ? false : answers.takeFirst();
}

bool ScriptedDialogs::confirmYesNo(const QString &text)
{
    log << QStringLiteral("yesno: ") + text;
    return nextAnswer();
}

bool ScriptedDialogs::confirmOkCancel(const QString &text)
{
    log << QStringLiteral("okcancel: ") + text;
    return nextAnswer();
}

Dialogs::Choice ScriptedDialogs::confirmYesNoCancel(const QString &text)
{
    log << QStringLiteral("yesnocancel: ") + text;
    return choices.isEmpty() ? Choice::Cancel : choices.takeFirst();
}

Dialogs::Choice ScriptedDialogs::confirmChoice(const QString &text, const QString &first, const QString &second,
                                               const QString &third)
{
    // An empty third label adds nothing, not even a separator, so a question with two choices ends
    // at the second label.
    log << QStringLiteral("choice: ") + text + QStringLiteral(" / ") + first + QStringLiteral(" / ") + second
               + (third.isEmpty() ? QString() : QStringLiteral(" / ") + third);
    return choices.isEmpty() ? Choice::Cancel : choices.takeFirst();
}

bool ScriptedDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    log << QStringLiteral("input: ") + caption + QStringLiteral(" / ") + prompt + QStringLiteral(" / ") + value;
    if (inputs.isEmpty())
        return false;
    // The pair is used up even when it scripts a cancel; value then keeps what the caller passed
    // in.
    const auto [ok, text] = inputs.takeFirst();
    // Longer text is cut: 300 characters queued give the caller the first 255.
    if (ok)
        value = text.left(255);
    return ok;
}

// Open, layout, folder, PDF and PNG dialogs all take from files. An empty string queued there
// cancels one dialog and leaves the later replies in place.
QString ScriptedDialogs::nextFile(const QString &kind, const QString &proposed, const QString &filters)
{
    log << kind + QStringLiteral(": ") + proposed;
    fileDialogFilters << filters;
    return files.isEmpty() ? QString() : files.takeFirst();
}

QStringList ScriptedDialogs::openFiles(const QString &proposed, const QString &filters)
{
    // nextFile logs and records the filters itself, so each branch does so exactly once.
    if (fileSelections.isEmpty()) {
        const QString one = nextFile(QStringLiteral("open"), proposed, filters);
        // A cancelled dialog must give an empty list, not a list holding one empty path.
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    log << QStringLiteral("open: ") + proposed;
    fileDialogFilters << filters;
    return fileSelections.takeFirst();
}

QString ScriptedDialogs::openLayoutFile(const QString &proposed, const QString &filters)
{
    return nextFile(QStringLiteral("openlayout"), proposed, filters);
}

QString ScriptedDialogs::saveLayoutFile(const QString &proposed, const QString &filters)
{
    return nextFile(QStringLiteral("savelayout"), proposed, filters);
}

void ScriptedDialogs::pictureProperties(const PictureProperties &p)
{
    // These values are not in the log line; each call overwrites those of the one before.
    shownColourSpace = p.colourSpace;
    shownPrintSizeMm = p.printSizeMm;
    shownPrintedPpi = p.printedPpi;
    log << QStringLiteral("properties: %1 / %2 / %3 / %4x%5")
               .arg(p.name, p.folder)
               .arg(p.sizeBytes)
               .arg(p.pixelSize.width())
               .arg(p.pixelSize.height());
}

bool ScriptedDialogs::print(QPrinter &printer, const QString &title)
{
    log << (title.isEmpty() ? QStringLiteral("print") : QStringLiteral("print: ") + title);
    // Unlike a queued answer, the callback stays set and serves every later print. The test is
    // needed because calling an empty std::function throws.
    return onPrint ? onPrint(printer) : false;
}

bool ScriptedDialogs::chooseFont(PageFont &font)
{
    log << QStringLiteral("font");
    return onFont ? onFont(font) : false;
}

void ScriptedDialogs::about(const QString &productName, const QString &version, const QString &copyright,
                            const QString &comments)
{
    log << QStringLiteral("about: ") + productName + QStringLiteral(" / ") + version + QStringLiteral(" / ")
            + copyright + QStringLiteral(" / ") + comments;
}

bool ScriptedDialogs::printCalibration(CalibrationDialogState &state)
{
    log << QStringLiteral("calibration: ") + state.printer;
    // Copied before the answer runs, so the entry keeps the opening values even when the answer
    // edits state.
    calibrationShown << state;
    if (calibrationAnswers.isEmpty())
        return false;
    // The answer leaves the queue before it is called, so it may itself queue further ones.
    return calibrationAnswers.takeFirst()(state);
}

// --- comments ---

bool ScriptedDialogs::commentDialog(CommentDialogState &state)
{
    log << QStringLiteral("comment: ") + state.caption;
    commentShown << state;
    if (commentAnswers.isEmpty())
        return false;
    return commentAnswers.takeFirst()(state);
}

// --- exact-size prints ---

bool ScriptedDialogs::printSizes(PrintSizeChoice &choice)
{
    log << QStringLiteral("print sizes: %1").arg(choice.pictureSlot);
    if (printSizeAnswers.isEmpty())
        return false;
    return printSizeAnswers.takeFirst()(choice);
}

// --- index sheets ---

IndexDialogState::Action ScriptedDialogs::indexSheets(IndexDialogState &state)
{
    // Counted before the answer runs, so pictures it adds or removes show only in the next
    // dialog's entry.
    log << QStringLiteral("index: %1 pictures").arg(state.pictures.size());
    if (indexAnswers.isEmpty())
        return IndexDialogState::Close;
    return indexAnswers.takeFirst()(state);
}

QStringList ScriptedDialogs::openPictureFiles(const QString &proposed, const QString &filters)
{
    log << QStringLiteral("openpictures: ") + proposed;
    fileDialogFilters << filters;
    return pictureFileLists.isEmpty() ? QStringList() : pictureFileLists.takeFirst();
}

QString ScriptedDialogs::chooseFolder(const QString &proposed)
{
    // The empty filter is still recorded, which keeps fileDialogFilters at one entry per file
    // dialog.
    return nextFile(QStringLiteral("folder"), proposed, QString());
}

QString ScriptedDialogs::savePdfFile(const QString &proposed, const QString &filters)
{
    return nextFile(QStringLiteral("savepdf"), proposed, filters);
}

QString ScriptedDialogs::savePngSheets(const QString &proposed, const QString &filters)
{
    return nextFile(QStringLiteral("savepng"), proposed, filters);
}

bool ScriptedDialogs::printPages(QPrinter &printer, int pages)
{
    log << QStringLiteral("printpages: %1").arg(pages);
    return onPrintPages ? onPrintPages(printer, pages) : false;
}

} // namespace milfolio
