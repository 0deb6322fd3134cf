/*
 * Tests the panel that hosts a top-level widget as its content. While a form is hosted, it becomes
 * the panel's child and fills the area inside the borders and bevels. Hosting another form, or
 * nullptr, gives the previous form back its parent, window flags, visibility and geometry. The
 * tests also cover a form deleted while hosted, deleting the panel itself, finding a form by
 * caption or object name, and lending a hosted screen's menu bar to the main window.
 */
#include "FormPnl.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFormPanel : public QObject
{
    Q_OBJECT
private slots:
    void hostingTakesOverTheAreaAndRehostingGivesStateBack();
    void hostingTheHostedFormAgainKeepsItHosted();
    void formFreedWhileHostedIsGone();
    void freeingThePanelNeverFreesTheHostedForm();
    void formOwnedByAnOpenerGoesBackToIt();
    void insetFollowsBordersAndBevels_data();
    void insetFollowsBordersAndBevels();
    void formCaptionAndFormNameFindTheLastMatchingForm();
    void autoMergingMenuLendsItsItemsWhileHosted();
};

void TestFormPanel::hostingTakesOverTheAreaAndRehostingGivesStateBack()
{
    QWidget main;
    main.resize(400, 300);
    auto *panel = new TFormPanel(&main);
    // A lowered outer bevel of width 1 insets the hosted form by 1 pixel on each side, which gives
    // 398 by 298 below.
    panel->SetBevelOuter(TFormPanel::bvLowered);
    panel->setGeometry(0, 0, 400, 300);
    main.show();

    QWidget a, b;
    a.setWindowTitle(u"A"_s);
    a.setGeometry(50, 60, 200, 100);
    const Qt::WindowFlags aFlags = a.windowFlags();

    panel->EmbedForm(&a);
    QCOMPARE(panel->CurrentForm(), &a);
    QCOMPARE(a.parentWidget(), panel);
    QVERIFY(!a.isWindow());
    QVERIFY(a.isVisible());
    QCOMPARE(a.geometry(), QRect(1, 1, 398, 298));

    // The hosted form follows the panel's size and keeps the same 1-pixel inset.
    panel->resize(300, 200);
    QCOMPARE(a.geometry(), QRect(1, 1, 298, 198));

    panel->EmbedForm(&b);
    QCOMPARE(panel->CurrentForm(), &b);
    QVERIFY(a.isWindow());
    QCOMPARE(a.parentWidget(), nullptr);
    // Rehosting gives a back the flags, hidden state and geometry it had before it was first
    // hosted.
    QCOMPARE(a.windowFlags(), aFlags);
    QVERIFY(!a.isVisible());
    QCOMPARE(a.geometry(), QRect(50, 60, 200, 100));
    QVERIFY(b.isVisible());

    // The cover used during the swap is gone: the panel holds only the hosted form.
    QCOMPARE(panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 1);

    // nullptr releases the current form without hosting another, and the caption the panel reports
    // becomes empty.
    panel->EmbedForm(nullptr);
    QCOMPARE(panel->CurrentForm(), nullptr);
    QVERIFY(b.isWindow());
    QCOMPARE(panel->FormCaption(), QString());
}

void TestFormPanel::hostingTheHostedFormAgainKeepsItHosted()
{
    TFormPanel panel;
    panel.resize(200, 100);
    panel.show();
    QWidget a;
    panel.EmbedForm(&a);
    // A second EmbedForm of the form already hosted keeps it as the panel's child and keeps it
    // visible.
    panel.EmbedForm(&a);
    QCOMPARE(panel.CurrentForm(), &a);
    QCOMPARE(a.parentWidget(), &panel);
    QVERIFY(a.isVisible());
    panel.EmbedForm(nullptr);
    // The state saved is the form's own, not the hosted one.
    QVERIFY(a.isWindow());
    QCOMPARE(a.parentWidget(), nullptr);
}

void TestFormPanel::formFreedWhileHostedIsGone()
{
    TFormPanel panel;
    panel.show();
    auto *a = new QWidget;
    panel.EmbedForm(a);
    delete a;
    // Deleting the hosted form clears the panel's current form at once, without any call on the
    // panel.
    QCOMPARE(panel.CurrentForm(), nullptr);
    QWidget b;
    panel.EmbedForm(&b); // must not touch the freed form
    QCOMPARE(panel.CurrentForm(), &b);

    // A screen that closes itself with delete-on-close disappears the same way.
    auto *c = new QWidget;
    c->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> guard(c);
    panel.EmbedForm(c);
    c->close();
    // A delete-on-close widget is deleted later from the event loop, so QTRY_VERIFY keeps the loop
    // running until the guard clears.
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(panel.CurrentForm(), nullptr);
}

void TestFormPanel::freeingThePanelNeverFreesTheHostedForm()
{
    auto *panel = new TFormPanel;
    QPointer<QWidget> form(new QWidget);
    form->setWindowTitle(u"screen"_s);
    panel->EmbedForm(form);
    // Deleting the panel first releases its hosted form. The form survives as a hidden top-level
    // window, and the test deletes it itself.
    delete panel;
    QVERIFY(!form.isNull());
    QVERIFY(form->isWindow());
    QVERIFY(!form->isVisible());
    delete form.data();
}

void TestFormPanel::formOwnedByAnOpenerGoesBackToIt()
{
    QWidget main;
    auto *panel = new TFormPanel(&main);
    QWidget opener;
    // A screen created as an owned top-level window of its opener.
    QPointer<QWidget> record(new QWidget(&opener, Qt::Window));
    // record starts as a Qt::Window child of opener, and hosting reparents it to the panel.
    panel->EmbedForm(record);
    QCOMPARE(record->parentWidget(), panel);
    // When released, the record returns to opener as its parent and stays a window, rather than
    // becoming parentless.
    delete panel;
    QVERIFY(!record.isNull());
    QCOMPARE(record->parentWidget(), &opener);
    QVERIFY(record->isWindow());
}

void TestFormPanel::insetFollowsBordersAndBevels_data()
{
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("bevelWidth");
    QTest::addColumn<int>("borderWidth");
    QTest::addColumn<bool>("single");
    QTest::addColumn<int>("inset");
    // The inset, in pixels on each side, grows with each bevel in use, with the border width and
    // with the single line. The last row expects 8 from all of them together.
    QTest::newRow("lowered outer, width 1") << 0 << 1 << 1 << 0 << false << 1;
    QTest::newRow("no bevel") << 0 << 0 << 1 << 0 << false << 0;
    QTest::newRow("both bevels 2, border 3, single") << 2 << 1 << 2 << 3 << true << 8;
}

void TestFormPanel::insetFollowsBordersAndBevels()
{
    QFETCH(int, inner);
    QFETCH(int, outer);
    QFETCH(int, bevelWidth);
    QFETCH(int, borderWidth);
    QFETCH(bool, single);
    QFETCH(int, inset);
    TFormPanel panel;
    panel.resize(100, 80);
    panel.SetBevelInner(TFormPanel::BevelKind(inner));
    panel.SetBevelOuter(TFormPanel::BevelKind(outer));
    panel.SetBevelWidth(bevelWidth);
    panel.SetBorderWidth(borderWidth);
    panel.SetBorderSingle(single);
    QWidget f;
    panel.EmbedForm(&f);
    // The form fills the 100 by 80 panel less twice the inset in each direction.
    QCOMPARE(f.geometry(), QRect(inset, inset, 100 - 2 * inset, 80 - 2 * inset));
    panel.EmbedForm(nullptr);
}

void TestFormPanel::formCaptionAndFormNameFindTheLastMatchingForm()
{
    TFormPanel panel;
    panel.show();
    QWidget x;
    x.setWindowTitle(u"一覧"_s);
    x.setObjectName(u"frmList"_s);
    // The caption matches x's window title, so x is hosted without any EmbedForm call. A caption
    // that matches no widget leaves nothing hosted, yet the panel still reports the caption it was
    // given.
    panel.SetFormCaption(u"一覧"_s);
    QCOMPARE(panel.CurrentForm(), &x);
    QCOMPARE(panel.FormCaption(), u"一覧"_s);
    panel.SetFormCaption(u"none"_s);
    QCOMPARE(panel.CurrentForm(), nullptr);
    QCOMPARE(panel.FormCaption(), u"none"_s);
    // The object name finds the form in the same way.
    panel.SetFormName(u"frmList"_s);
    QCOMPARE(panel.CurrentForm(), &x);
    QCOMPARE(panel.FormName(), u"frmList"_s);
    panel.EmbedForm(nullptr);
}

void TestFormPanel::autoMergingMenuLendsItsItemsWhileHosted()
{
    QMainWindow main;
    auto *panel = new TFormPanel;
    main.setCentralWidget(panel);
    main.show();

    QMainWindow screen;
    QMenu *file = screen.menuBar()->addMenu(u"ファイル(&F)"_s);
    // The AutoMerge property on a screen's menu bar makes the panel show that screen's menus in
    // the main window's menu bar while the screen is hosted.
    screen.menuBar()->setProperty("AutoMerge", true);
    QMainWindow plain; // a screen whose menu does not merge
    plain.menuBar()->addMenu(u"編集(&E)"_s);

    panel->EmbedForm(&screen);
    QVERIFY(main.menuWidget());
    // The main window's bar holds the screen's own menu action object.
    QVERIFY(main.menuBar()->actions().contains(file->menuAction()));
    panel->EmbedForm(&plain);
    // After the swap to a screen without AutoMerge, the main window has either no menu bar or an
    // empty one.
    QVERIFY(!main.menuWidget() || !main.menuBar()->actions().contains(file->menuAction()));
    QVERIFY(!main.menuWidget() || main.menuBar()->actions().isEmpty());
    QVERIFY(screen.menuBar()->actions().contains(file->menuAction())); // its own menu is intact
    panel->EmbedForm(nullptr);
}

QTEST_MAIN(TestFormPanel)
#include "tst_formpnl.moc"
