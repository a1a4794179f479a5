#pragma once

#include <QImage>
#include <QWidget>

namespace milfolio {

struct Comment;

// The drag ghost over the page: a picture of the grabbed comment's defining line with a
// black border and a red cross at its anchor point. It never takes the mouse, so the page
// keeps receiving the drag's events.
class CommentGhost : public QWidget {
    Q_OBJECT
public:
    explicit CommentGhost(QWidget *parent = nullptr);

    // Sizes the ghost to comment e's stored box and paints it in `font` and `color`.
    void paintComment(const Comment &e, const QFont &font, const QColor &color);
    const QImage &image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

} // namespace milfolio
