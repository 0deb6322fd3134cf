/*
 * Builds the establishment query the claim writers share and caches its answers per id. It also
 * gives small helpers: recipient names for messages, removal of a work copy that returns its error
 * as text, designation codes chosen from service class and establishment class, and a reader that
 * finds a query's columns by name once. JigyousyoLookup reads through the TQuery it was given and
 * keeps its answers for its own lifetime. FieldReader reads the current row of whatever query it
 * wraps.
 */
#include "JigyousyoLookup.h"

#include "CsvFile.h"
#include "FbDatabase.h"
#include "SubmissionFile.h"
#include "UnitKaigoseikyuJigyouClass.h"

using namespace Qt::StringLiterals;

QStringList JigyousyoQuerySql(bool With2012)
{
    QStringList sql{u"SELECT"_s,
                    u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s,
                    u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
                    u"  M_JIGYOUSYO.JIGYOUSYO_KUBUN,"_s,
                    u"  M_JIGYOUSYO.TIIKI_KUBUN,"_s};
    // With2012 changes which column ends the list, so a comma follows SERVICE_CLASS only when more
    // columns come after it.
    if (With2012)
        sql << u"  M_JIGYOUSYO_SERVICE.SERVICE_CLASS,"_s << u"  M_JIGYOUSYO.KAITEI_2012,"_s
            << u"  M_JIGYOUSYO.TIIKI_KUBUN_2012"_s;
    else
        sql << u"  M_JIGYOUSYO_SERVICE.SERVICE_CLASS"_s;
    // The unqualified column in the condition is accepted by dialect 1.
    sql << u"FROM"_s << u"  M_JIGYOUSYO"_s
        << u"    LEFT JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s
        << u"WHERE"_s << u"  JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
    return sql;
}

JigyousyoLookup::Row JigyousyoLookup::find(int id)
{
    // An id already looked up, found or not, comes from the cache without running the query again.
    // The query then stays where the last database read left it.
    const auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd())
        return *it;
    m_query.close();
    m_query.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
    m_query.open();
    Row row;
    // The left join can give one row per service class. Only the first is read, and SERVICE_CLASS
    // is not read here.
    if (!m_query.eof()) {
        row.found = true;
        row.id = m_query.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
        row.code = m_query.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
        row.kubun = m_query.fieldByName(u"JIGYOUSYO_KUBUN"_s).asInteger();
        const TField tiiki = m_query.fieldByName(u"TIIKI_KUBUN"_s);
        row.tiiki = tiiki.asInteger();
        // asInteger reads NULL as 0, so the Null flag keeps a stored 0 apart from no value.
        row.tiikiNull = tiiki.isNull();
        if (m_with2012) {
            row.kaitei2012 = m_query.fieldByName(u"KAITEI_2012"_s).asInteger();
            const TField tiiki2012 = m_query.fieldByName(u"TIIKI_KUBUN_2012"_s);
            row.tiiki2012 = tiiki2012.asInteger();
            row.tiiki2012Null = tiiki2012.isNull();
        }
    }
    m_cache.insert(id, row);
    return row;
}

QString RecipientName(const QString &name1, const QString &name2, const QString &kana1, const QString &kana2,
                      const QString &separator)
{
    // Trims both parts and puts the separator between them only when both hold text: " 山田" and "太郎
    // " give 山田 太郎, while "山田" and "" give 山田.
    const auto joined = [&separator](const QString &first, const QString &second) -> QString {
        const QString a = first.trimmed(), b = second.trimmed();
        if (a.isEmpty() || b.isEmpty())
            return a + b;
        return a + separator + b;
    };
    const QString name = joined(name1, name2);
    // Falls back to the kana only when both name parts are blank.
    return name.isEmpty() ? joined(kana1, kana2) : name;
}

QString RecipientLabel(int riyousyaId, const QString &name1, const QString &name2, const QString &kana1,
                       const QString &kana2)
{
    return u"利用者「"_s + RecipientName(name1, name2, kana1, kana2, u" "_s) + u"」（ID "_s
           + QString::number(riyousyaId) + u"）"_s;
}

QString TryRemoveWorkCopy(const QString &FileName)
{
    try {
        RemoveWorkCopy(FileName);
    } catch (const std::exception &e) {
        return errorText(e);
    }
    return QString();
}

int DesignationCode(int JigyousyoKubun)
{
    switch (JigyousyoKubun) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 5;
    case 3: return 6;
    // Any other establishment class gives 0.
    default: return 0;
    }
}

bool IsChiikiMittyakuClass(int ServiceClass)
{
    switch (ServiceClass) {
    case 32: case 36: case 37: case 38: case 39: case 54: case 68: case 69:
    case 71: case 72: case 73: case 74: case 75: case 77: case 78: case 79:
        return true;
    default:
        return false;
    }
}

bool IsSougouJigyouClass(int ServiceClass)
{
    // Both ends count: 0xA1 and 0xAF are in the range.
    return ServiceClass >= 0xA1 && ServiceClass <= 0xAF;
}

int LineDesignationCode(int ServiceClass, int JigyousyoKubun)
{
    // The service class decides before the establishment class. A class in both sets still gets 5,
    // and the establishment class counts only when the service class is in neither set.
    if (IsChiikiMittyakuClass(ServiceClass))
        return 5;
    if (IsSougouJigyouClass(ServiceClass))
        return 6;
    return DesignationCode(JigyousyoKubun);
}

int FieldReader::index(const char16_t *name)
{
    // The cache is keyed by the name's address, not its text. The same literal hits, while the
    // same text at another address searches again and adds its own entry.
    const auto it = m_index.constFind(name);
    if (it != m_index.constEnd())
        return *it;
    // Field names are held upper case, so the wanted name is upper-cased before the compare; the
    // first match wins.
    const QString wanted = QString::fromUtf16(name).toUpper();
    for (int i = 0; i < m_query.fieldCount(); ++i) {
        if (m_query.fieldName(i) == wanted) {
            m_index.insert(name, i);
            return i;
        }
    }
    throw FbError(u"列 "_s + wanted + u" がありません。"_s);
}

int FieldReader::integer(const char16_t *name)
{
    return m_query.field(index(name)).asInteger();
}

QString FieldReader::text(const char16_t *name)
{
    return m_query.field(index(name)).asString();
}
