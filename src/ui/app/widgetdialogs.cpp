#include "app/widgetdialogs.h"

#include "app/product.h"
#include "page/pagefont.h"
#include "settings/pagefontdialog.h"
#include "settings/taboutbox.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace milfolio {

namespace {

QMessageBox::StandardButton Ask(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
                                const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

const QString kInformation = QStringLiteral("情報");
const QString kConfirmation = QStringLiteral("確認");

} // namespace

void WidgetDialogs::error(const QString &text)
{
    Ask(m_parent, QMessageBox::Critical, ProductNameText, text, QMessageBox::Ok);
}

void WidgetDialogs::information(const QString &text)
{
    Ask(m_parent, QMessageBox::Information, kInformation, text, QMessageBox::Ok);
}

void WidgetDialogs::confirmOk(const QString &text)
{
    Ask(m_parent, QMessageBox::Question, kConfirmation, text, QMessageBox::Ok);
}

bool WidgetDialogs::confirmYesNo(const QString &text)
{
    return Ask(m_parent, QMessageBox::Question, kConfirmation, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool WidgetDialogs::confirmOkCancel(const QString &text)
{
    return Ask(m_parent, QMessageBox::Question, kConfirmation, text, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

bool WidgetDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("キャンセル"));
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(255);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

QString WidgetDialogs::openFile(const QString &proposed, const QString &filters)
{
    return QFileDialog::getOpenFileName(m_parent, QString(), proposed, filters);
}

QString WidgetDialogs::openLayoutFile(const QString &proposed, const QString &filters)
{
    // A typed name of a file that does not exist is accepted too: it reads as an empty layout.
    QFileDialog dialog(m_parent, QString(), proposed, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString WidgetDialogs::saveLayoutFile(const QString &proposed, const QString &filters)
{
    // The save command asks its own overwrite question.
    return QFileDialog::getSaveFileName(m_parent, QString(), proposed, filters, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool WidgetDialogs::print(QPrinter &printer)
{
    QPrintDialog dialog(&printer, m_parent);
    return dialog.exec() == QDialog::Accepted;
}

bool WidgetDialogs::chooseFont(PageFont &font)
{
    PageFontDialog dialog(font, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.pageFont();
    return true;
}

void WidgetDialogs::about(const QString &productName, const QString &version, const QString &copyright,
                          const QString &comments)
{
    TAboutBox box(m_parent);
    box.setTexts(productName, version, copyright, comments);
    // Centred on the screen rather than on the main window.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        box.move(screen->geometry().center() - box.rect().center());
    box.exec();
}

} // namespace milfolio
