#include "comments/tform2.h"

#include "comments/commentediting.h"
#include "interaction/titlebarwidth.h"

#include <QCheckBox>
#include <QtMath>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace milfolio {

TForm2::TForm2(QWidget *parent, InterfaceLanguage language)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_fitTexts(language != InterfaceLanguage::Japanese)
{
    setObjectName(QStringLiteral("Form2"));
    QFont face(QStringLiteral("ＭＳ Ｐゴシック"));
    face.setPixelSize(12);
    setFont(face);

    Edit1 = new QLineEdit(this);
    Edit1->installEventFilter(this);
    RadioButton1 = new QRadioButton(tr("左上"), this);
    RadioButton2 = new QRadioButton(tr("中上"), this);
    RadioButton3 = new QRadioButton(tr("左下"), this);
    RadioButton4 = new QRadioButton(tr("中下"), this);
    Button1 = new QPushButton(tr("Ok"), this);
    Button2 = new QPushButton(tr("Cancel"), this);
    // Neither button is the default: Enter in the multi-line box must start a new line, and
    // only the single-line box turns Enter into OK itself.
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    CheckBox1 = new QCheckBox(tr("用紙中央"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Memo1->hide();
    CheckBox2 = new QCheckBox(tr("改行"), this);

    QWidget *order[] = {Edit1, RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                        Button1, Button2, CheckBox1, Memo1, CheckBox2};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm2::CheckBox2Click);
    placeControls();
}

int TForm2::memoHeight() const
{
    // Three whole lines inside the box's frame and the document's margins.
    const int margins = 2 * (Memo1->frameWidth() + qCeil(Memo1->document()->documentMargin()));
    return qMax(kSingleLineHeight, 3 * Memo1->fontMetrics().lineSpacing() + margins + 1);
}

void TForm2::placeControls()
{
    // The Japanese dialog's designed columns: the left and middle anchors, then the two check
    // boxes, and the text box across all three.
    int left = 49, middle = 49, checks = 65, column2 = 128, column3 = 192, right = 257;
    if (m_fitTexts) {
        // Translated, each column is as wide as its longest text and never narrower.
        const auto wide = [](QWidget *a, QWidget *b) {
            return qMax(qMax(49, a->sizeHint().width()), b->sizeHint().width());
        };
        left = wide(RadioButton1, RadioButton3);
        middle = wide(RadioButton2, RadioButton4);
        checks = qMax(65, wide(CheckBox1, CheckBox2));
        column2 = qMax(128, 12 + left + 12);
        column3 = qMax(192, column2 + middle + 8);
        right = qMax(257, column3 + checks);
    }
    // The title bar shows the whole title.
    right = qMax(right, TitleBarWidth(windowTitle()) - 11);
    // The multi-line box shows several lines; what lies below it moves down.
    const int box = CheckBox2->isChecked() ? memoHeight() : kSingleLineHeight;
    const int below = box - kSingleLineHeight;
    RadioButton1->setGeometry(12, 8, left, 17);
    RadioButton2->setGeometry(column2, 8, middle, 17);
    CheckBox2->setGeometry(column3, 8, m_fitTexts ? checks : 41, 17);
    Edit1->setGeometry(12, 28, right - 12, kSingleLineHeight);
    Memo1->setGeometry(12, 28, right - 12, box);
    RadioButton3->setGeometry(12, 52 + below, left, 17);
    RadioButton4->setGeometry(column2, 52 + below, middle, 17);
    CheckBox1->setGeometry(column3, 52 + below, checks, 17);
    const int shift = (right + 11 - 268) / 2; // the buttons stay centred
    Button1->setGeometry(56 + shift, 80 + below, 73, 21);
    Button2->setGeometry(141 + shift, 80 + below, 73, 21);
    setFixedSize(right + 11, 112 + below);
}

void TForm2::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        placeControls();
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
    placeControls();
    if (CheckBox2->isChecked()) {
        setMemoText(Edit1->text());
        Memo1->show();
    } else {
        Edit1->setText(JoinCrLfLines(memoText()));
        Edit1->show();
    }
}

} // namespace milfolio
