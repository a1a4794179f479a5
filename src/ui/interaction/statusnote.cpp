#include "interaction/statusnote.h"

#include <QLineEdit>

namespace milfolio {

StatusNote::StatusNote(QLineEdit *line, int shownMs, QObject *parent)
    : QObject(parent)
    , m_line(line)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(shownMs);
    connect(&m_timer, &QTimer::timeout, this, &StatusNote::restore);
}

void StatusNote::show(const QString &text)
{
    if (!m_line)
        return;
    // Only the line's own text is put back: a note replaced by another was never its own.
    if (m_shown.isEmpty() || m_line->text() != m_shown)
        m_former = m_line->text();
    m_shown = text;
    m_line->setText(text);
    m_line->setCursorPosition(0);
    m_timer.start();
}

void StatusNote::restore()
{
    if (m_line && !m_shown.isEmpty() && m_line->text() == m_shown)
        m_line->setText(m_former);
    m_shown.clear();
}

} // namespace milfolio
