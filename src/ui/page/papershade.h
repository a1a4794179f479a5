#pragma once

#include <QWidget>

namespace milfolio {

class PageModel;

// Lies over the whole page view, frames included, and shows the page's paper as it prints:
// the paper's outline, and everything of the page outside the paper dimmed (it prints
// nowhere). Shows nothing for a paper that covers the whole page. Takes no mouse events.
class PaperShade : public QWidget {
    Q_OBJECT
public:
    PaperShade(const PageModel &model, QWidget *parent);

    // Follows the model's paper and page size; hides itself where nothing is outside the paper.
    void sync();

    // The paper on the page in page pixels, and whether any of the page lies outside it.
    static QRectF PaperRect(const PageModel &model);
    static bool ShadesAnything(const PageModel &model);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PageModel &m_model;
};

} // namespace milfolio
