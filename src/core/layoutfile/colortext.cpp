#include "layoutfile/colortext.h"

#include "layoutfile/inifile.h"

#include <array>
#include <utility>

namespace milfolio {

namespace {

constexpr ColorValue kSystem = 0x80000000u;

const std::array<std::pair<ColorValue, const char *>, 52> kNames = {{
    {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"}, {0x008080, "clOlive"},
    {0x800000, "clNavy"}, {0x800080, "clPurple"}, {0x808000, "clTeal"}, {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"}, {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"}, {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    {kSystem + 0, "clScrollBar"}, {kSystem + 1, "clBackground"}, {kSystem + 2, "clActiveCaption"},
    {kSystem + 3, "clInactiveCaption"}, {kSystem + 4, "clMenu"}, {kSystem + 5, "clWindow"},
    {kSystem + 6, "clWindowFrame"}, {kSystem + 7, "clMenuText"}, {kSystem + 8, "clWindowText"},
    {kSystem + 9, "clCaptionText"}, {kSystem + 10, "clActiveBorder"}, {kSystem + 11, "clInactiveBorder"},
    {kSystem + 12, "clAppWorkSpace"}, {kSystem + 13, "clHighlight"}, {kSystem + 14, "clHighlightText"},
    {kSystem + 15, "clBtnFace"}, {kSystem + 16, "clBtnShadow"}, {kSystem + 17, "clGrayText"},
    {kSystem + 18, "clBtnText"}, {kSystem + 19, "clInactiveCaptionText"}, {kSystem + 20, "clBtnHighlight"},
    {kSystem + 21, "cl3DDkShadow"}, {kSystem + 22, "cl3DLight"}, {kSystem + 23, "clInfoText"},
    {kSystem + 24, "clInfoBk"}, {kSystem + 26, "clHotLight"}, {kSystem + 27, "clGradientActiveCaption"},
    {kSystem + 28, "clGradientInactiveCaption"}, {kSystem + 29, "clMenuHighlight"},
    {kSystem + 30, "clMenuBar"}, {0x1FFFFFFF, "clNone"}, {0x20000000, "clDefault"},
}};

} // namespace

QString ColorToText(ColorValue value)
{
    for (const auto &[v, name] : kNames) {
        if (v == value)
            return QString::fromLatin1(name);
    }
    return QLatin1Char('$') + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

std::optional<ColorValue> TextToColor(const QString &text)
{
    for (const auto &[v, name] : kNames) {
        // Colour names match without regard to letter case, as identifiers do where they come from.
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return v;
    }
    const std::optional<int> n = IniFile::parseInteger(text);
    if (!n)
        return std::nullopt;
    return static_cast<ColorValue>(*n);
}

} // namespace milfolio
