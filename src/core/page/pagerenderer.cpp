#include "page/pagerenderer.h"

#include "comments/commentplacement.h"
#include "page/pagemodel.h"
#include "printsizes/printpacking.h"
#include "slots/picturecrop.h"
#include "slots/slottitles.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVarLengthArray>

namespace milfolio {

namespace {

const QColor kSilver(192, 192, 192);

// The 1 mm dots: every whole millimetre from 3 to 208 mm across and 4 to 294 mm down,
// except the cross centres. Written straight into the image when one is behind the painter,
// each dot a square of the image's device pixels per page pixel.
void PaintDots(QPainter &painter, int ppm)
{
    QImage *image = painter.device()->devType() == QInternal::Image ? static_cast<QImage *>(painter.device()) : nullptr;
    const bool direct = image && image->format() == QImage::Format_RGB32 && painter.transform().isIdentity();
    const qreal ratio = image ? image->devicePixelRatio() : 1;
    const int dot = qMax(1, qRound(ratio));
    const QRgb silver = kSilver.rgb();
    QVarLengthArray<QRgb *, 4> lines; // the device rows of one row of dots
    for (int y = 4 * ppm; y <= 294 * ppm; y += ppm) {
        const int ym = y / ppm;
        lines.clear();
        if (direct) {
            for (int row = qRound(y * ratio); row < qRound(y * ratio) + dot && row < image->height(); ++row)
                lines.append(reinterpret_cast<QRgb *>(image->scanLine(row)));
        }
        for (int x = 3 * ppm; x <= 208 * ppm; x += ppm) {
            const int xm = x / ppm;
            if ((xm - 3) % 5 == 0 && (ym - 4) % 5 == 0)
                continue;
            if (!direct) {
                painter.fillRect(QRect(x, y, 1, 1), kSilver);
                continue;
            }
            const int dx = qRound(x * ratio);
            for (QRgb *line : lines)
                for (int col = dx; col < dx + dot && col < image->width(); ++col)
                    line[col] = silver;
        }
    }
}

void PaintCrosses(QPainter &painter, int w, int h)
{
    for (int ym = 4; ym < 297; ym += 5) {
        for (int xm = 3; xm < 210; xm += 5) {
            // Each arm leaves out its end pixel, as a line drawn to a point does.
            const int x = xm * w / 210;
            const int y0 = (ym - 1) * h / 297;
            const int y1 = (ym + 1) * h / 297;
            painter.fillRect(QRect(x, y0, 1, y1 - y0), kSilver);
            const int y = ym * h / 297;
            const int x0 = (xm - 1) * w / 210;
            const int x1 = (xm + 1) * w / 210;
            painter.fillRect(QRect(x0, y, x1 - x0, 1), kSilver);
        }
    }
}

// A one-pixel outline just outside the rectangle (left, top, width, height).
void DrawBorder(QPainter &painter, const SlotFrame &f)
{
    const int x0 = f.Left - 1, y0 = f.Top - 1;
    const int x1 = f.Left + f.Width, y1 = f.Top + f.Height;
    painter.fillRect(QRect(x0, y0, x1 - x0 + 1, 1), Qt::black);
    painter.fillRect(QRect(x0, y1, x1 - x0 + 1, 1), Qt::black);
    painter.fillRect(QRect(x0, y0, 1, y1 - y0 + 1), Qt::black);
    painter.fillRect(QRect(x1, y0, 1, y1 - y0 + 1), Qt::black);
}

} // namespace

void PaintPage(QPainter &painter, PageModel &model)
{
    const int w = model.pageWidth();
    const int h = model.pageHeight();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    if (model.Options.grid) {
        if (model.Options.grid1mm)
            PaintDots(painter, w / 210);
        PaintCrosses(painter, w, h);
    }
    // Cut marks lie on the page outside the frames; a picture over one (a frame moved onto
    // another's marks) covers it.
    if (model.Options.cutMarks) {
        for (int i = 0; i < kSlotCount; ++i) {
            const SlotFrame &f = model.Frames[i];
            if (f.Visible && !model.Slots[i].FileName.isEmpty())
                PaintCutMarks(painter, QRectF(f.Left, f.Top, f.Width, f.Height), model.pixelsPerMm(), 1);
        }
    }
    const QFont font = model.pageQFont();
    painter.setFont(font);
    painter.setPen(ToQColor(model.Font.color));
    const QFontMetrics fm(font);
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = model.Frames[i];
        const QStringList lines = ShownTitleLines(model, i);
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const int w = fm.horizontalAdvance(lines[k]);
            DrawTextOpaque(painter, f.Left + (f.Width - w) / 2,
                           f.Top + f.Height + static_cast<int>(k) * (fm.ascent() + fm.descent()), lines[k]);
        }
    }
    if (model.Options.borders) {
        for (int i = 0; i < kSlotCount; ++i) {
            if (!model.Slots[i].FileName.isEmpty() && model.Frames[i].Visible)
                DrawBorder(painter, model.Frames[i]);
        }
    }
    DrawComments(model.Comments, model.placementContext(), painter);
}

QStringList ShownTitleLines(const PageModel &model, int i)
{
    const SlotProperties &slot = model.Slots[i];
    const SlotFrame &f = model.Frames[i];
    if (!model.Options.showTitles || slot.FileName.isEmpty() || !f.Visible)
        return {};
    return SlotTitleLines(model.pageQFont(), slot.Title, slot.FileName, f.Width, QSize(f.TitleWidth, f.TitleHeight));
}

QRect TitleRect(const PageModel &model, int i)
{
    const QFont font = model.pageQFont();
    const QStringList lines = ShownTitleLines(model, i);
    if (lines.isEmpty())
        return QRect();
    int width = 0;
    for (const QString &line : lines)
        width = qMax(width, TextExtent(font, line).width());
    const SlotFrame &f = model.Frames[i];
    const int height = TextExtent(font, lines.first()).height() * static_cast<int>(lines.size());
    return QRect(f.Left + (f.Width - width) / 2, f.Top + f.Height, width, height);
}

void PaintEmptyFrame(QPainter &painter, int i, QSize size)
{
    const int w = size.width(), h = size.height();
    painter.fillRect(QRect(0, 0, w, h), Qt::white);
    painter.fillRect(QRect(0, 0, w, 1), Qt::black);
    painter.fillRect(QRect(0, h - 1, w, 1), Qt::black);
    painter.fillRect(QRect(0, 0, 1, h), Qt::black);
    painter.fillRect(QRect(w - 1, 0, 1, h), Qt::black);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(PointsToPixels(8));
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString number = QString::number(i + 1);
    const QSize ext = TextExtent(font, number);
    DrawTextOpaque(painter, (w - ext.width()) / 2, (h - ext.height()) / 2, number);
}

void PaintFrame(QPainter &painter, const PageModel &model, int i, QSize size)
{
    if (!model.showsPicture(i)) {
        PaintEmptyFrame(painter, i, size);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    DrawSlotPicture(painter, QRectF(QPoint(0, 0), size), model.Pictures[i].image, model.Slots[i], model.Frames[i].Fill);
}

} // namespace milfolio
