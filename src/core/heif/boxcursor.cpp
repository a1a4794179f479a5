/*
 * Steps through a box's bytes, checking what is left before moving. A failure clears m_ok, which
 * makes left() 0, so the position stays put from then on.
 */
#include "heif/boxcursor.h"

namespace milfolio {

quint64 BoxCursor::read(int bytes)
{
    // Zero bytes is a valid read giving 0; absent optional fields depend on it.
    if (bytes < 0 || bytes > 8 || left() < bytes) {
        m_ok = false;
        return 0;
    }
    quint64 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | m_data[m_at++];
    return v;
}

QByteArray BoxCursor::fourCC()
{
    if (left() < 4) {
        m_ok = false;
        return QByteArray();
    }
    const QByteArray t(here(), 4);
    m_at += 4;
    return t;
}

QByteArray BoxCursor::string()
{
    const qint64 n = left();
    qint64 len = 0;
    while (len < n && m_data[m_at + len] != 0)
        ++len;
    const QByteArray s(here(), len);
    // Steps over the terminator only if one was found.
    m_at += len < n ? len + 1 : len;
    return s;
}

void BoxCursor::skip(qint64 bytes)
{
    if (bytes < 0 || left() < bytes)
        m_ok = false;
    else
        m_at += bytes;
}

} // namespace milfolio
