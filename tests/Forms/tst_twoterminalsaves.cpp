// Two terminals on one server save the same record: the sheet, the recipient, the establishment
// and the insurer screens, each driven through its real logic on a connection of its own. A save
// of a record that the other terminal saved after this screen read it is refused in words that
// say so, the other's change stays in the database and the clerk's typing stays on the screen;
// reopened, the record saves. A clerk's own second save is never refused, and a save that meets
// the other's save not yet committed waits for it.

#include "Clock.h"
#include "DataModule2.h"
#include "FbDatabase.h"
#include "FormHokensyaLogic.h"
#include "FormJigyousyoLogic.h"
#include "FormKyufuKanriListLogic.h"
#include "FormKyufuKanriLogic.h"
#include "FormRiyousya.h"
#include "FormRiyousyaLogic.h"
#include "MorvintApplication.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "TwoTerminals.h"
#include "TypeText.h"
#include "plButton.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const int Month = 201506;

enum class Kind { Sheet, Recipient, Establishment, Insurer };

void exec(TDM1 &dm, const QString &sql)
{
    TQuery q(&dm.DB_MORVINT, &dm.IBTransaction1);
    q.SQL = QStringList{sql};
    q.execSQL();
}

qint64 scalar(TDM1 &dm, const QString &sql)
{
    // In a transaction of its own: what is committed now, whatever the shared one has seen.
    TTransaction own(&dm.DB_MORVINT);
    own.startTransaction();
    TQuery q(&dm.DB_MORVINT, &own);
    q.SQL = QStringList{sql};
    q.open();
    const qint64 value = q.eof() ? 0 : q.field(0).asInt64();
    q.close();
    own.rollbackQuietly();
    return value;
}

// Recipient 1 with a certification period and a sheet of one line in June 2015; an outside
// establishment 7 and insurer 1.
void seed(TDM1 &dm)
{
    for (const QString &sql : {
             u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_KUBUN, TAJIGYOUSYO,"
             " TIIKI_KUBUN) VALUES (1, '1370000001', '自事業所', 0, 0, 1)"_s,
             u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (1, 46)"_s,
             u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_KUBUN, TAJIGYOUSYO,"
             " TIIKI_KUBUN) VALUES (3, '1370000003', '訪問すずらん', 0, 1, 1)"_s,
             u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (3, 63)"_s,
             u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_KUBUN, TAJIGYOUSYO)"
             " VALUES (7, '1370000007', 'みどり訪問', 0, 1)"_s,
             u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (7, 11)"_s,
             u"INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (1, '131001', '千代田区')"_s,
             u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, LIST_UP,"
             " RIYOUSYA_BIRTHDAY, RIYOUSYA_SEX) VALUES (1, '青木', '一郎', 'ｱｵｷ', 1, 19300101, 1)"_s,
             u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI,"
             " KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KEIKAKU_DATE, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE,"
             " SINSEI_KUBUN, SINSEI_DATE, NINTEI_DATE, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO,"
             " GENDOGAKU_START_DATE, GENDOGAKU_END_DATE) VALUES (1, '131001', '0000000001', 90, 3, 1, 0, 20150401,"
             " 13, 20150401, 99999999, 2, 20150301, 20150325, 0, -1, -1, 20150401, 20160331)"_s,
             u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU,"
             " KEIKAKU_SAKUSEI, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KAIGODO, NINTEI_START_DATE,"
             " NINTEI_END_DATE, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, GENDOGAKU, GENDOGAKU_START_DATE,"
             " GENDOGAKU_END_DATE, SAKUSEI, NON_SERVICE_NO) VALUES (201506, 1, '131001', '0000000001', 90, 3, 1, 0,"
             " 13, 20150401, 99999999, 0, -1, -1, 10473, 20150401, 20160331, 1, 0)"_s,
             u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI)"
             " VALUES (201506, 1, 3, 63, 1010)"_s,
         })
        exec(dm, sql);
    dm.IBTransaction1.commit();
}

// One terminal's screen of one record, through its logic: it reads the record, takes one of two
// changes (the first terminal's, or the second's of something else), saves, and says what it
// shows.
class RecordScreen
{
public:
    virtual ~RecordScreen() = default;
    virtual void load() = 0;
    virtual void changeFirst() = 0;
    virtual void changeSecond() = 0;
    virtual bool save() = 0;
    virtual bool showsFirst() const = 0;
    virtual bool showsSecond() const = 0;
};

class SheetScreen : public RecordScreen
{
public:
    SheetScreen(TDM1 &dm, Prompter &p) : m_dm(dm), m_p(p), m_l(dm, p) { m_l.FormCreate(); }
    void load() override
    {
        KyufuKanriListLogic list(m_dm, m_p);
        list.KyufuMonth = Month;
        TKyufuKanriRecord r;
        list.buildKyufuKanri(1, false, r);
        m_l.LoadKyufuKanri(r, Month);
    }
    void changeFirst() override { m_l.Rb72 = true; } // 七の二
    void changeSecond() override
    {
        m_l.Lines.at(0).Tani = u"2000"_s;
        m_l.Modified = true;
    }
    bool save() override { return m_l.SaveKyufuKanri(false); }
    bool showsFirst() const override { return m_l.Rb72; }
    bool showsSecond() const override { return m_l.Lines.size() == 1 && m_l.Lines[0].Tani == u"2000"_s; }

private:
    TDM1 &m_dm;
    Prompter &m_p;
    KyufuKanriLogic m_l;
};

class RecipientScreen : public RecordScreen
{
public:
    RecipientScreen(TDM1 &dm, TDM2 &postal, Prompter &p, const Clock &clock)
        : m_l(dm, postal, p, clock, m_warning)
    {
        m_l.FormCreate();
    }
    void load() override { m_l.LoadRiyousya(1); }
    void changeFirst() override
    {
        // A reduction, a row of the recipient's own besides M_RIYOUSYA.
        m_l.Keigen.KyufuRitu = u"10"_s;
        QVERIFY(m_l.keigenAdd());
    }
    void changeSecond() override
    {
        m_l.Address1 = u"東京都千代田区千代田"_s;
        m_l.BasicModified = true;
    }
    bool save() override { return m_l.save() == RiyousyaLogic::SaveResult::Saved; }
    bool showsFirst() const override { return m_l.Keigen.Grid.count() == 1; }
    bool showsSecond() const override { return m_l.Address1 == u"東京都千代田区千代田"_s; }

private:
    class NoWarning : public PendingSectionsWarning
    {
    public:
        bool confirmDiscard(const QString &) override { return false; }
    };
    NoWarning m_warning;
    RiyousyaLogic m_l;
};

class EstablishmentScreen : public RecordScreen
{
public:
    EstablishmentScreen(TDM1 &dm, TDM2 &postal, Prompter &p, const Clock &clock)
        : m_l(JigyousyoLogic::Layout::From201504, dm, postal, p, clock)
    {
    }
    void load() override { m_l.LoadJigyousyo(7); }
    void changeFirst() override
    {
        // A care manager, a row of the establishment's own besides M_JIGYOUSYO.
        m_l.TantousyaCode = u"01234567"_s;
        m_l.TantousyaName = u"佐藤一郎"_s;
        QVERIFY(m_l.AddTantou());
    }
    void changeSecond() override { m_l.TelNo = u"03-1234-5678"_s; }
    bool save() override { return m_l.Save(); }
    bool showsFirst() const override { return m_l.Tantou.size() == 1; }
    bool showsSecond() const override { return m_l.TelNo == u"03-1234-5678"_s; }

private:
    JigyousyoLogic m_l;
};

class InsurerScreen : public RecordScreen
{
public:
    InsurerScreen(TDM1 &dm, TDM2 &postal, Prompter &p) : m_l(dm, postal, p) {}
    void load() override { m_l.LoadHokensya(1); }
    void changeFirst() override { m_l.TelNo = u"03-3264-2111"_s; }
    void changeSecond() override { m_l.HokensyaName = u"千代田区役所"_s; }
    bool save() override { return m_l.Save(); }
    bool showsFirst() const override { return m_l.TelNo == u"03-3264-2111"_s; }
    bool showsSecond() const override { return m_l.HokensyaName == u"千代田区役所"_s; }

private:
    HokensyaLogic m_l;
};

// Per record: the count that is 1 once the first change is stored, the same for the second, what
// a save that another terminal has not yet committed holds, and how the refusal reads.
struct RecordCase
{
    QString firstStored;
    QString secondStored;
    QString heldWrite;
    QString refusal;
};

QString changedWords(const QString &what)
{
    return u"ほかの端末でこの"_s + what
           + u"が変更されています。\n\rこの画面の内容は登録していません。画面を閉じて開き直し、"
             "ほかの端末で変更された内容を確かめてから、もう一度入力してください。"_s;
}

RecordCase recordCase(Kind kind)
{
    switch (kind) {
    case Kind::Sheet:
        return {u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = 201506"
                " AND NON_SERVICE_NO = 1"_s,
                u"SELECT COUNT(*) FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = 201506"
                " AND KYUFU_TANI = 2000"_s,
                u"UPDATE R_KYUFU_MONTH SET NON_SERVICE_NO = 1 WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = 201506"_s,
                // The sheet says a failed save in the error's own words.
                changedWords(u"給付管理票"_s)};
    case Kind::Recipient:
        return {u"SELECT COUNT(*) FROM M_RIYOUSYA_KEIGEN WHERE RIYOUSYA_ID = 1 AND KEIGENRITU = 10"_s,
                u"SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_ID = 1 AND RIYOUSTA_ADDR1 = '東京都千代田区千代田'"_s,
                u"UPDATE M_RIYOUSYA SET RIYOUSYA_TELNO = '03-0000-0000' WHERE RIYOUSYA_ID = 1"_s,
                u"登録に失敗しました。\n\r"_s + changedWords(u"利用者の情報"_s)};
    case Kind::Establishment:
        return {u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO WHERE JIGYOUSYO_ID = 7 AND SIEN_TANTOU_NO = '01234567'"_s,
                u"SELECT COUNT(*) FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = 7 AND TEL_NO = '03-1234-5678'"_s,
                u"UPDATE M_JIGYOUSYO SET FAX_NO = '03-0000-0000' WHERE JIGYOUSYO_ID = 7"_s,
                u"登録に失敗しました。\n\r"_s + changedWords(u"事業所の情報"_s)};
    case Kind::Insurer:
        return {u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_ID = 1 AND HOKENSYA_TELNO = '03-3264-2111'"_s,
                u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_ID = 1 AND HOKENSYA_NAME = '千代田区役所'"_s,
                u"UPDATE M_HOKENSYA SET HOKENSYA_TELNO = '03-0000-0000' WHERE HOKENSYA_ID = 1"_s,
                u"登録に失敗しました。\n\r"_s + changedWords(u"保険者の情報"_s)};
    }
    return {};
}

// A terminal: its own connection, prompter and screen.
struct Terminal
{
    Terminal(TDM1 &connection, Kind kind, const Clock &clock) : dm(connection), postal(connection)
    {
        switch (kind) {
        case Kind::Sheet:
            screen = std::make_unique<SheetScreen>(dm, prompter);
            break;
        case Kind::Recipient:
            screen = std::make_unique<RecipientScreen>(dm, postal, prompter, clock);
            break;
        case Kind::Establishment:
            screen = std::make_unique<EstablishmentScreen>(dm, postal, prompter, clock);
            break;
        case Kind::Insurer:
            screen = std::make_unique<InsurerScreen>(dm, postal, prompter);
            break;
        }
    }
    // What the last save said, forgotten once read.
    QString said()
    {
        const QString text = prompter.texts().join(u" | "_s);
        prompter.log.clear();
        return text;
    }

    TDM1 &dm;
    TDM2 postal;
    ScriptedPrompter prompter;
    std::unique_ptr<RecordScreen> screen;
};

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestTwoTerminalSaves : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveOverAnotherTerminalsSaveIsRefused_data();
    void saveOverAnotherTerminalsSaveIsRefused();
    void saveWaitsForAnotherTerminalsSave_data();
    void saveWaitsForAnotherTerminalsSave();
    void sheetRemovedOrFirstStoredElsewhere();
    void refusedScreenKeepsWhatWasTyped();

private:
    void records();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TwoTerminals> m_terminals;
    FixedClock m_clock{QDateTime(QDate(2015, 6, 10), QTime(10, 0))};
};

void TestTwoTerminalSaves::init()
{
    if (TwoTerminals::server().isEmpty())
        QSKIP("no Firebird server to reach (MORVINT_TEST_SERVER unset)");
    m_db = std::make_unique<TestDatabase>();
    m_terminals = std::make_unique<TwoTerminals>(*m_db);
    seed(m_db->dm());
}

void TestTwoTerminalSaves::cleanup()
{
    m_terminals.reset();
    m_db.reset();
}

void TestTwoTerminalSaves::records()
{
    QTest::addColumn<Kind>("kind");
    QTest::newRow("sheet") << Kind::Sheet;
    QTest::newRow("recipient") << Kind::Recipient;
    QTest::newRow("establishment") << Kind::Establishment;
    QTest::newRow("insurer") << Kind::Insurer;
}

void TestTwoTerminalSaves::saveOverAnotherTerminalsSaveIsRefused_data()
{
    records();
}

void TestTwoTerminalSaves::saveOverAnotherTerminalsSaveIsRefused()
{
    QFETCH(Kind, kind);
    const RecordCase c = recordCase(kind);
    Terminal t1(m_db->dm(), kind, m_clock);
    Terminal t2(m_terminals->second(), kind, m_clock);
    t1.screen->load();
    t2.screen->load();

    t1.screen->changeFirst();
    QVERIFY(t1.screen->save());
    QCOMPARE(t1.said(), u"登録しました。"_s);
    // The clerk's own second save compares with what the first one stored.
    QVERIFY(t1.screen->save());
    QCOMPARE(t1.said(), u"登録しました。"_s);
    QCOMPARE(scalar(t1.dm, c.firstStored), 1);

    // The other terminal read the record before that save: its save would put back what it read.
    t2.screen->changeSecond();
    QVERIFY(!t2.screen->save());
    QCOMPARE(t2.said(), c.refusal);
    QCOMPARE(scalar(t1.dm, c.firstStored), 1);
    QCOMPARE(scalar(t1.dm, c.secondStored), 0);
    QVERIFY(!t2.dm.IBTransaction1.inTransaction());
    // What the clerk typed is still there to be typed again.
    QVERIFY(t2.screen->showsSecond());
    QVERIFY(!t2.screen->showsFirst());
    // Refused again as long as the screen is not reopened.
    QVERIFY(!t2.screen->save());
    QCOMPARE(t2.said(), c.refusal);

    // Reopened, the screen shows the first terminal's change and saves beside it.
    t2.screen->load();
    QVERIFY(t2.screen->showsFirst());
    t2.screen->changeSecond();
    QVERIFY(t2.screen->save());
    QCOMPARE(t2.said(), u"登録しました。"_s);
    QCOMPARE(scalar(t1.dm, c.firstStored), 1);
    QCOMPARE(scalar(t1.dm, c.secondStored), 1);
}

void TestTwoTerminalSaves::saveWaitsForAnotherTerminalsSave_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("commits");
    const QList<std::pair<const char *, Kind>> kinds{{"sheet", Kind::Sheet},
                                                     {"recipient", Kind::Recipient},
                                                     {"establishment", Kind::Establishment},
                                                     {"insurer", Kind::Insurer}};
    for (const auto &[name, kind] : kinds) {
        QTest::addRow("%s, committed", name) << kind << true;
        QTest::addRow("%s, rolled back", name) << kind << false;
    }
}

// The first terminal's save has written and not yet committed when the second one saves: the
// second waits for it, and is refused when it commits, or saves when it is undone.
void TestTwoTerminalSaves::saveWaitsForAnotherTerminalsSave()
{
    QFETCH(Kind, kind);
    QFETCH(bool, commits);
    const RecordCase c = recordCase(kind);
    Terminal t2(m_terminals->second(), kind, m_clock);
    t2.screen->load();
    t2.screen->changeSecond();

    TDM1 &t1 = m_db->dm();
    exec(t1, c.heldWrite); // not committed
    // The second terminal's save stands at the first one's row (its check's read of the row, which
    // cannot end while the first holds it) until the first commits or undoes its save.
    bool saved = true;
    const bool seen = m_terminals->whileWaiting(
        t2.dm, u"SELECT"_s, [&] { saved = t2.screen->save(); },
        [&] {
            if (commits)
                t1.IBTransaction1.commit();
            else
                t1.IBTransaction1.rollback();
        });
    QVERIFY(seen);

    if (commits) {
        QVERIFY(!saved);
        QCOMPARE(t2.said(), c.refusal);
        QVERIFY(t2.screen->showsSecond());
        QCOMPARE(scalar(t1, c.secondStored), 0);
    } else {
        QVERIFY(saved);
        QCOMPARE(t2.said(), u"登録しました。"_s);
        QCOMPARE(scalar(t1, c.secondStored), 1);
    }
}

// The sheet is the one record another terminal can remove (the sheet list's 削除) or store first
// (a month's sheet of the same recipient): both are said as such.
void TestTwoTerminalSaves::sheetRemovedOrFirstStoredElsewhere()
{
    Terminal t1(m_db->dm(), Kind::Sheet, m_clock);
    Terminal t2(m_terminals->second(), Kind::Sheet, m_clock);
    t1.screen->load();
    t2.screen->load();

    KyufuKanriListLogic list(t1.dm, t1.prompter);
    list.KyufuMonth = Month;
    QVERIFY(list.loadList());
    t1.prompter.answers = {Prompter::IDYES};
    int row = -1;
    for (int i = 0; i < int(list.Rows.size()); ++i)
        if (list.Rows[size_t(i)].RiyousyaId == 1)
            row = i;
    QVERIFY(row >= 0);
    QVERIFY(list.deleteSheet(row));
    t1.said();

    t2.screen->changeSecond();
    QVERIFY(!t2.screen->save());
    QCOMPARE(t2.said(), u"ほかの端末でこの給付管理票が削除されています。\n\rこの画面の内容は登録していません。"
                        "画面を閉じて一覧を確かめてから、もう一度入力してください。"_s);
    QCOMPARE(scalar(t1.dm, u"SELECT COUNT(*) FROM R_KYUFU_MONTH"_s), 0);
    QCOMPARE(scalar(t1.dm, u"SELECT COUNT(*) FROM R_KYUFU_MEISAI"_s), 0);
    QVERIFY(t2.screen->showsSecond());

    // Both reopen the month, which has no sheet now; the first terminal stores one.
    t1.screen->load();
    t2.screen->load();
    t1.screen->changeFirst();
    QVERIFY(t1.screen->save());
    QCOMPARE(t1.said(), u"登録しました。"_s);
    t2.screen->changeFirst();
    QVERIFY(!t2.screen->save());
    QCOMPARE(t2.said(), u"ほかの端末でこの給付管理票が登録されています。\n\rこの画面の内容は登録していません。"
                        "画面を閉じて開き直し、ほかの端末で登録された内容を確かめてから、もう一度入力してください。"_s);
}

// Through the recipient screen itself, which shows its fields again after every save: a refused
// save leaves the typed address in its edit, not the stored one.
void TestTwoTerminalSaves::refusedScreenKeepsWhatWasTyped()
{
    TDM2 postal(m_terminals->second());
    ScriptedPrompter prompter;
    ScriptedFolderChooser folders;
    RecordingHost host;
    ScreenContext context{m_terminals->second(), postal, prompter, m_clock, folders, host};
    QPointer<TfrmRiyousya> screen = new TfrmRiyousya(context);
    screen->LoadRiyousya(1);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));

    Terminal t1(m_db->dm(), Kind::Recipient, m_clock);
    t1.screen->load();
    t1.screen->changeFirst();
    QVERIFY(t1.screen->save());

    screen->EditAddress_1->setFocus();
    TypeText(screen->EditAddress_1, u"東京都千代田区千代田"_s);
    QTest::mouseClick(screen->btnSave, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(prompter.texts(), QStringList{recordCase(Kind::Recipient).refusal});
    QCOMPARE(screen->EditAddress_1->text(), u"東京都千代田区千代田"_s);
    QCOMPARE(scalar(m_terminals->second(), recordCase(Kind::Recipient).secondStored), 0);
    delete screen.data();
}

int main(int argc, char *argv[])
{
    MorvintApplication app(argc, argv);
    TestTwoTerminalSaves test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_twoterminalsaves.moc"
