#include "index/sheetmark.h"

#include "layoutfile/inifile.h"
#include "layoutfile/layoutkeys.h"
#include "layoutfile/regularfile.h"
#include "pictures/pathnames.h"
#include "program/product.h"

#include <QImage>
#include <QImageReader>

namespace milfolio {

namespace {

const QString kPngKey = QStringLiteral("Software");
const QString kPngValue = QStringLiteral("milfolio --index");
const QString kPdfCreatorEnd = QStringLiteral(" --index");
// The PDF writer puts the document information first, a few hundred bytes in.
constexpr qint64 kPdfHead = 64 * 1024;

// The text of the PDF literal string that starts at `at` (just after its "("): escapes taken
// as the characters they stand for, balanced parentheses kept; a UTF-16 string (after its
// byte-order mark) decoded, any other taken as Latin-1.
QString PdfLiteral(const QByteArray &bytes, qsizetype at)
{
    QByteArray raw;
    int depth = 0;
    for (qsizetype i = at; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\\' && i + 1 < bytes.size()) {
            const char e = bytes.at(++i);
            switch (e) {
            case 'n': raw += '\n'; break;
            case 'r': raw += '\r'; break;
            case 't': raw += '\t'; break;
            case 'b': raw += '\b'; break;
            case 'f': raw += '\f'; break;
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    for (int k = 0; k < 2 && i + 1 < bytes.size() && bytes.at(i + 1) >= '0' && bytes.at(i + 1) <= '7'; ++k)
                        value = value * 8 + (bytes.at(++i) - '0');
                    raw += static_cast<char>(value);
                } else {
                    raw += e;
                }
            }
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')' && depth-- == 0)
            break;
        raw += c;
    }
    if (raw.startsWith("\xFE\xFF")) {
        QString text;
        for (qsizetype i = 2; i + 1 < raw.size(); i += 2)
            text += QChar(static_cast<char16_t>((static_cast<uchar>(raw.at(i)) << 8) | static_cast<uchar>(raw.at(i + 1))));
        return text;
    }
    return QString::fromLatin1(raw);
}

bool PdfIsMarked(const QString &path)
{
    QByteArray head;
    if (ReadRegularFileStart(path, kPdfHead, head) != FileReadStatus::Read || !head.startsWith("%PDF-"))
        return false;
    const qsizetype key = head.indexOf("/Creator");
    if (key < 0)
        return false;
    qsizetype at = key + 8;
    while (at < head.size() && (head.at(at) == ' ' || head.at(at) == '\n' || head.at(at) == '\r' || head.at(at) == '\t'))
        ++at;
    return at < head.size() && head.at(at) == '(' && PdfLiteral(head, at + 1).endsWith(kPdfCreatorEnd);
}

bool PngIsMarked(const QString &path)
{
    // Looked at first: the image reader would open a FIFO or a device as well.
    QByteArray signature;
    if (ReadRegularFileStart(path, 8, signature) != FileReadStatus::Read || !signature.startsWith("\x89PNG\r\n\x1A\n"))
        return false;
    QImageReader reader(path, "png");
    // Reads the chunks before the pixels, not the pixels.
    return reader.text(kPngKey) == kPngValue;
}

bool LayoutIsMarked(const QString &path)
{
    QByteArray bytes;
    if (ReadRegularFile(path, kLayoutFileLimit, bytes) != FileReadStatus::Read)
        return false;
    return IniFile::fromBytes(bytes).readInteger(layoutkeys::kLayout, layoutkeys::kIndexSheet, 0) == 1;
}

} // namespace

QString SheetMark::pdfCreator()
{
    return MainCaption() + kPdfCreatorEnd;
}

void SheetMark::markPng(QImage &sheet)
{
    sheet.setText(kPngKey, kPngValue);
}

void SheetMark::markLayout(IniFile &layout)
{
    layout.writeInteger(layoutkeys::kLayout, layoutkeys::kIndexSheet, 1);
}

bool SheetMark::isMarked(const QString &path)
{
    const QString extension = ExtensionOf(path).toLower();
    if (extension == QLatin1String("pdf"))
        return PdfIsMarked(path);
    if (extension == QLatin1String("png"))
        return PngIsMarked(path);
    if (extension == QLatin1String("ini"))
        return LayoutIsMarked(path);
    return false;
}

} // namespace milfolio
