/*
 * Tests the blinking label: how a rate that is set gets stored, how the text hides and shows on a
 * timer that the blinked signal reports, how a zero rate stops blinking with the text shown, and
 * where the text and shadow rectangles sit for each alignment. It also checks that the shadow's
 * changed signal fires only when a value really changes. The timing checks use only lower bounds
 * and long waits, because a loaded machine delays timers.
 */
#include "BlinkLabel.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestBlinkLabel : public QObject
{
    Q_OBJECT
private slots:
    void blinkRateRules_data();
    void blinkRateRules();
    void blinksAtItsRate();
    void zeroRateShowsTheTextAtOnce();
    void disabledLabelStillBlinks();
    void shadowPlacement_data();
    void shadowPlacement();
    void shadowChangesNotifyOnlyOnChange();
    void hiddenPhaseDrawsNoText();
};

void TestBlinkLabel::blinkRateRules_data()
{
    QTest::addColumn<uint>("set");
    QTest::addColumn<uint>("stored");
    // Any nonzero rate below 100 ms is raised to 100. Zero is kept as zero, and rates at or above
    // 100 are stored as given.
    QTest::newRow("below minimum") << 50u << 100u;
    QTest::newRow("one") << 1u << 100u;
    QTest::newRow("minimum") << 100u << 100u;
    QTest::newRow("zero") << 0u << 0u;
    QTest::newRow("default-like") << 700u << 700u;
}

void TestBlinkLabel::blinkRateRules()
{
    QFETCH(uint, set);
    QFETCH(uint, stored);
    TBlinkLabel l;
    // A new label starts at the default 500 ms.
    QCOMPARE(l.BlinkRate(), 500u);
    l.SetBlinkRate(set);
    QCOMPARE(l.BlinkRate(), stored);
}

void TestBlinkLabel::blinksAtItsRate()
{
    TBlinkLabel l;
    l.SetCaption(u"限度額超過"_s);
    QSignalSpy spy(&l, &TBlinkLabel::blinked);
    QElapsedTimer t;
    t.start();
    // The waits' bounds only tell a blink from none: a busy machine runs a timer late, never early.
    QVERIFY(spy.wait(30000)); // the default 500 ms
    QVERIFY(t.elapsed() >= 400);
    // The first blink reports false, because the text goes from shown to hidden.
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(!l.TextShown());
    // At 100 ms: never faster than that, and faster than a label of the default rate beside it,
    // which blinks twice in the time the fast one blinks five times or more.
    int slowBlinks = 0;
    qsizetype fastAtSlowSecond = -1;
    TBlinkLabel slow;
    // This counts the slow label's blinks. At its second blink it records how many blinks the fast
    // label has sent, and that count is checked below.
    connect(&slow, &TBlinkLabel::blinked, &slow, [&] {
        if (++slowBlinks == 2)
            fastAtSlowSecond = spy.count();
    });
    l.SetBlinkRate(100);
    spy.clear();
    t.restart();
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 4, 30000);
    // Four blinks at the 100 ms minimum take at least about 400 ms, so the bound sits a little
    // under that.
    QVERIFY2(t.elapsed() >= 350, qPrintable(QString::number(t.elapsed())));
    QTRY_VERIFY_WITH_TIMEOUT(fastAtSlowSecond >= 0, 60000);
    // Two blinks at 500 ms take about a second, in which a 100 ms label would blink about ten
    // times. Five is the lower bound tested.
    QVERIFY2(fastAtSlowSecond >= 5, qPrintable(QString::number(fastAtSlowSecond)));
}

void TestBlinkLabel::zeroRateShowsTheTextAtOnce()
{
    TBlinkLabel l;
    QSignalSpy spy(&l, &TBlinkLabel::blinked);
    QVERIFY(spy.wait(30000));
    QVERIFY(!l.TextShown());
    // Setting zero shows the text at once, even though the label is in the hidden phase reached
    // above.
    l.SetBlinkRate(0);
    QVERIFY(l.TextShown());
    // 600 ms is longer than the default 500 ms period, so a timer still running would have sent a
    // second blinked.
    QTest::qWait(600);
    QCOMPARE(spy.count(), 1);
    QVERIFY(l.TextShown());
}

void TestBlinkLabel::disabledLabelStillBlinks()
{
    TBlinkLabel l;
    // A disabled label keeps its timer running, so blinked still arrives.
    l.setEnabled(false);
    l.SetBlinkRate(100);
    QSignalSpy spy(&l, &TBlinkLabel::blinked);
    QVERIFY(spy.wait(30000));
}

void TestBlinkLabel::shadowPlacement_data()
{
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QPoint>("shadow");
    QTest::addColumn<QPoint>("text");
    // Left-justified, the shadow sits 2 pixels right of and below the text. Right-justified, the
    // text moves 2 pixels left so that its shadow ends where the text would. Centred, each moves
    // by half of that, 1 pixel.
    QTest::newRow("left top") << int(TBlinkLabel::taLeftJustify) << int(TBlinkLabel::tlTop) << QPoint(2, 2) << QPoint(0, 0);
    QTest::newRow("right top") << int(TBlinkLabel::taRightJustify) << int(TBlinkLabel::tlTop) << QPoint(0, 2) << QPoint(-2, 0);
    QTest::newRow("centre top") << int(TBlinkLabel::taCenter) << int(TBlinkLabel::tlTop) << QPoint(1, 2) << QPoint(-1, 0);
}

void TestBlinkLabel::shadowPlacement()
{
    QFETCH(int, alignment);
    QFETCH(int, layout);
    QFETCH(QPoint, shadow);
    QFETCH(QPoint, text);
    TBlinkLabel l;
    l.resize(120, 30);
    l.SetCaption(u"限度額超過"_s);
    l.SetAlignment(TBlinkLabel::TAlignment(alignment));
    l.SetLayout(TBlinkLabel::TTextLayout(layout));
    QCOMPARE(l.ShadowRect().topLeft(), shadow);
    QCOMPARE(l.TextDrawRect().topLeft(), text);
    // With the shadow hidden, the text is no longer shifted for any of these alignments.
    l.Shadow()->SetVisible(false);
    QCOMPARE(l.TextDrawRect().topLeft(), QPoint(0, 0));
}

void TestBlinkLabel::shadowChangesNotifyOnlyOnChange()
{
    TBlinkLabel l;
    QSignalSpy spy(l.Shadow(), &TShadow::changed);
    // These two calls set values the shadow already has, so neither emits. The offset of 3 and the
    // black colour below are changes, and each emits once.
    l.Shadow()->SetOffsetLeft(2);
    l.Shadow()->SetVisible(true);
    QCOMPARE(spy.count(), 0);
    l.Shadow()->SetOffsetLeft(3);
    l.Shadow()->SetColor(Qt::black);
    QCOMPARE(spy.count(), 2);
}

void TestBlinkLabel::hiddenPhaseDrawsNoText()
{
    TBlinkLabel l;
    l.resize(120, 30);
    l.SetFontColor(Qt::red);
    l.Shadow()->SetVisible(false);
    l.SetCaption(u"限度額超過"_s);
    // This looks for any strongly red pixel, which can only be the red text, because the shadow is
    // off.
    auto hasRed = [](const QImage &img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c(img.pixel(x, y));
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    QVERIFY(hasRed(l.Render()));
    QSignalSpy spy(&l, &TBlinkLabel::blinked);
    QVERIFY(spy.wait(30000));
    // After the first blink the label is in its hidden phase, so the rendered image holds no red
    // text.
    QVERIFY(!hasRed(l.Render()));
}

QTEST_MAIN(TestBlinkLabel)
#include "tst_blinklabel.moc"
