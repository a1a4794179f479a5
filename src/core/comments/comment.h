#pragma once

#include <QString>
#include <array>

namespace milfolio {

// Anchor bits of a comment.
enum AnchorBit {
    AnchorTop = 1,
    AnchorLeft = 2,
    AnchorBottom = 8,
    AnchorPaperCentre = 16,
};

// One page comment: its box in page pixels (the defining line's) and its text, lines
// separated by CR LF; an empty text means the entry is unused.
struct Comment {
    int Anchor = 0;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    QString Text;

    bool used() const { return !Text.isEmpty(); }
    bool operator==(const Comment &) const = default;
};

constexpr int kCommentCount = 24;

// The page's comments, used entries kept together at the front.
using CommentTable = std::array<Comment, kCommentCount>;

} // namespace milfolio
