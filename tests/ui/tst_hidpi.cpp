// Scaled screens (device pixel ratios of 1.25, 1.5, 2): the page, its text and the pictures are
// painted for the screen's own pixels, not page pixels blown up, while every position stays in
// page pixels and so in millimetres. Run once per ratio with QT_SCALE_FACTOR set, and once on
// two offscreen screens of different ratios.
#include "page/pagemodel.h"
#include "page/pagerenderer.h"
#include "page/pageview.h"
#include "page/papershade.h"
#include "slots/framewidget.h"

#include "windowharness.h"

#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace milfolio;

namespace {

// A photo of fine detail: every pixel its own grey, as a sharp camera picture has.
QString DetailedPhoto(const QTemporaryDir &dir)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = random.bounded(256);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    const QString path = dir.filePath(QStringLiteral("detail.png"));
    return image.save(path) ? path : QString();
}

// The share of horizontal pixel pairs (2k, 2k + 1) of `region` in `image` that differ: near 0
// for an image blown up from half its resolution, large for one painted at its own.
double DifferingPairs(const QImage &image, const QRect &region)
{
    int pairs = 0, differ = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left() & ~1; x + 1 <= region.right(); x += 2) {
            ++pairs;
            differ += image.pixel(x, y) != image.pixel(x + 1, y) ? 1 : 0;
        }
    return pairs ? double(differ) / pairs : 0;
}

QRect Scaled(const QRect &r, qreal ratio)
{
    return QRect(QPoint(int(std::floor(r.left() * ratio)), int(std::floor(r.top() * ratio))),
                 QPoint(int(std::ceil((r.right() + 1) * ratio)) - 1, int(std::ceil((r.bottom() + 1) * ratio)) - 1));
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        qInfo("device pixel ratio %g", qApp->devicePixelRatio());
    }

    // The photo in a frame is painted from the picture's own pixels at the screen's resolution,
    // decoded for that many pixels.
    void photosAreSharp()
    {
        QTemporaryDir dir;
        const QString photo = DetailedPhoto(dir);
        WindowHarness h;
        const qreal ratio = h.window->devicePixelRatioF();
        if (ratio <= 1)
            QSKIP("runs on a scaled screen only (QT_SCALE_FACTOR)");
        QCOMPARE(h.model().deviceRatio(), ratio);
        QCOMPARE(h.model().loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        h.window->redrawPage();
        const SlotFrame f = h.model().Frames[0];
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), QRect(54, 87, 120, 80)); // 18, 29 mm; 40 mm wide
        // Decoded for the frame's device pixels.
        QVERIFY2(h.model().Pictures[0].image.width() >= std::ceil(f.Width * ratio - 1e-9),
                 qPrintable(QString::number(h.model().Pictures[0].image.width())));
        FrameWidget *frame = h.window->pageView()->frame(0);
        const QImage shown = frame->grab().toImage();
        QCOMPARE(shown.size(), QSize(int(std::ceil(120 * ratio - 1e-9)), int(std::ceil(80 * ratio - 1e-9))));
        const double differ = DifferingPairs(shown, shown.rect().adjusted(2, 2, -2, -2));
        QVERIFY2(differ > 0.5, qPrintable(QString::number(differ)));
        QCOMPARE(frame->cachedSize(), shown.size());
    }

    // Titles, comments and the grid are painted at the screen's resolution, where a page of
    // ratio 1 puts them.
    void pageTextAtTheSamePlaces()
    {
        QTemporaryDir dir;
        const QString photo = DetailedPhoto(dir);
        WindowHarness h;
        const qreal ratio = h.window->devicePixelRatioF();
        PageModel &m = h.model();
        QCOMPARE(m.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        m.Slots[0].Title = QStringLiteral("タイトル Title 2026");
        m.Comments[0] = Comment{AnchorTop | AnchorLeft, 90, 400, 0, 0, QStringLiteral("コメント Comment")};
        h.window->redrawPage();
        const QImage &page = m.pageImage();
        QCOMPARE(page.devicePixelRatio(), ratio);
        QCOMPARE(page.size(), QSize(int(std::ceil(630 * ratio - 1e-9)), int(std::ceil(891 * ratio - 1e-9))));

        // The same page at ratio 1: every frame, title and comment at the same page pixels.
        FilePictureLoader loader;
        PageModel plain(m.pixelsPerMm(), loader);
        static_cast<PageContent &>(plain) = static_cast<const PageContent &>(m);
        plain.redraw();
        QCOMPARE(plain.pageImage().size(), QSize(630, 891));
        for (int i = 0; i < kSlotCount; ++i) {
            QCOMPARE(QRect(m.Frames[i].Left, m.Frames[i].Top, m.Frames[i].Width, m.Frames[i].Height),
                     QRect(plain.Frames[i].Left, plain.Frames[i].Top, plain.Frames[i].Width, plain.Frames[i].Height));
            QCOMPARE(TitleRect(m, i), TitleRect(plain, i));
        }
        const Comment &c = m.Comments[0];
        const Comment &p = plain.Comments[0];
        QCOMPARE(QRect(c.Left, c.Top, c.Width, c.Height), QRect(p.Left, p.Top, p.Width, p.Height));

        // The text's ink lies inside its place, and is painted at the screen's resolution.
        const QRect title = TitleRect(m, 0);
        const QRect comment(c.Left, c.Top, c.Width, c.Height);
        for (const QRect &place : {title, comment}) {
            QVERIFY(!place.isEmpty());
            QRect ink;
            const QRect around = Scaled(place.adjusted(-6, -6, 6, 6), ratio);
            for (int y = around.top(); y <= around.bottom(); ++y)
                for (int x = around.left(); x <= around.right(); ++x)
                    if (qGray(page.pixel(x, y)) < 128)
                        ink |= QRect(x, y, 1, 1);
            QVERIFY(!ink.isEmpty());
            QVERIFY2(Scaled(place.adjusted(-1, -1, 1, 1), ratio).contains(ink),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
            if (ratio > 1)
                QVERIFY(DifferingPairs(page, Scaled(place, ratio)) > 0.05);
        }
        // A grid cross's centre, 3 mm across and 4 mm down, is silver at its device pixels.
        QCOMPARE(page.pixel(int(9 * ratio), int(12 * ratio)), qRgb(192, 192, 192));
    }

    // A window moved to a screen of another ratio paints its page and frames anew for that
    // screen's pixels and decodes its pictures for them; back again, it follows again.
    void movedToAnotherScreen()
    {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() < 2 || screens.at(0)->devicePixelRatio() == screens.at(1)->devicePixelRatio())
            QSKIP("needs two screens of different ratios (the two-screen configuration)");
        QTemporaryDir dir;
        const QString photo = DetailedPhoto(dir);
        WindowHarness h;
        h.window->winId(); // the native window, whose screen can be chosen before it shows
        h.window->windowHandle()->setScreen(screens.at(0));
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        QCOMPARE(h.model().loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        h.window->redrawPage();
        const qreal first = screens.at(0)->devicePixelRatio();
        QCOMPARE(h.model().deviceRatio(), first);
        FrameWidget *frame = h.window->pageView()->frame(0);
        for (QScreen *screen : {screens.at(1), screens.at(0)}) {
            const qreal ratio = screen->devicePixelRatio();
            h.window->windowHandle()->setScreen(screen);
            QTRY_COMPARE(h.model().deviceRatio(), ratio);
            QCOMPARE(h.model().pageImage().devicePixelRatio(), ratio);
            QVERIFY(h.model().Pictures[0].image.width() >= std::ceil(120 * ratio - 1e-9));
            const QImage shown = frame->grab().toImage();
            QCOMPARE(shown.size(), QSize(int(std::ceil(120 * ratio - 1e-9)), int(std::ceil(80 * ratio - 1e-9))));
            if (ratio > 1)
                QVERIFY(DifferingPairs(shown, shown.rect().adjusted(2, 2, -2, -2)) > 0.5);
        }
    }

    // The page view shows the page image pixel for pixel.
    void viewShowsThePageAtItsResolution()
    {
        WindowHarness h;
        const qreal ratio = h.window->devicePixelRatioF();
        h.window->redrawPage();
        PageView *view = h.window->pageView();
        QCOMPARE(view->size(), QSize(630, 891));
        const QImage shown = view->grab(QRect(0, 0, 60, 60)).toImage();
        const QImage &page = h.model().pageImage();
        const int side = int(std::ceil(60 * ratio - 1e-9));
        QCOMPARE(shown.size(), QSize(side, side));
        QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), page.copy(0, 0, side, side).convertToFormat(QImage::Format_RGB32));
    }

    // A paper smaller than A4 shows on the page as it prints: its outline just outside it,
    // the page outside it dimmed, frames included, and the paper itself as the page shows it.
    void paperOutlineAndDimmedOutside()
    {
        QTemporaryDir dir;
        const QString photo = DetailedPhoto(dir);
        WindowHarness h;
        const qreal ratio = h.window->devicePixelRatioF();
        PageModel &model = h.model();
        QCOMPARE(model.loadPictureIntoSlot(photo, 0).status, LoadOutcome::Loaded);
        model.Options.arrangeTwentyFour = false;
        model.Options.grid = false;
        model.Options.paper = *ParsePaper(QStringLiteral("L")); // 60.5 .. 149.5, 85 .. 212 mm
        model.setFrameGeometry(0, 150, 225, 150, 100); // 50 .. 100 mm across, from 75 mm down
        h.window->redrawPage();
        PageView *view = h.window->pageView();
        QVERIFY(view->paperShade()->isVisibleTo(view));
        const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage page = model.composite().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), page.size());
        if (!qEnvironmentVariableIsEmpty("MILFOLIO_SCREENSHOTS"))
            shown.save(qEnvironmentVariable("MILFOLIO_SCREENSHOTS") + QStringLiteral("/paper-%1.png").arg(ratio));
        const auto at = [&](const QImage &image, double xMm, double yMm) {
            return image.pixel(int(xMm * 3 * ratio), int(yMm * 3 * ratio));
        };
        // On the paper: exactly the page.
        for (const QPointF mm : {QPointF(100, 150), QPointF(105, 120), QPointF(148, 210)})
            QCOMPARE(at(shown, mm.x(), mm.y()), at(page, mm.x(), mm.y()));
        // Outside it: darker than the page there, the white page and the picture alike.
        for (const QPointF mm : {QPointF(10, 10), QPointF(100, 50), QPointF(100, 250), QPointF(30, 150),
                                 QPointF(180, 150), QPointF(55, 90)}) {
            const QRgb s = at(shown, mm.x(), mm.y()), p = at(page, mm.x(), mm.y());
            QVERIFY2(qGray(s) < qGray(p) - 20 || (qGray(p) < 30 && qGray(s) <= qGray(p)),
                     qPrintable(QStringLiteral("%1, %2 mm: %3 on %4").arg(mm.x()).arg(mm.y()).arg(qGray(s)).arg(qGray(p))));
        }
        // The outline: just outside each edge (a paper edge between page pixels, at 60.5 mm,
        // rounds either way), in the outline's colour.
        const QRgb outline = qRgb(0, 70, 160);
        const auto outlineNear = [&](QPointF pagePx, bool across) {
            for (int d = -int(2 * ratio) - 1; d <= int(2 * ratio) + 1; ++d) {
                const QPoint p(int(pagePx.x() * ratio) + (across ? d : 0), int(pagePx.y() * ratio) + (across ? 0 : d));
                if (shown.pixel(p) == outline)
                    return true;
            }
            return false;
        };
        QVERIFY(outlineNear(QPointF(60.5 * 3 - 0.5, 400), true));
        QVERIFY(outlineNear(QPointF(149.5 * 3 + 0.5, 400), true));
        QVERIFY(outlineNear(QPointF(300, 85 * 3 - 0.5), false));
        QVERIFY(outlineNear(QPointF(300, 212 * 3 + 0.5), false));
        QVERIFY(!outlineNear(QPointF(100 * 3, 150 * 3), true));

        // Clicking a frame brings it to the front, never above the shade.
        model.bringToFront(0);
        h.window->redrawPage();
        const QImage again = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(again.pixel(int(55 * 3 * ratio), int(90 * 3 * ratio)), shown.pixel(int(55 * 3 * ratio), int(90 * 3 * ratio)));

        // On A4 nothing is shaded.
        model.Options.paper = A4Paper();
        h.window->redrawPage();
        QVERIFY(!view->paperShade()->isVisibleTo(view));
        const QImage a4 = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPointF mm : {QPointF(10, 10), QPointF(100, 50), QPointF(100, 250), QPointF(100, 150)})
            QCOMPARE(at(a4, mm.x(), mm.y()), at(page, mm.x(), mm.y()));
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
