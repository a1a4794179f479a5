#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace milfolio {

// File names as the system's bytes, held in a QString without loss. Linux names are bytes;
// most are UTF-8, but names unpacked from Windows archives are often CP932 and a stray byte
// (\xff) may stand anywhere. Such a byte, one that is no part of a valid UTF-8 character, is
// carried as the lone surrogate U+DC80 + (byte - 0x80) (the "surrogateescape" convention, as
// the layout codec carries stray CP932 bytes): it goes through every string operation of a
// path (splitting at "/", extensions, sorting), and back to the same byte when the file is
// opened. A name in valid UTF-8 comes out exactly as QFile::decodeName gives it.

// The path text of the file name or path `bytes` (the system's own), every byte that is no
// part of a valid UTF-8 character carried as a lone surrogate.
QString PathFromSystem(const QByteArray &bytes);

// The system's bytes of `path`: the inverse of PathFromSystem (its carried bytes as they
// were, the rest in UTF-8).
QByteArray SystemPath(const QString &path);

// Whether `path` carries bytes that are not UTF-8 (Qt's own file classes cannot name it).
bool HasSystemBytes(const QString &path);

// The text of `bytes` read as CP932 when all of them are CP932 characters that encode back
// to exactly these bytes; false (and `text` untouched) otherwise.
bool DecodeCp932Exactly(const QByteArray &bytes, QString &text);

// The CP932 bytes of `text` when it has such a form; false otherwise.
bool EncodeCp932(const QString &text, QByteArray &bytes);

// `path` as text to show a person: as it is when it is UTF-8; otherwise each "/"-separated
// part that carries bytes read as CP932 when it is wholly CP932 ("写真.jpg" for the bytes
// \x8e\xca\x90^.jpg), else with each carried byte as \xNN ("a\xff.jpg"). Never holds a
// lone surrogate.
QString ShownPath(const QString &path);

// Each of `paths` as ShownPath shows it.
QStringList ShownPaths(const QStringList &paths);

} // namespace milfolio
