#include "print/printcommand.h"

#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "page/lowresolutionframes.h"
#include "page/pagemodel.h"
#include "print/borderlesspagesize.h"
#include "print/exactpageboxdevice.h"
#include "print/printablearea.h"
#include "print/sheetpainter.h"
#include "program/product.h"
#include "settings/usersettings.h"
#include "slots/printresolution.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cmath>

namespace milfolio {

QList<QPageSize> SystemPageSizes(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return {};
    return QPrinterInfo::printerInfo(printer.printerName()).supportedPageSizes();
}

QString PrintCommand::NotBorderlessWarning()
{
    return tr("この用紙はフチなしではありません：周囲が白く残ります");
}

PrintCommand::PrintCommand(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader,
                           UserSettings &settings, PrinterIdentity identity)
    : m_model(model)
    , m_dialogs(dialogs)
    , m_loader(loader)
    , m_settings(settings)
    , m_identity(std::move(identity))
{
}

PrintCommand::~PrintCommand() = default;

QPrinter &PrintCommand::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        OpenOnLastPrinter(*m_printer, m_settings, m_printers ? m_printers() : QStringList());
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setDocName(ProductName());
        m_paperSet = A4Paper().keyword;
    }
    return *m_printer;
}

QString PrintCommand::CutMessage(const OutsidePrintable &outside, double fitScale)
{
    auto numbers = [](const QList<int> &list) {
        QStringList out;
        for (int n : list)
            out << QString::number(n);
        return out.join(QStringLiteral(", "));
    };
    QString text = tr("次のものが用紙の印刷できる範囲からはみ出しているため、一部が印刷されません。");
    text += QStringLiteral("\r\n");
    if (!outside.frames.isEmpty())
        text += QStringLiteral("\r\n") + tr("画像の枠（タイトル・縁取りを含む）: %1").arg(numbers(outside.frames));
    if (!outside.comments.isEmpty())
        text += QStringLiteral("\r\n") + tr("コメント: %1").arg(numbers(outside.comments));
    text += QStringLiteral("\r\n\r\n")
            + tr("「用紙に合わせて縮小」では、ページ全体を %1 % に縮小して印刷できる範囲に収めます。")
                  .arg(static_cast<int>(std::floor(fitScale * 100)));
    return text;
}

QString PrintCommand::LowResolutionMessage(const std::vector<LowResolutionFrame> &low)
{
    QString text = tr("次の枠の写真は印刷する大きさに対して画素数が少ないため、粗く印刷されます（%1 ppi 未満）。")
                       .arg(static_cast<int>(kLowPrintPpi));
    text += QStringLiteral("\r\n");
    for (const LowResolutionFrame &frame : low)
        text += QStringLiteral("\r\n") + tr("枠 %1: %2 ppi").arg(frame.slot + 1).arg(ShownPpi(frame.ppi));
    return text;
}

PrinterMetrics PrintCommand::MetricsOf(const QPrinter &printer, const UserSettings &settings,
                                       const PrinterIdentity &identity)
{
    PrinterMetrics metrics = MetricsFromPageLayout(printer.pageLayout(), printer.resolution());
    const QString name = identity ? identity(printer) : QString();
    if (!name.isEmpty())
        metrics.correction = settings.printCorrection(name);
    return metrics;
}

void PrintCommand::ProposeFile(QPrinter &printer, const QString &path)
{
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFileName(path);
    printer.setOutputFormat(format);
}

void PrintCommand::UseOwnPrintableArea(QPrinter &printer, const PrinterIdentity &identity)
{
    const QPageLayout layout = printer.pageLayout();
    const bool toFile = !identity || identity(printer).isEmpty();
    // A PDF has no unprintable edge; a printer reports its own (a PPD's imageable area) as
    // the layout's minimum margins, which a change of printer or paper does not lower the
    // margins to.
    const QMarginsF margins = toFile ? QMarginsF() : layout.minimumMargins();
    printer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), margins, layout.units(),
                                      toFile ? QMarginsF() : layout.minimumMargins()));
}

void PrintCommand::ExactPaperInFile(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return;
    // The file is whole already; a box left rounded is the only harm a failure here does.
    ExactPageBoxDevice::CorrectFile(printer.outputFileName(), ExactPageBoxDevice::PaperPoints(printer.pageLayout()));
}

bool PrintCommand::AskAboutCut(Dialogs &dialogs, const QString &text, PrinterMetrics &metrics, const QRectF &contentMm)
{
    // Nothing is cut off unasked: the user prints as it is, shrinks the page, or stops.
    switch (dialogs.confirmChoice(text, tr("印刷する"), tr("用紙に合わせて縮小"))) {
    case Dialogs::Choice::Yes: return true;
    case Dialogs::Choice::No: metrics = FittedToPrintableArea(metrics, contentMm); return true;
    case Dialogs::Choice::Cancel: break;
    }
    return false;
}

QString PrintCommand::ProposedPdf(const QString &layoutPath)
{
    if (!layoutPath.isEmpty()) {
        const QFileInfo layout(layoutPath);
        return layout.absoluteDir().filePath(layout.completeBaseName() + QStringLiteral(".pdf"));
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(tr("無題") + QStringLiteral(".pdf"));
}

void PrintCommand::run(const QString &layoutPath)
{
    QPrinter &printer = this->printer();
    // The dialog opens on the page's paper each time the page gets another; a paper chosen in
    // the dialog stays for later prints of the same page.
    const Paper &paper = m_model.Options.paper;
    const bool borderless = IsBorderlessPage(m_model);
    if (paper.keyword != m_paperSet) {
        printer.setPageSize(paper.pageSize());
        printer.setPageOrientation(QPageLayout::Portrait);
        m_paperSet = paper.keyword;
    }
    // A borderless page asks for the printer's borderless size of its paper where the driver
    // has one ("L.Borderless"); the user may still choose another in the dialog.
    if (borderless && m_pageSizes) {
        if (const std::optional<QPageSize> size = BorderlessPageSize(paper, m_pageSizes(printer))) {
            printer.setPageSize(*size);
            // A driver's size defined lying ("Postcard.Fullbleed" 148 × 100) holds the
            // portrait paper turned: the sheet is then the paper standing, as the page is.
            const QSizeF mm = size->size(QPageSize::Millimeter);
            printer.setPageOrientation(mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
    }
    // Without a file name the dialog would make one up from the document name in the home
    // folder (or only the folder, on some platforms). A file the user chose is kept for the
    // run; our own proposal follows the layout. The choice between printer and file stays.
    const QString proposal = ProposedPdf(layoutPath);
    if (printer.outputFileName().isEmpty() || printer.outputFileName() == m_proposedPdf) {
        ProposeFile(printer, proposal);
        m_proposedPdf = proposal;
    }
    if (!m_dialogs.print(printer))
        return;
    RememberPrinter(printer, m_identity, m_settings);

    // The device values are read once, before the document starts, from the paper and
    // printer the dialog ended on.
    UseOwnPrintableArea(printer, m_identity);
    PrinterMetrics metrics = MetricsOf(printer, m_settings, m_identity);
    const bool toPrinter = m_identity && !m_identity(printer).isEmpty();
    if (borderless && toPrinter && !IsBorderlessPageSize(printer.pageLayout().pageSize()))
        m_dialogs.information(NotBorderlessWarning());
    // A borderless picture runs past the paper's edges by design: only a page with edges is
    // asked about what the printer cuts.
    const OutsidePrintable outside = borderless ? OutsidePrintable{} : ContentOutsidePrintable(m_model, metrics);
    // Pictures too small for their prints are mentioned in the one question asked, or in a
    // question of their own.
    const std::vector<LowResolutionFrame> low = LowResolutionFrames(m_model);
    if (!outside.empty()) {
        const QRectF paperArea = m_model.Options.paper.pageAreaMm();
        QString text = CutMessage(outside, FitScale(metrics, paperArea));
        if (!low.empty())
            text += QStringLiteral("\r\n\r\n") + LowResolutionMessage(low);
        if (!AskAboutCut(m_dialogs, text, metrics, paperArea))
            return;
    } else if (!low.empty()) {
        if (!m_dialogs.confirmOkCancel(LowResolutionMessage(low) + QStringLiteral("\r\n\r\n") + tr("このまま印刷しますか？")))
            return;
    }

    ScreenCursor::set(Qt::WaitCursor);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ScreenCursor::clear();
        m_dialogs.error(QCoreApplication::translate("milfolio::PrintCommand", "印刷を開始できませんでした。\r\nプリンタまたは出力先を確かめてください。"));
        return;
    }
    const SheetReport report = PaintSheet(painter, m_model, metrics, m_loader);
    const bool finished = painter.end();
    if (finished)
        ExactPaperInFile(printer);
    ScreenCursor::clear();
    if (!finished) {
        printer.abort();
        m_dialogs.error(QCoreApplication::translate("milfolio::PrintCommand", "印刷を完了できませんでした。"));
        return;
    }
    if (!report.fromScreenCopy.isEmpty()) {
        // Files gone, replaced since they were loaded, or unreadable: one message names them all.
        const QString why = QCoreApplication::translate(
            "milfolio::PrintCommand", "次の画像ファイルは読み込み後に変更または削除されたか、読み込めなかったため、画面表示用の画像で印刷しました。");
        m_dialogs.information(why + QStringLiteral("\r\n\r\n") + report.fromScreenCopy.join(QStringLiteral("\r\n")));
    }
}

} // namespace milfolio
