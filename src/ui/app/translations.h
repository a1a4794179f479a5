#pragma once

#include "program/interfacelanguage.h"

#include <QList>

class QCoreApplication;
class QTranslator;

namespace milfolio {

// Loads Qt's Japanese translations (standard buttons such as "キャンセル") whatever the
// system locale, and registers the Japanese font twins. Returns whether the translations loaded.
bool InstallJapanese(QCoreApplication &app);

// Installs the interface in `language`: Japanese as above; English as the program's own
// English translation, with Qt's own texts in their untranslated English. Registers the font
// twins either way. Returns the translators installed; deleting them removes them again.
QList<QTranslator *> InstallInterfaceLanguage(QCoreApplication &app, InterfaceLanguage language);

} // namespace milfolio
