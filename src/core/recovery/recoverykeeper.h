#pragma once

#include "recovery/recoveryfile.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace milfolio {

class PageHistory;
class PageModel;

// Keeps the page's recovery file up to date: shortly after each step (undo and redo included)
// the page with unsaved changes is written to it; a page back at its saved state, and a clean
// close, remove it.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // `origin` tells the layout file the page came from. `delayMs`: the most time between a step
    // and the write.
    RecoveryKeeper(const PageModel &model, PageHistory &history, const QString &folder,
                   std::function<QString()> origin, int delayMs = 500, QObject *parent = nullptr);

    QString path() const { return m_file.path(); }
    bool held() const { return m_file.held(); }

    // Brings the file up to date soon: written when the page has unsaved changes, else removed.
    void schedule();
    // Brings the file up to date at once; returns whether it now holds the page with its
    // unsaved changes (false for a page without any, or when the file could not be written).
    bool flush();
    // The window closed with nothing left unsaved (or the user chose to drop it): no file stays.
    void closeCleanly();

private:
    const PageModel &m_model;
    PageHistory &m_history;
    std::function<QString()> m_origin;
    RecoveryFile m_file;
    QTimer m_timer;
};

} // namespace milfolio
