#include "calibration/calibrationcommand.h"

#include "calibration/calibrationdialog.h"
#include "calibration/calibrationsheet.h"
#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "print/lastprinter.h"
#include "print/printcommand.h"
#include "settings/usersettings.h"

#include <QPainter>
#include <QPrinter>

namespace milfolio {

CalibrationCommand::CalibrationCommand(QPrinter &printer, Dialogs &dialogs, UserSettings &settings,
                                       PrinterIdentity identity, QObject *parent)
    : QObject(parent)
    , m_printer(printer)
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_identity(std::move(identity))
{
}

void CalibrationCommand::run()
{
    // The print dialog picks the printer to measure; its title says what it is for.
    if (!m_dialogs.print(m_printer, tr("テスト用紙の印刷 - 調整するプリンタを選んでください")))
        return;
    RememberPrinter(m_printer, m_identity, m_settings);
    const QString name = m_identity ? m_identity(m_printer) : QString();
    if (name.isEmpty()) {
        m_dialogs.error(tr("印刷の調整はプリンタごとに行います。プリンタを選んでください。\r\n"
                           "ファイルへの出力（PDF）はいつも実寸で、調整はいりません。"));
        return;
    }
    // The sheet for the paper the dialog ended on: shorter rulers on a small paper.
    const CalibrationSheet::Layout sheet = sheetLayout();
    switch (m_dialogs.confirmChoice(tr("プリンタ「%1」でテスト用紙（横 %2 mm と縦 %3 mm の定規と %4 × %4 mm の正方形）を"
                                       "印刷します。\r\n"
                                       "印刷したら、定規の長さと用紙の端から正方形までを 0.1 mm まで測り、"
                                       "次の画面に入力してください。\r\n"
                                       "前に印刷したテスト用紙を使うときは「測った値を入力」を選んでください。")
                                        .arg(name)
                                        .arg(sheet.acrossMm)
                                        .arg(sheet.downMm)
                                        .arg(sheet.squareMm),
                                    tr("テスト用紙を印刷(&P)"), tr("測った値を入力(&M)"))) {
    case Dialogs::Choice::Yes:
        if (!printTestSheet(name))
            return;
        break;
    case Dialogs::Choice::No: break;
    case Dialogs::Choice::Cancel: return;
    }
    askForMeasurements(name);
}

bool CalibrationCommand::printTestSheet(const QString &name)
{
    // The sheet shows the printer as it is: no correction, the paper the dialog chose, the
    // printer's own printable area.
    PrintCommand::UseOwnPrintableArea(m_printer, m_identity);
    const PrinterMetrics metrics = MetricsFromPageLayout(m_printer.pageLayout(), m_printer.resolution());
    ScreenCursor::set(Qt::WaitCursor);
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        ScreenCursor::clear();
        m_dialogs.error(tr("印刷を開始できませんでした。\r\nプリンタまたは出力先を確かめてください。"));
        return false;
    }
    CalibrationSheet::paint(painter, metrics, name, m_now());
    const bool finished = painter.end();
    ScreenCursor::clear();
    if (!finished) {
        m_printer.abort();
        m_dialogs.error(tr("印刷を完了できませんでした。"));
        return false;
    }
    return true;
}

CalibrationSheet::Layout CalibrationCommand::sheetLayout() const
{
    return CalibrationSheet::LayoutFor(m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size());
}

void CalibrationCommand::askForMeasurements(const QString &name)
{
    CalibrationDialogState state;
    state.printer = name;
    // The values the sheet on this paper was printed with, which the measured ones are
    // compared with.
    state.measured = sheetLayout().target();
    state.current = m_settings.printCorrection(name);
    // Until the values make sense or the user gives up: a misread ruler is asked again with
    // what was typed still there.
    for (;;) {
        if (!m_dialogs.printCalibration(state))
            return;
        if (state.action == CalibrationDialogState::Reset) {
            m_settings.setPrintCorrection(name, PrintCorrection());
            m_dialogs.information(tr("プリンタ「%1」の補正を解除しました。").arg(name));
            return;
        }
        const QString problem = MeasurementProblem(state.measured);
        if (!problem.isEmpty()) {
            m_dialogs.error(problem);
            continue;
        }
        const PrintCorrection correction = CorrectionFromMeasurement(state.measured);
        m_settings.setPrintCorrection(name, correction);
        m_dialogs.information(tr("プリンタ「%1」の補正を保存しました。このプリンタへの印刷に使われます。\r\n%2")
                                  .arg(name, CalibrationDialog::CorrectionText(correction)));
        return;
    }
}

} // namespace milfolio
