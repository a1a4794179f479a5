#pragma once

namespace milfolio {

// Extended precision used for every geometry expression before it is narrowed to a
// 32-bit float; on x86-64 long double has the 64-bit mantissa the rules are written for.
using Extended = long double;

// Rounds a 32-bit float the program's one way: add 0.5, truncate toward zero
// (so -1.7 gives -1). Values beyond the int range are clamped first.
int RoundToInt(float x);

// Narrows an extended-precision value to a 32-bit float and rounds it with RoundToInt.
int RoundExtended(Extended x);

// The device pixels that `pagePixels` page pixels cover on a screen of `ratio` device pixels
// per page pixel: rounded up, so that nothing is cut, but not past a whole product.
int DevicePixels(int pagePixels, double ratio);

} // namespace milfolio
