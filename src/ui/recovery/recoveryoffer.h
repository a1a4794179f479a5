#pragma once

#include <QString>

namespace milfolio {

class Dialogs;
class LayoutCommands;
class RecoveryKeeper;

// At start-up: for each recovery file in `folder` left by a program that is gone, asks whether
// to recover it. Yes opens it as a page with unsaved changes from its layout file and hands it
// to this page's `keeper` (the left file goes once the keeper's own file holds the page); No
// deletes it. Files that cannot be read are kept aside under another name, and one message
// names where they were put.
void OfferLeftRecoveries(const QString &folder, Dialogs &dialogs, LayoutCommands &layouts, RecoveryKeeper &keeper);

} // namespace milfolio
