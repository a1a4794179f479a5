/*
 * Turns an ID photo rule, given in millimetres, into bands over a frame, measures a marked head
 * against it, and zooms and moves the picture to meet it. Frame units run down from the top edge,
 * and the frame's height stands for the print's height, which gives the one scale used in both
 * directions. FitHeadToRule builds on MeasureHead, while the painting and the status text only use
 * results worked out before.
 */
#include "idphotos/headguides.h"

#include "slots/picturecrop.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace milfolio {

namespace {

// A picture's own pixel at the fraction `f` of its width and height.
QPointF OwnPixel(QSize imageSize, QPointF f)
{
    return QPointF(f.x() * imageSize.width(), f.y() * imageSize.height());
}

GuideBand Band(double top, double bottom, double height)
{
    // In a frame 100 high, a band from 90 to 120 is cut to 90–100. One from 110 to 120 collapses
    // to 100–100 and is not shown.
    GuideBand b;
    b.top = std::clamp(top, 0.0, height);
    b.bottom = std::clamp(bottom, 0.0, height);
    b.shown = b.bottom > b.top;
    return b;
}

QString Mm(double mm)
{
    return QString::number(mm, 'f', 1);
}

// A rule's whole millimetres as written ("32"), a half as "32.5".
QString BandMm(double mm)
{
    return QString::number(mm, 'g', 4);
}

} // namespace

double RuleMmPerUnit(const IdPhotoRule &rule, double frameHeight)
{
    // A frame without height gives 0, so measurements come out as 0 mm instead of dividing by
    // zero.
    return frameHeight > 0 ? rule.size.heightMm / frameHeight : 0;
}

HeadGuides HeadGuidesFor(const IdPhotoRule &rule, QSizeF frameSize, std::optional<double> crownY)
{
    HeadGuides g;
    // For a 45 mm print in a frame 450 high this is 10. A head of 32–36 mm below a crown at 40
    // then puts the chin band at 360–400.
    const double perMm = frameSize.height() / rule.size.heightMm; // frame units per mm
    const double h = frameSize.height();
    if (rule.topMargin.isSet())
        g.crown = Band(rule.topMargin.low * perMm, rule.topMargin.high * perMm, h);
    if (rule.head.isSet()) {
        if (crownY)
            g.chin = Band(*crownY + rule.head.low * perMm, *crownY + rule.head.high * perMm, h);
        else if (rule.topMargin.isSet())
            g.chin = Band((rule.topMargin.low + rule.head.low) * perMm, (rule.topMargin.high + rule.head.high) * perMm, h);
    }
    // Eye heights count up from the bottom edge, so the high limit becomes the top of the band:
    // 20–30 mm in that same frame gives 150–250.
    if (rule.eyes.isSet())
        g.eyes = Band(h - rule.eyes.high * perMm, h - rule.eyes.low * perMm, h);
    return g;
}

std::optional<HeadMeasure> MeasureHead(QSize imageSize, QSizeF frameSize, const SlotProperties &slot,
                                       const IdPhotoRule &rule)
{
    if (!slot.headMarked() || imageSize.isEmpty() || frameSize.isEmpty())
        return std::nullopt;
    HeadMeasure m;
    m.crown = FramePointOfPicture(imageSize, frameSize, slot, OwnPixel(imageSize, slot.Crown));
    m.chin = FramePointOfPicture(imageSize, frameSize, slot, OwnPixel(imageSize, slot.Chin));
    const double mmPerUnit = RuleMmPerUnit(rule, frameSize.height());
    // Only the vertical distance counts, so a tilted head measures shorter than the line between
    // its marks. A chin above the crown gives a negative height, which FitHeadToRule refuses.
    m.headMm = (m.chin.y() - m.crown.y()) * mmPerUnit;
    m.topMarginMm = m.crown.y() * mmPerUnit;
    return m;
}

void PaintHeadGuides(QPainter &painter, const QRectF &frame, const HeadGuides &guides,
                     const std::optional<HeadMeasure> &marks)
{
    painter.save();
    // Intersecting keeps any clip the painter already had, and stops the arms of a cross near the
    // edge from leaving the frame.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const auto band = [&](const GuideBand &b, const QColor &colour) {
        if (!b.shown)
            return;
        QColor tint = colour;
        tint.setAlpha(48);
        const QRectF r(frame.left(), frame.top() + b.top, frame.width(), b.bottom - b.top);
        painter.fillRect(r, tint);
        QPen pen(colour);
        pen.setCosmetic(true); // one device pixel at any scale: thin on every screen
        pen.setWidth(1);
        painter.setPen(pen);
        painter.drawLine(QLineF(r.topLeft(), r.topRight()));
        painter.drawLine(QLineF(r.bottomLeft(), r.bottomRight()));
    };
    band(guides.crown, HeadGuideColours::crown());
    band(guides.chin, HeadGuideColours::chin());
    band(guides.eyes, HeadGuideColours::eyes());
    if (marks) {
        QPen pen(HeadGuideColours::marks());
        pen.setCosmetic(true);
        pen.setWidth(2);
        painter.setPen(pen);
        for (const QPointF p : {marks->crown, marks->chin}) {
            const QPointF at = frame.topLeft() + p;
            // The arm is a thirtieth of the frame's width but at least 3 units, so that the cross
            // stays visible in a small frame.
            const double arm = std::max(3.0, frame.width() / 30);
            painter.drawLine(QLineF(at - QPointF(arm, 0), at + QPointF(arm, 0)));
            painter.drawLine(QLineF(at - QPointF(0, arm), at + QPointF(0, arm)));
        }
    }
    painter.restore();
}

QString HeadStatusText(const IdPhotoRule &rule, const HeadMeasure &measure)
{
    QString text = QCoreApplication::translate("milfolio::HeadGuides", "頭の高さ %1 mm（規定 %2–%3 mm）")
                       .arg(Mm(measure.headMm), BandMm(rule.head.low), BandMm(rule.head.high));
    if (rule.topMargin.isSet())
        text += QCoreApplication::translate("milfolio::HeadGuides", "、上の余白 %1 mm（規定 %2–%3 mm）")
                    .arg(Mm(measure.topMarginMm), BandMm(rule.topMargin.low), BandMm(rule.topMargin.high));
    return text;
}

bool FitHeadToRule(QSize imageSize, QSizeF frameSize, const IdPhotoRule &rule, SlotProperties &slot)
{
    if (!rule.hasHeadRule())
        return false;
    const std::optional<HeadMeasure> now = MeasureHead(imageSize, frameSize, slot, rule);
    // This also keeps the division below away from zero.
    if (!now || now->headMm <= 1e-6)
        return false;
    // The head's height in the frame grows with the zoom, in proportion.
    const double zoom = slot.Zoom * rule.head.middle() / now->headMm;
    SlotProperties fitted = slot;
    // A tiny head can ask for a huge zoom. Capping it just above the limit first keeps the rounded
    // value within an `int`.
    fitted.Zoom = ClampedZoom(static_cast<int>(std::lround(std::min(zoom, double(kZoomMax) + 1))));
    const double perMm = frameSize.height() / rule.size.heightMm;
    // The zoom was rounded and perhaps limited, so the head's real height is worked out again
    // before it is placed.
    const double head = now->headMm * fitted.Zoom / slot.Zoom * perMm; // frame units at the new zoom
    double crownY = (frameSize.height() - head) / 2;
    if (rule.topMargin.isSet())
        crownY = rule.topMargin.middle() * perMm;
    else if (rule.eyes.isSet())
        crownY = frameSize.height() - rule.eyes.middle() * perMm - head / 2;
    // The head's middle, halfway between the marks, placed: the rest follows at this zoom.
    const QPointF middle = (OwnPixel(imageSize, slot.Crown) + OwnPixel(imageSize, slot.Chin)) / 2;
    const QPoint crop = PlacedCrop(imageSize, frameSize, fitted, middle, QPointF(frameSize.width() / 2, crownY + head / 2));
    fitted.CropX = crop.x();
    fitted.CropY = crop.y();
    // The caller's slot is written only here, so the early returns leave it as it was.
    slot = fitted;
    return true;
}

} // namespace milfolio
