#include "paper/paper.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace milfolio {

namespace {

// A paper of `w` x `h` mm given by its sides, named by them.
Paper FreePaper(int w, int h)
{
    return Paper{QStringLiteral("%1 × %2 mm").arg(w).arg(h), QStringLiteral("%1x%2").arg(w).arg(h), double(w),
                 double(h), QPageSize::Custom};
}

} // namespace

QPageSize Paper::pageSize() const
{
    if (id != QPageSize::Custom)
        return QPageSize(id);
    // Exact millimetres, named by the paper so that a print dialog shows what was chosen.
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

QRectF Paper::onPageMm() const
{
    // Centred, as the page has always been placed on a sheet of another size: a layout moved
    // to another paper keeps its middle, and the same rule serves papers larger and smaller.
    return QRectF((kPageWidthMm - widthMm) / 2, (kPageHeightMm - heightMm) / 2, widthMm, heightMm);
}

QRectF Paper::pageAreaMm() const
{
    return onPageMm().intersected(QRectF(0, 0, kPageWidthMm, kPageHeightMm));
}

Paper A4Paper()
{
    return KnownPapers().front();
}

std::vector<Paper> KnownPapers()
{
    // The Japanese names are the ones printed on paper packs; the keywords are what a shell
    // user can type without an input method. Letter and Legal are defined in inches.
    return {
        {QStringLiteral("A4"), QStringLiteral("a4"), 210, 297, QPageSize::A4},
        {QStringLiteral("A5"), QStringLiteral("a5"), 148, 210, QPageSize::A5},
        {QCoreApplication::translate("milfolio::Paper", "B5（JIS）"), QStringLiteral("b5"), 182, 257, QPageSize::JisB5},
        {QStringLiteral("Letter"), QStringLiteral("letter"), 215.9, 279.4, QPageSize::Letter},
        {QStringLiteral("Legal"), QStringLiteral("legal"), 215.9, 355.6, QPageSize::Legal},
        {QStringLiteral("A3"), QStringLiteral("a3"), 297, 420, QPageSize::A3},
        {QCoreApplication::translate("milfolio::Paper", "L判"), QStringLiteral("L"), 89, 127, QPageSize::Custom},
        {QCoreApplication::translate("milfolio::Paper", "2L判"), QStringLiteral("2L"), 127, 178, QPageSize::Custom},
        {QCoreApplication::translate("milfolio::Paper", "KG（4 × 6 in）"), QStringLiteral("KG"), 102, 152, QPageSize::Custom},
        {QCoreApplication::translate("milfolio::Paper", "はがき"), QStringLiteral("hagaki"), 100, 148, QPageSize::Custom},
        {QCoreApplication::translate("milfolio::Paper", "六切"), QStringLiteral("rokugiri"), 203, 254, QPageSize::Custom},
        {QCoreApplication::translate("milfolio::Paper", "四切"), QStringLiteral("yotsugiri"), 254, 305, QPageSize::Custom},
    };
}

QStringList PaperKeywords()
{
    QStringList words;
    for (const Paper &paper : KnownPapers())
        words << paper.keyword;
    words.insert(words.indexOf(QStringLiteral("KG")) + 1, QStringLiteral("4x6"));
    return words;
}

std::optional<Paper> ParsePaper(const QString &text, QString *error)
{
    const QString wanted = text.trimmed();
    const std::vector<Paper> papers = KnownPapers();
    for (const Paper &paper : papers) {
        if (wanted.compare(paper.keyword, Qt::CaseInsensitive) == 0 || wanted.compare(paper.name, Qt::CaseInsensitive) == 0)
            return paper;
    }
    // Other names for the same papers, and the Japanese names whichever language the program
    // speaks; 4 x 6 means inches here, never millimetres.
    for (const auto &[name, keyword] :
         {std::pair{"L判", "L"}, {"2L判", "2L"}, {"4x6", "KG"}, {"4×6", "KG"}, {"KG判", "KG"}, {"はがき", "hagaki"},
          {"ハガキ", "hagaki"}, {"葉書", "hagaki"}, {"postcard", "hagaki"}, {"六切", "rokugiri"},
          {"四切", "yotsugiri"}, {"JIS B5", "b5"}}) {
        if (wanted.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return ParsePaper(QString::fromLatin1(keyword), error);
    }
    static const QRegularExpression free(QStringLiteral("^(\\d{1,4})\\s*[xX×＊*]\\s*(\\d{1,4})\\s*(mm)?$"));
    const QRegularExpressionMatch m = free.match(wanted);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("unknown paper '%1' (%2, or WxH in mm)")
                         .arg(wanted, PaperKeywords().join(QStringLiteral(", ")));
        return std::nullopt;
    }
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < kMinPaperSideMm || h < kMinPaperSideMm || w > kMaxPaperSideMm || h > kMaxPaperSideMm) {
        if (error)
            *error = QStringLiteral("paper sides must be %1 to %2 mm, not '%3'")
                         .arg(kMinPaperSideMm).arg(kMaxPaperSideMm).arg(wanted);
        return std::nullopt;
    }
    // Paper goes through a printer portrait: "127x89" is the L sheet as much as "89x127".
    const int shorter = std::min(w, h), longer = std::max(w, h);
    for (const Paper &paper : papers) {
        if (paper.widthMm == shorter && paper.heightMm == longer)
            return paper;
    }
    return FreePaper(shorter, longer);
}

} // namespace milfolio
