// Comment placement, the line rule, the editing rules and the line-spacing check.
#include "comments/commentediting.h"
#include "comments/commentplacement.h"
#include "comments/linespacing.h"
#include "geometry/pagefont.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace milfolio;

namespace {

// A fixed-pitch face: full-width characters are exactly one em wide, so widths are known.
QFont TestFont(int pixelSize = 12)
{
    // If this face is missing, Qt silently substitutes another, so initTestCase checks the
    // measured widths. The size is given in pixels to stay independent of screen resolution, and
    // hinting is turned off so that glyph fitting does not disturb the advances.
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(pixelSize);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Builds an A4 page, 210 x 297 mm, at a whole number of pixels per millimetre; the default 3 gives
// 630 x 891 pixels. Lines are 5 mm apart, so one line step is 15 px at that scale. The text colour
// keeps its default unless a test sets it.
PlacementContext Context(int ppm = 3, bool grid = false, bool oneMm = false)
{
    PlacementContext ctx;
    ctx.pageWidth = 210 * ppm;
    ctx.pageHeight = 297 * ppm;
    ctx.grid = grid;
    ctx.grid1mm = oneMm;
    ctx.font = TestFont();
    ctx.lineSpacingMm = 5;
    return ctx;
}

Comment MakeComment(int anchor, int left, int top, int width, int height, const QString &text)
{
    Comment c;
    c.Anchor = anchor;
    c.Left = left;
    c.Top = top;
    c.Width = width;
    c.Height = height;
    c.Text = text;
    return c;
}

const QString kAbcd = QStringLiteral("ＡＢＣＤ"); // 48 px in the test font
const QString kAb = QStringLiteral("ＡＢ");       // 24 px

// The height depends on the font's own metrics, unlike the full-width advances, so tests derive
// expected tops and heights from this value and never write it as a number.
int LineHeight()
{
    return TextExtent(TestFont(), kAbcd).height();
}

// RGB32 has no alpha to consider, so pixels read back can be compared directly with qRgb values.
QImage WhitePage(const PlacementContext &ctx, QColor fill = Qt::white)
{
    QImage image(ctx.pageWidth, ctx.pageHeight, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The table is passed by non-const reference because drawing writes the placed box back into the
// entries. The painter ends when this function returns, so the image can be read straight
// afterwards.
void Draw(CommentTable &table, const PlacementContext &ctx, QImage &image)
{
    QPainter painter(&image);
    DrawComments(table, ctx, painter);
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a matching _data slot runs once for each
// row, and QFETCH must use the column names and types declared there.
class TestComments : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the other tests and runs none of them if it fails, so a wrong font
    // shows up here and not as many puzzling position errors.
    void initTestCase()
    {
        // The tables below rely on this face's widths.
        QCOMPARE(TextExtent(TestFont(), kAbcd).width(), 48);
        QCOMPARE(TextExtent(TestFont(), kAb).width(), 24);
        QVERIFY(LineHeight() > 0);
    }

    // --- line rule ---

    void lineRule_data()
    {
        // CR LF together is one break, and a CR or LF on its own is also one. A break at the end
        // opens no further line, so "a CRLF b CRLF" has two lines and a text of just one break has
        // a single empty line.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("one line") << QStringLiteral("abc") << QStringList{"abc"};
        QTest::newRow("only CR LF") << QStringLiteral("\r\n") << QStringList{""};
        QTest::newRow("only LF") << QStringLiteral("\n") << QStringList{""};
        QTest::newRow("empty middle") << QStringLiteral("a\r\n\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("trailing break") << QStringLiteral("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringList{"a", "b"};
        QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringList{"a", "b"};
        QTest::newRow("CR CR") << QStringLiteral("a\r\rb") << QStringList{"a", "", "b"};
        QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringList{"a", "", "b"};
        // A zero character ends the text, so the break and the "b" behind it are not counted.
        QTest::newRow("zero ends") << (QStringLiteral("a") + QChar(0) + QStringLiteral("\r\nb")) << QStringList{"a"};
        QTest::newRow("blank lines") << QStringLiteral("  \r\n ") << QStringList{"  ", " "};
    }

    void lineRule()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(CountTextLines(text), lines.size());
        for (int j = 0; j < lines.size(); ++j)
            QCOMPARE(GetTextLine(text, j), lines.at(j));
        // An index outside the text gives an empty string, the same result as a line that is
        // really empty. Only CountTextLines can tell the two apart. For the empty text this checks
        // index 0.
        QCOMPARE(GetTextLine(text, lines.size()), QString());
        QCOMPARE(GetTextLine(text, -1), QString());
    }

    void crLfDecidesMultiLine()
    {
        // This test is stricter than the line rule: a lone CR or LF splits lines for GetTextLine
        // but does not make a comment multi-line here. LF CR is two breaks there, yet contains no
        // CR LF pair.
        QVERIFY(HasCrLf(QStringLiteral("a\r\n")));
        QVERIFY(!HasCrLf(QStringLiteral("a\rb")));
        QVERIFY(!HasCrLf(QStringLiteral("a\nb")));
        QVERIFY(!HasCrLf(QStringLiteral("a\n\rb")));
    }

    // --- PlaceComment ---

    void placeComment_data()
    {
        // Anchor is a set of bits: 1 top, 2 left, 8 bottom, 16 paper centre. Without the left bit
        // the text is centred, so 3 is top left, 8 is bottom centre and 19 is top left at the
        // paper centre.
        QTest::addColumn<int>("anchor");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("oneMm");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expLeft");
        QTest::addColumn<int>("expAnchorY"); // Top when top-anchored, else Top + Height

        // Stored box everywhere: Left 70, Top 100, Width 20, Height 10 (centre 80, bottom 110).
        // At 3 px/mm, 5 mm grid: x 70 -> 69 (23 mm), 80 -> 84 (28 mm); y 100 -> 102 (34 mm),
        // 110 -> 102 (36.67 mm ties 34 and 39 mm, the lower wins). 1 mm grid: y 100 -> 99.
        QTest::newRow("top left") << 3 << false << false << kAbcd << 70 << 100;
        QTest::newRow("top left grid") << 3 << true << false << kAbcd << 69 << 102;
        QTest::newRow("top left 1mm grid") << 3 << true << true << kAbcd << 69 << 99;
        // The centre of the stored box is the fixed point, not its left edge: 70 + 20 / 2 = 80,
        // and the new text is 48 wide, so Left is 80 - 24 = 56. With the grid the centre is
        // snapped first, to 84, which gives 60.
        QTest::newRow("top centre") << 1 << false << false << kAbcd << 56 << 100;
        QTest::newRow("top centre grid") << 1 << true << false << kAbcd << 60 << 102;
        QTest::newRow("bottom left") << 10 << false << false << kAbcd << 70 << 110;
        QTest::newRow("bottom left grid") << 10 << true << false << kAbcd << 69 << 102;
        QTest::newRow("bottom centre") << 8 << false << false << kAbcd << 56 << 110;
        QTest::newRow("bottom centre grid") << 8 << true << false << kAbcd << 60 << 102;
        QTest::newRow("no anchor bits: bottom centre") << 0 << false << false << kAbcd << 56 << 110;
        // Paper centre: 105.5 mm = 316.5 px, rounded up; never snapped.
        QTest::newRow("paper centre left") << 19 << false << false << kAbcd << 317 << 100;
        // Only the horizontal position comes from the paper; the vertical one still follows the
        // grid, so y moves from 100 to 102 while x stays at 317.
        QTest::newRow("paper centre left grid") << 19 << true << false << kAbcd << 317 << 102;
        QTest::newRow("paper centre centred") << 17 << false << false << kAbcd << 293 << 100; // 292.5
        QTest::newRow("paper centre bottom centred grid") << 24 << true << false << kAb << 305 << 102; // 304.5
    }

    void placeComment()
    {
        QFETCH(int, anchor);
        QFETCH(bool, grid);
        QFETCH(bool, oneMm);
        QFETCH(QString, text);
        QFETCH(int, expLeft);
        QFETCH(int, expAnchorY);
        const PlacementContext ctx = Context(3, grid, oneMm);
        Comment r = MakeComment(anchor, 70, 100, 20, 10, text);
        PlaceComment(r, ctx);
        QCOMPARE(r.Left, expLeft);
        // For a bottom anchor the top depends on the font's height, so the bottom edge is compared
        // instead. An anchor without bits takes this branch too.
        QCOMPARE((anchor & AnchorTop) ? r.Top : r.Top + r.Height, expAnchorY);
        // The stored 20 x 10 serves only to find the anchor point; afterwards the box takes the
        // measured size of the text.
        QCOMPARE(QSize(r.Width, r.Height), TextExtent(ctx.font, text));
        QCOMPARE(r.Anchor, anchor);
        QCOMPARE(r.Text, text);
        // Placing the placed box again changes nothing.
        const Comment once = r;
        // Placement reads the same box that it writes, and every redraw repeats it. A snapped
        // result must therefore snap to itself: centre 80 goes to 84, Left becomes 60, and 60 + 24
        // is 84 again. Otherwise a comment would creep across the page.
        PlaceComment(r, ctx);
        QCOMPARE(r, once);
    }

    void paperCentreAtOtherScales_data()
    {
        // The paper centre lies at 105.5 mm, not at half of 210. At 2 px/mm that is 211, where
        // half the page width would be 210. Odd scales end in half a pixel and show the rounding
        // direction.
        QTest::addColumn<int>("ppm");
        QTest::addColumn<int>("expLeft");
        QTest::newRow("2 px/mm") << 2 << 211;
        QTest::newRow("3 px/mm: 316.5 rounds up") << 3 << 317;
        QTest::newRow("4 px/mm") << 4 << 422;
        QTest::newRow("5 px/mm: 527.5 rounds up") << 5 << 528;
    }

    void paperCentreAtOtherScales()
    {
        QFETCH(int, ppm);
        QFETCH(int, expLeft);
        // With the left bit set, Left is the paper centre itself, so the width of the text plays
        // no part in the expected values.
        Comment r = MakeComment(AnchorTop | AnchorLeft | AnchorPaperCentre, 0, 0, 0, 0, kAb);
        PlaceComment(r, Context(ppm));
        QCOMPARE(r.Left, expLeft);
    }

    void paperCentreCentredOn101Pixels()
    {
        // One full-width character of a 101-pixel face is 101 pixels wide: 316.5 - 50.5 = 266.
        PlacementContext ctx = Context(3);
        ctx.font = TestFont(101);
        Comment r = MakeComment(AnchorTop | AnchorPaperCentre, 0, 0, 0, 0, QStringLiteral("Ａ"));
        PlaceComment(r, ctx);
        QCOMPARE(r.Width, 101);
        // Rounding must happen once, after half the width is subtracted. Rounding the centre to
        // 317 first and then taking off 50 would give 267, one pixel too far right.
        QCOMPARE(r.Left, 266);
    }

    void fontChangeKeepsAnchor()
    {
        PlacementContext ctx = Context(3);
        Comment centred = MakeComment(AnchorTop, 70, 100, 20, 10, kAbcd);
        Comment bottom = MakeComment(AnchorBottom | AnchorLeft, 70, 100, 20, 10, kAbcd);
        PlaceComment(centred, ctx);
        PlaceComment(bottom, ctx);
        // Both values are taken from boxes already placed in the small font, because the second
        // placement has just those boxes to work from. The centre is 56 + 24 = 80 and the bottom
        // edge is 110.
        const int centre = centred.Left + centred.Width / 2;
        const int bottomEdge = bottom.Top + bottom.Height;
        // Full-width characters now measure 25 px each, so the four make 100. The centre and the
        // bottom edge must survive the change of size, which gives Left 80 - 50 = 30 for the
        // centred comment.
        ctx.font = TestFont(25);
        PlaceComment(centred, ctx);
        PlaceComment(bottom, ctx);
        QCOMPARE(centred.Width, 100);
        QCOMPARE(centred.Left, centre - 50); // 48 -> 100 wide: Left moves left by 26
        QCOMPARE(centred.Left, 56 - 26);
        QCOMPARE(bottom.Top + bottom.Height, bottomEdge);
        QVERIFY(bottom.Height > LineHeight());
        QCOMPARE(bottom.Left, 70);
    }

    // --- PlaceCommentLine and DrawComments ---

    void topCentredTwoLines()
    {
        const PlacementContext ctx = Context(3);
        const QString text = kAb + QStringLiteral("\r\n") + kAbcd;
        CommentTable table{};
        table[0] = MakeComment(AnchorTop, 70, 100, 20, 10, text);
        QImage page = WhitePage(ctx);
        Draw(table, ctx, page);
        // Line 0 is the defining line: its box (centre 80) is stored, the full text kept.
        QCOMPARE(table[0], MakeComment(AnchorTop, 68, 100, 24, LineHeight(), text));
        // Line 1 is placed from the stored box: same centre, one step (3 px x 5 mm) lower.
        Comment line1 = table[0];
        // The arguments after the comment are the number of lines and the index of the line. The
        // call replaces Text with that single line, so it works on a copy; on the table entry
        // itself the other lines would be lost.
        PlaceCommentLine(line1, 2, 1, ctx);
        QCOMPARE(line1.Text, kAbcd);
        QCOMPARE(QPoint(line1.Left, line1.Top), QPoint(56, 115));
        QCOMPARE(line1.Width, 48);
    }

    void bottomLeftTwoLines()
    {
        const PlacementContext ctx = Context(3);
        const QString text = kAbcd + QStringLiteral("\r\n") + kAb;
        CommentTable table{};
        table[0] = MakeComment(AnchorBottom | AnchorLeft, 70, 100, 20, 10, text);
        const Comment before = table[0];
        // The copy is taken before Draw, which overwrites the stored box with the one of the last
        // line.
        Comment line0 = before;
        PlaceCommentLine(line0, 2, 0, ctx);
        QCOMPARE(line0.Text, kAbcd);
        // A bottom anchor builds upwards: the last line ends at 110, and the line before it sits
        // one step of 15 px higher.
        QCOMPARE(QPoint(line0.Left, line0.Top), QPoint(70, 110 - LineHeight() - 15));
        QImage page = WhitePage(ctx);
        Draw(table, ctx, page);
        // The last line sits on the anchor and is the stored box.
        QCOMPARE(table[0], MakeComment(AnchorBottom | AnchorLeft, 70, 110 - LineHeight(), 24, LineHeight(), text));
    }

    void emptyDefiningLineGetsBlankBox()
    {
        const PlacementContext ctx = Context(3);
        const QString text = QStringLiteral("\r\nB");
        CommentTable table{};
        table[0] = MakeComment(AnchorTop | AnchorLeft, 70, 100, 20, 10, text);
        Comment line0 = table[0];
        PlaceCommentLine(line0, 2, 0, ctx);
        QCOMPARE(line0.Text, QString()); // measured as five blanks, drawn as nothing
        // An empty line is measured with the placeholder, so the stored box has a width even
        // though no text is drawn for it.
        QCOMPARE(line0.Width, TextExtent(ctx.font, BlankPlaceholder).width());
        QVERIFY(line0.Width > 0);
        QImage page = WhitePage(ctx);
        Draw(table, ctx, page);
        QCOMPARE(table[0].Width, line0.Width);
        QCOMPARE(QPoint(table[0].Left, table[0].Top), QPoint(70, 100));
        // Nothing drawn in the first line's row, B one step lower.
        const QRect firstRow(70, 100, 40, 15);
        // The first rectangle is as high as one line step and ends at y 114, so the two do not
        // overlap and the ink of "B" cannot count for both rows.
        const QRect secondRow(70, 115, 40, LineHeight());
        // Ink is any pixel that is not white. A white cell would go unnoticed on this white page;
        // the black page in fiveBlankLinesAreNotDrawn is what reveals one.
        bool inkFirst = false, inkSecond = false;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixel(x, y) != qRgb(255, 255, 255)) {
                    inkFirst |= firstRow.contains(x, y);
                    inkSecond |= secondRow.contains(x, y);
                }
        QVERIFY(!inkFirst);
        QVERIFY(inkSecond);
    }

    void emptyLastLineOfBottomComment()
    {
        // A trailing CR LF makes no further line, so "A\r\n" is one line: A.
        const PlacementContext ctx = Context(3);
        CommentTable table{};
        table[0] = MakeComment(AnchorBottom, 70, 100, 20, 10, QStringLiteral("A\r\n"));
        QImage page = WhitePage(ctx);
        Draw(table, ctx, page);
        // The width shows which line was chosen: if the trailing break opened a second line, the
        // box would have the placeholder's width instead.
        QCOMPARE(table[0].Width, TextExtent(ctx.font, QStringLiteral("A")).width());
        QCOMPARE(table[0].Top + table[0].Height, 110);
        QCOMPARE(table[0].Text, QStringLiteral("A\r\n"));
    }

    void fiveBlankLinesAreNotDrawn_data()
    {
        QTest::addColumn<QString>("middle");
        QTest::addColumn<QString>("drawn");
        // Exactly five blanks equal the placeholder that stands in for an empty line, so such a
        // line is treated as empty too. Four or six blanks are ordinary text and are painted.
        QTest::newRow("five blanks") << QStringLiteral("     ") << QString();
        QTest::newRow("four blanks") << QStringLiteral("    ") << QStringLiteral("    ");
        QTest::newRow("six blanks") << QStringLiteral("      ") << QStringLiteral("      ");
        QTest::newRow("empty") << QString() << QString();
    }

    void fiveBlankLinesAreNotDrawn()
    {
        QFETCH(QString, middle);
        QFETCH(QString, drawn);
        const PlacementContext ctx = Context(3);
        const QString text = QStringLiteral("A\r\n") + middle + QStringLiteral("\r\nB");
        Comment r = MakeComment(AnchorTop | AnchorLeft, 70, 100, 20, 10, text);
        PlaceCommentLine(r, 3, 1, ctx);
        QCOMPARE(r.Text, drawn);
        QCOMPARE(r.Top, 115);
        // A drawn blank line is a white cell over whatever lies beneath.
        CommentTable table{};
        table[0] = MakeComment(AnchorTop | AnchorLeft, 70, 100, 20, 10, text);
        // The page is black so that the white cell behind a drawn line of blanks can be seen.
        QImage page = WhitePage(ctx, Qt::black);
        Draw(table, ctx, page);
        const int w = TextExtent(ctx.font, middle).width();
        if (!drawn.isEmpty()) {
            // Scans one pixel row just below the cell's top over the full width of the blanks, so
            // a cell that is too narrow fails.
            for (int x = 70; x < 70 + w; ++x)
                QCOMPARE(page.pixel(x, 115 + 1), qRgb(255, 255, 255));
        } else {
            // This is the bottom pixel row of the middle line. The cell of line "A" starts 15 px
            // higher and has the same height, so it cannot reach this row whatever the font's
            // height.
            QCOMPARE(page.pixel(70, 115 + LineHeight() - 1), qRgb(0, 0, 0));
        }
    }

    void lineSpacingOneOverlaps()
    {
        PlacementContext ctx = Context(3);
        ctx.lineSpacingMm = 1;
        Comment r = MakeComment(AnchorTop | AnchorLeft, 70, 100, 0, 0, QStringLiteral("a\r\nb\r\nc"));
        PlaceCommentLine(r, 3, 2, ctx);
        // The step comes from the spacing alone and is not stretched to the line height: 100 + 2
        // steps of 3 px = 106. The check below confirms that such lines do overlap.
        QCOMPARE(r.Top, 106);
        QVERIFY(3 < LineHeight());
    }

    void paperCentreLinesEachCentred()
    {
        const PlacementContext ctx = Context(3);
        const QString text = kAb + QStringLiteral("\r\n") + kAbcd;
        Comment r0 = MakeComment(AnchorTop | AnchorPaperCentre, 10, 100, 0, 0, text);
        // Both lines start from the same stored box, so the differing Left values come from their
        // own widths. The stored Left of 10 has no influence.
        Comment r1 = r0;
        PlaceCommentLine(r0, 2, 0, ctx);
        PlaceCommentLine(r1, 2, 1, ctx);
        QCOMPARE(r0.Left, 305); // 316.5 - 12 = 304.5
        QCOMPARE(r1.Left, 293); // 316.5 - 24 = 292.5
    }

    void noAnchorBitsNeverWrittenBack()
    {
        const PlacementContext ctx = Context(3);
        CommentTable table{};
        table[0] = MakeComment(0, 70, 100, 20, 10, QStringLiteral("a\r\nb"));
        const Comment before = table[0];
        QImage page = WhitePage(ctx);
        Draw(table, ctx, page);
        // An entry without anchor bits is drawn, but its stored box stays as it was. Its lines are
        // placed from 100 + 10 = 110 on each redraw.
        QCOMPARE(table[0], before);
        Comment last = before;
        PlaceCommentLine(last, 2, 1, ctx);
        QCOMPARE(last.Top + last.Height, 110); // bottom-centred from the stored box
    }

    void unusedEntriesUntouched()
    {
        const PlacementContext ctx = Context(3);
        CommentTable table{};
        // An empty text marks an entry as unused whatever its other fields hold. It must be
        // skipped before the placeholder rule applies, or it would be given a blank box.
        table[5] = MakeComment(3, 70, 100, 20, 10, QString());
        QImage page = WhitePage(ctx);
        Draw(table, ctx, page);
        QCOMPARE(table[5], MakeComment(3, 70, 100, 20, 10, QString()));
        QCOMPARE(page, WhitePage(ctx));
    }

    void drawnInFontColourOnWhiteCell()
    {
        PlacementContext ctx = Context(3);
        ctx.color = QColor(255, 0, 0);
        CommentTable table{};
        table[0] = MakeComment(3, 70, 100, 0, 0, QStringLiteral("ＷＷ"));
        // Blue makes leftover background stand out. Red text smoothed onto white gives equal green
        // and blue, while an uncovered page pixel has blue 255 and green 0.
        QImage page = WhitePage(ctx, Qt::blue);
        Draw(table, ctx, page);
        const QRect box(table[0].Left, table[0].Top, table[0].Width, table[0].Height);
        int red = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = page.pixelColor(x, y);
                QVERIFY2(c.blue() == c.green(), "only white and shades of the font colour in the cell");
                red += c == QColor(255, 0, 0);
            }
        QVERIFY(red > 0);
        // QRect's right() is the last column inside the box, so one more is the first pixel
        // outside. It must keep the page colour, which shows that the cell is no wider than the
        // stored box.
        QCOMPARE(page.pixelColor(box.right() + 1, box.top()), QColor(Qt::blue));
    }

    void secondRedrawIsStable_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("oneMm");
        QTest::newRow("no grid") << false << false;
        QTest::newRow("5 mm grid") << true << false;
        QTest::newRow("1 mm grid") << true << true;
    }

    void secondRedrawIsStable()
    {
        QFETCH(bool, grid);
        QFETCH(bool, oneMm);
        const PlacementContext ctx = Context(3, grid, oneMm);
        CommentTable table{};
        // These are the four corners and centres, first without and then with the paper-centre
        // bit. The uneven steps in the loop below give each entry a different offset from the grid
        // lines.
        const int anchors[] = {3, 1, 10, 8, 19, 17, 26, 24};
        for (int i = 0; i < 8; ++i)
            table[i] = MakeComment(anchors[i], 50 + 37 * i, 60 + 41 * i, 17, 9, kAbcd);
        // The extra entries cover an empty middle line, an empty first line under a bottom anchor
        // with a trailing break, and an empty defining line.
        table[8] = MakeComment(1, 200, 500, 30, 10, kAb + QStringLiteral("\r\n\r\n") + kAbcd);
        table[9] = MakeComment(10, 200, 600, 30, 10, QStringLiteral("\r\n") + kAbcd + QStringLiteral("\r\n"));
        // Both top and bottom bits (only a layout file has them): placed and stored as top-anchored.
        table[10] = MakeComment(9, 300, 700, 30, 10, QStringLiteral("\r\nx"));
        QImage first = WhitePage(ctx);
        Draw(table, ctx, first);
        const CommentTable once = table;
        // A fresh page is needed for the second pass. Drawing over the first one could hide a
        // comment that had moved.
        QImage second = WhitePage(ctx);
        Draw(table, ctx, second);
        // Entries are compared one by one so that a failure names the index of the entry that
        // drifted.
        for (int i = 0; i < kCommentCount; ++i)
            QVERIFY2(table[i] == once[i], qPrintable(QString::number(i)));
        QCOMPARE(second, first);
    }

    // --- editing rules ---

    void hitTest_data()
    {
        // A box includes its right and bottom limits, Left + Width and Top + Height, so (140, 112)
        // still hits entry 0. The scan stops at the first hit, which is why firstFree is reported
        // only if an unused entry comes earlier: entry 3 reports 2, entry 1 reports -1.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("firstFree");
        // 0: (100,100) 40x12; 1: (120,105) 40x12 overlapping; 2 unused; 3: (300,300) 10x10.
        QTest::newRow("top-left corner") << QPoint(100, 100) << 0 << -1;
        QTest::newRow("just past right and bottom") << QPoint(140, 112) << 0 << -1;
        QTest::newRow("overlap: lower index") << QPoint(130, 106) << 0 << -1;
        QTest::newRow("only the second") << QPoint(141, 113) << 1 << -1;
        QTest::newRow("second's far corner") << QPoint(160, 117) << 1 << -1;
        QTest::newRow("outside right") << QPoint(161, 117) << -1 << 2;
        QTest::newRow("outside left") << QPoint(99, 100) << -1 << 2;
        QTest::newRow("above") << QPoint(100, 99) << -1 << 2;
        QTest::newRow("after the unused entry") << QPoint(305, 310) << 3 << 2;
        QTest::newRow("unused entry's numbers") << QPoint(505, 505) << -1 << 2;
    }

    void hitTest()
    {
        QFETCH(QPoint, point);
        QFETCH(int, current);
        QFETCH(int, firstFree);
        CommentTable table{};
        table[0] = MakeComment(3, 100, 100, 40, 12, QStringLiteral("a"));
        table[1] = MakeComment(3, 120, 105, 40, 12, QStringLiteral("b"));
        table[2] = MakeComment(3, 500, 500, 10, 10, QString());
        table[3] = MakeComment(3, 300, 300, 10, 10, QStringLiteral("d"));
        // The remaining entries get a text and a far position so that entry 2 is the only free one
        // and none of them can be hit.
        for (int i = 4; i < kCommentCount; ++i)
            table[i].Text = QStringLiteral("far");
        for (int i = 4; i < kCommentCount; ++i)
            table[i].Left = 2000;
        const CommentHit hit = HitTestComments(table, point);
        QCOMPARE(hit.current, current);
        QCOMPARE(hit.firstFree, firstFree);
    }

    void hitTestFullTable()
    {
        CommentTable table{};
        for (Comment &c : table)
            c = MakeComment(3, 0, 0, 5, 5, QStringLiteral("x"));
        const CommentHit hit = HitTestComments(table, QPoint(100, 100));
        QCOMPARE(hit.current, -1);
        // With no hit and no free entry both results are -1, so a caller must check firstFree
        // before using it as an index.
        QCOMPARE(hit.firstFree, -1);
    }

    void anchorRadioMapping_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("radio");
        QTest::newRow("左上") << 3 << int(CommentDialogState::TopLeft);
        QTest::newRow("中上") << 1 << int(CommentDialogState::TopCentre);
        QTest::newRow("左下") << 10 << int(CommentDialogState::BottomLeft);
        QTest::newRow("中下") << 8 << int(CommentDialogState::BottomCentre);
        QTest::newRow("左上 paper centre") << 19 << int(CommentDialogState::TopLeft);
        QTest::newRow("中下 paper centre") << 24 << int(CommentDialogState::BottomCentre);
        // These anchors match none of the four choices: they have neither a top nor a bottom bit,
        // or both. The left bit alone is not enough.
        QTest::newRow("none") << 0 << int(CommentDialogState::NoRadio);
        QTest::newRow("both top and bottom") << 9 << int(CommentDialogState::NoRadio);
        QTest::newRow("left only") << 2 << int(CommentDialogState::NoRadio);
    }

    void anchorRadioMapping()
    {
        QFETCH(int, anchor);
        QFETCH(int, radio);
        QCOMPARE(RadioOfAnchor(anchor), radio);
        // NoRadio is negative and has no anchor to convert back to. For the others the
        // paper-centre bit is masked out, because the dialog state keeps it in a separate flag.
        if (radio >= 0)
            QCOMPARE(AnchorOfRadio(radio), anchor & ~AnchorPaperCentre);
    }

    void dialogStates()
    {
        const CommentDialogState add = DialogStateForAdd();
        QCOMPARE(add.caption, QStringLiteral("コメント記入"));
        QCOMPARE(add.text, QString());
        QCOMPARE(add.radio, int(CommentDialogState::TopLeft));
        QVERIFY(!add.paperCentre);
        QVERIFY(!add.lineBreak);
        // 26 is 8 + 2 + 16, bottom left with paper centre, so one value fills both the radio
        // choice and the flag. The line-break flag follows HasCrLf, hence the lone CR below leaves
        // it off.
        const CommentDialogState edit = DialogStateForEdit(MakeComment(26, 0, 0, 0, 0, QStringLiteral("a\r\nb")));
        QCOMPARE(edit.caption, QStringLiteral("コメント修正"));
        QCOMPARE(edit.text, QStringLiteral("a\r\nb"));
        QCOMPARE(edit.radio, int(CommentDialogState::BottomLeft));
        QVERIFY(edit.paperCentre);
        QVERIFY(edit.lineBreak);
        QVERIFY(!DialogStateForEdit(MakeComment(8, 0, 0, 0, 0, QStringLiteral("a\rb"))).lineBreak);
    }

    void addedCommentPosition_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QPoint>("corner");
        // Clicked at (300, 400), text 80 x 12: the click becomes the anchor point.
        QTest::newRow("左上") << 3 << QPoint(300, 400);
        // Half the width goes to the left of the click, 300 - 40 = 260. For a bottom anchor the
        // whole height goes above it, 400 - 12 = 388. The paper-centre bit changes nothing at this
        // stage.
        QTest::newRow("中上") << 1 << QPoint(260, 400);
        QTest::newRow("左下") << 10 << QPoint(300, 388);
        QTest::newRow("中下") << 8 << QPoint(260, 388);
        QTest::newRow("中下 paper centre") << 24 << QPoint(260, 388);
    }

    void addedCommentPosition()
    {
        QFETCH(int, anchor);
        QFETCH(QPoint, corner);
        Comment e = MakeComment(anchor, -7, -7, 80, 12, QStringLiteral("x"));
        PlaceAddedComment(e, QPoint(300, 400));
        QCOMPARE(QPoint(e.Left, e.Top), corner);
        // Half of an odd width is cut down, 81 / 2 = 40, so a centred comment starts at 260 and
        // not at 259.
        Comment odd = MakeComment(anchor, 0, 0, 81, 13, QStringLiteral("x"));
        PlaceAddedComment(odd, QPoint(300, 400));
        QCOMPARE(odd.Left, (anchor & AnchorLeft) ? 300 : 260);
    }

    void editedCommentPosition_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("newWidth");
        QTest::addColumn<int>("expLeft");
        // Old box: Left 100, Width 80, Top 50 (centre 140).
        QTest::newRow("centred narrower") << 1 << 41 << 120;
        QTest::newRow("centred wider") << 8 << 120 << 80;
        QTest::newRow("left anchored") << 3 << 41 << 100;
        QTest::newRow("left anchored bottom") << 10 << 200 << 100;
    }

    void editedCommentPosition()
    {
        QFETCH(int, anchor);
        QFETCH(int, newWidth);
        QFETCH(int, expLeft);
        const Comment old = MakeComment(anchor, 100, 50, 80, 12, QStringLiteral("old"));
        Comment e = old;
        e.Width = newWidth;
        e.Height = 30;
        PlaceEditedComment(e, old);
        QCOMPARE(e.Left, expLeft);
        // Top stays for every anchor, bottom ones included, although the height changes from 12 to
        // 30.
        QCOMPARE(e.Top, 50);
    }

    void blankMultiLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("three blank lines") << QStringLiteral("   \r\n \t\r\n  ") << true;
        QTest::newRow("two empty lines") << QStringLiteral("\r\n\r\n") << true;
        // Control characters count as blank along with the space. QChar::isSpace would not accept
        // these two.
        QTest::newRow("control characters") << (QStringLiteral("\x01\r\n") + QChar(31)) << true;
        QTest::newRow("single blank line") << QStringLiteral("   ") << false;
        // A lone CR LF is a single line under the line rule, so the text is not multi-line and the
        // result is false even though nothing is visible.
        QTest::newRow("only CR LF: one line") << QStringLiteral("\r\n") << false;
        QTest::newRow("one visible line") << QStringLiteral(" \r\n x ") << false;
        // QString::trimmed would strip the full-width blank, so it cannot replace this check.
        QTest::newRow("full-width blank is a character") << QStringLiteral(" \r\n　") << false;
    }

    void blankMultiLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QCOMPARE(IsBlankMultiLine(text), blank);
    }

    void applyDialogAdd()
    {
        const QFont font = TestFont();
        Comment e = MakeComment(0, 0, 0, 0, 0, QString());
        CommentDialogState s = DialogStateForAdd();
        s.text = kAbcd;
        s.radio = CommentDialogState::BottomCentre;
        s.paperCentre = true;
        // The flag true means that an entry is being added, so the click at (300, 400) becomes the
        // bottom centre: Left is 300 - 24 = 276 and Top lies one line height above 400.
        ApplyCommentDialog(e, s, true, QPoint(300, 400), font);
        QCOMPARE(e, MakeComment(8 | 16, 300 - 24, 400 - LineHeight(), 48, LineHeight(), kAbcd));
    }

    void applyDialogEdit()
    {
        const QFont font = TestFont();
        // Centred, paper centre unchecked: the bit goes, the centre (100 + 40) stays.
        Comment e = MakeComment(1 | 16, 100, 50, 80, 12, QStringLiteral("old"));
        CommentDialogState s = DialogStateForEdit(e);
        s.text = kAb;
        s.paperCentre = false;
        // When editing, the click is ignored; the far-off point would show up in the result if it
        // were used. The new text is 24 wide, so Left is 140 - 12 = 128.
        ApplyCommentDialog(e, s, false, QPoint(999, 999), font);
        QCOMPARE(e, MakeComment(1, 128, 50, 24, LineHeight(), kAb));
        // No radio checked: the anchor stays, also its paper-centre bit.
        Comment odd = MakeComment(9 | 16, 100, 50, 80, 12, QStringLiteral("old"));
        s = DialogStateForEdit(odd);
        QCOMPARE(s.radio, int(CommentDialogState::NoRadio));
        // Clearing the flag has no effect here, because the anchor is rewritten only when a radio
        // is chosen. An anchor that the dialog cannot show survives an edit this way.
        s.paperCentre = false;
        ApplyCommentDialog(odd, s, false, QPoint(), font);
        QCOMPARE(odd.Anchor, 9 | 16);
        // A multi-line blank text empties the entry; the whole text is measured as one line.
        Comment blank = MakeComment(3, 100, 50, 80, 12, QStringLiteral("old"));
        s = DialogStateForEdit(blank);
        s.text = QStringLiteral(" \r\n \r\n ");
        s.lineBreak = true;
        ApplyCommentDialog(blank, s, false, QPoint(), font);
        QVERIFY(!blank.used());
        QCOMPARE(blank.Left, 100);
    }

    void deleteShiftsDown()
    {
        CommentTable table{};
        for (int i = 0; i < 4; ++i)
            table[i] = MakeComment(3, i, i, 1, 1, QString::number(i));
        // Later entries move down by one, so the used entries stay contiguous, and indexes held
        // from before the call then point at other comments.
        DeleteComment(table, 1);
        QCOMPARE(table[0].Text, QStringLiteral("0"));
        QCOMPARE(table[1], MakeComment(3, 2, 2, 1, 1, QStringLiteral("2")));
        QCOMPARE(table[2], MakeComment(3, 3, 3, 1, 1, QStringLiteral("3")));
        QVERIFY(!table[3].used());

        CommentTable full{};
        for (int i = 0; i < kCommentCount; ++i)
            full[i] = MakeComment(3, i, i, 1, 1, QString::number(i));
        DeleteComment(full, 0);
        // The table holds 24 entries. Entry 23 moves to 22, and the last place must be reset to a
        // default entry or the final comment would appear twice.
        QCOMPARE(full[22].Text, QStringLiteral("23"));
        QCOMPARE(full[23], Comment{});
        const CommentTable before = full;
        // Indexes just outside both ends are ignored and leave the table unchanged.
        DeleteComment(full, -1);
        DeleteComment(full, 24);
        QCOMPARE(full, before);
    }

    void dropStoresOnlyIntoUsedEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("stored");
        QTest::newRow("grabbed entry") << 1 << true;
        QTest::newRow("none") << -1 << false;
        QTest::newRow("past the table") << 24 << false;
        QTest::newRow("unused entry") << 2 << false;
    }

    void dropStoresOnlyIntoUsedEntries()
    {
        QFETCH(int, index);
        QFETCH(bool, stored);
        CommentTable table{};
        table[0] = MakeComment(3, 1, 1, 10, 10, QStringLiteral("a"));
        table[1] = MakeComment(3, 5, 5, 10, 10, QStringLiteral("b"));
        const CommentTable before = table;
        QCOMPARE(StoreDroppedComment(table, index, QPoint(70, 80)), stored);
        // Starting from the untouched copy shows that a drop changes Left and Top of one entry and
        // nothing else, and that a refused drop changes nothing at all.
        CommentTable expected = before;
        if (stored) {
            expected[index].Left = 70;
            expected[index].Top = 80;
        }
        QCOMPARE(table, expected);
    }

    void definingLineAndMark_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QPoint>("mark"); // in a 41 x 13 ghost
        // Without CR LF the whole text is the defining line, lone CR included. The mark is the
        // last pixel inside the ghost: x is 41 / 2 = 20 and y is 13 - 1 = 12.
        QTest::newRow("single line") << 8 << QStringLiteral("a\rb") << QStringLiteral("a\rb") << QPoint(20, 12);
        QTest::newRow("top left: first") << 3 << QStringLiteral("a\r\nb\r\nc") << QStringLiteral("a") << QPoint(0, 0);
        QTest::newRow("top centre") << 1 << QStringLiteral("a\r\nb") << QStringLiteral("a") << QPoint(20, 0);
        QTest::newRow("bottom left: last") << 10 << QStringLiteral("a\r\nb\r\nc") << QStringLiteral("c") << QPoint(0, 12);
        QTest::newRow("paper centre ignored") << 26 << QStringLiteral("a\r\nb") << QStringLiteral("b") << QPoint(0, 12);
        // Without top or bottom bits the text comes from the first line, while the mark still sits
        // at bottom centre.
        QTest::newRow("neither: first") << 0 << QStringLiteral("a\r\nb") << QStringLiteral("a") << QPoint(20, 12);
        // The line is returned empty here; the five-blank placeholder is not substituted.
        QTest::newRow("empty first line") << 3 << QStringLiteral("\r\nb") << QString() << QPoint(0, 0);
    }

    void definingLineAndMark()
    {
        QFETCH(int, anchor);
        QFETCH(QString, text);
        QFETCH(QString, line);
        QFETCH(QPoint, mark);
        QCOMPARE(DefiningLineText(MakeComment(anchor, 0, 0, 0, 0, text)), line);
        QCOMPARE(AnchorMarkPoint(anchor, QSize(41, 13)), mark);
    }

    void joinLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("joined");
        QTest::newRow("three lines") << QStringLiteral("x\r\ny\r\nz") << QStringLiteral("xyz");
        QTest::newRow("all empty") << QStringLiteral("\r\n\r\n") << QString();
        // Removing the inner CR LF brings the outer CR and LF together as a new pair, which must
        // go as well. A single replacing pass would leave it behind.
        QTest::newRow("nested pair") << QStringLiteral("\r\r\n\n") << QString();
        QTest::newRow("lone breaks stay") << QStringLiteral("a\rb\nc") << QStringLiteral("a\rb\nc");
    }

    void joinLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, joined);
        QCOMPARE(JoinCrLfLines(text), joined);
    }

    // --- line spacing ---

    void lineSpacing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        const int U = LineSpacingInput::Unchanged, R = LineSpacingInput::Refused, A = LineSpacingInput::Accepted;
        // The input is compared with the current spacing of 5 as text, not as a number, so "5" is
        // unchanged while "05" is accepted with the same value.
        QTest::newRow("same text") << "5" << U << 0;
        QTest::newRow("leading zero differs") << "05" << A << 5;
        QTest::newRow("one") << "1" << A << 1;
        QTest::newRow("largest") << "2147483647" << A << 2147483647;
        QTest::newRow("plus sign") << "+7" << A << 7;
        // Blanks are allowed in front but not behind, so "7 " is refused further down.
        QTest::newRow("leading blank") << " 7" << A << 7;
        QTest::newRow("empty") << "" << R << 0;
        QTest::newRow("letters") << "abc" << R << 0;
        QTest::newRow("Pascal hex") << "$A" << R << 0;
        QTest::newRow("C hex") << "0x10" << R << 0;
        QTest::newRow("fraction") << "2.5" << R << 0;
        QTest::newRow("whole fraction") << "3.0" << R << 0;
        QTest::newRow("exponent") << "1E1" << R << 0;
        QTest::newRow("zero") << "0" << R << 0;
        QTest::newRow("negative") << "-3" << R << 0;
        QTest::newRow("int minimum") << "-2147483648" << R << 0;
        // This is one more than the largest int and must be refused, not wrapped to a negative
        // number.
        QTest::newRow("past int range") << "2147483648" << R << 0;
        QTest::newRow("far past") << "99999999999999999999" << R << 0;
        QTest::newRow("trailing blank") << "7 " << R << 0;
        QTest::newRow("full-width digit") << "５" << R << 0;
        QTest::newRow("sign only") << "-" << R << 0;
    }

    void lineSpacing()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, value);
        const LineSpacingInput r = ParseLineSpacing(text, 5);
        QCOMPARE(int(r.kind), kind);
        // The value is checked only for accepted input; the zeros in the other rows are just
        // fillers.
        if (kind == LineSpacingInput::Accepted)
            QCOMPARE(r.value, value);
    }
};

// Fonts and QPainter need a GUI application object, which this macro creates in builds with Qt's
// GUI module. The include below it brings in the moc code that a Q_OBJECT class defined in a
// source file requires.
QTEST_MAIN(TestComments)
#include "tst_comments.moc"
