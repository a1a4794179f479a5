#pragma once

#include "paper/paper.h"

#include <QList>
#include <QPageSize>

#include <optional>

namespace milfolio {

class PageModel;

// Whether `size` is a printer's borderless page size, by the names drivers give them: CUPS PPD
// sizes such as "L.Borderless", "4x6.FB", "Postcard.Fullbleed", "A4.Borderless" and their
// descriptions ("L (Borderless)"), any letter case.
bool IsBorderlessPageSize(const QPageSize &size);

// The borderless page size among `sizes` (a printer's) whose sheet is `paper`, portrait or
// landscape, within 1 mm either way; none when the printer has no such size.
std::optional<QPageSize> BorderlessPageSize(const Paper &paper, const QList<QPageSize> &sizes);

// Whether `model` is a borderless page: a frame showing a picture, cropped to cover it,
// covers the whole of its paper's area, so that the picture runs off every edge of the sheet.
bool IsBorderlessPage(const PageModel &model);

} // namespace milfolio
