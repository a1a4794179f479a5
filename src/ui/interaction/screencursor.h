#pragma once

#include <Qt>

namespace milfolio {

// The screen-wide cursor: at most one application override at a time (hourglass, sizing
// cursors), replaced rather than stacked, and removed by clear().
class ScreenCursor {
public:
    static void set(Qt::CursorShape shape);
    static void clear();
};

} // namespace milfolio
