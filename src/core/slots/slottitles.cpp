#include "slots/slottitles.h"

#include <QFontMetrics>

#include "pictures/pathnames.h"

namespace milfolio {

QString TitleWithoutExtension(const QString &title, const QString &fileName)
{
    // Only titles that are still the plain file name are touched: an edited title is the
    // user's own text, and a stripped one no longer matches, so a second pass changes nothing.
    if (fileName.isEmpty() || title != FileNamePart(fileName))
        return title;
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? title : title.left(dot);
}

QString FittedTitle(const QFont &font, const QString &title, int width)
{
    const QFontMetrics fm(font);
    if (fm.horizontalAdvance(title) <= width)
        return title;
    return fm.elidedText(title, Qt::ElideRight, qMax(0, width));
}

} // namespace milfolio
