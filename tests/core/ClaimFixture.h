/*
 * Each helper writes one kind of row by passing a table name and its column/value pairs to
 * TestRows::insert. jigyousyo and riyousya also pass the key column and return the generated id.
 * The later helpers take those ids, so a test creates establishments and recipients before any
 * sheet, line, queue row, claim or list entry that refers to them. writeFile and readFile handle
 * files outside the database, for checks on files the writers leave behind.
 */
#pragma once
// Small database fixtures for the claim writers: establishments, recipients, sheets, lines,
// queue rows, calculated claims and the hand-over list, written through the test database given.

#include "FbDatabase.h"
#include "InsertRow.h"
#include "TestDatabase.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace ClaimFixture {

using TestRows::insert;
using TestRows::Row;

// The name is built from the code, so each establishment gets a different name; a serviceClass of
// zero or less adds no service row.
inline int jigyousyo(TestDatabase &t, const QString &code, int kubun, int tiiki, int kaitei2012, int tiiki2012,
                     int serviceClass)
{
    const int id = insert(t, u"M_JIGYOUSYO"_s,
                          {{u"JIGYOUSYO_CODE"_s, code}, {u"JIGYOUSYO_NAME"_s, QString(u"事業所"_s + code)}, {u"TAJIGYOUSYO"_s, 0},
                           {u"JIGYOUSYO_KUBUN"_s, kubun}, {u"TIIKI_KUBUN"_s, tiiki}, {u"KAITEI_2012"_s, kaitei2012},
                           {u"TIIKI_KUBUN_2012"_s, tiiki2012}},
                          u"JIGYOUSYO_ID"_s);
    if (serviceClass > 0)
        insert(t, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, id}, {u"SERVICE_CLASS"_s, serviceClass}});
    return id;
}

// kana is a QVariant so a test can also pass a null; LIST_UP is always set to 1.
inline int riyousya(TestDatabase &t, const QString &name1, const QString &name2, const QVariant &kana, int birthday,
                    int sex)
{
    return insert(t, u"M_RIYOUSYA"_s,
                  {{u"RIYOUSYA_NAME1"_s, name1}, {u"RIYOUSYA_NAME2"_s, name2}, {u"RIYOUSYA_KANA1"_s, kana},
                   {u"RIYOUSYA_BIRTHDAY"_s, birthday}, {u"RIYOUSYA_SEX"_s, sex}, {u"LIST_UP"_s, 1}},
                  u"RIYOUSYA_ID"_s);
}

// A sheet: the recipient and month plus whatever columns the case needs.
inline void month(TestDatabase &t, int riyousyaId, int kyufuMonth, Row values)
{
    // Both columns are prepended, so the row starts with KYUFU_MONTH, then RIYOUSYA_ID, then the
    // caller's columns.
    values.prepend({u"RIYOUSYA_ID"_s, riyousyaId});
    values.prepend({u"KYUFU_MONTH"_s, kyufuMonth});
    insert(t, u"R_KYUFU_MONTH"_s, values);
}

inline void meisai(TestDatabase &t, int riyousyaId, int kyufuMonth, int jigyousyoId, int serviceClass, int tani)
{
    insert(t, u"R_KYUFU_MEISAI"_s, {{u"KYUFU_MONTH"_s, kyufuMonth}, {u"RIYOUSYA_ID"_s, riyousyaId},
                                    {u"JIGYOUSYO_ID"_s, jigyousyoId}, {u"SERVICE_CLASS"_s, serviceClass},
                                    {u"KYUFU_TANI"_s, tani}});
}

inline void queue(TestDatabase &t, int riyousyaId, int kyufuMonth, int seikyuMonth)
{
    insert(t, u"TEMP_KYUFU_CREATE"_s,
           {{u"RIYOUSYA_ID"_s, riyousyaId}, {u"KYUFU_MONTH"_s, kyufuMonth}, {u"SEIKYU_MONTH"_s, seikyuMonth}});
}

// A calculated claim; additions are claimed when their units are given.
inline void seikyu(TestDatabase &t, int riyousyaId, int kyufuMonth, int serviceCode, int tanisu, int seikyuGaku,
                   int syokiTani = 0, int rensyouTani = 0)
{
    // SEIKYU_MONTH is set from kyufuMonth. Each addition's flag and code are set only when its
    // units are above zero; with zero units, the flag and the code are both 0.
    insert(t, u"R_KYUFU_SEIKYU"_s,
           {{u"SEIKYU_MONTH"_s, kyufuMonth}, {u"RIYOUSYA_ID"_s, riyousyaId}, {u"SERVICE_CODE"_s, serviceCode},
            {u"TANISU"_s, tanisu}, {u"SYOKAI_KASAN"_s, syokiTani > 0 ? 1 : 0},
            {u"SYOKI_KASAN_CODE"_s, syokiTani > 0 ? 464001 : 0}, {u"SYOKI_KASAN_TANI"_s, syokiTani},
            {u"RENSYOU_KASAN"_s, rensyouTani > 0 ? 1 : 0}, {u"RENSYOU_KASAN_CODE"_s, rensyouTani > 0 ? 466131 : 0},
            {u"RENSYOU_KASAN_TANI"_s, rensyouTani}, {u"SEIKYU_GAKU"_s, seikyuGaku}, {u"KOUHI_TANISU"_s, 0},
            {u"KOUHI_SEIKYU_GAKU"_s, 0}});
}

inline void printList(TestDatabase &t, const QList<int> &riyousyaIds)
{
    // PRINT_NO counts from 1 in list order, and an id given twice gets two rows.
    int n = 0;
    for (int id : riyousyaIds)
        insert(t, u"P_RIYOUSYA"_s, {{u"RIYOUSYA_ID"_s, id}, {u"PRINT_NO"_s, ++n}});
}

// A file that was there before the run (last month's file, one already submitted).
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // WriteOnly empties an existing file first; the result is false if the file does not open or
    // if the write comes up short.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which looks the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace ClaimFixture
