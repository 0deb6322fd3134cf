/*
 * Runs the newer establishment screen, TfrmJigyousyo_201504, without a display, against a fresh
 * TestDatabase for each test, with a scripted prompter answering its questions. Its service boxes
 * are split: four sit on the screen, the rest on an embedded ServiceForm that scrolls under the
 * screen's ScrollBarService, while ServiceChecks lists all of them. init builds the screen without
 * loading a record. Tests that need a blank record call LoadJigyousyo(-1), and the others first
 * insert rows with m_db->exec and load id 3. cleanup deletes the screen, then fails on unexpected
 * questions before dropping the context and the database.
 */
#include "BitCheckBox.h"
#include "FormJigyousyoService.h"
#include "FormJigyousyo_201504.h"
#include "LargeOffscreen.h"
#include "ScriptedPrompter.h"
#include "StringGridEx.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "TypeText.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

// The establishment screen headless: its boxes, key filters, radios, care managers and save
// through the buttons, the close question, and a picture of the screen with data
// (<build>/tests/Forms/establishments/establishment-screen.png).
class TestFormJigyousyo201504 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void boxesOnTheScreenAndTheServiceForm();
    void enterSaveAndPicture();
    void gradeSevenChosenSavedAndShown();
    void changedServiceBoxAsksOnClose();
    void typedCareManagerIsNotDroppedUnasked();
    void loadShowsAndPostalLookup();

private:
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    // findChild searches recursively, so this also finds the boxes placed on ServiceForm.
    TBitCheckBox *box(const QString &code) { return m_screen->findChild<TBitCheckBox *>(u"chkService"_s + code); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    QPointer<TfrmJigyousyo_201504> m_screen;
};

void TestFormJigyousyo201504::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    // No record is loaded here, unlike the older screen's test; each test loads what it needs.
    m_screen = new TfrmJigyousyo_201504(m_ctx->context);
}

void TestFormJigyousyo201504::cleanup()
{
    delete m_screen;
    QVERIFY2(m_ctx->prompter.unexpectedQuestions.isEmpty(), qPrintable(m_ctx->prompter.unexpectedQuestions.join(u" | "_s)));
    m_ctx.reset();
    m_db.reset();
}

void TestFormJigyousyo201504::boxesOnTheScreenAndTheServiceForm()
{
    QCOMPARE(m_screen->windowTitle(), u"事業所詳細情報"_s);
    // 73 boxes: 4 on the screen plus the 69 on ServiceForm checked below.
    QCOMPARE(m_screen->ServiceChecks.size(), 73);
    QStringList own;
    for (int i = 0; i < 4; ++i)
        own << m_screen->ServiceChecks.at(i)->objectName();
    QCOMPARE(own, (QStringList{u"chkService43"_s, u"chkService46"_s, u"chkService40"_s, u"chkServiceAF"_s}));
    QCOMPARE(m_screen->ServiceForm->findChildren<TBitCheckBox *>().size(), 69);
    QVERIFY(m_screen->ServiceForm->isAncestorOf(box(u"A6"_s)));
    // AF is in ServiceChecks but sits on the screen itself, not on ServiceForm.
    QVERIFY(!m_screen->ServiceForm->isAncestorOf(box(u"AF"_s)));
    // Letter codes still map to numbers: A6 is 166 here, and AF is saved as 175 in the query
    // below.
    QCOMPARE(box(u"A6"_s)->Tag(), 166);
    QCOMPARE(box(u"84"_s)->Caption(), u"[84]訪問入浴"_s);
    QVERIFY(m_screen->rbSougouJigyou);
    QVERIFY(m_screen->chkList);
    QVERIFY(m_screen->ServiceForm->height() >= TfrmJigyousyoService::ClientHeight);
}

void TestFormJigyousyo201504::enterSaveAndPicture()
{
    m_screen->LoadJigyousyo(-1);
    // A new record starts with chkList checked.
    QVERIFY(m_screen->chkList->Checked());
    m_screen->resize(1280, 900);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));

    // The number takes digits, "." and "A", upper-casing first; other letters are dropped.
    QTest::keyClicks(m_screen->EditJigyousyoNo, u"13700001ba"_s);
    // In "13700001ba" the b is dropped and the a is upper-cased, giving "13700001A".
    QCOMPARE(m_screen->EditJigyousyoNo->text(), u"13700001A"_s);
    QTest::keyClicks(m_screen->EditJigyousyoNo, u"a"_s);
    // The second A makes the ten characters that loadShowsAndPostalLookup shows the save requires.
    QCOMPARE(m_screen->EditJigyousyoNo->text(), u"13700001AA"_s);
    QTest::keyClicks(m_screen->EditTelNo, u"03-1234x5678"_s);
    // "-" passes the telephone filter but "x" does not.
    QCOMPARE(m_screen->EditTelNo->text(), u"03-12345678"_s);
    m_screen->EditJigyousyoName->setText(u"ケアプランセンター若葉"_s);
    m_screen->EditAddress_1->setText(u"東京都千代田区千代田"_s);
    m_screen->EditAddress_2->setText(u"１－１－１ 若葉ビル２階"_s);
    m_screen->EditPostNo->setText(u"100-0001"_s);
    m_screen->EditFaxNo->setText(u"03-1234-5679"_s);
    m_screen->EditDaihyousya->setText(u"若葉　一郎"_s);
    m_screen->rbJiJigyousyo->click();
    m_screen->rbSougouJigyou->click();
    m_screen->rbTiiki_5_2->click();
    // This mixes boxes on the screen (43, 46, AF) with boxes on ServiceForm (11, A6, 47).
    for (const QString &code : {u"43"_s, u"46"_s, u"AF"_s, u"11"_s, u"A6"_s, u"47"_s})
        box(code)->click();
    m_screen->EditTantousyaCode->setText(u"13012345"_s);
    m_screen->EditTantousyaName->setText(u"佐藤　花子"_s);
    click(m_screen->btnTantouAdd);
    m_screen->EditTantousyaCode->setText(u"13067890"_s);
    m_screen->EditTantousyaName->setText(u"鈴木　太郎"_s);
    click(m_screen->btnTantouAdd);
    // 4 rows: the 2 of an empty grid plus the 2 added.
    QCOMPARE(m_screen->GridTantou->RowCount(), 4);
    QCOMPARE(m_screen->GridTantou->Cells(3, 3), u"鈴木　太郎"_s);
    // The grid's current row moves to the one just added, and its name stays in the edit.
    QCOMPARE(m_screen->GridTantou->Row(), 3);
    QCOMPARE(m_screen->EditTantousyaName->text(), u"鈴木　太郎"_s); // kept while adding

    click(m_screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"登録しました。"_s});
    // The two radios chosen above are stored together as JIGYOUSYO_KUBUN 3.
    QCOMPARE(m_db->scalar(u"SELECT JIGYOUSYO_KUBUN FROM M_JIGYOUSYO WHERE JIGYOUSYO_CODE = '13700001AA'"_s), 3);
    // rbTiiki_5_2 is stored as 4.
    QCOMPARE(m_db->scalar(u"SELECT TIIKI_KUBUN_2012 FROM M_JIGYOUSYO"_s), 4);
    // The six boxes are saved by Tag, with AF as 175 and A6 as 166.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SERVICE WHERE SERVICE_CLASS IN (43, 46, 175, 11, 166, 47)"_s), 6);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO"_s), 2);
    QVERIFY(m_screen->JigyousyoId() > 0);
    // After the first save the record has an id and counts as added.
    QVERIFY(m_screen->Added());

    // The service form scrolls under fixed headings.
    QVERIFY(m_screen->ScrollBarService->isVisible());
    QTest::qWait(50);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"establishment-screen.png"_s);
    QVERIFY(m_screen->grab().save(png));
    qInfo("establishment screen saved to %s", qPrintable(png));
    m_screen->ScrollBarService->setValue(m_screen->ScrollBarService->maximum());
    // ServiceForm moves up by the scroll value: at the maximum its y is minus that maximum.
    QCOMPARE(m_screen->ServiceForm->y(), -m_screen->ScrollBarService->maximum());

    // Nothing changed since the save: 新規作成 asks nothing.
    m_ctx->prompter.log.clear();
    // Since the save left nothing changed, 新規作成 clears the screen without a question.
    click(m_screen->btnNew);
    QVERIFY(m_ctx->prompter.log.isEmpty());
    QVERIFY(m_screen->EditJigyousyoNo->text().isEmpty());
    QCOMPARE(m_screen->GridTantou->RowCount(), 2);
    QVERIFY(!box(u"A6"_s)->Checked()); // 新規作成 clears the service form's boxes too
    // chkList returns to its new-record default.
    QVERIFY(m_screen->chkList->Checked());
    m_screen->close();
    QTRY_VERIFY(m_screen.isNull());
}

void TestFormJigyousyo201504::changedServiceBoxAsksOnClose()
{
    m_screen->LoadJigyousyo(-1);
    box(u"88"_s)->click();
    // The box on ServiceForm counts as a change. No to the save question closes without saving,
    // and the screen deletes itself.
    m_ctx->prompter.answers = {Prompter::IDNO};
    m_screen->close();
    QTRY_VERIFY(m_screen.isNull());
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"変更されている項目があります。\n\r登録を行いますか？"_s});
}

// A care manager typed and not added with 追加登録: 登録 and 閉じる ask before they drop it, and
// No to either keeps the screen with the typing and the cursor on it.
void TestFormJigyousyo201504::typedCareManagerIsNotDroppedUnasked()
{
    // A stored record with id 3 makes the later save an update of that row, not an insert.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, JIGYOUSYO_KUBUN,"
               u" KAITEI_2012, TIIKI_KUBUN_2012) VALUES (3, '1370000003', 'ケアプラン若葉', 0, 0, 1, 2)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE VALUES (3, 46)"_s);
    m_screen->LoadJigyousyo(3);
    m_screen->resize(1280, 900);
    m_screen->show();
    m_screen->activateWindow();
    // Focus is checked later, which needs the window to be active, not only exposed.
    QVERIFY(QTest::qWaitForWindowActive(m_screen));
    const QString discard = u"次の項目が変更されています。\n\r１．支援専門員\n\r確定していない情報は破棄されます。\n\r"
                            u"よろしいですか？\n\r※変更を確定するには『追加登録』または『編集登録』をクリックしてください。"_s;
    QTest::keyClicks(m_screen->EditTantousyaCode, u"13012345"_s);
    TypeText(m_screen->EditTantousyaName, u"佐藤"_s);

    m_ctx->prompter.answers = {Prompter::IDNO};
    // With No, the save stops before writing and the cursor goes back to the name edit.
    click(m_screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{discard});
    QVERIFY(m_screen->EditTantousyaName->hasFocus());
    m_ctx->prompter.answers = {Prompter::IDNO};
    // The same question comes on close, and No keeps the screen with both typed fields.
    QVERIFY(!m_screen->close());
    QCOMPARE(m_ctx->prompter.texts(), (QStringList{discard, discard}));
    QVERIFY(m_screen->isVisible());
    QCOMPARE(m_screen->EditTantousyaCode->text(), u"13012345"_s);
    QCOMPARE(m_screen->EditTantousyaName->text(), u"佐藤"_s);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO"_s), 0);

    // Added, it is stored, and closing has nothing to ask.
    click(m_screen->btnTantouAdd);
    click(m_screen->btnSave);
    QCOMPARE(m_ctx->prompter.texts().last(), u"登録しました。"_s);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO_SIEN_TANTO WHERE JIGYOUSYO_ID = 3"
                          u" AND SIEN_TANTOU_NO = '13012345'"_s),
             1);
    // Choosing the row shows it in the edits: nothing typed to ask about.
    m_screen->GridTantou->SetRow(1);
    m_screen->EditTantousyaCode->clear();
    m_screen->EditTantousyaName->clear();
    m_screen->GridTantou->SetRow(2);
    QCOMPARE(m_screen->EditTantousyaName->text(), u"佐藤"_s);
    const qsizetype said = m_ctx->prompter.log.size();
    m_screen->close();
    QTRY_VERIFY(m_screen.isNull());
    QCOMPARE(m_ctx->prompter.log.size(), said);
}

void TestFormJigyousyo201504::loadShowsAndPostalLookup()
{
    m_db->exec(u"INSERT INTO M_POST (POST_CD, ADDRESS) VALUES ('530-0001', '大阪府大阪市北区梅田')"_s);
    // Stored values and the controls they set: TAJIGYOUSYO 1 checks rbTaJigyousyo, JIGYOUSYO_KUBUN
    // 1 checks rbKijun, TIIKI_KUBUN_2012 6 checks rbTiiki_6_2, and NO_LIST_UP 1 unchecks chkList.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, JIGYOUSYO_KUBUN,"
               u" TIIKI_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012, NO_LIST_UP) VALUES (3, '2710000003', '梅田', 1, 1, NULL,"
               u" 1, 6, 1)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE VALUES (3, 166)"_s);
    m_screen->LoadJigyousyo(3);
    QCOMPARE(m_screen->EditJigyousyoName->text(), u"梅田"_s);
    QVERIFY(m_screen->rbTaJigyousyo->isChecked());
    QVERIFY(m_screen->rbKijun->isChecked());
    QVERIFY(!m_screen->rbTokubetuku->isChecked() && !m_screen->rbSonota->isChecked());
    QVERIFY(m_screen->rbTiiki_6_2->isChecked());
    QVERIFY(!m_screen->chkList->Checked());
    QVERIFY(box(u"A6"_s)->Checked());
    // Checked service boxes are drawn bold, and unchecked ones are not.
    QVERIFY(box(u"A6"_s)->font().bold());
    QVERIFY(!box(u"11"_s)->font().bold());

    // The look-up runs each time the postal code is left while 所在地 is empty, also when the code
    // was not changed; the cursor waits after the address for the rest of it, also when Tab enters
    // 所在地.
    m_screen->resize(1280, 900);
    m_screen->show();
    m_screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen));
    QLineEdit *postNo = m_screen->EditPostNo;
    QLineEdit *address = m_screen->EditAddress_1;
    postNo->setFocus();
    QTest::keyClicks(postNo, u"530-0001"_s);
    QTest::keyClick(postNo, Qt::Key_Tab);
    QCOMPARE(address->text(), u"大阪府大阪市北区梅田"_s);
    QVERIFY(address->hasFocus());
    // The cursor sits after the 10 characters of the looked-up address, ready for the rest of it.
    QCOMPARE(address->cursorPosition(), 10);
    QTest::keyClicks(address, u"1-1"_s);
    QCOMPARE(address->text(), u"大阪府大阪市北区梅田1-1"_s);
    address->clear();
    QTest::keyClick(address, Qt::Key_Backtab);
    // The postal code edit takes InputEnterColor while it has focus, and leaving it restores the
    // application palette.
    QCOMPARE(postNo->palette().color(QPalette::Base), InputEnterColor());
    QTest::keyClick(postNo, Qt::Key_Tab); // unchanged
    QCOMPARE(address->text(), u"大阪府大阪市北区梅田"_s);
    QCOMPARE(postNo->palette().color(QPalette::Base), QApplication::palette(postNo).color(QPalette::Base));
    // A filled 所在地 is kept; an unknown code leaves it to be typed by hand.
    address->setText(u"梅田１丁目"_s);
    postNo->setFocus();
    QTest::keyClick(postNo, Qt::Key_Tab);
    QCOMPARE(address->text(), u"梅田１丁目"_s);
    address->clear();
    postNo->setFocus();
    postNo->selectAll();
    QTest::keyClicks(postNo, u"530-9999"_s);
    // 530-9999 has no M_POST row, so 所在地 stays empty and the screen says nothing.
    QTest::keyClick(postNo, Qt::Key_Tab);
    QVERIFY(address->text().isEmpty());
    QVERIFY(m_ctx->prompter.log.isEmpty());

    // A save that stops at a check keeps the screen open.
    m_screen->EditJigyousyoNo->setText(u"27"_s);
    m_ctx->prompter.answers = {Prompter::IDYES};
    m_screen->close();
    QVERIFY(!m_screen.isNull());
    QCOMPARE(m_ctx->prompter.texts().last(), u"事業所番号は１０桁で入力して下さい。"_s);
}

// ７級地 in the grade row, between ６級地 and その他: stored as grade 9 and checked again when the
// establishment is loaded (picture: <build>/tests/Forms/establishments/establishment-screen-7kyu.png).
void TestFormJigyousyo201504::gradeSevenChosenSavedAndShown()
{
    m_screen->LoadJigyousyo(-1);
    m_screen->resize(1280, 900);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    QCOMPARE(m_screen->rbTiiki_7kyu->text(), u"７級地"_s);
    QCOMPARE(m_screen->rbTiiki_7->text(), u"その他"_s);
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
    // As on the older screen, ７級地 is stored as 9.
    QCOMPARE(m_db->scalar(u"SELECT TIIKI_KUBUN_2012 FROM M_JIGYOUSYO WHERE KAITEI_2012 = 1"_s), 9);
    QTest::qWait(50);
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"establishment-screen-7kyu.png"_s);
    QVERIFY(m_screen->grab().save(png));
    qInfo("screen with ７級地 saved to %s", qPrintable(png));

    // The id is kept so that the record can be loaded again after 新規作成.
    const int id = m_screen->JigyousyoId();
    m_screen->rbTiiki_1->click();
    m_ctx->prompter.answers = {Prompter::IDYES};
    click(m_screen->btnNew);
    QVERIFY(!m_screen->rbTiiki_7kyu->isChecked());
    // Loading the stored 9 must check ７級地 again and clear the other grades.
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
    TestFormJigyousyo201504 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formjigyousyo_201504.moc"
