// The care-benefit claim writers ("711") and the comprehensive-programme claim writer ("71R").
#include "UnitKaigoseikyuJigyouClass.h"

#include "DataModule1.h"
#include "FbDatabase.h"
#include "JigyousyoLookup.h"
#include "JigyousyoTanka.h"
#include "OneView.h"
#include "Prompter.h"
#include "ReformMonths.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitStrConv.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

enum class Variant { Before200904, Kaigo, Jigyou };

// Totals are 32-bit in the records; a sum beyond that is an error, never a wrapped number.
qint32 plus(qint32 a, qint64 b)
{
    const qint64 s = qint64(a) + b;
    if (s < std::numeric_limits<qint32>::min() || s > std::numeric_limits<qint32>::max())
        throw SubmissionError(u"請求額の集計が範囲を超えました。"_s);
    return qint32(s);
}

// The recipients of P_RIYOUSYA with their claim and their month for the service month given
// twice (:KYUFU_MONTH1, :KYUFU_MONTH2). The main query reads these rows; the log records the
// recipients it read.
QStringList seikyuFromWhere()
{
    return {u"FROM"_s,
            u"  P_RIYOUSYA"_s,
            u"  INNER JOIN R_KYUFU_SEIKYU ON P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID"_s,
            u"  INNER JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
            u"  INNER JOIN R_KYUFU_MONTH ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s,
            u"    AND (R_KYUFU_SEIKYU.SEIKYU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s,
            u"WHERE"_s,
            u"  R_KYUFU_SEIKYU.SEIKYU_MONTH = :KYUFU_MONTH1"_s,
            u"  AND R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH2"_s};
}

QStringList seikyuMainQuery()
{
    return QStringList{u"SELECT"_s,
                       u"  P_RIYOUSYA.RIYOUSYA_ID,"_s,
                       u"  P_RIYOUSYA.PRINT_NO,"_s,
                       u"  R_KYUFU_SEIKYU.*,"_s,
                       u"  R_KYUFU_MONTH.*,"_s,
                       u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
                       u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                       u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s,
                       u"  M_RIYOUSYA.RIYOUSYA_KANA2,"_s,
                       u"  M_RIYOUSYA.RIYOUSYA_BIRTHDAY,"_s,
                       u"  M_RIYOUSYA.RIYOUSYA_SEX"_s}
           + seikyuFromWhere() + QStringList{u"ORDER BY"_s, u"  P_RIYOUSYA.PRINT_NO"_s};
}

QString who(FieldReader &q)
{
    return RecipientLabel(q.integer(u"RIYOUSYA_ID"), q.text(u"RIYOUSYA_NAME1"), q.text(u"RIYOUSYA_NAME2"),
                          q.text(u"RIYOUSYA_KANA1"), q.text(u"RIYOUSYA_KANA2"));
}

int field(FieldReader &q, const char16_t *name)
{
    return q.integer(name);
}

QString text(FieldReader &q, const char16_t *name)
{
    return q.text(name);
}

// Whom the row's claim is made from (SeikyuHoubetu): 0 the insurer, else the law of the public
// expense that alone is claimed. A recipient without care insurance is claimed from the payer
// number on the sheet: its numbers are checked first (a mistyped number would read as no payer),
// and a payer of no law such a claim is made under, or of a law not yet begun in the month,
// refuses the recipient; so does a public-expense statement without its recipient number, which
// the intake refuses a month later.
int claimLaw(FieldReader &q, const QString &label)
{
    const QString hihokensyaNo = text(q, u"HIHOKENSYA_NO");
    if (!IsKouhiTandoku(hihokensyaNo))
        return 0;
    const QString futanNo = text(q, u"KOUHI_FUTAN_NO");
    const QString jyukyuNo = text(q, u"KOUHI_JYUKYU_NO");
    CheckSubmissionNumber(NumberField::KouhiFutanNo, futanNo, label, NumberFieldName(NumberField::KouhiFutanNo));
    CheckSubmissionNumber(NumberField::KouhiJyukyuNo, jyukyuNo, label, NumberFieldName(NumberField::KouhiJyukyuNo));
    const int law = SeikyuHoubetu(hihokensyaNo, futanNo);
    if (law == NoSeikyuHoubetu)
        throw SubmissionTextError(NoKouhiPayerText(label, futanNo));
    const int kyufuMonth = field(q, u"KYUFU_MONTH");
    if (!KouhiBegun(law, kyufuMonth))
        throw SubmissionTextError(KouhiBeforeLawText(label, kyufuMonth, futanNo));
    if (jyukyuNo.size() != KouhiJyukyuNoLength)
        throw SubmissionTextError(NoKouhiJyukyuNoText(label, kyufuMonth, law, jyukyuNo));
    return law;
}

// The law of a claim line built from the rows; a line no one can be claimed from fails the run
// (the rows are refused before, so only a model built elsewhere can hold one).
int lineLaw(const QString &hihokensyaNo, const QString &futanNo)
{
    const int law = SeikyuHoubetu(hihokensyaNo, futanNo);
    if (law == NoSeikyuHoubetu)
        throw SubmissionError(NoKouhiPayerText(u"被保険者番号「"_s + hihokensyaNo + u"」の利用者"_s, futanNo));
    return law;
}

// 請求情報区分 of a summary line: the claim's class on the insurance and the livelihood-protection
// line, 00 on the line of any other law.
int summaryClass(int law, int claimClass)
{
    return law == 0 || law == SeihoHoubetu ? claimClass : SeikyuJyouhouKubun::OtherLaw;
}

// Fields 1-15 and 23-24 of "8123" / "8125". The public-expense numbers only where the public
// expense alone is claimed (law): an insured recipient with a payer number beside is claimed from
// the insurer, and the statement names no public payer.
void fillSeikyuHead(TKaigoKyufuSeikyu &r, FieldReader &q, const JigyousyoLookup::Row &j, const QString &kind,
                    int unitPrice, int law)
{
    r.clear();
    r.text(SeikyuField::RecordKind) = kind;
    r.text(SeikyuField::JigyousyoNo) = j.code;
    r.num(SeikyuField::SiteiKubun) = j.found ? DesignationCode(j.kubun) : 0;
    r.text(SeikyuField::KyufuMonth) = QString::number(field(q, u"KYUFU_MONTH"));
    r.text(SeikyuField::HokensyaNo) = text(q, u"HOKENSYA_NO");
    r.num(SeikyuField::Tanka) = unitPrice;
    r.text(SeikyuField::HihokensyaNo) = text(q, u"HIHOKENSYA_NO");
    if (law != 0) {
        r.text(SeikyuField::KouhiFutanNo) = text(q, u"KOUHI_FUTAN_NO");
        r.text(SeikyuField::KouhiJyukyuNo) = text(q, u"KOUHI_JYUKYU_NO");
    }
    r.num(SeikyuField::Birthday) = field(q, u"RIYOUSYA_BIRTHDAY");
    r.num(SeikyuField::Sex) = field(q, u"RIYOUSYA_SEX");
    r.num(SeikyuField::Kaigodo) = field(q, u"KAIGODO");
    r.num(SeikyuField::NinteiStartDate) = field(q, u"NINTEI_START_DATE");
    r.num(SeikyuField::NinteiEndDate) = field(q, u"NINTEI_END_DATE");
    r.num(SeikyuField::KeikakuDate) = field(q, u"KEIKAKU_DATE");
    r.num(SeikyuField::TantouNo) = field(q, u"KEIKAKU_TANTOUSYA_NO");
    r.text(SeikyuField::Tekiyou) = text(q, u"TEKIYOU");
}

void build8123(FieldReader &q, const JigyousyoLookup::Row &j, int unitPrice, TKyufuSeikyu &model)
{
    const QString label = who(q);
    TKaigoKyufuSeikyu r;
    fillSeikyuHead(r, q, j, QString::fromUtf16(RecordKinds::YobouStatement), unitPrice, claimLaw(q, label));
    r.num(SeikyuField::ServiceCode) = field(q, u"SERVICE_CODE");
    r.num(SeikyuField::Tanisu) = field(q, u"TANISU");
    r.num(SeikyuField::SeikyuGaku) = field(q, u"SEIKYU_GAKU");
    CheckRecordTexts(r, label);
    CheckRecordDates(r, label);
    model.Items.item(model.Items.add())->Data = r;
}

void build8125(FieldReader &q, const JigyousyoLookup::Row &j, int unitPrice, TKyufuSeikyu &model)
{
    struct Line
    {
        int code, units;
    };
    std::vector<Line> lines{{field(q, u"SERVICE_CODE"), field(q, u"TANISU")}};
    if (field(q, u"SYOKAI_KASAN") == 1)
        lines.push_back({field(q, u"SYOKI_KASAN_CODE"), field(q, u"SYOKI_KASAN_TANI")});
    if (field(q, u"RENSYOU_KASAN") == 1)
        lines.push_back({field(q, u"RENSYOU_KASAN_CODE"), field(q, u"RENSYOU_KASAN_TANI")});
    const qint32 totalUnits = plus(plus(field(q, u"TANISU"), field(q, u"SYOKI_KASAN_TANI")),
                                   field(q, u"RENSYOU_KASAN_TANI"));
    const QString label = who(q);
    TKaigoKyufuSeikyu r;
    fillSeikyuHead(r, q, j, KyufuSeikyuFile.statementKind(), unitPrice, claimLaw(q, label));
    CheckRecordTexts(r, label);
    CheckRecordDates(r, label);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        r.num(SeikyuField::LineNo) = last ? 99 : int(i + 1);
        r.num(SeikyuField::ServiceCode) = lines[i].code;
        r.num(SeikyuField::Tanisu) = lines[i].units;
        r.num(SeikyuField::Count) = 1;
        r.num(SeikyuField::ServiceTani) = plus(0, qint64(r.num(SeikyuField::Tanisu)) * r.num(SeikyuField::Count));
        r.num(SeikyuField::GoukeiTani) = last ? totalUnits : 0;
        r.num(SeikyuField::SeikyuGaku) = last ? field(q, u"SEIKYU_GAKU") : 0;
        model.Items.item(model.Items.add())->Data = r;
    }
}

// The six fixed slots of the "01", "02" and "10" lines.
template <class Record>
void fillKihonHead(Record &r, FieldReader &q, const char16_t *kind, const QString &code)
{
    r.clear();
    using F = typename Record::Field;
    r.text(F::RecordKind) = JigyouSeikyuFile.statementKind();
    r.text(F::LineKind) = QString::fromUtf16(kind);
    r.text(F::KyufuMonth) = QString::number(field(q, u"KYUFU_MONTH"));
    r.text(F::JigyousyoNo) = code;
    r.text(F::HokensyaNo) = text(q, u"HOKENSYA_NO");
    r.text(F::HihokensyaNo) = text(q, u"HIHOKENSYA_NO");
}

} // namespace

namespace {
void buildKihonGroup(FieldReader &Main, const QString &code, int unitPrice, TSeikyuItem &Item);
}

void BuildKihonGroup(TQuery &Main, TQuery &Jigyousyo, int KyufuMonth, TSeikyuItem &Item)
{
    JigyousyoLookup::Row office;
    office.found = Jigyousyo.active() && !Jigyousyo.eof();
    if (office.found) {
        office.code = Jigyousyo.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
        office.kaitei2012 = Jigyousyo.fieldByName(u"KAITEI_2012"_s).asInteger();
        const TField grade = Jigyousyo.fieldByName(u"TIIKI_KUBUN_2012"_s);
        office.tiiki2012 = grade.asInteger();
        office.tiiki2012Null = grade.isNull();
    }
    FieldReader reader(Main);
    buildKihonGroup(reader, office.code, GetJigyousyoTanka(KyufuMonth, office).Tanka, Item);
}

namespace {
void buildKihonGroup(FieldReader &Main, const QString &code, int unitPrice, TSeikyuItem &Item)
{
    const QString label = who(Main);
    const int units[3] = {field(Main, u"TANISU"), field(Main, u"SYOKI_KASAN_TANI"), field(Main, u"RENSYOU_KASAN_TANI")};
    const qint32 totalUnits = plus(plus(units[0], units[1]), units[2]);
    const int seikyuGaku = field(Main, u"SEIKYU_GAKU");
    // A recipient without care insurance is claimed from the public expense (公費1) of law 12 or
    // 25, not from the insurer: the claim's units and amount go into the public-expense columns, as
    // the care-benefit claim puts such a recipient on its public-expense line. The insurance
    // columns keep the units (the intake adds them up against the summary) with an amount of 0.
    const QString futanNo = text(Main, u"KOUHI_FUTAN_NO");
    // The public-expense numbers decide whether the recipient is claimed from the public expense:
    // a number mistyped there would put the claim on the insurer without a word.
    CheckSubmissionNumber(NumberField::KouhiFutanNo, futanNo, label, NumberFieldName(NumberField::KouhiFutanNo));
    CheckSubmissionNumber(NumberField::KouhiJyukyuNo, text(Main, u"KOUHI_JYUKYU_NO"), label,
                          NumberFieldName(NumberField::KouhiJyukyuNo));
    const int law = claimLaw(Main, label);
    const bool seiho = law != 0;

    TKaigoKihon kihon;
    fillKihonHead(kihon, Main, JigyouLineKinds::Kihon, code);
    kihon.num(KihonField::Birthday) = field(Main, u"RIYOUSYA_BIRTHDAY");
    kihon.num(KihonField::Sex) = field(Main, u"RIYOUSYA_SEX");
    kihon.num(KihonField::Kaigodo) = field(Main, u"KAIGODO");
    kihon.num(KihonField::NinteiStartDate) = field(Main, u"NINTEI_START_DATE");
    kihon.num(KihonField::NinteiEndDate) = field(Main, u"NINTEI_END_DATE");
    if (seiho) {
        kihon.text(KihonField::KouhiFutanNo) = futanNo;
        kihon.text(KihonField::KouhiJyukyuNo) = text(Main, u"KOUHI_JYUKYU_NO");
        kihon.num(KihonField::Kouhi1KyufuRitu) = GetKouhiKyufuritu(law);
        kihon.num(KihonField::Kouhi1Tani) = totalUnits;
        kihon.num(KihonField::Kouhi1SeikyuGaku) = seikyuGaku;
    }
    kihon.num(KihonField::GoukeiTani) = totalUnits;
    kihon.num(KihonField::SeikyuGaku) = seiho ? 0 : seikyuGaku;
    CheckRecordTexts(kihon, label);
    CheckRecordDates(kihon, label);

    TSeikyuKihonItem *item = Item.Items.item(Item.Items.add());
    item->Kihon = kihon;

    const QString tekiyou = text(Main, u"TEKIYOU");
    for (int n = 0; n < 3; ++n) {
        if (units[n] <= 0)
            continue;
        const int serviceCode = JigyouSienServiceTable[size_t(n)].ServiceCode;
        TKaigoMeisai m;
        fillKihonHead(m, Main, JigyouLineKinds::Meisai, code);
        m.num(MeisaiField::ServiceKind) = (serviceCode >> 16) & 0xFF;
        m.num(MeisaiField::ServiceItem) = QString::number(serviceCode & 0xFFFF, 16).toInt();
        m.num(MeisaiField::Tanisu) = units[n];
        m.num(MeisaiField::Count) = 1;
        m.num(MeisaiField::ServiceTani) = plus(0, qint64(m.num(MeisaiField::Tanisu)) * m.num(MeisaiField::Count));
        if (seiho) {
            m.num(MeisaiField::Kouhi1Count) = m.num(MeisaiField::Count);
            m.num(MeisaiField::Kouhi1Tani) = m.num(MeisaiField::ServiceTani);
        }
        m.text(MeisaiField::Tekiyou) = tekiyou;
        CheckRecordTexts(m, label);
        item->Meisai(item->AddMeisai())->Data = m;
    }

    TKaigoKihonSyukei s;
    fillKihonHead(s, Main, JigyouLineKinds::Syukei, code);
    s.num(KihonSyukeiField::ServiceKind) = (JigyouSienServiceTable[0].ServiceCode >> 16) & 0xFF;
    s.num(KihonSyukeiField::Tanka) = unitPrice;
    if (seiho) {
        s.num(KihonSyukeiField::Kouhi1Tani) = totalUnits;
        s.num(KihonSyukeiField::Kouhi1SeikyuGaku) = seikyuGaku;
    }
    s.num(KihonSyukeiField::GoukeiTani) = totalUnits;
    s.num(KihonSyukeiField::SeikyuGaku) = seiho ? 0 : seikyuGaku;
    CheckRecordTexts(s, label);
    item->KihonSyukei = s;
}
} // namespace

void SummarizeJigyouSeikyu(const TSeikyuItem &Item, const QString &KyufuMonth, const QString &JigyousyoCode,
                           TSeikyuSyukei &Syukei)
{
    for (int i = 0; i < Item.Items.count(); ++i) {
        const TSeikyuKihonItem *k = Item.Items.item(i);
        // A recipient without a service line is not in the file, so it is no case of the claim.
        if (k->MeisaiCount() == 0)
            continue;
        // The insurance line (kind 1, law 0) or the public-expense line of the recipient's law
        // (kind 2, law 12 or 25), each in the order its first recipient was met.
        const int law = lineLaw(k->Kihon.text(KihonField::HihokensyaNo), k->Kihon.text(KihonField::KouhiFutanNo));
        const bool seiho = law != 0;
        int index = Syukei.FindByLaw(law);
        TKaigoSyukei w;
        if (index < 0) {
            index = Syukei.Items.add();
            w.clear();
        } else {
            w = CopySyukei(Syukei.Items.item(index)->Data);
        }
        const TKaigoKihonSyukei &totals = k->KihonSyukei;
        const qint32 units = seiho ? totals.num(KihonSyukeiField::Kouhi1Tani) : totals.num(KihonSyukeiField::GoukeiTani);
        const qint32 amount = seiho ? totals.num(KihonSyukeiField::Kouhi1SeikyuGaku) : totals.num(KihonSyukeiField::SeikyuGaku);
        w.text(SyukeiField::RecordKind) = JigyouSeikyuFile.summaryKind();
        w.text(SyukeiField::KyufuMonth) = KyufuMonth;
        w.text(SyukeiField::JigyousyoNo) = JigyousyoCode;
        w.num(SyukeiField::HokenKouhi) = seiho ? 2 : 1;
        w.num(SyukeiField::LawNo) = law;
        w.num(SyukeiField::SeikyuJyouhou) = summaryClass(law, SeikyuJyouhouKubun::CareManagement);
        w.num(SyukeiField::Kensu) = plus(w.num(SyukeiField::Kensu), 1);
        w.num(SyukeiField::Tanisu) = plus(w.num(SyukeiField::Tanisu), units);
        w.num(SyukeiField::HiyouGoukei) = plus(w.num(SyukeiField::HiyouGoukei), amount);
        if (seiho)
            w.num(SyukeiField::KouhiSeikyu) = plus(w.num(SyukeiField::KouhiSeikyu), amount);
        else
            w.num(SyukeiField::HokenSeikyu) = plus(w.num(SyukeiField::HokenSeikyu), amount);
        Syukei.Items.item(index)->Data = w;
    }
}

void SummarizeKyufuSeikyu(const TKyufuSeikyu &Seikyu, const QString &KyufuMonth, const QString &JigyousyoCode,
                          bool From200904, TSeikyuSyukei &Syukei)
{
    for (int i = 0; i < Seikyu.Items.count(); ++i) {
        const TKaigoKyufuSeikyu &line = Seikyu.Items.item(i)->Data;
        const int law = lineLaw(line.text(SeikyuField::HihokensyaNo), line.text(SeikyuField::KouhiFutanNo));
        const bool seiho = law != 0;
        int index = Syukei.FindByLaw(law);
        TKaigoSyukei w;
        if (index < 0) {
            index = Syukei.Items.add();
            w.clear();
        } else {
            w = CopySyukei(Syukei.Items.item(index)->Data);
        }
        w.text(SyukeiField::RecordKind) = KyufuSeikyuFile.summaryKind();
        w.text(SyukeiField::KyufuMonth) = KyufuMonth;
        w.text(SyukeiField::JigyousyoNo) = JigyousyoCode;
        w.num(SyukeiField::HokenKouhi) = seiho ? 2 : 1;
        w.num(SyukeiField::LawNo) = law;
        w.num(SyukeiField::SeikyuJyouhou) = summaryClass(law, SeikyuJyouhouKubun::KyotakuSien);
        const bool counts = !From200904 || line.num(SeikyuField::LineNo) == 99;
        if (counts) {
            const qint32 units = From200904 ? line.num(SeikyuField::GoukeiTani) : line.num(SeikyuField::Tanisu);
            const qint32 amount = line.num(SeikyuField::SeikyuGaku);
            w.num(SyukeiField::Kensu) = plus(w.num(SyukeiField::Kensu), 1);
            w.num(SyukeiField::Tanisu) = plus(w.num(SyukeiField::Tanisu), units);
            w.num(SyukeiField::HiyouGoukei) = plus(w.num(SyukeiField::HiyouGoukei), amount);
            if (seiho) {
                w.num(SyukeiField::KouhiSeikyu) = plus(w.num(SyukeiField::KouhiSeikyu), amount);
                w.num(SyukeiField::HokenSeikyu) = 0;
                w.num(SyukeiField::RiyousyaFutan) = 0;
            } else {
                w.num(SyukeiField::HokenSeikyu) = plus(w.num(SyukeiField::HokenSeikyu), amount);
                w.num(SyukeiField::KouhiSeikyu) = 0;
            }
        }
        Syukei.Items.item(index)->Data = w;
    }
}

namespace {

TClaimRun runSeikyu(TDM1 &Dm, const QString &FileName, int JigyousyoId, int KyufuMonth, int SeikyuMonth, int Media,
                    Variant variant, Prompter &prompter, const std::function<bool()> &check)
{
    TClaimRun run;
    TTransaction &tr = Dm.IBTransaction1;
    // The screen's check, the file's rows and the log's are read by several statements: one view
    // of the database for all, or another terminal's 請求計算 or sheet saved between them would
    // reach the file unchecked, or log a recipient the file lacks.
    TOneView view(Dm, check);
    if (!view.passed()) {
        // The check said why. No form may print an older work copy instead.
        run.Outcome = ClaimRunOutcome::Refused;
        if (Media == MediaWorkCopy) {
            run.Message = TryRemoveWorkCopy(FileName);
            if (!run.Message.isEmpty())
                run.Outcome = ClaimRunOutcome::Failed;
        }
        return run;
    }

    TKyufuSeikyu seikyu;
    seikyu.JigyousyoId = JigyousyoId;
    TSeikyuSyukei syukei;
    TSeikyuItem jigyouItem;

    // The recipients the file carries, logged once the file is to be written: after the overwrite
    // question, so that no question is open while this terminal holds log rows another terminal's
    // run of the same claim month would wait for.
    QList<int> toLog;
    TQuery jigyousyo(&Dm.DB_MORVINT, &tr);
    jigyousyo.SQL = JigyousyoQuerySql(true);
    JigyousyoLookup lookup(jigyousyo, true);
    TQuery main(&Dm.DB_MORVINT, &tr);
    main.SQL = seikyuMainQuery();

    // Every way out that wrote no file: the run's log rows go, and so does an older work copy.
    auto abandon = [&](ClaimRunOutcome outcome, const QString &message) {
        main.close();
        jigyousyo.close();
        view.rollback();
        run.Outcome = outcome;
        run.Message = message;
        if (Media == MediaWorkCopy) {
            const QString removal = TryRemoveWorkCopy(FileName);
            if (!removal.isEmpty()) {
                run.Outcome = ClaimRunOutcome::Failed;
                run.Message = message.isEmpty() ? removal : message + u"\n\r"_s + removal;
            }
        }
        return run;
    };

    JigyousyoLookup::Row office;
    try {
        office = lookup.find(JigyousyoId);
        main.paramByName(u"KYUFU_MONTH1"_s).setAsInteger(KyufuMonth);
        main.paramByName(u"KYUFU_MONTH2"_s).setAsInteger(KyufuMonth);
        main.open();
    } catch (...) {
        abandon(ClaimRunOutcome::Failed, QString());
        throw;
    }

    // The same price as the claim calculation used for the amounts, refused the same way.
    const TJigyousyoTanka price = GetJigyousyoTanka(KyufuMonth, office);
    if (!price.ok()) {
        prompter.ShowErrorMessage(price.Refusal);
        return abandon(ClaimRunOutcome::Refused, price.Refusal);
    }

    try {
        if (!tr.inTransaction())
            tr.startTransaction();
        FieldReader row(main);
        while (!main.eof()) {
            switch (variant) {
            case Variant::Before200904: build8123(row, office, price.Tanka, seikyu); break;
            case Variant::Kaigo: build8125(row, office, price.Tanka, seikyu); break;
            case Variant::Jigyou: buildKihonGroup(row, office.code, price.Tanka, jigyouItem); break;
            }
            // A comprehensive-programme recipient without any service line is not in the file.
            const int id = field(row, u"RIYOUSYA_ID");
            const bool inFile = variant != Variant::Jigyou || field(row, u"TANISU") > 0
                                || field(row, u"SYOKI_KASAN_TANI") > 0 || field(row, u"RENSYOU_KASAN_TANI") > 0;
            if (inFile && !toLog.contains(id))
                toLog << id;
            ++run.Count;
            main.next();
        }
        main.close();
    } catch (const SubmissionTextError &e) {
        prompter.ShowErrorMessage(e.message());
        return abandon(ClaimRunOutcome::Refused, e.message());
    } catch (const SubmissionError &e) {
        if (Media != MediaWorkCopy)
            prompter.ShowErrorMessage(QString::fromUtf16(KokuhoSeikyuFailedText) + u"\n\r"_s + e.message());
        return abandon(ClaimRunOutcome::Failed, e.message());
    } catch (...) {
        // A database error while reading: nothing of this run is kept.
        abandon(ClaimRunOutcome::Failed, QString());
        throw;
    }

    // One row per recipient written, unless the recipient is already logged for this claim month
    // (whatever the service month). Another terminal's run may have logged the same recipient
    // after this view began, unseen here: its row is the log this run would write.
    auto logRun = [&] {
        TQuery logInsert(&Dm.DB_MORVINT, &tr);
        logInsert.SQL << u"INSERT INTO TEMP_KYUFU_SEIKYU ("_s << u"  RIYOUSYA_ID,"_s << u"  SEIKYU_MONTH,"_s
                      << u"  KYUFU_MONTH,"_s << u"  SAISEIKYU_MONTH"_s << u")"_s << u"SELECT"_s
                      << u"  CAST(:RIYOUSYA_ID AS INTEGER),"_s << u"  CAST(:SEIKYU_MONTH AS INTEGER),"_s
                      << u"  CAST(:KYUFU_MONTH AS INTEGER),"_s << u"  0"_s << u"FROM RDB$DATABASE"_s
                      << u"WHERE NOT EXISTS (SELECT 1 FROM TEMP_KYUFU_SEIKYU T"_s
                      << u"  WHERE T.RIYOUSYA_ID = :RIYOUSYA_ID2 AND T.SEIKYU_MONTH = :SEIKYU_MONTH2)"_s;
        for (const int id : std::as_const(toLog)) {
            logInsert.bind(u"RIYOUSYA_ID"_s, id)
                .bind(u"RIYOUSYA_ID2"_s, id)
                .bind(u"SEIKYU_MONTH"_s, SeikyuMonth)
                .bind(u"SEIKYU_MONTH2"_s, SeikyuMonth)
                .bind(u"KYUFU_MONTH"_s, KyufuMonth);
            try {
                logInsert.execSQL();
            } catch (const FbError &e) {
                if (!e.isDuplicateKey())
                    throw;
            }
        }
    };

    WriteResult written;
    try {
        const QString month = QString::number(KyufuMonth);
        switch (variant) {
        case Variant::Before200904:
            SummarizeKyufuSeikyu(seikyu, month, office.code, false, syukei);
            written = WriteSeikyuFile(FileName, jigyousyo, SeikyuMonth, Media, seikyu, syukei, prompter, logRun);
            break;
        case Variant::Kaigo:
            SummarizeKyufuSeikyu(seikyu, month, office.code, true, syukei);
            written = WriteSeikyuFile200904(FileName, jigyousyo, SeikyuMonth, Media, seikyu, syukei, prompter,
                                            logRun);
            break;
        case Variant::Jigyou:
            SummarizeJigyouSeikyu(jigyouItem, month, office.code, syukei);
            // The establishment query still stands on the office's row: the control record
            // takes its id from there.
            written = WriteJigyouSeikyuFile(FileName, jigyousyo, SeikyuMonth, Media, jigyouItem, syukei, prompter,
                                            logRun);
            break;
        }
    } catch (const SubmissionTextError &e) {
        prompter.ShowErrorMessage(e.message());
        return abandon(ClaimRunOutcome::Refused, e.message());
    } catch (const std::exception &e) {
        const QString reason = errorText(e);
        if (Media != MediaWorkCopy)
            prompter.ShowErrorMessage(QString::fromUtf16(KokuhoSeikyuFailedText) + u"\n\r"_s + reason);
        return abandon(ClaimRunOutcome::Failed, reason);
    }

    switch (written) {
    case WriteResult::Written:
        jigyousyo.close();
        try {
            view.commit();
        } catch (const std::exception &e) {
            // The file is there but its log is not: say so rather than pretend it all worked.
            const QString reason = errorText(e);
            prompter.ShowErrorMessage(QString::fromUtf16(KokuhoSeikyuFailedText) + u"\n\r"_s + reason);
            run.Outcome = ClaimRunOutcome::Failed;
            run.Message = reason;
            return run;
        }
        run.Outcome = ClaimRunOutcome::Written;
        if (Media != MediaWorkCopy)
            prompter.ShowInfoMessage(QString::fromUtf16(KokuhoSeikyuDoneText) + FileName);
        return run;
    case WriteResult::NothingToWrite:
        prompter.ShowInfoMessage(QString::fromUtf16(NothingToCreateText));
        return abandon(ClaimRunOutcome::NothingToWrite, QString());
    case WriteResult::Declined:
        return abandon(ClaimRunOutcome::Declined, QString());
    }
    return run;
}

} // namespace

QString NoKouhiPayerText(const QString &Label, const QString &KouhiFutanNo)
{
    return Label
           + u"は被保険者番号が H で始まる（介護保険の被保険者でない）ため、生活保護法（12）または"
             u"中国残留邦人等支援給付（25）の公費だけに請求しますが、給付管理票に"_s
           + (KouhiFutanNo.isEmpty() ? u"公費負担者番号がありません。"_s
                                     : u"あるのはそのどちらでもない公費負担者番号「"_s + KouhiFutanNo + u"」です。"_s)
           + u"\n\r"_s + QString::fromUtf16(NoKouhiPayerAction);
}

namespace {
QString monthText(int ym)
{
    return DateToEraParts(ym * 100 + 1).monthText();
}
} // namespace

QString KouhiBeforeLawText(const QString &Label, int KyufuMonth, const QString &KouhiFutanNo)
{
    return Label + u"の"_s + monthText(KyufuMonth) + u"分は給付管理票の公費負担者番号「"_s + KouhiFutanNo
           + u"」により中国残留邦人等支援給付（25）に請求しますが、この給付は"_s + monthText(Reform200804)
           + u"に始まったため、それより前の月には請求できません。\n\r"_s + KouhiBeforeLawAction();
}

QString KouhiBeforeLawList(int KyufuMonth)
{
    return u"中国残留邦人等支援給付（25）は"_s + monthText(Reform200804) + u"に始まったため、"_s
           + monthText(KyufuMonth) + u"分には請求できません。\n\r次の利用者は給付管理票の公費負担者番号がこの給付のものです。"_s;
}

QString KouhiBeforeLawAction()
{
    return u"利用者の公費情報で中国残留邦人等支援給付の有効期間を"_s + monthText(Reform200804)
           + u"以降とし、それより前の月に受けていた公費（生活保護法（12）など）を登録してから、給付管理票を開いて登録しなおしてください。"_s;
}

QString NoKouhiJyukyuNoText(const QString &Label, int KyufuMonth, int Law, const QString &KouhiJyukyuNo)
{
    const QString digits = StrConv(QString::number(KouhiJyukyuNoLength), StrConvWide);
    return Label + u"の"_s + monthText(KyufuMonth) + u"分は"_s + GetKouhiName(Law) + u"（"_s + QString::number(Law)
           + u"）の公費に請求しますが、給付管理票に"_s
           + (KouhiJyukyuNo.isEmpty() ? u"公費受給者番号がありません。"_s
                                      : u"ある公費受給者番号「"_s + KouhiJyukyuNo + u"」は"_s + digits + u"桁ではありません。"_s)
           + u"公費の請求には"_s + digits + u"桁の公費受給者番号が必要です。\n\r利用者の公費情報に受給者番号を"_s + digits
           + u"桁で登録し、給付管理票を開いて登録しなおしてください。"_s;
}

TClaimRun CreateKyufuSeikyuData(TDM1 &Dm, const QString &FileName, int JigyousyoId, int KyufuMonth, int SeikyuMonth,
                                int Media, Prompter &prompter, const std::function<bool()> &Check)
{
    return runSeikyu(Dm, FileName, JigyousyoId, KyufuMonth, SeikyuMonth, Media, Variant::Before200904, prompter, Check);
}

TClaimRun CreateKyufuSeikyuData200904(TDM1 &Dm, const QString &FileName, int JigyousyoId, int KyufuMonth,
                                      int SeikyuMonth, int Media, int Kind, Prompter &prompter,
                                      const std::function<bool()> &Check)
{
    return runSeikyu(Dm, FileName, JigyousyoId, KyufuMonth, SeikyuMonth, Media,
                     Kind == SeikyuModeJigyou ? Variant::Jigyou : Variant::Kaigo, prompter, Check);
}

TClaimRun RunKyufuSeikyuData(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &)
{
    if (run.KyufuMonth < Reform200904)
        return CreateKyufuSeikyuData(dm, run.FileName, run.JigyousyoId, run.KyufuMonth, run.SeikyuMonth, run.Media,
                                     prompter, run.Check);
    return CreateKyufuSeikyuData200904(dm, run.FileName, run.JigyousyoId, run.KyufuMonth, run.SeikyuMonth, run.Media,
                                       SeikyuModeKaigo, prompter, run.Check);
}

TClaimRun RunJigyouSeikyuData(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &)
{
    return CreateKyufuSeikyuData200904(dm, run.FileName, run.JigyousyoId, run.KyufuMonth, run.SeikyuMonth, run.Media,
                                       SeikyuModeJigyou, prompter, run.Check);
}
