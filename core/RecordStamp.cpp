#include "RecordStamp.h"

#include "FbDatabase.h"

#include <QCryptographicHash>
#include <QDataStream>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

RecordStamp RecordStamp::KyufuKanri(int kyufuMonth, int riyousyaId)
{
    // 摘要 comes with a copy of last month's sheet; the screen neither shows nor writes it, so a
    // change of it is no change its save could undo.
    return RecordStamp(u"給付管理票"_s, {u"R_KYUFU_MONTH"_s, u"R_KYUFU_MEISAI"_s},
                       {u"KYUFU_MONTH"_s, u"RIYOUSYA_ID"_s}, {kyufuMonth, riyousyaId}, {u"R_KYUFU_MONTH.TEKIYOU"_s});
}

RecordStamp RecordStamp::Riyousya(int riyousyaId)
{
    return RecordStamp(u"利用者の情報"_s,
                       {u"M_RIYOUSYA"_s, u"M_RIYOUSYA_KAIGODO"_s, u"M_RIYOUSYA_SERVICE"_s, u"M_RIYOUSYA_KOUHI"_s,
                        u"M_RIYOUSYA_KEIGEN"_s},
                       {u"RIYOUSYA_ID"_s}, {riyousyaId});
}

RecordStamp RecordStamp::Jigyousyo(int jigyousyoId)
{
    return RecordStamp(u"事業所の情報"_s, {u"M_JIGYOUSYO"_s, u"M_JIGYOUSYO_SERVICE"_s, u"M_JIGYOUSYO_SIEN_TANTO"_s},
                       {u"JIGYOUSYO_ID"_s}, {jigyousyoId});
}

RecordStamp RecordStamp::Hokensya(int hokensyaId)
{
    return RecordStamp(u"保険者の情報"_s, {u"M_HOKENSYA"_s}, {u"HOKENSYA_ID"_s}, {hokensyaId});
}

RecordStamp::RecordStamp(QString what, QStringList tables, QStringList keys, QVariantList keyValues,
                         QStringList kept)
    : m_what(std::move(what))
    , m_tables(std::move(tables))
    , m_keys(std::move(keys))
    , m_keyValues(std::move(keyValues))
    , m_kept(std::move(kept))
{
}

QString RecordStamp::where() const
{
    QStringList terms;
    for (const QString &key : m_keys)
        terms << key + u" = :"_s + key;
    return u"WHERE "_s + terms.join(u" AND "_s);
}

RecordStamp::Content RecordStamp::read(TDatabase &db, TTransaction &tr) const
{
    // Every column of every row, whatever the columns are now (a column a later data version adds
    // is part of the record too), but those the save keeps as they are. The rows of a table come
    // in no order of their own, so they are compared as a sorted list.
    Content content;
    QByteArray all;
    QDataStream record(&all, QIODevice::WriteOnly);
    for (const QString &table : m_tables) {
        TQuery q(&db, &tr);
        q.SQL = QStringList{u"SELECT * FROM "_s + table, where()};
        for (int k = 0; k < m_keys.size(); ++k)
            q.bind(m_keys[k], m_keyValues[k]);
        std::vector<QByteArray> rows;
        for (q.open(); !q.eof(); q.next()) {
            QByteArray row;
            QDataStream out(&row, QIODevice::WriteOnly);
            for (int i = 0; i < q.fieldCount(); ++i)
                if (!m_kept.contains(table + u"."_s + q.fieldName(i)))
                    out << q.fieldName(i) << q.field(i).value();
            rows.push_back(row);
        }
        q.close();
        if (table == m_tables.first())
            content.mainRow = !rows.empty();
        std::sort(rows.begin(), rows.end());
        record << table << quint32(rows.size());
        for (const QByteArray &row : rows)
            record << row;
    }
    content.digest = QCryptographicHash::hash(all, QCryptographicHash::Sha256);
    return content;
}

RecordStamp::Content RecordStamp::readCommitted(TDatabase &db) const
{
    TTransaction own(&db); // rolled back when it goes: it only reads
    own.startTransaction();
    return read(db, own);
}

void RecordStamp::take(TDatabase &db, TTransaction &tr)
{
    if (m_tables.isEmpty())
        return;
    m_content = read(db, tr);
    m_taken = true;
}

void RecordStamp::check(TDatabase &db, TTransaction &tr) const
{
    if (!m_taken)
        return;
    // Holding the main row serializes two saves of the record: the later one waits for the
    // earlier one's commit and then finds its change. A row that is not there holds nothing.
    try {
        TQuery lock(&db, &tr);
        lock.SQL = QStringList{u"SELECT "_s + m_keys.first() + u" FROM "_s + m_tables.first(), where(), u"WITH LOCK"_s};
        for (int k = 0; k < m_keys.size(); ++k)
            lock.bind(m_keys[k], m_keyValues[k]);
        lock.open();
        lock.close();
    } catch (const FbError &e) {
        if (!e.isLockConflict())
            throw;
        // The row changed after this transaction began, or is still held. Which one, only what
        // is committed now tells: this transaction can no longer see it.
        const Content now = readCommitted(db);
        if (now != m_content)
            refuse(now);
        throw;
    }
    const Content now = read(db, tr);
    if (now != m_content)
        refuse(now);
}

void RecordStamp::refuseStoredMeanwhile() const
{
    Content now;
    now.mainRow = true;
    refuse(now);
}

void RecordStamp::refuse(const Content &now) const
{
    const QString what = u"ほかの端末でこの"_s + m_what;
    if (m_content.mainRow && !now.mainRow)
        throw RecordChanged(what + u"が削除されています。\n\r"_s
                            + u"この画面の内容は登録していません。画面を閉じて一覧を確かめてから、もう一度入力してください。"_s);
    const QString done = !m_content.mainRow && now.mainRow ? u"登録"_s : u"変更"_s;
    throw RecordChanged(what + u"が"_s + done + u"されています。\n\r"_s
                        + u"この画面の内容は登録していません。画面を閉じて開き直し、ほかの端末で"_s + done
                        + u"された内容を確かめてから、もう一度入力してください。"_s);
}
