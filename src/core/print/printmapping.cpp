#include "print/printmapping.h"

#include "geometry/rounding.h"

#include <QPageLayout>

#include <cmath>

namespace milfolio {

PrinterMetrics MetricsFromPageLayout(const QPageLayout &layout, int resolution)
{
    PrinterMetrics m;
    const QRect paint = layout.paintRectPixels(resolution);
    const QRect full = layout.fullRectPixels(resolution);
    m.PW = paint.width();
    m.PH = paint.height();
    m.OX = paint.left() - full.left();
    m.OY = paint.top() - full.top();
    m.PhysicalHeight = full.height();
    m.resolution = resolution;
    // Printers report the printable area in whole millimetres; derive it from the pixels so
    // that millimetres and pixels describe the same rectangle.
    if (resolution > 0) {
        m.HS = static_cast<int>(std::lround(m.PW * 25.4 / resolution));
        m.VS = static_cast<int>(std::lround(m.PH * 25.4 / resolution));
    }
    return m;
}

PrintMapping::PrintMapping(const PrinterMetrics &metrics, int pageWidth, int pageHeight)
    : m_metrics(metrics)
    , m_pageWidth(pageWidth)
    , m_pageHeight(pageHeight)
{
}

int PrintMapping::X(int x) const
{
    if (m_metrics.HS <= 0 || m_pageWidth <= 0)
        return 0;
    const Extended pxPerMm = static_cast<Extended>(m_metrics.PW) / m_metrics.HS;
    const Extended mm = static_cast<Extended>(x) / m_pageWidth * 210;
    return RoundExtended(pxPerMm * mm - m_metrics.OX);
}

int PrintMapping::Y(int y) const
{
    if (m_metrics.VS <= 0 || m_pageHeight <= 0)
        return 0;
    const Extended pxPerMm = static_cast<Extended>(m_metrics.PH) / m_metrics.VS;
    const Extended mm = static_cast<Extended>(y) / m_pageHeight * 297;
    return RoundExtended(pxPerMm * mm - m_metrics.OY);
}

int PrintMapping::FontHeight(int pageHeightPx) const
{
    if (m_pageHeight <= 0)
        return pageHeightPx;
    const Extended h = static_cast<Extended>(pageHeightPx) / m_pageHeight * m_metrics.PhysicalHeight;
    return static_cast<int>(std::trunc(h));
}

} // namespace milfolio
