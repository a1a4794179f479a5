/*
 * Sets the interface language by installing Qt translators and changing the default locale.
 * InstallInterfaceLanguage picks the translation and Install loads it; an empty list means that
 * nothing was installed, which InstallJapanese turns into false. A second call adds to the earlier
 * translators unless the caller deletes those first.
 */
#include "app/translations.h"

#include "geometry/pagefont.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace milfolio {

namespace {

QTranslator *Install(QCoreApplication &app, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(name, folder) && app.installTranslator(translator))
        return translator;
    // Reached when loading or installing failed. As a child of app the unused translator would
    // otherwise stay until the application is destroyed.
    delete translator;
    return nullptr;
}

} // namespace

bool InstallJapanese(QCoreApplication &app)
{
    return !InstallInterfaceLanguage(app, InterfaceLanguage::Japanese).isEmpty();
}

QList<QTranslator *> InstallInterfaceLanguage(QCoreApplication &app, InterfaceLanguage language)
{
    InstallFontSubstitutions();
    QList<QTranslator *> installed;
    if (language == InterfaceLanguage::Japanese) {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        if (QTranslator *qt = Install(app, QStringLiteral("qtbase_ja"),
                                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            installed.append(qt);
    } else {
        // The program's texts are written in Japanese; English is a translation built into
        // the program. Qt's own texts are English already.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        if (QTranslator *own = Install(app, QStringLiteral("milfolio_en"), QStringLiteral(":/milfolio/i18n")))
            installed.append(own);
    }
    return installed;
}

} // namespace milfolio
