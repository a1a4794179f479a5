#include "index/indexplan.h"

#include "files/localfile.h"
#include "index/indexpictures.h"
#include "index/indexsheets.h"
#include "page/pagemodel.h"
#include "pictures/pathnames.h"
#include "pictures/pictureloader.h"
#include "printsizes/printpacking.h"
#include "slots/slot.h"

#include <QImageReader>

#include <algorithm>

namespace milfolio {

namespace {

// A loader that is never asked: the sheet pages built only for their geometry have no
// screen copies to refine.
class NoLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &, int, bool) const override { return LoadedPicture{{}, QStringLiteral("-")}; }
};

// `options` as a plan uses them: exact-size prints take as many to a sheet as their packing
// holds (under Auto up to the page's slots, their photos deciding), without titles or header;
// the grid 1 to kSlotCount.
IndexOptions PlannedOptions(const IndexOptions &options)
{
    IndexOptions o = options;
    if (o.prints) {
        // Prints turned like their pictures may mix on a sheet and hold more than all one way.
        o.perSheet = o.orientation == PrintOrientation::Auto ? kMaxPrintsPerPage : qMax(1, o.packing().count);
        o.titles = IndexTitles::None;
        o.header.clear();
    } else if (o.perSheet < 1 || o.perSheet > kSlotCount) {
        o.perSheet = 24;
    }
    return o;
}

} // namespace

float FrameAspectOf(QSize size)
{
    return size.isEmpty() ? DefaultAspect : static_cast<float>(static_cast<double>(size.height()) / size.width());
}

const PictureLoader &NoPictures()
{
    static const NoLoader none;
    return none;
}

// Builds on `page` the sheet of the planned pictures from `from` on (a sheet's worth at most),
// framed by the sizes their headers tell, with `header` at the top; returns those pictures.
QStringList BuildPlannedSheet(PageModel &page, const IndexPlan &plan, int from, const SheetStyle &style,
                              const QString &header)
{
    const QStringList pictures = plan.pictures.mid(from, plan.options.perSheet);
    std::vector<float> aspects;
    for (int k = 0; k < pictures.size(); ++k)
        aspects.push_back(FrameAspectOf(plan.sizes.at(static_cast<size_t>(from + k))));
    return pictures.mid(0, BuildSheetPage(page, pictures, aspects, plan.options, style, header));
}

int IndexPlan::sheetCount() const
{
    if (!options.prints)
        return SheetCount(static_cast<int>(pictures.size()), options.perSheet);
    return static_cast<int>(sheetStarts().size());
}

std::vector<int> IndexPlan::sheetStarts() const
{
    std::vector<int> starts;
    const int count = static_cast<int>(pictures.size());
    if (!options.prints) {
        for (int from = 0; from < count; from += qMax(1, options.perSheet))
            starts.push_back(from);
        return starts;
    }
    for (int from = 0; from < count;) {
        starts.push_back(from);
        std::vector<float> aspects;
        for (int k = from; k < std::min(count, from + options.perSheet); ++k)
            aspects.push_back(FrameAspectOf(sizes.at(static_cast<size_t>(k))));
        from += std::max(1, SheetTakes(options, aspects));
    }
    return starts;
}

IndexPlan PlanIndexOf(const QStringList &pictures, const std::vector<QSize> &sizes,
                      const std::vector<PictureMetadata> &metadata, const IndexOptions &options)
{
    IndexPlan plan;
    plan.options = PlannedOptions(options);
    const bool withMetadata = metadata.size() == static_cast<size_t>(pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QSize size = static_cast<size_t>(i) < sizes.size() ? sizes[static_cast<size_t>(i)] : QSize();
        // Copies of a print follow one another; filling makes a whole sheet of each.
        const int copies = plan.options.prints && plan.options.copiesFill
                               ? qMax(1, SheetTakes(plan.options, std::vector<float>(static_cast<size_t>(plan.options.perSheet), FrameAspectOf(size))))
                           : plan.options.prints                        ? qMax(1, plan.options.copies)
                                                                        : 1;
        for (int k = 0; k < copies; ++k) {
            plan.pictures << pictures.at(i);
            plan.sizes.push_back(size);
            if (withMetadata)
                plan.metadata.push_back(metadata[static_cast<size_t>(i)]);
        }
    }
    return plan;
}

IndexPlan PlanIndex(const QStringList &inputs, bool recursive, const IndexOptions &options, bool upright)
{
    const IndexOptions planned = PlannedOptions(options);
    QStringList unreadable;
    QStringList pictures = CollectPictures(inputs, recursive, &unreadable);
    QStringList named;
    for (const QString &input : inputs) {
        if (StatLocalFile(input).kind == LocalFileStatus::Kind::File)
            named << input;
    }
    const bool needsMetadata = planned.order == IndexOrder::Date || planned.titles == IndexTitles::Template
                               || planned.header.contains(QLatin1String("{dates}"));
    std::vector<PictureMetadata> metadata;
    if (needsMetadata)
        metadata = ReadAllMetadata(pictures);
    else
        metadata.resize(static_cast<size_t>(pictures.size()));
    SortPictures(pictures, metadata, planned.order);
    const QList<QByteArray> platformFormats = QImageReader::supportedImageFormats();
    QStringList readable;
    std::vector<QSize> sizes;
    std::vector<PictureMetadata> readableMetadata;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const QString &path = pictures.at(i);
        const QSize size = ProbePictureSize(path, upright);
        // A kind the platform readers know but whose header they reject is no picture; kinds
        // only the program's own loaders read are left to the decode.
        if (!size.isValid() && platformFormats.contains(ExtensionOf(path).toLower().toLatin1())) {
            unreadable << path;
            continue;
        }
        readable << path;
        sizes.push_back(size);
        if (needsMetadata)
            readableMetadata.push_back(metadata[static_cast<size_t>(i)]);
    }
    IndexPlan plan = PlanIndexOf(readable, sizes, readableMetadata, options);
    plan.unreadable = unreadable;
    plan.named = named;
    return plan;
}

} // namespace milfolio
