#include "page/printarrangement.h"

#include "geometry/rounding.h"
#include "page/pagemodel.h"
#include "printsizes/idphotorule.h"
#include "printsizes/mixedpacking.h"
#include "printsizes/paperpacking.h"
#include "slots/picturecrop.h"

#include <vector>

namespace milfolio {

FrameOrientation SlotOrientation(const PageModel &model, int slot)
{
    return OrientationOfAspect(ShownAspect(model.Slots[slot]));
}

std::vector<FrameOrientation> PageOrientations(const PageModel &model)
{
    std::vector<FrameOrientation> photos;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!model.Slots[i].FileName.isEmpty())
            photos.push_back(SlotOrientation(model, i));
    }
    return photos;
}

namespace {

// The page's print options for a page of prints, as an exact-size arrangement sets them.
void SetPrintView(ViewOptions &o, bool cutMarks)
{
    o.arrangeSix = false;
    o.arrangeTwentyFour = false;
    // The grid would move the frames off their even spacing; the user may turn it on again.
    o.grid = false;
    o.showTitles = false;
    o.showEmptyFrames = false;
    o.cutMarks = cutMarks;
}

// Frame `slot` turned a quarter with its picture: the picture turned clockwise, the part of it
// at the frame's centre staying at the centre.
void TurnFrameWithPicture(PageModel &model, int slot, QSizeF turnedSize)
{
    SlotFrame &f = model.Frames[slot];
    SlotProperties &s = model.Slots[slot];
    const QSize image = model.Pictures[slot].image.size();
    const QSizeF before(f.Width, f.Height);
    const QPointF own = f.Fill && !image.isEmpty()
        ? PicturePointOfFrame(image, before, s, QPointF(before.width() / 2, before.height() / 2))
        : QPointF(image.width() / 2.0, image.height() / 2.0);
    s.Turns = (s.Turns + 1) % 4;
    if (!image.isEmpty()) {
        const QPoint crop = PlacedCrop(image, turnedSize, s, own, QPointF(turnedSize.width() / 2, turnedSize.height() / 2));
        s.CropX = crop.x();
        s.CropY = crop.y();
    }
}

} // namespace

void PlacePrintFrames(PageModel &model, const PrintPacking &packing, bool cutMarks)
{
    const int ppm = model.pixelsPerMm();
    // Sizes are whole millimetres, so a frame is a whole number of page pixels and prints at
    // its size exactly; only the corner is rounded to the nearest page pixel.
    for (int i = 0; i < kSlotCount; ++i) {
        SlotFrame &f = model.Frames[i];
        if (i >= packing.count) {
            f.Fill = false;
            f.PrintWidthMm = f.PrintHeightMm = 0;
            continue;
        }
        const QRectF &r = packing.frames[static_cast<size_t>(i)];
        f.PrintWidthMm = r.width();
        f.PrintHeightMm = r.height();
        // A borderless A4 print starts left of and above the page by its bleed: rounded the
        // same way as the positive side (RoundExtended rounds up from a half, -6 to -5).
        const auto place = [ppm](double mm) {
            const Extended px = static_cast<Extended>(mm) * ppm;
            return px < 0 ? -RoundExtended(-px) : RoundExtended(px);
        };
        f.Left = place(r.left());
        f.Top = place(r.top());
        f.Width = RoundExtended(static_cast<Extended>(r.width()) * ppm);
        f.Height = RoundExtended(static_cast<Extended>(r.height()) * ppm);
        f.Fill = true;
        // A borderless print fills the paper whichever way its photo lies: a landscape photo
        // on a portrait sheet is turned a quarter, not cropped to a sliver of its middle.
        const FrameOrientation paper = OrientationOfAspect(r.height() / r.width());
        SlotProperties &slot = model.Slots[i];
        if (packing.borderless && !slot.FileName.isEmpty() && slot.Aspect > 0 && slot.Aspect != 1
            && r.width() != r.height() && SlotOrientation(model, i) != paper)
            slot.Turns = (slot.Turns + 1) % 4;
    }
    SetPrintView(model.Options, cutMarks);
}

int ArrangePrints(PageModel &model, const PrintPacking &packing, bool cutMarks)
{
    std::vector<std::pair<SlotProperties, Picture>> pictures;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!model.Slots[i].FileName.isEmpty())
            pictures.emplace_back(model.Slots[i], model.Pictures[i]);
    }
    model.eraseAllPictures();
    const int kept = std::min<int>(static_cast<int>(pictures.size()), packing.count);
    for (int k = 0; k < kept; ++k) {
        model.Slots[k] = pictures[static_cast<size_t>(k)].first;
        model.Pictures[k] = pictures[static_cast<size_t>(k)].second;
    }
    PlacePrintFrames(model, packing, cutMarks);
    model.redraw();
    return static_cast<int>(pictures.size()) - kept;
}

bool FillWithCopies(PageModel &model, const PrintPacking &packing, bool cutMarks, int source)
{
    if (source < 0 || source >= kSlotCount || model.Slots[source].FileName.isEmpty())
        return false;
    const SlotProperties slot = model.Slots[source];
    const Picture picture = model.Pictures[source];
    model.eraseAllPictures();
    for (int k = 0; k < packing.count; ++k) {
        model.Slots[k] = slot;
        model.Pictures[k] = picture;
    }
    PlacePrintFrames(model, packing, cutMarks);
    model.redraw();
    return true;
}

QSizeF FramePrintSizeMm(const PageModel &model, int slot)
{
    const SlotFrame &f = model.Frames[slot];
    if (f.hasPrintSize())
        return QSizeF(f.PrintWidthMm, f.PrintHeightMm);
    const double ppm = model.pixelsPerMm();
    return QSizeF(f.Width / ppm, f.Height / ppm);
}

void SetFramePrintSize(PageModel &model, int slot, const std::optional<PrintSize> &size)
{
    SlotFrame &f = model.Frames[slot];
    if (!size) {
        f.PrintWidthMm = f.PrintHeightMm = 0;
        f.Rule.clear();
        f.Fill = false;
        return;
    }
    const bool rule = IdPhotoRuleNamed(size->keyword).has_value();
    const bool across = !rule && f.Width > f.Height;
    const double shorter = std::min(size->widthMm, size->heightMm), longer = std::max(size->widthMm, size->heightMm);
    f.PrintWidthMm = rule ? size->widthMm : across ? longer : shorter;
    f.PrintHeightMm = rule ? size->heightMm : across ? shorter : longer;
    const int ppm = model.pixelsPerMm();
    f.Width = RoundExtended(static_cast<Extended>(f.PrintWidthMm) * ppm);
    f.Height = RoundExtended(static_cast<Extended>(f.PrintHeightMm) * ppm);
    f.Fill = true;
    f.Rule = rule ? size->keyword : QString();
    // A preset arrangement would place and size the frame anew.
    model.Options.arrangeSix = false;
    model.Options.arrangeTwentyFour = false;
}

FramePackOutcome PackPageFrames(PageModel &model, double gapMm, bool cutMarks, const std::optional<QMarginsF> &printerMarginsMm)
{
    FramePackOutcome outcome;
    std::vector<int> held;
    std::vector<MixedPrint> prints;
    for (int i = 0; i < kSlotCount; ++i) {
        if (model.Slots[i].FileName.isEmpty())
            continue;
        held.push_back(i);
        prints.push_back(MixedPrint{FramePrintSizeMm(model, i), model.Frames[i].Rule.isEmpty()});
    }
    outcome.frames = static_cast<int>(held.size());
    const MixedPacking packing = PackMixedPrints(prints, gapMm, cutMarks, PrintAreaOnPage(model.Options.paper, printerMarginsMm));
    outcome.placed = packing.placed;
    if (outcome.frames == 0 || packing.placed < outcome.frames)
        return outcome;
    const int ppm = model.pixelsPerMm();
    for (size_t k = 0; k < held.size(); ++k) {
        const int i = held[k];
        const QRectF &r = packing.frames[k];
        SlotFrame &f = model.Frames[i];
        const QSizeF pixels(RoundExtended(static_cast<Extended>(r.width()) * ppm),
                            RoundExtended(static_cast<Extended>(r.height()) * ppm));
        if (packing.turned[k])
            TurnFrameWithPicture(model, i, pixels);
        f.PrintWidthMm = r.width();
        f.PrintHeightMm = r.height();
        f.Left = RoundExtended(static_cast<Extended>(r.left()) * ppm);
        f.Top = RoundExtended(static_cast<Extended>(r.top()) * ppm);
        f.Width = static_cast<int>(pixels.width());
        f.Height = static_cast<int>(pixels.height());
        f.Fill = true;
    }
    SetPrintView(model.Options, cutMarks);
    model.redraw();
    return outcome;
}

} // namespace milfolio
