// Bold and italic text on the printed sheet as the screen shows it: a bold Japanese line is
// as much heavier on a 300 dpi raster of the PDF as on the screen's raster, and stays text.
#include "page/pagemodel.h"
#include "pictures/filepictureloader.h"
#include "print/printmapping.h"
#include "print/sheetpainter.h"
#include "print/sheettext.h"
#include "settings/screenscale.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>

using namespace milfolio;

namespace {

const QString kLine = QStringLiteral("漢字かなカナ日本語の太字");

// The page with one comment line at 20 mm, 20 mm in `font` as the font dialog hands it over.
void SetUp(PageModel &model, const PageFont &font)
{
    SetPageFont(model, font);
    model.Options.arrangeTwentyFour = false;
    model.Options.grid = false;
    model.Comments[0] = Comment{AnchorTop | AnchorLeft, 60, 60, 0, 0, kLine};
    model.redraw();
}

// Share of dark pixels of a grey raster in `rect`.
double Ink(const QImage &image, const QRect &rect)
{
    long dark = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x, ++all)
            dark += 255 - qGray(image.pixel(x, y));
    return double(dark) / (255.0 * all);
}

// The sheet at 300 dpi as the screen's raster engine draws it.
QImage RasterSheet(const PageModel &model, const PictureLoader &loader)
{
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    QImage sheet(2480, 3508, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    PaintSheet(painter, model, MetricsFromPageLayout(layout, 300), loader);
    return sheet;
}

bool WritePdf(const QString &path, const PageModel &model, const PictureLoader &loader)
{
    QPdfWriter writer(path);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    PaintSheet(painter, model, MetricsFromPageLayout(writer.pageLayout(), writer.resolution()), loader);
    return painter.end();
}

QByteArray Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

} // namespace

class TestBoldPrint : public QObject {
    Q_OBJECT
private:
    FilePictureLoader loader;

private slots:
    void boldJapaneseIsHeavierOnPaper_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("style");
        // A family with a bold face of its own for Latin, whose kana and kanji come from a
        // fallback with none; and the Windows Japanese face drawn by its metric twin.
        QTest::newRow("DejaVu Sans bold") << "DejaVu Sans" << int(StyleBold);
        QTest::newRow("MS P Gothic bold") << "ＭＳ Ｐゴシック" << int(StyleBold);
        QTest::newRow("DejaVu Sans bold italic") << "DejaVu Sans" << int(StyleBold | StyleItalic);
    }
    void boldJapaneseIsHeavierOnPaper()
    {
        QFETCH(QString, family);
        QFETCH(int, style);
        QTemporaryDir dir;
        double pdfInk[2] = {0, 0}, screenInk[2] = {0, 0};
        for (int bold = 0; bold < 2; ++bold) {
            PageModel model(3, loader);
            PageFont font;
            font.name = family;
            font.size = 11;
            font.style = bold ? style : (style & ~StyleBold);
            SetUp(model, font);
            // 20 mm at 300 dpi is pixel 236; the 11 pt line is about 4 mm high.
            const QRect line(236, 236, 900, 60);
            screenInk[bold] = Ink(RasterSheet(model, loader), line);

            const QString pdf = dir.filePath(QStringLiteral("sheet%1.pdf").arg(bold));
            QVERIFY(WritePdf(pdf, model, loader));
            const QString prefix = dir.filePath(QStringLiteral("r%1").arg(bold));
            Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                             QStringLiteral("-singlefile"), pdf, prefix});
            const QImage raster(prefix + QStringLiteral(".pgm"));
            QVERIFY2(!raster.isNull(), "pdftoppm (poppler-utils) made no raster");
            pdfInk[bold] = Ink(raster, line);
            // Still text, not pictures of text.
            const QString text = QString::fromUtf8(Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
            QVERIFY2(text.contains(kLine), qPrintable(text));
        }
        QVERIFY(pdfInk[0] > 0.01);
        const double onPaper = pdfInk[1] / pdfInk[0];
        const double onScreen = screenInk[1] / screenInk[0];
        QVERIFY2(onPaper >= 1.15, qPrintable(QStringLiteral("paper %1").arg(onPaper)));
        // As much heavier as on the screen, within a tenth.
        QVERIFY2(onPaper >= 0.9 * onScreen, qPrintable(QStringLiteral("paper %1 screen %2").arg(onPaper).arg(onScreen)));
    }

    void regularTextIsLeftAsItIs()
    {
        // Only bold asked of a face without a bold of its own is thickened.
        QFont japanese(QStringLiteral("IPAPGothic"));
        japanese.setPixelSize(40);
        const QRawFont face = QRawFont::fromFont(japanese);
        QVERIFY(face.isValid());
        QVERIFY(ScreenEmboldens(QFont::Bold, face));
        QVERIFY(!ScreenEmboldens(QFont::Normal, face));
        QFont latinBold(QStringLiteral("DejaVu Sans"));
        latinBold.setBold(true);
        latinBold.setPixelSize(40);
        QVERIFY(!ScreenEmboldens(QFont::Bold, QRawFont::fromFont(latinBold)));
    }
};

QTEST_MAIN(TestBoldPrint)
#include "tst_boldprint.moc"
