#include "index/sheetrun.h"

#include "index/indexsheets.h"
#include "metadata/metadatatext.h"
#include "page/pagemodel.h"
#include "pictures/paralleldecoder.h"
#include "pictures/pictureloader.h"
#include "pictures/stampingloader.h"
#include "print/sheetpainter.h"
#include "slots/printresolution.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <deque>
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

// Drives the sheets for RunSheets.
class SheetRun {
public:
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
    bool run(int first, int last, const IndexProgress &progress, const SheetSink &sink, IndexOutcome &outcome)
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
                return FrameAspectOf(r.picture.picture.fullSize);
            const int i = m_indexOf.value(r.job.path, -1);
            return i >= 0 ? FrameAspectOf(m_plan.sizes.at(static_cast<size_t>(i))) : FrameAspectOf(r.picture.picture.fullSize);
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
            SheetCache cache(m_loader, m_target.screen, m_style.upright);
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
            PageModel page(m_ppm, NoPictures());
            BuildSheetPage(page, pictures, aspects, m_plan.options, m_style,
                           header(pictures.first(), s, sheets, DateRangeText(days)), titles);
            noteLowResolution(page, fullSizes, outcome);
            if (!m_target.screen) {
                // The sheet holds its decoded pictures with their files' stamps, as a page in
                // the window does, so that printing takes each from the decode made for it.
                const StampingLoader stamped(cache);
                for (int i = 0; i < kSlotCount; ++i)
                    if (!page.Slots[i].FileName.isEmpty())
                        page.Pictures[i] = stamped.load(page.Slots[i].FileName, 1, m_style.upright).picture;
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
        PageModel page(m_ppm, NoPictures());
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
        return std::make_unique<Prefetch>(m_loader, std::move(jobs), m_style.upright, m_recent);
    }

    const IndexPlan &m_plan;
    const SheetStyle &m_style;
    int m_ppm;
    const PictureLoader &m_loader;
    QDate m_today;
    DecodeTarget m_target;
    QHash<QString, int> m_indexOf; // a picture's place in the plan
    PictureMetadata m_none;
    DecodedPictures m_recent; // the decodes of the sheet last taken
    int m_plannedSheets;
};

} // namespace

bool RunSheets(const IndexPlan &plan, const SheetStyle &style, int pixelsPerMm, const PictureLoader &loader,
               const QDate &today, DecodeTarget target, int first, int last, const IndexProgress &progress,
               const SheetSink &sink, IndexOutcome &outcome)
{
    SheetRun run(plan, style, pixelsPerMm, loader, today, target);
    return run.run(first, last, progress, sink, outcome);
}

} // namespace milfolio
