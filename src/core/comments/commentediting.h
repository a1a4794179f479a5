#pragma once

#include "comments/comment.h"
#include "comments/commentdialogstate.h"

#include <QFont>
#include <QPoint>
#include <QSize>

namespace milfolio {

// What a press on the page found: the comment under the point and the first unused entry
// (-1 for none of either).
struct CommentHit {
    int current = -1;
    int firstFree = -1;
};

// The comment whose stored box contains page point p (edges and the pixel just past the
// right and bottom edges included; the lowest index wins), and the first unused entry before it.
CommentHit HitTestComments(const CommentTable &table, QPoint p);

// The Anchor value of a dialog radio button (3, 1, 10, 8), or -1 for NoRadio.
int AnchorOfRadio(int radio);

// The dialog radio button for an Anchor value without the paper-centre bit; NoRadio for others.
int RadioOfAnchor(int anchor);

// The dialog as the add command opens it: caption, empty text, "左上", both boxes clear.
CommentDialogState DialogStateForAdd();

// The dialog as the edit command opens it on comment e.
CommentDialogState DialogStateForEdit(const Comment &e);

// Anchors a new comment's box (Width/Height already measured) at page point `click`: the
// point becomes its top-left, top-centre, bottom-left or bottom-centre.
void PlaceAddedComment(Comment &e, QPoint click);

// Moves an edited comment's box (new Width/Height measured) so that a centred one keeps the
// old box's centre; Top and a left-anchored Left stay. Page pixels.
void PlaceEditedComment(Comment &e, const Comment &old);

// Whether `text` has more than one line and every line is empty once leading and trailing
// characters below 33 are stripped (such a comment is dropped).
bool IsBlankMultiLine(const QString &text);

// Writes the dialog's answer into entry e: text, anchor, the whole text's size measured in
// `font`, the position (from `click` on add, from the old box on edit) and blank-text rule.
void ApplyCommentDialog(Comment &e, const CommentDialogState &s, bool add, QPoint click,
                        const QFont &font);

// Removes entry `index`, moving the later entries down one place; entry 23 becomes unused
// with all numbers 0. Out-of-range indexes change nothing.
void DeleteComment(CommentTable &table, int index);

// Stores a dropped comment's new box corner (page pixels) into entry `index`; refuses (false)
// an index out of range or an unused entry.
bool StoreDroppedComment(CommentTable &table, int index, QPoint topLeft);

// The line of e shown and grabbed on the page: the whole text without CR LF, else the first
// line when top-anchored, the last when bottom-anchored, the first otherwise.
QString DefiningLineText(const Comment &e);

// The anchor mark's centre inside a ghost of `size` for `anchor` (paper centre ignored).
QPoint AnchorMarkPoint(int anchor, QSize size);

// `text` with every CR LF pair removed, first remaining pair first, so lines join directly.
QString JoinCrLfLines(QString text);

} // namespace milfolio
