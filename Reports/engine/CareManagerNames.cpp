/*
 * Reads every office's care-manager names once into a hash keyed by office id and numeric number,
 * which find then answers from memory; load empties the hash first, so calling it again reloads
 * rather than adds.
 */
#include "CareManagerNames.h"

#include "DataModule1.h"

using namespace Qt::StringLiterals;

void TCareManagerNames::load(TDM1 &Dm)
{
    m_names.clear();
    TQuery q(Dm.DB_MORVINT);
    q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, SIEN_TANTOU_NO, SIEN_TANTOU_NAME FROM M_JIGYOUSYO_SIEN_TANTO"_s};
    for (q.open(); !q.eof(); q.next()) {
        bool isNumber = false;
        // Text such as " 07" trims and parses to 7, matching a sheet's 7; empty or non-numeric
        // text fails and skips the row.
        const qint64 number = q.fieldByName(u"SIEN_TANTOU_NO"_s).asString().trimmed().toLongLong(&isNumber);
        if (!isNumber || number <= 0)
            continue;
        const std::pair key{q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger(), number};
        if (!m_names.contains(key))
            m_names.insert(key, q.fieldByName(u"SIEN_TANTOU_NAME"_s).asString());
    }
}

std::optional<QString> TCareManagerNames::find(int officeId, qint64 number) const
{
    if (number <= 0)
        return std::nullopt;
    const auto it = m_names.constFind({officeId, number});
    if (it == m_names.constEnd())
        return std::nullopt;
    return *it;
}
