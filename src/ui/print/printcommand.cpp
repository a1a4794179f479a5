#include "print/printcommand.h"

#include "app/dialogs.h"
#include "app/product.h"
#include "app/screencursor.h"
#include "page/pagemodel.h"
#include "print/sheetpainter.h"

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

void PrintCommand::run()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(ProductName());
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
        m_dialogs.information(QCoreApplication::translate("milfolio::PrintCommand", "次の画像ファイルを読み込めなかったため、画面表示用の画像で印刷しました。\r\n\r\n")
                              + report.fromScreenCopy.join(QStringLiteral("\r\n")));
    }
}

} // namespace milfolio
