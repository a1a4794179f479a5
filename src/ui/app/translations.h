#pragma once

class QCoreApplication;

namespace milfolio {

// Loads Qt's Japanese translations (standard buttons such as "キャンセル") whatever the
// system locale, and registers the Japanese font twins. Returns whether the translations loaded.
bool InstallJapanese(QCoreApplication &app);

} // namespace milfolio
