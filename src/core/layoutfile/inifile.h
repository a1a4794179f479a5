#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace milfolio {

// An INI file held in memory, read and changed the way the Windows profile functions do it:
// section and key names match without regard to ASCII letter case, values come back trimmed of
// blanks and of one pair of enclosing quotation marks and cut at 2047 bytes, a written key
// replaces its value in place or is added at the end of its section, a new section is added at
// the end of the file, and every other line stays as it was. The whole file is parsed once and
// serialised once, so that a save can replace the file in one step.
class IniFile {
public:
    // The longest value a read returns, in bytes of the file's encoding.
    static constexpr int kMaxValueBytes = 2047;

    IniFile() = default;

    // Parses file bytes: UTF-8 after a byte-order mark, otherwise CP932. Lines may end with
    // CR LF or LF.
    static IniFile fromBytes(const QByteArray &bytes);
    // The file's bytes: every line followed by CR LF; CP932 when all text fits it, otherwise
    // UTF-8 behind a byte-order mark, so that no character is ever lost.
    QByteArray toBytes() const;
    // Whether the file was read as UTF-8 (it had a byte-order mark).
    bool readAsUtf8() const { return m_utf8; }

    // Whether the file has a section of that name (even an empty one).
    bool hasSection(const QString &section) const;
    // The value of `key` in `section`, or `def` when the section or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // The value read as an integer (decimal, or hexadecimal after "$" or "0x"), or `def`
    // when the key is missing or holds no 32-bit integer.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Sets `key` in `section` to `value`, written as it is.
    void writeString(const QString &section, const QString &key, const QString &value);
    // Sets `key` in `section` so that readString gives `value` back as it is (up to the length
    // limit): a value with blanks at an end or enclosed in quotation marks gets one more pair.
    void writeText(const QString &section, const QString &key, const QString &value);
    // Sets `key` in `section` to the decimal text of `value`.
    void writeInteger(const QString &section, const QString &key, int value);

    // The file's lines as they will be written.
    const QStringList &lines() const { return m_lines; }

    // Text taken as an integer the way the profile layer's readers take it; nullopt when it is
    // none.
    static std::optional<int> parseInteger(const QString &text);

private:
    struct Range {
        qsizetype header = -1; // line of "[section]"
        qsizetype end = 0;     // one past the section's last line
    };
    // Where every section (its first occurrence) and every key (its first occurrence in that
    // section) is, by ASCII-folded name: built once on the first look-up, so that reading a
    // layout costs one pass over the file however big or strange the file is.
    struct Index {
        QHash<QString, Range> sections;
        QHash<std::pair<QString, QString>, qsizetype> keys;
    };
    const Index &index() const;
    // Keeps the index right after a line was inserted at `at`.
    void shiftIndex(qsizetype at);

    QStringList m_lines;
    mutable std::optional<Index> m_index;
    bool m_utf8 = false;
};

} // namespace milfolio
