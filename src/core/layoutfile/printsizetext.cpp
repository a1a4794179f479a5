#include "layoutfile/printsizetext.h"

#include <QStringList>

namespace milfolio {

QString PrintSizeToText(double widthMm, double heightMm)
{
    // Enough digits for any size typed or computed in hundredths, none for whole millimetres.
    return QString::number(widthMm, 'g', 8) + QLatin1Char('x') + QString::number(heightMm, 'g', 8);
}

std::optional<QSizeF> PrintSizeFromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    double sides[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        bool ok = false;
        sides[k] = parts.at(k).trimmed().toDouble(&ok);
        // NaN fails both comparisons, so it is refused with the rest.
        if (!ok || !(sides[k] >= kMinPrintSideTextMm && sides[k] <= kMaxPrintSideTextMm))
            return std::nullopt;
    }
    return QSizeF(sides[0], sides[1]);
}

} // namespace milfolio
