#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;

namespace milfolio {

class PageModel;

// One picture frame on the page: shows its slot's picture stretched to the frame's size (or
// the numbered empty frame), marked with a badge when it prints at too low a resolution, and
// passes the mouse on to whoever handles the gestures.
class FrameWidget : public QWidget {
    Q_OBJECT
public:
    FrameWidget(const PageModel &model, int index, QWidget *parent);
    int index() const { return m_index; }
    // Forgets the cached picture, after the slot's picture changed.
    void invalidate();
    // Schedules a paint when what the frame shows (its size, picture or emptiness) differs
    // from the cached copy; a frame that only moved keeps its copy and is merely blitted.
    void refresh();
    // How many times the frame has painted its picture into the cache (for benchmarks and tests).
    int renders() const { return m_renders; }
    // The size of the cached copy of the frame in device pixels (empty when none is kept).
    QSize cachedSize() const { return m_cache.size(); }
    // The pixels per inch the frame's picture prints at (PrintedPpi), 0 when it shows none.
    double printedPpi() const;
    // Whether the frame shows the low-resolution badge: its picture prints below kLowPrintPpi.
    // The badge is the screen's alone; the page image, exports and prints never have it.
    bool showsLowResolution() const;

signals:
    void mousePressed(int index, QMouseEvent *event);
    void mouseMoved(int index, QMouseEvent *event);
    void mouseReleased(int index, QMouseEvent *event);
    // A wheel turned over the frame; whoever handles it accepts the event, or the page scrolls.
    void wheelTurned(int index, QWheelEvent *event);
    void contextMenuRequested(int index, QPoint globalPos);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // What the cached copy was painted from.
    struct Key {
        QSize size;
        qreal ratio = 1;    // the screen's device pixels per page pixel
        qint64 picture = 0; // the picture's QImage::cacheKey, 0 for the empty frame
        bool fill = false;  // how the picture lies in the frame: cropped to cover it, where, turned
        int cropX = 0;
        int cropY = 0;
        int turns = 0;
        int zoom = 0;
        // What the guides drawn over the copy show: an undo that only changes them repaints too.
        QString rule;
        QPointF crown;
        QPointF chin;
        bool operator==(const Key &) const = default;
    };
    Key currentKey() const;
    // Draws the guides of the frame's ID photo rule, and the head marks, over the picture.
    void paintGuides(QPainter &painter) const;
    // Whether a copy at the frame's full size is small enough to keep.
    bool cacheable() const;
    // The badge in the top right corner saying the ppi, over whatever the frame shows.
    void paintLowResolutionBadge(QPainter &painter) const;

    const PageModel &m_model;
    const int m_index;
    QPixmap m_cache;
    Key m_cacheKey;
    bool m_cacheValid = false;
    int m_renders = 0;
};

} // namespace milfolio
