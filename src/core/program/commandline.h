#pragma once

#include "paper/paper.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace milfolio {

// What the program was asked to do on its command line.
struct CommandLine {
    enum Action {
        Start,      // open the window (with `layout` opened when given)
        Export,     // write `output` from `layout` without a window
        Help,       // print the usage text
        Version,    // print the version line
        UsageError  // print `error` and the hint to --help, exit status 2
    };
    Action action = Start;
    QString layout;   // the layout file to open; may be empty for Start
    QString output;   // the file to write for Export
    int scale = 3;    // page pixels per mm for Export
    // The sheet of a PDF Export; none given: the paper the layout keeps (A4 unless it says).
    std::optional<Paper> paper;
    QString error;    // what was wrong, for UsageError

    static constexpr int kMinScale = 2;
    static constexpr int kMaxScale = 20;
    static constexpr int kDefaultScale = 3;

    // Parses the arguments after the program name, GNU style: "--export OUTPUT" or
    // "--export=OUTPUT", "--scale N" or "--scale=N", "--paper NAME" or "--paper=NAME", "--help", "--version", and "--" before
    // a layout whose name begins with "-". --help and --version win over everything else.
    static CommandLine parse(const QStringList &arguments);

    // The text printed by --help for the program called `program`.
    static QString helpText(const QString &program);
    // The text printed by --version.
    static QString versionText();
};

} // namespace milfolio
