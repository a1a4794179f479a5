#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

namespace milfolio {

// Looking at and opening local files by their paths' system bytes (see PathFromSystem), so
// that a picture whose name is not UTF-8 is read like any other. Every picture file the
// program reads, and every folder it lists for pictures, goes through these.

// What a path names now, links followed.
struct LocalFileStatus {
    enum class Kind {
        Missing, // nothing of that name (or a link to nothing)
        File,    // a regular file
        Folder,
        Other,   // a device, FIFO or socket
        Refused, // the system would not say (no right to look into a folder on the way)
    };
    Kind kind = Kind::Missing;
    qint64 size = 0;    // bytes, of a regular file
    QDateTime modified; // the time of its last change, local time
};

// What `path` names now, links followed.
LocalFileStatus StatLocalFile(const QString &path);

// Whether `path` names anything (a file or folder of any kind; links followed).
bool LocalPathExists(const QString &path);

// Opens the regular file at `path` (links followed) read-only in `file`, without ever
// opening a folder, device, FIFO or socket; a file over `limit` bytes is not opened. False
// when it is not opened; `status` (when given) then tells what is there.
bool OpenLocalFile(const QString &path, QFile &file, QIODevice::OpenMode mode, qint64 limit,
                   LocalFileStatus *status = nullptr);

// The parts of the folder `folder` (not ".", ".." or, unless `hidden`, names starting with
// "."), each as a full path; `folders` gets those that are folders themselves, not reached
// through a link, and `files` the rest. Nothing when it cannot be listed.
void ListLocalFolder(const QString &folder, bool hidden, QStringList &files, QStringList &folders);

} // namespace milfolio
