#pragma once

#include "app/dialogs.h"

class QWidget;

namespace milfolio {

// The real dialogs: Qt message boxes, input dialog, file, print and font dialogs.
class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    void error(const QString &text) override;
    void information(const QString &text) override;
    void confirmOk(const QString &text) override;
    bool confirmYesNo(const QString &text) override;
    bool confirmOkCancel(const QString &text) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString openFile(const QString &proposed, const QString &filters) override;
    QString openLayoutFile(const QString &proposed, const QString &filters) override;
    QString saveLayoutFile(const QString &proposed, const QString &filters) override;
    void pictureProperties(const PictureProperties &properties) override;
    bool print(QPrinter &printer) override;
    bool chooseFont(PageFont &font) override;
    void about(const QString &productName, const QString &version, const QString &copyright,
               const QString &comments) override;

private:
    QWidget *m_parent;
};

} // namespace milfolio
