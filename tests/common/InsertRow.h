#pragma once
// One row into a table of the test database given, on its shared transaction: the columns and their
// values as bound parameters, optionally the generated key back.

#include "FbDatabase.h"
#include "TestDatabase.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace TestRows {

using namespace Qt::StringLiterals;

using Row = QList<QPair<QString, QVariant>>;

inline int insert(TestDatabase &t, const QString &table, const Row &values, const QString &returning = QString())
{
    QStringList names, params;
    for (const auto &v : values) {
        names << v.first;
        params << u':' + v.first;
    }
    TQuery q(t.db());
    q.SQL << u"INSERT INTO "_s + table + u" ("_s + names.join(u", "_s) + u") VALUES ("_s + params.join(u", "_s) + u")"_s;
    if (!returning.isEmpty())
        q.SQL << u"RETURNING "_s + returning;
    for (const auto &v : values)
        q.paramByName(v.first).setValue(v.second);
    q.execSQL();
    return returning.isEmpty() ? 0 : q.fieldByName(returning).asInteger();
}

} // namespace TestRows
