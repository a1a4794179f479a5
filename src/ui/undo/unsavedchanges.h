#pragma once

#include <functional>

namespace milfolio {

class Dialogs;
class PageHistory;

// Before the page is left (the window closed, another layout opened): when it has unsaved
// changes, asks whether to save them. Yes runs `save` (the save command as the menu runs it)
// and lets the caller go on only if it saved; No goes on; Cancel stays. Without unsaved
// changes nothing is asked. With `recoveredWork` (the page holds work recovered after a crash
// that was never saved) the question says that No throws that work away. Returns whether the
// caller may go on.
bool SettleUnsavedChanges(const PageHistory &history, Dialogs &dialogs, const std::function<bool()> &save,
                          bool recoveredWork = false);

} // namespace milfolio
