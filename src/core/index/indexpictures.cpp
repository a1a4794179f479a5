#include "index/indexpictures.h"

#include "pictures/filepictureloader.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"

#include <QDirIterator>
#include <QFileInfo>

#include <libexif/exif-data.h>

#include <algorithm>
#include <memory>

namespace milfolio {

namespace {

struct ExifDataFree {
    void operator()(ExifData *d) const { exif_data_unref(d); }
};

bool Readable(const QString &path)
{
    return ReadablePictureExtensions().contains(ExtensionOf(path).toLower());
}

QStringList PicturesInFolder(const QString &folder, bool recursive)
{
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
            pictures << PicturesInFolder(input, recursive);
        else if (info.isFile())
            pictures << input;
        else if (missing)
            missing->append(input);
    }
    return pictures;
}

QDateTime ExifTakenTime(const QString &path)
{
    // libexif reads the file only up to its EXIF segment.
    const std::unique_ptr<ExifData, ExifDataFree> exif(exif_data_new_from_file(QFile::encodeName(path).constData()));
    if (!exif)
        return QDateTime();
    const ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size < 19)
        return QDateTime();
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(entry->data), 19);
    // Cameras write local time without a zone; a blank or zero date means "not set".
    return QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
}

void SortPictures(QStringList &paths, IndexOrder order)
{
    if (order == IndexOrder::Name) {
        std::stable_sort(paths.begin(), paths.end(), PathBytesLess);
        return;
    }
    struct Keyed {
        QDateTime time;
        QString path;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(paths.size()));
    for (const QString &p : paths) {
        QDateTime t = ExifTakenTime(p);
        if (!t.isValid())
            t = QFileInfo(p).lastModified();
        keyed.push_back(Keyed{t, p});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.time != b.time)
            return a.time < b.time;
        return PathBytesLess(a.path, b.path);
    });
    for (qsizetype i = 0; i < paths.size(); ++i)
        paths[i] = keyed[static_cast<size_t>(i)].path;
}

QSize ProbePictureSize(const QString &path, bool upright)
{
    return PictureFileSize(path, upright);
}

} // namespace milfolio
