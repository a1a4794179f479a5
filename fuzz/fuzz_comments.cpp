// Splits and places arbitrary comment texts with arbitrary anchors and boxes: line counting,
// line extraction and placement must never crash and must agree with each other.
#include "comments/commentplacement.h"
#include "geometry/pagefont.h"

#include "artifacts.h"
#include "offscreengui.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

int Take(const std::uint8_t *&data, std::size_t &size)
{
    // Bytes that are missing at the end of the input stay zero, and an exhausted input keeps
    // giving 0, so short inputs still fill every field.
    int v = 0;
    const std::size_t n = size < sizeof v ? size : sizeof v;
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KeepArtifactsInBuild(argc, argv, "comments");
    StartOffscreenGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace milfolio;
    Comment c;
    // The order of these calls is the input format: six ints, 24 bytes, then the text. Reordering
    // them changes what a saved input means. The remainder keeps its sign, so positions and sizes
    // run from -99999 to 99999.
    c.Anchor = Take(data, size);
    c.Left = Take(data, size) % 100000;
    c.Top = Take(data, size) % 100000;
    c.Width = Take(data, size) % 100000;
    c.Height = Take(data, size) % 100000;
    const int flags = Take(data, size);
    c.Text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)).left(400);

    // Lines count from 0 to n - 1, so asking for line n must give an empty string.
    const int n = CountTextLines(c.Text);
    if (n < 0 || GetTextLine(c.Text, n) != QString())
        __builtin_trap();

    PlacementContext ctx;
    // With flags 75, ppm is 5, grid is on, grid1mm is off and the spacing is 3 mm.
    const int ppm = 2 + (flags & 7);
    ctx.pageWidth = 210 * ppm;
    ctx.pageHeight = 297 * ppm;
    ctx.grid = flags & 8;
    ctx.grid1mm = flags & 16;
    ctx.lineSpacingMm = 1 + ((flags >> 5) & 15);
    ctx.font = ToQFont(PageFont{});

    CommentTable table;
    table[0] = c;
    // Sized for the largest ppm, 9, and kept between inputs to save allocating it each time.
    static QImage page(210 * 9, 297 * 9, QImage::Format_RGB32);
    QPainter painter(&page);
    DrawComments(table, ctx, painter);
    for (int j = 0; j < n && j < 50; ++j) {
        // Each line is placed from a fresh copy, so no placement can affect the next.
        Comment copy = c;
        PlaceCommentLine(copy, n, j, ctx);
    }
    return 0;
}
