#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace milfolio {

// Which file a path leads to, whatever the name: the device and inode of the file it names
// with every symbolic link followed. Two names of one file (a link, a folder reached through
// a link, a bind mount, a hard link) have one identity, so an output is told from the inputs
// by what a write through its name would replace, not by how it is spelled.
class FileIdentity {
public:
    // The identity of what `path` names now, links followed; nullopt when there is nothing
    // (a name not yet written, or a link to nothing).
    static std::optional<FileIdentity> of(const QString &path);

    bool operator==(const FileIdentity &other) const = default;
    friend size_t qHash(const FileIdentity &id, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, id.m_device, id.m_inode);
    }

private:
    FileIdentity(quint64 device, quint64 inode) : m_device(device), m_inode(inode) {}

    quint64 m_device = 0;
    quint64 m_inode = 0;
};

} // namespace milfolio
