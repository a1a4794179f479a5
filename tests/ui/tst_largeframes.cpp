// Frames far bigger than the page (a layout file may make them up to a million pixels a side):
// the screen and the page export paint them within bounded memory, and correctly where seen.
#include "app/mainwindow.h"
#include "fixedworkarea.h"
#include "layoutfile/layoutcommands.h"
#include "page/pageview.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"
#include "slots/framewidget.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace milfolio;

namespace {

QString Fixture(const char *name)
{
    return QStringLiteral(MILFOLIO_FIXTURES "/") + QString::fromUtf8(name);
}

struct Harness {
    ScriptedDialogs dialogs;
    FixedWorkArea area{QRect(0, 0, 1280, 1040)}; // 3 pixels per mm: a 630 x 891 page
    FilePictureLoader loader;
    std::unique_ptr<MainWindow> window;
    Harness() { window = std::make_unique<MainWindow>(dialogs, area, loader); }
    PageModel &model() { return window->model(); }
};

// The nearest of the four quadrant colours of the fixture picture.
QString ColourName(QRgb c)
{
    const std::pair<const char *, QRgb> known[] = {
        {"red", qRgb(255, 0, 0)}, {"green", qRgb(0, 255, 0)}, {"blue", qRgb(0, 0, 255)}, {"yellow", qRgb(255, 255, 0)}};
    QString best;
    int bestDistance = INT_MAX;
    for (const auto &[name, k] : known) {
        const int d = (qRed(c) - qRed(k)) * (qRed(c) - qRed(k)) + (qGreen(c) - qGreen(k)) * (qGreen(c) - qGreen(k))
                      + (qBlue(c) - qBlue(k)) * (qBlue(c) - qBlue(k));
        if (d < bestDistance) {
            bestDistance = d;
            best = QString::fromLatin1(name);
        }
    }
    return best;
}

} // namespace

class TestLargeFrames : public QObject {
    Q_OBJECT
private slots:
    void hugeFrameFromLayout_data()
    {
        // Frame 0 of the layout, in free placement. The picture is 64 x 32 in four quadrants
        // (red, green / blue, yellow); a page point is expected to show the quadrant it lies in.
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("a million wide, left part") << QRect(-250000, 100, 1000000, 1000)
                                                   << QList<QPoint>{{300, 300}, {300, 800}} << QStringList{"red", "blue"};
        QTest::newRow("a million wide, right part") << QRect(-750000, 100, 1000000, 1000)
                                                    << QList<QPoint>{{300, 300}, {300, 800}} << QStringList{"green", "yellow"};
        QTest::newRow("a million tall") << QRect(100, -250000, 1000, 1000000)
                                        << QList<QPoint>{{300, 400}, {620, 400}} << QStringList{"red", "green"};
        QTest::newRow("a million square") << QRect(-750000, -750000, 1000000, 1000000)
                                          << QList<QPoint>{{5, 5}, {600, 850}} << QStringList{"yellow", "yellow"};
    }
    void hugeFrameFromLayout()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QPoint>, points);
        QFETCH(QStringList, colours);
        QTemporaryDir dir;
        const QString layout = dir.filePath(QStringLiteral("huge.ini"));
        {
            QFile f(layout);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // [画面] width=630 and [view] with every option off: free placement at this page's scale.
            f.write(QByteArray("[\x89\xE6\x96\xCA]\r\nwidth=630\r\n"
                               "[view]\r\ns__6=0\r\ns_24=0\r\nkara=0\r\ngrid=0\r\nrate=0\r\ntitl=0\r\nwaku=0\r\n")
                    + QStringLiteral("[index0]\r\nleft=%1\r\ntop=%2\r\nwidth=%3\r\nheight=%4\r\n")
                          .arg(frame.left()).arg(frame.top()).arg(frame.width()).arg(frame.height()).toLatin1());
        }
        Harness h;
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture("quadrants64x32.png"), 0).status, LoadOutcome::Loaded);
        h.dialogs.files << layout;
        h.window->openLayoutAction->trigger();
        QCOMPARE(h.dialogs.log.size(), 1); // the file carries no contents: no question
        const SlotFrame &f = h.model().Frames[0];
        QCOMPARE(QRect(f.Left, f.Top, f.Width, f.Height), frame);
        QVERIFY(f.Visible);

        FrameWidget *widget = h.window->pageView()->frame(0);
        QCOMPARE(widget->geometry(), frame);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        widget->repaint();
        // No copy of the frame bigger than the page twice over in either direction.
        const QSize kept = widget->cachedSize();
        QVERIFY2(kept.width() <= 2 * h.model().pageWidth() && kept.height() <= 2 * h.model().pageHeight(),
                 qPrintable(QStringLiteral("%1 x %2").arg(kept.width()).arg(kept.height())));

        // What is painted of the frame where the page shows it, and what the page export shows.
        const QRect pageRect(0, 0, h.model().pageWidth(), h.model().pageHeight());
        QImage shown(pageRect.size(), QImage::Format_RGB32);
        shown.fill(Qt::black);
        // The frame's part on the page, in frame pixels, rendered where the page shows it.
        const QRect onPage = pageRect.translated(-widget->pos()) & widget->rect();
        widget->render(&shown, onPage.topLeft() + widget->pos(), QRegion(onPage));
        const QImage page = h.model().composite();
        QCOMPARE(page.size(), pageRect.size());
        for (int k = 0; k < points.size(); ++k) {
            QCOMPARE(ColourName(shown.pixel(points.at(k))), colours.at(k));
            QCOMPARE(ColourName(page.pixel(points.at(k))), colours.at(k));
        }
    }

    void pageSizedFrameKeepsItsCopy()
    {
        // A frame as big as the page is still painted from one kept copy.
        Harness h;
        QCOMPARE(h.model().loadPictureIntoSlot(Fixture("quadrants64x32.png"), 0).status, LoadOutcome::Loaded);
        h.model().Options.arrangeTwentyFour = false;
        h.model().Options.grid = false;
        h.model().Options.followAspect = false;
        h.window->redrawPage();
        h.model().setFrameGeometry(0, 0, 0, h.model().pageWidth(), h.model().pageHeight());
        FrameWidget *widget = h.window->pageView()->frame(0);
        h.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        widget->repaint();
        QCOMPARE(widget->cachedSize(), QSize(h.model().pageWidth(), h.model().pageHeight()));
        const QImage shown = widget->grab().toImage();
        QCOMPARE(ColourName(shown.pixel(10, 10)), QStringLiteral("red"));
        QCOMPARE(ColourName(shown.pixel(shown.width() - 10, shown.height() - 10)), QStringLiteral("yellow"));
    }
};

QTEST_MAIN(TestLargeFrames)
#include "tst_largeframes.moc"
