#include "page/printarrangement.h"

#include "geometry/rounding.h"
#include "page/pagemodel.h"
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
        index_property &slot = model.Slots[i];
        if (packing.borderless && !slot.FileName.isEmpty() && slot.Aspect > 0 && slot.Aspect != 1
            && r.width() != r.height() && SlotOrientation(model, i) != paper)
            slot.Turns = (slot.Turns + 1) % 4;
    }
    ViewOptions &o = model.Options;
    o.s__6 = false;
    o.s_24 = false;
    // The grid would move the frames off their even spacing; the user may turn it on again.
    o.grid = false;
    o.titl = false;
    o.kara = false;
    o.cutMarks = cutMarks;
}

int ArrangePrints(PageModel &model, const PrintPacking &packing, bool cutMarks)
{
    std::vector<std::pair<index_property, Picture>> pictures;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!model.Slots[i].FileName.isEmpty())
            pictures.emplace_back(model.Slots[i], model.Pictures[i]);
    }
    model.EraseAllPictures();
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
    const index_property slot = model.Slots[source];
    const Picture picture = model.Pictures[source];
    model.EraseAllPictures();
    for (int k = 0; k < packing.count; ++k) {
        model.Slots[k] = slot;
        model.Pictures[k] = picture;
    }
    PlacePrintFrames(model, packing, cutMarks);
    model.redraw();
    return true;
}

} // namespace milfolio
