#include "recovery/recoveryoffer.h"

#include "interaction/dialogs.h"
#include "layoutfile/layoutcommands.h"
#include "recovery/recoveryfile.h"

#include <QCoreApplication>
#include <QFile>

namespace milfolio {

void OfferLeftRecoveries(const QString &folder, Dialogs &dialogs, LayoutCommands &layouts)
{
    for (LeftRecovery &left : ClaimLeftRecoveries(folder)) {
        const RecoveryInfo info = ReadRecoveryInfo(left.path);
        if (!info.readable) {
            // Never in the way of the start, never lost either.
            const QString aside = SetRecoveryAside(left.path);
            qWarning("milfolio: unreadable recovery file kept as %s", qPrintable(aside.isEmpty() ? left.path : aside));
            continue;
        }
        if (!dialogs.confirmYesNo(QCoreApplication::translate("milfolio::RecoveryOffer", "前回保存されなかった変更があります。復元しますか？"))) {
            QFile::remove(left.path);
            continue;
        }
        // Once open, the page's own recovery file carries the work; this one is done with. If
        // it could not be opened (the user kept the page open instead), it waits for the next start.
        if (layouts.openRecovered(left.path, info.origin))
            QFile::remove(left.path);
    }
}

} // namespace milfolio
