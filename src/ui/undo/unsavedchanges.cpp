#include "undo/unsavedchanges.h"

#include "interaction/dialogs.h"
#include "undo/pagehistory.h"

#include <QCoreApplication>

namespace milfolio {

bool SettleUnsavedChanges(const PageHistory &history, Dialogs &dialogs, const std::function<bool()> &save)
{
    if (history.isClean())
        return true;
    switch (dialogs.confirmYesNoCancel(
        QCoreApplication::translate("milfolio::UnsavedChanges", "レイアウトが変更されています。保存しますか？"))) {
    case Dialogs::Choice::Yes: return save();
    case Dialogs::Choice::No: return true;
    case Dialogs::Choice::Cancel: return false;
    }
    return false;
}

} // namespace milfolio
