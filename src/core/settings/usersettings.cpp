#include "settings/usersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <limits>

namespace milfolio {

namespace {

// The file's groups and keys, here and nowhere else.
const QString kDialogs = QStringLiteral("dialogs");
const std::array<QString, 4> kFolderKeys = {QStringLiteral("pictureFolder"), QStringLiteral("layoutOpenFolder"),
                                            QStringLiteral("layoutSaveFolder"), QStringLiteral("indexSaveFolder")};
const QString kLastPrinter = QStringLiteral("lastPrinter");
const QString kRecentLayouts = QStringLiteral("recentLayouts");
const QString kPath = QStringLiteral("path");
const QString kPrinters = QStringLiteral("printCorrections");
const QString kPrinter = QStringLiteral("printer");
const std::array<QString, 4> kCorrectionKeys = {QStringLiteral("scaleAcross"), QStringLiteral("scaleDown"),
                                                QStringLiteral("offsetAcrossMm"), QStringLiteral("offsetDownMm")};
// A damaged file may claim any array size; no more entries than this are looked at.
constexpr int kMostEntriesRead = 64;

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// An absolute, clean form of `path`, or empty for an empty path.
QString Absolute(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A stored path as text, or empty when the value is anything else or not absolute: a damaged
// or hand-edited file must not turn into a folder relative to wherever the program started.
QString StoredPath(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return QString();
    const QString path = value.toString();
    if (!QDir::isAbsolutePath(path))
        return QString();
    return QDir::cleanPath(path);
}

// A stored number, or NaN when the value is not one.
double StoredNumber(const QVariant &value)
{
    bool ok = false;
    const double d = value.toString().toDouble(&ok);
    return ok && std::isfinite(d) ? d : std::numeric_limits<double>::quiet_NaN();
}

// Whether `c` could be a printer's correction at all: a damaged or hand-edited entry must not
// shrink or shift every print beyond what a measurement can give.
bool Plausible(const PrintCorrection &c)
{
    const auto scaleOk = [](double s) { return s >= 0.8 && s <= 1.25; };
    const auto offsetOk = [](double o) { return std::abs(o) <= 50; };
    return scaleOk(c.scaleX) && scaleOk(c.scaleY) && offsetOk(c.offsetXMm) && offsetOk(c.offsetYMm);
}

std::size_t Index(UserSettings::Folder which)
{
    return static_cast<std::size_t>(which);
}

} // namespace

UserSettings::UserSettings(const QString &filePath)
    : m_filePath(filePath)
{
    reload();
}

QString UserSettings::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/milfolio/milfolio.conf");
}

QString UserSettings::startFolder()
{
    return startFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath());
}

QString UserSettings::startFolder(const QString &pictures, const QString &home)
{
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return WithSlash(pictures);
    return WithSlash(home);
}

QString UserSettings::folder(Folder which) const
{
    return m_folders[Index(which)];
}

QString UserSettings::dialogFolder(Folder which) const
{
    const QString last = folder(which);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return WithSlash(last);
    return startFolder();
}

void UserSettings::setFolder(Folder which, const QString &folder)
{
    reload();
    m_folders[Index(which)] = Absolute(folder);
    store();
}

void UserSettings::setFolderOfFile(Folder which, const QString &filePath)
{
    setFolder(which, QFileInfo(Absolute(filePath)).path());
}

void UserSettings::addRecentLayout(const QString &path)
{
    const QString absolute = Absolute(path);
    if (absolute.isEmpty())
        return;
    reload();
    m_recent.removeAll(absolute);
    m_recent.prepend(absolute);
    while (m_recent.size() > kMaxRecentLayouts)
        m_recent.removeLast();
    store();
}

void UserSettings::removeRecentLayout(const QString &path)
{
    reload();
    m_recent.removeAll(Absolute(path));
    store();
}

void UserSettings::setLastPrinter(const QString &printer)
{
    if (printer.isEmpty())
        return;
    reload();
    m_lastPrinter = printer;
    store();
}

PrintCorrection UserSettings::printCorrection(const QString &printer) const
{
    for (const PrinterEntry &e : m_printers)
        if (e.printer == printer)
            return e.correction;
    return PrintCorrection();
}

void UserSettings::setPrintCorrection(const QString &printer, const PrintCorrection &correction)
{
    if (printer.isEmpty())
        return;
    reload();
    m_printers.removeIf([&](const PrinterEntry &e) { return e.printer == printer; });
    if (!correction.isIdentity())
        m_printers.append(PrinterEntry{printer, correction});
    store();
}

void UserSettings::reload()
{
    // Nothing to read, or a file this run could not write: what this run has is all there is.
    if (m_filePath.isEmpty() || m_detached)
        return;
    const QFileInfo info(m_filePath);
    if (!info.isFile() || !info.isReadable())
        return;
    // QSettings reads what it can of a damaged file and nothing of one it cannot open; the
    // values are checked one by one, so whatever is left unusable reads as not set.
    QSettings file(m_filePath, QSettings::IniFormat);
    file.beginGroup(kDialogs);
    for (std::size_t i = 0; i < kFolderKeys.size(); ++i)
        m_folders[i] = StoredPath(file.value(kFolderKeys[i]));
    // A printer's name as text; anything else reads as none, and a name no printer has any
    // more is passed over where the dialogs open.
    const QVariant printer = file.value(kLastPrinter);
    m_lastPrinter = printer.typeId() == QMetaType::QString ? printer.toString() : QString();
    file.endGroup();

    m_recent.clear();
    const int size = std::min(file.beginReadArray(kRecentLayouts), kMostEntriesRead);
    for (int i = 0; i < size && m_recent.size() < kMaxRecentLayouts; ++i) {
        file.setArrayIndex(i);
        const QString path = StoredPath(file.value(kPath));
        if (!path.isEmpty() && !m_recent.contains(path))
            m_recent << path;
    }
    file.endArray();

    // Every entry the file holds is read, however many printers were measured: the group is
    // written again whole, so an entry left unread would be lost. The entries are the ones
    // present, not the count the file claims, so a damaged count costs nothing.
    m_printers.clear();
    file.beginGroup(kPrinters);
    const int claimed = file.value(QStringLiteral("size")).toInt();
    QList<int> indexes;
    const QStringList children = file.childGroups();
    for (const QString &child : children) {
        bool ok = false;
        const int index = child.toInt(&ok);
        if (ok && index >= 1 && index <= claimed && child == QString::number(index))
            indexes << index;
    }
    std::sort(indexes.begin(), indexes.end());
    QSet<QString> named;
    for (const int index : std::as_const(indexes)) {
        file.beginGroup(QString::number(index));
        const QVariant name = file.value(kPrinter);
        PrintCorrection c;
        c.scaleX = StoredNumber(file.value(kCorrectionKeys[0]));
        c.scaleY = StoredNumber(file.value(kCorrectionKeys[1]));
        c.offsetXMm = StoredNumber(file.value(kCorrectionKeys[2]));
        c.offsetYMm = StoredNumber(file.value(kCorrectionKeys[3]));
        file.endGroup();
        if (name.typeId() != QMetaType::QString || name.toString().isEmpty())
            continue;
        // The first entry of a printer counts, as the lookup finds it.
        if (Plausible(c) && !named.contains(name.toString())) {
            named.insert(name.toString());
            m_printers.append(PrinterEntry{name.toString(), c});
        }
    }
    file.endGroup();
}

void UserSettings::store()
{
    if (m_filePath.isEmpty() || m_detached)
        return;
    // Failures (no right to write, no room, a folder in the way) leave the values to this
    // run: the file is then neither written nor read again, so that what it still holds does
    // not replace them.
    QSettings file(m_filePath, QSettings::IniFormat);
    file.beginGroup(kDialogs);
    for (std::size_t i = 0; i < kFolderKeys.size(); ++i) {
        if (m_folders[i].isEmpty())
            file.remove(kFolderKeys[i]);
        else
            file.setValue(kFolderKeys[i], m_folders[i]);
    }
    if (m_lastPrinter.isEmpty())
        file.remove(kLastPrinter);
    else
        file.setValue(kLastPrinter, m_lastPrinter);
    file.endGroup();

    file.remove(kRecentLayouts);
    file.beginWriteArray(kRecentLayouts, static_cast<int>(m_recent.size()));
    for (int i = 0; i < m_recent.size(); ++i) {
        file.setArrayIndex(i);
        file.setValue(kPath, m_recent.at(i));
    }
    file.endArray();

    file.remove(kPrinters);
    if (!m_printers.isEmpty())
        file.beginWriteArray(kPrinters, static_cast<int>(m_printers.size()));
    for (int i = 0; i < m_printers.size(); ++i) {
        const PrinterEntry &e = m_printers.at(i);
        file.setArrayIndex(i);
        file.setValue(kPrinter, e.printer);
        // As text with every digit a double holds, so that a value read back is the one kept.
        const double values[] = {e.correction.scaleX, e.correction.scaleY, e.correction.offsetXMm, e.correction.offsetYMm};
        for (std::size_t k = 0; k < kCorrectionKeys.size(); ++k)
            file.setValue(kCorrectionKeys[k], QString::number(values[k], 'g', 17));
    }
    if (!m_printers.isEmpty())
        file.endArray();
    file.sync();
    m_detached = file.status() != QSettings::NoError;
}

} // namespace milfolio
