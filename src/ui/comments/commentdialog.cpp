#include "comments/commentdialog.h"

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

CommentDialog::CommentDialog(QWidget *parent, InterfaceLanguage language)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_fitTexts(language != InterfaceLanguage::Japanese)
{
    setObjectName(QStringLiteral("CommentDialog"));
    QFont face(QStringLiteral("ＭＳ Ｐゴシック"));
    face.setPixelSize(12);
    setFont(face);

    lineEdit = new QLineEdit(this);
    lineEdit->installEventFilter(this);
    topLeftButton = new QRadioButton(tr("左上"), this);
    topCentreButton = new QRadioButton(tr("中上"), this);
    bottomLeftButton = new QRadioButton(tr("左下"), this);
    bottomCentreButton = new QRadioButton(tr("中下"), this);
    okButton = new QPushButton(tr("Ok"), this);
    cancelButton = new QPushButton(tr("Cancel"), this);
    // Neither button is the default: Enter in the multi-line box must start a new line, and
    // only the single-line box turns Enter into OK itself.
    for (QPushButton *b : {okButton, cancelButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    paperCentreBox = new QCheckBox(tr("用紙中央"), this);
    multiLineEdit = new QPlainTextEdit(this);
    multiLineEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    multiLineEdit->setTabChangesFocus(true);
    multiLineEdit->hide();
    multiLineBox = new QCheckBox(tr("改行"), this);

    QWidget *order[] = {lineEdit, topLeftButton, topCentreButton, bottomLeftButton, bottomCentreButton,
                        okButton, cancelButton, paperCentreBox, multiLineEdit, multiLineBox};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(multiLineBox, &QCheckBox::toggled, this, &CommentDialog::switchTextBox);
    placeControls();
}

int CommentDialog::multiLineHeight() const
{
    // Three whole lines inside the box's frame and the document's margins.
    const int margins = 2 * (multiLineEdit->frameWidth() + qCeil(multiLineEdit->document()->documentMargin()));
    return qMax(kSingleLineHeight, 3 * multiLineEdit->fontMetrics().lineSpacing() + margins + 1);
}

void CommentDialog::placeControls()
{
    // The Japanese dialog's designed columns: the left and middle anchors, then the two check
    // boxes, and the text box across all three.
    int left = 49, middle = 49, checks = 65, column2 = 128, column3 = 192, right = 257;
    if (m_fitTexts) {
        // Translated, each column is as wide as its longest text and never narrower.
        const auto wide = [](QWidget *a, QWidget *b) {
            return qMax(qMax(49, a->sizeHint().width()), b->sizeHint().width());
        };
        left = wide(topLeftButton, bottomLeftButton);
        middle = wide(topCentreButton, bottomCentreButton);
        checks = qMax(65, wide(paperCentreBox, multiLineBox));
        column2 = qMax(128, 12 + left + 12);
        column3 = qMax(192, column2 + middle + 8);
        right = qMax(257, column3 + checks);
    }
    // The title bar shows the whole title.
    right = qMax(right, TitleBarWidth(windowTitle()) - 11);
    // The multi-line box shows several lines; what lies below it moves down.
    const int box = multiLineBox->isChecked() ? multiLineHeight() : kSingleLineHeight;
    const int below = box - kSingleLineHeight;
    topLeftButton->setGeometry(12, 8, left, 17);
    topCentreButton->setGeometry(column2, 8, middle, 17);
    multiLineBox->setGeometry(column3, 8, m_fitTexts ? checks : 41, 17);
    lineEdit->setGeometry(12, 28, right - 12, kSingleLineHeight);
    multiLineEdit->setGeometry(12, 28, right - 12, box);
    bottomLeftButton->setGeometry(12, 52 + below, left, 17);
    bottomCentreButton->setGeometry(column2, 52 + below, middle, 17);
    paperCentreBox->setGeometry(column3, 52 + below, checks, 17);
    const int shift = (right + 11 - 268) / 2; // the buttons stay centred
    okButton->setGeometry(56 + shift, 80 + below, 73, 21);
    cancelButton->setGeometry(141 + shift, 80 + below, 73, 21);
    setFixedSize(right + 11, 112 + below);
}

void CommentDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange)
        placeControls();
}

QString CommentDialog::multiLineText() const
{
    QString text = multiLineEdit->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

void CommentDialog::setMultiLineText(const QString &text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    multiLineEdit->setPlainText(plain);
}

void CommentDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusTextBox();
}

void CommentDialog::focusTextBox()
{
    // The visible box gets the focus with everything selected, so one can overtype it at once.
    lineEdit->hide();
    multiLineEdit->hide();
    if (multiLineBox->isChecked()) {
        multiLineEdit->show();
        multiLineEdit->setFocus();
        multiLineEdit->selectAll();
    } else {
        lineEdit->show();
        lineEdit->setFocus();
        lineEdit->selectAll();
    }
}

void CommentDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // neither button is the cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

bool CommentDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit && event->type() == QEvent::KeyPress)
        return acceptOnEnter(static_cast<QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

bool CommentDialog::acceptOnEnter(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    accept();
    return true;
}

void CommentDialog::switchTextBox()
{
    lineEdit->hide();
    multiLineEdit->hide();
    placeControls();
    if (multiLineBox->isChecked()) {
        setMultiLineText(lineEdit->text());
        multiLineEdit->show();
    } else {
        lineEdit->setText(JoinCrLfLines(multiLineText()));
        lineEdit->show();
    }
}

} // namespace milfolio
