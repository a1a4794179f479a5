// ID photos: a filled frame's picture enlarged up to four times without ever showing a gap, the
// zoom kept in the layout file, and the window, PNG and PDF showing the same crop.
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "page/pagemodel.h"
#include "page/pagerenderer.h"
#include "page/printarrangement.h"
#include "pictures/filepictureloader.h"
#include "idphotos/headguides.h"
#include "index/indexcommandline.h"
#include "print/sheetexport.h"
#include "printsizes/idphotorule.h"
#include "printsizes/printpacking.h"
#include "printsizes/printsize.h"
#include "slots/picturecrop.h"

#include "pdfraster.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

using namespace milfolio;

namespace {

// A picture 600 x 400, green with a red upright line 4 pixels wide centred at x = 310 and a
// blue level line centred at y = 215.
QImage LinePicture()
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    QPainter p(&image);
    p.fillRect(308, 0, 4, 400, QColor(255, 0, 0));
    p.fillRect(0, 213, 600, 4, QColor(0, 0, 255));
    return image;
}

bool IsRed(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100;
}
bool IsBlue(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 100 && qGreen(c) < 100;
}
bool IsGreen(QRgb c)
{
    return qGreen(c) > 100 && qRed(c) < 100 && qBlue(c) < 100;
}
bool IsPicture(QRgb c)
{
    return IsRed(c) || IsBlue(c) || IsGreen(c);
}

// Where the picture's lines lie in the frame, as fractions of the frame across and down, found
// in `image` inside `area` (pixels): the red line's centre on a row through the area and the
// blue line's centre on a column, the frame's edges being the first and last picture pixels.
QPointF LinesInFrame(const QImage &image, QRect area)
{
    area &= image.rect();
    // A row and a column clear of the other line: a quarter in from the frame's edges.
    const auto measure = [&](bool across, int at) {
        int first = -1, last = -1;
        double sum = 0;
        int count = 0;
        const int from = across ? area.left() : area.top(), to = across ? area.right() : area.bottom();
        for (int k = from; k <= to; ++k) {
            const QRgb c = across ? image.pixel(k, at) : image.pixel(at, k);
            if (!IsPicture(c))
                continue;
            if (first < 0)
                first = k;
            last = k;
            if (across ? IsRed(c) : IsBlue(c)) {
                sum += k;
                ++count;
            }
        }
        if (count == 0 || last <= first)
            return -1.0;
        return (sum / count + 0.5 - first) / (last + 1 - first);
    };
    double x = measure(true, area.top() + area.height() / 4);
    if (x < 0)
        x = measure(true, area.top() + 3 * area.height() / 4);
    double y = measure(false, area.left() + area.width() / 4);
    if (y < 0)
        y = measure(false, area.left() + 3 * area.width() / 4);
    return QPointF(x, y);
}

// An upright portrait 600 x 800, white, with a black "head": an ellipse from crown y = 200 to
// chin y = 440, centred at x = 310.
QImage HeadPicture()
{
    QImage image(600, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(220, 200, 180, 240));
    return image;
}

// `upright` turned `turns` quarters anticlockwise: the picture a slot turned `turns` quarters
// clockwise shows upright; and where the upright point `p` lies in it.
QImage Unturned(const QImage &upright, int turns)
{
    return upright.transformed(QTransform().rotate(-90.0 * turns));
}
QPointF UnturnedPoint(QSize upright, int turns, QPointF p)
{
    const double W = upright.width(), H = upright.height();
    switch (turns % 4) {
    case 1: return QPointF(p.y(), W - p.x());
    case 2: return QPointF(W - p.x(), H - p.y());
    case 3: return QPointF(H - p.y(), p.x());
    default: return p;
    }
}

// The rows of `image`'s column `x` painted exactly `colour`, as runs' middles in image rows.
QList<double> LinesInColumn(const QImage &image, int x, const QColor &colour)
{
    QList<double> lines;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixel(x, y) != colour.rgb())
            continue;
        int e = y;
        while (e < image.height() && image.pixel(x, e) == colour.rgb())
            ++e;
        lines << (y + e - 1) / 2.0;
        y = e;
    }
    return lines;
}

// Whether any pixel of `image` is near a guide's or a mark's colour.
bool HasGuideColour(const QImage &image)
{
    for (const QColor &c : {HeadGuideColours::crown(), HeadGuideColours::chin(), HeadGuideColours::eyes(),
                            HeadGuideColours::marks()}) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAbs(qRed(line[x]) - c.red()) + qAbs(qGreen(line[x]) - c.green()) + qAbs(qBlue(line[x]) - c.blue()) < 60)
                    return true;
            }
        }
    }
    return false;
}

} // namespace

class TestIdPhotos : public QObject {
    Q_OBJECT
private slots:
    void zoomLimits_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<double>("notches");
        QTest::addColumn<int>("expected");
        QTest::newRow("one notch up") << 1000 << 1.0 << 1020;
        QTest::newRow("one notch down at the start stays") << 1000 << -1.0 << 1000;
        QTest::newRow("far down stops at just covering") << 2000 << -200.0 << 1000;
        QTest::newRow("far up stops at four times") << 1000 << 500.0 << 4000;
        QTest::newRow("near the top") << 3990 << 1.0 << 4000;
        QTest::newRow("five notches") << 1000 << 5.0 << 1104;
        QTest::newRow("out of range below is clamped first") << -300 << 0.0 << 1000;
        QTest::newRow("out of range above is clamped first") << 90000 << 0.0 << 4000;
    }
    void zoomLimits()
    {
        QFETCH(int, from);
        QFETCH(double, notches);
        QFETCH(int, expected);
        QCOMPARE(SteppedZoom(from, notches), expected);
    }

    // At every zoom, turn and crop the picture covers its frame: the crop lies inside the
    // picture, is the zoom's part of what just covers, and the drawn frame has no gap.
    void noGapAtAnyZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("turns");
        QTest::addColumn<QSize>("frame");
        for (int zoom : {1000, 1500, 4000})
            for (int turns = 0; turns < 4; ++turns) {
                QTest::addRow("%d, %d turns, tall frame", zoom, turns) << zoom << turns << QSize(105, 135);
                QTest::addRow("%d, %d turns, wide frame", zoom, turns) << zoom << turns << QSize(153, 51);
            }
    }
    void noGapAtAnyZoom()
    {
        QFETCH(int, zoom);
        QFETCH(int, turns);
        QFETCH(QSize, frame);
        const QImage picture = LinePicture();
        const QRectF whole = QRectF(QPointF(0, 0), QSizeF(picture.size())).adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
        const QRectF covering = CropSource(picture.size(), turns, QSizeF(frame), kCropCentre, kCropCentre, true);
        for (int cx : {0, 333, 500, 1000}) {
            for (int cy : {0, 500, 1000}) {
                const QRectF source = CropSource(picture.size(), turns, QSizeF(frame), cx, cy, true, zoom);
                QVERIFY(whole.contains(source));
                QCOMPARE(source.width() * zoom / kZoomNone, covering.width());
                QCOMPARE(source.height() * zoom / kZoomNone, covering.height());
                SlotProperties slot;
                slot.Turns = turns;
                slot.CropX = cx;
                slot.CropY = cy;
                slot.Zoom = zoom;
                QImage canvas(frame, QImage::Format_RGB32);
                canvas.fill(Qt::magenta);
                {
                    QPainter p(&canvas);
                    DrawSlotPicture(p, QRectF(QPointF(0, 0), QSizeF(frame)), picture, slot, true);
                }
                for (int y = 0; y < frame.height(); y += 5)
                    for (int x : {0, frame.width() / 2, frame.width() - 1})
                        QVERIFY2(canvas.pixel(x, y) != QColor(Qt::magenta).rgb(),
                                 qPrintable(QStringLiteral("gap at %1,%2 crop %3,%4").arg(x).arg(y).arg(cx).arg(cy)));
                // Dragging far past any edge and zooming about any point keep the crop inside.
                for (const QPointF delta : {QPointF(1e5, -1e5), QPointF(-1e5, 1e5), QPointF(7, -3)}) {
                    const QPoint dragged = DraggedCrop(picture.size(), turns, QSizeF(frame), cx, cy, delta, zoom);
                    QVERIFY(dragged.x() >= 0 && dragged.x() <= kCropEnd && dragged.y() >= 0 && dragged.y() <= kCropEnd);
                }
                for (const QPointF anchor : {QPointF(0, 0), QPointF(frame.width(), frame.height()), QPointF(13, 40)}) {
                    for (int to : {kZoomNone, 2345, kZoomMax}) {
                        const QPoint crop = ZoomedCrop(picture.size(), turns, QSizeF(frame), cx, cy, zoom, to, anchor);
                        QVERIFY(crop.x() >= 0 && crop.x() <= kCropEnd && crop.y() >= 0 && crop.y() <= kCropEnd);
                    }
                }
            }
        }
    }

    // Zooming about a point of the frame keeps the picture point under it where the picture's
    // edges allow; frame and picture points map back and forth.
    void zoomHoldsThePointUnderThePointer_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QPointF>("anchor");
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("%d turns, centre", turns) << turns << QPointF(52.5, 67.5);
            QTest::addRow("%d turns, off centre", turns) << turns << QPointF(30, 80);
        }
    }
    void zoomHoldsThePointUnderThePointer()
    {
        QFETCH(int, turns);
        QFETCH(QPointF, anchor);
        const QSize picture(600, 400);
        const QSizeF frame(105, 135);
        SlotProperties slot;
        slot.Turns = turns;
        slot.Zoom = 1500;
        const QPointF held = PicturePointOfFrame(picture, frame, slot, anchor);
        QVERIFY(qAbs(FramePointOfPicture(picture, frame, slot, held).x() - anchor.x()) < 1e-6);
        QVERIFY(qAbs(FramePointOfPicture(picture, frame, slot, held).y() - anchor.y()) < 1e-6);
        const QPoint crop = ZoomedCrop(picture, turns, frame, slot.CropX, slot.CropY, slot.Zoom, 3000, anchor);
        slot.CropX = crop.x();
        slot.CropY = crop.y();
        slot.Zoom = 3000;
        const QPointF after = FramePointOfPicture(picture, frame, slot, held);
        // To the crop's thousandths of the slack (at most 4 x 105 frame units across).
        QVERIFY2(qAbs(after.x() - anchor.x()) < 0.5 && qAbs(after.y() - anchor.y()) < 0.5,
                 qPrintable(QStringLiteral("%1,%2").arg(after.x()).arg(after.y())));
    }

    // The zoom survives a save and a reopen; a page at 1 x writes no key, so it saves as it
    // did before zooming existed; a key out of range reads clamped.
    void layoutKeepsTheZoom_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("read");
        QTest::newRow("1 x writes nothing") << 1000 << QByteArray() << 1000;
        QTest::newRow("1.5 x") << 1500 << QByteArray("\r\nzoom=1500\r\n") << 1500;
        QTest::newRow("4 x") << 4000 << QByteArray("\r\nzoom=4000\r\n") << 4000;
    }
    void layoutKeepsTheZoom()
    {
        QFETCH(int, zoom);
        QFETCH(QByteArray, written);
        QFETCH(int, read);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("lines.png"));
        QVERIFY(LinePicture().save(photo));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        ArrangePrints(model, PackPrints(*ParsePrintSize(QStringLiteral("35x45")), PrintOrientation::Auto, 2, true), true);
        model.Slots[0].CropX = 300;
        const QString plain = dir.filePath(QStringLiteral("plain.ini"));
        QVERIFY(LayoutWriter::save(plain, model, true).isEmpty());
        model.Slots[0].Zoom = zoom;
        const QString path = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(LayoutWriter::save(path, model, true).isEmpty());
        QFile file(path), before(plain);
        QVERIFY(file.open(QIODevice::ReadOnly) && before.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QByteArray plainBytes = before.readAll();
        if (written.isEmpty()) {
            QVERIFY(!bytes.contains("zoom="));
            plainBytes.replace(plain.toUtf8(), path.toUtf8());
            QCOMPARE(bytes, plainBytes);
        } else {
            QVERIFY(bytes.contains(written));
            // Only the zoom line differs from the file without it.
            QByteArray without = bytes;
            without.replace(written, "\r\n");
            plainBytes.replace(plain.toUtf8(), path.toUtf8());
            QCOMPARE(without, plainBytes);
        }
        PageModel reopened(3, loader);
        const LayoutReader reader = LayoutReader::fromFile(path);
        reader.applyPage(reopened, true, path, [](const QString &p) { return QFile::exists(p); });
        QCOMPARE(reopened.Slots[0].Zoom, read);
        QCOMPARE(reopened.Slots[0], model.Slots[0]);

        // Back at 1 x, the key of the earlier file is overwritten, not left behind.
        reopened.Slots[0].Zoom = kZoomNone;
        QVERIFY(LayoutWriter::save(path, reopened, true).isEmpty());
        PageModel again(3, loader);
        LayoutReader::fromFile(path).applyPage(again, true, path, [](const QString &p) { return QFile::exists(p); });
        QCOMPARE(again.Slots[0].Zoom, kZoomNone);
    }

    void layoutZoomOutOfRangeIsClamped_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("read");
        QTest::newRow("too large") << QByteArray("99999") << 4000;
        QTest::newRow("too small") << QByteArray("-5") << 1000;
        QTest::newRow("not a number") << QByteArray("x") << 1000;
    }
    void layoutZoomOutOfRangeIsClamped()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, read);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("lines.png"));
        QVERIFY(LinePicture().save(photo));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        model.Slots[0].Zoom = 2000;
        const QString path = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(LayoutWriter::save(path, model, true).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        bytes.replace("zoom=2000", "zoom=" + value);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        PageModel reopened(3, loader);
        LayoutReader::fromFile(path).applyPage(reopened, true, path, [](const QString &p) { return QFile::exists(p); });
        QCOMPARE(reopened.Slots[0].Zoom, read);
    }

    // The window, a PNG sheet and a PDF sheet crop alike: the picture's lines fall at the same
    // place of the frame, where the crop arithmetic puts them, at 1 x, 1.5 x and 4 x.
    void windowPngAndPdfCropAlike_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("cropX");
        QTest::addColumn<int>("cropY");
        QTest::newRow("1 x") << 1000 << 500 << 500;
        QTest::newRow("1.5 x") << 1500 << 520 << 480;
        QTest::newRow("4 x") << 4000 << 500 << 500;
    }
    void windowPngAndPdfCropAlike()
    {
        QFETCH(int, zoom);
        QFETCH(int, cropX);
        QFETCH(int, cropY);
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("lines.png"));
        QVERIFY(LinePicture().save(photo));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        ArrangePrints(model, PackPrints(*ParsePrintSize(QStringLiteral("35x45")), PrintOrientation::Auto, 2, false), false);
        model.Slots[0].Zoom = zoom;
        model.Slots[0].CropX = cropX;
        model.Slots[0].CropY = cropY;
        model.redraw();
        const SlotFrame f = model.Frames[0];
        QCOMPARE(QSize(f.Width, f.Height), QSize(105, 135));

        const QPointF own = FramePointOfPicture(QSize(600, 400), QSizeF(f.Width, f.Height), model.Slots[0], QPointF(310, 215));
        const QPointF expected(own.x() / f.Width, own.y() / f.Height);
        QVERIFY(expected.x() > 0.05 && expected.x() < 0.95 && expected.y() > 0.05 && expected.y() < 0.95);
        const auto near = [&](const QPointF &found, double mmPerFrame, const char *what) {
            const double dx = qAbs(found.x() - expected.x()) * 35, dy = qAbs(found.y() - expected.y()) * 45;
            QVERIFY2(dx < mmPerFrame && dy < mmPerFrame,
                     qPrintable(QStringLiteral("%1: %2, %3 (expected %4, %5)").arg(QLatin1String(what)).arg(found.x())
                                    .arg(found.y()).arg(expected.x()).arg(expected.y())));
        };

        // The window's frame at four device pixels per page pixel.
        QImage window(QSize(f.Width, f.Height) * 4, QImage::Format_RGB32);
        window.setDevicePixelRatio(4);
        {
            QPainter p(&window);
            PaintFrame(p, model, 0, QSize(f.Width, f.Height));
        }
        window.setDevicePixelRatio(1);
        near(LinesInFrame(window, window.rect()), 0.15, "window");

        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(LayoutWriter::save(layout, model, true).isEmpty());
        const QString png = dir.filePath(QStringLiteral("sheet.png"));
        const ExportOutcome pngOut = ExportSheet(layout, png, 8, loader);
        QVERIFY2(pngOut.written, qPrintable(pngOut.error));
        const QImage sheet = QImage(png).convertToFormat(QImage::Format_RGB32);
        const double pngPerMm = 8;
        const QRect pngArea(qRound((f.Left / 3.0 - 1) * pngPerMm), qRound((f.Top / 3.0 - 1) * pngPerMm),
                            qRound(37 * pngPerMm), qRound(47 * pngPerMm));
        near(LinesInFrame(sheet, pngArea), 0.2, "PNG");

        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        const ExportOutcome pdfOut = ExportSheet(layout, pdf, 3, loader);
        QVERIFY2(pdfOut.written, qPrintable(pdfOut.error));
        const QImage raster = RasterisePdf(pdf, 300);
        if (raster.isNull())
            QSKIP("pdftoppm is not installed");
        const double perMm = 300 / 25.4;
        const QRect pdfArea(qRound((f.Left / 3.0 - 1) * perMm), qRound((f.Top / 3.0 - 1) * perMm), qRound(37 * perMm),
                            qRound(47 * perMm));
        near(LinesInFrame(raster, pdfArea), 0.2, "PDF");
    }
    // Every rule's size and bands, by each of its command-line names (keyword, Japanese name,
    // alias), in the list of known sizes and on the command line.
    void rules_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("head");
        QTest::addColumn<QPointF>("top");
        QTest::addColumn<QPointF>("eyes");
        const QPointF none(0, 0);
        QTest::newRow("Japanese passport") << QStringList{"jp-passport", "JP-Passport", "パスポート", "旅券"} << QSize(35, 45)
                                           << QPointF(32, 36) << QPointF(2, 6) << none;
        QTest::newRow("My Number card") << QStringList{"jp-mynumber", "マイナンバーカード", "マイナンバー"} << QSize(35, 45)
                                        << QPointF(32, 36) << QPointF(2, 6) << none;
        QTest::newRow("CV 30 x 40") << QStringList{"rirekisho", "履歴書"} << QSize(30, 40) << none << none << none;
        QTest::newRow("CV 24 x 30") << QStringList{"rirekisho-small", "履歴書小"} << QSize(24, 30) << none << none << none;
        QTest::newRow("US passport") << QStringList{"us-passport", "米国パスポート"} << QSize(51, 51) << QPointF(25, 35)
                                     << none << QPointF(28, 35);
        QTest::newRow("Schengen") << QStringList{"schengen", "シェンゲン", "eu-visa"} << QSize(35, 45) << QPointF(32, 36)
                                  << none << none;
        QTest::newRow("UK passport") << QStringList{"uk-passport", "英国パスポート"} << QSize(35, 45) << QPointF(29, 34)
                                     << none << none;
        QTest::newRow("Chinese passport") << QStringList{"cn-passport", "中国パスポート"} << QSize(33, 48)
                                          << QPointF(28, 33) << none << none;
    }
    void rules()
    {
        QFETCH(QStringList, names);
        QFETCH(QSize, size);
        QFETCH(QPointF, head);
        QFETCH(QPointF, top);
        QFETCH(QPointF, eyes);
        const std::optional<IdPhotoRule> rule = IdPhotoRuleNamed(names.first());
        QVERIFY(rule);
        QCOMPARE(QSize(rule->size.widthMm, rule->size.heightMm), size);
        QCOMPARE(QPointF(rule->head.low, rule->head.high), head);
        QCOMPARE(QPointF(rule->topMargin.low, rule->topMargin.high), top);
        QCOMPARE(QPointF(rule->eyes.low, rule->eyes.high), eyes);
        QCOMPARE(rule->hasHeadRule(), head.y() > 0);
        // The bands fit in the print: head and margin together within its height.
        QVERIFY(rule->head.high + rule->topMargin.low <= size.height());
        const auto known = KnownPrintSizes();
        QCOMPARE(std::count(known.begin(), known.end(), rule->size), 1);
        for (const QString &name : names) {
            QCOMPARE(IdPhotoRuleNamed(name), rule);
            QString error;
            const std::optional<PrintSize> parsed = ParsePrintSize(name, &error);
            QVERIFY2(parsed, qPrintable(error));
            QCOMPARE(*parsed, rule->size);
            const IndexCommandLine c = IndexCommandLine::parse({QStringLiteral("--index"), QStringLiteral("out.pdf"),
                                                                QStringLiteral("--size"), name, QStringLiteral("a.jpg")});
            QVERIFY2(c.error.isEmpty(), qPrintable(c.error));
            QCOMPARE(c.options.packing().widthMm * c.options.packing().heightMm, double(size.width() * size.height()));
        }
    }

    // Plain sizes stay plain: sides name the plain size, never a rule; unknown names fail.
    void plainSizesAreNoRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("35x45") << "35x45" << "35x45";
        QTest::newRow("30x40") << "30x40" << "30x40";
        QTest::newRow("51x51") << "51x51" << "51x51";
        QTest::newRow("33x48") << "33x48" << "33x48";
        QTest::newRow("unknown") << "xx-passport" << QString();
    }
    void plainSizesAreNoRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QString error;
        const std::optional<PrintSize> size = ParsePrintSize(text, &error);
        QVERIFY(!IdPhotoRuleNamed(text));
        if (keyword.isEmpty()) {
            QVERIFY(!size);
            QVERIFY(error.contains(QStringLiteral("jp-passport")));
            return;
        }
        QVERIFY(size);
        QCOMPARE(size->keyword, keyword);
    }
    // The guides of a debug render at 1200 dpi lie at the rule's millimetres: the crown band at
    // the top margin, the chin band the head band below it (below the marked crown when
    // marked), the eye band up from the bottom.
    void guidesAtTheRightMillimetres_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<double>("crownMm"); // the marked crown; negative: not marked
        QTest::addColumn<QList<double>>("crownLines");
        QTest::addColumn<QList<double>>("chinLines");
        QTest::addColumn<QList<double>>("eyeLines");
        QTest::newRow("Japanese passport") << "jp-passport" << -1.0 << QList<double>{2, 6} << QList<double>{34, 42}
                                           << QList<double>{};
        QTest::newRow("Japanese passport, crown marked") << "jp-passport" << 5.0 << QList<double>{2, 6}
                                                         << QList<double>{37, 41} << QList<double>{};
        QTest::newRow("US passport") << "us-passport" << -1.0 << QList<double>{} << QList<double>{} << QList<double>{16, 23};
        QTest::newRow("US passport, crown marked") << "us-passport" << 4.0 << QList<double>{} << QList<double>{29, 39}
                                                   << QList<double>{16, 23};
        QTest::newRow("UK passport, crown marked") << "uk-passport" << 6.0 << QList<double>{} << QList<double>{35, 40}
                                                   << QList<double>{};
        QTest::newRow("CV: size only") << "rirekisho" << -1.0 << QList<double>{} << QList<double>{} << QList<double>{};
    }
    void guidesAtTheRightMillimetres()
    {
        QFETCH(QString, rule);
        QFETCH(double, crownMm);
        QFETCH(QList<double>, crownLines);
        QFETCH(QList<double>, chinLines);
        QFETCH(QList<double>, eyeLines);
        const IdPhotoRule r = *IdPhotoRuleNamed(rule);
        const double perMm = 1200 / 25.4;
        const QSize size(qRound(r.size.widthMm * perMm), qRound(r.size.heightMm * perMm));
        QImage render(size, QImage::Format_RGB32);
        render.fill(Qt::white);
        const QSizeF frame(size);
        const HeadGuides guides =
            HeadGuidesFor(r, frame, crownMm >= 0 ? std::optional<double>(crownMm * perMm) : std::nullopt);
        {
            QPainter p(&render);
            PaintHeadGuides(p, QRectF(QPointF(0, 0), frame), guides, std::nullopt);
        }
        const auto check = [&](const QColor &colour, const QList<double> &mm, const char *what) {
            const QList<double> found = LinesInColumn(render, size.width() / 2, colour);
            QVERIFY2(found.size() == mm.size(), qPrintable(QStringLiteral("%1: %2 lines").arg(QLatin1String(what)).arg(found.size())));
            for (int k = 0; k < mm.size(); ++k)
                QVERIFY2(qAbs(found[k] / perMm - mm[k]) < 0.05,
                         qPrintable(QStringLiteral("%1 at %2 mm, not %3").arg(QLatin1String(what)).arg(found[k] / perMm).arg(mm[k])));
        };
        check(HeadGuideColours::crown(), crownLines, "crown");
        check(HeadGuideColours::chin(), chinLines, "chin");
        check(HeadGuideColours::eyes(), eyeLines, "eyes");
    }

    // Fitting to the rule on a synthetic head of known crown and chin, the picture turned every
    // way: the head drawn in the frame is the middle of the band to 0.2 mm, its crown in the top
    // margin band (its eyes, halfway down the head, in the eye band; or the head centred).
    void fitToRuleOnASyntheticHead_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("turns");
        for (int turns = 0; turns < 4; ++turns) {
            QTest::addRow("Japanese passport, %d turns", turns) << "jp-passport" << turns;
            QTest::addRow("US passport, %d turns", turns) << "us-passport" << turns;
        }
        QTest::newRow("UK passport") << "uk-passport" << 0;
        QTest::newRow("Chinese passport") << "cn-passport" << 1;
    }
    void fitToRuleOnASyntheticHead()
    {
        QFETCH(QString, rule);
        QFETCH(int, turns);
        const IdPhotoRule r = *IdPhotoRuleNamed(rule);
        const QImage upright = HeadPicture();
        const QImage own = Unturned(upright, turns);
        SlotProperties slot;
        slot.Turns = turns;
        slot.CropX = 100;
        slot.CropY = 900;
        const QPointF crown = UnturnedPoint(upright.size(), turns, QPointF(310, 200));
        const QPointF chin = UnturnedPoint(upright.size(), turns, QPointF(310, 440));
        slot.Crown = QPointF(crown.x() / own.width(), crown.y() / own.height());
        slot.Chin = QPointF(chin.x() / own.width(), chin.y() / own.height());
        // The frame at 3 page pixels per mm, as the window lays it out.
        const QSizeF frame(r.size.widthMm * 3, r.size.heightMm * 3);
        QVERIFY(FitHeadToRule(own.size(), frame, r, slot));
        QVERIFY(slot.Zoom > kZoomNone && slot.Zoom < kZoomMax);
        const std::optional<HeadMeasure> m = MeasureHead(own.size(), frame, slot, r);
        QVERIFY(m);
        QVERIFY2(qAbs(m->headMm - r.head.middle()) < 0.2, qPrintable(QString::number(m->headMm)));

        // Drawn at 20 pixels per mm: the dark run down the frame's middle is the head.
        const int perMm = 20;
        QImage render(QSize(r.size.widthMm, r.size.heightMm) * perMm, QImage::Format_RGB32);
        render.fill(Qt::magenta);
        {
            QPainter p(&render);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            DrawSlotPicture(p, QRectF(render.rect()), own, slot, true);
        }
        int top = -1, bottom = -1;
        for (int y = 0; y < render.height(); ++y) {
            if (qGray(render.pixel(render.width() / 2, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y + 1;
            }
        }
        QVERIFY(top > 0);
        const double headMm = double(bottom - top) / perMm, topMm = double(top) / perMm;
        QVERIFY2(qAbs(headMm - r.head.middle()) <= 0.2, qPrintable(QStringLiteral("head %1 mm").arg(headMm)));
        if (r.topMargin.isSet())
            QVERIFY2(r.topMargin.contains(topMm), qPrintable(QStringLiteral("top %1 mm").arg(topMm)));
        else if (r.eyes.isSet())
            QVERIFY(r.eyes.contains(r.size.heightMm - (topMm + headMm / 2)));
        else
            QVERIFY(qAbs(topMm - (r.size.heightMm - headMm) / 2) < 0.3);
        // Centred across.
        int left = -1, right = -1;
        const int row = (top + bottom) / 2;
        for (int x = 0; x < render.width(); ++x) {
            if (qGray(render.pixel(x, row)) < 128) {
                if (left < 0)
                    left = x;
                right = x + 1;
            }
        }
        QVERIFY(qAbs((left + right) / 2.0 - render.width() / 2.0) < perMm * 0.3);
        // The status line's words say it.
        QVERIFY(HeadStatusText(r, *m).startsWith(QStringLiteral("頭の高さ %1 mm（規定 ").arg(m->headMm, 0, 'f', 1)));
    }

    // Without marks, a head rule, or with both marks at one height, fitting changes nothing.
    void fitNeedsMarksAndARule()
    {
        SlotProperties slot;
        const SlotProperties before = slot;
        QVERIFY(!FitHeadToRule(QSize(600, 800), QSizeF(105, 135), *IdPhotoRuleNamed(QStringLiteral("jp-passport")), slot));
        slot.Crown = slot.Chin = QPointF(0.5, 0.3);
        QVERIFY(!FitHeadToRule(QSize(600, 800), QSizeF(105, 135), *IdPhotoRuleNamed(QStringLiteral("jp-passport")), slot));
        slot.Chin = QPointF(0.5, 0.6);
        const SlotProperties marked = slot;
        QVERIFY(!FitHeadToRule(QSize(600, 800), QSizeF(90, 120), *IdPhotoRuleNamed(QStringLiteral("rirekisho")), slot));
        QCOMPARE(slot, marked);
        QCOMPARE(before.Zoom, kZoomNone);
    }

    // The frame's rule and the head marks survive a save and a reopen; nothing of them is written
    // for a page without them; and the guides are never printed, exported or drawn into the page.
    void rulesAndMarksInTheLayoutNeverPrinted()
    {
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("head.png"));
        QImage grey = HeadPicture();
        grey.fill(QColor(128, 128, 128));
        QVERIFY(grey.save(photo));
        FilePictureLoader loader;
        PageModel model(3, loader);
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        ArrangePrints(model, PackPrints(*ParsePrintSize(QStringLiteral("jp-passport")), PrintOrientation::Auto, 2, true), true);
        const QString plain = dir.filePath(QStringLiteral("plain.ini"));
        QVERIFY(LayoutWriter::save(plain, model, true).isEmpty());
        QFile plainFile(plain);
        QVERIFY(plainFile.open(QIODevice::ReadOnly));
        const QByteArray plainBytes = plainFile.readAll();
        for (const char *key : {"rule=", "crown=", "chin="})
            QVERIFY2(!plainBytes.contains(key), key);

        model.Frames[0].Rule = QStringLiteral("jp-passport");
        model.Slots[0].Crown = QPointF(0.5167, 0.25);
        model.Slots[0].Chin = QPointF(0.5167, 0.55);
        model.Slots[0].Zoom = 2000;
        const QString path = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(LayoutWriter::save(path, model, true).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(bytes.contains("\r\nrule=jp-passport\r\ncrown=5167,2500\r\nchin=5167,5500\r\n"));
        PageModel reopened(3, loader);
        LayoutReader::fromFile(path).applyPage(reopened, true, path, [](const QString &p) { return QFile::exists(p); });
        QCOMPARE(reopened.Frames[0].Rule, QStringLiteral("jp-passport"));
        QCOMPARE(reopened.Slots[0].Crown, model.Slots[0].Crown);
        QCOMPARE(reopened.Slots[0].Chin, model.Slots[0].Chin);
        QCOMPARE(reopened.Frames[1].Rule, QString());

        // Exported as PNG and PDF, and the page as the model composes it: no guide, no mark.
        const QString png = dir.filePath(QStringLiteral("sheet.png"));
        QVERIFY(ExportSheet(path, png, 4, loader).written);
        QVERIFY(!HasGuideColour(QImage(png).convertToFormat(QImage::Format_RGB32)));
        reopened.redraw();
        QVERIFY(!HasGuideColour(reopened.composite().convertToFormat(QImage::Format_RGB32)));
        const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
        QVERIFY(ExportSheet(path, pdf, 3, loader).written);
        const QImage raster = RasterisePdf(pdf, 150);
        if (raster.isNull())
            QSKIP("pdftoppm is not installed");
        QVERIFY(!HasGuideColour(raster));

        // A rule the program does not know is dropped; a broken mark is none.
        QByteArray odd = bytes;
        odd.replace("rule=jp-passport", "rule=moon-passport").replace("crown=5167,2500", "crown=5167");
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(odd);
        file.close();
        PageModel third(3, loader);
        LayoutReader::fromFile(path).applyPage(third, true, path, [](const QString &p) { return QFile::exists(p); });
        QCOMPARE(third.Frames[0].Rule, QString());
        QVERIFY(!third.Slots[0].headMarked());
    }
};

QTEST_MAIN(TestIdPhotos)
#include "tst_idphotos.moc"
