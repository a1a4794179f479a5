/*
 * Reads boxes out of a byte array and builds new ones, all numbers big-endian. A caller walks
 * siblings by passing one box's `end` as the next `from`.
 */
#include "heif/isobox.h"

#include "heif/boxcursor.h"

namespace milfolio {

bool NextIsoBox(const QByteArray &bytes, qint64 from, IsoBox *box)
{
    BoxCursor c(bytes.constData() + from, bytes.size() - from);
    quint64 size = c.u32();
    box->type = c.fourCC();
    if (size == 1)
        size = c.read(8);
    else if (size == 0)
        size = static_cast<quint64>(bytes.size() - from);
    // A size smaller than the header just read is refused; otherwise `end` could fall at or before
    // the payload and a walk might never advance.
    if (!c.ok() || size < static_cast<quint64>(c.at()) || size > static_cast<quint64>(bytes.size() - from))
        return false;
    box->begin = from;
    box->payload = from + c.at();
    box->end = from + static_cast<qint64>(size);
    return true;
}

QByteArray IsoBoxPayload(const QByteArray &bytes, const IsoBox &box)
{
    return bytes.mid(box.payload, box.end - box.payload);
}

QByteArray BigEndianBytes(quint64 v, int bytes)
{
    QByteArray out(bytes, 0);
    // Filled from the last byte backwards: 0x0102 in four bytes gives 00 00 01 02.
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        out[i] = static_cast<char>(v & 0xff);
    return out;
}

QByteArray MakeIsoBox(const char *type, const QByteArray &payload)
{
    return BigEndianBytes(static_cast<quint64>(8 + payload.size()), 4) + QByteArray(type, 4) + payload;
}

QByteArray MakeIsoFullBox(const char *type, int version, quint32 flags, const QByteArray &payload)
{
    return MakeIsoBox(type, BigEndianBytes((quint64(version) << 24) | (flags & 0xffffff), 4) + payload);
}

} // namespace milfolio
