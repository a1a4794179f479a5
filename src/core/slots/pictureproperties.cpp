#include "slots/pictureproperties.h"

#include "pictures/pathnames.h"

#include <QFileInfo>

namespace milfolio {

bool ReadPictureProperties(const QString &path, QSize pixelSize, PictureProperties &out)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    out.name = FileNamePart(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    out.folder = slash <= 0 ? path.left(slash + 1) : path.left(slash);
    out.sizeBytes = info.size();
    out.modified = info.lastModified();
    out.pixelSize = pixelSize;
    return true;
}

} // namespace milfolio
