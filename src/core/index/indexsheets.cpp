#include "index/indexsheets.h"

#include "files/systempath.h"
#include "geometry/pagefont.h"
#include "index/indexgrid.h"
#include "geometry/rounding.h"
#include "metadata/metadatatext.h"
#include "page/pagemodel.h"
#include "page/printarrangement.h"
#include "pictures/pathnames.h"
#include "slots/picturecrop.h"
#include "slots/slottitles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace milfolio {

int SheetCount(int count, int perSheet)
{
    if (count <= 0 || perSheet <= 0)
        return 0;
    return (count + perSheet - 1) / perSheet;
}

QString IndexTitle(const QString &path, IndexTitles mode)
{
    const QString name = FileNamePart(path);
    switch (mode) {
    case IndexTitles::Name: return name;
    case IndexTitles::Stem: return TitleWithoutExtension(name, name);
    case IndexTitles::None:
    case IndexTitles::Template: break;
    }
    return QString();
}

QString ExpandFields(const QString &text, const std::vector<std::pair<QString, QString>> &fields)
{
    QString out;
    bool dropSpaces = false; // after an empty value at the start: its following spaces go
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        for (const auto &[key, value] : fields) {
            if (QStringView(text).mid(i, key.size()) != key)
                continue;
            i += key.size();
            replaced = true;
            if (!value.isEmpty()) {
                out += value;
                dropSpaces = false;
            } else {
                while (!out.isEmpty() && out.back().isSpace())
                    out.chop(1);
                // An empty value with nothing before it takes the spaces after it instead.
                dropSpaces = out.isEmpty();
            }
            break;
        }
        if (replaced)
            continue;
        const QChar c = text.at(i++);
        if (dropSpaces && c.isSpace())
            continue;
        dropSpaces = false;
        out += c;
    }
    return out;
}

QStringList CaptionPlaceholders()
{
    return {QStringLiteral("{name}"),     QStringLiteral("{stem}"),     QStringLiteral("{date}"),
            QStringLiteral("{time}"),     QStringLiteral("{camera}"),   QStringLiteral("{lens}"),
            QStringLiteral("{exposure}"), QStringLiteral("{aperture}"), QStringLiteral("{iso}"),
            QStringLiteral("{focal}"),    QStringLiteral("{size}")};
}

QString ExpandCaption(const QString &pattern, const QString &path, const PictureMetadata &metadata, QSize size)
{
    const QString name = FileNamePart(path);
    const QString pixels = size.isValid() && !size.isEmpty()
                               ? QStringLiteral("%1%2%3").arg(size.width()).arg(QChar(0x00d7)).arg(size.height())
                               : QString();
    return ExpandFields(pattern, {
                                     {QStringLiteral("{name}"), name},
                                     {QStringLiteral("{stem}"), TitleWithoutExtension(name, name)},
                                     {QStringLiteral("{date}"), TakenDateText(metadata)},
                                     {QStringLiteral("{time}"), TakenTimeText(metadata)},
                                     {QStringLiteral("{camera}"), metadata.camera},
                                     {QStringLiteral("{lens}"), metadata.lens},
                                     {QStringLiteral("{exposure}"), ExposureText(metadata)},
                                     {QStringLiteral("{aperture}"), ApertureText(metadata)},
                                     {QStringLiteral("{iso}"), IsoText(metadata)},
                                     {QStringLiteral("{focal}"), FocalText(metadata)},
                                     {QStringLiteral("{size}"), pixels},
                                 });
}

QString ExpandHeader(const QString &header, const QString &firstPicture, int page, int pages, const QDate &today,
                     const QString &dates)
{
    const QString folder = ShownPath(QFileInfo(firstPicture).absoluteDir().dirName());
    return ExpandFields(header, {
                                    {QStringLiteral("{folder}"), folder},
                                    {QStringLiteral("{pages}"), QString::number(pages)},
                                    {QStringLiteral("{page}"), QString::number(page)},
                                    {QStringLiteral("{dates}"), dates},
                                    {QStringLiteral("{date}"), today.toString(QStringLiteral("yyyy-MM-dd"))},
                                });
}

namespace {

// The packing of the prints for the first pictures of `aspects`, at most a sheet's worth.
PrintPacking SheetPacking(const IndexOptions &options, const std::vector<float> &aspects)
{
    std::vector<FrameOrientation> photos;
    const size_t most = static_cast<size_t>(std::min(options.perSheet, kSlotCount));
    for (size_t k = 0; k < std::min(aspects.size(), most); ++k)
        photos.push_back(OrientationOfAspect(aspects[k] > 0 ? aspects[k] : DefaultAspect));
    return options.packingFor(photos);
}

} // namespace

int SheetTakes(const IndexOptions &options, const std::vector<float> &aspects)
{
    const int most = std::min({options.perSheet, kSlotCount, static_cast<int>(aspects.size())});
    if (!options.prints)
        return most;
    return std::min(most, SheetPacking(options, aspects).count);
}

QString IndexPrintsProblem(const IndexOptions &options)
{
    if (!options.prints)
        return QString();
    if (options.borderless) {
        if (options.bleedMm < 0 || options.bleedMm > kMaxBleedMm)
            return QCoreApplication::translate("milfolio::IndexOptions", "はみ出しは 0 から %1 mm までです").arg(kMaxBleedMm);
        return options.packing().fits > 0 ? QString() : BorderlessProblem(options.paper);
    }
    return PrintPackingProblemOnPaper(*options.prints, options.orientation, options.gapMm, options.cutMarks,
                                      options.paper);
}

int BuildSheetPage(PageModel &model, const QStringList &pictures, const std::vector<float> &aspects,
                    const IndexOptions &options, const SheetStyle &style, const QString &header,
                    const QStringList &titles)
{
    model.eraseAllPictures();
    model.eraseAllComments();

    // A4 sheets of 6 or 24 take the page's own preset arrangement; other papers and counts
    // a grid of their own, the A4 arrangement made smaller to fit the paper.
    const bool ownGrid = !options.prints && (!options.paper.isA4() || (options.perSheet != 6 && options.perSheet != 24));
    const IndexGrid grid = IndexGridOn(options.paper, options.perSheet);

    // ---- The view options of every sheet. ----
    ViewOptions o;
    o.arrangeSix = options.perSheet == 6 && !ownGrid;
    o.arrangeTwentyFour = !o.arrangeSix && !ownGrid;
    o.showEmptyFrames = false;  // the last sheet simply has fewer pictures
    o.grid = false;
    o.grid1mm = false;
    o.followAspect = true;
    o.showTitles = options.titles != IndexTitles::None;
    o.borders = options.border;
    o.fitPortraits = true;    // portrait pictures stay inside their cell instead of running into the next row
    o.sheetTitles = true; // a title takes its column, and a second line where one does not hold it
    o.upright = style.upright;
    o.paper = options.paper;
    model.Options = o;
    // ---- end of the sheets' view options ----

    model.Font = style.font;
    model.FontsizeAtFontset = style.fontsizeAtFontset;
    // Titles and the header keep their size relative to the cells: on a smaller paper the font
    // is smaller by as much as the arrangement.
    if (ownGrid && grid.scale < 1)
        model.FontsizeAtFontset = qMax(1, static_cast<int>(std::lround(style.fontsizeAtFontset * grid.scale)));
    model.WidthAtFontset = style.widthAtFontset > 0 ? style.widthAtFontset : model.pageWidth();
    // The font keeps its size relative to the page, as when a layout is opened on it.
    const auto sizeFont = [&model] {
        model.Font.size = static_cast<int>(static_cast<long long>(model.pageWidth()) * model.FontsizeAtFontset
                                           / model.WidthAtFontset);
    };
    sizeFont();
    // One step smaller, as far as a font can go; false when it cannot.
    const auto smallerFont = [&] {
        if (model.FontsizeAtFontset <= 1)
            return false;
        --model.FontsizeAtFontset;
        sizeFont();
        if (model.Font.size < 1) {
            ++model.FontsizeAtFontset;
            sizeFont();
            return false;
        }
        return true;
    };
    model.LineSpacingMm = style.lineSpacingMm;

    // The header's lines are the comment's lines, however the text breaks them.
    QString text = header;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    text = lines.join(QLatin1String("\r\n"));
    // A header wider than the paper less its margins would be cut off on both sides: the
    // sheet's font (the page has only one, so titles too) is made smaller until it fits, as
    // the user would do by hand; a layout file of the sheet keeps that font.
    const int room = static_cast<int>(model.pageWidth() * grid.scaled(210 - 2 * kIndexHeaderMarginMm) / 210);
    const auto widest = [&] {
        int w = 0;
        for (const QString &line : lines)
            w = qMax(w, TextExtent(model.pageQFont(), line).width());
        return w;
    };
    while (widest() > room && smallerFont()) {
    }

    int n = static_cast<int>(qMin<qsizetype>(pictures.size(), qMin(options.perSheet, kSlotCount)));
    PrintPacking packing;
    if (options.prints) {
        std::vector<float> shown;
        for (int i = 0; i < n; ++i)
            shown.push_back(i < static_cast<int>(aspects.size()) ? aspects[static_cast<size_t>(i)] : DefaultAspect);
        packing = SheetPacking(options, shown);
        n = qMin(n, packing.count);
    }
    for (int i = 0; i < n; ++i) {
        SlotProperties &slot = model.Slots[i];
        slot.FileName = pictures.at(i);
        if (i < titles.size())
            slot.Title = titles.at(i);
        else if (options.titles == IndexTitles::Stem)
            slot.Title = IndexTitle(pictures.at(i), IndexTitles::Stem);
        else
            slot.Title = IndexTitle(pictures.at(i), IndexTitles::Name);
        slot.Aspect = i < static_cast<int>(aspects.size()) && aspects[static_cast<size_t>(i)] > 0
                          ? aspects[static_cast<size_t>(i)]
                          : DefaultAspect;
    }
    if (options.prints) {
        // Exact sizes: the frames keep their size and the pictures are cropped to cover them.
        PlacePrintFrames(model, packing, options.cutMarks);
        model.Options.upright = style.upright;
        model.redraw();
        return n;
    }
    for (SlotFrame &f : model.Frames)
        f.Fill = false;
    if (ownGrid) {
        // Each picture as wide as its cell, or as high as the cell leaves above its title when
        // it is taller, centred across; the last sheet's empty cells are hidden like all others.
        const double ppm = model.pixelsPerMm();
        const int titleHeight = o.showTitles ? TextExtent(model.pageQFont(), QStringLiteral("A")).height() : 0;
        for (int i = 0; i < kSlotCount; ++i) {
            const QRectF cell = grid.cellMm(qMin(i, qMax(0, options.perSheet - 1)));
            const int left = static_cast<int>(std::lround(cell.left() * ppm));
            const int top = static_cast<int>(std::lround(cell.top() * ppm));
            const int width = qMax(1, static_cast<int>(std::lround(cell.width() * ppm)));
            const int room = qMax(1, qMin(static_cast<int>(std::lround(cell.height() * ppm)),
                                          static_cast<int>(std::lround(grid.rowPitchMm() * ppm)) - titleHeight));
            const float aspect = i < n ? ShownAspect(model.Slots[i]) : DefaultAspect;
            int w = width, h = RoundExtended(static_cast<Extended>(width) * aspect);
            if (h > room && aspect > 0) {
                h = room;
                w = qMax(1, RoundExtended(static_cast<Extended>(room) / aspect));
            }
            model.setFrameGeometry(i, left + (width - w) / 2, top, w, h);
        }
    }
    if (!header.isEmpty()) {
        Comment &c = model.Comments[0];
        c.Anchor = AnchorTop | AnchorPaperCentre;
        c.Left = model.pageWidth() / 2;
        c.Top = RoundExtended(static_cast<Extended>(model.pageHeight()) * (grid.originMm.y() + grid.scaled(kIndexHeaderTopMm)) / 297);
        c.Width = 0;
        c.Height = 0;
        c.Text = text;
    }
    model.redraw();
    if (!header.isEmpty() && lines.size() > 1 && n > 0) {
        // The lines step down by the line spacing from the header's top; more of them than
        // the room above the pictures holds would run under them. The spacing is made smaller
        // (never below a line's height), then the font, until the last line ends above the
        // highest frame.
        int firstFrame = model.pageHeight();
        for (int i = 0; i < n; ++i)
            firstFrame = qMin(firstFrame, model.Frames[i].Top);
        const int top = model.Comments[0].Top;
        const int perMm = model.pageHeight() / 297;
        const auto lineHeight = [&] { return TextExtent(model.pageQFont(), QStringLiteral("Ag")).height(); };
        const auto bottom = [&] {
            return top + static_cast<qint64>(lines.size() - 1) * perMm * model.LineSpacingMm + lineHeight();
        };
        bool changed = false;
        while (bottom() > firstFrame) {
            if (model.LineSpacingMm > 1 && (model.LineSpacingMm - 1) * perMm >= lineHeight())
                --model.LineSpacingMm;
            else if (!smallerFont())
                break;
            changed = true;
        }
        if (changed)
            model.redraw();
    }
    return n;
}

void MakeFreePlacement(PageModel &model)
{
    model.Options.arrangeSix = false;
    model.Options.arrangeTwentyFour = false;
}

} // namespace milfolio
