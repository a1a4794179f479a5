#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace milfolio {

// The language the windows and dialogs speak. Japanese is the program's own; English is the
// translation every other reader gets.
enum class InterfaceLanguage { Japanese, English };

// The locale whose formats (dates, numbers) the interface shows in `language`: Japan's for
// Japanese, the United States' for English.
QLocale InterfaceLocale(InterfaceLanguage language);

// Japanese when the messages locale (the first set of LC_ALL, LC_MESSAGES, LANG) is unset, "C"
// or "POSIX" (with or without a codeset), or when the first of `uiLanguages` (or without any,
// the messages locale) is Japanese; English otherwise.
InterfaceLanguage ChooseInterfaceLanguage(const QString &messagesLocale, const QStringList &uiLanguages);

// The choice for this process: its environment and the system locale's UI languages (which
// follow LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
InterfaceLanguage InterfaceLanguageFromEnvironment();

} // namespace milfolio
