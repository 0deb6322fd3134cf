/*
 * Builds and runs the establishment list's search and carries out its delete. BuildQuery keeps the
 * SQL text and the two LIKE patterns in members. FillGrid binds only the patterns that are set,
 * reads every row into Rows and returns them. Delete asks for confirmation, then asks about the
 * places the establishment is used. It then deletes the establishment's rows from three tables in
 * one transaction and calls FillGrid again, so Rows follows the last BuildQuery.
 */
#include "FormJigyousyoListLogic.h"

#include "DataModule1.h"
#include "JigyousyoLookup.h"
#include "JigyousyoServiceBoxes.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "UnitCodeTable.h"

using namespace Qt::StringLiterals;

namespace {
// The escape character of the searches: "!" is no byte of a Shift-JIS character's second half,
// unlike "\" (0x5C), which ends characters such as ソ and 表.
QString likeEscaped(const QString &text)
{
    // Each "!", "%" or "_" gets a "!" before it, so these characters match themselves under ESCAPE
    // '!'. Example: "5%_a!" becomes "5!%!_a!!".
    QString out;
    out.reserve(text.size() * 2);
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            out += u'!';
        out += c;
    }
    return out;
}

// These columns are both the SELECT list and the GROUP BY list. The left join gives one row per
// service class, and grouping on these columns folds them back into one row per establishment.
const QStringList ListColumns{
    u"M_JIGYOUSYO.JIGYOUSYO_ID"_s, u"M_JIGYOUSYO.JIGYOUSYO_CODE"_s, u"M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
    u"M_JIGYOUSYO.JIGYOUSYO_POST_NO"_s, u"M_JIGYOUSYO.JIGYOUSYO_ADDR_1"_s, u"M_JIGYOUSYO.JIGYOUSYO_ADDR_2"_s,
    u"M_JIGYOUSYO.TEL_NO"_s, u"M_JIGYOUSYO.FAX_NO"_s, u"M_JIGYOUSYO.JIGYOUSYO_KUBUN"_s,
    u"M_JIGYOUSYO.TAJIGYOUSYO"_s, u"M_JIGYOUSYO.TIIKI_KUBUN_2012"_s};
} // namespace

JigyousyoListLogic::JigyousyoListLogic(TDM1 &dm, Prompter &prompter)
    : m_dm(dm)
    , m_prompter(prompter)
{
    // The constructor leaves a query for every category, with no text and hidden establishments
    // excluded, so FillGrid works before any search.
    BuildQuery(-1, QString(), QString(), false);
}

int JigyousyoListLogic::CategoryOfItem(const QString &item)
{
    bool ok = false;
    // Only the text before the first tab counts, and it is trimmed. Example: " 3\tname" gives 3,
    // while "255\tname" and "abc" give -1.
    const int code = item.section(u'\t', 0, 0).trimmed().toInt(&ok);
    if (!ok || code == 255)
        return -1;
    return code;
}

QString JigyousyoListLogic::CountText(int count)
{
    return u"表示数（"_s + QString::number(count) + u"）"_s;
}

void JigyousyoListLogic::BuildQuery(int category, const QString &codePrefix, const QString &namePart, bool showHidden)
{
    m_sql.clear();
    m_sql << u"SELECT"_s << u"  "_s + ListColumns.join(u",\n  "_s) << u"FROM M_JIGYOUSYO"_s
          << u"  LEFT JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s;
    QStringList conditions;
    // An empty class list, as for -1, adds no service condition, and establishments with no
    // service row still appear through the left join.
    const QList<int> classes = JigyouTypeServiceClasses(category);
    if (!classes.isEmpty()) {
        QStringList values;
        for (int c : classes)
            values << QString::number(c);
        conditions << u"(M_JIGYOUSYO_SERVICE.SERVICE_CLASS IN ("_s + values.join(u", "_s) + u"))"_s;
    }
    m_codePattern.clear();
    m_namePattern.clear();
    // Blank or space-only text adds no condition and leaves its pattern empty, which FillGrid
    // reads to skip binding. Example: the prefix " 131 " gives "131%".
    if (!codePrefix.trimmed().isEmpty()) {
        m_codePattern = likeEscaped(codePrefix.trimmed()) + u'%';
        conditions << u"M_JIGYOUSYO.JIGYOUSYO_CODE LIKE CAST(:CODE_PREFIX AS VARCHAR(100) CHARACTER SET SJIS_0208)"
                      u" ESCAPE '!'"_s;
    }
    if (!namePart.trimmed().isEmpty()) {
        // Example: the name "ケア" gives "%ケア%", which matches the text anywhere in the name.
        m_namePattern = u'%' + likeEscaped(namePart.trimmed()) + u'%';
        conditions << u"CAST(M_JIGYOUSYO.JIGYOUSYO_NAME AS VARCHAR(100) CHARACTER SET SJIS_0208)"
                      u" LIKE CAST(:NAME_PART AS VARCHAR(400) CHARACTER SET SJIS_0208) ESCAPE '!'"_s;
    }
    // A NULL NO_LIST_UP counts as 0, so such rows are listed.
    if (!showHidden)
        conditions << u"COALESCE(M_JIGYOUSYO.NO_LIST_UP, 0) = 0"_s;
    // The first condition opens WHERE and the rest are joined with AND. With no conditions, the
    // statement has no WHERE.
    for (int i = 0; i < conditions.size(); ++i)
        m_sql << (i == 0 ? u"WHERE "_s : u"  AND "_s) + conditions.at(i);
    m_sql << u"GROUP BY"_s << u"  "_s + ListColumns.join(u",\n  "_s)
          << u"ORDER BY M_JIGYOUSYO.TAJIGYOUSYO, M_JIGYOUSYO.JIGYOUSYO_CODE"_s;
}

QList<TJigyousyoListRow> JigyousyoListLogic::FillGrid()
{
    // Rows is cleared first and filled row by row, so an exception from the query can leave it
    // empty or partly filled. The form clears it after a failure.
    Rows.clear();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = m_sql;
    if (!m_codePattern.isEmpty())
        q.paramByName(u"CODE_PREFIX"_s).setAsString(m_codePattern);
    if (!m_namePattern.isEmpty())
        q.paramByName(u"NAME_PART"_s).setAsString(m_namePattern);
    for (q.open(); !q.eof(); q.next()) {
        TJigyousyoListRow r;
        r.Id = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
        r.Code = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
        r.Name = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
        r.PostNo = q.fieldByName(u"JIGYOUSYO_POST_NO"_s).asString();
        // The two address parts are joined by one space, even when the second is empty.
        r.Address = q.fieldByName(u"JIGYOUSYO_ADDR_1"_s).asString() + u" "_s
                    + q.fieldByName(u"JIGYOUSYO_ADDR_2"_s).asString();
        r.TelNo = q.fieldByName(u"TEL_NO"_s).asString();
        r.FaxNo = q.fieldByName(u"FAX_NO"_s).asString();
        // The stored designation is shifted by one before the name lookup: a stored 0 is looked up
        // as 1.
        r.Kubun = GetJigyousyoKubunName(q.fieldByName(u"JIGYOUSYO_KUBUN"_s).asInteger() + 1);
        const TField grade = q.fieldByName(u"TIIKI_KUBUN_2012"_s);
        // A NULL grade shows as empty text rather than as the name of grade 0.
        r.Tiiki = grade.isNull() ? QString() : GetTiikiKubunName201204(grade.asInteger());
        Rows << r;
    }
    q.close();
    return Rows;
}

JigyousyoListLogic::DeleteResult JigyousyoListLogic::Delete(int id, const QString &name)
{
    // Ids below 1 (no establishment, such as the empty row) return Kept without any question.
    if (id < 1)
        return DeleteResult::Kept;
    // Each question defaults to No, and only Yes goes on.
    auto ask = [this](const QString &text) {
        return m_prompter.ShowYesNoMessage(text, Prompter::MB_DEFBUTTON2) == Prompter::IDYES;
    };
    if (!ask(name + u"を削除してもよろしいですか？"_s))
        return DeleteResult::Kept;

    TTransaction &tr = m_dm.IBTransaction1;
    // Each check runs in the shared transaction with the id bound, and tells whether at least one
    // row names the establishment.
    auto used = [&](const QString &sql) {
        TQuery q(&m_dm.DB_MORVINT, &tr);
        q.SQL << sql;
        q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
        q.open();
        const bool found = !q.eof();
        q.close();
        return found;
    };
    try {
        // When a use is found, the user must answer Yes twice to go on. A No to the first question
        // skips the second and keeps the establishment. The claim sheets of existing recipients
        // are checked first.
        tr.commit();
        // A deleted recipient's sheets are kept but read nowhere: they use nothing the clerk could look for.
        if (used(u"SELECT FIRST 1 JIGYOUSYO_ID FROM R_KYUFU_MEISAI WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"
                 u" AND EXISTS (SELECT 1 FROM M_RIYOUSYA WHERE M_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MEISAI.RIYOUSYA_ID)"_s)
            && (!ask(u"すでに選択された事業所はサービスで使用されています。\n\r削除を続行しますか？"_s)
                || !ask(u"削除を行うと使用されているサービスの事業者は使用できなくなります。\n\rそれでも削除を行いますか？"_s)))
            return DeleteResult::Kept;
        // Next come the recipients' care levels that name it as planning or entrusted
        // establishment, then their service establishments.
        if (used(u"SELECT FIRST 1 RIYOUSYA_ID FROM M_RIYOUSYA_KAIGODO"
                 u" WHERE KEIKAKU_JIGYOUSYO_ID = :JIGYOUSYO_ID OR ITAKU_JIGYOUSYO_ID = :JIGYOUSYO_ID"_s)
            && (!ask(u"すでに選択された事業所は使用されています。\n\r削除を続行しますか？"_s)
                || !ask(u"削除を行うと使用されている居宅事業者は使用できなくなります。\n\rそれでも削除を行いますか？"_s)))
            return DeleteResult::Kept;
        // A recipient's service establishments name it too: without this question the recipient
        // screen would lose the row's establishment silently.
        if (used(u"SELECT FIRST 1 RIYOUSYA_ID FROM M_RIYOUSYA_SERVICE WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s)
            && (!ask(u"すでに選択された事業所は利用者のサービス事業所に登録されています。\n\r削除を続行しますか？"_s)
                || !ask(u"削除を行うと登録されているサービス事業所は使用できなくなります。\n\rそれでも削除を行いますか？"_s)))
            return DeleteResult::Kept;
    } catch (const std::exception &e) {
        // Nothing was deleted; the reason is said rather than dropped.
        m_prompter.ShowErrorMessage(u"事業所の削除に失敗しました。\n\r"_s + errorText(e));
        return DeleteResult::Kept;
    }

    // If any of the three deletes fails, rollbackQuietly undoes them together before the message
    // is shown.
    try {
        TransactionGuard guard(&tr);
        // The establishment, its service classes and its care managers are all removed by the same
        // id.
        for (const QString &table : {u"M_JIGYOUSYO"_s, u"M_JIGYOUSYO_SERVICE"_s, u"M_JIGYOUSYO_SIEN_TANTO"_s}) {
            TQuery q(&m_dm.DB_MORVINT, &tr);
            q.SQL << u"DELETE FROM "_s + table + u" WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
            q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
            q.execSQL();
        }
        guard.commit();
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        m_prompter.ShowErrorMessage(u"事業所の削除に失敗しました。\n\r"_s + errorText(e));
        return DeleteResult::DeleteFailed;
    }

    try {
        // FillGrid reruns the last BuildQuery, so the list keeps the screen's filters.
        FillGrid();
    } catch (const std::exception &e) {
        // The establishment is gone; only the list could not be read again.
        m_prompter.ShowErrorMessage(u"事業所一覧を読み込めませんでした。\n\r"_s + errorText(e));
        return DeleteResult::RefreshFailed;
    }
    return DeleteResult::Deleted;
}
