#pragma once

#include <QRect>

class QPageLayout;

namespace milfolio {

// What printing needs to know of the target device, all read once before the sheet starts.
struct PrinterMetrics {
    int PW = 0;             // printable area width, device pixels
    int PH = 0;             // printable area height, device pixels
    int HS = 0;             // printable area width, whole millimetres
    int VS = 0;             // printable area height, whole millimetres
    int OX = 0;             // printable area's left offset from the sheet's edge, device pixels
    int OY = 0;             // printable area's top offset from the sheet's edge, device pixels
    int PhysicalHeight = 0; // the whole sheet's height, device pixels
    int resolution = 0;     // device pixels per inch
};

// The device values of a page layout at `resolution` pixels per inch: the paint rectangle
// as the printable area, its offset inside the full page, and its size rounded to whole mm.
PrinterMetrics MetricsFromPageLayout(const QPageLayout &layout, int resolution);

// Maps page pixels to device pixels through millimetres, so that a point x mm from the
// page's corner lands x mm from the sheet's corner (device origin at the printable area).
class PrintMapping {
public:
    PrintMapping(const PrinterMetrics &metrics, int pageWidth, int pageHeight);

    // Device x of page-pixel x.
    int X(int x) const;
    // Device y of page-pixel y.
    int Y(int y) const;
    // Device font height (Windows sign convention kept) for a page font `pageHeightPx` high
    // on a page `pageHeight` pixels tall: the same height relative to the sheet.
    int FontHeight(int pageHeightPx) const;

private:
    PrinterMetrics m_metrics;
    int m_pageWidth;
    int m_pageHeight;
};

} // namespace milfolio
