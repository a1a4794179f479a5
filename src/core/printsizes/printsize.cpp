#include "printsizes/printsize.h"

#include "printsizes/idphotorule.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace milfolio {

PrintSize FreePrintSize(int widthMm, int heightMm)
{
    return PrintSize{QStringLiteral("%1 × %2 mm").arg(widthMm).arg(heightMm),
                     QStringLiteral("%1x%2").arg(widthMm).arg(heightMm), widthMm, heightMm};
}

std::vector<PrintSize> KnownPrintSizes()
{
    // The Japanese names are the ones printed on photo paper packs; the keywords are what a
    // shell user can type without an input method.
    std::vector<PrintSize> sizes{
        {QCoreApplication::translate("milfolio::PrintSize", "L判"), QStringLiteral("L"), 89, 127},
        {QCoreApplication::translate("milfolio::PrintSize", "2L判"), QStringLiteral("2L"), 127, 178},
        {QCoreApplication::translate("milfolio::PrintSize", "KG"), QStringLiteral("KG"), 102, 152},
        {QCoreApplication::translate("milfolio::PrintSize", "はがき"), QStringLiteral("hagaki"), 100, 148},
        {QCoreApplication::translate("milfolio::PrintSize", "六切"), QStringLiteral("rokugiri"), 203, 254},
    };
    for (const auto &[w, h] : {std::pair{24, 30}, {30, 40}, {35, 45}, {40, 50}, {50, 50}}) {
        PrintSize id = FreePrintSize(w, h);
        id.name = QCoreApplication::translate("milfolio::PrintSize", "証明写真 %1").arg(id.name);
        sizes.push_back(id);
    }
    // The ID photo rules last: a size given by its sides is the plain one above.
    for (const IdPhotoRule &rule : IdPhotoRules())
        sizes.push_back(rule.size);
    return sizes;
}

std::optional<PrintSize> ParsePrintSize(const QString &text, QString *error)
{
    const QString wanted = text.trimmed();
    for (const PrintSize &size : KnownPrintSizes()) {
        if (wanted.compare(size.keyword, Qt::CaseInsensitive) == 0 || wanted == size.name)
            return size;
    }
    // The Japanese names as printed, whichever language the program speaks.
    for (const auto &[name, keyword] : {std::pair{"L判", "L"}, {"2L判", "2L"}, {"2L", "2L"}, {"はがき", "hagaki"},
                                        {"ハガキ", "hagaki"}, {"postcard", "hagaki"}, {"六切", "rokugiri"}}) {
        if (wanted.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0)
            return ParsePrintSize(QString::fromLatin1(keyword), error);
    }
    if (const std::optional<IdPhotoRule> rule = IdPhotoRuleNamed(wanted))
        return rule->size;
    static const QRegularExpression free(QStringLiteral("^(\\d{1,4})\\s*[xX×＊*]\\s*(\\d{1,4})\\s*(mm)?$"));
    const QRegularExpressionMatch m = free.match(wanted);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("unknown print size '%1' (L, 2L, KG, hagaki, rokugiri, an ID photo rule such as "
                                    "jp-passport or us-passport, or WxH in mm)")
                         .arg(wanted);
        return std::nullopt;
    }
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < kMinPrintSideMm || h < kMinPrintSideMm) {
        if (error)
            *error = QStringLiteral("print sides must be at least %1 mm, not '%2'").arg(kMinPrintSideMm).arg(wanted);
        return std::nullopt;
    }
    for (const PrintSize &size : KnownPrintSizes()) {
        if (size.widthMm == w && size.heightMm == h && !IdPhotoRuleNamed(size.keyword))
            return size;
    }
    return FreePrintSize(w, h);
}

} // namespace milfolio
