#pragma once

#include "geometry/printcorrection.h"

#include <QString>

namespace milfolio {

// What the print calibration dialog shows and gives back.
struct CalibrationDialogState {
    enum Action { Apply, Reset };

    QString printer;            // the printer measured
    PrintCorrection current;    // its correction so far (none: the identity)
    CalibrationMeasurement measured; // the values typed, mm, 0.1 mm steps
    Action action = Apply;      // what OK means: keep a correction from `measured`, or none
};

} // namespace milfolio
