#pragma once

#include "program/interfacelanguage.h"

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace milfolio {

// The comment dialog: a text (single-line box, or the multi-line box of at least three lines
// while "改行" is checked),
// four anchor radio buttons and the "用紙中央" box. It knows nothing of comments; the caller
// fills and reads its controls, which keep their state from one showing to the next.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    // In another language than Japanese the controls widen to their texts; the Japanese
    // dialog keeps its designed geometry.
    explicit TForm2(QWidget *parent = nullptr, InterfaceLanguage language = InterfaceLanguage::Japanese);

    // The multi-line box's text with CR LF between lines, and setting it from such a text.
    QString memoText() const;
    void setMemoText(const QString &text);

    QLineEdit *Edit1 = nullptr;
    QRadioButton *RadioButton1 = nullptr; // 左上
    QRadioButton *RadioButton2 = nullptr; // 中上
    QRadioButton *RadioButton3 = nullptr; // 左下
    QRadioButton *RadioButton4 = nullptr; // 中下
    QPushButton *Button1 = nullptr;       // Ok
    QPushButton *Button2 = nullptr;       // Cancel
    QCheckBox *CheckBox1 = nullptr;       // 用紙中央
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *CheckBox2 = nullptr;       // 改行

protected:
    void showEvent(QShowEvent *event) override;
    // A new title may need a wider dialog.
    void changeEvent(QEvent *event) override;
    // Esc does not close the dialog: it returns only through its buttons, Enter in the
    // single-line box and the close box, so a stray Esc cannot throw a long comment away.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sets every control's place and the dialog's size: the classic fixed layout in Japanese,
    // columns widened to their texts in translation, wide enough for the title, and taller while
    // the multi-line box is shown.
    void placeControls();
    // Height of the multi-line box: three lines of its font.
    int memoHeight() const;

    static constexpr int kSingleLineHeight = 20;
    const bool m_fitTexts;
    void FormShow();
    // Enter in the single-line box closes the dialog with OK; true when the key was taken.
    bool Edit1KeyPress(QKeyEvent *event);
    void CheckBox2Click();
};

} // namespace milfolio
