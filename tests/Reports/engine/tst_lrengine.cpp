/*
 * Drives the report engine through its test slots. Each slot builds a TLRReport of bands, text
 * items, panels and grids in page pixels, renders a page into an LR::PageModel, and checks the
 * names, texts, rectangles and styles of its elements. Callbacks on bands, grids and templates
 * change items while a page is laid out, and the page keeps what was printed rather than the
 * item's later state. Other slots save pages to a TLRPageStore, paint them onto a PDF or an image,
 * and check that fitted text shrinks, wraps and takes rows as its style asks.
 */
#include "LRPageStore.h"
#include "LRPainter.h"
#include "LRReport.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestLREngine : public QObject
{
    Q_OBJECT
private slots:
    void bandsStackFromTheTopMarginAndFillTheRest();
    void callbacksRunInLayoutOrder();
    void gridPrintsItsTemplatePerRowAndNests();
    void templatesCanBeSwappedAndItemsChangedPerRow();
    void itemsAreFoundWithoutRegardToCase();
    void drawHookAddsStrikeOutLines();
    void breaksAndStylesAreRecorded();
    void pageStoreKeepsPagesOnDisk();
    void pagesPaintOntoAPdf();
    void fontsKeepTheirPageSizeAtEveryResolution_data();
    void fontsKeepTheirPageSizeAtEveryResolution();
    void variableTextShrinksToFit_data();
    void variableTextShrinksToFit();
    void recordTakesTheRowsItsTextNeeds();
    void emptyLinesTakeOneRow_data();
    void emptyLinesTakeOneRow();
};

// Margins are left, top, right and bottom in page pixels, and the page is 794 by 1123, which the
// landscape check swaps. Bands stack down from the top margin of 61: b1 at 61, b2 at 61 + 38 = 99
// and b3 at 99 + 20 = 119. An item at (10, 5) in b1 therefore lands at (58 + 10, 61 + 5) = (68,
// 66).
void TestLREngine::bandsStackFromTheTopMarginAndFillTheRest()
{
    TLRReport r;
    r.Margins = QMarginsF(58, 61, 45, 140);
    auto *b1 = r.addBand(u"b1"_s, 38, 689);
    b1->addText(u"itmA"_s, QRectF(10, 5, 50, 20), u"A"_s);
    auto *b2 = r.addBand(u"b2"_s, 20, 689);
    b2->addText(u"itmB"_s, QRectF(0, 0, 50, 20), u"B"_s);
    auto *b3 = r.addBand(u"b3"_s, 0, 689);
    // A FillRest band stretches down to the bottom margin, taking 1123 − 140 − 119 = 864 pixels,
    // which puts b4 at 1123 − 140 = 983.
    b3->FillRest = true;
    b3->addText(u"itmC"_s, QRectF(0, 0, 50, 20), u"C"_s);
    auto *b4 = r.addBand(u"b4"_s, 10, 689);
    b4->addText(u"itmD"_s, QRectF(0, 0, 50, 10), u"D"_s);
    b2->BeforePrint = [&] { b2->Enabled = r.pageNumber() == 1; }; // skipped from page 2 on

    LR::PageModel p1 = r.renderPage();
    QCOMPARE(p1.pageNumber, 1);
    QCOMPARE(p1.find(u"itmA"_s)->rect, QRectF(68, 66, 50, 20));
    QCOMPARE(p1.find(u"itmB"_s)->rect.topLeft(), QPointF(58, 99));
    QCOMPARE(p1.find(u"itmC"_s)->rect.topLeft(), QPointF(58, 119));
    QCOMPARE(b3->Rect.height(), 1123.0 - 140 - 119 - 0);
    QCOMPARE(p1.find(u"itmD"_s)->rect.topLeft(), QPointF(58, 1123 - 140));

    // With b2 disabled on page 2, the FillRest band moves up to 99 where b2 stood. Each renderPage
    // call advances the page number until beginRun starts the count at 1 again.
    LR::PageModel p2 = r.renderPage();
    QCOMPARE(p2.pageNumber, 2);
    QVERIFY(!p2.find(u"itmB"_s));
    QCOMPARE(p2.find(u"itmC"_s)->rect.topLeft(), QPointF(58, 99));
    r.beginRun();
    QCOMPARE(r.renderPage().pageNumber, 1);

    r.setLandscape(true);
    QCOMPARE(r.pageSize(), QSizeF(1123, 794));
}

// The expected log fixes the order of the callbacks. A band's BeforePrint comes first, then its
// children in the order they were added, each with its Before and After around its content. For
// every grid cell the order is OnPrintCell, BeforePrintCell, the row template's Before and After,
// then AfterPrintCell. OnDraw runs after all children and before the band's AfterPrint.
void TestLREngine::callbacksRunInLayoutOrder()
{
    TLRReport r;
    QStringList log;
    auto *band = r.addBand(u"band"_s, 100);
    band->BeforePrint = [&] { log << u"band.before"_s; };
    band->AfterPrint = [&] { log << u"band.after"_s; };
    band->OnDraw = [&](TLRCanvas &) { log << u"band.draw"_s; };
    auto *sub = band->addPanel(u"sub"_s, QRectF(0, 0, 100, 20));
    sub->BeforePrint = [&] { log << u"sub.before"_s; };
    sub->AfterPrint = [&] { log << u"sub.after"_s; };
    auto *g = band->addGrid(u"grid"_s, QRectF(0, 20, 100, 40), 2, 2);
    g->BeforePrint = [&] { log << u"grid.before"_s; };
    g->AfterPrint = [&] { log << u"grid.after"_s; };
    g->OnPrintCell = [&](int row, int col) { log << u"print %1,%2"_s.arg(row).arg(col); };
    g->BeforePrintCell = [&](int row, int col) { log << u"beforecell %1,%2"_s.arg(row).arg(col); };
    g->AfterPrintCell = [&](int row, int col) { log << u"aftercell %1,%2"_s.arg(row).arg(col); };
    g->rowTemplate()->BeforePrint = [&] { log << u"tpl.before"_s; };
    g->rowTemplate()->AfterPrint = [&] { log << u"tpl.after"_s; };
    r.renderPage();
    QStringList expected{u"band.before"_s, u"sub.before"_s, u"sub.after"_s, u"grid.before"_s};
    // Cells run row by row, with the columns inside each row: 0,0 then 0,1 then 1,0 then 1,1.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            expected << u"print %1,%2"_s.arg(row).arg(col) << u"beforecell %1,%2"_s.arg(row).arg(col)
                     << u"tpl.before"_s << u"tpl.after"_s << u"aftercell %1,%2"_s.arg(row).arg(col);
    expected << u"grid.after"_s << u"band.draw"_s << u"band.after"_s;
    QCOMPARE(log, expected);
}

// With zero margins, page coordinates equal band coordinates. The outer grid's 200 pixels split
// into 2 rows of 100, and the inner grid's 100 pixels into 4 rows of 25. The second recipient's
// second service therefore sits at y = 100 + 100 + 25 = 225.
void TestLREngine::gridPrintsItsTemplatePerRowAndNests()
{
    TLRReport r;
    r.Margins = QMarginsF(0, 0, 0, 0);
    auto *band = r.addBand(u"band"_s, 300, 600);
    auto *g = band->addGrid(u"outer"_s, QRectF(0, 100, 600, 200), 2);
    auto *name = g->rowTemplate()->addText(u"itmName"_s, QRectF(0, 0, 100, 20));
    auto *inner = g->rowTemplate()->addGrid(u"inner"_s, QRectF(100, 0, 200, 100), 4);
    auto *svc = inner->rowTemplate()->addText(u"itmService"_s, QRectF(0, 0, 200, 25));
    int recipient = 0;
    // The outer callback stores its row in recipient before the inner grid prints, so the nested
    // BeforePrintCell can name both levels.
    g->BeforePrintCell = [&](int row, int) { name->Text = u"R%1"_s.arg(row + 1); recipient = row; };
    inner->BeforePrintCell = [&](int row, int) { svc->Text = u"R%1S%2"_s.arg(recipient + 1).arg(row + 1); };
    LR::PageModel p = r.renderPage();
    QCOMPARE(p.texts(u"itmName"_s), (QStringList{u"R1"_s, u"R2"_s}));
    // Two outer rows each print four inner rows, giving 8 services; index 5 is outer row 1, inner
    // row 1.
    QCOMPARE(p.texts(u"itmService"_s).size(), 8);
    QCOMPARE(p.texts(u"itmService"_s)[5], u"R2S2"_s);
    const auto svcs = p.findAll(u"itmService"_s);
    QCOMPARE(svcs[5]->rect, QRectF(100, 100 + 100 + 25, 200, 25));
    QCOMPARE(svcs[5]->row, 1); // the innermost grid's row
    QCOMPARE(p.findAll(u"itmName"_s)[1]->rect.topLeft(), QPointF(0, 200));
}

// Swapping the template in OnPrintCell takes effect for that same row. Row 1 prints the other
// template's itmB, while rows 0 and 2 print itmA, giving two itmA and one itmB.
void TestLREngine::templatesCanBeSwappedAndItemsChangedPerRow()
{
    TLRReport r;
    auto *band = r.addBand(u"band"_s, 100);
    auto *g = band->addGrid(u"grid"_s, QRectF(0, 0, 600, 90), 3);
    g->rowTemplate()->addText(u"itmA"_s, QRectF(0, 0, 50, 30), u"a"_s);
    auto *other = r.addTemplate(u"LRSubPanelOther"_s, QSizeF(600, 30));
    auto *b = other->addText(u"itmB"_s, QRectF(36, 0, 86, 30), u"b"_s);
    g->OnPrintCell = [&](int row, int) {
        g->setRowTemplate(row == 1 ? other : g->defaultTemplate());
        b->Rect = row == 1 ? QRectF(0, 0, 122, 30) : QRectF(36, 0, 86, 30);
    };
    // AfterPrintCell resets the rect after every row. The page still holds the 122 width printed
    // in row 1, while the item itself ends at 86.
    g->AfterPrintCell = [&](int, int) { b->Rect = QRectF(36, 0, 86, 30); };
    LR::PageModel p = r.renderPage();
    QCOMPARE(p.texts(u"itmA"_s).size(), 2);
    QCOMPARE(p.texts(u"itmB"_s), QStringList{u"b"_s});
    QCOMPARE(p.find(u"itmB"_s)->rect.width(), 122.0);
    QCOMPARE(b->Rect.width(), 86.0);
}

// Lookups ignore case, reach into a grid's row template, and see items added after earlier
// lookups. An unknown name gives nullptr.
void TestLREngine::itemsAreFoundWithoutRegardToCase()
{
    TLRReport r;
    auto *band = r.addBand(u"LRLayoutPanel1"_s, 100);
    auto *it = band->addText(u"itmServiceTani1"_s, QRectF(0, 0, 10, 10));
    auto *g = band->addGrid(u"grid"_s, QRectF(0, 0, 10, 10), 1);
    auto *inTpl = g->rowTemplate()->addText(u"itmInTemplate"_s, QRectF(0, 0, 10, 10));
    QCOMPARE(r.findItem(u"ItmServiceTANI1"_s), it);
    QCOMPARE(r.findItem(u"itminTemplate"_s), inTpl);
    QCOMPARE(r.findPanel(u"lrlayoutpanel1"_s), band);
    QCOMPARE(r.findItem(u"nothing"_s), nullptr);
    auto *later = band->addText(u"itmLater"_s, QRectF(0, 0, 10, 10));
    QCOMPARE(r.findItem(u"ITMLATER"_s), later);
}

// The cell starts on the page at (55 + 210, 37 + 0) = (265, 37) and is 82 by 30. Its bottom-left
// is therefore (265, 67) and its top-right (347, 37). The line element's rect holds the start and
// end points, so its height comes out negative.
void TestLREngine::drawHookAddsStrikeOutLines()
{
    TLRReport r;
    r.Margins = QMarginsF(55, 37, 0, 0);
    auto *band = r.addBand(u"band"_s, 30);
    auto *cell = band->addText(u"itmKouhiGoukeiCount"_s, QRectF(210, 0, 82, 30));
    band->OnDraw = [&](TLRCanvas &c) { c.strikeOut(cell); };
    LR::PageModel p = r.renderPage();
    const LR::Element &line = p.elements.last();
    QCOMPARE(line.kind, LR::Element::Line);
    QCOMPARE(line.rect.topLeft(), QPointF(265, 67)); // bottom-left of the cell
    QCOMPARE(line.rect.bottomRight(), QPointF(347, 37)); // top-right
}

// Each "\n\r" and each lone "\r" reads as one "\n" on the page. A size set in points becomes
// pixels at 96 per inch: 8 × 96 / 72 ≈ 10.67. A disabled item leaves no element at all.
void TestLREngine::breaksAndStylesAreRecorded()
{
    TLRReport r;
    auto *band = r.addBand(u"band"_s, 100);
    LR::TextStyle st;
    st.gothic().pt(8).right().wrap().edge(LR::Bottom, LR::LineStyle::Double);
    auto *it = band->addText(u"itmTitle"_s, QRectF(0, 0, 100, 40), u"委託\n\rした\r場合"_s, st);
    auto *off = band->addText(u"itmOff"_s, QRectF(0, 0, 100, 40), u"x"_s);
    off->Enabled = false;
    LR::PageModel p = r.renderPage();
    QCOMPARE(p.text(u"itmTitle"_s), u"委託\nした\n場合"_s);
    QCOMPARE(p.find(u"itmTitle"_s)->style, it->Style);
    QCOMPARE(p.find(u"itmTitle"_s)->style.sizePx, 8 * 96.0 / 72.0);
    QVERIFY(!p.find(u"itmOff"_s));
}

// append returns the zero-based index of the page just stored, so page i + 1 comes back at index
// i. Reading the pages back out of order, along with the picture on the third page, checks the
// round trip through the store. An index equal to count throws std::out_of_range.
void TestLREngine::pageStoreKeepsPagesOnDisk()
{
    TLRPageStore store(2);
    for (int i = 1; i <= 5; ++i) {
        LR::PageModel p;
        p.pageNumber = i;
        LR::Element e;
        e.name = u"itmNo"_s;
        e.text = u"頁%1"_s.arg(i);
        e.rect = QRectF(i, i, 10, 10);
        e.style.frame(LR::LineStyle::Half);
        p.elements << e;
        if (i == 3) {
            LR::Element pic;
            pic.kind = LR::Element::Picture;
            pic.picture = QImage(4, 4, QImage::Format_RGB32);
            pic.picture.fill(Qt::red);
            p.elements << pic;
        }
        QCOMPARE(store.append(p), i - 1);
    }
    QCOMPARE(store.count(), 5);
    for (int i : {0, 2, 4, 1, 3}) {
        const LR::PageModel p = store.page(i);
        QCOMPARE(p.pageNumber, i + 1);
        QCOMPARE(p.text(u"ITMNO"_s), u"頁%1"_s.arg(i + 1));
        QCOMPARE(p.elements[0].style.edges[LR::Top], LR::LineStyle::Half);
        if (i == 2)
            QCOMPARE(p.elements[1].picture.pixelColor(1, 1), QColor(Qt::red));
    }
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, store.page(5));
    store.clear();
    QCOMPARE(store.count(), 0);
}

// Paints two pages at 600 dpi onto an A4 PDF with no margins. BeginDevicePage runs before each
// PaintPage, and newPage comes first for every page but the first.
void TestLREngine::pagesPaintOntoAPdf()
{
    TLRReport r;
    auto *band = r.addBand(u"band"_s, 100);
    LR::TextStyle boxed;
    boxed.frame(LR::LineStyle::Single).center();
    band->addBoxes(u"itmNo"_s, 3, QRectF(0, 0, 18, 23), 18, boxed);
    auto *title = band->addText(u"itmTitle"_s, QRectF(100, 0, 200, 30), u"給付管理票"_s, LR::TextStyle().gothic().px(16));
    LR::TextStyle evenStyle;
    evenStyle.even(LR::Spacing::EvenVertical);
    band->addText(u"itmEven"_s, QRectF(300, 0, 20, 80), u"請求事業者"_s, evenStyle);
    Q_UNUSED(title);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"engine.pdf"_s);
    {
        QPdfWriter w(path);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        w.setResolution(600);
        QPainter p(&w);
        for (int i = 0; i < 2; ++i) {
            if (i)
                w.newPage();
            LR::BeginDevicePage(p, w);
            LR::PaintPage(p, r.renderPage());
        }
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Counting "/Type /Page" followed by a newline or a space leaves out "/Type /Pages", so the
    // sum is the number of pages written.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 2);
    // The written file must contain the IPA font name.
    QVERIFY(pdf.contains("IPA"));

    // The image is the page size, one image pixel per page pixel. With the default margins of 54
    // left and 36 top, the first 18-by-23 box spans x 54 to 72 and y 36 to 59, so (54, 50) lies on
    // its left frame.
    const QImage img = LR::RenderPageImage(r.renderPage());
    QCOMPARE(img.size(), QSize(794, 1123));
    // The box frame around the first box is drawn at the left margin.
    QVERIFY(qGray(img.pixel(54, 50)) < 200);
}

// Sixteen rows: each of the four resolutions with each of the four sizes.
void TestLREngine::fontsKeepTheirPageSizeAtEveryResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("px");
    for (int dpi : {96, 300, 600, 1200})
        for (double px : {8.0, 9.0, 12.0, 18.0})
            QTest::newRow(qPrintable(u"%1 px at %2 dpi"_s.arg(px).arg(dpi))) << dpi << px;
}

// A style's size is in page pixels: on a device of any resolution the font takes as many device
// pixels as the painter's scale of dpi/96 makes of it, so that paper and preview agree.
void TestLREngine::fontsKeepTheirPageSizeAtEveryResolution()
{
    QFETCH(int, dpi);
    QFETCH(double, px);
    QImage device(8, 8, QImage::Format_RGB32);
    // Dots per meter is dpi / 0.0254, so the image reports the resolution under test; for example,
    // 600 dpi gives 23622.
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    LR::TextStyle s;
    s.px(px);
    const QFontMetricsF fm(LR::FontFor(s, dpi), &device);
    // The expectation assumes each full-width kana advances one em, so three characters advance 3
    // × px.
    QCOMPARE(fm.horizontalAdvance(u"あいう"_s), 3 * px);
}

// The cell leaves a 118-pixel line. At 12 pixels, 9 characters fit (108) but 10 need 120, so ten
// characters drop to 11 pixels (110). Eighteen characters take two lines of 9 at full size in a
// 34-tall cell. Twenty-eight characters fit only at 8 pixels, 14 to a line, on two lines; thirty
// need a third line and do not fit.
void TestLREngine::variableTextShrinksToFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("cell");
    QTest::addColumn<double>("expectedPx"); // 0: does not fit even at the floor
    QTest::addColumn<bool>("anywhere");
    const QString ten = u"社会福祉法人さくら会"_s;
    // A cell 120 wide less 1 on each side, 12 pixels a character.
    QTest::newRow("fits as it is") << ten.left(9) << QSizeF(120, 20) << 12.0 << false;
    QTest::newRow("one size smaller") << ten << QSizeF(120, 20) << 11.0 << false;
    QTest::newRow("two lines at full size") << ten + ten.left(8) << QSizeF(120, 34) << 12.0 << false;
    QTest::newRow("shrinks to the floor") << ten + ten + ten.left(8) << QSizeF(120, 24) << 8.0 << false;
    QTest::newRow("not below the floor") << ten + ten + ten << QSizeF(120, 24) << 0.0 << false;
    // Digits without a break: wrapping between words cannot hold them, breaking them can.
    QTest::newRow("a long number breaks") << u"0312345678901234567890123456789"_s << QSizeF(60, 40) << 10.0 << true;
}

// fit() lets the engine shrink the size for the printed element only. When nothing fits, the page
// holds the floor size and TextFits reports false.
void TestLREngine::variableTextShrinksToFit()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, cell);
    QFETCH(double, expectedPx);
    QFETCH(bool, anywhere);
    TLRReport r;
    auto *band = r.addBand(u"band"_s, 100);
    LR::TextStyle style;
    style.px(12).fit();
    auto *it = band->addText(u"itmName"_s, QRectF(QPointF(0, 0), cell), text, style);
    const LR::PageModel p = r.renderPage();
    const LR::Element &e = *p.find(u"itmName"_s);
    QCOMPARE(e.text, text);
    // The item keeps its own size for the next record; the page holds the size printed.
    QCOMPARE(it->Style.sizePx, 12.0);
    if (expectedPx == 0) {
        QCOMPARE(e.style.sizePx, LR::MinLegiblePx);
        QVERIFY(!LR::TextFits(e));
        return;
    }
    QCOMPARE(e.style.sizePx, expectedPx);
    QCOMPARE(e.style.wrapAnywhere, anywhere);
    QVERIFY(LR::TextFits(e));
    // What fits is painted whole: the page's pixels right of the cell stay white.
    const QImage img = LR::RenderPageImage(p);
    // The default margins put the cell at (54, 36). x0 starts one pixel past the cell's right
    // edge, e.g. 54 + 120 = 174 gives 175, and the 40 columns from there must stay white.
    const int x0 = qCeil(54 + cell.width()) + 1;
    for (int y = 36; y < 36 + int(cell.height()); ++y)
        for (int x = x0; x < x0 + 40; ++x)
            QVERIFY2(qGray(img.pixel(x, y)) == 255, qPrintable(u"ink at %1,%2"_s.arg(x).arg(y)));
}

// RowsToFit(text, 26, 5) counts the 26-pixel rows the text needs, capped at 5 as the repeated text
// shows. The usable width is 150 less a 3-pixel margin on each side, which is 144.
void TestLREngine::recordTakesTheRowsItsTextNeeds()
{
    TLRReport r;
    auto *band = r.addBand(u"band"_s, 100);
    LR::TextStyle style;
    style.px(12).fit();
    style.margin = 3;
    auto *it = band->addText(u"itmAddr"_s, QRectF(0, 0, 150, 26), QString(), style);
    const QString addr = u"埼玉県さいたま市見沼区大字東大宮四丁目"_s; // 19 characters
    QCOMPARE(it->RowsToFit(addr.left(10), 26, 5), 1);
    // 144 wide: 18 characters a line at 8 pixels, two lines in one row, five in two rows.
    QCOMPARE(it->RowsToFit(addr.left(18) + addr.left(18), 26, 5), 1);
    // Twice the address is 38 characters, three lines at 8 pixels, so one row is too few.
    QCOMPARE(it->RowsToFit(addr + addr, 26, 5), 2);
    QCOMPARE(it->RowsToFit(addr + addr + addr, 26, 5), 2);
    QCOMPARE(it->RowsToFit(addr.repeated(20), 26, 5), 5);
    // An item that keeps its size only grows.
    it->Style.minSizePx = 0;
    // At 12 pixels a 144-pixel line holds 12 characters, so the 19-character address needs two
    // lines and two rows.
    QCOMPARE(it->RowsToFit(addr, 26, 5), 2);
}

// Each row gives the raw text, what the reader sees after its breaks are read, and the rows both
// need. Breaks with nothing after them drop away, while an empty first line stays as "\n".
void TestLREngine::emptyLinesTakeOneRow_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown"); // what the reader sees, measured and printed the same
    QTest::addColumn<int>("rows");
    const QString addr = u"埼玉県さいたま市見沼区大字東大宮四丁目"_s; // two lines of the cell at 9 pixels
    // An address of two lines joined by a break, as the lists print it, with one or both lines empty.
    QTest::newRow("nothing") << QString() << QString() << 1;
    QTest::newRow("both lines empty") << u"\n\r"_s << QString() << 1;
    QTest::newRow("a bare line feed") << u"\n"_s << QString() << 1;
    QTest::newRow("a carriage return and line feed") << u"\r\n"_s << QString() << 1;
    QTest::newRow("second line empty") << addr + u"\n\r"_s << addr << 1;
    QTest::newRow("first line empty") << u"\n\r"_s + addr.left(8) << u"\n"_s + addr.left(8) << 1;
    // Characters that cover no width, as a name pasted from elsewhere may hold.
    QTest::newRow("a zero-width space") << u"\u200B"_s << u"\u200B"_s << 1;
    QTest::newRow("a full-width space") << u"　"_s << u"　"_s << 1;
}

void TestLREngine::emptyLinesTakeOneRow()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, rows);
    TLRReport r;
    auto *band = r.addBand(u"band"_s, 600);
    // The grid's five 26-pixel rows match the row height passed to RowsToFit; rows 2 to 4 print
    // empty text.
    auto *grid = band->addGrid(u"grid"_s, QRectF(0, 0, 150, 26 * 5), 5);
    LR::TextStyle style;
    style.px(12).fit();
    style.margin = 3;
    auto *it = grid->rowTemplate()->addText(u"itmAddr"_s, QRectF(0, 0, 150, 26), QString(), style);
    QCOMPARE(it->RowsToFit(text, 26, 5), rows);
    QCOMPARE(it->RowsToFit(shown, 26, 5), rows);
    // Row 0 prints the text, row 1 what the reader sees: the same text at the same size.
    grid->BeforePrintCell = [&](int row, int) { it->Text = row == 0 ? text : row == 1 ? shown : QString(); };
    const LR::PageModel p = r.renderPage();
    const auto printed = p.findAll(u"itmAddr"_s);
    QCOMPARE(printed.at(0)->text, shown);
    // Equal styles show that the raw text and its shown form were fitted to the same size.
    QCOMPARE(printed.at(0)->style, printed.at(1)->style);
    QVERIFY(LR::TextFits(*printed.at(0)));
}

QTEST_MAIN(TestLREngine)
#include "tst_lrengine.moc"
