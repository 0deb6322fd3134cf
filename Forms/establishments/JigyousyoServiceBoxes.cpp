/*
 * Holds, as constexpr data, the service-class boxes of both establishment layouts. Each layout is
 * a row table, a column table and a box table whose Row and Column index into the other two,
 * wrapped in spans as a TServiceLayout. Captions and component names are built from each box's
 * class code. The category lookup maps a category to box classes through each row's JigyouType in
 * the 2015 layout; boxes on the screen's own panel (Row -1) count as category 0.
 */
#include "JigyousyoServiceBoxes.h"

#include "BgrColor.h"
#include "UnitCodeTable.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// Row i has JigyouType i+1, so matrix rows 0..14 are categories 1..15, leaving 0 for the panel
// boxes.
constexpr std::array<TServiceRow, 15> Rows201504{{
    {u"訪問介護", 1},
    {u"訪問入浴", 2},
    {u"訪問看護", 3},
    {u"訪問リハ", 4},
    {u"通所介護", 5},
    {u"通所リハ", 6},
    {u"福祉用具", 7},
    {u"短期入所", 8},
    {u"短期入所(老健)", 9},
    {u"短期入所(病院等)", 10},
    {u"居宅療養管理", 11},
    {u"認知症対応型 共同生活介護", 12},
    {u"特定施設入所者 生活介護", 13},
    {u"小規模多機能型 生活介護", 14},
    {u"その他サービス", 15},
}};

constexpr std::array<TServiceColumn, 4> Columns201504{{
    {u"介護給付", NavyBgr},
    {u"予防給付", GreenBgr},
    {u"介護予防・日常生活経過", PurpleBgr},
    {u"介護予防・日常生活", BlueBgr},
}};

// 73 boxes: 4 on the screen's panel (Row -1) and then 69 on the service form. A box with an empty
// Name takes its row's label as its caption.
constexpr std::array<TServiceBox, 73> Boxes201504{{
    // The screen's own panel.
    {ServiceClassKyotakuSien, u"居宅介護支援", -1, 0},
    {ServiceClassYobouSien, u"介護予防支援", -1, 0},
    {ServiceClassCareManagement, u"ケアマネジメント", -1, 0},
    {ServiceClassYobouCareManagement, u"介護予防ケアメネジメント", -1, 0},
    // The service form, row by row.
    {11, u"訪問介護", 0, 0},
    {71, u"夜間対応型", 0, 0},
    {61, u"訪問介護", 0, 1},
    {82, u"訪問型予防", 0, 2},
    {0xA1, u"訪問型(みなし)", 0, 3},
    {0xA2, u"訪問型(独自)", 0, 3},
    {0xA3, u"訪問型(独自/定率)", 0, 3},
    {0xA4, u"訪問型(独自/定額)", 0, 3},
    {12, u"", 1, 0},
    {62, u"", 1, 1},
    {84, u"", 1, 2},
    {13, u"", 2, 0},
    {63, u"", 2, 1},
    {85, u"", 2, 2},
    {14, u"", 3, 0},
    {64, u"", 3, 1},
    {86, u"", 3, 2},
    {15, u"通所介護", 4, 0},
    {72, u"認知症対応型", 4, 0},
    {65, u"通所介護", 4, 1},
    {74, u"認知症対応型", 4, 1},
    {83, u"", 4, 2},
    {0xA5, u"通所型(みなし)", 4, 3},
    {0xA6, u"通所型(独自)", 4, 3},
    {0xA7, u"通所型(独自/定率)", 4, 3},
    {0xA8, u"通所型(独自/定額)", 4, 3},
    {16, u"", 5, 0},
    {66, u"", 5, 1},
    {87, u"", 5, 2},
    {17, u"", 6, 0},
    {67, u"", 6, 1},
    {88, u"", 6, 2},
    {21, u"", 7, 0},
    {24, u"", 7, 1},
    {89, u"", 7, 2},
    {22, u"", 8, 0},
    {25, u"", 8, 1},
    {90, u"", 8, 2},
    {23, u"短期入所(病院)", 9, 0},
    {26, u"短期入所(病院)", 9, 1},
    {91, u"短期入所(病院)", 9, 2},
    {31, u"", 10, 0},
    {34, u"", 10, 1},
    {92, u"", 10, 2},
    {32, u"共同生活", 11, 0},
    {38, u"共同生活(短期)", 11, 0},
    {37, u"共同生活", 11, 1},
    {39, u"共同生活(短期)", 11, 1},
    {96, u"共同生活", 11, 2},
    {97, u"共同生活(短期)", 11, 2},
    {33, u"特定施設", 12, 0},
    {36, u"地域密着特定施設", 12, 0},
    {35, u"特定施設", 12, 1},
    {93, u"特定施設", 12, 2},
    {73, u"小規模多機能", 13, 0},
    {68, u"(短期利用型)", 13, 0},
    {77, u"複合(看護)", 13, 0},
    {79, u"複合(看護・短期)", 13, 0},
    {75, u"小規模多機能", 13, 1},
    {69, u"(短期利用型)", 13, 1},
    {47, u"配食", 14, 2},
    {48, u"見守り", 14, 2},
    {49, u"その他", 14, 2},
    {0xA9, u"配食/定率", 14, 3},
    {0xAA, u"配食/定額", 14, 3},
    {0xAB, u"見守り/定率", 14, 3},
    {0xAC, u"見守り/定額", 14, 3},
    {0xAD, u"その他/定率", 14, 3},
    {0xAE, u"その他/定額", 14, 3},
}};

// The older layout has 14 rows: the same labels without the その他サービス row.
constexpr std::array<TServiceRow, 14> RowsOlder{{
    {u"訪問介護", 1},
    {u"訪問入浴", 2},
    {u"訪問看護", 3},
    {u"訪問リハ", 4},
    {u"通所介護", 5},
    {u"通所リハ", 6},
    {u"福祉用具", 7},
    {u"短期入所", 8},
    {u"短期入所(老健)", 9},
    {u"短期入所(病院等)", 10},
    {u"居宅療養管理", 11},
    {u"認知症対応型 共同生活介護", 12},
    {u"特定施設入所者 生活介護", 13},
    {u"小規模多機能型 生活介護", 14},
}};

constexpr std::array<TServiceColumn, 4> ColumnsOlder{{
    {u"介護給付", NavyBgr},
    {u"予防給付", GreenBgr},
    {u"地域密着型(介護給付)", PurpleBgr},
    {u"地域密着型(予防給付)", BlueBgr},
}};

// 36 boxes: 2 in the older screen's panel and 34 in its matrix.
constexpr std::array<TServiceBox, 36> BoxesOlder{{
    {ServiceClassKyotakuSien, u"居宅介護支援", -1, 0},
    {ServiceClassYobouSien, u"介護予防支援", -1, 0},
    {11, u"", 0, 0},
    {61, u"", 0, 1},
    {71, u"夜間対応型", 0, 2},
    {12, u"", 1, 0},
    {62, u"", 1, 1},
    {13, u"", 2, 0},
    {63, u"", 2, 1},
    {14, u"", 3, 0},
    {64, u"", 3, 1},
    {15, u"", 4, 0},
    {65, u"", 4, 1},
    {72, u"認知症対応型", 4, 2},
    {74, u"認知症対応型", 4, 3},
    {16, u"", 5, 0},
    {66, u"", 5, 1},
    {17, u"", 6, 0},
    {67, u"", 6, 1},
    {21, u"", 7, 0},
    {24, u"", 7, 1},
    {22, u"", 8, 0},
    {25, u"", 8, 1},
    {23, u"短期入所(病院)", 9, 0},
    {26, u"短期入所(病院)", 9, 1},
    {31, u"", 10, 0},
    {34, u"", 10, 1},
    {32, u"短期利用以外", 11, 2},
    {38, u"短期", 11, 2},
    {37, u"短期利用以外", 11, 3},
    {39, u"短期", 11, 3},
    {33, u"特定施設", 12, 0},
    {35, u"特定施設", 12, 1},
    {36, u"特定施設", 12, 2},
    {73, u"小規模多機能", 13, 2},
    {75, u"小規模多機能", 13, 3},
}};

// The spans point at namespace-scope arrays, so the references returned by the two accessors stay
// valid for the whole run.
const TServiceLayout Layout201504{Rows201504, Columns201504, Boxes201504};
const TServiceLayout LayoutOlder{RowsOlder, ColumnsOlder, BoxesOlder};
} // namespace

const TServiceLayout &ServiceLayout201504() { return Layout201504; }
const TServiceLayout &ServiceLayoutOlder() { return LayoutOlder; }

QString ServiceClassCode(int serviceClass)
{
    // 0xA6 (166) gives "A6", while 71 stays "71". This keeps the A1..AE boxes written as on the
    // screen and in their names, such as chkServiceA6.
    if (serviceClass > 99)
        return QString::number(serviceClass, 16).toUpper();
    return QString::number(serviceClass);
}

QString ServiceBoxCaption(const TServiceLayout &layout, const TServiceBox &box)
{
    QString name = box.Name.toString();
    // Box {12, "", 1, 0} takes row 1's label and becomes "[12]訪問入浴". Removing the blank joins a
    // two-line label into one. A Row -1 box has no row to fall back on and keeps its own name.
    if (name.isEmpty() && box.Row >= 0)
        name = layout.Rows[size_t(box.Row)].Label.toString().remove(u' ');
    return u"["_s + ServiceClassCode(box.ServiceClass) + u"]"_s + name;
}

QString ServiceBoxName(const TServiceBox &box)
{
    return u"chkService"_s + ServiceClassCode(box.ServiceClass);
}

QList<int> JigyouTypeServiceClasses(int category)
{
    QList<int> classes;
    // Always reads the 2015 layout, never the older one.
    const TServiceLayout &layout = Layout201504;
    for (const TServiceBox &box : layout.Boxes) {
        // Category 5 is row 4, whose nine boxes give 15, 72, 65, 74, 83 and 0xA5..0xA8. Category 0
        // gives the four panel classes. Category 16 matches no box and gives an empty list.
        const int boxCategory = box.Row < 0 ? 0 : layout.Rows[size_t(box.Row)].JigyouType;
        if (boxCategory == category)
            classes << box.ServiceClass;
    }
    return classes;
}
