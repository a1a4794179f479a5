#pragma once

#include <QString>

namespace milfolio {

inline const QString ProductNameText = QStringLiteral("ミルフォリオ");
inline const QString VersionText = QStringLiteral("Ver.2.13");

// The main window's caption: product name, one blank, version.
inline QString MainCaption()
{
    return ProductNameText + QLatin1Char(' ') + VersionText;
}

} // namespace milfolio
