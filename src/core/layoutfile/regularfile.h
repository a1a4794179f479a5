#pragma once

#include <QByteArray>
#include <QString>

namespace milfolio {

// Reading a file that the program takes in whole (a layout file) or looks into (the start of
// a sheet it may replace) without ever reading a device, a pipe or a socket: a name of
// /dev/zero or of a FIFO, or a link to one, would otherwise be read until memory runs out or
// wait forever. Only regular files are opened, never anything else, and a whole file only up
// to a limit.

// What looking at a file came to.
enum class FileReadStatus {
    Read,       // a regular file, read
    Missing,    // nothing of that name (or a link to nothing)
    NotRegular, // a folder, device, FIFO or socket: not opened
    TooLarge,   // a regular file over the limit: not read
    Unreadable, // a regular file the system refused to read (no right to read, an I/O error)
};

// The largest layout file the program opens, in bytes. A layout the program writes is at most
// a few hundred kB (24 pictures and 24 comments of at most 2047 bytes each), but a save keeps
// every section and key of the file it replaces, so files that carry other programs' data as
// well are still layouts; the reader gets through 50 MB of such lines in one pass, so 64 MB
// stays clear of any real layout while bounding what a wrong file can cost (the bytes and
// their text, some hundreds of MB at the most).
inline constexpr qint64 kLayoutFileLimit = 64LL * 1024 * 1024;

// What reading the file at `path` (links followed) would come to, told from its kind and size
// alone, without opening it.
FileReadStatus RegularFileStatus(const QString &path, qint64 limit);

// Reads the whole regular file at `path` (links followed) into `bytes` when it holds at most
// `limit` bytes; `why` (when given) gets the system's reason when it is Unreadable.
FileReadStatus ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes, QString *why = nullptr);

// Reads the first `count` bytes (fewer when the file is shorter) of the regular file at `path`.
FileReadStatus ReadRegularFileStart(const QString &path, qint64 count, QByteArray &bytes);

} // namespace milfolio
