#include "recovery/recoveryfile.h"

#include "layoutfile/inifile.h"
#include "layoutfile/layoutkeys.h"
#include "layoutfile/layoutwriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace milfolio {

namespace {

const QString kSection = QStringLiteral("milfolio-recovery");
const QString kOrigin = QStringLiteral("origin");
// Written last, so that a file cut short is known by its absence.
const QString kComplete = QStringLiteral("complete");

QString LockPath(const QString &path)
{
    return path + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> TryLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(LockPath(path));
    // Only a lock whose program is gone is stale, however old it is: a program may run for weeks.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

QString RecoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is invalid and is ignored, as other desktop programs do.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/milfolio");
}

RecoveryFile::RecoveryFile(const QString &folder)
{
    QDir().mkpath(folder);
    for (int attempt = 0; attempt < 100 && !m_lock; ++attempt) {
        m_path = QStringLiteral("%1/recovery-%2-%3%4.ini")
                     .arg(folder)
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch())
                     .arg(attempt ? QStringLiteral("-%1").arg(attempt) : QString());
        if (!QFileInfo::exists(m_path))
            m_lock = TryLock(m_path);
    }
}

RecoveryFile::~RecoveryFile() = default;

bool RecoveryFile::write(const PageModel &model, const QString &origin)
{
    if (!held())
        return false;
    IniFile ini;
    LayoutWriter::write(ini, model, true, m_path);
    ini.writeText(kSection, kOrigin, origin);
    ini.writeInteger(kSection, kComplete, 1);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = ini.toBytes();
    return file.write(bytes) == bytes.size() && file.commit();
}

void RecoveryFile::remove()
{
    QFile::remove(m_path);
}

std::vector<LeftRecovery> ClaimLeftRecoveries(const QString &folder)
{
    const QDir dir(folder);
    std::vector<LeftRecovery> left;
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("recovery-*.ini")}, QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &info : files) {
        const QString path = info.absoluteFilePath();
        if (auto claim = TryLock(path))
            left.push_back(LeftRecovery{path, std::move(claim)});
    }
    // Locks of programs that ended before they had anything to recover.
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("recovery-*.ini.lock")}, QDir::Files)) {
        const QString path = info.absoluteFilePath().chopped(5);
        if (QFileInfo::exists(path))
            continue;
        if (auto stale = TryLock(path))
            stale->unlock();
    }
    return left;
}

RecoveryInfo ReadRecoveryInfo(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const IniFile ini = IniFile::fromBytes(file.readAll());
    RecoveryInfo info;
    info.readable = ini.readInteger(kSection, kComplete, 0) == 1
                    && !ini.readString(layoutkeys::kLayout, layoutkeys::kFile, QString()).isEmpty();
    if (info.readable) {
        info.origin = ini.readString(kSection, kOrigin, QString());
        info.written = QFileInfo(file).lastModified();
    }
    return info;
}

QString SetRecoveryAside(const QString &path)
{
    const QString aside =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QFile::rename(path, aside) ? aside : QString();
}

} // namespace milfolio
