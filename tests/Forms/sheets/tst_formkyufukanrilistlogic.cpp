// The sheet list's decisions against a fresh database: which recipients a month lists with which
// status cells, the snapshot of a recipient-month, deleting, copying last month and refreshing
// the basic data.

#include "Clock.h"
#include "FormKyufuKanriListLogic.h"
#include "KyufuKanriProgress.h"
#include "ScriptedPrompter.h"
#include "SheetFixture.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitCodeTable.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace SheetFixture;

// Each slot drives KyufuKanriListLogic directly on a fresh TestDatabase, with a ScriptedPrompter
// that answers questions and logs every message. The _data slots feed their matching test once per
// row.
class TestKyufuKanriListLogic : public QObject
{
    Q_OBJECT
private slots:
    void statusCells();
    void hiddenAndAllRecipients();
    void kanaFilter_data();
    void kanaFilter();
    void careLevelNamesByMonth_data();
    void careLevelNamesByMonth();
    void monthEntry();
    void buildFromMasterOrSheet();
    void buildLimitAndPublicExpense_data();
    void buildLimitAndPublicExpense();
    void updateListRow();
    void deleteSheet();
    void deleteFailureRollsBack();
    void copyMonth();
    void copySkipsExistingAndUncovered();
    void copyRefusals();
    void copyFailureRollsBack();
    void transfer();
    void transferCareLevelAndLimit_data();
    void transferCareLevelAndLimit();
    void transferReachesEverySheetOfTheMonth();
    void transferFailureIsSaid();
    void listAfterTransferShowsWhatIsStored();
    void deletedRecipientIsNotCarried();
    // Two terminals on one server.
    void copyMeetsAnotherTerminalsNewSheet();
};

namespace {

// Finds a row by recipient id. If the id is not listed, it returns a default-constructed row, so
// checks on a missing recipient compare against empty values.
KyufuKanriListRow rowOf(const KyufuKanriListLogic &l, int id)
{
    for (const auto &r : l.Rows)
        if (r.RiyousyaId == id)
            return r;
    return {};
}

// Keeps the list's own order, so comparisons also check the sort.
QStringList idsOf(const KyufuKanriListLogic &l)
{
    QStringList ids;
    for (const auto &r : l.Rows)
        ids << QString::number(r.RiyousyaId);
    return ids;
}

} // namespace

void TestKyufuKanriListLogic::statusCells()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s);
    addRecipient(db, 3, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 1, 1);
    addRecipient(db, 4, u"江口"_s, u"四郎"_s, u"ｴｸﾞﾁ"_s);
    addRecipient(db, 5, u"大野"_s, u"五郎"_s, u"ｵｵﾉ"_s);
    addRecipient(db, 6, u"加藤"_s, u"六子"_s, u"ｶﾄｳ"_s);
    addRecipient(db, 7, u"木村"_s, u"七子"_s, u"ｷﾑﾗ"_s);
    // Ids 1 to 5 get a default period covering June 2015. Ids 6 and 7 get their own periods below.
    for (int id = 1; id <= 5; ++id)
        addPeriod(db, id, Period{});
    // Two periods cover the month: the later one counts.
    addPeriod(db, 6, Period{.start = 20140401, .end = 20150331, .kaigodo = 12});
    addPeriod(db, 6, Period{.start = 20150401, .end = 99999999, .kaigodo = 13});
    // A period that ends before the month.
    addPeriod(db, 7, Period{.start = 20140401, .end = 20150331});
    // Sheets for June 2015 (201506) give the status cells. Sheets for May 2015 (201505) give 前月有
    // and decide whether a row may be ticked.
    addSheet(db, 1, 201506, Sheet{.sakusei = 1, .nonService = 1});
    addSheet(db, 2, 201505, Sheet{});
    addSheet(db, 3, 201505, Sheet{});
    addSheet(db, 5, 201506, Sheet{.sakusei = 3, .nonService = 2});
    addSheet(db, 6, 201505, Sheet{});
    addSheet(db, 6, 201506, Sheet{.sakusei = 2, .nonService = QVariant()});
    commit(db);

    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;
    QVERIFY(l.loadList());
    // 7's period ended in March 2015, so 7 is not listed at all.
    QCOMPARE(idsOf(l), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
    QCOMPARE(l.countText(), u"表示【6件】"_s);
    // NO, id, 選択, name, insurer, insured, level, 新規, 修正, 取消, 前月有, 前月コピー, 非選択, 七の二, 七の三
    const auto cells = [&](int id, int no) { return rowOf(l, id).cells(no); };
    // 作成区分 1 shows as 新規 and 請求区分 1 as 七の二. With a June sheet, 選択 is empty and 非選択 is set. Names
    // are joined with a full-width space.
    QCOMPARE(cells(1, 1), (QStringList{u"1"_s, u"1"_s, u""_s, u"青木　一郎"_s, u"131001"_s, u"0000000001"_s,
                                       u"要支援１"_s, u"1"_s, u""_s, u""_s, u""_s, u""_s, u"1"_s, u"1"_s, u""_s}));
    // 2 has only May's sheet, so it starts ticked ("1") with 前月有.
    QCOMPARE(cells(2, 2).mid(2, 1) + cells(2, 2).mid(7), (QStringList{u"1"_s, u""_s, u""_s, u""_s, u"1"_s, u""_s,
                                                                     u""_s, u""_s, u""_s}));
    // KYUFU_NON_COPY set: not ticked, but it may be ticked.
    QCOMPARE(cells(3, 3).mid(2, 1) + cells(3, 3).mid(7), (QStringList{u"0"_s, u""_s, u""_s, u""_s, u"1"_s, u"1"_s,
                                                                     u""_s, u""_s, u""_s}));
    // Index 2 is recipient 3; the index is the position in Rows, not the id.
    QVERIFY(l.toggleSentaku(2));
    QCOMPARE(l.Rows[2].Sentaku, u"1"_s);
    // Neither month: cannot be ticked.
    QCOMPARE(cells(4, 4).mid(2, 1) + cells(4, 4).mid(7), (QStringList{u"0"_s, u""_s, u""_s, u""_s, u""_s, u""_s,
                                                                     u"1"_s, u""_s, u""_s}));
    // Index 3 is recipient 4, which has no sheet in either month.
    QVERIFY(!l.toggleSentaku(3));
    // 作成区分 3 shows as 取消, and 請求区分 2 as 七の三.
    QCOMPARE(cells(5, 5).mid(7), (QStringList{u""_s, u""_s, u"1"_s, u""_s, u""_s, u"1"_s, u""_s, u"1"_s}));
    // A sheet this month: no 前月有 even with last month's sheet; the later period's level.
    QCOMPARE(cells(6, 6).mid(2, 1) + cells(6, 6).mid(6),
             (QStringList{u""_s, u"要支援２"_s, u""_s, u"1"_s, u""_s, u""_s, u""_s, u"1"_s, u""_s, u""_s}));
    // Counts the rows whose 選択 is "1".
    QCOMPARE(l.countCopyTargets(), 2); // 2 ticked, 3 ticked by hand
}

void TestKyufuKanriListLogic::hiddenAndAllRecipients()
{
    TestDatabase db;
    // The 0 hides recipient 1 unless ShowAll is set.
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s, 0);
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s);
    addPeriod(db, 1, Period{});
    addPeriod(db, 2, Period{});
    addSheet(db, 1, 201505, Sheet{});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;
    l.loadList();
    QCOMPARE(idsOf(l), QStringList{u"2"_s});
    l.ShowAll = true;
    l.loadList();
    QCOMPARE(idsOf(l), (QStringList{u"1"_s, u"2"_s}));
    // Shown, with last month's sheet, but never ticked for copying.
    QCOMPARE(l.Rows[0].Sentaku, u"0"_s);
    QVERIFY(l.Rows[0].ZengetuAri);
    QVERIFY(l.Rows[0].HiSentaku);
    QVERIFY(!l.toggleSentaku(0));
}

void TestKyufuKanriListLogic::kanaFilter_data()
{
    QTest::addColumn<int>("kanaIndex");
    QTest::addColumn<QStringList>("ids");
    // Kana index 1 is ア行 and 2 is カ行, and so on; 11 shows everyone. ﾝ belongs to no row, so
    // recipient 8 appears only under 11.
    QTest::newRow("ア行") << 1 << QStringList{u"1"_s};
    QTest::newRow("カ行") << 2 << QStringList{u"2"_s, u"3"_s};
    QTest::newRow("ヤ行") << 8 << QStringList{u"4"_s, u"5"_s, u"6"_s};
    QTest::newRow("ラ行") << 9 << QStringList{};
    QTest::newRow("ワ行") << 10 << QStringList{u"7"_s};
    QTest::newRow("すべて") << 11 << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s};
}

void TestKyufuKanriListLogic::kanaFilter()
{
    QFETCH(int, kanaIndex);
    QFETCH(QStringList, ids);
    TestDatabase db;
    // A voiced mark belongs to its letter's row: ｶﾞｸ starts with ｶ.
    const QStringList kana{u"ｱｲ"_s, u"ｶﾞｸ"_s, u"ｶ"_s, u"ﾔﾏﾀﾞ"_s, u"ﾕｳｷ"_s, u"ﾖｼﾀﾞ"_s, u"ﾜﾀﾞ"_s, u"ﾝ"_s};
    for (int i = 0; i < kana.size(); ++i) {
        addRecipient(db, i + 1, u"氏"_s, u"名"_s, kana[i]);
        addPeriod(db, i + 1, Period{});
    }
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;
    l.KanaIndex = kanaIndex;
    QVERIFY(l.loadList());
    QStringList got = idsOf(l);
    // Sorting drops the list order from the check, leaving only which ids a filter keeps.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, ids);
}

void TestKyufuKanriListLogic::careLevelNamesByMonth_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("kaigodo");
    QTest::addColumn<QString>("name");
    // Care level 11 has a name up to March 2015 and none from April 2015. Level 6 is named only
    // from April 2015.
    QTest::newRow("201503 経過的") << 201503 << 11 << u"経過的要介護"_s;
    QTest::newRow("201504 経過的 gone") << 201504 << 11 << QString();
    QTest::newRow("201504 事業対象者") << 201504 << 6 << u"事業対象者"_s;
    QTest::newRow("201503 事業対象者 unknown") << 201503 << 6 << QString();
}

void TestKyufuKanriListLogic::careLevelNamesByMonth()
{
    QFETCH(int, month);
    QFETCH(int, kaigodo);
    QFETCH(QString, name);
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{.start = 20140101, .kaigodo = kaigodo});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = month;
    l.loadList();
    // The row is still listed when its care level has no name that month; only the name cell is
    // empty.
    QCOMPARE(l.Rows.size(), size_t(1));
    QCOMPARE(l.Rows[0].KaigodoName, name);
}

void TestKyufuKanriListLogic::monthEntry()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    FixedClock clock(QDateTime(QDate(2015, 7, 10), QTime(9, 0)));
    // With no month recorded in KYUFU_MAXMONTH, the opening month is the clock's.
    QCOMPARE(l.initialMonth(clock), 201507);
    exec(db, u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201505)"_s);
    exec(db, u"INSERT INTO KYUFU_MAXMONTH (KYUFU_MONTH) VALUES (201412)"_s);
    commit(db);
    // The latest recorded month wins, even though it is before the clock's month.
    QCOMPARE(l.initialMonth(clock), 201505);

    // Before 設定 the list stays empty.
    QVERIFY(l.loadList());
    QVERIFY(l.Rows.empty());
    QCOMPARE(l.countText(), QString());

    // Month 13 is refused with one message and leaves the month unfixed.
    QVERIFY(!l.setMonth(u"平成27年13月"_s));
    QCOMPARE(p.texts(), QStringList{u"提供年月の日付に誤りがあります。"_s});
    QVERIFY(!l.MonthFixed);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    QCOMPARE(l.KyufuMonth, 201506);
    QCOMPARE(l.Rows.size(), size_t(1));
    // Shifting crosses year ends and era boundaries: Reiwa's first May goes back to Heisei 31
    // April. Text that cannot be parsed gives an empty string.
    QCOMPARE(KyufuKanriListLogic::shiftMonthText(u"平成27年12月"_s, 1), u"平成28年01月"_s);
    QCOMPARE(KyufuKanriListLogic::shiftMonthText(u"平成31年05月"_s, -1), u"平成31年04月"_s);
    QCOMPARE(KyufuKanriListLogic::shiftMonthText(u"令和元年05月"_s, -1), u"平成31年04月"_s);
    QCOMPARE(KyufuKanriListLogic::shiftMonthText(u"x"_s, 1), QString());
}

void TestKyufuKanriListLogic::buildFromMasterOrSheet()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    // Recipient 1 has two periods: one up to May 2015 with its own insured number, and one from
    // June with the managers and the entrusted office.
    addPeriod(db, 1, Period{.start = 20140401, .end = 20150531, .kaigodo = 12, .hihokensyaNo = u"0000000009"_s});
    addPeriod(db, 1, Period{.start = 20150601,
                            .kaigodo = 13,
                            .keikakuTantousyaNo = 1234567,
                            .itakuSien = 1,
                            .itakuJigyousyoId = 5,
                            .itakuTantousyaNo = 7654321,
                            .gendoStart = 20150601,
                            .gendoEnd = 20160531});
    addSheet(db, 1, 201506, Sheet{.sakusei = 2, .kaigodo = 21, .keikakuTantousyaNo = 11111111, .itakuJigyousyoId = 8,
                                  .itakuTantousyaNo = 22222222, .gendoStart = 20150615, .gendoEnd = 99999999,
                                  .gendogaku = 7777});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;

    TKyufuKanriRecord r;
    // The last argument is only a default. The name comes from the masters whenever a period
    // covers the month.
    QVERIFY(l.buildKyufuKanri(1, false, r, u"ignored"_s));
    QCOMPARE(r.RiyousyaName, u"青木　一郎"_s);
    // The insured number and supply dates come from the period covering June, not the earlier one.
    QCOMPARE(r.HihokensyaNo, u"0000000001"_s); // the later period
    QCOMPARE(r.SupplyStartDate, 20150601);
    QCOMPARE(r.SupplyEndDate, 99999999);
    // The sheet's own care level, managers, entrusted office and limit period.
    QCOMPARE(r.Kaigodo, 21);
    QCOMPARE(r.KeikakuTantousyaNo, 11111111);
    QCOMPARE(r.ItakuJigyousyoId, 8);
    QCOMPARE(r.ItakuTantousyaNo, 22222222);
    QCOMPARE(r.GendogakuStartDate, 20150615);
    QCOMPARE(r.GendogakuEndDate, 99999999);
    QCOMPARE(r.Sakusei, 2);
    // The limit the sheet was saved with, not its care level's.
    QCOMPARE(r.Gendogaku, 7777);

    // true takes the care level, managers, entrusted office and limit period from the masters
    // instead of the sheet.
    QVERIFY(l.buildKyufuKanri(1, true, r));
    QCOMPARE(r.Kaigodo, 13);
    QCOMPARE(r.KeikakuTantousyaNo, 1234567);
    QCOMPARE(r.ItakuSien, 1);
    QCOMPARE(r.ItakuJigyousyoId, 5);
    QCOMPARE(r.ItakuTantousyaNo, 7654321);
    QCOMPARE(r.GendogakuStartDate, 20150601);
    QCOMPARE(r.GendogakuEndDate, 20160531);
    QCOMPARE(r.Sakusei, 2); // always the month's sheet
    QCOMPARE(r.Gendogaku, GetGendogaku201404(13)); // the masters' care level's

    // No sheet in the month: 作成区分 0 whatever other months hold.
    l.KyufuMonth = 201507;
    QVERIFY(l.buildKyufuKanri(1, false, r));
    QCOMPARE(r.Sakusei, 0);
    QCOMPARE(r.Kaigodo, 13);

    // No period covers the month: only the given defaults.
    l.KyufuMonth = 201403;
    QVERIFY(!l.buildKyufuKanri(1, false, r, u"青木　一郎"_s));
    QCOMPARE(r.RiyousyaId, 1);
    QCOMPARE(r.RiyousyaName, u"青木　一郎"_s);
    QCOMPARE(r.HihokensyaNo, QString());
    QCOMPARE(r.Kaigodo, 0);
}

void TestKyufuKanriListLogic::buildLimitAndPublicExpense_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("hihokensyaNo");
    QTest::addColumn<int>("gendogaku");
    QTest::addColumn<QString>("payer"); // the entitlement until May 2014
    QTest::addColumn<QString>("futanNo");
    const QString seiho = u"12130002"_s;
    // Limits use the old table before April 2014 and the new one from then. The public expense
    // number is filled only in the rows named for those entitlements, and not once the later
    // entitlement from June 2014 is the latest.
    QTest::newRow("201403 old limit, insured") << 201403 << u"0000000001"_s << GetGendogaku(13) << seiho << QString();
    QTest::newRow("201404 new limit, insured") << 201404 << u"0000000001"_s << GetGendogaku201404(13) << seiho
                                               << QString();
    QTest::newRow("201404 livelihood protection") << 201404 << u"H000000001"_s << GetGendogaku201404(13) << seiho
                                                  << seiho;
    QTest::newRow("201404 中国残留邦人等") << 201404 << u"H000000001"_s << GetGendogaku201404(13) << u"25130002"_s
                                           << u"25130002"_s;
    QTest::newRow("201406 latest entitlement not 12") << 201406 << u"H000000001"_s << GetGendogaku201404(13) << seiho
                                                      << QString();
}

void TestKyufuKanriListLogic::buildLimitAndPublicExpense()
{
    QFETCH(int, month);
    QFETCH(QString, hihokensyaNo);
    QFETCH(int, gendogaku);
    QFETCH(QString, payer);
    QFETCH(QString, futanNo);
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{.start = 20140101, .kaigodo = 13, .hihokensyaNo = hihokensyaNo});
    addKouhi(db, 1, payer, u"7654321"_s, 20140101, 99999999);
    // From June 2014 a later entitlement of another law starts: only the latest is looked at.
    addKouhi(db, 1, u"54130002"_s, u"1111111"_s, 20140601, 99999999);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = month;
    TKyufuKanriRecord r;
    QVERIFY(l.buildKyufuKanri(1, true, r));
    QCOMPARE(r.Gendogaku, gendogaku);
    QCOMPARE(r.KouhiFutanNo, futanNo);
    // The recipient number goes with the payer number: it is empty when the payer is.
    QCOMPARE(r.KouhiJyukyuNo, futanNo.isEmpty() ? QString() : u"7654321"_s);
}

void TestKyufuKanriListLogic::updateListRow()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{.kaigodo = 12});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;
    l.loadList();
    // OpenRow tells updateListRow which row the open sheet belongs to.
    l.OpenRow = 0;
    TKyufuKanriRecord r;
    r.Kaigodo = 6;
    r.Sakusei = 2;
    // With false, the row is left as it was: the level name stays and 修正 is not set.
    l.updateListRow(false, r);
    QCOMPARE(l.Rows[0].KaigodoName, u"要支援１"_s);
    QVERIFY(!l.Rows[0].Syusei);
    // With true, the level name is taken from the record (level 6, in June 2015, gives 事業対象者).
    // 作成区分 2 gives 修正, and the row becomes 非選択.
    l.updateListRow(true, r);
    QCOMPARE(l.Rows[0].KaigodoName, u"事業対象者"_s);
    QVERIFY(l.Rows[0].Syusei && l.Rows[0].HiSentaku && !l.Rows[0].Sinki);
    // Takes the row, then 作成区分 and 請求区分: 1 gives 新規 and 2 gives 七の三, replacing the status set
    // above.
    l.updateListStatus(0, 1, 2);
    QVERIFY(l.Rows[0].Sinki && !l.Rows[0].Syusei && l.Rows[0].Nana3 && !l.Rows[0].Nana2);
}

void TestKyufuKanriListLogic::deleteSheet()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s);
    addPeriod(db, 1, Period{});
    addPeriod(db, 2, Period{});
    addSheet(db, 1, 201505);
    addSheet(db, 1, 201506);
    addLine(db, 1, 201506, 3, 13, 100);
    addLine(db, 1, 201505, 3, 13, 100);
    addSheet(db, 2, 201506);
    addLine(db, 2, 201506, 3, 13, 100);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;
    l.loadList();

    // No answer leaves both June sheets. The question defaults to its second button.
    p.answers = {Prompter::IDNO};
    QVERIFY(!l.deleteSheet(0));
    QCOMPARE(p.log.last().text, u"選択された提供を削除します。よろしいですか？"_s);
    QCOMPARE(p.log.last().flags, Prompter::MB_DEFBUTTON2);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 2);

    // One Yes is used by each of the two deletes.
    p.answers = {Prompter::IDYES, Prompter::IDYES};
    QVERIFY(l.deleteSheet(0));
    QVERIFY(l.deleteSheet(1));
    // Committed: a rollback of whatever is open keeps them deleted.
    db.tr().rollbackQuietly();
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 0);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506"_s), 0);
    // Only the month being shown is touched; May's line of recipient 1 remains.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201505"_s), 1);
    // With last month's sheet the row may be ticked again; without, not.
    QVERIFY(!l.Rows[0].hasSheet() && !l.Rows[0].Nana2 && !l.Rows[0].HiSentaku);
    QVERIFY(l.Rows[1].HiSentaku);
}

void TestKyufuKanriListLogic::deleteFailureRollsBack()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{});
    addSheet(db, 1, 201506);
    addLine(db, 1, 201506, 3, 13, 100);
    commit(db);
    // Any DELETE on the line table now fails. The sheet row is deleted together with its lines, so
    // both must be kept.
    failOn(db, u"R_KYUFU_MEISAI"_s, u"DELETE"_s);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    l.KyufuMonth = 201506;
    l.loadList();
    p.answers = {Prompter::IDYES};
    QVERIFY(!l.deleteSheet(0));
    QCOMPARE(p.log.last().kind, u"error"_s);
    // What failed first, then the database's own words.
    QVERIFY2(p.log.last().text.startsWith(u"提供の削除に失敗しました。\n\r"_s), qPrintable(p.log.last().text));
    QVERIFY2(p.log.last().text.contains(u"E_TEST_FAULT"_s) || p.log.last().text.contains(u"test fault"_s),
             qPrintable(p.log.last().text));
    // Neither the sheet nor its lines went: no orphan lines, nothing half done.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH"_s), 1);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI"_s), 1);
    // The list row keeps its 新規 status, matching what is still stored.
    QVERIFY(l.Rows[0].Sinki);
}

void TestKyufuKanriListLogic::copyMonth()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    // The trailing 1 keeps recipient 2 unticked after setMonth.
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s, 1, 1);
    addRecipient(db, 3, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s);
    addPeriod(db, 1, Period{.kaigodo = 13, .keikakuTantousyaNo = 1234567, .gendoStart = 20150401, .gendoEnd = 20160331});
    addPeriod(db, 2, Period{});
    addPeriod(db, 3, Period{});
    addSheet(db, 1, 201505, Sheet{.sakusei = 2, .nonService = QVariant(), .tekiyou = u"摘要"_s, .kaigodo = 12,
                                  .kouhiFutanNo = u"12130002"_s});
    addLine(db, 1, 201505, 3, 13, 1200);
    addLine(db, 1, 201505, 4, 161, 300);
    addSheet(db, 2, 201505, Sheet{.nonService = 2});
    addSheet(db, 3, 201505, Sheet{});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    QCOMPARE(l.countCopyTargets(), 2); // 1 and 3; 2 is not ticked
    // Rows[2] is recipient 3. Only recipient 1 is left ticked.
    l.Rows[2].Sentaku = u"0"_s;        // untick 3
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    QVERIFY(l.copyMonth(progress));
    // The question shows both months with full-width digits, and No is its default.
    QCOMPARE(p.log.first().text, u"選択された利用者の平成２７年０５月分の給付を平成２７年０６月へ複写します。\n\rよろしいですか?"_s);
    QCOMPARE(p.log.first().flags, Prompter::MB_DEFBUTTON2);
    // When everything is copied, the question is the only prompt.
    QCOMPARE(p.log.size(), 1);
    db.tr().rollbackQuietly();
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 1);
    TQuery q(db.db());
    q.SQL = QStringList{u"SELECT * FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s};
    q.open();
    QCOMPARE(q.fieldByName(u"RIYOUSYA_ID"_s).asInteger(), 1);
    // The copy takes the care level, manager, limit and its period from the current masters, not
    // from May's sheet (level 12). The limit is the one for the masters' level 13.
    QCOMPARE(q.fieldByName(u"KAIGODO"_s).asInteger(), 13); // from the masters
    QCOMPARE(q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInteger(), 1234567);
    QCOMPARE(q.fieldByName(u"GENDOGAKU"_s).asInteger(), GetGendogaku201404(13));
    QCOMPARE(q.fieldByName(u"GENDOGAKU_END_DATE"_s).asInteger(), 20160331);
    QCOMPARE(q.fieldByName(u"NINTEI_END_DATE"_s).asInteger(), 99999999);
    // 作成区分, 摘要 and the public expense number are carried from May's sheet. A NULL 請求区分 becomes 1.
    QCOMPARE(q.fieldByName(u"SAKUSEI"_s).asInteger(), 2); // from last month's sheet
    QCOMPARE(q.fieldByName(u"TEKIYOU"_s).asString(), u"摘要"_s);
    QCOMPARE(q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString(), u"12130002"_s);
    QCOMPARE(q.fieldByName(u"NON_SERVICE_NO"_s).asInteger(), 1); // NULL last month
    q.close();
    // Both May lines are copied; ordered by class, 13 comes before 161.
    q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506 "
                        "ORDER BY SERVICE_CLASS"_s};
    q.open();
    QCOMPARE(q.fieldByName(u"SERVICE_CLASS"_s).asInteger(), 13);
    QCOMPARE(q.fieldByName(u"KYUFU_TANI"_s).asInteger(), 1200);
    q.next();
    QCOMPARE(q.fieldByName(u"SERVICE_CLASS"_s).asInteger(), 161);
    q.next();
    QVERIFY(q.eof());
    q.close();
    // The list shows the copied sheet; the month the sheets make is recorded, committed with them.
    QVERIFY(l.Rows[0].Syusei && l.Rows[0].Nana2);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = 201506"_s), 1);
    // Only June is recorded, and it is written in the same commit as the sheets.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 1);
    // The sheet list opens on it from now on.
    KyufuKanriListLogic next(db.dm(), p);
    // A new logic object opens on June even though the clock says May, because June is now the
    // latest recorded month.
    QCOMPARE(next.initialMonth(FixedClock(QDateTime(QDate(2015, 5, 1), QTime(9, 0)))), 201506);
}

void TestKyufuKanriListLogic::copySkipsExistingAndUncovered()
{
    TestDatabase db;
    for (int id = 1; id <= 3; ++id) {
        addRecipient(db, id, u"氏"_s, QString::number(id), u"ｱ"_s + QString::number(id));
        addPeriod(db, id, Period{.hihokensyaNo = u"000000000"_s + QString::number(id)});
        addSheet(db, id, 201505, Sheet{.tekiyou = u"先月"_s});
        addLine(db, id, 201505, 3, 13, 100 * id);
    }
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    QCOMPARE(l.countCopyTargets(), 3);
    // After the list was read: 1 gained a sheet elsewhere, 2 lost its certification.
    addSheet(db, 1, 201506, Sheet{.tekiyou = u"既存"_s});
    exec(db, u"UPDATE M_RIYOUSYA_KAIGODO SET SUPPLY_END_DATE = 20150531 WHERE RIYOUSYA_ID = 2"_s);
    commit(db);
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    // The copy still succeeds overall and ends with an info message naming the recipient it
    // skipped for lack of a covering period.
    QVERIFY(l.copyMonth(progress));
    QCOMPARE(p.log.last().kind, u"info"_s);
    QVERIFY(p.log.last().text.contains(u"氏　2"_s));
    QVERIFY(!p.log.last().text.contains(u"氏　3"_s));
    db.tr().rollbackQuietly();
    // 1 keeps its own sheet, once; 2 got none under any id; 3 was copied under its own id.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 2);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506 AND TEKIYOU = '既存'"_s), 1);
    // Recipient 1's own sheet is not replaced, and May's lines are not added to it.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506 AND RIYOUSYA_ID = 1"_s), 0);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506 AND RIYOUSYA_ID = 2"_s), 0);
    QCOMPARE(db.scalar(u"SELECT KYUFU_TANI FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506 AND RIYOUSYA_ID = 3"_s), 300);
    // The insured number on the copy comes from recipient 3's period.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506 AND RIYOUSYA_ID = 3 "
                       "AND HIHOKENSYA_NO = '0000000003'"_s),
             1);
}

void TestKyufuKanriListLogic::copyRefusals()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s, 1, 1);
    addPeriod(db, 1, Period{});
    addSheet(db, 1, 201505);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    SilentProgress progress;
    // Before setMonth, copying and transferring refuse with the same message and ask nothing.
    QVERIFY(!l.copyMonth(progress));
    QVERIFY(!l.transfer(progress));
    QCOMPARE(p.texts(), (QStringList{u"提供年月を決定して設定ボタンを押してください。"_s,
                                     u"提供年月を決定して設定ボタンを押してください。"_s}));
    p.log.clear();
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    p.answers = {Prompter::IDNO};
    // No answer ends the copy; the question is the only entry in the log.
    QVERIFY(!l.copyMonth(progress));
    QCOMPARE(p.log.size(), 1);
    // Nothing ticked: said after the question.
    p.answers = {Prompter::IDYES};
    QVERIFY(!l.copyMonth(progress));
    QCOMPARE(p.log.last().text, u"選択された利用者が存在しないため複写できません。"_s);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 0);
}

void TestKyufuKanriListLogic::copyFailureRollsBack()
{
    TestDatabase db;
    for (int id = 1; id <= 2; ++id) {
        addRecipient(db, id, u"氏"_s, QString::number(id), u"ｱ"_s + QString::number(id));
        addPeriod(db, id, Period{});
        addSheet(db, id, 201505);
    }
    // Only recipient 2 has a line. Recipient 1's sheet has no line, so inserting it does not touch
    // the failing table.
    addLine(db, 2, 201505, 3, 13, 100);
    commit(db);
    failOn(db, u"R_KYUFU_MEISAI"_s, u"INSERT"_s);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    QVERIFY(!l.copyMonth(progress));
    QCOMPARE(p.log.last().kind, u"error"_s);
    QVERIFY2(p.log.last().text.startsWith(u"給付の複写に失敗しました。\n\r"_s), qPrintable(p.log.last().text));
    // Not even recipient 1's sheet stays, so the whole copy runs in one transaction that is undone
    // on the failure.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 0);
    // The list shows what is stored.
    QVERIFY(!l.Rows[0].hasSheet());
    QVERIFY(l.Rows[0].ZengetuAri);
}

void TestKyufuKanriListLogic::transfer()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s);
    addPeriod(db, 1, Period{.kaigodo = 22, .hihokensyaNo = u"H000000001"_s, .keikakuTantousyaNo = 1234567});
    addPeriod(db, 2, Period{.kaigodo = 22});
    // The public expense entitlement gives the payer and recipient numbers that the transfer
    // writes.
    addKouhi(db, 1, u"12130002"_s, u"7654321"_s, 20150101, 99999999);
    addSheet(db, 1, 201506, Sheet{.sakusei = 2, .nonService = 2, .tekiyou = u"摘要"_s, .kaigodo = 12});
    addLine(db, 1, 201506, 3, 13, 500);
    addSheet(db, 2, 201505, Sheet{.kaigodo = 12});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    SilentProgress progress;
    p.answers = {Prompter::IDNO};
    // No answer refuses the transfer before anything is written.
    QVERIFY(!l.transfer(progress));
    QCOMPARE(p.log.last().text, u"給付済みの基本情報を利用者情報より転記します。\n\rよろしいですか？"_s);
    p.answers = {Prompter::IDYES};
    QVERIFY(l.transfer(progress));
    db.tr().rollbackQuietly();
    TQuery q(db.db());
    q.SQL = QStringList{u"SELECT * FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s};
    q.open();
    QCOMPARE(q.fieldByName(u"KAIGODO"_s).asInteger(), 22);
    QCOMPARE(q.fieldByName(u"HIHOKENSYA_NO"_s).asString(), u"H000000001"_s);
    QCOMPARE(q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInteger(), 1234567);
    QCOMPARE(q.fieldByName(u"GENDOGAKU"_s).asInteger(), GetGendogaku201404(22));
    QCOMPARE(q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString(), u"12130002"_s);
    QCOMPARE(q.fieldByName(u"KOUHI_JYUKYU_NO"_s).asString(), u"7654321"_s);
    // Untouched: 作成区分, 摘要, 請求区分 and the lines.
    QCOMPARE(q.fieldByName(u"SAKUSEI"_s).asInteger(), 2);
    QCOMPARE(q.fieldByName(u"TEKIYOU"_s).asString(), u"摘要"_s);
    QCOMPARE(q.fieldByName(u"NON_SERVICE_NO"_s).asInteger(), 2);
    q.next();
    QVERIFY(q.eof());
    q.close();
    QCOMPARE(db.scalar(u"SELECT KYUFU_TANI FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506"_s), 500);
    // Recipient 2's May sheet is outside the month and keeps level 12.
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201505"_s), 12);
}

void TestKyufuKanriListLogic::transferCareLevelAndLimit_data()
{
    QTest::addColumn<QVariant>("sakusei");
    QTest::addColumn<bool>("withLine");
    QTest::addColumn<int>("storedLimit");
    QTest::addColumn<int>("masterLevel");
    QTest::addColumn<int>("limit");
    // 要支援２ with 七の三 and no line (作成区分 none), the recipient now 要支援１.
    QTest::newRow("no line, level changed") << QVariant(0) << false << GetGendogaku201404(13) << 12
                                            << GetGendogaku201404(12);
    QTest::newRow("作成区分 NULL, level changed") << QVariant() << true << GetGendogaku201404(13) << 12
                                                 << GetGendogaku201404(12);
    QTest::newRow("typed limit, level changed") << QVariant(1) << true << 7777 << 12 << GetGendogaku201404(12);
    QTest::newRow("typed limit, level kept") << QVariant(2) << true << 7777 << 13 << 7777;
    QTest::newRow("no line, typed limit, level kept") << QVariant(0) << false << 7777 << 13 << 7777;
}

// 基本転記 reaches the sheet whatever its 作成区分: the care level is the masters', and the limit
// the sheet's own while the level stays, the new level's once it changes. Nothing is said.
void TestKyufuKanriListLogic::transferCareLevelAndLimit()
{
    QFETCH(QVariant, sakusei);
    QFETCH(bool, withLine);
    QFETCH(int, storedLimit);
    QFETCH(int, masterLevel);
    QFETCH(int, limit);
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{.kaigodo = masterLevel});
    // The sheet is stored at level 13 with the row's limit. The test compares against masterLevel
    // to see whether the level changed.
    addSheet(db, 1, 201506, Sheet{.sakusei = sakusei, .nonService = 2, .kaigodo = 13, .gendogaku = storedLimit});
    if (withLine)
        addLine(db, 1, 201506, 3, 61, 500);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    QVERIFY(l.transfer(progress));
    QCOMPARE(p.texts(), QStringList{u"給付済みの基本情報を利用者情報より転記します。\n\rよろしいですか？"_s});
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), masterLevel);
    QCOMPARE(db.scalar(u"SELECT GENDOGAKU FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), limit);
    // 作成区分 and 請求区分 stay.
    QCOMPARE(db.scalar(u"SELECT COALESCE(SAKUSEI, -1) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s),
             sakusei.isNull() ? -1 : sakusei.toInt());
    QCOMPARE(db.scalar(u"SELECT NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 2);
}

// Every sheet of the month is reached, also one whose recipient the list's kana filter hides; a
// sheet left as it was (no certification period covers the month any more) is named.
void TestKyufuKanriListLogic::transferReachesEverySheetOfTheMonth()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addRecipient(db, 2, u"加藤"_s, u"次郎"_s, u"ｶﾄｳ"_s);
    addRecipient(db, 3, u"佐藤"_s, u"三郎"_s, u"ｻﾄｳ"_s);
    addPeriod(db, 1, Period{.kaigodo = 12});
    addPeriod(db, 2, Period{.kaigodo = 12});
    addPeriod(db, 3, Period{.end = 20150531, .kaigodo = 12});
    for (int id : {1, 2, 3})
        addSheet(db, id, 201506, Sheet{.kaigodo = 13});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    // The ア行 filter lists only 青木. The transfer must still reach 2 and 3.
    l.KanaIndex = 1; // ア行
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    QCOMPARE(idsOf(l), QStringList{u"1"_s});
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    QVERIFY(l.transfer(progress));
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 12);
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 2"_s), 12);
    // 3's period ends in May, so its sheet keeps level 13 and the recipient is named in the
    // message.
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 3"_s), 13);
    QCOMPARE(p.log.last().kind, u"info"_s);
    QCOMPARE(p.log.last().text, u"次の利用者は提供年月を含む認定期間がないため転記しませんでした。\n\r佐藤　三郎"_s);
}

void TestKyufuKanriListLogic::transferFailureIsSaid()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{.kaigodo = 22});
    addSheet(db, 1, 201506, Sheet{.kaigodo = 12});
    commit(db);
    // Any UPDATE of the sheet table now fails. The stored level must stay 12.
    failOn(db, u"R_KYUFU_MONTH"_s, u"UPDATE"_s);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    QVERIFY(!l.transfer(progress));
    QCOMPARE(p.log.last().kind, u"error"_s);
    QVERIFY(!p.log.last().text.isEmpty());
    // The message starts with what failed, followed by the database's own text.
    QVERIFY2(p.log.last().text.startsWith(u"基本情報の転記に失敗しました。\n\r"_s), qPrintable(p.log.last().text));
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH"_s), 12);
}

// The masters changed after the list was read (a care level, on the recipient screen): after
// 基本転記 the list shows what the masters and the sheets now hold, and the ticks for 複写 stay.
void TestKyufuKanriListLogic::listAfterTransferShowsWhatIsStored()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s);
    addPeriod(db, 1, Period{.kaigodo = 12});
    addPeriod(db, 2, Period{.kaigodo = 12});
    addSheet(db, 1, 201506, Sheet{.kaigodo = 12});
    addSheet(db, 2, 201505, Sheet{.kaigodo = 12});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriListLogic l(db.dm(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    QCOMPARE(rowOf(l, 1).KaigodoName, GetKaigodoName201404(12));
    QCOMPARE(rowOf(l, 2).Sentaku, u"1"_s);
    // Index 1 is recipient 2, ticked because of its May sheet; the tick is removed by hand.
    QVERIFY(l.toggleSentaku(1)); // the clerk unticks 2
    exec(db, u"UPDATE M_RIYOUSYA_KAIGODO SET KAIGODO = 22"_s);
    commit(db);

    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    QVERIFY(l.transfer(progress));
    // Only the June sheet exists, and the transfer rewrote it from the masters.
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 22);
    QCOMPARE(rowOf(l, 1).KaigodoName, GetKaigodoName201404(22));
    // Recipient 2's level name comes from the masters, since it has no June sheet.
    QCOMPARE(rowOf(l, 2).KaigodoName, GetKaigodoName201404(22));
    // The reload after the transfer keeps the hand-made untick.
    QCOMPARE(rowOf(l, 2).Sentaku, u"0"_s);
    QVERIFY(rowOf(l, 1).Sinki);
}

// The recipient list's 削除 keeps a recipient's sheets; a list read before it carries none of them
// into a copy or a transfer, and says why.
void TestKyufuKanriListLogic::deletedRecipientIsNotCarried()
{
    TestDatabase db;
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addRecipient(db, 2, u"井上"_s, u"花子"_s, u"ｲﾉｳｴ"_s);
    addPeriod(db, 1, Period{.kaigodo = 12});
    addPeriod(db, 2, Period{.kaigodo = 12});
    addSheet(db, 1, 201506, Sheet{.kaigodo = 13});
    addSheet(db, 2, 201505, Sheet{});
    addLine(db, 2, 201505, 3, 13, 100);
    commit(db);
    ScriptedPrompter p;
    // Both objects read the list before the deletion, one for each operation.
    KyufuKanriListLogic copying(db.dm(), p), transferring(db.dm(), p);
    QVERIFY(copying.setMonth(u"平成27年06月"_s));
    QVERIFY(transferring.setMonth(u"平成27年06月"_s));
    // Only recipient 2, with its May sheet, is ticked.
    QCOMPARE(copying.countCopyTargets(), 1);
    // Deleted as the recipient list deletes a recipient.
    for (const QString &table : {u"M_RIYOUSYA"_s, u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s,
                                 u"M_RIYOUSYA_KOUHI"_s, u"M_RIYOUSYA_KEIGEN"_s})
        exec(db, u"DELETE FROM "_s + table);
    commit(db);

    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    // The copy succeeds overall and names the deleted recipient instead of copying it.
    QVERIFY(copying.copyMonth(progress));
    QCOMPARE(p.log.last().kind, u"info"_s);
    QCOMPARE(p.log.last().text, u"次の利用者は削除されているため複写しませんでした。\n\r井上　花子"_s);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506 AND RIYOUSYA_ID = 2"_s), 0);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506"_s), 0);
    // Nothing was copied, so no month is recorded.
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 0);
    // The reload after the copy finds no recipients left to list.
    QVERIFY(copying.Rows.empty());

    p.answers = {Prompter::IDYES};
    QVERIFY(transferring.transfer(progress));
    QCOMPARE(p.log.last().kind, u"info"_s);
    // The June sheet of the deleted 青木 keeps level 13.
    QCOMPARE(p.log.last().text, u"次の利用者は削除されているため転記しませんでした。\n\r青木　一郎"_s);
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506 AND RIYOUSYA_ID = 1"_s), 13);
}

// The other terminal stores a sheet of the month (its save not yet committed) while this one
// copies last month's sheet of the same recipient: the copy waits for it, and once it is
// committed the copy is refused in the office's words; nothing of it stays, and the list shows
// the other terminal's sheet.
void TestKyufuKanriListLogic::copyMeetsAnotherTerminalsNewSheet()
{
    // The test needs a real Firebird server reached through two connections. Without one, it is
    // skipped.
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    for (int id = 1; id <= 2; ++id) {
        addRecipient(db, id, u"氏"_s, QString::number(id), u"ｱ"_s + QString::number(id));
        addPeriod(db, id, Period{.hihokensyaNo = u"000000000"_s + QString::number(id)});
        addSheet(db, id, 201505, Sheet{});
        addLine(db, id, 201505, 3, 13, 100 * id);
    }
    commit(db);
    TwoTerminals office(db);
    ScriptedPrompter p;
    // The logic uses the second terminal. The first one holds the competing insert.
    KyufuKanriListLogic l(office.second(), p);
    QVERIFY(l.setMonth(u"平成27年06月"_s));
    QCOMPARE(l.countCopyTargets(), 2);

    TQuery held(office.first().DB_MORVINT);
    held.SQL = QStringList{u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO, TEKIYOU)"
                           " VALUES (201506, 2, 1, 1, 'ほかの端末')"_s};
    // The insert stays uncommitted in the first terminal's transaction, so the copy's own insert
    // for recipient 2 has to wait for it.
    held.execSQL(); // not committed
    SilentProgress progress;
    p.answers = {Prompter::IDYES};
    bool copied = true;
    // The first lambda runs the copy. The second commits the other terminal's insert while the
    // copy is held at the statement named here.
    QVERIFY(office.whileWaiting(office.second(), u"INSERT INTO R_KYUFU_MONTH"_s, [&] { copied = l.copyMonth(progress); },
                                [&] { office.first().IBTransaction1.commit(); }));
    QVERIFY(!copied);
    QCOMPARE(p.log.last().kind, u"error"_s);
    QCOMPARE(p.log.last().text, u"ほかの端末で氏　2さんの給付管理票が登録されています。\n\r"
                                "複写は行っていません。一覧を確かめてから、もう一度複写してください。"_s);
    // Only the other terminal's sheet exists. Recipient 1's copy, its lines and the recorded month
    // were all undone with the refusal.
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 1);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"
                                                   " AND TEKIYOU = 'ほかの端末'"_s),
             1);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM R_KYUFU_MEISAI WHERE KYUFU_MONTH = 201506"_s), 0);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 0);
    // The list was reloaded: 1 has no June sheet, and 2 shows the other terminal's sheet as 新規.
    QVERIFY(!rowOf(l, 1).hasSheet());
    QVERIFY(rowOf(l, 2).Sinki);

    // Copied again, the other terminal's sheet is kept and the rest is copied.
    p.answers = {Prompter::IDYES};
    // The second copy skips 2's existing sheet and copies 1, so June holds two sheets and is
    // recorded.
    QVERIFY(l.copyMonth(progress));
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201506"_s), 2);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = 201506"_s), 1);
}

// The logic tests need no widgets, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(TestKyufuKanriListLogic)
#include "tst_formkyufukanrilistlogic.moc"
