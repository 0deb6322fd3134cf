/*
 * Lists one month's planning offices for a combo box, the service establishments with benefit
 * lines in that month, and which of them are ticked, then writes the ticked ones to P_JIGYOUSYO.
 * fillJigyousyoList rebuilds m_rows, and toggle, setAllTicked, rows and writeChosen all work on
 * that vector, so it must run first and again whenever the month or office changes. Both queries
 * and the write use the data module's IBTransaction1.
 */
#include "FormJigyousyoSelectLogic.h"

#include "DataModule1.h"
#include "FbDatabase.h"
#include "Prompter.h"
#include "UnitGlobal.h"

using namespace Qt::StringLiterals;

JigyousyoSelectLogic::JigyousyoSelectLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

// The combo's first item "-1<TAB>…" and an item whose text before the TAB is not a number both
// give -1, and fillJigyousyoList treats either as "no office filter".
int KeikakuJigyousyoIdOf(const QString &item)
{
    bool ok = false;
    const int id = GetTextBeforeTab(item).toInt(&ok);
    return ok ? id : -1;
}

QStringList JigyousyoSelectLogic::keikakuJigyousyoItems(int kyufuMonth) const
{
    // The "all offices" entry comes first, so it stays first whatever the query returns.
    QStringList items{u"-1\t全ての計画作成事業所"_s};
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{
        u"SELECT"_s,
        u"  R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
        u"FROM"_s,
        u"  R_KYUFU_MONTH"_s,
        u"    LEFT JOIN M_JIGYOUSYO ON R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
        // The sheets of a recipient deleted from the recipient list are no longer listed.
        u"    INNER JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
        u"WHERE"_s,
        u"  R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH"_s,
        u"  AND (R_KYUFU_MONTH.KEIKAKU_SAKUSEI = 1 OR R_KYUFU_MONTH.KEIKAKU_SAKUSEI = 3)"_s,
        u"  AND R_KYUFU_MONTH.ITAKU_SIEN = 0"_s,
        u"GROUP BY"_s,
        u"  R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s};
    q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
    // GROUP BY lists each office once, however many recipients it planned for. The LEFT JOIN still
    // lists an office ID that has no M_JIGYOUSYO row.
    for (q.open(); !q.eof(); q.next())
        items << q.fieldByName(u"KEIKAKU_JIGYOUSYO_ID"_s).asString() + u'\t'
                     + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
    return items;
}

void JigyousyoSelectLogic::fillJigyousyoList(int kyufuMonth, int keikakuJigyousyoId)
{
    // Rebuilding drops every earlier tick.
    m_rows.clear();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{
        u"SELECT"_s,
        u"  R_KYUFU_MEISAI.JIGYOUSYO_ID,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
        u"FROM"_s,
        u"  R_KYUFU_MEISAI"_s,
        u"    LEFT JOIN M_JIGYOUSYO ON R_KYUFU_MEISAI.JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
        u"    LEFT JOIN R_KYUFU_MONTH ON (R_KYUFU_MEISAI.KYUFU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH"_s,
        u"      AND R_KYUFU_MEISAI.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s,
        u"    INNER JOIN M_RIYOUSYA ON R_KYUFU_MEISAI.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
        u"WHERE"_s,
        u"  R_KYUFU_MEISAI.KYUFU_MONTH = :KYUFU_MONTH"_s};
    // -1 ("all") and 0 add no office conditions. Once these conditions apply, months with no
    // R_KYUFU_MONTH row are left out even though the join is LEFT.
    if (keikakuJigyousyoId > 0) {
        q.SQL << u"  AND R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID = :KEIKAKU_JIGYOUSYO_ID"_s
              << u"  AND (R_KYUFU_MONTH.KEIKAKU_SAKUSEI = 1 OR R_KYUFU_MONTH.KEIKAKU_SAKUSEI = 3)"_s
              << u"  AND R_KYUFU_MONTH.ITAKU_SIEN = 0"_s;
        q.bind(u"KEIKAKU_JIGYOUSYO_ID"_s, keikakuJigyousyoId);
    }
    // GROUP BY and ORDER BY are appended only after the optional conditions, because each one must
    // follow the WHERE clause. Rows come in code order, and that is also the order writeChosen
    // numbers them in.
    q.SQL << u"GROUP BY"_s << u"  R_KYUFU_MEISAI.JIGYOUSYO_ID,"_s << u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s
          << u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s << u"ORDER BY"_s << u"  M_JIGYOUSYO.JIGYOUSYO_CODE"_s;
    q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
    for (q.open(); !q.eof(); q.next())
        m_rows.push_back(Row{q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger(), q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(),
                             q.fieldByName(u"JIGYOUSYO_NAME"_s).asString(), false});
}

QString JigyousyoSelectLogic::countText() const
{
    return u"【表示件数"_s + QString::number(m_rows.size()) + u"】"_s;
}

void JigyousyoSelectLogic::toggle(int row)
{
    // An index outside m_rows, such as -1 when no row is selected, is ignored.
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].ticked = !m_rows[size_t(row)].ticked;
}

void JigyousyoSelectLogic::setAllTicked(bool ticked)
{
    for (Row &r : m_rows)
        r.ticked = ticked;
}

bool JigyousyoSelectLogic::writeChosen()
{
    TTransaction &tr = m_dm.IBTransaction1;
    // Work another screen left open is its own: commit it before this write, as every save does.
    if (tr.inTransaction())
        tr.commit();
    TransactionGuard guard(&tr);
    TQuery q(&m_dm.DB_MORVINT, &tr);
    q.SQL = QStringList{u"DELETE FROM P_JIGYOUSYO"_s};
    q.execSQL();
    q.SQL = QStringList{u"INSERT INTO P_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, PRINT_NO)"_s,
                        u"VALUES (:JIGYOUSYO_ID, :JIGYOUSYO_CODE, :PRINT_NO)"_s};
    // PRINT_NO counts only ticked rows. Ticking rows 2, 4 and 5 of five gives PRINT_NO 1, 2 and 3
    // in list order.
    int printNo = 0;
    for (const Row &r : m_rows) {
        if (!r.ticked)
            continue;
        q.bind(u"JIGYOUSYO_ID"_s, r.id).bind(u"JIGYOUSYO_CODE"_s, r.code).bind(u"PRINT_NO"_s, ++printNo);
        q.execSQL();
    }
    // The commit runs before the check below, so with nothing ticked the emptied P_JIGYOUSYO is
    // still committed.
    guard.commit();
    if (printNo == 0) {
        m_prompter.ShowInfoMessage(u"印刷する事業者を一つ以上選択してください。"_s);
        return false;
    }
    return true;
}
