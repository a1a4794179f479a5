#pragma once

#include "comments/comment.h"
#include "geometry/pagefont.h"
#include "page/viewoptions.h"
#include "slots/slot.h"

#include <array>
#include <numeric>
#include <vector>

namespace milfolio {

// Everything the user makes on the page, as one copyable value: the slots with their pictures,
// the frames and their stacking order, the comments, the view options, the font and the line
// spacing. Pictures are implicitly shared QImages, so a copy costs no pixels. Whatever is added
// to the page belongs here, so that undo and recovery carry it without further code.
class PageContent {
public:
    PageContent() { std::iota(m_stack.begin(), m_stack.end(), 0); }

    std::array<SlotProperties, kSlotCount> Slots;
    std::array<SlotFrame, kSlotCount> Frames;
    std::array<Picture, kSlotCount> Pictures;
    CommentTable Comments;
    ViewOptions Options;
    PageFont Font;
    int FontsizeAtFontset = 9;
    int WidthAtFontset = 630;
    int LineSpacingMm = 5;

    // Same page: equal fields, and the very same decoded pictures (not merely equal pixels).
    bool operator==(const PageContent &) const = default;

protected:
    // Slot indexes from the bottom of the drawing order to the top (frame 0 at the bottom).
    std::vector<int> m_stack = std::vector<int>(kSlotCount);
};

} // namespace milfolio
