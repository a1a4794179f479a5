#include "recovery/recoveryoffer.h"

#include "interaction/dialogs.h"
#include "layoutfile/layoutcommands.h"
#include "recovery/recoveryfile.h"
#include "recovery/recoverykeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace milfolio {

namespace {

// The question about one left file: which layout the work belongs to and when it was last
// written, so that a user with several windows' remains knows which is which.
QString OfferText(const RecoveryInfo &info)
{
    const QString layout =
        info.origin.isEmpty() ? QCoreApplication::translate("milfolio::RecoveryOffer", "（保存されたことのないページ）") : QDir::toNativeSeparators(info.origin);
    return QCoreApplication::translate("milfolio::RecoveryOffer", "前回保存されなかった変更があります。\n"
              "レイアウト：%1\n"
              "最後の変更：%2\n"
              "「あとで」を選ぶと、次に起動したときにもう一度たずねます。")
        .arg(layout, info.written.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
}

} // namespace

void OfferLeftRecoveries(const QString &folder, Dialogs &dialogs, LayoutCommands &layouts, RecoveryKeeper &keeper)
{
    std::vector<LeftRecovery> left = ClaimLeftRecoveries(folder);
    std::vector<std::pair<LeftRecovery *, RecoveryInfo>> readable;
    QStringList setAside;
    for (LeftRecovery &file : left) {
        RecoveryInfo info = ReadRecoveryInfo(file.path);
        if (info.readable) {
            readable.emplace_back(&file, std::move(info));
            continue;
        }
        // Never in the way of the start, never lost either; the user learns where it went.
        const QString aside = SetRecoveryAside(file.path);
        setAside << (aside.isEmpty() ? file.path : aside);
        qWarning("milfolio: unreadable recovery file kept as %s", qPrintable(setAside.last()));
    }
    if (!setAside.isEmpty()) {
        dialogs.error(QCoreApplication::translate("milfolio::RecoveryOffer", "前回保存されなかった変更のファイルを読み込めませんでした。"
                         "次の名前で残してあります：\n%1")
                          .arg(setAside.join(QLatin1Char('\n'))));
    }
    for (const auto &[file, info] : readable) {
        switch (dialogs.confirmChoice(OfferText(info), QCoreApplication::translate("milfolio::RecoveryOffer", "復元する"), QCoreApplication::translate("milfolio::RecoveryOffer", "破棄する"), QCoreApplication::translate("milfolio::RecoveryOffer", "あとで"))) {
        case Dialogs::Choice::No:
            // Only the explicit answer throws the work away.
            QFile::remove(file->path);
            break;
        case Dialogs::Choice::Cancel:
            // Later, Escape or the box closed: the file waits for the next start, where its
            // claim, released when this start's claims go, lets it be offered again.
            break;
        case Dialogs::Choice::Yes:
            // Once open, the page's own recovery file carries the work, and this one is done
            // with. Until that file is written, or when the page could not be opened (the user
            // kept the page open instead), it stays and waits for the next start.
            if (layouts.openRecovered(file->path, info.origin) && keeper.flush())
                QFile::remove(file->path);
            break;
        }
    }
}

} // namespace milfolio
