/*
 * Keeps the print choice's month as era month text: today's month from the clock to start,
 * normalised on exit, moved a month at a time, and read back as yyyymm.
 */
#include "FormRiyousyaPrintLogic.h"

#include "Clock.h"
#include "UnitEra.h"

RiyousyaPrintLogic::RiyousyaPrintLogic(const Clock &clock) : m_clock(clock) {}

QString RiyousyaPrintLogic::MonthText(const QDate &date)
{
    return DateToEraParts(YmdOfDate(date)).monthText();
}

std::optional<QDate> RiyousyaPrintLogic::ReadMonth(const QString &text)
{
    QString t = text.trimmed();
    // Dots become slashes before reading, so both separators are accepted.
    t.replace(u'.', u'/');
    return ReadDateText(t);
}

void RiyousyaPrintLogic::FormCreate()
{
    Month = MonthText(m_clock.today());
}

bool RiyousyaPrintLogic::monthExit()
{
    const auto date = ReadMonth(Month);
    if (!date)
        return false;
    Month = MonthText(*date);
    return true;
}

void RiyousyaPrintLogic::moveMonths(int months)
{
    // An unreadable Month is left as it is, with no move.
    if (const auto date = ReadMonth(Month))
        Month = MonthText(date->addMonths(months));
}

void RiyousyaPrintLogic::nextMonth()
{
    moveMonths(1);
}

void RiyousyaPrintLogic::beforeMonth()
{
    moveMonths(-1);
}

std::optional<int> RiyousyaPrintLogic::yearMonth() const
{
    const auto date = ReadMonth(Month);
    if (!date)
        return std::nullopt;
    // For example a date in March 2007 gives 2007 * 100 + 3 = 200703.
    return date->year() * 100 + date->month();
}
