#pragma once

#include <QString>

namespace milfolio {

class Dialogs;
class LayoutCommands;

// At start-up: for each recovery file in `folder` left by a program that is gone, asks whether
// to recover it. Yes opens it as a page with unsaved changes from its layout file, No deletes
// it; a file that cannot be read is kept aside under another name, unasked.
void OfferLeftRecoveries(const QString &folder, Dialogs &dialogs, LayoutCommands &layouts);

} // namespace milfolio
