// Which language the interface speaks, from the messages locale and the UI languages.
#include "program/interfacelanguage.h"

#include <QTest>

using namespace milfolio;

// Checks the choice between Japanese and English as one table of locale and language-list pairs,
// each passed to ChooseInterfaceLanguage. The declaration here lets the enum travel through the
// test table, which stores its cells as QVariant.
Q_DECLARE_METATYPE(milfolio::InterfaceLanguage)

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    void choice_data()
    {
        QTest::addColumn<QString>("messagesLocale");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<InterfaceLanguage>("expected");
        const auto ja = InterfaceLanguage::Japanese;
        const auto en = InterfaceLanguage::English;
        QTest::newRow("ja_JP") << "ja_JP.UTF-8" << QStringList{"ja-JP", "ja"} << ja;
        QTest::newRow("ja_JP, tag with underscore") << "ja_JP.eucJP" << QStringList{"ja_JP"} << ja;
        QTest::newRow("en_US") << "en_US.UTF-8" << QStringList{"en-US", "en"} << en;
        QTest::newRow("en_GB") << "en_GB.UTF-8" << QStringList{"en-GB"} << en;
        QTest::newRow("de_DE") << "de_DE.UTF-8" << QStringList{"de-DE", "de"} << en;
        QTest::newRow("zh_CN is not Japanese") << "zh_CN.UTF-8" << QStringList{"zh-CN"} << en;
        // C, POSIX and an unset locale name no language, and these rows expect Japanese for them.
        QTest::newRow("C") << "C" << QStringList{"C"} << ja;
        QTest::newRow("C.UTF-8") << "C.UTF-8" << QStringList{"C"} << ja;
        QTest::newRow("POSIX") << "POSIX" << QStringList{"C"} << ja;
        QTest::newRow("unset") << "" << QStringList{} << ja;
        // With the C locale the language list is not consulted, even when it names English.
        QTest::newRow("C ignores LANGUAGE") << "C" << QStringList{"en-US"} << ja;
        // Otherwise the first listed language outranks the locale.
        QTest::newRow("LANGUAGE puts Japanese first") << "en_US.UTF-8" << QStringList{"ja", "en"} << ja;
        QTest::newRow("LANGUAGE puts English first") << "ja_JP.UTF-8" << QStringList{"en", "ja"} << en;
        // Later entries do not count: Japanese in second place still gives English.
        QTest::newRow("Japanese second only") << "fr_FR.UTF-8" << QStringList{"fr-FR", "ja-JP"} << en;
        // With an empty list the language part of the locale decides.
        QTest::newRow("no UI languages: the locale decides") << "en_US.UTF-8" << QStringList{} << en;
        QTest::newRow("no UI languages, Japanese locale") << "ja_JP.UTF-8" << QStringList{} << ja;
    }
    void choice()
    {
        QFETCH(QString, messagesLocale);
        QFETCH(QStringList, uiLanguages);
        QFETCH(InterfaceLanguage, expected);
        QCOMPARE(ChooseInterfaceLanguage(messagesLocale, uiLanguages), expected);
    }
};

QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
