#include "index/indexcommands.h"

#include "files/systempath.h"
#include "index/indexrun.h"
#include "index/indexsheets.h"
#include "interaction/dialogs.h"
#include "page/lowresolutionframes.h"
#include "page/pagemodel.h"
#include "print/borderlesspagesize.h"
#include "print/printcommand.h"
#include "print/printmapping.h"
#include "program/product.h"
#include "settings/usersettings.h"
#include "slots/printresolution.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

#include <cmath>

namespace milfolio {

namespace {

SheetStyle StyleOf(const PageModel &model)
{
    SheetStyle style;
    style.font = model.Font;
    style.fontsizeAtFontset = model.FontsizeAtFontset;
    style.widthAtFontset = model.WidthAtFontset;
    style.lineSpacingMm = model.LineSpacingMm;
    style.upright = model.Options.upright;
    return style;
}

} // namespace

IndexCommands::IndexCommands(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader,
                             UserSettings &settings, QObject *parent, PrinterIdentity identity)
    : QObject(parent)
    , m_model(model)
    , m_dialogs(dialogs)
    , m_loader(loader)
    , m_settings(settings)
    , m_identity(std::move(identity))
{
}

void IndexCommands::run()
{
    // Back to the dialog, list and all, when the file or print dialog or the job itself is
    // cancelled, or the job fails: only a finished job closes it.
    for (;;) {
        const QString startFolder = m_settings.dialogFolder(UserSettings::Folder::Pictures);
        m_state.pictureFolder = startFolder;
        m_state.style = StyleOf(m_model);
        const IndexDialogState::Action action = m_dialogs.indexSheets(m_state);
        if (m_state.pictureFolder != startFolder && !m_state.pictureFolder.isEmpty())
            m_settings.setFolder(UserSettings::Folder::Pictures, m_state.pictureFolder);
        if (action == IndexDialogState::Close)
            return;
        if (m_state.pictures.isEmpty())
            continue;
        const bool done = action == IndexDialogState::SavePdf   ? savePdf()
                          : action == IndexDialogState::SavePng ? savePng()
                                                                : print();
        if (done)
            return;
    }
}

QString IndexCommands::proposedFile(const QString &extension) const
{
    const QString name = ShownPath(QFileInfo(QFileInfo(m_state.pictures.first()).absolutePath()).fileName());
    return m_settings.dialogFolder(UserSettings::Folder::IndexSave) + (name.isEmpty() ? tr("索引シート") : name)
           + QLatin1Char('.') + extension;
}

bool IndexCommands::savePdf()
{
    QString path = m_dialogs.savePdfFile(proposedFile(), tr("PDF ファイル") + QStringLiteral(" (*.pdf)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().toLower() != QLatin1String("pdf"))
        path += QStringLiteral(".pdf");
    m_settings.setFolderOfFile(UserSettings::Folder::IndexSave, path);
    return save(path);
}

bool IndexCommands::savePng()
{
    QString path = m_dialogs.savePngSheets(proposedFile(QStringLiteral("png")),
                                           tr("PNG ファイル") + QStringLiteral(" (*.png)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().toLower() != QLatin1String("png"))
        path += QStringLiteral(".png");
    m_settings.setFolderOfFile(UserSettings::Folder::IndexSave, path);
    return save(path);
}

bool IndexCommands::progress(int sheet, int sheets)
{
    if (m_progress)
        return m_progress(sheet, sheets);
    if (!m_progressDialog) {
        m_progressDialog = new QProgressDialog(QString(), tr("キャンセル"), 0, sheets);
        m_progressDialog->setWindowTitle(tr("索引シート"));
        m_progressDialog->setWindowModality(Qt::ApplicationModal);
        m_progressDialog->setMinimumDuration(0);
    }
    m_progressDialog->setLabelText(tr("索引シートを作成中… %1 / %2").arg(sheet).arg(sheets));
    // The count falls when pictures turn out unreadable as they are decoded.
    m_progressDialog->setMaximum(sheets);
    m_progressDialog->setValue(sheet - 1);
    QCoreApplication::processEvents();
    return !m_progressDialog->wasCanceled();
}

void IndexCommands::finishProgress()
{
    delete m_progressDialog;
    m_progressDialog = nullptr;
}

void IndexCommands::reportPictures(const IndexOutcome &outcome)
{
    if (!outcome.unreadable.isEmpty())
        m_dialogs.information(tr("次の画像ファイルは読み込めなかったため、索引シートに入れませんでした。\n\n")
                              + ShownPaths(outcome.unreadable).join(QLatin1Char('\n')));
    if (outcome.lowResolution.empty())
        return;
    // As the window's print question says it for frames, named by file here: the prints are
    // out already, so this is news, not a question.
    QString text = tr("次の写真は印刷する大きさに対して画素数が少ないため、粗く印刷されました（%1 ppi 未満）。")
                       .arg(static_cast<int>(kLowPrintPpi));
    text += QLatin1Char('\n');
    for (const LowResolutionPicture &low : outcome.lowResolution)
        text += QLatin1Char('\n') + tr("%1: %2 ppi").arg(ShownPath(low.path)).arg(ShownPpi(low.ppi));
    m_dialogs.information(text);
}

bool IndexCommands::save(const QString &path)
{
    const IndexPlan plan = PlanIndex(m_state.pictures, false, m_state.options, m_model.Options.upright);
    // The save dialog asked before replacing the PDF itself; the layout files named after it
    // are replaced only when an earlier index wrote them.
    const IndexOutcome outcome =
        WriteIndex(path, plan, StyleOf(m_model), m_model.pixelsPerMm(), m_state.layouts, m_loader, QDate::currentDate(),
                   [this](int sheet, int sheets) { return progress(sheet, sheets); }, true);
    finishProgress();
    if (outcome.cancelled)
        return false;
    if (!outcome.written) {
        m_dialogs.error(tr("索引シートを保存できませんでした。\n%1").arg(outcome.error));
        return false;
    }
    reportPictures(outcome);
    // PNG sheets are told by the first one: the name chosen is never a file of its own.
    const QString suffix = QFileInfo(path).suffix();
    emit sheetsWritten(suffix.toLower() == QLatin1String("png") ? SheetFileName(path, 1, outcome.sheets, suffix) : path);
    return true;
}

bool IndexCommands::print()
{
    const IndexPlan plan = PlanIndex(m_state.pictures, false, m_state.options, m_model.Options.upright);
    const int sheets = plan.sheetCount();
    QPrinter printer(QPrinter::HighResolution);
    OpenOnLastPrinter(printer, m_settings, m_printers ? m_printers() : QStringList());
    printer.setPageSize(plan.options.paper.pageSize());
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(tr("索引シート"));
    printer.setFromTo(1, qMax(1, sheets));
    // Print to file proposes what saving as PDF does, not the document's name in the home folder.
    PrintCommand::ProposeFile(printer, proposedFile());
    // Borderless prints ask for the printer's borderless size of the paper where the driver has
    // one ("L.Borderless"); the user may still choose another in the dialog.
    const bool borderless = plan.options.prints && plan.options.borderless;
    if (borderless && m_pageSizes) {
        if (const std::optional<QPageSize> size = BorderlessPageSize(plan.options.paper, m_pageSizes(printer)))
            printer.setPageSize(*size);
    }
    if (!m_dialogs.printPages(printer, sheets))
        return false;
    RememberPrinter(printer, m_identity, m_settings);
    if (sheets == 0) {
        m_dialogs.error(tr("読み込める画像がありません。"));
        return false;
    }
    int first = 1;
    int last = sheets;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = printer.toPage() > 0 ? printer.toPage() : sheets;
    }
    PrintCommand::UseOwnPrintableArea(printer, m_identity);
    PrinterMetrics metrics = PrintCommand::MetricsOf(printer, m_settings, m_identity);
    if (borderless && m_identity && !m_identity(printer).isEmpty()
        && !IsBorderlessPageSize(printer.pageLayout().pageSize()))
        m_dialogs.information(PrintCommand::NotBorderlessWarning());
    // Borderless prints run past the paper's edges by design: only sheets with edges are asked
    // about what the printer cuts.
    const QList<int> cut = borderless ? QList<int>()
                                      : SheetsOutsidePrintable(plan, StyleOf(m_model), m_model.pixelsPerMm(), metrics,
                                                               QDate::currentDate(), first, last);
    if (!cut.isEmpty()) {
        // As for the page: nothing is cut off unasked.
        QStringList numbers;
        for (int s : cut.mid(0, 10))
            numbers << QString::number(s);
        if (cut.size() > 10)
            numbers << QStringLiteral("…");
        const QString text =
            tr("次の索引シートの一部が用紙の印刷できる範囲からはみ出しているため、印刷されません。") + QStringLiteral("\r\n\r\n")
            + tr("シート: %1").arg(numbers.join(QStringLiteral(", "))) + QStringLiteral("\r\n\r\n")
            + tr("「用紙に合わせて縮小」では、シート全体を %1 % に縮小して印刷できる範囲に収めます。")
                  .arg(static_cast<int>(std::floor(FitScale(metrics, plan.options.paper.pageAreaMm()) * 100)));
        if (!PrintCommand::AskAboutCut(m_dialogs, text, metrics, plan.options.paper.pageAreaMm()))
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        m_dialogs.error(tr("印刷を開始できませんでした。\r\nプリンタまたは出力先を確かめてください。"));
        return false;
    }
    const IndexOutcome outcome = PaintIndex(painter, printer, metrics, plan, StyleOf(m_model), m_model.pixelsPerMm(),
                                            m_loader, QDate::currentDate(), first, last,
                                            [this](int sheet, int sheets) { return progress(sheet, sheets); });
    finishProgress();
    if (outcome.cancelled) {
        printer.abort();
        painter.end();
        return false;
    }
    if (!painter.end() || !outcome.written) {
        printer.abort();
        m_dialogs.error(tr("印刷を完了できませんでした。"));
        return false;
    }
    PrintCommand::ExactPaperInFile(printer);
    reportPictures(outcome);
    return true;
}

} // namespace milfolio
