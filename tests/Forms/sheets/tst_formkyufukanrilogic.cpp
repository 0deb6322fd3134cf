// The sheet screen's decisions against a fresh database: what it shows for a recipient-month,
// the service lines and their checks, the total against the limit, the checks and the save, and
// the work file for printing.

#include "Clock.h"
#include "CsvFile.h"
#include "FormKyufuKanriListLogic.h"
#include "FormKyufuKanriLogic.h"
#include "RecordFields.h"
#include "ScriptedPrompter.h"
#include "SheetFixture.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitCodeTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SheetFixture;

class TestKyufuKanriLogic : public QObject
{
    Q_OBJECT
private slots:
    void loadShowsTheSheet();
    void sheetWithoutCareManagerSelectsNoOne();
    void careLevelItemsAndCheck_data();
    void careLevelItemsAndCheck();
    void checkBeforeSave_data();
    void checkBeforeSave();
    void saveInsertsThenUpdates();
    void savePeriodKeptUnlessEdited();
    void openLimitEndInTheKanriFile();
    void saveEntrustedOffice();
    void saveFailureKeepsStoredSheet();
    void registerCloseAndMonth();
    void serviceLines();
    void serviceClassNamesByPeriod_data();
    void serviceClassNamesByPeriod();
    void serviceInputChecks();
    void sameOfficeAndClassTwiceIsRefused();
    void classOfTheOtherSideIsAsked_data();
    void classOfTheOtherSideIsAsked();
    void totalAndLimit();
    void typedLimitIsKept();
    void backFromRecipientLimit_data();
    void backFromRecipientLimit();
    void entrustedOfficeOneLoadsManagers();
    void printQueueHandling();
    void printStopsWhenSaveFails();
    void printRefusedRunRemovesQueueRow();
    void pendingLineIsAskedFor_data();
    void pendingLineIsAskedFor();
    void backFromRecipientKeepsWhatWasTyped();
    // Two terminals on one server.
    void anotherTerminalsSaveShowsOnReload();
    void headerSavedBeforeTheStampIsShown();
    void firstSheetStoredByTwoTerminalsAtOnce();
    void saveOfADeletedRecipientIsRefused_data();
    void saveOfADeletedRecipientIsRefused();
    void newMonthIsRecordedWithItsFirstSheet();
    void twoTerminalsPrintOneSheet();
};

namespace {

const int Month = 201506;

// Recipient 1 with a sheet of two lines in June 2015, offices and care managers.
void seed(TestDatabase &db, int month = Month)
{
    addOffice(db, 1, u"1370000001"_s, u"自事業所"_s, 0, 0, {46});
    addOffice(db, 3, u"1370000003"_s, u"訪問すずらん"_s, 0, 1, {61, 63});
    // 175 is the office's own care-management fee, never a service line.
    addOffice(db, 4, u"1370000004"_s, u"総合事業すみれ"_s, 3, 1, {161, 175});
    addOffice(db, 5, u"1370000005"_s, u"委託ケアプラン"_s, 0, 1, {46});
    addTantou(db, 1, 1, u"01234567"_s, u"山田　太郎"_s);
    addTantou(db, 1, 2, u"13000002"_s, u"鈴木　花子"_s);
    addTantou(db, 5, 1, u"02000001"_s, u"委託　一郎"_s);
    addRecipient(db, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ"_s);
    addPeriod(db, 1, Period{.start = 20150401, .kaigodo = 13, .keikakuTantousyaNo = 1234567});
    addService(db, 1, 1, 3);
    addService(db, 1, 2, 4);
    addSheet(db, 1, month, Sheet{.sakusei = 2, .nonService = 2, .tekiyou = u"摘要"_s, .kaigodo = 13,
                                 .keikakuTantousyaNo = 1234567, .itakuJigyousyoId = 5, .itakuTantousyaNo = 2000001,
                                 .gendoStart = 20150415, .gendoEnd = 99999999});
    addLine(db, 1, month, 3, 63, 1200);
    addLine(db, 1, month, 4, 161, 300);
    commit(db);
}

// The seeded sheet's limit period with an end, which the "821" file of a 要支援 recipient needs.
void closeLimitPeriod(TestDatabase &db)
{
    exec(db, u"UPDATE R_KYUFU_MONTH SET GENDOGAKU_END_DATE = 20160331 WHERE RIYOUSYA_ID = 1"_s);
    commit(db);
}

KyufuKanriLogic &loaded(KyufuKanriLogic &l, TDM1 &dm, Prompter &p, int month = Month, int riyousyaId = 1)
{
    KyufuKanriListLogic list(dm, p);
    list.KyufuMonth = month;
    TKyufuKanriRecord r;
    list.buildKyufuKanri(riyousyaId, false, r);
    l.FormCreate();
    l.LoadKyufuKanri(r, month);
    return l;
}

struct Row
{
    QVariantMap v;
    QVariant operator[](const QString &k) const { return v.value(k); }
};

Row sheetRow(TestDatabase &db, int month = Month)
{
    TQuery q(db.db());
    q.SQL = QStringList{u"SELECT * FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = :M"_s};
    q.bind(u"M"_s, month);
    q.open();
    Row r;
    if (!q.eof())
        for (int i = 0; i < q.fieldCount(); ++i)
            r.v.insert(q.fieldName(i), q.field(i).value());
    return r;
}

QStringList storedLines(TestDatabase &db, int month = Month)
{
    TQuery q(db.db());
    q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = 1 "
                        "AND KYUFU_MONTH = :M ORDER BY JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI"_s};
    q.bind(u"M"_s, month);
    QStringList out;
    for (q.open(); !q.eof(); q.next())
        out << q.field(0).asString() + u"/"_s + q.field(1).asString() + u"/"_s + q.field(2).asString();
    return out;
}

} // namespace

void TestKyufuKanriLogic::loadShowsTheSheet()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QCOMPARE(l.MonthText, u"平成27年06月"_s);
    QCOMPARE(l.RiyousyaName, u"青木　一郎"_s);
    QCOMPARE(l.HihokensyaNo, u"0000000001"_s);
    QCOMPARE(l.KaigodoCode, u"13"_s);
    QCOMPARE(l.SikyuGendo, QString::number(GetGendogaku201404(13)));
    QCOMPARE(l.SakuseiCode, u"2"_s);
    QCOMPARE(l.KeikakuSakuseiText, u"3:介護予防支援事業所作成"_s);
    QCOMPARE(l.KyotakuJigyousyoNo, u"1370000001"_s);
    // The sheet's integer 1234567 is the office's care manager "01234567".
    QCOMPARE(l.KyotakuTantouItems, (QStringList{u"01234567\t山田　太郎"_s, u"13000002\t鈴木　花子"_s}));
    QCOMPARE(l.KyotakuTantouCode, u"01234567"_s);
    QCOMPARE(l.ItakuJigyousyoItems,
             (QStringList{u"-1\t\t設定なし"_s, u"5\t1370000005\t委託ケアプラン"_s}));
    QCOMPARE(l.ItakuIndex, 1);
    QCOMPARE(l.ItakuTantouItems, QStringList{u"02000001\t委託　一郎"_s});
    QCOMPARE(l.ItakuTantouIndex, 0);
    QCOMPARE(l.GendoStartText, u"平成27年04月"_s);
    QCOMPARE(l.GendoEndText, QString()); // open end
    QVERIFY(l.Rb73 && !l.Rb72);
    QVERIFY(l.KaigoSienVisible());
    QCOMPARE(l.Jigyousyo.size(), size_t(2));
    QCOMPARE(l.Jigyousyo[1].JigyousyoKubun, u"3"_s);
    QCOMPARE(l.Lines.size(), size_t(2));
    const KyufuServiceLine &a1 = l.Lines[0].ServiceClassId == u"161"_s ? l.Lines[0] : l.Lines[1];
    QCOMPARE(a1.JigyousyoKubun, u"総合事業"_s);
    // Named from the period's table: the class of April 2015 has its name.
    QCOMPARE(a1.ServiceClassName, GetServiceClassName201504(161));
    QVERIFY(!a1.ServiceClassName.isEmpty());
    QCOMPARE(l.GetTotalTani(), 1500);
    QVERIFY(!l.Modified && l.AddEnabled && !l.EditEnabled && l.DelEnabled);
}

// A sheet without a care manager (0) names no one, also where an office keeps a care manager
// whose number is empty.
void TestKyufuKanriLogic::sheetWithoutCareManagerSelectsNoOne()
{
    TestDatabase db;
    seed(db);
    addTantou(db, 1, 3, QString(), u"番号なし　一子"_s);
    addTantou(db, 5, 2, QString(), u"番号なし　二子"_s);
    db.exec(u"UPDATE R_KYUFU_MONTH SET KEIKAKU_TANTOUSYA_NO = 0, ITAKU_TANTOUSYA_NO = 0"_s);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QCOMPARE(l.KyotakuTantouItems.size(), 3);
    QCOMPARE(l.KyotakuTantouCode, QString());
    QCOMPARE(l.KyotakuTantouIndex(), -1);
    QCOMPARE(l.ItakuTantouItems.size(), 2);
    QCOMPARE(l.ItakuTantouIndex, -1);
}

void TestKyufuKanriLogic::careLevelItemsAndCheck_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("kaigodo");
    QTest::addColumn<bool>("offersJigyouTaisyou");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<int>("limit"); // of the chosen level in the period's table
    QTest::newRow("201403 経過的 offered and saved") << 201403 << u"11"_s << false << true << 6150;
    QTest::newRow("201404 事業対象者 offered, refused") << 201404 << u"6"_s << true << false << 5003;
    QTest::newRow("201503 要支援２") << 201503 << u"13"_s << true << true << 10473;
    QTest::newRow("201504 事業対象者 saved") << 201504 << u"6"_s << true << true << 5003;
    QTest::newRow("201504 経過的 refused") << 201504 << u"11"_s << true << false << 0;
    QTest::newRow("none chosen") << 201504 << QString() << true << false << 0;
}

void TestKyufuKanriLogic::careLevelItemsAndCheck()
{
    QFETCH(int, month);
    QFETCH(QString, kaigodo);
    QFETCH(bool, offersJigyouTaisyou);
    QFETCH(bool, saves);
    QFETCH(int, limit);
    TestDatabase db;
    seed(db, month);
    exec(db, u"UPDATE M_RIYOUSYA_KAIGODO SET SUPPLY_START_DATE = 20140101"_s);
    // No line: whom a line's class is for is asked apart from the level's own check.
    exec(db, u"DELETE FROM R_KYUFU_MEISAI"_s);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p, month);
    QCOMPARE(l.KaigodoItems.size(), 9);
    QCOMPARE(l.KaigodoItems.contains(u"6\t事業対象者"_s), offersJigyouTaisyou);
    l.KaigodoChanged(kaigodo);
    QCOMPARE(l.KaigodoCode, kaigodo);
    QCOMPARE(l.SikyuGendo, QString::number(limit));
    QCOMPARE(l.SaveKyufuKanri(true), saves);
    if (!saves) {
        QCOMPARE(p.texts(), QStringList{u"利用者基本情報が登録されていません。利用者情報で登録してください。"_s});
    } else {
        QCOMPARE(sheetRow(db, month)[u"KAIGODO"_s].toString(), kaigodo);
        QCOMPARE(sheetRow(db, month)[u"GENDOGAKU"_s].toInt(), limit);
    }
}

void TestKyufuKanriLogic::checkBeforeSave_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("lines");
    QTest::addColumn<int>("nonService");
    QTest::addColumn<QString>("message");
    QTest::newRow("201503 lines") << 201503 << true << 0 << QString();
    QTest::newRow("201503 none") << 201503 << false << 1 << u"サービス情報がないため登録できません。"_s;
    QTest::newRow("201504 none, 七の二") << 201504 << false << 1 << QString();
    QTest::newRow("201504 none, 七の三") << 201504 << false << 2 << QString();
    QTest::newRow("201504 none at all") << 201504 << false << 0 << u"介護支援またはサービス情報がないため登録できません。"_s;
}

void TestKyufuKanriLogic::checkBeforeSave()
{
    QFETCH(int, month);
    QFETCH(bool, lines);
    QFETCH(int, nonService);
    QFETCH(QString, message);
    TestDatabase db;
    seed(db, month);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p, month);
    if (!lines)
        l.Lines.clear();
    l.Rb72 = nonService == 1;
    l.Rb73 = nonService == 2;
    QCOMPARE(l.CheckBeforeSave(), message.isEmpty());
    QCOMPARE(p.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(p.log.first().kind, u"info"_s);
    // A sheet of April 2015 on without lines is stored with 作成区分 0.
    if (message.isEmpty() && !lines) {
        QVERIFY(l.SaveKyufuKanri(true));
        QCOMPARE(sheetRow(db, month)[u"SAKUSEI"_s].toInt(), 0);
        QCOMPARE(sheetRow(db, month)[u"NON_SERVICE_NO"_s].toInt(), nonService);
    }
}

void TestKyufuKanriLogic::saveInsertsThenUpdates()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    // July has no sheet yet: the snapshot comes from the masters.
    loaded(l, db.dm(), p, 201507);
    QVERIFY(l.Lines.empty());
    l.LineJigyousyoId = u"3"_s;
    l.LineJigyousyoCode = u"1370000003"_s;
    l.ServiceClassItems = QStringList{u"63\t予防訪問看護"_s};
    l.ServiceClassIndex = 0;
    l.LineTani = u"2500"_s;
    KyufuKanriLogic::Focus f;
    QVERIFY(l.addLine(f));
    l.KyotakuTantouCode = u"13000002"_s;
    l.SakuseiCode = u"1"_s;
    l.Rb72 = true;
    l.SikyuGendo = u"10473"_s;
    int sakusei = -1, nonService = -1;
    l.ListStatusChanged = [&](int s, int n) {
        sakusei = s;
        nonService = n;
    };
    QVERIFY(l.SaveKyufuKanri(false));
    QCOMPARE(p.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(sakusei, 1);
    QCOMPARE(nonService, 1);
    QVERIFY(!l.Modified);
    db.tr().rollbackQuietly();
    Row r = sheetRow(db, 201507);
    QCOMPARE(r[u"HOKENSYA_NO"_s].toString(), u"131001"_s);
    QCOMPARE(r[u"KEIKAKU_TANTOUSYA_NO"_s].toInt(), 13000002);
    QCOMPARE(r[u"KAIGODO"_s].toInt(), 13);
    QCOMPARE(r[u"GENDOGAKU"_s].toInt(), 10473);
    QCOMPARE(r[u"NINTEI_START_DATE"_s].toInt(), 20150401);
    QCOMPARE(r[u"NINTEI_END_DATE"_s].toInt(), 99999999);
    QCOMPARE(r[u"KYUFURITU"_s].toInt(), 90);
    QCOMPARE(r[u"SAKUSEI"_s].toInt(), 1);
    QCOMPARE(r[u"NON_SERVICE_NO"_s].toInt(), 1);
    QCOMPARE(storedLines(db, 201507), QStringList{u"3/63/2500"_s});

    // Saving again updates the row and replaces the lines; 摘要 is never written here.
    exec(db, u"UPDATE R_KYUFU_MONTH SET TEKIYOU = '摘要' WHERE KYUFU_MONTH = 201507"_s);
    commit(db);
    l.Lines[0].Tani = u"2600"_s;
    l.SakuseiCode = u"2"_s;
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201507"_s), 1);
    QCOMPARE(sheetRow(db, 201507)[u"TEKIYOU"_s].toString(), u"摘要"_s);
    QCOMPARE(sheetRow(db, 201507)[u"SAKUSEI"_s].toInt(), 2);
    QCOMPARE(storedLines(db, 201507), QStringList{u"3/63/2600"_s});
    QCOMPARE(l.Record.Sakusei, 2);
}

void TestKyufuKanriLogic::savePeriodKeptUnlessEdited()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    // Shown as months, the stored days stay when not edited; the open end shows empty and is saved
    // as 0, as an emptied field is.
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(sheetRow(db)[u"GENDOGAKU_START_DATE"_s].toInt(), 20150415);
    QCOMPARE(sheetRow(db)[u"GENDOGAKU_END_DATE"_s].toInt(), 0);
    QCOMPARE(l.Record.GendogakuEndDate, 0);
    // Edited: read from the text.
    l.GendoEndText = u"平成28年03月31日"_s;
    l.GendoEndEdited = true;
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(sheetRow(db)[u"GENDOGAKU_START_DATE"_s].toInt(), 20150415);
    QCOMPARE(sheetRow(db)[u"GENDOGAKU_END_DATE"_s].toInt(), 20160331);
    QCOMPARE(l.Record.GendogakuEndDate, 20160331);
    l.GendoStartText = QString();
    l.GendoStartEdited = true;
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(sheetRow(db)[u"GENDOGAKU_START_DATE"_s].toInt(), 0);
}

// The limit period's open end never reaches the "821" file as "999999" (no month): a 事業対象者's
// sheet that still holds 99999999 (as the list's copy and transfer store it) and the same sheet
// saved without touching the field both write the open end empty in field 14 (column 15) of every
// "8222" line. A 要支援 recipient's period has an end: the print is refused, naming the field.
void TestKyufuKanriLogic::openLimitEndInTheKanriFile()
{
    TestDatabase db;
    seed(db);
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"tmpKyufu.csv"_s);
        ScriptedPrompter p;
        KyufuKanriLogic l(db.dm(), p);
        loaded(l, db.dm(), p);
        QVERIFY(!l.preparePrint(file, FixedClock(QDateTime(QDate(2015, 7, 3), QTime(10, 0)))));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(p.texts(), QStringList{u"利用者「青木 一郎」（ID 1）の平成27年06月分の限度額適用期間（終了）がないため、"
                                        u"提出ファイルを作成できません。\n\r給付管理票で限度額適用期間を入力してください。"_s});
    }
    exec(db, u"UPDATE R_KYUFU_MONTH SET KAIGODO = 6, GENDOGAKU_END_DATE = 99999999 WHERE RIYOUSYA_ID = 1"_s);
    commit(db);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tmpKyufu.csv"_s);
    FixedClock clock(QDateTime(QDate(2015, 7, 3), QTime(10, 0)));
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    auto limitPeriods = [&] {
        TCsvFile csv(clock);
        csv.LoadFromFile(file);
        QStringList periods;
        for (int r = 1; r < csv.GetRowCount() - 1; ++r)
            periods << csv.GetCellText(CsvColumn(KanriField::GendoStartMonth), r) + u'-'
                           + csv.GetCellText(CsvColumn(KanriField::GendoEndMonth), r);
        return periods;
    };
    const QStringList expected(3, u"201504-"_s); // two lines and the total line

    QCOMPARE(sheetRow(db)[u"GENDOGAKU_END_DATE"_s].toInt(), 99999999);
    QVERIFY(l.preparePrint(file, clock));
    QCOMPARE(limitPeriods(), expected);

    p.answers << Prompter::IDYES; // the care-benefit line kept for a 事業対象者
    QVERIFY(l.SaveKyufuKanri(true)); // nothing touched
    QCOMPARE(sheetRow(db)[u"GENDOGAKU_END_DATE"_s].toInt(), 0);
    QVERIFY(l.preparePrint(file, clock));
    QCOMPARE(limitPeriods(), expected);
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(!raw.readAll().contains("\"999999\""));
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"yesno"_s);
}

void TestKyufuKanriLogic::saveEntrustedOffice()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(sheetRow(db)[u"ITAKU_JIGYOUSYO_ID"_s].toInt(), 5);
    QCOMPARE(sheetRow(db)[u"ITAKU_TANTOUSYA_NO"_s].toInt(), 2000001);
    // An office without a chosen care manager: NULL.
    l.ItakuTantouIndex = -1;
    QVERIFY(l.SaveKyufuKanri(true));
    QVERIFY(sheetRow(db)[u"ITAKU_TANTOUSYA_NO"_s].isNull());
    // 設定なし.
    l.ItakuIndex = 0;
    l.KyotakuTantouCode.clear();
    QVERIFY(l.SaveKyufuKanri(true));
    const Row r = sheetRow(db);
    QCOMPARE(r[u"ITAKU_SIEN"_s].toInt(), 0);
    QCOMPARE(r[u"ITAKU_JIGYOUSYO_ID"_s].toInt(), -1);
    QCOMPARE(r[u"ITAKU_TANTOUSYA_NO"_s].toInt(), -1);
    QCOMPARE(r[u"KEIKAKU_TANTOUSYA_NO"_s].toInt(), -1);
}

void TestKyufuKanriLogic::saveFailureKeepsStoredSheet()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    l.Lines[0].Tani = u"12a"_s;
    l.Modified = true;
    l.SakuseiCode = u"3"_s;
    QVERIFY(!l.SaveKyufuKanri(false));
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    QVERIFY(p.log[0].text.contains(u"12a"_s));
    QVERIFY(l.Modified);
    QCOMPARE(l.Record.Sakusei, 2);
    // The stored sheet and its lines are as before.
    QCOMPARE(sheetRow(db)[u"SAKUSEI"_s].toInt(), 2);
    QCOMPARE(storedLines(db), (QStringList{u"3/63/1200"_s, u"4/161/300"_s}));
    // A database failure says the database's message.
    l.Lines[0].Tani = u"1200"_s;
    failOn(db, u"R_KYUFU_MEISAI"_s, u"INSERT"_s);
    p.log.clear();
    QVERIFY(!l.SaveKyufuKanri(true));
    QVERIFY(p.log.isEmpty());
    QVERIFY(!l.LastError.isEmpty());
    QCOMPARE(storedLines(db), (QStringList{u"3/63/1200"_s, u"4/161/300"_s}));
}

void TestKyufuKanriLogic::registerCloseAndMonth()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    // Closing unchanged asks nothing.
    QVERIFY(l.closeQuery());
    QVERIFY(p.log.isEmpty());
    // Closing with changed lines, No: closes without saving.
    l.Lines.pop_back();
    l.Modified = true;
    p.answers = {Prompter::IDNO};
    QVERIFY(l.closeQuery());
    QCOMPARE(p.log[0].text, u"データは修正されています。登録して閉じますか？"_s);
    QCOMPARE(p.log[0].flags, 0);
    QCOMPARE(storedLines(db).size(), 2);
    // Yes with a sheet that fails the checks: stays open, nothing stored.
    l.Lines.clear();
    l.Rb72 = l.Rb73 = false;
    p.answers = {Prompter::IDYES};
    QVERIFY(!l.closeQuery());
    QCOMPARE(p.log.last().text, u"介護支援またはサービス情報がないため登録できません。"_s);
    QCOMPARE(storedLines(db).size(), 2);
    // Yes and a good sheet: saved, but not counted as 登録.
    l.Rb72 = true;
    p.answers = {Prompter::IDYES};
    QVERIFY(l.closeQuery());
    QVERIFY(!l.Saved);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 0);
    QCOMPARE(storedLines(db).size(), 0);

    // 登録: Saved and the month recorded once.
    l.Lines.push_back({u"3"_s, u"1370000003"_s, u"訪問すずらん"_s, u"指定"_s, u"63"_s, u"予防訪問看護"_s, u"100"_s});
    QVERIFY(l.btnSaveClick());
    QVERIFY(l.btnSaveClick());
    QVERIFY(l.Saved);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = 201506"_s), 1);
}

void TestKyufuKanriLogic::serviceLines()
{
    TestDatabase db;
    seed(db);
    // The programme office's line is added here (a second one of its class would be refused).
    exec(db, u"DELETE FROM R_KYUFU_MEISAI WHERE JIGYOUSYO_ID = 4"_s);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QCOMPARE(l.chooseJigyousyo(0), KyufuKanriLogic::Focus::ServiceClass);
    QCOMPARE(l.ServiceClassItems, (QStringList{u"61\t"_s + GetServiceClassName201504(61),
                                               u"63\t"_s + GetServiceClassName201504(63)}));
    // An office with one line class: chosen at once, the units next.
    QCOMPARE(l.chooseJigyousyo(1), KyufuKanriLogic::Focus::Tani);
    QCOMPARE(l.LineJigyousyoKubun, u"総合事業"_s);
    QCOMPARE(l.ServiceClassItems, QStringList{u"A1\t"_s + GetServiceClassName201504(161)});
    QCOMPARE(l.ServiceClassIndex, 0);
    l.LineTani = u"450"_s;
    KyufuKanriLogic::Focus f;
    QVERIFY(l.addLine(f));
    QCOMPARE(l.Lines.back().ServiceClassId, u"A1"_s);
    QCOMPARE(l.GetTotalTani(), 1650);
    QVERIFY(l.Modified);
    QVERIFY(l.ServiceClassItems.isEmpty() && l.LineJigyousyoCode.isEmpty());
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(storedLines(db), (QStringList{u"3/63/1200"_s, u"4/161/450"_s}));

    // Loaded again, a stored 161 selects "A1"; editing writes the class back in decimal.
    l.LoadServiceLines();
    const int a1 = l.Lines[0].ServiceClassId == u"161"_s ? 0 : 1;
    l.loadLineForEdit(a1);
    QCOMPARE(l.ServiceClassIndex, 0);
    QCOMPARE(l.LineTani, u"450"_s);
    QVERIFY(l.EditEnabled && !l.AddEnabled && !l.DelEnabled);
    l.LineTani = u"350"_s;
    QVERIFY(l.editLine(f));
    QCOMPARE(l.Lines[size_t(a1)].ServiceClassId, u"161"_s);
    QCOMPARE(l.Lines[size_t(a1)].Tani, u"350"_s);
    QVERIFY(!l.EditEnabled && l.AddEnabled && l.DelEnabled);

    p.answers = {Prompter::IDNO, Prompter::IDYES};
    QVERIFY(!l.deleteLine(0));
    QCOMPARE(p.log.last().text, u"選択されたサービスを削除します。よろしいですか？"_s);
    QCOMPARE(p.log.last().flags, Prompter::MB_DEFBUTTON2);
    QVERIFY(l.deleteLine(0));
    QCOMPARE(l.Lines.size(), size_t(1));
    // No line to edit: nothing happens.
    l.Lines.clear();
    l.loadLineForEdit(0);
    QVERIFY(!l.EditEnabled);
}

void TestKyufuKanriLogic::serviceClassNamesByPeriod_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("serviceClass");
    QTest::addColumn<QString>("name");
    QTest::newRow("201503 訪問介護") << 201503 << 11 << GetServiceClassName(11);
    QTest::newRow("201503 短期入所（老健）, the older table's") << 201503 << 22 << GetServiceClassName(22);
    // Before April 2015 a class only the newer table knows takes its name from there.
    QTest::newRow("201503 68") << 201503 << 68 << GetServiceClassName201504(68);
    QTest::newRow("201503 89") << 201503 << 89 << GetServiceClassName201504(89);
    QTest::newRow("201503 A1") << 201503 << 161 << GetServiceClassName201504(161);
    QTest::newRow("201504 訪問介護") << 201504 << 11 << GetServiceClassName201504(11);
    QTest::newRow("201504 A1") << 201504 << 161 << GetServiceClassName201504(161);
}

void TestKyufuKanriLogic::serviceClassNamesByPeriod()
{
    QFETCH(int, month);
    QFETCH(int, serviceClass);
    QFETCH(QString, name);
    QVERIFY(!name.isEmpty());
    TestDatabase db;
    seed(db, month);
    exec(db, u"UPDATE M_RIYOUSYA_KAIGODO SET SUPPLY_START_DATE = 20140101"_s);
    exec(db, u"UPDATE R_KYUFU_MEISAI SET SERVICE_CLASS = :P1"_s, {serviceClass});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p, month);
    QCOMPARE(l.Lines.size(), size_t(2));
    for (const KyufuServiceLine &line : l.Lines)
        QCOMPARE(line.ServiceClassName, name);
    // The drop-down of the programme office (class A1) names its class in every period.
    QCOMPARE(l.chooseJigyousyo(1), KyufuKanriLogic::Focus::Tani);
    QCOMPARE(l.ServiceClassItems, QStringList{u"A1\t"_s + GetServiceClassName201504(161)});
    QVERIFY(!GetServiceClassName201504(161).isEmpty());
}

void TestKyufuKanriLogic::serviceInputChecks()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    KyufuKanriLogic::Focus f;
    QVERIFY(!l.addLine(f));
    QCOMPARE(f, KyufuKanriLogic::Focus::None);
    l.chooseJigyousyo(0);
    l.LineTani = u"500"_s;
    QVERIFY(!l.addLine(f));
    QCOMPARE(f, KyufuKanriLogic::Focus::ServiceClass);
    // A refused line keeps what was chosen and typed.
    QCOMPARE(l.LineJigyousyoCode, u"1370000003"_s);
    QCOMPARE(l.ServiceClassItems.size(), 2);
    QCOMPARE(l.LineTani, u"500"_s);
    l.chooseJigyousyo(1);
    l.LineTani = u"x"_s;
    QVERIFY(!l.addLine(f));
    QCOMPARE(f, KyufuKanriLogic::Focus::Tani);
    QCOMPARE(l.LineJigyousyoCode, u"1370000004"_s);
    QCOMPARE(l.ServiceClassIndex, 0);
    QCOMPARE(l.LineTani, u"x"_s);
    QCOMPARE(p.texts(), (QStringList{u"事業所を選択してください。"_s, u"サービス種類を選択してください。"_s,
                                     u"単位数を入力して下さい。"_s}));
    QCOMPARE(l.Lines.size(), size_t(2));
    QVERIFY(!l.Modified);
}

// The intake refuses a sheet with two lines of one establishment and class (11 with 6000 and 11
// with 7500): refused where the line is added or edited, and at the save of a sheet stored so.
void TestKyufuKanriLogic::sameOfficeAndClassTwiceIsRefused()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    const QString twice = u"事業所「訪問すずらん」のサービス種類「予防訪問看護」の行はすでにあります。\n\r"
                          "同じ事業所とサービス種類の単位数は１行にまとめて下さい。"_s;
    const int own = l.Lines[0].JigyousyoId == u"3"_s ? 0 : 1; // the line of 訪問すずらん, class 63
    KyufuKanriLogic::Focus f;
    l.chooseJigyousyo(0);
    l.ServiceClassIndex = 1; // 63
    l.LineTani = u"7500"_s;
    QVERIFY(!l.addLine(f));
    QCOMPARE(f, KyufuKanriLogic::Focus::ServiceClass);
    QCOMPARE(p.texts(), QStringList{twice});
    QCOMPARE(l.Lines.size(), size_t(2));
    QVERIFY(!l.Modified);
    // Another class of the same office is a line of its own.
    l.chooseJigyousyo(0);
    l.ServiceClassIndex = 0; // 61
    l.LineTani = u"7500"_s;
    QVERIFY(l.addLine(f));
    // Edited, a line is not compared with itself, but with every other.
    l.loadLineForEdit(own);
    l.LineTani = u"6000"_s;
    QVERIFY(l.editLine(f));
    QCOMPARE(l.Lines[size_t(own)].Tani, u"6000"_s);
    l.loadLineForEdit(2);
    l.ServiceClassIndex = 1; // 61 made 63
    QVERIFY(!l.editLine(f));
    QCOMPARE(l.Lines[2].ServiceClassId, u"61"_s);
    // Still editing that line, with the class as chosen.
    QVERIFY(l.EditEnabled && !l.AddEnabled && !l.DelEnabled);
    QCOMPARE(l.EditLine, 2);
    QCOMPARE(l.ServiceClassIndex, 1);
    QCOMPARE(p.texts().size(), 2);
    QCOMPARE(p.texts().last(), twice);

    // A sheet stored so before is not saved again so: said, nothing written.
    exec(db, u"DELETE FROM R_KYUFU_MEISAI WHERE JIGYOUSYO_ID = 3 AND SERVICE_CLASS = 61"_s);
    addLine(db, 1, Month, 3, 63, 7500);
    commit(db);
    p = ScriptedPrompter();
    KyufuKanriLogic stored(db.dm(), p);
    loaded(stored, db.dm(), p);
    QCOMPARE(stored.Lines.size(), size_t(3));
    QVERIFY(!stored.btnSaveClick());
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log.first().kind, u"error"_s);
    QCOMPARE(p.log.first().text, twice);
    QVERIFY(!stored.Saved);
    QCOMPARE(storedLines(db), (QStringList{u"3/63/1200"_s, u"3/63/7500"_s, u"4/161/300"_s}));
}

// A class for the other side of the care level (a preventive or the programme's one on a 要介護
// sheet, a care one on a 要支援 sheet, a preventive one for a 事業対象者) is asked about before the save, No as the
// default; one that fits asks nothing.
void TestKyufuKanriLogic::classOfTheOtherSideIsAsked_data()
{
    QTest::addColumn<QString>("kaigodo");
    QTest::addColumn<int>("serviceClass");
    QTest::addColumn<QString>("question"); // "" none
    QTest::addColumn<int>("answer");
    // The programme's A1 of the second line is for 要支援 and 事業対象者 too.
    const QString care = u"サービス種類「予防訪問看護」「訪問型(みなし)」は要介護２の方のサービスではありません。\n\r"
                         "このまま登録しますか？"_s;
    QTest::newRow("63 and A1 on 要介護２, yes") << u"22"_s << 63 << care << int(Prompter::IDYES);
    QTest::newRow("63 and A1 on 要介護２, no") << u"22"_s << 63 << care << int(Prompter::IDNO);
    const QString support = u"サービス種類「訪問介護」は要支援２の方のサービスではありません。\n\r"
                            "このまま登録しますか？"_s;
    QTest::newRow("11 on 要支援２, yes") << u"13"_s << 11 << support << int(Prompter::IDYES);
    QTest::newRow("11 on 要支援２, no") << u"13"_s << 11 << support << int(Prompter::IDNO);
    QTest::newRow("63 on 事業対象者, no")
        << u"6"_s << 63 << u"サービス種類「予防訪問看護」は事業対象者の方のサービスではありません。\n\rこのまま登録しますか？"_s
        << int(Prompter::IDNO);
    QTest::newRow("63 on 要支援２") << u"13"_s << 63 << QString() << 0;
}

void TestKyufuKanriLogic::classOfTheOtherSideIsAsked()
{
    QFETCH(QString, kaigodo);
    QFETCH(int, serviceClass);
    QFETCH(QString, question);
    QFETCH(int, answer);
    TestDatabase db;
    seed(db);
    exec(db, u"UPDATE R_KYUFU_MEISAI SET SERVICE_CLASS = :P1 WHERE JIGYOUSYO_ID = 3"_s, {serviceClass});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    l.KaigodoChanged(kaigodo);
    if (!question.isEmpty())
        p.answers = {answer};
    const bool saves = question.isEmpty() || answer == Prompter::IDYES;
    QCOMPARE(l.btnSaveClick(), saves);
    QStringList texts;
    if (!question.isEmpty()) {
        QCOMPARE(p.log.first().kind, u"yesno"_s);
        QCOMPARE(p.log.first().flags, int(Prompter::MB_DEFBUTTON2));
        texts << question;
    }
    if (saves)
        texts << u"登録しました。"_s;
    QCOMPARE(p.texts(), texts);
    QCOMPARE(sheetRow(db)[u"KAIGODO"_s].toString(), saves ? kaigodo : u"13"_s);
    QCOMPARE(l.Saved, saves);
}

void TestKyufuKanriLogic::totalAndLimit()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QCOMPARE(l.Record.Gendogaku, 10473);
    QCOMPARE(l.limitWarning(), QString());
    l.Lines[0].Tani = u"10173"_s;
    QCOMPARE(l.GetTotalTani(), 10473);
    QCOMPARE(l.limitWarning(), QString());
    l.Lines[0].Tani = u"10174"_s;
    QCOMPARE(l.totalText(), u"10,474"_s);
    QCOMPARE(l.limitWarning(), u"限度額超過"_s);
    l.Lines[1].Tani = u"x"_s; // counts 0
    QCOMPARE(l.GetTotalTani(), 10174);
    // The limit the screen shows, as typed, not the care level's; 0 or none never warns.
    l.SikyuGendo = u"20000"_s;
    QCOMPARE(l.limitWarning(), QString());
    l.SikyuGendo = u"10173"_s;
    QCOMPARE(l.limitWarning(), u"限度額超過"_s);
    l.Lines[0].Tani = u"999999"_s;
    for (const QString &none : {u"0"_s, QString()}) {
        l.SikyuGendo = none;
        QCOMPARE(l.limitWarning(), QString());
    }
}

// A limit typed on a sheet is what the sheet keeps: stored by 登録, shown by the next screen (as
// after a restart), kept by 登録 without typing, compared by the warning; another care level
// starts from that level's limit.
void TestKyufuKanriLogic::typedLimitIsKept()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    {
        KyufuKanriLogic l(db.dm(), p);
        loaded(l, db.dm(), p);
        QCOMPARE(l.SikyuGendo, QString::number(GetGendogaku201404(13)));
        l.SikyuGendo = u"1400"_s;
        QVERIFY(l.hasChanges());
        QVERIFY(l.btnSaveClick());
        QCOMPARE(sheetRow(db)[u"GENDOGAKU"_s].toInt(), 1400);
    }
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QCOMPARE(l.SikyuGendo, u"1400"_s);
    QCOMPARE(l.Record.Gendogaku, 1400);
    QCOMPARE(l.limitWarning(), u"限度額超過"_s); // 1,500 units planned
    QVERIFY(!l.hasChanges());
    QVERIFY(l.closeQuery());
    QVERIFY(l.btnSaveClick());
    QCOMPARE(sheetRow(db)[u"GENDOGAKU"_s].toInt(), 1400);
    // The same level chosen again keeps it; another level brings its own.
    l.KaigodoChanged(u"13"_s);
    QCOMPARE(l.SikyuGendo, u"1400"_s);
    l.KaigodoChanged(u"12"_s);
    QCOMPARE(l.SikyuGendo, QString::number(GetGendogaku201404(12)));
    QCOMPARE(l.limitWarning(), QString());
    QVERIFY(l.btnSaveClick());
    QCOMPARE(sheetRow(db)[u"KAIGODO"_s].toInt(), 12);
    QCOMPARE(sheetRow(db)[u"GENDOGAKU"_s].toInt(), GetGendogaku201404(12));
    QCOMPARE(p.texts(), QStringList(3, u"登録しました。"_s));
}

void TestKyufuKanriLogic::backFromRecipientLimit_data()
{
    QTest::addColumn<int>("masterLevel");
    QTest::addColumn<QString>("limit");
    QTest::newRow("same care level: the sheet's limit") << 13 << u"7777"_s;
    QTest::newRow("another care level: its limit") << 12 << QString::number(GetGendogaku201404(12));
}

// Back from 利用者情報 the sheet keeps its own limit unless the masters now give another care level.
void TestKyufuKanriLogic::backFromRecipientLimit()
{
    QFETCH(int, masterLevel);
    QFETCH(QString, limit);
    TestDatabase db;
    seed(db);
    exec(db, u"UPDATE R_KYUFU_MONTH SET GENDOGAKU = 7777"_s);
    exec(db, u"UPDATE M_RIYOUSYA_KAIGODO SET KAIGODO = :P1"_s, {masterLevel});
    commit(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QCOMPARE(l.SikyuGendo, u"7777"_s);
    KyufuKanriListLogic list(db.dm(), p);
    list.KyufuMonth = Month;
    TKyufuKanriRecord r;
    QVERIFY(list.buildKyufuKanri(1, true, r));
    l.backFromRiyousya(r);
    QCOMPARE(l.KaigodoCode, QString::number(masterLevel));
    QCOMPARE(l.SikyuGendo, limit);
    QVERIFY(p.log.isEmpty());
}

void TestKyufuKanriLogic::entrustedOfficeOneLoadsManagers()
{
    TestDatabase db;
    seed(db);
    // An outside office that got id 1.
    exec(db, u"UPDATE M_JIGYOUSYO SET TAJIGYOUSYO = 1 WHERE JIGYOUSYO_ID = 1"_s);
    commit(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    const int index = int(l.ItakuJigyousyoItems.indexOf(u"1\t1370000001\t自事業所"_s));
    QVERIFY(index > 0);
    l.ItakuJigyousyoChanged(index);
    QCOMPARE(l.ItakuTantouItems, (QStringList{u"01234567\t山田　太郎"_s, u"13000002\t鈴木　花子"_s}));
    l.ItakuTantouIndex = 0;
    QVERIFY(l.SaveKyufuKanri(true));
    QCOMPARE(sheetRow(db)[u"ITAKU_JIGYOUSYO_ID"_s].toInt(), 1);
    QCOMPARE(sheetRow(db)[u"ITAKU_TANTOUSYA_NO"_s].toInt(), 1234567);
    l.ItakuJigyousyoChanged(0);
    QVERIFY(l.ItakuTantouItems.isEmpty());
}

void TestKyufuKanriLogic::printQueueHandling()
{
    TestDatabase db;
    seed(db);
    closeLimitPeriod(db);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tmpKyufu.csv"_s);
    FixedClock clock(QDateTime(QDate(2015, 7, 3), QTime(10, 0)));
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    // Not queued: queued while the file is written, then not any more.
    QVERIFY(l.preparePrint(file, clock));
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
    TCsvFile csv(clock);
    csv.LoadFromFile(file);
    QStringList recordLines;
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = raw.readAll().split('\n');
    int kanri = 0;
    for (const QByteArray &line : lines)
        if (line.contains("\"8222\""))
            ++kanri;
    QCOMPARE(kanri, 3); // two lines and the total
    QVERIFY(p.log.isEmpty());

    // Queued for the month already (for a claim month): the queue row stays.
    exec(db, u"INSERT INTO TEMP_KYUFU_CREATE (RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH) VALUES (1, 201506, 201507)"_s);
    commit(db);
    QVERIFY(l.preparePrint(file, clock));
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = 201507"_s), 1);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 1);

    // No line: said, nothing written.
    l.Lines.clear();
    QVERIFY(!l.preparePrint(file, clock));
    QCOMPARE(p.texts(), QStringList{u"サービス情報が登録されていないため印刷することが出来ません。"_s});
}

void TestKyufuKanriLogic::printStopsWhenSaveFails()
{
    TestDatabase db;
    seed(db);
    closeLimitPeriod(db);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tmpKyufu.csv"_s);
    FixedClock clock(QDateTime(QDate(2015, 7, 3), QTime(10, 0)));
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    l.Lines[0].Tani = u"zz"_s;
    l.Modified = true;
    QVERIFY(!l.preparePrint(file, clock));
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    QVERIFY(p.log[0].text.contains(u"zz"_s));
    QVERIFY(!QFile::exists(file));
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
    // Changed lines are saved first, silently, and then printed.
    l.Lines[0].Tani = u"1300"_s;
    p.log.clear();
    QVERIFY(l.preparePrint(file, clock));
    QVERIFY(p.log.isEmpty());
    QVERIFY(!l.Modified);
    QCOMPARE(storedLines(db), (QStringList{u"3/63/1300"_s, u"4/161/300"_s}));
}

void TestKyufuKanriLogic::printRefusedRunRemovesQueueRow()
{
    TestDatabase db;
    seed(db);
    // A planning office whose code the file cannot carry: the writer refuses.
    exec(db, u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_CODE = '13700,0001' WHERE JIGYOUSYO_ID = 1"_s);
    commit(db);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tmpKyufu.csv"_s);
    FixedClock clock(QDateTime(QDate(2015, 7, 3), QTime(10, 0)));
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QVERIFY(!l.preparePrint(file, clock));
    QCOMPARE(p.log.size(), 1);
    QCOMPARE(p.log[0].kind, u"error"_s);
    QVERIFY(!p.log[0].text.isEmpty());
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
}

// What one terminal saved, the other's list and sheet show once loaded again (リセット and 設定,
// the sheet opened again), and its 登録 of the sheet as shown keeps it.
void TestKyufuKanriLogic::anotherTerminalsSaveShowsOnReload()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    seed(db); // the June sheet is 七の三
    TwoTerminals office(db);
    ScriptedPrompter p1, p2;
    KyufuKanriListLogic list(office.second(), p2);
    list.KyufuMonth = Month;
    list.MonthFixed = true;
    QVERIFY(list.loadList());
    QCOMPARE(list.Rows.size(), size_t(1));
    QVERIFY(list.Rows[0].Nana3);
    KyufuKanriLogic shown(office.second(), p2);
    loaded(shown, office.second(), p2);
    QVERIFY(shown.Rb73);

    KyufuKanriLogic other(office.first(), p1);
    loaded(other, office.first(), p1);
    other.Rb72 = true;
    other.Rb73 = false;
    QVERIFY(other.btnSaveClick());

    QVERIFY(list.loadList());
    QVERIFY(list.Rows[0].Nana2);
    QVERIFY(!list.Rows[0].Nana3);
    KyufuKanriLogic again(office.second(), p2);
    loaded(again, office.second(), p2);
    QVERIFY(again.Rb72);
    QVERIFY(!again.Rb73);
    QVERIFY(again.btnSaveClick());
    QCOMPARE(p2.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 "
                                                   "AND KYUFU_MONTH = 201506"_s),
             1);
}

// The month's row (where the sheet list opens, the benefit-management data screen's month) is
// stored with the first sheet of the month, whichever terminal saves it, and a save of the month
// on another terminal at the same moment is told only that it saved.
void TestKyufuKanriLogic::newMonthIsRecordedWithItsFirstSheet()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    seed(db);
    addRecipient(db, 2, u"伊藤"_s, u"二郎"_s, u"ｲﾄｳ"_s);
    addPeriod(db, 2, Period{.start = 20150401, .kaigodo = 13});
    commit(db);
    TwoTerminals office(db);
    const QString monthRows = u"SELECT COUNT(*) FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = %1"_s;

    // One after the other: the first sheet of July stores the month, seen at once by the other.
    ScriptedPrompter p1, p2;
    KyufuKanriLogic first(office.first(), p1);
    loaded(first, office.first(), p1, 201507, 1);
    first.Rb72 = true;
    QVERIFY(first.btnSaveClick());
    QCOMPARE(TwoTerminals::scalar(office.second(), monthRows.arg(201507)), 1);
    KyufuKanriLogic second(office.second(), p2);
    loaded(second, office.second(), p2, 201507, 2);
    second.Rb72 = true;
    QVERIFY(second.btnSaveClick());
    QCOMPARE(p2.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(TwoTerminals::scalar(office.first(), monthRows.arg(201507)), 1);

    // At the same moment: the first terminal's save of August has written the month and not yet
    // committed; the second's waits for it and finds the month stored.
    TQuery held(office.first().DB_MORVINT);
    held.SQL = QStringList{u"INSERT INTO KYUFU_MAXMONTH( KYUFU_MONTH ) VALUES ( 201508 )"_s};
    held.execSQL();
    ScriptedPrompter p3;
    KyufuKanriLogic august(office.second(), p3);
    loaded(august, office.second(), p3, 201508, 2);
    august.Rb72 = true;
    bool saved = false;
    QVERIFY(office.whileWaiting(office.second(), u"INSERT INTO KYUFU_MAXMONTH"_s, [&] { saved = august.btnSaveClick(); },
                                [&] { office.first().IBTransaction1.commit(); }));
    QVERIFY(saved);
    QCOMPARE(p3.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(TwoTerminals::scalar(office.first(), monthRows.arg(201508)), 1);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE KYUFU_MONTH = 201508"_s), 1);
}

// Both terminals print one recipient's sheet, the first still in its preview: both get the same
// work file, and nothing of a print shows in the benefit-management data screen's queue.
void TestKyufuKanriLogic::twoTerminalsPrintOneSheet()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    seed(db);
    closeLimitPeriod(db);
    TwoTerminals office(db);
    QTemporaryDir dir1, dir2;
    const QString file1 = dir1.filePath(u"tmpKyufu.csv"_s), file2 = dir2.filePath(u"tmpKyufu.csv"_s);
    FixedClock clock(QDateTime(QDate(2015, 7, 3), QTime(10, 0)));
    ScriptedPrompter p1, p2;
    KyufuKanriLogic t1(office.first(), p1), t2(office.second(), p2);
    loaded(t1, office.first(), p1);
    loaded(t2, office.second(), p2);
    QVERIFY(t1.preparePrint(file1, clock));
    QVERIFY(t2.preparePrint(file2, clock));
    QVERIFY2(p2.log.isEmpty(), qPrintable(p2.texts().join(u'|')));
    QVERIFY(p1.log.isEmpty());
    QFile a(file1), b(file2);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    const QByteArray printed = a.readAll();
    QVERIFY(printed.contains("\"8222\""));
    QCOMPARE(b.readAll(), printed);
    QCOMPARE(TwoTerminals::scalar(office.second(), u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
}

namespace {

const QString PendingLineQuestion = u"次の項目が変更されています。\n\r１．サービス情報\n\r"
                                    "確定していない情報は破棄されます。\n\rよろしいですか？"_s;

// A line typed in the line inputs (サービス種類 61, 700 units) and not added.
void typeLine(KyufuKanriLogic &l)
{
    QCOMPARE(l.chooseJigyousyo(0), KyufuKanriLogic::Focus::ServiceClass);
    l.ServiceClassIndex = 0;
    l.LineTani = u"700"_s;
}

} // namespace

void TestKyufuKanriLogic::pendingLineIsAskedFor_data()
{
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("done");
    QTest::newRow("登録, いいえ") << false << int(Prompter::IDNO) << false;
    QTest::newRow("登録, はい") << false << int(Prompter::IDYES) << true;
    QTest::newRow("閉じる, いいえ") << true << int(Prompter::IDNO) << false;
    QTest::newRow("閉じる, はい") << true << int(Prompter::IDYES) << true;
}

// A line typed and not added with 追加: 登録 and 閉じる ask the recipient screen's question before
// they drop it. いいえ keeps the screen and the line as typed; はい drops the line (登録 then saves
// the sheet without it).
void TestKyufuKanriLogic::pendingLineIsAskedFor()
{
    QFETCH(bool, close);
    QFETCH(int, answer);
    QFETCH(bool, done);
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    QVERIFY(!l.linePending());
    // A line loaded for 編集 and left as it is, is nothing pending.
    l.loadLineForEdit(0);
    QVERIFY(!l.linePending());
    QVERIFY(l.closeQuery());
    QVERIFY(p.log.isEmpty());
    l.LineTani = u"1300"_s;
    QVERIFY(l.linePending());
    l.ClearServiceInputs();
    l.EditLine = -1;

    typeLine(l);
    QVERIFY(l.linePending());
    l.Rb72 = true; // a header change 登録 stores
    // 閉じる asks first whether to save the changed header: いいえ.
    p.answers = close ? QList<int>{Prompter::IDNO, answer} : QList<int>{answer};
    const bool result = close ? l.closeQuery() : l.btnSaveClick();
    QCOMPARE(result, done);
    QStringList said = p.texts();
    if (close)
        QCOMPARE(said.takeFirst(), u"データは修正されています。登録して閉じますか？"_s);
    QCOMPARE(said.value(0), PendingLineQuestion);
    QCOMPARE(p.log[close ? 1 : 0].flags, 0);
    QCOMPARE(storedLines(db), (QStringList{u"3/63/1200"_s, u"4/161/300"_s}));
    if (!done) {
        QCOMPARE(said.size(), 1);
        QVERIFY(l.linePending());
        QCOMPARE(l.LineTani, u"700"_s);
        QCOMPARE(sheetRow(db)[u"NON_SERVICE_NO"_s].toInt(), 2);
        return;
    }
    QVERIFY(!l.linePending());
    QVERIFY(l.LineJigyousyoCode.isEmpty());
    if (!close) {
        QCOMPARE(said.mid(1), QStringList{u"登録しました。"_s});
        QCOMPARE(sheetRow(db)[u"NON_SERVICE_NO"_s].toInt(), 1);
    }
}

// Back from 利用者情報: what the masters hold now shows, but a field the clerk changed keeps what
// was typed, however many times the clerk goes there and back.
void TestKyufuKanriLogic::backFromRecipientKeepsWhatWasTyped()
{
    TestDatabase db;
    seed(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(db.dm(), p);
    loaded(l, db.dm(), p);
    l.SikyuGendo = u"4000"_s;
    l.SakuseiCode = u"3"_s;
    l.Rb72 = true;
    l.Rb73 = false;
    exec(db, u"UPDATE M_RIYOUSYA_KAIGODO SET HIHOKENSYA_NO = '0000000456', KAIGODO = 12 WHERE RIYOUSYA_ID = 1"_s);
    commit(db);
    for (int trip = 0; trip < 2; ++trip) {
        KyufuKanriListLogic list(db.dm(), p);
        list.KyufuMonth = Month;
        TKyufuKanriRecord r;
        QVERIFY(list.buildKyufuKanri(1, true, r));
        l.backFromRiyousya(r);
        QCOMPARE(l.HihokensyaNo, u"0000000456"_s);
        QCOMPARE(l.KaigodoCode, u"12"_s); // not changed by the clerk: the masters' level
        QCOMPARE(l.SikyuGendo, u"4000"_s);
        QCOMPARE(l.SakuseiCode, u"3"_s);
        QVERIFY(l.Rb72 && !l.Rb73);
    }
    QVERIFY(p.log.isEmpty());
}

// The sheet list read the header before the other terminal saved a 作成区分 and before the sheet
// screen took its stamp: the screen shows the saved 作成区分, and its save of a line keeps it.
void TestKyufuKanriLogic::headerSavedBeforeTheStampIsShown()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    seed(db); // 作成区分 修正
    TwoTerminals office(db);
    ScriptedPrompter p1, p2;
    KyufuKanriListLogic list(office.second(), p2);
    list.KyufuMonth = Month;
    TKyufuKanriRecord r;
    QVERIFY(list.buildKyufuKanri(1, false, r));
    QCOMPARE(r.Sakusei, 2);

    KyufuKanriLogic other(office.first(), p1);
    loaded(other, office.first(), p1);
    other.SakuseiCode = u"3"_s; // 取消
    QVERIFY(other.btnSaveClick());

    KyufuKanriLogic shown(office.second(), p2);
    shown.FormCreate();
    shown.LoadKyufuKanri(r, Month);
    QCOMPARE(shown.SakuseiCode, u"3"_s);
    shown.Lines[0].Tani = u"1500"_s;
    shown.Modified = true;
    QVERIFY(shown.btnSaveClick());
    QCOMPARE(p2.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT SAKUSEI FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 "
                                                   "AND KYUFU_MONTH = 201506"_s),
             3);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT MAX(KYUFU_TANI) FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = 1 "
                                                   "AND KYUFU_MONTH = 201506"_s),
             1500);
}

// Both terminals store the first sheet of one recipient-month; the first one's save has written
// and not yet committed when the second one's insert meets it. The second waits, and once the
// first commits it is told in the words of a sheet stored elsewhere; the first one's sheet stays.
void TestKyufuKanriLogic::firstSheetStoredByTwoTerminalsAtOnce()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    seed(db);
    TwoTerminals office(db);
    ScriptedPrompter p1, p2;
    KyufuKanriLogic first(office.first(), p1), second(office.second(), p2);
    loaded(first, office.first(), p1, 201507);
    loaded(second, office.second(), p2, 201507);
    first.Rb72 = true;
    second.Rb73 = true;

    TQuery held(office.first().DB_MORVINT);
    held.SQL = QStringList{u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO)"
                           " VALUES (201507, 1, 0, 1)"_s};
    held.execSQL(); // the first terminal's save, not committed
    bool saved = true;
    QVERIFY(office.whileWaiting(office.second(), u"INSERT INTO R_KYUFU_MONTH"_s, [&] { saved = second.btnSaveClick(); },
                                [&] { office.first().IBTransaction1.commit(); }));
    QVERIFY(!saved);
    QCOMPARE(p2.texts(), QStringList{u"ほかの端末でこの給付管理票が登録されています。\n\rこの画面の内容は登録していません。"
                                     "画面を閉じて開き直し、ほかの端末で登録された内容を確かめてから、もう一度入力してください。"_s});
    QVERIFY(!second.Saved);
    QVERIFY(second.Rb73);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 "
                                                   "AND KYUFU_MONTH = 201507"_s),
             1);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 0);
    QVERIFY(!office.second().IBTransaction1.inTransaction());
}

void TestKyufuKanriLogic::saveOfADeletedRecipientIsRefused_data()
{
    QTest::addColumn<bool>("onClose");
    QTest::newRow("登録") << false;
    QTest::newRow("閉じる") << true;
}

// The other terminal deletes the recipient (the recipient list's 削除, which keeps the sheets)
// while this one has the sheet open: the save is refused in the office's words and nothing of it
// is stored.
void TestKyufuKanriLogic::saveOfADeletedRecipientIsRefused()
{
    QFETCH(bool, onClose);
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    TestDatabase db;
    seed(db);
    TwoTerminals office(db);
    ScriptedPrompter p;
    KyufuKanriLogic l(office.second(), p);
    loaded(l, office.second(), p);
    for (const QString &table : {u"M_RIYOUSYA"_s, u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s,
                                 u"M_RIYOUSYA_KOUHI"_s, u"M_RIYOUSYA_KEIGEN"_s}) {
        TQuery q(office.first().DB_MORVINT);
        q.SQL = QStringList{u"DELETE FROM "_s + table + u" WHERE RIYOUSYA_ID = 1"_s};
        q.execSQL();
    }
    office.first().IBTransaction1.commit();

    l.Lines[0].Tani = u"1500"_s;
    l.Modified = true;
    if (onClose)
        p.answers = {Prompter::IDYES};
    QVERIFY(!(onClose ? l.closeQuery() : l.btnSaveClick()));
    QCOMPARE(p.log.last().kind, u"error"_s);
    QCOMPARE(p.log.last().text, u"この給付管理票の利用者は削除されています。\n\r"
                                "この画面の内容は登録していません。画面を閉じて一覧を確かめてください。"_s);
    QVERIFY(!l.Saved);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT MAX(KYUFU_TANI) FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = 1"_s),
             1200);
    QCOMPARE(TwoTerminals::scalar(office.first(), u"SELECT COUNT(*) FROM KYUFU_MAXMONTH"_s), 0);
}

QTEST_GUILESS_MAIN(TestKyufuKanriLogic)
#include "tst_formkyufukanrilogic.moc"
