#include "print/printmapping.h"

#include "geometry/rounding.h"
#include "paper/paper.h"

#include <QPageLayout>

#include <cmath>

namespace milfolio {

PrinterMetrics MetricsFromPageLayout(const QPageLayout &layout, int resolution)
{
    PrinterMetrics m;
    const QRect paint = layout.paintRectPixels(resolution);
    const QRect full = layout.fullRectPixels(resolution);
    m.printableWidthPx = paint.width();
    m.printableHeightPx = paint.height();
    m.printableLeftPx = paint.left() - full.left();
    m.printableTopPx = paint.top() - full.top();
    m.sheetHeightPx = full.height();
    m.resolution = resolution;
    // Printers report the printable area in whole millimetres; derive it from the pixels so
    // that millimetres and pixels describe the same rectangle.
    if (resolution > 0) {
        m.printableWidthMm = static_cast<int>(std::lround(m.printableWidthPx * 25.4 / resolution));
        m.printableHeightMm = static_cast<int>(std::lround(m.printableHeightPx * 25.4 / resolution));
    }
    m.sheetMm = layout.fullRect(QPageLayout::Millimeter).size();
    // From the device pixels, which the device origin and the printable width and height are counted in (the layout's
    // own millimetres pass through rounded points on the way to pixels).
    if (resolution > 0) {
        const double mmPerPx = 25.4 / resolution;
        m.printableMm = QRectF(m.printableLeftPx * mmPerPx, m.printableTopPx * mmPerPx, m.printableWidthPx * mmPerPx, m.printableHeightPx * mmPerPx);
    }
    // The page keeps its size; on another paper it sits in the middle, as much of the page
    // as the sheet lacks falling off each side alike.
    m.pageLeftMm = (m.sheetMm.width() - kPageWidthMm) / 2;
    m.pageTopMm = (m.sheetMm.height() - kPageHeightMm) / 2;
    return m;
}

QRectF PrintableMm(const PrinterMetrics &metrics)
{
    if (!metrics.printableMm.isEmpty())
        return metrics.printableMm;
    return QRectF(0, 0, metrics.printableWidthMm, metrics.printableHeightMm);
}

double FitScale(const PrinterMetrics &metrics, const QRectF &contentMm)
{
    const QRectF area = PrintableMm(metrics);
    const QRectF content = contentMm.isEmpty() ? QRectF(0, 0, kPageWidthMm, kPageHeightMm) : contentMm;
    const double s = qMin(area.width() / content.width(), area.height() / content.height());
    return qBound(0.0, s, 1.0);
}

PrinterMetrics FittedToPrintableArea(const PrinterMetrics &metrics, const QRectF &contentMm)
{
    PrinterMetrics m = metrics;
    const QRectF area = PrintableMm(metrics);
    const QRectF content = contentMm.isEmpty() ? QRectF(0, 0, kPageWidthMm, kPageHeightMm) : contentMm;
    m.scale = FitScale(metrics, content);
    // The content's corner lands where the content, made smaller, is centred on the area.
    m.pageLeftMm = area.left() + (area.width() - content.width() * m.scale) / 2 - content.left() * m.scale;
    m.pageTopMm = area.top() + (area.height() - content.height() * m.scale) / 2 - content.top() * m.scale;
    return m;
}

QPointF SheetPointMm(const PrinterMetrics &metrics, QPointF pageMm)
{
    return metrics.correction.apply(
        QPointF(metrics.pageLeftMm + metrics.scale * pageMm.x(), metrics.pageTopMm + metrics.scale * pageMm.y()));
}

PrintMapping::PrintMapping(const PrinterMetrics &metrics, int pageWidth, int pageHeight)
    : m_metrics(metrics)
    , m_pageWidth(pageWidth)
    , m_pageHeight(pageHeight)
{
}

int PrintMapping::deviceX(int x) const
{
    if (m_metrics.printableWidthMm <= 0 || m_pageWidth <= 0)
        return 0;
    // The printable width in exact mm where the layout gave it: whole millimetres would make
    // the print up to a quarter percent too large or small.
    const Extended widthMm = m_metrics.printableMm.isEmpty() ? m_metrics.printableWidthMm : m_metrics.printableMm.width();
    const Extended pxPerMm = static_cast<Extended>(m_metrics.printableWidthPx) / widthMm;
    const Extended mm = static_cast<Extended>(x) / m_pageWidth * 210;
    // On an A4 sheet at true size the offset is 0 and the scale 1, leaving the mm unchanged.
    const Extended sheetMm = m_metrics.correction.scaleX * (m_metrics.pageLeftMm + m_metrics.scale * mm)
                             + m_metrics.correction.offsetXMm;
    return RoundExtended(pxPerMm * sheetMm - m_metrics.printableLeftPx);
}

int PrintMapping::deviceY(int y) const
{
    if (m_metrics.printableHeightMm <= 0 || m_pageHeight <= 0)
        return 0;
    const Extended heightMm = m_metrics.printableMm.isEmpty() ? m_metrics.printableHeightMm : m_metrics.printableMm.height();
    const Extended pxPerMm = static_cast<Extended>(m_metrics.printableHeightPx) / heightMm;
    const Extended mm = static_cast<Extended>(y) / m_pageHeight * 297;
    const Extended sheetMm = m_metrics.correction.scaleY * (m_metrics.pageTopMm + m_metrics.scale * mm)
                             + m_metrics.correction.offsetYMm;
    return RoundExtended(pxPerMm * sheetMm - m_metrics.printableTopPx);
}

QPointF PrintMapping::devicePoint(QPointF pageMm) const
{
    if (m_metrics.printableWidthMm <= 0 || m_metrics.printableHeightMm <= 0)
        return QPointF();
    const double widthMm = m_metrics.printableMm.isEmpty() ? m_metrics.printableWidthMm : m_metrics.printableMm.width();
    const double heightMm = m_metrics.printableMm.isEmpty() ? m_metrics.printableHeightMm : m_metrics.printableMm.height();
    const QPointF sheetMm = SheetPointMm(m_metrics, pageMm);
    return QPointF(m_metrics.printableWidthPx / widthMm * sheetMm.x() - m_metrics.printableLeftPx, m_metrics.printableHeightPx / heightMm * sheetMm.y() - m_metrics.printableTopPx);
}

int PrintMapping::deviceFontHeight(int pageHeightPx) const
{
    if (m_pageHeight <= 0)
        return pageHeightPx;
    // The text keeps its height relative to the page, which on A4 is the whole sheet.
    const Extended pageOnDevice = static_cast<Extended>(m_metrics.sheetHeightPx) * kPageHeightMm
                                  / m_metrics.sheetMm.height() * m_metrics.scale * m_metrics.correction.scaleY;
    const Extended h = static_cast<Extended>(pageHeightPx) / m_pageHeight * pageOnDevice;
    return static_cast<int>(std::trunc(h));
}

} // namespace milfolio
