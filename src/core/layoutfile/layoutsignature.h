#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace milfolio {

// What tells a layout file from a picture when a file comes from outside the program (dropped
// on the window): the same two marks the desktop's file type for layouts uses, its name and
// its first line.
class LayoutSignature {
public:
    // The bytes a layout file written by the program starts with, without the line break:
    // the section line "[レイアウト]" in CP932, and the same line in UTF-8 after its byte order
    // mark, which a layout holding text outside CP932 is written in.
    static QList<QByteArray> firstLines();
    // Whether the file at `path` is taken for a layout file: its name ends in ".ini" in any
    // letter case, or its contents start with one of firstLines(). A file that cannot be read
    // is judged by its name alone; a folder is none.
    static bool isLayoutFile(const QString &path);
};

} // namespace milfolio
