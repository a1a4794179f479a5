#pragma once

#include "index/indexoptions.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace milfolio {

class PictureLoader;

// The index sheets asked for on the command line:
//   --index OUTPUT [--per-page N] [--sort name|date] [--titles name|stem|none|TEMPLATE] [--border]
//   [--header TEXT] [--recursive] [--layouts] [--scale N] [--paper NAME] PICTURE_OR_FOLDER...
struct IndexCommandLine {
    bool applies = false;   // --index was given (and neither --help nor --version)
    QString error;          // a usage error, exit status 2; empty when the line is sound
    QString output;
    IndexOptions options;
    bool headerGiven = false; // --header was given; otherwise the run takes DefaultIndexHeader()
    bool recursive = false;
    bool layouts = false;
    int scale = 3;          // page pixels per mm
    QStringList inputs;     // pictures and folders

    // Parses the arguments after the program name, GNU style ("--name VALUE" or
    // "--name=VALUE", "--" before names beginning with "-").
    static IndexCommandLine parse(const QStringList &arguments);
    // The lines --help gives for the index command.
    static QString helpText(const QString &program);
};

// Runs the index command: writes the sheets (with the default header in the language of the
// translation installed when none was given), lists unreadable pictures on `err` after the run
// and shows "milfolio: sheet N / M" on it while working when `progressOnErr` is set. Returns
// the exit status (0 written, 1 not written). Needs a QGuiApplication.
int RunIndexCommand(const IndexCommandLine &command, const PictureLoader &loader, std::FILE *err,
                    bool progressOnErr);

} // namespace milfolio
