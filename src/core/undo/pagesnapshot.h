#pragma once

#include "page/pagecontent.h"

namespace milfolio {

class PageModel;

// The page at one moment: its content and the scale its geometry is in (page pixels per mm).
struct PageSnapshot {
    PageContent content;
    int pixelsPerMm = 0;

    bool operator==(const PageSnapshot &) const = default;
};

// The page as it is now; pictures are shared with the page, not copied.
PageSnapshot TakeSnapshot(const PageModel &model);

// Puts `snapshot` back onto the page at the page's present scale: taken at another scale, its
// frames, comments and font are scaled as a scale change scales them. No redraw.
void RestoreSnapshot(PageModel &model, const PageSnapshot &snapshot);

} // namespace milfolio
