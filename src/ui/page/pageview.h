#pragma once

#include <QWidget>

#include <array>

namespace milfolio {

class FrameWidget;
class PageModel;
class PaperShade;

// The page on screen: paints the model's page image and holds the 24 frames as children, so
// that a frame's position in the view is its position in page pixels at any scroll position.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(PageModel &model, QWidget *parent = nullptr);

    FrameWidget *frame(int i) const { return m_frames[i]; }
    const std::array<FrameWidget *, 24> &frames() const { return m_frames; }
    // What lies over every frame: the paper's outline and the dimmed page outside it.
    PaperShade *paperShade() const { return m_shade; }

    // Shows the model's frames: geometry, visibility, pictures and stacking order.
    void syncFrames();
    // Shows one frame's geometry, visibility and picture.
    void syncFrame(int i);

signals:
    void mousePressed(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void syncStacking();

    PageModel &m_model;
    std::array<FrameWidget *, 24> m_frames{};
    PaperShade *m_shade = nullptr;
};

} // namespace milfolio
