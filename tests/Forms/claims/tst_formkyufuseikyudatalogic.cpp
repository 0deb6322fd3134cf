// The claim-data screen's decisions against a real database, with a scripted prompter, folder
// picker, working window and report windows: the defaults of a month, the list of each period and
// mode, ticks and totals, 請求計算, データ作成 and the printed forms' work copies.
#include "ClaimFolders.h"
#include "ClaimScreenFixture.h"
#include "Clock.h"
#include "CsvFile.h"
#include "FormKyufuSeikyuDataLogic.h"
#include "FormRiyousyaListLogic.h"
#include "RecordFields.h"
#include "ScriptedPrompter.h"
#include "ScriptedScreenParts.h"
#include "TestDatabase.h"
#include "TwoTerminals.h"
#include "UnitApplication.h"
#include "UnitKaigoseikyuJigyouClass.h"
#include "UnitRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace ClaimScreenFixture;

namespace {
const QString kNoDataCalc = u"月分の給付管理データがないため計算できません。"_s;
const QString kNoDataCreate = u"月分の給付管理データがないためデータ作成はできません。"_s;
const QString kAskCalc = u"請求計算を行います。よろしいですか？"_s;
const QString kCalculating = u"計算処理中です．．．\n\rしばらくお待ちください。"_s;
const QString kNotCalculated = u"計算済みの請求がない利用者が含まれています。\n\r請求計算を行うか、選択を外してください。"_s;

// 削除 of the recipient list on Dm's connection, both questions answered Yes.
bool deleteFromRecipientList(TDM1 &dm, int riyousyaId)
{
    ScriptedPrompter yes;
    yes.answers << Prompter::IDYES << Prompter::IDYES;
    RiyousyaListLogic list(dm, yes);
    list.ShowAll = true;
    list.FillGrid();
    for (int r = 0; r < list.Rows.size(); ++r)
        if (list.Rows[r].value(RiyousyaListLogic::ColId) == QString::number(riyousyaId))
            return list.deleteRecipient(r) && yes.answers.isEmpty();
    return false;
}

// The claim file's summary lines ("7111" or "7113") added up: cases, units, amount.
struct FileTotals
{
    qint64 kensu = 0, tanisu = 0, hiyou = 0;
};
FileTotals fileTotals(const QString &path, const Clock &clock)
{
    TCsvFile csv(clock);
    csv.LoadFromFile(path);
    FileTotals t;
    for (int r = 0; r < csv.GetRowCount(); ++r) {
        const QString kind = csv.GetCellText(2, r);
        if (csv.GetCellText(0, r) != u"2"_s || (kind != u"7111"_s && kind != u"7113"_s))
            continue;
        t.kensu += csv.GetCellText(CsvColumn(SyukeiField::Kensu), r).toLongLong();
        t.tanisu += csv.GetCellText(CsvColumn(SyukeiField::Tanisu), r).toLongLong();
        t.hiyou += csv.GetCellText(CsvColumn(SyukeiField::HiyouGoukei), r).toLongLong();
    }
    return t;
}
} // namespace

class TestKyufuSeikyuDataLogic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void claimMonthAndFileName_data();
    void claimMonthAndFileName();
    void folderAndMedium();
    void listOfEachPeriodAndMode();
    void ticksAdditionsAndTotals();
    void calculationMessages();
    void calculationRefusesAnUnpricedEstablishment_data();
    void calculationRefusesAnUnpricedEstablishment();
    void officeOfTwoClasses_data();
    void officeOfTwoClasses();
    void calculationStoresAndReloads();
    void totalsAfterTheCalculation_data();
    void totalsAfterTheCalculation();
    void dataCreateChecks();
    void dataCreateWritesTheFile();
    void dataCreateAsksToCalculateAgain();
    void dataCreateRefusesAnUncalculatedRecipient();
    void anotherTerminalsSheetChangeStopsTheFile();
    void changeAtTheQuestionOrGoneSheetStopsTheFile_data();
    void changeAtTheQuestionOrGoneSheetStopsTheFile();
    void overwriteQuestionHoldsNoRows_data();
    void overwriteQuestionHoldsNoRows();
    void goneAtTheCalculationQuestionIsNotStored_data();
    void goneAtTheCalculationQuestionIsNotStored();
    void deletedRecipientsSheetIsNotClaimed();
    void feeLeavesOutOtherCareLevels();
    void recipientWithoutAPayerIsNotCalculated();
    void claimWithoutAPayerIsNeitherFiledNorPrinted();
    void insuredWithAPayerIsListedAsInsurance();
    void law25BeforeItBeganIsNeitherCalculatedNorFiled();
    void recipientKnownByTheKanaAlone();
    void monthsAfterTheLastReformAsk_data();
    void monthsAfterTheLastReformAsk();
    void sheetSwitchedToTheCareBenefitForm();
    void printsRouteByMonthAndMode_data();
    void printsRouteByMonthAndMode();
    void printsWithNothingTicked();
    void folderPicker();
    void modeSwitch();

private:
    struct Month
    {
        int office, a, b, c, d;
    };
    // Three mode-1 sheets (a, b livelihood protection, c not to submit) and one comprehensive-
    // programme sheet (d) of the month.
    static Month fixture(TestDatabase &t, int month, const QVariant &kaitei2012 = 1);
    KyufuSeikyuDataLogic &logic();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FixedClock> m_clock;
    HoldingPrompter m_prompter;
    ScriptedFolders m_folders;
    WaitEventLog m_wait;
    RecordingClaimReports m_reports;
    std::unique_ptr<KyufuSeikyuDataLogic> m_logic;
};

void TestKyufuSeikyuDataLogic::init()
{
    m_db = std::make_unique<TestDatabase>();
    AppDataFolder = m_db->dir();
    WorkDataFolder = m_db->dir() + u"/workdata/"_s;
    QDir().mkpath(WorkDataFolder);
    QDir(QDir::homePath() + u"/Desktop"_s).removeRecursively();
    m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2015, 5, 10), QTime(9, 0)));
    m_prompter = HoldingPrompter();
    m_folders = ScriptedFolders();
    m_wait = WaitEventLog();
    m_reports = RecordingClaimReports();
    m_logic = std::make_unique<KyufuSeikyuDataLogic>(m_db->dm(), m_prompter, *m_clock, m_folders, m_wait, m_reports);
}

void TestKyufuSeikyuDataLogic::cleanup()
{
    m_logic.reset();
    m_db.reset();
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
}

KyufuSeikyuDataLogic &TestKyufuSeikyuDataLogic::logic()
{
    return *m_logic;
}

TestKyufuSeikyuDataLogic::Month TestKyufuSeikyuDataLogic::fixture(TestDatabase &t, int month,
                                                                  const QVariant &kaitei2012)
{
    Month m;
    // The certification period every sheet of these recipients carries.
    const Row period{{u"NINTEI_START_DATE"_s, 20080401}, {u"NINTEI_END_DATE"_s, 20300331}};
    m.office = office(t, u"1310100011"_s, u"本町介護予防支援センター"_s, 46, 2, kaitei2012, 3);
    m.a = person(t, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    m.b = person(t, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    m.c = person(t, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 19321111, 1);
    m.d = person(t, u"江藤"_s, u"四子"_s, u"ｴﾄｳ"_s, 19400101, 2);
    sheet(t, m.a, month, Row{{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000011111"_s}, {u"KAIGODO"_s, 12},
                             {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}, {u"KEIKAKU_TANTOUSYA_NO"_s, 13100001}}
                             + period);
    sheet(t, m.b, month, Row{{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000022222"_s}, {u"KAIGODO"_s, 13},
                             {u"KOUHI_FUTAN_NO"_s, u"12131015"_s}, {u"KOUHI_JYUKYU_NO"_s, u"7654321"_s},
                             {u"SAKUSEI"_s, 2}, {u"KEIKAKU_TANTOUSYA_NO"_s, 0}}
                             + period);
    sheet(t, m.c, month, Row{{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000033333"_s}, {u"KAIGODO"_s, 12},
                             {u"SAKUSEI"_s, 0}, {u"NON_SERVICE_NO"_s, 0}}
                             + period);
    // 事業対象者 from April 2015, when the level began
    sheet(t, m.d, month, Row{{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000044444"_s},
                             {u"KAIGODO"_s, month >= 201504 ? 6 : 13}, {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 2}}
                             + period);
    t.tr().commit();
    return m;
}

void TestKyufuSeikyuDataLogic::claimMonthAndFileName_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("seikyuMonth");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("25 May 2009") << 200904 << 1 << QDateTime(QDate(2009, 5, 25), QTime(10, 0)) << 200906
                                 << u"SE2009041"_s;
    QTest::newRow("24 May 2009") << 200904 << 1 << QDateTime(QDate(2009, 5, 24), QTime(23, 59)) << 200905
                                 << u"SE2009041"_s;
    QTest::newRow("before the service month") << 200904 << 1 << QDateTime(QDate(2009, 3, 28), QTime(10, 0)) << 200905
                                              << u"SE2009041"_s;
    QTest::newRow("first morning of the month") << 200904 << 1 << QDateTime(QDate(2009, 4, 1), QTime(9, 0))
                                                << 200904 << u"SE2009041"_s;
    QTest::newRow("mode 2") << 201504 << 2 << QDateTime(QDate(2015, 5, 10), QTime(9, 0)) << 201505 << u"CM2015041"_s;
    QTest::newRow("December") << 201512 << 1 << QDateTime(QDate(2015, 12, 26), QTime(9, 0)) << 201601
                              << u"SE2015121"_s;
}

void TestKyufuSeikyuDataLogic::claimMonthAndFileName()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(QDateTime, now);
    QFETCH(int, seikyuMonth);
    QFETCH(QString, fileName);
    m_clock->set(now);
    logic().LoadSeikyuData(month, mode, 3, 1);
    QCOMPARE(logic().SeikyuMonth, seikyuMonth);
    QCOMPARE(logic().FileName, fileName);
    QVERIFY(logic().SeikyuSelectEnabled());
    // a new claim month keeps the name; a new service month proposes its own
    QVERIFY(logic().SetSeikyuMonthText(u"平成30年01月"_s));
    QCOMPARE(logic().SeikyuMonth, 201801);
    QCOMPARE(logic().FileName, fileName);
    QVERIFY(!logic().SetSeikyuMonthText(u"平成30年13月"_s));
    QCOMPARE(logic().SeikyuMonth, 201801);
    logic().MoveKyufuMonth(-1);
    QCOMPARE(logic().FileName, (mode == 2 ? u"CM"_s : u"SE"_s) + QString::number(logic().KyufuMonth) + u"1"_s);
    QVERIFY(m_prompter.log.isEmpty());
}

void TestKyufuSeikyuDataLogic::folderAndMedium()
{
    // nothing stored: the home folder while there is no desktop folder, then the desktop folder
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Directory, QDir::toNativeSeparators(QDir::homePath()));
    QVERIFY(!logic().Densou);
    QVERIFY(!logic().SeikyuSelectEnabled());
    QVERIFY(QDir().mkpath(QDir::homePath() + u"/Desktop"_s));
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Directory, DefaultSaveFolder());
    QCOMPARE(logic().Directory, QDir::toNativeSeparators(QDir::homePath() + u"/Desktop"_s));

    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s, u"/srv/kaigo"_s);
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_JIGYOU_SAVE_FOLDER"_s, u"/srv/jigyou"_s);
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Directory, u"/srv/kaigo"_s);
    QVERIFY(logic().Densou);
    logic().LoadSeikyuData(201504, 2, 1, 0);
    QCOMPARE(logic().Directory, u"/srv/jigyou"_s);
    for (const QString &type : {u"4"_s, u"x"_s, u""_s}) {
        WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, type);
        logic().LoadSeikyuData(201504, 2, 1, 0);
        QVERIFY(!logic().Densou);
    }
    QCOMPARE(SubmissionFilePath(u"/srv/jigyou/"_s, u"CM2015041"_s), QDir::toNativeSeparators(u"/srv/jigyou/CM2015041.CSV"_s));
    QCOMPARE(SubmissionFilePath(u"/srv/jigyou"_s, u"CM2015041"_s), QDir::toNativeSeparators(u"/srv/jigyou/CM2015041.CSV"_s));
}

void TestKyufuSeikyuDataLogic::listOfEachPeriodAndMode()
{
    for (int month : {200903, 201504}) {
        const Month m = fixture(*m_db, month);
        TQuery q(m_db->db());
        q.SQL << u"INSERT INTO R_KYUFU_SEIKYU (SEIKYU_MONTH, RIYOUSYA_ID, SERVICE_CODE, TANISU, SYOKAI_KASAN,"
                 " SYOKI_KASAN_TANI, RENSYOU_KASAN, RENSYOU_KASAN_TANI, SEIKYU_GAKU, KOUHI_TANISU, KOUHI_SEIKYU_GAKU)"
                 " VALUES (:M, :R, 462111, 430, 1, 300, 0, 0, 7913, 730, 7913)"_s;
        q.bind(u"M"_s, month).bind(u"R"_s, m.b).execSQL();
        Q_UNUSED(m);
    }
    // Before April 2009 every sheet of the month, whatever its 作成区分, kana order.
    logic().LoadSeikyuData(200903, 1, 1, 0);
    QStringList names;
    for (const auto &r : logic().Rows)
        names << r.Name;
    QCOMPARE(names, QStringList({u"青木　一子"_s, u"井上　二郎"_s, u"上田　三郎"_s, u"江藤　四子"_s}));
    const auto &b = logic().Rows[1];
    QCOMPARE(b.Kaigodo, u"要支援２"_s);
    QCOMPARE(b.ServiceCode, u"462111"_s);
    QVERIFY(b.Syokai);
    QCOMPARE(b.Tanisu, 730); // a payer number: the public-expense units
    QCOMPARE(b.SeikyuGaku, 7913);
    QCOMPARE(b.Tantousya, QString());
    QCOMPARE(logic().Rows[0].Tantousya, u"13100001"_s);
    QVERIFY(!logic().Rows[0].Calculated);
    QVERIFY(!logic().Rows[0].Ticked);

    // From April 2009, mode 1: the sheets to submit outside the comprehensive programme.
    logic().LoadSeikyuData(201504, 1, 1, 1);
    names.clear();
    for (const auto &r : logic().Rows)
        names << r.Name;
    QCOMPARE(names, QStringList({u"青木　一子"_s, u"井上　二郎"_s}));
    QCOMPARE(logic().Rows[1].Kaigodo, u"要支援２"_s);
    QCOMPARE(logic().Rows[1].ServiceCode, QString());
    // mode 2: the comprehensive programme's sheets
    logic().LoadSeikyuData(201504, 2, 1, 1);
    QCOMPARE(logic().Rows.size(), 1);
    QCOMPARE(logic().Rows[0].Name, u"江藤　四子"_s);
    QCOMPARE(logic().Rows[0].Kaigodo, u"事業対象者"_s);
}

void TestKyufuSeikyuDataLogic::ticksAdditionsAndTotals()
{
    const Month m = fixture(*m_db, 201504);
    TQuery q(m_db->db());
    q.SQL << u"INSERT INTO R_KYUFU_SEIKYU (SEIKYU_MONTH, RIYOUSYA_ID, TANISU, SYOKI_KASAN_TANI, RENSYOU_KASAN_TANI,"
             " SEIKYU_GAKU, KOUHI_TANISU, KOUHI_SEIKYU_GAKU) VALUES (201504, :R, :T, 0, 0, :G, :KT, :KG)"_s;
    q.bind(u"R"_s, m.a).bind(u"T"_s, 410).bind(u"G"_s, 4386).bind(u"KT"_s, 0).bind(u"KG"_s, 0).execSQL();
    q.bind(u"R"_s, m.b).bind(u"T"_s, 430).bind(u"G"_s, 4661).bind(u"KT"_s, 120).bind(u"KG"_s, 1290).execSQL();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 2);

    // an addition takes a ticked row only
    logic().ToggleSyokai(0);
    logic().ToggleRensyou(0);
    QVERIFY(!logic().Rows[0].Syokai && !logic().Rows[0].Rensyou);
    logic().ToggleTick(0);
    logic().ToggleSyokai(0);
    logic().ToggleRensyou(0);
    QVERIFY(logic().Rows[0].Syokai && logic().Rows[0].Rensyou);
    QCOMPARE(logic().SeikyuTotals.HokenKensu, 1);
    QCOMPARE(logic().SeikyuTotals.HokenHiyou, 4386);

    logic().SelectAll(true);
    const auto &t = logic().SeikyuTotals;
    QCOMPARE(t.HokenKensu, 2);
    QCOMPARE(t.HokenTaniSu, 410 + 120);
    QCOMPARE(t.HokenHiyou, 5676);
    QCOMPARE(t.KouhiKensu, 1);
    QCOMPARE(t.KouhiTaniSu, 120);
    QCOMPARE(t.KouhiHiyou, 1290);
    logic().SelectAll(false);
    QCOMPARE(logic().SeikyuTotals.HokenKensu, 0);
    QCOMPARE(logic().SeikyuTotals.KouhiHiyou, 0);

    // before April 2009 column 10 is the service code: nothing to toggle
    sheet(*m_db, m.a, 200903, {{u"HIHOKENSYA_NO"_s, u"0000011111"_s}});
    logic().LoadSeikyuData(200903, 1, 1, 0);
    logic().ToggleTick(0);
    logic().ToggleRensyou(0);
    QVERIFY(!logic().Rows[0].Rensyou);
}

void TestKyufuSeikyuDataLogic::calculationMessages()
{
    // no sheet of the month
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{u"平成27年04"_s + kNoDataCalc});

    // sheets, but no own establishment to price them
    m_prompter.log.clear();
    const Month m = fixture(*m_db, 201504);
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().JigyousyoIndex = -1;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{u"支援事業所番号を選択してください。"_s});

    m_prompter.log.clear();
    logic().FillJigyousyoCombo();
    QCOMPARE(logic().JigyousyoItems, QStringList{QString::number(m.office) + u"\t46\t本町介護予防支援センター"_s});
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{u"計算する利用者を選択してください。"_s});

    // "No" writes nothing
    m_prompter.log.clear();
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDNO;
    logic().Calculate();
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(m_prompter.log[0].text, kAskCalc);
    QCOMPARE(m_prompter.log[0].flags, Prompter::MB_DEFBUTTON2);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
    QVERIFY(m_wait.events.isEmpty());
}

// An own office offering 居宅介護支援 (43) and 介護予防支援 (46) is listed twice: the two entries
// read differently, the one the calculation can claim is chosen, and 請求計算 on the other refuses
// rather than store 0 units and 0 yen. In claim mode 2 both classes claim the programme's fee.
void TestKyufuSeikyuDataLogic::officeOfTwoClasses_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("chosenClass");
    QTest::addColumn<bool>("class43Claims");
    QTest::newRow("March 2009") << 200903 << 1 << 46 << false;
    QTest::newRow("April 2014") << 201404 << 1 << 46 << false;
    QTest::newRow("April 2015, care benefit") << 201504 << 1 << 46 << false;
    QTest::newRow("April 2015, programme") << 201504 << 2 << 43 << true;
}

void TestKyufuSeikyuDataLogic::officeOfTwoClasses()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(int, chosenClass);
    QFETCH(bool, class43Claims);
    const Month m = fixture(*m_db, month);
    insert(*m_db, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, m.office}, {u"SERVICE_CLASS"_s, 43}});
    m_db->tr().commit();
    logic().FillJigyousyoCombo();
    const QString id = QString::number(m.office);
    QCOMPARE(logic().JigyousyoItems, (QStringList{id + u"\t43\t本町介護予防支援センター"_s,
                                                  id + u"\t46\t本町介護予防支援センター"_s}));
    QCOMPARE(KyufuSeikyuDataLogic::JigyousyoItemText(logic().JigyousyoItems[0]),
             u"（居宅介護支援）本町介護予防支援センター"_s);
    QCOMPARE(KyufuSeikyuDataLogic::JigyousyoItemText(logic().JigyousyoItems[1]),
             u"（介護予防支援）本町介護予防支援センター"_s);

    logic().LoadSeikyuData(month, mode, 1, 1);
    QCOMPARE(logic().ServiceClass(), chosenClass);

    // the 居宅介護支援 entry, chosen by hand
    logic().JigyousyoIndex = 0;
    logic().SelectAll(true);
    if (class43Claims) {
        m_prompter.answers << Prompter::IDYES;
        logic().Calculate();
        QCOMPARE(m_prompter.texts(), QStringList{kAskCalc});
        QCOMPARE(scalar(*m_db,
                        u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE SERVICE_CODE = 11477265 AND TANISU = 430"_s), 1);
        return;
    }
    logic().Calculate();
    QCOMPARE(m_prompter.texts(),
             QStringList{u"支援事業所番号「（居宅介護支援）本町介護予防支援センター」のサービス種類には請求できる"
                         u"サービスコードがないため計算できません。\n\r請求するサービス種類の支援事業所番号を選択してください。"_s});
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 0);
    QVERIFY(m_wait.events.isEmpty());
    QVERIFY(logic().Rows.first().Ticked); // the ticks stay for the next try

    // the entry that was chosen for it claims
    m_prompter.log.clear();
    logic().JigyousyoIndex = 1;
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{kAskCalc});
    QVERIFY(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE TANISU > 0"_s) > 0);
}

void TestKyufuSeikyuDataLogic::calculationRefusesAnUnpricedEstablishment_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("setting"); // SQL run on the office
    QTest::addColumn<QString>("message");
    const QString g2012 = u"事業所の登録で地域区分（平成24～29年）を設定してください。"_s;
    const QString gOld = u"事業所の登録で地域区分（平成24年3月以前）を設定してください。"_s;
    QTest::newRow("KAITEI_2012 0 from 201204") << 201204 << u"KAITEI_2012 = 0"_s << g2012;
    QTest::newRow("5-2級地 from 201504") << 201504 << u"TIIKI_KUBUN_2012 = 4"_s << g2012;
    QTest::newRow("6-2級地 from 201504") << 201504 << u"TIIKI_KUBUN_2012 = 6"_s << g2012;
    QTest::newRow("７級地 before 201504")
        << 201503 << u"TIIKI_KUBUN_2012 = 9"_s
        << u"事業所の地域区分（平成24～29年）の「７級地」は平成27年04月からの区分のため、平成27年03月分の単位数単価が"
           u"ありません。\n\r平成27年04月より前の月を請求するときは、事業所の登録で地域区分（平成24～29年）をその月の"
           u"区分に変えてから請求計算とデータ作成を行い、済んだら「７級地」に戻してください。"_s;
    QTest::newRow("no 2012 grade") << 201504 << u"TIIKI_KUBUN_2012 = NULL"_s << g2012;
    QTest::newRow("no older class 201103") << 201103 << u"TIIKI_KUBUN = NULL"_s << gOld;
    QTest::newRow("class outside 200903") << 200903 << u"TIIKI_KUBUN = 7"_s << gOld;
}

void TestKyufuSeikyuDataLogic::calculationRefusesAnUnpricedEstablishment()
{
    QFETCH(int, month);
    QFETCH(QString, setting);
    QFETCH(QString, message);
    fixture(*m_db, month);
    m_db->exec(u"UPDATE M_JIGYOUSYO SET "_s + setting);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(month, 1, 1, 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList({kAskCalc, message}));
    QCOMPARE(m_wait.events, QStringList({u"show:"_s + kCalculating, u"close"_s}));
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
}

void TestKyufuSeikyuDataLogic::calculationStoresAndReloads()
{
    const Month m = fixture(*m_db, 201504);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().ToggleTick(0);
    logic().ToggleSyokai(0);
    logic().ToggleTick(1);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{kAskCalc});
    QCOMPARE(m_wait.events, QStringList({u"show:"_s + kCalculating, u"close"_s}));
    // reloaded: the claims shown, the ticks gone, the totals those just calculated
    QCOMPARE(logic().Rows[0].SeikyuGaku, 7913);
    QVERIFY(logic().Rows[0].Syokai);
    QCOMPARE(logic().Rows[1].Tanisu, 430);
    QCOMPARE(logic().Rows[1].SeikyuGaku, 4661);
    QVERIFY(!logic().Rows[0].Ticked && !logic().Rows[1].Ticked);
    QCOMPARE(logic().SeikyuTotals.HokenKensu, 2);
    QCOMPARE(logic().SeikyuTotals.HokenHiyou, 7913 + 4661);
    QCOMPARE(scalar(*m_db,
                    u"SELECT KOUHI_SEIKYU_GAKU FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.b)), 4661);
    // P_RIYOUSYA holds the ticked rows in list order
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM P_RIYOUSYA"_s), 2);
    QCOMPARE(scalar(*m_db, u"SELECT RIYOUSYA_ID FROM P_RIYOUSYA WHERE PRINT_NO = 1"_s), m.b);
    // the calculation is committed: a failed read elsewhere that rolls back keeps it
    m_db->tr().rollbackQuietly();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 2);
}

// The reload after 請求計算 clears the ticks; the totals are those of the recipients just
// calculated (not of a claim calculated before), under the title of the mode's claim, until a tick
// changes.
void TestKyufuSeikyuDataLogic::totalsAfterTheCalculation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("before"); // rows calculated first
    QTest::addColumn<QList<int>>("ticked"); // rows calculated then
    QTest::addColumn<int>("kouhiKensu");
    QTest::addColumn<QString>("title");
    const QString kyufu = u"介護給付費請求"_s, jigyou = u"総合事業費請求"_s;
    QTest::newRow("care benefit, both") << 1 << QList<int>{} << QList<int>{0, 1} << 1 << kyufu;
    QTest::newRow("care benefit, one after the other") << 1 << QList<int>{1} << QList<int>{0} << 0 << kyufu;
    QTest::newRow("comprehensive programme") << 2 << QList<int>{} << QList<int>{0} << 0 << jigyou;
}

void TestKyufuSeikyuDataLogic::totalsAfterTheCalculation()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, ticked);
    QFETCH(int, kouhiKensu);
    QFETCH(QString, title);
    fixture(*m_db, 201504);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, mode, 1, 1);
    QCOMPARE(logic().TotalsTitle(), title);
    auto calculate = [&](const QList<int> &rows) {
        for (int row : rows)
            logic().ToggleTick(row);
        m_prompter.answers << Prompter::IDYES;
        logic().Calculate();
    };
    if (!before.isEmpty())
        calculate(before);
    calculate(ticked);
    QCOMPARE(m_prompter.texts(), QStringList(before.isEmpty() ? 1 : 2, kAskCalc));

    qint64 units = 0, amount = 0;
    for (int row : std::as_const(ticked)) {
        QVERIFY(logic().Rows[row].Calculated);
        QVERIFY(!logic().Rows[row].Ticked);
        units += logic().Rows[row].Tanisu;
        amount += logic().Rows[row].SeikyuGaku;
    }
    QVERIFY(units > 0 && amount > 0);
    const auto &t = logic().SeikyuTotals;
    QCOMPARE(t.HokenKensu, ticked.size());
    QCOMPARE(t.HokenTaniSu, units);
    QCOMPARE(t.HokenHiyou, amount);
    QCOMPARE(t.KouhiKensu, kouhiKensu);
    QCOMPARE(logic().TotalsTitle(), title + u"（請求計算の結果）"_s);

    // A tick: the totals of the ticked rows again.
    logic().ToggleTick(ticked.first());
    QCOMPARE(logic().SeikyuTotals.HokenKensu, 1);
    QCOMPARE(logic().SeikyuTotals.HokenTaniSu, logic().Rows[ticked.first()].Tanisu);
    QCOMPARE(logic().TotalsTitle(), title);
}

void TestKyufuSeikyuDataLogic::dataCreateChecks()
{
    // the claim month must come after the service month; the folder is not stored then
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().SeikyuMonth = 201504;
    logic().Directory = m_db->dir();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(),
             QStringList{u"提供年月以前の請求年月は設定できません。再度設定をしなおしてください。"_s});
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s), QString());

    // no sheet: the folder is stored all the same
    m_prompter.log.clear();
    logic().SeikyuMonth = 201505;
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList{u"平成27年04"_s + kNoDataCreate});
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s), m_db->dir());

    fixture(*m_db, 201504);
    logic().SeikyuMode = 2;
    logic().LoadList();
    m_prompter.log.clear();
    logic().JigyousyoIndex = -1;
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList{u"支援事業所番号を選択してください。"_s});
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_JIGYOU_SAVE_FOLDER"_s), m_db->dir());

    m_prompter.log.clear();
    logic().FillJigyousyoCombo();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList{u"データ作成する利用者を選択してください。"_s});
    QVERIFY(QDir(m_db->dir()).entryList({u"*.CSV"_s}).isEmpty());
}

void TestKyufuSeikyuDataLogic::dataCreateWritesTheFile()
{
    fixture(*m_db, 201504);
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    logic().SelectAll(true);
    logic().Directory = m_db->dir() + u"/"_s;
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    const QString path = QDir::toNativeSeparators(m_db->dir() + u"/SE2015041.CSV"_s);
    QCOMPARE(m_prompter.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    TCsvFile csv(*m_clock);
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetCellText(4, 0), u"711"_s);
    QCOMPARE(csv.GetCellText(9, 0), u"7"_s); // 伝送, over the internet from claim month 201411
    QCOMPARE(csv.GetCellText(10, 0), u"201505"_s);
    // the writer committed the calculation with its log
    m_db->tr().rollbackQuietly();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 2);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU"_s), 2);
}

void TestKyufuSeikyuDataLogic::dataCreateAsksToCalculateAgain()
{
    const Month m = fixture(*m_db, 201504);
    const int other = office(*m_db, u"2710100022"_s, u"南支所"_s, 46, 2, 1, 0); // １級地: 11.40 yen
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate(); // priced at 10.84 yen
    // the other establishment prices the same units differently
    logic().JigyousyoIndex = logic().JigyousyoItems.indexOf(QString::number(other) + u"\t46\t南支所"_s);
    QVERIFY(logic().JigyousyoIndex > 0);
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    // the recipients to calculate again are named, in list order
    QCOMPARE(m_prompter.texts(), QStringList{u"選択された事業所の単位数単価と計算済みの請求額が合わない利用者が含まれています。\n\r"
                                              "請求計算をやり直してください。\n\r・青木　一子\n\r・井上　二郎"_s});
    QVERIFY(!QFile::exists(m_db->dir() + u"/SE2015041.CSV"_s));
    // calculated again with it, the file is written
    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(scalar(*m_db, u"SELECT SEIKYU_GAKU FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.a)),
             4902);
    logic().SelectAll(true);
    logic().WriteSubmissionFile();
    QVERIFY(QFile::exists(m_db->dir() + u"/SE2015041.CSV"_s));
}

// 請求計算 on this terminal, then the other terminal switches a calculated sheet to 七の三: データ作成
// and the forms check the calculation against the sheet as saved, name the recipient and write
// nothing.
void TestKyufuSeikyuDataLogic::anotherTerminalsSheetChangeStopsTheFile()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    const Month m = fixture(*m_db, 201504);
    TwoTerminals office(*m_db);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();

    TQuery other(office.second().DB_MORVINT);
    other.SQL = QStringList{u"UPDATE R_KYUFU_MONTH SET NON_SERVICE_NO = 2 WHERE RIYOUSYA_ID = :R AND KYUFU_MONTH = 201504"_s};
    other.bind(u"R"_s, m.a).execSQL();
    office.second().IBTransaction1.commit();

    const QString stale = QString::fromUtf16(KyufuSeikyuDataText::CalcStale) + u"\n\r・青木　一子"_s;
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList{stale});
    QVERIFY(!QFile::exists(m_db->dir() + u"/SE2015041.CSV"_s));
    m_prompter.log.clear();
    logic().SelectAll(true);
    logic().PrintStatements();
    QCOMPARE(m_prompter.texts(), QStringList{stale});
    QVERIFY(m_reports.shown.isEmpty());
}

// 請求計算 of 青木 and 井上 on this terminal; then the other terminal switches 青木's sheet to 七の三,
// deletes it, or deletes 青木 from the recipient list, and commits: while this terminal's clerk
// reads the later-reform question of データ作成 (from April 2018), or before the click. The file is
// checked and read in one view taken after the answer: it names 青木 and is not written, nothing
// is logged, and the forms refuse the same way, as does 請求計算 of a sheet or recipient gone.
void TestKyufuSeikyuDataLogic::changeAtTheQuestionOrGoneSheetStopsTheFile_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("change"); // "sheet", "七の三" or "recipient"
    QTest::addColumn<QString>("refusal");
    const QString stale = QString::fromUtf16(KyufuSeikyuDataText::CalcStale);
    const QString sheetGone = QString::fromUtf16(KyufuSeikyuDataText::SheetGone);
    const QString recipientGone = QString::fromUtf16(KyufuSeikyuDataText::RecipientGone);
    QTest::newRow("七の三 while asked") << 201804 << u"七の三"_s << stale;
    QTest::newRow("sheet deleted while asked") << 201804 << u"sheet"_s << sheetGone;
    QTest::newRow("recipient deleted while asked") << 201804 << u"recipient"_s << recipientGone;
    QTest::newRow("sheet deleted before") << 201504 << u"sheet"_s << sheetGone;
    QTest::newRow("recipient deleted before") << 201504 << u"recipient"_s << recipientGone;
}

void TestKyufuSeikyuDataLogic::changeAtTheQuestionOrGoneSheetStopsTheFile()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    QFETCH(int, month);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    const Month m = fixture(*m_db, month);
    TwoTerminals office(*m_db);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(month, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 2);
    logic().SelectAll(true);
    const bool asks = month >= 201804;
    m_prompter.answers << Prompter::IDYES;
    if (asks)
        m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 2);

    bool changed = false;
    auto changeOnTheOther = [&] {
        TDM1 &other = office.second();
        if (change == u"recipient"_s) {
            QVERIFY(deleteFromRecipientList(other, m.a));
        } else {
            TQuery q(other.DB_MORVINT);
            q.SQL = QStringList{change == u"sheet"_s
                                    ? u"DELETE FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :R AND KYUFU_MONTH = :M"_s
                                    : u"UPDATE R_KYUFU_MONTH SET NON_SERVICE_NO = 2 WHERE RIYOUSYA_ID = :R AND KYUFU_MONTH = :M"_s};
            q.bind(u"R"_s, m.a).bind(u"M"_s, month).execSQL();
            if (change == u"sheet"_s) {
                q.SQL = QStringList{u"DELETE FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = :R AND KYUFU_MONTH = :M"_s};
                q.bind(u"R"_s, m.a).bind(u"M"_s, month).execSQL();
            }
            other.IBTransaction1.commit();
        }
        changed = true;
    };
    if (asks) {
        m_prompter.whileAsked = [&](const QString &question) {
            if (!changed && question.contains(QString::fromUtf16(SubmissionDataText::LaterReformMonths)))
                changeOnTheOther();
        };
        m_prompter.answers << Prompter::IDYES;
    } else {
        changeOnTheOther();
    }
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QVERIFY(changed);
    const QString named = refusal + u"\n\r・青木　一子"_s;
    QCOMPARE(m_prompter.texts().last(), named);
    QCOMPARE(m_prompter.texts().size(), asks ? 2 : 1);
    QVERIFY(!QFile::exists(m_db->dir() + u"/"_s + logic().FileName + u".CSV"_s));
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU"_s), 0);

    // The forms read the same claims: refused alike, no report.
    m_prompter.log.clear();
    logic().PrintStatements();
    logic().PrintClaimForm();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList(3, named));
    QVERIFY(m_reports.shown.isEmpty());
    QVERIFY(!QFile::exists(WorkDataFolder + logic().WorkFileName()));

    // 請求計算 of the list as shown stores no claim for what is gone, and asks nothing first.
    if (change != u"七の三"_s) {
        m_prompter.log.clear();
        logic().Calculate();
        QCOMPARE(m_prompter.texts(), QStringList{named});
    }
}

// データ作成 on this terminal meets a file of the same name (every re-make of a month does) and asks
// whether to overwrite it; while the clerk reads the question, the other terminal prints the
// statements of the same month and makes its own file. Nothing of this terminal's run holds a
// row the other needs: the other's print and file succeed without a word but the file's own
// message, and this terminal's file and log are written after the answer, each recipient logged
// once although the other terminal logged them meanwhile. The care-benefit ("711") and the
// comprehensive-programme ("71R") claims alike.
void TestKyufuSeikyuDataLogic::overwriteQuestionHoldsNoRows_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("form7");
    QTest::newRow("711") << 1 << u"8124_8125 201504"_s;
    QTest::newRow("71R") << 2 << u"8171_201504 201504"_s;
}

void TestKyufuSeikyuDataLogic::overwriteQuestionHoldsNoRows()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    QFETCH(int, mode);
    QFETCH(QString, form7);
    fixture(*m_db, 201504);
    TwoTerminals office(*m_db);
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, mode, 1, 1);
    const int listed = int(logic().Rows.size());
    QVERIFY(listed > 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();

    // the other terminal's screen on the same month, with its own clerk
    ScriptedPrompter otherClerk;
    ScriptedFolders otherFolders;
    WaitEventLog otherWait;
    RecordingClaimReports otherReports;
    KyufuSeikyuDataLogic other(office.second(), otherClerk, *m_clock, otherFolders, otherWait, otherReports);
    other.FillJigyousyoCombo();
    other.LoadSeikyuData(201504, mode, 1, 1);
    const QString otherFolder = m_db->dir() + u"/other"_s;
    QVERIFY(QDir().mkpath(otherFolder));
    other.Directory = otherFolder;

    logic().Directory = m_db->dir();
    const QString path = m_db->dir() + u"/"_s + logic().FileName + u".CSV"_s;
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    bool othersRan = false;
    m_prompter.whileAsked = [&](const QString &question) {
        if (othersRan || !question.contains(u"既に同名のﾌｧｲﾙが存在しています。"_s))
            return;
        othersRan = true;
        other.SelectAll(true);
        other.PrintStatements();
        other.SelectAll(true);
        other.WriteSubmissionFile();
    };
    m_prompter.answers << Prompter::IDYES;
    logic().SelectAll(true);
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QVERIFY(othersRan);

    const QString otherPath = QDir::toNativeSeparators(otherFolder + u"/"_s + other.FileName + u".CSV"_s);
    QCOMPARE(otherClerk.texts(), QStringList{QString::fromUtf16(KokuhoSeikyuDoneText) + otherPath});
    QCOMPARE(otherReports.shown, QStringList{form7});
    QVERIFY(QFile::exists(otherPath));

    QCOMPARE(m_prompter.texts().size(), 2);
    QVERIFY(m_prompter.texts().first().contains(u"このまま上書きを行いますか？"_s));
    QCOMPARE(m_prompter.texts().last(), QString::fromUtf16(KokuhoSeikyuDoneText) + QDir::toNativeSeparators(path));
    TCsvFile csv(*m_clock);
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetCellText(0, 0), u"1"_s);
    m_db->tr().rollbackQuietly();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU"_s), listed);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(DISTINCT RIYOUSYA_ID) FROM TEMP_KYUFU_SEIKYU"_s), listed);
}

// 請求計算 of 青木 and 井上; while the clerk reads its question, the other terminal deletes 青木 from
// the recipient list, or 青木's sheet of the month. No claim is stored for 青木, 井上's is, and
// the message names 青木 and why; the totals are 井上's alone.
void TestKyufuSeikyuDataLogic::goneAtTheCalculationQuestionIsNotStored_data()
{
    QTest::addColumn<QString>("change"); // "recipient" or "sheet"
    QTest::addColumn<QString>("note");
    QTest::newRow("recipient deleted") << u"recipient"_s << QString::fromUtf16(KyufuSeikyuDataText::RecipientGoneAtCalc);
    QTest::newRow("sheet deleted") << u"sheet"_s << QString::fromUtf16(KyufuSeikyuDataText::SheetGoneAtCalc);
}

void TestKyufuSeikyuDataLogic::goneAtTheCalculationQuestionIsNotStored()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server (MORVINT_TEST_SERVER unset)");
    QFETCH(QString, change);
    QFETCH(QString, note);
    const Month m = fixture(*m_db, 201504);
    TwoTerminals office(*m_db);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 2);
    logic().SelectAll(true);

    bool changed = false;
    m_prompter.whileAsked = [&](const QString &question) {
        if (changed || question != kAskCalc)
            return;
        TDM1 &other = office.second();
        if (change == u"recipient"_s) {
            QVERIFY(deleteFromRecipientList(other, m.a));
        } else {
            TQuery q(other.DB_MORVINT);
            q.SQL = QStringList{u"DELETE FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :R AND KYUFU_MONTH = 201504"_s};
            q.bind(u"R"_s, m.a).execSQL();
            other.IBTransaction1.commit();
        }
        changed = true;
    };
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QVERIFY(changed);

    m_db->tr().rollbackQuietly();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.a)), 0);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.b)), 1);
    QCOMPARE(m_prompter.texts(), QStringList({kAskCalc, note + u"\n\r・青木　一子"_s}));
    QCOMPARE(logic().Rows.size(), 1);
    QCOMPARE(logic().SeikyuTotals.HokenKensu, 1);
}

// A recipient deleted from the recipient list keeps the sheets, as its question says, and they
// are claimed no more: the list leaves them out, 請求計算 does not count them, and what the
// screen shows (cases, units, amounts) is what the file carries, also beside a claim stored for
// the recipient before the delete.
void TestKyufuSeikyuDataLogic::deletedRecipientsSheetIsNotClaimed()
{
    const Month m = fixture(*m_db, 201504);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 2);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 2);

    QVERIFY(deleteFromRecipientList(m_db->dm(), m.a));
    // the sheet is kept
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = "_s + QString::number(m.a)), 1);

    logic().LoadList();
    QCOMPARE(logic().Rows.size(), 1);
    QCOMPARE(logic().Rows[0].RiyousyaId, m.b);
    logic().SelectAll(true);
    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(logic().SeikyuTotals.HokenKensu, 1);
    logic().SelectAll(true);
    const KyufuSeikyuDataLogic::Totals shown = logic().SeikyuTotals;
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    const QString path = m_db->dir() + u"/SE2015041.CSV"_s;
    QVERIFY2(QFile::exists(path), qPrintable(m_prompter.texts().join(u'|')));
    const FileTotals file = fileTotals(path, *m_clock);
    QCOMPARE(file.kensu, shown.HokenKensu);
    QCOMPARE(file.tanisu, shown.HokenTaniSu);
    QCOMPARE(file.hiyou, shown.HokenHiyou);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.a)), 0);
}

// One of the ticked recipients was never calculated: データ作成 and the forms name it and write
// nothing, rather than leave it out of a file of the others.
void TestKyufuSeikyuDataLogic::dataCreateRefusesAnUncalculatedRecipient()
{
    fixture(*m_db, 201504);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().ToggleTick(0);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 1);
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    logic().PrintStatements();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList(3, kNotCalculated + u"\n\r・井上　二郎"_s));
    QVERIFY(QDir(m_db->dir()).entryList({u"*.CSV"_s}).isEmpty());
    QVERIFY(m_reports.shown.isEmpty());
    // unticked, the calculated one is filed
    logic().ToggleTick(1);
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY(QFile::exists(m_db->dir() + u"/SE2015041.CSV"_s));
}

// A 要介護2 recipient ticked on the care-benefit screen, and one whose claim was stored before the
// care level was asked: 請求計算 names them and stores no claim, and データ作成 and the forms do
// not file it. Calculating again cannot help such a recipient: they say to untick it.
void TestKyufuSeikyuDataLogic::feeLeavesOutOtherCareLevels()
{
    const Month m = fixture(*m_db, 201504);
    const int e = person(*m_db, u"大野"_s, u"五郎"_s, u"ｵｵﾉ"_s, 19301010, 1);
    sheet(*m_db, e, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000055555"_s},
                             {u"KAIGODO"_s, 22}, {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 1}});
    m_db->exec(u"INSERT INTO R_KYUFU_SEIKYU (SEIKYU_MONTH, RIYOUSYA_ID, SERVICE_CODE, TANISU, SEIKYU_GAKU)"
               " VALUES (201504, "_s + QString::number(e) + u", 462111, 430, 4661)"_s);
    m_db->tr().commit();
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 3);
    logic().ToggleTick(0);
    logic().ToggleTick(1);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    // the claim stored before is not filed as it is
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    const QString untick = u"介護予防支援費は要支援１・要支援２の利用者にだけ請求できます。\n\r"
                           "次の利用者は要介護度により請求計算の対象外のため、選択を外してください。\n\r"
                           "・大野　五郎（要介護２）"_s;
    QCOMPARE(m_prompter.texts(), QStringList{untick});
    QVERIFY(QDir(m_db->dir()).entryList({u"*.CSV"_s}).isEmpty());

    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList({kAskCalc, u"介護予防支援費は要支援１・要支援２の利用者にだけ請求できます。\n\r"
                                                        "次の利用者は計算しませんでした。\n\r・大野　五郎（要介護２）"_s}));
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(e)), 0);
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 2);
    QVERIFY(!logic().Rows[2].Calculated);

    // ticked again, it is named, by データ作成 and by the forms, which print nothing; beside one
    // that was never calculated, both are said
    m_prompter.log.clear();
    logic().SelectAll(true);
    logic().WriteSubmissionFile();
    logic().PrintStatements();
    logic().PrintClaimForm();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList(4, untick));
    QVERIFY(m_reports.shown.isEmpty());
    m_db->exec(u"DELETE FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList{untick + u"\n\r\n\r"_s + kNotCalculated + u"\n\r・井上　二郎"_s});
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    logic().SelectAll(true);
    logic().ToggleTick(2);
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    const QString path = m_db->dir() + u"/SE2015041.CSV"_s;
    QVERIFY(QFile::exists(path));
    TCsvFile csv(*m_clock);
    csv.LoadFromFile(path);
    QStringList insured;
    for (int row = 1; row < csv.GetRowCount(); ++row)
        if (csv.GetCellText(CsvColumn(SeikyuField::RecordKind), row) == u"8125"_s)
            insured << csv.GetCellText(CsvColumn(SeikyuField::HihokensyaNo), row);
    insured.removeDuplicates();
    QCOMPARE(insured.size(), 2);
    QVERIFY(!insured.contains(u"0000055555"_s));
}

// A recipient entered by the kana alone is named by the kana where 請求計算 and データ作成 name
// recipients, not as an empty name.
void TestKyufuSeikyuDataLogic::recipientKnownByTheKanaAlone()
{
    const Month m = fixture(*m_db, 201504);
    m_db->exec(u"UPDATE M_RIYOUSYA SET RIYOUSYA_NAME1 = NULL, RIYOUSYA_NAME2 = '', RIYOUSYA_KANA1 = 'ｲﾉｳｴ',"
               " RIYOUSYA_KANA2 = 'ｼﾞﾛｳ' WHERE RIYOUSYA_ID = "_s
               + QString::number(m.b));
    const int e = person(*m_db, QString(), QString(), u"ｵｵﾉ ｺﾞﾛｳ"_s, 19301010, 1);
    sheet(*m_db, e, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000055555"_s},
                             {u"KAIGODO"_s, 22}, {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 1}});
    m_db->tr().commit();
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 3);
    logic().ToggleTick(0);
    logic().ToggleTick(2);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList({kAskCalc, u"介護予防支援費は要支援１・要支援２の利用者にだけ請求できます。\n\r"
                                                        "次の利用者は計算しませんでした。\n\r・ｵｵﾉ ｺﾞﾛｳ（要介護２）"_s}));
    logic().ToggleTick(0);
    logic().ToggleTick(1);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), QStringList{kNotCalculated + u"\n\r・ｲﾉｳｴ　ｼﾞﾛｳ"_s});
}

// The program has no fee, limit or unit price after the April-2015 reform: for a service month
// from April 2018 on, 請求計算 and データ作成 of either claim ask first, No by default, and No
// stores and writes nothing.
void TestKyufuSeikyuDataLogic::monthsAfterTheLastReformAsk_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QString>("named"); // empty: no question
    QTest::newRow("March 2018, care benefit") << 201803 << 1 << u"711"_s << QString();
    QTest::newRow("April 2018, care benefit") << 201804 << 1 << u"711"_s << u"平成30年04月分"_s;
    QTest::newRow("March 2018, programme") << 201803 << 2 << u"71R"_s << QString();
    QTest::newRow("October 2026, programme") << 202610 << 2 << u"71R"_s << u"令和08年10月分"_s;
}

void TestKyufuSeikyuDataLogic::monthsAfterTheLastReformAsk()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(QString, fileType);
    QFETCH(QString, named);
    fixture(*m_db, month);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(month, mode, 1, 1);
    logic().Directory = m_db->dir();
    const QString path = m_db->dir() + u"/"_s + logic().FileName + u".CSV"_s;
    const QString question =
        named + u"は、平成27年4月より後の介護報酬改定を含まない額で計算・作成します。\n\r"
                "・単位数：平成27年4月の単位数（基本 430単位、加算 各300単位）\n\r"
                "・支給限度額：平成26年4月の額（要支援１ 5,003単位、要支援２ 10,473単位）\n\r"
                "・単位数単価：平成27年4月の地域区分の単価\n\r"
                "このまま続けますか？"_s;
    const QStringList asked = named.isEmpty() ? QStringList() : QStringList{question};

    if (!named.isEmpty()) {
        logic().SelectAll(true);
        m_prompter.answers << Prompter::IDNO;
        logic().Calculate();
        QCOMPARE(m_prompter.texts(), asked);
        QCOMPARE(m_prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
        QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
        m_prompter.log.clear();
        m_prompter.answers << Prompter::IDYES;
    }
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), asked + QStringList{kAskCalc});
    QVERIFY(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s) > 0);

    logic().SelectAll(true);
    if (!named.isEmpty()) {
        m_prompter.log.clear();
        m_prompter.answers << Prompter::IDNO;
        logic().WriteSubmissionFile();
        QCOMPARE(m_prompter.texts(), asked);
        QCOMPARE(m_prompter.log[0].flags, int(Prompter::MB_DEFBUTTON2));
        QVERIFY(!QFile::exists(path));
        m_prompter.answers << Prompter::IDYES;
    }
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.texts(), asked + QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s
                                                     + QDir::toNativeSeparators(path)});
    TCsvFile csv(*m_clock);
    csv.LoadFromFile(path);
    QCOMPARE(csv.GetCellText(4, 0), fileType);
}

namespace {
// The refusal of the recipients without care insurance whose sheet names no payer of law 12 or 25.
QString withoutPayer(const QStringList &names)
{
    return u"被保険者番号が H で始まる利用者（介護保険の被保険者でない方）は、生活保護法（12）または中国残留邦人等支援給付（25）"
           u"の公費だけに請求します。\n\r次の利用者は給付管理票にその公費負担者番号がないため、請求できません。\n\r・"_s
           + names.join(u"\n\r・"_s) + u"\n\r利用者の公費情報を登録し、給付管理票を開いて登録しなおしてください。"_s;
}
} // namespace

// Recipients without care insurance (H) whose sheet names no payer of law 12 or 25: 請求計算
// names every one with what its sheet holds, asks nothing and stores nothing, also for the others
// ticked. With payers of law 25 and 12 they are calculated, both claimed from the public expense.
void TestKyufuSeikyuDataLogic::recipientWithoutAPayerIsNotCalculated()
{
    const Month m = fixture(*m_db, 201504);
    const int e = person(*m_db, u"大野"_s, u"五郎"_s, u"ｵｵﾉ"_s, 19301010, 1);
    sheet(*m_db, e, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000055555"_s},
                             {u"KOUHI_FUTAN_NO"_s, u"15131011"_s}, {u"KAIGODO"_s, 12}, {u"SAKUSEI"_s, 1},
                             {u"NON_SERVICE_NO"_s, 1}});
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = NULL WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_db->tr().commit();
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    QCOMPARE(logic().Rows.size(), 3);
    logic().SelectAll(true);
    logic().Calculate();
    QCOMPARE(m_prompter.texts(),
             QStringList{withoutPayer({u"井上　二郎（公費負担者番号なし）"_s, u"大野　五郎（公費負担者番号「15131011」）"_s})});
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
    QVERIFY(m_wait.events.isEmpty());

    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '25131015' WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '12131015' WHERE RIYOUSYA_ID = "_s + QString::number(e));
    m_db->tr().commit();
    logic().LoadList();
    logic().SelectAll(true);
    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{kAskCalc});
    for (int id : {m.b, e})
        QCOMPARE(scalar(*m_db, u"SELECT KOUHI_SEIKYU_GAKU FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(id)),
                 4661);
    QCOMPARE(logic().SeikyuTotals.KouhiKensu, 2);
    QCOMPARE(logic().SeikyuTotals.KouhiHiyou, 2 * 4661);
}

// A claim stored while the sheet named a payer, whose sheet names none now (or one calculated
// before such a recipient was refused): データ作成, the forms and the claim list name it and
// write nothing, rather than file it with the insurer.
void TestKyufuSeikyuDataLogic::claimWithoutAPayerIsNeitherFiledNorPrinted()
{
    const Month m = fixture(*m_db, 201504);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '' WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_db->tr().commit();
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    logic().PrintStatements();
    logic().PrintClaimForm();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList(4, withoutPayer({u"井上　二郎（公費負担者番号なし）"_s})));
    QVERIFY(QDir(m_db->dir()).entryList({u"*.CSV"_s}).isEmpty());
    QVERIFY(QDir(WorkDataFolder).entryList(QDir::Files).isEmpty());
    QVERIFY(m_reports.shown.isEmpty());
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU"_s), 0);
}

// 中国残留邦人等支援給付 (law 25) began on 1 April 2008: a sheet of an earlier month that names its
// payer has no one to be claimed from. 請求計算 names the recipient, the month and what to do and
// stores nothing; a claim stored before (as law 12's) is neither filed nor printed once the sheet
// names law 25.
void TestKyufuSeikyuDataLogic::law25BeforeItBeganIsNeitherCalculatedNorFiled()
{
    const Month m = fixture(*m_db, 200803);
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '25136017' WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_db->tr().commit();
    const QString refusal =
        u"中国残留邦人等支援給付（25）は平成20年04月に始まったため、平成20年03月分には請求できません。\n\r"
        u"次の利用者は給付管理票の公費負担者番号がこの給付のものです。\n\r・井上　二郎（公費負担者番号「25136017」）\n\r"
        u"利用者の公費情報で中国残留邦人等支援給付の有効期間を平成20年04月以降とし、それより前の月に受けていた公費"
        u"（生活保護法（12）など）を登録してから、給付管理票を開いて登録しなおしてください。"_s;
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(200803, 1, 1, 0);
    logic().SelectAll(true);
    logic().Calculate();
    QCOMPARE(m_prompter.texts(), QStringList{refusal});
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM R_KYUFU_SEIKYU"_s), 0);
    QVERIFY(m_wait.events.isEmpty());

    // calculated while the sheet named law 12, then the sheet took law 25
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '12131015' WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_db->tr().commit();
    logic().LoadList();
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(scalar(*m_db, u"SELECT KOUHI_TANISU FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.b)),
             400);
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '25136017' WHERE RIYOUSYA_ID = "_s + QString::number(m.b));
    m_db->tr().commit();
    logic().LoadList();
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    logic().PrintStatements();
    logic().PrintClaimForm();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList(4, refusal));
    QVERIFY(QDir(m_db->dir()).entryList({u"*.CSV"_s}).isEmpty());
    QVERIFY(QDir(WorkDataFolder).entryList(QDir::Files).isEmpty());
    QVERIFY(m_reports.shown.isEmpty());
    QCOMPARE(scalar(*m_db, u"SELECT COUNT(*) FROM TEMP_KYUFU_SEIKYU"_s), 0);
}

// An insured recipient who also has a livelihood-protection payer number is claimed from the
// insurer: the list shows its claim, and the totals count it as insurance, not as public expense.
void TestKyufuSeikyuDataLogic::insuredWithAPayerIsListedAsInsurance()
{
    const Month m = fixture(*m_db, 201504);
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '12131015' WHERE RIYOUSYA_ID = "_s + QString::number(m.a));
    m_db->tr().commit();
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(scalar(*m_db, u"SELECT KOUHI_TANISU FROM R_KYUFU_SEIKYU WHERE RIYOUSYA_ID = "_s + QString::number(m.a)), 0);
    QCOMPARE(logic().Rows[0].RiyousyaId, m.a);
    QCOMPARE(logic().Rows[0].Tanisu, 430);
    QCOMPARE(logic().Rows[0].SeikyuGaku, 4661);
    logic().SelectAll(true);
    const auto &t = logic().SeikyuTotals;
    QCOMPARE(t.HokenKensu, 2);
    QCOMPARE(t.HokenHiyou, 2 * 4661);
    QCOMPARE(t.KouhiKensu, 1); // b alone
    QCOMPARE(t.KouhiTaniSu, 430);
    QCOMPARE(t.KouhiHiyou, 4661);
}

// A livelihood-protection recipient (要支援2) whose sheet was switched from 七の三 to 七の二 and
// saved without service lines (作成区分 none) is listed on the care-benefit screen, claimed and
// filed there; the programme's screen no longer lists it.
void TestKyufuSeikyuDataLogic::sheetSwitchedToTheCareBenefitForm()
{
    fixture(*m_db, 201504);
    const int f = person(*m_db, u"加藤"_s, u"六子"_s, u"ｶﾄｳ"_s, 19380808, 2);
    sheet(*m_db, f, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000066666"_s},
                             {u"KAIGODO"_s, 13}, {u"KOUHI_FUTAN_NO"_s, u"12131015"_s},
                             {u"KOUHI_JYUKYU_NO"_s, u"7654321"_s}, {u"SAKUSEI"_s, 0},
                             {u"NON_SERVICE_NO"_s, 2}, {u"NINTEI_START_DATE"_s, 20150401},
                             {u"NINTEI_END_DATE"_s, 20160331}});
    m_db->tr().commit();
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(201504, 2, 1, 1);
    QVERIFY(std::any_of(logic().Rows.cbegin(), logic().Rows.cend(),
                        [](const auto &r) { return r.Name == u"加藤　六子"_s; }));
    // the sheet screen's switch
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET NON_SERVICE_NO = 1 WHERE RIYOUSYA_ID = "_s + QString::number(f));
    m_db->tr().commit();
    logic().LoadList();
    QVERIFY(std::none_of(logic().Rows.cbegin(), logic().Rows.cend(),
                         [](const auto &r) { return r.Name == u"加藤　六子"_s; }));
    logic().LoadSeikyuData(201504, 1, 1, 1);
    QStringList names;
    for (const auto &r : logic().Rows)
        names << r.Name;
    QCOMPARE(names, QStringList({u"青木　一子"_s, u"井上　二郎"_s, u"加藤　六子"_s}));
    // claimed and filed like the others
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    QCOMPARE(logic().Rows[2].SeikyuGaku, 4661);
    logic().SelectAll(true);
    logic().Directory = m_db->dir();
    m_prompter.log.clear();
    logic().WriteSubmissionFile();
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY2(m_prompter.log[0].text.startsWith(u"国保請求データの作成が終了しました。"_s), qPrintable(m_prompter.log[0].text));
    QFile file(m_db->dir() + u"/SE2015041.CSV"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("H000066666"));
}

void TestKyufuSeikyuDataLogic::printsRouteByMonthAndMode_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("workFile");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QString>("form7");
    QTest::addColumn<QString>("form1");
    QTest::newRow("200903") << 200903 << 1 << u"tmpKyufuSeikyu.csv"_s << u"711"_s << u"8122_8123"_s << u"7111"_s;
    QTest::newRow("201103") << 201103 << 1 << u"tmpKyufuSeikyu.csv"_s << u"711"_s << u"8124_8125"_s << u"7111"_s;
    QTest::newRow("201503 mode 2") << 201503 << 2 << u"tmpKyufuSeikyu.csv"_s << u"711"_s << u"8124_8125"_s
                                   << u"7111"_s;
    QTest::newRow("201504 mode 1") << 201504 << 1 << u"tmpKyufuSeikyu.csv"_s << u"711"_s << u"8124_8125"_s
                                   << u"7111_201504"_s;
    QTest::newRow("201504 mode 2") << 201504 << 2 << u"tmpYobocareSeikyu.csv"_s << u"71R"_s << u"8171_201504"_s
                                   << u"7113_201504"_s;
}

void TestKyufuSeikyuDataLogic::printsRouteByMonthAndMode()
{
    QFETCH(int, month);
    QFETCH(int, mode);
    QFETCH(QString, workFile);
    QFETCH(QString, fileType);
    QFETCH(QString, form7);
    QFETCH(QString, form1);
    const Month m = fixture(*m_db, month);
    logic().FillJigyousyoCombo();
    logic().LoadSeikyuData(month, mode, 1, 1);
    logic().SelectAll(true);
    m_prompter.answers << Prompter::IDYES;
    logic().Calculate();
    m_prompter.log.clear();
    m_wait.events.clear();
    const QString work = WorkDataFolder + workFile;

    logic().SelectAll(true);
    logic().PrintStatements();
    QVERIFY(m_prompter.log.isEmpty());
    QCOMPARE(m_wait.events, QStringList({u"show:給付管理データを作成しています．．．"_s, u"close"_s}));
    TCsvFile csv(*m_clock);
    csv.LoadFromFile(work);
    QCOMPARE(csv.GetCellText(4, 0), fileType);
    QCOMPARE(csv.GetCellText(9, 0), u"0"_s);
    QFile::remove(work);

    logic().PrintClaimForm();
    QVERIFY(QFile::exists(work));
    logic().PrintClaimList();
    QCOMPARE(m_reports.shown, QStringList({form7 + u' ' + QString::number(month), form1 + u' ' + QString::number(month),
                                           u"list %1 %2 %3"_s.arg(m.office).arg(month).arg(logic().SeikyuMonth)}));
    QVERIFY(m_prompter.log.isEmpty());
    QCOMPARE(m_wait.events.size(), 2); // only 様式７ shows the working window

    // a work copy that cannot be written is said, and nothing prints
    QFile blocker(m_db->dir() + u"/blocker"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WorkDataFolder = blocker.fileName() + u"/"_s;
    m_reports.shown.clear();
    logic().PrintClaimForm();
    QCOMPARE(m_prompter.log.size(), 1);
    QVERIFY2(m_prompter.log[0].text.startsWith(u"国保請求データの作成に失敗しました。"_s), qPrintable(m_prompter.log[0].text));
    QVERIFY(m_reports.shown.isEmpty());
}

void TestKyufuSeikyuDataLogic::printsWithNothingTicked()
{
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().PrintStatements();
    logic().PrintClaimForm();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList(3, u"平成27年04"_s + kNoDataCreate));

    m_prompter.log.clear();
    fixture(*m_db, 201504);
    logic().LoadList();
    logic().PrintStatements();
    QCOMPARE(m_prompter.texts(), QStringList{u"支援事業所番号を選択してください。"_s});
    m_prompter.log.clear();
    logic().FillJigyousyoCombo();
    logic().PrintStatements();
    logic().PrintClaimForm();
    logic().PrintClaimList();
    QCOMPARE(m_prompter.texts(), QStringList({u"給付費明細票を印刷する利用者を選択してください。"_s,
                                              u"請求情報を印刷する利用者を選択してください。"_s,
                                              u"給付費明細票を印刷する利用者を選択してください。"_s}));
    // ticked but never calculated: they are named and no form opens
    m_prompter.log.clear();
    logic().SelectAll(true);
    logic().PrintClaimForm();
    QCOMPARE(m_prompter.texts(), QStringList{kNotCalculated + u"\n\r・青木　一子\n\r・井上　二郎"_s});
    QVERIFY(m_reports.shown.isEmpty());
}

void TestKyufuSeikyuDataLogic::folderPicker()
{
    logic().LoadSeikyuData(201504, 1, 1, 0);
    logic().Directory = u"/srv/start"_s;
    logic().ChooseFolder();
    QCOMPARE(logic().Directory, u"/srv/start"_s);
    m_folders.answer = u"/srv/chosen"_s;
    logic().ChooseFolder();
    QCOMPARE(logic().Directory, u"/srv/chosen"_s);
    QCOMPARE(m_folders.asked, QStringList({u"データの保存先選択|/srv/start"_s, u"データの保存先選択|/srv/start"_s}));
}

void TestKyufuSeikyuDataLogic::modeSwitch()
{
    fixture(*m_db, 201504);
    logic().LoadSeikyuData(201504, 1, 1, 1);
    m_prompter.answers << Prompter::IDNO << Prompter::IDYES << Prompter::IDYES;
    logic().SwitchSeikyuMode();
    QCOMPARE(logic().SeikyuMode, 1);
    logic().SwitchSeikyuMode();
    QCOMPARE(logic().SeikyuMode, 2);
    QCOMPARE(logic().Rows.size(), 1);
    QCOMPARE(logic().FileName, u"CM2015041"_s);
    logic().SwitchSeikyuMode();
    QCOMPARE(logic().SeikyuMode, 1);
    QCOMPARE(m_prompter.texts(), QStringList({u"総合事業費に切り替えます。よろしいですか？"_s,
                                              u"総合事業費に切り替えます。よろしいですか？"_s,
                                              u"介護給付費に切り替えます。よろしいですか？"_s}));
    QCOMPARE(m_prompter.log[0].flags, 0);
}

QTEST_GUILESS_MAIN(TestKyufuSeikyuDataLogic)
#include "tst_formkyufuseikyudatalogic.moc"
