/*
 * Turns yyyymmdd dates and yyyymm months into the era texts and digit rows the forms print, and
 * reads CSV cells without letting a read failure escape. The era helpers go through CheckEraDate
 * or GetEraDate, so an invalid date or one before the first era gives an empty or false result.
 */
#include "UnitKaigoSeikyuClass.h"

#include "CsvFile.h"
#include "RecordFields.h"
#include "UnitEra.h"

#include <QDate>

using namespace Qt::StringLiterals;

bool IsValidYmd(int date)
{
    if (date <= 0)
        return false;
    // Example: 20230230 splits into 2023, 2 and 30, which QDate rejects.
    return QDate(date / 10000, (date % 10000) / 100, date % 100).isValid();
}

QString GetBirthdayEraText(int birthDate)
{
    int eraIndex = 0;
    int eraYmd = 0;
    if (!CheckEraDate(birthDate, eraIndex, eraYmd))
        return QString();
    QString name;
    if (eraIndex >= 0 && eraIndex <= 2)
        name = EraTable[size_t(eraIndex)].Name.toString();
    // The year is the era year from eraYmd; the month and day come from the calendar date and are
    // printed without padding.
    return name + QString::number(eraYmd / 10000) + u"年"_s + QString::number((birthDate % 10000) / 100) + u"月"_s
           + QString::number(birthDate % 100) + u"日"_s;
}

QString GetEraMonthText(int month)
{
    // The month is yyyymm, so 200701 is checked as the date 20070101.
    if (!IsValidYmd(month * 100 + 1))
        return QString();
    int eraIndex = 0;
    int eraYmd = 0;
    GetEraDate(month * 100 + 1, eraIndex, eraYmd);
    if (eraYmd == 0)
        return QString();
    const TEraDateParts parts = DateToEraParts(month * 100 + 1);
    return parts.Name + QString::number(parts.Year.toInt()) + u"年"_s + QString::number(parts.Month.toInt()) + u"月"_s;
}

bool CheckEraDate(int date, int &eraIndex, int &eraYmd)
{
    if (!IsValidYmd(date))
        return false;
    int index = 0;
    int ymd = 0;
    GetEraDate(date, index, ymd);
    if (ymd == 0) // before the first era: no era to print
        return false;
    eraIndex = index;
    eraYmd = ymd;
    return true;
}

bool GetEraDateDigits(int date, int &eraIndex, QString &digits)
{
    int ymd = 0;
    if (!CheckEraDate(date, eraIndex, ymd))
        return false;
    // arg with width 2 pads with spaces: an era yymmdd of 190108 gives "19 1 8".
    digits = u"%1%2%3"_s.arg(ymd / 10000, 2).arg((ymd % 10000) / 100, 2).arg(ymd % 100, 2);
    return true;
}

QString GetSeibetuText(int code)
{
    if (code == 1)
        return u"男"_s;
    if (code == 2)
        return u"女"_s;
    return QString();
}

QString CsvText(TCsvFile &csv, int col, int row)
{
    if (row < 0 || row >= csv.GetRowCount() || col < 0)
        return QString();
    // Any std::exception raised while reading the cell also yields an empty text.
    try {
        return csv.GetCellText(col, row);
    } catch (const std::exception &) {
        return QString();
    }
}

int CsvInt(TCsvFile &csv, int col, int row, int fallback)
{
    bool ok = false;
    const int v = CsvText(csv, col, row).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

int FindGoukeiRow(TCsvFile &csv, const QString &hihokensyaNo, int startRow)
{
    const int rows = csv.GetRowCount();
    int r = startRow;
    // Example: from row 5, rows 5 and 6 of the recipient with line numbers 1 and 2, then row 7
    // with 99, return 7. The start row itself is not checked against the recipient.
    while (r >= 0 && r < rows) {
        if (CsvInt(csv, CsvColumn(KanriField::LineNo), r) == 99)
            return r;
        ++r;
        // The file always ends with its end record, but one cut short must not be read past.
        if (r >= rows || CsvText(csv, CsvColumn(KanriField::HihokensyaNo), r) != hihokensyaNo)
            return -1;
    }
    return -1;
}
