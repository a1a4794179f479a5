#include "layoutfile/linebreaks.h"

namespace milfolio {

QString EncodeLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("\r\n"), LineBreakMarker);
    out.replace(QLatin1Char('\r'), LineBreakMarker);
    out.replace(QLatin1Char('\n'), LineBreakMarker);
    return out;
}

QString DecodeLineBreaks(const QString &text)
{
    QString out = text;
    out.replace(LineBreakMarker, QLatin1String("\r\n"));
    return out;
}

} // namespace milfolio
