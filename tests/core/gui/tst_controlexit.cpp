#include "ControlExit.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// When a field counts as left (the screens run their exit handlers then), and the cursor a look-up
// leaves in the field it filled.
namespace {
// What a screen's event filter sees of one field.
class Watch : public QObject
{
public:
    int exits = 0;
    int entries = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (IsControlExit(event))
            ++exits;
        if (event->type() == QEvent::FocusIn)
            ++entries;
        return false;
    }
};

struct Form
{
    QWidget window;
    QLineEdit *first = new QLineEdit(&window);
    QLineEdit *second = new QLineEdit(&window);
    Form()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        window.activateWindow();
    }
};
} // namespace

class TestControlExit : public QObject
{
    Q_OBJECT
private slots:
    void everyLeaveIsAnExit();
    void lookedUpTextIsNotReplacedByTheNextKey();
};

void TestControlExit::everyLeaveIsAnExit()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    Watch watch;
    f.first->installEventFilter(&watch);
    f.first->setFocus();
    QTRY_VERIFY(f.first->hasFocus());

    // Left unchanged, by Tab and by a click.
    QTest::keyClick(f.first, Qt::Key_Tab);
    QVERIFY(f.second->hasFocus());
    QCOMPARE(watch.exits, 1);
    QTest::mouseClick(f.first, Qt::LeftButton);
    QTest::mouseClick(f.second, Qt::LeftButton);
    QCOMPARE(watch.exits, 2);

    // A menu opening over the field, or another window coming to the front, does not leave it.
    f.first->setFocus();
    QMenu menu;
    menu.addAction(u"コピー"_s);
    menu.popup(f.first->mapToGlobal(QPoint(5, 5)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    menu.close();
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QVERIFY(f.first->hasFocus());
    QCOMPARE(watch.exits, 2);
}

void TestControlExit::lookedUpTextIsNotReplacedByTheNextKey()
{
    Form f;
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    Watch watch; // the screen's colours
    f.second->installEventFilter(&watch);
    f.first->setFocus();
    QTRY_VERIFY(f.first->hasFocus());

    // Without a look-up, Tab selects the field's text: the next key replaces it.
    f.second->setText(u"大阪府"_s);
    QTest::keyClick(f.first, Qt::Key_Tab);
    QCOMPARE(f.second->selectedText(), u"大阪府"_s);

    // After one, the cursor stays after the looked-up text, and the screen still sees the entry.
    f.first->setFocus();
    f.second->setText(u"東京都千代田区"_s);
    PlaceCursorAfterLookup(f.second);
    QCOMPARE(f.second->cursorPosition(), 7);
    const int entries = watch.entries;
    QTest::keyClick(f.first, Qt::Key_Tab);
    QVERIFY(f.second->hasFocus());
    QCOMPARE(watch.entries, entries + 1);
    QVERIFY(!f.second->hasSelectedText());
    QTest::keyClicks(f.second, u"1-2"_s);
    QCOMPARE(f.second->text(), u"東京都千代田区1-2"_s);

    // Only the next entry: the one after selects as usual.
    QTest::keyClick(f.second, Qt::Key_Backtab);
    QVERIFY(f.first->hasFocus());
    QTest::keyClick(f.first, Qt::Key_Tab);
    QCOMPARE(f.second->selectedText(), u"東京都千代田区1-2"_s);
}

QTEST_MAIN(TestControlExit)
#include "tst_controlexit.moc"
