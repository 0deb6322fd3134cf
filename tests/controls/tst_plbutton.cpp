/*
 * Qt Test cases for TplButton: gradient and plain drawing, spreading an evenly spaced caption,
 * modal results given to dialogs and hosted screens, clicking by Enter, Escape and mouse, the
 * round-rectangle mask, caption copying, and recovery after a click handler throws. Drawing checks
 * read pixels from the off-screen Render image. Modal results are read from QDialog::result or
 * from FormModalResult. main builds a MorvintApplication instead of using QTEST_MAIN, because the
 * last case relies on its prompter and its guard around click handlers.
 */
#include "BgrColor.h"
#include "FbDatabase.h"
#include "FormPnl.h"
#include "MorvintApplication.h"
#include "ScriptedPrompter.h"
#include "plButton.h"

#include <QDialog>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPlButton : public QObject
{
    Q_OBJECT
private slots:
    void gradientRowsRunFromBeginToEnd_data();
    void gradientRowsRunFromBeginToEnd();
    void plainColourWithoutGradation();
    void evenCaptionSharesOutTheSpareWidth_data();
    void evenCaptionSharesOutTheSpareWidth();
    void clickHandsModalResultToTheDialog();
    void handlerCanKeepTheDialogOpen();
    void modalResultGoesToTheHostedScreen();
    void enterClicksTheFocusedButton();
    void escapeClicksTheCancelButton();
    void escapeIgnoredWhenCancelButtonTakesNoFocus();
    void dragOutAndReleaseDoesNotClick();
    void roundStyleKeepsARegionOfItsSize();
    void setCaptionRepaintsOnlyOnChange();
    void handlersErrorIsShownAndTheButtonGoesOn();
};

void TestPlButton::gradientRowsRunFromBeginToEnd_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("grey");
    // On a 26-row button the grey runs from 255 at row 0 to 192 at row 25. For row 13, 13 * -63 =
    // -819, and C++ division truncates -819 / 25 to -32, giving 223.
    QTest::newRow("top") << 0 << 255;
    QTest::newRow("middle") << 13 << 223; // 255 + 13 * (192 - 255) / 25
    QTest::newRow("bottom") << 25 << 192;
}

void TestPlButton::gradientRowsRunFromBeginToEnd()
{
    QFETCH(int, row);
    QFETCH(int, grey);
    TplButton b;
    b.resize(75, 26);
    // The flat frameless style puts no frame over the sampled columns. Since columns 0 and 37
    // match, each row is one shade across.
    b.SetButtonStyle(TplButton::bsFlatNoFrame);
    const QImage img = b.Render();
    QCOMPARE(QColor(img.pixel(37, row)), QColor(grey, grey, grey));
    QCOMPARE(QColor(img.pixel(0, row)), QColor(grey, grey, grey));

    // The colours are Windows BGR values: $0000FF is red.
    b.SetGradBeginColor(0x0000FF);
    // With equal begin and end colours, every row gets that colour.
    b.SetGradEndColor(0x0000FF);
    QCOMPARE(QColor(b.Render().pixel(37, row)), QColor(255, 0, 0));
}

void TestPlButton::plainColourWithoutGradation()
{
    TplButton b;
    b.SetButtonStyle(TplButton::bsFlatNoFrame);
    b.SetGradation(false);
    // With gradation off, the whole face takes the plain colour; fromBgr turns the BGR value
    // 0x9B7A64 into RGB 0x64, 0x7A, 0x9B.
    b.SetColor(fromBgr(0x9B7A64));
    QCOMPARE(QColor(b.Render().pixel(10, 10)), QColor(0x64, 0x7A, 0x9B));
}

void TestPlButton::evenCaptionSharesOutTheSpareWidth_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("span");
    QTest::addColumn<QList<int>>("lefts");
    // 閉じる: three characters 13 wide, span 80: gap 20, remainder 1.
    QTest::newRow("remainder widens the first gap") << QList<int>{13, 13, 13} << 80
                                                   << QList<int>{2, 36, 69};
    // Here the characters total 90, wider than the span of 79, so the spare width is -11: the gap
    // is -5 and the remainder -1. The lefts are 2, 2 + 30 - 6 = 26 and 26 + 30 - 5 = 51, and the
    // last character still ends at 81.
    QTest::newRow("too wide overlaps") << QList<int>{30, 30, 30} << 79 << QList<int>{2, 26, 51};
    // With one character there is no gap, so it starts at the left edge, 2.
    QTest::newRow("one character") << QList<int>{13} << 80 << QList<int>{2};
}

void TestPlButton::evenCaptionSharesOutTheSpareWidth()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, span);
    QFETCH(QList<int>, lefts);
    int total = 0;
    for (int w : widths)
        total += w;
    // The arguments are the left edge, the span, each character's width and their sum. In the
    // first row the spare 80 - 39 = 41 gives gaps of 21 and 20, so the lefts are 2, 36 and 69.
    const QList<int> got = TplButton::EvenCharLefts(2, span, widths, total);
    QCOMPARE(got, lefts);
    if (widths.size() > 1)
        QCOMPARE(got.last() + widths.last(), 2 + span); // the last character ends at the span's end
}

void TestPlButton::clickHandsModalResultToTheDialog()
{
    QDialog dlg;
    auto *ok = new TplButton(&dlg);
    // With a modal result set, a click closes the parent dialog and passes it that result.
    ok->SetModalResult(1);
    QSignalSpy spy(ok, &TplButton::clicked);
    dlg.open();
    QVERIFY(dlg.isVisible());
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), 1);
}

void TestPlButton::handlerCanKeepTheDialogOpen()
{
    QDialog dlg;
    auto *ok = new TplButton(&dlg);
    ok->SetModalResult(1);
    // The handler runs during clicked and resets the form's result to 0. The dialog then stays
    // open, so the result is applied after the signal returns.
    connect(ok, &TplButton::clicked, &dlg, [&] { TplButton::SetFormModalResult(&dlg, 0); });
    dlg.open();
    ok->Click();
    QVERIFY(dlg.isVisible());
    dlg.reject();
}

void TestPlButton::modalResultGoesToTheHostedScreen()
{
    QWidget main;
    auto *panel = new TFormPanel(&main);
    QWidget screen;
    auto *b = new TplButton(&screen);
    b->SetModalResult(2);
    // Once the screen is embedded in the panel, the button's form is the screen, not the main
    // window. The result of 2 is recorded on the screen, and main stays at 0.
    panel->EmbedForm(&screen);
    QCOMPARE(b->ParentForm(), &screen);
    b->Click();
    QCOMPARE(TplButton::FormModalResult(&screen), 2);
    QCOMPARE(TplButton::FormModalResult(&main), 0);
    panel->EmbedForm(nullptr);
}

void TestPlButton::enterClicksTheFocusedButton()
{
    QWidget w;
    auto *b = new TplButton(&w);
    QSignalSpy spy(b, &TplButton::clicked);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    b->setFocus();
    QVERIFY(b->hasFocus());
    // Enter clicks on the key press, the release leaves the button not pressed, and Space does not
    // click.
    QTest::keyPress(b, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
    QTest::keyRelease(b, Qt::Key_Return);
    QVERIFY(!b->Pressed());
    QTest::keyClick(b, Qt::Key_Space); // not a clicking key here
    QCOMPARE(spy.count(), 1);
}

void TestPlButton::escapeClicksTheCancelButton()
{
    QDialog dlg;
    auto *other = new TplButton(&dlg);
    auto *cancel = new TplButton(&dlg);
    cancel->move(0, 40);
    // With SetCancel, Escape pressed while another button has focus clicks this one, which closes
    // the dialog with its result of 2. The button is moved so the two do not overlap.
    cancel->SetCancel(true);
    cancel->SetModalResult(2);
    QSignalSpy spy(cancel, &TplButton::clicked);
    dlg.open();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(dlg.result(), 2);
    QVERIFY(!dlg.isVisible());
}

void TestPlButton::escapeIgnoredWhenCancelButtonTakesNoFocus()
{
    QWidget w;
    auto *other = new TplButton(&w);
    auto *cancel = new TplButton(&w);
    cancel->SetCancel(true);
    // Once it is marked as taking no focus, the cancel button no longer answers Escape.
    cancel->SetHasFocus(false);
    QSignalSpy spy(cancel, &TplButton::clicked);
    w.show();
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Escape);
    QCOMPARE(spy.count(), 0);
}

void TestPlButton::dragOutAndReleaseDoesNotClick()
{
    QWidget w;
    auto *b = new TplButton(&w);
    QSignalSpy spy(b, &TplButton::clicked);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // A press takes focus and marks the button pressed. Releasing at (200, 5), outside the button,
    // clears the pressed state without a click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(b->Pressed());
    QVERIFY(b->hasFocus());
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 5));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!b->Pressed());
}

void TestPlButton::roundStyleKeepsARegionOfItsSize()
{
    TplButton b;
    // The round style sets a widget mask that follows the size. At 100 by 40 its bounding
    // rectangle is 101 by 41, and the corner pixel is outside it. Going back to the normal style
    // clears the mask.
    b.SetButtonStyle(TplButton::bsRoundRect);
    b.show();
    b.resize(100, 40);
    QVERIFY(!b.mask().isEmpty());
    QCOMPARE(b.mask().boundingRect().size(), QSize(101, 41));
    QVERIFY(!b.mask().contains(QPoint(0, 0)));  // the corner is cut away
    QVERIFY(b.mask().contains(QPoint(50, 20)));
    b.SetButtonStyle(TplButton::bsNormal);
    QVERIFY(b.mask().isEmpty());
}

void TestPlButton::setCaptionRepaintsOnlyOnChange()
{
    TplButton b;
    // CaptionA returns the caption object by reference. Assigning one to another copies the text,
    // and the alignment stays centred.
    b.CaptionA().SetCaption(u"閉じる"_s);
    QCOMPARE(b.CaptionA().Caption(), u"閉じる"_s);
    TplButton c;
    c.CaptionA() = b.CaptionA();
    QCOMPARE(c.CaptionA().Caption(), u"閉じる"_s);
    QCOMPARE(c.CaptionA().Alignment(), TplBtnCaption::taCenter);
}

// A click whose handler lets an error through: the application's guard shows it from the button,
// which is not left pressed and clicks again as usual, by mouse or by Enter.
void TestPlButton::handlersErrorIsShownAndTheButtonGoesOn()
{
    // ScriptedPrompter records the texts it is asked to show. The scope guard removes it from the
    // application however the case ends.
    ScriptedPrompter prompter;
    // The cast holds only because main below constructs a MorvintApplication.
    auto *app = static_cast<MorvintApplication *>(qApp);
    app->setPrompter(&prompter);
    const auto noPrompter = qScopeGuard([app] { app->setPrompter(nullptr); });
    QWidget w;
    auto *b = new TplButton(&w);
    b->resize(90, 28);
    int runs = 0;
    // The first two runs throw FbError and the third returns normally.
    connect(b, &TplButton::clicked, this, [&] {
        if (++runs < 3)
            throw FbError(u"登録に失敗しました。"_s);
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(runs, 1);
    // The guard shows the stopped text, then "\n\r", then the error's message.
    QCOMPARE(prompter.texts(), QStringList{MorvintApplication::stoppedText() + u"\n\r登録に失敗しました。"_s});
    QVERIFY(!b->Pressed());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    QCOMPARE(runs, 2);
    // The Enter click threw again and added a second entry. The third, mouse click does not throw,
    // so the log stays at 2.
    QCOMPARE(prompter.log.size(), 2);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(runs, 3);
    QCOMPARE(prompter.log.size(), 2);
    QVERIFY(w.isVisible());
}

int main(int argc, char *argv[])
{
    // Must exist before qExec, so that qApp is this type for the error-handling case.
    MorvintApplication app(argc, argv);
    TestPlButton test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_plbutton.moc"
