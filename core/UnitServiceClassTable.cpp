// The service-class tables and the routines over them.
#include "UnitCodeTable.h"

#include "ReformMonths.h"

using namespace Qt::StringLiterals;

// The third column is the kind that GetServiceClassSide and GetServiceClassOfKind go by, matching
// the kinds named in sideIn (0 居宅介護支援, 1 介護予防支援, 6 ケアマネジメント, 7 予防ケアマネジメント). Row order matters
// because every lookup takes the first matching row.
const std::array<TJigyouService, 38> ServiceClassTable{{
    {ServiceClassKyotakuSien, u"居宅介護支援", 0, 0},
    {ServiceClassYobouSien, u"介護予防支援", 1, 0},
    {ServiceClassCareManagement, u"ケアマネジメント", 6, 0},
    {ServiceClassYobouCareManagement, u"予防ケアマネジメント", 7, 0},
    {11, u"訪問介護", 2, 1},
    {12, u"訪問入浴", 2, 2},
    {13, u"訪問看護", 2, 3},
    {14, u"訪問リハ", 2, 4},
    {15, u"通所介護", 2, 5},
    {16, u"通所リハ", 2, 6},
    {17, u"福祉用具", 2, 7},
    {21, u"短期入所", 2, 8},
    {22, u"短期入所（老健）", 2, 9},
    {23, u"短期入所（病院）", 2, 10},
    {31, u"居宅療養管理", 2, 11},
    {33, u"特定施設", 2, 13},
    {61, u"予防訪問介護", 3, 1},
    {62, u"予防訪問入浴", 3, 2},
    {63, u"予防訪問看護", 3, 3},
    {64, u"予防訪問リハ", 3, 4},
    {65, u"予防通所介護", 3, 5},
    {66, u"予防通所リハ", 3, 6},
    {67, u"予防福祉用具", 3, 7},
    {24, u"予防短期入所", 3, 8},
    {25, u"予防短期入所（老健）", 3, 9},
    {26, u"予防短期入所（病院）", 3, 10},
    {34, u"予防居宅療養管理", 3, 11},
    {35, u"予防特定施設", 3, 13},
    {71, u"夜間対応型", 4, 1},
    {72, u"認知症対応型", 4, 5},
    {32, u"短期利用以外", 4, 12},
    {38, u"短期", 4, 12},
    {36, u"特定施設", 4, 13},
    {73, u"小規模多機能", 4, 14},
    {74, u"認知症対応型", 5, 5},
    {37, u"短期利用以外", 5, 12},
    {39, u"短期", 5, 12},
    {75, u"小規模多機能", 5, 14},
}};

// The short-stay names of this table use half-width brackets. The names of 79, 89 and A5..A7 are
// those of the establishment screen's service boxes.
const std::array<TJigyouService, 74> ServiceClassTable201504{{
    {ServiceClassKyotakuSien, u"居宅介護支援", 0, 0},
    {ServiceClassYobouSien, u"介護予防支援", 1, 0},
    {ServiceClassCareManagement, u"ケアマネジメント", 6, 0},
    {ServiceClassYobouCareManagement, u"予防ケアマネジメント", 7, 0},
    {11, u"訪問介護", 2, 1},
    {71, u"夜間対応型", 2, 1},
    {12, u"訪問入浴", 2, 2},
    {13, u"訪問看護", 2, 3},
    {14, u"訪問リハ", 2, 4},
    {15, u"通所介護", 2, 5},
    {16, u"通所リハ", 2, 6},
    {17, u"福祉用具", 2, 7},
    {21, u"短期入所", 2, 8},
    {22, u"短期入所(老健)", 2, 9},
    {23, u"短期入所(病院)", 2, 10},
    {31, u"居宅療養管理", 2, 11},
    {33, u"特定施設", 2, 13},
    {73, u"小規模多機能", 2, 14},
    {68, u"小規模多機能(短期)", 2, 14},
    {77, u"複合(看護)", 2, 14},
    {78, u"複合(看護・短期)", 2, 14},
    {79, u"複合(看護・短期)", 2, 14},
    {61, u"予防訪問介護", 3, 1},
    {62, u"予防訪問入浴", 3, 2},
    {63, u"予防訪問看護", 3, 3},
    {64, u"予防訪問リハ", 3, 4},
    {65, u"予防通所介護", 3, 5},
    {66, u"予防通所リハ", 3, 6},
    {67, u"予防福祉用具", 3, 7},
    {24, u"予防短期入所", 3, 8},
    {25, u"予防短期入所(老健)", 3, 9},
    {26, u"予防短期入所(病院)", 3, 10},
    {34, u"予防居宅療養管理", 3, 11},
    {35, u"予防特定施設", 3, 13},
    {75, u"予防小規模多機能", 3, 14},
    {69, u"予防小規模多機能(短期)", 3, 14},
    {72, u"認知症対応型", 4, 5},
    {32, u"短期利用以外", 4, 12},
    {38, u"短期", 4, 12},
    {36, u"特定施設", 4, 13},
    {74, u"認知症対応型", 5, 5},
    {37, u"短期利用以外", 5, 12},
    {39, u"短期", 5, 12},
    {82, u"訪問型予防", 4, 1},
    {84, u"予防訪問入浴", 4, 2},
    {85, u"予防訪問看護", 4, 3},
    {86, u"予防訪問リハ", 4, 4},
    {83, u"通所型予防", 4, 5},
    {87, u"予防通所リハ", 4, 6},
    {88, u"予防福祉用具", 4, 7},
    {89, u"予防短期入所", 4, 8},
    {90, u"予防短期入所(老健)", 4, 9},
    {91, u"予防短期入所(病院)", 4, 10},
    {92, u"予防居宅療養管理", 4, 11},
    {96, u"認知症共同生活", 4, 12},
    {97, u"認知症共同生活(短期)", 4, 12},
    {93, u"予防特定施設", 4, 13},
    {47, u"配食", 4, 15},
    {48, u"見守り", 4, 15},
    {49, u"その他", 4, 15},
    {0xA1, u"訪問型(みなし)", 5, 1},
    {0xA2, u"訪問型(独自)", 5, 1},
    {0xA3, u"訪問型(独自/定率)", 5, 1},
    {0xA4, u"訪問型(独自/定額)", 5, 1},
    {0xA5, u"通所型(みなし)", 5, 5},
    {0xA6, u"通所型(独自)", 5, 5},
    {0xA7, u"通所型(独自/定率)", 5, 5},
    {0xA8, u"通所型(独自/定額)", 5, 5},
    {0xA9, u"配食/定率", 5, 5},
    {0xAA, u"配食/定額", 5, 5},
    {0xAB, u"見守り/定率", 5, 5},
    {0xAC, u"見守り/定額", 5, 5},
    {0xAD, u"その他/定率", 5, 5},
    {0xAE, u"その他/定額", 5, 5},
}};

namespace {
// Takes the name of the first row with the class, so a class listed twice answers with its earlier
// name. A class absent from the table gives an empty string.
template<class Table>
QString classNameIn(const Table &table, int serviceClass)
{
    for (const auto &row : table)
        if (row.ServiceClass == serviceClass)
            return row.Name.toString();
    return {};
}
} // namespace

// Gives one branch per April-2015 row whose JigyouType matches, each also requiring NO_LIST_UP to
// be null or 0. AND binds tighter than OR, so each branch stands on its own. With no matching row
// the result is empty and the caller's query gets no WHERE at all.
QString BuildServiceClassWhere(int jigyouType)
{
    QString sql;
    bool first = true;
    for (const auto &row : ServiceClassTable201504) {
        if (row.JigyouType != jigyouType)
            continue;
        sql += (first ? u"WHERE"_s : u"OR"_s) + u"\r\n"_s;
        // Classes are written in decimal, so A1 (0xA1) appears as 161.
        sql += u"  SERVICE_CLASS = "_s + QString::number(row.ServiceClass) + u"\r\n"_s;
        sql += u"  AND COALESCE(NO_LIST_UP, 0) = 0\r\n"_s;
        first = false;
    }
    return sql;
}

// Only the older table is searched. It returns the first row of the kind, for example 11 for kind
// 2 and 71 for kind 4, and -1 when no row has that kind.
int GetServiceClassOfKind(int kind)
{
    for (const auto &row : ServiceClassTable)
        if (row.Kind == kind)
            return row.ServiceClass;
    return -1;
}

QString GetServiceClassName(int serviceClass)
{
    return classNameIn(ServiceClassTable, serviceClass);
}

QString GetServiceClassName201504(int serviceClass)
{
    return classNameIn(ServiceClassTable201504, serviceClass);
}

// From Reform201504 on, only the new table names a class. Before it, the old table's name is
// preferred and the new table fills in classes the old one lacks, such as 0xA1, so an earlier
// month still gets a name.
QString GetServiceClassNameOfMonth(int kyufuMonth, int serviceClass)
{
    if (kyufuMonth >= Reform201504)
        return GetServiceClassName201504(serviceClass);
    const QString name = GetServiceClassName(serviceClass);
    return name.isEmpty() ? GetServiceClassName201504(serviceClass) : name;
}

namespace {
// The first row carrying the class decides its side. A class that is not in the table, or that
// sits on a row of an unlisted kind, is Unknown.
template<class Table>
ServiceSide sideIn(const Table &table, int serviceClass)
{
    for (const auto &row : table) {
        if (row.ServiceClass != serviceClass)
            continue;
        switch (row.Kind) {
        case 0: // 居宅介護支援
        case 2: // care services
        case 6: // ケアマネジメント
            return ServiceSide::Care;
        case 1: // 介護予防支援
        case 3: // preventive care services
            return ServiceSide::Prevention;
        case 4: // community-based care, and the programme's classes of the April-2015 table
            // In kind 4, classes 80 and above (82 to 97) and 47 to 49 are the programme's; 71, 72,
            // 32, 36 to 39 and 73 stay on the care side.
            return serviceClass >= 80 || (serviceClass >= 47 && serviceClass <= 49) ? ServiceSide::Programme
                                                                                    : ServiceSide::Care;
        case 5: // preventive community-based services, and the programme's A1..AE
            // Above 99 means the A1 to AE classes (161 and up); 74, 37, 39 and 75 stay preventive.
            return serviceClass > 99 ? ServiceSide::Programme : ServiceSide::Prevention;
        case 7: // 予防ケアマネジメント
            return ServiceSide::Programme;
        default:
            return ServiceSide::Unknown;
        }
    }
    return ServiceSide::Unknown;
}
} // namespace

ServiceSide GetServiceClassSide(int serviceClass)
{
    // The April-2015 table is asked first; the older table answers only when the class gives
    // Unknown there.
    const ServiceSide side = sideIn(ServiceClassTable201504, serviceClass);
    return side != ServiceSide::Unknown ? side : sideIn(ServiceClassTable, serviceClass);
}

// A class of unknown side fits any grade. Grades 11 and 21 to 25 take only care classes, grades 12
// and 13 take preventive or programme classes, and grade 6 takes programme classes only. Any other
// grade, such as 0, fits every class. For example, class 0xA1 fits grade 12 but not grade 21.
bool ServiceClassFitsKaigodo(int serviceClass, int kaigodo)
{
    const ServiceSide side = GetServiceClassSide(serviceClass);
    if (side == ServiceSide::Unknown)
        return true;
    switch (kaigodo) {
    case 11: // 経過的要介護
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return side == ServiceSide::Care;
    case 12:
    case 13:
        return side == ServiceSide::Prevention || side == ServiceSide::Programme;
    case 6: // 事業対象者
        return side == ServiceSide::Programme;
    default:
        return true;
    }
}
