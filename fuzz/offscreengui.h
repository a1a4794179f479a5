#pragma once

#include "geometry/pagefont.h"

#include <QGuiApplication>

// Text measurement needs a GUI application; fuzzing runs without a display, on Qt's
// offscreen platform, with the Japanese font twins registered as in the program.
inline void StartOffscreenGui(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(*argc, *argv);
    (void)app;
    milfolio::InstallFontSubstitutions();
}
