#include "comments/commentplacement.h"

#include "geometry/grid.h"
#include "geometry/pagefont.h"
#include "geometry/rounding.h"

#include <QPainter>

#include <algorithm>

namespace milfolio {

namespace {

// Page pixels far beyond any page, small enough to keep text drawing and sums in range.
constexpr qint64 kFarOffPage = 1000000;

// Splits text the way the line rule says; the result never ends with a break's empty line.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    QString current;
    bool open = false; // a line has begun (characters seen or a break ended one)
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0))
            break;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            open = false;
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            continue;
        }
        current.append(c);
        open = true;
    }
    if (open)
        lines.append(current);
    return lines;
}

int SnapX(int x, const PlacementContext &ctx)
{
    return SnapToGrid(x, ctx.pageWidth, 210, 3, 2, ctx.grid1mm);
}

int SnapY(int y, const PlacementContext &ctx)
{
    return SnapToGrid(y, ctx.pageHeight, 297, 4, 3, ctx.grid1mm);
}

// The line whose box is stored. Placement treats a comment with both the top and the bottom
// bit (only a layout file can say so) as top-anchored; storing its last line as well would
// move it down one line step at every redraw, so its first line alone is the defining one.
bool IsDefiningLine(int anchor, int n, int j)
{
    if (anchor & AnchorTop)
        return j == 0;
    return j == n - 1 && (anchor & AnchorBottom);
}

} // namespace

int CountTextLines(const QString &text)
{
    return static_cast<int>(SplitLines(text).size());
}

QString GetTextLine(const QString &text, int j)
{
    const QStringList lines = SplitLines(text);
    return (j >= 0 && j < lines.size()) ? lines.at(j) : QString();
}

bool HasCrLf(const QString &text)
{
    return text.contains(QLatin1String("\r\n"));
}

void PlaceComment(Comment &r, const PlacementContext &ctx)
{
    const QSize measured = TextExtent(ctx.font, r.Text);
    if (r.Anchor & AnchorLeft) {
        if (ctx.grid)
            r.Left = SnapX(r.Left, ctx);
    } else {
        int c = r.Left + r.Width / 2;
        if (ctx.grid)
            c = SnapX(c, ctx);
        r.Left = c - measured.width() / 2;
    }
    if (r.Anchor & AnchorTop) {
        if (ctx.grid)
            r.Top = SnapY(r.Top, ctx);
    } else {
        int b = r.Top + r.Height;
        if (ctx.grid)
            b = SnapY(b, ctx);
        r.Top = b - measured.height();
    }
    r.Width = measured.width();
    r.Height = measured.height();
    if (r.Anchor & AnchorPaperCentre) {
        // 105.5 mm: midway between the outermost grid columns at 3 and 208 mm.
        const Extended centre = static_cast<Extended>(ctx.pageWidth) * 0.5023809523809524L;
        if (r.Anchor & AnchorLeft)
            r.Left = RoundExtended(centre);
        else
            r.Left = RoundExtended(centre - static_cast<Extended>(r.Width) * 0.5L);
    }
}

void PlaceCommentLine(Comment &r, int n, int j, const PlacementContext &ctx)
{
    r.Text = GetTextLine(r.Text, j);
    if (r.Text.isEmpty() && IsDefiningLine(r.Anchor, n, j))
        r.Text = BlankPlaceholder;
    PlaceComment(r, ctx);
    // The line spacing may be any whole number up to 2^31 - 1 mm; the offset is worked out
    // wide and kept within far-off-page distance, so a huge spacing puts the line off the
    // page instead of wrapping round onto it.
    const qint64 step = static_cast<qint64>(ctx.pageHeight / 297) * ctx.lineSpacingMm;
    const qint64 lines = (r.Anchor & AnchorTop) ? j : -(n - 1 - j);
    r.Top += static_cast<int>(std::clamp<qint64>(lines * step, -kFarOffPage, kFarOffPage));
    if (r.Text == BlankPlaceholder)
        r.Text.clear();
}

void DrawComments(CommentTable &table, const PlacementContext &ctx, QPainter &painter)
{
    painter.setFont(ctx.font);
    painter.setPen(ctx.color);
    for (Comment &entry : table) {
        if (!entry.used())
            continue;
        if (!HasCrLf(entry.Text)) {
            PlaceComment(entry, ctx);
            DrawTextOpaque(painter, entry.Left, entry.Top, entry.Text);
            continue;
        }
        const int n = CountTextLines(entry.Text);
        for (int j = 0; j < n; ++j) {
            Comment copy = entry;
            PlaceCommentLine(copy, n, j, ctx);
            DrawTextOpaque(painter, copy.Left, copy.Top, copy.Text);
            if (IsDefiningLine(entry.Anchor, n, j)) {
                entry.Anchor = copy.Anchor;
                entry.Left = copy.Left;
                entry.Top = copy.Top;
                entry.Width = copy.Width;
                entry.Height = copy.Height;
            }
        }
    }
}

} // namespace milfolio
