#pragma once

#include <QString>

namespace milfolio {

class Dialogs;
class LayoutCommands;
class RecoveryKeeper;

// At start-up: for each recovery file in `folder` left by a program that is gone, asks what to
// do with it, naming the layout it came from and when it was written. 復元する opens it as a page
// with unsaved changes from its layout file and hands it to this page's `keeper` (the left file
// goes once the keeper's own file holds the page); 破棄する deletes it; あとで, Escape or closing
// the box keeps it for the next start. Files that cannot be read are kept aside under another name, and one message
// names where they were put.
void OfferLeftRecoveries(const QString &folder, Dialogs &dialogs, LayoutCommands &layouts, RecoveryKeeper &keeper);

} // namespace milfolio
