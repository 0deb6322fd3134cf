#include "PrintMsgU.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPrintMsg : public QObject
{
    Q_OBJECT
private slots:
    void shownInTheMiddleOfTheScreen();
};

// The notice stands in the middle of the screen, not where the window system puts a new window,
// and frees itself when it closes.
void TestPrintMsg::shownInTheMiddleOfTheScreen()
{
    QWidget owner;
    owner.setGeometry(10, 10, 300, 200);
    owner.show();
    auto *msg = new TPrintMsg(&owner);
    QPointer<TPrintMsg> alive(msg);
    msg->show();
    QVERIFY(QTest::qWaitForWindowExposed(msg));
    QCOMPARE(msg->size(), QSize(243, 82));
    QCOMPARE(msg->windowTitle(), u"Now Printing..."_s);
    const QPoint screenCentre = owner.screen()->availableGeometry().center();
    const QPoint centre = msg->geometry().center();
    QVERIFY2(qAbs(centre.x() - screenCentre.x()) <= 2 && qAbs(centre.y() - screenCentre.y()) <= 2,
             qPrintable(u"%1,%2 against %3,%4"_s.arg(centre.x()).arg(centre.y()).arg(screenCentre.x()).arg(screenCentre.y())));
    msg->close();
    QTRY_VERIFY(alive.isNull());
}

QTEST_MAIN(TestPrintMsg)
#include "tst_printmsgu.moc"
