/*
 * Tests StrConv, which converts text under a bit-mask mode: rows show 1 upper case, 2 lower case,
 * 4 wide, 8 narrow, 16 katakana and 32 hiragana. Bits combine, but each opposing pair yields an
 * empty string. strConv covers single cases, and longText checks a long input and its round trip.
 * resultsStayShiftJis passes every result through Cp932::encode to check that it can be encoded.
 */
#include "Cp932.h"
#include "UnitStrConv.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The data rows pass raw mode numbers, and longText uses the named constants.
class TestStrConv : public QObject
{
    Q_OBJECT

private slots:
    void strConv_data();
    void strConv();
    void longText();
    void resultsStayShiftJis();
};

void TestStrConv::strConv_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    // upper / lower case
    QTest::newRow("upper ascii") << u"h123abc"_s << 1 << u"H123ABC"_s;
    QTest::newRow("upper full-width") << u"ａｂｃ"_s << 1 << u"ＡＢＣ"_s;
    // Upper casing changes letters only; kana of either width are left as they are.
    QTest::newRow("upper leaves kana") << u"かなｶﾅ"_s << 1 << u"かなｶﾅ"_s;
    QTest::newRow("lower") << u"ABCＡＢＣ"_s << 2 << u"abcａｂｃ"_s;

    // half width -> full width
    QTest::newRow("wide digits") << u"123"_s << 4 << u"１２３"_s;
    QTest::newRow("wide letters") << u"aZ"_s << 4 << u"ａＺ"_s;
    QTest::newRow("wide blank") << u" "_s << 4 << u"　"_s;
    QTest::newRow("wide symbols") << u"-()/.,"_s << 4 << u"－（）／．，"_s;
    QTest::newRow("wide quote, backslash, tilde") << u"'\"\\~"_s << 4 << u"＇＂＼～"_s;
    // A half-width kana followed by its sound mark becomes one voiced full-width character, so 2
    // characters give 1.
    QTest::newRow("wide kana composes voiced") << u"ｶﾞｷﾞﾊﾟﾎﾟｳﾞ"_s << 4 << u"ガギパポヴ"_s;
    QTest::newRow("wide kana plain") << u"ｱｲｳｴｵｧｯｰ"_s << 4 << u"アイウエオァッー"_s;
    QTest::newRow("wide punctuation") << u"｡｢｣､･"_s << 4 << u"。「」、・"_s;
    QTest::newRow("wide lone sound marks") << u"ﾞﾟ"_s << 4 << u"゛゜"_s;
    // A mark with no composed form for its kana becomes a separate full-width ゛ instead.
    QTest::newRow("wide mark without composed form") << u"ｱﾞ"_s << 4 << u"ア゛"_s;
    QTest::newRow("wide keeps kanji and full width") << u"平成ａ１"_s << 4 << u"平成ａ１"_s;
    QTest::newRow("wide keeps hiragana") << u"ひらがな"_s << 4 << u"ひらがな"_s;
    QTest::newRow("wide number for a message") << u"8"_s << 4 << u"８"_s;

    // full width -> half width
    QTest::newRow("narrow alnum") << u"ＡＢＣ１２３ａ"_s << 8 << u"ABC123a"_s;
    QTest::newRow("narrow blank") << u"　"_s << 8 << u" "_s;
    // Narrowing splits a voiced katakana into a base and a mark, so 1 character gives 2.
    QTest::newRow("narrow voiced katakana") << u"ガパヴ"_s << 8 << u"ｶﾞﾊﾟｳﾞ"_s;
    QTest::newRow("narrow long vowel and punctuation") << u"ー。「」、・"_s << 8 << u"ｰ｡｢｣､･"_s;
    QTest::newRow("narrow sound marks") << u"゛゜"_s << 8 << u"ﾞﾟ"_s;
    QTest::newRow("narrow keeps hiragana") << u"ひらがな"_s << 8 << u"ひらがな"_s;
    // Full-width signs not in the narrow mapping are left full width.
    QTest::newRow("narrow keeps yen and pound") << u"￥￡￠￢"_s << 8 << u"￥￡￠￢"_s;
    QTest::newRow("narrow keeps kanji") << u"保険"_s << 8 << u"保険"_s;

    // kana
    QTest::newRow("katakana") << u"ひらがなゝゞぁゕゖ"_s << 16 << u"ヒラガナヽヾァヵヶ"_s;
    QTest::newRow("katakana keeps half width") << u"ｶﾅ"_s << 16 << u"ｶﾅ"_s;
    QTest::newRow("hiragana") << u"カタカナヴヽヾァヵヶ"_s << 32 << u"かたかなゔゝゞぁゕゖ"_s;
    // Characters not in the hiragana mapping are left as they are.
    QTest::newRow("hiragana keeps ヷ and ー") << u"ヷー"_s << 32 << u"ヷー"_s;

    // combinations
    QTest::newRow("wide + katakana") << u"ｶﾞｲ かな 1"_s << 4 + 16 << u"ガイ　カナ　１"_s;
    QTest::newRow("wide + hiragana") << u"ｶﾅ"_s << 4 + 32 << u"かな"_s;
    QTest::newRow("narrow + katakana") << u"かな"_s << 8 + 16 << u"ｶﾅ"_s;
    QTest::newRow("upper + wide") << u"abc"_s << 1 + 4 << u"ＡＢＣ"_s;
    QTest::newRow("upper + narrow") << u"ａｂｃ"_s << 1 + 8 << u"ABC"_s;

    // edges
    QTest::newRow("empty") << QString() << 4 << QString();
    QTest::newRow("mode 0 leaves text") << u"aｶ"_s << 0 << u"aｶ"_s;
    // Each opposing pair of bits, upper with lower, wide with narrow, katakana with hiragana,
    // yields an empty string.
    QTest::newRow("upper and lower") << u"a"_s << 1 + 2 << QString();
    QTest::newRow("wide and narrow") << u"a"_s << 4 + 8 << QString();
    QTest::newRow("katakana and hiragana") << u"a"_s << 16 + 32 << QString();
}

void TestStrConv::strConv()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QTEST(StrConv(text, mode), "expected");
}

// A long text is mapped whole, however long its result.
void TestStrConv::longText()
{
    // Each unit ｶﾞ1 plus a blank is four characters and becomes three when widened; narrowing must
    // restore the input exactly.
    const QString text = QString(u"ｶﾞ1 "_s).repeated(1000);
    const QString wide = StrConv(text, StrConvWide);
    QCOMPARE(wide, QString(u"ガ１　"_s).repeated(1000));
    QCOMPARE(StrConv(wide, StrConvNarrow), text);
}

// What the width mapping gives can always be written to a Shift-JIS file.
void TestStrConv::resultsStayShiftJis()
{
    QString all;
    // The input holds each printable ASCII character from 0x20 to 0x7E and each half-width
    // katakana from U+FF61 to U+FF9F.
    for (char16_t c = 0x20; c < 0x7F; ++c)
        all += QChar(c);
    for (char16_t c = 0xFF61; c <= 0xFF9F; ++c)
        all += QChar(c);
    for (int mode : {4, 8, 4 + 16, 4 + 32, 8 + 16}) {
        bool ok = false;
        QString bad;
        Cp932::encode(StrConv(all, mode), &ok, &bad);
        // The failure message shows the mode and what encode put in bad.
        QVERIFY2(ok, qPrintable(u"mode %1: %2"_s.arg(mode).arg(bad)));
        // Widening first also checks each mode when it is applied to text that is already wide.
        Cp932::encode(StrConv(StrConv(all, 4), mode), &ok, &bad);
        QVERIFY2(ok, qPrintable(u"mode 4 then %1: %2"_s.arg(mode).arg(bad)));
    }
}

QTEST_GUILESS_MAIN(TestStrConv)
#include "tst_unitstrconv.moc"
