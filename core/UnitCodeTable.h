#pragma once
// The fixed vocabularies of the care-insurance scheme, compiled in: establishment types, regional
// unit prices per period, public-expense laws, service classes, the office's own support-service
// fees, care levels with their monthly limits and the small code lists of the screens.
//
// Lookups search a table in row order; the first matching row wins. A name lookup gives "" and a
// number lookup 0 when the code is absent (unless a function says otherwise). Combo boxes read the
// tables directly and hold items "code<TAB>name".
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>

// ---- Row types --------------------------------------------------------------------------------

struct TJigyouType
{
    std::uint8_t Code; // compared as a signed byte, so 255 ("全ての事業所") counts as -1
    QStringView Name;
};

struct TKouhi
{
    int KouhiNo;   // law number
    QStringView Name;
    int Kyufuritu; // benefit rate in percent
};

struct TJigyouService
{
    int ServiceClass;         // above 99 shown as two hex digits (161 = A1, 175 = AF)
    QStringView Name;
    std::uint8_t Kind;        // 0 居宅介護支援 … 7 予防ケアマネジメント
    std::uint8_t JigyouType;  // a JigyouTypeTable code
};

struct TSienService200904
{
    int ServiceCode = 0;
    QStringView Name;  // points into the constant tables; empty for a cleared record
    int Tanisu = 0;    // units
    bool operator==(const TSienService200904 &o) const
    {
        return ServiceCode == o.ServiceCode && Name == o.Name && Tanisu == o.Tanisu;
    }
};

struct TSienServiceCode
{
    int ServiceCode;
    int Tanisu;
};

struct TGeneral
{
    int Code;
    QStringView Name;
};
using TKaigodo = TGeneral;
using TSeibetu = TGeneral;

struct TGendogaku
{
    int Kaigodo; // care level
    int Tanisu;  // monthly limit in units
};

// ---- Establishment types and designations ------------------------------------------------------

inline constexpr std::array<TJigyouType, 17> JigyouTypeTable{{
    {255, u"全ての事業所"},
    {0, u"居宅介護支援"},
    {1, u"訪問介護"},
    {2, u"訪問入浴"},
    {3, u"訪問看護"},
    {4, u"訪問リハ"},
    {5, u"通所介護"},
    {6, u"通所リハ"},
    {7, u"福祉用具"},
    {8, u"短期入所"},
    {9, u"短期入所（老健）"},
    {10, u"短期入所（病院）"},
    {11, u"居宅療養管理"},
    {12, u"認知症対応型共同生活介護"},
    {13, u"特定施設入所者生活介護"},
    {14, u"小規模多機能型生活介護"},
    {15, u"その他サービス"},
}};

// Index 1..4 = M_JIGYOUSYO.JIGYOUSYO_KUBUN 0..3 plus one; index 0 is unused.
inline constexpr std::array<QStringView, 5> JigyousyoKubunNames{{
    u"", u"指定", u"基準該当", u"地域密着", u"総合事業"}};

// The items "code<TAB>name" of every JigyouTypeTable row whose code, as a signed byte, is at least
// minCode (also as a signed byte); the code is written unsigned ("255"). 255 lists all 17 rows.
QStringList JigyouTypeComboItems(std::uint8_t minCode);
QString GetJigyousyoKubunName(int kubun);

// ---- Regional unit prices (hundredths of a yen per unit) ---------------------------------------
// The caller picks the function by the service month: before 200904, 200904..201203,
// 201204..201503, from 201504. Any class not listed gives 0 (a price below 1000 = grade not set).
int GetTiikiTanka(int tiikiKubun);
int GetTiikiTanka200904(int tiikiKubun);
int GetTiikiTanka201204(int tiikiKubun2012);
int GetTiikiTanka201504(int tiikiKubun2012);

// The grades from April 2012 (TIIKI_KUBUN_2012) in the order the establishment screens offer them.
// ７級地 came with April 2015 as grade 9, after その他 (8); it is offered before その他 all the same.
inline constexpr std::array<TGeneral, 10> TiikiKubun2012Table{{
    {0, u"１級地"},
    {1, u"２級地"},
    {2, u"３級地"},
    {3, u"４級地"},
    {4, u"5-2級地"},
    {5, u"５級地"},
    {6, u"6-2級地"},
    {7, u"６級地"},
    {9, u"７級地"},
    {8, u"その他"},
}};
// The grade's name, "" for a value no grade has.
QString GetTiikiKubunName201204(int tiikiKubun2012);

// ---- Public-expense laws ------------------------------------------------------------------------

inline constexpr std::array<TKouhi, 12> KouhiTable{{
    {10, u"結核予防法・適正医療（３４条）", 95},
    {11, u"結核予防法・従業禁止（３５条）", 100},
    {12, u"生活保護法", 100},
    {15, u"身体障害者福祉法・更生医療", 100},
    {19, u"原爆・一般疾病医療", 100},
    {25, u"中国残留邦人等支援給付", 100},
    {51, u"特定疾患等治療研究", 100},
    {57, u"障害者・支援措置", 100},
    {81, u"被爆者助成", 100},
    {86, u"被爆体験者", 100},
    {87, u"有機ヒ素・緊急措置", 100},
    {88, u"水俣病総合対策・メチル水銀", 100},
}};

// The law numbers of livelihood protection (生活保護法) and of the support of Japanese left behind
// in China (中国残留邦人等支援給付): the public assistance that pays the whole fee of a person
// without care insurance.
constexpr int SeihoHoubetu = 12;
constexpr int ChugokuZanryuHoubetu = 25;

QString GetKouhiName(int kouhiNo);
// The law's benefit rate in percent; 0 for a law not in the table.
int GetKouhiKyufuritu(int kouhiNo);
// True when the insured number starts with "H" and the payer number with "12" (case-sensitive).
bool IsSeihoKouhi(const QString &hihokensyaNo, const QString &kouhiFutanNo);

// The law number (法別番号) of a public-expense payer number: its first two characters as a
// number; -1 when they are no number.
int KouhiHoubetu(const QString &kouhiFutanNo);
// True when the insured number begins with "H" (case-sensitive): the person has no care
// insurance, and the whole fee is claimed from the public assistance that covers them.
bool IsKouhiTandoku(const QString &hihokensyaNo);
// Whom a claim is made from, by the insured number and the payer number of the sheet: 0 the
// insurer (also for an insured person who has a payer number beside: the insurer pays); for a
// person without care insurance SeihoHoubetu or ChugokuZanryuHoubetu, the law of the payer
// number, whose public expense alone is claimed; NoSeikyuHoubetu for a person without care
// insurance whose payer number is of neither law, or who has none: there is no one to claim from.
constexpr int NoSeikyuHoubetu = -1;
int SeikyuHoubetu(const QString &hihokensyaNo, const QString &kouhiFutanNo);
// Whether the public expense of law Law can be claimed for service month KyufuMonth: law 25
// (中国残留邦人等支援給付) only from Reform200804 (ReformMonths.h), when it began; the other laws are
// older than any month this program claims.
bool KouhiBegun(int law, int kyufuMonth);

// ---- Service classes ----------------------------------------------------------------------------
// The care-management classes: the fees this program claims are theirs, and they head both tables
// below (rows 0..3) in this order.
constexpr int ServiceClassKyotakuSien = 43;          // 居宅介護支援
constexpr int ServiceClassYobouSien = 46;            // 介護予防支援
constexpr int ServiceClassCareManagement = 40;       // ケアマネジメント
constexpr int ServiceClassYobouCareManagement = 175; // 予防ケアマネジメント (AF), the programme's

// Before April 2015, and rows 0..3 (the care-management classes) everywhere.
extern const std::array<TJigyouService, 38> ServiceClassTable;
// From April 2015.
extern const std::array<TJigyouService, 74> ServiceClassTable201504;

// "WHERE" / "OR" clauses over SERVICE_CLASS for every April-2015 class of that establishment type,
// each line ended by CR LF; "" when no class has the type. Built from the table alone.
QString BuildServiceClassWhere(int jigyouType);
// Class of the first ServiceClassTable row of that kind, -1 when none (0 gives 43, 1 gives 46).
int GetServiceClassOfKind(int kind);
QString GetServiceClassName(int serviceClass);
QString GetServiceClassName201504(int serviceClass);
// The name a line of a service month shows: from April 2015 the April-2015 table's; before, the
// older table's, or, for a class only the April-2015 table knows, that one's.
QString GetServiceClassNameOfMonth(int kyufuMonth, int serviceClass);

// Whom a service class is for: the care classes for 要介護 (and 経過的要介護), the preventive ones
// for 要支援, the comprehensive programme's (A1..AF, and the April-2015 table's 47..49 and 80s and
// 90s) for 要支援 and 事業対象者. Unknown for a class neither table knows.
enum class ServiceSide { Unknown, Care, Prevention, Programme };
ServiceSide GetServiceClassSide(int serviceClass);
// False when the class is for the other side of the care level (a preventive class for 要介護２,
// a care class for 要支援１, anything but the programme for 事業対象者); true for a level or a
// class whose side is not known (非該当).
bool ServiceClassFitsKaigodo(int serviceClass, int kaigodo);

// ---- The office's own support-service fees ------------------------------------------------------

inline constexpr std::array<TSienServiceCode, 2> SienServiceCodeTable{{{462111, 400}, {462112, 650}}};

inline constexpr std::array<TSienService200904, 3> SienServiceTable200904{{
    {462111, u"介護予防支援費", 412},
    {464001, u"介護予防支援初回加算", 300},
    {466131, u"介護予防支援小規模多機能連携加算", 300},
}};
inline constexpr std::array<TSienService200904, 3> SienServiceTable201404{{
    {462111, u"介護予防支援費", 414},
    {464001, u"介護予防支援初回加算", 300},
    {466131, u"介護予防支援小規模多機能連携加算", 300},
}};
inline constexpr std::array<TSienService200904, 3> SienServiceTable201504{{
    {462111, u"介護予防支援費", 430},
    {464001, u"介護予防支援初回加算", 300},
    {466131, u"介護予防支援小規模多機能連携加算", 300},
}};
// Comprehensive programme (ServiceClassYobouCareManagement, AF): codes written in hex digits.
inline constexpr std::array<TSienService200904, 3> JigyouSienServiceTable{{
    {0xAF2111, u"介護予防支援費", 430},
    {0xAF4001, u"介護予防支援初回加算", 300},
    {0xAF6131, u"介護予防支援小規模多機能連携加算", 300},
}};

// Claims before April 2009: ServiceClassYobouSien gives 462111/400, or 462112/650 with syokai;
// others 0/0.
void GetSienService(int serviceClass, bool syokai, int &code, int &tanisu);
// ServiceClassYobouSien: the base fee row of the period's table; otherwise a cleared record.
TSienService200904 GetSienService200904(int serviceClass);
TSienService200904 GetSienService201404(int serviceClass);
TSienService200904 GetSienService201504(int serviceClass);
// ServiceClassYobouSien and flag 1: the initial addition (初回加算) / cooperation addition (連携加算).
TSienService200904 GetSienSyokaiKasan200904(int serviceClass, int flag);
TSienService200904 GetSienSyokaiKasan201504(int serviceClass, int flag);
TSienService200904 GetSienRensyouKasan200904(int serviceClass, int flag);
TSienService200904 GetSienRensyouKasan201504(int serviceClass, int flag);
// ServiceClassYobouCareManagement (and flag 1 for the additions): rows of JigyouSienServiceTable.
TSienService200904 GetJigyouSienService(int serviceClass);
TSienService200904 GetJigyouSyokaiKasan(int serviceClass, int flag);
TSienService200904 GetJigyouRensyouKasan(int serviceClass, int flag);
QString GetSienServiceName200904(int serviceCode);
QString GetJigyouSienServiceName(int serviceCode);

// ---- Code lists of the recipient and sheet screens ----------------------------------------------

inline constexpr std::array<TGeneral, 2> IdouJiyuuTable{{{1, u"新規"}, {2, u"中止"}}};
inline constexpr std::array<TGeneral, 7> ChuusiRiyuuTable{{
    {1, u"非該当"},
    {3, u"医療機関入院"},
    {4, u"死亡"},
    {5, u"その他"},
    {6, u"介護老人福祉施設入所"},
    {7, u"介護老人保険施設入所"}, // written 保険 as the stored data has it
    {8, u"介護療養型医療施設入院"},
}};
inline constexpr std::array<TGeneral, 4> SinseiKubunTable{{
    {1, u"新規"}, {2, u"更新"}, {3, u"変更"}, {4, u"申請中"}}};
inline constexpr std::array<TGeneral, 3> KeikakuSakuseiTable{{
    {1, u"居宅介護支援事業所作成"}, {2, u"被保険者自己作成"}, {3, u"介護予防支援事業所作成"}}};
// R_KYUFU_MONTH.SAKUSEI; read directly, no lookup.
inline constexpr std::array<TGeneral, 3> SakuseiTable{{{1, u"新規"}, {2, u"修正"}, {3, u"取消"}}};

// The care levels whose certification period the federation's records treat apart: 非該当 has
// none, and a 事業対象者's may stay open (no end).
constexpr int KaigodoHigaitou = 1;
constexpr int KaigodoJigyouTaisyou = 6;

// Care levels before April 2014.
inline constexpr std::array<TKaigodo, 9> KaigodoTable{{
    {1, u"非該当"},
    {11, u"経過的要介護"},
    {12, u"要支援１"},
    {13, u"要支援２"},
    {21, u"要介護１"},
    {22, u"要介護２"},
    {23, u"要介護３"},
    {24, u"要介護４"},
    {25, u"要介護５"},
}};
// Care levels from April 2014.
inline constexpr std::array<TKaigodo, 9> KaigodoTable201404{{
    {1, u"非該当"},
    {12, u"要支援１"},
    {13, u"要支援２"},
    {21, u"要介護１"},
    {22, u"要介護２"},
    {23, u"要介護３"},
    {24, u"要介護４"},
    {25, u"要介護５"},
    {6, u"事業対象者"},
}};
inline constexpr std::array<TSeibetu, 2> SeibetuTable{{{1, u"男"}, {2, u"女"}}};

// Monthly limits in units. Care level 1 (非該当) has no row and so no limit.
inline constexpr std::array<TGendogaku, 8> GendogakuTable{{
    {11, 6150}, {12, 4970}, {13, 10400}, {21, 16580}, {22, 19480}, {23, 26750}, {24, 30600}, {25, 35830}}};
inline constexpr std::array<TGendogaku, 8> GendogakuTable201404{{
    {12, 5003}, {13, 10473}, {21, 16692}, {22, 19616}, {23, 26931}, {24, 30806}, {25, 36065}, {6, 5003}}};

QString GetIdouJiyuuName(int code);
QString GetChuusiRiyuuName(int code);
QString GetSinseiKubunName(int code);
QString GetKeikakuSakuseiName(int code);
QString GetKaigodoName(int kaigodo);
QString GetKaigodoName201404(int kaigodo);
int GetGendogaku(int kaigodo);
int GetGendogaku201404(int kaigodo);
QString GetSeibetuName(int code);
