#include "layoutfile/picturepaths.h"

#include "files/localfile.h"
#include "files/systempath.h"

#include <algorithm>

namespace milfolio {

namespace {

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Lower-cases A to Z only and treats both separators alike, for comparing folder names.
QString Folded(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
        else if (c == QLatin1Char('\\'))
            c = QLatin1Char('/');
    }
    return out;
}

QString LowerAscii(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return out;
}

qsizetype LastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (IsSeparator(path.at(i)))
            return i;
    }
    return -1;
}

bool IsDrive(const QString &path)
{
    return path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter()
        && path.at(0).unicode() < 0x80;
}

// `path` (absolute) with each part that is not there as written but is there in its CP932
// bytes taken in that spelling: pictures from a Windows archive unpacked as they were keep
// their names in CP932, which the layout beside them spells as text. Empty when some part is
// found in neither spelling, or when nothing could be spelled otherwise.
QString Cp932Spelling(const QString &path, const PathExists &exists)
{
    const bool onlyAscii = std::all_of(path.cbegin(), path.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (onlyAscii || !path.startsWith(QLatin1Char('/')))
        return QString();
    QString found;
    bool respelled = false;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString asWritten = found + QLatin1Char('/') + part;
        if (exists(asWritten)) {
            found = asWritten;
            continue;
        }
        QByteArray bytes;
        if (!EncodeCp932(part, bytes) || bytes == part.toUtf8())
            return QString();
        const QString inCp932 = found + QLatin1Char('/') + PathFromSystem(bytes);
        if (!exists(inCp932))
            return QString();
        found = inCp932;
        respelled = true;
    }
    return respelled ? found : QString();
}

// `path` when it exists, else its CP932 spelling when that does; empty when neither.
QString Existing(const QString &path, const PathExists &exists)
{
    return exists(path) ? path : Cp932Spelling(path, exists);
}

} // namespace

bool FileSystemPathExists(const QString &path)
{
    // By the path's system bytes: a picture whose name is not UTF-8 is there as well.
    return !path.isEmpty() && LocalPathExists(path);
}

QString StoredFileName(const QString &path)
{
    const qsizetype sep = LastSeparator(path);
    if (sep >= 0)
        return path.mid(sep + 1);
    return IsDrive(path) ? path.mid(2) : path;
}

QString CommonFolderPrefix(const QString &path, const QString &other)
{
    const QString p = Folded(path);
    const QString o = Folded(other);
    qsizetype length = 0;
    for (;;) {
        qsizetype sep = -1;
        for (qsizetype i = length; i < o.size(); ++i) {
            if (o.at(i) == QLatin1Char('/')) {
                sep = i;
                break;
            }
        }
        if (sep < 0)
            break;
        const qsizetype next = sep + 1;
        if (p.size() < next || QStringView(p).left(next) != QStringView(o).left(next))
            break;
        length = next;
    }
    return LowerAscii(other.left(length));
}

QString RebasePicturePath(const QString &storedLayoutPath, const QString &picturePath,
                          const QString &currentLayoutPath)
{
    const qsizetype shared = CommonFolderPrefix(picturePath, storedLayoutPath).size();
    if (shared == 0)
        return QString();
    const QString up = storedLayoutPath.mid(shared);
    int k = 0;
    for (const QChar c : up) {
        if (IsSeparator(c))
            ++k;
    }
    const QString down = picturePath.mid(shared);

    const qsizetype folderEnd = LastSeparator(currentLayoutPath);
    QString base = folderEnd >= 0 ? currentLayoutPath.left(folderEnd)
                                  : (IsDrive(currentLayoutPath) ? currentLayoutPath.left(2) : QString());
    for (int i = 0; i < k; ++i) {
        const qsizetype sep = LastSeparator(base);
        if (sep < 0)
            return QString(); // the climb went above the top of the new path
        base.truncate(sep);
    }
    const QString sep = QStringLiteral("/");
    qsizetype start = 0;
    for (qsizetype i = 0; i < down.size(); ++i) {
        if (IsSeparator(down.at(i))) {
            base += sep + down.mid(start, i - start);
            start = i + 1;
        }
    }
    return base + sep + StoredFileName(picturePath);
}

QString ResolvePicturePath(const QString &storedLayoutPath, const QString &picturePath,
                           const QString &currentLayoutPath, const PathExists &exists)
{
    if (picturePath.isEmpty())
        return QString();
    const QString asStored = Existing(picturePath, exists);
    if (!asStored.isEmpty())
        return asStored;
    // A layout that has not moved would only give the same path again.
    if (storedLayoutPath == currentLayoutPath)
        return QString();
    const QString rebased = RebasePicturePath(storedLayoutPath, picturePath, currentLayoutPath);
    return rebased.isEmpty() ? QString() : Existing(rebased, exists);
}

} // namespace milfolio
