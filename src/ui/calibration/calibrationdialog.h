#pragma once

#include "calibration/calibrationdialogstate.h"

#include <QDialog>

class QDoubleSpinBox;

namespace milfolio {

// Asks for what was measured on a printer's test sheet, in 0.1 mm steps, showing the
// printer's correction so far; OK keeps a correction from the values, 補正を解除 none.
class CalibrationDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalibrationDialog(const CalibrationDialogState &state, QWidget *parent = nullptr);

    // The values typed and what the dialog was closed with.
    CalibrationDialogState state() const;

    // The correction as the dialog shows it: "補正なし", or each axis's scale and which way
    // and how far the printer shifts the test sheet's square ("左へ 1.5 mm ずれて印刷される…").
    static QString CorrectionText(const PrintCorrection &correction);

private:
    QDoubleSpinBox *lengthBox(double value, double printedMm);
    QDoubleSpinBox *positionBox(double value);

    CalibrationDialogState m_state;
    QDoubleSpinBox *m_across = nullptr;
    QDoubleSpinBox *m_down = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_top = nullptr;
};

} // namespace milfolio
