#pragma once

#include <functional>

#include "layoutfile/inifile.h"
#include "layoutfile/picturepaths.h"

#include <QString>
#include <QStringList>

namespace milfolio {

class PageModel;

// The pictures of a layout with contents that did not come onto the page, each list in slot order.
struct PicturesNotLoaded {
    QStringList names;      // the file names of all of them
    QStringList missing;    // the file names of those found neither where stored nor rebased
    QStringList unreadable; // for each one that is there but could not be read, the message
                            // opening that file directly gives (it names the file and says why)
    bool empty() const { return names.isEmpty(); }
};

// Applies a layout file to the page, fitted to the page at its current size: first the page
// part (font, line spacing, view options, frames and, with contents, the pictures and titles),
// then the comments. Missing keys take their defaults; values that cannot be meant (a page
// width of 0 or below, a colour that is no colour, geometry far beyond any page) are taken
// as missing or clamped.
class LayoutReader {
public:
    explicit LayoutReader(IniFile ini) : m_ini(std::move(ini)) {}
    // Reads the file at `path`; a file that does not exist or cannot be read reads as empty,
    // and so does anything that is no regular file or is over kLayoutFileLimit (never read).
    static LayoutReader fromFile(const QString &path);

    // Whether the file holds at least one of the sections a layout file has; a picture, a text
    // or an empty file holds none.
    bool isLayout() const;
    // The layout's own path at the time it was saved; empty for a bare layout.
    QString storedLayoutPath() const;
    // The page width in page pixels the layout was saved at (630 when missing or unusable).
    int storedPageWidth() const;
    // The files a layout with contents opened from `currentLayoutPath` reads its pictures
    // from, in slot order: each stored picture where it is, or rebased (see
    // ResolvePicturePath); none for a bare layout. Nothing is decoded.
    QStringList picturePaths(const QString &currentLayoutPath, const PathExists &exists) const;

    // Sets the page font, line spacing, view options and the 24 frames (rescaled to the
    // page's width); with `withContents` also loads the pictures, found at their stored paths
    // or rebased from `currentLayoutPath`, and sets their titles. Returns the pictures that
    // could not be found or not be read; `progress` is told before each picture (n from 1 of
    // total). No redraw.
    PicturesNotLoaded applyPage(PageModel &model, bool withContents, const QString &currentLayoutPath,
                          const PathExists &exists,
                          const std::function<void(int n, int total)> &progress = {}) const;
    // Sets the comment entries up to the first one without text (rescaled to the page's
    // width); without contents a used entry keeps its text and an unused one gets its
    // placeholder. No redraw.
    void applyComments(PageModel &model, bool withContents) const;

private:
    int geometry(const QString &section, const QString &key) const;
    bool rescale(const PageModel &model, float &ratio) const;

    IniFile m_ini;
};

} // namespace milfolio
