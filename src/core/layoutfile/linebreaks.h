#pragma once

#include <QString>

namespace milfolio {

// The text that stands for a line break inside a comment text in a layout file.
inline const QString LineBreakMarker = QStringLiteral("-mfcrlf-");

// A comment text on one line: every CR LF becomes the marker. A lone CR or LF becomes the
// marker too, since written as it is it would break the file's line apart.
QString EncodeLineBreaks(const QString &text);

// A comment text read from a layout file: every marker becomes CR LF.
QString DecodeLineBreaks(const QString &text);

} // namespace milfolio
