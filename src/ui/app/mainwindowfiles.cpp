// Pictures into the main window: the open command's file dialog and files dropped on the
// window (a layout file dropped alone opens as a layout), loaded in byte order of their paths.
#include "app/mainwindow.h"

#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "layoutfile/layoutcommands.h"
#include "layoutfile/layoutsignature.h"
#include "pictures/loadprogress.h"
#include "pictures/pathnames.h"
#include "pictures/pictureformats.h"
#include "settings/usersettings.h"
#include "undo/pagehistory.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace milfolio {

namespace {

// The first filter offers every picture format the loader reads (%1: their patterns).
const char *const kPictureFilters =
    QT_TRANSLATE_NOOP("milfolio::MainWindow", "画像ファイル(%1);;JPEG(*.jpg);;ﾋﾞｯﾄﾏｯﾌﾟﾌｧｲﾙ(*.bmp)");

} // namespace

void MainWindow::openPictures()
{
    if (m_showDropHint) {
        m_showDropHint = false;
        m_dialogs.information(tr("画像ファイルの読み込みはドラッグ＆ドロップでも可能です。"));
    }
    const QStringList chosen = m_dialogs.openFiles(m_settings->dialogFolder(UserSettings::Folder::Pictures),
                                                   tr(kPictureFilters).arg(ReadablePicturePatterns()));
    if (chosen.isEmpty())
        return;
    m_settings->setFolderOfFile(UserSettings::Folder::Pictures, chosen.constFirst());
    if (chosen.size() > 1) {
        // Several files fill the first empty slot and the empty ones after it, as a drop does.
        loadPicturesInPathOrder(chosen);
        return;
    }
    const QString &path = chosen.constFirst();
    ScreenCursor::set(Qt::WaitCursor);
    const LoadOutcome outcome = m_model.loadPictureIntoSlot(path, -1);
    ScreenCursor::clear();
    if (outcome.status == LoadOutcome::NoFreeSlot) {
        m_dialogs.information(tr("これ以上は表示できません。"));
    } else if (outcome.status == LoadOutcome::Failed) {
        m_dialogs.error(outcome.error);
        return;
    }
    redrawPage();
    m_history->commit(StepKind::LoadPictures);
}

void MainWindow::handleDroppedFiles(const QStringList &paths)
{
    // A layout file is opened as a layout, never read as a picture. Together with other files
    // it is refused whole: which of them the user meant cannot be told.
    const bool layoutAmong = std::any_of(paths.begin(), paths.end(), LayoutSignature::isLayoutFile);
    if (layoutAmong && paths.size() > 1) {
        m_dialogs.information(tr("レイアウトファイルは、画像ファイルや他のレイアウトファイルと一緒にはドロップできません。"
                                 "レイアウトファイルを1つだけドロップしてください。"));
        return;
    }
    if (layoutAmong) {
        m_layoutCommands->openDroppedLayout(paths.constFirst());
        return;
    }
    loadPicturesInPathOrder(paths);
}

void MainWindow::loadPicturesInPathOrder(const QStringList &paths)
{
    // The files go into the slots in the byte order of their paths.
    QStringList list = paths;
    std::stable_sort(list.begin(), list.end(), PathBytesLess);
    std::vector<PictureRequest> requests;
    for (const QString &path : list)
        requests.push_back(PictureRequest{path, -1});

    ScreenCursor::set(Qt::WaitCursor);
    LoadProgress progress(m_statusLine);
    const int total = static_cast<int>(list.size());
    LoadOutcome stopped;
    // Several files decode at once; each is placed (and counted in the status line) in order.
    m_model.loadPictures(
        requests, [&](int k) { progress.step(k + 1, total); },
        [&](int, const LoadOutcome &outcome) {
            stopped = outcome;
            return outcome.status == LoadOutcome::Loaded;
        });
    progress.finish(); // the status line is itself again under a message box
    ScreenCursor::clear();
    if (stopped.status == LoadOutcome::NoFreeSlot) {
        m_dialogs.information(tr("これ以上は表示できません。"));
    } else if (stopped.status == LoadOutcome::Failed) {
        // The drop stops at a file that cannot be loaded; what loaded before stays and is
        // shown by the redraw below.
        m_dialogs.error(stopped.error);
    }
    redrawPage();
    // What loaded before a failure stays on the page and is one step.
    m_history->commit(StepKind::LoadPictures);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    handleDroppedFiles(paths);
}

} // namespace milfolio
