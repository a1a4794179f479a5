#include "print/sheettext.h"

#include "geometry/pagefont.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

namespace milfolio {

namespace {

// The screen's font engine widens an emboldened glyph by 1/24 of its em, to the right.
constexpr qreal kEmboldenPerEm = 1.0 / 24;
// The slant the font engine gives a face without an italic of its own.
constexpr qreal kObliqueSlant = 0x0366A / 65536.0;
// Copies of the outline spread over that width; close enough that no gap shows between them.
constexpr int kEmboldenCopies = 4;

// The face's own weight class (OS/2 table), 400 when the face does not say.
int FaceWeightClass(const QRawFont &face)
{
    const QByteArray os2 = face.fontTable("OS/2");
    if (os2.size() < 6)
        return 400;
    return (static_cast<unsigned char>(os2[4]) << 8) | static_cast<unsigned char>(os2[5]);
}

// Whether the face is itself italic or oblique (OS/2 fsSelection bits 0 and 9).
bool FaceSlanted(const QRawFont &face)
{
    const QByteArray os2 = face.fontTable("OS/2");
    if (os2.size() < 64)
        return face.style() != QFont::StyleNormal;
    const int selection = (static_cast<unsigned char>(os2[62]) << 8) | static_cast<unsigned char>(os2[63]);
    return (selection & 0x0201) != 0;
}

} // namespace

bool ScreenEmboldens(int requestedWeight, const QRawFont &face)
{
    return face.isValid() && requestedWeight >= QFont::Bold && FaceWeightClass(face) < QFont::Bold;
}

void DrawSheetText(QPainter &painter, int x, int y, const QString &text)
{
    DrawTextOpaque(painter, x, y, text);
    // Raster devices embolden in the font engine already; PDF output (files and printers)
    // gets the plain outlines, which the PDF engine thickens only slightly.
    if (text.isEmpty() || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Pdf)
        return;
    const QFont font = painter.font();
    if (font.weight() < QFont::Bold)
        return;
    QTextLayout layout(text, font, painter.device());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // DrawTextOpaque puts the baseline at the font's ascent below y; the layout's line may be
    // taller where a fallback face has a larger ascent.
    const QPointF origin(x, y + QFontMetrics(font).ascent() - line.ascent());
    QPainterPath outlines;
    qreal em = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        if (!ScreenEmboldens(font.weight(), face))
            continue;
        em = qMax(em, face.pixelSize());
        // An upright face shown italic is slanted by the engine; its outlines follow.
        const QTransform slant = font.italic() && !FaceSlanted(face) ? QTransform(1, 0, -kObliqueSlant, 1, 0, 0)
                                                                     : QTransform();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g)
            outlines.addPath(slant.map(face.pathForGlyph(glyphs[g])).translated(origin + positions[g]));
    }
    if (outlines.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QBrush ink = painter.pen().brush();
    for (int k = 1; k <= kEmboldenCopies; ++k)
        painter.fillPath(outlines.translated(em * kEmboldenPerEm * k / kEmboldenCopies, 0), ink);
    painter.restore();
}

} // namespace milfolio
