#include "files/systempath.h"

#include <QStringList>

#include <cerrno>
#include <iconv.h>

namespace milfolio {

namespace {

constexpr char16_t kCarriedFirst = 0xDC80;
constexpr char16_t kCarriedLast = 0xDCFF;

// Whether text[i] is a carried byte: a low surrogate in the carried range that is not the
// second half of a pair.
bool IsCarried(const QString &text, qsizetype i)
{
    const char16_t u = text.at(i).unicode();
    return u >= kCarriedFirst && u <= kCarriedLast && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// The length of the valid UTF-8 character at bytes[i] (1 to 4), or 0 when the byte there
// starts none: overlong forms, surrogates and values past U+10FFFF are no characters.
int Utf8Length(const uchar *bytes, qsizetype size, qsizetype i)
{
    const uchar b = bytes[i];
    if (b < 0x80)
        return 1;
    int length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        value = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        value = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        value = b & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar c = bytes[i + k];
        if ((c & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (c & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// Converts all of `in` with iconv from `from` to `to`; false when any of it does not convert
// or would only be transliterated.
bool ConvertWhole(const char *to, const char *from, const QByteArray &in, QByteArray &out)
{
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    QByteArray buf(in.size() * 4 + 16, Qt::Uninitialized);
    char *dst = buf.data();
    size_t dstLeft = static_cast<size_t>(buf.size());
    const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (r != 0 || srcLeft != 0)
        return false;
    out = buf.left(buf.size() - static_cast<qsizetype>(dstLeft));
    return true;
}

// `part` (one part of a path, carrying bytes) as ShownPath shows it.
QString ShownPart(const QString &part)
{
    QString text;
    if (DecodeCp932Exactly(SystemPath(part), text))
        return text;
    text.clear();
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (IsCarried(part, i))
            text += QStringLiteral("\\x%1").arg(part.at(i).unicode() & 0xFF, 2, 16, QLatin1Char('0'));
        else
            text += part.at(i);
    }
    return text;
}

} // namespace

QString PathFromSystem(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    qsizetype run = 0; // start of the current run of valid UTF-8
    qsizetype i = 0;
    while (i < size) {
        const int length = Utf8Length(data, size, i);
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.constData() + run, i - run);
        text += QChar(static_cast<char16_t>(0xDC00 | data[i]));
        run = ++i;
    }
    text += QString::fromUtf8(bytes.constData() + run, size - run);
    return text;
}

QByteArray SystemPath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype run = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (!IsCarried(path, i))
            continue;
        bytes += QStringView(path).mid(run, i - run).toUtf8();
        bytes += static_cast<char>(path.at(i).unicode() & 0xFF);
        run = i + 1;
    }
    bytes += QStringView(path).mid(run).toUtf8();
    return bytes;
}

bool HasSystemBytes(const QString &path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (IsCarried(path, i))
            return true;
    }
    return false;
}

bool DecodeCp932Exactly(const QByteArray &bytes, QString &text)
{
    // CP932 gives some characters two codes (NEC and IBM extensions); only a name that
    // encodes back to its own bytes can be stored as text and found again.
    QByteArray utf8;
    QByteArray back;
    if (!ConvertWhole("UTF-8", "CP932", bytes, utf8) || !ConvertWhole("CP932", "UTF-8", utf8, back) || back != bytes)
        return false;
    text = QString::fromUtf8(utf8);
    return true;
}

bool EncodeCp932(const QString &text, QByteArray &bytes)
{
    if (HasSystemBytes(text))
        return false;
    return ConvertWhole("CP932", "UTF-8", text.toUtf8(), bytes);
}

QString ShownPath(const QString &path)
{
    if (!HasSystemBytes(path))
        return path;
    QStringList parts = path.split(QLatin1Char('/'));
    for (QString &part : parts) {
        if (HasSystemBytes(part))
            part = ShownPart(part);
    }
    return parts.join(QLatin1Char('/'));
}

QStringList ShownPaths(const QStringList &paths)
{
    QStringList shown;
    shown.reserve(paths.size());
    for (const QString &path : paths)
        shown << ShownPath(path);
    return shown;
}

} // namespace milfolio
