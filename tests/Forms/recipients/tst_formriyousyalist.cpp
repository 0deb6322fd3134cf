// The recipient list as a widget: the menu button's screen, the kana buttons, opening the
// recipient screen and coming back to a refreshed list, the print selection's choices; and a
// picture of the list.
#include "BitCheckBox.h"
#include "Clock.h"
#include "FormRiyousya.h"
#include "FormRiyousyaList.h"
#include "FormRiyousyaListLogic.h"
#include "FormRiyousyaLogic.h"
#include "FormRiyousyaPrint.h"
#include "LargeOffscreen.h"
#include "MenuScreens.h"
#include "RepRiyousyaList.h"
#include "RepRiyousyaListKaigodo.h"
#include "RepRiyousyaListTantousya.h"
#include "ScriptedPrompter.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestFormRiyousyaList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuButtonOpensTheFilledList();
    void kanaButtonsFilter();
    void newRecipientComesBackSelected();
    void printChoices();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    // A QPointer, so cleanup's delete does nothing when a test never set it or the window is
    // already gone.
    QPointer<TfrmRiyousyaList> m_list;
};

void TestFormRiyousyaList::init()
{
    m_db = std::make_unique<TestDatabase>();
    int id = 0;
    for (const auto &[name, kana, sex] :
         {std::tuple{u"安藤　一郎"_s, u"ｱﾝﾄﾞｳ ｲﾁﾛｳ"_s, 1}, {u"加藤　花子"_s, u"ｶﾄｳ ﾊﾅｺ"_s, 2}, {u"佐藤　次郎"_s, u"ｻﾄｳ ｼﾞﾛｳ"_s, 1},
          {u"山田　良子"_s, u"ﾔﾏﾀﾞ ﾖｼｺ"_s, 2}, {u"湯川　三郎"_s, u"ﾕｶﾜ ｻﾌﾞﾛｳ"_s, 1}, {u"渡辺　久子"_s, u"ﾜﾀﾅﾍﾞ ﾋｻｺ"_s, 2}}) {
        // id is used as the recipient id of the matching KAIGODO row. This relies on the generator
        // numbering recipients from 1 in insertion order. Recipient 3 (佐藤) gets LIST_UP 0.
        ++id;
        // Through the generator, as the program inserts recipients.
        m_db->exec(u"INSERT INTO M_RIYOUSYA (RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_SEX, "
                   "RIYOUSYA_BIRTHDAY, LIST_UP) VALUES ('%2', '%3', '%4', %5, 19320101, %6)"_s
                       .arg(name.section(u'　', 0, 0), name.section(u'　', 1, 1), kana)
                       .arg(sex)
                       .arg(id == 3 ? 0 : 1));
        // Odd ids get KAIGODO 12 and even ids get 21. Only id 4 has the open end 99999999; the
        // others end on 2016-03-31.
        m_db->exec(u"INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE) "
                   "VALUES (%1, %2, 20150401, %3)"_s.arg(id)
                       .arg(id % 2 ? 12 : 21)
                       .arg(id == 4 ? 99999999 : 20160331));
    }
    // Built after the data, so screens opened from this context see every row.
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
}

void TestFormRiyousyaList::cleanup()
{
    delete m_list.data();
    m_ctx.reset();
    m_db.reset();
}

void TestFormRiyousyaList::menuButtonOpensTheFilledList()
{
    MenuScreens screens(m_ctx->context);
    TfrmBase *screen = screens.Screen(MenuScreen::RiyousyaList);
    QVERIFY(screen);
    m_list = qobject_cast<TfrmRiyousyaList *>(screen);
    QVERIFY(m_list);
    // Asking again returns the same screen, so the menu keeps one list screen.
    QCOMPARE(screens.Screen(MenuScreen::RiyousyaList), screen);
    TfrmRiyousyaList *l = m_list;
    QCOMPARE(l->windowTitle(), u"利用者一覧"_s);
    // The last kana button is down at first. The count is 5 because 佐藤 with LIST_UP 0 is hidden.
    QVERIFY(l->KanaButtons.last()->Down());
    QCOMPARE(l->LabelDisplayCount->text(), u"表示数（5）"_s);
    QCOMPARE(l->GridList->RowCount(), 7);
    // Cells takes the column first. Row 1 is 安藤, row 2 is 加藤, whose sex 2 shows as 女, and row 3 is
    // 山田 (id 4), whose 99999999 end shows blank.
    QCOMPARE(l->GridList->Cells(3, 1), u"安藤　一郎"_s);
    QCOMPARE(l->GridList->DisplayText(5, 2), u"女"_s);
    // Recipient 1 has KAIGODO 12, which shows as 要支援１.
    QCOMPARE(l->GridList->Cells(7, 1), u"要支援１"_s);
    QCOMPARE(l->GridList->Cells(9, 3), QString()); // open end

    // A picture of the list: <build>/tests/Forms/recipients/riyousya-list.png.
    l->resize(1100, 600);
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l));
    // The picture is saved next to the test binary.
    QVERIFY(l->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(u"riyousya-list.png"_s)));

    l->chkList->click();
    // Checking the box shows every recipient, including 佐藤, so the count goes to 6.
    QCOMPARE(l->LabelDisplayCount->text(), u"表示数（6）"_s);
}

void TestFormRiyousyaList::kanaButtonsFilter()
{
    auto *l = new TfrmRiyousyaList(m_ctx->context);
    QMetaObject::invokeMethod(l->KanaButtons[7], "clicked"); // ヤ行
    QVERIFY(l->KanaButtons[7]->Down());
    // KanaIndex is the button index plus one: button 7 gives index 8. 山田 and 湯川 match, and 湯川 is
    // the second row.
    QCOMPARE(l->logic().KanaIndex, 8);
    QCOMPARE(l->LabelDisplayCount->text(), u"表示数（2）"_s);
    QCOMPARE(l->GridList->Cells(3, 2), u"湯川　三郎"_s);
    QMetaObject::invokeMethod(l->KanaButtons[1], "clicked"); // カ行
    // カ行 leaves only 加藤, since 佐藤 is in サ行.
    QCOMPARE(l->LabelDisplayCount->text(), u"表示数（1）"_s);
    delete l;
}

void TestFormRiyousyaList::newRecipientComesBackSelected()
{
    auto *l = new TfrmRiyousyaList(m_ctx->context);
    l->show();
    // 詳細 on the trailing empty row cannot open anything.
    l->GridList->SetRow(l->GridList->RowCount() - 1);
    l->btnEditClick();
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"利用者情報を開くことが出来ません。"_s});
    l->btnAddNewClick();
    // The recipient screen opens inside the context's host. RiyousyaId -1 marks a new recipient.
    auto *r = qobject_cast<TfrmRiyousya *>(m_ctx->host.Hosted.data());
    QVERIFY(r);
    QCOMPARE(r->logic().RiyousyaId, -1);
    r->EditName_1->setText(u"岡田"_s);
    r->EditKana->setText(u"ｵｶﾀﾞ ﾏｺﾄ"_s);
    // The log is cleared so that only the save's message is compared.
    m_ctx->prompter.log.clear();
    r->btnSaveClick();
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"登録しました。"_s});
    QVERIFY(r->close());
    QCOMPARE(l->LabelDisplayCount->text(), u"表示数（6）"_s);
    // Closing the recipient screen refreshes the list to six shown rows and selects row 6.
    QCOMPARE(l->GridList->Row(), 6); // Added: the last data row
    delete l;
}

void TestFormRiyousyaList::printChoices()
{
    // Fixes today at 2016-03-01, which makes the dialog's month default 平成28年03月.
    m_ctx->clock.set(QDateTime(QDate(2016, 3, 1), QTime(9, 0)));
    auto *l = new TfrmRiyousyaList(m_ctx->context);
    // An unreadable month: said, no report.
    bool enabledAtFirst = true, enabledForKaigoHoken = false;
    // The hook stands in for showing the dialog. Per the comments below, returning 1 means 印刷 and
    // 2 means 閉じる. The month field is disabled at first and enabled once 介護保険 is chosen.
    l->PrintDialogHook = [&](TfrmRiyousyaPrint &d) {
        enabledAtFirst = d.EditMonth->isEnabled();
        d.rbKaigoHoken->click();
        enabledForKaigoHoken = d.EditMonth->isEnabled();
        d.logic().Month = u"abc"_s;
        return 1;
    };
    l->btnPrintClick();
    QVERIFY(!enabledAtFirst);
    QVERIFY(enabledForKaigoHoken);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"「abc」は正しい日付ではありません。"_s});
    QVERIFY(!l->ShownRiyousyaListKaigodo());
    // 閉じる prints nothing; 印刷 of the list opens its report.
    l->PrintDialogHook = [](TfrmRiyousyaPrint &) { return 2; };
    l->btnPrintClick();
    QVERIFY(!l->ShownRiyousyaList());
    QString month, term;
    l->PrintDialogHook = [&](TfrmRiyousyaPrint &d) {
        month = d.EditMonth->text();
        term = d.chkTerm->text();
        return 1;
    };
    l->btnPrintClick();
    QCOMPARE(month, u"平成28年03月"_s);
    QCOMPARE(term, u"すでに有効期限切れも印刷する"_s);
    QVERIFY(l->ShownRiyousyaList());
    l->ShownRiyousyaList()->FinishPaging();
    // The report joins the name parts with a half-width space, while the grid uses a full-width
    // one.
    QCOMPARE(l->ShownRiyousyaList()->PreviewPage(1).texts(u"itmName"_s).first(), u"安藤 一郎"_s);
    // The report is deleted before the list that showed it.
    delete l->ShownRiyousyaList();
    delete l;
}

int main(int argc, char **argv)
{
    // dir lives for the whole run. The offscreen screen is set up before QApplication exists.
    QTemporaryDir dir;
    UseLargeOffscreenScreen(dir);
    QApplication app(argc, argv);
    TestFormRiyousyaList t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_formriyousyalist.moc"
