/*
 * Reads the recipient list with two queries that share one WHERE, built from the kana choice and
 * the list flag. The first query gathers each recipient's latest certification into a hash. The
 * second reads the recipients in reading order and turns each into a string row in Col order. Rows
 * then serves the grid, idOfRow and deleteRecipient. RefreshList re-reads and clamps the
 * selection. Deletion asks for confirmation, checks for benefit-management sheets, and removes the
 * recipient from five tables in one transaction.
 */
#include "FormRiyousyaListLogic.h"

#include "DataModule1.h"
#include "Prompter.h"
#include "RiyousyaEditing.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"

#include <QHash>

using namespace Qt::StringLiterals;

// Row kanaIndex-1 holds the characters compared with the first character of RIYOUSYA_KANA1. A
// reading stored in any other form matches no row.
const std::array<QStringList, 10> RiyousyaListLogic::KanaInitials{{
    {u"ｱ"_s, u"ｲ"_s, u"ｳ"_s, u"ｴ"_s, u"ｵ"_s},
    {u"ｶ"_s, u"ｷ"_s, u"ｸ"_s, u"ｹ"_s, u"ｺ"_s},
    {u"ｻ"_s, u"ｼ"_s, u"ｽ"_s, u"ｾ"_s, u"ｿ"_s},
    {u"ﾀ"_s, u"ﾁ"_s, u"ﾂ"_s, u"ﾃ"_s, u"ﾄ"_s},
    {u"ﾅ"_s, u"ﾆ"_s, u"ﾇ"_s, u"ﾈ"_s, u"ﾉ"_s},
    {u"ﾊ"_s, u"ﾋ"_s, u"ﾌ"_s, u"ﾍ"_s, u"ﾎ"_s},
    {u"ﾏ"_s, u"ﾐ"_s, u"ﾑ"_s, u"ﾒ"_s, u"ﾓ"_s},
    {u"ﾔ"_s, u"ﾕ"_s, u"ﾖ"_s},
    {u"ﾗ"_s, u"ﾘ"_s, u"ﾙ"_s, u"ﾚ"_s, u"ﾛ"_s},
    {u"ﾜ"_s},
}};

RiyousyaListLogic::RiyousyaListLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

// Outside 1..10 the result is empty, so KanaAll adds no condition. For example, 2 gives IN ('ｶ',
// 'ｷ', 'ｸ', 'ｹ', 'ｺ').
QString RiyousyaListLogic::KanaInitialFilter(int kanaIndex)
{
    if (kanaIndex < 1 || kanaIndex > 10)
        return QString();
    QStringList quoted;
    for (const QString &k : KanaInitials[size_t(kanaIndex - 1)])
        quoted << u"'"_s + k + u"'"_s;
    return u"IN ("_s + quoted.join(u", "_s) + u")"_s;
}

QStringList RiyousyaListLogic::listSql() const
{
    // A recipient whose list flag was never set (NULL) counts as shown.
    QStringList sql{ShowAll ? u"WHERE (LIST_UP = 0 OR LIST_UP = 1 OR LIST_UP IS NULL)"_s
                            : u"WHERE (LIST_UP = 1 OR LIST_UP IS NULL)"_s};
    // The initials are fixed texts of this program, not anything typed.
    if (KanaIndex >= 1 && KanaIndex <= 10)
        sql << u"AND SUBSTRING(RIYOUSYA_KANA1 FROM 1 FOR 1) "_s + KanaInitialFilter(KanaIndex);
    return sql;
}

// Rows is emptied first, so an exception from either query leaves it empty or partly filled. The
// screen's catch clears it in that case.
void RiyousyaListLogic::FillGrid()
{
    Rows.clear();
    const QStringList where = listSql();

    // The latest certification of every listed recipient, read at once rather than one query a
    // row: the first row per recipient is the latest start.
    struct Kaigodo
    {
        int kaigodo = 0, start = 0, end = 0;
    };
    QHash<int, Kaigodo> latest;
    TQuery k(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    k.SQL = QStringList{u"SELECT M_RIYOUSYA_KAIGODO.RIYOUSYA_ID, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE"_s,
                        u"FROM M_RIYOUSYA_KAIGODO"_s,
                        u"  INNER JOIN M_RIYOUSYA ON M_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA_KAIGODO.RIYOUSYA_ID"_s}
            + where
            + QStringList{u"ORDER BY M_RIYOUSYA_KAIGODO.RIYOUSYA_ID, M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE DESC"_s};
    // The rows are sorted by recipient with the newest start first, so the first row seen for each
    // id is kept and later rows are skipped.
    for (k.open(); !k.eof(); k.next()) {
        const int id = k.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        if (!latest.contains(id))
            latest.insert(id, Kaigodo{k.fieldByName(u"KAIGODO"_s).asInteger(),
                                      k.fieldByName(u"SUPPLY_START_DATE"_s).asInteger(),
                                      k.fieldByName(u"SUPPLY_END_DATE"_s).asInteger()});
    }
    k.close();

    auto periodText = [](int ymd) { return DateOfYmd(ymd).isValid() ? DateToEraParts(ymd).dateText() : QString(); };
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT RIYOUSYA_ID, LIST_UP, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX,"_s,
                        u"  RIYOUSYA_BIRTHDAY"_s,
                        u"FROM M_RIYOUSYA"_s}
            + where + QStringList{u"ORDER BY RIYOUSYA_KANA1"_s};
    for (q.open(); !q.eof(); q.next()) {
        const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        const TField listUp = q.fieldByName(u"LIST_UP"_s);
        // A recipient without a certification gets a zeroed Kaigodo. Its period cells stay empty
        // whenever DateOfYmd rejects the value.
        const Kaigodo cert = latest.value(id);
        QString birth;
        if (!YmdToEraDateText(q.fieldByName(u"RIYOUSYA_BIRTHDAY"_s).asInteger(), birth))
            birth.clear();
        QStringList row(ColumnCount);
        // NO is the 1-based position in this read, so it runs 1..n with no gaps until a delete
        // removes a row.
        row[ColNo] = QString::number(Rows.size() + 1);
        row[ColId] = QString::number(id);
        // A NULL flag is shown as 1, matching listSql, which lists NULL as shown.
        row[ColListUp] = listUp.isNull() ? u"1"_s : QString::number(listUp.asInteger());
        row[ColName] = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s
                       + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        row[ColKana] = q.fieldByName(u"RIYOUSYA_KANA1"_s).asString();
        row[ColSex] = CellOf(q, u"RIYOUSYA_SEX"_s);
        row[ColBirthDay] = birth;
        row[ColKaigodo] = GetKaigodoName201404(cert.kaigodo);
        row[ColStart] = periodText(cert.start);
        row[ColEnd] = periodText(cert.end);
        Rows << row;
    }
    q.close();
    DisplayCount = u"表示数（"_s + QString::number(Rows.size()) + u"）"_s;
}

// The selection is clamped into 0..last. For example, with 4 rows: added gives 3, currentRow 7
// gives 3, and -1 gives 0. An empty list always gives 0.
int RiyousyaListLogic::RefreshList(bool added, int currentRow)
{
    FillGrid();
    const int last = qMax(0, int(Rows.size()) - 1);
    if (added)
        return last;
    return currentRow > last ? last : qMax(0, currentRow);
}

// The trailing blank row has index Rows.size(), so it is rejected here. An ID text that does not
// parse also returns false.
bool RiyousyaListLogic::idOfRow(int row, int &id) const
{
    if (row < 0 || row >= Rows.size())
        return false;
    bool ok = false;
    id = Rows.at(row).at(ColId).toInt(&ok);
    return ok;
}

bool RiyousyaListLogic::deleteRecipient(int row)
{
    int id = 0;
    if (!idOfRow(row, id))
        return false;
    // The first question comes before any database work, so answering no touches nothing.
    if (m_prompter.ShowYesNoMessage(u"選択された利用者を削除します。よろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    TTransaction &tr = m_dm.IBTransaction1;
    try {
        // Any sheet of the recipient counts, with service lines or without.
        TQuery q(&m_dm.DB_MORVINT, &tr);
        q.SQL = QStringList{u"SELECT FIRST 1 RIYOUSYA_ID FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s};
        q.bind(u"RIYOUSYA_ID"_s, id);
        q.open();
        const bool hasSheets = !q.eof();
        q.close();
        if (hasSheets
            && m_prompter.ShowYesNoMessage(u"選択された利用者は給付管理の登録があります。\n\r"_s
                                               u"削除すると次回より読み出せなくなりますが削除を行いますか？"_s,
                                           Prompter::MB_DEFBUTTON2)
                   != Prompter::IDYES)
            return false;
        // Work another screen left open is committed on its own first, so that a failed delete
        // cannot roll it back.
        if (tr.inTransaction())
            tr.commit();
        tr.startTransaction();
        TransactionGuard guard(&tr);
        // All five deletes run inside the one transaction started above and are committed only
        // after the last one. Any exception reaches the rollback.
        for (const QString &table : {u"M_RIYOUSYA"_s, u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s,
                                     u"M_RIYOUSYA_KOUHI"_s, u"M_RIYOUSYA_KEIGEN"_s}) {
            q.SQL = QStringList{u"DELETE FROM "_s + table + u" WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s};
            q.bind(u"RIYOUSYA_ID"_s, id);
            q.execSQL();
        }
        guard.commit();
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        m_prompter.ShowErrorMessage(u"利用者の削除に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    // The list is not re-read, so the NO numbers keep the gap and DisplayCount keeps the old
    // count.
    Rows.removeAt(row);
    return true;
}
