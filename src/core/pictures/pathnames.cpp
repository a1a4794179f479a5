#include "pictures/pathnames.h"

#include "files/systempath.h"

#include <QByteArray>
#include <algorithm>

namespace milfolio {

QString FileNamePart(const QString &path)
{
    return ShownPath(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
}

QString ExtensionOf(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

bool PathBytesLess(const QString &a, const QString &b)
{
    const QByteArray x = SystemPath(a);
    const QByteArray y = SystemPath(b);
    return std::lexicographical_compare(
        reinterpret_cast<const unsigned char *>(x.constData()),
        reinterpret_cast<const unsigned char *>(x.constData()) + x.size(),
        reinterpret_cast<const unsigned char *>(y.constData()),
        reinterpret_cast<const unsigned char *>(y.constData()) + y.size());
}

} // namespace milfolio
