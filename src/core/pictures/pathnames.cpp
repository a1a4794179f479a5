#include "pictures/pathnames.h"

#include <QFile>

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

bool NameDecodes(const QByteArray &raw)
{
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

QString EscapedName(const QByteArray &raw)
{
    // A name that is not UTF-8 is most likely in another encoding through and through (CP932
    // from Windows), so none of its bytes beyond ASCII is taken as a character.
    QString text;
    for (const char c : raw) {
        const auto byte = static_cast<uchar>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            text += QLatin1Char(c);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString ArgumentText(const QByteArray &raw)
{
    return NameDecodes(raw) ? QFile::decodeName(raw) : EscapedName(raw);
}

} // namespace milfolio
