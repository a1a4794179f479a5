#include "index/indexpictures.h"

#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

#include <dirent.h>

namespace milfolio {

namespace {

bool Readable(const QString &path)
{
    return ReadablePictureExtensions().contains(ExtensionOf(path).toLower());
}

// The entries of `folder` whose names Qt passes over because it cannot name them (see
// NameDecodes), as EscapedName shows them: not hidden, and pictures by their extension or,
// with `recursive`, folders (whose pictures are out of reach too). Read from the system's own
// listing, since Qt's never shows them.
QStringList UnnamedEntries(const QString &folder, bool recursive)
{
    QStringList unnamed;
    const QByteArray raw = QFile::encodeName(folder);
    DIR *dir = opendir(raw.constData());
    if (!dir)
        return unnamed;
    while (const dirent *entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.isEmpty() || name.startsWith('.') || NameDecodes(name))
            continue;
        const QString shown = EscapedName(name);
        const bool isFolder = entry->d_type == DT_DIR;
        if ((isFolder && recursive) || (!isFolder && Readable(shown)))
            unnamed << folder + QLatin1Char('/') + shown;
    }
    closedir(dir);
    return unnamed;
}

QStringList PicturesInFolder(const QString &folder, bool recursive, QStringList *unnamed)
{
    if (unnamed) {
        *unnamed << UnnamedEntries(folder, recursive);
        if (recursive) {
            QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (folders.hasNext())
                *unnamed << UnnamedEntries(folders.next(), true);
        }
    }
    QStringList found;
    // Hidden files and folders are left out: memory cards carry "._NAME.jpg" twins of every
    // photo from other systems, and thumbnail caches hide in dot folders.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot,
                    recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        if (Readable(path))
            found << path;
    }
    std::sort(found.begin(), found.end(), PathBytesLess);
    return found;
}

} // namespace

QStringList CollectPictures(const QStringList &inputs, bool recursive, QStringList *missing)
{
    QStringList pictures;
    for (const QString &input : inputs) {
        const QFileInfo info(input);
        if (info.isDir())
            pictures << PicturesInFolder(input, recursive, missing);
        else if (info.isFile())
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
    return metadata.taken.isValid() ? metadata.taken : QFileInfo(path).lastModified();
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
