#include "comments/tform2.h"

#include "comments/commentediting.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace milfolio {

TForm2::TForm2(QWidget *parent, InterfaceLanguage language)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form2"));
    setFixedSize(268, 112);
    QFont face(QStringLiteral("ＭＳ Ｐゴシック"));
    face.setPixelSize(12);
    setFont(face);

    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(12, 28, 245, 20);
    Edit1->installEventFilter(this);
    auto radio = [this](const char *caption, int left, int top) {
        auto *b = new QRadioButton(tr(caption), this);
        b->setGeometry(left, top, 49, 17);
        return b;
    };
    RadioButton1 = radio(QT_TR_NOOP("左上"), 12, 8);
    RadioButton2 = radio(QT_TR_NOOP("中上"), 128, 8);
    RadioButton3 = radio(QT_TR_NOOP("左下"), 12, 52);
    RadioButton4 = radio(QT_TR_NOOP("中下"), 128, 52);
    Button1 = new QPushButton(tr("Ok"), this);
    Button1->setGeometry(56, 80, 73, 21);
    Button2 = new QPushButton(tr("Cancel"), this);
    Button2->setGeometry(141, 80, 73, 21);
    // Neither button is the default: Enter in the multi-line box must start a new line, and
    // only the single-line box turns Enter into OK itself.
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    CheckBox1 = new QCheckBox(tr("用紙中央"), this);
    CheckBox1->setGeometry(192, 52, 65, 17);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    // Both text boxes share one rectangle; only one of them is shown at a time.
    Memo1->setGeometry(Edit1->geometry());
    Memo1->hide();
    CheckBox2 = new QCheckBox(tr("改行"), this);
    CheckBox2->setGeometry(192, 8, 41, 17);

    QWidget *order[] = {Edit1, RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                        Button1, Button2, CheckBox1, Memo1, CheckBox2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm2::CheckBox2Click);
    if (language != InterfaceLanguage::Japanese)
        fitTranslatedTexts();
}

void TForm2::fitTranslatedTexts()
{
    // Three columns: the left and middle anchors, then the two check boxes; each as wide as
    // its longest text and never narrower than the Japanese layout.
    const auto wide = [](QWidget *a, QWidget *b) {
        return qMax(qMax(a->width(), a->sizeHint().width()), qMax(b->width(), b->sizeHint().width()));
    };
    const int left = wide(RadioButton1, RadioButton3);
    const int middle = wide(RadioButton2, RadioButton4);
    const int checks = wide(CheckBox1, CheckBox2);
    const int column2 = qMax(128, 12 + left + 12);
    const int column3 = qMax(192, column2 + middle + 8);
    const int right = qMax(257, column3 + checks);
    RadioButton1->setGeometry(12, 8, left, 17);
    RadioButton3->setGeometry(12, 52, left, 17);
    RadioButton2->setGeometry(column2, 8, middle, 17);
    RadioButton4->setGeometry(column2, 52, middle, 17);
    CheckBox2->setGeometry(column3, 8, checks, 17);
    CheckBox1->setGeometry(column3, 52, checks, 17);
    Edit1->setGeometry(12, 28, right - 12, 20);
    Memo1->setGeometry(Edit1->geometry());
    const int shift = (right + 11 - width()) / 2; // the buttons stay centred
    Button1->move(Button1->x() + shift, Button1->y());
    Button2->move(Button2->x() + shift, Button2->y());
    setFixedSize(right + 11, height());
}

QString TForm2::memoText() const
{
    QString text = Memo1->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void TForm2::setMemoText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    Memo1->setPlainText(plain);
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TForm2::FormShow()
{
    // The visible box gets the focus with everything selected, so one can overtype it at once.
    Edit1->hide();
    Memo1->hide();
    if (CheckBox2->isChecked()) {
        Memo1->show();
        Memo1->setFocus();
        Memo1->selectAll();
    } else {
        Edit1->show();
        Edit1->setFocus();
        Edit1->selectAll();
    }
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // neither button is the cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyPress(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool TForm2::Edit1KeyPress(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    accept();
    return true;
}

void TForm2::CheckBox2Click()
{
    Edit1->hide();
    Memo1->hide();
    if (CheckBox2->isChecked()) {
        setMemoText(Edit1->text());
        Memo1->show();
    } else {
        Edit1->setText(JoinCrLfLines(memoText()));
        Edit1->show();
    }
}

} // namespace milfolio
