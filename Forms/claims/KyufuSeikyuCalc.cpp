/*
 * Compute picks the fee getters by service month and claim mode, then sums and prices the base and
 * addition units. Store screens all rows first, then, inside Dm's transaction, checks each ticked
 * row's presence and skips, removes or upserts its claim before a single commit. Difference
 * recomputes a row and compares it field by field with a claim read through ReadStored. Every
 * query keys R_KYUFU_SEIKYU's SEIKYU_MONTH column with the service month the object was built
 * with.
 */
#include "KyufuSeikyuCalc.h"

#include "DataModule1.h"
#include "JigyousyoTanka.h"
#include "MorvintError.h"
#include "ReformMonths.h"
#include "SubmissionFileTypes.h"
#include "UnitCodeTable.h"

using namespace Qt::StringLiterals;

TKyufuSeikyuCalc::TKyufuSeikyuCalc(TDM1 &Dm, int KyufuMonth, int SeikyuMode, int JigyousyoId, int ServiceClass)
    : m_dm(Dm)
    , m_kyufuMonth(KyufuMonth)
    , m_mode(SeikyuMode)
    , m_jigyousyoId(JigyousyoId)
    , m_serviceClass(ServiceClass)
{
}

TJigyousyoTanka TKyufuSeikyuCalc::JigyousyoTanka() const
{
    return ReadJigyousyoTanka(m_dm, m_jigyousyoId, m_kyufuMonth);
}

TSeikyuCalcClaim TKyufuSeikyuCalc::Compute(const TSeikyuCalcRow &Row, int Tanka) const
{
    TSeikyuCalcClaim c;
    // A single getter gives the code and units from the class and the initial flag. The addition
    // fields stay 0, so totalUnits is the base alone.
    if (m_kyufuMonth < Reform200904) {
        GetSienService(m_serviceClass, Row.Syokai, c.ServiceCode, c.Tanisu);
        c.SyokaiKasan = Row.Syokai;
    } else {
        const int syokai = Row.Syokai ? 1 : 0;
        const int rensyou = Row.Rensyou ? 1 : 0;
        TSienService200904 base, initial, cooperation;
        // The mode test comes first: from Reform201504 in Jigyou mode the establishment's class is
        // ignored.
        if (m_kyufuMonth >= Reform201504 && m_mode == SeikyuModeJigyou) {
            // The comprehensive programme's fee, whatever class the establishment item has.
            base = GetJigyouSienService(ServiceClassYobouCareManagement);
            initial = GetJigyouSyokaiKasan(ServiceClassYobouCareManagement, syokai);
            cooperation = GetJigyouRensyouKasan(ServiceClassYobouCareManagement, rensyou);
        } else if (m_kyufuMonth >= Reform201504) {
            base = GetSienService201504(m_serviceClass);
            initial = GetSienSyokaiKasan201504(m_serviceClass, syokai);
            cooperation = GetSienRensyouKasan201504(m_serviceClass, rensyou);
        } else {
            // Between Reform200904 and Reform201504 only the base fee changes at Reform201404;
            // both additions keep their 200904 getters.
            base = m_kyufuMonth >= Reform201404 ? GetSienService201404(m_serviceClass) : GetSienService200904(m_serviceClass);
            initial = GetSienSyokaiKasan200904(m_serviceClass, syokai);
            cooperation = GetSienRensyouKasan200904(m_serviceClass, rensyou);
        }
        c.ServiceCode = base.ServiceCode;
        c.Tanisu = base.Tanisu;
        // An addition counts only when its getter gave one (class and flag matched).
        c.SyokaiKasan = initial.ServiceCode != 0;
        c.SyokiKasanCode = initial.ServiceCode;
        c.SyokiKasanTani = initial.Tanisu;
        c.RensyouKasan = cooperation.ServiceCode != 0;
        c.RensyouKasanCode = cooperation.ServiceCode;
        c.RensyouKasanTani = cooperation.Tanisu;
    }
    // Amounts come from the summed units. With Tanisu 430, an initial addition of 300 and no
    // cooperation addition, 730 units are priced at Tanka.
    c.SeikyuGaku = SeikyuGakuOf(c.totalUnits(), Tanka);
    // Without a public-expense law the public-expense fields stay 0.
    if (SeikyuHoubetu(Row.HihokensyaNo, Row.KouhiFutanNo) > 0) {
        c.KouhiTanisu = c.totalUnits();
        c.KouhiSeikyuGaku = c.SeikyuGaku;
    }
    return c;
}

bool TKyufuSeikyuCalc::ClaimsFor(int Kaigodo) const
{
    // The federation's codes: 12 要支援1, 13 要支援2, 06 事業対象者 (from April 2015). 11 is
    // 経過的要介護 (April 2006 to March 2009), claimed with the 要介護 levels.
    if (Kaigodo == 12 || Kaigodo == 13)
        return true;
    // Code 6 is claimed only in Jigyou mode from Reform201504, the same test ClaimedLevels uses
    // for its wording.
    return Kaigodo == 6 && m_kyufuMonth >= Reform201504 && m_mode == SeikyuModeJigyou;
}

QString TKyufuSeikyuCalc::ClaimedLevels() const
{
    return m_kyufuMonth >= Reform201504 && m_mode == SeikyuModeJigyou ? u"要支援１・要支援２・事業対象者"_s
                                                                    : u"要支援１・要支援２"_s;
}

bool TKyufuSeikyuCalc::HasClaimCode() const
{
    // The probe uses a row that ticks no addition and a price of 0, so only whether a base code
    // exists is read.
    return Compute(TSeikyuCalcRow(), 0).ServiceCode != 0;
}

QVector<int> TKyufuSeikyuCalc::Unclaimable(const QVector<TSeikyuCalcRow> &Rows) const
{
    QVector<int> out;
    for (const TSeikyuCalcRow &row : Rows)
        if (row.Ticked && ClaimsFor(row.Kaigodo)
            && SeikyuHoubetu(row.HihokensyaNo, row.KouhiFutanNo) == NoSeikyuHoubetu)
            out << row.RiyousyaId;
    return out;
}

QVector<int> TKyufuSeikyuCalc::BeforeKouhiBegan(const QVector<TSeikyuCalcRow> &Rows) const
{
    QVector<int> out;
    for (const TSeikyuCalcRow &row : Rows) {
        const int law = SeikyuHoubetu(row.HihokensyaNo, row.KouhiFutanNo);
        // Only rows with a law whose payer had not begun by the service month are listed.
        if (row.Ticked && ClaimsFor(row.Kaigodo) && law > 0 && !KouhiBegun(law, m_kyufuMonth))
            out << row.RiyousyaId;
    }
    return out;
}

int TKyufuSeikyuCalc::Store(const QVector<TSeikyuCalcRow> &Rows, int Tanka, QVector<int> *LeftOut,
                            TSeikyuCalcGone *Gone) const
{
    // Stored as an insurance claim, such a recipient would be filed with the insurer, who owes
    // nothing: the whole run is refused before anything is written.
    if (const QVector<int> unclaimable = Unclaimable(Rows); !unclaimable.isEmpty())
        throw MorvintError(u"公費負担者番号のない被保険者番号 H の利用者（ID "_s
                           + QString::number(unclaimable.first()) + u"）は請求計算できません。"_s);
    if (const QVector<int> before = BeforeKouhiBegan(Rows); !before.isEmpty())
        throw MorvintError(u"中国残留邦人等支援給付が始まる前の月の利用者（ID "_s
                           + QString::number(before.first()) + u"）は請求計算できません。"_s);
    TTransaction &tr = m_dm.IBTransaction1;
    // Work left open before the run (the ticked list) is committed first, as every save does, so
    // that a failed run undoes its own rows and nothing else.
    if (tr.inTransaction())
        tr.commit();
    // A throw from any query below leaves before guard.commit(), so the guard handles the run's
    // writes.
    TransactionGuard guard(&tr);
    int written = 0;
    for (const TSeikyuCalcRow &row : Rows) {
        if (!row.Ticked)
            continue;
        // The screen looked before its question; another terminal may have deleted since. A claim
        // of a recipient or a sheet that is gone would be one nobody can file.
        const Presence there = presence(row.RiyousyaId);
        if (!there.recipient || !there.sheet) {
            if (Gone)
                (there.recipient ? Gone->Sheets : Gone->Recipients) << row.RiyousyaId;
            continue;
        }
        // The recipient's earlier claim for this service month is deleted, so no file carries a
        // level the fee is not for.
        if (!ClaimsFor(row.Kaigodo)) {
            removeOne(row.RiyousyaId);
            if (LeftOut)
                *LeftOut << row.RiyousyaId;
            continue;
        }
        storeOne(row, Compute(row, Tanka));
        // written counts stored claims only, not removed or skipped rows.
        ++written;
    }
    // Stored means committed: a crash, another terminal or a later rollback elsewhere in the
    // program must find the claims the user was told were calculated.
    guard.commit();
    return written;
}

TSeikyuCalcClaim TKyufuSeikyuCalc::ReadStored(const TQuery &Query)
{
    const auto i = [&Query](const QString &name) { return Query.fieldByName(name).asInteger(); };
    // The amounts and public-expense units are read as 64-bit; the codes and units are read as
    // int.
    const auto n = [&Query](const QString &name) { return Query.fieldByName(name).asInt64(); };
    TSeikyuCalcClaim c;
    c.ServiceCode = i(u"SERVICE_CODE"_s);
    c.Tanisu = i(u"TANISU"_s);
    c.SyokaiKasan = i(u"SYOKAI_KASAN"_s) != 0;
    c.SyokiKasanCode = i(u"SYOKI_KASAN_CODE"_s);
    c.SyokiKasanTani = i(u"SYOKI_KASAN_TANI"_s);
    c.RensyouKasan = i(u"RENSYOU_KASAN"_s) != 0;
    c.RensyouKasanCode = i(u"RENSYOU_KASAN_CODE"_s);
    c.RensyouKasanTani = i(u"RENSYOU_KASAN_TANI"_s);
    c.SeikyuGaku = n(u"SEIKYU_GAKU"_s);
    c.KouhiTanisu = n(u"KOUHI_TANISU"_s);
    c.KouhiSeikyuGaku = n(u"KOUHI_SEIKYU_GAKU"_s);
    return c;
}

TSeikyuCalcDifference TKyufuSeikyuCalc::Difference(const TSeikyuCalcRow &Row, std::optional<int> Tanka,
                                                   const TSeikyuCalcClaim &Stored) const
{
    if (!ClaimsFor(Row.Kaigodo))
        return TSeikyuCalcDifference::Claim;
    // Without a Tanka the claim is priced at 0, and the amounts are not compared below.
    const TSeikyuCalcClaim now = Compute(Row, Tanka.value_or(0));
    // KouhiTanisu belongs to the claim comparison, so a change of public expense is reported as
    // Claim, not Amount.
    bool same = now.ServiceCode == Stored.ServiceCode && now.Tanisu == Stored.Tanisu
                && now.SyokaiKasan == Stored.SyokaiKasan && now.KouhiTanisu == Stored.KouhiTanisu;
    if (m_kyufuMonth >= Reform200904)
        same = same && now.SyokiKasanCode == Stored.SyokiKasanCode && now.SyokiKasanTani == Stored.SyokiKasanTani
               && now.RensyouKasan == Stored.RensyouKasan && now.RensyouKasanCode == Stored.RensyouKasanCode
               && now.RensyouKasanTani == Stored.RensyouKasanTani;
    if (!same)
        return TSeikyuCalcDifference::Claim;
    // A Tanka of 0 still counts as given and compares the amounts.
    if (Tanka && (now.SeikyuGaku != Stored.SeikyuGaku || now.KouhiSeikyuGaku != Stored.KouhiSeikyuGaku))
        return TSeikyuCalcDifference::Amount;
    return TSeikyuCalcDifference::None;
}

TKyufuSeikyuCalc::Presence TKyufuSeikyuCalc::presence(int RiyousyaId) const
{
    TQuery q(m_dm.DB_MORVINT);
    // Both counts come in one row from the single-row system table. The recipient id is bound
    // under two names, one for each subquery.
    q.SQL << u"SELECT"_s << u"  (SELECT COUNT(*) FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :RIYOUSYA_ID1),"_s
          << u"  (SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :RIYOUSYA_ID2 AND KYUFU_MONTH = :KYUFU_MONTH)"_s
          << u"FROM RDB$DATABASE"_s;
    q.bind(u"RIYOUSYA_ID1"_s, RiyousyaId).bind(u"RIYOUSYA_ID2"_s, RiyousyaId).bind(u"KYUFU_MONTH"_s, m_kyufuMonth);
    q.open();
    Presence p;
    p.recipient = q.field(0).asInteger() > 0;
    p.sheet = q.field(1).asInteger() > 0;
    q.close();
    return p;
}

void TKyufuSeikyuCalc::removeOne(int RiyousyaId) const
{
    TQuery q(m_dm.DB_MORVINT);
    // SEIKYU_MONTH is bound to the service month, matching storeOne's key.
    q.SQL << u"DELETE FROM R_KYUFU_SEIKYU"_s << u"WHERE"_s << u"  SEIKYU_MONTH = :SEIKYU_MONTH"_s
          << u"  AND RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    q.bind(u"SEIKYU_MONTH"_s, m_kyufuMonth).bind(u"RIYOUSYA_ID"_s, RiyousyaId);
    q.execSQL();
}

void TKyufuSeikyuCalc::storeOne(const TSeikyuCalcRow &Row, const TSeikyuCalcClaim &c) const
{
    TQuery exists(m_dm.DB_MORVINT);
    exists.SQL << u"SELECT"_s << u"  RIYOUSYA_ID"_s << u"FROM"_s << u"  R_KYUFU_SEIKYU"_s << u"WHERE"_s
               << u"  SEIKYU_MONTH = :SEIKYU_MONTH"_s << u"  AND RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    exists.bind(u"SEIKYU_MONTH"_s, m_kyufuMonth).bind(u"RIYOUSYA_ID"_s, Row.RiyousyaId);
    exists.open();
    // This read in the run's transaction decides between UPDATE and INSERT for this recipient and
    // month.
    const bool found = !exists.eof();
    exists.close();

    // Before April 2009 the additions' columns are not the calculation's: left as they are.
    const bool withAdditions = m_kyufuMonth >= Reform200904;
    QStringList columns{u"SERVICE_CODE"_s, u"TANISU"_s, u"SYOKAI_KASAN"_s};
    if (withAdditions)
        columns << u"SYOKI_KASAN_CODE"_s << u"SYOKI_KASAN_TANI"_s << u"RENSYOU_KASAN"_s << u"RENSYOU_KASAN_CODE"_s
                << u"RENSYOU_KASAN_TANI"_s;
    columns << u"SEIKYU_GAKU"_s << u"KOUHI_TANISU"_s << u"KOUHI_SEIKYU_GAKU"_s;

    TQuery q(m_dm.DB_MORVINT);
    if (found) {
        q.SQL << u"UPDATE R_KYUFU_SEIKYU SET"_s;
        for (int i = 0; i < columns.size(); ++i)
            q.SQL << u"  "_s + columns[i] + u" = :"_s + columns[i] + (i + 1 < columns.size() ? u","_s : QString());
        q.SQL << u"WHERE"_s << u"  SEIKYU_MONTH = :SEIKYU_MONTH"_s << u"  AND RIYOUSYA_ID = :RIYOUSYA_ID"_s;
    } else {
        q.SQL << u"INSERT INTO R_KYUFU_SEIKYU("_s << u"  SEIKYU_MONTH,"_s << u"  RIYOUSYA_ID,"_s;
        for (int i = 0; i < columns.size(); ++i)
            q.SQL << u"  "_s + columns[i] + (i + 1 < columns.size() ? u","_s : QString());
        q.SQL << u") VALUES ("_s << u"  :SEIKYU_MONTH,"_s << u"  :RIYOUSYA_ID,"_s;
        for (int i = 0; i < columns.size(); ++i)
            q.SQL << u"  :"_s + columns[i] + (i + 1 < columns.size() ? u","_s : QString());
        q.SQL << u")"_s;
    }
    q.bind(u"SEIKYU_MONTH"_s, m_kyufuMonth)
        .bind(u"RIYOUSYA_ID"_s, Row.RiyousyaId)
        .bind(u"SERVICE_CODE"_s, c.ServiceCode)
        .bind(u"TANISU"_s, c.Tanisu)
        .bind(u"SYOKAI_KASAN"_s, c.SyokaiKasan ? 1 : 0)
        .bind(u"SEIKYU_GAKU"_s, c.SeikyuGaku)
        .bind(u"KOUHI_TANISU"_s, c.KouhiTanisu)
        .bind(u"KOUHI_SEIKYU_GAKU"_s, c.KouhiSeikyuGaku);
    // The addition parameters are bound only when the SQL built above contains those columns.
    if (withAdditions)
        q.bind(u"SYOKI_KASAN_CODE"_s, c.SyokiKasanCode)
            .bind(u"SYOKI_KASAN_TANI"_s, c.SyokiKasanTani)
            .bind(u"RENSYOU_KASAN"_s, c.RensyouKasan ? 1 : 0)
            .bind(u"RENSYOU_KASAN_CODE"_s, c.RensyouKasanCode)
            .bind(u"RENSYOU_KASAN_TANI"_s, c.RensyouKasanTani);
    q.execSQL();
}
