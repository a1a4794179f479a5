#include "program/papername.h"

#include <array>
#include <utility>

namespace milfolio {

namespace {

const std::array<std::pair<const char *, QPageSize::PageSizeId>, 5> kPapers{{
    {"a4", QPageSize::A4},
    {"letter", QPageSize::Letter},
    {"legal", QPageSize::Legal},
    {"a3", QPageSize::A3},
    {"b5", QPageSize::JisB5}, // B5 as Japanese stationery has it, 182 x 257 mm
}};

} // namespace

std::optional<QPageSize::PageSizeId> PaperByName(const QString &name)
{
    for (const auto &[text, id] : kPapers) {
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return id;
    }
    return std::nullopt;
}

QStringList PaperNames()
{
    QStringList names;
    for (const auto &paper : kPapers)
        names << QLatin1String(paper.first);
    return names;
}

} // namespace milfolio
