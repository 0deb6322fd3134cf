/*
 * Tests the text helpers in UnitGlobal.h used for TAB-joined combo items and delimited fields,
 * plus IIf. The GetDelimitedField rows check that the field search follows Shift-JIS byte rules: a
 * delimiter equal to the trail byte of a double-byte character does not split. Characters outside
 * Shift-JIS still split normally.
 */
#include "Cp932.h"
#include "UnitGlobal.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestGlobal : public QObject
{
    Q_OBJECT

private slots:
    void textAroundTab_data();
    void textAroundTab();
    void delimitedField_data();
    void delimitedField();
    void comboIndex();
    void iif();
};

void TestGlobal::textAroundTab_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("code and name") << u"11\t訪問介護"_s << u"11"_s << u"訪問介護"_s;
    // Only the first TAB splits, and the rest of the text stays in the part after it.
    QTest::newRow("three fields") << u"12\t生活保護法\t100"_s << u"12"_s << u"生活保護法\t100"_s;
    // Without a TAB both parts are empty, not the whole text.
    QTest::newRow("no tab") << u"訪問介護"_s << QString() << QString();
    QTest::newRow("leading tab") << u"\tname"_s << QString() << u"name"_s;
    QTest::newRow("trailing tab") << u"11\t"_s << u"11"_s << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestGlobal::textAroundTab()
{
    QFETCH(QString, text);
    QTEST(GetTextBeforeTab(text), "before");
    QTEST(GetTextAfterTab(text), "after");
}

void TestGlobal::delimitedField_data()
{
    QTest::addColumn<QString>("delim");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // Fields have blanks around them, and the second row shows them trimmed; the full-width-blank
    // row shows that only ASCII blanks are removed.
    const QString abc = u"a\t b \tc"_s;
    QTest::newRow("first") << u"\t"_s << 0 << abc << u"a"_s;
    QTest::newRow("second, trimmed") << u"\t"_s << 1 << abc << u"b"_s;
    QTest::newRow("last") << u"\t"_s << 2 << abc << u"c"_s;
    QTest::newRow("past the end") << u"\t"_s << 3 << abc << QString();
    QTest::newRow("negative") << u"\t"_s << -1 << abc << QString();
    // An empty field gives an empty string, the same as an index past the end.
    QTest::newRow("empty field") << u","_s << 1 << u"a,,c"_s << QString();
    QTest::newRow("trailing empty field") << u","_s << 2 << u"a,b,"_s << QString();
    QTest::newRow("no delimiter, index 0") << u","_s << 0 << u" whole "_s << u"whole"_s;
    // Only the delimiter's first character is used: the comma splits, while the semicolon stays
    // inside the field.
    QTest::newRow("first character of delim") << u",;"_s << 1 << u"a,b;c"_s << u"b;c"_s;
    // An empty delimiter returns the whole text as field 0.
    QTest::newRow("empty delim") << QString() << 0 << u"a,b"_s << u"a,b"_s;
    QTest::newRow("empty text") << u","_s << 0 << QString() << QString();
    QTest::newRow("full-width blank kept") << u","_s << 0 << u"　a　,b"_s << u"　a　"_s;
    // 表 is 0x95 0x5C and ソ is 0x83 0x5C in Shift-JIS: their second byte is a backslash.
    QTest::newRow("trail byte is no delimiter") << u"\\"_s << 0 << u"表示\\ソフト"_s << u"表示"_s;
    QTest::newRow("trail byte is no delimiter, 2nd") << u"\\"_s << 1 << u"表示\\ソフト"_s << u"ソフト"_s;
    QTest::newRow("pipe trail byte") << u"|"_s << 1 << u"ポ|x"_s << u"x"_s; // ポ = 0x83 0x7C
    // A delimiter that is itself double-byte never matches, so the text stays whole.
    QTest::newRow("double-byte delimiter never splits") << u"、"_s << 0 << u"a、b"_s << u"a、b"_s;
    QTest::newRow("half-width kana delimiter splits") << u"ｱ"_s << 1 << u"aｱb"_s << u"b"_s;
    QTest::newRow("outside Shift-JIS") << u"\t"_s << 1 << u"😀\t 🍣 "_s << u"🍣"_s;
    QTest::newRow("outside Shift-JIS, past the end") << u"\t"_s << 2 << u"😀\t🍣"_s << QString();
}

void TestGlobal::delimitedField()
{
    QFETCH(QString, delim);
    QFETCH(int, index);
    QFETCH(QString, text);
    QTEST(GetDelimitedField(delim, index, text), "field");
}

void TestGlobal::comboIndex()
{
    const QStringList items{u"11\t訪問介護"_s, u"名前だけ"_s, u"12\t訪問入浴\t2"_s, u"11\t重複"_s, u"もう一つ"_s};
    // The code is the whole text before the first TAB and must match exactly; the first match
    // wins, so duplicate code 11 gives 0 and the prefix 1 gives -1.
    QCOMPARE(IndexOfComboCode(items, u"11"_s), 0);
    QCOMPARE(IndexOfComboCode(items, u"12"_s), 2);
    QCOMPARE(IndexOfComboCode(items, u"13"_s), -1);
    QCOMPARE(IndexOfComboCode(items, u"1"_s), -1);
    QCOMPARE(IndexOfComboCode(items, QString()), 1); // the first item without a TAB
    QCOMPARE(IndexOfComboCode({}, u"11"_s), -1);

    // The field at the given TAB-separated index must match exactly, the first matching item wins,
    // and field 0 of an item with no TAB is the whole item.
    QCOMPARE(IndexOfComboField(items, 1, u"訪問入浴"_s), 2);
    QCOMPARE(IndexOfComboField(items, 2, u"2"_s), 2);
    QCOMPARE(IndexOfComboField(items, 1, u"重複"_s), 3);
    QCOMPARE(IndexOfComboField(items, 0, u"名前だけ"_s), 1);
    QCOMPARE(IndexOfComboField(items, 1, u"訪問"_s), -1);
}

void TestGlobal::iif()
{
    QCOMPARE(IIf(true, 1, 2), 1);
    QCOMPARE(IIf(false, 1, 2), 2);
    QCOMPARE(IIf(false, u"a"_s, u"b"_s), u"b"_s);
    // A null QVariant of type int shows that IIf returns the chosen argument with its type kept,
    // not an empty QVariant.
    const QVariant null = QVariant(QMetaType::fromType<int>());
    QVERIFY(null.isNull());
    const QVariant got = IIf(false, QVariant(5), null);
    QVERIFY(got.isNull());
    QCOMPARE(got.metaType(), QMetaType::fromType<int>());
    QCOMPARE(IIf(true, QVariant(u"x"_s), QVariant()), QVariant(u"x"_s));
}

QTEST_GUILESS_MAIN(TestGlobal)
#include "tst_unitglobal.moc"
