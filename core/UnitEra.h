#pragma once
// Japanese era dates. Dates are stored as yyyymmdd integers (99999999 = open end), months as
// yyyymm; screens and forms show them in the era calendar ("平成21年04月01日").
#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class Clock;

// The stored end of a period that has none.
constexpr int OpenEndDate = 99999999;

struct TEraEntry
{
    QStringView Name;   // 明治, 大正, …
    QStringView Letter; // M, T, S, H, R; empty in a spare row
    int StartDate;      // yyyymmdd, first day of the era
};

// The eras in order. The list ends at the first row with an empty letter; the last row is spare.
inline constexpr std::array<TEraEntry, 6> EraTable{{
    {u"明治", u"M", 18680908},
    {u"大正", u"T", 19120730},
    {u"昭和", u"S", 19261225},
    {u"平成", u"H", 19890108},
    {u"令和", u"R", 20190501},
    {u"", u"", 0},
}};

// EraIndex := the EraTable row of the date; EraYmd := era year (from 1) × 10000 + month × 100 +
// day. A date before the first era leaves both 0.
void GetEraDate(int date, int &eraIndex, int &eraYmd);

// The pieces of an era date, each year/month/day two digits ("01").
struct TEraDateParts
{
    QString Letter; // "H"
    QString Year;   // "27"
    QString Month;  // "04"
    QString Day;    // "01"
    QString Name;   // "平成"

    // Name + Year + "年" + Month + "月" + Day + "日"
    QString dateText() const;
    // Name + Year + "年" + Month + "月"
    QString monthText() const;
};

// A date before the first era gives the letter M, the name 明治 and "00" for year, month and day.
TEraDateParts DateToEraParts(int date);

// Age in whole years on OnYmd, OnYmd 0 meaning the clock's today; 0 when the birth date is <= 0
// or the age is not positive.
int CalcAgeYmd(int birthYmd, int onYmd, const Clock &clock);
// Through CalcAgeYmd; an invalid date counts as 0.
int CalcAge(const QDate &birthDate, const QDate &onDate);

// Reads a date typed or shown on a screen, independent of any locale. Accepted, with optional
// blanks between the parts and full-width digits:
//   yyyy/m/d      yyyy年m月d日     (Gregorian, four-digit year)
//   平成27年5月1日  H27/5/1  令和元年5月1日  (era name or letter M T S H R, era year 1..99 or 元)
// and the month forms yyyy/m, yyyy年m月, 平成27年05月, H27/5, which read as the first of the
// month. An era date must not lie before the start of its era. "." is not a separator here:
// NormalizeEraDateText and EraDateTextToYmd turn it into "/" first.
std::optional<QDate> ReadDateText(const QString &text);

// The era texts below cover the dates from the first day of the first era to the last day of
// era year 99 of the last era; their era text reads back to the same date.

// True with the era text of the date when Text is a date ("." read as "/"); True with EraText
// untouched when Text is blank; False when Text is no date or one the era texts cannot show.
bool NormalizeEraDateText(const QString &text, QString &eraText);
// yyyymmdd of the date in Text ("." read as "/"), DefaultValue when Text is blank or no date.
int EraDateTextToYmd(const QString &text, int defaultValue);
// True with the era text of Date; False (Text untouched) for 0, an impossible calendar date or a
// date the era texts cannot show.
bool YmdToEraDateText(int date, QString &text);

// The month text of the monthly screens: era name + two-digit era year + "年" + two-digit month +
// "月" of the month's first day ("平成27年05月"); "" when yyyymm is no month the era texts show.
QString EraMonthText(int yyyymm);
QString EraMonthText(const QDate &date);
// yyyymm of a month text (or any text ReadDateText accepts); DefaultValue when it is none.
int EraMonthTextToYm(const QString &text, int defaultValue = 0);
// The month `months` after (before, when negative) the month yyyymm, as yyyymm.
int AddMonthsYm(int yyyymm, int months);

// yyyymmdd <-> QDate. DateOfYmd gives an invalid QDate for an impossible date (0, 99999999, …).
int YmdOfDate(const QDate &date);
QDate DateOfYmd(int ymd);
