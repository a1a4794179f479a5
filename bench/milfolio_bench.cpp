// Measures what users feel with big camera files: loading 24 pictures by a drop until the page
// is shown, peak memory, the page redraw, a frame drag (which must paint nothing anew), and
// (when given an output path) printing the page to PDF, and what 200 undo steps over the 24
// pictures hold in memory.
//   milfolio_bench [--pdf OUT.pdf] FILE...
// Prints one "name value unit" line per figure.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "app/workarea.h"
#include "page/pageview.h"
#include "page/slotswap.h"
#include "pictures/filepictureloader.h"
#include "print/printmapping.h"
#include "print/sheetpainter.h"
#include "slots/framewidget.h"
#include "undo/pagehistory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QUrl>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace milfolio;

namespace {

class BenchWorkArea : public WorkArea {
public:
    QRect availableGeometry() const override { return QRect(0, 0, 1920, 1040); }
    int screenWidth() const override { return 1920; }
};

// CPU time of the whole process so far (all threads, user and system), in ms.
double CpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int FrameRenders(MainWindow &window)
{
    int n = 0;
    for (int i = 0; i < kSlotCount; ++i)
        n += window.pageView()->frame(i)->renders();
    return n;
}

void SendMouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Bytes the process has taken from the heap and not given back (small blocks and mapped ones).
double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// 200 steps of every kind that changes frames, pictures, comments or options, as the commands
// make them; returns the heap the undo history holds afterwards, in MB.
double UndoMemory(MainWindow &window, std::vector<double> &commitMs)
{
    PageModel &model = window.model();
    PageHistory &history = window.history();
    history.rebase();
    const double before = HeapMb();
    QElapsedTimer timer;
    QString erasedFile;
    for (int n = 0; n < 200; ++n) {
        const int i = n % kSlotCount;
        const int j = (n * 7 + 3) % kSlotCount;
        StepKind kind = StepKind::Move;
        switch (n % 10) {
        case 0: {
            const SlotFrame &f = model.Frames[i];
            model.setFrameGeometry(i, f.Left + 15, f.Top + 15, f.Width, f.Height);
            model.Options.arrangeTwentyFour = model.Options.arrangeSix = false;
            break;
        }
        case 1: {
            const SlotFrame &f = model.Frames[i];
            model.setFrameGeometry(i, f.Left, f.Top, f.Width + 4, f.Height);
            kind = StepKind::Resize;
            break;
        }
        case 2: SwapSlotPictures(model, i, j); kind = StepKind::Swap; break;
        case 3: model.Slots[i].Title = QStringLiteral("写真 %1").arg(n); kind = StepKind::Title; break;
        case 4:
            model.Comments[n / 10 % kCommentCount] = Comment{AnchorTop | AnchorLeft, 20 + n, 30, 0, 0, QStringLiteral("コメント %1").arg(n)};
            kind = StepKind::CommentAdd;
            break;
        case 5: model.Options.borders = !model.Options.borders; kind = StepKind::View; break;
        case 6: model.LineSpacingMm = 3 + n % 7; kind = StepKind::LineSpacing; break;
        case 7:
            erasedFile = model.Slots[i].FileName;
            model.resetSlotData(i);
            kind = StepKind::Erase;
            break;
        case 8:
            // The picture erased the step before comes back, decoded from its file again.
            model.loadPictureIntoSlot(erasedFile, (n - 1) % kSlotCount);
            kind = StepKind::LoadPictures;
            break;
        case 9:
            model.Options.upright = !model.Options.upright;
            model.reloadPictures();
            kind = StepKind::Orientation;
            break;
        }
        model.redraw();
        timer.restart();
        history.commit(kind);
        commitMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double withHistory = HeapMb();
    std::printf("undo_steps %d\n", history.stack().count());
    history.stack().clear();
    history.rebase();
    const double without = HeapMb();
    std::printf("heap_before_steps %.1f MB, with_history %.1f MB, history_cleared %.1f MB\n", before, withHistory, without);
    return withHistory - without;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallJapanese(app);
    QStringList files;
    QString pdfPath;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--pdf") && i + 1 < argc)
            pdfPath = QString::fromLocal8Bit(argv[++i]);
        else
            files << arg;
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: milfolio_bench [--pdf OUT.pdf] FILE...\n");
        return 2;
    }

    FilePictureLoader loader;
    BenchWorkArea area;
    WidgetDialogs dialogs;
    MainWindow window(dialogs, area, loader);
    window.show();
    QCoreApplication::processEvents();
    std::printf("rss_before_load %ld kB\n", PeakRssKb());

    // 1. A drop of all files, until the page has been painted.
    QElapsedTimer timer;
    const double cpuBefore = CpuMs();
    timer.start();
    window.handleDroppedFiles(files);
    window.pageView()->repaint();
    for (int i = 0; i < kSlotCount; ++i) {
        if (window.pageView()->frame(i)->isVisible())
            window.pageView()->frame(i)->repaint();
    }
    std::printf("load_and_show %.1f ms\n", timer.nsecsElapsed() / 1e6);
    std::printf("load_cpu %.0f ms\n", CpuMs() - cpuBefore);
    std::printf("peak_rss %ld kB\n", PeakRssKb());
    std::printf("pixels_per_mm_at_load %d\n", window.model().pixelsPerMm());

    // 2. The page redraw at 4 px/mm with 24 comments and the 1 mm grid.
    PageModel &model = window.model();
    for (int i = 0; i < kCommentCount; ++i) {
        model.Comments[i] = Comment{AnchorTop | AnchorLeft, 20 + (i % 4) * 150, 20 + (i / 4) * 140, 0, 0,
                                        QStringLiteral("コメント %1\r\n二行目").arg(i + 1)};
    }
    const float ratio = static_cast<float>(840.0 / model.pageWidth());
    model.setPixelsPerMm(4);
    for (int i = 0; i < kSlotCount; ++i)
        model.scaleFrame(i, ratio);
    model.Options.grid1mm = true;
    std::vector<double> times;
    for (int run = 0; run < 31; ++run) {
        timer.restart();
        model.redraw();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("redraw_median %.2f ms\n", times[times.size() / 2]);
    // The same with the page and its frames painted on screen afterwards.
    times.clear();
    for (int run = 0; run < 31; ++run) {
        timer.restart();
        window.redrawPage();
        window.pageView()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("redraw_and_paint_median %.2f ms\n", times[times.size() / 2]);

    // 3. A frame dragged across the page: every step only moves the frame widget; neither the
    //    page image nor any frame's picture may be painted again until the button is released.
    window.redrawPage();
    window.pageView()->repaint();
    int redraws = 0;
    QObject::connect(&model, &PageModel::redrawn, [&redraws] { ++redraws; });
    FrameWidget *dragged = window.pageView()->frame(5);
    const QPoint grab(dragged->width() / 2, dragged->height() / 2);
    SendMouse(dragged, QEvent::MouseMove, grab, Qt::NoButton);
    SendMouse(dragged, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    const int rendersBefore = FrameRenders(window);
    constexpr int kSteps = 60;
    times.clear();
    for (int step = 0; step < kSteps; ++step) {
        timer.restart();
        SendMouse(dragged, QEvent::MouseMove, grab + QPoint(3, 2), Qt::LeftButton);
        window.pageView()->repaint(); // the page and every frame on it, as the screen would
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    const int dragRenders = FrameRenders(window) - rendersBefore;
    const int dragRedraws = redraws;
    SendMouse(dragged, QEvent::MouseButtonRelease, grab + QPoint(3, 2), Qt::NoButton);
    std::sort(times.begin(), times.end());
    std::printf("drag_steps %d\n", kSteps);
    std::printf("drag_step_median %.2f ms\n", times[times.size() / 2]);
    std::printf("drag_frame_renders %d\n", dragRenders);
    std::printf("drag_page_redraws %d\n", dragRedraws);

    // 4. The page printed to a PDF file, as the print command paints a sheet.
    if (!pdfPath.isEmpty()) {
        timer.restart();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        const PrinterMetrics metrics = MetricsFromPageLayout(printer.pageLayout(), printer.resolution());
        QPainter painter;
        if (!painter.begin(&printer)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(pdfPath));
            return 1;
        }
        const SheetReport report = PaintSheet(painter, model, metrics, loader);
        painter.end();
        std::printf("pdf_time %.1f ms\n", timer.nsecsElapsed() / 1e6);
        std::printf("pdf_size %lld kB\n", QFileInfo(pdfPath).size() / 1024);
        std::printf("pdf_from_screen_copy %lld\n", static_cast<long long>(report.fromScreenCopy.size()));
    }
    // 5. What the undo history holds after 200 steps over the 24 pictures.
    std::vector<double> commitMs;
    const double undoMb = UndoMemory(window, commitMs);
    std::sort(commitMs.begin(), commitMs.end());
    std::printf("undo_memory %.2f MB\n", undoMb);
    std::printf("undo_commit_median %.3f ms\n", commitMs[commitMs.size() / 2]);
    std::printf("peak_rss_end %ld kB\n", PeakRssKb());
    return 0;
}
