#include "layoutfile/cp932codec.h"

#include <cerrno>
#include <iconv.h>

namespace milfolio {

namespace {

// "SHIFT_JIS" would map 0x5C to the yen sign and 0x7E to the overline and so break every
// Windows path; "CP932" is the code page Windows itself writes.
constexpr const char *kCodePage = "CP932";

class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle() const { return m_cd; }

private:
    iconv_t m_cd;
};

bool IsEscapedByte(const QString &text, qsizetype i)
{
    const char16_t u = text.at(i).unicode();
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !text.at(i - 1).isHighSurrogate());
}

// Converts UTF-8 `in` to CP932 appended to `out`; false at the first character without a
// CP932 form.
bool ConvertRun(Converter &conv, const QByteArray &in, QByteArray &out)
{
    if (in.isEmpty())
        return true;
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    QByteArray buf(in.size() * 2 + 16, Qt::Uninitialized);
    char *dst = buf.data();
    size_t dstLeft = static_cast<size_t>(buf.size());
    iconv(conv.handle(), nullptr, nullptr, nullptr, nullptr);
    const size_t r = iconv(conv.handle(), &src, &srcLeft, &dst, &dstLeft);
    if (r == static_cast<size_t>(-1) || srcLeft != 0)
        return false;
    // A "lossless" run must not have been transliterated either.
    if (r != 0)
        return false;
    out.append(buf.constData(), buf.size() - static_cast<qsizetype>(dstLeft));
    return true;
}

} // namespace

QString Cp932Codec::decode(const QByteArray &bytes)
{
    Converter conv("UTF-8", kCodePage);
    if (!conv.valid())
        return QString::fromLatin1(bytes);
    QString result;
    QByteArray utf8;
    char *src = const_cast<char *>(bytes.constData());
    size_t srcLeft = static_cast<size_t>(bytes.size());
    QByteArray buf(4096, Qt::Uninitialized);
    while (srcLeft > 0) {
        char *dst = buf.data();
        size_t dstLeft = static_cast<size_t>(buf.size());
        const size_t r = iconv(conv.handle(), &src, &srcLeft, &dst, &dstLeft);
        utf8.append(buf.constData(), buf.size() - static_cast<qsizetype>(dstLeft));
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: keep the byte as it is and go on after it.
        result += QString::fromUtf8(utf8);
        utf8.clear();
        result += QChar(static_cast<char16_t>(0xDC00 | static_cast<unsigned char>(*src)));
        ++src;
        --srcLeft;
        iconv(conv.handle(), nullptr, nullptr, nullptr, nullptr);
    }
    result += QString::fromUtf8(utf8);
    return result;
}

bool Cp932Codec::encode(const QString &text, QByteArray &out)
{
    out.clear();
    Converter conv(kCodePage, "UTF-8");
    if (!conv.valid())
        return false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsEscapedByte(text, i))
            continue;
        if (!ConvertRun(conv, text.mid(start, i - start).toUtf8(), out))
            return false;
        out.append(static_cast<char>(text.at(i).unicode() & 0xFF));
        start = i + 1;
    }
    return ConvertRun(conv, text.mid(start).toUtf8(), out);
}

bool Cp932Codec::canEncode(const QString &text)
{
    QByteArray dummy;
    return encode(text, dummy);
}

int Cp932Codec::byteWidth(const QString &text, qsizetype i, int &units)
{
    const QChar c = text.at(i);
    units = (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F) || IsEscapedByte(text, i))
        return 1; // ASCII, half-width katakana, a kept stray byte
    return 2;
}

} // namespace milfolio
