#include "slots/slottitles.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include "pictures/pathnames.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace milfolio {

namespace {

const QChar kEllipsis(0x2026);

// Where the parts of a file name meet: a line may break after them, and a middle cut keeps
// the last part.
bool IsNameSeparator(QChar c)
{
    return c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') || c.isSpace();
}

// The places (1 to size - 1) where a line of `text` may end, ascending, in two kinds.
struct BreakPlaces {
    std::vector<qsizetype> spaces; // after spaces: between words, between a template's parts
    // Also inside words: file names after "_" and "-" and before "."; text of other scripts
    // than Latin where Unicode's line breaking allows it (between ideographs). Latin text does
    // not break inside a word there ("1/250", "2026/11/28" stay whole).
    std::vector<qsizetype> inside;
};

BreakPlaces BreakPositions(const QString &text)
{
    BreakPlaces out;
    for (qsizetype p = 1; p < text.size(); ++p) {
        if (text.at(p - 1).isSpace() && !text.at(p).isSpace())
            out.spaces.push_back(p);
    }
    out.inside = out.spaces;
    QTextBoundaryFinder line(QTextBoundaryFinder::Line, text);
    for (qsizetype p = line.toNextBoundary(); p > 0 && p < text.size(); p = line.toNextBoundary()) {
        if (text.at(p - 1).unicode() >= 0x80 || text.at(p).unicode() >= 0x80)
            out.inside.push_back(p);
    }
    for (qsizetype p = 1; p < text.size(); ++p) {
        const QChar before = text.at(p - 1);
        if (before == QLatin1Char('_') || before == QLatin1Char('-') || text.at(p) == QLatin1Char('.'))
            out.inside.push_back(p);
    }
    std::sort(out.inside.begin(), out.inside.end());
    out.inside.erase(std::unique(out.inside.begin(), out.inside.end()), out.inside.end());
    return out;
}

// The positions (1 to size - 1) between two characters as a reader sees them, for breaking
// inside a word that no other place fits.
std::vector<qsizetype> CharacterPositions(const QString &text)
{
    std::vector<qsizetype> out;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype p = characters.toNextBoundary(); p > 0 && p < text.size(); p = characters.toNextBoundary())
        out.push_back(p);
    return out;
}

// `text` from `from` to `to` without the spaces it ends in.
QString LineText(const QString &text, qsizetype from, qsizetype to)
{
    while (to > from && text.at(to - 1).isSpace())
        --to;
    return text.mid(from, to - from);
}

// The last of `positions` after `start` whose line from `start` is no wider than `width`
// (lines only grow with their end); -1 when none is.
qsizetype LongestLine(const QFontMetrics &fm, const QString &text, qsizetype start,
                      const std::vector<qsizetype> &positions, int width)
{
    qsizetype end = -1;
    for (const qsizetype p : positions) {
        if (p <= start)
            continue;
        const QString line = LineText(text, start, p);
        if (line.isEmpty())
            continue;
        if (fm.horizontalAdvance(line) > width)
            break;
        end = p;
    }
    return end;
}

// `text` in lines no wider than `width`, each as long as it can be, at most `maxLines` of
// them; with `cutLast` the last line takes whatever is left, cut at its end with "…".
// Nothing when the lines do not hold the text (without `cutLast`).
std::optional<QStringList> Lines(const QFontMetrics &fm, const QString &text, int width, int maxLines, bool cutLast)
{
    const BreakPlaces breaks = BreakPositions(text);
    std::vector<qsizetype> characters;
    QStringList lines;
    qsizetype start = 0;
    for (;;) {
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        if (start >= text.size())
            return lines;
        const QString rest = LineText(text, start, text.size());
        if (fm.horizontalAdvance(rest) <= width) {
            lines << rest;
            return lines;
        }
        if (lines.size() + 1 >= maxLines) {
            if (!cutLast)
                return std::nullopt;
            lines << fm.elidedText(rest, Qt::ElideRight, qMax(0, width));
            return lines;
        }
        // Between words where that fills half the line at least, else inside a word too.
        qsizetype end = LongestLine(fm, text, start, breaks.spaces, width);
        if (end < 0 || fm.horizontalAdvance(LineText(text, start, end)) < width / 2)
            end = qMax(end, LongestLine(fm, text, start, breaks.inside, width));
        if (end < 0) {
            // A word wider than the line: it breaks wherever it reaches the edge.
            if (characters.empty())
                characters = CharacterPositions(text);
            end = LongestLine(fm, text, start, characters, width);
        }
        if (end < 0) {
            if (!cutLast)
                return std::nullopt;
            lines << fm.elidedText(rest, Qt::ElideRight, qMax(0, width));
            return lines;
        }
        lines << LineText(text, start, end);
        start = end;
    }
}

// How many characters at the end of the file name `name` a middle cut keeps: the extension
// with the last part of the name before it (from its last "_", "-", "." or space on, such as
// "_0423.jpg"), or with the digits the name ends in when it has no parts; never the whole.
qsizetype KeptEnd(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype stemEnd = dot > 0 ? dot : name.size();
    qsizetype from = stemEnd;
    for (qsizetype i = stemEnd - 1; i > 0; --i) {
        if (IsNameSeparator(name.at(i))) {
            from = i;
            break;
        }
    }
    if (from == stemEnd) {
        while (from > 0 && name.at(from - 1).isDigit())
            --from;
    }
    return qMin(name.size() - from, name.size() - 1);
}

// `name` with `kept` of its characters kept: up to `keptEnd` of them at its end, the rest at
// its start, "…" between (a character made of two code units is kept or cut whole).
QString MiddleCut(const QString &name, qsizetype kept, qsizetype keptEnd)
{
    qsizetype tail = qMin(keptEnd, kept - 1);
    qsizetype head = kept - tail;
    if (head > 0 && name.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && name.at(name.size() - tail).isLowSurrogate())
        --tail;
    return name.left(head) + kEllipsis + name.right(tail);
}

// Where the name of `fileName`, or failing that its stem, stands in `title`: its start and
// length, a length of 0 when neither is there.
std::pair<qsizetype, qsizetype> NameInTitle(const QString &title, const QString &fileName)
{
    const QString name = FileNamePart(fileName);
    if (name.isEmpty())
        return {0, 0};
    for (const QString &part : {name, TitleWithoutExtension(name, name)}) {
        const qsizetype at = part.isEmpty() ? -1 : title.indexOf(part);
        if (at >= 0)
            return {at, part.size()};
    }
    return {0, 0};
}

} // namespace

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

QStringList TitleLines(const QFont &font, const QString &title, const QString &fileName, int width, int maxLines)
{
    if (title.isEmpty())
        return {};
    maxLines = qMax(1, maxLines);
    const QFontMetrics fm(font);
    if (std::optional<QStringList> whole = Lines(fm, title, width, maxLines, false))
        return *whole;
    // The part that tells photos apart is a file name's end (its number) and the extension:
    // the name gives up its middle, as little as the lines allow, never that end nor its
    // first character.
    // Plain variables, not a structured binding: the lambda below captures them, which
    // clang (the fuzzing build) does not allow for bindings before C++20's later rules.
    const std::pair<qsizetype, qsizetype> found = NameInTitle(title, fileName);
    const qsizetype at = found.first;
    const qsizetype length = found.second;
    if (length < 3)
        return Lines(fm, title, width, maxLines, true).value_or(QStringList());
    const QString name = title.mid(at, length);
    const qsizetype keptEnd = KeptEnd(name);
    const auto cut = [&](qsizetype kept) { return kept >= length ? name : MiddleCut(name, kept, keptEnd); };
    // Keeping fewer characters never takes more lines: the most that fit, by halving.
    std::optional<QStringList> best;
    qsizetype low = keptEnd + 1, high = length - 1;
    while (low <= high) {
        const qsizetype kept = (low + high) / 2;
        if (std::optional<QStringList> lines = Lines(fm, title.left(at) + cut(kept) + title.mid(at + length), width,
                                                     maxLines, false)) {
            best = std::move(lines);
            low = kept + 1;
        } else {
            high = kept - 1;
        }
    }
    if (best)
        return *best;
    // Not even that holds it: the rest of the text is cut at its end, the text after the name
    // first (the last line's end), then the text before it, as little as the lines allow.
    const QString shortName = cut(qMin(length, keptEnd + 1));
    const auto keepsName = [&](const std::optional<QStringList> &lines) {
        return lines && lines->join(QString()).contains(shortName);
    };
    const QString after = title.mid(at + length);
    std::optional<QStringList> lines = Lines(fm, title.left(at) + shortName + after, width, maxLines, true);
    if (keepsName(lines))
        return *lines;
    QString before = title.left(at);
    qsizetype gap = before.size();
    while (gap > 0 && before.at(gap - 1).isSpace())
        --gap;
    const QString separator = before.mid(gap);
    before.truncate(gap);
    std::optional<QStringList> shortened;
    low = 0;
    high = before.size() - 1;
    while (low <= high) {
        const qsizetype kept = (low + high) / 2;
        const QString text = (kept > 0 ? before.left(kept) + kEllipsis + separator : QString()) + shortName + after;
        std::optional<QStringList> tried = Lines(fm, text, width, maxLines, true);
        if (keepsName(tried)) {
            shortened = std::move(tried);
            low = kept + 1;
        } else {
            high = kept - 1;
        }
    }
    return shortened ? *shortened : lines.value_or(QStringList());
}

QStringList SlotTitleLines(const QFont &font, const QString &title, const QString &fileName, int frameWidth,
                           QSize room)
{
    if (title.isEmpty())
        return {};
    if (room.isEmpty())
        return {FittedTitle(font, title, frameWidth)};
    const QFontMetrics fm(font);
    const int lines = qBound(1, room.height() / qMax(1, fm.ascent() + fm.descent()), kMaxTitleLines);
    return TitleLines(font, title, fileName, room.width(), lines);
}

} // namespace milfolio
