#include "undo/unsavedchanges.h"

#include "interaction/dialogs.h"
#include "undo/pagehistory.h"

#include <QCoreApplication>

namespace milfolio {

bool SettleUnsavedChanges(const PageHistory &history, Dialogs &dialogs, const std::function<bool()> &save,
                          bool recoveredWork)
{
    if (history.isClean())
        return true;
    // Recovered work exists nowhere else once its page is left: No must say what it costs.
    const QString question =
        recoveredWork ? QCoreApplication::translate("milfolio::UnsavedChanges",
                                                    "復元した変更はまだ保存されていません。保存しますか？\n"
                                                    "「いいえ」を選ぶと、復元した変更は破棄されます。")
                      : QCoreApplication::translate("milfolio::UnsavedChanges", "レイアウトが変更されています。保存しますか？");
    switch (dialogs.confirmYesNoCancel(question)) {
    case Dialogs::Choice::Yes: return save();
    case Dialogs::Choice::No: return true;
    case Dialogs::Choice::Cancel: return false;
    }
    return false;
}

} // namespace milfolio
