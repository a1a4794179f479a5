// The single-image HEIF file HeifContainer writes for a decoder: one picture of the file with
// what it is derived from, its properties and its coded data.
#include "heif/heifcontainer.h"

#include "heif/boxcursor.h"
#include "heif/isobox.h"

#include <QSet>

#include <algorithm>

namespace milfolio {

namespace {

// The properties that say how an image is decoded and shown; others stay behind when an
// image is copied on its own.
bool ShowingProperty(const QByteArray &type)
{
    // The whole type is compared, so a property whose type is not listed loses both its box and
    // its associations in the copy.
    static const char *const kept[] = {"hvcC", "av1C", "ispe", "irot", "imir", "clap", "colr", "pixi", "auxC", "pasp"};
    for (const char *k : kept)
        if (type == k)
            return true;
    return false;
}

} // namespace

// Gathers the image, its alpha images and everything they derive from, then builds the description
// boxes in memory and appends the coded bytes behind them. Each failure sets `error` or hands it
// on, and returns an empty array, so a half-built file never reaches the caller.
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
    // The list grows while it is walked, so tiles of tiles are reached too: a grid 5 made of 8 and
    // 9 gives 5, 8, 9. `taken` keeps a shared or circular reference from adding an item twice. One
    // item's references can still carry the list past the limit, hence the check after the loop.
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
        // An `iden` item only points at another image and has no bytes of its own. Its size stays
        // 0, which later means no extent in `iloc` and nothing copied into `mdat`.
        const bool derived = m_items[item].type == "iden";
        if (!derived && (!dataInFile(m_items[item], &bytes) || bytes == 0)) {
            *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(item));
            return QByteArray();
        }
        sizes.append(bytes);
        dataBytes += bytes;
    }
    // Sizes and offsets are written in four bytes, and BigEndianBytes drops higher ones silently,
    // so larger data has to be refused here.
    if (dataBytes > 0xffff'ff00ULL) {
        *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(id));
        return QByteArray();
    }

    bool av1 = false;
    QByteArray infos = BigEndianBytes(static_cast<quint64>(items.size()), 2);
    for (const quint32 item : items) {
        av1 = av1 || m_items[item].type == "av01";
        // The fields are the new id, a protection index of 0, the four-letter type and an empty
        // name, which is just its closing zero byte.
        infos += MakeIsoFullBox("infe", 2, 0, BigEndianBytes(newId[item], 2) + BigEndianBytes(0, 2) + m_items[item].type + QByteArray(1, 0));
    }
    QByteArray references;
    for (const quint32 item : items) {
        QList<quint32> to;
        // The order of the references is kept, because a grid places its tiles by it. References
        // to items that were not copied are dropped.
        for (const quint32 from : referenced("dimg", item))
            if (newId.contains(from))
                to.append(from);
        if (to.isEmpty())
            continue;
        QByteArray ref = BigEndianBytes(newId[item], 2) + BigEndianBytes(static_cast<quint64>(to.size()), 2);
        for (const quint32 t : to)
            ref += BigEndianBytes(newId[t], 2);
        references += MakeIsoBox("dimg", ref);
    }
    // Each alpha image points at item 1, which is always the requested image since it heads the
    // list.
    for (const quint32 a : alpha)
        references += MakeIsoBox("auxl", BigEndianBytes(newId[a], 2) + BigEndianBytes(1, 2) + BigEndianBytes(1, 2));

    // The properties the copied items use, each once, in a new numbering.
    QByteArray ipco;
    QHash<int, int> newIndex;
    QByteArray associations = BigEndianBytes(static_cast<quint64>(items.size()), 4);
    for (const quint32 item : items) {
        QByteArray list;
        int n = 0;
        for (const auto &[index, essential] : m_items[item].properties) {
            // Association indices count from 1. The stored property still has its box header, so
            // its type sits at bytes 4 to 7.
            if (index < 1 || index > m_properties.size() || !ShowingProperty(m_properties[index - 1].mid(4, 4)))
                continue;
            if (!newIndex.contains(index)) {
                // The size is taken before the insertion: if old properties 7 and 3 come first
                // they become 1 and 2, and a later item using 3 gets 2 again without a second
                // copy.
                newIndex.insert(index, static_cast<int>(newIndex.size()) + 1);
                ipco += m_properties[index - 1];
            }
            // The top bit marks an essential property and the other 15 hold the index: essential
            // property 2 is written as 0x8002. The flag 1 given to `ipma` below announces these
            // two-byte entries.
            list += BigEndianBytes((essential ? 0x8000 : 0) | newIndex[index], 2);
            ++n;
        }
        associations += BigEndianBytes(newId[item], 2) + BigEndianBytes(static_cast<quint64>(n), 1) + list;
    }
    // A higher index would run into the essential bit.
    if (newIndex.size() > 0x7fff) {
        *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "meta ボックスを読み取れません")));
        return QByteArray();
    }

    const QByteArray ftyp = MakeIsoBox("ftyp", av1 ? QByteArray("avif") + BigEndianBytes(0, 4) + "mif1avifmiaf"
                                                : QByteArray("heic") + BigEndianBytes(0, 4) + "mif1heic");
    const auto meta = [&](quint64 dataStart) {
        // 0x44 announces four-byte offsets and four-byte lengths; the zero after it means that no
        // base offset is stored.
        QByteArray locations = BigEndianBytes(0x44, 1) + BigEndianBytes(0, 1) + BigEndianBytes(static_cast<quint64>(items.size()), 2);
        quint64 at = dataStart;
        for (int i = 0; i < items.size(); ++i) {
            if (sizes[i] == 0) {
                locations += BigEndianBytes(i + 1, 2) + BigEndianBytes(0, 2) + BigEndianBytes(0, 2);
                continue;
            }
            locations += BigEndianBytes(i + 1, 2) + BigEndianBytes(0, 2) + BigEndianBytes(1, 2) + BigEndianBytes(at, 4) + BigEndianBytes(sizes[i], 4);
            // Offsets follow the order of `items`, so the loop that copies the data must use the
            // same order.
            at += sizes[i];
        }
        return MakeIsoFullBox("meta", 0, 0,
                           MakeIsoFullBox("hdlr", 0, 0, BigEndianBytes(0, 4) + "pict" + QByteArray(13, 0))
                               + MakeIsoFullBox("pitm", 0, 0, BigEndianBytes(1, 2)) + MakeIsoFullBox("iloc", 0, 0, locations)
                               + MakeIsoFullBox("iinf", 0, 0, infos)
                               + (references.isEmpty() ? QByteArray() : MakeIsoFullBox("iref", 0, 0, references))
                               + MakeIsoBox("iprp", MakeIsoBox("ipco", ipco) + MakeIsoFullBox("ipma", 0, 1, associations)));
    };
    // Every offset is four bytes wide whatever its value, so a trial run with 0 gives the final
    // size of `meta`.
    const qint64 metaSize = meta(0).size();
    // The 8 is the header of `mdat`. With the 24-byte `heic` ftyp and a `meta` of 500 bytes, the
    // data starts at 532.
    const quint64 dataStart = static_cast<quint64>(ftyp.size() + metaSize + 8);
    if (dataStart + dataBytes > 0xffff'fff0ULL) {
        *error = Damaged(Tr(QT_TRANSLATE_NOOP("milfolio::HeifContainer", "画像 %1 の符号化データを読み取れません")).arg(id));
        return QByteArray();
    }
    QByteArray out;
    out.reserve(static_cast<qsizetype>(dataStart + dataBytes));
    out += ftyp;
    out += meta(dataStart);
    out += BigEndianBytes(8 + dataBytes, 4) + "mdat";
    for (int i = 0; i < items.size(); ++i) {
        if (sizes[i] > 0 && !appendItemData(items[i], static_cast<qint64>(sizes[i]), &out, error))
            return QByteArray();
    }
    return out;
}

} // namespace milfolio
