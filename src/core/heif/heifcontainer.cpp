#include "heif/heifcontainer.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>

namespace milfolio {

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("milfolio::HeifContainer", text);
}

// The message for a file whose picture cannot be read as it stands, with what is wrong.
QString Damaged(const QString &detail)
{
    return Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルが壊れているか、途中で切れています（%1）。")).arg(detail);
}

// Reads big-endian fields from a byte range; once a read runs past the end, every later read
// gives 0 and ok() turns false, so that a parser checks once at the end of a record.
class Cursor {
public:
    Cursor(const char *data, qint64 size)
        : m_data(reinterpret_cast<const uchar *>(data))
        , m_size(size)
    {
    }
    explicit Cursor(const QByteArray &bytes)
        : Cursor(bytes.constData(), bytes.size())
    {
    }
    bool ok() const { return m_ok; }
    qint64 left() const { return m_ok ? m_size - m_at : 0; }
    qint64 at() const { return m_at; }
    const char *here() const { return reinterpret_cast<const char *>(m_data + m_at); }
    quint64 read(int bytes)
    {
        if (bytes < 0 || bytes > 8 || left() < bytes) {
            m_ok = false;
            return 0;
        }
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | m_data[m_at++];
        return v;
    }
    quint8 u8() { return static_cast<quint8>(read(1)); }
    quint16 u16() { return static_cast<quint16>(read(2)); }
    quint32 u32() { return static_cast<quint32>(read(4)); }
    QByteArray fourCC()
    {
        if (left() < 4) {
            m_ok = false;
            return QByteArray();
        }
        const QByteArray t(here(), 4);
        m_at += 4;
        return t;
    }
    // A zero-terminated string; one cut off by the end of the box ends there.
    QByteArray string()
    {
        const qint64 n = left();
        qint64 len = 0;
        while (len < n && m_data[m_at + len] != 0)
            ++len;
        const QByteArray s(here(), len);
        m_at += len < n ? len + 1 : len;
        return s;
    }
    void skip(qint64 bytes)
    {
        if (bytes < 0 || left() < bytes)
            m_ok = false;
        else
            m_at += bytes;
    }

private:
    const uchar *m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_ok = true;
};

// One box inside a parent's bytes: its type, its contents and where the next one begins.
struct Box {
    QByteArray type;
    qint64 begin = 0;       // of the whole box, within the parent's bytes
    qint64 payload = 0;     // where its contents begin
    qint64 end = 0;         // one past its end
};

// The boxes one after another in `bytes` from `from`; false at the end or at a box that
// claims more than is there (the rest is then ignored: what came before stays usable).
bool NextBox(const QByteArray &bytes, qint64 from, Box *box)
{
    Cursor c(bytes.constData() + from, bytes.size() - from);
    quint64 size = c.u32();
    box->type = c.fourCC();
    if (size == 1)
        size = c.read(8);
    else if (size == 0)
        size = static_cast<quint64>(bytes.size() - from);
    if (!c.ok() || size < static_cast<quint64>(c.at()) || size > static_cast<quint64>(bytes.size() - from))
        return false;
    box->begin = from;
    box->payload = from + c.at();
    box->end = from + static_cast<qint64>(size);
    return true;
}

QByteArray Payload(const QByteArray &bytes, const Box &box)
{
    return bytes.mid(box.payload, box.end - box.payload);
}

QByteArray Be(quint64 v, int bytes)
{
    QByteArray out(bytes, 0);
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        out[i] = static_cast<char>(v & 0xff);
    return out;
}

QByteArray MakeBox(const char *type, const QByteArray &payload)
{
    return Be(static_cast<quint64>(8 + payload.size()), 4) + QByteArray(type, 4) + payload;
}

QByteArray MakeFullBox(const char *type, int version, quint32 flags, const QByteArray &payload)
{
    return MakeBox(type, Be((quint64(version) << 24) | (flags & 0xffffff), 4) + payload);
}

// The properties that say how an image is decoded and shown; others stay behind when an
// image is copied on its own.
bool ShowingProperty(const QByteArray &type)
{
    static const char *const kept[] = {"hvcC", "av1C", "ispe", "irot", "imir", "clap", "colr", "pixi", "auxC", "pasp"};
    for (const char *k : kept)
        if (type == k)
            return true;
    return false;
}

} // namespace

HeifContainer::HeifContainer(QIODevice *device)
    : m_device(device)
{
    m_fileSize = device && device->isOpen() ? device->size() : 0;
    readFile();
    if (m_error.isEmpty())
        findPrimaryNeeds();
}

void HeifContainer::readFile()
{
    const QString cut = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "%1 ボックスがファイルの終わりを越えています")));
    if (m_fileSize <= 0) {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルが空か、読み取れません。"));
        return;
    }
    // Only the top level is walked, box header to box header: the picture data between them
    // is never read.
    qint64 at = 0;
    for (int boxes = 0; boxes < 4096 && at < m_fileSize; ++boxes) {
        char head[16];
        if (m_fileSize - at < 8 || !m_device->seek(at) || m_device->read(head, 8) != 8) {
            m_error = cut.arg(QStringLiteral("?"));
            return;
        }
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
        const bool fits = size >= static_cast<quint64>(header) && size <= static_cast<quint64>(m_fileSize - at);
        if (type == "meta") {
            if (!fits) {
                m_error = cut.arg(QStringLiteral("meta"));
                return;
            }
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

bool HeifContainer::readMeta(const QByteArray &meta)
{
    // A full box: version and flags first.
    Box box;
    for (qint64 at = 4; NextBox(meta, at, &box); at = box.end) {
        const QByteArray payload = Payload(meta, box);
        Cursor c(payload);
        if (box.type == "pitm") {
            const int version = c.u8();
            c.skip(3);
            const quint32 id = version == 0 ? c.u16() : c.u32();
            if (c.ok()) {
                m_primary = id;
                m_hasPrimary = true;
            }
        } else if (box.type == "iinf") {
            const int version = c.u8();
            c.skip(3);
            c.skip(version == 0 ? 2 : 4);
            if (!c.ok())
                continue;
            Box entry;
            for (qint64 e = c.at(); NextBox(payload, e, &entry); e = entry.end) {
                if (entry.type != "infe")
                    continue;
                Cursor f(payload.constData() + entry.payload, entry.end - entry.payload);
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
                if (!m_items.contains(id) && m_items.size() >= kMaxItems)
                    continue;
                Item &item = m_items[id];
                item.type = type;
                if (type == "mime")
                    item.contentType = f.string();
            }
        } else if (box.type == "iloc") {
            const int version = c.u8();
            c.skip(3);
            const int sizes = c.u8();
            const int more = c.u8();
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
                    c.read(indexSize);
                    const quint64 offset = c.read(offsetSize);
                    const quint64 length = c.read(lengthSize);
                    if (offset > ~quint64(0) - base)
                        continue; // an offset past every file: left out, so the item's data is found missing
                    list.append({base + offset, length});
                }
                if (!c.ok())
                    break;
                if (!m_items.contains(id) && m_items.size() >= kMaxItems)
                    continue;
                Item &item = m_items[id];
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
            Box ref;
            for (qint64 r = c.at(); m_references.size() < kMaxItems && NextBox(payload, r, &ref); r = ref.end) {
                Cursor f(payload.constData() + ref.payload, ref.end - ref.payload);
                Reference reference;
                reference.type = ref.type;
                reference.from = static_cast<quint32>(f.read(idBytes));
                const int n = f.u16();
                for (int i = 0; i < n && f.ok(); ++i) {
                    const quint32 to = static_cast<quint32>(f.read(idBytes));
                    if (f.ok())
                        reference.to.append(to);
                }
                m_references.append(std::move(reference));
            }
        } else if (box.type == "iprp") {
            Box part;
            for (qint64 p = 0; NextBox(payload, p, &part); p = part.end) {
                if (part.type == "ipco") {
                    const QByteArray boxes = payload.left(part.end);
                    Box property;
                    for (qint64 q = part.payload; q < part.end && m_properties.size() < 0x7fff && NextBox(boxes, q, &property); q = property.end)
                        m_properties.append(payload.mid(property.begin, property.end - property.begin));
                } else if (part.type == "ipma") {
                    Cursor f(payload.constData() + part.payload, part.end - part.payload);
                    const int version = f.u8();
                    const quint32 flags = static_cast<quint32>(f.read(3));
                    const quint32 entries = f.u32();
                    for (quint32 i = 0; i < entries && f.ok(); ++i) {
                        const quint32 id = version < 1 ? f.u16() : f.u32();
                        const int n = f.u8();
                        QList<QPair<int, bool>> list;
                        for (int k = 0; k < n && f.ok(); ++k) {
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
    for (int i = 0; i < m_references.size(); ++i)
        m_referencesFrom.insert(m_references[i].from, i);
    if (!m_hasPrimary) {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルに主画像の指定（pitm ボックス）がありません。"));
        return false;
    }
    return true;
}

QList<quint32> HeifContainer::referenced(const QByteArray &type, quint32 from) const
{
    QList<int> indices = m_referencesFrom.values(from);
    std::sort(indices.begin(), indices.end());
    QList<quint32> out;
    for (const int i : indices)
        if (m_references[i].type == type)
            out += m_references[i].to;
    return out;
}

QList<quint32> HeifContainer::referencing(const QByteArray &type, quint32 to) const
{
    QList<quint32> out;
    for (const Reference &r : m_references)
        if (r.type == type && r.to.contains(to) && !out.contains(r.from))
            out.append(r.from);
    return out;
}

const QByteArray *HeifContainer::property(quint32 id, const char *type) const
{
    const auto it = m_items.constFind(id);
    if (it == m_items.constEnd())
        return nullptr;
    for (const auto &[index, essential] : it->properties) {
        if (index >= 1 && index <= m_properties.size() && m_properties[index - 1].mid(4, 4) == type)
            return &m_properties[index - 1];
    }
    return nullptr;
}

QSize HeifContainer::displaySize(quint32 id) const
{
    const auto it = m_items.constFind(id);
    if (it == m_items.constEnd())
        return QSize();
    qint64 w = 0;
    qint64 h = 0;
    // The size and the transformations in the order the item lists them, as libheif takes
    // them (libheif 1.15 itself writes the rotation first and the size already turned).
    for (const auto &[index, essential] : it->properties) {
        if (index < 1 || index > m_properties.size())
            continue;
        const QByteArray &box = m_properties[index - 1];
        const QByteArray type = box.mid(4, 4);
        if (type == "ispe" && box.size() >= 20) {
            const QByteArray fields = box.mid(12);
            Cursor c(fields);
            w = c.u32();
            h = c.u32();
        }
        if (type == "irot" && box.size() >= 9 && (box[8] & 1))
            std::swap(w, h);
        if (type == "clap" && box.size() >= 40) {
            const QByteArray fields = box.mid(8);
            Cursor c(fields);
            const quint32 wn = c.u32();
            const quint32 wd = c.u32();
            const quint32 hn = c.u32();
            const quint32 hd = c.u32();
            if (wd > 0 && hd > 0) {
                // Rounded as libheif rounds a clean aperture's size, and never larger than the image.
                w = qMin<qint64>(w, (wn + wd / 2) / wd);
                h = qMin<qint64>(h, (hn + hd / 2) / hd);
            }
        }
    }
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
        return QSize();
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

bool HeifContainer::dataInFile(const Item &item, quint64 *total) const
{
    *total = 0;
    if (!item.located || item.constructionMethod > 1)
        return false;
    const quint64 limit = item.constructionMethod == 0 ? static_cast<quint64>(m_fileSize) : static_cast<quint64>(m_idat.size());
    for (const Extent &e : item.extents) {
        const quint64 length = e.length == 0 ? (e.offset <= limit ? limit - e.offset : 0) : e.length;
        if (e.offset > limit || length > limit - e.offset)
            return false;
        *total += length;
    }
    return true;
}

// Whether everything item `id` is made of is in the file, following its derivations to
// `depth` levels; `chain` holds the items on the way down, so that a loop is caught.
bool HeifContainer::needs(quint32 id, int depth, QList<quint32> *chain)
{
    const auto it = m_items.constFind(id);
    if (it == m_items.constEnd()) {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの主画像に必要な項目 %1 がありません。")).arg(id);
        return false;
    }
    if (depth > 4 || chain->contains(id)) {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの主画像の参照が循環しているか、深すぎます。"));
        return false;
    }
    chain->append(id);
    const Item &item = *it;
    const QSize shown = displaySize(id);
    if (shown.isValid())
        m_codedSize = m_codedSize.expandedTo(shown);
    if (const QByteArray *ispe = property(id, "ispe")) {
        const QByteArray fields = ispe->mid(12);
        Cursor c(fields);
        const quint32 w = c.u32();
        const quint32 h = c.u32();
        m_codedSize = m_codedSize.expandedTo(QSize(static_cast<int>(qMin<quint32>(w, INT_MAX)), static_cast<int>(qMin<quint32>(h, INT_MAX))));
    }
    quint64 bytes = 0;
    const auto checkData = [&]() {
        if (!item.located) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルに画像 %1 の符号化データの場所（iloc）がありません。")).arg(id);
            return false;
        }
        if (!dataInFile(item, &bytes)) {
            m_error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データがファイルの外にあります")).arg(id));
            return false;
        }
        return true;
    };
    bool ok = true;
    if (isCoded(item.type)) {
        ok = checkData();
        if (ok && !property(id, item.type == "hvc1" ? "hvcC" : "av1C")) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの画像 %1 に復号の設定がありません。")).arg(id);
            ok = false;
        }
        if (ok && !property(id, "ispe")) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの画像 %1 に大きさ（ispe）がありません。")).arg(id);
            ok = false;
        }
    } else if (item.type == "grid") {
        ok = checkData() && !(bytes > 64);
        const QByteArray data = ok ? itemData(id, 64, &m_error) : QByteArray();
        Cursor c(data);
        c.u8();
        const int flags = c.u8();
        const int rows = c.u8() + 1;
        const int columns = c.u8() + 1;
        const quint64 width = c.read(flags & 1 ? 4 : 2);
        const quint64 height = c.read(flags & 1 ? 4 : 2);
        if (!ok || !c.ok() || width == 0 || height == 0) {
            if (m_error.isEmpty())
                m_error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "グリッド画像 %1 の記述を読み取れません")).arg(id));
            ok = false;
        }
        const QList<quint32> tiles = referenced("dimg", id);
        if (ok && (rows * columns > kMaxGridTiles || tiles.size() > kMaxGridTiles)) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルのグリッド画像のタイルが多すぎます（%1 枚）。")).arg(qMax<qint64>(rows * columns, tiles.size()));
            ok = false;
        }
        if (ok && tiles.size() != rows * columns) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルのグリッド画像のタイルの数が合いません（%1 × %2 の格子に %3 枚）。")).arg(columns).arg(rows).arg(tiles.size());
            ok = false;
        }
        if (ok)
            m_codedSize = m_codedSize.expandedTo(QSize(static_cast<int>(qMin<quint64>(width, INT_MAX)), static_cast<int>(qMin<quint64>(height, INT_MAX))));
        QSet<quint32> seen;
        for (int i = 0; ok && i < tiles.size(); ++i) {
            const quint32 tile = tiles[i];
            if (seen.contains(tile))
                continue; // one tile may be shown in several places
            seen.insert(tile);
            const auto t = m_items.constFind(tile);
            if (t == m_items.constEnd() || !isCoded(t->type)) {
                m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルのグリッド画像のタイル %1 がありません。")).arg(tile);
                ok = false;
                break;
            }
            ok = needs(tile, depth + 1, chain);
        }
    } else if (item.type == "iden") {
        const QList<quint32> from = referenced("dimg", id);
        if (from.size() != 1) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの画像 %1 の元になる画像がありません。")).arg(id);
            ok = false;
        } else {
            ok = needs(from.first(), depth + 1, chain);
        }
    } else {
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの主画像の種類 %1 には対応していません。")).arg(QString::fromLatin1(item.type.toPercentEncoding()));
        ok = false;
    }
    chain->removeLast();
    return ok;
}

void HeifContainer::findPrimaryNeeds()
{
    QList<quint32> chain;
    if (!needs(m_primary, 0, &chain))
        return;
    if (!primarySize().isValid())
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの主画像の大きさが正しくありません。"));
}

HeifColour HeifContainer::primaryColour() const
{
    HeifColour colour;
    quint32 id = m_primary;
    const QByteArray *colr = nullptr;
    // A derived picture that names no colours shows those of what it is made of.
    for (int depth = 0; depth < 4 && m_items.contains(id); ++depth) {
        for (const auto &[index, essential] : m_items[id].properties) {
            if (index < 1 || index > m_properties.size() || m_properties[index - 1].mid(4, 4) != "colr")
                continue;
            const QByteArray &box = m_properties[index - 1];
            const QByteArray kind = box.mid(8, 4);
            if ((kind == "prof" || kind == "rICC") && colour.icc.isEmpty())
                colour.icc = box.mid(12);
            if (kind == "nclx" && !colour.hasNclx() && box.size() >= 19) {
                const QByteArray fields = box.mid(12);
                Cursor c(fields);
                colour.primaries = c.u16();
                colour.transfer = c.u16();
                colour.matrix = c.u16();
                colour.fullRange = (c.u8() & 0x80) != 0;
            }
            colr = &box;
        }
        if (colr || m_items[id].type == "hvc1" || m_items[id].type == "av01")
            break;
        const QList<quint32> from = referenced("dimg", id);
        if (from.isEmpty())
            break;
        id = from.first();
    }
    return colour;
}

QList<quint32> HeifContainer::thumbnails() const
{
    QList<quint32> out;
    for (const quint32 id : referencing("thmb", m_primary)) {
        const auto it = m_items.constFind(id);
        quint64 bytes = 0;
        if (it != m_items.constEnd() && isCoded(it->type) && dataInFile(*it, &bytes)
            && property(id, it->type == "hvc1" ? "hvcC" : "av1C") && displaySize(id).isValid())
            out.append(id);
    }
    return out;
}

QList<quint32> HeifContainer::alphaImages(quint32 id) const
{
    QList<quint32> out;
    for (const quint32 aux : referencing("auxl", id)) {
        const auto it = m_items.constFind(aux);
        const QByteArray *auxC = property(aux, "auxC");
        quint64 bytes = 0;
        if (it == m_items.constEnd() || !auxC || !(isCoded(it->type) ? dataInFile(*it, &bytes) : it->type == "grid"))
            continue;
        const QByteArray urn = auxC->mid(12).split('\0').first();
        if (urn == "urn:mpeg:hevc:2015:auxid:1" || urn == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha")
            out.append(aux);
    }
    return out;
}

QByteArray HeifContainer::itemData(quint32 id, qint64 maxBytes, QString *error) const
{
    QByteArray out;
    if (!appendItemData(id, maxBytes, &out, error))
        return QByteArray();
    return out;
}

bool HeifContainer::appendItemData(quint32 id, qint64 maxBytes, QByteArray *out, QString *error) const
{
    const auto it = m_items.constFind(id);
    quint64 total = 0;
    const QString unreadable = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(id));
    if (it == m_items.constEnd() || !dataInFile(*it, &total) || total > static_cast<quint64>(maxBytes)) {
        *error = unreadable;
        return false;
    }
    out->reserve(out->size() + static_cast<qsizetype>(total));
    for (const Extent &e : it->extents) {
        if (it->constructionMethod == 1) {
            const quint64 length = e.length == 0 ? static_cast<quint64>(m_idat.size()) - e.offset : e.length;
            *out += m_idat.mid(static_cast<qsizetype>(e.offset), static_cast<qsizetype>(length));
            continue;
        }
        const qint64 length = static_cast<qint64>(e.length == 0 ? static_cast<quint64>(m_fileSize) - e.offset : e.length);
        const qsizetype before = out->size();
        out->resize(before + length);
        if (!m_device->seek(static_cast<qint64>(e.offset)) || m_device->read(out->data() + before, length) != length) {
            *error = unreadable;
            return false;
        }
    }
    return true;
}

QByteArray HeifContainer::primaryMetadata(const QByteArray &type, qint64 maxBytes) const
{
    for (const quint32 id : referencing("cdsc", m_primary)) {
        const auto it = m_items.constFind(id);
        if (it == m_items.constEnd() || !(it->type == type || (it->type == "mime" && it->contentType == type)))
            continue;
        QString error;
        const QByteArray data = itemData(id, maxBytes, &error);
        if (!data.isEmpty())
            return data;
    }
    return QByteArray();
}

QByteArray HeifContainer::singleImageFile(quint32 id, QString *error) const
{
    // The items, numbered anew from 1 in the order they are written: the image first.
    QList<quint32> items{id};
    QSet<quint32> taken{id};
    const QList<quint32> alpha = alphaImages(id);
    for (const quint32 a : alpha)
        if (!taken.contains(a)) {
            taken.insert(a);
            items.append(a);
        }
    for (int i = 0; i < items.size() && items.size() <= 65535; ++i) {
        for (const quint32 from : referenced("dimg", items[i]))
            if (m_items.contains(from) && !taken.contains(from)) {
                taken.insert(from);
                items.append(from);
            }
    }
    if (items.size() > 65535) {
        *error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルのグリッド画像のタイルが多すぎます（%1 枚）。")).arg(items.size());
        return QByteArray();
    }
    QHash<quint32, quint16> newId;
    for (int i = 0; i < items.size(); ++i)
        newId.insert(items[i], static_cast<quint16>(i + 1));

    // The data is read straight into the new file once its description is written.
    QList<quint64> sizes;
    quint64 dataBytes = 0;
    for (const quint32 item : items) {
        quint64 bytes = 0;
        const bool derived = m_items[item].type == "iden";
        if (!derived && (!dataInFile(m_items[item], &bytes) || bytes == 0)) {
            *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(item));
            return QByteArray();
        }
        sizes.append(bytes);
        dataBytes += bytes;
    }
    if (dataBytes > 0xffff'ff00ULL) {
        *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(id));
        return QByteArray();
    }

    bool av1 = false;
    QByteArray infos = Be(static_cast<quint64>(items.size()), 2);
    for (const quint32 item : items) {
        av1 = av1 || m_items[item].type == "av01";
        infos += MakeFullBox("infe", 2, 0, Be(newId[item], 2) + Be(0, 2) + m_items[item].type + QByteArray(1, 0));
    }
    QByteArray references;
    for (const quint32 item : items) {
        QList<quint32> to;
        for (const quint32 from : referenced("dimg", item))
            if (newId.contains(from))
                to.append(from);
        if (to.isEmpty())
            continue;
        QByteArray ref = Be(newId[item], 2) + Be(static_cast<quint64>(to.size()), 2);
        for (const quint32 t : to)
            ref += Be(newId[t], 2);
        references += MakeBox("dimg", ref);
    }
    for (const quint32 a : alpha)
        references += MakeBox("auxl", Be(newId[a], 2) + Be(1, 2) + Be(1, 2));

    // The properties the copied items use, each once, in a new numbering.
    QByteArray ipco;
    QHash<int, int> newIndex;
    QByteArray associations = Be(static_cast<quint64>(items.size()), 4);
    for (const quint32 item : items) {
        QByteArray list;
        int n = 0;
        for (const auto &[index, essential] : m_items[item].properties) {
            if (index < 1 || index > m_properties.size() || !ShowingProperty(m_properties[index - 1].mid(4, 4)))
                continue;
            if (!newIndex.contains(index)) {
                newIndex.insert(index, static_cast<int>(newIndex.size()) + 1);
                ipco += m_properties[index - 1];
            }
            list += Be((essential ? 0x8000 : 0) | newIndex[index], 2);
            ++n;
        }
        associations += Be(newId[item], 2) + Be(static_cast<quint64>(n), 1) + list;
    }
    if (newIndex.size() > 0x7fff) {
        *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "meta ボックスを読み取れません")));
        return QByteArray();
    }

    const QByteArray ftyp = MakeBox("ftyp", av1 ? QByteArray("avif") + Be(0, 4) + "mif1avifmiaf"
                                                : QByteArray("heic") + Be(0, 4) + "mif1heic");
    const auto meta = [&](quint64 dataStart) {
        QByteArray locations = Be(0x44, 1) + Be(0, 1) + Be(static_cast<quint64>(items.size()), 2);
        quint64 at = dataStart;
        for (int i = 0; i < items.size(); ++i) {
            if (sizes[i] == 0) {
                locations += Be(i + 1, 2) + Be(0, 2) + Be(0, 2);
                continue;
            }
            locations += Be(i + 1, 2) + Be(0, 2) + Be(1, 2) + Be(at, 4) + Be(sizes[i], 4);
            at += sizes[i];
        }
        return MakeFullBox("meta", 0, 0,
                           MakeFullBox("hdlr", 0, 0, Be(0, 4) + "pict" + QByteArray(13, 0))
                               + MakeFullBox("pitm", 0, 0, Be(1, 2)) + MakeFullBox("iloc", 0, 0, locations)
                               + MakeFullBox("iinf", 0, 0, infos)
                               + (references.isEmpty() ? QByteArray() : MakeFullBox("iref", 0, 0, references))
                               + MakeBox("iprp", MakeBox("ipco", ipco) + MakeFullBox("ipma", 0, 1, associations)));
    };
    const qint64 metaSize = meta(0).size();
    const quint64 dataStart = static_cast<quint64>(ftyp.size() + metaSize + 8);
    if (dataStart + dataBytes > 0xffff'fff0ULL) {
        *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(id));
        return QByteArray();
    }
    QByteArray out;
    out.reserve(static_cast<qsizetype>(dataStart + dataBytes));
    out += ftyp;
    out += meta(dataStart);
    out += Be(8 + dataBytes, 4) + "mdat";
    for (int i = 0; i < items.size(); ++i) {
        if (sizes[i] > 0 && !appendItemData(items[i], static_cast<qint64>(sizes[i]), &out, error))
            return QByteArray();
    }
    return out;
}

} // namespace milfolio
