#pragma once

#include <QString>

#include <functional>

class QIODevice;
class QByteArray;

namespace milfolio {

class IniFile;
class PageModel;

// Writes the page into a layout file: the page width, font, line spacing, view options, the
// geometry of all 24 frames and 24 comment entries, and with contents the picture paths,
// titles and comment texts (without them the used comments get the placeholders "コメント1"...).
class LayoutWriter {
public:
    // Whether the page holds anything a layout with contents would carry: a picture in some
    // slot or a comment text.
    static bool HasContents(const PageModel &model);

    // The first picture path of `model` that a layout file cannot hold: one with a line break
    // (CR or LF), which would end its line, or one whose name is neither UTF-8 nor CP932 (its
    // bytes have no text to store); empty when there is none. A name in CP932 bytes is stored
    // as its CP932 text, so that a CP932 layout holds its very bytes.
    static QString UnstorablePictureName(const PageModel &model);

    // The same for one picture path.
    static bool StorablePictureName(const QString &path);

    // Writes every key of the layout into `ini`, leaving its other sections and keys alone.
    // `layoutPath` is stored as the layout's own path when `withContents` is set.
    static void write(IniFile &ini, const PageModel &model, bool withContents, const QString &layoutPath);

    // Writes the layout into the file at `path`: the old file (if any) is read, updated in
    // memory and replaced in one step, so a refused write leaves it exactly as it was. A save
    // that succeeds also removes what saves of the same file cut short by a crash left beside
    // it (its temporary files, named after it plus a dot and six random letters or digits).
    // Returns empty on success, else the message for the user ("<path> に書き込めません"). With
    // contents, a picture whose path a layout cannot hold refuses the save before anything
    // is written, with a message naming it.
    // `writeBytes` puts the bytes into the new file (default: one write); it returns the count
    // written, short or -1 when the write failed half-way (a full disk).
    using WriteBytes = std::function<qint64(QIODevice &file, const QByteArray &bytes)>;
    static QString save(const QString &path, const PageModel &model, bool withContents,
                        const WriteBytes &writeBytes = {});
};

} // namespace milfolio
