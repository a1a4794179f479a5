#include "slots/pictureproperties.h"

#include "metadata/metadatatext.h"
#include "metadata/picturemetadata.h"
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
    const PictureMetadata m = ReadPictureMetadata(path);
    out.taken = m.taken;
    out.camera = m.camera;
    out.lens = m.lens;
    out.exposure = ExposureLine(m);
    return true;
}

QString ModifiedText(const QDateTime &modified, InterfaceLanguage language)
{
    if (language == InterfaceLanguage::Japanese)
        return modified.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    const QLocale locale = InterfaceLocale(language);
    // The long time format ends in the time zone, which the file's local time does not need.
    QString time = locale.timeFormat(QLocale::LongFormat);
    time.remove(QLatin1Char('t'));
    return locale.toString(modified.date(), QLocale::LongFormat) + QStringLiteral(", ")
        + locale.toString(modified.time(), time.trimmed());
}

} // namespace milfolio
