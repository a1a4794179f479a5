#include "pictures/loadprogress.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace milfolio {

LoadProgress::LoadProgress(QLineEdit *statusLine)
    : m_line(statusLine)
{
    if (m_line)
        m_former = m_line->text();
}

LoadProgress::~LoadProgress()
{
    finish();
}

QString LoadProgress::text(int n, int total)
{
    return QCoreApplication::translate("milfolio::LoadProgress", "画像を読み込み中 %1/%2").arg(n).arg(total);
}

void LoadProgress::step(int n, int total)
{
    if (!m_line)
        return;
    m_shown = true;
    m_line->setText(text(n, total));
    m_line->repaint();
}

void LoadProgress::finish()
{
    if (!m_shown || !m_line)
        return;
    m_shown = false;
    m_line->setText(m_former);
    m_line->repaint();
}

} // namespace milfolio
