#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace milfolio {

// A plain window of the program's own that shows a text file read-only, in a monospaced
// Japanese font, scrolling; Esc or the close box closes it. Used when the desktop has no
// viewer for the manual.
class ManualWindow : public QDialog {
    Q_OBJECT
public:
    explicit ManualWindow(QWidget *parent = nullptr);

    // Shows the UTF-8 text file at `path` from its top; false when it cannot be read.
    bool showFile(const QString &path);

    QPlainTextEdit *textView() const { return m_text; }

private:
    QPlainTextEdit *m_text;
};

} // namespace milfolio
