/*
 * Finds, edits, moves and deletes page comments in the fixed comment table, without any drawing.
 * An entry is turned into dialog state, and ApplyCommentDialog turns the answer back into an
 * entry: text and anchor first, then the measured size, then the position that depends on both.
 * Empty text marks an entry unused, so clearing the text is enough to drop a comment. Boxes are in
 * page pixels and hold only until the next redraw, which measures and places them again.
 */
#include "comments/commentediting.h"

#include "comments/commentplacement.h"
#include "geometry/pagefont.h"

#include <QCoreApplication>

namespace milfolio {

CommentHit HitTestComments(const CommentTable &table, QPoint p)
{
    CommentHit hit;
    for (int i = 0; i < kCommentCount; ++i) {
        const Comment &c = table[i];
        if (!c.used()) {
            if (hit.firstFree < 0)
                hit.firstFree = i;
            continue;
        }
        if (c.Left <= p.x() && p.x() <= c.Left + c.Width && c.Top <= p.y() && p.y() <= c.Top + c.Height) {
            hit.current = i;
            break;
        }
    }
    return hit;
}

int AnchorOfRadio(int radio)
{
    switch (radio) {
    case CommentDialogState::TopLeft: return AnchorTop | AnchorLeft;
    case CommentDialogState::TopCentre: return AnchorTop;
    case CommentDialogState::BottomLeft: return AnchorBottom | AnchorLeft;
    case CommentDialogState::BottomCentre: return AnchorBottom;
    default: return -1;
    }
}

int RadioOfAnchor(int anchor)
{
    // Top and bottom together (9) match no button, so the dialog gets NoRadio and
    // ApplyCommentDialog then keeps those bits.
    switch (anchor & ~AnchorPaperCentre) {
    case AnchorTop | AnchorLeft: return CommentDialogState::TopLeft;
    case AnchorTop: return CommentDialogState::TopCentre;
    case AnchorBottom | AnchorLeft: return CommentDialogState::BottomLeft;
    case AnchorBottom: return CommentDialogState::BottomCentre;
    default: return CommentDialogState::NoRadio;
    }
}

CommentDialogState DialogStateForAdd()
{
    CommentDialogState s;
    s.caption = QCoreApplication::translate("milfolio::CommentEditing", "コメント記入");
    s.radio = CommentDialogState::TopLeft;
    return s;
}

CommentDialogState DialogStateForEdit(const Comment &e)
{
    CommentDialogState s;
    s.caption = QCoreApplication::translate("milfolio::CommentEditing", "コメント修正");
    s.text = e.Text;
    s.lineBreak = HasCrLf(e.Text);
    s.radio = RadioOfAnchor(e.Anchor);
    s.paperCentre = (e.Anchor & AnchorPaperCentre) != 0;
    return s;
}

void PlaceAddedComment(Comment &e, QPoint click)
{
    // With a 40 × 12 box and a click at (100, 80), bottom-centre gives Left 80 and Top 68.
    e.Left = (e.Anchor & AnchorLeft) ? click.x() : click.x() - e.Width / 2;
    e.Top = (e.Anchor & AnchorTop) ? click.y() : click.y() - e.Height;
}

void PlaceEditedComment(Comment &e, const Comment &old)
{
    // Old Left 100 and Width 50 with a new Width of 30 give 100 + 25 - 15 = 110.
    if (!(e.Anchor & AnchorLeft))
        e.Left = old.Left + old.Width / 2 - e.Width / 2;
}

bool IsBlankMultiLine(const QString &text)
{
    const int n = CountTextLines(text);
    if (n <= 1)
        return false;
    for (int j = 0; j < n; ++j) {
        const QString line = GetTextLine(text, j);
        for (const QChar c : line) {
            // Only codes up to 32 count as blank; a full-width space (U+3000) keeps the comment.
            if (c.unicode() >= 33)
                return false;
        }
    }
    return true;
}

void ApplyCommentDialog(Comment &e, const CommentDialogState &s, bool add, QPoint click,
                        const QFont &font)
{
    // Copied before the size is overwritten, because re-centring needs the old box.
    const Comment old = e;
    e.Text = s.text;
    const int anchor = AnchorOfRadio(s.radio);
    if (anchor >= 0)
        e.Anchor = anchor;
    // Set after the radio's value, which replaces the whole anchor and would drop this bit.
    if (s.paperCentre)
        e.Anchor |= AnchorPaperCentre;
    // The whole text as one line: the next redraw measures the defining line again.
    const QSize size = TextExtent(font, e.Text);
    e.Width = size.width();
    e.Height = size.height();
    if (add)
        PlaceAddedComment(e, click);
    else
        PlaceEditedComment(e, old);
    if (IsBlankMultiLine(e.Text))
        e.Text.clear();
}

void DeleteComment(CommentTable &table, int index)
{
    if (index < 0 || index >= kCommentCount)
        return;
    for (int i = index; i < kCommentCount - 1; ++i)
        table[i] = table[i + 1];
    // The shift leaves the last entry in place, so without this it would appear twice.
    table[kCommentCount - 1] = Comment{};
}

bool StoreDroppedComment(CommentTable &table, int index, QPoint topLeft)
{
    if (index < 0 || index >= kCommentCount || !table[index].used())
        return false;
    table[index].Left = topLeft.x();
    table[index].Top = topLeft.y();
    return true;
}

QString DefiningLineText(const Comment &e)
{
    if (!HasCrLf(e.Text))
        return e.Text;
    int k = 0;
    // Top wins when both bits are set, matching the line whose box a redraw stores.
    if (!(e.Anchor & AnchorTop) && (e.Anchor & AnchorBottom))
        k = CountTextLines(e.Text) - 1;
    return GetTextLine(e.Text, k);
}

QPoint AnchorMarkPoint(int anchor, QSize size)
{
    const int ax = (anchor & AnchorLeft) ? 0 : size.width() / 2;
    const int ay = (anchor & AnchorTop) ? 0 : size.height() - 1;
    return QPoint(ax, ay);
}

QString JoinCrLfLines(QString text)
{
    const QLatin1String crlf("\r\n");
    // Searching from the start again catches pairs formed by a removal: CR CR LF LF becomes CR LF,
    // then nothing.
    for (qsizetype i = text.indexOf(crlf); i >= 0; i = text.indexOf(crlf))
        text.remove(i, 2);
    return text;
}

} // namespace milfolio
