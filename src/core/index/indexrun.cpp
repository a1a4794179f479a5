#include "index/indexrun.h"

#include "files/systempath.h"
#include "index/indexsheets.h"
#include "index/sheetmark.h"
#include "index/sheetrun.h"
#include "layoutfile/checkedsavefile.h"
#include "layoutfile/inifile.h"
#include "layoutfile/layoutwriter.h"
#include "metadata/metadatatext.h"
#include "page/pagemodel.h"
#include "print/exactpageboxdevice.h"
#include "print/printablearea.h"
#include "print/reducedpictures.h"
#include "print/sheetexport.h"
#include "print/sheetpainter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>

#include <algorithm>
#include <memory>

namespace milfolio {

namespace {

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
    page.loadPictures(requests, {}, [&](int k, const LoadOutcome &outcome) {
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

} // namespace

QStringList PrintedIndexTitle(const QString &path, QSize size, const PictureMetadata &metadata,
                              const IndexOptions &options, const SheetStyle &style, const QString &header)
{
    if (options.prints || options.titles == IndexTitles::None)
        return {};
    const QString title = options.titles == IndexTitles::Template
                              ? ExpandCaption(options.titleTemplate, path, metadata, size)
                              : IndexTitle(path, options.titles);
    PageModel page(3, NoPictures());
    BuildSheetPage(page, {path}, {FrameAspectOf(size)}, options, style, header, {title});
    // As the PDF writer prints it: A4 at its 1200 dpi.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    return PrintedTitleLines(page, MetricsFromPageLayout(a4, 1200), 0);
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
    ReducedPictures reductions;
    bool firstPage = true;
    const bool finished = RunSheets(plan, style, pixelsPerMm, loader, today, DecodeTarget{false, metrics.resolution},
                                    first - 1, last - 1, progress,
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
    for (int s = qMax(1, first); s <= qMin(sheets, last); ++s) {
        // As planned: a picture found unreadable only when decoded moves the later ones up,
        // which changes what a sheet holds but not where its frames and header lie.
        const int from = starts[static_cast<size_t>(s - 1)];
        std::vector<QDate> days; // for a header that names them, as the sheet will
        for (int k = from; k < qMin<qsizetype>(from + per, plan.pictures.size()); ++k)
            if (static_cast<size_t>(k) < plan.metadata.size())
                days.push_back(plan.metadata[static_cast<size_t>(k)].taken.date());
        PageModel page(pixelsPerMm, NoPictures());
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
        ReducedPictures reductions; // copies over many sheets: one picture in the PDF
        bool firstPage = true;
        finished = RunSheets(plan, style, pixelsPerMm, loader, today, DecodeTarget{false, metrics.resolution},
                             0, sheets - 1, progress,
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
        finished = RunSheets(plan, style, pixelsPerMm, loader, today, DecodeTarget{true, 0},
                             0, sheets - 1, progress,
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

