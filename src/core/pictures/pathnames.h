#pragma once

#include <QByteArray>
#include <QString>

namespace milfolio {

// The file-name part of a local path as text to show (a title, a message): the text after its
// last "/" ("\" and ":" are ordinary characters in Linux names), a name that is not UTF-8 as
// ShownPath shows it.
QString FileNamePart(const QString &path);

// The extension of a name as written, without its period: the text after the last "." of
// the file-name part; empty when there is none.
QString ExtensionOf(const QString &path);

// Whether byte string a sorts before b as unsigned bytes of the paths' system form (UTF-8,
// see SystemPath; a prefix sorts first), the order in which dropped files fill the slots.
bool PathBytesLess(const QString &a, const QString &b);

} // namespace milfolio
