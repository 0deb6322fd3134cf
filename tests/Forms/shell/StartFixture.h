#pragma once
// The establishments a start finds: the start dialog's and the main window's start tests add them.

#include "FbDatabase.h"
#include "TestDatabase.h"

#include <QString>

namespace StartFixture {

using namespace Qt::StringLiterals;

inline void addJigyousyo(TestDatabase &t, int id, const QString &code, const QString &name, int tajigyousyo)
{
    TQuery q(t.db());
    q.SQL << u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO)"_s
          << u"VALUES (:ID, :CODE, :NAME, :TA)"_s;
    q.bind(u"ID"_s, id).bind(u"CODE"_s, code).bind(u"NAME"_s, name).bind(u"TA"_s, tajigyousyo);
    q.execSQL();
    t.tr().commit();
}

inline void addOwn(TestDatabase &t, int n)
{
    for (int i = 1; i <= n; ++i)
        addJigyousyo(t, i, u"14000000%1"_s.arg(i, 2, 10, QChar(u'0')), u"自事業所%1"_s.arg(i), 0);
}

} // namespace StartFixture
