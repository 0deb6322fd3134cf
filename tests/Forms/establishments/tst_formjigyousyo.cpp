/*
 * Runs the older establishment screen, TfrmJigyousyo, without a display, against a fresh
 * TestDatabase for each test. The context's scripted prompter answers the screen's questions and
 * records what it says. init builds the database, then a context on it, then a screen loaded with
 * id -1. cleanup deletes the screen first, then fails the test if the prompter logged an
 * unexpected question, and only then drops the context and the database. Tests queue answers
 * before any click that asks, compare the prompter's texts, and query the tables the save wrote.
 */
#include "BitCheckBox.h"
#include "FormJigyousyo.h"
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
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The older establishment screen headless: what it has and lacks, its number filter, the old
// regional class it requires, 新規作成 clearing the care managers, and a picture with data
// (<build>/tests/Forms/establishments/older-establishment-screen.png).
class TestFormJigyousyo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layoutDiffers();
    void enterSaveAndPicture();
    void gradeSevenChosenSavedAndShown();
    void newRecordClearsCareManagers();
    void typedCareManagerIsAskedAboutOnClose();

private:
    // Presses 5,5 from the widget's top-left corner rather than at its centre.
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    // Looks the box up by object name, e.g. code "43" finds chkService43. The result is null when
    // the screen has no such box, which layoutDiffers relies on for codes 40 and 82.
    TBitCheckBox *box(const QString &code) { return m_screen->findChild<TBitCheckBox *>(u"chkService"_s + code); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    // A QPointer turns null once the screen deletes itself after close, which the QTRY_VERIFY
    // checks wait for. It also makes the delete in cleanup a no-op after a test that closed the
    // screen.
    QPointer<TfrmJigyousyo> m_screen;
};

void TestFormJigyousyo::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    m_screen = new TfrmJigyousyo(m_ctx->context);
    // Every test starts from this empty record; gradeSevenChosenSavedAndShown repeats the call
    // before filling it.
    m_screen->LoadJigyousyo(-1);
}

void TestFormJigyousyo::cleanup()
{
    // Deleting before the check below means any question asked while the screen is torn down is
    // counted too.
    delete m_screen;
    QVERIFY2(m_ctx->prompter.unexpectedQuestions.isEmpty(), qPrintable(m_ctx->prompter.unexpectedQuestions.join(u" | "_s)));
    // The context was built on *m_db, so it goes first.
    m_ctx.reset();
    m_db.reset();
}

void TestFormJigyousyo::layoutDiffers()
{
    // The older layout has 36 boxes, led by 43 and then 46.
    QCOMPARE(m_screen->ServiceChecks.size(), 36);
    QCOMPARE(m_screen->ServiceChecks.at(0)->objectName(), u"chkService43"_s);
    QCOMPARE(m_screen->ServiceChecks.at(1)->objectName(), u"chkService46"_s);
    // These controls of the newer screen are null pointers here, not hidden widgets.
    QVERIFY(!m_screen->rbSougouJigyou);
    QVERIFY(!m_screen->chkList);
    QVERIFY(!m_screen->findChild<QWidget *>(u"PanelService"_s));
    QVERIFY(!box(u"40"_s) && !box(u"82"_s));
    // For a code of digits the Tag is the same number, e.g. "36" gives 36.
    QCOMPARE(box(u"36"_s)->Tag(), 36);
    QCOMPARE(box(u"71"_s)->Tag(), 71);
    // Digits only: neither a letter nor "." can be typed (the 2015 screen takes A besides).
    QTest::keyClicks(m_screen->EditJigyousyoNo, u"12a3.B"_s);
    // In "12a3.B" the a, the "." and the B are refused, leaving "123".
    QCOMPARE(m_screen->EditJigyousyoNo->text(), u"123"_s);
    QCoreApplication::processEvents(); // the refusals are said once the edit has its text back
    // The three refusals produce one entry in the log.
    QCOMPARE(m_ctx->prompter.log.size(), 1); // said once for the three;
    m_ctx->prompter.log.clear();
}

void TestFormJigyousyo::enterSaveAndPicture()
{
    // A fixed size before show keeps the saved picture the same size on each run.
    m_screen->resize(1280, 900);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    m_screen->EditJigyousyoNo->setText(u"1370000001"_s);
    m_screen->EditJigyousyoName->setText(u"さくらケアプランセンター"_s);
    m_screen->EditPostNo->setText(u"100-0001"_s);
    m_screen->EditAddress_1->setText(u"東京都千代田区千代田"_s);
    m_screen->EditAddress_2->setText(u"１－１"_s);
    m_screen->EditTelNo->setText(u"03-1234-5678"_s);
    m_screen->EditFaxNo->setText(u"03-1234-5679"_s);
    m_screen->EditDaihyousya->setText(u"桜井　一郎"_s);
    m_screen->rbJiJigyousyo->click();
    m_screen->rbSitei->click();
    box(u"43"_s)->click();
    box(u"46"_s)->click();
    box(u"36"_s)->click();
    m_screen->EditTantousyaCode->setText(u"13012345"_s);
    m_screen->EditTantousyaName->setText(u"佐藤　花子"_s);
    click(m_screen->btnTantouAdd);

    // A new office in 2015 claims no month before April 2012: only the grade row is asked for,
    // by its period, and the class before April 2012 may stay empty.
    click(m_screen->btnSave);
    // The first save stops with one message, the request for the grade row, and puts the cursor on
    // its first radio.
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"平成24～26年の地域区分を選択してください。"_s});
    QVERIFY(m_screen->rbTiiki_1->hasFocus());
    m_screen->rbTiiki_1->click();
    click(m_screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts().last(), u"登録しました。"_s);
    // rbTiiki_1 is stored as TIIKI_KUBUN_2012 = 0, while TIIKI_KUBUN and NO_LIST_UP stay NULL.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO WHERE TIIKI_KUBUN IS NULL AND TIIKI_KUBUN_2012 = 0"
                          u" AND KAITEI_2012 = 1 AND NO_LIST_UP IS NULL"_s),
             1);
    // One service row is written per checked box, using its Tag: 43, 46 and 36.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE WHERE SERVICE_CLASS IN (43, 46, 36)"_s), 3);

    // Lets pending paints finish so the grab shows the entered data.
    QTest::qWait(50);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"older-establishment-screen.png"_s);
    QVERIFY(m_screen->grab().save(png));
    qInfo("older establishment screen saved to %s", qPrintable(png));
}

void TestFormJigyousyo::newRecordClearsCareManagers()
{
    m_screen->EditTantousyaName->setText(u"前任"_s);
    click(m_screen->btnTantouAdd);
    box(u"11"_s)->click();
    // The typed row and the box make the record changed, so 新規作成 asks, and Yes is queued first.
    m_ctx->prompter.answers = {Prompter::IDYES};
    click(m_screen->btnNew);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"変更された項目があります。\n\r破棄されますがよろしいですか？"_s});
    // Two rows is the empty grid, the same count that 新規作成 leaves in the other screen's test.
    QCOMPARE(m_screen->GridTantou->RowCount(), 2);
    QVERIFY(!box(u"11"_s)->Checked());
    QVERIFY(m_screen->EditTantousyaName->text().isEmpty());
}

// The first establishment's screen asks too before a care manager typed and not added is dropped.
void TestFormJigyousyo::typedCareManagerIsAskedAboutOnClose()
{
    m_screen->EditTantousyaName->setText(u"佐藤"_s);
    m_ctx->prompter.answers = {Prompter::IDNO};
    // With No the close is refused, so close() returns false and the screen stays.
    QVERIFY(!m_screen->close());
    QCOMPARE(m_ctx->prompter.texts(),
             QStringList{u"次の項目が変更されています。\n\r１．支援専門員\n\r確定していない情報は破棄されます。\n\r"
                         u"よろしいですか？\n\r※変更を確定するには『追加登録』または『編集登録』をクリックしてください。"_s});
    m_ctx->prompter.answers = {Prompter::IDYES};
    // With Yes the typed care manager is dropped and the close goes through.
    QVERIFY(m_screen->close());
    QTRY_VERIFY(m_screen.isNull());
}

// ７級地 in the grade row, between ６級地 and その他: stored as grade 9 and checked again when the
// establishment is loaded (picture: <build>/tests/Forms/establishments/older-establishment-screen-7kyu.png).
void TestFormJigyousyo::gradeSevenChosenSavedAndShown()
{
    m_screen->LoadJigyousyo(-1);
    m_screen->resize(1280, 900);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    QCOMPARE(m_screen->rbTiiki_7kyu->text(), u"７級地"_s);
    QCOMPARE(m_screen->rbTiiki_7->text(), u"その他"_s);
    // The x positions prove the order ６級地, ７級地, その他 across the row.
    QVERIFY(m_screen->rbTiiki_6->x() < m_screen->rbTiiki_7kyu->x());
    QVERIFY(m_screen->rbTiiki_7kyu->x() < m_screen->rbTiiki_7->x());
    m_screen->EditJigyousyoNo->setText(u"2720000007"_s);
    m_screen->EditJigyousyoName->setText(u"ケアプランセンターななくさ"_s);
    m_screen->EditAddress_1->setText(u"大阪府堺市"_s);
    m_screen->rbJiJigyousyo->click();
    m_screen->rbSitei->click();
    box(u"46"_s)->click();
    m_screen->rbTiiki_7kyu->click();
    click(m_screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"登録しました。"_s});
    // ７級地 is stored as 9, not 7.
    QCOMPARE(m_db->scalar(u"SELECT TIIKI_KUBUN_2012 FROM M_JIGYOUSYO WHERE KAITEI_2012 = 1"_s), 9);
    QTest::qWait(50);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"older-establishment-screen-7kyu.png"_s);
    QVERIFY(m_screen->grab().save(png));
    qInfo("screen with ７級地 saved to %s", qPrintable(png));

    // The id is kept so that the record can be loaded again after 新規作成 empties the screen.
    const int id = m_screen->JigyousyoId();
    // This click makes the record changed, so 新規作成 asks, and Yes is queued.
    m_screen->rbTiiki_1->click();
    m_ctx->prompter.answers = {Prompter::IDYES};
    click(m_screen->btnNew);
    QVERIFY(!m_screen->rbTiiki_7kyu->isChecked());
    // Loading the stored 9 must check ７級地 again, and neither その他 nor the first grade.
    m_screen->LoadJigyousyo(id);
    QVERIFY(m_screen->rbTiiki_7kyu->isChecked());
    QVERIFY(!m_screen->rbTiiki_7->isChecked() && !m_screen->rbTiiki_1->isChecked());
}

int main(int argc, char *argv[])
{
    // The directory lives until main returns, so it outlasts QApplication and every test.
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestFormJigyousyo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formjigyousyo.moc"
