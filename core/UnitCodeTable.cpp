// Lookups over the constant tables of UnitCodeTable.h (the service classes are in
// UnitServiceClassTable.cpp).
#include "UnitCodeTable.h"

#include "ReformMonths.h"

using namespace Qt::StringLiterals;

namespace {

// Scans the table in row order and returns the Name of the first row whose Code equals code, or ""
// when no row has it. Every table passed here has Code and Name fields.
template<class Table>
QString nameOf(const Table &table, int code)
{
    for (const auto &row : table)
        if (row.Code == code)
            return row.Name.toString();
    return {};
}

// Returns the Tanisu of the first row for that care level, or 0 when there is none. For example,
// GendogakuTable has no row for 非該当 (1), so that level's limit is 0, and level 6 has a row only in
// the April-2014 table.
template<class Table>
int limitOf(const Table &table, int kaigodo)
{
    for (const auto &row : table)
        if (row.Kaigodo == kaigodo)
            return row.Tanisu;
    return 0;
}

// Unit prices indexed by class or grade; a class outside the table has no price.
template<std::size_t N>
int priceOf(const std::array<int, N> &prices, int index)
{
    // Negative and too-large indexes both give 0. With the five-price table, index 0 gives 1072,
    // while 5 and -1 give 0.
    return index >= 0 && index < int(N) ? prices[std::size_t(index)] : 0;
}

// The cleared record (code 0, empty name, 0 units) that the fee getters return when there is no
// fee; it compares equal to TSienService200904{}.
const TSienService200904 kCleared{};

} // namespace

// ---- Establishment types ------------------------------------------------------------------------

QStringList JigyouTypeComboItems(std::uint8_t minCode)
{
    QStringList items;
    // Both sides are cast to a signed byte, so the 255 row counts as -1. minCode 0 lists the 16
    // rows from 居宅介護支援 on, and minCode 255, being -1 itself, lists all 17 rows.
    for (const auto &row : JigyouTypeTable)
        if (std::int8_t(row.Code) >= std::int8_t(minCode))
            items << QString::number(row.Code) + u'\t' + row.Name.toString();
    return items;
}

QString GetJigyousyoKubunName(int kubun)
{
    // Index 0 is the unused slot, so kubun 0, like any value outside 1..4, gives "".
    return kubun >= 1 && kubun <= 4 ? JigyousyoKubunNames[std::size_t(kubun)].toString() : QString();
}

// ---- Regional unit prices -----------------------------------------------------------------------

int GetTiikiTanka(int tiikiKubun)
{
    // 特別区, 特甲地, 甲地, 乙地, その他
    static constexpr std::array<int, 5> prices{1072, 1060, 1036, 1018, 1000};
    return priceOf(prices, tiikiKubun);
}

int GetTiikiTanka200904(int tiikiKubun)
{
    static constexpr std::array<int, 5> prices{1105, 1070, 1042, 1035, 1000};
    return priceOf(prices, tiikiKubun);
}

int GetTiikiTanka201204(int tiikiKubun2012)
{
    // １級地, ２級地, ３級地, ４級地, 5-2級地, ５級地, 6-2級地, ６級地, その他; ７級地 (9) came only
    // with April 2015 and has no price here.
    static constexpr std::array<int, 9> prices{1126, 1105, 1084, 1070, 1063, 1042, 1035, 1021, 1000};
    // For example, grade 4 (5-2級地) gives 1063, and grade 9, being past the nine prices, gives 0.
    return priceOf(prices, tiikiKubun2012);
}

int GetTiikiTanka201504(int tiikiKubun2012)
{
    // From April 2015 the grades 5-2 (4) and 6-2 (6) are gone and grade 9, ７級地, is new.
    static constexpr std::array<int, 10> prices{1140, 1112, 1105, 1084, 0, 1070, 0, 1042, 1000, 1021};
    // Grades 4 and 6 hold 0 and so read as unset, the same as an unknown grade; grade 9 gives
    // 1021.
    return priceOf(prices, tiikiKubun2012);
}

QString GetTiikiKubunName201204(int tiikiKubun2012)
{
    // The lookup goes by code, so the table's display order, with 9 before 8, does not matter
    // here.
    return nameOf(TiikiKubun2012Table, tiikiKubun2012);
}

// ---- Public expense -----------------------------------------------------------------------------

QString GetKouhiName(int kouhiNo)
{
    for (const auto &row : KouhiTable)
        if (row.KouhiNo == kouhiNo)
            return row.Name.toString();
    return {};
}

int GetKouhiKyufuritu(int kouhiNo)
{
    // The first matching row's rate; law 10 gives 95, and every other listed law gives 100.
    for (const auto &row : KouhiTable)
        if (row.KouhiNo == kouhiNo)
            return row.Kyufuritu;
    return 0;
}

bool IsSeihoKouhi(const QString &hihokensyaNo, const QString &kouhiFutanNo)
{
    return hihokensyaNo.startsWith(u'H') && kouhiFutanNo.startsWith(u"12"_s);
}

int KouhiHoubetu(const QString &kouhiFutanNo)
{
    // left(2) of a shorter string gives a shorter view, which the size check catches. "1" gives
    // -1, "12AB…" gives 12 and "A1…" gives -1. The digit test keeps toInt from accepting text such
    // as "+1" or " 5".
    const QStringView law = QStringView(kouhiFutanNo).left(2);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (law.size() != 2 || !digit(law[0]) || !digit(law[1]))
        return -1;
    return law.toInt();
}

bool IsKouhiTandoku(const QString &hihokensyaNo)
{
    return hihokensyaNo.startsWith(u'H');
}

int SeikyuHoubetu(const QString &hihokensyaNo, const QString &kouhiFutanNo)
{
    // Example: "H0001" with payer "25…" gives 25, and with "51…" gives -1; an insured number
    // without the H gives 0, whatever the payer number.
    if (!IsKouhiTandoku(hihokensyaNo))
        return 0;
    const int law = KouhiHoubetu(kouhiFutanNo);
    return law == SeihoHoubetu || law == ChugokuZanryuHoubetu ? law : NoSeikyuHoubetu;
}

bool KouhiBegun(int law, int kyufuMonth)
{
    // Any law other than 25 is true for every month.
    return law != ChugokuZanryuHoubetu || kyufuMonth >= Reform200804;
}

// ---- Support-service fees -----------------------------------------------------------------------

void GetSienService(int serviceClass, bool syokai, int &code, int &tanisu)
{
    if (serviceClass == ServiceClassYobouSien) {
        // Row 1 (462112/650) is the fee with syokai, and row 0 (462111/400) is the fee without it.
        const auto &row = SienServiceCodeTable[syokai ? 1 : 0];
        code = row.ServiceCode;
        tanisu = row.Tanisu;
    } else {
        code = 0;
        tanisu = 0;
    }
}

TSienService200904 GetSienService200904(int serviceClass)
{
    // In each fee table, row 0 is the base fee, row 1 the initial addition and row 2 the
    // cooperation addition; the getters below pick by that position.
    return serviceClass == ServiceClassYobouSien ? SienServiceTable200904[0] : kCleared;
}

TSienService200904 GetSienService201404(int serviceClass)
{
    return serviceClass == ServiceClassYobouSien ? SienServiceTable201404[0] : kCleared;
}

TSienService200904 GetSienService201504(int serviceClass)
{
    return serviceClass == ServiceClassYobouSien ? SienServiceTable201504[0] : kCleared;
}

TSienService200904 GetSienSyokaiKasan200904(int serviceClass, int flag)
{
    // Any flag but 1, for example 0 or 2, gives the cleared record.
    return serviceClass == ServiceClassYobouSien && flag == 1 ? SienServiceTable200904[1] : kCleared;
}

TSienService200904 GetSienSyokaiKasan201504(int serviceClass, int flag)
{
    return serviceClass == ServiceClassYobouSien && flag == 1 ? SienServiceTable201504[1] : kCleared;
}

TSienService200904 GetSienRensyouKasan200904(int serviceClass, int flag)
{
    return serviceClass == ServiceClassYobouSien && flag == 1 ? SienServiceTable200904[2] : kCleared;
}

TSienService200904 GetSienRensyouKasan201504(int serviceClass, int flag)
{
    return serviceClass == ServiceClassYobouSien && flag == 1 ? SienServiceTable201504[2] : kCleared;
}

TSienService200904 GetJigyouSienService(int serviceClass)
{
    return serviceClass == ServiceClassYobouCareManagement ? JigyouSienServiceTable[0] : kCleared;
}

TSienService200904 GetJigyouSyokaiKasan(int serviceClass, int flag)
{
    return serviceClass == ServiceClassYobouCareManagement && flag == 1 ? JigyouSienServiceTable[1] : kCleared;
}

TSienService200904 GetJigyouRensyouKasan(int serviceClass, int flag)
{
    return serviceClass == ServiceClassYobouCareManagement && flag == 1 ? JigyouSienServiceTable[2] : kCleared;
}

QString GetSienServiceName200904(int serviceCode)
{
    // The 201404 and 201504 tables hold the same codes and names as this one, so this lookup also
    // names their rows; 462111 gives 介護予防支援費.
    for (const auto &row : SienServiceTable200904)
        if (row.ServiceCode == serviceCode)
            return row.Name.toString();
    return {};
}

QString GetJigyouSienServiceName(int serviceCode)
{
    // These codes are built from hex digits (0xAF2111), so only a value built the same way
    // matches.
    for (const auto &row : JigyouSienServiceTable)
        if (row.ServiceCode == serviceCode)
            return row.Name.toString();
    return {};
}

// ---- Code lists ---------------------------------------------------------------------------------

QString GetIdouJiyuuName(int code) { return nameOf(IdouJiyuuTable, code); }
QString GetChuusiRiyuuName(int code) { return nameOf(ChuusiRiyuuTable, code); }
QString GetSinseiKubunName(int code) { return nameOf(SinseiKubunTable, code); }
QString GetKeikakuSakuseiName(int code) { return nameOf(KeikakuSakuseiTable, code); }
QString GetKaigodoName(int kaigodo) { return nameOf(KaigodoTable, kaigodo); }
QString GetKaigodoName201404(int kaigodo) { return nameOf(KaigodoTable201404, kaigodo); }
// For example, care level 21 has a limit of 16580 here and 16692 under GetGendogaku201404. Level
// 11 has a limit only before April 2014, and level 6 only from then.
int GetGendogaku(int kaigodo) { return limitOf(GendogakuTable, kaigodo); }
int GetGendogaku201404(int kaigodo) { return limitOf(GendogakuTable201404, kaigodo); }
QString GetSeibetuName(int code) { return nameOf(SeibetuTable, code); }
