#pragma once
// Helpers the claim writers share: the establishment query and a per-run cache of its answers,
// and the text that names a recipient.

#include <QHash>
#include <QString>
#include <QStringList>

#include <exception>

class TQuery;

// The writers' query on M_JIGYOUSYO (with its service classes) by the parameter JIGYOUSYO_ID.
// With2012 adds KAITEI_2012 and TIIKI_KUBUN_2012.
QStringList JigyousyoQuerySql(bool With2012);

// Looks establishments up through the writer's query, once per id and run.
class JigyousyoLookup
{
public:
    struct Row
    {
        bool found = false;
        int id = 0;
        QString code;
        int kubun = 0;
        int tiiki = 0;
        bool tiikiNull = true; // no older regional class stored
        int kaitei2012 = 0;
        int tiiki2012 = 0;
        bool tiiki2012Null = true; // no April-2012 grade stored (or not read)
    };
    explicit JigyousyoLookup(TQuery &query, bool with2012 = false) : m_query(query), m_with2012(with2012) {}
    // Closes the query, sets JIGYOUSYO_ID, opens it and reads its first row. The query is left
    // open on that row.
    Row find(int id);

private:
    TQuery &m_query;
    bool m_with2012;
    QHash<int, Row> m_cache;
};

// Reads a query's columns by name, finding each name's column once (the first column of that
// name, as fieldByName does). For the writers' per-row loops.
class FieldReader
{
public:
    explicit FieldReader(const TQuery &query) : m_query(query) {}
    int integer(const char16_t *name);
    QString text(const char16_t *name);

private:
    int index(const char16_t *name);
    const TQuery &m_query;
    QHash<const void *, int> m_index;
};

// A recipient's name in a message: the name, or for one entered by the kana alone, the kana.
QString RecipientName(const QString &name1, const QString &name2, const QString &kana1, const QString &kana2,
                      const QString &separator);
// "利用者「山田 太郎」（ID 12）"; "利用者「ﾔﾏﾀﾞ ﾀﾛｳ」（ID 12）" for a recipient known by the kana alone.
QString RecipientLabel(int riyousyaId, const QString &name1, const QString &name2, const QString &kana1,
                       const QString &kana2);
// Removes a work copy; returns the error text, empty when it is gone.
QString TryRemoveWorkCopy(const QString &FileName);
