#include "slots/framewidget.h"

#include "page/pagemodel.h"
#include "geometry/rounding.h"
#include "page/lowresolutionframes.h"
#include "page/pagerenderer.h"
#include "slots/printresolution.h"
#include "idphotos/headguides.h"
#include "printsizes/idphotorule.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace milfolio {

FrameWidget::FrameWidget(const PageModel &model, int index, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_index(index)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrameWidget::invalidate()
{
    m_cacheValid = false;
    update();
}

bool FrameWidget::cacheable() const
{
    // Layout files may give a frame up to a million pixels a side; a copy of such a frame
    // would not fit in memory, and only the part of it on the page is ever seen.
    return width() <= 2 * m_model.pageWidth() && height() <= 2 * m_model.pageHeight();
}

FrameWidget::Key FrameWidget::currentKey() const
{
    const SlotProperties &slot = m_model.Slots[m_index];
    return Key{size(), devicePixelRatioF(), m_model.showsPicture(m_index) ? m_model.Pictures[m_index].image.cacheKey() : 0,
               m_model.Frames[m_index].Fill, slot.CropX, slot.CropY, slot.Turns, slot.Zoom,
               m_model.Frames[m_index].Rule, slot.Crown, slot.Chin};
}

void FrameWidget::refresh()
{
    if (!cacheable() || !m_cacheValid || m_cacheKey != currentKey())
        update();
}

void FrameWidget::paintEvent(QPaintEvent *event)
{
    if (!cacheable()) {
        // Paint straight from the picture, clipped to what is asked for: the cost and the
        // memory follow the visible area, not the frame's size.
        m_cache = QPixmap();
        m_cacheValid = false;
        QPainter painter(this);
        painter.setClipRect(event->rect());
        PaintFrame(painter, m_model, m_index, size());
        paintGuides(painter);
        paintLowResolutionBadge(painter);
        return;
    }
    // Painting a big picture scaled on every paint is slow; keep one copy at the frame's size
    // and paint it again only when the size or the picture changed.
    const Key key = currentKey();
    if (!m_cacheValid || m_cacheKey != key) {
        // At the screen's own resolution (a window moved to another screen paints anew), so
        // that a scaled screen shows the picture's own pixels, not page pixels blown up.
        const qreal ratio = key.ratio;
        QImage image(QSize(DevicePixels(width(), ratio), DevicePixels(height(), ratio)), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        {
            QPainter p(&image);
            PaintFrame(p, m_model, m_index, size());
        }
        m_cache = QPixmap::fromImage(std::move(image));
        m_cacheKey = key;
        m_cacheValid = true;
        ++m_renders;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
    paintGuides(painter);
    // Over the cached copy, never in it: the page's own pictures stay as printed.
    paintLowResolutionBadge(painter);
}

double FrameWidget::printedPpi() const
{
    if (!m_model.showsPicture(m_index))
        return 0;
    return PrintedPpi(m_model.Frames[m_index], m_model.Slots[m_index], m_model.Pictures[m_index].fullSize,
                      m_model.pixelsPerMm());
}

bool FrameWidget::showsLowResolution() const
{
    return IsLowPrintPpi(printedPpi());
}

void FrameWidget::paintLowResolutionBadge(QPainter &painter) const
{
    const double ppi = printedPpi();
    if (!IsLowPrintPpi(ppi))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = this->font();
    font.setBold(true);
    // Small beside the picture, still readable in a 24-up frame.
    font.setPixelSize(std::clamp(height() / 8, 9, 12));
    painter.setFont(font);
    const QString text = QStringLiteral("%1 ppi").arg(ShownPpi(ppi));
    const QFontMetrics metrics(font);
    const int margin = 4;
    QRect badge(0, 0, metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + margin);
    badge.moveTopRight(QPoint(width() - 1 - margin, margin));
    const QRectF outline = QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5);
    // A white ring first, so that the badge stands out on orange and dark pictures alike.
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, 4, 4);
    painter.setPen(QPen(QColor(120, 50, 0), 1));
    painter.setBrush(QColor(245, 150, 30));
    painter.drawRoundedRect(outline, 4, 4);
    painter.setPen(Qt::black);
    painter.drawText(badge, Qt::AlignCenter, text);
    painter.restore();
}

bool FrameWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // The badge explains itself; a frame without one has nothing to say.
        const double ppi = printedPpi();
        if (IsLowPrintPpi(ppi)) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                               tr("解像度が低い写真です：印刷すると %1 ppi（%2 ppi 未満）で、粗く見えます。")
                                   .arg(ShownPpi(ppi))
                                   .arg(static_cast<int>(kLowPrintPpi)),
                               this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void FrameWidget::paintGuides(QPainter &painter) const
{
    // Over the cached picture, never into it nor into anything printed or exported.
    const SlotFrame &f = m_model.Frames[m_index];
    if (!f.Fill || f.Rule.isEmpty() || !m_model.showsPicture(m_index))
        return;
    const std::optional<IdPhotoRule> rule = IdPhotoRuleNamed(f.Rule);
    if (!rule)
        return;
    const QSizeF frame(width(), height());
    const std::optional<HeadMeasure> marks =
        MeasureHead(m_model.Pictures[m_index].image.size(), frame, m_model.Slots[m_index], *rule);
    const HeadGuides guides =
        HeadGuidesFor(*rule, frame, marks ? std::optional<double>(marks->crown.y()) : std::nullopt);
    PaintHeadGuides(painter, QRectF(QPointF(0, 0), frame), guides, marks);
}

void FrameWidget::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(m_index, event);
}

void FrameWidget::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(m_index, event);
}

void FrameWidget::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(m_index, event);
}

void FrameWidget::wheelEvent(QWheelEvent *event)
{
    event->ignore();
    emit wheelTurned(m_index, event);
}

void FrameWidget::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuRequested(m_index, event->globalPos());
}

} // namespace milfolio
