/*
 * Drives the program's small windows the way a user would and checks what is still alive
 * afterwards. The working window TfrmKeisanMsg is reused by a second call while it is shown.
 * TKeisanMsgNotice shows and closes that window for a report. The TfrmCarender picker's result
 * code and written-back date are checked for each way out. Each window is watched through a
 * QPointer guard, so a test sees the window freed after close, not just hidden.
 */
#include "FormCarender.h"
#include "FormKeisanMsg.h"
#include "Form_Message.h"
#include "KeisanMsgNotice.h"
#include "UnitLocale.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestMessageWindows : public QObject
{
    Q_OBJECT
private slots:
    void keisanMsgIsReusedAndFreedOnClose();
    void formMessageShowsAndFreesItselfOnClose();
    void reportNoticeUsesTheWorkingWindow();
    void datePickerResults_data();
    void datePickerResults();
    void datePickerSpeaksJapanese();
};

// A window is created only when the guarded pointer has gone null; while the first window is shown
// the pointer still holds it, so the second message lands in the same window.
void TestMessageWindows::keisanMsgIsReusedAndFreedOnClose()
{
    QWidget owner;
    QPointer<TfrmKeisanMsg> keisanMsg = new TfrmKeisanMsg(&owner);
    TfrmKeisanMsg *first = keisanMsg;
    keisanMsg->ShowMessageText(u"計算中です。"_s);
    QVERIFY(keisanMsg->isVisible());
    QCOMPARE(keisanMsg->size(), QSize(375, 73));
    QVERIFY(keisanMsg->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(keisanMsg->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(keisanMsg->ProgressBar1->minimum(), 0);
    QCOMPARE(keisanMsg->ProgressBar1->maximum(), 100);
    // Setting the bar to 40 before the second call lets the later check show that new text leaves
    // the progress where it was.
    keisanMsg->ProgressBar1->setValue(40);

    // A second call while it is shown: the same window, only the text changes.
    if (!keisanMsg)
        keisanMsg = new TfrmKeisanMsg(&owner);
    keisanMsg->ShowMessageText(u"印刷中です。"_s);
    QCOMPARE(keisanMsg, first);
    QCOMPARE(keisanMsg->LabelMessage->text(), u"印刷中です。"_s);
    QCOMPARE(keisanMsg->ProgressBar1->value(), 40);
    QCOMPARE(owner.findChildren<TfrmKeisanMsg *>().size(), 1);

    QPointer<TfrmKeisanMsg> guard(first);
    keisanMsg->close();
    // QTRY_VERIFY keeps processing events until the guard clears, so a deletion deferred to the
    // event loop also passes.
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!keisanMsg);
}

void TestMessageWindows::formMessageShowsAndFreesItselfOnClose()
{
    // Created without a parent, so nothing but the window's own close frees it.
    auto *message = new TFormMessage;
    message->PanelMessage->setText(u"バックアップ中です。"_s);
    message->ShowMessage();
    QVERIFY(message->isVisible());
    QCOMPARE(message->size(), QSize(425, 73));
    QPointer<TFormMessage> guard(message);
    message->close();
    QTRY_VERIFY(guard.isNull());
}

void TestMessageWindows::reportNoticeUsesTheWorkingWindow()
{
    QWidget report;
    TKeisanMsgNotice notice(&report);
    notice.closeNotice(); // nothing shown yet: nothing happens
    QVERIFY(!notice.Window());
    notice.showNotice(u"印刷準備中です。"_s);
    QPointer<TfrmKeisanMsg> keisanMsg = notice.Window();
    QVERIFY(keisanMsg && keisanMsg->isVisible());
    // The working window is parented to the report widget the notice was built with.
    QCOMPARE(keisanMsg->parentWidget(), &report);
    QCOMPARE(keisanMsg->LabelMessage->text(), u"印刷準備中です。"_s);
    TfrmKeisanMsg *shown = keisanMsg;
    notice.showNotice(u"印刷中です。"_s);
    QCOMPARE(notice.Window(), shown);
    QPointer<TfrmKeisanMsg> guard(shown);
    notice.closeNotice();
    QTRY_VERIFY(guard.isNull());
    // Window() goes null once the window is freed, so the notice never hands out a freed window.
    QVERIFY(!notice.Window());
}

void TestMessageWindows::datePickerResults_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("決定") << u"ok"_s << 1;
    QTest::newRow("キャンセル") << u"cancel"_s << 2;
    QTest::newRow("Escape") << u"escape"_s << 2;
    QTest::newRow("close box") << u"close"_s << 2;
}

void TestMessageWindows::datePickerResults()
{
    QFETCH(QString, how);
    QFETCH(int, result);

    QDate date(2009, 4, 15);
    QPointer<TfrmCarender> picker = new TfrmCarender;
    TfrmCarender *shown = picker;
    QPointer<TfrmCarender> guard(picker);
    QCOMPARE(picker->windowTitle(), u"カレンダ"_s);

    // A zero-delay timer fires only once events are processed, which happens inside SelectDate's
    // wait, so the lambda acts on the open picker; tying it to picker drops the timer if the
    // picker is gone first.
    QTimer::singleShot(0, picker, [how, shown] {
        TfrmCarender *d = shown;
        QCOMPARE(d->MonthCalendar1->selectedDate(), QDate(2009, 4, 15));
        d->MonthCalendar1->setSelectedDate(QDate(2009, 5, 20));
        if (how == u"ok"_s)
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        else if (how == u"cancel"_s)
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        else if (how == u"escape"_s)
            QTest::keyClick(d->MonthCalendar1, Qt::Key_Escape);
        else
            d->close();
    });
    // SelectDate shows the date passed in, returns the result code and writes the calendar's date
    // back through the reference.
    QCOMPARE(picker->SelectDate(date), result);
    // The calendar's date comes back whatever the outcome.
    QCOMPARE(date, QDate(2009, 5, 20));
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!picker);
}

// As the program starts it: Japanese month and weekday names, the week from Sunday.
void TestMessageWindows::datePickerSpeaksJapanese()
{
    QVERIFY(InstallJapaneseLocale());
    auto *d = new TfrmCarender;
    QPointer<TfrmCarender> guard(d);
    d->MonthCalendar1->setSelectedDate(QDate(2009, 4, 15));
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QCOMPARE(d->MonthCalendar1->firstDayOfWeek(), Qt::Sunday);
    // The month button is found by the object name QCalendarWidget gives it; its text shows the
    // installed locale's month name.
    auto *month = d->MonthCalendar1->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    QVERIFY(month);
    QCOMPARE(month->text(), u"4月"_s);
    // The first column of the day table is Sunday, named 日.
    auto *days = d->MonthCalendar1->findChild<QTableView *>();
    QVERIFY(days);
    QCOMPARE(days->model()->data(days->model()->index(0, 0)).toString(), u"日"_s);
    // A picture beside the test.
    QVERIFY(d->grab().save(QCoreApplication::applicationDirPath() + u"/calendar.png"_s));
    d->close();
    QTRY_VERIFY(guard.isNull());
}

QTEST_MAIN(TestMessageWindows)
#include "tst_messagewindows.moc"
