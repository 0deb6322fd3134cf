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
// list refreshed, an insurer opened with 詳細, 新規作成 starting a new insurer beside the one shown,
// the question of closing with typing not stored, and a picture of the screen with data
// (<build>/tests/Forms/insurers/insurer-screen.png).
class TestFormHokensya : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newInsurerThroughTheScreens();
    void newStartsANewInsurer_data();
    void newStartsANewInsurer();
    void closeAsksAboutTyping_data();
    void closeAsksAboutTyping();

private:
    // The insurer list in the main window with 千代田区 (131011, id 1) on it, and the insurer
    // screen opened from it with 詳細.
    TfrmHokensya *openChiyoda();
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

TfrmHokensya *TestFormHokensya::openChiyoda()
{
    m_db->exec(u"INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_TELNO)"
               u" VALUES (1, '131011', '千代田区', '03-3264-2111')"_s);
    m_db->exec(u"SET GENERATOR GEN_M_HOKENSYA_ID TO 1"_s);
    m_list = new TfrmHokensyaList(m_main->Context());
    m_main->HostScreen(m_list);
    m_main->activateWindow();
    if (!QTest::qWaitForWindowActive(m_main))
        return nullptr;
    m_list->GridList->SetRow(1);
    click(m_list->btnEdit);
    auto *screen = qobject_cast<TfrmHokensya *>(m_main->FormPanel1->CurrentForm());
    if (screen && screen->EditHokensyaNo->text() != u"131011"_s)
        return nullptr;
    return screen;
}

// 新規作成 on an insurer opened with 詳細 starts a new insurer, as the list's 新規 does: the next 登録
// stores a second insurer and leaves the one shown before as it was. Typing that 新規作成 would drop
// is asked about first, with No as default; No keeps it.
void TestFormHokensya::newStartsANewInsurer_data()
{
    QTest::addColumn<QString>("typed");   // the phone number typed before 新規作成; empty: none
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("nothing typed") << QString() << QList<int>{} << true;
    QTest::newRow("typing dropped") << u"03-0000-0000"_s << QList<int>{Prompter::IDYES} << true;
    QTest::newRow("typing kept") << u"03-0000-0000"_s << QList<int>{Prompter::IDNO} << false;
}

void TestFormHokensya::newStartsANewInsurer()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, answers);
    QFETCH(bool, cleared);
    QPointer<TfrmHokensya> screen = openChiyoda();
    QVERIFY(screen);
    if (!typed.isEmpty())
        screen->EditTelNo->setText(typed);
    m_ctx->prompter.answers = answers;
    click(screen->btnNew);
    const QStringList asked = answers.isEmpty()
                                  ? QStringList{}
                                  : QStringList{u"変更された項目があります。\n\r破棄されますがよろしいですか？"_s};
    QCOMPARE(m_ctx->prompter.texts(), asked);
    for (const auto &e : m_ctx->prompter.log)
        QCOMPARE(e.flags, int(Prompter::MB_DEFBUTTON2));
    if (!cleared) {
        QCOMPARE(screen->EditHokensyaNo->text(), u"131011"_s);
        QCOMPARE(screen->EditTelNo->text(), typed);
        m_ctx->prompter.answers = {Prompter::IDNO};
        click(screen->btnEnd);
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_TELNO = '03-3264-2111'"_s), 1);
        return;
    }
    for (QLineEdit *e : {screen->EditHokensyaNo, screen->EditHokensyaName, screen->EditPostNo, screen->EditAddress_1,
                         screen->EditAddress_2, screen->EditTelNo})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QVERIFY(screen->EditHokensyaNo->hasFocus());

    m_ctx->prompter.log.clear();
    screen->EditHokensyaNo->setText(u"131041"_s);
    screen->EditHokensyaName->setText(u"新宿区"_s);
    click(screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 2);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_ID = 1 AND HOKENSYA_NO = '131011'"
                          u" AND HOKENSYA_NAME = '千代田区' AND HOKENSYA_TELNO = '03-3264-2111'"_s),
             1);
    // The new insurer is the screen's own now: a second 登録 updates it.
    screen->EditTelNo->setText(u"03-3209-1111"_s);
    click(screen->btnSave);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 2);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_NO = '131041'"
                          u" AND HOKENSYA_TELNO = '03-3209-1111'"_s),
             1);

    // Closed, the list shows both, as stored.
    click(screen->btnEnd);
    QTRY_VERIFY(screen.isNull());
    QCOMPARE(m_main->FormPanel1->CurrentForm(), m_list.data());
    QCOMPARE(m_list->GridList->RowCount(), 4);
    QCOMPARE(m_list->GridList->Cells(2, 1), u"131011"_s);
    QCOMPARE(m_list->GridList->Cells(3, 1), u"千代田区"_s);
    QCOMPARE(m_list->GridList->Cells(2, 2), u"131041"_s);
    QCOMPARE(m_list->GridList->Cells(6, 2), u"03-3209-1111"_s);
}

// Closing with typing not stored asks as the recipient screen does, Yes as default: No drops the
// typing and closes, Yes saves it and closes, and a save that is refused keeps the screen open
// with the typing on it. Typing a save refused is asked about too.
void TestFormHokensya::closeAsksAboutTyping_data()
{
    QTest::addColumn<QString>("number");  // typed into 保険者番号
    QTest::addColumn<QString>("phone");   // typed into 電話番号
    QTest::addColumn<bool>("saveFirst");  // 登録 before 閉じる
    QTest::addColumn<int>("answer");      // to the close question; 0: none asked
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("storedPhone");
    const QString question = u"変更された項目があります。\n\r登録を行いますか？"_s;
    const QString refused = u"保険者番号は６桁で入力して下さい。"_s;
    QTest::newRow("nothing typed") << u"131011"_s << u"03-3264-2111"_s << false << 0 << QStringList{} << true
                                   << u"03-3264-2111"_s;
    QTest::newRow("phone dropped") << u"131011"_s << u"03-1111-2222"_s << false << int(Prompter::IDNO)
                                   << QStringList{question} << true << u"03-3264-2111"_s;
    QTest::newRow("phone saved") << u"131011"_s << u"03-1111-2222"_s << false << int(Prompter::IDYES)
                                 << QStringList{question, u"登録しました。"_s} << true << u"03-1111-2222"_s;
    QTest::newRow("saved typing refused") << u"13101"_s << u"03-1111-2222"_s << false << int(Prompter::IDYES)
                                          << QStringList{question, refused} << false << u"03-3264-2111"_s;
    QTest::newRow("typing a save refused") << u"13101"_s << u"03-1111-2222"_s << true << int(Prompter::IDNO)
                                           << QStringList{refused, question} << true << u"03-3264-2111"_s;
    QTest::newRow("saved, then nothing typed") << u"131011"_s << u"03-1111-2222"_s << true << 0
                                               << QStringList{u"登録しました。"_s} << true << u"03-1111-2222"_s;
}

void TestFormHokensya::closeAsksAboutTyping()
{
    QFETCH(QString, number);
    QFETCH(QString, phone);
    QFETCH(bool, saveFirst);
    QFETCH(int, answer);
    QFETCH(QStringList, said);
    QFETCH(bool, closes);
    QFETCH(QString, storedPhone);
    QPointer<TfrmHokensya> screen = openChiyoda();
    QVERIFY(screen);
    screen->EditHokensyaNo->setText(number);
    screen->EditTelNo->setText(phone);
    if (saveFirst)
        click(screen->btnSave);
    if (answer)
        m_ctx->prompter.answers = {answer};
    click(screen->btnEnd);
    QCOMPARE(m_ctx->prompter.texts(), said);
    for (const auto &e : m_ctx->prompter.log)
        if (e.kind == u"yesno"_s)
            QCOMPARE(e.flags, 0);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_TELNO = '"_s + storedPhone + u"'"_s), 1);
    if (closes) {
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(m_main->FormPanel1->CurrentForm(), m_list.data());
        QCOMPARE(m_list->GridList->Cells(6, 1), storedPhone);
        return;
    }
    QVERIFY(screen);
    QCOMPARE(m_main->FormPanel1->CurrentForm(), screen.data());
    QCOMPARE(screen->EditHokensyaNo->text(), number);
    QCOMPARE(screen->EditTelNo->text(), phone);
    QVERIFY(screen->EditHokensyaNo->hasFocus());
    // Put right, the typing is saved by the same question.
    screen->EditHokensyaNo->setText(u"131011"_s);
    m_ctx->prompter.answers = {Prompter::IDYES};
    click(screen->btnEnd);
    QTRY_VERIFY(screen.isNull());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_HOKENSYA WHERE HOKENSYA_TELNO = '03-1111-2222'"_s), 1);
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
