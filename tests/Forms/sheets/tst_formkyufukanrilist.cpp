// The sheet list on screen, headless: fixing a month, the kana bar, ticking, and the way to a
// sheet and back (詳細 → 登録 → 閉じる) with a scripted Prompter. Saves a picture of the list
// (kyufukanri-list.png beside the test) for people to look at.

#include "Clock.h"
#include "FormJigyousyoSelect.h"
#include "FormKyufuKanri.h"
#include "FormKyufuKanriList.h"
#include "FormKyufuKanriPrintSel.h"
#include "LargeOffscreen.h"
#include "MenuScreens.h"
#include "plButton.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "SaNumEdit.h"
#include "ScriptedPrompter.h"
#include "SheetFixture.h"
#include "ShineSpdBtn.h"
#include "StringGridEx.h"
#include "TestScreenContext.h"
#include "UnitCodeTable.h"
#include "OpenWindow.h"

#include "BitCheckBox.h"
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace SheetFixture;

// Qt Test runs each private slot below as one test, in declaration order. Every test builds its
// own TestDatabase and TestScreenContext, so no state passes from one test to the next.
class TestFormKyufuKanriList : public QObject
{
    Q_OBJECT
private slots:
    void menuButtonHostsTheList();
    void monthKanaAndTicks();
    void listToSheetAndBack();
    void reportButtonsOpenTheirPreviews();
    void transferShowsWhatIsStored();
};

namespace {

// Two offices, one care manager and nine recipients, listed in kana order so the kana bar filters
// can be counted. Each recipient gets a period, a service row and, except 井上 (id 2), a May 2015
// sheet with one line of 1000 + id*100 units (id 3 gives 1300). June holds sheets only for 青木 (1),
// 加藤 (3) and 木村 (4). So in June most rows show 前月有, and three rows cannot be ticked.
void seed(TestDatabase &db)
{
    addOffice(db, 1, u"1370000001"_s, u"さくらケアプランセンター"_s, 0, 0, {46});
    addOffice(db, 3, u"1370000003"_s, u"訪問介護ひまわり"_s, 0, 1, {61});
    addTantou(db, 1, 1, u"01234567"_s, u"山田　太郎"_s);
    const struct
    {
        const char16_t *name1, *name2, *kana;
        int kaigodo;
    } people[] = {
        {u"青木", u"一郎", u"ｱｵｷ ｲﾁﾛｳ", 12}, {u"井上", u"花子", u"ｲﾉｳｴ ﾊﾅｺ", 13},  {u"加藤", u"三郎", u"ｶﾄｳ ｻﾌﾞﾛｳ", 21},
        {u"木村", u"四郎", u"ｷﾑﾗ ｼﾛｳ", 6},     {u"佐藤", u"五月", u"ｻﾄｳ ｻﾂｷ", 12},   {u"田中", u"六郎", u"ﾀﾅｶ ﾛｸﾛｳ", 13},
        {u"中村", u"七海", u"ﾅｶﾑﾗ ﾅﾅﾐ", 12},   {u"山田", u"八重", u"ﾔﾏﾀﾞ ﾔｴ", 22},   {u"渡辺", u"九郎", u"ﾜﾀﾅﾍﾞ ｸﾛｳ", 13},
    };
    // Ids follow the array order, 1 to 9. The checks on id 2 and id 5 below depend on that order.
    int id = 0;
    for (const auto &p : people) {
        ++id;
        // Only 佐藤 (id 5) gets the trailing 1. That is what makes 佐藤's 選択 cell start at "0" in
        // monthKanaAndTicks instead of "1".
        addRecipient(db, id, QString::fromUtf16(p.name1), QString::fromUtf16(p.name2), QString::fromUtf16(p.kana), 1,
                     id == 5 ? QVariant(1) : QVariant());
        // The insured number pads the id to two digits after eight zeros, so id 1 gives
        // "0000000001".
        addPeriod(db, id, Period{.kaigodo = p.kaigodo,
                                 .hihokensyaNo = u"00000000%1"_s.arg(id, 2, 10, QChar(u'0')),
                                 .keikakuTantousyaNo = 1234567});
        addService(db, id, 1, 3);
        // 井上 is skipped, so this recipient has no sheet in either month. listToSheetAndBack relies
        // on that to open an empty sheet.
        if (id != 2) {
            addSheet(db, id, 201505, Sheet{.kaigodo = p.kaigodo});
            addLine(db, id, 201505, 3, 11, 1000 + id * 100);
        }
    }
    // 作成区分 1, 2 and 3 here give June's 新規, 修正 and 取消 status cells. Recipient 1 also keeps a line.
    addSheet(db, 1, 201506, Sheet{.sakusei = 1, .nonService = 1});
    addLine(db, 1, 201506, 3, 11, 1200);
    addSheet(db, 3, 201506, Sheet{.sakusei = 2, .nonService = 2});
    addSheet(db, 4, 201506, Sheet{.sakusei = 3, .nonService = 1});
    commit(db);
}

// Grid rows 0 and 1 are headings, so the scan starts at row 2. It returns -1 when no row holds the
// name.
int rowOfName(TStringGridEx *g, const QString &name)
{
    for (int r = 2; r < g->RowCount(); ++r)
        if (g->Cells(ColName, r) == name)
            return r;
    return -1;
}

// Mouse events go to the grid's viewport, not to the grid widget itself. The click lands in the
// middle of the cell's rectangle.
void clickCell(TStringGridEx *g, int col, int row)
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, row).center());
}

} // namespace

// The menu builds the list screen on request and hands back the same object on a second request.
// Deleting it must leave no dangling QPointer.
void TestFormKyufuKanriList::menuButtonHostsTheList()
{
    TestDatabase db;
    TestScreenContext ctx(db);
    MenuScreens screens(ctx.context);
    TfrmBase *screen = screens.Screen(MenuScreen::KyufuKanriList);
    QVERIFY(screen);
    // qobject_cast yields null unless the screen really is a TfrmKyufuKanriList, so the comparison
    // on the next line checks the concrete type.
    QPointer<TfrmKyufuKanriList> listScreen = qobject_cast<TfrmKyufuKanriList *>(screen);
    QCOMPARE(screen, static_cast<TfrmBase *>(listScreen));
    // A second request must not build a new screen.
    QCOMPARE(screens.Screen(MenuScreen::KyufuKanriList), screen);
    QCOMPARE(screen->windowTitle(), u"給付管理票"_s);
    // Deleting the screen must clear the QPointer; if the screen were leaked or shared, the
    // pointer would stay non-null.
    delete screen;
    QVERIFY(!listScreen);
}

void TestFormKyufuKanriList::monthKanaAndTicks()
{
    TestDatabase db;
    seed(db);
    // The clock is fixed on 2015-06-20 and the database records no month, so the month box opens
    // on the clock's month, 平成27年06月.
    TestScreenContext ctx(db, QDateTime(QDate(2015, 6, 20), QTime(9, 0)));
    ScriptedPrompter &p = ctx.prompter;
    QPointer<TfrmKyufuKanriList> listScreen = new TfrmKyufuKanriList(ctx.context);
    TfrmKyufuKanriList *list = listScreen;
    list->resize(1180, 640);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QCOMPARE(list->EditMonth->text(), u"平成27年06月"_s);
    // Before 設定, only the two heading rows exist.
    QCOMPARE(list->GridList->RowCount(), 2);
    QVERIFY(list->sbAll->Down());
    QVERIFY(!list->btnPrint->isHidden() && !list->btnJissekiListPrint->isHidden());
    QVERIFY(list->btnJissekiHoukoku->isHidden());

    // 前月 and 次月 change only the edit.
    QTest::mouseClick(list->btnBeforeMonth, Qt::LeftButton);
    // 前月 steps back one month in the edit; 次月 returns to June. The row count stays 2, because
    // neither button reloads the list.
    QCOMPARE(list->EditMonth->text(), u"平成27年05月"_s);
    QTest::mouseClick(list->btnNextMonth, Qt::LeftButton);
    QCOMPARE(list->GridList->RowCount(), 2);
    // 設定 fixes the month and loads all nine recipients.
    QTest::mouseClick(list->btnSet, Qt::LeftButton);
    QCOMPARE(list->logic().KyufuMonth, 201506);
    QCOMPARE(list->GridList->RowCount(), 2 + 9);
    QCOMPARE(list->LabelCount->text(), u"表示【9件】"_s);
    // Once the month is fixed, the month box, 設定 and the show-all box are disabled until リセット.
    QVERIFY(!list->EditMonth->isEnabled() && !list->btnSet->isEnabled() && !list->chkTeikyouMonth->isEnabled());
    QCOMPARE(list->GridList->Row(), 2);
    QCOMPARE(list->GridList->RowHeights(1), -1);

    // Ticking: a row with last month's sheet toggles; a row that has a sheet does not.
    const int sato = rowOfName(list->GridList, u"佐藤　五月"_s);
    QCOMPARE(list->GridList->Cells(ColSentaku, sato), u"0"_s); // KYUFU_NON_COPY
    clickCell(list->GridList, ColSentaku, sato);
    QCOMPARE(list->GridList->Cells(ColSentaku, sato), u"1"_s);
    // After a tick, the cursor moves off the tick column to the name column.
    QCOMPARE(list->GridList->Col(), int(ColName));
    // 青木 has a June sheet. The 選択 cell is empty and a click leaves it empty.
    const int aoki = rowOfName(list->GridList, u"青木　一郎"_s);
    clickCell(list->GridList, ColSentaku, aoki);
    QCOMPARE(list->GridList->Cells(ColSentaku, aoki), QString());

    // The picture is written next to the test executable, for people to inspect; nothing compares
    // it.
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufukanri-list.png"_s);
    QVERIFY(list->grab().save(png));
    qInfo("list saved to %s", qPrintable(png));

    // The Delete key asks before 削除.
    list->GridList->SelectCell(ColName, aoki);
    // Answering No must leave the sheet: 青木's 新規 cell (作成区分 1) still reads "1".
    p.answers = {Prompter::IDNO};
    QTest::keyClick(list->GridList, Qt::Key_Delete);
    QCOMPARE(p.texts().last(), u"選択された提供を削除します。よろしいですか？"_s);
    QCOMPARE(list->GridList->Cells(ColSinki, aoki), u"1"_s);
    // Clearing the log lets the final check on p.texts() see only the month-error message.
    p.log.clear();

    // The kana bar.
    QTest::mouseClick(list->sbKa, Qt::LeftButton);
    QVERIFY(list->sbKa->Down() && !list->sbAll->Down());
    QCOMPARE(list->GridList->RowCount(), 2 + 2);
    QCOMPARE(list->GridList->Cells(ColName, 2), u"加藤　三郎"_s);
    QTest::mouseClick(list->sbYa, Qt::LeftButton);
    QCOMPARE(list->GridList->RowCount(), 2 + 1);
    QTest::mouseClick(list->sbAll, Qt::LeftButton);
    QCOMPARE(list->GridList->RowCount(), 2 + 9);

    // リセット frees the month; the list stays until the next 設定.
    QTest::mouseClick(list->btnReset, Qt::LeftButton);
    // リセット frees the month box but keeps the rows until the next 設定.
    QVERIFY(list->EditMonth->isEnabled());
    QCOMPARE(list->GridList->RowCount(), 2 + 9);
    // Every reload reads すべての利用者を表示する, a kana button's too, not only 設定.
    db.exec(u"UPDATE M_RIYOUSYA SET LIST_UP = 0 WHERE RIYOUSYA_ID = 6"_s); // 田中
    QTest::mouseClick(list->sbTa, Qt::LeftButton);
    QCOMPARE(list->GridList->RowCount(), 2);
    QTest::mouseClick(list->chkTeikyouMonth, Qt::LeftButton);
    QVERIFY(list->chkTeikyouMonth->Checked());
    QTest::mouseClick(list->sbTa, Qt::LeftButton);
    QCOMPARE(list->GridList->RowCount(), 2 + 1);
    QCOMPARE(list->GridList->Cells(ColName, 2), u"田中　六郎"_s);
    QTest::mouseClick(list->chkTeikyouMonth, Qt::LeftButton);
    QTest::mouseClick(list->sbAll, Qt::LeftButton);
    // With show-all unticked again, the full list is the nine recipients minus the hidden 田中.
    QCOMPARE(list->GridList->RowCount(), 2 + 8);
    // Month 13 cannot be parsed. 設定 must show exactly one error and no other prompt.
    list->EditMonth->setText(u"平成27年13月"_s);
    QTest::mouseClick(list->btnSet, Qt::LeftButton);
    QCOMPARE(p.texts(), QStringList{u"提供年月の日付に誤りがあります。"_s});
    QVERIFY(p.unexpectedQuestions.isEmpty());
    // Closing deletes the screen; QTRY_VERIFY waits for the QPointer to become null.
    list->close();
    QTRY_VERIFY(!listScreen);
}

void TestFormKyufuKanriList::listToSheetAndBack()
{
    TestDatabase db;
    seed(db);
    TestScreenContext ctx(db, QDateTime(QDate(2015, 6, 20), QTime(9, 0)));
    ScriptedPrompter &p = ctx.prompter;
    QPointer<TfrmKyufuKanriList> listScreen = new TfrmKyufuKanriList(ctx.context);
    TfrmKyufuKanriList *list = listScreen;
    list->resize(1180, 640);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QTest::mouseClick(list->btnSet, Qt::LeftButton);

    // 井上 has no sheet in either month: opened with a double click on the name.
    const int row = rowOfName(list->GridList, u"井上　花子"_s);
    QVERIFY(row >= 2);
    const QPoint at = list->GridList->CellRect(ColName, row).center();
    // A single click first selects the cell; the double click that follows opens the sheet. The
    // sheet is hosted in ctx.host, not shown as a separate window.
    QTest::mouseClick(list->GridList->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->GridList->viewport(), Qt::LeftButton, {}, at);
    QPointer<TfrmKyufuKanri> sheetScreen = qobject_cast<TfrmKyufuKanri *>(ctx.host.Hosted.data());
    QVERIFY(sheetScreen);
    TfrmKyufuKanri *sheet = sheetScreen;
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->PanelName->text(), u"井上　花子"_s);
    QCOMPARE(sheet->PanelMonth->text(), u"平成27年06月"_s);
    // Period kaigodo 13 is shown as 要支援２, and the 要支援２ panel is visible.
    QCOMPARE(sheet->ComboBoxKaigodo->currentText(), u"要支援２"_s);
    QCOMPARE(sheet->ComboBoxKyotakuTantou->currentText(), u"山田　太郎"_s);
    QVERIFY(sheet->PanelKaigoSien_2->isVisible());
    // The service grid holds only its two heading rows.
    QCOMPARE(sheet->GridService->RowCount(), 2);

    // 登録 without a line or 介護支援: refused.
    QTest::mouseClick(sheet->btnSave, Qt::LeftButton);
    QCOMPARE(p.texts().last(), u"介護支援またはサービス情報がないため登録できません。"_s);

    // A line: the establishment by double click, the units, 追加.
    const QPoint office = sheet->GridJigyousyo->CellRect(1, 2).center();
    QTest::mouseClick(sheet->GridJigyousyo->viewport(), Qt::LeftButton, {}, office);
    QTest::mouseDClick(sheet->GridJigyousyo->viewport(), Qt::LeftButton, {}, office);
    QCOMPARE(sheet->PanelJigyousyoCode->text(), u"1370000003"_s);
    QCOMPARE(sheet->ComboBoxServiceClass->currentIndex(), 0);
    sheet->EditTaniSu->SetText(u"2400"_s);
    // 追加 appends a line with 2400 units in column 7. It formats the total with a thousands
    // separator and clears the office code for the next line.
    QTest::mouseClick(sheet->btnAdd, Qt::LeftButton);
    QCOMPARE(sheet->GridService->RowCount(), 3);
    QCOMPARE(sheet->GridService->Cells(7, 2), u"2400"_s);
    QCOMPARE(sheet->LabelGoukeiTani->text(), u"2,400"_s);
    QVERIFY(sheet->PanelJigyousyoCode->text().isEmpty());
    // This choice is what the list later shows as 七の二.
    sheet->rb7_2->setChecked(true);

    QTest::mouseClick(sheet->btnSave, Qt::LeftButton);
    QCOMPARE(p.texts().last(), u"登録しました。"_s);
    // The save writes the line. It also records June in KYUFU_MAXMONTH, which the list uses to
    // pick its opening month.
    QCOMPARE(db.scalar(u"SELECT KYUFU_TANI FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = 2 AND KYUFU_MONTH = 201506"_s), 2400);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = 201506"_s), 1);
    // The list's row shows the saved sheet at once.
    QCOMPARE(list->GridList->Cells(ColSinki, row), u"1"_s);
    QCOMPARE(list->GridList->Cells(ColNana2, row), u"1"_s);

    // Back: nothing changed since the save, so no question.
    const int questions = int(p.log.size());
    QTest::mouseClick(sheet->btnEnd, Qt::LeftButton);
    QTRY_VERIFY(!sheetScreen);
    QCOMPARE(int(p.log.size()), questions);
    QCOMPARE(list->GridList->Cells(ColKaigodo, row), u"要支援２"_s);
    // The row now has a June sheet, so it is marked 非選択 and cannot be ticked for copying.
    QCOMPARE(list->GridList->Cells(ColHiSentaku, row), u"1"_s);
    QVERIFY(p.unexpectedQuestions.isEmpty());
    list->close();
    QTRY_VERIFY(!listScreen);
}

// 給付一覧 and 給付実績 of the month typed in the month box, through their dialogs to a preview.
void TestFormKyufuKanriList::reportButtonsOpenTheirPreviews()
{
    TestDatabase db;
    seed(db);
    TestScreenContext ctx(db, QDateTime(QDate(2015, 6, 20), QTime(9, 0)));
    ScriptedPrompter &p = ctx.prompter;
    QPointer<TfrmKyufuKanriList> listScreen = new TfrmKyufuKanriList(ctx.context);
    TfrmKyufuKanriList *list = listScreen;
    list->resize(1180, 640);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    // The month is typed but not fixed with 設定. The reports use the typed May, while the grid
    // stays empty.
    list->EditMonth->setText(u"平成27年05月"_s);

    // btnPrint opens a modal dialog, and the click does not return until that dialog closes. The
    // zero timer runs inside the dialog's event loop and presses OK there.
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(ShownWindow<TfrmKyufuKanriPrintSel>());
        QTest::mouseClick(OpenWindow<TfrmKyufuKanriPrintSel>()->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(list->btnPrint, Qt::LeftButton);
    QTRY_VERIFY(list->ShownKyufuKanriList());
    // The preview belongs to the list screen, and closing the list must not leave it behind.
    QCOMPARE(list->ShownKyufuKanriList()->parent(), list);
    // Pages must be finished before PreviewPage can be read.
    list->ShownKyufuKanriList()->FinishPaging();
    QCOMPARE(list->ShownKyufuKanriList()->PreviewPage(1).texts(u"itmName"_s).mid(0, 2),
             (QStringList{u"青木　一郎"_s, u"加藤　三郎"_s})); // kana order (井上 has no sheet)

    // The office dialog is found as the active modal widget. The lambda selects every office
    // before OK, so the report has offices to print.
    QTimer::singleShot(0, [] {
        const auto shown = [] { return qobject_cast<TfrmJigyousyoSelect *>(QApplication::activeModalWidget()); };
        QTRY_VERIFY(shown() && shown()->isVisible());
        TfrmJigyousyoSelect *dialog = shown();
        dialog->btnAllSelectClick();
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(list->btnJissekiListPrint, Qt::LeftButton);
    QTRY_VERIFY(list->ShownKyufuJisseKiList());
    TrptKyufuJisseKiList *jisseki = list->ShownKyufuJisseKiList();
    jisseki->FinishPaging();
    QCOMPARE(jisseki->PreviewPage(1).text(u"itmServiceJigyousyoName"_s), u"訪問介護ひまわり　様"_s);
    QCOMPARE(jisseki->PreviewPage(1).texts(u"itmNo"_s).at(6), u"7"_s);
    // Neither report disables the grid or prompts the user.
    QVERIFY(list->GridList->isEnabled());
    QVERIFY(p.log.isEmpty());
    // The previews are deleted before the list closes, so the QTRY on the QPointer sees only the
    // list's own deletion.
    delete list->ShownKyufuKanriList();
    delete jisseki;
    list->close();
    QTRY_VERIFY(!listScreen);
}

// A care level changed on the recipient screen after the list was read: after 基本転記 the grid
// shows it (and what the sheets now hold), the ticks for 複写 and the chosen row stay.
void TestFormKyufuKanriList::transferShowsWhatIsStored()
{
    TestDatabase db;
    seed(db);
    TestScreenContext ctx(db, QDateTime(QDate(2015, 6, 20), QTime(9, 0)));
    ScriptedPrompter &p = ctx.prompter;
    QPointer<TfrmKyufuKanriList> listScreen = new TfrmKyufuKanriList(ctx.context);
    TfrmKyufuKanriList *list = listScreen;
    list->resize(1180, 640);
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QTest::mouseClick(list->btnSet, Qt::LeftButton);
    const int aoki = rowOfName(list->GridList, u"青木　一郎"_s);
    const int sato = rowOfName(list->GridList, u"佐藤　五月"_s);
    QCOMPARE(list->GridList->Cells(ColKaigodo, aoki), GetKaigodoName201404(12));
    // 佐藤 is ticked before the transfer so the test can show that the tick survives the reload.
    clickCell(list->GridList, ColSentaku, sato);
    QCOMPARE(list->GridList->Cells(ColSentaku, sato), u"1"_s);
    // The cursor is put on a row other than 青木's, to show that the selected row also survives.
    list->GridList->SelectCell(ColName, aoki + 1);

    // The master changes behind the list's back, as the recipient screen would change it.
    db.exec(u"UPDATE M_RIYOUSYA_KAIGODO SET KAIGODO = 22 WHERE RIYOUSYA_ID = 1"_s);
    p.answers = {Prompter::IDYES};
    QTest::mouseClick(list->btnRiyousyaTenki, Qt::LeftButton);
    // Exactly one prompt, the question, is shown; a successful transfer adds no message.
    QCOMPARE(p.texts(), QStringList{u"給付済みの基本情報を利用者情報より転記します。\n\rよろしいですか？"_s});
    QCOMPARE(db.scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = 201506"_s), 22);
    QCOMPARE(list->GridList->Cells(ColKaigodo, aoki), GetKaigodoName201404(22));
    QCOMPARE(list->GridList->Cells(ColSentaku, sato), u"1"_s);
    QCOMPARE(list->GridList->Row(), aoki + 1);
    list->close();
    QTRY_VERIFY(!listScreen);
}

// The temporary directory is declared first, so it is destroyed last and outlives the application.
// UseLargeOffscreenScreen runs before QApplication is built.
int main(int argc, char **argv)
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestFormKyufuKanriList t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formkyufukanrilist.moc"
