/*
 * Builds and keeps the benefit-management list for one service month and carries out the list's
 * writes. loadList fills Rows from the recipients whose certification period covers KyufuMonth,
 * marking each row with this month's sheet state or with last month's sheet for copying.
 * buildKyufuKanri assembles one recipient's record, either from the masters or from the month's
 * stored sheet, through four queries prepared once in the constructor. copyMonth, transfer and
 * deleteSheet change the stored sheets, each in a guarded transaction on IBTransaction1. copyMonth
 * and transfer refuse to run until setMonth has fixed the month, and afterwards they reload Rows.
 */
#include "FormKyufuKanriListLogic.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FormKyufuKanriLogic.h"
#include "KyufuKanriProgress.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "RecordStamp.h"
#include "ReformMonths.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitStrConv.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The row's flag cells carry "1" for a set flag and an empty string otherwise.
QString flag(bool on) { return on ? u"1"_s : QString(); }

// Widens a yyyymm month to the yyyymmdd range that contains every day of it. For example, 202404
// gives PERIOD_FIRST 20240400 and PERIOD_LAST 20240499, so any date stored as yyyymmdd in that
// month falls between the two.
void bindPeriod(TQuery &q, int month)
{
    q.bind(u"PERIOD_FIRST"_s, qint64(month) * 100);
    q.bind(u"PERIOD_LAST"_s, qint64(month) * 100 + 99);
}

// Shown by monthNotFixed whenever copy or transfer is asked for before setMonth has succeeded.
const QString MonthNotFixedText = u"提供年月を決定して設定ボタンを押してください。"_s;

} // namespace

// Picks the limit table by the month on the same yyyymm scale as kyufuMonth: months before
// Reform201404 use GetGendogaku, and that month and later use GetGendogaku201404.
int CareLevelLimit(int kyufuMonth, int kaigodo)
{
    return kyufuMonth < Reform201404 ? GetGendogaku(kaigodo) : GetGendogaku201404(kaigodo);
}

// Goes through QDate so that the year wraps. 202401 becomes the date 2024-01-01, one month back is
// 2023-12-01, and the result is 202312. A month that is not a valid date returns 0, which loadList
// treats as no month.
int PreviousMonth(int yyyymm)
{
    const QDate first = DateOfYmd(yyyymm * 100 + 1);
    if (!first.isValid())
        return 0;
    const QDate prev = first.addMonths(-1);
    return prev.year() * 100 + prev.month();
}

// The order of the values here is the grid's column order, and KyufuKanriListColumnCount is only a
// reserve hint. Adding a column means changing both together.
QStringList KyufuKanriListRow::cells(int no) const
{
    QStringList c;
    c.reserve(KyufuKanriListColumnCount);
    c << QString::number(no) << QString::number(RiyousyaId) << Sentaku << RiyousyaName << HokensyaNo
      << HihokensyaNo << KaigodoName << flag(Sinki) << flag(Syusei) << flag(Torikesi) << flag(ZengetuAri)
      << ZengetuCopy << flag(HiSentaku) << flag(Nana2) << flag(Nana3);
    return c;
}

// All four member queries share the database connection and IBTransaction1. Their SQL is written
// once here, so later calls only rebind parameters and reopen.
KyufuKanriListLogic::KyufuKanriListLogic(TDM1 &dm, Prompter &prompter)
    : m_dm(dm)
    , m_prompter(prompter)
    , m_sheetTest(&dm.DB_MORVINT, &dm.IBTransaction1)
    , m_master(&dm.DB_MORVINT, &dm.IBTransaction1)
    , m_month(&dm.DB_MORVINT, &dm.IBTransaction1)
    , m_kouhi(&dm.DB_MORVINT, &dm.IBTransaction1)
{
    prepareRecordQueries();
}

KyufuKanriListLogic::~KyufuKanriListLogic() = default;

// Example: for month 202404 and a period from 20240415 to 20250414, 20240415 <= 20240499 and
// 20250414 >= 20240400, so the period counts as covering the month.
QString KyufuKanriListLogic::PeriodCondition()
{
    // The span of months [start, end] covers the month: start's month <= month <= end's month,
    // written over the yyyymmdd values so that the columns' indexes can serve it.
    return u"  (M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE <= :PERIOD_LAST\n"
           "    AND M_RIYOUSYA_KAIGODO.SUPPLY_END_DATE >= :PERIOD_FIRST)"_s;
}

// Returns an "IN (...)" fragment that loadList appends after the first letter of RIYOUSYA_KANA1.
// kanaIndex 1 to 10 selects table rows 0 to 9. Any other value returns an empty string, and
// loadList checks the same range before calling.
QString KyufuKanriListLogic::KanaFilter(int kanaIndex)
{
    static const char16_t *const table[] = {
        u"IN ('ｱ', 'ｲ', 'ｳ', 'ｴ', 'ｵ')", u"IN ('ｶ', 'ｷ', 'ｸ', 'ｹ', 'ｺ')", u"IN ('ｻ', 'ｼ', 'ｽ', 'ｾ', 'ｿ')",
        u"IN ('ﾀ', 'ﾁ', 'ﾂ', 'ﾃ', 'ﾄ')", u"IN ('ﾅ', 'ﾆ', 'ﾇ', 'ﾈ', 'ﾉ')", u"IN ('ﾊ', 'ﾋ', 'ﾌ', 'ﾍ', 'ﾎ')",
        u"IN ('ﾏ', 'ﾐ', 'ﾑ', 'ﾒ', 'ﾓ')", u"IN ('ﾔ', 'ﾕ', 'ﾖ')",             u"IN ('ﾗ', 'ﾘ', 'ﾙ', 'ﾚ', 'ﾛ')",
        u"IN ('ﾜ')",
    };
    if (kanaIndex < 1 || kanaIndex > 10)
        return {};
    return QString::fromUtf16(table[kanaIndex - 1]);
}

// Takes the newest month stored in KYUFU_MAXMONTH, which is the first row in descending order.
// Only when that table is empty does it use today's yyyymm from the injected clock. It does not
// set KyufuMonth itself.
int KyufuKanriListLogic::initialMonth(const Clock &clock)
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT KYUFU_MONTH FROM KYUFU_MAXMONTH ORDER BY KYUFU_MONTH DESC"_s};
    q.open();
    if (!q.eof())
        return q.fieldByName(u"KYUFU_MONTH"_s).asInteger();
    const QDate today = clock.today();
    return today.year() * 100 + today.month();
}

// When the text cannot be read, KyufuMonth and MonthFixed stay as they were and false is returned.
// Once the month is fixed, the result is true even if loadList then fails and shows its own
// message.
bool KyufuKanriListLogic::setMonth(const QString &editText)
{
    const auto date = ReadDateText(editText);
    if (!date) {
        m_prompter.ShowErrorMessage(u"提供年月の日付に誤りがあります。"_s);
        return false;
    }
    KyufuMonth = date->year() * 100 + date->month();
    MonthFixed = true;
    loadList();
    return true;
}

// Only moves the month shown in the edit text. An unreadable text gives an empty string.
// KyufuMonth itself changes only through setMonth.
QString KyufuKanriListLogic::shiftMonthText(const QString &editText, int months)
{
    const auto date = ReadDateText(editText);
    if (!date)
        return {};
    return EraMonthText(date->addMonths(months));
}

// The name table depends on the list's month, not on the period, so the same KAIGODO value can
// show different names in different months.
QString KyufuKanriListLogic::kaigodoName(int kaigodo) const
{
    return KyufuMonth < Reform201504 ? GetKaigodoName(kaigodo) : GetKaigodoName201404(kaigodo);
}

// Rows is cleared first, so an invalid month leaves an empty list and returns true without any
// message.
bool KyufuKanriListLogic::loadList()
{
    Rows.clear();
    const int lastMonth = PreviousMonth(KyufuMonth);
    // PreviousMonth returns 0 only for a month that is not a valid date, so both tests reject the
    // same bad KyufuMonth.
    if (!DateOfYmd(KyufuMonth * 100 + 1).isValid() || lastMonth == 0)
        return true;
    try {
        // The month's and last month's sheets of every recipient in two reads, instead of two
        // queries a recipient: the list of a large office opens without a pause.
        struct Sheet
        {
            bool hasSakusei;
            int sakusei;
            bool hasNonService;
            int nonService;
        };
        // Keyed by recipient. A NULL SAKUSEI or NON_SERVICE_NO is recorded as hasSakusei or
        // hasNonService false, so it does not count as a code.
        QHash<int, Sheet> thisMonth;
        // Holds only recipients who had a sheet last month. The LEFT JOIN gives a NULL field when
        // that sheet's recipient is no longer in M_RIYOUSYA.
        QHash<int, TField> lastMonthNonCopy;
        {
            TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
            q.SQL = QStringList{u"SELECT RIYOUSYA_ID, SAKUSEI, NON_SERVICE_NO FROM R_KYUFU_MONTH"_s,
                                u"WHERE KYUFU_MONTH = :KYUFU_MONTH"_s};
            q.bind(u"KYUFU_MONTH"_s, KyufuMonth);
            for (q.open(); !q.eof(); q.next()) {
                const TField s = q.fieldByName(u"SAKUSEI"_s), n = q.fieldByName(u"NON_SERVICE_NO"_s);
                thisMonth.insert(q.fieldByName(u"RIYOUSYA_ID"_s).asInteger(),
                                 {!s.isNull(), s.asInteger(), !n.isNull(), n.asInteger()});
            }
            q.close();
            q.SQL = QStringList{u"SELECT R_KYUFU_MONTH.RIYOUSYA_ID, M_RIYOUSYA.KYUFU_NON_COPY"_s,
                                u"FROM R_KYUFU_MONTH"_s,
                                u"  LEFT JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                                u"WHERE R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH"_s};
            q.bind(u"KYUFU_MONTH"_s, lastMonth);
            for (q.open(); !q.eof(); q.next())
                lastMonthNonCopy.insert(q.fieldByName(u"RIYOUSYA_ID"_s).asInteger(),
                                        q.fieldByName(u"KYUFU_NON_COPY"_s));
        }

        // A recipient with several periods covering the month returns several rows. Ordering by
        // kana and then id keeps them next to each other, with the latest SUPPLY_START_DATE first.
        TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        q.SQL = QStringList{
            u"SELECT DISTINCT"_s,
            u"  M_RIYOUSYA.RIYOUSYA_ID, M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
            u"  M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.LIST_UP,"_s,
            u"  M_RIYOUSYA_KAIGODO.HOKENSYA_NO, M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO, M_RIYOUSYA_KAIGODO.KAIGODO,"_s,
            u"  M_RIYOUSYA_KAIGODO.KYUFURITU, M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE"_s,
            u"FROM M_RIYOUSYA"_s,
            u"  LEFT JOIN M_RIYOUSYA_KAIGODO ON M_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA_KAIGODO.RIYOUSYA_ID"_s,
            u"WHERE"_s,
            PeriodCondition(),
        };
        // Unless ShowAll is set, only recipients with a non-zero LIST_UP are read.
        if (!ShowAll)
            q.SQL << u"AND"_s << u"  LIST_UP <> 0"_s;
        if (KanaIndex >= 1 && KanaIndex <= 10)
            q.SQL << u"AND"_s << u"  SUBSTRING(RIYOUSYA_KANA1 FROM 1 FOR 1) "_s + KanaFilter(KanaIndex);
        q.SQL << u"GROUP BY"_s
              << u"  M_RIYOUSYA.RIYOUSYA_ID, M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2,"_s
              << u"  M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.LIST_UP,"_s
              << u"  M_RIYOUSYA_KAIGODO.HOKENSYA_NO, M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO, M_RIYOUSYA_KAIGODO.KAIGODO,"_s
              << u"  M_RIYOUSYA_KAIGODO.KYUFURITU, M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE"_s
              << u"ORDER BY"_s
              << u"  M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.RIYOUSYA_ID, M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE DESC"_s;
        bindPeriod(q, KyufuMonth);
        // Only the first row of each id is kept, which is its latest covering period. This relies
        // on the ORDER BY above, because a recipient's kana is the same on all of its rows.
        int previousId = 0;
        bool first = true;
        for (q.open(); !q.eof(); q.next()) {
            const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
            // One row a recipient: the covering period with the latest start comes first.
            if (!first && id == previousId)
                continue;
            first = false;
            previousId = id;
            KyufuKanriListRow row;
            row.RiyousyaId = id;
            row.RiyousyaName = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s
                               + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
            row.HokensyaNo = q.fieldByName(u"HOKENSYA_NO"_s).asString();
            row.HihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
            row.KaigodoName = kaigodoName(q.fieldByName(u"KAIGODO"_s).asInteger());
            row.ListUp = q.fieldByName(u"LIST_UP"_s).asInteger() != 0;
            // There are three cases. If the month already has a sheet, a SAKUSEI of 1, 2 or 3 and
            // a NON_SERVICE_NO of 1 or 2 each set their flag and lock the row. If only last month
            // has a sheet, the row is offered for copying. If neither month has one, the row is
            // unticked and locked.
            if (auto s = thisMonth.constFind(id); s != thisMonth.constEnd()) {
                // A sheet whose codes are both outside these ranges leaves the row without marks
                // and with ZengetuAri false, so copyMonth passes it by.
                if (s->hasSakusei && s->sakusei >= 1 && s->sakusei <= 3) {
                    row.Sinki = s->sakusei == 1;
                    row.Syusei = s->sakusei == 2;
                    row.Torikesi = s->sakusei == 3;
                    row.HiSentaku = true;
                }
                if (s->hasNonService && (s->nonService == 1 || s->nonService == 2)) {
                    row.Nana2 = s->nonService == 1;
                    row.Nana3 = s->nonService == 2;
                    row.HiSentaku = true;
                }
            } else if (auto l = lastMonthNonCopy.constFind(id); l != lastMonthNonCopy.constEnd()) {
                // The tick starts on when the recipient's KYUFU_NON_COPY reads 0. ZengetuCopy
                // shows that field's text unchanged.
                row.Sentaku = l->asInteger() == 0 ? u"1"_s : u"0"_s;
                row.ZengetuAri = true;
                row.ZengetuCopy = l->asString();
                // A recipient who is not listed up can never be copied, so the row is unticked and
                // locked even though last month has a sheet.
                if (!row.ListUp) {
                    row.Sentaku = u"0"_s;
                    row.HiSentaku = true;
                }
            } else {
                row.Sentaku = u"0"_s;
                row.HiSentaku = true;
            }
            Rows.push_back(std::move(row));
        }
    } catch (const std::exception &) {
        m_prompter.ShowErrorMessage(u"給付管理利用者の取得に失敗しました。"_s);
        return false;
    }
    return true;
}

// Example: 12 rows give "表示【12件】". An empty list gives an empty string rather than a count of 0.
QString KyufuKanriListLogic::countText() const
{
    return Rows.empty() ? QString() : u"表示【"_s + QString::number(Rows.size()) + u"件】"_s;
}

// m_sheetTest only tests whether the month has a sheet. The shared FROM clause joins R_KYUFU_MONTH
// only for the month being built, so SAKUSEI and GENDOGAKU read NULL when there is no sheet. Its
// ORDER BY puts the latest covering period first.
void KyufuKanriListLogic::prepareRecordQueries()
{
    m_sheetTest.SQL = QStringList{u"SELECT RIYOUSYA_ID FROM R_KYUFU_MONTH"_s,
                                  u"WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
    const QStringList from{
        u"FROM M_RIYOUSYA"_s,
        u"  LEFT JOIN M_RIYOUSYA_KAIGODO ON M_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA_KAIGODO.RIYOUSYA_ID"_s,
        u"  LEFT JOIN R_KYUFU_MONTH ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
        u"    AND R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH"_s,
        u"WHERE M_RIYOUSYA.RIYOUSYA_ID = :RIYOUSYA_ID AND"_s,
        PeriodCondition(),
        u"ORDER BY M_RIYOUSYA_KAIGODO.SUPPLY_START_DATE DESC"_s,
    };
    // Which table each column comes from: the masters, or for the month's variant the sheet's
    // own care level, care managers, entrusted office and limit period.
    auto columns = [](bool month) {
        // Both variants select the same column names, so buildKyufuKanri can read either by name.
        // The columns named through v come from the sheet only in the month variant; the others
        // always come from the masters.
        const QString k = u"M_RIYOUSYA_KAIGODO."_s, r = u"R_KYUFU_MONTH."_s;
        const QString v = month ? r : k;
        return QStringList{
            u"SELECT M_RIYOUSYA.RIYOUSYA_ID, M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
            u"  "_s + k + u"HOKENSYA_NO, "_s + k + u"HIHOKENSYA_NO, "_s + k + u"KYUFURITU, "_s + k
                + u"KEIKAKU_SAKUSEI, "_s + k + u"KEIKAKU_JIGYOUSYO_ID,"_s,
            u"  "_s + v + u"KEIKAKU_TANTOUSYA_NO, "_s + k + u"KEIKAKU_DATE, "_s + v + u"KAIGODO,"_s,
            u"  "_s + k + u"SUPPLY_START_DATE, "_s + k + u"SUPPLY_END_DATE, "_s + k + u"SINSEI_KUBUN, "_s + k
                + u"SINSEI_DATE, "_s + k + u"NINTEI_DATE,"_s,
            u"  "_s + v + u"ITAKU_SIEN, "_s + v + u"ITAKU_JIGYOUSYO_ID, "_s + v + u"ITAKU_TANTOUSYA_NO,"_s,
            u"  "_s + v + u"GENDOGAKU_START_DATE, "_s + v + u"GENDOGAKU_END_DATE,"_s,
            u"  R_KYUFU_MONTH.SAKUSEI, R_KYUFU_MONTH.GENDOGAKU"_s,
        };
    };
    m_master.SQL = columns(false) + from;
    m_month.SQL = columns(true) + from;
    // Finds the public-expense entitlements covering the month, latest start first.
    // buildKyufuKanri reads only the first row.
    m_kouhi.SQL = QStringList{
        u"SELECT KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO FROM M_RIYOUSYA_KOUHI"_s,
        u"WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s,
        u"  AND KOUHI_SUPPLY_START_DATE <= :PERIOD_LAST AND KOUHI_SUPPLY_END_DATE >= :PERIOD_FIRST"_s,
        u"ORDER BY KOUHI_SUPPLY_START_DATE DESC"_s,
    };
}

// The record is reset and given the id and defaultName first, so a false return still carries
// them. False means no period covers the month, which includes the case of a recipient who is not
// on record.
bool KyufuKanriListLogic::buildKyufuKanri(int riyousyaId, bool fromMaster, TKyufuKanriRecord &record,
                                          const QString &defaultName)
{
    record = TKyufuKanriRecord();
    record.RiyousyaId = riyousyaId;
    record.RiyousyaName = defaultName;

    m_sheetTest.close();
    m_sheetTest.bind(u"RIYOUSYA_ID"_s, riyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
    m_sheetTest.open();
    // m_sheetTest is shared with copyMonth, so it is closed before being rebound and again after
    // the test.
    const bool hasSheet = !m_sheetTest.eof();
    m_sheetTest.close();

    // Without a sheet, or when fromMaster is set, the masters are read. Only an existing sheet
    // with fromMaster false reads the sheet's own care level, care managers, entrusted office and
    // limit period.
    TQuery &q = (!hasSheet || fromMaster) ? m_master : m_month;
    q.close();
    // KYUFU_MONTH is bound in both variants because the shared FROM clause uses it in the
    // R_KYUFU_MONTH join.
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
    bindPeriod(q, KyufuMonth);
    q.open();
    if (q.eof()) {
        q.close();
        return false;
    }
    // Reads a column as an integer by name. Every numeric field below is read through it.
    auto i = [&q](const char16_t *name) { return q.fieldByName(QString::fromUtf16(name)).asInteger(); };
    record.RiyousyaId = i(u"RIYOUSYA_ID");
    record.RiyousyaName = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s
                          + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
    record.HokensyaNo = q.fieldByName(u"HOKENSYA_NO"_s).asString();
    record.HihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
    record.Kyufuritu = i(u"KYUFURITU");
    record.KeikakuSakusei = i(u"KEIKAKU_SAKUSEI");
    record.KeikakuJigyousyoId = i(u"KEIKAKU_JIGYOUSYO_ID");
    record.KeikakuTantousyaNo = i(u"KEIKAKU_TANTOUSYA_NO");
    record.KeikakuDate = i(u"KEIKAKU_DATE");
    record.Kaigodo = i(u"KAIGODO");
    record.SupplyStartDate = i(u"SUPPLY_START_DATE");
    record.SupplyEndDate = i(u"SUPPLY_END_DATE");
    record.SinseiKubun = i(u"SINSEI_KUBUN");
    record.ItakuSien = i(u"ITAKU_SIEN");
    record.ItakuJigyousyoId = i(u"ITAKU_JIGYOUSYO_ID");
    record.ItakuTantousyaNo = i(u"ITAKU_TANTOUSYA_NO");
    record.GendogakuStartDate = i(u"GENDOGAKU_START_DATE");
    record.GendogakuEndDate = i(u"GENDOGAKU_END_DATE");
    record.Sakusei = i(u"SAKUSEI");
    // A sheet keeps the limit it was saved with, typed or not; from the masters (a new sheet, the
    // recipient's data read again) the limit is the care level's. A sheet that never had one
    // (NULL) starts from the care level's too.
    const TField stored = q.fieldByName(u"GENDOGAKU"_s);
    // With m_month, record.Kaigodo is the sheet's own care level. A NULL limit therefore falls
    // back to that level's limit, not to the master's level.
    const bool ownLimit = &q == &m_month && !stored.isNull();
    record.Gendogaku = ownLimit ? stored.asInteger() : CareLevelLimit(KyufuMonth, record.Kaigodo);
    q.close();

    // Public expense only where it alone is claimed (a recipient without care insurance, law 12 or
    // 25), from the entitlement starting last.
    m_kouhi.close();
    m_kouhi.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    bindPeriod(m_kouhi, KyufuMonth);
    m_kouhi.open();
    // Only the entitlement with the latest start is considered. When SeikyuHoubetu does not return
    // a positive value, KouhiFutanNo and KouhiJyukyuNo stay empty.
    if (!m_kouhi.eof()) {
        const QString futan = m_kouhi.fieldByName(u"KOUHI_FUTAN_NO"_s).asString();
        if (SeikyuHoubetu(record.HihokensyaNo, futan) > 0) {
            record.KouhiFutanNo = futan;
            record.KouhiJyukyuNo = m_kouhi.fieldByName(u"KOUHI_JYUKYU_NO"_s).asString();
        }
    }
    m_kouhi.close();
    return true;
}

// Changes nothing unless the sheet screen saved and OpenRow still indexes Rows. HiSentaku follows
// Sakusei alone: 1 to 3 locks the row and any other value unlocks it. Sentaku, Nana2 and Nana3 are
// left as they are.
void KyufuKanriListLogic::updateListRow(bool saved, const TKyufuKanriRecord &record)
{
    if (!saved || OpenRow < 0 || OpenRow >= int(Rows.size()))
        return;
    KyufuKanriListRow &row = Rows[size_t(OpenRow)];
    row.KaigodoName = kaigodoName(record.Kaigodo);
    row.Sinki = record.Sakusei == 1;
    row.Syusei = record.Sakusei == 2;
    row.Torikesi = record.Sakusei == 3;
    row.HiSentaku = record.Sakusei >= 1 && record.Sakusei <= 3;
}

// Only the five state flags change. Locking and ticking stay as they were, and an index outside
// Rows is ignored.
void KyufuKanriListLogic::updateListStatus(int index, int sakusei, int nonServiceNo)
{
    if (index < 0 || index >= int(Rows.size()))
        return;
    KyufuKanriListRow &row = Rows[size_t(index)];
    row.Sinki = sakusei == 1;
    row.Syusei = sakusei == 2;
    row.Torikesi = sakusei == 3;
    row.Nana2 = nonServiceNo == 1;
    row.Nana3 = nonServiceNo == 2;
}

// Any value other than "1", an empty string included, becomes "1". The false return for a locked
// or out-of-range row tells the caller that nothing changed.
bool KyufuKanriListLogic::toggleSentaku(int index)
{
    if (index < 0 || index >= int(Rows.size()) || Rows[size_t(index)].HiSentaku)
        return false;
    KyufuKanriListRow &row = Rows[size_t(index)];
    row.Sentaku = row.Sentaku == u"1"_s ? u"0"_s : u"1"_s;
    return true;
}

bool KyufuKanriListLogic::deleteSheet(int index)
{
    if (index < 0 || index >= int(Rows.size()))
        return false;
    // MB_DEFBUTTON2 makes No the default button, so pressing Enter does not delete.
    if (m_prompter.ShowYesNoMessage(u"選択された提供を削除します。よろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    KyufuKanriListRow &row = Rows[size_t(index)];
    TTransaction &tr = m_dm.IBTransaction1;
    try {
        // The sheet and its lines go together or not at all.
        if (tr.inTransaction())
            tr.commit();
        tr.startTransaction();
        TransactionGuard guard(&tr);
        TQuery q(&m_dm.DB_MORVINT, &tr);
        // Both tables are keyed by recipient and month, so one statement shape, rebound for each
        // table, removes the sheet and then its lines.
        for (const QString &table : {u"R_KYUFU_MONTH"_s, u"R_KYUFU_MEISAI"_s}) {
            q.close();
            q.SQL = QStringList{u"DELETE FROM "_s + table + u" WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
            q.bind(u"RIYOUSYA_ID"_s, row.RiyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
            q.execSQL();
        }
        guard.commit();
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        m_prompter.ShowErrorMessage(u"提供の削除に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    // The flags are cleared only after the commit. A failed delete returns earlier and leaves the
    // row as it was.
    row.Sinki = row.Syusei = row.Torikesi = row.Nana2 = row.Nana3 = false;
    // A row that had a sheet was read without looking at last month; look now, so that a
    // recipient with last month's sheet may be ticked for copying again.
    try {
        TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        q.SQL = QStringList{u"SELECT M_RIYOUSYA.KYUFU_NON_COPY FROM R_KYUFU_MONTH"_s,
                            u"  LEFT JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                            u"WHERE R_KYUFU_MONTH.RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
        q.bind(u"RIYOUSYA_ID"_s, row.RiyousyaId).bind(u"KYUFU_MONTH"_s, PreviousMonth(KyufuMonth));
        q.open();
        if (!q.eof()) {
            row.ZengetuAri = true;
            row.ZengetuCopy = q.fieldByName(u"KYUFU_NON_COPY"_s).asString();
        }
    } catch (const std::exception &) {
        // The sheet is deleted; the row only stays unticked.
    }
    // The row becomes tickable only when last month has a sheet and the recipient is listed up.
    // This matches loadList's rule for rows without a sheet this month.
    row.HiSentaku = !(row.ZengetuAri && row.ListUp);
    return true;
}

// Returns true, after showing MonthNotFixedText, when the caller must stop.
bool KyufuKanriListLogic::monthNotFixed()
{
    if (MonthFixed)
        return false;
    m_prompter.ShowErrorMessage(MonthNotFixedText);
    return true;
}

// Counts ticked, unlocked rows. ZengetuAri is not checked here; copyMonth checks it again row by
// row.
int KyufuKanriListLogic::countCopyTargets() const
{
    int n = 0;
    for (const auto &row : Rows)
        if (row.Sentaku == u"1"_s && !row.HiSentaku)
            ++n;
    return n;
}

bool KyufuKanriListLogic::copyMonth(KyufuKanriProgress &progress)
{
    if (monthNotFixed())
        return false;
    TTransaction &tr = m_dm.IBTransaction1;
    // Commits before the question is shown, so the copy below starts from a clean transaction.
    if (tr.inTransaction())
        tr.commit();
    const int lastMonth = PreviousMonth(KyufuMonth);
    const QString question = u"選択された利用者の"_s + StrConv(EraMonthText(lastMonth) + u"分"_s, StrConvWide)
                             + u"の給付を"_s + StrConv(EraMonthText(KyufuMonth), StrConvWide)
                             + u"へ複写します。\n\rよろしいですか?"_s;
    if (m_prompter.ShowYesNoMessage(question, Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
        return false;
    // The count is checked only after the user has confirmed, so an empty selection is reported
    // after the question.
    if (countCopyTargets() < 1) {
        m_prompter.ShowInfoMessage(u"選択された利用者が存在しないため複写できません。"_s);
        return false;
    }

    TQuery insMonth(&m_dm.DB_MORVINT, &tr), insLine(&m_dm.DB_MORVINT, &tr), last(&m_dm.DB_MORVINT, &tr),
        lastLines(&m_dm.DB_MORVINT, &tr);
    insMonth.SQL = QStringList{
        u"INSERT INTO R_KYUFU_MONTH (KYUFU_MONTH, RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU,"_s,
        u"  KEIKAKU_SAKUSEI, KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, NINTEI_START_DATE, NINTEI_END_DATE,"_s,
        u"  KEIKAKU_DATE, KAIGODO, SINSEI_KUBUN, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, GENDOGAKU,"_s,
        u"  GENDOGAKU_START_DATE, GENDOGAKU_END_DATE, SAKUSEI, KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO, TEKIYOU,"_s,
        u"  NON_SERVICE_NO)"_s,
        u"VALUES (:KYUFU_MONTH, :RIYOUSYA_ID, :HOKENSYA_NO, :HIHOKENSYA_NO, :KYUFURITU,"_s,
        u"  :KEIKAKU_SAKUSEI, :KEIKAKU_JIGYOUSYO_ID, :KEIKAKU_TANTOUSYA_NO, :NINTEI_START_DATE, :NINTEI_END_DATE,"_s,
        u"  :KEIKAKU_DATE, :KAIGODO, :SINSEI_KUBUN, :ITAKU_SIEN, :ITAKU_JIGYOUSYO_ID, :ITAKU_TANTOUSYA_NO, :GENDOGAKU,"_s,
        u"  :GENDOGAKU_START_DATE, :GENDOGAKU_END_DATE, :SAKUSEI, :KOUHI_FUTAN_NO, :KOUHI_JYUKYU_NO, :TEKIYOU,"_s,
        u"  :NON_SERVICE_NO)"_s,
    };
    insLine.SQL = QStringList{
        u"INSERT INTO R_KYUFU_MEISAI (KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI)"_s,
        u"VALUES (:KYUFU_MONTH, :RIYOUSYA_ID, :JIGYOUSYO_ID, :SERVICE_CLASS, :KYUFU_TANI)"_s};
    last.SQL = QStringList{u"SELECT * FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
    lastLines.SQL = QStringList{u"SELECT * FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};

    QStringList notCovered, deleted;
    int copied = 0;
    // The progress counts every row, and step is called for skipped rows as well, so the bar
    // reaches its end.
    progress.start(int(Rows.size()));
    try {
        if (!tr.inTransaction())
            tr.startTransaction();
        TransactionGuard guard(&tr);
        for (const KyufuKanriListRow &row : Rows) {
            // The same three conditions as the row state from loadList. A row without last month's
            // sheet is never copied, even if it is ticked.
            if (row.Sentaku == u"1"_s && row.ZengetuAri && !row.HiSentaku) {
                progress.message(row.RiyousyaName + u"さんを複写しています。"_s);
                last.close();
                last.bind(u"RIYOUSYA_ID"_s, row.RiyousyaId).bind(u"KYUFU_MONTH"_s, lastMonth);
                last.open();
                // The month may have gained a sheet since the list was read: it is kept, not
                // doubled.
                m_sheetTest.close();
                m_sheetTest.bind(u"RIYOUSYA_ID"_s, row.RiyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
                m_sheetTest.open();
                const bool hasSheet = !m_sheetTest.eof();
                m_sheetTest.close();
                TKyufuKanriRecord r;
                // Nothing is inserted when last month's sheet has gone since the list was read, or
                // when the month already has a sheet.
                if (last.eof() || hasSheet) {
                    // nothing to copy
                } else if (!buildKyufuKanri(row.RiyousyaId, false, r, row.RiyousyaName)) {
                    (recipientExists(row.RiyousyaId) ? notCovered : deleted) << row.RiyousyaName;
                } else {
                    auto p = [&insMonth](const char16_t *name) -> TParam & {
                        return insMonth.paramByName(QString::fromUtf16(name));
                    };
                    p(u"KYUFU_MONTH").setAsInteger(KyufuMonth);
                    p(u"RIYOUSYA_ID").setAsInteger(r.RiyousyaId);
                    p(u"HOKENSYA_NO").setAsString(r.HokensyaNo);
                    p(u"HIHOKENSYA_NO").setAsString(r.HihokensyaNo);
                    p(u"KYUFURITU").setAsInteger(r.Kyufuritu);
                    p(u"KEIKAKU_SAKUSEI").setAsInteger(r.KeikakuSakusei);
                    p(u"KEIKAKU_JIGYOUSYO_ID").setAsInteger(r.KeikakuJigyousyoId);
                    p(u"KEIKAKU_TANTOUSYA_NO").setAsInteger(r.KeikakuTantousyaNo);
                    p(u"NINTEI_START_DATE").setAsInteger(r.SupplyStartDate);
                    p(u"NINTEI_END_DATE").setAsInteger(r.SupplyEndDate);
                    p(u"KEIKAKU_DATE").setAsInteger(r.KeikakuDate);
                    p(u"KAIGODO").setAsInteger(r.Kaigodo);
                    p(u"SINSEI_KUBUN").setAsInteger(r.SinseiKubun);
                    p(u"ITAKU_SIEN").setAsInteger(r.ItakuSien);
                    p(u"ITAKU_JIGYOUSYO_ID").setAsInteger(r.ItakuJigyousyoId);
                    p(u"ITAKU_TANTOUSYA_NO").setAsInteger(r.ItakuTantousyaNo);
                    p(u"GENDOGAKU").setAsInteger(r.Gendogaku);
                    p(u"GENDOGAKU_START_DATE").setAsInteger(r.GendogakuStartDate);
                    p(u"GENDOGAKU_END_DATE").setAsInteger(r.GendogakuEndDate);
                    // The creation code, the public-expense numbers and TEKIYOU come from last
                    // month's sheet as stored. The kouhi numbers that buildKyufuKanri put in r are
                    // not used.
                    p(u"SAKUSEI").setValue(last.fieldByName(u"SAKUSEI"_s).value());
                    p(u"KOUHI_FUTAN_NO").setValue(last.fieldByName(u"KOUHI_FUTAN_NO"_s).value());
                    p(u"KOUHI_JYUKYU_NO").setValue(last.fieldByName(u"KOUHI_JYUKYU_NO"_s).value());
                    p(u"TEKIYOU").setValue(last.fieldByName(u"TEKIYOU"_s).value());
                    const TField nonService = last.fieldByName(u"NON_SERVICE_NO"_s);
                    // A last-month sheet without NON_SERVICE_NO is stored with 1.
                    p(u"NON_SERVICE_NO").setAsInteger(nonService.isNull() ? 1 : nonService.asInteger());
                    try {
                        insMonth.execSQL();
                    } catch (const FbError &e) {
                        // Another terminal stored the sheet after the test above: its save was not
                        // committed then, and this insert waited for it.
                        if (e.isDuplicateKey())
                            throw RecordChanged(u"ほかの端末で"_s + row.RiyousyaName
                                                + u"さんの給付管理票が登録されています。\n\r"_s
                                                  u"複写は行っていません。一覧を確かめてから、もう一度複写してください。"_s);
                        throw;
                    }
                    ++copied;

                    lastLines.close();
                    lastLines.bind(u"RIYOUSYA_ID"_s, row.RiyousyaId).bind(u"KYUFU_MONTH"_s, lastMonth);
                    for (lastLines.open(); !lastLines.eof(); lastLines.next()) {
                        // Each of last month's lines is copied unchanged except for the month.
                        // RIYOUSYA_ID read from the line equals row.RiyousyaId because of the
                        // WHERE clause.
                        insLine.bind(u"KYUFU_MONTH"_s, KyufuMonth)
                            .bind(u"RIYOUSYA_ID"_s, lastLines.fieldByName(u"RIYOUSYA_ID"_s).value())
                            .bind(u"JIGYOUSYO_ID"_s, lastLines.fieldByName(u"JIGYOUSYO_ID"_s).value())
                            .bind(u"SERVICE_CLASS"_s, lastLines.fieldByName(u"SERVICE_CLASS"_s).value())
                            .bind(u"KYUFU_TANI"_s, lastLines.fieldByName(u"KYUFU_TANI"_s).value());
                        insLine.execSQL();
                    }
                    lastLines.close();
                }
                last.close();
            }
            progress.step();
        }
        // The month the sheets make is where the sheet list and the benefit-management data
        // screen open from now on: it goes with them.
        if (copied > 0)
            RecordKyufuMonth(m_dm, KyufuMonth);
        guard.commit();
    } catch (const RecordChanged &e) {
        tr.rollbackQuietly();
        loadList();
        progress.finish();
        m_prompter.ShowErrorMessage(e.message());
        return false;
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        loadList();
        progress.finish();
        m_prompter.ShowErrorMessage(u"給付の複写に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    // The reload shows the new sheets as locked rows. Recipients left out are reported only after
    // the progress has finished.
    loadList();
    progress.finish();
    if (!notCovered.isEmpty())
        m_prompter.ShowInfoMessage(u"次の利用者は提供年月を含む認定期間がないため複写しませんでした。\n\r"_s
                                   + notCovered.join(u"\n\r"_s));
    if (!deleted.isEmpty())
        m_prompter.ShowInfoMessage(u"次の利用者は削除されているため複写しませんでした。\n\r"_s
                                   + deleted.join(u"\n\r"_s));
    return true;
}

// Separates "no covering period" from "recipient deleted" after a failed buildKyufuKanri.
bool KyufuKanriListLogic::recipientExists(int riyousyaId)
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT RIYOUSYA_ID FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    q.open();
    return !q.eof();
}

// The ticks are saved by recipient id and restored only onto unlocked rows. A row that the reload
// locked, or a recipient new to the list, keeps loadList's value.
void KyufuKanriListLogic::reloadKeepingTicks()
{
    QHash<int, QString> ticks;
    for (const KyufuKanriListRow &row : Rows)
        ticks.insert(row.RiyousyaId, row.Sentaku);
    loadList();
    for (KyufuKanriListRow &row : Rows)
        if (!row.HiSentaku && ticks.contains(row.RiyousyaId))
            row.Sentaku = ticks.value(row.RiyousyaId);
}

bool KyufuKanriListLogic::transfer(KyufuKanriProgress &progress)
{
    if (monthNotFixed())
        return false;
    TTransaction &tr = m_dm.IBTransaction1;
    if (tr.inTransaction())
        tr.commit();
    if (m_prompter.ShowYesNoMessage(u"給付済みの基本情報を利用者情報より転記します。\n\rよろしいですか？"_s,
                                    Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    // The limit goes before the care level: a sheet whose level stays keeps its limit, typed or
    // not (the masters hold none); a sheet whose level changes starts from the new level's.
    TQuery upd(&m_dm.DB_MORVINT, &tr);
    // Example: a sheet at level 3 with a typed limit of 20000 keeps 20000 while the master level
    // is still 3. If the master now says 4, the sheet gets :GENDOGAKU, the level-4 limit.
    upd.SQL = QStringList{
        u"UPDATE R_KYUFU_MONTH SET"_s,
        u"  GENDOGAKU = CASE WHEN KAIGODO = :MASTER_KAIGODO AND GENDOGAKU IS NOT NULL"_s,
        u"    THEN GENDOGAKU ELSE CAST(:GENDOGAKU AS INTEGER) END,"_s,
        u"  HOKENSYA_NO = :HOKENSYA_NO, HIHOKENSYA_NO = :HIHOKENSYA_NO,"_s,
        u"  KYUFURITU = :KYUFURITU, KEIKAKU_SAKUSEI = :KEIKAKU_SAKUSEI, KEIKAKU_JIGYOUSYO_ID = :KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  KEIKAKU_TANTOUSYA_NO = :KEIKAKU_TANTOUSYA_NO, NINTEI_START_DATE = :NINTEI_START_DATE,"_s,
        u"  NINTEI_END_DATE = :NINTEI_END_DATE, KEIKAKU_DATE = :KEIKAKU_DATE, KAIGODO = :KAIGODO,"_s,
        u"  SINSEI_KUBUN = :SINSEI_KUBUN, ITAKU_SIEN = :ITAKU_SIEN, ITAKU_JIGYOUSYO_ID = :ITAKU_JIGYOUSYO_ID,"_s,
        u"  ITAKU_TANTOUSYA_NO = :ITAKU_TANTOUSYA_NO,"_s,
        u"  GENDOGAKU_START_DATE = :GENDOGAKU_START_DATE, GENDOGAKU_END_DATE = :GENDOGAKU_END_DATE,"_s,
        u"  KOUHI_FUTAN_NO = :KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO = :KOUHI_JYUKYU_NO"_s,
        u"WHERE KYUFU_MONTH = :KYUFU_MONTH AND RIYOUSYA_ID = :RIYOUSYA_ID"_s,
    };
    QStringList notCovered, deleted;
    progress.start(0);
    try {
        if (!tr.inTransaction())
            tr.startTransaction();
        TransactionGuard guard(&tr);
        // Every sheet stored for the month, whatever its 作成区分 (a sheet saved without service
        // lines has none) and whether the list's filter shows its recipient; then the list's
        // recipients with a sheet that are no longer on record, to be named.
        struct Target
        {
            int riyousyaId;
            QString name;
        };
        std::vector<Target> targets;
        QSet<int> stored;
        {
            // The INNER JOIN drops sheets whose recipient has left M_RIYOUSYA. Those are added
            // from Rows below, so that they are named.
            TQuery q(&m_dm.DB_MORVINT, &tr);
            q.SQL = QStringList{
                u"SELECT R_KYUFU_MONTH.RIYOUSYA_ID, M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2"_s,
                u"FROM R_KYUFU_MONTH"_s,
                u"  INNER JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                u"WHERE R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH"_s,
                u"ORDER BY M_RIYOUSYA.RIYOUSYA_KANA1, R_KYUFU_MONTH.RIYOUSYA_ID"_s,
            };
            q.bind(u"KYUFU_MONTH"_s, KyufuMonth);
            for (q.open(); !q.eof(); q.next()) {
                const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
                stored.insert(id);
                targets.push_back({id, q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s
                                           + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString()});
            }
        }
        for (const KyufuKanriListRow &row : Rows)
            if ((row.hasSheet() || row.Nana2 || row.Nana3) && !stored.contains(row.RiyousyaId))
                targets.push_back({row.RiyousyaId, row.RiyousyaName});
        for (const Target &target : targets) {
            progress.message(target.name + u"さんの基本情報を転記しています．．．"_s);
            TKyufuKanriRecord r;
            // With fromMaster set, the masters are read even though a sheet exists. r.Gendogaku is
            // then the care level's limit, which the CASE above uses only when the level changed
            // or the stored limit is NULL.
            if (!buildKyufuKanri(target.riyousyaId, true, r, target.name)) {
                // No period covers the month any more, or the recipient is deleted: the sheet
                // keeps what it has.
                (recipientExists(target.riyousyaId) ? notCovered : deleted) << target.name;
                continue;
            }
            // Compared in SQL with the sheet's stored KAIGODO to decide whether the stored limit
            // survives.
            upd.bind(u"MASTER_KAIGODO"_s, r.Kaigodo);
            upd.bind(u"HOKENSYA_NO"_s, r.HokensyaNo)
                .bind(u"HIHOKENSYA_NO"_s, r.HihokensyaNo)
                .bind(u"KYUFURITU"_s, r.Kyufuritu)
                .bind(u"KEIKAKU_SAKUSEI"_s, r.KeikakuSakusei)
                .bind(u"KEIKAKU_JIGYOUSYO_ID"_s, r.KeikakuJigyousyoId)
                .bind(u"KEIKAKU_TANTOUSYA_NO"_s, r.KeikakuTantousyaNo)
                .bind(u"NINTEI_START_DATE"_s, r.SupplyStartDate)
                .bind(u"NINTEI_END_DATE"_s, r.SupplyEndDate)
                .bind(u"KEIKAKU_DATE"_s, r.KeikakuDate)
                .bind(u"KAIGODO"_s, r.Kaigodo)
                .bind(u"SINSEI_KUBUN"_s, r.SinseiKubun)
                .bind(u"ITAKU_SIEN"_s, r.ItakuSien)
                .bind(u"ITAKU_JIGYOUSYO_ID"_s, r.ItakuJigyousyoId)
                .bind(u"ITAKU_TANTOUSYA_NO"_s, r.ItakuTantousyaNo)
                .bind(u"GENDOGAKU"_s, r.Gendogaku)
                .bind(u"GENDOGAKU_START_DATE"_s, r.GendogakuStartDate)
                .bind(u"GENDOGAKU_END_DATE"_s, r.GendogakuEndDate)
                .bind(u"KOUHI_FUTAN_NO"_s, r.KouhiFutanNo)
                .bind(u"KOUHI_JYUKYU_NO"_s, r.KouhiJyukyuNo)
                .bind(u"KYUFU_MONTH"_s, KyufuMonth)
                .bind(u"RIYOUSYA_ID"_s, target.riyousyaId);
            upd.execSQL();
        }
        guard.commit();
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        reloadKeepingTicks();
        progress.finish();
        m_prompter.ShowErrorMessage(u"基本情報の転記に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    // The list shows what the masters and the sheets hold now (a care level changed since the
    // list was read included); the ticks for 複写 stay.
    reloadKeepingTicks();
    progress.finish();
    if (!notCovered.isEmpty())
        m_prompter.ShowInfoMessage(u"次の利用者は提供年月を含む認定期間がないため転記しませんでした。\n\r"_s
                                   + notCovered.join(u"\n\r"_s));
    if (!deleted.isEmpty())
        m_prompter.ShowInfoMessage(u"次の利用者は削除されているため転記しませんでした。\n\r"_s
                                   + deleted.join(u"\n\r"_s));
    return true;
}
