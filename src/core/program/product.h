#pragma once

#include <QCoreApplication>
#include <QString>

namespace milfolio {

inline const QString ProductNameText = QStringLiteral("ミルフォリオ");
inline const QString VersionText = QStringLiteral("Ver.2.13");

// The product name in the interface language (the command line keeps ProductNameText).
inline QString ProductName()
{
    return QCoreApplication::translate("milfolio::Product", "ミルフォリオ");
}

// The main window's caption: product name, one blank, version.
inline QString MainCaption()
{
    return ProductName() + QLatin1Char(' ') + VersionText;
}

} // namespace milfolio
