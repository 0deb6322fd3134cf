/*
 * Tests the dialog's logic without widgets. JigyousyoSelectLogic reads sheets and lines through
 * the test database, builds the planning-office combo items and the establishment rows, and writes
 * the ticked rows to P_JIGYOUSYO, reporting problems through the scripted prompter. Each test
 * builds sheets with Fixture::sheet, calls keikakuJigyousyoItems or fillJigyousyoList for month
 * 200701, ticks rows with setAllTicked or toggle (zero-based row indexes), and then checks the
 * rows, the count text or the written table.
 */
#include "FormJigyousyoSelectLogic.h"
#include "MonthFixture.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace MonthFixture;

namespace {

const int Month = 200701;

// Planning offices 1 (own) and 3; service establishments 2, 4 and 5, whose codes sort 5, 2, 4.
struct Fixture
{
    TestDatabase db;
    ScriptedPrompter prompter;
    JigyousyoSelectLogic logic{db.dm(), prompter};
    Fixture()
    {
        KanriFixture::addOffice(db, 1, u"1370000001"_s, u"さくらケアプラン"_s, QString(), QString());
        KanriFixture::addOffice(db, 2, u"1370000020"_s, u"訪問介護ひまわり"_s, QString(), QString());
        KanriFixture::addOffice(db, 3, u"1370000003"_s, u"つばきケアセンター"_s, QString(), QString());
        KanriFixture::addOffice(db, 4, u"1370000040"_s, u"デイサービスもみじ"_s, QString(), QString());
        KanriFixture::addOffice(db, 5, u"1370000010"_s, u"訪問看護あおい"_s, QString(), QString());
    }
    // Adds recipient id with a 200701 sheet made by planning office keikaku, with the given
    // creation kind and entrust flag, plus one line per establishment in lines.
    void sheet(int id, int keikaku, int kind, int itaku, const QVector<int> &lines)
    {
        KanriFixture::addRecipient(db, id, QString::number(id), u"氏"_s, u"名"_s, u"カナ"_s);
        Sheet s;
        s.month = Month;
        s.riyousyaId = id;
        s.keikakuJigyousyoId = keikaku;
        s.keikakuSakusei = kind;
        s.itakuSien = itaku;
        addSheet(db, s);
        for (int j : lines)
            addLine(db, Month, id, j, 11, 100);
    }
    // Establishment codes of the logic's current rows, in the order they are listed.
    QStringList codes() const
    {
        QStringList out;
        for (const auto &r : logic.rows())
            out << r.code;
        return out;
    }
    // Reads P_JIGYOUSYO back as code:PRINT_NO pairs in print order.
    QStringList chosen()
    {
        TQuery q(db.db());
        q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, JIGYOUSYO_CODE, PRINT_NO FROM P_JIGYOUSYO ORDER BY PRINT_NO"_s};
        QStringList out;
        for (q.open(); !q.eof(); q.next())
            out << q.fieldByName(u"JIGYOUSYO_CODE"_s).asString() + u':' + q.fieldByName(u"PRINT_NO"_s).asString();
        return out;
    }
};

} // namespace

class TestJigyousyoSelectLogic : public QObject
{
    Q_OBJECT
private slots:
    void planningOfficesOfTheMonth();
    void establishmentsForAllOrOneOffice();
    void emptyMonthSaysChooseOne();
    void chosenRowsAreWrittenInCodeOrderAndCommitted();
    void officeIdOfAnItem_data();
    void officeIdOfAnItem();
    void deletedRecipientsSheetsOfferNothing();
};

void TestJigyousyoSelectLogic::planningOfficesOfTheMonth()
{
    Fixture f;
    f.sheet(1, 1, 1, 0, {2});
    f.sheet(2, 1, 3, 0, {4});
    f.sheet(3, 3, 2, 0, {2}); // made by the family: not a planning office's own plan
    f.sheet(4, 3, 1, 1, {2}); // entrusted
    const QStringList items = f.logic.keikakuJigyousyoItems(Month);
    // Only office 1 qualifies, because office 3's sheets are family-made (kind 2) or entrusted;
    // each item is the office id, a tab and the name, after the fixed -1 entry.
    QCOMPARE(items, (QStringList{u"-1\t全ての計画作成事業所"_s, u"1\tさくらケアプラン"_s}));
    // A month with no sheets still yields the -1 all-offices item.
    QCOMPARE(f.logic.keikakuJigyousyoItems(200702), QStringList{u"-1\t全ての計画作成事業所"_s});
}

void TestJigyousyoSelectLogic::establishmentsForAllOrOneOffice()
{
    Fixture f;
    f.sheet(1, 1, 1, 0, {2, 5});
    f.sheet(2, 1, 3, 0, {2});
    f.sheet(3, 3, 1, 0, {4});
    f.sheet(4, 1, 1, 1, {4}); // entrusted: not office 1's own plan
    f.logic.fillJigyousyoList(Month, -1);
    // Establishment 2 is on two sheets but is listed once, and rows follow code order rather than
    // id order.
    QCOMPARE(f.codes(), (QStringList{u"1370000010"_s, u"1370000020"_s, u"1370000040"_s}));
    QCOMPARE(f.logic.countText(), u"【表示件数3】"_s);
    QVERIFY(!f.logic.rows()[0].ticked);
    f.logic.fillJigyousyoList(Month, 1);
    // Office 1's own sheets give establishments 2 and 5; establishment 4 comes only from its
    // entrusted sheet, so it is left out.
    QCOMPARE(f.codes(), (QStringList{u"1370000010"_s, u"1370000020"_s}));
    f.logic.fillJigyousyoList(Month, 3);
    QCOMPARE(f.codes(), QStringList{u"1370000040"_s});
}

void TestJigyousyoSelectLogic::emptyMonthSaysChooseOne()
{
    Fixture f;
    // A leftover P_JIGYOUSYO row, which must still be gone at the end even though nothing can be
    // chosen.
    exec(f.db, u"INSERT INTO P_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, PRINT_NO) VALUES (9, '9', 1)"_s);
    f.logic.fillJigyousyoList(Month, -1);
    QCOMPARE(f.logic.countText(), u"【表示件数0】"_s);
    // writeChosen fails and shows the prompt when no row is ticked.
    QVERIFY(!f.logic.writeChosen());
    QCOMPARE(f.prompter.texts(), QStringList{u"印刷する事業者を一つ以上選択してください。"_s});
    QCOMPARE(f.chosen(), QStringList());
}

// The rows the report will read are committed: another screen's rollback cannot take them away.
void TestJigyousyoSelectLogic::chosenRowsAreWrittenInCodeOrderAndCommitted()
{
    Fixture f;
    f.sheet(1, 1, 1, 0, {2, 4, 5});
    exec(f.db, u"INSERT INTO P_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, PRINT_NO) VALUES (9, '9', 1)"_s);
    f.logic.fillJigyousyoList(Month, -1);
    f.logic.setAllTicked(true);
    f.logic.toggle(1);
    // Two toggles of row 1 return it to ticked, so all three rows are written.
    f.logic.toggle(1);
    QVERIFY(f.logic.writeChosen());
    exec(f.db, u"UPDATE M_JIGYOUSYO SET FAX_NO = '0' WHERE JIGYOUSYO_ID = 1"_s); // another screen's work …
    f.db.tr().rollback();                                                 // … rolled back
    // Rolling back the shared transaction after writeChosen leaves P_JIGYOUSYO as written:
    // PRINT_NO counts 1 to 3 in code order, and leftover row 9 is gone.
    QCOMPARE(f.chosen(), (QStringList{u"1370000010:1"_s, u"1370000020:2"_s, u"1370000040:3"_s}));
    f.logic.setAllTicked(false);
    // Index 2 is the third row, code 1370000040; this second write replaces the first and restarts
    // PRINT_NO at 1.
    f.logic.toggle(2);
    QVERIFY(f.logic.writeChosen());
    QCOMPARE(f.chosen(), QStringList{u"1370000040:1"_s});
    QVERIFY(f.prompter.log.isEmpty());
}

void TestJigyousyoSelectLogic::officeIdOfAnItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("id");
    QTest::newRow("all") << u"-1\t全ての計画作成事業所"_s << -1;
    QTest::newRow("office") << u"12\tさくら"_s << 12;
    QTest::newRow("no number") << u"\t名前だけ"_s << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestJigyousyoSelectLogic::officeIdOfAnItem()
{
    QFETCH(QString, item);
    // The id is the number before the tab; with no number, or for an empty item, the result is -1,
    // the same as the all-offices item.
    QTEST(KeikakuJigyousyoIdOf(item), "id");
}

// The recipient list's 削除 keeps the recipient's sheets; neither their planning office nor their
// establishments are offered for the benefit-record list.
void TestJigyousyoSelectLogic::deletedRecipientsSheetsOfferNothing()
{
    Fixture f;
    f.sheet(1, 1, 1, 0, {2});
    f.sheet(2, 3, 1, 0, {2, 4});
    // Recipient 2's sheet remains after the delete but no longer counts, so office 3 and
    // establishment 4 drop out and office 3's list becomes empty.
    exec(f.db, u"DELETE FROM M_RIYOUSYA WHERE RIYOUSYA_ID = 2"_s);
    QCOMPARE(f.logic.keikakuJigyousyoItems(Month), (QStringList{u"-1\t全ての計画作成事業所"_s, u"1\tさくらケアプラン"_s}));
    f.logic.fillJigyousyoList(Month, -1);
    QCOMPARE(f.codes(), QStringList{u"1370000020"_s});
    f.logic.fillJigyousyoList(Month, 3);
    QCOMPARE(f.codes(), QStringList());
}

QTEST_MAIN(TestJigyousyoSelectLogic)
#include "tst_formjigyousyoselectlogic.moc"
