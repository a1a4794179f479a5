/*
 * Puts questions, file choosers and editing dialogs on screen as modal Qt widgets over m_parent
 * and turns the answers into plain return values. The standard message boxes go through Ask. The
 * editing dialogs start from the caller's state and, apart from the index dialog, write it back
 * only when accepted. Most dialogs are built for one call; the comment dialog is created on first
 * use and kept, so its fields are filled again for each call.
 */
#include "app/widgetdialogs.h"

#include "calibration/calibrationdialog.h"
#include "comments/commentdialog.h"
#include "comments/commentdialogstate.h"
#include "geometry/pagefont.h"
#include "index/indexdialog.h"
#include "interaction/titlebarwidth.h"
#include "interaction/typinglimit.h"
#include "page/lowresolutionframes.h"
#include "printsizes/printsizedialog.h"
#include "program/product.h"
#include "settings/aboutbox.h"
#include "settings/pagefontdialog.h"
#include "slots/pictureproperties.h"

#include <QDialogButtonBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace milfolio {

namespace {

// Blocks until the box is closed and returns the button that ended it. Esc or the close button
// counts as the button Qt picks for escape: the only button there is, else Cancel, else No.
QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Only marked for translation here; the text is looked up when a box opens. These constants are
// initialised before any translator is installed, so translating them here would fix the Japanese
// text.
const char *const kInformation = QT_TRANSLATE_NOOP("milfolio::WidgetDialogs", "情報");
const char *const kConfirmation = QT_TRANSLATE_NOOP("milfolio::WidgetDialogs", "確認");

} // namespace

void WidgetDialogs::error(const QString &text)
{
    Ask(m_parent, QMessageBox::Critical, ProductName(), text, QMessageBox::Ok);
}

void WidgetDialogs::information(const QString &text)
{
    Ask(m_parent, QMessageBox::Information, QCoreApplication::translate("milfolio::WidgetDialogs", kInformation), text, QMessageBox::Ok);
}

void WidgetDialogs::confirmOk(const QString &text)
{
    Ask(m_parent, QMessageBox::Question, QCoreApplication::translate("milfolio::WidgetDialogs", kConfirmation), text, QMessageBox::Ok);
}

// Dismissing the box with Esc counts as No, so false covers both a refusal and a box closed
// without an answer.
bool WidgetDialogs::confirmYesNo(const QString &text)
{
    return Ask(m_parent, QMessageBox::Question, QCoreApplication::translate("milfolio::WidgetDialogs", kConfirmation), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool WidgetDialogs::confirmOkCancel(const QString &text)
{
    return Ask(m_parent, QMessageBox::Question, QCoreApplication::translate("milfolio::WidgetDialogs", kConfirmation), text, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

// The default branch takes Cancel together with a box closed by Esc, so a dismissed question is
// not mistaken for No.
Dialogs::Choice WidgetDialogs::confirmYesNoCancel(const QString &text)
{
    switch (Ask(m_parent, QMessageBox::Question, QCoreApplication::translate("milfolio::WidgetDialogs", kConfirmation), text,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Choice::Yes;
    case QMessageBox::No: return Choice::No;
    default: return Choice::Cancel;
    }
}

// Asks with the caller's own button captions: first answers Yes, second No and third Cancel. An
// empty third falls back to the translated キャンセル.
Dialogs::Choice WidgetDialogs::confirmChoice(const QString &text, const QString &first, const QString &second,
                                             const QString &third)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("milfolio::WidgetDialogs", kConfirmation), text,
                    QMessageBox::NoButton, m_parent);
    QPushButton *yes = box.addButton(first, QMessageBox::AcceptRole);
    QPushButton *no = box.addButton(second, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(
        third.isEmpty() ? QCoreApplication::translate("milfolio::WidgetDialogs", "キャンセル") : third,
        QMessageBox::RejectRole);
    box.setDefaultButton(yes);
    // Closing the box or pressing Esc counts as the third button, while Enter takes the first as
    // the default.
    box.setEscapeButton(cancel);
    box.exec();
    // exec() gives no usable value for buttons added by caption, and the first two share
    // AcceptRole, so the answer is found by comparing button pointers.
    if (box.clickedButton() == yes)
        return Choice::Yes;
    if (box.clickedButton() == no)
        return Choice::No;
    return Choice::Cancel;
}

// value is both the proposed text and the result. It is overwritten only on OK, so a caller that
// gets false still has its old text.
bool WidgetDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QCoreApplication::translate("milfolio::WidgetDialogs", "OK"));
    dialog.setCancelButtonText(QCoreApplication::translate("milfolio::WidgetDialogs", "キャンセル"));
    // The limit is on typing: a longer stored text is shown, and returned, unchanged.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        new TypingLimit(edit, 255);
    FitWidthToTitle(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

// Cancelling gives an empty list, which openPictures treats as nothing chosen.
QStringList WidgetDialogs::openFiles(const QString &proposed, const QString &filters)
{
    return QFileDialog::getOpenFileNames(m_parent, QString(), proposed, filters);
}

QString WidgetDialogs::openLayoutFile(const QString &proposed, const QString &filters)
{
    // A typed name of a file that does not exist is accepted too: it reads as an empty layout.
    QFileDialog dialog(m_parent, QString(), proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode is why the dialog is built by hand: QFileDialog::getOpenFileName accepts only
    // files that exist.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Returns an empty string when cancelled. DontConfirmOverwrite keeps the user from being asked
// twice about the same file.
QString WidgetDialogs::saveLayoutFile(const QString &proposed, const QString &filters)
{
    // The save command asks its own overwrite question.
    return QFileDialog::getSaveFileName(m_parent, QString(), proposed, filters, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

// Fills a two-column form from top to bottom, so the order of the calls is the order on the sheet.
// Basic file facts always get a row; the optional ones are left out when their value is empty,
// invalid or not positive.
void WidgetDialogs::pictureProperties(const PictureProperties &properties)
{
    // Linux has no shell properties sheet for a file; a small read-only sheet of our own.
    QDialog dialog(m_parent);
    dialog.setWindowTitle(QCoreApplication::translate("milfolio::WidgetDialogs", "%1のプロパティ").arg(properties.name));
    auto *form = new QFormLayout(&dialog);
    const QLocale locale = InterfaceLocale(m_language);
    // The labels are children of the dialog and go with it. Making the text selectable lets the
    // user copy a value such as the folder.
    auto row = [&](const QString &label, const QString &value) {
        auto *field = new QLabel(value, &dialog);
        field->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, field);
    };
    row(QCoreApplication::translate("milfolio::WidgetDialogs", "名前:"), properties.name);
    row(QCoreApplication::translate("milfolio::WidgetDialogs", "場所:"), properties.folder);
    // The locale groups the digits: 1234567 bytes reads 1,234,567 in an English or Japanese
    // locale.
    row(QCoreApplication::translate("milfolio::WidgetDialogs", "サイズ:"), QCoreApplication::translate("milfolio::WidgetDialogs", "%1 バイト").arg(locale.toString(properties.sizeBytes)));
    row(QCoreApplication::translate("milfolio::WidgetDialogs", "更新日時:"), ModifiedText(properties.modified, m_language));
    row(QCoreApplication::translate("milfolio::WidgetDialogs", "画像サイズ:"), QCoreApplication::translate("milfolio::WidgetDialogs", "%1 × %2 ピクセル")
                                       .arg(properties.pixelSize.width())
                                       .arg(properties.pixelSize.height()));
    row(QCoreApplication::translate("milfolio::WidgetDialogs", "色空間:"), properties.colourSpace);
    // isEmpty() is true as soon as one side is zero or less, so a half-known size gets no row.
    // Sides are shown to one decimal: 88.94 by 127 reads 88.9 × 127.0 mm.
    if (!properties.printSizeMm.isEmpty())
        row(QCoreApplication::translate("milfolio::WidgetDialogs", "印刷サイズ:"),
            QCoreApplication::translate("milfolio::WidgetDialogs", "%1 × %2 mm")
                .arg(locale.toString(properties.printSizeMm.width(), 'f', 1), locale.toString(properties.printSizeMm.height(), 'f', 1)));
    if (properties.printedPpi > 0)
        row(QCoreApplication::translate("milfolio::WidgetDialogs", "印刷時の解像度:"),
            QCoreApplication::translate("milfolio::WidgetDialogs", "%1 ppi").arg(ShownPpi(properties.printedPpi)));
    // What the camera recorded, only as far as the file tells it.
    if (properties.taken.isValid())
        row(QCoreApplication::translate("milfolio::WidgetDialogs", "撮影日時:"), ModifiedText(properties.taken, m_language));
    if (!properties.camera.isEmpty())
        row(QCoreApplication::translate("milfolio::WidgetDialogs", "カメラ:"), properties.camera);
    if (!properties.lens.isEmpty())
        row(QCoreApplication::translate("milfolio::WidgetDialogs", "レンズ:"), properties.lens);
    if (!properties.exposure.isEmpty())
        row(QCoreApplication::translate("milfolio::WidgetDialogs", "露出:"), properties.exposure);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    form->addRow(buttons);
    FitWidthToTitle(dialog);
    dialog.exec();
}

// The accepted settings are left in printer by the dialog; the result only says whether to go on.
// An empty title keeps Qt's own window title.
bool WidgetDialogs::print(QPrinter &printer, const QString &title)
{
    QPrintDialog dialog(&printer, m_parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted;
}

// font is the dialog's starting value and is replaced only on acceptance, which lets
// choosePageFont return early with nothing changed.
bool WidgetDialogs::chooseFont(PageFont &font)
{
    PageFontDialog dialog(font, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.pageFont();
    return true;
}

// The box is moved before it is shown, by subtracting its own centre from the screen's. A 400 by
// 300 box on a 1920 by 1080 screen at the origin goes to (959 - 199, 539 - 149) = (760, 390).
// Without a primary screen Qt places it.
void WidgetDialogs::about(const QString &productName, const QString &version, const QString &copyright,
                          const QString &comments)
{
    AboutBox box(m_parent);
    box.setTexts(productName, version, copyright, comments);
    // Centred on the screen rather than on the main window.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        box.move(screen->geometry().center() - box.rect().center());
    box.exec();
}

// --- comments ---

WidgetDialogs::~WidgetDialogs()
{
    delete m_commentDialogWidget.data(); // null when its parent window already took it along
}

// Creates the dialog on first use, and again if its parent window has destroyed it, since the
// guarded pointer is then null. The parent and the language are read only at creation, so a later
// change of either does not reach an existing dialog.
CommentDialog &WidgetDialogs::commentDialogWidget()
{
    if (!m_commentDialogWidget)
        m_commentDialogWidget = new CommentDialog(m_parent, m_language);
    return *m_commentDialogWidget;
}

// The widget is reused, so text, line break, paper centring and position are written from state
// before each run. On acceptance they are read back, apart from the position; on cancel state
// stays as it was.
bool WidgetDialogs::commentDialog(CommentDialogState &state)
{
    CommentDialog &f = commentDialogWidget();
    // The position in this array is the value of state.radio, from 0 for top left to 3 for bottom
    // centre. Reordering it would change what stored values mean.
    const std::array<QRadioButton *, 4> radios = {f.topLeftButton, f.topCentreButton, f.bottomLeftButton, f.bottomCentreButton};
    f.setWindowTitle(state.caption);
    // Both text boxes get the text, because either may be the visible one and the user can switch
    // between them.
    f.lineEdit->setText(state.text);
    f.setMultiLineText(state.text);
    // A change of "改行" switches the visible box, as a click on it does.
    f.multiLineBox->setChecked(state.lineBreak);
    if (state.radio >= 0 && state.radio < int(radios.size()))
        radios[state.radio]->setChecked(true);
    f.paperCentreBox->setChecked(state.paperCentre);
    f.move(state.screenPos);
    if (f.exec() != QDialog::Accepted)
        return false;
    state.lineBreak = f.multiLineBox->isChecked();
    // Only the box that matches the check mark is read; the other may still hold the text from
    // before the user's edits.
    state.text = state.lineBreak ? f.multiLineText() : f.lineEdit->text();
    // NoRadio stands unless a checked button is found. With bottom left checked, for example, the
    // loop stops at i = 2.
    state.radio = CommentDialogState::NoRadio;
    for (int i = 0; i < int(radios.size()); ++i) {
        if (radios[i]->isChecked()) {
            state.radio = i;
            break;
        }
    }
    state.paperCentre = f.paperCentreBox->isChecked();
    return true;
}

// The dialog gets the present calibration as its start, and state takes its result only on
// acceptance, so a cancelled adjustment leaves the caller's values alone.
bool WidgetDialogs::printCalibration(CalibrationDialogState &state)
{
    CalibrationDialog dialog(state, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    state = dialog.state();
    return true;
}

// --- exact-size prints ---

bool WidgetDialogs::printSizes(PrintSizeChoice &choice)
{
    PrintSizeDialog dialog(choice, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

// --- index sheets ---

IndexDialogState::Action WidgetDialogs::indexSheets(IndexDialogState &state)
{
    // The dialog is handed this object so that it can open further dialogs, such as the choosers
    // below, through the same interface.
    IndexDialog dialog(*this, m_parent);
    dialog.setState(state);
    const IndexDialogState::Action action = dialog.run();
    // Written back whatever the action, unlike the other dialogs, so the entries survive even when
    // the user does not go ahead. The caller has to go by the returned action and not by a changed
    // state.
    state = dialog.state();
    return action;
}

QStringList WidgetDialogs::openPictureFiles(const QString &proposed, const QString &filters)
{
    return QFileDialog::getOpenFileNames(m_parent, QString(), proposed, filters);
}

QString WidgetDialogs::chooseFolder(const QString &proposed)
{
    return QFileDialog::getExistingDirectory(m_parent, QString(), proposed);
}

// Qt's own overwrite question stays on here, unlike in saveLayoutFile and savePngSheets, because
// the chosen name is itself the file in question.
QString WidgetDialogs::savePdfFile(const QString &proposed, const QString &filters)
{
    return QFileDialog::getSaveFileName(m_parent, QString(), proposed, filters);
}

QString WidgetDialogs::savePngSheets(const QString &proposed, const QString &filters)
{
    // The name itself is never written, only the sheets named after it, which the run
    // replaces only when an earlier index wrote them: nothing to ask about here.
    return QFileDialog::getSaveFileName(m_parent, QString(), proposed, filters, nullptr, QFileDialog::DontConfirmOverwrite);
}

bool WidgetDialogs::printPages(QPrinter &printer, int pages)
{
    QPrintDialog dialog(&printer, m_parent);
    // qMax keeps the range valid when there are no pages: 12 pages offer 1 to 12, and 0 pages
    // offer 1 to 1 rather than 1 to 0. The range the user picks is left in printer for the caller
    // to read.
    dialog.setMinMax(1, qMax(1, pages));
    dialog.setFromTo(1, qMax(1, pages));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace milfolio
