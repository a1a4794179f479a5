#pragma once

namespace milfolio {

// Snaps page pixel coordinate `pos` on an axis of `extentPx` pixels / `extentMm` mm to the
// 5 mm (or, with `oneMm`, 1 mm) grid between the margins lowMm and extentMm - highMm;
// returns the snapped page pixel coordinate.
int SnapToGrid(int pos, int extentPx, int extentMm, int lowMm, int highMm, bool oneMm);

// The width in page pixels of one grid step along an axis (integer division, as the snap does).
int GridStepPx(int extentPx, int extentMm, bool oneMm);

} // namespace milfolio
