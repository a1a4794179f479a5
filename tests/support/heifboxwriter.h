#pragma once

// HEIF files laid out box by box as the tests need them: any items, references, properties
// and groups around HEVC pictures that libheif encoded, in the forms phones and later
// writers use (32-bit item ids, 64-bit locations, data in 'idat', 'meta' after 'mdat').

#include "heifencoder.h"
#include "heifgridfixture.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QSize>
#include <QtEndian>

namespace heiffixture {

inline QByteArray BeN(quint64 v, int bytes)
{
    QByteArray out(bytes, 0);
    for (int i = bytes - 1; i >= 0; --i, v >>= 8)
        out[i] = static_cast<char>(v & 0xff);
    return out;
}

// One picture as libheif coded it: its decoder configuration box (hvcC or av1C) and its coded
// data, and the item type that holds them.
struct CodedPicture {
    QByteArray hvcC;
    QByteArray data;
    QSize size;
    QByteArray type = "hvc1";
};

// `image` coded by libheif's HEVC (or AV1) encoder as a single image item (sizes that are
// multiples of 32 are stored whole, not as a grid); empty when libheif made anything else of it.
inline CodedPicture Coded(const QImage &image, heif_compression_format format = heif_compression_HEVC)
{
    const QByteArray file = EncodeHeif(image, format);
    const bool av1 = format == heif_compression_AV1;
    if (file.count("infe") != 1 || !file.contains(av1 ? "av01" : "hvc1"))
        return {};
    return {FindBox(file, av1 ? "av1C" : "hvcC"), FindBox(file, "mdat").mid(8), image.size(), av1 ? "av01" : "hvc1"};
}

struct WrittenItem {
    quint32 id = 0;
    QByteArray type;                    // four characters
    QByteArray data;
    QList<QPair<int, bool>> properties; // 1-based into HeifLayout::properties, essential
    QByteArray contentType;             // of 'mime' items
    bool inIdat = false;                // the data in the 'idat' box (construction method 1)
};

struct WrittenReference {
    QByteArray type;
    quint32 from = 0;
    QList<quint32> to;
};

struct HeifLayout {
    quint32 primary = 1;
    QByteArray brand = "heic";    // the file's major brand, also listed after 'mif1'
    QList<QByteArray> properties; // whole boxes, 'ipco' order
    QList<WrittenItem> items;
    QList<WrittenReference> references;
    QByteArray extraMeta;         // more boxes inside 'meta' ('grpl', unknown ones)
    QByteArray extraTop;          // more top-level boxes after 'ftyp' ('free', 'skip')
    bool wide = false;            // 32-bit item ids: 'pitm' 1, 'infe' 3, 'iloc' 2, 'iref' 1, 'ipma' 1
    bool sixtyFour = false;       // 'iloc' offsets and lengths of eight bytes
    bool metaLast = false;        // 'mdat' before 'meta'
};

inline QByteArray IspeBox(QSize size)
{
    return FullBox("ispe", 0, 0, Be32(quint32(size.width())) + Be32(quint32(size.height())));
}

// 'irot' turning the picture by `quarters` quarter turns anticlockwise.
inline QByteArray IrotBox(int quarters)
{
    return Box("irot", QByteArray(1, char(quarters & 3)));
}

inline QByteArray ColrIccBox(const QByteArray &icc)
{
    return Box("colr", QByteArray("prof") + icc);
}

inline QByteArray AuxCBox(const QByteArray &urn)
{
    return FullBox("auxC", 0, 0, urn + QByteArray(1, 0));
}

// The data of a grid item: `rows` x `columns` tiles shown as `output` pixels.
inline QByteArray GridData(int rows, int columns, QSize output)
{
    return QByteArray(2, 0) + QByteArray(1, char(rows - 1)) + QByteArray(1, char(columns - 1))
        + Be16(quint16(output.width())) + Be16(quint16(output.height()));
}

// An Exif item's data: the offset of the TIFF header, then "Exif\0\0" and the TIFF data
// that `segment` (a JPEG APP1 segment) holds.
inline QByteArray ExifItemData(const QByteArray &segment)
{
    return Be32(6) + segment.mid(4);
}

inline QByteArray WriteHeif(const HeifLayout &l)
{
    const int idBytes = l.wide ? 4 : 2;
    const QByteArray ftyp = Box("ftyp", l.brand + Be32(0) + "mif1" + l.brand);
    QByteArray idat;
    QList<quint64> idatAt;
    for (const WrittenItem &item : l.items) {
        idatAt.append(static_cast<quint64>(idat.size()));
        if (item.inIdat)
            idat += item.data;
    }
    QByteArray mdatPayload;
    QList<quint64> mdatAt;
    for (const WrittenItem &item : l.items) {
        mdatAt.append(static_cast<quint64>(mdatPayload.size()));
        if (!item.inIdat)
            mdatPayload += item.data;
    }
    const QByteArray mdat = Box("mdat", mdatPayload);

    QByteArray infos = l.wide ? Be32(quint32(l.items.size())) : Be16(quint16(l.items.size()));
    for (const WrittenItem &item : l.items) {
        QByteArray entry = BeN(item.id, idBytes) + Be16(0) + item.type + QByteArray(1, 0);
        if (item.type == "mime")
            entry += item.contentType + QByteArray(1, 0);
        infos += FullBox("infe", l.wide ? 3 : 2, 0, entry);
    }
    QByteArray refs;
    for (const WrittenReference &r : l.references) {
        QByteArray body = BeN(r.from, idBytes) + Be16(quint16(r.to.size()));
        for (const quint32 to : r.to)
            body += BeN(to, idBytes);
        refs += Box(r.type.constData(), body);
    }
    QByteArray ipco;
    for (const QByteArray &p : l.properties)
        ipco += p;
    QByteArray associations = Be32(quint32(l.items.size()));
    for (const WrittenItem &item : l.items) {
        associations += BeN(item.id, idBytes) + QByteArray(1, char(item.properties.size()));
        for (const auto &[index, essential] : item.properties)
            associations += QByteArray(1, char((essential ? 0x80 : 0) | index));
    }
    const int fieldBytes = l.sixtyFour ? 8 : 4;
    auto meta = [&](quint64 mdatData) {
        QByteArray loc = QByteArray(1, char((fieldBytes << 4) | fieldBytes)) + QByteArray(1, 0);
        loc += l.wide ? Be32(quint32(l.items.size())) : Be16(quint16(l.items.size()));
        for (int i = 0; i < l.items.size(); ++i) {
            const WrittenItem &item = l.items[i];
            loc += BeN(item.id, idBytes) + Be16(item.inIdat ? 1 : 0) + Be16(0) + Be16(1);
            loc += BeN(item.inIdat ? idatAt[i] : mdatData + mdatAt[i], fieldBytes) + BeN(quint64(item.data.size()), fieldBytes);
        }
        const QByteArray hdlr = FullBox("hdlr", 0, 0, Be32(0) + "pict" + QByteArray(12, 0) + QByteArray(1, 0));
        const QByteArray pitm = FullBox("pitm", l.wide ? 1 : 0, 0, BeN(l.primary, idBytes));
        return FullBox("meta", 0, 0,
                       hdlr + pitm + FullBox("iloc", l.wide ? 2 : 1, 0, loc) + FullBox("iinf", l.wide ? 1 : 0, 0, infos)
                           + (refs.isEmpty() ? QByteArray() : FullBox("iref", l.wide ? 1 : 0, 0, refs))
                           + Box("iprp", Box("ipco", ipco) + FullBox("ipma", l.wide ? 1 : 0, 0, associations))
                           + (idat.isEmpty() ? QByteArray() : Box("idat", idat)) + l.extraMeta);
    };
    if (l.metaLast) {
        const quint64 at = static_cast<quint64>(ftyp.size() + l.extraTop.size() + 8);
        return ftyp + l.extraTop + mdat + meta(at);
    }
    const qsizetype metaSize = meta(0).size();
    return ftyp + l.extraTop + meta(static_cast<quint64>(ftyp.size() + l.extraTop.size() + metaSize + 8)) + mdat;
}

} // namespace heiffixture
