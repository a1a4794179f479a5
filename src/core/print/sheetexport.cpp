#include "print/sheetexport.h"

#include "files/systempath.h"
#include "layoutfile/checkedsavefile.h"
#include "layoutfile/fileidentity.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/regularfile.h"
#include "page/lowresolutionframes.h"
#include "page/pagemodel.h"
#include "pictures/pathnames.h"
#include "print/exactpageboxdevice.h"
#include "print/printmapping.h"
#include "print/sheetpainter.h"
#include "program/product.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <limits>

namespace milfolio {

namespace {

ExportOutcome Failure(const QString &error)
{
    ExportOutcome outcome;
    outcome.error = error;
    return outcome;
}

QString CannotWrite(const QString &path, const QString &why)
{
    return QStringLiteral("cannot write '%1': %2").arg(ShownPath(path), why);
}

// The printed sheet into `file`, as the print command paints it on a printer whose
// printable area is the whole sheet of the page's paper.
QString WritePdf(QIODevice &file, const PageModel &model, const QString &title, const PictureLoader &loader,
                 QStringList &fromScreenCopy)
{
    const QPageSize paper = model.Options.paper.pageSize();
    // The writer gives the page whole points; the paper's own size is written instead.
    ExactPageBoxDevice exact(file, ExactPageBoxDevice::PaperPoints(QPageLayout(paper, QPageLayout::Portrait, QMarginsF())));
    exact.open(QIODevice::WriteOnly);
    QPdfWriter writer(&exact);
    writer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                     QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(title);
    writer.setCreator(MainCaption());
    const PrinterMetrics metrics = MetricsFromPageLayout(writer.pageLayout(), writer.resolution());
    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("the PDF could not be started");
    fromScreenCopy = PaintSheet(painter, model, metrics, loader).fromScreenCopy;
    if (!painter.end())
        return QStringLiteral("the PDF could not be finished");
    exact.close();
    return QString();
}

} // namespace

ExportFormat ExportFormatOf(const QString &outputPath)
{
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    if (suffix == QLatin1String("png"))
        return ExportFormat::Png;
    return ExportFormat::Unknown;
}

ExportOutcome ExportSheet(const QString &layoutPath, const QString &outputPath, int pixelsPerMm,
                          const PictureLoader &loader, const std::optional<Paper> &paper)
{
    const ExportFormat format = ExportFormatOf(outputPath);
    if (format == ExportFormat::Unknown)
        return Failure(QStringLiteral("cannot tell the kind of '%1': the name must end in .pdf or .png").arg(ShownPath(outputPath)));
    // A name that is not UTF-8 is read, but the program writes files by UTF-8 names only.
    if (HasSystemBytes(outputPath))
        return Failure(CannotWrite(outputPath, QStringLiteral("the name is not UTF-8; give the output a UTF-8 name")));

    // The window reads a missing layout as an empty one; an export of nothing is an error.
    // Only a regular file is read, and only up to the size of any real layout: a device
    // (/dev/zero) would be read until memory runs out, a FIFO would wait forever.
    const QFileInfo layoutInfo(layoutPath);
    const QString shownLayout = ShownPath(layoutPath);
    QByteArray layoutBytes;
    QString why;
    switch (ReadRegularFile(layoutPath, kLayoutFileLimit, layoutBytes, &why)) {
    case FileReadStatus::Read:
        break;
    case FileReadStatus::Missing:
        return Failure(QStringLiteral("cannot read '%1': no such file").arg(shownLayout));
    case FileReadStatus::NotRegular:
        return Failure(QStringLiteral("cannot read '%1': %2")
                           .arg(shownLayout, layoutInfo.isDir() ? QStringLiteral("it is a folder")
                                                               : QStringLiteral("it is not a regular file")));
    case FileReadStatus::TooLarge:
        return Failure(QStringLiteral("cannot read '%1': over %2 MB, too large for a layout file")
                           .arg(shownLayout)
                           .arg(kLayoutFileLimit / (1024 * 1024)));
    case FileReadStatus::Unreadable:
        return Failure(QStringLiteral("cannot read '%1': %2").arg(shownLayout, why));
    }
    const LayoutReader reader(IniFile::fromBytes(layoutBytes));
    layoutBytes.clear();
    // The window opens any file as a layout, missing keys taking their defaults; an export of
    // a photo or a text would be a blank sheet that looks like success.
    if (!reader.isLayout())
        return Failure(QStringLiteral("'%1' is not a layout file").arg(shownLayout));

    // The output must be none of the files the export reads: the layout itself or any of its
    // pictures, by what a write through the output's name would replace (a link's target).
    const bool withContents = !reader.storedLayoutPath().isEmpty();
    if (const std::optional<FileIdentity> out = FileIdentity::of(outputPath)) {
        // Nor is anything but a regular file replaced (a FIFO, or a link to a device that the
        // replacement would put a file in place of).
        if (RegularFileStatus(outputPath, std::numeric_limits<qint64>::max()) == FileReadStatus::NotRegular)
            return Failure(CannotWrite(outputPath, QStringLiteral("it is not a regular file")));
        if (out == FileIdentity::of(layoutPath))
            return Failure(CannotWrite(outputPath, QStringLiteral("it is the layout file")));
        const QStringList pictures =
            withContents ? reader.picturePaths(layoutInfo.absoluteFilePath(), FileSystemPathExists) : QStringList();
        for (const QString &picture : pictures) {
            if (out == FileIdentity::of(picture))
                return Failure(CannotWrite(outputPath, QStringLiteral("it is the picture '%1'").arg(ShownPath(picture))));
        }
    }

    // Before any picture is decoded: an output that cannot be written ends the export here.
    CheckedSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly))
        return Failure(CannotWrite(outputPath, out.errorString()));

    // The page as the program starts, then the layout opened on it with its contents; the
    // layout's own path is absolute so that moved pictures are found relative to it.
    PageModel model(pixelsPerMm, loader);
    model.redraw();
    ExportOutcome outcome;
    outcome.notLoaded = reader.applyPage(model, withContents, layoutInfo.absoluteFilePath(), FileSystemPathExists).names;
    reader.applyComments(model, withContents);
    if (paper)
        model.Options.paper = *paper;
    model.redraw();
    for (const LowResolutionFrame &low : LowResolutionFrames(model))
        outcome.lowResolution << LowResolutionLine(QFileInfo(model.Slots[low.slot].FileName).fileName(), low.ppi);

    // The whole file is made in memory, then written in one go.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == ExportFormat::Pdf) {
        QStringList fromScreenCopy;
        const QString failure = WritePdf(buffer, model, layoutInfo.fileName(), loader, fromScreenCopy);
        if (!failure.isEmpty())
            return Failure(CannotWrite(outputPath, failure));
        for (const QString &name : fromScreenCopy) {
            if (!outcome.notLoaded.contains(FileNamePart(name)))
                outcome.notLoaded << FileNamePart(name);
        }
    } else if (!model.composite().save(&buffer, "PNG")) {
        return Failure(CannotWrite(outputPath, QStringLiteral("the PNG could not be encoded")));
    }
    if (out.write(bytes) != bytes.size())
        return Failure(CannotWrite(outputPath, out.errorString()));
    if (!out.commit())
        return Failure(CannotWrite(outputPath, out.errorString()));
    outcome.written = true;
    return outcome;
}

} // namespace milfolio
