#pragma once

#include <QFont>
#include <QString>

namespace milfolio {

// The title of a slot holding `fileName` after stripping the extension: `title` without the
// text from its last "." on when it still equals the file's name part, else `title` unchanged.
QString TitleWithoutExtension(const QString &title, const QString &fileName);

// `title` as drawn under a frame `width` pixels wide in `font` (pixels of the device it is
// drawn on): whole when it fits, otherwise cut at its end with "…" to fit, so that it never
// runs under the neighbouring frames.
QString FittedTitle(const QFont &font, const QString &title, int width);

} // namespace milfolio
