// Record formatters, field formats and the claim model, without a database.
#include "ClaimModel.h"
#include "SubmissionFile.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the submission-file record formatters and field helpers on records built in memory. Most
// tests split the formatted line on commas and inspect single fields by position.
class TestSubmissionFile : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot fills a table, and QtTest runs the slot of the same name without the suffix
    // once for each row of that table.
    void fieldFormats_data();
    void fieldFormats();
    void fieldCounts();
    void kanriServiceClassAndEmptyDetail();
    void comprehensiveFields_data();
    void comprehensiveFields();
    void kihonPublicExpense();
    void insurerNumbers_data();
    void insurerNumbers();
    void meisaiServiceKind();
    void syukeiSlot13NeverWritten();
    void refusedTexts_data();
    void refusedTexts();
    void collections();
    void namedColumns_data();
    void namedColumns();
    void careLevelInEveryRecord_data();
    void careLevelInEveryRecord();
    void datesNotKnownOrOpen_data();
    void datesNotKnownOrOpen();
};

void TestSubmissionFile::fieldFormats_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    using namespace SubmissionField;
    // Q quotes its argument whatever it is, text or number, and an empty text gives two quotes.
    QTest::newRow("Q number") << Q(1234) << u"\"1234\""_s;
    QTest::newRow("Q negative") << Q(-5) << u"\"-5\""_s;
    QTest::newRow("Q empty text") << Q(QString()) << u"\"\""_s;
    // QPlus writes empty quotes for zero and below and the number only when it is positive. Q0
    // empties only zero and keeps negatives.
    QTest::newRow("Q+ zero") << QPlus(0) << u"\"\""_s;
    QTest::newRow("Q+ negative") << QPlus(-3) << u"\"\""_s;
    QTest::newRow("Q+ positive") << QPlus(7) << u"\"7\""_s;
    QTest::newRow("Q0 zero") << Q0(0) << u"\"\""_s;
    QTest::newRow("Q0 negative") << Q0(-3) << u"\"-3\""_s;
    // N is the only format shown here that writes no quotes.
    QTest::newRow("N") << N(-12) << u"-12"_s;
    // D2 pads to two digits but does not cut longer numbers, so 100 stays 100.
    QTest::newRow("D2 1") << D2(1) << u"\"01\""_s;
    QTest::newRow("D2 99") << D2(99) << u"\"99\""_s;
    QTest::newRow("D2 100") << D2(100) << u"\"100\""_s;
    // CareManagerNo pads to eight digits, so 1234567 gets its leading zero back, and 0 is written
    // empty.
    QTest::newRow("care manager keeps its leading zero") << CareManagerNo(1234567) << u"\"01234567\""_s;
    QTest::newRow("care manager 0 is empty") << CareManagerNo(0) << u"\"\""_s;
    // HexFrom(175, 160) gives AF, which is 175 in hex, while HexFrom(46, 160) gives the plain
    // digits 46.
    QTest::newRow("hex from 160: 175") << HexFrom(175, 160) << u"AF"_s;
    QTest::newRow("hex from 160: 46") << HexFrom(46, 160) << u"46"_s;
}

void TestSubmissionFile::fieldFormats()
{
    // The formatters ran when the data table was built, so this slot only compares their result
    // with the expected text.
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestSubmissionFile::fieldCounts()
{
    // The field count is the commas plus one. That holds only while no field text contains a
    // comma, and refusedTexts shows that commas are refused in submission text.
    auto count = [](const QString &s) { return int(s.count(u',')) + 1; };
    // Each record is cleared first, so the count checks the layout rather than leftover values.
    TKaigoKyufuKanri k;
    k.clear();
    TKaigoSyukei s;
    s.clear();
    TKaigoKyufuSeikyu c;
    c.clear();
    TKaigoKihon b;
    b.clear();
    TKaigoMeisai m;
    m.clear();
    TKaigoKihonSyukei ks;
    ks.clear();
    QCOMPARE(count(FormatKanriRecord(k)), 27);
    // The bool argument selects the longer or the shorter 7111 layout: 18 fields when true, 12
    // when false.
    QCOMPARE(count(FormatSyukeiRecord(s, true)), 18);
    QCOMPARE(count(FormatSyukeiRecord(s, false)), 12);
    QCOMPARE(count(FormatSeikyuRecord(c)), 20);
    // The 200904 formatter writes four more fields than FormatSeikyuRecord, 24 against 20.
    QCOMPARE(count(FormatSeikyuRecord200904(c)), 24);
    QCOMPARE(count(FormatKihonRecord(b)), 56);
    QCOMPARE(count(FormatMeisaiRecord(m)), 18);
    QCOMPARE(count(FormatKihonSyukeiRecord(ks)), 38);
}

void TestSubmissionFile::kanriServiceClassAndEmptyDetail()
{
    TKaigoKyufuKanri k;
    k.clear();
    k.num(KanriField::ServiceClass) = 175;
    // at(18) is field 19, the service class, where 175 is written as AF and 46 as plain digits.
    QCOMPARE(FormatKanriRecord(k).split(u',').at(18), u"\"AF\""_s);
    k.num(KanriField::ServiceClass) = 46;
    QCOMPARE(FormatKanriRecord(k).split(u',').at(18), u"\"46\""_s);
    k.num(KanriField::ServiceClass) = 0; // a recipient-month without service lines: fields 17-20 empty
    const QStringList f = FormatKanriRecord(k).split(u',');
    // Fields are numbered from 1, so field n is at index n - 1.
    for (int n = 17; n <= 23; ++n)
        QCOMPARE(f.at(n - 1), u"\"\""_s);
}

// "8171": every field quoted; the fields the layout marks 設定不要 for 介護予防ケアマネジメント
// empty even when the record holds a value there; the fields the claim uses keep a 0.
void TestSubmissionFile::comprehensiveFields_data()
{
    QTest::addColumn<int>("kind"); // 1 "01", 2 "02", 10 "10"
    QTest::addColumn<QList<int>>("empty");
    QTest::addColumn<QList<int>>("zero");
    // These 1-based field numbers must be written empty even when the record holds a value there.
    QList<int> kihonEmpty{16, 19, 29, 30, 31, 32};
    for (int n = 35; n <= 56; ++n)
        kihonEmpty << n; // 39 and 40 too while no public expense applies
    // These fields must keep 0 in a cleared record rather than turning empty.
    QList<int> kihonZero{14, 33, 34};
    QTest::newRow("01") << 1 << kihonEmpty << kihonZero;
    QTest::newRow("02") << 2 << QList<int>{12, 13, 16, 17} << QList<int>{7, 8, 9, 10, 11, 14, 15};
    QList<int> totalsEmpty{8, 9, 10, 11, 12, 13, 17};
    for (int n = 20; n <= 38; ++n)
        totalsEmpty << n;
    // For 10, fields 8 to 13, 17 and 20 to 38 must be empty, and fields 7, 14 to 16, 18 and 19
    // keep their 0.
    QTest::newRow("10") << 10 << totalsEmpty << QList<int>{7, 14, 15, 16, 18, 19};
}

void TestSubmissionFile::comprehensiveFields()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, empty);
    QFETCH(QList<int>, zero);
    // A cleared record with 5 in every integer slot that should be empty.
    QStringList cleared, filled;
    // kind picks the record type from the row: 1 means 01, 2 means 02, and any other value means
    // 10.
    if (kind == 1) {
        TKaigoKihon b;
        b.clear();
        cleared = FormatKihonRecord(b).split(u',');
        for (int n : empty)
            b.numAt(n) = n == 30 || n == 39 || n == 40 ? 0 : 5;
        filled = FormatKihonRecord(b).split(u',');
    } else if (kind == 2) {
        TKaigoMeisai m;
        m.clear();
        cleared = FormatMeisaiRecord(m).split(u',');
        for (int n : empty)
            m.numAt(n) = 5;
        filled = FormatMeisaiRecord(m).split(u',');
    } else {
        TKaigoKihonSyukei t;
        t.clear();
        cleared = FormatKihonSyukeiRecord(t).split(u',');
        for (int n : empty)
            t.numAt(n) = 5;
        filled = FormatKihonSyukeiRecord(t).split(u',');
    }
    // Every field of the cleared record must be quoted. The size of at least 2 stops a lone quote
    // from passing as both ends.
    for (const QString &field : std::as_const(cleared))
        QVERIFY2(field.startsWith(u'"') && field.endsWith(u'"') && field.size() >= 2, qPrintable(field));
    // Empty fields are checked in both records, because the formatter must ignore the 5 stored in
    // them.
    for (int n : empty) {
        QCOMPARE(cleared.at(n - 1), u"\"\""_s);
        QCOMPARE(filled.at(n - 1), u"\"\""_s);
    }
    for (int n : zero)
        QCOMPARE(cleared.at(n - 1), u"\"0\""_s);
}

// The public-expense columns of "01" are written where they apply, that is when they hold a value.
void TestSubmissionFile::kihonPublicExpense()
{
    TKaigoKihon b;
    b.clear();
    // With a public-expense number, rate, units and amount set, their fields are written at
    // indexes 6, 7, 29, 38 and 39, that is fields 7, 8, 30, 39 and 40.
    b.text(KihonField::KouhiFutanNo) = u"12131015"_s;
    b.text(KihonField::KouhiJyukyuNo) = u"7654321"_s;
    b.num(KihonField::Kouhi1KyufuRitu) = 100;
    b.num(KihonField::Kouhi1Tani) = 430;
    b.num(KihonField::Kouhi1SeikyuGaku) = 4661;
    const QStringList f = FormatKihonRecord(b).split(u',');
    QCOMPARE(f.at(6), u"\"12131015\""_s);
    QCOMPARE(f.at(7), u"\"7654321\""_s);
    QCOMPARE(f.at(29), u"\"100\""_s);
    QCOMPARE(f.at(38), u"\"430\""_s);
    QCOMPARE(f.at(39), u"\"4661\""_s);
    QCOMPARE(f.at(40), u"\"\""_s); // 本人負担額
}

// 証記載保険者番号: eight digits in "8222" and "8171", as stored in "8125".
void TestSubmissionFile::insurerNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    // Six digits get two leading zeros, eight digits stay as they are, an empty value stays empty,
    // and text that is not all digits passes through unchanged.
    QTest::newRow("six digits") << u"131001"_s << u"00131001"_s;
    QTest::newRow("eight digits") << u"00131001"_s << u"00131001"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not digits") << u"13A001"_s << u"13A001"_s;
}

void TestSubmissionFile::insurerNumbers()
{
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QCOMPARE(InsurerNoField(stored), field);
    // InsurerNoOfField strips the padding again: 00131001 gives 131001. So the eight-digit row
    // does not get its stored text back, while the other rows do.
    QCOMPARE(InsurerNoOfField(field), stored == u"00131001"_s ? u"131001"_s : stored);

    // The same padded value must appear in every record that carries the insurer number.
    const QString quoted = u'"' + field + u'"';
    TKaigoKyufuKanri k;
    k.clear();
    k.text(KanriField::HokensyaNo) = stored;
    // CsvColumn counts the two leading fields of a work-copy line (see namedColumns_data), so
    // subtracting 2 gives the index in the bare record.
    QCOMPARE(FormatKanriRecord(k).split(u',').at(CsvColumn(KanriField::HokensyaNo) - 2), quoted);
    TKaigoKihon b;
    b.clear();
    b.text(KihonField::HokensyaNo) = stored;
    QCOMPARE(FormatKihonRecord(b).split(u',').at(CsvColumn(KihonField::HokensyaNo) - 2), quoted);
    TKaigoMeisai m;
    m.clear();
    m.text(MeisaiField::HokensyaNo) = stored;
    QCOMPARE(FormatMeisaiRecord(m).split(u',').at(CsvColumn(MeisaiField::HokensyaNo) - 2), quoted);
    TKaigoKihonSyukei t;
    t.clear();
    t.text(KihonSyukeiField::HokensyaNo) = stored;
    QCOMPARE(FormatKihonSyukeiRecord(t).split(u',').at(CsvColumn(KihonSyukeiField::HokensyaNo) - 2), quoted);
    TKaigoKyufuSeikyu c;
    c.clear();
    c.text(SeikyuField::HokensyaNo) = stored;
    // FormatSeikyuRecord200904 writes the stored number as it is, without padding.
    QCOMPARE(FormatSeikyuRecord200904(c).split(u',').at(CsvColumn(SeikyuField::HokensyaNo) - 2), u'"' + stored + u'"');
}

void TestSubmissionFile::meisaiServiceKind()
{
    TKaigoMeisai m;
    m.clear();
    // 11485185 is 0xAF4001. Shifting right by 16 and masking gives 0xAF, which is 175. The low 16
    // bits, 0x4001, printed in hex give the text 4001, which is stored as the integer 4001.
    const int code = 11485185; // AF4001
    m.num(MeisaiField::ServiceKind) = (code >> 16) & 0xFF;
    m.num(MeisaiField::ServiceItem) = QString::number(code & 0xFFFF, 16).toInt();
    const QStringList f = FormatMeisaiRecord(m).split(u',');
    // Kind 175 comes out as AF, and item 4001 comes out as its plain digits.
    QCOMPARE(f.at(6), u"\"AF\""_s);
    QCOMPARE(f.at(7), u"\"4001\""_s);
}

void TestSubmissionFile::syukeiSlot13NeverWritten()
{
    TKaigoSyukei s;
    s.clear();
    // NotCarried holds a number that appears nowhere else in the line, so its absence from the
    // text shows that the slot is never written.
    s.num(SyukeiField::NotCarried) = 987654;
    s.num(SyukeiField::RiyousyaFutan) = 1;
    QVERIFY(!FormatSyukeiRecord(s, true).contains(u"987654"_s));
    // The lambda is called at once to build the source record. CopySyukei keeps Kensu but leaves
    // NotCarried and TokuteiDays at 0.
    const TKaigoSyukei copy = CopySyukei([] {
        TKaigoSyukei x;
        x.clear();
        x.num(SyukeiField::Kensu) = 3;
        x.num(SyukeiField::NotCarried) = 5;
        x.num(SyukeiField::TokuteiDays) = 9;
        return x;
    }());
    QCOMPARE(copy.num(SyukeiField::Kensu), 3);
    QCOMPARE(copy.num(SyukeiField::NotCarried), 0);
    QCOMPARE(copy.num(SyukeiField::TokuteiDays), 0);
}

void TestSubmissionFile::refusedTexts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // Each value holds one refused character, and shown is how the message names it. The quote and
    // the comma appear as themselves, CR and LF share one word, and the tab has its own word.
    // Control characters, DEL and C1 included, appear as U+ code points. A character without a
    // CP932 form appears as itself.
    QTest::newRow("quote") << u"a\"b"_s << u"\""_s;
    QTest::newRow("comma") << u"1,2"_s << u","_s;
    QTest::newRow("CR") << u"a\rb"_s << u"改行"_s;
    QTest::newRow("LF") << u"a\nb"_s << u"改行"_s;
    QTest::newRow("tab") << u"a\tb"_s << u"タブ"_s;
    QTest::newRow("control character") << u"a\u0001b"_s << u"制御文字 U+0001"_s;
    QTest::newRow("delete") << u"ab\u007F"_s << u"制御文字 U+007F"_s;
    QTest::newRow("C1 control character") << u"\u0085ab"_s << u"制御文字 U+0085"_s;
    QTest::newRow("no CP932 form") << u"𠮷田"_s << u"𠮷"_s;
}

void TestSubmissionFile::refusedTexts()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // QFAIL runs only when no exception is thrown. The catch compares the full message, which is
    // built from the context, the field name and the shown character.
    try {
        CheckSubmissionText(value, u"利用者「山田」（ID 1）"_s, u"摘要"_s);
        QFAIL("expected a refusal");
    } catch (const SubmissionTextError &e) {
        QCOMPARE(e.message(), u"利用者「山田」（ID 1）の摘要に、提出ファイルに書けない文字「"_s + shown + u"」があります。"_s);
    }
    // Characters that have CP932 forms pass, and an exception here would fail the test.
    CheckSubmissionText(u"山田 髙橋 ①"_s, u"x"_s, u"y"_s); // all of these have CP932 forms
}

void TestSubmissionFile::collections()
{
    TSeikyuItem item;
    // add returns the new item's index, and the item keeps a pointer back to the collection that
    // owns it.
    const int i = item.Items.add();
    TSeikyuKihonItem *k = item.Items.item(i);
    QCOMPARE(k->Owner_, &item.Items);
    // AddMeisai returns 0 and then 1, and each detail points back to its kihon item.
    QCOMPARE(k->AddMeisai(), 0);
    QCOMPARE(k->AddMeisai(), 1);
    QCOMPARE(k->Meisai(1)->Owner_, k);
    // A negative index gives nullptr, while an index past the end throws std::out_of_range. With
    // one item, index 1 is past the end.
    QCOMPARE(item.Items.item(-1), nullptr);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, item.Items.item(1));
    TSeikyuSyukei s;
    // FindByLaw gives -1 on an empty list and otherwise the first index whose LawNo matches. The
    // cleared first item has LawNo 0, so 0 is found at index 0 and 12 at index 1.
    QCOMPARE(s.FindByLaw(0), -1);
    s.Items.item(s.Items.add())->Data.clear();
    s.Items.item(s.Items.add())->Data.clear();
    s.Items.item(1)->Data.num(SyukeiField::LawNo) = 12;
    QCOMPARE(s.FindByLaw(12), 1);
    QCOMPARE(s.FindByLaw(0), 0);
    s.Items.clear();
    QCOMPARE(s.Items.count(), 0);
}


// The reports read the work copies by the column functions: each named field must come back from
// the column its name gives, also where "8123" and "7111" leave slots out.
void TestSubmissionFile::namedColumns_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");
    // The lambda puts two fields in front of the record, as in the work copies, so CsvColumn
    // positions include them.
    auto line = [](const QString &fields) -> QString { return u"2,2,"_s + fields; };

    TKaigoKyufuKanri k;
    k.clear();
    k.text(KanriField::RecordKind) = u"8222"_s;
    k.text(KanriField::HihokensyaNo) = u"0000012345"_s;
    k.num(KanriField::Sakusei) = 2;
    k.num(KanriField::LineNo) = 99;
    k.num(KanriField::KeikakuSakusei) = 1;
    k.num(KanriField::Gendogaku) = 16580;
    k.num(KanriField::GoukeiTani) = 4321;
    k.num(KanriField::TantouNo) = 1234567;
    k.text(KanriField::ItakuJigyousyoNo) = u"1310000001"_s;
    k.num(KanriField::ItakuTantouNo) = 7654321;
    const QString kanri = line(FormatKanriRecord(k));
    QTest::newRow("8222 kind") << kanri << CsvColumn(KanriField::RecordKind) << u"\"8222\""_s;
    QTest::newRow("8222 sakusei") << kanri << CsvColumn(KanriField::Sakusei) << u"\"2\""_s;
    QTest::newRow("8222 line") << kanri << CsvColumn(KanriField::LineNo) << u"\"99\""_s;
    QTest::newRow("8222 insured") << kanri << CsvColumn(KanriField::HihokensyaNo) << u"\"0000012345\""_s;
    QTest::newRow("8222 limit") << kanri << CsvColumn(KanriField::Gendogaku) << u"\"16580\""_s;
    QTest::newRow("8222 plan") << kanri << CsvColumn(KanriField::KeikakuSakusei) << u"\"1\""_s;
    QTest::newRow("8222 total") << kanri << CsvColumn(KanriField::GoukeiTani) << u"\"4321\""_s;
    // TantouNo and ItakuTantouNo go through the eight-digit care-manager format, so 1234567 and
    // 7654321 come back with a leading zero.
    QTest::newRow("8222 care manager") << kanri << CsvColumn(KanriField::TantouNo) << u"\"01234567\""_s;
    QTest::newRow("8222 entrusted") << kanri << CsvColumn(KanriField::ItakuJigyousyoNo) << u"\"1310000001\""_s;
    QTest::newRow("8222 last") << kanri << CsvColumn(KanriField::ItakuTantouNo) << u"\"07654321\""_s;

    TKaigoKyufuSeikyu c;
    c.clear();
    c.text(SeikyuField::KouhiJyukyuNo) = u"K9"_s;
    c.num(SeikyuField::KeikakuDate) = 20150401;
    c.num(SeikyuField::LineNo) = 99;
    c.num(SeikyuField::ServiceCode) = 462111;
    c.num(SeikyuField::Tanisu) = 1000;
    c.num(SeikyuField::GoukeiTani) = 1300;
    c.num(SeikyuField::SeikyuGaku) = 13900;
    c.text(SeikyuField::Tekiyou) = u"T"_s;
    // The same record is written in both layouts. 8123 is read with CsvColumn8123 because it
    // leaves out slots that 8125 has, so the same field sits in a different column.
    const QString s8123 = line(FormatSeikyuRecord(c));
    const QString s8125 = line(FormatSeikyuRecord200904(c));
    QTest::newRow("8123 public expense") << s8123 << CsvColumn8123(SeikyuField::KouhiJyukyuNo) << u"\"K9\""_s;
    QTest::newRow("8123 plan date") << s8123 << CsvColumn8123(SeikyuField::KeikakuDate) << u"\"20150401\""_s;
    QTest::newRow("8123 service code") << s8123 << CsvColumn8123(SeikyuField::ServiceCode) << u"\"462111\""_s;
    QTest::newRow("8123 units") << s8123 << CsvColumn8123(SeikyuField::Tanisu) << u"\"1000\""_s;
    QTest::newRow("8123 amount") << s8123 << CsvColumn8123(SeikyuField::SeikyuGaku) << u"\"13900\""_s;
    QTest::newRow("8123 remark") << s8123 << CsvColumn8123(SeikyuField::Tekiyou) << u"\"T\""_s;
    QTest::newRow("8125 line") << s8125 << CsvColumn(SeikyuField::LineNo) << u"\"99\""_s;
    QTest::newRow("8125 service code") << s8125 << CsvColumn(SeikyuField::ServiceCode) << u"\"462111\""_s;
    QTest::newRow("8125 total units") << s8125 << CsvColumn(SeikyuField::GoukeiTani) << u"\"1300\""_s;
    QTest::newRow("8125 amount") << s8125 << CsvColumn(SeikyuField::SeikyuGaku) << u"\"13900\""_s;
    QTest::newRow("8125 remark") << s8125 << CsvColumn(SeikyuField::Tekiyou) << u"\"T\""_s;

    TKaigoSyukei y;
    y.clear();
    y.num(SyukeiField::RiyousyaFutan) = 11;
    // NotCarried is set but no row reads it, because the formatter leaves it out. The
    // special-block columns after it must still line up.
    y.num(SyukeiField::NotCarried) = 12;
    y.num(SyukeiField::TokuteiKensu) = 22;
    y.num(SyukeiField::TokuteiHokenSeikyu) = 33;
    const QString s7111 = line(FormatSyukeiRecord(y, true));
    QTest::newRow("7111 user charge") << s7111 << CsvColumn(SyukeiField::RiyousyaFutan) << u"\"11\""_s;
    QTest::newRow("7111 special block first") << s7111 << CsvColumn(SyukeiField::TokuteiKensu) << u"\"22\""_s;
    QTest::newRow("7111 special block last") << s7111 << CsvColumn(SyukeiField::TokuteiHokenSeikyu) << u"\"33\""_s;

    TKaigoKihon b;
    b.clear();
    b.num(KihonField::NinteiEndDate) = 20160331;
    b.num(KihonField::GoukeiTani) = 430;
    b.num(KihonField::SeikyuGaku) = 4610;
    const QString kihon = line(FormatKihonRecord(b));
    QTest::newRow("01 certification end") << kihon << CsvColumn(KihonField::NinteiEndDate) << u"\"20160331\""_s;
    QTest::newRow("01 units") << kihon << CsvColumn(KihonField::GoukeiTani) << u"\"430\""_s;
    QTest::newRow("01 amount") << kihon << CsvColumn(KihonField::SeikyuGaku) << u"\"4610\""_s;

    TKaigoMeisai m;
    m.clear();
    m.num(MeisaiField::Tanisu) = 300;
    m.num(MeisaiField::ServiceTani) = 301;
    m.text(MeisaiField::Tekiyou) = u"M"_s;
    const QString meisai = line(FormatMeisaiRecord(m));
    QTest::newRow("02 units") << meisai << CsvColumn(MeisaiField::Tanisu) << u"\"300\""_s;
    QTest::newRow("02 service units") << meisai << CsvColumn(MeisaiField::ServiceTani) << u"\"301\""_s;
    QTest::newRow("02 remark") << meisai << CsvColumn(MeisaiField::Tekiyou) << u"\"M\""_s;

    TKaigoKihonSyukei t;
    t.clear();
    t.num(KihonSyukeiField::GoukeiTani) = 430;
    t.num(KihonSyukeiField::Tanka) = 1072;
    t.num(KihonSyukeiField::SeikyuGaku) = 4610;
    const QString totals = line(FormatKihonSyukeiRecord(t));
    QTest::newRow("10 units") << totals << CsvColumn(KihonSyukeiField::GoukeiTani) << u"\"430\""_s;
    QTest::newRow("10 unit price") << totals << CsvColumn(KihonSyukeiField::Tanka) << u"\"1072\""_s;
    QTest::newRow("10 amount") << totals << CsvColumn(KihonSyukeiField::SeikyuGaku) << u"\"4610\""_s;
}

void TestSubmissionFile::namedColumns()
{
    QFETCH(QString, line);
    QFETCH(int, column);
    QFETCH(QString, expected);
    const QStringList cells = line.split(u',');
    // Checking the range first turns a wrong column into a test failure instead of an out-of-range
    // call to at().
    QVERIFY(column >= 0 && column < cells.size());
    QCOMPARE(cells.at(column), expected);
}

// The care-level code list of the federation: 01, 06, 11, 12, 13, 21-25, always two digits, in
// every record that carries it ("8222" 12, "8123" and "8125" 12, "8171" "01" 15).
void TestSubmissionFile::careLevelInEveryRecord_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("written");
    // rightJustified(2, '0') gives the two-digit codes, so 1 becomes 01 and 6 becomes 06, while 0
    // means none is stored and is written empty.
    for (int code : {1, 6, 11, 12, 13, 21, 22, 23, 24, 25})
        QTest::addRow("%d", code) << code << u"\""_s + QString::number(code).rightJustified(2, u'0') + u"\""_s;
    QTest::newRow("none stored") << 0 << u"\"\""_s;
}

void TestSubmissionFile::careLevelInEveryRecord()
{
    QFETCH(int, stored);
    QFETCH(QString, written);
    TKaigoKyufuKanri k;
    k.clear();
    k.num(KanriField::Kaigodo) = stored;
    // Here the field's enum value is its 1-based position in the bare record, so int(field) - 1 is
    // its index.
    QCOMPARE(FormatKanriRecord(k).split(u',').at(int(KanriField::Kaigodo) - 1), written);
    TKaigoKyufuSeikyu s;
    s.clear();
    s.num(SeikyuField::Kaigodo) = stored;
    QCOMPARE(FormatSeikyuRecord(s).split(u',').at(int(SeikyuField::Kaigodo) - 1), written);
    // Kaigodo sits at the same position in both claim layouts.
    QCOMPARE(FormatSeikyuRecord200904(s).split(u',').at(int(SeikyuField::Kaigodo) - 1), written);
    TKaigoKihon b;
    b.clear();
    b.num(KihonField::Kaigodo) = stored;
    QCOMPARE(FormatKihonRecord(b).split(u',').at(int(KihonField::Kaigodo) - 1), written);
}

// A date or month not known (0) or open (99999999, its month 999999) is written empty; a known one
// as it is: birthday, limit period, certification period and plan date of every record.
void TestSubmissionFile::datesNotKnownOrOpen_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("written");
    QTest::newRow("not known") << 0 << u"\"\""_s;
    QTest::newRow("open") << 99999999 << u"\"\""_s;
    QTest::newRow("open month") << 999999 << u"\"\""_s;
    // A negative date is written empty as well.
    QTest::newRow("negative") << -1 << u"\"\""_s;
    // Known values are written as stored, eight-digit dates and six-digit months alike.
    QTest::newRow("date") << 20150401 << u"\"20150401\""_s;
    QTest::newRow("month") << 201504 << u"\"201504\""_s;
}

void TestSubmissionFile::datesNotKnownOrOpen()
{
    QFETCH(int, stored);
    QFETCH(QString, written);
    TKaigoKyufuKanri k;
    k.clear();
    for (KanriField f : {KanriField::Birthday, KanriField::GendoStartMonth, KanriField::GendoEndMonth})
        k.num(f) = stored;
    const QStringList kanri = FormatKanriRecord(k).split(u',');
    for (KanriField f : {KanriField::Birthday, KanriField::GendoStartMonth, KanriField::GendoEndMonth})
        QCOMPARE(kanri.at(int(f) - 1), written);
    TKaigoKyufuSeikyu s;
    s.clear();
    // The birthday, the certification period and the plan date share their positions in the 8123
    // and 8125 layouts, so one index checks both.
    const QList<SeikyuField> dates{SeikyuField::Birthday, SeikyuField::NinteiStartDate, SeikyuField::NinteiEndDate,
                                   SeikyuField::KeikakuDate};
    for (SeikyuField f : dates)
        s.num(f) = stored;
    const QStringList s8123 = FormatSeikyuRecord(s).split(u','), s8125 = FormatSeikyuRecord200904(s).split(u',');
    for (SeikyuField f : dates) {
        QCOMPARE(s8123.at(int(f) - 1), written);
        QCOMPARE(s8125.at(int(f) - 1), written);
    }
    TKaigoKihon b;
    b.clear();
    for (KihonField f : {KihonField::Birthday, KihonField::NinteiStartDate, KihonField::NinteiEndDate})
        b.num(f) = stored;
    const QStringList kihon = FormatKihonRecord(b).split(u',');
    for (KihonField f : {KihonField::Birthday, KihonField::NinteiStartDate, KihonField::NinteiEndDate})
        QCOMPARE(kihon.at(int(f) - 1), written);
}

// Runs the slots under a QCoreApplication, with no display.
QTEST_GUILESS_MAIN(TestSubmissionFile)
#include "tst_submissionfile.moc"
