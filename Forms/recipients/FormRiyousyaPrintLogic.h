#pragma once
// The print selection of the recipient list: which of the three lists, and for the certification
// list the month (an era month text such as 平成19年01月) and whether periods that ended before
// it are printed too.

#include <QDate>
#include <QString>

#include <optional>

class Clock;

class RiyousyaPrintLogic
{
public:
    enum Choice { List, Tantousya, KaigoHoken };

    explicit RiyousyaPrintLogic(const Clock &clock);

    Choice Selected = List;
    QString Month;      // EditMonth
    bool Term = false;  // chkTerm: periods ending in or before the month

    // The month, 次月, 前月 and chkTerm are used only by the certification list.
    bool monthControlsEnabled() const { return Selected == KaigoHoken; }

    // EditMonth := this month.
    void FormCreate();
    // EditMonthExit: a readable text is rewritten as its era month (true); otherwise it stays
    // (false: error colour).
    bool monthExit();
    // 次月 / 前月: one calendar month on; nothing happens to an unreadable text.
    void nextMonth();
    void beforeMonth();

    // yyyymm of the month text; none when it cannot be read as a date.
    std::optional<int> yearMonth() const;

    // era name + two-digit year + "年" + two-digit month + "月".
    static QString MonthText(const QDate &date);
    static std::optional<QDate> ReadMonth(const QString &text);

private:
    void moveMonths(int months);
    const Clock &m_clock;
};
