#include "page/pageview.h"

#include "page/pagemodel.h"
#include "page/pagerenderer.h"
#include "page/papershade.h"
#include "slots/framewidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace milfolio {

PageView::PageView(PageModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    for (int i = 0; i < kSlotCount; ++i) {
        m_frames[i] = new FrameWidget(model, i, this);
        m_frames[i]->hide();
        // A frame raised anywhere (a click brings it to the front) must not rise above the
        // paper's shade.
        m_frames[i]->installEventFilter(this);
    }
    m_shade = new PaperShade(model, this);
    connect(&model, &PageModel::redrawn, this, [this] {
        setFixedSize(m_model.pageWidth(), m_model.pageHeight());
        syncFrames();
        m_shade->sync();
        update();
    });
    connect(&model, &PageModel::frameChanged, this, [this](int i) {
        syncFrame(i);
        syncStacking();
    });
    setFixedSize(model.pageWidth(), model.pageHeight());
}

void PageView::syncFrame(int i)
{
    const SlotFrame &f = m_model.Frames[i];
    FrameWidget *w = m_frames[i];
    // A widget cannot be narrower than one pixel.
    w->setGeometry(f.Left, f.Top, qMax(1, f.Width), qMax(1, f.Height));
    // A pure move keeps the frame's cached picture; only a new size or picture paints it anew.
    w->refresh();
    w->setVisible(f.Visible);
}

void PageView::syncStacking()
{
    for (int i : m_model.shownStackingOrder())
        m_frames[i]->raise();
    // The titles and borders of the pictures are drawn on the page beneath every frame; a
    // numbered empty frame leaves them uncovered. One wholly covered stays shown, as the model
    // has it, with a mask that holds nothing of it.
    QRegion pictures;
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = m_model.Frames[i];
        if (f.Visible && m_model.showsPicture(i)) {
            pictures += QRect(f.Left - 1, f.Top - 1, f.Width + 2, f.Height + 2);
            pictures += TitleRect(m_model, i);
        }
    }
    for (int i = 0; i < kSlotCount; ++i) {
        FrameWidget *w = m_frames[i];
        if (m_model.showsPicture(i)) {
            w->clearMask(); // a picture is shown whole, whatever its frame was before
            continue;
        }
        const QRegion shown = QRegion(w->geometry()).subtracted(pictures).translated(-w->pos());
        if (shown == QRegion(w->rect()))
            w->clearMask();
        else
            w->setMask(shown.isEmpty() ? QRegion(-1, -1, 1, 1) : shown); // an empty mask would be none
    }
}

void PageView::syncFrames()
{
    for (int i = 0; i < kSlotCount; ++i)
        syncFrame(i);
    syncStacking();
}

bool PageView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ZOrderChange && m_shade)
        m_shade->raise();
    return QWidget::eventFilter(watched, event);
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect r = event->rect();
    // The page image holds deviceRatio() device pixels per page pixel: the part asked for,
    // taken at the image's own resolution, lands pixel for pixel on a screen of that ratio.
    const QImage &page = m_model.pageImage();
    const qreal d = page.devicePixelRatio();
    painter.drawImage(QRectF(r), page, QRectF(r.x() * d, r.y() * d, r.width() * d, r.height() * d));
}

void PageView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event);
}

void PageView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event);
}

void PageView::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event);
}

} // namespace milfolio
