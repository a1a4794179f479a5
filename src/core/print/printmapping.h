#pragma once

#include "geometry/printcorrection.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

class QPageLayout;

namespace milfolio {

// What printing needs to know of the target device, all read once before the sheet starts.
struct PrinterMetrics {
    int printableWidthPx = 0;  // printable area width, device pixels
    int printableHeightPx = 0; // printable area height, device pixels
    int printableWidthMm = 0;  // printable area width, whole millimetres
    int printableHeightMm = 0; // printable area height, whole millimetres
    int printableLeftPx = 0;   // printable area's left offset from the sheet's edge, device pixels
    int printableTopPx = 0;    // printable area's top offset from the sheet's edge, device pixels
    int sheetHeightPx = 0;     // the whole sheet's height, device pixels
    int resolution = 0;     // device pixels per inch
    // Where the page lies on the sheet: its top-left corner from the sheet's corner, in mm
    // (negative where the sheet is smaller), and the factor its millimetres are drawn at.
    // An A4 sheet holds the page at its corner at true size.
    double pageLeftMm = 0;
    double pageTopMm = 0;
    double scale = 1;
    QSizeF sheetMm{210, 297}; // the whole sheet, mm
    // The printable area on the sheet, mm, exactly; empty when only the whole-mm width and
    // height are known (the printable area then starting at the sheet's corner).
    QRectF printableMm;
    // The printer's own error, undone on every position sent to it (a measured printer only).
    PrintCorrection correction;
};

// The printable area of `metrics` on the sheet, mm: the exact one when known, else the whole-mm
// width and height from the sheet's corner.
QRectF PrintableMm(const PrinterMetrics &metrics);

// The device values of a page layout at `resolution` pixels per inch: the paint rectangle
// as the printable area, its offset inside the full page, and its size rounded to whole mm;
// the A4 page at true size centred on the sheet both ways.
PrinterMetrics MetricsFromPageLayout(const QPageLayout &layout, int resolution);

// The scale (at most 1) at which the part `contentMm` of the page (mm from its corner; the
// whole A4 page when empty, the paper's area of it otherwise) fits the printable area of `metrics`.
double FitScale(const PrinterMetrics &metrics, const QRectF &contentMm = QRectF());

// `metrics` with the page drawn at FitScale, `contentMm` (as for FitScale) centred on the
// printable area.
PrinterMetrics FittedToPrintableArea(const PrinterMetrics &metrics, const QRectF &contentMm = QRectF());

// The sheet position in mm sent to the device for the page point `pageMm` (mm from the
// page's corner): where the page lies on the sheet, with the printer's correction.
QPointF SheetPointMm(const PrinterMetrics &metrics, QPointF pageMm);

// Maps page pixels to device pixels through millimetres, so that a point x mm from the
// page's corner lands x mm from the sheet's corner (device origin at the printable area).
class PrintMapping {
public:
    PrintMapping(const PrinterMetrics &metrics, int pageWidth, int pageHeight);

    // Device x of page-pixel x.
    int deviceX(int x) const;
    // Device y of page-pixel y.
    int deviceY(int y) const;
    // Device font height (Windows sign convention kept) for a page font `pageHeightPx` high
    // on a page `pageHeight` pixels tall: the same height relative to the sheet.
    int deviceFontHeight(int pageHeightPx) const;
    // Device position of the page point `pageMm` (mm from the page's corner), unrounded: what
    // deviceX and deviceY give for page pixels, for positions between them (a paper's edge).
    QPointF devicePoint(QPointF pageMm) const;

private:
    PrinterMetrics m_metrics;
    int m_pageWidth;
    int m_pageHeight;
};

} // namespace milfolio
