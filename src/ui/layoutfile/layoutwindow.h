#pragma once

class QLineEdit;

namespace milfolio {

class PageHistory;
class PageModel;

// What the layout commands need of the window they work in: its page and undo history, the
// status line that names the layout, its page redraw and its unsaved-changes question.
class LayoutWindow {
public:
    virtual ~LayoutWindow() = default;
    virtual PageModel &model() = 0;
    virtual PageHistory &history() = 0;
    virtual QLineEdit *statusLine() const = 0;
    // When the page has unsaved changes, asks whether to save them first; returns whether the
    // caller may go on and leave the page.
    virtual bool maybeSave() = 0;
    // Redraws the page from the model: nothing but the page is recomputed.
    virtual void redrawPage() = 0;
};

} // namespace milfolio
