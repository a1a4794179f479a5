#include "program/interfacelanguage.h"

#include <QLocale>

namespace milfolio {

namespace {

// "C", "C.UTF-8", "POSIX" and the empty locale all mean: no language chosen.
bool IsNeutralLocale(const QString &name)
{
    const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    return base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX");
}

QString MessagesLocale()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

} // namespace

InterfaceLanguage ChooseInterfaceLanguage(const QString &messagesLocale, const QStringList &uiLanguages)
{
    if (IsNeutralLocale(messagesLocale))
        return InterfaceLanguage::Japanese;
    // Tags come as "ja", "ja-JP" or "ja_JP"; QLocale reads all of them.
    const QString first = uiLanguages.isEmpty() ? messagesLocale : uiLanguages.constFirst();
    if (IsNeutralLocale(first) || QLocale(first).language() == QLocale::Japanese)
        return InterfaceLanguage::Japanese;
    return InterfaceLanguage::English;
}

QLocale InterfaceLocale(InterfaceLanguage language)
{
    return language == InterfaceLanguage::Japanese ? QLocale(QLocale::Japanese, QLocale::Japan)
                                                   : QLocale(QLocale::English, QLocale::UnitedStates);
}

InterfaceLanguage InterfaceLanguageFromEnvironment()
{
    return ChooseInterfaceLanguage(MessagesLocale(), QLocale::system().uiLanguages());
}

} // namespace milfolio
