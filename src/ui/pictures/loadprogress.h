#pragma once

#include <QPointer>
#include <QString>

class QLineEdit;

namespace milfolio {

// Shows "画像を読み込み中 n/total" in the status line while a command loads pictures, and
// puts the line's former text back when it ends (finish() or destruction). Loading runs
// inside one command without returning to the event loop, so every step repaints the line
// at once instead of waiting for a paint event.
class LoadProgress {
public:
    explicit LoadProgress(QLineEdit *statusLine);
    ~LoadProgress();
    LoadProgress(const LoadProgress &) = delete;
    LoadProgress &operator=(const LoadProgress &) = delete;

    // The n-th (from 1) of `total` pictures is being loaded.
    void step(int n, int total);
    // Restores the former text now; later calls do nothing.
    void finish();

    // The progress text for the n-th of `total` pictures.
    static QString text(int n, int total);

private:
    QPointer<QLineEdit> m_line;
    QString m_former;
    bool m_shown = false;
};

} // namespace milfolio
