// The item graph of a HEIF file read by HeifContainer: what its primary picture is made of,
// its sizes, colours, thumbnails and alpha images, and the items' data read from the file.
#include "heif/heifcontainer.h"

#include "heif/boxcursor.h"
#include "heif/isobox.h"

#include <QIODevice>
#include <QSet>

#include <algorithm>
#include <climits>

namespace milfolio {

// Ids that `from` points to with references of this type, in file order and with repeats kept. The
// repeats matter: a grid that uses one tile twice must still list as many tiles as it has cells.
QList<quint32> HeifContainer::referenced(const QByteArray &type, quint32 from) const
{
    QList<int> indices = m_referencesFrom.values(from);
    // The hash does not return its values in file order; sorting the indices restores it, so the
    // first tile really is the first.
    std::sort(indices.begin(), indices.end());
    QList<quint32> out;
    for (const int i : indices)
        if (m_references[i].type == type)
            out += m_references[i].to;
    return out;
}

// The opposite direction has no index, so this scans all references. Each source is listed once,
// even if several references name the target.
QList<quint32> HeifContainer::referencing(const QByteArray &type, quint32 to) const
{
    QList<quint32> out;
    for (const Reference &r : m_references)
        if (r.type == type && r.to.contains(to) && !out.contains(r.from))
            out.append(r.from);
    return out;
}

// Returns the first property of this type in the item's own order, or null for an unknown item or
// a missing property. The pointer leads into m_properties and holds only while that list is
// unchanged.
const QByteArray *HeifContainer::property(quint32 id, const char *type) const
{
    const auto it = m_items.constFind(id);
    if (it == m_items.constEnd())
        return nullptr;
    for (const auto &[index, essential] : it->properties) {
        // Indices count from 1, and index 0 or one past the list is passed over. Bytes 4 to 7 of a
        // box hold its type.
        if (index >= 1 && index <= m_properties.size() && m_properties[index - 1].mid(4, 4) == type)
            return &m_properties[index - 1];
    }
    return nullptr;
}

// Works out the size by replaying the item's properties; an unknown item or one without a usable
// size gives an invalid QSize, which callers test with isValid().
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
        // 20 bytes are the 8-byte header, 4 of version and flags, and two 4-byte sizes.
        if (type == "ispe" && box.size() >= 20) {
            const QByteArray fields = box.mid(12);
            BoxCursor c(fields);
            w = c.u32();
            h = c.u32();
        }
        // An odd angle is a quarter turn either way, so 4000 x 3000 becomes 3000 x 4000; a half
        // turn leaves the size alone.
        if (type == "irot" && box.size() >= 9 && (box[8] & 1))
            std::swap(w, h);
        // Width and height are fractions, each a numerator and a denominator. The offsets after
        // them move the aperture without changing its size, so they are not read.
        if (type == "clap" && box.size() >= 40) {
            const QByteArray fields = box.mid(8);
            BoxCursor c(fields);
            const quint32 wn = c.u32();
            const quint32 wd = c.u32();
            const quint32 hn = c.u32();
            const quint32 hd = c.u32();
            // A zero denominator leaves the size as it was. Adding half the denominator rounds to
            // nearest: 2001/2 gives (2001 + 1) / 2 = 1001.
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

// Checks that every extent lies within its source and adds up the lengths. `total` is complete
// only when this returns true.
bool HeifContainer::dataInFile(const Item &item, quint64 *total) const
{
    *total = 0;
    if (!item.located || item.constructionMethod > 1)
        return false;
    // Method 0 counts offsets from the start of the file, method 1 from the start of 'idat'; other
    // methods are refused above.
    const quint64 limit = item.constructionMethod == 0 ? static_cast<quint64>(m_fileSize) : static_cast<quint64>(m_idat.size());
    for (const Extent &e : item.extents) {
        // A length of 0 means everything from the offset to the end of the source.
        const quint64 length = e.length == 0 ? (e.offset <= limit ? limit - e.offset : 0) : e.length;
        // The offset is tested first so that the subtraction cannot wrap; offset + length could
        // overflow with the 64-bit values a file may state.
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
    // expandedTo takes the larger of each dimension separately: 4000 x 3000 and 3000 x 4000
    // together give 4000 x 4000.
    if (shown.isValid())
        m_codedSize = m_codedSize.expandedTo(shown);
    // The stated size counts as well as the shown one, because an aperture can make the shown size
    // smaller than what is decoded.
    if (const QByteArray *ispe = property(id, "ispe")) {
        const QByteArray fields = ispe->mid(12);
        BoxCursor c(fields);
        const quint32 w = c.u32();
        const quint32 h = c.u32();
        m_codedSize = m_codedSize.expandedTo(QSize(static_cast<int>(qMin<quint32>(w, INT_MAX)), static_cast<int>(qMin<quint32>(h, INT_MAX))));
    }
    quint64 bytes = 0;
    // Tells an item with no usable location from one whose data lies outside the file, and leaves
    // the data's length in `bytes` for the grid case.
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
        // Coded data is of no use without the decoder's configuration, whose box type depends on
        // the codec.
        if (ok && !property(id, item.type == "hvc1" ? "hvcC" : "av1C")) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの画像 %1 に復号の設定がありません。")).arg(id);
            ok = false;
        }
        if (ok && !property(id, "ispe")) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの画像 %1 に大きさ（ispe）がありません。")).arg(id);
            ok = false;
        }
    } else if (item.type == "grid") {
        // checkData must come first, since it sets `bytes`. A grid's data is only a short record
        // of its layout, so anything over 64 bytes is refused before it is read.
        ok = checkData() && !(bytes > 64);
        const QByteArray data = ok ? itemData(id, 64, &m_error) : QByteArray();
        BoxCursor c(data);
        c.u8();
        // Bit 0 of the flags chooses 32-bit output sizes over 16-bit ones.
        const int flags = c.u8();
        // Rows and columns are stored less one, so a byte of 0 means one row and 255 means 256.
        const int rows = c.u8() + 1;
        const int columns = c.u8() + 1;
        const quint64 width = c.read(flags & 1 ? 4 : 2);
        const quint64 height = c.read(flags & 1 ? 4 : 2);
        if (!ok || !c.ok() || width == 0 || height == 0) {
            // Keeps a more exact message from checkData or itemData if there is one.
            if (m_error.isEmpty())
                m_error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "グリッド画像 %1 の記述を読み取れません")).arg(id));
            ok = false;
        }
        const QList<quint32> tiles = referenced("dimg", id);
        // 256 x 256 cells would be 65536 tiles, so the two count bytes alone can exceed the limit.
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
        // Each distinct tile is checked once, however many cells show it.
        QSet<quint32> seen;
        for (int i = 0; ok && i < tiles.size(); ++i) {
            const quint32 tile = tiles[i];
            if (seen.contains(tile))
                continue; // one tile may be shown in several places
            seen.insert(tile);
            const auto t = m_items.constFind(tile);
            // Tiles must be coded images themselves; a grid made of grids or of other derived
            // items is refused here.
            if (t == m_items.constEnd() || !isCoded(t->type)) {
                m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルのグリッド画像のタイル %1 がありません。")).arg(tile);
                ok = false;
                break;
            }
            ok = needs(tile, depth + 1, chain);
        }
    } else if (item.type == "iden") {
        const QList<quint32> from = referenced("dimg", id);
        // An identity item only passes on another image, perhaps with transformations of its own,
        // so it must have exactly one source.
        if (from.size() != 1) {
            m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの画像 %1 の元になる画像がありません。")).arg(id);
            ok = false;
        } else {
            ok = needs(from.first(), depth + 1, chain);
        }
    } else {
        // Percent-encoded because the four type bytes come from the file and need not be
        // printable.
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの主画像の種類 %1 には対応していません。")).arg(QString::fromLatin1(item.type.toPercentEncoding()));
        ok = false;
    }
    // Removed on failure too, so the chain holds just the path from the primary to here. An item
    // reached again by another branch is then not mistaken for a loop.
    chain->removeLast();
    return ok;
}

// Needs the finished tables, so it runs after readFile. The size is tested separately because
// needs() accepts a derived picture that has no 'ispe'.
void HeifContainer::findPrimaryNeeds()
{
    QList<quint32> chain;
    if (!needs(m_primary, 0, &chain))
        return;
    if (!primarySize().isValid())
        m_error = Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "HEIF ファイルの主画像の大きさが正しくありません。"));
}

// Starts at the primary and follows the first 'dimg' source down, at most four items deep, until
// an item names colours or is a coded image.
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
            // An item may carry both an ICC profile and an 'nclx' box; the first of each kind is
            // kept.
            if ((kind == "prof" || kind == "rICC") && colour.icc.isEmpty())
                colour.icc = box.mid(12);
            // 19 bytes are the 8-byte header, the 4-byte kind, three 16-bit code points and the
            // byte whose top bit marks full range.
            if (kind == "nclx" && !colour.hasNclx() && box.size() >= 19) {
                const QByteArray fields = box.mid(12);
                BoxCursor c(fields);
                colour.primaries = c.u16();
                colour.transfer = c.u16();
                colour.matrix = c.u16();
                colour.fullRange = (c.u8() & 0x80) != 0;
            }
            // Set for any 'colr' box, even of a kind not read here, so such an item still ends the
            // search.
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

// Thumbnails that could not be decoded are left out quietly and set no error, since the primary
// can be shown without them.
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

// Auxiliary images can also be depth or gain maps, so only those whose type string names alpha are
// kept.
QList<quint32> HeifContainer::alphaImages(quint32 id) const
{
    QList<quint32> out;
    for (const quint32 aux : referencing("auxl", id)) {
        const auto it = m_items.constFind(aux);
        const QByteArray *auxC = property(aux, "auxC");
        quint64 bytes = 0;
        // A coded image must have its data in the file; a grid is accepted here without its data
        // or tiles being checked.
        if (it == m_items.constEnd() || !auxC || !(isCoded(it->type) ? dataInFile(*it, &bytes) : it->type == "grid"))
            continue;
        // The type string follows the 8-byte header and 4 bytes of version and flags, and ends at
        // the first zero byte; what may come after it is dropped.
        const QByteArray urn = auxC->mid(12).split('\0').first();
        if (urn == "urn:mpeg:hevc:2015:auxid:1" || urn == "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha")
            out.append(aux);
    }
    return out;
}

// Starts from an empty buffer, so bytes read before a failure do not reach the caller. An item
// with no data also gives an empty result, but leaves `error` untouched.
QByteArray HeifContainer::itemData(quint32 id, qint64 maxBytes, QString *error) const
{
    QByteArray out;
    if (!appendItemData(id, maxBytes, &out, error))
        return QByteArray();
    return out;
}

// Joins the item's extents, in their listed order, onto whatever `out` already holds. On failure
// `out` may be left with part of the data, so the caller must discard it.
bool HeifContainer::appendItemData(quint32 id, qint64 maxBytes, QByteArray *out, QString *error) const
{
    const auto it = m_items.constFind(id);
    quint64 total = 0;
    const QString unreadable = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(id));
    // The total is held against maxBytes before memory is reserved. dataInFile has also shown each
    // offset to be within its source, so the subtractions below cannot wrap.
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
        // A short read counts as failure, because the rest of the resized buffer would not hold
        // the item's bytes.
        if (!m_device->seek(static_cast<qint64>(e.offset)) || m_device->read(out->data() + before, length) != length) {
            *error = unreadable;
            return false;
        }
    }
    return true;
}

// Looks through the items that describe the primary and returns the first block that matches and
// can be read.
QByteArray HeifContainer::primaryMetadata(const QByteArray &type, qint64 maxBytes) const
{
    for (const quint32 id : referencing("cdsc", m_primary)) {
        const auto it = m_items.constFind(id);
        if (it == m_items.constEnd() || !(it->type == type || (it->type == "mime" && it->contentType == type)))
            continue;
        QString error;
        const QByteArray data = itemData(id, maxBytes, &error);
        // A block that is empty, too long or unreadable is passed over and the next is tried; its
        // message is dropped, since metadata is optional.
        if (!data.isEmpty())
            return data;
    }
    return QByteArray();
}

} // namespace milfolio
