#include "print/printcommand.h"

#include "interaction/dialogs.h"
#include "interaction/screencursor.h"
#include "page/pagemodel.h"
#include "print/sheetpainter.h"
#include "program/product.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace milfolio {

PrintCommand::PrintCommand(const PageModel &model, Dialogs &dialogs, const PictureLoader &loader)
    : m_model(model)
    , m_dialogs(dialogs)
    , m_loader(loader)
{
}

PrintCommand::~PrintCommand() = default;

QPrinter &PrintCommand::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
        m_printer->setDocName(ProductName());
    }
    return *m_printer;
}

void PrintCommand::run()
{
    QPrinter &printer = this->printer();
    if (!m_dialogs.print(printer))
        return;

    // The device values are read once, before the document starts.
    const PrinterMetrics metrics = MetricsFromPageLayout(printer.pageLayout(), printer.resolution());

    ScreenCursor::set(Qt::WaitCursor);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ScreenCursor::clear();
        m_dialogs.error(QCoreApplication::translate("milfolio::PrintCommand", "印刷を開始できませんでした。\r\nプリンタまたは出力先を確かめてください。"));
        return;
    }
    const SheetReport report = PaintSheet(painter, m_model, metrics, m_loader);
    const bool finished = painter.end();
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
