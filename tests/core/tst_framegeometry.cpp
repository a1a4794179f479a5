// Frame edge bands, moving and sizing frames, the swap target, swapping slot pictures and
// stripping extensions from titles.
#include "page/pagemodel.h"
#include "page/slotswap.h"
#include "pictures/filepictureloader.h"
#include "slots/framegeometry.h"
#include "slots/pictureproperties.h"
#include "slots/slottitles.h"

#include "fixtures.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

// Qt Test stores a column's values by meta-type, so this enum has to be declared before
// sizingCursors_data can use it as a column and sizingCursors can fetch it. The macro has to stand
// at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Qt::CursorShape)

namespace {

// Builds a frame in page pixels and leaves the remaining fields of SlotFrame at their defaults.
// Visible is one of them, so a test that needs a visible frame sets it afterwards.
SlotFrame Frame(int left, int top, int width, int height)
{
    SlotFrame f;
    f.Left = left;
    f.Top = top;
    f.Width = width;
    f.Height = height;
    return f;
}

// Packs position and size into one value, so that a single QCOMPARE checks all four numbers and a
// failure prints both rectangles. Visible is not part of the comparison.
QRect Rect(const SlotFrame &f)
{
    return QRect(f.Left, f.Top, f.Width, f.Height);
}

} // namespace

class TestFrameGeometry : public QObject {
    Q_OBJECT
private slots:
    // The expected bands are a twentieth of the side in whole pixels, with both limits included. A
    // width of 200 gives 10: x = 10 is still left and x = 190 = 200 - 10 is already right. A
    // height of 100 gives 5, hence 5 and 95. The rows come in pairs, one on the limit and one a
    // pixel inside it, to catch an off-by-one.
    void edgeBands_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("edges");
        // A single enumerator is cast to int because the value's type must match the column's; the
        // rows that join two edges with | already yield an int.
        QTest::newRow("200: x=10 left") << 200 << 100 << 10 << 50 << int(EdgeLeft);
        QTest::newRow("200: x=11 none") << 200 << 100 << 11 << 50 << 0;
        QTest::newRow("200: x=190 right") << 200 << 100 << 190 << 50 << int(EdgeRight);
        QTest::newRow("200: x=189 none") << 200 << 100 << 189 << 50 << 0;
        QTest::newRow("100: y=5 top") << 200 << 100 << 100 << 5 << int(EdgeTop);
        QTest::newRow("100: y=6 none") << 200 << 100 << 100 << 6 << 0;
        QTest::newRow("100: y=95 bottom") << 200 << 100 << 100 << 95 << int(EdgeBottom);
        QTest::newRow("100: y=94 none") << 200 << 100 << 100 << 94 << 0;
        // 199 / 20 is cut to 9, so the left band shrinks to x = 9 while the right one still starts
        // at 199 - 9 = 190.
        QTest::newRow("199: x=9 left") << 199 << 100 << 9 << 50 << int(EdgeLeft);
        QTest::newRow("199: x=10 none") << 199 << 100 << 10 << 50 << 0;
        QTest::newRow("199: x=190 right") << 199 << 100 << 190 << 50 << int(EdgeRight);
        QTest::newRow("199: x=189 none") << 199 << 100 << 189 << 50 << 0;
        QTest::newRow("top left") << 200 << 100 << 2 << 2 << (EdgeTop | EdgeLeft);
        QTest::newRow("top right") << 200 << 100 << 198 << 2 << (EdgeTop | EdgeRight);
        QTest::newRow("bottom left") << 200 << 100 << 2 << 98 << (EdgeBottom | EdgeLeft);
        QTest::newRow("bottom right") << 200 << 100 << 198 << 98 << (EdgeBottom | EdgeRight);
        // With both sides read as 1 the band is 0 pixels wide. Position 0 then meets the left and
        // top limits but not the right and bottom ones, which lie at 1; taken literally, a size of
        // 0 would match all four edges.
        QTest::newRow("zero size reads as one") << 0 << 0 << 0 << 0 << (EdgeTop | EdgeLeft);
    }
    void edgeBands()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, edges);
        QCOMPARE(FrameEdgesAt(width, height, x, y), edges);
    }

    // Opposite corners share a diagonal: top left and bottom right use the backward-leaning one,
    // the other two corners the forward-leaning one. A set that names no side or corner, such as
    // left with right, falls back to the arrow.
    void sizingCursors_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<Qt::CursorShape>("shape");
        QTest::newRow("left") << int(EdgeLeft) << Qt::SizeHorCursor;
        QTest::newRow("right") << int(EdgeRight) << Qt::SizeHorCursor;
        QTest::newRow("top") << int(EdgeTop) << Qt::SizeVerCursor;
        QTest::newRow("bottom") << int(EdgeBottom) << Qt::SizeVerCursor;
        QTest::newRow("top left") << (EdgeTop | EdgeLeft) << Qt::SizeFDiagCursor;
        QTest::newRow("bottom right") << (EdgeBottom | EdgeRight) << Qt::SizeFDiagCursor;
        QTest::newRow("top right") << (EdgeTop | EdgeRight) << Qt::SizeBDiagCursor;
        QTest::newRow("bottom left") << (EdgeBottom | EdgeLeft) << Qt::SizeBDiagCursor;
        QTest::newRow("none") << 0 << Qt::ArrowCursor;
        QTest::newRow("left and right") << (EdgeLeft | EdgeRight) << Qt::ArrowCursor;
    }
    void sizingCursors()
    {
        QFETCH(int, edges);
        QFETCH(Qt::CursorShape, shape);
        QCOMPARE(SizingCursorFor(edges), shape);
    }

    // The pointer is given relative to the frame's top left corner before sizing, not to the page.
    // A coordinate along an edge that is not being dragged has no effect, such as x = 50 in the
    // top rows.
    void resize_data()
    {
        // The frame is at (100, 200), 200 x 100 page pixels.
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("result");
        // The top moves to 200 + 30 = 230 and the height drops to 100 - 30 = 70, so the bottom
        // stays at 300.
        QTest::newRow("top keeps bottom") << int(EdgeTop) << QPoint(50, 30) << QRect(100, 230, 200, 70);
        QTest::newRow("top outward") << int(EdgeTop) << QPoint(50, -20) << QRect(100, 180, 200, 120);
        QTest::newRow("left keeps right") << int(EdgeLeft) << QPoint(-20, 50) << QRect(80, 200, 220, 100);
        QTest::newRow("right") << int(EdgeRight) << QPoint(150, 50) << QRect(100, 200, 150, 100);
        QTest::newRow("bottom") << int(EdgeBottom) << QPoint(50, 140) << QRect(100, 200, 200, 140);
        QTest::newRow("bottom right") << (EdgeBottom | EdgeRight) << QPoint(50, 40) << QRect(100, 200, 50, 40);
        QTest::newRow("top left") << (EdgeTop | EdgeLeft) << QPoint(10, 20) << QRect(110, 220, 190, 80);
        // A frame never gets smaller than one pixel here, and the opposite edge holds. The pointer
        // asks for a top of 350, but the bottom at 300 limits it to 299 with height 1. The next
        // three rows check the same limit on the other edges.
        QTest::newRow("top past bottom") << int(EdgeTop) << QPoint(50, 150) << QRect(100, 299, 200, 1);
        QTest::newRow("left past right") << int(EdgeLeft) << QPoint(250, 50) << QRect(299, 200, 1, 100);
        QTest::newRow("right past left") << int(EdgeRight) << QPoint(-5, 50) << QRect(100, 200, 1, 100);
        QTest::newRow("bottom onto top") << int(EdgeBottom) << QPoint(50, 0) << QRect(100, 200, 200, 1);
    }
    void resize()
    {
        QFETCH(int, edges);
        QFETCH(QPoint, pointer);
        QFETCH(QRect, result);
        QCOMPARE(Rect(ResizedFrame(Frame(100, 200, 200, 100), edges, pointer.x(), pointer.y())), result);
    }

    // The last two arguments are where the frame was grabbed and the two before them where the
    // pointer is now, both relative to the frame. Left becomes 100 + 70 - 40 = 130 and top 200 +
    // 15 - 25 = 190; the size is untouched.
    void moveKeepsGrabPoint()
    {
        const SlotFrame f = MovedFrame(Frame(100, 200, 120, 90), 70, 15, 40, 25);
        QCOMPARE(Rect(f), QRect(130, 190, 120, 90));
    }

    void swapTarget_data()
    {
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<int>("target");
        QTest::newRow("inside the lower index") << QPoint(180, 820) << 4;
        // x = 200 is 100 + 100, one past the last pixel column of frame 4, and still counts as a
        // hit. The point also lies in frame 7, so the row shows the lower index winning on the
        // edge too.
        QTest::newRow("right edge counts") << QPoint(200, 820) << 4;
        QTest::newRow("bottom edge counts") << QPoint(170, 850) << 4;
        QTest::newRow("top left corner counts") << QPoint(100, 790) << 4;
        QTest::newRow("only the higher index") << QPoint(230, 830) << 7;
        QTest::newRow("just past the edge") << QPoint(251, 830) << -1;
        // The point lies inside frame 2, which is the one being dragged and therefore no target
        // for itself.
        QTest::newRow("the dragged frame itself") << QPoint(20, 20) << -1;
        QTest::newRow("hidden frames count") << QPoint(500, 500) << 9;
    }
    void swapTarget()
    {
        QFETCH(QPoint, release);
        QFETCH(int, target);
        std::array<SlotFrame, kSlotCount> frames{};
        // Parks the frames away from the release points, so that a hit can come just from the four
        // placed below. Frames 4 and 7 overlap from x = 150 to 200 and y = 800 to 850, which is
        // what the lower-index rows rely on.
        for (SlotFrame &f : frames)
            f = Frame(-1000, -1000, 10, 10);
        frames[2] = Frame(0, 0, 100, 100);
        frames[2].Visible = true;
        frames[4] = Frame(100, 790, 100, 60);
        frames[4].Visible = true;
        frames[7] = Frame(150, 800, 100, 60);
        frames[7].Visible = true;
        frames[9] = Frame(450, 450, 100, 100); // hidden
        QCOMPARE(SwapTargetAt(frames, 2, release.x(), release.y()), target);
    }

    // A title loses its extension when it still equals the file's name; other titles come back as
    // they are. Just the last period counts, so "a.b.jpg" becomes "a.b", and a period in a
    // folder's name must not be taken for the start of an extension.
    void stripExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("result");
        QTest::newRow("plain") << "/photo/IMG_0001.JPG" << "IMG_0001.JPG" << "IMG_0001";
        QTest::newRow("two periods") << "/photo/a.b.jpg" << "a.b.jpg" << "a.b";
        QTest::newRow("edited title") << "/photo/IMG_0002.JPG" << "trip" << "trip";
        QTest::newRow("already stripped") << "/photo/IMG_0001.JPG" << "IMG_0001" << "IMG_0001";
        QTest::newRow("no period") << "/photo/scan" << "scan" << "scan";
        QTest::newRow("period in folder only") << "/my.photos/scan" << "scan" << "scan";
        QTest::newRow("empty slot") << "" << "" << "";
        QTest::newRow("empty title") << "/photo/a.jpg" << "" << "";
    }
    void stripExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QFETCH(QString, result);
        // The title comes first in this call, the reverse of the column order; both are strings,
        // so a mix-up would compile.
        QCOMPARE(TitleWithoutExtension(title, fileName), result);
    }

    void swapExchangesPicturesAndTitles()
    {
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.redraw();
        const QString land = Fixture("landscape600x400.jpg");
        const QString port = Fixture("portrait400x600.jpg");
        QCOMPARE(model.loadPictureIntoSlot(land, 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(port, 5).status, LoadOutcome::Loaded);
        // Stands for a title the user typed. It has to travel with the picture, whereas slot 5
        // keeps the file name that loading gave it.
        model.Slots[0].Title = QStringLiteral("trip");
        // Taken before the swap to show that pictures change places while the frames stay where
        // they are.
        const QRect frame0 = Rect(model.Frames[0]);
        const QRect frame5 = Rect(model.Frames[5]);

        QCOMPARE(SwapSlotPictures(model, 0, 5).status, LoadOutcome::Loaded);
        QCOMPARE(model.Slots[0].FileName, port);
        QCOMPARE(model.Slots[0].Title, QStringLiteral("portrait400x600.jpg"));
        // Aspect is height divided by width: 600 / 400 = 1.5 for the portrait picture, 400 / 600
        // for the landscape one.
        QCOMPARE(model.Slots[0].Aspect, 1.5f);
        QCOMPARE(model.Pictures[0].fullSize, QSize(400, 600));
        QCOMPARE(model.Slots[5].FileName, land);
        QCOMPARE(model.Slots[5].Title, QStringLiteral("trip"));
        QCOMPARE(model.Slots[5].Aspect, 400.0f / 600.0f);
        QCOMPARE(Rect(model.Frames[0]), frame0);
        QCOMPARE(Rect(model.Frames[5]), frame5);

        // Onto an empty slot: the picture moves, the dragged slot is left empty.
        QCOMPARE(SwapSlotPictures(model, 5, 11).status, LoadOutcome::Loaded);
        QCOMPARE(model.Slots[11].FileName, land);
        QCOMPARE(model.Slots[11].Title, QStringLiteral("trip"));
        // The vacated slot must be reset completely, including its aspect and its picture, or it
        // would keep traces of what it held.
        QVERIFY(model.Slots[5].FileName.isEmpty());
        QVERIFY(model.Slots[5].Title.isEmpty());
        QCOMPARE(model.Slots[5].Aspect, DefaultAspect);
        QVERIFY(model.Pictures[5].isNull());
    }

    // The two flags choose which file is lost and how. Both sides are broken in turn because a
    // swap that wrote one slot before finding the other file unreadable would leave the page half
    // changed.
    void swapWithLostFileChangesNothing_data()
    {
        QTest::addColumn<bool>("breakDragged");
        QTest::addColumn<bool>("remove");
        QTest::newRow("target removed") << false << true;
        QTest::newRow("target damaged") << false << false;
        QTest::newRow("dragged removed") << true << true;
        QTest::newRow("dragged damaged") << true << false;
    }
    void swapWithLostFileChangesNothing()
    {
        QFETCH(bool, breakDragged);
        QFETCH(bool, remove);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.jpg"));
        const QString b = dir.filePath(QStringLiteral("b.jpg"));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), a));
        QVERIFY(QFile::copy(Fixture("portrait400x600.jpg"), b));
        FilePictureLoader loader;
        PageModel model(3, loader);
        model.redraw();
        QCOMPARE(model.loadPictureIntoSlot(a, 0).status, LoadOutcome::Loaded);
        QCOMPARE(model.loadPictureIntoSlot(b, 1).status, LoadOutcome::Loaded);
        // Differs from the file name, so a title reset by a failed swap would show up below.
        model.Slots[1].Title = QStringLiteral("edited");

        const QString broken = breakDragged ? a : b;
        // Done after both pictures are loaded, so the swap is the step that meets the loss.
        // Removal is needed for the damaged rows as well, since QFile::copy refuses to overwrite
        // an existing file.
        QVERIFY(QFile::remove(broken));
        if (!remove)
            QVERIFY(QFile::copy(Fixture("garbage.jpg"), broken));

        const LoadOutcome outcome = SwapSlotPictures(model, 0, 1);
        QCOMPARE(outcome.status, LoadOutcome::Failed);
        QVERIFY(!outcome.error.isEmpty());
        QCOMPARE(model.Slots[0].FileName, a);
        QCOMPARE(model.Slots[0].Title, QStringLiteral("a.jpg"));
        QCOMPARE(model.Slots[0].Aspect, 400.0f / 600.0f);
        QCOMPARE(model.Pictures[0].fullSize, QSize(600, 400));
        QCOMPARE(model.Slots[1].FileName, b);
        QCOMPARE(model.Slots[1].Title, QStringLiteral("edited"));
        QCOMPARE(model.Pictures[1].fullSize, QSize(400, 600));
    }

    // The Japanese file name checks that characters outside ASCII survive. Reading must fail for a
    // file that has gone and for a path that is a folder.
    void properties()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("写真.jpg"));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), a));
        PictureProperties p;
        QVERIFY(ReadPictureProperties(a, QSize(600, 400), p));
        QCOMPARE(p.name, QStringLiteral("写真.jpg"));
        QCOMPARE(p.folder, dir.path());
        // The file is a byte-for-byte copy, so the fixture's own size is the expected value.
        QCOMPARE(p.sizeBytes, QFileInfo(Fixture("landscape600x400.jpg")).size());
        QVERIFY(p.modified.isValid());
        QCOMPARE(p.pixelSize, QSize(600, 400));
        QVERIFY(QFile::remove(a));
        QVERIFY(!ReadPictureProperties(a, QSize(600, 400), p));
        QVERIFY(!ReadPictureProperties(dir.path(), QSize(), p));
    }
};

QTEST_MAIN(TestFrameGeometry)
#include "tst_framegeometry.moc"
