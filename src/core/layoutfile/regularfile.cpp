#include "layoutfile/regularfile.h"

#include "files/systempath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace milfolio {

namespace {

FileReadStatus StatusOf(const struct stat &st, qint64 limit)
{
    if (!S_ISREG(st.st_mode))
        return FileReadStatus::NotRegular;
    return st.st_size > limit ? FileReadStatus::TooLarge : FileReadStatus::Read;
}

FileReadStatus Refused(int error, QString *why)
{
    if (why)
        *why = QString::fromLocal8Bit(std::strerror(error));
    return FileReadStatus::Unreadable;
}

// Reads at most `limit` bytes of the regular file at `path`, and one more to tell whether it
// holds more than that; `whole` says whether more than `limit` bytes make it TooLarge.
FileReadStatus Read(const QString &path, qint64 limit, bool whole, QByteArray &bytes, QString *why)
{
    bytes.clear();
    const QByteArray name = SystemPath(path);
    struct stat st {};
    // Looked at before it is opened: opening a device may already do something (a tape
    // rewinds), and opening a FIFO waits for a writer.
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : Refused(errno, why);
    const FileReadStatus kind = StatusOf(st, whole ? limit : st.st_size);
    if (kind != FileReadStatus::Read)
        return kind;
    // Without waiting, in case the name was given to a FIFO in the meantime; the file
    // opened is looked at once more, as what counts is what is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? FileReadStatus::Missing : Refused(errno, why);
    FileReadStatus status = FileReadStatus::Read;
    if (::fstat(fd, &st) != 0) {
        status = Refused(errno, why);
    } else if ((status = StatusOf(st, whole ? limit : st.st_size)) == FileReadStatus::Read) {
        // One byte more than allowed tells a file that grew past the limit since. The size
        // told is where reading starts, not where it stops: the file may have grown.
        const qint64 wanted = whole ? limit + 1 : limit;
        bytes.resize(static_cast<qsizetype>(qMin<qint64>(wanted, st.st_size + 1)));
        qint64 done = 0;
        while (done < wanted) {
            if (done == bytes.size())
                bytes.resize(static_cast<qsizetype>(qMin<qint64>(wanted, done + 64 * 1024)));
            const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                status = Refused(errno, why);
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        bytes.truncate(static_cast<qsizetype>(done));
        if (status == FileReadStatus::Read && whole && done > limit)
            status = FileReadStatus::TooLarge;
        if (status != FileReadStatus::Read)
            bytes.clear();
    }
    ::close(fd);
    return status;
}

} // namespace

FileReadStatus RegularFileStatus(const QString &path, qint64 limit)
{
    struct stat st {};
    if (::stat(SystemPath(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
    return StatusOf(st, limit);
}

FileReadStatus ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes, QString *why)
{
    return Read(path, limit, true, bytes, why);
}

FileReadStatus ReadRegularFileStart(const QString &path, qint64 count, QByteArray &bytes)
{
    return Read(path, count, false, bytes, nullptr);
}

} // namespace milfolio
