#include "index/indexrun.h"

#include "files/localfile.h"
#include "files/systempath.h"
#include "index/indexpictures.h"
#include "index/indexsheets.h"
#include "index/sheetmark.h"
#include "layoutfile/checkedsavefile.h"
#include "layoutfile/fileidentity.h"
#include "layoutfile/inifile.h"
#include "layoutfile/layoutwriter.h"
#include "layoutfile/regularfile.h"
#include "metadata/metadatatext.h"
#include "page/pagemodel.h"
#include "pictures/paralleldecoder.h"
#include "pictures/pathnames.h"
#include "pictures/stampingloader.h"
#include "print/exactpageboxdevice.h"
#include "print/printablearea.h"
#include "print/reducedpictures.h"
#include "print/sheetexport.h"
#include "print/sheetpainter.h"
#include "slots/printresolution.h"

#include <QBuffer>
#include <QFileInfo>
#include <QDir>
#include <QHash>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <memory>
#include <thread>

namespace milfolio {

namespace {

// The reason in a loader's message about `path` ("PATH :\nreason"), on one line: the name is
// said by whoever lists the picture.
QString DecoderReason(const QString &error, const QString &path)
{
    QString reason = error;
    const QString named = path + QStringLiteral(" :\n");
    if (reason.startsWith(named))
        reason.remove(0, named.size());
    return reason.simplified();
}

// Where the decoded pictures of a sheet go: the page as the window shows it (the decode the
// page itself would ask for), or print resolution.
struct DecodeTarget {
    bool screen = true;
    int resolution = 300; // device dpi when printing
};

// Serves the pictures decoded ahead for one sheet; anything else (another size, another
// file) is decoded through the real loader.
class SheetCache : public PictureLoader {
public:
    SheetCache(const PictureLoader &inner, bool exactSide, bool upright)
        : m_inner(inner)
        , m_exact(exactSide)
        , m_upright(upright)
    {
    }
    void put(const QString &path, int side, const LoadedPicture &picture) { m_ready.insert(path, {side, picture}); }

    LoadedPicture load(const QString &path, int targetSide, bool upright) const override
    {
        const auto it = m_ready.constFind(path);
        if (it != m_ready.constEnd() && upright == m_upright) {
            const Picture &p = it->second.picture;
            const bool whole = p.image.size() == p.fullSize;
            const bool fits = m_exact ? it->first == targetSide
                                      : whole || qMax(p.image.width(), p.image.height()) >= targetSide;
            if (fits)
                return it->second;
        }
        return m_inner.load(path, targetSide, upright);
    }
    bool threadSafe() const override { return m_inner.threadSafe(); }

private:
    const PictureLoader &m_inner;
    bool m_exact;
    bool m_upright;
    QHash<QString, std::pair<int, LoadedPicture>> m_ready;
};

// Decoded pictures by file and decode side.
using DecodedPictures = QHash<QPair<QString, int>, LoadedPicture>;

// One sheet's pictures decoding on worker threads while the caller goes on. Each distinct
// picture is decoded once: copies of it (prints of one photo) and those `known` already
// share that one decode, so that they share its pixels too (a PDF holds them once).
class Prefetch {
public:
    Prefetch(const PictureLoader &loader, std::vector<DecodeJob> jobs, bool upright, const DecodedPictures &known)
        : m_jobs(std::move(jobs))
        , m_results(m_jobs.size())
        , m_decodeOf(m_jobs.size(), -1)
    {
        QHash<QPair<QString, int>, int> decoding;
        for (size_t k = 0; k < m_jobs.size(); ++k) {
            const QPair<QString, int> key(m_jobs[k].path, m_jobs[k].targetSide);
            const auto done = known.constFind(key);
            if (done != known.constEnd()) {
                m_results[k] = done.value();
                continue;
            }
            const auto twin = decoding.constFind(key);
            if (twin != decoding.constEnd()) {
                m_decodeOf[k] = twin.value();
                continue;
            }
            m_decodeOf[k] = static_cast<int>(m_distinct.size());
            decoding.insert(key, m_decodeOf[k]);
            m_distinct.push_back(m_jobs[k]);
        }
        m_decoded.resize(m_distinct.size());
        m_thread = std::thread([this, &loader, upright] {
            DecodeInOrder(loader, m_distinct, upright, {}, [this](int k, LoadedPicture &&result) {
                m_decoded[static_cast<size_t>(k)] = std::move(result);
                return !m_stop.load();
            });
        });
    }
    ~Prefetch() { cancel(); }
    Prefetch(const Prefetch &) = delete;
    Prefetch &operator=(const Prefetch &) = delete;

    const std::vector<DecodeJob> &jobs() const { return m_jobs; }
    // Waits for every result.
    std::vector<LoadedPicture> take()
    {
        if (m_thread.joinable())
            m_thread.join();
        for (size_t k = 0; k < m_jobs.size(); ++k) {
            if (m_decodeOf[k] >= 0)
                m_results[k] = m_decoded[static_cast<size_t>(m_decodeOf[k])];
        }
        return std::move(m_results);
    }
    void cancel()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::vector<DecodeJob> m_jobs;
    std::vector<LoadedPicture> m_results;
    std::vector<int> m_decodeOf;         // per job its decode in m_distinct; -1: known already
    std::vector<DecodeJob> m_distinct;   // the decodes made
    std::vector<LoadedPicture> m_decoded;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A loader that is never asked: the sheet pages built only for their geometry have no
// screen copies to refine.
class NoLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &, int, bool) const override { return LoadedPicture{{}, QStringLiteral("-")}; }
};

float AspectOf(QSize size)
{
    return size.isEmpty() ? DefaultAspect : static_cast<float>(static_cast<double>(size.height()) / size.width());
}

// Builds on `page` the sheet of the planned pictures from `from` on (a sheet's worth at most),
// framed by the sizes their headers tell, with `header` at the top; returns those pictures.
QStringList BuildPlannedSheet(PageModel &page, const IndexPlan &plan, int from, const SheetStyle &style,
                              const QString &header)
{
    const QStringList pictures = plan.pictures.mid(from, plan.options.perSheet);
    std::vector<float> aspects;
    for (int k = 0; k < pictures.size(); ++k)
        aspects.push_back(AspectOf(plan.sizes.at(static_cast<size_t>(from + k))));
    return pictures.mid(0, BuildSheetPage(page, pictures, aspects, plan.options, style, header));
}

// Drives the sheets from `first` to `last` (from 0): decodes each sheet's pictures (the next
// sheet's in the background), builds its page and hands it to `sink`.
class SheetRun {
public:
    using Sink = std::function<bool(int sheet, PageModel &page, const PictureLoader &pictures)>;

    SheetRun(const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm, const PictureLoader &loader,
             const QDate &today, DecodeTarget target)
        : m_plan(plan)
        , m_style(style)
        , m_ppm(pixelsPerMm)
        , m_loader(loader)
        , m_today(today)
        , m_target(target)
        , m_plannedSheets(plan.sheetCount())
    {
        for (qsizetype i = 0; i < plan.pictures.size(); ++i)
            m_indexOf.insert(plan.pictures.at(i), static_cast<int>(i));
    }

    // Returns false when cancelled. Sheet `first` begins at its planned first picture; a
    // picture found unreadable only when decoded gives its place to the next one, so that the
    // later pictures move up and only the last sheet is short.
    bool run(int first, int last, const IndexProgress &progress, const Sink &sink, IndexOutcome &outcome)
    {
        const int per = m_plan.options.perSheet;
        const int count = static_cast<int>(m_plan.pictures.size());
        const std::vector<int> starts = m_plan.sheetStarts();
        // The first picture not yet handed to a decode.
        int next = first < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(first)] : count;
        const auto startAt = [&]() -> std::unique_ptr<Prefetch> {
            if (next >= count)
                return nullptr;
            std::unique_ptr<Prefetch> p = start(next);
            next += static_cast<int>(p->jobs().size());
            return p;
        };
        std::unique_ptr<Prefetch> ahead = startAt();
        struct Ready {
            DecodeJob job;
            LoadedPicture picture;
        };
        // The shape a picture's frame is made for: its decode's, but for prints the one its
        // header told the plan, so that the sheets take what the plan counted on.
        const auto aspectOf = [this](const Ready &r) {
            if (!m_plan.options.prints)
                return AspectOf(r.picture.picture.fullSize);
            const int i = m_indexOf.value(r.job.path, -1);
            return i >= 0 ? AspectOf(m_plan.sizes.at(static_cast<size_t>(i))) : AspectOf(r.picture.picture.fullSize);
        };
        std::deque<Ready> ready; // decoded and readable, on no sheet yet
        int failed = 0;          // planned places of pictures that turned out unreadable
        QSet<QString> reported;
        for (int s = first; s <= last; ++s) {
            // Enough readable pictures for the sheet, the following ones decoding meanwhile:
            // a sheet's worth, or for prints more than their packing takes.
            const auto short_ = [&] {
                if (ready.size() >= static_cast<size_t>(per))
                    return false;
                std::vector<float> aspects;
                for (const Ready &r : ready)
                    aspects.push_back(aspectOf(r));
                return SheetTakes(m_plan.options, aspects) >= static_cast<int>(ready.size());
            };
            while (short_() && ahead) {
                const std::vector<DecodeJob> jobs = ahead->jobs();
                std::vector<LoadedPicture> decoded = ahead->take();
                // The next sheet's decodes take over what this one's have (copies of one
                // photo over many sheets are decoded once).
                m_recent.clear();
                for (size_t k = 0; k < decoded.size(); ++k)
                    m_recent.insert({jobs[k].path, jobs[k].targetSide}, decoded[k]);
                ahead = startAt();
                for (size_t k = 0; k < decoded.size(); ++k) {
                    if (decoded[k].ok()) {
                        ready.push_back(Ready{jobs[k], std::move(decoded[k])});
                        continue;
                    }
                    ++failed;
                    if (!reported.contains(jobs[k].path)) {
                        reported.insert(jobs[k].path);
                        outcome.unreadable << jobs[k].path;
                        outcome.reasons.insert(jobs[k].path, DecoderReason(decoded[k].error, jobs[k].path));
                    }
                }
            }
            if (ready.empty())
                break;
            // The sheets the run comes to as far as it knows: the planned pictures less those
            // found unreadable so far. Exact once every picture is decoded (WriteIndex runs
            // again with what it learnt when the header shows the count).
            const int sheets = failed == 0 ? m_plannedSheets : qMax(s + 1, SheetCount(count - failed, per));
            if (progress && !progress(s + 1, sheets))
                return false;

            QStringList pictures;
            QStringList titles;
            std::vector<QDate> days;
            std::vector<float> aspects;
            SheetCache cache(m_loader, m_target.screen, m_style.exif);
            QHash<QString, QSize> fullSizes;
            // Prints turned like their pictures take as many as their packing holds.
            std::vector<float> readyAspects;
            for (size_t k = 0; k < std::min(ready.size(), static_cast<size_t>(per)); ++k)
                readyAspects.push_back(aspectOf(ready[k]));
            const int takes = qMax(1, SheetTakes(m_plan.options, readyAspects));
            while (!ready.empty() && pictures.size() < takes) {
                const Ready &r = ready.front();
                pictures << r.job.path;
                fullSizes.insert(r.job.path, r.picture.picture.fullSize);
                const PictureMetadata &m = metadataOf(r.job.path);
                if (m_plan.options.titles == IndexTitles::Template)
                    titles << ExpandCaption(m_plan.options.titleTemplate, r.job.path, m, r.picture.picture.fullSize);
                days.push_back(m.taken.date());
                aspects.push_back(aspectOf(r));
                cache.put(r.job.path, r.job.targetSide, r.picture);
                ready.pop_front();
            }
            PageModel page(m_ppm, m_noLoader);
            BuildSheetPage(page, pictures, aspects, m_plan.options, m_style,
                           header(pictures.first(), s, sheets, DateRangeText(days)), titles);
            noteLowResolution(page, fullSizes, outcome);
            if (!m_target.screen) {
                // The sheet holds its decoded pictures with their files' stamps, as a page in
                // the window does, so that printing takes each from the decode made for it.
                const StampingLoader stamped(cache);
                for (int i = 0; i < kSlotCount; ++i)
                    if (!page.Slots[i].FileName.isEmpty())
                        page.Pictures[i] = stamped.load(page.Slots[i].FileName, 1, m_style.exif).picture;
            }
            if (!sink(s, page, cache))
                return false;
            ++outcome.sheets;
        }
        return true;
    }

private:
    // Notes in `outcome` each picture of a sheet of prints `page` that prints below
    // kLowPrintPpi (by the files' own sizes `fullSizes`), once per picture at its lowest ppi.
    // Index sheets are overviews to find photos by, not prints to keep; a folder of small
    // pictures would give a line for each, burying the lines about pictures left out.
    void noteLowResolution(const PageModel &page, const QHash<QString, QSize> &fullSizes, IndexOutcome &outcome) const
    {
        if (!m_plan.options.prints)
            return;
        for (int i = 0; i < kSlotCount; ++i) {
            const QString &path = page.Slots[i].FileName;
            if (path.isEmpty() || !page.Frames[i].Visible)
                continue;
            const double ppi = PrintedPpi(page.Frames[i], page.Slots[i], fullSizes.value(path), m_ppm);
            if (!IsLowPrintPpi(ppi))
                continue;
            const auto known = std::find_if(outcome.lowResolution.begin(), outcome.lowResolution.end(),
                                            [&path](const LowResolutionPicture &p) { return p.path == path; });
            if (known == outcome.lowResolution.end())
                outcome.lowResolution.push_back(LowResolutionPicture{path, ppi});
            else
                known->ppi = std::min(known->ppi, ppi);
        }
    }

    QString header(const QString &firstPicture, int s, int sheets, const QString &dates) const
    {
        return ExpandHeader(m_plan.options.header, firstPicture, s + 1, sheets, m_today, dates);
    }

    // What the plan read from the file of `path`; nothing when it read no metadata.
    const PictureMetadata &metadataOf(const QString &path) const
    {
        const int i = m_indexOf.value(path, -1);
        if (i < 0 || static_cast<size_t>(i) >= m_plan.metadata.size())
            return m_none;
        return m_plan.metadata[static_cast<size_t>(i)];
    }

    // The decodes of the next sheet's worth of pictures from `from`, sized by the frames they
    // get by their headers.
    std::unique_ptr<Prefetch> start(int from)
    {
        PageModel page(m_ppm, m_noLoader);
        const QStringList pictures = BuildPlannedSheet(page, m_plan, from, m_style, QString());
        const int n = static_cast<int>(pictures.size());
        std::vector<DecodeJob> jobs;
        for (int k = 0; k < n; ++k) {
            const SlotFrame &f = page.Frames[k];
            const int side = m_target.screen ? page.screenDecodeSide()
                                             : PrintTargetSide(f.Width, f.Height, m_ppm, m_target.resolution,
                                                               m_plan.sizes.at(static_cast<size_t>(from + k)));
            jobs.push_back(DecodeJob{pictures.at(k), side});
        }
        return std::make_unique<Prefetch>(m_loader, std::move(jobs), m_style.exif, m_recent);
    }

    const IndexPlan &m_plan;
    const SheetStyle &m_style;
    int m_ppm;
    const PictureLoader &m_loader;
    QDate m_today;
    DecodeTarget m_target;
    NoLoader m_noLoader;
    QHash<QString, int> m_indexOf; // a picture's place in the plan
    PictureMetadata m_none;
    DecodedPictures m_recent; // the decodes of the sheet last taken
    int m_plannedSheets;
};

// The page of sheet `sheet` as the window shows it, built exactly as opening its layout
// file with contents on a fresh page does, so that both give the same pixels.
QImage ScreenSheet(const PageModel &sheet, const PictureLoader &pictures)
{
    PageModel page(sheet.pixelsPerMm(), pictures);
    page.redraw();
    page.Font = sheet.Font;
    page.FontsizeAtFontset = sheet.FontsizeAtFontset;
    page.WidthAtFontset = sheet.WidthAtFontset;
    page.LineSpacingMm = sheet.LineSpacingMm;
    // As its layout file holds it: the frames in free placement.
    page.Options = sheet.Options;
    MakeFreePlacement(page);
    std::vector<PictureRequest> requests;
    for (int i = 0; i < kSlotCount; ++i) {
        const SlotFrame &f = sheet.Frames[i];
        page.setFrameGeometry(i, f.Left, f.Top, f.Width, f.Height);
        page.Frames[i].Fill = f.Fill;
        // The sheet's title rooms, which a layout file does not keep: the PNG shows the
        // titles as the PDF prints them.
        page.Frames[i].TitleWidth = f.TitleWidth;
        page.Frames[i].TitleHeight = f.TitleHeight;
        if (!sheet.Slots[i].FileName.isEmpty())
            requests.push_back(PictureRequest{sheet.Slots[i].FileName, i});
    }
    page.LoadPictures(requests, {}, [&](int k, const LoadOutcome &outcome) {
        const int i = requests[static_cast<size_t>(k)].slot;
        if (outcome.status == LoadOutcome::Loaded) {
            page.Slots[i].Title = sheet.Slots[i].Title;
            page.Slots[i].CropX = sheet.Slots[i].CropX;
            page.Slots[i].CropY = sheet.Slots[i].CropY;
            page.Slots[i].Turns = sheet.Slots[i].Turns;
            page.Slots[i].Zoom = sheet.Slots[i].Zoom;
        }
        return true;
    });
    page.Comments = sheet.Comments;
    page.redraw();
    return page.composite();
}

IndexOutcome Failure(IndexOutcome outcome, const QString &error)
{
    outcome.written = false;
    outcome.error = error;
    return outcome;
}

QString CannotWrite(const QString &path, const QString &why)
{
    return QStringLiteral("cannot write '%1': %2").arg(path, why);
}

// The files a run of `sheets` sheets writes for `output`: the PDF, or the PNG per sheet, and
// the layout file per sheet with `layouts`. With `anyCount` the sheet files of every count up
// to `sheets` (their numbers written with as many digits as any of those counts takes).
QStringList OutputPaths(const QString &output, ExportFormat format, int sheets, bool layouts, bool anyCount)
{
    QStringList paths;
    if (format == ExportFormat::Pdf)
        paths << output;
    QStringList extensions;
    if (format == ExportFormat::Png)
        extensions << QStringLiteral("png");
    if (layouts)
        extensions << QStringLiteral("ini");
    QList<int> counts{sheets};
    if (anyCount) {
        // A count of 10^(d-1) numbers its sheets with d digits (two at the least).
        counts = {1};
        for (int c = 100; c <= sheets; c *= 10)
            counts << c;
    }
    for (const QString &extension : std::as_const(extensions)) {
        for (const int count : std::as_const(counts)) {
            for (int s = 1; s <= sheets; ++s)
                paths << SheetFileName(output, s, count, extension);
        }
    }
    return paths;
}

// The files that `paths` lead to now, links followed (names of nothing have none).
QSet<FileIdentity> IdentitiesOf(const QStringList &paths)
{
    QSet<FileIdentity> identities;
    for (const QString &path : paths) {
        if (const std::optional<FileIdentity> id = FileIdentity::of(path))
            identities.insert(*id);
    }
    return identities;
}

// `plan` without the earlier sheets of this output found in its folders; fails when a file the
// run would write is one of its pictures, is no regular file, or is anything but a sheet the
// index wrote (`output` itself excepted when `outputConfirmed`). Files are compared by what a
// write through the name would replace (a link's target), not by name.
QString LeaveOutOutputs(IndexPlan &plan, const QString &output, ExportFormat format, bool layouts,
                        bool outputConfirmed)
{
    // Leaving files out can only lower the sheet count, so the files of every count up to the
    // present one hold all that the run can come to write.
    const QSet<FileIdentity> mayWrite = IdentitiesOf(OutputPaths(output, format, plan.sheetCount(), layouts, true));
    const QSet<FileIdentity> named = IdentitiesOf(plan.named);
    IndexPlan kept = plan;
    kept.pictures.clear();
    kept.sizes.clear();
    kept.metadata.clear();
    QHash<FileIdentity, QString> pictures; // what the kept pictures are, by what they are called
    for (qsizetype i = 0; i < plan.pictures.size(); ++i) {
        const QString &path = plan.pictures.at(i);
        const std::optional<FileIdentity> id = FileIdentity::of(path);
        // A sheet of an earlier run found in a folder is no picture of this one; a file of a
        // sheet's name that the index did not write is the user's own and stays a picture
        // (and the run is refused below if it would write over it).
        if (id && !named.contains(*id) && mayWrite.contains(*id) && SheetMark::isMarked(path))
            continue;
        kept.pictures << path;
        kept.sizes.push_back(plan.sizes.at(static_cast<size_t>(i)));
        if (static_cast<size_t>(i) < plan.metadata.size())
            kept.metadata.push_back(plan.metadata[static_cast<size_t>(i)]);
        if (id)
            pictures.insert(*id, path);
    }
    for (const QString &path : OutputPaths(output, format, kept.sheetCount(), layouts, false)) {
        const std::optional<FileIdentity> id = FileIdentity::of(path);
        if (!id)
            continue; // nothing there: nothing is replaced
        const auto picture = pictures.constFind(*id);
        if (picture != pictures.constEnd()) {
            if (*picture == path)
                return QStringLiteral("cannot write '%1': it is one of the pictures").arg(path);
            return QStringLiteral("cannot write '%1': it is the picture '%2'").arg(path, *picture);
        }
        if (RegularFileStatus(path, std::numeric_limits<qint64>::max()) == FileReadStatus::NotRegular)
            return QStringLiteral("cannot write '%1': it is not a regular file").arg(path);
        if (!(outputConfirmed && path == output) && !SheetMark::isMarked(path))
            return QStringLiteral("cannot write '%1': it was not written by milfolio --index").arg(path);
    }
    plan = kept;
    return QString();
}

} // namespace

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
            aspects.push_back(AspectOf(sizes.at(static_cast<size_t>(k))));
        from += std::max(1, SheetTakes(options, aspects));
    }
    return starts;
}

namespace {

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
                               ? qMax(1, SheetTakes(plan.options, std::vector<float>(static_cast<size_t>(plan.options.perSheet), AspectOf(size))))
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

QStringList PrintedIndexTitle(const QString &path, QSize size, const PictureMetadata &metadata,
                              const IndexOptions &options, const SheetStyle &style, const QString &header)
{
    if (options.prints || options.titles == IndexTitles::None)
        return {};
    const QString title = options.titles == IndexTitles::Template
                              ? ExpandCaption(options.titleTemplate, path, metadata, size)
                              : IndexTitle(path, options.titles);
    const NoLoader noLoader;
    PageModel page(3, noLoader);
    BuildSheetPage(page, {path}, {AspectOf(size)}, options, style, header, {title});
    // As the PDF writer prints it: A4 at its 1200 dpi.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return PrintedTitleLines(page, MetricsFromPageLayout(a4, 1200), 0);
}

QString SheetFileName(const QString &output, int sheet, int sheets, const QString &extension)
{
    const QFileInfo info(output);
    const int digits = qMax(2, static_cast<int>(QString::number(sheets).size()));
    const QString name = QStringLiteral("%1-%2.%3")
                             .arg(info.completeBaseName())
                             .arg(sheet, digits, 10, QLatin1Char('0'))
                             .arg(extension);
    return info.dir().filePath(name);
}

IndexOutcome PaintIndex(QPainter &painter, QPagedPaintDevice &device, const PrinterMetrics &metrics,
                        const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm, const PictureLoader &loader,
                        const QDate &today, int first, int last, const IndexProgress &progress)
{
    IndexOutcome outcome;
    outcome.unreadable = plan.unreadable;
    const int sheets = plan.sheetCount();
    first = qMax(1, first);
    last = qMin(sheets, last);
    if (first > last)
        return Failure(outcome, QStringLiteral("no readable picture"));
    SheetRun run(plan, style, pixelsPerMm, loader, today, DecodeTarget{false, metrics.resolution});
    ReducedPictures reductions;
    bool firstPage = true;
    const bool finished = run.run(first - 1, last - 1, progress,
                                  [&](int, PageModel &page, const PictureLoader &pictures) {
                                      if (!firstPage && !device.newPage())
                                          return false;
                                      firstPage = false;
                                      PaintSheet(painter, page, metrics, pictures, &reductions);
                                      return true;
                                  },
                                  outcome);
    outcome.cancelled = !finished;
    outcome.written = finished && outcome.sheets > 0;
    if (finished && outcome.sheets == 0)
        outcome.error = QStringLiteral("no readable picture");
    return outcome;
}

QList<int> SheetsOutsidePrintable(const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm,
                                  const PrinterMetrics &metrics, const QDate &today, int first, int last)
{
    QList<int> cut;
    const std::vector<int> starts = plan.sheetStarts();
    const int sheets = static_cast<int>(starts.size());
    const int per = plan.options.perSheet;
    const NoLoader noLoader;
    for (int s = qMax(1, first); s <= qMin(sheets, last); ++s) {
        // As planned: a picture found unreadable only when decoded moves the later ones up,
        // which changes what a sheet holds but not where its frames and header lie.
        const int from = starts[static_cast<size_t>(s - 1)];
        std::vector<QDate> days; // for a header that names them, as the sheet will
        for (int k = from; k < qMin<qsizetype>(from + per, plan.pictures.size()); ++k)
            if (static_cast<size_t>(k) < plan.metadata.size())
                days.push_back(plan.metadata[static_cast<size_t>(k)].taken.date());
        PageModel page(pixelsPerMm, noLoader);
        BuildPlannedSheet(page, plan, from, style,
                          ExpandHeader(plan.options.header, plan.pictures.at(from), s, sheets, today, DateRangeText(days)));
        if (!ContentOutsidePrintable(page, metrics).empty())
            cut << s;
    }
    return cut;
}

namespace {

// Writes the sheets of `plan` (already without the run's own outputs) as WriteIndex does.
// With `shortOfPlan`, a run that comes to fewer sheets than planned (pictures that failed
// to decode) writes nothing and says so there, so that it can be run again with the count
// its sheets show.
IndexOutcome WriteSheets(const QString &output, ExportFormat format, const IndexPlan &plan, const SheetStyle &style,
                         int pixelsPerMm, bool layouts, const PictureLoader &loader, const QDate &today,
                         const IndexProgress &progress, bool *shortOfPlan)
{
    IndexOutcome outcome;
    outcome.unreadable = plan.unreadable;
    const int sheets = plan.sheetCount();
    if (sheets == 0)
        return Failure(outcome, QStringLiteral("no readable picture"));

    // Every file is opened before any picture is decoded: an output that cannot be written
    // ends the run here. Nothing is committed until every sheet is done.
    // Each is written whole or not at all (a disk that fills refuses the commit).
    std::vector<std::unique_ptr<CheckedSaveFile>> files;
    const auto open = [&](const QString &path) -> QSaveFile * {
        auto file = std::make_unique<CheckedSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly)) {
            outcome.error = CannotWrite(path, file->errorString());
            return nullptr;
        }
        files.push_back(std::move(file));
        return files.back().get();
    };
    const auto fail = [&](const QString &why) {
        for (auto &f : files)
            f->cancelWriting();
        return Failure(outcome, why);
    };
    QSaveFile *pdfFile = nullptr;
    std::vector<QSaveFile *> pngFiles;
    std::vector<QSaveFile *> layoutFiles;
    if (format == ExportFormat::Pdf) {
        if (!(pdfFile = open(output)))
            return fail(outcome.error);
    } else {
        for (int s = 1; s <= sheets; ++s) {
            QSaveFile *f = open(SheetFileName(output, s, sheets, QStringLiteral("png")));
            if (!f)
                return fail(outcome.error);
            pngFiles.push_back(f);
        }
    }
    if (layouts) {
        for (int s = 1; s <= sheets; ++s) {
            QSaveFile *f = open(SheetFileName(output, s, sheets, QStringLiteral("ini")));
            if (!f)
                return fail(outcome.error);
            layoutFiles.push_back(f);
        }
    }
    std::vector<bool> sheetWritten(static_cast<size_t>(sheets), false);
    QString error;
    const auto writeLayout = [&](int s, PageModel &page) {
        if (!layouts)
            return true;
        QSaveFile *f = layoutFiles[static_cast<size_t>(s)];
        MakeFreePlacement(page);
        IniFile ini;
        LayoutWriter::write(ini, page, true, f->fileName());
        SheetMark::markLayout(ini);
        const QByteArray bytes = ini.toBytes();
        if (f->write(bytes) != bytes.size()) {
            error = CannotWrite(f->fileName(), f->errorString());
            return false;
        }
        return true;
    };

    bool finished = false;
    if (format == ExportFormat::Pdf) {
        // The writer gives the page whole points; the paper's own size is written instead.
        const QPageSize paper = plan.options.paper.pageSize();
        ExactPageBoxDevice exact(*pdfFile, ExactPageBoxDevice::PaperPoints(QPageLayout(paper, QPageLayout::Portrait, QMarginsF())));
        exact.open(QIODevice::WriteOnly);
        QPdfWriter writer(&exact);
        writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
        writer.setTitle(QFileInfo(output).completeBaseName());
        writer.setCreator(SheetMark::pdfCreator());
        const PrinterMetrics metrics = MetricsFromPageLayout(writer.pageLayout(), writer.resolution());
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(CannotWrite(output, QStringLiteral("the PDF could not be started")));
        SheetRun run(plan, style, pixelsPerMm, loader, today, DecodeTarget{false, metrics.resolution});
        ReducedPictures reductions; // copies over many sheets: one picture in the PDF
        bool firstPage = true;
        finished = run.run(0, sheets - 1, progress,
                           [&](int s, PageModel &page, const PictureLoader &pictures) {
                               if (!firstPage && !writer.newPage())
                                   return false;
                               firstPage = false;
                               PaintSheet(painter, page, metrics, pictures, &reductions);
                               // The PDF is written as it is painted; a refused write ends the run.
                               if (pdfFile->error() != QFileDevice::NoError) {
                                   error = CannotWrite(output, pdfFile->errorString());
                                   return false;
                               }
                               sheetWritten[static_cast<size_t>(s)] = true;
                               return writeLayout(s, page);
                           },
                           outcome);
        const bool ended = painter.end();
        exact.close();
        if (!ended && finished)
            error = CannotWrite(output, QStringLiteral("the PDF could not be finished"));
        else if (finished && pdfFile->error() != QFileDevice::NoError)
            error = CannotWrite(output, pdfFile->errorString());
    } else {
        SheetRun run(plan, style, pixelsPerMm, loader, today, DecodeTarget{true, 0});
        finished = run.run(0, sheets - 1, progress,
                           [&](int s, PageModel &page, const PictureLoader &pictures) {
                               QSaveFile *f = pngFiles[static_cast<size_t>(s)];
                               // Encoded in memory first: the encoder's own complaint about a
                               // refused write would be a second line beside the reason.
                               QByteArray bytes;
                               QBuffer buffer(&bytes);
                               buffer.open(QIODevice::WriteOnly);
                               QImage sheet = ScreenSheet(page, pictures);
                               SheetMark::markPng(sheet);
                               if (!sheet.save(&buffer, "PNG")) {
                                   error = CannotWrite(f->fileName(), QStringLiteral("the PNG could not be encoded"));
                                   return false;
                               }
                               if (f->write(bytes) != bytes.size()) {
                                   error = CannotWrite(f->fileName(), f->errorString());
                                   return false;
                               }
                               sheetWritten[static_cast<size_t>(s)] = true;
                               return writeLayout(s, page);
                           },
                           outcome);
    }
    if (!finished && error.isEmpty()) {
        outcome.cancelled = true;
        return fail(QStringLiteral("cancelled"));
    }
    if (!error.isEmpty())
        return fail(error);
    if (outcome.sheets == 0)
        return fail(QStringLiteral("no readable picture"));
    if (shortOfPlan && outcome.sheets < sheets) {
        for (auto &f : files)
            f->cancelWriting();
        *shortOfPlan = true;
        return outcome;
    }
    // Sheets whose pictures all turned out unreadable leave no file behind.
    std::vector<QSaveFile *> dropped;
    for (int s = 0; s < sheets; ++s) {
        if (!sheetWritten[static_cast<size_t>(s)]) {
            if (!pngFiles.empty())
                dropped.push_back(pngFiles[static_cast<size_t>(s)]);
            if (!layoutFiles.empty())
                dropped.push_back(layoutFiles[static_cast<size_t>(s)]);
        }
    }
    for (auto &f : files) {
        if (std::find(dropped.begin(), dropped.end(), f.get()) != dropped.end()) {
            f->cancelWriting();
            continue;
        }
        if (!f->commit())
            return fail(CannotWrite(f->fileName(), f->errorString()));
    }
    outcome.written = true;
    return outcome;
}

} // namespace

IndexOutcome WriteIndex(const QString &output, const IndexPlan &given, const SheetStyle &style, int pixelsPerMm,
                        bool layouts, const PictureLoader &loader, const QDate &today, const IndexProgress &progress,
                        bool outputConfirmed)
{
    IndexOutcome outcome;
    outcome.unreadable = given.unreadable;
    const ExportFormat format = ExportFormatOf(output);
    if (format == ExportFormat::Unknown)
        return Failure(outcome, QStringLiteral("cannot tell the kind of '%1': the name must end in .pdf or .png").arg(ShownPath(output)));
    // Pictures are read by names that are not UTF-8; sheets are written by UTF-8 names only.
    if (HasSystemBytes(output))
        return Failure(outcome, QStringLiteral("cannot write '%1': the name is not UTF-8; give the output a UTF-8 name").arg(ShownPath(output)));
    IndexPlan plan = given;
    const QString overwrites = LeaveOutOutputs(plan, output, format, layouts, outputConfirmed);
    if (!overwrites.isEmpty())
        return Failure(outcome, overwrites);
    if (layouts) {
        // A layout file cannot hold a name with a line break (it would end the name's line), nor
        // one whose bytes are neither UTF-8 nor CP932 (no text gives them back); the run stops
        // before anything is written rather than write layouts that lose it.
        for (const QString &picture : std::as_const(plan.pictures)) {
            if (!LayoutWriter::StorablePictureName(picture)) {
                QString shown = ShownPath(picture);
                if (!picture.contains(QLatin1Char('\r')) && !picture.contains(QLatin1Char('\n')))
                    return Failure(outcome, QStringLiteral("cannot store '%1' in a layout file: its name is neither UTF-8 nor CP932")
                                                .arg(shown));
                shown.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
                return Failure(outcome,
                               QStringLiteral("cannot store '%1' in a layout file: its name holds a line break").arg(shown));
            }
        }
    }
    // A header showing {pages} must count the sheets written. Which pictures fail to decode
    // is known only once they all are; when some did and the count fell, the run is made again
    // without them (their decodes are the cost of a count that is right on every sheet).
    const bool countShown = plan.options.header.contains(QLatin1String("{pages}"));
    bool shortOfPlan = false;
    outcome = WriteSheets(output, format, plan, style, pixelsPerMm, layouts, loader, today, progress,
                          countShown ? &shortOfPlan : nullptr);
    if (!shortOfPlan)
        return outcome;
    const QSet<QString> failed(outcome.unreadable.cbegin(), outcome.unreadable.cend());
    IndexPlan readable = plan;
    readable.pictures.clear();
    readable.sizes.clear();
    readable.metadata.clear();
    readable.unreadable = outcome.unreadable;
    const QHash<QString, QString> reasons = outcome.reasons;
    for (qsizetype i = 0; i < plan.pictures.size(); ++i) {
        if (failed.contains(plan.pictures.at(i)))
            continue;
        readable.pictures << plan.pictures.at(i);
        readable.sizes.push_back(plan.sizes.at(static_cast<size_t>(i)));
        if (static_cast<size_t>(i) < plan.metadata.size())
            readable.metadata.push_back(plan.metadata[static_cast<size_t>(i)]);
    }
    IndexOutcome again = WriteSheets(output, format, readable, style, pixelsPerMm, layouts, loader, today, progress, nullptr);
    again.reasons.insert(reasons);
    return again;
}

} // namespace milfolio
