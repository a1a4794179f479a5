#include "slots/pictureproperties.h"

#include "files/localfile.h"
#include "files/systempath.h"
#include "metadata/metadatatext.h"
#include "metadata/picturemetadata.h"
#include "pictures/pathnames.h"

namespace milfolio {

bool ReadPictureProperties(const QString &path, QSize pixelSize, PictureProperties &out)
{
    const LocalFileStatus info = StatLocalFile(path);
    if (info.kind != LocalFileStatus::Kind::File)
        return false;
    out.name = FileNamePart(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    out.folder = ShownPath(slash <= 0 ? path.left(slash + 1) : path.left(slash));
    out.sizeBytes = info.size;
    out.modified = info.modified;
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
