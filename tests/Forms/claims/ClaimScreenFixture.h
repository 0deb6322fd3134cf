#pragma once
// Database fixtures for the submission screens' tests: own establishments, recipients with their
// month's sheets, written through the test database they are given (see tests/core/ClaimFixture.h for the writers'),
// and a step of the screens' tests.

#include "FbDatabase.h"
#include "InsertRow.h"
#include "TestDatabase.h"

#include <QColor>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTest>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace ClaimScreenFixture {

using TestRows::insert;
using TestRows::Row;

// An own establishment offering ServiceClass, with its regional grades (a null QVariant is NULL).
inline int office(TestDatabase &t, const QString &code, const QString &name, int serviceClass, const QVariant &tiiki,
                  const QVariant &kaitei2012, const QVariant &tiiki2012)
{
    const int id = insert(t, u"M_JIGYOUSYO"_s,
                          {{u"JIGYOUSYO_CODE"_s, code}, {u"JIGYOUSYO_NAME"_s, name}, {u"TAJIGYOUSYO"_s, 0},
                           {u"JIGYOUSYO_KUBUN"_s, 0}, {u"TIIKI_KUBUN"_s, tiiki}, {u"KAITEI_2012"_s, kaitei2012},
                           {u"TIIKI_KUBUN_2012"_s, tiiki2012}},
                          u"JIGYOUSYO_ID"_s);
    insert(t, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, id}, {u"SERVICE_CLASS"_s, serviceClass}});
    return id;
}

inline int person(TestDatabase &t, const QString &name1, const QString &name2, const QString &kana, int birthday,
                  int sex)
{
    return insert(t, u"M_RIYOUSYA"_s,
                  {{u"RIYOUSYA_NAME1"_s, name1}, {u"RIYOUSYA_NAME2"_s, name2}, {u"RIYOUSYA_KANA1"_s, kana},
                   {u"RIYOUSYA_BIRTHDAY"_s, birthday}, {u"RIYOUSYA_SEX"_s, sex}, {u"LIST_UP"_s, 1}},
                  u"RIYOUSYA_ID"_s);
}

// The recipient's insured number, by which the printed statements find the recipient's name.
inline void insured(TestDatabase &t, int riyousyaId, const QString &hokensyaNo, const QString &hihokensyaNo)
{
    insert(t, u"M_RIYOUSYA_KAIGODO"_s,
           {{u"RIYOUSYA_ID"_s, riyousyaId}, {u"HOKENSYA_NO"_s, hokensyaNo}, {u"HIHOKENSYA_NO"_s, hihokensyaNo}});
}

// The recipient's sheet of the month with whatever columns the case needs.
inline void sheet(TestDatabase &t, int riyousyaId, int kyufuMonth, Row values)
{
    values.prepend({u"RIYOUSYA_ID"_s, riyousyaId});
    values.prepend({u"KYUFU_MONTH"_s, kyufuMonth});
    insert(t, u"R_KYUFU_MONTH"_s, values);
}

inline qint64 scalar(TestDatabase &t, const QString &sql)
{
    TQuery q(t.db());
    q.SQL << sql;
    q.open();
    const qint64 v = q.eof() ? 0 : q.field(0).asInt64();
    q.close();
    return v;
}

// Enters Edit and leaves it by Tab, unchanged; its colour afterwards.
inline QColor colourAfterLeaving(QLineEdit *edit)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    return edit->palette().color(QPalette::Base);
}

} // namespace ClaimScreenFixture
