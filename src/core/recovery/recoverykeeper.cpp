/*
 * Undo stack signals start a single-shot timer whose timeout writes the page through the recovery
 * file; when the history is clean, the file is removed at once instead.
 */
#include "recovery/recoverykeeper.h"

#include "undo/pagehistory.h"

namespace milfolio {

RecoveryKeeper::RecoveryKeeper(const PageModel &model, PageHistory &history, const QString &folder,
                               std::function<QString()> origin, int delayMs, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_history(history)
    , m_origin(std::move(origin))
    , m_file(folder)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(delayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryKeeper::flush);
    connect(&history.stack(), &QUndoStack::indexChanged, this, &RecoveryKeeper::schedule);
    // Saving marks the stack clean without moving its index, so indexChanged alone would leave the
    // file behind.
    connect(&history.stack(), &QUndoStack::cleanChanged, this, &RecoveryKeeper::schedule);
    schedule();
}

void RecoveryKeeper::schedule()
{
    if (m_history.isClean()) {
        m_timer.stop();
        m_file.remove();
        return;
    }
    // Not restarted by later steps: a quick run of steps is still written within the delay.
    if (!m_timer.isActive())
        m_timer.start();
}

bool RecoveryKeeper::flush()
{
    // A direct call also drops the pending write, so the same state is not written twice.
    m_timer.stop();
    if (m_history.isClean()) {
        m_file.remove();
        return false;
    }
    return m_file.write(m_model, m_origin ? m_origin() : QString());
}

void RecoveryKeeper::closeCleanly()
{
    m_timer.stop();
    m_file.remove();
}

} // namespace milfolio
