#pragma once

#include <QSize>

class QPainter;

namespace milfolio {

class PageModel;

// Paints the page image (page pixels, origin at the page's corner): white page, grid,
// titles, borders and, last, the comments, whose placed boxes are written back to the model.
void PaintPage(QPainter &painter, PageModel &model);

// Paints frame i in frame-local pixels at `size`: its picture stretched to the size, or the
// numbered empty frame when the slot is empty.
void PaintFrame(QPainter &painter, const PageModel &model, int i, QSize size);

// Paints slot i's numbered empty frame: white, a one-pixel black outline, the number centred.
void PaintEmptyFrame(QPainter &painter, int i, QSize size);

} // namespace milfolio
