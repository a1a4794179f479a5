#include "layoutfile/fileidentity.h"

#include "files/systempath.h"

#include <sys/stat.h>

namespace milfolio {

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat st {};
    if (::stat(SystemPath(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino));
}

} // namespace milfolio
