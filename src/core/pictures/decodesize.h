#pragma once

#include "pictures/picture.h"

namespace milfolio {

// Whether `picture` can fill a frame `width` x `height` page pixels without being enlarged:
// its copy is at least that big, or is the whole picture already.
bool CoversFrame(const Picture &picture, int width, int height);

// The smallest longest side of a decode in the proportions of `fullSize` that is at least
// `width` x `height` pixels (0 when `fullSize` is empty).
int CoveringSide(QSize fullSize, int width, int height);

} // namespace milfolio
