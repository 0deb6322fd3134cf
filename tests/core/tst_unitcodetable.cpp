/*
 * Checks the code tables and lookups for regional unit prices, establishment types, public-expense
 * payers, service classes, preventive-support services, code-list names and benefit limits. Most
 * tests are data-driven: each row feeds a lookup one code and compares the number or name it
 * returns. Rows just outside a table show that absent codes give 0, -1 or an empty string.
 * serviceClassTables and tiikiKubunName201204 also walk the tables themselves to check row order
 * and uniqueness.
 */
#include "UnitCodeTable.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCodeTable : public QObject
{
    Q_OBJECT

private slots:
    void tiikiTanka_data();
    void tiikiTanka();
    void tiikiKubunName201204();
    void jigyouTypeComboItems();
    void jigyousyoKubunName();
    void kouhi();
    void isSeihoKouhi_data();
    void isSeihoKouhi();
    void seikyuHoubetu_data();
    void seikyuHoubetu();
    void serviceClassTables();
    void serviceClassName_data();
    void serviceClassName();
    void serviceClassOfKind();
    void buildServiceClassWhere();
    void serviceClassFitsKaigodo_data();
    void serviceClassFitsKaigodo();
    void sienServiceBefore200904();
    void sienServiceRecords_data();
    void sienServiceRecords();
    void sienServiceNames();
    void codeListNames_data();
    void codeListNames();
    void gendogaku_data();
    void gendogaku();
};

// Every price of every period, plus the classes just outside each table.
void TestCodeTable::tiikiTanka_data()
{
    // period is an index 0..3 that picks the lookup in tiikiTanka. kubun walks every position of
    // that period's list, so a price's position is its class value.
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("kubun");
    QTest::addColumn<int>("price");
    // A 0 inside the last list marks a class with no price in that period. Positions 4 and 6
    // therefore give 0 even though they lie inside the table.
    const QList<QList<int>> periods{
        {1072, 1060, 1036, 1018, 1000},
        {1105, 1070, 1042, 1035, 1000},
        {1126, 1105, 1084, 1070, 1063, 1042, 1035, 1021, 1000},
        {1140, 1112, 1105, 1084, 0, 1070, 0, 1042, 1000, 1021},
    };
    for (int p = 0; p < periods.size(); ++p) {
        for (int k = 0; k < periods[p].size(); ++k)
            QTest::addRow("period %d class %d", p, k) << p << k << periods[p][k];
        // Adds the first class past the end. For example, period 0 lists 5 prices, so class 5 must
        // give 0.
        QTest::addRow("period %d class %d absent", p, int(periods[p].size()))
            << p << int(periods[p].size()) << 0;
        QTest::addRow("period %d class -1 absent", p) << p << -1 << 0;
        // Only the listed classes have a price: 256 is not read as class 0.
        QTest::addRow("period %d class 256 absent", p) << p << 256 << 0;
    }
}

void TestCodeTable::tiikiTanka()
{
    QFETCH(int, period);
    QFETCH(int, kubun);
    QFETCH(int, price);
    // got starts at -1 so that a period outside 0..3 reaches the compare as -1 rather than passing
    // an absent row as 0.
    int got = -1;
    switch (period) {
    case 0: got = GetTiikiTanka(kubun); break;
    case 1: got = GetTiikiTanka200904(kubun); break;
    case 2: got = GetTiikiTanka201204(kubun); break;
    case 3: got = GetTiikiTanka201504(kubun); break;
    }
    QCOMPARE(got, price);
}

void TestCodeTable::tiikiKubunName201204()
{
    // By the stored value: ７級地 is grade 9, the one April 2015 added.
    const QStringList expected{u"１級地"_s, u"２級地"_s, u"３級地"_s, u"４級地"_s, u"5-2級地"_s,
                               u"５級地"_s, u"6-2級地"_s, u"６級地"_s, u"その他"_s, u"７級地"_s};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(GetTiikiKubunName201204(i), expected[i]);
    // A code past the end and a negative code both give an empty name.
    QCOMPARE(GetTiikiKubunName201204(10), QString());
    QCOMPARE(GetTiikiKubunName201204(-1), QString());
    // The order the screens offer them: ７級地 before その他.
    QStringList offered;
    // TiikiKubun2012Table is in the order the screens offer. It differs from the stored-value
    // order above only in where ７級地 and その他 fall.
    for (const TGeneral &row : TiikiKubun2012Table)
        offered << row.Name.toString();
    QCOMPARE(offered, (QStringList{u"１級地"_s, u"２級地"_s, u"３級地"_s, u"４級地"_s, u"5-2級地"_s, u"５級地"_s,
                                   u"6-2級地"_s, u"６級地"_s, u"７級地"_s, u"その他"_s}));
    // Each grade the April-2015 prices know is offered.
    for (int grade = 0; grade < 10; ++grade)
        if (GetTiikiTanka201504(grade) > 0)
            QVERIFY2(!GetTiikiKubunName201204(grade).isEmpty(), qPrintable(QString::number(grade)));
}

void TestCodeTable::jigyouTypeComboItems()
{
    // Each item is the value, a tab and the name. 255 gives a 全ての事業所 entry followed by types
    // 0..15, hence 17 items, and all[10] is type 9 because index 0 holds the 255 entry.
    const QStringList all = JigyouTypeComboItems(255);
    QCOMPARE(all.size(), 17);
    QCOMPARE(all.first(), u"255\t全ての事業所"_s);
    QCOMPARE(all.last(), u"15\tその他サービス"_s);
    QCOMPARE(all[10], u"9\t短期入所（老健）"_s);

    // A starting type lists from that type through 15, so 0 gives 16 items and 1 gives 15. 16 lies
    // past the last type and gives none.
    const QStringList fromZero = JigyouTypeComboItems(0);
    QCOMPARE(fromZero.size(), 16);
    QCOMPARE(fromZero.first(), u"0\t居宅介護支援"_s);
    QCOMPARE(fromZero.last(), u"15\tその他サービス"_s);

    const QStringList fromOne = JigyouTypeComboItems(1);
    QCOMPARE(fromOne.size(), 15);
    QCOMPARE(fromOne.first(), u"1\t訪問介護"_s);

    QVERIFY(JigyouTypeComboItems(16).isEmpty());
}

void TestCodeTable::jigyousyoKubunName()
{
    // Only kubun values 1..4 have names; 0 and 5 fall outside and give an empty string.
    QCOMPARE(GetJigyousyoKubunName(1), u"指定"_s);
    QCOMPARE(GetJigyousyoKubunName(2), u"基準該当"_s);
    QCOMPARE(GetJigyousyoKubunName(3), u"地域密着"_s);
    QCOMPARE(GetJigyousyoKubunName(4), u"総合事業"_s);
    QCOMPARE(GetJigyousyoKubunName(0), QString());
    QCOMPARE(GetJigyousyoKubunName(5), QString());
}

void TestCodeTable::kouhi()
{
    // KouhiTable holds 12 rows. Row 0 alone has a rate of 95; the closing loop checks that every
    // later row has 100. Laws absent from the table, such as 13 or 0, give an empty name.
    QCOMPARE(KouhiTable.size(), 12u);
    QCOMPARE(GetKouhiName(10), u"結核予防法・適正医療（３４条）"_s);
    QCOMPARE(KouhiTable[0].Kyufuritu, 95);
    QCOMPARE(GetKouhiName(12), u"生活保護法"_s);
    QCOMPARE(GetKouhiName(88), u"水俣病総合対策・メチル水銀"_s);
    // offered on the recipient screen, and the rate of its claims' 公費1
    QCOMPARE(GetKouhiName(25), u"中国残留邦人等支援給付"_s);
    QCOMPARE(GetKouhiKyufuritu(25), 100);
    QCOMPARE(GetKouhiName(13), QString());
    QCOMPARE(GetKouhiName(0), QString());
    for (std::size_t i = 1; i < KouhiTable.size(); ++i)
        QCOMPARE(KouhiTable[i].Kyufuritu, 100);
}

void TestCodeTable::isSeihoKouhi_data()
{
    QTest::addColumn<QString>("hihokensyaNo");
    QTest::addColumn<QString>("futanNo");
    QTest::addColumn<bool>("seiho");
    // True only for an insured number starting with an upper-case H together with a payer number
    // starting 12. Lower-case h, another law's prefix, a number without H, empty values and the
    // one-digit payer "1" all give false.
    QTest::newRow("welfare") << u"H123456789"_s << u"12345678"_s << true;
    QTest::newRow("lower-case h") << u"h123456789"_s << u"12345678"_s << false;
    QTest::newRow("other law") << u"H123456789"_s << u"15345678"_s << false;
    QTest::newRow("ordinary insured") << u"0123456789"_s << u"12345678"_s << false;
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("payer 1 only") << u"H1"_s << u"1"_s << false;
}

void TestCodeTable::isSeihoKouhi()
{
    QFETCH(QString, hihokensyaNo);
    QFETCH(QString, futanNo);
    QFETCH(bool, seiho);
    QCOMPARE(IsSeihoKouhi(hihokensyaNo, futanNo), seiho);
}

// Whom a claim is made from: an insured person's from the insurer, whatever payer number stands
// beside; a person without care insurance's from the public expense of law 12 or 25 alone, or from
// no one.
void TestCodeTable::seikyuHoubetu_data()
{
    QTest::addColumn<QString>("hihokensyaNo");
    QTest::addColumn<QString>("futanNo");
    QTest::addColumn<int>("law");
    QTest::newRow("insured") << u"0123456789"_s << QString() << 0;
    QTest::newRow("insured with a law-12 payer") << u"0123456789"_s << u"12345678"_s << 0;
    QTest::newRow("insured with a law-25 payer") << u"0123456789"_s << u"25345678"_s << 0;
    // Only the upper-case H marks a person without care insurance; with lower-case h the claim
    // goes to the insurer and gives 0, despite a law-12 payer.
    QTest::newRow("lower-case h") << u"h123456789"_s << u"12345678"_s << 0;
    QTest::newRow("H, law 12") << u"H123456789"_s << u"12345678"_s << 12;
    QTest::newRow("H, law 25") << u"H123456789"_s << u"25345678"_s << 25;
    QTest::newRow("H, law 15") << u"H123456789"_s << u"15345678"_s << NoSeikyuHoubetu;
    QTest::newRow("H, no payer") << u"H123456789"_s << QString() << NoSeikyuHoubetu;
    // Only the ASCII digits 12 or 25 at the start count. A one-digit payer, full-width １２ and a
    // leading + all give NoSeikyuHoubetu.
    QTest::newRow("H, payer 1") << u"H123456789"_s << u"1"_s << NoSeikyuHoubetu;
    QTest::newRow("H, full-width 12") << u"H123456789"_s << u"１２345678"_s << NoSeikyuHoubetu;
    QTest::newRow("H, signed") << u"H123456789"_s << u"+2345678"_s << NoSeikyuHoubetu;
}

void TestCodeTable::seikyuHoubetu()
{
    QFETCH(QString, hihokensyaNo);
    QFETCH(QString, futanNo);
    QFETCH(int, law);
    QCOMPARE(SeikyuHoubetu(hihokensyaNo, futanNo), law);
}

void TestCodeTable::serviceClassTables()
{
    // Other code reads the first rows directly: 43 and 46 are the own offices' classes, rows
    // 0..3 the care-management classes in both tables.
    const int management[] = {43, 46, 40, 175};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(ServiceClassTable[std::size_t(i)].ServiceClass, management[i]);
        QCOMPARE(ServiceClassTable201504[std::size_t(i)].ServiceClass, management[i]);
    }
    // Rows pinned by index, such as row 22 holding class 67 and row 23 class 24 in the older
    // table, make any reordering of these tables fail here.
    QCOMPARE(ServiceClassTable[22].ServiceClass, 67);
    QCOMPARE(ServiceClassTable[23].ServiceClass, 24);
    QCOMPARE(ServiceClassTable[37].ServiceClass, 75);
    // Row 73 of the April-2015 table holds class 0xAE.
    QCOMPARE(ServiceClassTable201504[73].ServiceClass, 0xAE);

    // Every class appears once per table.
    QSet<int> seen;
    for (const auto &row : ServiceClassTable) {
        // QVERIFY2 prints the repeated class number when a duplicate is found.
        QVERIFY2(!seen.contains(row.ServiceClass), qPrintable(QString::number(row.ServiceClass)));
        seen.insert(row.ServiceClass);
    }
    seen.clear();
    for (const auto &row : ServiceClassTable201504) {
        QVERIFY2(!seen.contains(row.ServiceClass), qPrintable(QString::number(row.ServiceClass)));
        seen.insert(row.ServiceClass);
    }
}

void TestCodeTable::serviceClassName_data()
{
    QTest::addColumn<int>("serviceClass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("name201504");
    // name is the older table's name and name201504 the April-2015 table's; an empty name means
    // that table lacks the class. Some classes differ only in bracket style, full-width （） before
    // and ASCII () from 201504.
    QTest::newRow("43") << 43 << u"居宅介護支援"_s << u"居宅介護支援"_s;
    QTest::newRow("175 AF") << 175 << u"予防ケアマネジメント"_s << u"予防ケアマネジメント"_s;
    QTest::newRow("22 brackets") << 22 << u"短期入所（老健）"_s << u"短期入所(老健)"_s;
    QTest::newRow("26 brackets") << 26 << u"予防短期入所（病院）"_s << u"予防短期入所(病院)"_s;
    QTest::newRow("72 first of two") << 72 << u"認知症対応型"_s << u"認知症対応型"_s;
    QTest::newRow("68 only 2015") << 68 << QString() << u"小規模多機能(短期)"_s;
    QTest::newRow("78") << 78 << QString() << u"複合(看護・短期)"_s;
    // The classes and names of the establishment screen's service boxes.
    QTest::newRow("79") << 79 << QString() << u"複合(看護・短期)"_s;
    QTest::newRow("89") << 89 << QString() << u"予防短期入所"_s;
    QTest::newRow("47") << 47 << QString() << u"配食"_s;
    QTest::newRow("A1") << 0xA1 << QString() << u"訪問型(みなし)"_s;
    QTest::newRow("A4") << 0xA4 << QString() << u"訪問型(独自/定額)"_s;
    QTest::newRow("A5") << 0xA5 << QString() << u"通所型(みなし)"_s;
    QTest::newRow("A6") << 0xA6 << QString() << u"通所型(独自)"_s;
    QTest::newRow("A7") << 0xA7 << QString() << u"通所型(独自/定率)"_s;
    QTest::newRow("A8") << 0xA8 << QString() << u"通所型(独自/定額)"_s;
    QTest::newRow("A9") << 0xA9 << QString() << u"配食/定率"_s;
    QTest::newRow("AE") << 0xAE << QString() << u"その他/定額"_s;
    QTest::newRow("absent 0") << 0 << QString() << QString();
    QTest::newRow("absent 99") << 99 << QString() << QString();
    // 0xAF equals 175, so this row looks up the same class as the 175 row and must give the same
    // names.
    QTest::newRow("AF is 175") << 0xAF << u"予防ケアマネジメント"_s << u"予防ケアマネジメント"_s;
}

void TestCodeTable::serviceClassName()
{
    QFETCH(int, serviceClass);
    QFETCH(QString, name);
    QFETCH(QString, name201504);
    QCOMPARE(GetServiceClassName(serviceClass), name);
    QCOMPARE(GetServiceClassName201504(serviceClass), name201504);
    // A line of a month: before April 2015 the older table's name, else the one table knowing it.
    QCOMPARE(GetServiceClassNameOfMonth(201503, serviceClass), name.isEmpty() ? name201504 : name);
    // For example, class 68 has no older name, so month 201503 takes 小規模多機能(短期) from the
    // April-2015 table; from 201504, the April-2015 name is always used.
    QCOMPARE(GetServiceClassNameOfMonth(201504, serviceClass), name201504);
}

void TestCodeTable::serviceClassOfKind()
{
    // Kinds 0..7 map to fixed classes, with kinds 0, 1, 6 and 7 giving the four care-management
    // classes. Kind 8 lies past the mapping and gives -1.
    QCOMPARE(GetServiceClassOfKind(0), 43);
    QCOMPARE(GetServiceClassOfKind(1), 46);
    QCOMPARE(GetServiceClassOfKind(2), 11);
    QCOMPARE(GetServiceClassOfKind(3), 61);
    QCOMPARE(GetServiceClassOfKind(4), 71);
    QCOMPARE(GetServiceClassOfKind(5), 74);
    QCOMPARE(GetServiceClassOfKind(6), 40);
    QCOMPARE(GetServiceClassOfKind(7), 175);
    QCOMPARE(GetServiceClassOfKind(8), -1);
}

void TestCodeTable::buildServiceClassWhere()
{
    // Builds one clause as BuildServiceClassWhere is expected to. The first clause opens with
    // WHERE and each later one with OR, every line ends in CR LF, and COALESCE turns a null
    // NO_LIST_UP into 0 so that unflagged rows are kept. Type 15 gives 47, 48 and 49; type 0 gives
    // the four care-management classes in table order.
    const auto clause = [](int cls, bool first) -> QString {
        return (first ? u"WHERE\r\n"_s : u"OR\r\n"_s) + u"  SERVICE_CLASS = "_s + QString::number(cls)
            + u"\r\n  AND COALESCE(NO_LIST_UP, 0) = 0\r\n"_s;
    };
    QCOMPARE(BuildServiceClassWhere(15), clause(47, true) + clause(48, false) + clause(49, false));
    QCOMPARE(BuildServiceClassWhere(0), clause(43, true) + clause(46, false) + clause(40, false) + clause(175, false));
    // Type 14: the April-2015 small multi-function classes in table order.
    QCOMPARE(BuildServiceClassWhere(14), clause(73, true) + clause(68, false) + clause(77, false)
                                             + clause(78, false) + clause(79, false) + clause(75, false)
                                             + clause(69, false));
    // Type 8: the short stays, the programme's (89) included.
    QCOMPARE(BuildServiceClassWhere(8), clause(21, true) + clause(24, false) + clause(89, false));
    // The unknown type 16 and the combo's all-establishments value 255 both give an empty string
    // rather than a WHERE with no conditions.
    QCOMPARE(BuildServiceClassWhere(16), QString());
    QCOMPARE(BuildServiceClassWhere(255), QString());
}

// Which sheet a line's class may stand on: the care classes (community-based ones included) on a
// 要介護 or 経過的要介護 sheet, the preventive and the programme's on a 要支援 one, only the
// programme's on a 事業対象者 one.
void TestCodeTable::serviceClassFitsKaigodo_data()
{
    QTest::addColumn<int>("serviceClass");
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<bool>("fits");
    const QList<std::pair<const char *, int>> classes{{"11 訪問介護", 11}, {"72 認知症対応型", 72},
                                                      {"61 予防訪問介護", 61}, {"74 予防認知症対応型", 74},
                                                      {"A1 訪問型(みなし)", 0xA1}, {"A6 通所型(独自)", 0xA6},
                                                      {"83 通所型予防", 83}};
    const QList<std::pair<const char *, int>> levels{{"要介護2", 22}, {"経過的要介護", 11}, {"要支援1", 12},
                                                     {"事業対象者", 6}, {"非該当", 1}};
    for (const auto &[className, cls] : classes) {
        // Sorts each class as the expected results need: 11 and 72 are care, 61 and 74 preventive,
        // and A1, A6 and 83 the programme's.
        const ServiceSide side = cls == 11 || cls == 72 ? ServiceSide::Care
                                 : cls == 61 || cls == 74 ? ServiceSide::Prevention
                                                          : ServiceSide::Programme;
        for (const auto &[levelName, level] : levels) {
            // Level 1 (非該当) fits every class in these rows. Otherwise care classes fit levels 22
            // and 11, preventive ones only 12, and programme ones 12 and 6. For example, 72 on
            // level 12 gives false and A1 on level 6 gives true.
            const bool fits = level == 1 || (side == ServiceSide::Care ? level == 22 || level == 11
                                             : side == ServiceSide::Prevention ? level == 12
                                                                               : level == 12 || level == 6);
            QTest::addRow("%s on %s", className, levelName) << cls << level << fits;
        }
    }
    // A class that neither table knows is accepted, here on level 22.
    QTest::newRow("a class no table knows") << 99 << 22 << true;
}

void TestCodeTable::serviceClassFitsKaigodo()
{
    QFETCH(int, serviceClass);
    QFETCH(int, kaigodo);
    QFETCH(bool, fits);
    QCOMPARE(ServiceClassFitsKaigodo(serviceClass, kaigodo), fits);
}

void TestCodeTable::sienServiceBefore200904()
{
    int code = -1, tanisu = -1;
    // GetSienService writes its results into the two out parameters. Class 46 gives 462111 / 400
    // without the flag and 462112 / 650 with it. Class 43 then resets both to 0 rather than
    // leaving the previous values in place.
    GetSienService(46, false, code, tanisu);
    QCOMPARE(code, 462111);
    QCOMPARE(tanisu, 400);
    GetSienService(46, true, code, tanisu);
    QCOMPARE(code, 462112);
    QCOMPARE(tanisu, 650);
    GetSienService(43, true, code, tanisu);
    QCOMPARE(code, 0);
    QCOMPARE(tanisu, 0);
}

void TestCodeTable::sienServiceRecords_data()
{
    QTest::addColumn<TSienService200904>("got");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tanisu");
    // Every lookup returns a TSienService200904, so all rows share one column. A class or flag the
    // lookup does not serve gives code 0, an empty name and 0 units. Base units rise by period:
    // 412, 414, 430. The ordinary lookups serve only class 46, the programme ones only class 175,
    // and the additions only flag 1, so flags 0 and 2 both give nothing.
    const QString kihon = u"介護予防支援費"_s, syokai = u"介護予防支援初回加算"_s,
                  renkei = u"介護予防支援小規模多機能連携加算"_s;
    QTest::newRow("200904 base") << GetSienService200904(46) << 462111 << kihon << 412;
    QTest::newRow("201404 base") << GetSienService201404(46) << 462111 << kihon << 414;
    QTest::newRow("201504 base") << GetSienService201504(46) << 462111 << kihon << 430;
    QTest::newRow("200904 base class 43") << GetSienService200904(43) << 0 << QString() << 0;
    QTest::newRow("201504 base class 175") << GetSienService201504(175) << 0 << QString() << 0;
    QTest::newRow("200904 initial") << GetSienSyokaiKasan200904(46, 1) << 464001 << syokai << 300;
    QTest::newRow("200904 initial flag 0") << GetSienSyokaiKasan200904(46, 0) << 0 << QString() << 0;
    QTest::newRow("200904 initial flag 2") << GetSienSyokaiKasan200904(46, 2) << 0 << QString() << 0;
    QTest::newRow("201504 initial") << GetSienSyokaiKasan201504(46, 1) << 464001 << syokai << 300;
    QTest::newRow("201504 initial class 175") << GetSienSyokaiKasan201504(175, 1) << 0 << QString() << 0;
    QTest::newRow("200904 cooperation") << GetSienRensyouKasan200904(46, 1) << 466131 << renkei << 300;
    QTest::newRow("201504 cooperation") << GetSienRensyouKasan201504(46, 1) << 466131 << renkei << 300;
    QTest::newRow("201504 cooperation flag 0") << GetSienRensyouKasan201504(46, 0) << 0 << QString() << 0;
    QTest::newRow("programme base") << GetJigyouSienService(175) << 0xAF2111 << kihon << 430;
    QTest::newRow("programme base class 46") << GetJigyouSienService(46) << 0 << QString() << 0;
    QTest::newRow("programme initial") << GetJigyouSyokaiKasan(175, 1) << 11485185 << syokai << 300;
    QTest::newRow("programme initial flag 0") << GetJigyouSyokaiKasan(175, 0) << 0 << QString() << 0;
    QTest::newRow("programme cooperation") << GetJigyouRensyouKasan(175, 1) << 11493681 << renkei << 300;
    QTest::newRow("programme cooperation class 46") << GetJigyouRensyouKasan(46, 1) << 0 << QString() << 0;
}

void TestCodeTable::sienServiceRecords()
{
    QFETCH(TSienService200904, got);
    QFETCH(int, code);
    QFETCH(QString, name);
    QFETCH(int, tanisu);
    QCOMPARE(got.ServiceCode, code);
    QCOMPARE(got.Name.toString(), name);
    QCOMPARE(got.Tanisu, tanisu);
}

void TestCodeTable::sienServiceNames()
{
    QCOMPARE(JigyouSienServiceTable[0].ServiceCode, 11477265);
    // The name lookups are split by code. GetSienServiceName200904 knows 462111 and 466131 but not
    // 462112 or the programme's 0xAF2111. GetJigyouSienServiceName knows 0xAF4001 but not the
    // ordinary 464001.
    QCOMPARE(GetSienServiceName200904(462111), u"介護予防支援費"_s);
    QCOMPARE(GetSienServiceName200904(466131), u"介護予防支援小規模多機能連携加算"_s);
    QCOMPARE(GetSienServiceName200904(462112), QString());
    QCOMPARE(GetSienServiceName200904(0xAF2111), QString());
    QCOMPARE(GetJigyouSienServiceName(0xAF4001), u"介護予防支援初回加算"_s);
    QCOMPARE(GetJigyouSienServiceName(464001), QString());
}

void TestCodeTable::codeListNames_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // list names the lookup that codeListNames calls. Codes outside a list, including gaps such as
    // chuusi 2 and kaigodo 6, give an empty name.
    QTest::newRow("idou 1") << u"idou"_s << 1 << u"新規"_s;
    QTest::newRow("idou 2") << u"idou"_s << 2 << u"中止"_s;
    QTest::newRow("idou 3") << u"idou"_s << 3 << QString();
    QTest::newRow("chuusi 1") << u"chuusi"_s << 1 << u"非該当"_s;
    QTest::newRow("chuusi 2 absent") << u"chuusi"_s << 2 << QString();
    QTest::newRow("chuusi 7") << u"chuusi"_s << 7 << u"介護老人保険施設入所"_s;
    QTest::newRow("chuusi 8") << u"chuusi"_s << 8 << u"介護療養型医療施設入院"_s;
    QTest::newRow("sinsei 4") << u"sinsei"_s << 4 << u"申請中"_s;
    QTest::newRow("sinsei 0") << u"sinsei"_s << 0 << QString();
    QTest::newRow("keikaku 3") << u"keikaku"_s << 3 << u"介護予防支援事業所作成"_s;
    QTest::newRow("keikaku 4") << u"keikaku"_s << 4 << QString();
    QTest::newRow("kaigodo 11") << u"kaigodo"_s << 11 << u"経過的要介護"_s;
    QTest::newRow("kaigodo 13") << u"kaigodo"_s << 13 << u"要支援２"_s;
    QTest::newRow("kaigodo 6 absent") << u"kaigodo"_s << 6 << QString();
    // The 2014 level list adds 6 (事業対象者) and drops 11 (経過的要介護), which the older list still names.
    QTest::newRow("kaigodo2014 6") << u"kaigodo2014"_s << 6 << u"事業対象者"_s;
    QTest::newRow("kaigodo2014 11 absent") << u"kaigodo2014"_s << 11 << QString();
    QTest::newRow("kaigodo2014 25") << u"kaigodo2014"_s << 25 << u"要介護５"_s;
    QTest::newRow("kaigodo2014 1") << u"kaigodo2014"_s << 1 << u"非該当"_s;
    QTest::newRow("seibetu 1") << u"seibetu"_s << 1 << u"男"_s;
    QTest::newRow("seibetu 2") << u"seibetu"_s << 2 << u"女"_s;
    QTest::newRow("seibetu 0") << u"seibetu"_s << 0 << QString();
    QTest::newRow("seibetu 3") << u"seibetu"_s << 3 << QString();
}

void TestCodeTable::codeListNames()
{
    QFETCH(QString, list);
    QFETCH(int, code);
    QFETCH(QString, name);
    QString got;
    // An unknown list name fails the row at QFAIL, which returns before the compare.
    if (list == u"idou")
        got = GetIdouJiyuuName(code);
    else if (list == u"chuusi")
        got = GetChuusiRiyuuName(code);
    else if (list == u"sinsei")
        got = GetSinseiKubunName(code);
    else if (list == u"keikaku")
        got = GetKeikakuSakuseiName(code);
    else if (list == u"kaigodo")
        got = GetKaigodoName(code);
    else if (list == u"kaigodo2014")
        got = GetKaigodoName201404(code);
    else if (list == u"seibetu")
        got = GetSeibetuName(code);
    else
        QFAIL("unknown list");
    QCOMPARE(got, name);
}

void TestCodeTable::gendogaku_data()
{
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<int>("before201404");
    QTest::addColumn<int>("from201404");
    // Limits by level, before 201404 and from it. Level 6 gains a limit equal to level 12's new
    // 5003, level 11 loses its 6150, and the other levels rise slightly. Levels 0 and 1 give 0 in
    // both periods.
    QTest::newRow("1 non-applicable") << 1 << 0 << 0;
    QTest::newRow("6 programme") << 6 << 0 << 5003;
    QTest::newRow("11 transitional") << 11 << 6150 << 0;
    QTest::newRow("12") << 12 << 4970 << 5003;
    QTest::newRow("13") << 13 << 10400 << 10473;
    QTest::newRow("21") << 21 << 16580 << 16692;
    QTest::newRow("22") << 22 << 19480 << 19616;
    QTest::newRow("23") << 23 << 26750 << 26931;
    QTest::newRow("24") << 24 << 30600 << 30806;
    QTest::newRow("25") << 25 << 35830 << 36065;
    QTest::newRow("0") << 0 << 0 << 0;
}

void TestCodeTable::gendogaku()
{
    QFETCH(int, kaigodo);
    QFETCH(int, before201404);
    QFETCH(int, from201404);
    QCOMPARE(GetGendogaku(kaigodo), before201404);
    QCOMPARE(GetGendogaku201404(kaigodo), from201404);
}

QTEST_GUILESS_MAIN(TestCodeTable)
#include "tst_unitcodetable.moc"
