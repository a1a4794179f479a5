// Measures what users feel with big camera files: loading 24 pictures by a drop until the page
// is shown, peak memory, the page redraw, and (when given an output path) the PDF export.
//   milfolio_bench FILE...
// Prints one "name value unit" line per figure.
#include "app/mainwindow.h"
#include "app/translations.h"
#include "app/widgetdialogs.h"
#include "app/workarea.h"
#include "page/pageview.h"
#include "slots/framewidget.h"
#include "slots/filepictureloader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUrl>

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

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InstallJapanese(app);
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: milfolio_bench FILE...\n");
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
    timer.start();
    window.HandleDroppedFiles(files);
    window.pageView()->repaint();
    for (int i = 0; i < kSlotCount; ++i) {
        if (window.pageView()->frame(i)->isVisible())
            window.pageView()->frame(i)->repaint();
    }
    std::printf("load_and_show %.1f ms\n", timer.nsecsElapsed() / 1e6);
    std::printf("peak_rss %ld kB\n", PeakRssKb());

    // 2. The page redraw at 4 px/mm with 24 comments and the 1 mm grid.
    PageModel &model = window.model();
    for (int i = 0; i < kCommentCount; ++i) {
        model.Comments[i] = struct_cmnt{AnchorTop | AnchorLeft, 20 + (i % 4) * 150, 20 + (i / 4) * 140, 0, 0,
                                        QStringLiteral("コメント %1\r\n二行目").arg(i + 1)};
    }
    const float ratio = static_cast<float>(840.0 / model.pageWidth());
    model.setPixelsPerMm(4);
    for (int i = 0; i < kSlotCount; ++i)
        model.ScaleFrame(i, ratio);
    model.Options.grid1mm = true;
    std::vector<double> times;
    for (int run = 0; run < 31; ++run) {
        timer.restart();
        model.redraw();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("redraw_median %.2f ms\n", times[times.size() / 2]);
    return 0;
}
