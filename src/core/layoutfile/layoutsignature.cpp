#include "layoutfile/layoutsignature.h"

#include "layoutfile/cp932codec.h"
#include "layoutfile/layoutkeys.h"

#include <QFile>
#include <QFileInfo>

namespace milfolio {

QList<QByteArray> LayoutSignature::firstLines()
{
    const QString line = QLatin1Char('[') + layoutkeys::kLayout + QLatin1Char(']');
    QByteArray cp932;
    Cp932Codec::encode(line, cp932);
    // A UTF-8 layout starts with the byte order mark IniFile writes before its text.
    return {cp932, QByteArray("\xEF\xBB\xBF") + line.toUtf8()};
}

bool LayoutSignature::isLayoutFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder is never a layout, whatever its name.
    if (info.isDir())
        return false;
    if (info.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0)
        return true;
    // Layouts saved under another name still start with the section the writer puts first.
    if (!info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(64);
    for (const QByteArray &line : firstLines()) {
        if (start.startsWith(line))
            return true;
    }
    return false;
}

} // namespace milfolio
