#pragma once

#include <QProcess>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace milfolio {

// The media box of page `page` of `pdf` in points, x0, y0 to x1, y1 as poppler's pdfinfo
// reads it (to 0.01 pt); a null rectangle when pdfinfo is missing or fails.
inline QRectF PdfMediaBox(const QString &pdf, int page = 1)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return QRectF();
    QProcess info;
    info.start(pdfinfo, {QStringLiteral("-box"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                         QString::number(page), pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0)
        return QRectF();
    const QStringList lines = QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.contains(QStringLiteral("MediaBox:")))
            continue;
        const QStringList n = line.section(QLatin1Char(':'), 1).simplified().split(QLatin1Char(' '));
        if (n.size() != 4)
            return QRectF();
        return QRectF(QPointF(n[0].toDouble(), n[1].toDouble()), QPointF(n[2].toDouble(), n[3].toDouble()));
    }
    return QRectF();
}

} // namespace milfolio
