#include "pictures/stampingloader.h"

#include <QDateTime>
#include <QFileInfo>

namespace milfolio {

FileStamp ReadFileStamp(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return FileStamp{};
    return FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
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
