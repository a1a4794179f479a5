#pragma once

#include <QFont>
#include <QColor>
#include <QSize>
#include <QString>
#include <cstdint>

class QPainter;

namespace milfolio {

// Font style bits as the layout file stores them.
enum FontStyleBit { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// Windows colour values: 0x00BBGGRR for plain colours, 0x80000000 + index for system colours.
using ColorValue = std::uint32_t;
constexpr ColorValue clWindowText = 0x80000008u;
constexpr ColorValue clBlack = 0x00000000u;

// The page font: the font in which titles and comments are drawn, kept under its own
// (Windows) face name so that it travels unchanged through layout files.
struct PageFont {
    QString name = QStringLiteral("ＭＳ Ｐゴシック");
    int charset = 128;
    ColorValue color = clWindowText;
    int pitch = 0;
    int size = 9;   // points
    int style = 0;  // FontStyleBit sum

    bool operator==(const PageFont &) const = default;
};

// Registers installed metric twins for the Windows Japanese faces (IPA fonts for the MS fonts).
void InstallFontSubstitutions();

// The face name a layout file stores for installed font family `family`, the same whatever
// the interface language: the Windows Japanese face an IPA font stands in for ("ＭＳ 明朝"
// for IPAMincho, listed as "IPA明朝" under a Japanese locale); any other family as named.
QString FaceNameOfFamily(const QString &family);

// Pixel size for a point size, drawn at 96 dpi whatever the screen (9 pt gives 12 px).
int PointsToPixels(int points);

// The Qt font that draws `font` at `pixelSize` page pixels (or the size in points at 96 dpi when 0).
QFont ToQFont(const PageFont &font, int pixelSize = 0);

// The screen colour of a Windows colour value; system colours take the classic Windows values.
QColor ToQColor(ColorValue value);

// The colour value of a plain screen colour (0x00BBGGRR).
ColorValue FromQColor(const QColor &color);

// Width and height (ascent + descent) in pixels of `text` taken as one line in `font`.
QSize TextExtent(const QFont &font, const QString &text);

// Draws `text` as one line with its box's top-left corner at (x, y), on an opaque white cell.
void DrawTextOpaque(QPainter &painter, int x, int y, const QString &text);

} // namespace milfolio
