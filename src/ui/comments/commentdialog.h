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
class CommentDialog : public QDialog {
    Q_OBJECT
public:
    // In another language than Japanese the controls widen to their texts; the Japanese
    // dialog keeps its designed geometry.
    explicit CommentDialog(QWidget *parent = nullptr, InterfaceLanguage language = InterfaceLanguage::Japanese);

    // The multi-line box's text with CR LF between lines, and setting it from such a text.
    QString multiLineText() const;
    void setMultiLineText(const QString &text);

    QLineEdit *lineEdit = nullptr;               // the text while 改行 is off
    QRadioButton *topLeftButton = nullptr;       // 左上
    QRadioButton *topCentreButton = nullptr;     // 中上
    QRadioButton *bottomLeftButton = nullptr;    // 左下
    QRadioButton *bottomCentreButton = nullptr;  // 中下
    QPushButton *okButton = nullptr;             // Ok
    QPushButton *cancelButton = nullptr;         // Cancel
    QCheckBox *paperCentreBox = nullptr;         // 用紙中央
    QPlainTextEdit *multiLineEdit = nullptr;     // the text while 改行 is on
    QCheckBox *multiLineBox = nullptr;           // 改行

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
    int multiLineHeight() const;

    static constexpr int kSingleLineHeight = 20;
    const bool m_fitTexts;
    // Shows the box 改行 chooses and gives it the focus with its text selected.
    void focusTextBox();
    // Enter in the single-line box closes the dialog with OK; true when the key was taken.
    bool acceptOnEnter(QKeyEvent *event);
    // 改行 toggled: the text moves into the other box, which takes the first one's place.
    void switchTextBox();
};

} // namespace milfolio
