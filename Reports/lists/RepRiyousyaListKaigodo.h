#pragma once
// 利用者一覧 of the certifications ending in a month (or up to it): the recipient list's layout,
// for the recipients with such a period, the latest starting one printed. A period that ended
// before the month is marked with "＊" before the name.

#include "RepRiyousyaList.h"

class TrptRiyousyaListKaigodo : public TrptRiyousyaList
{
    Q_OBJECT
public:
    using TrptRiyousyaList::TrptRiyousyaList;

    // YearMonth: yyyymm; UpToMonth: periods ending in or before it (else in it).
    void ShowReport(int YearMonth, bool UpToMonth);

    int YearMonth = 0;
    bool UpToMonth = false;

    // 【有効期限：平成１９年０３月】
    static QString MonthCaption(int yearMonth);

protected:
    const Kaigodo *choosePeriod(const QVector<Kaigodo> &periods) const override;
    bool listsWithoutPeriod() const override { return false; }
    QString periodMark(const Kaigodo &k) const override;
};
