#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace milfolio {

// Reads big-endian fields from a byte range; once a read runs past the end, every later read
// gives 0 and ok() turns false, so that a parser checks once at the end of a record.
class BoxCursor {
public:
    BoxCursor(const char *data, qint64 size)
        : m_data(reinterpret_cast<const uchar *>(data))
        , m_size(size)
    {
    }
    explicit BoxCursor(const QByteArray &bytes)
        : BoxCursor(bytes.constData(), bytes.size())
    {
    }
    bool ok() const { return m_ok; }
    qint64 left() const { return m_ok ? m_size - m_at : 0; }
    qint64 at() const { return m_at; }
    const char *here() const { return reinterpret_cast<const char *>(m_data + m_at); }
    // The next `bytes` (0 to 8) as one unsigned number.
    quint64 read(int bytes);
    quint8 u8() { return static_cast<quint8>(read(1)); }
    quint16 u16() { return static_cast<quint16>(read(2)); }
    quint32 u32() { return static_cast<quint32>(read(4)); }
    // The next four bytes as they stand (a box or item type).
    QByteArray fourCC();
    // A zero-terminated string; one cut off by the end of the box ends there.
    QByteArray string();
    void skip(qint64 bytes);

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_ok = true;
};

} // namespace milfolio
