#pragma once
// Dates, months and sex codes as the forms print them, and the total line of a recipient in a
// loaded benefit-management file.

#include <QString>

class TCsvFile;

// True when yyyymmdd is a calendar date.
bool IsValidYmd(int date);

// Era name (明治, 大正 and 昭和 only) + era year + "年" + month + "月" + day + "日", unpadded
// ("昭和10年4月2日"); a later era prints without its name ("1年1月8日"). "" for no valid date
// or a date before the first era.
QString GetBirthdayEraText(int birthDate);
// Era name + era year + "年" + month + "月", unpadded ("平成19年1月"); "" for no valid month.
QString GetEraMonthText(int month);
// False for no valid date (or a date before the first era); else the era row and era yymmdd.
bool CheckEraDate(int date, int &eraIndex, int &eraYmd);
// False (Digits untouched) for no valid date; else era year, month and day each "%2d" (6 chars).
bool GetEraDateDigits(int date, int &eraIndex, QString &digits);
// "男" for 1, "女" for 2, "" otherwise.
QString GetSeibetuText(int code);

// The row of the recipient's total line (column 9 = 99) from StartRow on, as long as the rows
// belong to HihokensyaNo (column 10); -1 when another recipient's line or the end of the rows
// comes first. A cell that is no integer counts as 0.
int FindGoukeiRow(TCsvFile &csv, const QString &hihokensyaNo, int startRow);

// A cell read as an integer: the trimmed text as decimal, `fallback` when it is none or the
// cell cannot be read (row or column outside the file).
int CsvInt(TCsvFile &csv, int col, int row, int fallback = 0);
// A cell's text, "" when it cannot be read.
QString CsvText(TCsvFile &csv, int col, int row);
