#include "pictures/stampingloader.h"

#include "files/localfile.h"

#include <QDateTime>

namespace milfolio {

FileStamp ReadFileStamp(const QString &path)
{
    const LocalFileStatus info = StatLocalFile(path);
    if (info.kind == LocalFileStatus::Kind::Missing || info.kind == LocalFileStatus::Kind::Refused)
        return FileStamp{};
    return FileStamp{info.size, info.modified.toMSecsSinceEpoch()};
}

LoadedPicture StampingLoader::load(const QString &path, int targetSide, bool upright) const
{
    // Taken before the decode: a file replaced while it decodes then counts as changed.
    const FileStamp stamp = ReadFileStamp(path);
    LoadedPicture loaded = m_inner.load(path, targetSide, upright);
    loaded.picture.file = stamp;
    return loaded;
}

} // namespace milfolio
