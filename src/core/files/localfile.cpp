#include "files/localfile.h"

#include "files/systempath.h"

#include <QStringList>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace milfolio {

namespace {

LocalFileStatus StatusOf(const struct stat &st)
{
    LocalFileStatus status;
    if (S_ISREG(st.st_mode))
        status.kind = LocalFileStatus::Kind::File;
    else if (S_ISDIR(st.st_mode))
        status.kind = LocalFileStatus::Kind::Folder;
    else
        status.kind = LocalFileStatus::Kind::Other;
    status.size = static_cast<qint64>(st.st_size);
    status.modified = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(st.st_mtim.tv_sec) * 1000
                                                     + st.st_mtim.tv_nsec / 1000000);
    return status;
}

} // namespace

LocalFileStatus StatLocalFile(const QString &path)
{
    struct stat st {};
    if (path.isEmpty())
        return {};
    if (::stat(SystemPath(path).constData(), &st) != 0) {
        LocalFileStatus status;
        if (errno != ENOENT && errno != ENOTDIR)
            status.kind = LocalFileStatus::Kind::Refused;
        return status;
    }
    return StatusOf(st);
}

bool LocalPathExists(const QString &path)
{
    const LocalFileStatus::Kind kind = StatLocalFile(path).kind;
    return kind != LocalFileStatus::Kind::Missing && kind != LocalFileStatus::Kind::Refused;
}

bool OpenLocalFile(const QString &path, QFile &file, QIODevice::OpenMode mode, qint64 limit, LocalFileStatus *status)
{
    // Looked at before it is opened: opening a device may already do something, and opening a
    // FIFO waits for a writer.
    LocalFileStatus seen = StatLocalFile(path);
    if (status)
        *status = seen;
    if (seen.kind != LocalFileStatus::Kind::File || seen.size > limit)
        return false;
    const int fd = ::open(SystemPath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (status)
            status->kind = errno == ENOENT ? LocalFileStatus::Kind::Missing : LocalFileStatus::Kind::Refused;
        return false;
    }
    // What counts is what was opened: the name may have been given to something else since.
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        if (status)
            status->kind = LocalFileStatus::Kind::Refused;
        return false;
    }
    seen = StatusOf(st);
    if (status)
        *status = seen;
    if (seen.kind != LocalFileStatus::Kind::File || seen.size > limit || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

void ListLocalFolder(const QString &folder, bool hidden, QStringList &files, QStringList &folders)
{
    const QByteArray bytes = SystemPath(folder);
    DIR *dir = ::opendir(bytes.constData());
    if (!dir)
        return;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.isEmpty() || name == "." || name == ".." || (!hidden && name.startsWith('.')))
            continue;
        // A folder reached through a link is not gone into (it may lead back up); a link to a
        // file counts as the file.
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            isFolder = ::fstatat(::dirfd(dir), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        (isFolder ? folders : files) << prefix + PathFromSystem(name);
    }
    ::closedir(dir);
}

} // namespace milfolio
