// The papers a page is printed on: every name the command line and layout files take, the
// sheets' sizes, and where each lies on the A4 page.

#include "paper/paper.h"

#include <QTest>

using namespace milfolio;

class TestPaper : public QObject {
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword"); // empty: no such paper
        QTest::addColumn<QSizeF>("sizeMm");
        QTest::addColumn<int>("id");
        const int custom = QPageSize::Custom;
        QTest::newRow("a4") << "a4" << "a4" << QSizeF(210, 297) << int(QPageSize::A4);
        QTest::newRow("A4 in capitals") << "A4" << "a4" << QSizeF(210, 297) << int(QPageSize::A4);
        QTest::newRow("a5") << "a5" << "a5" << QSizeF(148, 210) << int(QPageSize::A5);
        QTest::newRow("b5 is JIS") << "B5" << "b5" << QSizeF(182, 257) << int(QPageSize::JisB5);
        QTest::newRow("JIS B5") << "JIS B5" << "b5" << QSizeF(182, 257) << int(QPageSize::JisB5);
        QTest::newRow("letter") << "Letter" << "letter" << QSizeF(215.9, 279.4) << int(QPageSize::Letter);
        QTest::newRow("legal") << "legal" << "legal" << QSizeF(215.9, 355.6) << int(QPageSize::Legal);
        QTest::newRow("a3") << "a3" << "a3" << QSizeF(297, 420) << int(QPageSize::A3);
        QTest::newRow("L") << "L" << "L" << QSizeF(89, 127) << custom;
        QTest::newRow("l") << "l" << "L" << QSizeF(89, 127) << custom;
        QTest::newRow("L判") << "L判" << "L" << QSizeF(89, 127) << custom;
        QTest::newRow("2L") << "2L" << "2L" << QSizeF(127, 178) << custom;
        QTest::newRow("2L判") << "2L判" << "2L" << QSizeF(127, 178) << custom;
        QTest::newRow("KG") << "kg" << "KG" << QSizeF(102, 152) << custom;
        QTest::newRow("4x6 is KG, inches") << "4x6" << "KG" << QSizeF(102, 152) << custom;
        QTest::newRow("4×6") << "4×6" << "KG" << QSizeF(102, 152) << custom;
        QTest::newRow("hagaki") << "hagaki" << "hagaki" << QSizeF(100, 148) << custom;
        QTest::newRow("はがき") << "はがき" << "hagaki" << QSizeF(100, 148) << custom;
        QTest::newRow("ハガキ") << "ハガキ" << "hagaki" << QSizeF(100, 148) << custom;
        QTest::newRow("postcard") << "Postcard" << "hagaki" << QSizeF(100, 148) << custom;
        QTest::newRow("rokugiri") << "rokugiri" << "rokugiri" << QSizeF(203, 254) << custom;
        QTest::newRow("六切") << "六切" << "rokugiri" << QSizeF(203, 254) << custom;
        QTest::newRow("yotsugiri") << "yotsugiri" << "yotsugiri" << QSizeF(254, 305) << custom;
        QTest::newRow("四切") << "四切" << "yotsugiri" << QSizeF(254, 305) << custom;
        QTest::newRow("spaces round") << "  L  " << "L" << QSizeF(89, 127) << custom;
        QTest::newRow("W x H") << "100x200" << "100x200" << QSizeF(100, 200) << custom;
        QTest::newRow("W × H mm") << "100 × 200 mm" << "100x200" << QSizeF(100, 200) << custom;
        QTest::newRow("landscape is the same sheet") << "200x100" << "100x200" << QSizeF(100, 200) << custom;
        QTest::newRow("W x H of a known paper") << "127x89" << "L" << QSizeF(89, 127) << custom;
        QTest::newRow("W x H of A4") << "210x297" << "a4" << QSizeF(210, 297) << int(QPageSize::A4);
        QTest::newRow("smallest") << "50x50" << "50x50" << QSizeF(50, 50) << custom;
        QTest::newRow("largest") << "1000x1000" << "1000x1000" << QSizeF(1000, 1000) << custom;
        QTest::newRow("too small") << "49x100" << "" << QSizeF() << 0;
        QTest::newRow("too large") << "100x1001" << "" << QSizeF() << 0;
        QTest::newRow("unknown") << "a6" << "" << QSizeF() << 0;
        QTest::newRow("empty") << "" << "" << QSizeF() << 0;
        QTest::newRow("fraction") << "89.5x127" << "" << QSizeF() << 0;
        QTest::newRow("3L is no paper") << "3L" << "" << QSizeF() << 0;
    }
    void names()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(QSizeF, sizeMm);
        QFETCH(int, id);
        QString error;
        const std::optional<Paper> paper = ParsePaper(text, &error);
        if (keyword.isEmpty()) {
            QVERIFY(!paper);
            QVERIFY(!error.isEmpty());
            QVERIFY2(error.contains(text.trimmed()), qPrintable(error));
            return;
        }
        QVERIFY2(paper, qPrintable(error));
        QCOMPARE(paper->keyword, keyword);
        QCOMPARE(QSizeF(paper->widthMm, paper->heightMm), sizeMm);
        QCOMPARE(int(paper->id), id);
        QCOMPARE(paper->isA4(), keyword == QLatin1String("a4"));
        // Qt's page size is the paper's exact size, portrait.
        const QSizeF qtMm = paper->pageSize().size(QPageSize::Millimeter);
        QVERIFY2(qAbs(qtMm.width() - sizeMm.width()) < 0.05 && qAbs(qtMm.height() - sizeMm.height()) < 0.05,
                 qPrintable(QStringLiteral("%1 x %2").arg(qtMm.width()).arg(qtMm.height())));
        // What a layout file stores reads back as the same paper.
        QCOMPARE(ParsePaper(paper->keyword), paper);
    }

    // Every paper offered reads back by its keyword and by its name, and the help lists them.
    void everyPaperByKeywordAndName()
    {
        const std::vector<Paper> papers = KnownPapers();
        QCOMPARE(papers.front(), A4Paper());
        QVERIFY(A4Paper().isA4());
        for (const Paper &paper : papers) {
            QCOMPARE(ParsePaper(paper.keyword), paper);
            QCOMPARE(ParsePaper(paper.name), paper);
            QVERIFY(PaperKeywords().contains(paper.keyword));
        }
    }

    // A paper is centred on the page; the part of the page it covers is cut to the page.
    void onPage_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QRectF>("onPage");
        QTest::addColumn<QRectF>("pageArea");
        QTest::newRow("a4") << "a4" << QRectF(0, 0, 210, 297) << QRectF(0, 0, 210, 297);
        QTest::newRow("L") << "L" << QRectF(60.5, 85, 89, 127) << QRectF(60.5, 85, 89, 127);
        QTest::newRow("a5") << "a5" << QRectF(31, 43.5, 148, 210) << QRectF(31, 43.5, 148, 210);
        QTest::newRow("a3") << "a3" << QRectF(-43.5, -61.5, 297, 420) << QRectF(0, 0, 210, 297);
        QTest::newRow("letter: wider, shorter") << "letter" << QRectF(-2.95, 8.8, 215.9, 279.4)
                                                << QRectF(0, 8.8, 210, 279.4);
    }
    void onPage()
    {
        QFETCH(QString, paper);
        QFETCH(QRectF, onPage);
        QFETCH(QRectF, pageArea);
        const Paper p = *ParsePaper(paper);
        const QRectF a = p.onPageMm(), b = p.pageAreaMm();
        for (const auto &[got, want] : {std::pair{a, onPage}, {b, pageArea}}) {
            QVERIFY2(qAbs(got.left() - want.left()) < 1e-9 && qAbs(got.top() - want.top()) < 1e-9
                         && qAbs(got.width() - want.width()) < 1e-9 && qAbs(got.height() - want.height()) < 1e-9,
                     qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
        }
    }
};

QTEST_GUILESS_MAIN(TestPaper)
#include "tst_paper.moc"
