/*
 * Finds a HEIF file's 'meta' box and turns it into tables of items, references and properties. The
 * constructor runs everything in order: readFile walks the top-level boxes, readMeta fills the
 * tables, and findPrimaryNeeds then checks the primary picture against them. An empty m_error is
 * the sign of success that these steps share, so each failure has to set it.
 */
#include "heif/heifcontainer.h"

#include "heif/boxcursor.h"
#include "heif/isobox.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

namespace milfolio {

QString HeifContainer::Tr(const char *text)
{
    return QCoreApplication::translate("milfolio::HeifContainer", text);
}

// The message for a file whose picture cannot be read as it stands, with what is wrong.
QString HeifContainer::Damaged(const QString &detail)
{
    return Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルが壊れているか、途中で切れています（%1）。")).arg(detail);
}

HeifContainer::HeifContainer(QIODevice *device)
    : m_device(device)
{
    // A null or closed device counts as an empty file, so readFile reports it and returns before
    // it touches the device.
    m_fileSize = device && device->isOpen() ? device->size() : 0;
    readFile();
    if (m_error.isEmpty())
        findPrimaryNeeds();
}

// Ends at the first 'meta' box, whether or not that box can be read; each way out except a
// successful readMeta leaves a message in m_error.
void HeifContainer::readFile()
{
    // Damaged replaces only its own %1, so the %1 inside the detail survives and cut.arg() can
    // fill in the box type later.
    const QString cut = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "%1 ボックスがファイルの終わりを越えています")));
    if (m_fileSize <= 0) {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルが空か、読み取れません。"));
        return;
    }
    // Only the top level is walked, box header to box header: the picture data between them
    // is never read.
    qint64 at = 0;
    // The box count is capped because a file of tiny boxes would otherwise cost a seek and a read
    // for every 8 bytes.
    for (int boxes = 0; boxes < 4096 && at < m_fileSize; ++boxes) {
        char head[16];
        if (m_fileSize - at < 8 || !m_device->seek(at) || m_device->read(head, 8) != 8) {
            m_error = cut.arg(QStringLiteral("?"));
            return;
        }
        // The 32-bit size has two special values: 1 means that a 64-bit size follows the type, and
        // 0 means that the box runs to the end of the file.
        quint64 size = qFromBigEndian<quint32>(head);
        const QByteArray type(head + 4, 4);
        qint64 header = 8;
        if (size == 1) {
            if (m_fileSize - at < 16 || m_device->read(head + 8, 8) != 8) {
                m_error = cut.arg(QString::fromLatin1(type));
                return;
            }
            size = qFromBigEndian<quint64>(head + 8);
            header = 16;
        } else if (size == 0) {
            size = static_cast<quint64>(m_fileSize - at);
        }
        // Compares with the bytes left instead of adding to `at`, which a huge 64-bit size could
        // overflow. Requiring at least the header's size also makes each step move forward, so the
        // walk cannot stand still.
        const bool fits = size >= static_cast<quint64>(header) && size <= static_cast<quint64>(m_fileSize - at);
        if (type == "meta") {
            if (!fits) {
                m_error = cut.arg(QStringLiteral("meta"));
                return;
            }
            // The signed cast keeps its value because `fits` has already bounded the size by the
            // file's length. The limit comes before the read, so no oversized buffer is allocated.
            if (static_cast<qint64>(size) > kMaxMetaBytes) {
                m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの meta ボックスが大きすぎます（%1 バイト）。")).arg(size);
                return;
            }
            const QByteArray meta = m_device->read(static_cast<qint64>(size) - header);
            if (meta.size() != static_cast<qint64>(size) - header) {
                m_error = cut.arg(QStringLiteral("meta"));
                return;
            }
            if (readMeta(meta))
                return;
            if (m_error.isEmpty())
                m_error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "meta ボックスを読み取れません")));
            return;
        }
        // A box after the description that claims more than the file holds (a cut 'mdat')
        // ends the walk; the item locations tell later whether the picture lies in what is there.
        if (!fits)
            break;
        at += static_cast<qint64>(size);
    }
    m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルに画像の説明（meta ボックス）がありません。"));
}

// The boxes may come in any order: 'iinf', 'iloc' and 'ipma' each create an item on first mention
// and fill in their own part of it. An item can therefore end up without a type or a location,
// which needs() checks later. Returns false only when no primary item was named.
bool HeifContainer::readMeta(const QByteArray &meta)
{
    // A full box: version and flags first.
    IsoBox box;
    for (qint64 at = 4; NextIsoBox(meta, at, &box); at = box.end) {
        const QByteArray payload = IsoBoxPayload(meta, box);
        BoxCursor c(payload);
        if (box.type == "pitm") {
            const int version = c.u8();
            c.skip(3);
            // Version 0 stores a 16-bit item id and later versions a 32-bit one; the other boxes
            // below switch width by version in the same way.
            const quint32 id = version == 0 ? c.u16() : c.u32();
            if (c.ok()) {
                m_primary = id;
                m_hasPrimary = true;
            }
        } else if (box.type == "iinf") {
            const int version = c.u8();
            c.skip(3);
            // The entry count is skipped, not trusted: the walk below goes by the entries that are
            // really there.
            c.skip(version == 0 ? 2 : 4);
            if (!c.ok())
                continue;
            IsoBox entry;
            for (qint64 e = c.at(); NextIsoBox(payload, e, &entry); e = entry.end) {
                if (entry.type != "infe")
                    continue;
                // A cursor over this entry alone, so a damaged entry fails by itself and the next
                // one still starts at its proper place.
                BoxCursor f(payload.constData() + entry.payload, entry.end - entry.payload);
                const int v = f.u8();
                f.skip(3);
                if (v < 2)
                    continue; // the old form names no item type: nothing a picture is made of
                const quint32 id = v == 2 ? f.u16() : f.u32();
                f.skip(2); // protection index
                const QByteArray type = f.fourCC();
                if (!f.ok())
                    continue;
                f.string(); // name
                // At the limit, new ids are dropped, but items already known are still completed.
                if (!m_items.contains(id) && m_items.size() >= kMaxItems)
                    continue;
                Item &item = m_items[id];
                item.type = type;
                // The content type follows the name, which is why the name has to be read above
                // although it is not kept.
                if (type == "mime")
                    item.contentType = f.string();
            }
        } else if (box.type == "iloc") {
            const int version = c.u8();
            c.skip(3);
            const int sizes = c.u8();
            const int more = c.u8();
            // Each byte packs two field widths: 0x44 means 4-byte offsets and 4-byte lengths. A
            // width of 0 means that the field is absent and reads as 0; a width above 8 makes the
            // cursor fail, which ends the loop.
            const int offsetSize = sizes >> 4;
            const int lengthSize = sizes & 15;
            const int baseSize = more >> 4;
            const int indexSize = version > 0 ? more & 15 : 0;
            const quint32 count = version < 2 ? c.u16() : c.u32();
            for (quint32 i = 0; i < count && c.ok(); ++i) {
                const quint32 id = version < 2 ? c.u16() : c.u32();
                const int method = version > 0 ? (c.u16() & 15) : 0;
                c.skip(2); // data reference: the file itself
                const quint64 base = c.read(baseSize);
                const int extents = c.u16();
                QList<Extent> list;
                for (int e = 0; e < extents && c.ok(); ++e) {
                    // The extent index is not used, but it must be consumed so that the offset
                    // after it is read from the right place.
                    c.read(indexSize);
                    const quint64 offset = c.read(offsetSize);
                    const quint64 length = c.read(lengthSize);
                    if (offset > ~quint64(0) - base)
                        continue; // an offset past every file: left out, so the item's data is found missing
                    list.append({base + offset, length});
                }
                // An entry cut off midway is dropped whole, and nothing after it can be read
                // either.
                if (!c.ok())
                    break;
                if (!m_items.contains(id) && m_items.size() >= kMaxItems)
                    continue;
                Item &item = m_items[id];
                // False when an extent was left out above, so that an item with a gap in its data
                // is not taken for a complete one.
                item.located = extents == list.size();
                item.constructionMethod = method;
                item.extents = std::move(list);
            }
        } else if (box.type == "iref") {
            const int version = c.u8();
            c.skip(3);
            if (!c.ok())
                continue;
            const int idBytes = version == 0 ? 2 : 4;
            IsoBox ref;
            // Starts after version and flags; each inner box is one reference, whose box type is
            // the reference type.
            for (qint64 r = c.at(); m_references.size() < kMaxItems && NextIsoBox(payload, r, &ref); r = ref.end) {
                BoxCursor f(payload.constData() + ref.payload, ref.end - ref.payload);
                Reference reference;
                reference.type = ref.type;
                reference.from = static_cast<quint32>(f.read(idBytes));
                const int n = f.u16();
                for (int i = 0; i < n && f.ok(); ++i) {
                    const quint32 to = static_cast<quint32>(f.read(idBytes));
                    // An id cut off by the end of the box reads as 0 and must not be stored as a
                    // reference to item 0.
                    if (f.ok())
                        reference.to.append(to);
                }
                m_references.append(std::move(reference));
            }
        } else if (box.type == "iprp") {
            IsoBox part;
            for (qint64 p = 0; NextIsoBox(payload, p, &part); p = part.end) {
                if (part.type == "ipco") {
                    // Cut at the end of 'ipco' but not at its start, so the walk sees nothing
                    // beyond it while its offsets still hold in `payload`.
                    const QByteArray boxes = payload.left(part.end);
                    IsoBox property;
                    // Stops at 0x7fff properties, the largest index the 15-bit form in 'ipma' can
                    // name. Each box is kept with its header, since the type is later looked up at
                    // byte 4.
                    for (qint64 q = part.payload; q < part.end && m_properties.size() < 0x7fff && NextIsoBox(boxes, q, &property); q = property.end)
                        m_properties.append(payload.mid(property.begin, property.end - property.begin));
                } else if (part.type == "ipma") {
                    BoxCursor f(payload.constData() + part.payload, part.end - part.payload);
                    const int version = f.u8();
                    const quint32 flags = static_cast<quint32>(f.read(3));
                    const quint32 entries = f.u32();
                    for (quint32 i = 0; i < entries && f.ok(); ++i) {
                        const quint32 id = version < 1 ? f.u16() : f.u32();
                        const int n = f.u8();
                        QList<QPair<int, bool>> list;
                        for (int k = 0; k < n && f.ok(); ++k) {
                            // Bit 0 of the flags selects 16-bit associations over 8-bit ones. The
                            // top bit marks the property as essential and the rest is its index:
                            // in the short form 0x83 is property 3, essential.
                            if (flags & 1) {
                                const quint16 v = f.u16();
                                list.append({v & 0x7fff, (v & 0x8000) != 0});
                            } else {
                                const quint8 v = f.u8();
                                list.append({v & 0x7f, (v & 0x80) != 0});
                            }
                        }
                        if (!f.ok())
                            break;
                        if (!m_items.contains(id) && m_items.size() >= kMaxItems)
                            continue;
                        // An item's associations may be spread over several boxes; more
                        // than one box can list for one item are ignored.
                        Item &item = m_items[id];
                        // An item that already holds 250 associations takes only 5 more, and one
                        // with 255 takes none.
                        item.properties += list.mid(0, qMax<qsizetype>(0, 255 - item.properties.size()));
                    }
                }
            }
        } else if (box.type == "idat") {
            m_idat = payload;
        }
        // Everything else ('hdlr', 'dinf', 'grpl', 'free', what later versions add) says
        // nothing the primary picture needs.
    }
    // Built only now because it stores positions in m_references, which must not change
    // afterwards.
    for (int i = 0; i < m_references.size(); ++i)
        m_referencesFrom.insert(m_references[i].from, i);
    if (!m_hasPrimary) {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルに主画像の指定（pitm ボックス）がありません。"));
        return false;
    }
    return true;
}

} // namespace milfolio
