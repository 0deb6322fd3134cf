#pragma once
// The sheets an "821" file holds, one entry a recipient-month: its insured number and 作成区分, in
// the file's order; "no file" when there is none.

#include "Clock.h"
#include "CsvFile.h"
#include "RecordFields.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QStringList>

inline QStringList FiledSheets(const QString &path)
{
    using namespace Qt::StringLiterals;
    if (!QFile::exists(path))
        return {u"no file"_s};
    const FixedClock clock(QDateTime(QDate(2015, 5, 10), QTime(9, 0)));
    TCsvFile csv(clock);
    csv.LoadFromFile(path);
    QStringList sheets;
    for (int row = 1; row < csv.GetRowCount(); ++row)
        if (csv.GetCellText(CsvColumn(KanriField::LineNo), row).toInt() == 1)
            sheets << csv.GetCellText(CsvColumn(KanriField::HihokensyaNo), row) + u' '
                          + csv.GetCellText(CsvColumn(KanriField::Sakusei), row);
    return sheets;
}
