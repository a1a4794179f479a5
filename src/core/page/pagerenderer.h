#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

class QPainter;

namespace milfolio {

class PageModel;

// Paints the page image (page pixels, origin at the page's corner): white page, grid,
// titles, borders and, last, the comments, whose placed boxes are written back to the model.
void PaintPage(QPainter &painter, PageModel &model);

// The lines of slot i's title as the page draws them under its frame in the page font (see
// SlotTitleLines); none when no title is drawn (titles off, the slot empty or its frame hidden).
QStringList ShownTitleLines(const PageModel &model, int i);

// The box in page pixels that slot i's title takes under its frame, all its lines, or an empty
// rectangle when no title is drawn (titles off, the slot empty or its frame hidden).
QRect TitleRect(const PageModel &model, int i);

// Paints frame i in frame-local pixels at `size`: its picture stretched to the size, or the
// numbered empty frame when the slot is empty.
void PaintFrame(QPainter &painter, const PageModel &model, int i, QSize size);

// Paints slot i's numbered empty frame: white, a one-pixel black outline, the number centred.
void PaintEmptyFrame(QPainter &painter, int i, QSize size);

} // namespace milfolio
