#pragma once

#include <QByteArray>
#include <QString>

namespace milfolio {

// Conversion between text and the Japanese Windows code page (code page 932) in which layout
// files are stored. 0x5C stays the backslash and 0x7E the tilde, as Windows paths need.
// Bytes that are no CP932 character survive a decode/encode round trip unchanged: they are
// carried as the lone surrogates U+DC80..U+DCFF.
class Cp932Codec {
public:
    // The text of CP932 bytes; never fails.
    static QString decode(const QByteArray &bytes);
    // The CP932 bytes of `text` into `out`; false when some character has no CP932 form.
    static bool encode(const QString &text, QByteArray &out);
    // Whether `text` can be stored in CP932 without loss.
    static bool canEncode(const QString &text);
    // How many CP932 bytes the character starting at text[i] takes (1 or 2), and in `units`
    // how many UTF-16 units it spans.
    static int byteWidth(const QString &text, qsizetype i, int &units);
};

} // namespace milfolio
