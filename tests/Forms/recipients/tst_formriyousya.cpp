// The recipient screen as a widget over its editor: what it shows after a load, typing marks the
// recipient, the focus after a refused check, the flags kept while the screen is hidden, the
// close question; and pictures of its three pages with data.
#include "BitCheckBox.h"
#include "Clock.h"
#include "FormJigyousyo_201504.h"
#include "FormRiyousya.h"
#include "FormRiyousyaLogic.h"
#include "LargeOffscreen.h"
#include "MorvintApplication.h"
#include "NumberFields.h"
#include "RiyousyaFixture.h"
#include "RiyousyaWidgets.h"
#include "SaNumEdit.h"
#include "ScriptedPrompter.h"
#include "ShineSpdBtn.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "TypeText.h"
#include "plButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace RiyousyaFixture;

namespace {
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

// Shows one hosted screen at a time, as the main window's panel does: the screen hosted before is
// hidden, and shown again when it is hosted again.
struct PanelHost : RecordingHost
{
    void HostScreen(QWidget *screen) override
    {
        if (Hosted && Hosted != screen)
            Hosted->hide();
        RecordingHost::HostScreen(screen);
    }
};

// Every input of the screen, by name, as the user sees it: the text, the selection and its list,
// the check, whether it takes input; and the rows of each grid.
QStringList inputsShown(QWidget *screen)
{
    QStringList shown;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || qobject_cast<QComboBox *>(w->parentWidget()))
            continue;
        const QString head = w->objectName() + (w->isEnabled() ? u" "_s : u" (disabled) "_s);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            shown << head + e->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            shown << head + u"%1 of %2: %3"_s.arg(c->currentIndex()).arg(c->count()).arg(c->currentText());
        else if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
            shown << head + (b->isChecked() ? u"checked"_s : u"unchecked"_s);
        else if (auto *n = qobject_cast<TSaNumEdit *>(w))
            shown << head + n->Text();
        else if (auto *g = qobject_cast<HistoryGrid *>(w))
            shown << head + u"rows %1"_s.arg(g->RowCount());
    }
    shown << u"LabelNenrei "_s + screen->findChild<QLabel *>(u"LabelNenrei"_s)->text();
    shown.sort();
    return shown;
}

void addRecipientWithHistories(TestDatabase &db)
{
    db.exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX, "
            "RIYOUSYA_BIRTHDAY, RIYOUSYA_POSTNO, RIYOUSTA_ADDR1, RIYOUSTA_ADDR2, RIYOUSYA_TELNO, LIST_UP, "
            "KYUFU_NON_COPY) VALUES (1, '山田', '花子', 'ﾔﾏﾀﾞ ﾊﾅｺ', 2, 19350512, '1000001', '東京都千代田区千代田', "
            "'1-1-1', '03-1234-5678', 1, 0)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI, "
            "KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KEIKAKU_DATE, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, "
            "SINSEI_KUBUN, SINSEI_DATE, NINTEI_DATE, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO) VALUES "
            "(1, '131001', '0000012345', 90, 3, 2, 0, 20150301, 12, 20150401, 20160331, 2, 20150215, 20150320, 1, 3, "
            "87654321)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI, "
            "KEIKAKU_JIGYOUSYO_ID, KEIKAKU_TANTOUSYA_NO, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, SINSEI_KUBUN, "
            "SINSEI_DATE, ITAKU_SIEN) VALUES (1, '131001', '0000012345', 90, 1, 1, 1234567, 21, 20140401, 20150331, 1, "
            "20140301, 0)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID, IDOU_JIYUU, "
            "SERVICE_SUPPLY_START, CHUUSI_RIYUU) VALUES (1, 1, 5, 1, 20150401, -1)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_SERVICE (RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID, IDOU_JIYUU, "
            "SERVICE_SUPPLY_START, CHUUSI_RIYUU) VALUES (1, 1, 99, 2, 20141001, 3)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_KOUHI (RIYOUSYA_ID, KOUHI_NO, KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO, KOUHI_KYUFURITU, "
            "KOUHI_SUPPLY_START_DATE, KOUHI_SUPPLY_END_DATE, KOUHI_JIKOFUTAN) VALUES (1, 12, '12131015', '1234567', "
            "100, 20150401, 99999999, 1234)"_s);
    db.exec(u"INSERT INTO M_RIYOUSYA_KEIGEN (RIYOUSYA_ID, KEIGENRITU, KEIGEN_SUPPLY_START_DATE, "
            "KEIGEN_SUPPLY_END_DATE) VALUES (1, 25, 20150401, 20160331)"_s);
}
} // namespace

class TestFormRiyousya : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsTheLoadedRecipient();
    void typingMarksAndRefusedChecksTakeTheFocus();
    void postalCodeFillsTheAddressToTypeOn();
    void flagsSurviveBeingHostedAgain();
    void newEstablishmentFromTheServicePage();
    void typingSurvivesTheEstablishmentScreen();
    void closeAsksAboutPendingInputs();
    void webTextInPostalCodeAndInsuredNumber_data();
    void webTextInPostalCodeAndInsuredNumber();
    void newRecipientStartsAsAFreshScreen();
    void pictures();

private:
    TfrmRiyousya *open(int id, ScreenContext *context = nullptr);
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    PanelHost m_panel;
    std::unique_ptr<ScreenContext> m_panelContext; // the test's context hosting in m_panel
    QPointer<TfrmRiyousya> m_screen;
};

void TestFormRiyousya::init()
{
    m_db = std::make_unique<TestDatabase>();
    addMasters(*m_db);
    addRecipientWithHistories(*m_db);
    m_ctx = std::make_unique<TestScreenContext>(*m_db, QDateTime(QDate(2015, 5, 1), QTime(9, 0)));
    static_cast<MorvintApplication *>(qApp)->setPrompter(&m_ctx->prompter);
}

void TestFormRiyousya::cleanup()
{
    delete m_screen.data();
    static_cast<MorvintApplication *>(qApp)->setPrompter(nullptr);
    m_panelContext.reset();
    m_ctx.reset();
    m_db.reset();
}

TfrmRiyousya *TestFormRiyousya::open(int id, ScreenContext *context)
{
    m_screen = new TfrmRiyousya(context ? *context : m_ctx->context);
    m_screen->LoadRiyousya(id);
    m_screen->resize(1021, 750);
    m_screen->show();
    m_screen->activateWindow();
    if (!QTest::qWaitForWindowExposed(m_screen))
        qWarning("not exposed");
    return m_screen;
}

void TestFormRiyousya::showsTheLoadedRecipient()
{
    TfrmRiyousya *s = open(1);
    QCOMPARE(s->EditName_1->text(), u"山田"_s);
    QCOMPARE(s->EditBirthDay->text(), u"昭和10年05月12日"_s);
    QCOMPARE(s->LabelNenrei->text(), u"79"_s);
    QVERIFY(s->rbOnna->isChecked());
    QCOMPARE(s->PageControl1->currentWidget(), s->TabSheetHoken);
    QCOMPARE(s->GridKaigoHoken->RowCount(), 4);
    QCOMPARE(s->GridKaigoHoken->Row(), 2);
    QCOMPARE(s->GridKaigoHoken->DisplayText(2, 2), u"更新"_s);
    QCOMPARE(s->GridKaigoHoken->DisplayText(3, 2), u"要支援１"_s);
    QCOMPARE(s->ComboBoxHokensya->currentText(), u"千代田区"_s);
    QCOMPARE(s->ComboBoxKyotaku->currentText(), u"さくら予防"_s);
    QVERIFY(s->chkItakuSien->isChecked());
    QCOMPARE(s->ComboBoxItakuJigyousyo->currentText(), u"1370000003|委託ケアプラン"_s);
    QCOMPARE(s->EditItajiTantouCode->text(), u"87654321"_s);
    QCOMPARE(s->GridService->DisplayText(1, 3), u"（削除された事業所 ID:99）"_s);
    QCOMPARE(s->GridKouhi->DisplayText(7, 2), u"1,234"_s);
    QCOMPARE(s->GridKouhi->DisplayText(1, 2), u"生活保護法"_s);
    QCOMPARE(s->EditKouhiJikoFutan->Text(), u"1234"_s);
    QVERIFY(!s->logic().BasicModified);
    QVERIFY(!s->logic().sectionPending());
}

void TestFormRiyousya::typingMarksAndRefusedChecksTakeTheFocus()
{
    TfrmRiyousya *s = open(1);
    s->EditName_2->setFocus();
    s->EditName_2->end(false);
    s->EditName_2->insert(u"子"_s);
    QCOMPARE(s->logic().Name2, u"花子子"_s);
    QVERIFY(s->logic().BasicModified);
    // A refused 追加 says why and puts the focus on the field.
    s->EditHokensyaNo->setFocus();
    s->EditHokensyaNo->clear();
    QTest::keyClicks(s->EditHokensyaNo, u"13"_s);
    QVERIFY(s->logic().Kaigo.Modified);
    click(s->btnKaigoAdd);
    QCOMPARE(m_ctx->prompter.texts().last(), u"保険者番号を６桁で入力して下さい。"_s);
    QTRY_COMPARE(QApplication::focusWidget(), s->EditHokensyaNo);
    // The insured number turns to upper case as it is typed.
    s->EditHiHokensyaNo->clear();
    QTest::keyClicks(s->EditHiHokensyaNo, u"h000012345"_s);
    QCOMPARE(s->EditHiHokensyaNo->text(), u"H000012345"_s);
}

void TestFormRiyousya::postalCodeFillsTheAddressToTypeOn()
{
    TfrmRiyousya *s = open(1);
    QVERIFY(QTest::qWaitForWindowActive(s));
    s->EditAddress_1->clear();
    s->EditPostNo->setFocus();
    QTest::keyClick(s->EditPostNo, Qt::Key_Tab); // the loaded code, unchanged
    QCOMPARE(s->EditAddress_1->text(), u"東京都千代田区千代田"_s);
    QVERIFY(s->EditAddress_1->hasFocus());
    QTest::keyClicks(s->EditAddress_1, u"1-1"_s);
    QCOMPARE(s->EditAddress_1->text(), u"東京都千代田区千代田1-1"_s);
    QCOMPARE(s->logic().Address1, u"東京都千代田区千代田1-1"_s);
}

void TestFormRiyousya::flagsSurviveBeingHostedAgain()
{
    TfrmRiyousya *s = open(1);
    s->EditServiceDate->setText(u"平成27年5月1日"_s);
    QVERIFY(s->logic().Service.Modified);
    // As when the establishment screen was hosted in its place and closed again.
    s->JigyousyoPending = true;
    s->hide();
    s->show();
    QVERIFY(s->logic().Service.Modified);
    QVERIFY(!s->JigyousyoPending);
    QCOMPARE(s->EditServiceDate->text(), u"平成27年5月1日"_s);
}

void TestFormRiyousya::newEstablishmentFromTheServicePage()
{
    // The fixture's establishments took their numbers by hand: the generator moves past them.
    m_db->exec(u"SET GENERATOR GEN_M_JIGYOUSYO_ID TO 100"_s);
    m_panelContext = std::make_unique<ScreenContext>(
        ScreenContext{m_db->dm(), m_ctx->postal, m_ctx->prompter, m_ctx->clock, m_ctx->folders, m_panel});
    TfrmRiyousya *s = open(1, m_panelContext.get());
    m_panel.HostScreen(s);
    s->sbServiceClick();
    s->ComboBoxService->setCurrentIndex(0); // 訪問介護
    emit s->ComboBoxService->activated(0);
    const int offered = s->ComboBoxJigyousyo->count();
    s->EditServiceDate->setText(u"平成27年5月1日"_s);

    // 事業所登録: the establishment screen for a new establishment, owned by the recipient screen.
    click(s->btnJigyousyo);
    QPointer<TfrmJigyousyo_201504> e = qobject_cast<TfrmJigyousyo_201504 *>(m_panel.Hosted.data());
    QVERIFY(e);
    QCOMPARE(e->Owner(), s);
    QCOMPARE(e->JigyousyoId(), -1);
    QVERIFY(!s->isVisible());
    e->EditJigyousyoNo->setText(u"1370000009"_s);
    e->EditJigyousyoName->setText(u"あさひ訪問"_s);
    e->rbTaJigyousyo->click();
    e->rbSitei->click();
    e->findChild<TBitCheckBox *>(u"chkService11"_s)->click();
    click(e->btnSave);
    QCOMPARE(m_ctx->prompter.texts().last(), u"登録しました。"_s);

    // Closed, it hosts the recipient screen again, whose establishments of the service now include
    // the new one; what was typed on the page stays.
    click(e->btnEnd);
    QTRY_VERIFY(e.isNull());
    QCOMPARE(m_panel.Hosted, s);
    QVERIFY(s->isVisible());
    QCOMPARE(s->ComboBoxJigyousyo->count(), offered + 1);
    QVERIFY(s->ComboBoxJigyousyo->findText(u"あさひ訪問"_s, Qt::MatchContains) >= 0);
    QCOMPARE(s->EditServiceDate->text(), u"平成27年5月1日"_s);
    QVERIFY(s->logic().Service.Modified);
}

// Every input as typed, on all three pages, is shown again when the establishment screen opened
// from the service page closes: the chosen establishment of the service too.
void TestFormRiyousya::typingSurvivesTheEstablishmentScreen()
{
    m_panelContext = std::make_unique<ScreenContext>(
        ScreenContext{m_db->dm(), m_ctx->postal, m_ctx->prompter, m_ctx->clock, m_ctx->folders, m_panel});
    TfrmRiyousya *s = open(1, m_panelContext.get());
    m_panel.HostScreen(s);
    s->EditName_2->setText(u"花"_s);
    s->EditHiHokensyaNo->setText(u"0000099999"_s);
    s->sbServiceClick();
    s->ComboBoxService->setCurrentIndex(0); // 訪問介護
    emit s->ComboBoxService->activated(0);
    QVERIFY(s->ComboBoxJigyousyo->count() > 0);
    s->ComboBoxJigyousyo->setCurrentIndex(0);
    emit s->ComboBoxJigyousyo->activated(0);
    s->EditServiceDate->setText(u"平成27年5月1日"_s);
    s->EditKouhiJyukyuNo->setText(u"7654321"_s);
    const QStringList before = inputsShown(s);
    QCOMPARE(s->ComboBoxJigyousyo->currentIndex(), 0);

    click(s->btnJigyousyo);
    QPointer<TfrmJigyousyo_201504> e = qobject_cast<TfrmJigyousyo_201504 *>(m_panel.Hosted.data());
    QVERIFY(e);
    click(e->btnEnd);
    QTRY_VERIFY(e.isNull());
    QCOMPARE(m_panel.Hosted, s);
    QCOMPARE(inputsShown(s), before);
    QCOMPARE(s->logic().Service.Jigyousyo.ItemIndex, 0);
    QVERIFY(s->logic().BasicModified);
    QVERIFY(s->logic().Kaigo.Modified && s->logic().Service.Modified && s->logic().Kouhi.Modified);
    QVERIFY(m_ctx->prompter.log.isEmpty());
}

void TestFormRiyousya::closeAsksAboutPendingInputs()
{
    TfrmRiyousya *s = open(1);
    QStringList asked;
    QList<bool> answers{false, true};
    s->PendingQuestion = [&](const QString &list) {
        asked << list;
        return answers.takeFirst();
    };
    click(s->sbKouhi);
    s->EditKeigenStartDate->setText(u"平成27年6月1日"_s);
    QVERIFY(!s->close());
    QVERIFY(s->isVisible());
    QCOMPARE(asked, QStringList{u"１．社福軽減情報\n\r"_s});
    QVERIFY(s->close());
    QVERIFY(m_ctx->prompter.log.isEmpty());
}

// Text pasted from a web page or mail: "−" and "〜" are Shift-JIS characters (their Windows forms);
// "é" is none. Leaving the postal code looks it up without a failure (nothing is found), and 追加 or
// 編集 with such a character in 被保険者番号 either takes it or names the field; nothing reaches the
// application's guard, and the screen stays as it was.
void TestFormRiyousya::webTextInPostalCodeAndInsuredNumber_data()
{
    QTest::addColumn<QString>("c");
    QTest::addColumn<bool>("storable");
    QTest::newRow("minus sign") << u"−"_s << true;
    QTest::newRow("wave dash") << u"〜"_s << true;
    QTest::newRow("accented letter") << u"é"_s << false;
}

void TestFormRiyousya::webTextInPostalCodeAndInsuredNumber()
{
    QFETCH(QString, c);
    QFETCH(bool, storable);
    TfrmRiyousya *s = open(1);
    s->EditAddress_1->clear();
    // As pasted: the program's own refusal is passed over by setting the text directly.
    s->EditPostNo->setText(u"100"_s + c + u"0001"_s);
    s->EditPostNo->setFocus();
    QVERIFY(s->EditPostNo->hasFocus());
    s->EditAddress_2->setFocus(); // leaves the postal code: its exit handler runs
    QCOMPARE(s->EditAddress_1->text(), QString());
    QVERIFY2(m_ctx->prompter.log.isEmpty(), qPrintable(m_ctx->prompter.texts().join(u'|')));

    const QString number = u"00000"_s + c + u"2345"_s;
    for (TplButton *button : {s->btnKaigoEdit, s->btnKaigoAdd}) {
        m_ctx->prompter.log.clear();
        s->EditHiHokensyaNo->setText(number);
        const int rows = s->GridKaigoHoken->RowCount();
        click(button);
        for (const QString &t : m_ctx->prompter.texts())
            QVERIFY2(!t.startsWith(MorvintApplication::stoppedText()), qPrintable(t));
        if (!storable) {
            QCOMPARE(m_ctx->prompter.texts(), QStringList{u"被保険者番号に、使えない文字「É」があります。\n\r"
                                                     "Shift-JIS で表せない文字は入力できません。"_s});
            QCOMPARE(s->GridKaigoHoken->RowCount(), rows);
            QTRY_COMPARE(QApplication::focusWidget(), s->EditHiHokensyaNo);
        }
    }
    // Typed rather than set, the character is refused where it is typed: one without a Shift-JIS
    // form as such, any other as no digit.
    m_ctx->prompter.log.clear();
    s->EditHiHokensyaNo->clear();
    TypeText(s->EditHiHokensyaNo, u"00000"_s + c);
    QCoreApplication::processEvents();
    QCOMPARE(s->EditHiHokensyaNo->text(), u"00000"_s);
    QCOMPARE(m_ctx->prompter.log.size(), 1);
    if (storable)
        QCOMPARE(m_ctx->prompter.log.first().text, NumberCodeRefusal(u"被保険者番号"_s, NumberCodeKind::InsuredNumber));
    QVERIFY(s->isVisible());
}

// 新規作成 after a recipient with every choice made: the screen shows what a screen opened for a
// new recipient shows, input by input. A care level, care manager or insurer carried over unseen
// would give the new recipient the last one's limit and sheet.
void TestFormRiyousya::newRecipientStartsAsAFreshScreen()
{
    // The latest period: its own plan office 1 with care manager 12345678 chosen.
    m_db->exec(u"UPDATE M_RIYOUSYA_KAIGODO SET KEIKAKU_SAKUSEI = 1, KEIKAKU_JIGYOUSYO_ID = 1, "
               "KEIKAKU_TANTOUSYA_NO = 12345678 WHERE SUPPLY_START_DATE = 20150401"_s);
    TfrmRiyousya *s = open(1);
    QCOMPARE(s->ComboBoxKaigodo->currentText(), u"要支援１"_s);
    QCOMPARE(s->ComboBoxKyotakuTantou->currentText(), u"鈴木花子"_s);
    QCOMPARE(s->ComboBoxHokensya->currentText(), u"千代田区"_s);
    // A choice on each of the other pages.
    s->sbServiceClick();
    s->ComboBoxService->setCurrentIndex(0);
    emit s->ComboBoxService->activated(0);
    s->ComboBoxJigyousyo->setCurrentIndex(0);
    emit s->ComboBoxJigyousyo->activated(0);
    s->sbKouhiClick();
    QVERIFY(s->ComboBoxKouhi->currentIndex() >= 0);
    s->sbHokenClick();
    s->PendingQuestion = [](const QString &) { return true; };

    click(s->btnNew);
    const QStringList after = inputsShown(s);
    QCOMPARE(s->logic().RiyousyaId, -1);
    QCOMPARE(s->ComboBoxKaigodo->currentIndex(), -1);
    QCOMPARE(s->ComboBoxKyotakuTantou->currentIndex(), -1);
    QCOMPARE(s->ComboBoxHokensya->currentIndex(), -1);
    QCOMPARE(s->EditHokensyaNo->text(), QString());
    const QDir dir(QCoreApplication::applicationDirPath());
    QVERIFY(s->grab().save(dir.filePath(u"riyousya-new.png"_s)));

    std::unique_ptr<TfrmRiyousya> fresh(new TfrmRiyousya(m_ctx->context));
    fresh->LoadRiyousya(-1);
    fresh->resize(s->size());
    fresh->show();
    const QStringList expected = inputsShown(fresh.get());
    QCOMPARE(after.size(), expected.size());
    QVERIFY(after.size() > 50);
    for (qsizetype i = 0; i < after.size(); ++i)
        QCOMPARE(after.at(i), expected.at(i));
    QVERIFY(!s->logic().BasicModified);
    QVERIFY(!s->logic().sectionPending());
}

// Pictures of the three pages with data: <build>/tests/Forms/recipients/riyousya-*.png.
void TestFormRiyousya::pictures()
{
    TfrmRiyousya *s = open(1);
    const QDir dir(QCoreApplication::applicationDirPath());
    QVERIFY(s->grab().save(dir.filePath(u"riyousya-hoken.png"_s)));
    click(s->sbService);
    QCOMPARE(s->PageControl1->currentWidget(), s->TabSheetService);
    QVERIFY(s->grab().save(dir.filePath(u"riyousya-service.png"_s)));
    click(s->sbKouhi);
    QCOMPARE(s->PageControl1->currentWidget(), s->TabSheetKouhi);
    QVERIFY(s->grab().save(dir.filePath(u"riyousya-kouhi.png"_s)));
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    UseLargeOffscreenScreen(dir);
    MorvintApplication app(argc, argv);
    TestFormRiyousya t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_formriyousya.moc"
