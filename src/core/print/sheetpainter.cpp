#include "print/sheetpainter.h"

#include "comments/commentplacement.h"
#include "files/localfile.h"
#include "geometry/pagefont.h"
#include "page/pagemodel.h"
#include "pictures/decodesize.h"
#include "pictures/paralleldecoder.h"
#include "pictures/stampingloader.h"
#include "print/reducedpictures.h"
#include "print/sheettext.h"
#include "printsizes/printpacking.h"
#include "slots/picturecrop.h"
#include "slots/slottitles.h"

#include <QFileInfo>
#include <QHash>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace milfolio {

namespace {

// Past 300 dpi a photograph gains nothing visible on paper, but the decode grows fast.
constexpr int kMaxPictureDpi = 300;

void PaintComments(QPainter &painter, const PageModel &model, const PrintMapping &map)
{
    const PlacementContext ctx = model.placementContext();
    for (const Comment &entry : model.Comments) {
        if (!entry.used())
            continue;
        if (!HasCrLf(entry.Text)) {
            // The last page redraw left the placed position in the record.
            DrawSheetText(painter, map.deviceX(entry.Left), map.deviceY(entry.Top), entry.Text);
            continue;
        }
        const int n = CountTextLines(entry.Text);
        for (int j = 0; j < n; ++j) {
            Comment copy = entry;
            PlaceCommentLine(copy, n, j, ctx);
            DrawSheetText(painter, map.deviceX(copy.Left), map.deviceY(copy.Top), copy.Text);
        }
    }
}

// Reads only files that are there; a missing one is not handed to the loader at all.
class ExistingFilesOnly : public PictureLoader {
public:
    explicit ExistingFilesOnly(const PictureLoader &inner)
        : m_inner(inner)
    {
    }
    LoadedPicture load(const QString &path, int targetSide, bool upright) const override
    {
        if (!LocalPathExists(path))
            return LoadedPicture{{}, QStringLiteral("missing")};
        return m_inner.load(path, targetSide, upright);
    }
    bool threadSafe() const override { return m_inner.threadSafe(); }

private:
    const PictureLoader &m_inner;
};

// The page font scaled so that text keeps its height relative to the sheet.
QFont SheetFont(const PageModel &model, const PrintMapping &map)
{
    const int pagePx = PointsToPixels(model.Font.size);
    const int printerPx = qAbs(map.deviceFontHeight(-pagePx));
    return ToQFont(model.Font, qMax(1, printerPx));
}

// The lines of slot i's title in `font` on the device `map` leads to, its frame and title
// room measured there; none when the slot has no title to print.
QStringList DeviceTitleLines(const PageModel &model, const PrintMapping &map, const QFont &font, int i)
{
    const SlotFrame &f = model.Frames[i];
    if (model.Slots[i].FileName.isEmpty() || !f.Visible)
        return {};
    const int bottom = f.Top + f.Height;
    const QSize room = f.TitleWidth > 0 ? QSize(map.deviceX(f.Left + f.TitleWidth) - map.deviceX(f.Left),
                                                map.deviceY(bottom + f.TitleHeight) - map.deviceY(bottom))
                                        : QSize();
    return SlotTitleLines(font, model.Slots[i].Title, model.Slots[i].FileName,
                          map.deviceX(f.Left + f.Width) - map.deviceX(f.Left), room);
}

} // namespace

QStringList PrintedTitleLines(const PageModel &model, const PrinterMetrics &metrics, int i)
{
    if (!model.Options.showTitles || i < 0 || i >= kSlotCount)
        return {};
    const PrintMapping map(metrics, model.pageWidth(), model.pageHeight());
    return DeviceTitleLines(model, map, SheetFont(model, map), i);
}

QSize PrintPixelSize(QSize rect, int resolution)
{
    if (resolution <= kMaxPictureDpi)
        return rect;
    const double f = static_cast<double>(kMaxPictureDpi) / resolution;
    return QSize(qMax(1, static_cast<int>(std::ceil(rect.width() * f))),
                 qMax(1, static_cast<int>(std::ceil(rect.height() * f))));
}

int PrintTargetSide(int frameWidth, int frameHeight, int pixelsPerMm, int resolution, QSize fullSize)
{
    if (pixelsPerMm <= 0 || fullSize.isEmpty())
        return 0;
    const int dpi = resolution > 0 ? qMin(resolution, kMaxPictureDpi) : kMaxPictureDpi;
    auto dots = [&](int pagePixels) {
        return qMax(1, static_cast<int>(std::ceil(static_cast<double>(pagePixels) / pixelsPerMm / 25.4 * dpi)));
    };
    // A picture stretched against its own shape needs more of its longer side than the
    // frame's longest side would give; both directions must reach the resolution.
    const int side = CoveringSide(fullSize, dots(frameWidth), dots(frameHeight));
    return qMin(side, qMax(fullSize.width(), fullSize.height()));
}

QSize PrintedPictureSize(QSize imageSize, QSize rect, int resolution, const SlotProperties &slot, bool fill)
{
    if (imageSize.isEmpty() || rect.isEmpty())
        return imageSize;
    const bool turned = ((slot.Turns % 4) + 4) % 2 == 1;
    const QSize needed = PrintPixelSize(turned ? rect.transposed() : rect, resolution);
    const QRectF source = CropSource(imageSize, slot.Turns, QSizeF(rect), slot.CropX, slot.CropY, fill, slot.Zoom);
    if (source.isEmpty())
        return imageSize;
    double fx = needed.width() / source.width(), fy = needed.height() / source.height();
    // A covering picture keeps its shape: the direction that needs more pixels decides.
    if (fill)
        fx = fy = qMax(fx, fy);
    if (fx >= 1.0 || fy >= 1.0)
        return imageSize;
    return QSize(qMax(1, static_cast<int>(std::ceil(imageSize.width() * fx))),
                 qMax(1, static_cast<int>(std::ceil(imageSize.height() * fy))));
}

SheetReport PaintSheet(QPainter &painter, const PageModel &model, const PrinterMetrics &metrics,
                       const PictureLoader &loader, ReducedPictures *reductions)
{
    SheetReport report;
    ReducedPictures ownReductions;
    if (!reductions)
        reductions = &ownReductions;
    const PrintMapping map(metrics, model.pageWidth(), model.pageHeight());
    // Only what lies on the paper is printed, whatever sheet the printer holds: a page moved
    // to a larger sheet in the print dialog shows no more than the window's outline does.
    const QRectF paper = model.Options.paper.onPageMm();
    if (model.Options.paper.pageAreaMm() != QRectF(0, 0, kPageWidthMm, kPageHeightMm))
        painter.setClipRect(QRectF(map.devicePoint(paper.topLeft()), map.devicePoint(paper.bottomRight())));

    painter.setFont(SheetFont(model, map));
    painter.setPen(ToQColor(model.Font.color));
    painter.setBackground(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // The sheet is painted as the screen stacks the page: titles and comments lie on the page
    // under every picture, and the pictures (each with its border) cover one another in their
    // stacking order, the lowest first.
    std::vector<int> shown;
    for (int i : model.stackingOrder()) {
        const SlotFrame &f = model.Frames[i];
        if (!model.Slots[i].FileName.isEmpty() && f.Visible)
            shown.push_back(i);
    }
    const auto deviceRect = [&](int i) {
        const SlotFrame &f = model.Frames[i];
        return QRect(QPoint(map.deviceX(f.Left), map.deviceY(f.Top)), QPoint(map.deviceX(f.Left + f.Width) - 1, map.deviceY(f.Top + f.Height) - 1));
    };
    if (model.Options.showTitles) {
        const QFontMetrics fm(painter.font());
        for (int i = 0; i < kSlotCount; ++i) {
            const SlotFrame &f = model.Frames[i];
            const QStringList lines = DeviceTitleLines(model, map, painter.font(), i);
            const int o = map.deviceX(f.Left), u = map.deviceX(f.Left + f.Width);
            for (qsizetype k = 0; k < lines.size(); ++k) {
                const int w = fm.horizontalAdvance(lines[k]);
                DrawSheetText(painter, o + (u - o - w) / 2,
                              map.deviceY(f.Top + f.Height) + static_cast<int>(k) * (fm.ascent() + fm.descent()), lines[k]);
            }
        }
    }
    PaintComments(painter, model, map);
    if (model.Options.cutMarks) {
        // Under the pictures, as on the page; measured in device pixels of the mapped page.
        const double perMm = metrics.resolution / 25.4 * metrics.scale;
        for (int i : shown) {
            const QRect r = deviceRect(i);
            PaintCutMarks(painter, QRectF(r.left(), r.top(), r.width(), r.height()), perMm, 1);
        }
    }

    // One decode per distinct file and size, and one screen copy per file shown at one size:
    // a picture in several frames (copies of a print) is read once and is the same image in
    // each, so that a document holds it once.
    std::vector<DecodeJob> distinct;
    std::vector<int> decodeOf;             // per shown frame: its decode, -1 for none
    std::vector<bool> screenCovers;
    std::vector<QImage> screenImage;       // per shown frame: the screen copy it prints from
    QHash<QPair<QString, int>, int> decodes;
    QHash<QPair<QString, QSize>, QImage> screenCopies;
    for (int i : shown) {
        const SlotFrame &f = model.Frames[i];
        const Picture &shownPicture = model.Pictures[i];
        const QString &path = model.Slots[i].FileName;
        const bool unchanged = shownPicture.file.known() && ReadFileStamp(path) == shownPicture.file;
        const int side = PrintTargetSide(f.Width, f.Height, model.pixelsPerMm(), metrics.resolution, shownPicture.fullSize);
        // The page's own decode prints when it already has the pixels the print needs (a
        // screen copy is made for twice the largest frame, which small frames at 300 dpi do
        // not outgrow); only a larger need reads the file again.
        const bool covers = unchanged && !shownPicture.isNull()
            && (shownPicture.image.size() == shownPicture.fullSize
                || qMax(shownPicture.image.width(), shownPicture.image.height()) >= side);
        screenCovers.push_back(covers);
        QImage &copy = screenCopies[{unchanged ? path : QString::number(i), shownPicture.image.size()}];
        if (copy.isNull())
            copy = shownPicture.image;
        screenImage.push_back(copy);
        // Only the file the page shows is read again (otherwise the screen copy prints).
        int decode = -1;
        if (unchanged && !covers) {
            const auto known = decodes.constFind({path, side});
            if (known != decodes.constEnd()) {
                decode = known.value();
            } else {
                decode = static_cast<int>(distinct.size());
                decodes.insert({path, side}, decode);
                distinct.push_back(DecodeJob{path, side});
            }
        }
        decodeOf.push_back(decode);
    }
    std::vector<int> lastUse(distinct.size(), -1);
    for (size_t k = 0; k < decodeOf.size(); ++k)
        if (decodeOf[k] >= 0)
            lastUse[static_cast<size_t>(decodeOf[k])] = static_cast<int>(k);
    std::vector<LoadedPicture> decoded(distinct.size());

    const auto paintFrame = [&](size_t k) {
        const int i = shown[k];
        QImage image;
        const int decode = decodeOf[k];
        if (screenCovers[k]) {
            image = screenImage[k];
        } else if (decode >= 0 && decoded[static_cast<size_t>(decode)].ok()
                   && decoded[static_cast<size_t>(decode)].picture.file == model.Pictures[i].file
                   && decoded[static_cast<size_t>(decode)].picture.fullSize == model.Pictures[i].fullSize) {
            // Checked again after the decode, in case the file was replaced meanwhile.
            image = decoded[static_cast<size_t>(decode)].picture.image;
        } else {
            // Gone or changed since it was placed: the copy the page shows still prints.
            image = screenImage[k];
            if (!report.fromScreenCopy.contains(model.Slots[i].FileName))
                report.fromScreenCopy.append(model.Slots[i].FileName);
        }
        if (decode >= 0 && lastUse[static_cast<size_t>(decode)] == static_cast<int>(k))
            decoded[static_cast<size_t>(decode)] = LoadedPicture{}; // no frame after this needs it
        const QRect rect = deviceRect(i);
        if (!image.isNull() && rect.isValid()) {
            // The document keeps the picture at its own pixel size; anything beyond what the
            // sheet shows at print resolution would only make the output bigger. Turned and
            // covering pictures alike: what counts is the part the frame shows.
            const SlotProperties &slot = model.Slots[i];
            const bool fill = model.Frames[i].Fill;
            const QSize printed = PrintedPictureSize(image.size(), rect.size(), metrics.resolution, slot, fill);
            if (printed != image.size())
                image = reductions->reduced(image, printed);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            DrawSlotPicture(painter, rect, image, slot, fill);
            painter.restore();
        }
        if (model.Options.borders && rect.isValid()) {
            // One device pixel inside the rectangle, over the picture's outermost pixels, so
            // that a picture above covers it as it covers the picture.
            painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), Qt::black);
            painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), Qt::black);
            painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), Qt::black);
            painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), Qt::black);
        }
    };
    // The pictures decode several at once; the frames are painted in stacking order, each as
    // soon as its decode (decodes finish in order) is ready.
    size_t next = 0;
    const auto paintReady = [&](int done) {
        while (next < shown.size() && decodeOf[next] <= done)
            paintFrame(next++);
    };
    paintReady(-1);
    const StampingLoader stamping(loader);
    const ExistingFilesOnly existing(stamping);
    DecodeInOrder(existing, distinct, model.Options.upright, {}, [&](int u, LoadedPicture &&loaded) {
        decoded[static_cast<size_t>(u)] = std::move(loaded);
        paintReady(u);
        return true;
    });
    paintReady(static_cast<int>(distinct.size()));
    return report;
}

} // namespace milfolio
