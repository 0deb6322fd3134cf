#pragma once
// Recipients, certifications and offices for the recipient list reports (a run's page models come
// from ReportPages.h).

#include "InsertRow.h"
#include "LRPageModel.h"
#include "ReportPages.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTest>

#include <QStringList>

#include <algorithm>

namespace RecipientListFixture {

struct Recipient
{
    int id;
    QString name1, name2, kana;
    int sex = 1;
    int birthday = 19300401;
    QString listUp = QStringLiteral("1");
    QString addr2;
};

inline void addRecipient(TestDatabase &db, const Recipient &r)
{
    db.exec(QStringLiteral("INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, "
                           "RIYOUSYA_SEX, RIYOUSYA_BIRTHDAY, RIYOUSYA_POSTNO, RIYOUSTA_ADDR1, RIYOUSTA_ADDR2, "
                           "RIYOUSYA_TELNO, LIST_UP) VALUES (%1, '%2', '%3', '%4', %5, %6, '100-0001', "
                           "'東京都千代田区千代田1-1', '%7', '03-1111-2222', %8)")
                .arg(r.id)
                .arg(r.name1, r.name2, r.kana)
                .arg(r.sex)
                .arg(r.birthday)
                .arg(r.addr2, r.listUp));
}

// A certification planned by office 1 (or entrusted to office 3) with care manager No.
inline void addPeriod(TestDatabase &db, int id, int start, int end, int kaigodo = 13, qint64 tantouNo = 1234567,
                      bool itaku = false)
{
    db.exec(QStringLiteral("INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HIHOKENSYA_NO, KAIGODO, SUPPLY_START_DATE, "
                           "SUPPLY_END_DATE, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, ITAKU_SIEN, "
                           "ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO) VALUES (%1, '%2', %3, %4, %5, 1, %6, %7, 3, "
                           "87654321)")
                .arg(id)
                .arg(QStringLiteral("00000%1").arg(id, 5, 10, QLatin1Char('0')))
                .arg(kaigodo)
                .arg(start)
                .arg(end)
                .arg(tantouNo)
                .arg(itaku ? 1 : 0));
}

inline void addOffices(TestDatabase &db)
{
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
                           "VALUES (1, '1370000001', 'さくら居宅', 0)"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO) "
                           "VALUES (3, '1370000003', '委託ケアプラン', 1)"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (1, 1, '01234567', '佐藤一郎')"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (1, 2, '12345678', '鈴木花子')"));
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (3, 1, '87654321', '田中次郎')"));
}

// A care manager of office 1 whose number was left empty: no certification names them.
inline void addCareManagerWithoutNumber(TestDatabase &db)
{
    db.exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO, "
                           "SIEN_TANTOU_NAME) VALUES (1, 3, '', '番号なし二郎')"));
}

// The data shapes an office has: one recipient of a shape has the care manager who plans (one of
// addOffices, or a number that names no one), the optional fields it leaves empty, and whether its
// texts are at their columns' lengths.
struct Shaped
{
    QString manager = QStringLiteral("佐藤一郎"); // "佐藤一郎", "鈴木花子" or "" (a number of no one)
    QStringList blanks;  // of "post", "tel", "addr1", "addr2", "kana"
    bool nulls = false;  // the blanks are NULL, not ''
    bool longest = false;
    bool longAddress = false; // the address alone at its columns' lengths
};

// The n-th recipient (from 1) of a shape: its name, reading and insured number say n, so that
// recipients list in the order of n (a recipient without a reading first).
inline QString shapedName1(int n, bool longest)
{
    return (longest ? full(38, QStringLiteral("長谷川")) : QStringLiteral("利用者")) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
inline QString shapedName2(bool longest)
{
    return longest ? full(40, QStringLiteral("花子")) : QStringLiteral("様");
}
inline QString shapedNo(int n)
{
    return QStringLiteral("00000000%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Recipient n of the shape, a woman born 1930-04-01, with a certification from 2014-04-01 to
// 2016-03-31 that office 1 plans; on the shared transaction (commit before the report reads).
inline void addShaped(TestDatabase &db, int n, const Shaped &p)
{
    auto value = [&](const char *field, const QString &filled) {
        if (!p.blanks.contains(QLatin1String(field)))
            return QVariant(filled);
        return p.nulls ? QVariant() : QVariant(QString());
    };
    const bool l = p.longest;
    const bool la = l || p.longAddress;
    TestRows::insert(db, QStringLiteral("M_RIYOUSYA"),
                     {{QStringLiteral("RIYOUSYA_ID"), n},
                      {QStringLiteral("RIYOUSYA_NAME1"), shapedName1(n, l)},
                      {QStringLiteral("RIYOUSYA_NAME2"), shapedName2(l)},
                      {QStringLiteral("RIYOUSYA_KANA1"), value("kana", QStringLiteral("ｱ%1").arg(n, 2, 10, QLatin1Char('0')))},
                      {QStringLiteral("RIYOUSYA_SEX"), 2},
                      {QStringLiteral("RIYOUSYA_BIRTHDAY"), 19300401},
                      {QStringLiteral("RIYOUSYA_POSTNO"), value("post", QStringLiteral("100-0001"))},
                      {QStringLiteral("RIYOUSTA_ADDR1"),
                       value("addr1", la ? full(100, QStringLiteral("東京都千代田区霞が関一丁目二番三号")) : QStringLiteral("東京都千代田区千代田1-1"))},
                      {QStringLiteral("RIYOUSTA_ADDR2"),
                       value("addr2", la ? full(100, QStringLiteral("中央合同庁舎第五号館別館")) : QStringLiteral("千代田ハイツ101"))},
                      {QStringLiteral("RIYOUSYA_TELNO"),
                       value("tel", l ? full(20, QStringLiteral("０３－１１１１－２２２２")) : QStringLiteral("03-1111-2222"))},
                      {QStringLiteral("LIST_UP"), 1}});
    const qint64 tantouNo = p.manager == QStringLiteral("佐藤一郎")   ? 1234567
                            : p.manager == QStringLiteral("鈴木花子") ? 12345678
                                                                       : 99999999;
    TestRows::insert(db, QStringLiteral("M_RIYOUSYA_KAIGODO"),
                     {{QStringLiteral("RIYOUSYA_ID"), n},
                      {QStringLiteral("HIHOKENSYA_NO"), shapedNo(n)},
                      {QStringLiteral("KAIGODO"), 13},
                      {QStringLiteral("SUPPLY_START_DATE"), 20140401},
                      {QStringLiteral("SUPPLY_END_DATE"), 20160331},
                      {QStringLiteral("KEIKAKU_JIGYOUSYO_ID"), 1},
                      {QStringLiteral("KEIKAKU_TANTOUSYA_NO"), tantouNo},
                      {QStringLiteral("ITAKU_SIEN"), 0}});
}

// The places of `count` records of `rows` rows each from `firstRow` of `page` on, when a record
// that does not fit on the rest of a page of `rowsPerPage` starts the next.
inline QList<Place> rowByRow(int count, int rowsPerPage, int page = 1, int firstRow = 0, int rows = 1)
{
    QList<Place> out;
    for (int i = 0; i < count; ++i) {
        if (firstRow + rows > rowsPerPage) {
            ++page;
            firstRow = 0;
        }
        out << Place{page, firstRow, rows};
        firstRow += rows;
    }
    return out;
}

// What a reader checks of one record: the item `name` reads `text` once in the whole run, on the
// page and grid row of `at`, and the item `tall` of that row stands over `at.rows` rows of
// `rowHeight`. Empty when so, else what is wrong.
inline QString misplaced(const QVector<LR::PageModel> &pages, const QString &name, const QString &text, const Place &at,
                         const QString &tall, double rowHeight)
{
    int seen = 0;
    for (const LR::PageModel &p : pages)
        seen += int(p.texts(name).count(text));
    if (seen != 1)
        return QStringLiteral("%1 printed %2 times").arg(text).arg(seen);
    if (at.page > pages.size())
        return QStringLiteral("%1: no page %2").arg(text).arg(at.page);
    const LR::PageModel &p = pages.at(at.page - 1);
    const auto items = p.findAll(name);
    const auto it = std::find_if(items.begin(), items.end(), [&](const LR::Element *e) { return e->text == text; });
    if (it == items.end())
        return QStringLiteral("%1 not on page %2").arg(text).arg(at.page);
    if ((*it)->row != at.row)
        return QStringLiteral("%1 on row %2 of page %3, not %4").arg(text).arg((*it)->row).arg(at.page).arg(at.row);
    for (const LR::Element *e : p.findAll(tall))
        if (e->row == at.row && !qFuzzyCompare(e->rect.height(), at.rows * rowHeight))
            return QStringLiteral("%1 stands over %2 pixels, not %3 rows").arg(text).arg(e->rect.height()).arg(at.rows);
    return QString();
}

// The element of item `name` printed in grid row `row` of the page.
inline const LR::Element *inRow(const LR::PageModel &p, const QString &name, int row)
{
    for (const LR::Element *e : p.findAll(name))
        if (e->row == row)
            return e;
    return nullptr;
}

} // namespace RecipientListFixture

Q_DECLARE_METATYPE(RecipientListFixture::Shaped)

namespace RecipientListFixture {

// The data shapes of 利用者一覧 and its certification list (20 rows a page, no groups), as the
// columns people (in the order they print), places and pageCount.
inline void AddRecipientListShapes()
{
    using namespace Qt::StringLiterals;
    QTest::addColumn<QList<Shaped>>("people");
    QTest::addColumn<QList<Place>>("places");
    QTest::addColumn<int>("pageCount");
    const Shaped filled;
    const Shaped noTelNoAddr{u"佐藤一郎"_s, {u"tel"_s, u"addr1"_s, u"addr2"_s}};
    const Shaped longest{u"佐藤一郎"_s, {}, false, true};
    const auto many = [](int n, const Shaped &s) { return QList<Shaped>(n, s); };
    const auto rows = [](int n, int page = 1, int first = 0, int span = 1) { return rowByRow(n, 20, page, first, span); };

    QTest::newRow("two without phone or address") << many(2, noTelNoAddr) << rows(2) << 1;
    QTest::newRow("phone and address NULL")
        << many(2, Shaped{u"佐藤一郎"_s, {u"tel"_s, u"addr1"_s, u"addr2"_s}, true}) << rows(2) << 1;
    {
        // Two care managers of eleven each, every third address empty, as '' or as NULL.
        QList<Shaped> people;
        for (int i = 0; i < 22; ++i) {
            Shaped p{i < 11 ? u"佐藤一郎"_s : u"鈴木花子"_s};
            if (i % 3 == 1)
                p.blanks = QStringList{u"addr1"_s, u"addr2"_s};
            p.nulls = i % 2 == 0;
            people << p;
        }
        QTest::newRow("two care managers, addresses empty or NULL") << people << rows(22) << 2;
    }
    {
        QList<Shaped> people;
        for (const QString &f : {u"kana"_s, u"post"_s, u"tel"_s, u"addr1"_s, u"addr2"_s})
            people << Shaped{u"佐藤一郎"_s, {f}};
        people << Shaped{u"佐藤一郎"_s, {u"post"_s, u"tel"_s, u"addr1"_s, u"addr2"_s}, true};
        QTest::newRow("one optional field empty") << people << rows(6) << 1;
    }
    QTest::newRow("exactly one page") << many(20, filled) << rows(20) << 1;
    QTest::newRow("one row more") << many(21, noTelNoAddr) << rows(21) << 2;
    QTest::newRow("longest texts") << many(7, longest) << rows(7, 1, 0, 3) << 2;
    QTest::newRow("a long one at the page's foot") << (many(19, filled) << longest) << (rows(19) << Place{2, 0, 3}) << 2;
    QTest::newRow("no rows") << QList<Shaped>() << QList<Place>() << 0;
}

// What a reader checks of a run of 利用者一覧 or its certification list over the current shape of
// AddRecipientListShapes, and a sample PDF of it named from `sample`.
inline void CheckRecipientListShapes(TBaseLRep *r, const ScriptedPrompter &prompter, const QString &sample)
{
    using namespace Qt::StringLiterals;
    QFETCH(QList<Shaped>, people);
    QFETCH(QList<Place>, places);
    QFETCH(int, pageCount);
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), pageCount);
    QCOMPARE(prompter.texts(), pageCount == 0 ? QStringList{u"印刷対象データがありません．"_s} : QStringList());
    for (const LR::PageModel &p : pages)
        QCOMPARE(p.findAll(u"itmName"_s).size(), 20);
    for (int i = 0; i < people.size(); ++i) {
        const Shaped &who = people[i];
        const Place &at = places[i];
        const QString name = shapedName1(i + 1, who.longest) + u" "_s + shapedName2(who.longest);
        const QString wrong = misplaced(pages, u"itmName"_s, name, at, u"itmAddr"_s, 612.0 / 20);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        const LR::PageModel &p = pages.at(at.page - 1);
        const auto text = [&](const QString &item) { return inRow(p, item, at.row)->text; };
        QCOMPARE(text(u"itmHiHokensyaNo"_s), shapedNo(i + 1));
        QCOMPARE(text(u"itmSex"_s), u"女"_s);
        QCOMPARE(text(u"itmNenrei"_s), u"84"_s);
        QCOMPARE(text(u"itmYuukouKikan"_s), u"平成28年03月31日"_s);
        QCOMPARE(text(u"itmKyotaku"_s), u"さくら居宅\n"_s + who.manager);
        QCOMPARE(text(u"itmPostNo"_s).isEmpty(), who.blanks.contains(u"post"_s));
        QCOMPARE(text(u"itmTelNo"_s).isEmpty(), who.blanks.contains(u"tel"_s));
        QCOMPARE(text(u"itmAddr"_s).isEmpty(), who.blanks.contains(u"addr1"_s) && who.blanks.contains(u"addr2"_s));
    }
    int printed = 0;
    for (const LR::PageModel &p : pages)
        for (const QString &t : p.texts(u"itmName"_s))
            printed += t.isEmpty() ? 0 : 1;
    QCOMPARE(printed, int(people.size()));
    if (pageCount > 0) {
        QString tag = QString::fromLatin1(QTest::currentDataTag());
        tag.replace(u' ', u'-').remove(u',').remove(u'\'');
        const QString pdf = ReportSampleDir() + u'/' + sample + tag + u".pdf"_s;
        QCOMPARE(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All), pageCount);
        if (HavePdfToPng())
            QVERIFY(PdfToPng(pdf, 60));
    }
}

} // namespace RecipientListFixture
