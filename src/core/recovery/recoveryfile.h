#pragma once

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace milfolio {

class PageModel;

// The folder for recovery files: $XDG_STATE_HOME/milfolio, by default ~/.local/state/milfolio.
QString RecoveryFolder();

// One running program's recovery file in a folder: a layout file with contents named after the
// program (recovery-<pid>-<time>.ini), held with a lock file beside it for as long as the
// program runs, so that no other program takes it for the remains of a crash.
class RecoveryFile {
public:
    // Takes a fresh name in `folder` (made when missing) and its lock; see held().
    explicit RecoveryFile(const QString &folder);
    // Releases the lock; the file itself stays unless remove() was called.
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile &) = delete;
    RecoveryFile &operator=(const RecoveryFile &) = delete;

    // Whether the lock is held (false when the folder cannot be written).
    bool held() const { return m_lock && m_lock->isLocked(); }
    QString path() const { return m_path; }

    // Writes the page with its contents and the layout file it came from (`origin`, may be
    // empty), replacing the file in one step. Returns whether it was written.
    bool write(const PageModel &model, const QString &origin);
    // Removes the file (the lock stays held).
    void remove();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

// A recovery file left behind by a program that is gone, claimed with its lock so that no other
// program starting at the same time offers it too. The claim ends when this is destroyed.
struct LeftRecovery {
    QString path;
    std::unique_ptr<QLockFile> claim;
};

// The recovery files in `folder` whose lock is stale or missing, oldest first, each claimed.
// Files of running programs are left alone; stale lock files without a recovery file are removed.
std::vector<LeftRecovery> ClaimLeftRecoveries(const QString &folder);

// What a recovery file holds besides the page; `readable` is false for a file that cannot be
// read or was not written to its end.
struct RecoveryInfo {
    bool readable = false;
    QString origin; // the layout file the page came from, empty for none
    QDateTime written; // when the work was last written to it (the file's modification time)
};
RecoveryInfo ReadRecoveryInfo(const QString &path);

// Keeps a recovery file that cannot be read aside under another name ("….ini.damaged-<time>"),
// where it is no longer offered; returns that name (empty when even that failed).
QString SetRecoveryAside(const QString &path);

} // namespace milfolio
