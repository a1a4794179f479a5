#include "print/exactpageboxdevice.h"

#include <QBuffer>
#include <QFile>
#include <QList>

#include <cmath>

namespace milfolio {

namespace {

const QByteArray kBox = QByteArrayLiteral("/MediaBox [");
// A box's numbers fit well within this many bytes after its opening bracket.
constexpr qsizetype kLongestBox = 96;

// The exact box for a box of `rounded` (its bytes from "[" to "]"), or empty when `rounded`
// is not the rounded box of `paperPt` or the exact one does not fit in its length.
QByteArray ExactBox(const QByteArray &rounded, QSizeF paperPt)
{
    const QList<QByteArray> parts = rounded.mid(1, rounded.size() - 2).simplified().split(' ');
    if (parts.size() != 4)
        return QByteArray();
    double n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts[i].toDouble(&ok);
        if (!ok)
            return QByteArray();
    }
    const double w = paperPt.width(), h = paperPt.height();
    // Only the box a writer rounded from this paper: whole points, less than one away.
    if (n[0] != 0 || n[1] != 0 || n[2] != std::round(n[2]) || n[3] != std::round(n[3]) || std::abs(n[2] - w) >= 1
        || std::abs(n[3] - h) >= 1)
        return QByteArray();
    if (n[2] == w && n[3] == h)
        return QByteArray();
    for (int decimals = 6; decimals >= 2; --decimals) {
        QByteArray box = "[0 " + QByteArray::number(n[3] - h, 'f', decimals) + ' ' + QByteArray::number(w, 'f', decimals)
                         + ' ' + QByteArray::number(n[3], 'f', 0);
        if (box.size() + 1 <= rounded.size())
            return box + QByteArray(rounded.size() - box.size() - 1, ' ') + ']';
    }
    return QByteArray();
}

} // namespace

ExactPageBoxDevice::ExactPageBoxDevice(QIODevice &target, QSizeF paperPt)
    : m_target(target)
    , m_paperPt(paperPt)
{
}

ExactPageBoxDevice::~ExactPageBoxDevice()
{
    close();
}

void ExactPageBoxDevice::close()
{
    if (isOpen() && !m_held.isEmpty())
        m_target.write(take(true));
    QIODevice::close();
}

qint64 ExactPageBoxDevice::readData(char *, qint64)
{
    return -1;
}

qint64 ExactPageBoxDevice::writeData(const char *data, qint64 size)
{
    m_held.append(data, size);
    const QByteArray ready = take(false);
    if (!ready.isEmpty() && m_target.write(ready) != ready.size())
        return -1;
    return size;
}

QByteArray ExactPageBoxDevice::take(bool atEnd)
{
    qsizetype from = 0;
    qsizetype keep = atEnd ? m_held.size() : qMax<qsizetype>(0, m_held.size() - (kBox.size() - 1));
    for (;;) {
        const qsizetype at = m_held.indexOf(kBox, from);
        if (at < 0)
            break;
        const qsizetype open = at + kBox.size() - 1;
        const qsizetype close = m_held.indexOf(']', open);
        if (close < 0 || close - open > kLongestBox) {
            // Not all here yet: hold the box back until its end arrives.
            if (!atEnd && m_held.size() - open <= kLongestBox) {
                keep = at;
                break;
            }
            from = open;
            continue;
        }
        const QByteArray exact = ExactBox(m_held.mid(open, close - open + 1), m_paperPt);
        if (!exact.isEmpty())
            m_held.replace(open, exact.size(), exact);
        from = close + 1;
    }
    const QByteArray ready = m_held.left(keep);
    m_held.remove(0, keep);
    return ready;
}

QSizeF ExactPageBoxDevice::PaperPoints(const QPageLayout &layout)
{
    const QPageSize paper = layout.pageSize();
    QSizeF size = paper.definitionSize();
    switch (paper.definitionUnits()) {
    case QPageSize::Millimeter: size *= 72 / 25.4; break;
    case QPageSize::Point: break;
    case QPageSize::Inch: size *= 72; break;
    default: size = paper.size(QPageSize::Millimeter) * (72 / 25.4); break;
    }
    if (layout.orientation() == QPageLayout::Landscape)
        size.transpose();
    return size;
}

QByteArray ExactPageBoxDevice::Corrected(const QByteArray &pdf, QSizeF paperPt)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    ExactPageBoxDevice device(buffer, paperPt);
    device.open(QIODevice::WriteOnly);
    device.write(pdf);
    device.close();
    return out;
}

bool ExactPageBoxDevice::CorrectFile(const QString &path, QSizeF paperPt)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Read in pieces and written back behind the reading: the corrected bytes are as many as
    // the read ones, so what is written never reaches what is still to be read.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    ExactPageBoxDevice device(buffer, paperPt);
    device.open(QIODevice::WriteOnly);
    qint64 readAt = 0, writeAt = 0;
    const qint64 size = file.size();
    constexpr qint64 kPiece = 1 << 20;
    bool ok = true;
    while (ok && readAt < size) {
        ok = file.seek(readAt);
        const QByteArray piece = ok ? file.read(qMin(kPiece, size - readAt)) : QByteArray();
        ok = ok && !piece.isEmpty();
        readAt += piece.size();
        out.clear();
        buffer.seek(0);
        device.write(piece);
        if (readAt >= size)
            device.close();
        // Only pieces that changed are written back.
        if (ok && !out.isEmpty()) {
            file.seek(writeAt);
            const QByteArray before = file.read(out.size());
            if (before != out)
                ok = file.seek(writeAt) && file.write(out) == out.size();
            writeAt += out.size();
        }
    }
    return ok && writeAt == size && file.flush();
}

} // namespace milfolio
