#pragma once

// A HEIC laid out as phones write theirs: the picture is a grid item whose tiles are separate
// HEVC images. The tiles come from single-image HEIC files that libheif encoded (same size and
// settings, so they share one decoder configuration); this takes each one's coded data and the
// first one's configuration and writes the grid file around them.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QtEndian>

namespace heiffixture {

inline QByteArray Be16(quint16 v)
{
    QByteArray b(2, 0);
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray Be32(quint32 v)
{
    QByteArray b(4, 0);
    qToBigEndian(v, b.data());
    return b;
}

inline QByteArray Box(const char *type, const QByteArray &payload)
{
    return Be32(static_cast<quint32>(8 + payload.size())) + QByteArray(type, 4) + payload;
}

inline QByteArray FullBox(const char *type, quint8 version, quint32 flags, const QByteArray &payload)
{
    return Box(type, Be32((quint32(version) << 24) | (flags & 0xffffff)) + payload);
}

// The whole box of `type` (size and type included) first found in `file`; empty if none.
inline QByteArray FindBox(const QByteArray &file, const char *type)
{
    const qsizetype at = file.indexOf(QByteArray(type, 4));
    if (at < 4)
        return {};
    const quint32 size = qFromBigEndian<quint32>(file.constData() + at - 4);
    return file.mid(at - 4, size);
}

// A grid of `columns` x `rows` tiles (`tileFiles` row by row, each a single-image HEIC of
// `tile` pixels), shown as `output` pixels (the tiles' right and bottom overhang is cut off).
inline QByteArray GridHeif(const QList<QByteArray> &tileFiles, int columns, int rows, QSize tile, QSize output)
{
    const int n = static_cast<int>(tileFiles.size());
    const QByteArray hvcC = FindBox(tileFiles.first(), "hvcC");
    QList<QByteArray> coded;
    for (const QByteArray &file : tileFiles)
        coded.append(FindBox(file, "mdat").mid(8));

    const QByteArray ftyp = Box("ftyp", QByteArray("heic") + Be32(0) + "mif1heic");
    const QByteArray hdlr = FullBox("hdlr", 0, 0, Be32(0) + "pict" + QByteArray(12, 0) + QByteArray(1, 0));
    const QByteArray pitm = FullBox("pitm", 0, 0, Be16(1));
    QByteArray infos = Be16(static_cast<quint16>(n + 1));
    infos += FullBox("infe", 2, 0, Be16(1) + Be16(0) + "grid" + QByteArray(1, 0));
    for (int i = 0; i < n; ++i)
        infos += FullBox("infe", 2, 1, Be16(static_cast<quint16>(i + 2)) + Be16(0) + "hvc1" + QByteArray(1, 0));
    const QByteArray iinf = FullBox("iinf", 0, 0, infos);
    QByteArray dimg = Be16(1) + Be16(static_cast<quint16>(n));
    for (int i = 0; i < n; ++i)
        dimg += Be16(static_cast<quint16>(i + 2));
    const QByteArray iref = FullBox("iref", 0, 0, Box("dimg", dimg));
    // Properties: 1 the tiles' decoder configuration, 2 the tiles' size, 3 the picture's size.
    const QByteArray ipco = Box("ipco", hvcC
                                + FullBox("ispe", 0, 0, Be32(quint32(tile.width())) + Be32(quint32(tile.height())))
                                + FullBox("ispe", 0, 0, Be32(quint32(output.width())) + Be32(quint32(output.height()))));
    QByteArray associations = Be32(static_cast<quint32>(n + 1));
    associations += Be16(1) + QByteArray(1, 1) + QByteArray(1, 3);
    for (int i = 0; i < n; ++i)
        associations += Be16(static_cast<quint16>(i + 2)) + QByteArray(1, 2) + QByteArray(1, char(0x81)) + QByteArray(1, 2);
    const QByteArray iprp = Box("iprp", ipco + FullBox("ipma", 0, 0, associations));

    // The grid's own data: version, flags (16-bit sizes), rows - 1, columns - 1, output size.
    const QByteArray gridData = QByteArray(2, 0) + QByteArray(1, char(rows - 1)) + QByteArray(1, char(columns - 1))
        + Be16(static_cast<quint16>(output.width())) + Be16(static_cast<quint16>(output.height()));
    auto meta = [&](quint32 mdatStart) {
        // Item locations: offsets and lengths of four bytes, no base offset, one extent each.
        QByteArray locations = QByteArray(1, 0x44) + QByteArray(1, 0) + Be16(static_cast<quint16>(n + 1));
        quint32 at = mdatStart + 8;
        locations += Be16(1) + Be16(0) + Be16(1) + Be32(at) + Be32(static_cast<quint32>(gridData.size()));
        at += static_cast<quint32>(gridData.size());
        for (int i = 0; i < n; ++i) {
            locations += Be16(static_cast<quint16>(i + 2)) + Be16(0) + Be16(1) + Be32(at)
                + Be32(static_cast<quint32>(coded[i].size()));
            at += static_cast<quint32>(coded[i].size());
        }
        return FullBox("meta", 0, 0, hdlr + pitm + FullBox("iloc", 0, 0, locations) + iinf + iref + iprp);
    };
    const qsizetype metaSize = meta(0).size();
    QByteArray mdat = gridData;
    for (const QByteArray &c : coded)
        mdat += c;
    return ftyp + meta(static_cast<quint32>(ftyp.size() + metaSize)) + Box("mdat", mdat);
}

} // namespace heiffixture
