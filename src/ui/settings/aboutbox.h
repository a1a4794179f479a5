#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace milfolio {

// The About box: the program's icon, product name, version, copyright and a comment line in
// a bevelled panel, with an OK button. The About command fills the texts before each showing.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    void setTexts(const QString &productName, const QString &version, const QString &copyright,
                  const QString &comments);

    QFrame *panel = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Comments = nullptr;
    QPushButton *OKButton = nullptr;
};

} // namespace milfolio
