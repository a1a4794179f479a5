#pragma once

#include "app/mainwindow.h"
#include "fixedworkarea.h"
#include "scripteddialogs.h"
#include "pictures/filepictureloader.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <memory>

namespace milfolio {

// A main window on a fixed work area (1040 pixels high gives 3 pixels per mm) whose modal
// interactions are all answered by ScriptedDialogs.
struct WindowHarness {
    ScriptedDialogs dialogs;
    FixedWorkArea area;
    FilePictureLoader loader;
    std::unique_ptr<MainWindow> window;

    explicit WindowHarness(int workAreaHeight = 1040)
        : area(QRect(0, 0, 1280, workAreaHeight))
        , window(std::make_unique<MainWindow>(dialogs, area, loader))
    {
    }
    PageModel &model() { return window->model(); }
};

// Drops `paths` on `target` as a file manager does: a drag entering with file URLs, then the drop.
inline void Drop(QWidget &target, const QStringList &paths)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

} // namespace milfolio
