#pragma once
// The fields of the submission records ("821", "711", "71R") by name, one enum per record type.
// Field n of a record counts from 1 (field 1 is the record kind) and sits in 0-based column n + 1
// of its line, after the record class (column 0) and the record number (column 1). The in-memory
// records of ClaimModel.h keep field n in slot n; where a record in the file differs from its slot
// order ("8123", "7111"), its column function says so.
//
// The writers fill the slots by these names; the reports read the work copies' columns through the
// column functions, so that a field has one number in the whole program.

// Columns of every line, and those of the control record that readers look at.
namespace SubmissionColumn {
constexpr int RecordClass = 0; // 1 control, 2 data, 3 end
constexpr int RecordNo = 1;
constexpr int FileType = 4;      // control record: "821", "711", "71R"
constexpr int JigyousyoCode = 7; // control record: the claiming establishment
constexpr int SeikyuMonth = 10;  // control record: the claim month, yyyymm
} // namespace SubmissionColumn

// Record classes of column 0.
namespace SubmissionRecordClass {
constexpr int Control = 1;
constexpr int Data = 2;
constexpr int End = 3;
} // namespace SubmissionRecordClass

// "8222" benefit-management line, 27 fields (TKaigoKyufuKanri).
enum class KanriField {
    RecordKind = 1,         // "8222"
    KyufuMonth = 2,         // service month yyyymm
    HokensyaNo = 3,         // 保険者番号
    SienJigyousyoNo = 4,    // 居宅支援事業所番号: the planning office
    Sakusei = 5,            // 作成区分: 1 新規, 2 修正, 3 取消
    SakuseiDate = 6,        // the day the file is written, yyyymmdd
    SyubetuKubun = 7,       // sheet kind: always 3
    LineNo = 8,             // 01, 02, … per service line; 99 the recipient-month's total line
    HihokensyaNo = 9,       // 被保険者番号
    Birthday = 10,          // yyyymmdd
    Sex = 11,               // 1 man, 2 woman
    Kaigodo = 12,           // care level code
    GendoStartMonth = 13,   // limit period, yyyymm
    GendoEndMonth = 14,     // yyyymm
    Gendogaku = 15,         // total line: the monthly limit in units
    KeikakuSakusei = 16,    // who made the plan
    ServiceJigyousyoNo = 17, // サービス事業所番号 (detail lines)
    SiteiKubun = 18,        // designation code of the service office
    ServiceClass = 19,      // service class (hexadecimal from 100 on)
    KyufuTani = 20,         // planned units of the line
    KyufuDays = 21,         // always empty
    SiteiSyokei = 22,       // always empty
    KijunSyokei = 23,       // always empty
    GoukeiTani = 24,        // total line: the sum of KyufuTani
    TantouNo = 25,          // total line: the care manager (without an entrusted office)
    ItakuJigyousyoNo = 26,  // 委託先事業所番号: total line, the entrusted office
    ItakuTantouNo = 27,     // total line: the entrusted office's care manager
};

// "8125" claim detail, 24 fields, and "8123" (TKaigoKyufuSeikyu; slot n = "8125" field n).
// "8123" carries slots 1-15 as its fields 1-15 and then ServiceCode, Tanisu, SeikyuGaku,
// TantouNo and Tekiyou as its fields 16-20; LineNo, Count, ServiceTani and GoukeiTani are
// "8125" only.
enum class SeikyuField {
    RecordKind = 1,     // "8123" / "8125"
    JigyousyoNo = 2,    // 事業所番号 of the claiming office
    SiteiKubun = 3,     // its designation code
    KyufuMonth = 4,     // service month yyyymm
    HokensyaNo = 5,     // 保険者番号
    Tanka = 6,          // unit price in hundredths of a yen
    HihokensyaNo = 7,   // 被保険者番号
    KouhiFutanNo = 8,   // 公費負担者番号, where the public expense alone is claimed (else empty)
    KouhiJyukyuNo = 9,  // 公費受給者番号, likewise
    Birthday = 10,
    Sex = 11,
    Kaigodo = 12,
    NinteiStartDate = 13,
    NinteiEndDate = 14,
    KeikakuDate = 15,
    LineNo = 16,        // "8125": 01, 02; 99 on the recipient's last line
    ServiceCode = 17,
    Tanisu = 18,        // units of the line
    Count = 19,         // "8125": 1
    ServiceTani = 20,   // "8125": Tanisu × Count
    GoukeiTani = 21,    // "8125" line 99: the recipient's total units
    SeikyuGaku = 22,    // the claimed amount (on line 99 for "8125")
    TantouNo = 23,      // the care manager
    Tekiyou = 24,       // 摘要
};

// "7111" / "7113" claim summary (TKaigoSyukei). "7111" has 18 fields: slots 1-12, then slots
// 14-19; "7113" has slots 1-12. Slot 13 is carried by no file.
enum class SyukeiField {
    RecordKind = 1,    // "7111" / "7113"
    KyufuMonth = 2,    // service month yyyymm
    JigyousyoNo = 3,   // 事業所番号 of the claiming office
    HokenKouhi = 4,    // 1 insurance, 2 public expense
    LawNo = 5,         // 法別番号: 0 insurance, 12 livelihood protection, 25 中国残留邦人等
    SeikyuJyouhou = 6, // 請求情報区分コード, two digits (SeikyuJyouhouKubun)
    Kensu = 7,         // cases
    Tanisu = 8,        // units
    HiyouGoukei = 9,   // total cost
    HokenSeikyu = 10,  // insurance claim
    KouhiSeikyu = 11,  // public-expense claim
    RiyousyaFutan = 12, // user charge
    NotCarried = 13,
    // The special-residence block (特定入所者介護サービス費等), always 0.
    TokuteiKensu = 14,
    TokuteiDays = 15,
    TokuteiHiyou = 16,
    TokuteiRiyousyaFutan = 17,
    TokuteiKouhiSeikyu = 18,
    TokuteiHokenSeikyu = 19,
};

// 請求情報区分コード of the "7111" and "7113" lines (the federation's code list): the class under
// which the federation files the claim.
// The insurance line and the livelihood-protection line carry the claim's class; the line of any
// other law carries 00.
namespace SeikyuJyouhouKubun {
constexpr int OtherLaw = 0;       // 00 public expense of a law other than livelihood protection
constexpr int KyotakuSien = 2;    // 02 居宅介護支援・介護予防支援 ("7111": services 43 and 46)
constexpr int CareManagement = 6; // 06 介護予防ケアマネジメント費 ("7113")
} // namespace SeikyuJyouhouKubun

// "8171" "01" recipient base line, 56 fields (TKaigoKihon). Fields 9-12 (the second and third
// public expense), 21-28 and 35-56 (the other totals blocks) are blank, but for the first public
// expense's totals (39, 40).
enum class KihonField {
    RecordKind = 1,  // "8171"
    LineKind = 2,    // "01"
    KyufuMonth = 3,
    JigyousyoNo = 4,
    HokensyaNo = 5,     // 証記載保険者番号, written with eight digits
    HihokensyaNo = 6,
    KouhiFutanNo = 7,   // 公費1 負担者番号, where the public expense alone is claimed
    KouhiJyukyuNo = 8,  // 公費1 受給者番号
    Birthday = 13,
    Sex = 14,
    Kaigodo = 15,
    KyuSochi = 16,      // 旧措置入所者特例: not used (empty)
    NinteiStartDate = 17,
    NinteiEndDate = 18,
    KeikakuSakusei = 19, // 居宅サービス計画作成区分: not used (empty)
    BlankText = 20,
    HokenKyufuRitu = 29,  // 保険給付率: not used (empty)
    Kouhi1KyufuRitu = 30, // 公費1 給付率, where public expense applies
    Kouhi2KyufuRitu = 31, // not used (empty)
    Kouhi3KyufuRitu = 32, // not used (empty)
    GoukeiTani = 33, // 保険 サービス単位数: TANISU + SYOKI_KASAN_TANI + RENSYOU_KASAN_TANI
    SeikyuGaku = 34, // 保険 請求額
    Kouhi1Tani = 39,       // 公費1 サービス単位数, where public expense applies
    Kouhi1SeikyuGaku = 40, // 公費1 請求額, where public expense applies
};

// "8171" "02" service line, 18 fields (TKaigoMeisai).
enum class MeisaiField {
    RecordKind = 1, // "8171"
    LineKind = 2,   // "02"
    KyufuMonth = 3,
    JigyousyoNo = 4,
    HokensyaNo = 5, // written with eight digits
    HihokensyaNo = 6,
    ServiceKind = 7, // the service code's first two hexadecimal digits, as a number
    ServiceItem = 8, // its last four hexadecimal digits, read as decimal
    Tanisu = 9,
    Count = 10,
    Kouhi1Count = 11, // 公費1 対象日数・回数
    ServiceTani = 14, // Tanisu × Count
    Kouhi1Tani = 15,  // 公費1 対象サービス単位数
    Tekiyou = 18,     // 摘要
};

// "8171" "10" recipient totals, 38 fields (TKaigoKihonSyukei).
enum class KihonSyukeiField {
    RecordKind = 1, // "8171"
    LineKind = 2,   // "10"
    KyufuMonth = 3,
    JigyousyoNo = 4,
    HokensyaNo = 5, // written with eight digits
    HihokensyaNo = 6,
    ServiceKind = 7,
    GoukeiTani = 14, // (保険) 単位数合計
    Tanka = 15,
    SeikyuGaku = 16, // (保険) 請求額
    Kouhi1Tani = 18,       // (公費1) 単位数合計
    Kouhi1SeikyuGaku = 19, // (公費1) 請求額
};

// The 0-based column of a field in its record's line.
constexpr int CsvColumn(KanriField f) { return int(f) + 1; }
constexpr int CsvColumn(KihonField f) { return int(f) + 1; }
constexpr int CsvColumn(MeisaiField f) { return int(f) + 1; }
constexpr int CsvColumn(KihonSyukeiField f) { return int(f) + 1; }
// "8125".
constexpr int CsvColumn(SeikyuField f) { return int(f) + 1; }
// "8123": -1 for the slots it does not carry.
constexpr int CsvColumn8123(SeikyuField f)
{
    switch (f) {
    case SeikyuField::LineNo:
    case SeikyuField::Count:
    case SeikyuField::ServiceTani:
    case SeikyuField::GoukeiTani: return -1;
    case SeikyuField::ServiceCode: return 17;
    case SeikyuField::Tanisu: return 18;
    case SeikyuField::SeikyuGaku: return 19;
    case SeikyuField::TantouNo: return 20;
    case SeikyuField::Tekiyou: return 21;
    default: return int(f) + 1;
    }
}
// "7111" and "7113" (which ends at RiyousyaFutan): -1 for NotCarried.
constexpr int CsvColumn(SyukeiField f)
{
    if (f == SyukeiField::NotCarried)
        return -1;
    return f < SyukeiField::NotCarried ? int(f) + 1 : int(f);
}
