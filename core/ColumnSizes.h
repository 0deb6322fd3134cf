#pragma once
// The sizes of the schema's text columns: the one place the screens take an edit's maximum length
// from. VARCHAR(n) in SJIS_0208 holds n characters of any kind (up to 2n bytes), so an edit that
// holds no more than n characters always fits. A test holds this table against the columns of a new
// database.

#include <QList>
#include <QStringView>

struct TextColumnSize
{
    QStringView table;
    QStringView column;
    int size; // characters
};

// Every text column of the current schema.
const QList<TextColumnSize> &TextColumnSizes();

// The size of Table.Column in characters. Throws MorvintError for a column that is not in the table
// (a screen bound to a column that does not exist).
int ColumnSize(QStringView table, QStringView column);
