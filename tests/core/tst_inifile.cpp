// The INI layer and the text forms of layout files: CP932 bytes, profile-style reading and
// writing, colour texts and the line-break marker.
#include "layoutfile/colortext.h"
#include "layoutfile/cp932codec.h"
#include "layoutfile/inifile.h"
#include "layoutfile/linebreaks.h"

#include <QTest>

using namespace milfolio;

// Checks the text layer beneath layout files from raw bytes to decoded values and back. Most cases
// are table-driven: a function ending in _data fills named columns, and Qt Test runs the slot of
// the same name once per row, which fetches its columns with QFETCH. Reading cases build an
// IniFile from bytes and ask for a section and key; writing cases change one and compare the bytes
// it gives. The class holds no fields, so no case depends on another having run.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void codecKeepsWindowsBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Byte 0x5C has to decode to a backslash, not to a yen sign, or a stored Windows path
        // would lose its separators.
        QTest::newRow("backslash") << QByteArray("C:\\Photos\\a.jpg") << QStringLiteral("C:\\Photos\\a.jpg");
        QTest::newRow("tilde") << QByteArray("~/a~b") << QStringLiteral("~/a~b");
        // The expected character is the full-width tilde, which is how Windows maps 0x8160; other
        // Shift-JIS tables give the wave dash, a different code point that would not compare
        // equal.
        QTest::newRow("wave dash 0x8160") << QByteArray("\x81\x60") << QStringLiteral("～");
        // 0x955C: a double-byte character whose second byte is the backslash.
        QTest::newRow("表 with trailing 0x5C") << QByteArray("\x95\x5C\x8E\xA6") << QStringLiteral("表示");
        // Three single bytes give three characters: the voiced mark 0xDE stays apart from the kana
        // before it. Composing the two would break the way back to the same bytes.
        QTest::newRow("half-width kana") << QByteArray("\xCA\xDE\xB2") << QStringLiteral("ﾊﾞｲ");
        QTest::newRow("NEC extension") << QByteArray("\x87\x40") << QStringLiteral("①");
    }
    void codecKeepsWindowsBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Cp932Codec::decode(bytes), text);
        // The way back is checked too, since two codes could decode to one character and a
        // decoding test alone would not show which of them is written.
        QByteArray out;
        QVERIFY(Cp932Codec::encode(text, out));
        QCOMPARE(out, bytes);
    }

    void codecRefusesWhatCp932CannotHold()
    {
        QByteArray out;
        QVERIFY(!Cp932Codec::encode(QStringLiteral("한국"), out));
        // The first character fits and the second does not: one character without a code is enough
        // to make encode report failure for the whole text.
        QVERIFY(!Cp932Codec::encode(QStringLiteral("a😀"), out));
        QVERIFY(Cp932Codec::canEncode(QStringLiteral("写真")));
    }

    // Two kinds of stray byte are tried: 0xFF in the middle, and 0x81, a lead byte whose second
    // half is cut off by the end of the data. The literal is split after 0xFF because the letter b
    // would otherwise be taken as one more hex digit.
    void codecKeepsStrayBytes()
    {
        // Bytes that are no CP932 character come back unchanged after a round trip.
        const QByteArray bytes("a\xFF" "b\x81", 4);
        QByteArray out;
        QVERIFY(Cp932Codec::encode(Cp932Codec::decode(bytes), out));
        QCOMPARE(out, bytes);
    }

    void readsLikeTheProfileFunctions_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<default>" when the default comes back

        // One sample serves each row. It mixes CR LF and bare LF line ends and puts blanks inside
        // the brackets of the second header, so the lookups below also show that both are
        // accepted.
        const QByteArray file = "[sec]\r\n"
                                "  spaced   =   a b  \r\n"
                                "quoted=\"  inner  \"\r\n"
                                "single='x'\r\n"
                                "half=\"open\r\n"
                                "UPPER=1\r\n"
                                "empty=\r\n"
                                "eq=a=b\r\n"
                                "\r\n"
                                "[ \x83\x74\x83\x48\x83\x93\x83\x67 ]\n" // "フォント", LF only
                                "Name=\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E\n"
                                "\x89\xFC\x8D\x73\x97\xCA=7\n"; // 改行量=7
        // Blanks around the key and at both ends of the value are dropped, while the one inside
        // stays: "   a b  " reads as "a b".
        QTest::newRow("blanks around key and value") << file << "sec" << "spaced" << "a b";
        // Quotes come off after the outer blanks, so blanks inside the quotes survive; a value
        // that must begin or end with blanks can be kept this way.
        QTest::newRow("one pair of quotes") << file << "sec" << "quoted" << "  inner  ";
        QTest::newRow("single quotes") << file << "sec" << "single" << "x";
        QTest::newRow("unpaired quote stays") << file << "sec" << "half" << "\"open";
        // The file has [sec] and UPPER, the lookup asks for SEC and upper: letter case counts in
        // neither name.
        QTest::newRow("upper-case key in file") << file << "SEC" << "upper" << "1";
        // A key that is present with nothing after the equals sign reads as empty text; the
        // default is for a missing key or section.
        QTest::newRow("empty value is no default") << file << "sec" << "empty" << "";
        QTest::newRow("first = splits") << file << "sec" << "eq" << "a=b";
        QTest::newRow("missing key") << file << "sec" << "none" << "<default>";
        QTest::newRow("missing section") << file << "other" << "spaced" << "<default>";
        QTest::newRow("Japanese section, full-width blank kept") << file << "フォント" << "name" << "ＭＳ Ｐゴシック";
        QTest::newRow("Japanese key") << file << "フォント" << "改行量" << "7";
    }
    void readsLikeTheProfileFunctions()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const IniFile ini = IniFile::fromBytes(file);
        QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
    }

    void readsIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -999 = the default
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("negative") << "-17" << -17;
        QTest::newRow("0x hex") << "0x10" << 16;
        QTest::newRow("0X hex") << "0X1f" << 31;
        QTest::newRow("dollar hex") << "$FF" << 255;
        // Hex is taken as a 32-bit pattern, so a value with the top bit set is accepted and comes
        // back negative, here -2147483640. System colours depend on this.
        QTest::newRow("system colour") << "$80000008" << static_cast<int>(0x80000008u);
        QTest::newRow("0x alone") << "0x" << -999;
        QTest::newRow("text") << "abc" << -999;
        QTest::newRow("trailing text") << "12px" << -999;
        // This is 2 to the power 32; cutting it to 32 bits would give 0, which looks like a real
        // value, so the default is expected.
        QTest::newRow("beyond 32 bits") << "4294967296" << -999;
        // In decimal the range is that of a signed int, so one past 2147483647 is refused although
        // hex may use the same bit.
        QTest::newRow("beyond int") << "2147483648" << -999;
        QTest::newRow("empty") << "" << -999;
        // Blanks and one pair of quotes are removed before the number is parsed, as for text
        // values.
        QTest::newRow("quoted and spaced") << "  \"12\" " << 12;
    }
    void readsIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const IniFile ini = IniFile::fromBytes("[s]\r\nk=" + text.toLatin1() + "\r\n");
        QCOMPARE(ini.readInteger(QStringLiteral("s"), QStringLiteral("k"), -999), expected);
    }

    void cutsLongValuesAtACharacterBoundary_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expectedBytes");
        QTest::newRow("3000 ASCII bytes") << QByteArray(3000, 'x') << 2047;
        // 1 + 2 * 1500 bytes: the character across byte 2047 is dropped whole.
        QByteArray dbcs = "a";
        for (int i = 0; i < 1500; ++i)
            dbcs += "\x8E\xCA"; // 写
        // With the leading single byte, 1 + 2 * 1023 = 2047, so the limit falls between two
        // characters and all 2047 bytes stay.
        QTest::newRow("double-byte across the limit") << dbcs << 2047;
        QByteArray even;
        for (int i = 0; i < 1500; ++i)
            even += "\x8E\xCA";
        // Without it, byte 2047 is the first half of the 1024th character. Keeping it would leave
        // a lone lead byte, so the cut moves back to 2 * 1023 = 2046.
        QTest::newRow("double-byte, even start") << even << 2046;
    }
    void cutsLongValuesAtACharacterBoundary()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, expectedBytes);
        const IniFile ini = IniFile::fromBytes("[s]\r\nk=" + value + "\r\n");
        QByteArray out;
        // The limit counts bytes but readString returns characters, so the result is encoded again
        // before its length is measured.
        QVERIFY(Cp932Codec::encode(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QString()), out));
        QCOMPARE(out.size(), expectedBytes);
        QCOMPARE(out, value.left(expectedBytes));
    }

    void writesInPlaceAndKeepsTheRest()
    {
        const QByteArray before = "; a note\r\n"
                                  "[Other]\r\n"
                                  "keep=1\r\n"
                                  "[View]\r\n"
                                  "GRID = 0\r\n"
                                  "mine=x\r\n"
                                  "\r\n"
                                  "[Tail]\r\n"
                                  "t=2\r\n";
        IniFile ini = IniFile::fromBytes(before);
        // The key is found despite its letter case. Its line is rewritten with the spelling from
        // the file but without the blanks: "GRID = 0" becomes "GRID=1".
        ini.writeInteger(QStringLiteral("view"), QStringLiteral("grid"), 1);   // replaced in place
        // A new key goes after the last filled line of its section, ahead of the blank line, so
        // that line still parts it from [Tail].
        ini.writeInteger(QStringLiteral("view"), QStringLiteral("kara"), 1);   // appended to its section
        ini.writeString(QStringLiteral("画面"), QStringLiteral("width"), QStringLiteral("630")); // new section at the end
        // The section made by the previous call is found again; otherwise the header would appear
        // twice in the expected bytes.
        ini.writeString(QStringLiteral("画面"), QStringLiteral("height"), QStringLiteral("891"));
        const QByteArray expected = "; a note\r\n"
                                    "[Other]\r\n"
                                    "keep=1\r\n"
                                    "[View]\r\n"
                                    "GRID=1\r\n"
                                    "mine=x\r\n"
                                    "kara=1\r\n"
                                    "\r\n"
                                    "[Tail]\r\n"
                                    "t=2\r\n"
                                    "[\x89\xE6\x96\xCA]\r\n"
                                    "width=630\r\n"
                                    "height=891\r\n";
        QCOMPARE(ini.toBytes(), expected);
    }

    void writesUtf8WhenCp932CannotHoldTheText()
    {
        IniFile ini;
        // Hangul has no CP932 code, and one such value turns the whole file to UTF-8 with a byte
        // order mark. The full-width tilde beside it exists in both encodings and must survive as
        // well.
        ini.writeString(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("서울～"));
        const QByteArray bytes = ini.toBytes();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[s]\r\nt="));
        const IniFile back = IniFile::fromBytes(bytes);
        QVERIFY(back.readAsUtf8());
        QCOMPARE(back.readString(QStringLiteral("s"), QStringLiteral("t"), QString()), QStringLiteral("서울～"));
        // Text that fits is written in CP932 again.
        IniFile plain;
        plain.writeString(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("～"));
        QCOMPARE(plain.toBytes(), QByteArray("[s]\r\nt=\x81\x60\r\n"));
    }

    void lineBreaksInAValueDoNotSplitTheFile()
    {
        IniFile ini;
        ini.writeString(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("a\nb"));
        ini.writeString(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("c"));
        // The line feed is written as a blank. Left as it was, "b" would become a line of its own
        // and be lost from the value.
        QCOMPARE(ini.toBytes(), QByteArray("[s]\r\nt=a b\r\nu=c\r\n"));
    }

    void colourTexts_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        // Colour values hold red in the lowest byte, then green, then blue, so 0x0000FF is red and
        // not blue.
        QTest::newRow("red") << 0x0000FFu << "clRed";
        QTest::newRow("black") << 0x000000u << "clBlack";
        QTest::newRow("cream") << 0xF0FBFFu << "clCream";
        QTest::newRow("window text") << 0x80000008u << "clWindowText";
        QTest::newRow("hot light") << 0x8000001Au << "clHotLight";
        QTest::newRow("menu bar") << 0x8000001Eu << "clMenuBar";
        QTest::newRow("none") << 0x1FFFFFFFu << "clNone";
        QTest::newRow("default") << 0x20000000u << "clDefault";
        QTest::newRow("no name") << 0x00030201u << "$00030201";
        // The top bit marks a system colour and the low part is its index: 0x19 is 25. An index
        // without a name falls back to a dollar sign and eight hex digits, as plain colours do.
        QTest::newRow("unnamed system colour 25") << 0x80000019u << "$80000019";
    }
    void colourTexts()
    {
        QFETCH(quint32, value);
        QFETCH(QString, text);
        QCOMPARE(ColorToText(value), text);
        QCOMPARE(TextToColor(text), std::optional<ColorValue>(value));
    }

    void colourTextsRead()
    {
        QCOMPARE(TextToColor(QStringLiteral("255")), std::optional<ColorValue>(0xFF));
        QCOMPARE(TextToColor(QStringLiteral("clred")), std::optional<ColorValue>(0xFF));
        // Unreadable text gives no value instead of black, so a caller can tell it from a colour
        // and apply its own default.
        QCOMPARE(TextToColor(QStringLiteral("purple-ish")), std::nullopt);
    }

    void lineBreakMarker()
    {
        // Each CR LF pair turns into one marker, which lets a text of several lines fit in a
        // single INI line.
        QCOMPARE(EncodeLineBreaks(QStringLiteral("a\r\nb\r\nc")), QStringLiteral("a-mfcrlf-b-mfcrlf-c"));
        QCOMPARE(EncodeLineBreaks(QStringLiteral("one line")), QStringLiteral("one line"));
        QCOMPARE(DecodeLineBreaks(QStringLiteral("a-mfcrlf-b-mfcrlf-c")), QStringLiteral("a\r\nb\r\nc"));
        // A marker the user typed reads back as a line break.
        QCOMPARE(DecodeLineBreaks(EncodeLineBreaks(QStringLiteral("x-mfcrlf-y"))), QStringLiteral("x\r\ny"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
