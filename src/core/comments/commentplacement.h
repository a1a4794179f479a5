#pragma once

#include "comments/comment.h"

#include <QColor>
#include <QFont>

class QPainter;

namespace milfolio {

// What placing a comment needs from the page: its size, the grid options, the page font
// and the line spacing.
struct PlacementContext {
    int pageWidth = 630;   // page pixels
    int pageHeight = 891;  // page pixels
    bool grid = false;     // grid shown: anchor points snap
    bool grid1mm = false;  // 1 mm instead of 5 mm grid
    QFont font;            // the page font at its page pixel size
    QColor color = Qt::black; // the page font's colour
    int lineSpacingMm = 5;
};

// Five blanks: stands in for an empty defining line so that it still has a box.
inline const QString BlankPlaceholder = QStringLiteral("     ");

// Number of lines of `text`: breaks are CR LF, CR or LF; a trailing break adds no line;
// a zero character ends the text.
int CountTextLines(const QString &text);

// Line j (from 0) of `text` without its break; empty when j is past the last line.
QString GetTextLine(const QString &text, int j);

// Whether `text` holds a CR LF pair (what makes a comment multi-line).
bool HasCrLf(const QString &text);

// Rewrites r's Left, Top, Width, Height (page pixels) to the placed box of its one-line Text.
void PlaceComment(Comment &r, const PlacementContext &ctx);

// Turns copy r of an n-line comment into its line j: r.Text the line to draw (maybe empty),
// r.Left/Top where to draw it, r.Width/Height its measured size, in page pixels.
void PlaceCommentLine(Comment &r, int n, int j, const PlacementContext &ctx);

// Places every used comment, draws it with `painter` (page pixels) in the page font and its
// colour on white cells, and writes the placed box of its defining line back into `table`.
void DrawComments(CommentTable &table, const PlacementContext &ctx, QPainter &painter);

} // namespace milfolio
