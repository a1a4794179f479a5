#include "layoutfile/inifile.h"

#include "layoutfile/cp932codec.h"

#include <cstdint>

namespace milfolio {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool IsBlank(QChar c)
{
    // Only the single-byte blanks: the full-width space is part of names like "ＭＳ Ｐゴシック".
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v')
        || c == QLatin1Char('\f') || c == QLatin1Char('\r');
}

QStringView TrimBlanks(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s.at(b)))
        ++b;
    while (e > b && IsBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

char16_t FoldAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// The name with ASCII letters in lower case: names match without regard to ASCII case only.
QString Folded(QStringView name)
{
    QString out(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = QChar(FoldAscii(name.at(i).unicode()));
    return out;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<QStringView> SectionName(QStringView line)
{
    const QStringView t = TrimBlanks(line);
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return TrimBlanks(t.mid(1, close < 0 ? t.size() - 1 : close - 1));
}

// Cuts `value` to at most `maxBytes` bytes of the file's encoding, never inside a character.
QString CutToBytes(const QString &value, int maxBytes, bool utf8)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        int units = 1;
        int width = 0;
        if (utf8) {
            const bool pair = value.at(i).isHighSurrogate() && i + 1 < value.size()
                && value.at(i + 1).isLowSurrogate();
            units = pair ? 2 : 1;
            width = static_cast<int>(value.mid(i, units).toUtf8().size());
        } else {
            width = Cp932Codec::byteWidth(value, i, units);
        }
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += units;
    }
    return value.left(i);
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    QString text;
    if (bytes.startsWith(kUtf8Bom)) {
        ini.m_utf8 = true;
        text = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    } else {
        text = Cp932Codec::decode(bytes);
    }
    if (text.isEmpty())
        return ini;
    ini.m_lines = text.split(QLatin1Char('\n'));
    // The last line break ends the last line; it does not start another one.
    if (text.endsWith(QLatin1Char('\n')))
        ini.m_lines.removeLast();
    for (QString &line : ini.m_lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return ini;
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const QString &line : m_lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    QByteArray out;
    if (Cp932Codec::encode(text, out))
        return out;
    return kUtf8Bom + text.toUtf8();
}

const IniFile::Index &IniFile::index() const
{
    if (m_index)
        return *m_index;
    Index ix;
    QString current;       // folded name of the section being read
    bool tracking = false; // whether that is the first section of its name (the one that counts)
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines.at(i);
        if (const std::optional<QStringView> name = SectionName(line)) {
            if (tracking)
                ix.sections[current].end = i;
            current = Folded(*name);
            tracking = !ix.sections.contains(current);
            if (tracking) {
                Range r;
                r.header = i;
                r.end = i + 1;
                ix.sections.insert(current, r);
            }
            continue;
        }
        if (!tracking)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        std::pair<QString, QString> key(current, Folded(TrimBlanks(QStringView(line).left(eq))));
        if (!ix.keys.contains(key))
            ix.keys.insert(std::move(key), i);
    }
    if (tracking)
        ix.sections[current].end = m_lines.size();
    m_index = std::move(ix);
    return *m_index;
}

void IniFile::shiftIndex(qsizetype at)
{
    if (!m_index)
        return;
    for (Range &r : m_index->sections) {
        if (r.header >= at)
            ++r.header;
        if (r.end >= at)
            ++r.end;
    }
    for (qsizetype &line : m_index->keys) {
        if (line >= at)
            ++line;
    }
}

bool IniFile::hasSection(const QString &section) const
{
    return index().sections.contains(Folded(section));
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Index &ix = index();
    const auto found = ix.keys.constFind(std::pair(Folded(section), Folded(key)));
    if (found == ix.keys.cend())
        return def;
    const QString &line = m_lines.at(*found);
    QStringView value = TrimBlanks(QStringView(line).mid(line.indexOf(QLatin1Char('=')) + 1));
    if (value.size() >= 2) {
        const QChar q = value.front();
        if ((q == QLatin1Char('"') || q == QLatin1Char('\'')) && value.back() == q)
            value = value.mid(1, value.size() - 2);
    }
    // No character takes less than one byte for two UTF-16 units, so this much always covers
    // the longest value; a huge line is never copied whole.
    return CutToBytes(value.left(2 * qsizetype(kMaxValueBytes) + 2).toString(), kMaxValueBytes, m_utf8);
}

std::optional<int> IniFile::parseInteger(const QString &text)
{
    QString t = text;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.size() > 2 && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X")))) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    unsigned long long value = 0;
    for (const QChar c : t) {
        const int digit = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - u'0'
            : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
            ? c.toLower().unicode() - u'a' + 10
            : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal fills all 32 bits: $FFFFFFFF is -1, $80000008 a system colour.
        const auto bits = static_cast<std::uint32_t>(value);
        const auto v = static_cast<std::int32_t>(bits);
        return negative ? static_cast<int>(-static_cast<std::int64_t>(v)) : v;
    }
    const long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(signedValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString text = readString(section, key, QString());
    return parseInteger(text).value_or(def);
}

void IniFile::writeText(const QString &section, const QString &key, const QString &value)
{
    // Reading drops blanks at either end and one pair of enclosing quotation marks (as the
    // Windows profile layer does); the extra pair is what reading then takes off.
    const bool blankEnd = !value.isEmpty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool enclosed = value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
                          && value.back() == value.front();
    writeString(section, key, blankEnd || enclosed ? QLatin1Char('"') + value + QLatin1Char('"') : value);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &rawValue)
{
    // A line break inside a value would cut the file's line apart; it becomes a blank.
    QString value = rawValue;
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const Index &ix = index();
    const QString foldedSection = Folded(section);
    const auto range = ix.sections.constFind(foldedSection);
    if (range == ix.sections.cend()) {
        Range r;
        r.header = m_lines.size();
        r.end = r.header + 2;
        m_lines << QLatin1Char('[') + section + QLatin1Char(']');
        m_lines << key + QLatin1Char('=') + value;
        m_index->sections.insert(foldedSection, r);
        m_index->keys.insert(std::pair(foldedSection, Folded(key)), r.header + 1);
        return;
    }
    const auto found = ix.keys.constFind(std::pair(foldedSection, Folded(key)));
    if (found != ix.keys.cend()) {
        // The key keeps the spelling it has in the file.
        const qsizetype at = *found;
        const QString &line = m_lines.at(at);
        m_lines[at] = TrimBlanks(QStringView(line).left(line.indexOf(QLatin1Char('=')))).toString()
            + QLatin1Char('=') + value;
        return;
    }
    // After the section's last non-blank line, so blank lines before the next section stay there.
    const Range r = *range;
    qsizetype insertAt = r.end;
    while (insertAt > r.header + 1 && TrimBlanks(m_lines.at(insertAt - 1)).isEmpty())
        --insertAt;
    m_lines.insert(insertAt, key + QLatin1Char('=') + value);
    shiftIndex(insertAt);
    m_index->keys.insert(std::pair(foldedSection, Folded(key)), insertAt);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

} // namespace milfolio
