/*
 * Builds the form for the lengths measured on a test sheet and puts a printer's correction into
 * words. The constructor fills four spin boxes from the state passed in, the buttons record the
 * chosen action in the dialog's own copy, and state() joins that action with the values in the
 * boxes once the dialog has closed. Nothing is checked or saved here: the caller turns the values
 * into a correction.
 */
#include "calibration/calibrationdialog.h"

#include "interaction/titlebarwidth.h"

#include <QDialogButtonBox>
#include <QStringList>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace milfolio {

CalibrationDialog::CalibrationDialog(const CalibrationDialogState &state, QWidget *parent)
    : QDialog(parent)
    , m_state(state)
{
    setWindowTitle(tr("印刷の調整"));
    auto *layout = new QVBoxLayout(this);
    auto *printer = new QLabel(tr("プリンタ：%1").arg(state.printer), this);
    printer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(printer);
    layout->addWidget(new QLabel(tr("現在の補正：%1").arg(CorrectionText(state.current)), this));
    auto *hint = new QLabel(tr("テスト用紙で測った値を入力してください。"), this);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    // The form has no parent until addLayout() below hands it to the dialog's layout. Each
    // addRow() makes the box its label's buddy, which is what lets the & shortcuts reach the
    // boxes.
    auto *form = new QFormLayout;
    m_across = lengthBox(state.measured.acrossMm, state.measured.acrossRulerMm);
    m_down = lengthBox(state.measured.downMm, state.measured.downRulerMm);
    m_left = positionBox(state.measured.squareLeftMm);
    m_top = positionBox(state.measured.squareTopMm);
    form->addRow(tr("横の定規の長さ(&A)："), m_across);
    form->addRow(tr("縦の定規の長さ(&D)："), m_down);
    form->addRow(tr("左端から正方形まで(&L)："), m_left);
    form->addRow(tr("上端から正方形まで(&T)："), m_top);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    QPushButton *reset = buttons->addButton(tr("補正を解除(&R)"), QDialogButtonBox::ResetRole);
    // With no correction in force there is nothing to remove, so the button stays grey.
    reset->setEnabled(!state.current.isIdentity());
    // The action is set before accept() closes the dialog. Saving and resetting both end as
    // accepted, so the caller can tell them apart only by this action.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        m_state.action = CalibrationDialogState::Apply;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, [this] {
        m_state.action = CalibrationDialogState::Reset;
        accept();
    });
    layout->addWidget(buttons);
    FitWidthToTitle(*this);
}

// The order matters: a spin box clamps its value to the current range, and the default one ends at
// 99.99, so a length of 150 set before setRange() would be lost.
QDoubleSpinBox *CalibrationDialog::lengthBox(double value, double printedMm)
{
    auto *box = new QDoubleSpinBox(this);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    // A third either way of the ruler printed (100 to 200 mm for 150): room to type a
    // misreading, which is then explained.
    box->setRange(std::round(printedMm * 2 / 3), std::round(printedMm * 4 / 3));
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

// Takes the look of a length box but needs a range of its own. For a 150 mm ruler lengthBox()
// starts at 100 and would turn a position of 50 into 100, so the value is set again once the range
// is 0 to 150.
QDoubleSpinBox *CalibrationDialog::positionBox(double value)
{
    auto *box = lengthBox(value, CalibrationTarget::kRulerMm);
    box->setRange(0, 150);
    box->setValue(value);
    return box;
}

// Starts from the stored copy, so the printer name, ruler lengths and current correction pass
// through unchanged and only the four measured values are replaced.
CalibrationDialogState CalibrationDialog::state() const
{
    CalibrationDialogState s = m_state;
    s.measured.acrossMm = m_across->value();
    s.measured.downMm = m_down->value();
    s.measured.squareLeftMm = m_left->value();
    s.measured.squareTopMm = m_top->value();
    return s;
}

QString CalibrationDialog::CorrectionText(const PrintCorrection &c)
{
    if (c.isIdentity())
        return tr("補正なし");
    const auto percent = [](double s) { return QString::number(s * 100, 'f', 2); };
    // Said as the printer's own shift, the way the user saw it on the test sheet: where its
    // square landed (s * p + o for the p = 50, 60 mm it was sent to) against where it belongs.
    const auto shift = [](double scale, double offset, double sentMm) { return (sentMm - offset) / scale - sentMm; };
    // With scale 1 and offset 1.5 this gives (50 - 1.5) / 1 - 50 = -1.5, a shift of 1.5 mm to the
    // left. With scale 1.01 and no offset it gives about -0.5, so scale alone can also move the
    // square. The scale must not be zero.
    const double across = shift(c.scaleX, c.offsetXMm, CalibrationTarget::kSquareLeftMm);
    const double down = shift(c.scaleY, c.offsetYMm, CalibrationTarget::kSquareTopMm);
    // Drops the sign, which picks the direction word below, and rounds to 0.1 mm. A shift of 0.04
    // becomes "0.0" and is left out of the text.
    const auto mm = [](double d) { return QString::number(std::abs(d), 'f', 1); };
    QStringList ways;
    if (mm(across) != QStringLiteral("0.0"))
        ways << (across < 0 ? tr("左へ %1 mm") : tr("右へ %1 mm")).arg(mm(across));
    if (mm(down) != QStringLiteral("0.0"))
        ways << (down < 0 ? tr("上へ %1 mm") : tr("下へ %1 mm")).arg(mm(down));
    QString position;
    if (ways.isEmpty())
        position = tr("位置のずれなし");
    else if (ways.size() == 1)
        position = tr("%1 ずれて印刷されるのを直します").arg(ways.first());
    else
        position = tr("%1、%2 ずれて印刷されるのを直します").arg(ways.first(), ways.last());
    // The three texts are filled in by one arg() call, so a % inside `position` is not taken for a
    // placeholder. The bare % signs stay because no digit follows them.
    return tr("横 %1 %、縦 %2 %、%3").arg(percent(c.scaleX), percent(c.scaleY), position);
}

} // namespace milfolio
