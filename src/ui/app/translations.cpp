#include "app/translations.h"

#include "page/pagefont.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace milfolio {

bool InstallJapanese(QCoreApplication &app)
{
    InstallFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *translator = new QTranslator(&app);
    const bool ok = translator->load(QStringLiteral("qtbase_ja"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (ok)
        app.installTranslator(translator);
    else
        delete translator;
    return ok;
}

} // namespace milfolio
