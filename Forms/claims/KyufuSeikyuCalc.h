#pragma once
// 請求計算: the support fee each ticked recipient of the claim-data screen claims for a service
// month, priced at the chosen establishment's unit price and stored in R_KYUFU_SEIKYU (one row per
// recipient and service month, updated when the recipient is calculated again). The screen feeds
// it from its establishment item and grid rows; tests run it without a window.
//
// The fee follows the service month: before 200904 the base fee alone (400 units, or 650 with
// the initial addition, class 46 only); from 200904 the base fee (412 units, 414 from 201404, 430
// from 201504) and the initial and cooperation additions (300 units each); from 201504 in claim
// mode 2 the comprehensive programme's fee (class 175, same units). Other classes claim nothing.
// A recipient without care insurance (被保険者番号 beginning with H) is claimed from the public
// expense of law 12 or 25 alone (SeikyuHoubetu, UnitCodeTable.h): its units and amount are also
// its public-expense units and amount. One whose sheet names no payer of those laws, or a payer of
// law 25 for a month before that law began (April 2008), cannot be claimed from anyone: a run that
// would store it is refused.
//
// Each fee is only for some care levels, those of the sheet of the service month: 介護予防支援費
// for 要支援1 and 要支援2 (経過的要介護 belongs with the 要介護 levels, to 居宅介護支援), the
// comprehensive programme's fee also for 事業対象者. A ticked recipient of another level is left
// out, and a claim stored for it earlier is removed, so that no file carries it.

#include <QString>
#include <QVector>

#include <optional>

class TDM1;
class TQuery;
struct TJigyousyoTanka;

// One grid row as the calculation reads it.
struct TSeikyuCalcRow
{
    bool Ticked = false;    // 選択
    int RiyousyaId = 0;
    QString HihokensyaNo;   // 被保険番号
    bool Syokai = false;    // 初期加算
    bool Rensyou = false;   // 小規模加算 (from 200904)
    QString KouhiFutanNo;   // 公費負担者番号
    int Kaigodo = 0;        // the sheet's care level
};

// The ticked recipients a calculation found gone when it came to store their claim: deleted in
// 利用者管理, or their sheet of the month deleted (recipient ids, in row order).
struct TSeikyuCalcGone
{
    QVector<int> Recipients;
    QVector<int> Sheets;
    bool isEmpty() const { return Recipients.isEmpty() && Sheets.isEmpty(); }
};

// What one recipient claims.
struct TSeikyuCalcClaim
{
    int ServiceCode = 0;
    int Tanisu = 0;
    bool SyokaiKasan = false;
    int SyokiKasanCode = 0;
    int SyokiKasanTani = 0;
    bool RensyouKasan = false;
    int RensyouKasanCode = 0;
    int RensyouKasanTani = 0;
    qint64 SeikyuGaku = 0;
    qint64 KouhiTanisu = 0;
    qint64 KouhiSeikyuGaku = 0;
    qint64 totalUnits() const { return qint64(Tanisu) + SyokiKasanTani + RensyouKasanTani; }
};

// How a stored claim differs from what the calculation would store now.
enum class TSeikyuCalcDifference {
    None,
    Amount, // only the amounts: the claim was priced at another unit price
    Claim,  // the service code, the units, the additions or the public expense
};

class TKyufuSeikyuCalc
{
public:
    // SeikyuMode: SeikyuModeKaigo or SeikyuModeJigyou (SubmissionFileTypes.h); ServiceClass is the
    // establishment item's class (ServiceClassKyotakuSien or ServiceClassYobouSien). The price is
    // read and the claims are stored on Dm's connection.
    TKyufuSeikyuCalc(TDM1 &Dm, int KyufuMonth, int SeikyuMode, int JigyousyoId, int ServiceClass);

    // The establishment's unit price for the month (the claim writers' routine). Reads the
    // database; errors propagate.
    TJigyousyoTanka JigyousyoTanka() const;

    // The claim of one row at unit price Tanka.
    TSeikyuCalcClaim Compute(const TSeikyuCalcRow &Row, int Tanka) const;

    // Whether the establishment's class has a fee to claim in this month and mode (a class 43
    // item of a care-benefit claim has none: every recipient would be stored with 0 units).
    bool HasClaimCode() const;

    // Whether the fee of this month and mode is for a recipient of care level Kaigodo.
    bool ClaimsFor(int Kaigodo) const;
    // The care levels the fee is for, as the office says them ("要支援１・要支援２").
    QString ClaimedLevels() const;

    // The ticked rows the fee is for whose recipient has no care insurance and whose sheet names
    // no payer of law 12 or 25: no one to claim them from (recipient ids, in row order).
    QVector<int> Unclaimable(const QVector<TSeikyuCalcRow> &Rows) const;
    // The ticked rows the fee is for whose recipient has no care insurance and whose sheet names a
    // payer of law 25 for a month before that law began (KouhiBegun, UnitCodeTable.h): it paid
    // nothing then (recipient ids, in row order).
    QVector<int> BeforeKouhiBegan(const QVector<TSeikyuCalcRow> &Rows) const;

    // Computes every ticked row the fee is for and inserts or updates its R_KYUFU_SEIKYU row; a
    // ticked row of another care level gets no claim (a stored one is deleted) and its recipient
    // id is added to LeftOut. A ticked recipient deleted, or whose sheet of the month was deleted,
    // by the time the run writes (another terminal, while the clerk read the question) gets no
    // claim and nothing of it is touched: its id is added to Gone. All in Dm's shared transaction,
    // and the run is committed. Work already open in that transaction is committed before the run;
    // an error rolls back every row of the run (and nothing else) and propagates. Returns the
    // number of rows written. Rows of which Unclaimable or BeforeKouhiBegan names one are refused
    // whole (MorvintError): nothing is touched.
    int Store(const QVector<TSeikyuCalcRow> &Rows, int Tanka, QVector<int> *LeftOut = nullptr,
              TSeikyuCalcGone *Gone = nullptr) const;

    // The claim stored in the R_KYUFU_SEIKYU row the query stands on (NULL reads 0).
    static TSeikyuCalcClaim ReadStored(const TQuery &Query);

    // Whether Store would change the stored claim of Row: its code and units, the additions the
    // row ticks, the public expense of its sheet and, with a Tanka, the amounts; a claim stored
    // for a care level the fee is not for differs in its claim. Before 200904 the additions'
    // columns are not the calculation's and are not compared.
    TSeikyuCalcDifference Difference(const TSeikyuCalcRow &Row, std::optional<int> Tanka,
                                     const TSeikyuCalcClaim &Stored) const;

private:
    // Whether the recipient and the recipient's sheet of the month are stored, as the run's
    // transaction reads them now.
    struct Presence
    {
        bool recipient = false;
        bool sheet = false;
    };
    Presence presence(int RiyousyaId) const;
    void removeOne(int RiyousyaId) const;
    void storeOne(const TSeikyuCalcRow &Row, const TSeikyuCalcClaim &c) const;

    TDM1 &m_dm;
    int m_kyufuMonth;
    int m_mode;
    int m_jigyousyoId;
    int m_serviceClass;
};
