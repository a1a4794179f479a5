#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace milfolio {

// One box inside a parent's bytes: its type, its contents and where the next one begins.
struct IsoBox {
    QByteArray type;
    qint64 begin = 0;       // of the whole box, within the parent's bytes
    qint64 payload = 0;     // where its contents begin
    qint64 end = 0;         // one past its end
};

// The boxes one after another in `bytes` from `from`; false at the end or at a box that
// claims more than is there (the rest is then ignored: what came before stays usable).
bool NextIsoBox(const QByteArray &bytes, qint64 from, IsoBox *box);

// The contents of `box` within `bytes`, its header left out.
QByteArray IsoBoxPayload(const QByteArray &bytes, const IsoBox &box);

// `v` as a big-endian number `bytes` long (its higher bytes dropped).
QByteArray BigEndianBytes(quint64 v, int bytes);

// A box of four-letter `type` holding `payload`.
QByteArray MakeIsoBox(const char *type, const QByteArray &payload);

// A full box (with version and flags) of four-letter `type` holding `payload`.
QByteArray MakeIsoFullBox(const char *type, int version, quint32 flags, const QByteArray &payload);

} // namespace milfolio
