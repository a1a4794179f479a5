#include "index/indexpictures.h"

#include "files/localfile.h"
#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace milfolio {

namespace {

bool Readable(const QString &path)
{
    return ReadablePictureExtensions().contains(ExtensionOf(path).toLower());
}

// The pictures in `folder` (and with `recursive` in the folders below it) by their extension,
// named by their system bytes, so that names that are not UTF-8 (CP932 from Windows
// archives) are found as well. Hidden files and folders are left out: memory cards carry
// "._NAME.jpg" twins of every photo from other systems, and thumbnail caches hide in dot
// folders. Folders reached through links are not gone into.
QStringList PicturesInFolder(const QString &folder, bool recursive)
{
    QStringList found;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        QStringList files;
        QStringList folders;
        ListLocalFolder(pending.takeLast(), false, files, folders);
        for (const QString &path : std::as_const(files)) {
            if (Readable(path) && StatLocalFile(path).kind == LocalFileStatus::Kind::File)
                found << path;
        }
        if (recursive)
            pending << folders;
    }
    std::sort(found.begin(), found.end(), PathBytesLess);
    return found;
}

} // namespace

QStringList CollectPictures(const QStringList &inputs, bool recursive, QStringList *missing)
{
    QStringList pictures;
    for (const QString &input : inputs) {
        const LocalFileStatus::Kind kind = StatLocalFile(input).kind;
        if (kind == LocalFileStatus::Kind::Folder)
            pictures << PicturesInFolder(input, recursive);
        else if (kind == LocalFileStatus::Kind::File)
            pictures << input;
        else if (missing)
            missing->append(input);
    }
    return pictures;
}

std::vector<PictureMetadata> ReadAllMetadata(const QStringList &paths)
{
    // Reading a header is mostly waiting for the disk and parsing a few kB; several files
    // at once keep both the disk and the cores busy.
    std::vector<PictureMetadata> out(static_cast<size_t>(paths.size()));
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        for (qsizetype i = next++; i < paths.size(); i = next++)
            out[static_cast<size_t>(i)] = ReadPictureMetadata(paths.at(i));
    };
    const int threads = static_cast<int>(qMin<qsizetype>(qMax(1, QThread::idealThreadCount()), paths.size()));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
    return out;
}

QDateTime SortTime(const QString &path, const PictureMetadata &metadata)
{
    return metadata.taken.isValid() ? metadata.taken : StatLocalFile(path).modified;
}

void SortPictures(QStringList &paths, IndexOrder order)
{
    std::vector<PictureMetadata> metadata;
    if (order == IndexOrder::Date)
        metadata = ReadAllMetadata(paths);
    else
        metadata.resize(static_cast<size_t>(paths.size()));
    SortPictures(paths, metadata, order);
}

void SortPictures(QStringList &paths, std::vector<PictureMetadata> &metadata, IndexOrder order)
{
    struct Keyed {
        QDateTime time;
        QString path;
        PictureMetadata metadata;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &p = paths.at(i);
        const PictureMetadata &m = metadata.at(static_cast<size_t>(i));
        keyed.push_back(Keyed{order == IndexOrder::Date ? SortTime(p, m) : QDateTime(), p, m});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [order](const Keyed &a, const Keyed &b) {
        if (order == IndexOrder::Date && a.time != b.time)
            return a.time < b.time;
        return PathBytesLess(a.path, b.path);
    });
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Keyed &k = keyed[static_cast<size_t>(i)];
        paths[i] = k.path;
        metadata[static_cast<size_t>(i)] = std::move(k.metadata);
    }
}

QSize ProbePictureSize(const QString &path, bool upright)
{
    return PictureFileSize(path, upright);
}

} // namespace milfolio
