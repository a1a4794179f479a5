/*
 * Declares the implementation of Dialogs that opens real windows, while commands such as
 * CalibrationCommand and CommentCommands know only the Dialogs interface. A caller passes a text,
 * a printer or a state struct, and where an answer is more than yes or no it comes back through
 * the same reference. The parent widget, the interface language and the comment dialog are the
 * state kept between calls.
 */
#pragma once

#include "interaction/dialogs.h"
#include "program/interfacelanguage.h"

#include <QPointer>

class QWidget;

namespace milfolio {

class CommentDialog;

// The real dialogs: Qt message boxes, input dialog, file, print and font dialogs.
class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent = nullptr, InterfaceLanguage language = InterfaceLanguage::Japanese)
        : m_parent(parent), m_language(language) {}
    ~WidgetDialogs() override;
    // Only the stored pointer changes here; a comment dialog that already exists is not given the
    // new parent by this call.
    void setParent(QWidget *parent) { m_parent = parent; }

    void error(const QString &text) override;
    void information(const QString &text) override;
    void confirmOk(const QString &text) override;
    bool confirmYesNo(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    Choice confirmYesNoCancel(const QString &text) override;
    // CalibrationCommand takes Yes as the button `first` and No as `second`. This override gives
    // `third` no default, so a call through a WidgetDialogs must pass all four arguments.
    Choice confirmChoice(const QString &text, const QString &first, const QString &second,
                         const QString &third) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QStringList openFiles(const QString &proposed, const QString &filters) override;
    QString openLayoutFile(const QString &proposed, const QString &filters) override;
    QString saveLayoutFile(const QString &proposed, const QString &filters) override;
    void pictureProperties(const PictureProperties &properties) override;
    bool print(QPrinter &printer, const QString &title = QString()) override;
    // `state` goes both ways: CalibrationCommand calls again with the same struct after a bad
    // measurement, so the typed values have to be in it.
    bool printCalibration(CalibrationDialogState &state) override;
    bool chooseFont(PageFont &font) override;
    void about(const QString &productName, const QString &version, const QString &copyright,
               const QString &comments) override;

    // --- index sheets ---
    IndexDialogState::Action indexSheets(IndexDialogState &state) override;
    // --- exact-size prints ---
    bool printSizes(PrintSizeChoice &choice) override;
    QStringList openPictureFiles(const QString &proposed, const QString &filters) override;
    QString chooseFolder(const QString &proposed) override;
    QString savePdfFile(const QString &proposed, const QString &filters) override;
    QString savePngSheets(const QString &proposed, const QString &filters) override;
    bool printPages(QPrinter &printer, int pages) override;

    // --- comments ---
    bool commentDialog(CommentDialogState &state) override;
    // The one comment dialog, made on first use; it keeps its controls' state between showings.
    CommentDialog &commentDialogWidget();

private:
    QWidget *m_parent;
    InterfaceLanguage m_language;
    // A QPointer turns null when the dialog is deleted elsewhere, for instance by a Qt parent, so
    // no stale address is left here.
    QPointer<CommentDialog> m_commentDialogWidget;
};

} // namespace milfolio
