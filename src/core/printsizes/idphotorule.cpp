#include "printsizes/idphotorule.h"

#include <QCoreApplication>

namespace milfolio {

namespace {

// A rule's print size, its name (marked with QT_TRANSLATE_NOOP for the translation) translated.
PrintSize RuleSize(const char *name, const char *keyword, int widthMm, int heightMm)
{
    return PrintSize{QCoreApplication::translate("milfolio::IdPhotoRule", name), QString::fromLatin1(keyword), widthMm,
                     heightMm};
}

} // namespace

std::vector<IdPhotoRule> IdPhotoRules()
{
    // The numbers are the issuing authorities' published ones, as far as they publish them:
    // - Japanese passport: 45 x 35 mm, head (crown to chin) 32-36 mm, 2-6 mm above the head,
    //   5-9 mm below the chin (外務省「パスポート申請用写真の規格」, as quoted by the prefectures'
    //   passport offices, e.g. https://www.pref.miyazaki.lg.jp/kokusai-keizaikoryu/kanko/koryu/shashin.html
    //   and the consulate at https://www.houston.us.emb-japan.go.jp/itpr_ja/pp_photo.html).
    // - マイナンバーカード: J-LIS asks for 4.5 x 3.5 cm in text
    //   (https://www.kojinbango-card.go.jp/kofushinse/checkpoint.html); its head and margin
    //   figures are a guide (目安) drawn as a picture, which guides quote as 34 +- 2 mm and
    //   4 +- 2 mm: the passport's bands.
    // - 履歴書: no authority; 30 x 40 mm and 24 x 30 mm are the sizes forms print, with no head rule.
    // - US passport: 2 x 2 in (51 x 51 mm), head 1 to 1 3/8 in (25-35 mm) chin to top of head,
    //   eyes 1 1/8 to 1 3/8 in (28-35 mm) from the bottom (U.S. Department of State, as on
    //   https://bg.usembassy.gov/visas/nonimmigrant-visas/photo-requirements/).
    // - Schengen visa: 35 x 45 mm to ICAO 9303, the face 70-80 % of the height: 32-36 mm chin
    //   to crown as the consulates state it.
    // - UK passport: 45 x 35 mm, crown to chin 29-34 mm (GOV.UK "Photos for passports"; the same
    //   words at https://gov.tc/passports/photos).
    // - Chinese passport: 33 x 48 mm, head 28-33 mm chin to crown (the consulates' passport and
    //   travel document guidance).
    return {
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "日本 パスポート 35 × 45 mm"), "jp-passport", 35, 45),
         {QStringLiteral("パスポート"), QStringLiteral("日本パスポート"), QStringLiteral("旅券")},
         {32, 36}, {2, 6}, {}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "マイナンバーカード 35 × 45 mm"), "jp-mynumber", 35, 45),
         {QStringLiteral("マイナンバーカード"), QStringLiteral("マイナンバー"), QStringLiteral("mynumber")},
         {32, 36}, {2, 6}, {}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "履歴書 30 × 40 mm"), "rirekisho", 30, 40), {QStringLiteral("履歴書")}, {}, {}, {}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "履歴書 24 × 30 mm"), "rirekisho-small", 24, 30), {QStringLiteral("履歴書小")}, {}, {}, {}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "米国 パスポート 2 × 2 in"), "us-passport", 51, 51),
         {QStringLiteral("米国パスポート"), QStringLiteral("アメリカパスポート")}, {25, 35}, {}, {28, 35}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "シェンゲン・EU ビザ 35 × 45 mm"), "schengen", 35, 45),
         {QStringLiteral("シェンゲン"), QStringLiteral("eu-visa")}, {32, 36}, {}, {}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "英国 パスポート 35 × 45 mm"), "uk-passport", 35, 45), {QStringLiteral("英国パスポート")}, {29, 34}, {}, {}},
        {RuleSize(QT_TRANSLATE_NOOP("milfolio::IdPhotoRule", "中国 パスポート 33 × 48 mm"), "cn-passport", 33, 48), {QStringLiteral("中国パスポート")}, {28, 33}, {}, {}},
    };
}

std::optional<IdPhotoRule> IdPhotoRuleNamed(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const IdPhotoRule &rule : IdPhotoRules()) {
        if (wanted.compare(rule.size.keyword, Qt::CaseInsensitive) == 0 || wanted == rule.size.name)
            return rule;
        for (const QString &alias : rule.aliases) {
            if (wanted.compare(alias, Qt::CaseInsensitive) == 0)
                return rule;
        }
    }
    return std::nullopt;
}

} // namespace milfolio
