#pragma once

#include "paper/paper.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace milfolio {

class PictureLoader;

// What exporting a layout came to.
struct ExportOutcome {
    bool written = false;   // the output file now holds the whole export
    QString error;          // one line saying why nothing was written
    QStringList notLoaded;  // file names of pictures that could not be found or decoded
    // Per frame whose picture prints below kLowPrintPpi, in slot order: its LowResolutionLine
    // (the picture by file name).
    QStringList lowResolution;
};

// The kinds of file an export can write, told by the output's extension.
enum class ExportFormat { Unknown, Pdf, Png };

// The kind of file `outputPath` names by its extension (".pdf" or ".png", any letter case).
ExportFormat ExportFormatOf(const QString &outputPath);

// Opens the layout file `layoutPath` with its pictures, titles and comments on a fresh page
// of `pixelsPerMm` page pixels per mm, as the window's open command does when the user wants
// the contents, and writes `outputPath`: a PDF of the printed sheet (one portrait page of
// `paper`, or of the layout's own paper when none is given, the A4 page at true millimetre
// size centred on it and only what lies on the paper printed) or a PNG of the page as the
// window shows it. The output is replaced in one step or not at all. Missing pictures
// do not stop the export. Nothing is written when the layout is no regular file or over
// kLayoutFileLimit, or when the output is the layout or one of the pictures it reads (by
// what a write through its name would replace). Needs a QGuiApplication (fonts); shows nothing.
ExportOutcome ExportSheet(const QString &layoutPath, const QString &outputPath, int pixelsPerMm,
                          const PictureLoader &loader, const std::optional<Paper> &paper = std::nullopt);

} // namespace milfolio
