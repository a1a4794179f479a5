#pragma once

#include "print/printmapping.h"

#include <QSize>
#include <QStringList>

class QPainter;

namespace milfolio {

class PageModel;
class PictureLoader;

// What painting a sheet came to beyond the paint itself.
struct SheetReport {
    // Picture files that could not be read again and were printed from the screen copy.
    QStringList fromScreenCopy;
};

// Longest side in pixels to decode a picture at for a frame `frameWidth` x `frameHeight`
// page pixels on a page of `pixelsPerMm`, printed at `resolution` dpi (at most 300 dpi).
int PrintTargetSide(int frameWidth, int frameHeight, int pixelsPerMm, int resolution);

// Pixel size a picture needs to fill `rect` device pixels on a device of `resolution` dpi:
// the rectangle itself, or at most 300 pixels per inch of it on finer devices.
QSize PrintPixelSize(QSize rect, int resolution);

// Paints the page as printed onto `painter` (device pixels, origin at the printable area),
// stacked as the screen shows it: the titles of the shown slots with pictures (per the view
// option) and the comments, then the pictures with their borders in the page's stacking order,
// lowest first. Pictures are decoded again from their files at print resolution through
// `loader`; the grid and empty frames are never painted. The model is only read.
SheetReport PaintSheet(QPainter &painter, const PageModel &model, const PrinterMetrics &metrics,
                       const PictureLoader &loader);

} // namespace milfolio
