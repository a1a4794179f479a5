#include "comments/commentghost.h"

#include "comments/comment.h"
#include "comments/commentediting.h"
#include "geometry/pagefont.h"
#include "geometry/rounding.h"

#include <QPainter>

namespace milfolio {

CommentGhost::CommentGhost(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("commentGhost"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void CommentGhost::paintComment(const Comment &e, const QFont &font, const QColor &color)
{
    // A widget cannot be smaller than one pixel; the stored box normally is larger anyway.
    const QSize size(qMax(1, e.Width), qMax(1, e.Height));
    // At the screen's resolution, as the page beneath it.
    const qreal ratio = devicePixelRatioF();
    m_image = QImage(QSize(DevicePixels(size.width(), ratio), DevicePixels(size.height(), ratio)), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Qt::white);
    {
        QPainter p(&m_image);
        p.setFont(font);
        p.setPen(color);
        DrawTextOpaque(p, 0, 0, DefiningLineText(e));
        const int w = size.width(), h = size.height();
        p.fillRect(QRect(0, 0, w, 1), Qt::black);
        p.fillRect(QRect(0, h - 1, w, 1), Qt::black);
        p.fillRect(QRect(0, 0, 1, h), Qt::black);
        p.fillRect(QRect(w - 1, 0, 1, h), Qt::black);
        // The anchor cross: each arm leaves out its end pixel.
        const QPoint a = AnchorMarkPoint(e.Anchor, size);
        p.fillRect(QRect(a.x() - 5, a.y(), 10, 1), Qt::red);
        p.fillRect(QRect(a.x(), a.y() - 5, 1, 10), Qt::red);
    }
    resize(size);
    update();
}

void CommentGhost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

} // namespace milfolio
