#pragma once

#include "index/indexoptions.h"

#include <QStringList>

namespace milfolio {

// What the index sheet dialog holds: the pictures listed and the choices made.
struct IndexDialogState {
    // The button the dialog was closed with.
    enum Action { Close, Print, SavePdf };

    QStringList pictures;   // picture files, in the order they were added
    bool recursive = false; // folders added bring the pictures of their subfolders too
    IndexOptions options;
    bool layouts = false;   // also write a layout file per sheet beside the PDF
    QString pictureFolder;  // where the add-file and add-folder dialogs start; the last one used
    SheetStyle style;       // what the sheets take from the page (its font), for the title preview
};

} // namespace milfolio
