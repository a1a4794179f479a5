#include "print/borderlesspagesize.h"

#include "page/pagemodel.h"

#include <QRegularExpression>

namespace milfolio {

bool IsBorderlessPageSize(const QPageSize &size)
{
    // The key is the PPD's own name ("L.Borderless"), the name its description.
    static const QRegularExpression borderless(QStringLiteral("borderless|full ?bleed|\\.fb\\b|\\bfb\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return borderless.match(size.key()).hasMatch() || borderless.match(size.name()).hasMatch();
}

std::optional<QPageSize> BorderlessPageSize(const Paper &paper, const QList<QPageSize> &sizes)
{
    for (const QPageSize &size : sizes) {
        if (!size.isValid() || !IsBorderlessPageSize(size))
            continue;
        const QSizeF mm = size.size(QPageSize::Millimeter);
        const auto near = [](double a, double b) { return std::abs(a - b) <= 1.0; };
        if ((near(mm.width(), paper.widthMm) && near(mm.height(), paper.heightMm))
            || (near(mm.width(), paper.heightMm) && near(mm.height(), paper.widthMm)))
            return size;
    }
    return std::nullopt;
}

bool IsBorderlessPage(const PageModel &model)
{
    const QRectF paper = model.Options.paper.onPageMm();
    const double ppm = model.pixelsPerMm();
    const QRectF paperPx(paper.left() * ppm, paper.top() * ppm, paper.width() * ppm, paper.height() * ppm);
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = model.Frames[i];
        if (f.Visible && f.Fill && !model.Slots[i].FileName.isEmpty()
            && QRectF(f.Left, f.Top, f.Width, f.Height).contains(paperPx))
            return true;
    }
    return false;
}

} // namespace milfolio
