#include "printsizes/mixedpacking.h"

#include "printsizes/printpacking.h"

#include <algorithm>
#include <numeric>

namespace milfolio {

namespace {

constexpr double kSlack = 1e-9;

enum class Lie { AsGiven, Across, Down };

// A print's sides as the pass first lays it.
QSizeF FirstLie(const MixedPrint &print, Lie lie)
{
    const QSizeF s = print.sizeMm;
    if (!print.mayTurn || lie == Lie::AsGiven)
        return s;
    const double shorter = std::min(s.width(), s.height()), longer = std::max(s.width(), s.height());
    return lie == Lie::Across ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

struct Shelf {
    double top = 0;    // from the room's top
    double height = 0; // its first print's
    double used = 0;   // width taken, from the room's left
};

// One pass of the shelf packing in a room `roomW` x `roomH` (mm, where prints may lie), prints
// `step` apart; frames relative to the room's corner.
MixedPacking ShelfPass(const std::vector<MixedPrint> &prints, Lie lie, double roomW, double roomH, double step,
                       double &extentW, double &extentH)
{
    MixedPacking p;
    p.frames.assign(prints.size(), QRectF());
    p.turned.assign(prints.size(), false);
    std::vector<QSizeF> first;
    for (const MixedPrint &print : prints)
        first.push_back(FirstLie(print, lie));
    std::vector<size_t> order(prints.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, so that each shelf's first print sets a height the later ones stay under.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return first[a].height() > first[b].height()
            || (first[a].height() == first[b].height() && first[a].width() > first[b].width());
    });
    std::vector<Shelf> shelves;
    for (const size_t k : order) {
        if (first[k].isEmpty())
            continue; // no print to place
        const QSizeF ways[2] = {first[k], first[k].transposed()};
        const int wayCount = prints[k].mayTurn && first[k].width() != first[k].height() ? 2 : 1;
        const auto place = [&](Shelf &shelf, const QSizeF &size) {
            const double left = shelf.used > 0 ? shelf.used + step : 0;
            p.frames[k] = QRectF(left, shelf.top, size.width(), size.height());
            shelf.used = left + size.width();
            ++p.placed;
        };
        bool done = false;
        for (Shelf &shelf : shelves) {
            for (int w = 0; w < wayCount && !done; ++w) {
                const double left = shelf.used > 0 ? shelf.used + step : 0;
                if (ways[w].height() <= shelf.height + kSlack && left + ways[w].width() <= roomW + kSlack) {
                    place(shelf, ways[w]);
                    done = true;
                }
            }
            if (done)
                break;
        }
        for (int w = 0; w < wayCount && !done; ++w) {
            const double top = shelves.empty() ? 0 : shelves.back().top + shelves.back().height + step;
            if (top + ways[w].height() <= roomH + kSlack && ways[w].width() <= roomW + kSlack) {
                shelves.push_back(Shelf{top, ways[w].height(), 0});
                place(shelves.back(), ways[w]);
                done = true;
            }
        }
        if (done)
            p.turned[k] = p.frames[k].width() != prints[k].sizeMm.width();
    }
    extentW = 0;
    for (const Shelf &shelf : shelves)
        extentW = std::max(extentW, shelf.used);
    extentH = shelves.empty() ? 0 : shelves.back().top + shelves.back().height;
    return p;
}

} // namespace

MixedPacking PackMixedPrints(const std::vector<MixedPrint> &prints, double gapMm, bool cutMarks, const PrintArea &area)
{
    const double mark = cutMarks ? kCutMarkLengthMm : 0;
    const QRectF room = area.printsInside(cutMarks);
    const double roomW = room.width(), roomH = room.height();
    const double step = std::max(0.0, gapMm) + 2 * mark;
    MixedPacking best;
    double bestW = 0, bestH = 0;
    bool first = true;
    for (const Lie lie : {Lie::AsGiven, Lie::Across, Lie::Down}) {
        double w = 0, h = 0;
        MixedPacking p = ShelfPass(prints, lie, roomW, roomH, step, w, h);
        if (first || p.placed > best.placed || (p.placed == best.placed && h < bestH - kSlack)) {
            best = std::move(p);
            bestW = w;
            bestH = h;
            first = false;
        }
    }
    // The block centred in the room; the outer marks run into the margin as PackPrints' do.
    const QPointF origin(room.left() + (roomW - bestW) / 2, room.top() + (roomH - bestH) / 2);
    for (QRectF &frame : best.frames) {
        if (!frame.isNull())
            frame.translate(origin);
    }
    return best;
}

} // namespace milfolio
