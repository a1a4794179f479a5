#include "page/slotswap.h"

namespace milfolio {

LoadOutcome SwapSlotPictures(PageModel &model, int d, int t)
{
    const SlotProperties slotD = model.Slots[d];
    const SlotProperties slotT = model.Slots[t];
    const Picture pictureD = model.Pictures[d];
    const bool visibleD = model.Frames[d].Visible;

    if (!slotT.FileName.isEmpty()) {
        const LoadOutcome first = model.loadPictureIntoSlot(slotT.FileName, d);
        if (first.status != LoadOutcome::Loaded)
            return first; // slot d is untouched by a failed load
    } else {
        model.clearSlot(d);
    }

    if (!slotD.FileName.isEmpty()) {
        const LoadOutcome second = model.loadPictureIntoSlot(slotD.FileName, t);
        if (second.status != LoadOutcome::Loaded) {
            // Slot d already took t's picture; give it its own back, or its picture would be
            // lost and t's shown twice.
            model.Slots[d] = slotD;
            model.Pictures[d] = pictureD;
            const SlotFrame &f = model.Frames[d];
            model.Frames[d].Visible = visibleD;
            model.setFrameGeometry(d, f.Left, f.Top, f.Width, f.Height);
            return second;
        }
    } else {
        model.clearSlot(t);
    }

    // The loads set each title to the file name; edited titles travel with their pictures.
    model.Slots[d].Title = slotT.Title;
    model.Slots[t].Title = slotD.Title;
    // So do their crops and turns; the frames keep whether they crop.
    for (const auto &[to, from] : {std::pair{d, &slotT}, std::pair{t, &slotD}}) {
        if (from->FileName.isEmpty())
            continue;
        model.Slots[to].CropX = from->CropX;
        model.Slots[to].CropY = from->CropY;
        model.Slots[to].Turns = from->Turns;
        model.Slots[to].Zoom = from->Zoom;
        model.Slots[to].Crown = from->Crown;
        model.Slots[to].Chin = from->Chin;
    }
    LoadOutcome done;
    done.slot = t;
    return done;
}

} // namespace milfolio
