#pragma once

#include "app/mainwindow.h"
#include "fixedworkarea.h"
#include "scripteddialogs.h"
#include "slots/filepictureloader.h"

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

} // namespace milfolio
