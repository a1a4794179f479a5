// Pictures decoded at the size the page shows them: the decode size chosen from the frames,
// a larger decode when a frame grows, and several files decoded at once but placed in order.
#include "page/pagemodel.h"
#include "pictures/decodesize.h"
#include "pictures/filepictureloader.h"
#include "pictures/paralleldecoder.h"
#include "print/printmapping.h"
#include "print/sheetpainter.h"
#include "slots/framegeometry.h"

#include "fixtures.h"
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <mutex>
#include <thread>

using namespace milfolio;

namespace {

// The real loader, noting the side each file was asked for.
class RecordingLoader : public PictureLoader {
public:
    FilePictureLoader real;
    mutable QList<std::pair<QString, int>> calls;
    LoadedPicture load(const QString &path, int targetSide, bool upright) const override
    {
        calls.append({path, targetSide});
        return real.load(path, targetSide, upright);
    }
};

// Hands out a picture whose width tells which file it came from ("w123" is 123 pixels wide);
// a name starting with "bad" fails. Files decode on several threads, the earlier ones more
// slowly, so that they finish out of order.
class NumberedLoader : public PictureLoader {
public:
    mutable std::mutex mutex;
    mutable QStringList calls;
    LoadedPicture load(const QString &path, int, bool) const override
    {
        {
            std::lock_guard lock(mutex);
            calls.append(path);
        }
        LoadedPicture out;
        if (path.startsWith(QLatin1String("bad"))) {
            out.error = QStringLiteral("cannot read ") + path;
            return out;
        }
        const int width = path.mid(1).toInt();
        std::this_thread::sleep_for(std::chrono::milliseconds(width % 7 == 0 ? 30 : 1));
        out.picture.image = QImage(width, 10, QImage::Format_RGB32);
        out.picture.image.fill(Qt::gray);
        out.picture.fullSize = out.picture.image.size();
        return out;
    }
    bool threadSafe() const override { return true; }
};

// Hands out a camera-sized solid picture, as a full-size decode would be.
class BigLoader : public PictureLoader {
public:
    LoadedPicture load(const QString &, int, bool) const override
    {
        LoadedPicture out;
        out.picture.image = QImage(3000, 2000, QImage::Format_RGB32);
        out.picture.image.fill(Qt::darkGreen);
        out.picture.fullSize = out.picture.image.size();
        return out;
    }
};

// A printer of 1200 dpi that only notes the pixel size of each picture drawn on it.
class ImageSizeEngine : public QPaintEngine {
public:
    QList<QSize> sizes;
    // Like the PDF engine it takes pictures as they are and scales them itself.
    ImageSizeEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &pm, const QRectF &) override { sizes << pm.size(); }
    void drawImage(const QRectF &, const QImage &image, const QRectF &, Qt::ImageConversionFlags) override
    {
        sizes << image.size();
    }
    Type type() const override { return QPaintEngine::User; }
};

class ImageSizeDevice : public QPaintDevice {
public:
    mutable ImageSizeEngine engine;
    QPaintEngine *paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 9921;
        case PdmHeight: return 14031;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1200;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return 1 * QPaintDevice::devicePixelRatioFScale();
        default: return 0;
        }
    }
};

SlotFrame Frame(int w, int h)
{
    SlotFrame f;
    f.Width = w;
    f.Height = h;
    return f;
}

} // namespace

class TestDecoding : public QObject {
    Q_OBJECT
private slots:
    void screenSide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("side");
        QTest::newRow("no frame sized yet: the page width") << 0 << 0 << 840;
        QTest::newRow("landscape frame") << 160 << 120 << 320;
        QTest::newRow("portrait frame") << 160 << 240 << 480;
    }
    void screenSide()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, side);
        std::array<SlotFrame, kSlotCount> frames{};
        frames[3] = Frame(width, height);
        frames[4] = Frame(width / 2, height / 2);
        QCOMPARE(ScreenDecodeSide(frames, 840), side);
    }

    void covering_data()
    {
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("covers");
        QTest::addColumn<int>("side");
        QTest::newRow("eighth fills a small frame") << QSize(6000, 4000) << QSize(750, 500) << QSize(160, 106) << true << 160;
        QTest::newRow("frame wider than the copy") << QSize(6000, 4000) << QSize(750, 500) << QSize(800, 533) << false << 800;
        QTest::newRow("frame of other proportions: height decides")
            << QSize(6000, 4000) << QSize(750, 500) << QSize(600, 600) << false << 900;
        QTest::newRow("portrait picture") << QSize(4000, 6000) << QSize(500, 750) << QSize(400, 600) << true << 600;
        QTest::newRow("the whole picture covers anything") << QSize(600, 400) << QSize(600, 400) << QSize(2000, 1400) << true << 2100;
    }
    void covering()
    {
        QFETCH(QSize, full);
        QFETCH(QSize, decoded);
        QFETCH(QSize, frame);
        QFETCH(bool, covers);
        QFETCH(int, side);
        Picture p{QImage(decoded, QImage::Format_RGB32), full};
        QCOMPARE(CoversFrame(p, frame.width(), frame.height()), covers);
        QCOMPARE(CoveringSide(full, frame.width(), frame.height()), side);
    }

    // A new picture is decoded for the largest frame on the page, not for the page width.
    void loadDecodesForTheFrames()
    {
        RecordingLoader loader;
        PageModel model(2, loader);
        model.redraw(ViewItem::ArrangeTwentyFour); // frames 80 x 60 page pixels
        QCOMPARE(model.Frames[0].Width, 80);
        const QString path = Fixture("landscape600x400.jpg");
        QCOMPARE(model.loadPictureIntoSlot(path, -1).status, LoadOutcome::Loaded);
        QCOMPARE(loader.calls, (QList<std::pair<QString, int>>{{path, 160}}));
        // A half-size decode (300 pixels) is the smallest that covers 160; Aspect still comes
        // from the whole picture.
        QCOMPARE(model.Pictures[0].image.size(), QSize(300, 200));
        QCOMPARE(model.Pictures[0].fullSize, QSize(600, 400));
        QCOMPARE(model.Slots[0].Aspect, 400.0f / 600.0f);
        model.redraw();
        QCOMPARE(loader.calls.size(), 1); // the copy covers its frame: nothing decoded again
    }

    // A frame that grows past its copy gets a larger decode at the redraw; one that shrinks
    // or only moves does not, and a file gone away keeps its copy.
    void growingFrameDecodesAgain()
    {
        RecordingLoader loader;
        PageModel model(2, loader);
        model.redraw(ViewItem::ArrangeTwentyFour);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), path));
        QCOMPARE(model.loadPictureIntoSlot(path, -1).status, LoadOutcome::Loaded);
        QCOMPARE(model.Pictures[0].image.size(), QSize(300, 200));
        // Free arrangement: the user sized the frame by hand.
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.setFrameGeometry(0, 10, 10, 60, 40);
        model.redraw();
        QCOMPARE(loader.calls.size(), 1);
        model.setFrameGeometry(0, 30, 50, 400, 267);
        model.redraw();
        QCOMPARE(loader.calls.size(), 2);
        // 267 rows of a 3:2 picture need 400.5 columns.
        QCOMPARE(loader.calls.last(), (std::pair<QString, int>{path, 401}));
        QCOMPARE(model.Pictures[0].image.size(), QSize(600, 400));

        // Once the whole picture is there, no frame size asks for more.
        model.setFrameGeometry(0, 30, 50, 800, 533);
        model.redraw();
        QCOMPARE(loader.calls.size(), 2);

        // The screen scale went up while the file went away: the smaller copy stays.
        PageModel other(2, loader);
        other.redraw(ViewItem::ArrangeTwentyFour);
        QCOMPARE(other.loadPictureIntoSlot(path, -1).status, LoadOutcome::Loaded);
        QVERIFY(QFile::remove(path));
        other.Options.arrangeTwentyFour = false;
        other.setFrameGeometry(0, 0, 0, 500, 333);
        other.redraw();
        QCOMPARE(other.Pictures[0].image.size(), QSize(300, 200));
        QCOMPARE(other.Slots[0].FileName, path);
    }

    // Results come back in job order whatever order the threads finish in; before(k) runs
    // ahead of take(k), and after a refusal nothing more is handed over.
    void decodeInOrder()
    {
        NumberedLoader loader;
        std::vector<DecodeJob> jobs;
        for (int w : {14, 3, 21, 5, 28, 6, 7, 8})
            jobs.push_back(DecodeJob{QStringLiteral("w%1").arg(w), 0});
        QStringList events;
        const int handed = DecodeInOrder(
            loader, jobs, true, [&](int k) { events << QStringLiteral("before %1").arg(k); },
            [&](int k, LoadedPicture &&p) {
                events << QStringLiteral("take %1 %2").arg(k).arg(p.picture.image.width());
                return k < 5;
            },
            2);
        QCOMPARE(handed, 6);
        QCOMPARE(events, (QStringList{"before 0", "take 0 14", "before 1", "take 1 3", "before 2", "take 2 21",
                                      "before 3", "take 3 5", "before 4", "take 4 28", "before 5", "take 5 6"}));
    }

    // A drop of several files: slots filled in request order (first empty slot each time),
    // the loading stops at the first failure, and requests beyond the free slots are not
    // decoded but answered with NoFreeSlot.
    void loadPicturesInOrder_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QList<int>>("occupied");
        QTest::addColumn<QStringList>("outcomes");
        QTest::addColumn<QList<int>>("widthsInSlots"); // slots 0..5
        QTest::newRow("all load, around a used slot")
            << QStringList{"w14", "w3", "w21", "w5"} << QList<int>{1}
            << QStringList{"L0", "L2", "L3", "L4"} << QList<int>{14, 99, 3, 21, 5, 0};
        QTest::newRow("stops at the first failure")
            << QStringList{"w14", "w3", "bad", "w5", "w6"} << QList<int>{}
            << QStringList{"L0", "L1", "F"} << QList<int>{14, 3, 0, 0, 0, 0};
    }
    void loadPicturesInOrder()
    {
        QFETCH(QStringList, paths);
        QFETCH(QList<int>, occupied);
        QFETCH(QStringList, outcomes);
        QFETCH(QList<int>, widthsInSlots);
        NumberedLoader loader;
        PageModel model(2, loader);
        for (int i : occupied) {
            model.Slots[i].FileName = QStringLiteral("w99");
            model.Pictures[i] = Picture{QImage(99, 10, QImage::Format_RGB32), QSize(99, 10)};
        }
        std::vector<PictureRequest> requests;
        for (const QString &p : paths)
            requests.push_back(PictureRequest{p, -1});
        QStringList heard;
        QList<int> befores;
        QList<int> afters;
        const int answered = model.loadPictures(
            requests, [&](int k) { befores << k; },
            [&](int k, const LoadOutcome &o) {
                afters << k;
                heard << (o.status == LoadOutcome::Loaded ? QStringLiteral("L%1").arg(o.slot)
                          : o.status == LoadOutcome::Failed ? QStringLiteral("F")
                                                            : QStringLiteral("N"));
                return o.status == LoadOutcome::Loaded;
            });
        QCOMPARE(heard, outcomes);
        QCOMPARE(answered, int(outcomes.size()));
        QList<int> order;
        for (int k = 0; k < outcomes.size(); ++k)
            order << k;
        QCOMPARE(befores, order);
        QCOMPARE(afters, order);
        for (int i = 0; i < widthsInSlots.size(); ++i)
            QCOMPARE(model.Pictures[i].image.width(), widthsInSlots[i]);
    }

    void printPixelSize_data()
    {
        QTest::addColumn<QSize>("rect");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("300 dpi: the rectangle") << QSize(472, 315) << 300 << QSize(472, 315);
        QTest::newRow("coarser printer") << QSize(236, 157) << 150 << QSize(236, 157);
        QTest::newRow("1200 dpi: a quarter, rounded up") << QSize(1890, 1259) << 1200 << QSize(473, 315);
        QTest::newRow("600 dpi") << QSize(945, 630) << 600 << QSize(473, 315);
    }
    void printPixelSize()
    {
        QFETCH(QSize, rect);
        QFETCH(int, resolution);
        QFETCH(QSize, pixels);
        QCOMPARE(PrintPixelSize(rect, resolution), pixels);
    }

    // A picture bigger than its frame needs at 300 dpi goes into the document at that size.
    void printDrawsPicturesAt300Dpi()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.jpg"));
        QVERIFY(QFile::copy(Fixture("landscape600x400.jpg"), path));
        BigLoader loader;
        PageModel model(4, loader);
        model.Options.showTitles = false;
        model.Options.borders = false;
        QCOMPARE(model.loadPictureIntoSlot(path, 0).status, LoadOutcome::Loaded);
        model.setFrameGeometry(0, 100, 100, 160, 107); // 40 x 26.75 mm
        model.Frames[0].Visible = true;
        ImageSizeDevice device;
        PrinterMetrics metrics;
        metrics.printableWidthPx = 9921;
        metrics.printableHeightPx = 14031;
        metrics.printableWidthMm = 210;
        metrics.printableHeightMm = 297;
        metrics.sheetHeightPx = 14031;
        metrics.resolution = 1200;
        QPainter painter(&device);
        PaintSheet(painter, model, metrics, loader);
        painter.end();
        // 40 mm at 300 dpi is 473 pixels (the frame is 1890 x 1264 device pixels).
        QCOMPARE(device.engine.sizes.size(), 1);
        const QSize drawn = device.engine.sizes.first();
        QVERIFY2(qAbs(drawn.width() - 473) <= 1 && qAbs(drawn.height() - 316) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(drawn.width()).arg(drawn.height())));
    }

    void noFreeSlotIsNotDecoded()
    {
        NumberedLoader loader;
        PageModel model(2, loader);
        for (int i = 0; i < kSlotCount - 2; ++i)
            model.Slots[i].FileName = QStringLiteral("used");
        QStringList heard;
        model.loadPictures({{"w3", -1}, {"w4", -1}, {"w5", -1}, {"w6", -1}}, {}, [&](int, const LoadOutcome &o) {
            heard << QString::number(o.status == LoadOutcome::Loaded ? o.slot : -o.status);
            return o.status == LoadOutcome::Loaded;
        });
        QCOMPARE(heard, (QStringList{"22", "23", QString::number(-LoadOutcome::NoFreeSlot)}));
        std::lock_guard lock(loader.mutex);
        loader.calls.sort();
        QCOMPARE(loader.calls, (QStringList{"w3", "w4"}));
    }
};

QTEST_MAIN(TestDecoding)
#include "tst_decoding.moc"
