/*
 * Drives three grouped speed buttons through synthetic mouse, enter and enable events, then checks
 * their down state, draw state, signals and rendered pixels. Before each test, init rebuilds a bar
 * of three 40 by 24 buttons in group 1, all with the same up colours and the same pressed colour,
 * and cleanup deletes the bar. Pixel checks call Render with captions and frames turned off, so
 * each sampled pixel shows only the fill. The glyph effects are static functions, tested on a 3 by
 * 3 image without any button.
 */
#include "BgrColor.h"
#include "ShineSpdBtn.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSpeedButton : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void groupKeepsOneButtonDown();
    void allowAllUpReleasesTheDownButton();
    void dragOutAndReleaseChangesNothing();
    void disablingADownButtonMakesItUp();
    void hotLookUsesActiveFontAndTheRamp();
    void rampRunsFromColorToGradColor_data();
    void rampRunsFromColorToGradColor();
    void hotLookEndsWithoutALeaveNotice();
    void doubleClickOnlyOnADownButton();
    void glyphEffects();

private:
    // Parent of every button, so deleting it in cleanup deletes them too.
    QWidget *m_bar = nullptr;
    // Holds pointers into the current bar; they dangle after cleanup until the next init clears
    // the list.
    QList<TShineSpeedButton *> m_buttons;
};

// The kana bar: three tabs of one group, as the lists configure them.
void TestSpeedButton::init()
{
    m_bar = new QWidget;
    m_bar->resize(200, 40);
    const QStringList captions{u"ア行"_s, u"カ行"_s, u"すべて"_s};
    // Without this, each test would add three more pointers, and m_buttons[0] would still point at
    // a button that has been deleted.
    m_buttons.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new TShineSpeedButton(m_bar);
        // Buttons sit at x 0, 40 and 80, each 24 high, so the ramp tests read rows 0 to 23.
        b->setGeometry(i * 40, 0, 40, 24);
        b->SetCaption(captions[i]);
        b->SetGroupIndex(1);
        b->Colors().SetColor(fromBgr(0xEAE3DF));
        b->Colors().SetGradation(true);
        b->Colors().SetGradColor(Qt::white);
        b->Colors().SetGradVertical(true);
        b->PressedColors().SetColor(fromBgr(0x9B7A64));
        m_buttons << b;
    }
    m_bar->show();
    // Enter, cursor and render checks need the bar on screen before the test starts.
    QVERIFY(QTest::qWaitForWindowExposed(m_bar));
}

void TestSpeedButton::cleanup()
{
    delete m_bar;
    m_bar = nullptr;
}

// Press and release at the same point, by default (10, 10), which lies inside a 40 by 24 button,
// so this counts as a full click.
static void click(QWidget *w, QPoint at = QPoint(10, 10))
{
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

void TestSpeedButton::groupKeepsOneButtonDown()
{
    auto *a = m_buttons[0], *b = m_buttons[1];
    a->SetDown(true);
    QSignalSpy clicks(b, &TShineSpeedButton::clicked);
    // Without AllowAllUp, pushing b down in group 1 must release a.
    click(b);
    QVERIFY(b->Down());
    QVERIFY(!a->Down());
    QCOMPARE(a->DrawState(), TShineSpeedButton::Up);
    // Clicking a button that is already down still emits clicked, which the spy counts as the
    // second click, but it stays down.
    click(b);
    QVERIFY(b->Down());
    QCOMPARE(clicks.count(), 2);
    // The group refuses to leave every button up, so this call has no effect.
    b->SetDown(false);
    QVERIFY(b->Down());
}

void TestSpeedButton::allowAllUpReleasesTheDownButton()
{
    auto *a = m_buttons[0], *b = m_buttons[1];
    a->SetAllowAllUp(true); // the group takes it on
    QVERIFY(b->AllowAllUp());
    click(b);
    QVERIFY(b->Down());
    click(b);
    QVERIFY(!b->Down());
    for (auto *x : m_buttons)
        QVERIFY(!x->Down());
}

void TestSpeedButton::dragOutAndReleaseChangesNothing()
{
    auto *b = m_buttons[1];
    QSignalSpy clicks(b, &TShineSpeedButton::clicked);
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    // While pressed with the cursor inside, the button draws as DownHot.
    QCOMPARE(b->DrawState(), TShineSpeedButton::DownHot);
    // x = 100 is outside the 40 pixel width, so the button must go back to the Up look while the
    // mouse is still held.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 10), b->mapToGlobal(QPointF(100, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &move);
    QCOMPARE(b->DrawState(), TShineSpeedButton::Up);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(100, 10));
    // A release outside the button is not a click.
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!b->Down());
    QCOMPARE(b->DrawState(), TShineSpeedButton::Up);
}

void TestSpeedButton::disablingADownButtonMakesItUp()
{
    auto *b = m_buttons[2];
    b->SetDown(true);
    // Disabling clears Down as well, so enabling again brings back Up and not Down.
    b->setEnabled(false);
    QVERIFY(!b->Down());
    QCOMPARE(b->DrawState(), TShineSpeedButton::Disabled);
    b->setEnabled(true);
    QCOMPARE(b->DrawState(), TShineSpeedButton::Up);
}

void TestSpeedButton::hotLookUsesActiveFontAndTheRamp()
{
    auto *b = m_buttons[0];
    // An empty caption and no frames leave only the fill at the sampled pixels.
    b->SetCaption(QString());
    b->SetActiveFrame(false);
    b->SetDownFrame(false);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(b, &enter);
    QVERIFY(b->IsHot());
    QCOMPARE(b->DrawState(), TShineSpeedButton::Hot);
    QVERIFY(b->HotTimer()->isActive());
    QImage img = b->Render();
    // Row 0 is step 0 of the ramp, so it shows Color unchanged; fromBgr reverses the bytes.
    QCOMPARE(QColor(img.pixel(20, 0)), QColor(0xDF, 0xE3, 0xEA)); // $EAE3DF, red $DF
    b->SetDown(true);
    img = b->Render();
    // Once down, the fill is the flat pressed colour, not the ramp, so the middle row gives the
    // same result.
    QCOMPARE(QColor(img.pixel(20, 12)), QColor(0x64, 0x7A, 0x9B)); // PressedColors.Color
}

void TestSpeedButton::rampRunsFromColorToGradColor_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("step");
    QTest::newRow("top") << 0 << 0;
    QTest::newRow("row 12") << 12 << 128; // 12 * 256 / 24
    QTest::newRow("bottom") << 23 << 245;
}

void TestSpeedButton::rampRunsFromColorToGradColor()
{
    QFETCH(int, y);
    QFETCH(int, step);
    auto *b = m_buttons[0];
    b->SetCaption(QString());
    b->SetUpFrame(false);
    b->SetActiveFrame(false);
    b->SetDownFrame(false);
    const QImage img = b->Render();
    const QColor c(0xDF, 0xE3, 0xEA);
    // For row 12, red is 223 + (255 - 223) * 128 / 255 = 223 + 16 = 239, with integer division as
    // in the code.
    const QColor expected(c.red() + (255 - c.red()) * step / 255, c.green() + (255 - c.green()) * step / 255,
                          c.blue() + (255 - c.blue()) * step / 255);
    QCOMPARE(QColor(img.pixel(20, y)), expected);
    // The ramp is vertical, so column 0 must match column 20 on the same row.
    QCOMPARE(QColor(img.pixel(0, y)), expected);
}

void TestSpeedButton::hotLookEndsWithoutALeaveNotice()
{
    // The cursor is already elsewhere when the enter notice arrives, and no leave notice follows.
    auto *b = m_buttons[0];
    // The cursor is moved far outside the bar, so only the timed check can end the hot look.
    QCursor::setPos(b->mapToGlobal(QPoint(500, 500)));
    QCoreApplication::processEvents();
    if (b->rect().contains(b->mapFromGlobal(QCursor::pos())))
        QSKIP("this platform does not move the cursor");
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(b, &enter);
    QVERIFY(b->IsHot());
    QCOMPARE(b->DrawState(), TShineSpeedButton::Hot);
    QElapsedTimer t;
    t.start();
    // the bound only tells an end from none: a busy machine runs the check late
    QTRY_VERIFY_WITH_TIMEOUT(!b->IsHot(), 30000);
    QVERIFY(t.elapsed() >= 150); // it was the 200 ms check, not a leave notice
    QCOMPARE(b->DrawState(), TShineSpeedButton::Up);
    QVERIFY(!b->HotTimer()->isActive());
}

void TestSpeedButton::doubleClickOnlyOnADownButton()
{
    auto *b = m_buttons[0];
    QSignalSpy dbl(b, &TShineSpeedButton::dblClicked);
    // The button is still up, so this double click must not emit dblClicked.
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    const int afterFirst = dbl.count();
    b->SetDown(true);
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(afterFirst, 0);
    QCOMPARE(dbl.count(), 1);
}

void TestSpeedButton::glyphEffects()
{
    // 3 x 3 glyph: white background (bottom-left pixel), one red pixel in the middle.
    QImage g(3, 3, QImage::Format_RGB32);
    g.fill(Qt::white);
    g.setPixel(1, 1, qRgb(200, 0, 0));
    const QColor s(255, 255, 0);
    // Each channel lies halfway between glyph and colour, truncated: (200 + 255) / 2 = 227, (0 +
    // 255) / 2 = 127, 0.
    QCOMPARE(QColor(ShineGlyph::ActiveEffect(g, ShineGlyph::aiHalfLight, s).pixel(1, 1)), QColor(227, 127, 0));
    // The channels add and are capped at 255: 200 + 255 gives 255.
    QCOMPARE(QColor(ShineGlyph::ActiveEffect(g, ShineGlyph::aiAddLight, s).pixel(1, 1)), QColor(255, 255, 0));
    // Pixels in the background colour, taken from the bottom-left pixel, are left alone.
    QCOMPARE(QColor(ShineGlyph::ActiveEffect(g, ShineGlyph::aiHalfLight, s).pixel(0, 0)), QColor(Qt::white));
    const QImage frame = ShineGlyph::ActiveEffect(g, ShineGlyph::aiFrameLight, s);
    // Background pixels that share an edge with a glyph pixel take the colour s.
    QCOMPARE(QColor(frame.pixel(1, 0)), s);   // touches the red pixel
    QCOMPARE(QColor(frame.pixel(0, 0)), QColor(Qt::white)); // only diagonal
    // The gray level 66 is what the test expects for the red pixel.
    QCOMPARE(QColor(ShineGlyph::DisabledEffect(g, ShineGlyph::diGrayscale, s).pixel(1, 1)), QColor(66, 66, 66));
    const QImage mask = ShineGlyph::DisabledMask(g);
    QCOMPARE(QColor(mask.pixel(0, 0)), QColor(Qt::white)); // (0,0) differs from (1,1)
    QCOMPARE(QColor(mask.pixel(2, 2)), QColor(Qt::black)); // last row and column stay black
}

QTEST_MAIN(TestSpeedButton)
#include "tst_shinespdbtn.moc"
