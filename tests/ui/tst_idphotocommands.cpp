// ID photos in the window: Ctrl+wheel and the picture menu enlarge a filled frame's picture,
// one undo step per gesture.
#include "idphotos/headguides.h"
#include "idphotos/idphotocommands.h"
#include "page/pageview.h"
#include "printsizes/idphotorule.h"
#include "printsizes/printsizecommands.h"
#include "printsizes/printsizedialog.h"
#include "slots/framegestures.h"
#include "slots/framewidget.h"
#include "slots/picturecrop.h"
#include "slots/slotcommands.h"
#include "undo/pagehistory.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"

#include "fixtures.h"
#include "windowharness.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcessEnvironment>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace milfolio;

namespace {

struct Harness : WindowHarness {
    MainWindow &w() { return *window; }
    FrameWidget *frame(int i) { return window->pageView()->frame(i); }
    PageHistory &history() { return window->history(); }
    PageContent content() { return static_cast<const PageContent &>(model()); }

    // One picture in exact 35 x 45 mm frames, as the View menu lays it out.
    void arrange(const QString &size = QStringLiteral("35x45"))
    {
        QCOMPARE(model().loadPictureIntoSlot(Fixture("landscape600x400.jpg"), 0).status, LoadOutcome::Loaded);
        w().redrawPage();
        history().commit(StepKind::LoadPictures);
        dialogs.printSizeAnswers << [size](PrintSizeChoice &c) {
            c.size = *ParsePrintSize(size);
            c.copiesOf = -1;
            // ID photos stand upright, whichever way the (landscape) picture lies.
            c.orientation = PrintOrientation::Upright;
            return true;
        };
        w().exactSizeAction->trigger();
    }
    // A left click on frame `i` at its frame point `at`, with `modifiers`.
    void click(int i, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        FrameWidget *f = frame(i);
        const QPointF global = f->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(f, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(f, &release);
    }
    // The head picture (600 x 800, a black ellipse from y = 200 to 440 at x = 310) in slot 0,
    // arranged as `rule` prints.
    void arrangeHead(const QString &picture, const QString &rule)
    {
        QImage image(600, 800, QImage::Format_RGB32);
        image.fill(QColor(235, 235, 225));
        {
            QPainter p(&image);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 40, 30));
            p.drawEllipse(QRectF(220, 200, 180, 240));
        }
        QVERIFY(image.save(picture));
        QCOMPARE(model().loadPictureIntoSlot(picture, 0).status, LoadOutcome::Loaded);
        w().redrawPage();
        history().commit(StepKind::LoadPictures);
        dialogs.printSizeAnswers << [rule](PrintSizeChoice &c) {
            c.size = *ParsePrintSize(rule);
            c.copiesOf = -1;
            return true;
        };
        w().exactSizeAction->trigger();
    }
    // Where the picture's point (fractions of its size) lies in frame 0.
    QPointF framePoint(QPointF fraction)
    {
        const SlotFrame &f = model().Frames[0];
        const QSize size = model().Pictures[0].image.size();
        return FramePointOfPicture(size, QSizeF(f.Width, f.Height), model().Slots[0],
                                   QPointF(fraction.x() * size.width(), fraction.y() * size.height()));
    }
    // Pixels of `image` exactly `colour`.
    static int Count(const QImage &image, const QColor &colour)
    {
        int n = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                n += rgb.pixel(x, y) == colour.rgb() ? 1 : 0;
        return n;
    }

    // A wheel turned by `eighths` of a degree over frame `i` at its frame point `at`; whether
    // the frame took it.
    bool wheel(int i, int eighths, Qt::KeyboardModifiers modifiers, QPointF at = QPointF(20, 20))
    {
        FrameWidget *f = frame(i);
        QWheelEvent event(at, f->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(f, &event);
        return event.isAccepted();
    }
};

} // namespace

class TestIdPhotoCommands : public QObject {
    Q_OBJECT
private slots:
    // A burst of Ctrl+wheel notches enlarges the picture 2 % a notch and is one undo step; a
    // burst after a pause is another; without Ctrl the wheel is the page's.
    void wheelBurstIsOneStep()
    {
        Harness h;
        h.arrange();
        const PageContent arranged = h.content();
        const int steps = h.history().stack().count();
        QVERIFY(!h.wheel(0, 120, Qt::NoModifier));
        QCOMPARE(h.model().Slots[0].Zoom, kZoomNone);
        for (int n = 0; n < 10; ++n)
            QVERIFY(h.wheel(0, 120, Qt::ControlModifier));
        QCOMPARE(h.model().Slots[0].Zoom, SteppedZoom(kZoomNone, 10));
        // Half notches of a touchpad add up.
        QVERIFY(h.wheel(0, 60, Qt::ControlModifier));
        QVERIFY(h.wheel(0, 60, Qt::ControlModifier));
        QCOMPARE(h.model().Slots[0].Zoom, SteppedZoom(kZoomNone, 11));
        QCOMPARE(h.history().stack().count(), steps + 1);
        QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(StepKind::Zoom));
        QCOMPARE(h.frame(0)->size(), QSize(105, 135)); // the frame keeps its size
        const PageContent zoomed = h.content();
        h.history().undo();
        QVERIFY(h.content() == arranged);
        h.history().redo();
        QVERIFY(h.content() == zoomed);

        // After a pause, a new burst: a step of its own, reduced back down and stopping at 1 x.
        QTest::qWait(FrameGestures::kWheelBurstMs + 100);
        for (int n = 0; n < 40; ++n)
            h.wheel(0, -120, Qt::ControlModifier);
        QCOMPARE(h.model().Slots[0].Zoom, kZoomNone);
        QCOMPARE(h.history().stack().count(), steps + 2);
        h.history().undo();
        QVERIFY(h.content() == zoomed);
    }

    // The picture menu: 拡大 and 縮小 in steps of about 10 % about the centre, 元の大きさ back to
    // just covering, each one step; offered only for a filled frame's picture, within limits.
    void menuZoomsAndLimits()
    {
        Harness h;
        h.arrange();
        SlotCommands &c = *h.window->slotCommands();
        h.window->frameGestures()->CurrentSlot = 0;
        c.updatePictureMenu();
        QVERIFY(c.zoomInAction->isEnabled());
        QVERIFY(!c.zoomOutAction->isEnabled());
        QVERIFY(!c.originalSizeAction->isEnabled());
        const int steps = h.history().stack().count();
        c.zoomInAction->trigger();
        QCOMPARE(h.model().Slots[0].Zoom, SteppedZoom(kZoomNone, SlotCommands::kMenuZoomNotches));
        QCOMPARE(h.model().Slots[0].CropX, kCropCentre); // about the centre
        QCOMPARE(h.history().stack().count(), steps + 1);
        for (int n = 0; n < 30; ++n)
            c.zoomInAction->trigger();
        QCOMPARE(h.model().Slots[0].Zoom, kZoomMax);
        c.updatePictureMenu();
        QVERIFY(!c.zoomInAction->isEnabled());
        QVERIFY(c.zoomOutAction->isEnabled());
        c.zoomOutAction->trigger();
        QVERIFY(h.model().Slots[0].Zoom < kZoomMax);
        const int before = h.history().stack().count();
        c.originalSizeAction->trigger();
        QCOMPARE(h.model().Slots[0].Zoom, kZoomNone);
        QCOMPARE(h.history().stack().count(), before + 1);
        h.history().undo();
        QVERIFY(h.model().Slots[0].Zoom > kZoomNone);

        // A frame that does not crop has nothing to zoom.
        c.fillFrameAction->trigger();
        c.updatePictureMenu();
        QVERIFY(!c.zoomInAction->isEnabled());
        QVERIFY(!h.wheel(0, 120, Qt::ControlModifier));
    }
    // Arranged as a rule, the frames follow it; as a plain size, none. The dialog shows a rule
    // chosen before as that rule, a plain size as the plain one.
    void arrangedFramesFollowTheRule()
    {
        Harness h;
        h.arrange(QStringLiteral("jp-passport"));
        QVERIFY(h.model().Frames[0].Fill);
        for (int i = 0; i < kSlotCount; ++i)
            QCOMPARE(h.model().Frames[i].Rule, i < 20 ? QStringLiteral("jp-passport") : QString());
        h.history().undo();
        QCOMPARE(h.model().Frames[0].Rule, QString());
        h.history().redo();
        QCOMPARE(h.model().Frames[0].Rule, QStringLiteral("jp-passport"));
        h.dialogs.printSizeAnswers << [](PrintSizeChoice &c) {
            c.size = *ParsePrintSize(QStringLiteral("35x45"));
            return true;
        };
        h.w().exactSizeAction->trigger();
        QCOMPARE(h.model().Frames[0].Rule, QString());

        for (const QString &name : {QStringLiteral("schengen"), QStringLiteral("35x45"), QStringLiteral("jp-passport")}) {
            PrintSizeChoice choice;
            choice.size = *ParsePrintSize(name);
            PrintSizeDialog dialog(choice);
            QCOMPARE(dialog.choice().size, choice.size);
        }
    }

    // 頭頂とあごを指定: two clicks mark crown and chin (one undo step) and the status line tells
    // the head height; the marks move with the picture when it is zoomed; 規定に合わせる brings the
    // head to the band's middle and the crown into the top margin (one undo step); the window
    // draws the guides and marks over the frame.
    void markZoomAndFit()
    {
        QTemporaryDir temporary;
        // MILFOLIO_SHOTS names a folder to keep the picture, the fitted layout and grabs of the
        // window in, to look at as a user would (a check by eye, not by the test).
        const QString shots = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MILFOLIO_SHOTS"));
        const QDir dir(shots.isEmpty() ? temporary.path() : shots);
        Harness h;
        h.arrangeHead(dir.filePath(QStringLiteral("head.png")), QStringLiteral("jp-passport"));
        IdPhotoCommands &id = *h.window->idPhotoCommands();
        SlotCommands &c = *h.window->slotCommands();
        h.window->frameGestures()->CurrentSlot = 0;
        c.updatePictureMenu();
        Q_EMIT c.pictureMenu->aboutToShow();
        QVERIFY(id.markHeadAction->isEnabled());
        QVERIFY(!id.fitToRuleAction->isEnabled());

        const QPointF crown = h.framePoint(QPointF(310.0 / 600, 200.0 / 800));
        const QPointF chin = h.framePoint(QPointF(310.0 / 600, 440.0 / 800));
        const int steps = h.history().stack().count();
        const SlotFrame frame = h.model().Frames[0];
        id.markHeadAction->trigger();
        QVERIFY(id.marking(0));
        QVERIFY(h.w().statusLine()->text().contains(QStringLiteral("頭頂")));
        h.click(0, crown);
        QVERIFY(h.w().statusLine()->text().contains(QStringLiteral("あご")));
        h.click(0, chin);
        QVERIFY(!id.marking(0));
        QCOMPARE(h.model().Frames[0], frame); // the clicks moved no frame
        QVERIFY(h.model().Slots[0].headMarked());
        QCOMPARE(h.history().stack().count(), steps + 1);
        QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(StepKind::HeadMarks));
        const QString before = id.headStatus(0);
        QVERIFY2(before.startsWith(QStringLiteral("頭の高さ ")) && before.contains(QStringLiteral("（規定 32–36 mm）")),
                 qPrintable(before));
        QCOMPARE(h.w().statusLine()->text(), before);
        // Marked where clicked, to a frame unit.
        QVERIFY((h.framePoint(h.model().Slots[0].Crown) - crown).manhattanLength() < 1);

        // The guides and marks show in the window, over the picture.
        const QImage shown = h.frame(0)->grab().toImage();
        QVERIFY(Harness::Count(shown, HeadGuideColours::crown()) > 0);
        QVERIFY(Harness::Count(shown, HeadGuideColours::chin()) > 0);
        QVERIFY(Harness::Count(shown, HeadGuideColours::marks()) > 0);
        // Undone, the marks leave the window; redone, they come back.
        h.history().undo();
        QVERIFY(!h.model().Slots[0].headMarked());
        QCOMPARE(Harness::Count(h.frame(0)->grab().toImage(), HeadGuideColours::marks()), 0);
        h.history().redo();
        QVERIFY(Harness::Count(h.frame(0)->grab().toImage(), HeadGuideColours::marks()) > 0);
        if (!shots.isEmpty())
            h.w().grab().save(dir.filePath(QStringLiteral("marked.png")));

        // Zoomed by the wheel about the chin: the chin stays, the crown moves up and away.
        QVERIFY(h.wheel(0, 5 * 120, Qt::ControlModifier, chin));
        const QPointF chinAfter = h.framePoint(h.model().Slots[0].Chin);
        const QPointF crownAfter = h.framePoint(h.model().Slots[0].Crown);
        QVERIFY((chinAfter - chin).manhattanLength() < 1.5);
        const double grown = double(h.model().Slots[0].Zoom) / kZoomNone;
        QVERIFY2(qAbs(crownAfter.y() - (chin.y() - (chin.y() - crown.y()) * grown)) < 1.5,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(crownAfter.y()).arg(crown.y()).arg(chin.y())));
        QVERIFY(h.w().statusLine()->text() != before);
        QCOMPARE(h.w().statusLine()->text(), id.headStatus(0));

        // 規定に合わせる.
        c.updatePictureMenu();
        Q_EMIT c.pictureMenu->aboutToShow();
        QVERIFY(id.fitToRuleAction->isEnabled());
        id.fitToRuleAction->trigger();
        QCOMPARE(h.history().stack().undoText(), PageHistory::StepName(StepKind::FitToRule));
        const IdPhotoRule rule = *IdPhotoRuleNamed(QStringLiteral("jp-passport"));
        const SlotFrame &f = h.model().Frames[0];
        const std::optional<HeadMeasure> m =
            MeasureHead(h.model().Pictures[0].image.size(), QSizeF(f.Width, f.Height), h.model().Slots[0], rule);
        QVERIFY(m);
        QVERIFY(qAbs(m->headMm - 34) < 0.2);
        QVERIFY(rule.topMargin.contains(m->topMarginMm));
        QVERIFY2(h.w().statusLine()->text().startsWith(QStringLiteral("頭の高さ 34.0 mm（規定 32–36 mm）、上の余白 ")),
                 qPrintable(h.w().statusLine()->text()));
        if (!shots.isEmpty()) {
            h.w().grab().save(dir.filePath(QStringLiteral("fitted.png")));
            QVERIFY(LayoutWriter::save(dir.filePath(QStringLiteral("fitted.ini")), h.model(), true).isEmpty());
        }
        h.history().undo();
        QVERIFY(qAbs(h.model().Slots[0].Zoom - SteppedZoom(kZoomNone, 5)) <= 1);

        // The marks are kept in the layout file and come back with it.
        const QString layout = dir.filePath(QStringLiteral("page.ini"));
        QVERIFY(LayoutWriter::save(layout, h.model(), true).isEmpty());
        Harness again;
        LayoutReader::fromFile(layout).applyPage(again.model(), true, layout, [](const QString &p) { return QFile::exists(p); });
        // To the layout's ten-thousandths of the picture.
        QVERIFY((again.model().Slots[0].Crown - h.model().Slots[0].Crown).manhattanLength() < 2e-4);
        QVERIFY((again.model().Slots[0].Chin - h.model().Slots[0].Chin).manhattanLength() < 2e-4);
        QCOMPARE(again.model().Frames[0].Rule, QStringLiteral("jp-passport"));
    }

    // Marking is offered only for a frame with a head rule; a click on another frame ends it
    // and acts as the click it is.
    void markingNeedsAHeadRule()
    {
        QTemporaryDir dir;
        Harness h;
        h.arrangeHead(dir.filePath(QStringLiteral("head.png")), QStringLiteral("rirekisho"));
        IdPhotoCommands &id = *h.window->idPhotoCommands();
        SlotCommands &c = *h.window->slotCommands();
        h.window->frameGestures()->CurrentSlot = 0;
        Q_EMIT c.pictureMenu->aboutToShow();
        QVERIFY(!id.markHeadAction->isEnabled());
        id.startMarking(0);
        QVERIFY(!id.marking(0));
        QCOMPARE(Harness::Count(h.frame(0)->grab().toImage(), HeadGuideColours::crown()), 0);
    }
};

QTEST_MAIN(TestIdPhotoCommands)
#include "tst_idphotocommands.moc"
