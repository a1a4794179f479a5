#include "recovery/recoveryoffer.h"

#include "interaction/dialogs.h"
#include "layoutfile/layoutcommands.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverykeeper.h"

#include <QCoreApplication>
#include <QFile>

namespace milfolio {

void OfferLeftRecoveries(const QString &folder, Dialogs &dialogs, LayoutCommands &layouts, RecoveryKeeper &keeper)
{
    std::vector<LeftRecovery> left = ClaimLeftRecoveries(folder);
    std::vector<std::pair<LeftRecovery *, QString>> readable; // with the layout file each came from
    QStringList setAside;
    for (LeftRecovery &file : left) {
        const RecoveryInfo info = ReadRecoveryInfo(file.path);
        if (info.readable) {
            readable.emplace_back(&file, info.origin);
            continue;
        }
        // Never in the way of the start, never lost either; the user learns where it went.
        const QString aside = SetRecoveryAside(file.path);
        setAside << (aside.isEmpty() ? file.path : aside);
        qWarning("milfolio: unreadable recovery file kept as %s", qPrintable(setAside.last()));
    }
    if (!setAside.isEmpty()) {
        dialogs.error(QCoreApplication::translate("milfolio::RecoveryOffer",
                                                  "前回保存されなかった変更のファイルを読み込めませんでした。"
                                                  "次の名前で残してあります：\n%1")
                          .arg(setAside.join(QLatin1Char('\n'))));
    }
    for (const auto &[file, origin] : readable) {
        if (!dialogs.confirmYesNo(QCoreApplication::translate("milfolio::RecoveryOffer", "前回保存されなかった変更があります。復元しますか？"))) {
            QFile::remove(file->path);
            continue;
        }
        // Once open, the page's own recovery file carries the work, and this one is done with.
        // Until that file is written, or when the page could not be opened (the user kept the
        // page open instead), it stays and waits for the next start.
        if (layouts.openRecovered(file->path, origin) && keeper.flush())
            QFile::remove(file->path);
    }
}

} // namespace milfolio
