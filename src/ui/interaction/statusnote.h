#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLineEdit;

namespace milfolio {

// Says something in the status line for a while, then puts back what the line said before,
// unless something else has been put there meanwhile (a layout opened, say), which stays.
class StatusNote : public QObject {
    Q_OBJECT
public:
    static constexpr int kShownMs = 15000;

    explicit StatusNote(QLineEdit *line, int shownMs = kShownMs, QObject *parent = nullptr);

    // Shows `text` now; a note still showing gives way to it, and the line's own text comes
    // back after this one.
    void show(const QString &text);

private:
    void restore();

    QPointer<QLineEdit> m_line;
    QTimer m_timer;
    QString m_former; // what the line said before the first note still showing
    QString m_shown;  // the note showing, empty when none
};

} // namespace milfolio
