#pragma once

#include <QByteArray>
#include <QString>

namespace milfolio {

// The file-name part of a local path: the text after its last "/" ("\" and ":" are
// ordinary characters in Linux names).
QString FileNamePart(const QString &path);

// The extension of a name as written, without its period: the text after the last "." of
// the file-name part; empty when there is none.
QString ExtensionOf(const QString &path);

// Whether byte string a sorts before b as unsigned bytes of the paths' UTF-8 form
// (a prefix sorts first), the order in which dropped files fill the slots.
bool PathBytesLess(const QString &a, const QString &b);

// Whether the file name (or path) `raw`, as the system's bytes, comes back byte for byte
// through QFile's names: Qt names files in UTF-8 and passes over those it cannot name (CP932
// names from Windows archives, stray \xff bytes), which cannot be opened through a QString.
bool NameDecodes(const QByteArray &raw);

// `raw` (a file name or path as the system's bytes) as text to show: printable ASCII as it
// is, every other byte (and the backslash) as \xNN ("\x8e\xca\x90^.jpg" for CP932 写真.jpg).
QString EscapedName(const QByteArray &raw);

// A command-line argument as the program takes it: decoded as file names are, or escaped as
// EscapedName does when that would not give the same bytes back (such a file cannot be
// named; the escaped text says in a message which one it was).
QString ArgumentText(const QByteArray &raw);

} // namespace milfolio
