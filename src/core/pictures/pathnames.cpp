#include "pictures/pathnames.h"

#include <QByteArray>
#include <algorithm>

namespace milfolio {

QString FileNamePart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ExtensionOf(const QString &path)
{
    const QString name = FileNamePart(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool PathBytesLess(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    return std::lexicographical_compare(
        reinterpret_cast<const unsigned char *>(x.constData()),
        reinterpret_cast<const unsigned char *>(x.constData()) + x.size(),
        reinterpret_cast<const unsigned char *>(y.constData()),
        reinterpret_cast<const unsigned char *>(y.constData()) + y.size());
}

} // namespace milfolio
