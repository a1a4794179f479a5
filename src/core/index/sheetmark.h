#pragma once

#include <QString>

class QImage;

namespace milfolio {

class IniFile;

// The mark the index command leaves in every file it writes (a sheet's PDF or PNG, a sheet's
// layout file), so that a later run replaces only files it wrote itself: sheets are named
// after the output (NAME-01.png, ...), and a user's own photos or documents of such a name
// must never be taken for an earlier run's sheets. Only the index writes the mark; an export
// or a layout saved in the window carries none.
class SheetMark {
public:
    // The PDF's creator: the program's caption followed by " --index".
    static QString pdfCreator();
    // Gives a PNG sheet its text chunk (Software: "milfolio --index").
    static void markPng(QImage &sheet);
    // Gives a sheet's layout file its key (section レイアウト, indexsheet=1).
    static void markLayout(IniFile &layout);

    // Whether the regular file at `path` carries the mark of the kind its extension names
    // (.pdf, .png, .ini, any letter case): the PDF's creator, read from its first 64 kB (where
    // the document information is written), the PNG's text chunks before its pixels, the
    // layout's key. Anything else, anything that is no regular file and anything that cannot
    // be read is not marked. Reads no more than the headers (a layout up to its size limit).
    static bool isMarked(const QString &path);
};

} // namespace milfolio
