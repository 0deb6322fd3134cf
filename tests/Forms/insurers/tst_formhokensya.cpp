#include "FormHokensya.h"
#include "FormHokensyaList.h"
#include "FormMain.h"
#include "FormPnl.h"
#include "LargeOffscreen.h"
#include "ScriptedPrompter.h"
#include "StringGridEx.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "plButton.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;

// The insurer list and screen in the main window: a new insurer entered through the screen, the
// list refreshed, an insurer opened with 詳細, and a picture of the screen with data
// (<build>/tests/Forms/insurers/insurer-screen.png).
class TestFormHokensya : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newInsurerThroughTheScreens();

private:
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    QPointer<TfrmHokensyaList> m_list;
    QPointer<TfrmMain> m_main;
};

void TestFormHokensya::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    m_main = new TfrmMain(m_db->dm(), m_ctx->postal, m_ctx->prompter, m_ctx->clock, m_ctx->folders);
    m_main->resize(1280, 960);
    m_main->show();
}

void TestFormHokensya::cleanup()
{
    delete m_list.data();
    delete m_main;
    QVERIFY2(m_ctx->prompter.unexpectedQuestions.isEmpty(), qPrintable(m_ctx->prompter.unexpectedQuestions.join(u" | "_s)));
    m_ctx.reset();
    m_db.reset();
}

void TestFormHokensya::newInsurerThroughTheScreens()
{
    m_db->exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_ADDR1) VALUES ('131016', '千代田区', '九段南')"_s);
    m_db->exec(u"INSERT INTO M_POST (POST_CD, ADDRESS) VALUES ('530-8201', '大阪府大阪市北区中之島')"_s);
    // In the main window, whose panel moves on with Enter as with Tab.
    m_list = new TfrmHokensyaList(m_main->Context());
    m_main->HostScreen(m_list);
    TfrmHokensyaList *list = m_list;
    QCOMPARE(list->windowTitle(), u"保険者情報一覧"_s);
    QCOMPARE(list->GridList->RowCount(), 3);
    QCOMPARE(list->GridList->Cells(5, 1), u"九段南"_s);

    click(list->btnAddNew);
    auto *screen = qobject_cast<TfrmHokensya *>(m_main->FormPanel1->CurrentForm());
    QVERIFY(screen);
    QCOMPARE(m_main->FormPanel1->CurrentForm(), screen);
    QCOMPARE(screen->windowTitle(), u"保険者情報"_s);
    screen->EditHokensyaNo->setText(u"27127"_s);
    screen->EditHokensyaName->setText(u"大阪市"_s);
    click(screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"保険者番号は６桁で入力して下さい。"_s});
    screen->EditHokensyaNo->setText(u"271276"_s);
    // Enter leaves the postal code as Tab does: the address is looked up, and the cursor waits
    // after it. Left again unchanged with the address emptied, the code is looked up again.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    screen->EditPostNo->setFocus();
    QTest::keyClicks(screen->EditPostNo, u"530-8201"_s);
    QTest::keyClick(screen->EditPostNo, Qt::Key_Return);
    QCOMPARE(screen->EditAddress_1->text(), u"大阪府大阪市北区中之島"_s);
    QVERIFY(screen->EditAddress_1->hasFocus());
    QTest::keyClicks(screen->EditAddress_1, u"1"_s);
    QCOMPARE(screen->EditAddress_1->text(), u"大阪府大阪市北区中之島1"_s);
    screen->EditAddress_1->clear();
    screen->EditPostNo->setFocus();
    QTest::keyClick(screen->EditPostNo, Qt::Key_Return);
    QCOMPARE(screen->EditAddress_1->text(), u"大阪府大阪市北区中之島"_s);
    screen->EditAddress_2->setText(u"１－３－２０"_s);
    screen->EditTelNo->setText(u"06-6208-8181"_s);
    click(screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts().last(), u"登録しました。"_s);
    QTest::qWait(50);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"insurer-screen.png"_s);
    QVERIFY(screen->grab().save(png));
    qInfo("insurer screen saved to %s", qPrintable(png));

    // Closing asks nothing and shows the list with the new insurer selected.
    QPointer<TfrmHokensya> gone(screen);
    click(screen->btnEnd);
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(m_main->FormPanel1->CurrentForm(), list);
    QCOMPARE(list->GridList->RowCount(), 4);
    QCOMPARE(list->GridList->Row(), 2);
    QCOMPARE(list->GridList->Cells(2, 2), u"271276"_s);
    QVERIFY(list->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(u"insurer-list.png"_s)));

    // 詳細 opens it again; on the empty row it cannot.
    click(list->btnEdit);
    QPointer<TfrmHokensya> again = qobject_cast<TfrmHokensya *>(m_main->FormPanel1->CurrentForm());
    QVERIFY(again);
    QCOMPARE(again->EditTelNo->text(), u"06-6208-8181"_s);
    click(again->btnEnd);
    QTRY_VERIFY(!again);
    list->GridList->SetRow(3);
    click(list->btnEdit);
    QCOMPARE(m_ctx->prompter.texts().last(), u"保険者情報を開くことが出来ません。"_s);
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestFormHokensya test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formhokensya.moc"
