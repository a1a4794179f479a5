#pragma once

#include <QString>

class QWidget;

namespace milfolio {

// The width in pixels a window needs for the window manager to show `title` whole: the title in
// the title bar's font, with room on both sides for the bar's buttons and icon (many window
// managers centre the title, so the widest side counts twice).
int TitleBarWidth(const QString &title);

// Makes `window` at least as wide as its current title needs, within its screen's width; a
// translated title is often longer than the dialog's contents.
void FitWidthToTitle(QWidget &window);

} // namespace milfolio
