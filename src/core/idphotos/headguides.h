#pragma once

#include "printsizes/idphotorule.h"
#include "slots/slot.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace milfolio {

// A band across the frame, in frame units from its top edge; empty when the rule sets none.
struct GuideBand {
    double top = 0;
    double bottom = 0;
    bool shown = false;
};

// The bands an ID photo rule draws over a frame: where the crown must lie, where the chin must
// lie, and where the eyes must lie.
struct HeadGuides {
    GuideBand crown;
    GuideBand chin;
    GuideBand eyes;
};

// What the head marks of a filled frame give at its zoom and crop, mm of the print.
struct HeadMeasure {
    double headMm = 0;      // crown to chin
    double topMarginMm = 0; // the print's top edge to the crown
    QPointF crown;          // frame units
    QPointF chin;
};

// The guides' colours, one per band, and the marks'.
struct HeadGuideColours {
    static QColor crown() { return QColor(0, 110, 255); }
    static QColor chin() { return QColor(255, 120, 0); }
    static QColor eyes() { return QColor(0, 170, 60); }
    static QColor marks() { return QColor(230, 0, 120); }
};

// Millimetres of the print per frame unit for `rule` in a frame `frameHeight` units high.
double RuleMmPerUnit(const IdPhotoRule &rule, double frameHeight);

// The guides of `rule` for a frame of `frameSize` (frame units): the crown band is the rule's top
// margin; the chin band is the head band below the crown where `crownY` (frame units) is known,
// else below the crown band; the eye band is measured from the bottom edge. Bands the rule does
// not set are not shown.
HeadGuides HeadGuidesFor(const IdPhotoRule &rule, QSizeF frameSize, std::optional<double> crownY = std::nullopt);

// Where slot `slot`'s head marks lie in its filled frame of `frameSize` (frame units), showing a
// picture of `imageSize` pixels, and the head height and top margin they make under `rule`; none
// without both marks.
std::optional<HeadMeasure> MeasureHead(QSize imageSize, QSizeF frameSize, const SlotProperties &slot,
                                       const IdPhotoRule &rule);

// Draws the guides and marks over the frame at `frame` (painter units): thin coloured lines at
// each band's edges with a light tint between, and a small cross on each mark. For the window
// only: nothing printed or exported draws them.
void PaintHeadGuides(QPainter &painter, const QRectF &frame, const HeadGuides &guides,
                     const std::optional<HeadMeasure> &marks);

// The status line's words for what the marks give: "頭の高さ 33.5 mm（規定 32–36 mm）", with the
// top margin where the rule has one.
QString HeadStatusText(const IdPhotoRule &rule, const HeadMeasure &measure);

// Zooms and moves slot `slot`'s picture in its filled frame of `frameSize` so that its marked
// head is the middle of `rule`'s head band, its crown in the middle of the top margin band (or
// its eyes, taken halfway between crown and chin, in the middle of the eye band; or the head
// centred top to bottom when the rule sets neither), and centred across, as far as the zoom
// limits and the picture's edges allow. False, and nothing changed, without marks, head rule or
// a head of some height.
bool FitHeadToRule(QSize imageSize, QSizeF frameSize, const IdPhotoRule &rule, SlotProperties &slot);

} // namespace milfolio
