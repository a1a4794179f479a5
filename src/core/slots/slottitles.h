#pragma once

#include "slots/slot.h"

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

namespace milfolio {

// The most lines a title under its frame takes (index sheets; a page laid out by hand has one).
constexpr int kMaxTitleLines = 2;

// The title of a slot holding `fileName` after stripping the extension: `title` without the
// text from its last "." on when it still equals the file's name part, else `title` unchanged.
QString TitleWithoutExtension(const QString &title, const QString &fileName);

// `title` as drawn under a frame `width` pixels wide in `font` (pixels of the device it is
// drawn on): whole when it fits, otherwise cut at its end with "…" to fit, so that it never
// runs under the neighbouring frames.
QString FittedTitle(const QFont &font, const QString &title, int width);

// `title` in at most `maxLines` lines, each no wider than `width` pixels in `font` (pixels of
// the device it is drawn on): one line when it fits; else broken between words where that
// fills half a line, else also inside a word (a file name after "_" or "-" or before ".",
// other scripts than Latin where Unicode allows), at any character only when nothing else fits;
// when that needs more lines, the name of `fileName` (or its stem) within the title is cut
// in its middle with "…", keeping its first characters and its end (the last part of the
// name, such as its number, and the extension), as little as the lines allow; only when
// even the shortest such cut does not fit is the rest of the text cut at its end with "…",
// the text after the name first, then the text before it, the name kept as far as it can be.
// Empty for an empty title.
QStringList TitleLines(const QFont &font, const QString &title, const QString &fileName, int width, int maxLines);

// The lines of `title` (of a slot holding `fileName`) under a frame `frameWidth` pixels wide
// in `font` (pixels of the device it is drawn on), with the title room `room` there (see
// SlotFrame; pixels): TitleLines across the room's width, as many lines as its height holds
// at the font's line height (at least one, at most kMaxTitleLines); with an empty room (a
// page laid out by hand) FittedTitle's one line, the frame's width. Empty when `title` is.
QStringList SlotTitleLines(const QFont &font, const QString &title, const QString &fileName, int frameWidth,
                           QSize room);

} // namespace milfolio
