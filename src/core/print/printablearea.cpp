#include "print/printablearea.h"

#include "comments/commentplacement.h"
#include "geometry/pagefont.h"
#include "page/pagemodel.h"
#include "page/pagerenderer.h"

#include <QFontMetrics>

namespace milfolio {

namespace {

// Edges that meet the printable area's edge exactly are not cut; only rounding lies between.
constexpr double kToleranceMm = 0.05;

class SheetCheck {
public:
    SheetCheck(const PageModel &model, const PrinterMetrics &metrics)
        : m_metrics(metrics)
        , m_mmPerPixelX(210.0 / model.pageWidth())
        , m_mmPerPixelY(297.0 / model.pageHeight())
    {
    }

    // Whether the page-pixel rectangle `r` lies wholly inside the printable area.
    bool inside(const QRect &r) const
    {
        if (r.isEmpty())
            return true;
        const QPointF a = SheetPointMm(m_metrics, QPointF(r.left() * m_mmPerPixelX, r.top() * m_mmPerPixelY));
        const QPointF b = SheetPointMm(m_metrics, QPointF((r.left() + r.width()) * m_mmPerPixelX,
                                                          (r.top() + r.height()) * m_mmPerPixelY));
        const QRectF area = PrintableMm(m_metrics).adjusted(-kToleranceMm, -kToleranceMm, kToleranceMm, kToleranceMm);
        return area.contains(a) && area.contains(b);
    }

private:
    PrinterMetrics m_metrics;
    double m_mmPerPixelX;
    double m_mmPerPixelY;
};

} // namespace

OutsidePrintable ContentOutsidePrintable(const PageModel &model, const PrinterMetrics &metrics)
{
    OutsidePrintable out;
    if (model.pageWidth() <= 0 || model.pageHeight() <= 0)
        return out;
    const SheetCheck check(model, metrics);
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = model.Frames[i];
        if (model.Slots[i].FileName.isEmpty() || !f.Visible)
            continue;
        // The title's lines centred under the picture, the first on its bottom edge, as printed.
        const bool cut = !check.inside(QRect(f.Left, f.Top, f.Width, f.Height)) || !check.inside(TitleRect(model, i));
        if (cut)
            out.frames << i + 1;
    }
    const PlacementContext ctx = model.placementContext();
    for (int k = 0; k < kCommentCount; ++k) {
        const Comment &entry = model.Comments[static_cast<size_t>(k)];
        if (!entry.used())
            continue;
        bool cut = false;
        if (!HasCrLf(entry.Text)) {
            cut = !check.inside(QRect(entry.Left, entry.Top, entry.Width, entry.Height));
        } else {
            const int n = CountTextLines(entry.Text);
            for (int j = 0; j < n && !cut; ++j) {
                Comment copy = entry;
                PlaceCommentLine(copy, n, j, ctx);
                cut = !copy.Text.isEmpty() && !check.inside(QRect(copy.Left, copy.Top, copy.Width, copy.Height));
            }
        }
        if (cut)
            out.comments << k + 1;
    }
    return out;
}

} // namespace milfolio
