#pragma once

#include <QIcon>
#include <QPixmap>

namespace milfolio {

// The program's icon: a contact sheet of six small photographs.
QIcon ProgramIcon();
// The icon's picture in its 32 x 32 form, as the About box shows it.
QPixmap ProgramIconPixmap();

} // namespace milfolio
