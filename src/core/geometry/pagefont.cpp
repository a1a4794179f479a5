#include "geometry/pagefont.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>

namespace milfolio {

namespace {

// The Windows Japanese faces and the IPA fonts that stand in for them, metric-compatible, so
// text measures the same. Fontconfig lists each IPA font under an English and a Japanese family
// name, and Qt shows whichever the system locale prefers.
struct FaceTwin {
    const char16_t *windows;  // as a Japanese Windows names it in a layout file
    const char16_t *english;  // the same face's English Windows name
    const char16_t *ipa;      // the IPA family's English name
    const char16_t *ipaJapanese;
};
constexpr std::array<FaceTwin, 4> kFaceTwins = {{
    {u"ＭＳ Ｐゴシック", u"MS PGothic", u"IPAPGothic", u"IPA Pゴシック"},
    {u"ＭＳ ゴシック", u"MS Gothic", u"IPAGothic", u"IPAゴシック"},
    {u"ＭＳ Ｐ明朝", u"MS PMincho", u"IPAPMincho", u"IPA P明朝"},
    {u"ＭＳ 明朝", u"MS Mincho", u"IPAMincho", u"IPA明朝"},
}};

} // namespace

void InstallFontSubstitutions()
{
    for (const FaceTwin &twin : kFaceTwins) {
        QFont::insertSubstitution(QString::fromUtf16(twin.windows), QString::fromUtf16(twin.ipa));
        QFont::insertSubstitution(QString::fromUtf16(twin.english), QString::fromUtf16(twin.ipa));
    }
}

QString FaceNameOfFamily(const QString &family)
{
    for (const FaceTwin &twin : kFaceTwins) {
        if (family.compare(QString::fromUtf16(twin.ipa), Qt::CaseInsensitive) == 0
            || family.compare(QString::fromUtf16(twin.ipaJapanese), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(twin.windows);
    }
    return family;
}

int PointsToPixels(int points)
{
    // MulDiv(points, 96, 72): rounded to the nearest pixel.
    const long long n = static_cast<long long>(points) * 96;
    return static_cast<int>(n >= 0 ? (n + 36) / 72 : (n - 36) / 72);
}

QFont ToQFont(const PageFont &font, int pixelSize)
{
    QFont f(font.name);
    const int px = pixelSize != 0 ? pixelSize : PointsToPixels(font.size);
    f.setPixelSize(qMax(1, qAbs(px)));
    f.setBold(font.style & StyleBold);
    f.setItalic(font.style & StyleItalic);
    f.setUnderline(font.style & StyleUnderline);
    f.setStrikeOut(font.style & StyleStrikeOut);
    if (font.pitch == 2)
        f.setFixedPitch(true);
    // Exact, unhinted-independent measurement matters more here than screen sharpness.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QColor ToQColor(ColorValue value)
{
    // Classic Windows system colours (COLOR_SCROLLBAR .. COLOR_MENUBAR), 0x00RRGGBB here.
    static constexpr std::array<unsigned, 31> system = {
        0xC8C8C8, 0x3A6EA5, 0x0A246A, 0x808080, 0xD4D0C8, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xD4D0C8, 0xD4D0C8, 0x808080, 0x0A246A, 0xFFFFFF, 0xD4D0C8,
        0x808080, 0x808080, 0x000000, 0xD4D0C8, 0xFFFFFF, 0x404040, 0xD4D0C8, 0x000000,
        0xFFFFE1, 0xB5B5B5, 0x000080, 0xA6CAF0, 0xC0C0C0, 0x0A246A, 0xD4D0C8};
    if (value & 0x80000000u) {
        const unsigned index = value & 0xFFu;
        return index < system.size() ? QColor::fromRgb(system[index]) : QColor(Qt::black);
    }
    if (value == 0x1FFFFFFFu || value == 0x20000000u) // clNone, clDefault
        return QColor(Qt::black);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

ColorValue FromQColor(const QColor &color)
{
    return static_cast<ColorValue>(color.red()) | (static_cast<ColorValue>(color.green()) << 8)
        | (static_cast<ColorValue>(color.blue()) << 16);
}

QSize TextExtent(const QFont &font, const QString &text)
{
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(text), fm.ascent() + fm.descent());
}

void DrawTextOpaque(QPainter &painter, int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    const QFontMetrics fm(painter.font());
    painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.ascent() + fm.descent()), Qt::white);
    painter.drawText(QPoint(x, y + fm.ascent()), text);
}

} // namespace milfolio
