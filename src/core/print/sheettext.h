#pragma once

#include <QString>

class QPainter;
class QRawFont;

namespace milfolio {

// Whether the screen draws text of `requestedWeight` (QFont weight) in face `face` thickened:
// bold asked of a face that has no bold of its own (a Japanese fallback family, say), which
// the screen's font engine emboldens.
bool ScreenEmboldens(int requestedWeight, const QRawFont &face);

// Draws `text` as one line on an opaque white cell with its box's top-left corner at (x, y),
// in the painter's font and pen, as the screen shows it: on a PDF or printer, glyphs that the
// screen emboldens are thickened by the same amount. The text stays text (selectable).
void DrawSheetText(QPainter &painter, int x, int y, const QString &text);

} // namespace milfolio
