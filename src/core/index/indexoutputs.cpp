#include "index/indexoutputs.h"

#include "index/sheetmark.h"
#include "layoutfile/fileidentity.h"
#include "layoutfile/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <limits>
#include <optional>

namespace milfolio {

namespace {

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

} // namespace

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

} // namespace milfolio
