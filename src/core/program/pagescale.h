#pragma once

namespace milfolio {

// The start-up page scale in pixels per mm: the largest that fits the page (297 mm) and the
// status line into the work area's height below the window's non-client part; at least 2.
int StartPixelsPerMm(int workAreaHeight, int nonClientHeight, int statusHeight);

} // namespace milfolio
