/*
 * Checks the two establishment screens' service boxes (ServiceLayout201504 and ServiceLayoutOlder)
 * against the matching service-class tables, and checks the category lists from
 * JigyouTypeServiceClasses against a fixed expectation. findClass looks up a table row for a box's
 * class, and categoryOf gives the category a box is placed under, so a box and its row can be
 * compared. Each test reads only these layouts and tables, so the tests can run in any order.
 */
#include "JigyousyoServiceBoxes.h"
#include "UnitCodeTable.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// The service boxes of both establishment screens against the program's service-class tables,
// and the establishment list's categories read from the same rows.
class TestJigyousyoServiceBoxes : public QObject
{
    Q_OBJECT
private slots:
    void countsNamesAndCaptions();
    void everyBoxIsAServiceClassOfItsRow_data();
    void everyBoxIsAServiceClassOfItsRow();
    void everyApril2015ClassHasABox();
    void programmeClassesAreNamedAsTheirBoxes();
    void listCategories_data();
    void listCategories();
};

namespace {
// Searches one of the two tables, chosen by the flag, for a row with the given class. It returns a
// pointer to the first match, or nullptr when no row has that class.
const TJigyouService *findClass(int serviceClass, bool from201504)
{
    if (from201504) {
        for (const auto &row : ServiceClassTable201504)
            if (row.ServiceClass == serviceClass)
                return &row;
    } else {
        for (const auto &row : ServiceClassTable)
            if (row.ServiceClass == serviceClass)
                return &row;
    }
    return nullptr;
}

int categoryOf(const TServiceLayout &layout, const TServiceBox &box)
{
    // A box with a negative Row sits on no layout row and counts as category 0. Any other box
    // takes the JigyouType of the layout row it is placed on. The size_t cast is reached only when
    // Row >= 0.
    return box.Row < 0 ? 0 : layout.Rows[size_t(box.Row)].JigyouType;
}
} // namespace

void TestJigyousyoServiceBoxes::countsNamesAndCaptions()
{
    const TServiceLayout &now = ServiceLayout201504();
    const TServiceLayout &older = ServiceLayoutOlder();
    // The box totals are pinned: 73 boxes with 4 rowless in the newer layout, and 36 with 2
    // rowless in the older one. Adding or removing a box means changing these numbers.
    QCOMPARE(now.Boxes.size(), size_t(73));
    QCOMPARE(std::count_if(now.Boxes.begin(), now.Boxes.end(), [](const TServiceBox &b) { return b.Row < 0; }), 4);
    QCOMPARE(older.Boxes.size(), size_t(36));
    QCOMPARE(std::count_if(older.Boxes.begin(), older.Boxes.end(), [](const TServiceBox &b) { return b.Row < 0; }), 2);

    for (const TServiceLayout *layout : {&now, &older}) {
        // The set is rebuilt for each layout, so a class may appear once on each screen but never
        // twice on the same screen.
        QSet<int> seen;
        for (const TServiceBox &box : layout->Boxes) {
            QVERIFY2(!seen.contains(box.ServiceClass), qPrintable(ServiceBoxName(box)));
            seen.insert(box.ServiceClass);
            QVERIFY(box.Row < int(layout->Rows.size()));
            QVERIFY(box.Column >= 0 && box.Column < 4);
        }
    }
    // This returns an empty string when no box has the class, so a missing box fails the
    // comparison instead of indexing out of range.
    auto caption = [](const TServiceLayout &l, int serviceClass) {
        for (const TServiceBox &box : l.Boxes)
            if (box.ServiceClass == serviceClass)
                return ServiceBoxCaption(l, box);
        return QString();
    };
    QCOMPARE(caption(now, 84), u"[84]訪問入浴"_s);
    QCOMPARE(caption(now, 0xA6), u"[A6]通所型(独自)"_s);
    // 175 equals 0xAF, so its caption starts [AF], just as 0xA6 gives [A6]. Classes such as 84 and
    // 23 show their decimal digits.
    QCOMPARE(caption(now, 175), u"[AF]介護予防ケアメネジメント"_s);
    QCOMPARE(caption(now, 23), u"[23]短期入所(病院)"_s);
    QCOMPARE(caption(older, 61), u"[61]訪問介護"_s);
    QCOMPARE(caption(older, 36), u"[36]特定施設"_s);
    QCOMPARE(caption(older, 71), u"[71]夜間対応型"_s);
    // The fourth box of the newer layout must stay the AF box, and its object name is chkService
    // followed by that code.
    QCOMPARE(ServiceBoxName(now.Boxes[3]), u"chkServiceAF"_s);
    QCOMPARE(ServiceClassCode(0xA6), u"A6"_s);
}

void TestJigyousyoServiceBoxes::everyBoxIsAServiceClassOfItsRow_data()
{
    QTest::addColumn<bool>("from201504");
    QTest::newRow("establishment screen, April-2015 table") << true;
    QTest::newRow("older screen, table before April 2015") << false;
}

void TestJigyousyoServiceBoxes::everyBoxIsAServiceClassOfItsRow()
{
    QFETCH(bool, from201504);
    // The one parameter selects both the layout and the table, so each screen is checked only
    // against its own table.
    const TServiceLayout &layout = from201504 ? ServiceLayout201504() : ServiceLayoutOlder();
    // Where the boxes and the April-2015 table disagree today: the table files A9..AE under
    // 通所介護 (5), the boxes and the list under その他サービス (15). A new difference fails here
    // until it is settled.
    const QSet<int> otherCategory{0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE};
    for (const TServiceBox &box : layout.Boxes) {
        const QByteArray what = ServiceBoxName(box).toLatin1();
        const TJigyouService *row = findClass(box.ServiceClass, from201504);
        // Every box needs a table row, rowless boxes included. Those boxes are then compared as
        // category 0.
        QVERIFY2(row, what.constData());
        // This exception applies only to the April-2015 pairing. Both sides are pinned exactly, so
        // moving either the table or the boxes for these six classes fails.
        if (from201504 && otherCategory.contains(box.ServiceClass)) {
            QCOMPARE(int(row->JigyouType), 5);
            QCOMPARE(categoryOf(layout, box), 15);
            continue;
        }
        QVERIFY2(int(row->JigyouType) == categoryOf(layout, box), what.constData());
    }
}

void TestJigyousyoServiceBoxes::everyApril2015ClassHasABox()
{
    QSet<int> boxes;
    for (const TServiceBox &box : ServiceLayout201504().Boxes)
        boxes.insert(box.ServiceClass);
    // The rows-to-boxes direction complements everyBoxIsAServiceClassOfItsRow, which checks boxes
    // against rows.
    for (const auto &row : ServiceClassTable201504) {
        if (row.ServiceClass == 78) // 複合(看護・短期) is 79 on the boxes
            continue;
        QVERIFY2(boxes.contains(row.ServiceClass), qPrintable(QString::number(row.ServiceClass)));
    }
    // The older screen offers the classes before April 2015 except the two care-management ones
    // of the programme.
    QSet<int> older;
    for (const TServiceBox &box : ServiceLayoutOlder().Boxes)
        older.insert(box.ServiceClass);
    for (const auto &row : ServiceClassTable)
        QCOMPARE(older.contains(row.ServiceClass), row.ServiceClass != 40 && row.ServiceClass != 175);
}

// The classes of the programme's own services and 複合(看護・短期) print with the names their boxes
// show (通所型(みなし) is A5, not a fourth 通所型(独自/定額)).
void TestJigyousyoServiceBoxes::programmeClassesAreNamedAsTheirBoxes()
{
    int checked = 0;
    for (const TServiceBox &box : ServiceLayout201504().Boxes) {
        // The filter keeps 0xA1..0xA8 and 79. The final count of 9 requires all nine to be boxes,
        // so a missing box fails instead of being skipped.
        if (!(box.ServiceClass >= 0xA1 && box.ServiceClass <= 0xA8) && box.ServiceClass != 79)
            continue;
        ++checked;
        QCOMPARE(GetServiceClassName201504(box.ServiceClass), box.Name.toString());
    }
    QCOMPARE(checked, 9);
}

void TestJigyousyoServiceBoxes::listCategories_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("classes");
    QTest::newRow("0 居宅介護支援") << 0 << QList<int>{43, 46, 40, 175};
    QTest::newRow("1 訪問介護") << 1 << QList<int>{11, 61, 71, 82, 161, 162, 163, 164};
    QTest::newRow("2 訪問入浴") << 2 << QList<int>{12, 62, 84};
    QTest::newRow("3 訪問看護") << 3 << QList<int>{13, 63, 85};
    QTest::newRow("4 訪問リハ") << 4 << QList<int>{14, 64, 86};
    QTest::newRow("5 通所介護") << 5 << QList<int>{15, 65, 72, 74, 83, 165, 166, 167, 168};
    QTest::newRow("6 通所リハ") << 6 << QList<int>{16, 66, 87};
    QTest::newRow("7 福祉用具") << 7 << QList<int>{17, 67, 88};
    QTest::newRow("8 短期入所") << 8 << QList<int>{21, 24, 89};
    QTest::newRow("9 短期入所（老健）") << 9 << QList<int>{22, 25, 90};
    QTest::newRow("10 短期入所（病院）") << 10 << QList<int>{23, 26, 91};
    QTest::newRow("11 居宅療養管理") << 11 << QList<int>{31, 34, 92};
    QTest::newRow("12 認知症対応型共同生活介護") << 12 << QList<int>{32, 37, 38, 39, 96, 97};
    QTest::newRow("13 特定施設入所者生活介護") << 13 << QList<int>{33, 35, 36, 93};
    QTest::newRow("14 小規模多機能型生活介護") << 14 << QList<int>{73, 75, 68, 69, 77, 79};
    QTest::newRow("15 その他サービス") << 15 << QList<int>{47, 48, 49, 169, 170, 171, 172, 173, 174};
    // Both -1 and the out-of-range 16 must yield an empty list.
    QTest::newRow("-1 all") << -1 << QList<int>{};
    QTest::newRow("16 none") << 16 << QList<int>{};
}

void TestJigyousyoServiceBoxes::listCategories()
{
    QFETCH(int, category);
    QFETCH(QList<int>, classes);
    QList<int> got = JigyouTypeServiceClasses(category);
    // Sorting both lists makes the returned order irrelevant. Duplicates or missing classes still
    // fail.
    std::sort(got.begin(), got.end());
    std::sort(classes.begin(), classes.end());
    QCOMPARE(got, classes);
}

QTEST_GUILESS_MAIN(TestJigyousyoServiceBoxes)
#include "tst_jigyousyoserviceboxes.moc"
