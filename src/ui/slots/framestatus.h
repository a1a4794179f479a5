#pragma once

#include <QString>

namespace milfolio {

class PageModel;

// What the status line says about frame `slot` under the pointer: its print size on paper (mm)
// and its picture's pixels per inch at that size, in the words of the picture's properties;
// empty for a frame without a picture.
QString FrameStatusText(const PageModel &model, int slot);

} // namespace milfolio
