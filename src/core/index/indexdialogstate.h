#pragma once

#include "index/indexoptions.h"

#include <QStringList>

namespace milfolio {

// What the index sheet dialog holds: the pictures listed and the choices made.
struct IndexDialogState {
    // The button the dialog was closed with.
    enum Action { Close, Print, SavePdf, SavePng };

    QStringList pictures;   // picture files, in the order they were added
    bool recursive = false; // folders added bring the pictures of their subfolders too
    // The sheets' choices; options.prints is set when exact-size prints are chosen instead of
    // the index grid (for borderless prints the paper's own size).
    IndexOptions options;
    // The size chosen for exact-size prints, kept while the index grid or borderless prints
    // are chosen.
    PrintSize printSize = KnownPrintSizes().front();
    bool layouts = false;   // also write a layout file per sheet beside the PDF or PNG sheets
    QString pictureFolder;  // where the add-file and add-folder dialogs start; the last one used
    SheetStyle style;       // what the sheets take from the page (its font), for the title preview
};

} // namespace milfolio
