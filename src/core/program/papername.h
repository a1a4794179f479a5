#pragma once

#include <QPageSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace milfolio {

// The papers a PDF can be written on, by the names the command line takes: a4, letter,
// legal, a3, b5 (any letter case); nothing for any other name.
std::optional<QPageSize::PageSizeId> PaperByName(const QString &name);

// The names PaperByName knows, in the order the help lists them.
QStringList PaperNames();

} // namespace milfolio
