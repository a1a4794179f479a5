// Just over 500 lines: the page model's operations (loading pictures, the redraw with its
// arrangements and portrait fitting, snapping and scaling frames and comments) all keep the
// one model's slots, frames and comments consistent; the drawing and the slot swap already
// live in files of their own.
#include "page/pagemodel.h"

#include "geometry/grid.h"
#include "geometry/rounding.h"
#include "page/pagerenderer.h"
#include "page/portraitfit.h"
#include "pictures/decodesize.h"
#include "pictures/paralleldecoder.h"
#include "pictures/pathnames.h"
#include "slots/framegeometry.h"
#include "slots/picturecrop.h"
#include "slots/slottitles.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace milfolio {

namespace {

// What an index sheet's title keeps free: 1 mm on either side in its column, so that the
// titles of neighbouring columns never run together, and 1 mm above the next row under a
// second line (one line fits the 5 mm between the rows as it always has).
constexpr int kSheetTitleGapMm = 1;

// The width of an index sheet's title room in a preset arrangement of `columns` columns on a
// page `pageWidth` pixels wide at `ppm` pixels per mm: the column pitch less the gaps.
int SheetTitleWidth(int columns, int pageWidth, int ppm)
{
    return RoundExtended(180.0L / columns * (1.0L / 210) * pageWidth) - 2 * kSheetTitleGapMm * ppm;
}

} // namespace

PageModel::PageModel(int pixelsPerMm, const PictureLoader &loader, QObject *parent)
    : QObject(parent)
    , m_ppm(qMax(2, pixelsPerMm))
    , m_loader(loader)
{
    FontsizeAtFontset = Font.size;
    WidthAtFontset = pageWidth();
}

void PageModel::setPixelsPerMm(int ppm)
{
    m_ppm = qMax(2, ppm);
}

void PageModel::bringToFront(int i)
{
    auto it = std::find(m_stack.begin(), m_stack.end(), i);
    if (it == m_stack.end())
        return;
    m_stack.erase(it);
    m_stack.push_back(i);
}

std::vector<int> PageModel::shownStackingOrder() const
{
    std::vector<int> order;
    order.reserve(m_stack.size());
    std::copy_if(m_stack.begin(), m_stack.end(), std::back_inserter(order), [this](int i) { return !showsPicture(i); });
    std::copy_if(m_stack.begin(), m_stack.end(), std::back_inserter(order), [this](int i) { return showsPicture(i); });
    return order;
}

bool PageModel::setStackingOrder(const std::vector<int> &order)
{
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(kSlotCount);
    std::iota(all.begin(), all.end(), 0);
    if (sorted != all)
        return false;
    m_stack = order;
    return true;
}

int PageModel::firstEmptySlot() const
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (Slots[i].FileName.isEmpty())
            return i;
    }
    return -1;
}

int PageModel::screenDecodeSide() const
{
    // Sharp on a scaled screen: as many picture pixels as the frame has device pixels.
    return DevicePixels(ScreenDecodeSide(Frames, pageWidth()), m_ratio);
}

void PageModel::setDeviceRatio(qreal ratio)
{
    m_ratio = ratio > 0 ? ratio : 1;
}

LoadOutcome PageModel::loadPictureIntoSlot(const QString &path, int index)
{
    if ((index < 0 || index >= kSlotCount) && firstEmptySlot() < 0)
        return LoadOutcome{LoadOutcome::NoFreeSlot, -1, {}};
    return takePicture(path, index, m_loader.load(path, screenDecodeSide(), Options.upright));
}

LoadOutcome PageModel::takePicture(const QString &path, int index, LoadedPicture &&loaded)
{
    LoadOutcome outcome;
    if (index < 0 || index >= kSlotCount) {
        index = firstEmptySlot();
        if (index < 0) {
            outcome.status = LoadOutcome::NoFreeSlot;
            return outcome;
        }
    }
    if (!loaded.ok()) {
        outcome.status = LoadOutcome::Failed;
        outcome.error = loaded.error;
        return outcome;
    }
    Pictures[index] = std::move(loaded.picture);
    Slots[index].FileName = path;
    Slots[index].Title = FileNamePart(path);
    const QSize full = Pictures[index].fullSize;
    Slots[index].Aspect = static_cast<float>(static_cast<double>(full.height()) / full.width());
    // A new picture starts centred and as the orientation option turns it.
    Slots[index].CropX = kCropCentre;
    Slots[index].CropY = kCropCentre;
    Slots[index].Turns = 0;
    Slots[index].Zoom = kZoomNone;
    Slots[index].Crown = Slots[index].Chin = QPointF(-1, -1);
    Frames[index].Visible = true;
    bringToFront(index);
    outcome.slot = index;
    emit frameChanged(index);
    return outcome;
}

int PageModel::loadPictures(const std::vector<PictureRequest> &requests, const std::function<void(int k)> &before,
                            const std::function<bool(int k, const LoadOutcome &outcome)> &after)
{
    // Requests for "the first empty slot" beyond the slots free now could only end in
    // NoFreeSlot; they are not decoded.
    int free = 0;
    for (const SlotProperties &slot : Slots)
        free += slot.FileName.isEmpty() ? 1 : 0;
    std::vector<DecodeJob> jobs;
    for (const PictureRequest &r : requests) {
        const bool anySlot = r.slot < 0 || r.slot >= kSlotCount;
        if (anySlot && free-- <= 0)
            break;
        jobs.push_back(DecodeJob{r.path, screenDecodeSide()});
    }
    bool goOn = true;
    int answered = DecodeInOrder(m_loader, jobs, Options.upright, before, [&](int k, LoadedPicture &&loaded) {
        const PictureRequest &r = requests[static_cast<size_t>(k)];
        goOn = after(k, takePicture(r.path, r.slot, std::move(loaded)));
        return goOn;
    });
    if (goOn && answered < static_cast<int>(requests.size())) {
        // The first request that found no slot; its outcome ends the loading.
        if (before)
            before(answered);
        after(answered, LoadOutcome{LoadOutcome::NoFreeSlot, -1, {}});
        ++answered;
    }
    return answered;
}

void PageModel::refinePictures()
{
    std::vector<int> refined;
    std::vector<DecodeJob> jobs;
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = Frames[i];
        int w = DevicePixels(f.Width, m_ratio);
        int h = DevicePixels(f.Height, m_ratio);
        // A picture turned a quarter covers the frame with its other sides.
        if (Slots[i].Turns % 2)
            std::swap(w, h);
        if (Slots[i].FileName.isEmpty() || !f.Visible || CoversFrame(Pictures[i], w, h))
            continue;
        refined.push_back(i);
        jobs.push_back(DecodeJob{Slots[i].FileName, CoveringSide(Pictures[i].fullSize, w, h)});
    }
    DecodeInOrder(m_loader, jobs, Options.upright, {}, [&](int k, LoadedPicture &&again) {
        const int i = refined[static_cast<size_t>(k)];
        // A file changed since it was loaded would not be the picture the page shows; it
        // keeps its copy, as a file that went away does.
        if (again.ok() && again.picture.fullSize == Pictures[i].fullSize && again.picture.file == Pictures[i].file) {
            Pictures[i] = std::move(again.picture);
            emit frameChanged(i);
        }
        return true;
    });
}

void PageModel::resetSlotData(int i)
{
    Slots[i] = SlotProperties{};
    Pictures[i] = Picture{};
}

void PageModel::clearSlot(int i)
{
    resetSlotData(i);
    emit frameChanged(i);
}

QFont PageModel::pageQFont() const
{
    return ToQFont(Font);
}

PlacementContext PageModel::placementContext() const
{
    PlacementContext ctx;
    ctx.pageWidth = pageWidth();
    ctx.pageHeight = pageHeight();
    ctx.grid = Options.grid;
    ctx.grid1mm = Options.grid1mm;
    ctx.font = pageQFont();
    ctx.color = ToQColor(Font.color);
    ctx.lineSpacingMm = LineSpacingMm;
    return ctx;
}

void PageModel::applyViewItem(ViewItem item)
{
    switch (item) {
    case ViewItem::ArrangeSix:
        Options.arrangeSix = true;
        Options.arrangeTwentyFour = false;
        Options.showEmptyFrames = true;
        break;
    case ViewItem::ArrangeTwentyFour:
        Options.arrangeSix = false;
        Options.arrangeTwentyFour = true;
        Options.showEmptyFrames = true;
        break;
    case ViewItem::EmptyFrames: Options.showEmptyFrames = !Options.showEmptyFrames; break;
    case ViewItem::Grid: Options.grid = !Options.grid; break;
    case ViewItem::Aspect: Options.followAspect = !Options.followAspect; break;
    case ViewItem::Titles: Options.showTitles = !Options.showTitles; break;
    case ViewItem::Borders: Options.borders = !Options.borders; break;
    case ViewItem::FitPortraits: Options.fitPortraits = !Options.fitPortraits; break;
    case ViewItem::None: break;
    }
}

void PageModel::arrange()
{
    const float columns = Options.arrangeTwentyFour ? 4.0f : 2.0f;
    const float rows = Options.arrangeTwentyFour ? 6.0f : 3.0f;
    const Extended w = pageWidth();
    const Extended h = pageHeight();
    int i = 0;
    for (int j = 0; j < static_cast<int>(rows); ++j) {
        for (int k = 0; k < static_cast<int>(columns); ++k) {
            SlotFrame &f = Frames[i];
            f.Left = RoundExtended((180.0L / columns * k + 18) * (1.0L / 210) * w);
            f.Top = RoundExtended((240.0L / rows * j + 29) * (1.0L / 297) * h);
            f.Width = RoundExtended((180.0L / columns - 5) * (1.0L / 210) * w);
            // The preset's cells are no exact-size prints any more.
            f.PrintWidthMm = f.PrintHeightMm = 0;
            ++i;
        }
    }
}

void PageModel::fitPortraits()
{
    // The arrangement just placed: 24-up wins when both presets are checked, as in arrange().
    const int rows = Options.arrangeTwentyFour ? 6 : 3;
    const int placed = Options.arrangeTwentyFour ? 24 : 6;
    // A title goes under its frame; the frame leaves it room above the next row.
    const int lineHeight = Options.showTitles ? TextExtent(pageQFont(), QStringLiteral("A")).height() : 0;
    const FitGrid grid{Options.grid, Options.grid1mm, pageWidth()};
    for (int i = 0; i < placed; ++i) {
        // An index sheet's title may take a second line, which the frame then leaves room for
        // too, and 1 mm above the next row, so that the title is not read as the next
        // picture's. Each line gets a page pixel more than the page's font measures: a print's
        // font, the same size on a finer grid, may round its line up where the page's rounds
        // it down.
        const int lines = Options.sheetTitles && lineHeight > 0 ? sheetTitleLines(i) : 1;
        const int titleHeight = lines > 1 ? lines * (lineHeight + 1) + kSheetTitleGapMm * m_ppm : lineHeight;
        const int cell = FitCellHeight(rows, pageHeight(), titleHeight);
        const bool visible = Frames[i].Visible;
        const bool fill = Frames[i].Fill;
        Frames[i] = FitFrameToCell(Frames[i], ShownAspect(Slots[i]), cell, grid);
        Frames[i].Visible = visible;
        Frames[i].Fill = fill;
    }
}

int PageModel::sheetTitleLines(int i) const
{
    if (!Options.sheetTitles || !Options.showTitles || Slots[i].FileName.isEmpty())
        return 1;
    const int width = SheetTitleWidth(Options.arrangeTwentyFour ? 4 : 2, pageWidth(), m_ppm);
    QFont font = pageQFont();
    const int lines = static_cast<int>(TitleLines(font, Slots[i].Title, Slots[i].FileName, width, kMaxTitleLines).size());
    // A printer's font breaks lines by its own measure, sixteen times finer or so.
    constexpr int kFiner = 16;
    font.setPixelSize(font.pixelSize() * kFiner);
    const int printed =
        static_cast<int>(TitleLines(font, Slots[i].Title, Slots[i].FileName, width * kFiner, kMaxTitleLines).size());
    return qBound(1, qMax(lines, printed), kMaxTitleLines);
}

void PageModel::placeTitleRooms()
{
    const int columns = Options.arrangeTwentyFour ? 4 : 2;
    const int rows = Options.arrangeTwentyFour ? 6 : 3;
    const int placed = Options.arrangeTwentyFour ? 24 : 6;
    const bool room = Options.sheetTitles && Options.showTitles;
    const int width = SheetTitleWidth(columns, pageWidth(), m_ppm);
    const int pitch = RoundExtended(240.0L / rows * (1.0L / 297) * pageHeight());
    for (int i = 0; i < kSlotCount; ++i) {
        SlotFrame &f = Frames[i];
        f.TitleWidth = room && i < placed ? width : 0;
        f.TitleHeight = room && i < placed ? qMax(0, pitch - f.Height) : 0;
    }
}

void PageModel::snapFrame(int i)
{
    SlotFrame &f = Frames[i];
    const int L = f.Left, T = f.Top, W = f.Width, H = f.Height;
    const bool one = Options.grid1mm;
    f.Left = SnapToGrid(L, pageWidth(), 210, 3, 2, one);
    const int R = SnapToGrid(L + W, pageWidth(), 210, 3, 2, one);
    f.Width = f.Left < R ? R - f.Left : GridStepPx(pageWidth(), 210, one);
    f.Top = SnapToGrid(T, pageHeight(), 297, 4, 3, one);
    const int B = SnapToGrid(T + H, pageHeight(), 297, 4, 3, one);
    f.Height = f.Top < B ? B - f.Top : GridStepPx(pageHeight(), 297, one);
}

void PageModel::snapFramePosition(int i)
{
    SlotFrame &f = Frames[i];
    f.Left = SnapToGrid(f.Left, pageWidth(), 210, 3, 2, Options.grid1mm);
    f.Top = SnapToGrid(f.Top, pageHeight(), 297, 4, 3, Options.grid1mm);
}

void PageModel::applyAspect(int i)
{
    Frames[i].Height = RoundExtended(static_cast<Extended>(Frames[i].Width) * ShownAspect(Slots[i]));
}

void PageModel::scaleFrame(int i, float ratio)
{
    SlotFrame &f = Frames[i];
    const Extended r = ratio;
    f.Left = RoundExtended(f.Left * r);
    f.Top = RoundExtended(f.Top * r);
    f.Width = RoundExtended(f.Width * r);
    f.Height = RoundExtended(f.Height * r);
}

void PageModel::scaleComment(int i, float ratio)
{
    Comment &c = Comments[i];
    const Extended r = ratio;
    if (c.Anchor & AnchorLeft)
        c.Left = RoundExtended(c.Left * r);
    else
        c.Left = RoundExtended((c.Left + c.Width * 0.5L) * r - c.Width * 0.5L);
    if (c.Anchor & AnchorTop)
        c.Top = RoundExtended(c.Top * r);
    else
        c.Top = RoundExtended((static_cast<Extended>(c.Top) + c.Height) * r - c.Height);
}

void PageModel::eraseAllPictures()
{
    for (int i = 0; i < kSlotCount; ++i)
        resetSlotData(i);
}

void PageModel::eraseAllComments()
{
    for (Comment &c : Comments)
        c.Text.clear();
}

void PageModel::setFrameGeometry(int i, int left, int top, int width, int height)
{
    SlotFrame &f = Frames[i];
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    emit frameChanged(i);
}

void PageModel::redraw(ViewItem item)
{
    applyViewItem(item);
    Enables.grid1mm = Options.grid;
    Enables.followAspect = true;

    for (int i = 0; i < kSlotCount; ++i) {
        Frames[i].Visible = (!Slots[i].FileName.isEmpty() || Options.showEmptyFrames) && (!Options.arrangeSix || i < 6);
    }
    if (Options.arrangeSix || Options.arrangeTwentyFour) {
        arrange();
        // A preset always sizes heights by the pictures' aspect.
        Options.followAspect = true;
        Enables.followAspect = false;
    }
    // A filled frame in free placement is an exact size the user chose: the grid moves it, and
    // neither the grid nor the aspect option sizes it.
    const bool preset = Options.arrangeSix || Options.arrangeTwentyFour;
    // A filled print of an exact-size arrangement has its print size, whatever the view options
    // did to the frame while it did not fill (the aspect option sized it by its picture).
    for (int i = 0; i < kSlotCount && !preset; ++i) {
        SlotFrame &f = Frames[i];
        if (f.Fill && f.hasPrintSize()) {
            f.Width = RoundExtended(static_cast<Extended>(f.PrintWidthMm) * m_ppm);
            f.Height = RoundExtended(static_cast<Extended>(f.PrintHeightMm) * m_ppm);
        }
    }
    if (Options.grid) {
        for (int i = 0; i < kSlotCount; ++i) {
            if (Frames[i].Fill && !preset)
                snapFramePosition(i);
            else
                snapFrame(i);
        }
    }
    if (Options.followAspect) {
        for (int i = 0; i < kSlotCount; ++i) {
            if (!Frames[i].Fill || preset)
                applyAspect(i);
        }
    }
    // Upright pictures would run into the next row (or off the paper) at the preset width.
    if ((Options.arrangeSix || Options.arrangeTwentyFour) && Options.fitPortraits)
        fitPortraits();
    if (Options.arrangeSix || Options.arrangeTwentyFour)
        placeTitleRooms();
    // Pictures are decoded small for the frames they were loaded into; a frame that grew
    // gets a larger copy before it is shown.
    refinePictures();

    // At a ratio of 1 the image is exactly the page's pixels, as exported and compared.
    const QSize device(DevicePixels(pageWidth(), m_ratio), DevicePixels(pageHeight(), m_ratio));
    if (m_page.size() != device || m_page.devicePixelRatio() != m_ratio) {
        m_page = QImage(device, QImage::Format_RGB32);
        m_page.setDevicePixelRatio(m_ratio);
    }
    {
        QPainter painter(&m_page);
        PaintPage(painter, *this);
    }
    Enables.extensions = Options.showTitles;
    emit redrawn();
}

QImage PageModel::composite() const
{
    QImage out = m_page.copy();
    QPainter painter(&out);
    for (int i : shownStackingOrder()) {
        const SlotFrame &f = Frames[i];
        if (!f.Visible || f.Width <= 0 || f.Height <= 0)
            continue;
        painter.save();
        painter.translate(f.Left, f.Top);
        painter.setClipRect(QRect(0, 0, f.Width, f.Height));
        PaintFrame(painter, *this, i, QSize(f.Width, f.Height));
        painter.restore();
    }
    return out;
}

int PageModel::reloadPictures(const std::function<void(int n, int total)> &progress)
{
    std::vector<int> loaded;
    std::vector<DecodeJob> jobs;
    for (int i = 0; i < kSlotCount; ++i) {
        if (!Slots[i].FileName.isEmpty()) {
            loaded.push_back(i);
            jobs.push_back(DecodeJob{Slots[i].FileName, screenDecodeSide()});
        }
    }
    const int total = static_cast<int>(loaded.size());
    int failed = 0;
    auto before = [&](int k) {
        if (progress)
            progress(k + 1, total);
    };
    DecodeInOrder(m_loader, jobs, Options.upright, before, [&](int k, LoadedPicture &&again) {
        const int i = loaded[static_cast<size_t>(k)];
        if (!again.ok()) {
            // The file went away or changed since it was loaded; the page keeps showing
            // what it had rather than losing the picture.
            ++failed;
            return true;
        }
        Pictures[i] = std::move(again.picture);
        const QSize full = Pictures[i].fullSize;
        Slots[i].Aspect = static_cast<float>(static_cast<double>(full.height()) / full.width());
        return true;
    });
    return failed;
}

} // namespace milfolio
