#pragma once

#include <QString>

namespace milfolio {

// The title of a slot holding `fileName` after stripping the extension: `title` without the
// text from its last "." on when it still equals the file's name part, else `title` unchanged.
QString TitleWithoutExtension(const QString &title, const QString &fileName);

} // namespace milfolio
