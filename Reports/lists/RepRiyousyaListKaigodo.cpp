/*
 * Narrows the recipient list to certification periods that end in a given month, or up to it.
 * ShowReport stores YearMonth and UpToMonth before loadRows, because the overridden choosePeriod
 * and periodMark read them for each recipient. No condition is passed, so hidden recipients are
 * read too.
 */
#include "RepRiyousyaListKaigodo.h"

#include "UnitEra.h"
#include "UnitStrConv.h"

using namespace Qt::StringLiterals;

QString TrptRiyousyaListKaigodo::MonthCaption(int yearMonth)
{
    // Day 1 is added to make a full date for the era month text, which is then widened.
    return StrConv(u"【有効期限："_s + DateToEraParts(yearMonth * 100 + 1).monthText() + u"】"_s, StrConvWide);
}

const TrptRiyousyaList::Kaigodo *TrptRiyousyaListKaigodo::choosePeriod(const QVector<Kaigodo> &periods) const
{
    for (const Kaigodo &k : periods) {
        // Dividing a yyyymmdd end by 100 drops the day, leaving yyyymm.
        const int endMonth = k.End / 100;
        if (UpToMonth ? endMonth <= YearMonth : endMonth == YearMonth)
            return &k;
    }
    return nullptr;
}

// With UpToMonth false, every chosen period ends in YearMonth, so no name gets a mark.
QString TrptRiyousyaListKaigodo::periodMark(const Kaigodo &k) const
{
    // Marked from the period printed on this row.
    return k.End / 100 < YearMonth ? u"＊"_s : QString();
}

void TrptRiyousyaListKaigodo::ShowReport(int yearMonth, bool upToMonth)
{
    YearMonth = yearMonth;
    UpToMonth = upToMonth;
    item("itmFooter")->Text = u"※ 氏名欄に＊が付加されている場合はすでに有効期限切れです。"_s;
    // Only up-to-month lists can hold periods that already ended, so the footer is shown only
    // then.
    item("itmFooter")->Enabled = upToMonth;
    item("itmAllList")->Text = MonthCaption(yearMonth);
    try {
        loadRows(QString());
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}
