#include "layoutfile/layoutcommands.h"

#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "layoutfile/layoutreader.h"
#include "layoutfile/layoutwriter.h"
#include "layoutfile/regularfile.h"
#include "page/pagemodel.h"
#include "pictures/loadprogress.h"
#include "pictures/pathnames.h"
#include "settings/usersettings.h"
#include "undo/pagehistory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace milfolio {

namespace {

const char *const kLayoutFilters = QT_TRANSLATE_NOOP("milfolio::LayoutCommands", "設定ファイル(*.ini)");

void ShowLayoutName(LayoutWindow &window, const QString &path)
{
    window.statusLine()->setText(QCoreApplication::translate("milfolio::LayoutCommands", "レイアウトファイル：") + FileNamePart(path));
}

} // namespace

LayoutCommands::LayoutCommands(LayoutWindow &window, Dialogs &dialogs, UserSettings &settings, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_dialogs(dialogs)
    , m_settings(settings)
{
}

QString LayoutCommands::openProposal() const
{
    return m_openProposal.isEmpty() ? m_settings.dialogFolder(UserSettings::Folder::LayoutOpen) : m_openProposal;
}

QString LayoutCommands::saveProposal() const
{
    return m_saveProposal.isEmpty() ? m_settings.dialogFolder(UserSettings::Folder::LayoutSave) : m_saveProposal;
}

void LayoutCommands::addRecent(const QString &path)
{
    // A typed name of nothing opens as an empty layout but is no file to come back to.
    if (!QFileInfo(path).isFile())
        return;
    m_settings.addRecentLayout(path);
    emit recentLayoutsChanged();
}

bool LayoutCommands::saveLayoutFile()
{
    PageModel &model = m_window.model();
    bool withContents = LayoutWriter::HasContents(model);
    if (withContents
        && !m_dialogs.confirmYesNo(tr("レイアウトファイルに画像ファイル名やコメントも保存しますか？")))
        withContents = false;

    QString path;
    for (;;) {
        path = m_dialogs.saveLayoutFile(saveProposal(), tr(kLayoutFilters));
        if (path.isEmpty())
            return false;
        m_settings.setFolderOfFile(UserSettings::Folder::LayoutSave, path);
        if (!FileNamePart(path).contains(QLatin1Char('.')))
            path += QStringLiteral(".ini");
        m_saveProposal = path;
        if (!QFileInfo::exists(path))
            break;
        if (m_dialogs.confirmOkCancel(tr("%1 は既に存在します。上書きしますか？").arg(path)))
            break;
    }

    ScreenCursor::set(Qt::WaitCursor);
    const QString failure = LayoutWriter::save(path, model, withContents);
    ScreenCursor::clear();
    if (!failure.isEmpty()) {
        // Nothing was written: the status line and the open dialog keep what they had.
        m_dialogs.error(failure);
        return false;
    }
    m_openProposal = path;
    m_layoutPath = path;
    ShowLayoutName(m_window, path);
    addRecent(path);
    const bool complete = withContents || !LayoutWriter::HasContents(model);
    if (complete)
        m_recoveredWork = false;
    emit layoutSaved(path, complete);
    return true;
}

void LayoutCommands::openLayoutFile()
{
    const QString path = m_dialogs.openLayoutFile(openProposal(), tr(kLayoutFilters));
    if (path.isEmpty())
        return;
    m_settings.setFolderOfFile(UserSettings::Folder::LayoutOpen, path);
    openLayout(path, Contents::Ask);
}

void LayoutCommands::openRecentLayout(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        m_settings.removeRecentLayout(path);
        emit recentLayoutsChanged();
        m_dialogs.confirmOk(tr("ファイル %1 が見つかりません。").arg(path));
        return;
    }
    openLayout(path, Contents::Ask);
}

void LayoutCommands::openDroppedLayout(const QString &path)
{
    // Moved pictures are found relative to the layout's folder, which a relative name lacks.
    openLayout(QFileInfo(path).absoluteFilePath(), Contents::Ask);
}

void LayoutCommands::openLayoutWithContents(const QString &path)
{
    // The dialog accepts a typed name of nothing and reads it as an empty layout; a name given
    // on the command line that is no file is far more likely a typing mistake. Something
    // there that is no regular file (a device, a FIFO) is refused as the open command refuses it.
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        m_dialogs.confirmOk(tr("ファイル %1 が見つかりません。").arg(path));
        return;
    }
    // Moved pictures are found relative to the layout's folder, which a relative name lacks.
    openLayout(info.absoluteFilePath(), Contents::Yes);
}

bool LayoutCommands::openRecovered(const QString &recoveryPath, const QString &origin)
{
    if (!openLayout(recoveryPath, Contents::Yes, true))
        return false;
    m_recoveredWork = true;
    m_layoutPath = origin;
    m_openProposal = origin;
    m_saveProposal = m_openProposal;
    if (origin.isEmpty())
        m_window.statusLine()->clear();
    else
        ShowLayoutName(m_window, origin);
    return true;
}

bool LayoutCommands::openLayout(const QString &path, Contents contents, bool recovered)
{
    // Only a regular file is read (a name of nothing still opens as an empty layout): a
    // device would be read until memory runs out, a FIFO would wait forever. Refused before
    // anything on the page changes.
    switch (RegularFileStatus(path, kLayoutFileLimit)) {
    case FileReadStatus::NotRegular:
        m_dialogs.error(tr("%1 は通常のファイルではないため、レイアウトファイルとして開けません。").arg(path));
        return false;
    case FileReadStatus::TooLarge:
        m_dialogs.error(tr("%1 は大きすぎるため、レイアウトファイルとして開けません（%2 MB まで）。")
                            .arg(path)
                            .arg(kLayoutFileLimit / (1024 * 1024)));
        return false;
    case FileReadStatus::Read:
    case FileReadStatus::Missing:
    case FileReadStatus::Unreadable:
        break;
    }
    // Every way of opening a layout passes here, so none replaces unsaved work unasked.
    if (!m_window.maybeSave())
        return false;
    m_recoveredWork = false;
    m_openProposal = path;
    m_saveProposal = path;
    m_layoutPath = path;
    ShowLayoutName(m_window, path);

    PageModel &model = m_window.model();
    const LayoutReader reader = LayoutReader::fromFile(path);
    bool withContents = false;
    if (!reader.storedLayoutPath().isEmpty()
        && (contents == Contents::Yes
            || m_dialogs.confirmYesNo(tr("レイアウトファイルの画像ファイルやコメントも開きますか？")))) {
        withContents = true;
        // The page is cleared as "全て(&A)" of the Edit menu clears it.
        model.eraseAllPictures();
        model.eraseAllComments();
        m_window.redrawPage();
    }

    ScreenCursor::set(Qt::WaitCursor);
    LoadProgress progress(m_window.statusLine());
    const PicturesNotLoaded notLoaded = reader.applyPage(model, withContents, path, m_exists,
                                                         [&progress](int n, int total) { progress.step(n, total); });
    progress.finish(); // the status line names the layout again under the message box
    if (!notLoaded.missing.isEmpty()) {
        m_dialogs.confirmOk(tr("ファイル %1 が見つかりません。")
                            .arg(notLoaded.missing.join(QStringLiteral(" , "))));
    }
    // A picture that is there but cannot be read is no missing file: the user is told why, in
    // the words opening it directly uses, all of them in one box.
    if (!notLoaded.unreadable.isEmpty())
        m_dialogs.error(notLoaded.unreadable.join(QStringLiteral("\n\n")));
    reader.applyComments(model, withContents);
    ScreenCursor::clear();
    m_window.redrawPage();
    // A recovery file is no layout of the user's to come back to.
    if (!recovered)
        addRecent(path);
    if (recovered) {
        // Work recovered after a crash is in no layout file: no step leads back to the page
        // it replaced (the start page, or one the user saved or chose to discard), and no
        // undo makes it count as saved.
        m_window.history().startUnsaved();
        return true;
    }
    // One step back to the page as it was; the opened layout is the saved state.
    m_window.history().commit(StepKind::OpenLayout);
    m_window.history().setClean();
    return true;
}

} // namespace milfolio
