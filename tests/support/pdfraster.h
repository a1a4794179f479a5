#pragma once

#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace milfolio {

// The first page of `pdf` as poppler's pdftoppm renders it at `dpi`, without smoothing, so
// that edges fall on whole pixels; a null image when pdftoppm is missing or fails.
inline QImage RasterisePdf(const QString &pdf, int dpi)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir dir;
    if (pdftoppm.isEmpty() || !dir.isValid())
        return QImage();
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess raster;
    raster.start(pdftoppm, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"), QStringLiteral("no"),
                            QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"), QStringLiteral("1"),
                            QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                            pdf, base});
    if (!raster.waitForFinished(120000) || raster.exitCode() != 0)
        return QImage();
    QImageReader::setAllocationLimit(0); // whole sheets at print resolution
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The text of `pdf` as poppler's pdftotext reads it; empty when it is missing or fails.
inline QString PdfText(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QString();
    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000) || text.exitCode() != 0)
        return QString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace milfolio
