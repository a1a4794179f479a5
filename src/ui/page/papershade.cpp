#include "page/papershade.h"

#include "page/pagemodel.h"

#include <QPainter>
#include <QPainterPath>

namespace milfolio {

namespace {

// Dark enough that the outside reads as "not on the paper", light enough that pictures there
// can still be seen and moved onto it.
const QColor kShade(0, 0, 0, 110);
const QColor kOutline(0, 70, 160);

} // namespace

PaperShade::PaperShade(const PageModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    sync();
}

QRectF PaperShade::PaperRect(const PageModel &model)
{
    const QRectF mm = model.Options.paper.onPageMm();
    const int ppm = model.pixelsPerMm();
    return QRectF(mm.left() * ppm, mm.top() * ppm, mm.width() * ppm, mm.height() * ppm);
}

bool PaperShade::ShadesAnything(const PageModel &model)
{
    return model.Options.paper.pageAreaMm() != QRectF(0, 0, kPageWidthMm, kPageHeightMm);
}

void PaperShade::sync()
{
    setGeometry(0, 0, m_model.pageWidth(), m_model.pageHeight());
    setVisible(ShadesAnything(m_model));
    raise();
    update();
}

void PaperShade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF paper = PaperRect(m_model);
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    QPainterPath on;
    on.addRect(paper);
    painter.fillPath(outside.subtracted(on), kShade);
    // The outline lies just outside the paper, so that the paper itself shows exactly what
    // prints: one page pixel wide on every edge that lies on the page.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kOutline);
    const QRectF ring = paper.adjusted(-1, -1, 1, 1);
    QPainterPath outline;
    outline.addRect(ring);
    outline = outline.subtracted(on);
    painter.drawPath(outline);
}

} // namespace milfolio
