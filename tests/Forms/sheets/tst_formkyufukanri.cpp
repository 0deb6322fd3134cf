// The sheet screen on screen, headless, end to end through its own handlers: a sheet typed in,
// saved with 登録, printed (the page model of the printed sheet) and the benefit-management work
// file ("821") of that recipient-month holding what was typed; 閉じる asking after a change of any
// field 登録 stores; the limit following the care level; an establishment whose classes cannot be
// read leaving the line inputs as they were. Saves pictures of the screen beside the test for
// people to look at: kyufukanri-sheet.png, and kyufukanri-sheet-no-lines.png (a sheet of 七の三
// alone, without a 作成区分).

#include "BlinkLabel.h"
#include "Clock.h"
#include "Cp932.h"
#include "FormKyufuKanri.h"
#include "FormKyufuKanriList.h"
#include "FormRiyousya.h"
#include "LargeOffscreen.h"
#include "PrivateServer.h"
#include "Rep8222.h"
#include "SaNumEdit.h"
#include "ScriptedPrompter.h"
#include "SheetFixture.h"
#include "StringGridEx.h"
#include "TestScreenContext.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitStrConv.h"
#include "plButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace SheetFixture;

class TestFormKyufuKanri : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedSavedPrintedAndWritten();
    void closeAsksAndKeepsScreenOnFailedChecks();
    void closeAsksAfterAHeaderChange_data();
    void closeAsksAfterAHeaderChange();
    void limitFollowsTheCareLevel();
    void typedLimitIsKeptAtTheNextVisit();
    void sheetWithoutLinesShowsNoSakusei();
    void recipientInformationAndBack();
    void typingSurvivesTheTripToRecipientInformation();
    void lineTypedButNotAddedIsAskedFor();
    void emptyEstablishmentListSaysWhereToAddOne();
    void establishmentThatCannotBeReadLeavesTheInputs();
    void refusedLineKeepsWhatWasTyped_data();
    void refusedLineKeepsWhatWasTyped();
    void unitsTypedBeforeTheEstablishmentStay();

private:
    // The seeded database of the case, the answers and texts, and today (2 July 2015).
    std::unique_ptr<TestDatabase> m_db;
    ScriptedPrompter m_prompter;
    FixedClock m_clock{QDateTime(QDate(2015, 7, 2), QTime(9, 0))};
    // The screens' context: this test's prompter and clock.
    std::unique_ptr<TestScreenContext> m_ctx;
    std::unique_ptr<ScreenContext> m_context;
};

namespace {

void seed(TestDatabase &t)
{
    addOffice(t, 1, u"1370000001"_s, u"さくらケアプランセンター"_s, 0, 0, {46});
    addOffice(t, 3, u"1370000003"_s, u"訪問介護ひまわり"_s, 0, 1, {61, 63});
    addOffice(t, 4, u"1370000004"_s, u"総合事業すみれ"_s, 3, 1, {161});
    addOffice(t, 5, u"1370000005"_s, u"委託ケアプラン"_s, 0, 1, {46});
    addTantou(t, 1, 1, u"01234567"_s, u"山田　太郎"_s);
    addTantou(t, 1, 2, u"13000002"_s, u"鈴木　花子"_s);
    addTantou(t, 5, 1, u"02000001"_s, u"委託　一郎"_s);
    exec(t, u"INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (1, '131001', '千代田区')"_s);
    addRecipient(t, 1, u"青木"_s, u"一郎"_s, u"ｱｵｷ ｲﾁﾛｳ"_s, 1, QVariant(), 19320405, 1);
    addPeriod(t, 1, Period{.start = 20150401, .kaigodo = 12, .hihokensyaNo = u"0000000123"_s, .keikakuTantousyaNo = 1234567});
    addService(t, 1, 1, 3);
    addService(t, 1, 2, 4);
    commit(t);
}

// The list and the sheet it opened.
QPointer<TfrmKyufuKanriList> openedList;
QPointer<TfrmKyufuKanri> openedSheet;

TfrmKyufuKanri *openSheet(ScreenContext &context)
{
    openedList = new TfrmKyufuKanriList(context);
    openedList->resize(1180, 640);
    openedList->show();
    openedList->EditMonth->setText(u"平成27年06月"_s);
    QTest::mouseClick(openedList->btnSet, Qt::LeftButton);
    openedList->btnEditClick();
    openedSheet = openedList->findChild<TfrmKyufuKanri *>();
    if (openedSheet) {
        openedSheet->resize(1280, 820);
        openedSheet->show();
    }
    return openedSheet;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    edit->clearFocus();
}

void chooseCombo(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

void chooseOffice(TfrmKyufuKanri *s, int row)
{
    const QPoint at = s->GridJigyousyo->CellRect(1, row).center();
    QTest::mouseClick(s->GridJigyousyo->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(s->GridJigyousyo->viewport(), Qt::LeftButton, {}, at);
}

// A line of 予防訪問介護 (class 61) at the second establishment with Units.
void addHomeCareLine(TfrmKyufuKanri *s, const QString &units)
{
    chooseOffice(s, 2);
    chooseCombo(s->ComboBoxServiceClass, u"61|"_s + GetServiceClassName201504(61));
    s->EditTaniSu->SetText(units);
    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
}

// A line of the second establishment (訪問介護ひまわり) of class Cls with Units, through 追加.
void addOfficeLine(TfrmKyufuKanri *s, int cls, const QString &units)
{
    chooseOffice(s, 2);
    chooseCombo(s->ComboBoxServiceClass, QString::number(cls) + u"|"_s + GetServiceClassName201504(cls));
    s->EditTaniSu->SetText(units);
    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
}

// The service lines on the screen, "class/units".
QStringList shownLines(TfrmKyufuKanri *s)
{
    QStringList out;
    for (int r = 2; r < s->GridService->RowCount(); ++r)
        out << s->GridService->Cells(5, r) + u"/"_s + s->GridService->Cells(7, r);
    return out;
}

// The "8222" records of a work file, each as its fields (field n at index n).
QList<QStringList> kanriRecords(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> out;
    for (const QString &line : Cp932::decode(f.readAll()).split(u"\r\n"_s)) {
        QStringList cols = line.split(u',');
        for (QString &c : cols)
            if (c.startsWith(u'"'))
                c = c.mid(1, c.size() - 2);
        if (cols.value(2) == u"8222"_s)
            out << cols.mid(1); // field n at n: drop the record class, keep the number at 0
    }
    return out;
}

void closeAll()
{
    if (openedSheet && openedSheet->Shown8222_201504()) {
        QPointer<QWidget> r(openedSheet->Shown8222_201504());
        r->close();
        delete r.data();
    }
    if (openedSheet)
        delete openedSheet;
    if (openedList)
        delete openedList;
}

} // namespace

void TestFormKyufuKanri::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    m_context = std::make_unique<ScreenContext>(
        ScreenContext{m_db->dm(), m_ctx->postal, m_prompter, m_clock, m_ctx->folders, m_ctx->host});
    seed(*m_db);
    m_prompter = ScriptedPrompter();
}

void TestFormKyufuKanri::cleanup()
{
    // The screens before the database, also after a failed case.
    closeAll();
    m_context.reset();
    m_ctx.reset();
    m_db.reset();
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
}

void TestFormKyufuKanri::typedSavedPrintedAndWritten()
{
    QTemporaryDir work;
    WorkDataFolder = work.path() + u"/"_s;
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QVERIFY(QTest::qWaitForWindowExposed(s));

    // The header as typed.
    chooseCombo(s->ComboBoxKaigodo, u"要支援２"_s);
    s->EditSikyuGendo->SetText(u"10473"_s);
    typeInto(s->EditGendogakuStartDate, u"H27/6/1"_s);
    typeInto(s->EditGendogakuEndDate, u"H28/5/31"_s);
    QCOMPARE(s->EditGendogakuEndDate->text(), u"平成28年05月31日"_s);
    chooseCombo(s->ComboBoxSakusei, u"修正"_s);
    chooseCombo(s->ComboBoxKyotakuTantou, u"鈴木　花子"_s);
    chooseCombo(s->ComboBoxItakuJigyousyo, u"委託ケアプラン"_s);
    chooseCombo(s->ComboBoxItakuTantou, u"委託　一郎"_s);
    s->rb7_2->setChecked(true);

    // Two lines: 予防訪問看護 1,500 and the comprehensive programme A1 300.
    chooseOffice(s, 2);
    QCOMPARE(s->ComboBoxServiceClass->count(), 2);
    chooseCombo(s->ComboBoxServiceClass, u"63|"_s + GetServiceClassName201504(63));
    s->EditTaniSu->SetText(u"1500"_s);
    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
    chooseOffice(s, 3);
    QCOMPARE(s->ComboBoxServiceClass->currentText(), u"A1|"_s + GetServiceClassName201504(161));
    s->EditTaniSu->SetText(u"300"_s);
    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
    QCOMPARE(s->GridService->RowCount(), 4);
    QCOMPARE(s->GridService->DisplayText(0, 3), u"2"_s);
    QCOMPARE(s->LabelGoukeiTani->text(), u"1,800"_s);

    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufukanri-sheet.png"_s);
    QVERIFY(s->grab().save(png));
    qInfo("sheet saved to %s", qPrintable(png));

    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});

    // Stored as typed.
    TQuery q(m_db->db());
    q.SQL = QStringList{u"SELECT * FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = 201506"_s};
    q.open();
    QCOMPARE(q.fieldByName(u"KAIGODO"_s).asInteger(), 13);
    QCOMPARE(q.fieldByName(u"GENDOGAKU"_s).asInteger(), 10473);
    QCOMPARE(q.fieldByName(u"GENDOGAKU_START_DATE"_s).asInteger(), 20150601);
    QCOMPARE(q.fieldByName(u"GENDOGAKU_END_DATE"_s).asInteger(), 20160531);
    QCOMPARE(q.fieldByName(u"SAKUSEI"_s).asInteger(), 2);
    QCOMPARE(q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInteger(), 13000002);
    QCOMPARE(q.fieldByName(u"ITAKU_JIGYOUSYO_ID"_s).asInteger(), 5);
    QCOMPARE(q.fieldByName(u"ITAKU_TANTOUSYA_NO"_s).asInteger(), 2000001);
    QCOMPARE(q.fieldByName(u"NON_SERVICE_NO"_s).asInteger(), 1);
    q.close();

    // Printed: the sheet of April 2015 on, read from the work file.
    QTest::mouseClick(s->btnPrint, Qt::LeftButton);
    Trpt8222_201504 *sheet = s->Shown8222_201504();
    QVERIFY(sheet);
    QVERIFY(!s->Shown8222());
    sheet->FinishPaging();
    QCOMPARE(sheet->RenderedPages(), 1);
    const LR::PageModel pg = sheet->PreviewPage(1);
    QCOMPARE(pg.text(u"itmTitle"_s), u"給付管理票（平成　２７年　６月分）"_s);
    QCOMPARE(pg.boxes(u"itmHokenNo"_s, 6), StrConv(u"131001"_s, StrConvWide));
    QCOMPARE(pg.boxes(u"itmHiHokenNo"_s, 10), StrConv(u"0000000123"_s, StrConvWide));
    QCOMPARE(pg.text(u"itmName"_s), u"青木　一郎"_s);
    QCOMPARE(pg.text(u"itmKaigodo"_s), u"要支援２"_s);
    QCOMPARE(pg.text(u"itmGendogaku"_s), StrConv(u"10473"_s, StrConvWide));
    QCOMPARE(pg.text(u"itmGendoStart"_s), GetEraMonthText(201506));
    QCOMPARE(pg.boxes(u"itmSienJigyousyoNo"_s, 10), StrConv(u"1370000001"_s, StrConvWide));
    QCOMPARE(pg.boxes(u"itmItakuJigyousyoNo"_s, 10), StrConv(u"1370000005"_s, StrConvWide));
    QCOMPARE(pg.boxes(u"itmItakuTantouNo"_s, 8), StrConv(u"02000001"_s, StrConvWide));
    QStringList offices = pg.texts(u"itmServiceJigyousyoName"_s).mid(0, 2);
    QCOMPARE(offices, (QStringList{u"訪問介護ひまわり"_s, u"総合事業すみれ"_s}));
    QCOMPARE(pg.boxes(u"itmServiceTani"_s, 5, 0), StrConv(u"1500"_s, StrConvWide));
    QCOMPARE(pg.boxes(u"itmServiceTani"_s, 5, 1), StrConv(u"300"_s, StrConvWide));
    QCOMPARE(pg.boxes(u"itmGoukeiServiceTani"_s, 5), StrConv(u"1800"_s, StrConvWide));
    // The temporary queue row is gone again.
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE"_s), 0);
    // The printout for people to look at: kyufukanri-sheet-print.pdf (and -1.png) beside the test.
    const QString pdf = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufukanri-sheet-print.pdf"_s);
    QCOMPARE(sheet->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 1);
    if (const QString pdftoppm = QStandardPaths::findExecutable(u"pdftoppm"_s); !pdftoppm.isEmpty()) {
        QProcess proc;
        proc.start(pdftoppm, {u"-png"_s, u"-r"_s, u"60"_s, pdf, pdf.chopped(4)});
        QVERIFY(proc.waitForFinished(60000));
        QCOMPARE(proc.exitCode(), 0);
    }

    // The "821" work file of the recipient-month.
    const QList<QStringList> recs = kanriRecords(WorkDataFolder + u"tmpKyufu.csv"_s);
    QCOMPARE(recs.size(), 3);
    for (const QStringList &r : recs) {
        QCOMPARE(r[2], u"201506"_s);
        QCOMPARE(r[3], u"00131001"_s); // 証記載保険者番号 with eight digits; the form prints 131001
        QCOMPARE(r[4], u"1370000001"_s);
        QCOMPARE(r[5], u"2"_s);
        QCOMPARE(r[9], u"0000000123"_s);
        QCOMPARE(r[12], u"13"_s);
        QCOMPARE(r[13], u"201506"_s);
        QCOMPARE(r[14], u"201605"_s);
    }
    QCOMPARE(recs[0][8], u"01"_s);
    QCOMPARE(recs[0][17], u"1370000003"_s);
    QCOMPARE(recs[0][19], u"63"_s);
    QCOMPARE(recs[0][20], u"1500"_s);
    QCOMPARE(recs[1][17], u"1370000004"_s);
    QCOMPARE(recs[1][19], u"A1"_s);
    QCOMPARE(recs[1][20], u"300"_s);
    QCOMPARE(recs[2][8], u"99"_s);
    QCOMPARE(recs[2][15], u"10473"_s);
    QCOMPARE(recs[2][24], u"1800"_s);
    QCOMPARE(recs[2][26], u"1370000005"_s);
    QCOMPARE(recs[2][27], u"02000001"_s);
}

void TestFormKyufuKanri::closeAsksAndKeepsScreenOnFailedChecks()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->BlinkLabel1->Caption(), QString());
    addHomeCareLine(s, u"6000"_s);
    // Above the limit of 要支援１: the warning is drawn in red, no grey shadow beside it.
    QCOMPARE(s->BlinkLabel1->Caption(), u"限度額超過"_s);
    QCOMPARE(s->BlinkLabel1->FontColor(), QColor(Qt::red));
    QVERIFY(!s->BlinkLabel1->Shadow()->Visible());
    QTRY_VERIFY(s->BlinkLabel1->TextShown());
    {
        const QImage shown = s->BlinkLabel1->Render();
        int red = 0, grey = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
                grey += qAbs(c.red() - c.green()) < 16 && c.red() < 160 ? 1 : 0;
            }
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        QCOMPARE(grey, 0);
    }
    // Deleting the line clears the warning at once.
    s->GridService->SelectCell(2, 2);
    m_prompter.answers = {Prompter::IDYES};
    QTest::mouseClick(s->btnDel, Qt::LeftButton);
    QCOMPARE(s->GridService->RowCount(), 2);
    QCOMPARE(s->BlinkLabel1->Caption(), QString());
    QCOMPARE(s->LabelGoukeiTani->text(), u"0"_s);
    // Closing: asked; Yes saves only after the same checks as 登録, which fail here.
    m_prompter.answers = {Prompter::IDYES};
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QVERIFY(openedSheet);
    QCOMPARE(m_prompter.texts().mid(m_prompter.texts().size() - 2),
             (QStringList{u"データは修正されています。登録して閉じますか？"_s,
                          u"介護支援またはサービス情報がないため登録できません。"_s}));
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH"_s), 0);
    // No: closes without saving.
    m_prompter.answers = {Prompter::IDNO};
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QTRY_VERIFY(!openedSheet);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH"_s), 0);
}

void TestFormKyufuKanri::closeAsksAfterAHeaderChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("stored");
    QTest::newRow("nothing changed") << QString() << u"KAIGODO"_s << 12;
    QTest::newRow("要介護状態") << u"kaigodo"_s << u"KAIGODO"_s << 13;
    QTest::newRow("支給限度額") << u"gendogaku"_s << u"GENDOGAKU"_s << 6000;
    QTest::newRow("限度額適用期間") << u"period"_s << u"GENDOGAKU_END_DATE"_s << 20160331;
    QTest::newRow("介護支援専門員") << u"tantou"_s << u"KEIKAKU_TANTOUSYA_NO"_s << 13000002;
    QTest::newRow("委託先") << u"itaku"_s << u"ITAKU_JIGYOUSYO_ID"_s << 5;
    QTest::newRow("七の三") << u"nana3"_s << u"NON_SERVICE_NO"_s << 2;
}

// A sheet saved with 登録, then one header field changed and nothing else: 閉じる asks, and Yes
// stores the field.
void TestFormKyufuKanri::closeAsksAfterAHeaderChange()
{
    QFETCH(QString, field);
    QFETCH(QString, column);
    QFETCH(int, stored);
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    addHomeCareLine(s, u"1000"_s);
    s->rb7_2->setChecked(true);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    m_prompter.log.clear();

    if (field == u"kaigodo"_s)
        chooseCombo(s->ComboBoxKaigodo, u"要支援２"_s);
    else if (field == u"gendogaku"_s)
        s->EditSikyuGendo->SetText(u"6000"_s);
    else if (field == u"period"_s)
        typeInto(s->EditGendogakuEndDate, u"H28/3/31"_s);
    else if (field == u"tantou"_s)
        chooseCombo(s->ComboBoxKyotakuTantou, u"鈴木　花子"_s);
    else if (field == u"itaku"_s)
        chooseCombo(s->ComboBoxItakuJigyousyo, u"委託ケアプラン"_s);
    else if (field == u"nana3"_s)
        s->rb7_3->setChecked(true);

    m_prompter.answers = {Prompter::IDYES};
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QTRY_VERIFY(!openedSheet);
    if (field.isEmpty())
        QVERIFY(m_prompter.log.isEmpty());
    else
        QCOMPARE(m_prompter.texts(), (QStringList{u"データは修正されています。登録して閉じますか？"_s, u"登録しました。"_s}));
    QCOMPARE(m_db->scalar(u"SELECT "_s + column + u" FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1 AND KYUFU_MONTH = 201506"_s),
             stored);
}

// Choosing another care level puts that level's limit of the period's table into 支給限度額 and
// the warning follows it; the clerk can still type another limit, and that is what is stored.
void TestFormKyufuKanri::limitFollowsTheCareLevel()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->ComboBoxKaigodo->currentText(), u"要支援１"_s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"5003"_s);
    addHomeCareLine(s, u"6000"_s);
    QCOMPARE(s->BlinkLabel1->Caption(), u"限度額超過"_s);

    chooseCombo(s->ComboBoxKaigodo, u"要支援２"_s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"10473"_s);
    QCOMPARE(s->BlinkLabel1->Caption(), QString());
    // typed over, and the same level chosen again keeps what was typed
    s->EditSikyuGendo->SetText(u"9000"_s);
    chooseCombo(s->ComboBoxKaigodo, u"要支援２"_s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"9000"_s);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT KAIGODO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 13);
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 9000);

    chooseCombo(s->ComboBoxKaigodo, u"事業対象者"_s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"5003"_s);
    QCOMPARE(s->BlinkLabel1->Caption(), u"限度額超過"_s);
}

// 要支援１, 詳細: 支給限度額 5,003. The clerk types 7777 and registers; 閉じる and 詳細 again (a new
// screen, as after a restart) show 7777, and 登録 without typing keeps it; the sheet printed
// through the "821" writer carries it. The warning follows the limit as it is typed.
void TestFormKyufuKanri::typedLimitIsKeptAtTheNextVisit()
{
    QTemporaryDir work;
    WorkDataFolder = work.path() + u"/"_s;
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"5003"_s);
    addHomeCareLine(s, u"6000"_s);
    QCOMPARE(s->BlinkLabel1->Caption(), u"限度額超過"_s);
    s->EditSikyuGendo->setFocus();
    s->EditSikyuGendo->SelectAll();
    QTest::keyClicks(s->EditSikyuGendo, u"7777"_s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"7777"_s);
    QCOMPARE(s->BlinkLabel1->Caption(), QString());
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 7777);
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QTRY_VERIFY(!openedSheet);
    closeAll();

    m_prompter.log.clear();
    s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->EditSikyuGendo->Text(), u"7777"_s);
    QCOMPARE(s->BlinkLabel1->Caption(), QString());
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 7777);
    QTest::mouseClick(s->btnPrint, Qt::LeftButton);
    Trpt8222_201504 *sheet = s->Shown8222_201504();
    QVERIFY(sheet);
    sheet->FinishPaging();
    QCOMPARE(sheet->PreviewPage(1).text(u"itmGendogaku"_s), StrConv(u"7777"_s, StrConvWide));
    QCOMPARE(m_prompter.log.size(), 1); // 登録しました。 alone: nothing changed, nothing asked
}

// A sheet of 七の三 alone has no service line and is stored without a 作成区分 (it is not filed
// as a benefit-management sheet): the sheet screen shows none, as the list does. With a line it
// has the clerk's choice, 新規 by default, on the screen, in the list and in the database.
void TestFormKyufuKanri::sheetWithoutLinesShowsNoSakusei()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->ComboBoxSakusei->currentText(), QString());
    s->rb7_3->setChecked(true);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT SAKUSEI FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 0);
    QCOMPARE(openedList->GridList->Cells(ColSinki, 2), QString());
    QCOMPARE(openedList->GridList->Cells(ColNana3, 2), u"1"_s);
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QTRY_VERIFY(!openedSheet);
    closeAll();

    m_prompter.log.clear();
    s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(openedList->GridList->Cells(ColSinki, 2), QString());
    QCOMPARE(s->ComboBoxSakusei->currentText(), QString());
    QVERIFY(!s->ComboBoxSakusei->isEnabled());
    QVERIFY(s->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufukanri-sheet-no-lines.png"_s)));
    addHomeCareLine(s, u"500"_s);
    QVERIFY(s->ComboBoxSakusei->isEnabled());
    QCOMPARE(s->ComboBoxSakusei->currentText(), u"新規"_s);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT SAKUSEI FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 1);
    QCOMPARE(openedList->GridList->Cells(ColSinki, 2), u"1"_s);
}

// 利用者情報 hosts the recipient screen of the sheet's recipient, owned by the sheet; back on the
// sheet, the recipient's data are read again from the masters through the list.
void TestFormKyufuKanri::recipientInformationAndBack()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->PanelHihokensyaNo->text(), u"0000000123"_s);
    QTest::mouseClick(s->btnRiyousya, Qt::LeftButton);
    QPointer<TfrmRiyousya> riyousya = qobject_cast<TfrmRiyousya *>(m_ctx->host.Hosted.data());
    QVERIFY(riyousya);
    QCOMPARE(riyousya->Owner(), s);
    QCOMPARE(riyousya->EditName_1->text(), u"青木"_s);
    s->hide(); // as the main window's panel hides the screen hosted before

    exec(*m_db, u"UPDATE M_RIYOUSYA_KAIGODO SET HIHOKENSYA_NO = '0000000456' WHERE RIYOUSYA_ID = 1"_s);
    commit(*m_db);
    riyousya->PendingQuestion = [](const QString &) { return false; };
    riyousya->close();
    QTRY_VERIFY(riyousya.isNull());
    m_ctx->host.HostScreen(s); // the owner hosted again
    QCOMPARE(m_ctx->host.Hosted.data(), s);
    QCOMPARE(s->PanelHihokensyaNo->text(), u"0000000456"_s);
    QVERIFY(m_prompter.log.isEmpty());
}

// The clerk ticks 七の三, types 4000 as the limit and starts a line, then goes to 利用者情報 and
// comes back: all of it is still there (the masters' change shows beside it), and 登録 stores it.
void TestFormKyufuKanri::typingSurvivesTheTripToRecipientInformation()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->EditSikyuGendo->Text(), QString::number(GetGendogaku201404(12)));
    addHomeCareLine(s, u"500"_s);
    s->rb7_3->setChecked(true);
    s->EditSikyuGendo->SetText(u"4000"_s);
    chooseCombo(s->ComboBoxSakusei, u"修正"_s);
    chooseOffice(s, 2);
    chooseCombo(s->ComboBoxServiceClass, u"63|"_s + GetServiceClassName201504(63));
    s->EditTaniSu->SetText(u"700"_s);

    for (int trip = 0; trip < 2; ++trip) {
        QTest::mouseClick(s->btnRiyousya, Qt::LeftButton);
        QPointer<TfrmRiyousya> riyousya = qobject_cast<TfrmRiyousya *>(m_ctx->host.Hosted.data());
        QVERIFY(riyousya);
        s->hide();
        exec(*m_db, u"UPDATE M_RIYOUSYA_KAIGODO SET HIHOKENSYA_NO = '000000045%1' WHERE RIYOUSYA_ID = 1"_s.arg(trip));
        commit(*m_db);
        riyousya->PendingQuestion = [](const QString &) { return false; };
        riyousya->close();
        QTRY_VERIFY(riyousya.isNull());
        m_ctx->host.HostScreen(s);
        QCOMPARE(s->PanelHihokensyaNo->text(), u"000000045%1"_s.arg(trip));
        QVERIFY(s->rb7_3->isChecked());
        QVERIFY(!s->rb7_2->isChecked());
        QCOMPARE(s->EditSikyuGendo->Text(), u"4000"_s);
        QCOMPARE(s->ComboBoxSakusei->currentText(), u"修正"_s);
        QCOMPARE(s->PanelJigyousyoName->text(), u"訪問介護ひまわり"_s);
        QCOMPARE(s->ComboBoxServiceClass->currentText(), u"63|"_s + GetServiceClassName201504(63));
        QCOMPARE(s->EditTaniSu->Text(), u"700"_s);
    }
    QVERIFY(m_prompter.log.isEmpty());

    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(m_db->scalar(u"SELECT NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 2);
    QCOMPARE(m_db->scalar(u"SELECT GENDOGAKU FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 4000);
    QCOMPARE(m_db->scalar(u"SELECT SAKUSEI FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = 1"_s), 2);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MONTH WHERE HIHOKENSYA_NO = '0000000451'"_s), 1);
    QCOMPARE(m_db->scalar(u"SELECT SUM(KYUFU_TANI) FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = 1"_s), 1200);
}

// A line typed in the line inputs (サービス種類 61, 給付単位数 700) and not added with 追加: 閉じる and
// 登録 ask the recipient screen's question about inputs not taken into their grid. いいえ keeps the
// screen with the line as typed; はい drops it.
void TestFormKyufuKanri::lineTypedButNotAddedIsAskedFor()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    addHomeCareLine(s, u"500"_s);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    m_prompter.log.clear();

    QStringList asked;
    bool discard = false;
    s->PendingQuestion = [&](const QString &list) {
        asked << list;
        return discard;
    };
    chooseOffice(s, 2);
    chooseCombo(s->ComboBoxServiceClass, u"61|"_s + GetServiceClassName201504(61));
    s->EditTaniSu->SetText(u"700"_s);
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QCOMPARE(asked, QStringList{u"１．サービス情報\n\r"_s});
    QVERIFY(openedSheet);
    QCOMPARE(s->EditTaniSu->Text(), u"700"_s);
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(asked.size(), 2);
    QVERIFY(m_prompter.log.isEmpty());
    QCOMPARE(s->EditTaniSu->Text(), u"700"_s);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI"_s), 1);

    // はい: 登録 saves the sheet without the line, which leaves the inputs; 閉じる asks no more.
    discard = true;
    QTest::mouseClick(s->btnSave, Qt::LeftButton);
    QCOMPARE(asked.size(), 3);
    QCOMPARE(m_prompter.texts(), QStringList{u"登録しました。"_s});
    QCOMPARE(s->EditTaniSu->Text(), QString());
    QCOMPARE(s->PanelJigyousyoCode->text(), QString());
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM R_KYUFU_MEISAI"_s), 1);
    chooseOffice(s, 2);
    QTest::mouseClick(s->btnEnd, Qt::LeftButton);
    QCOMPARE(asked.size(), 4);
    QTRY_VERIFY(openedSheet.isNull());
}

// A recipient without service establishments: the empty list says where to add one (picture:
// kyufukanri-no-establishments.png beside the test); one added on the recipient's サービス事業所情報
// tab fills the list when the sheet is shown again, and the notice goes.
void TestFormKyufuKanri::emptyEstablishmentListSaysWhereToAddOne()
{
    exec(*m_db, u"DELETE FROM M_RIYOUSYA_SERVICE WHERE RIYOUSYA_ID = 1"_s);
    commit(*m_db);
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QCOMPARE(s->GridJigyousyo->RowCount(), 2);
    QVERIFY(s->LabelJigyousyoEmpty->isVisible());
    QVERIFY(s->LabelJigyousyoEmpty->text().contains(u"「利用者情報」を開き、「サービス事業所情報」で事業所を追加"_s));
    QVERIFY(s->GridJigyousyo->viewport()->rect().contains(s->LabelJigyousyoEmpty->geometry()));
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufukanri-no-establishments.png"_s);
    QVERIFY(s->grab().save(png));

    QTest::mouseClick(s->btnRiyousya, Qt::LeftButton);
    QPointer<TfrmRiyousya> riyousya = qobject_cast<TfrmRiyousya *>(m_ctx->host.Hosted.data());
    QVERIFY(riyousya);
    s->hide();
    addService(*m_db, 1, 1, 3);
    commit(*m_db);
    riyousya->PendingQuestion = [](const QString &) { return true; };
    riyousya->close();
    QTRY_VERIFY(riyousya.isNull());
    m_ctx->host.HostScreen(s);
    QCOMPARE(s->GridJigyousyo->RowCount(), 3);
    QCOMPARE(s->GridJigyousyo->Cells(2, 2), u"訪問介護ひまわり"_s);
    QVERIFY(!s->LabelJigyousyoEmpty->isVisible());
    QVERIFY(m_prompter.log.isEmpty());
}

// The database on a server of this test's own, which is killed while the sheet is open.
void TestFormKyufuKanri::establishmentThatCannotBeReadLeavesTheInputs()
{
    if (qEnvironmentVariable("MORVINT_TEST_SERVER").isEmpty())
        QSKIP("no Firebird server to start (MORVINT_TEST_SERVER unset)");
    QTemporaryDir home;
    PrivateServer server(home.filePath(u"fb"_s));
    QVERIFY(server.start());
    m_db->reachThrough(server.server());
    m_db->db().open();
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    chooseOffice(s, 2);
    chooseCombo(s->ComboBoxServiceClass, u"63|"_s + GetServiceClassName201504(63));
    s->EditTaniSu->SetText(u"1500"_s);
    server.kill();

    // The programme office's classes cannot be read: said, and the inputs keep the first office.
    chooseOffice(s, 3);
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(m_prompter.log.first().kind, u"error"_s);
    QVERIFY2(m_prompter.log.first().text.startsWith(u"事業所のサービス種類を読み込めませんでした。\n\r"_s),
             qPrintable(m_prompter.log.first().text));
    QCOMPARE(s->PanelJigyousyoCode->text(), u"1370000003"_s);
    QCOMPARE(s->ComboBoxServiceClass->count(), 2);
    QCOMPARE(s->ComboBoxServiceClass->currentText(), u"63|"_s + GetServiceClassName201504(63));
    QCOMPARE(s->EditTaniSu->Text(), u"1500"_s);
    // What they show is what 追加 takes.
    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(s->GridService->RowCount(), 3);
    QCOMPARE(s->GridService->Cells(2, 2), u"1370000003"_s);
    QCOMPARE(s->GridService->Cells(5, 2), u"63"_s);
    QCOMPARE(s->GridService->Cells(7, 2), u"1500"_s);
}

// A refusal of 追加 or 編集 leaves the establishment, the class and the units as they were (and
// 編集 on its line), so that the clerk mends only what the message names; once taken, the inputs
// are cleared.
void TestFormKyufuKanri::refusedLineKeepsWhatWasTyped_data()
{
    QTest::addColumn<QList<int>>("before"); // classes of lines added first (400 units each)
    QTest::addColumn<int>("edited");        // the line double-clicked for 編集; -1: 追加
    QTest::addColumn<int>("cls");           // the class chosen; 0: none
    QTest::addColumn<QString>("units");     // as typed
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("mendCls");
    QTest::addColumn<QString>("mendUnits");
    QTest::addColumn<QStringList>("after"); // the lines once mended, "class/units"
    const QString noClass = u"サービス種類を選択してください。"_s, noUnits = u"単位数を入力して下さい。"_s;
    auto twice = [](int cls) -> QString {
        return u"事業所「訪問介護ひまわり」のサービス種類「"_s + GetServiceClassName201504(cls)
               + u"」の行はすでにあります。\n\r同じ事業所とサービス種類の単位数は１行にまとめて下さい。"_s;
    };
    QTest::newRow("追加 without a class") << QList<int>{} << -1 << 0 << u"500"_s << noClass << 61 << u"500"_s
                                          << QStringList{u"61/500"_s};
    QTest::newRow("追加 without units") << QList<int>{} << -1 << 61 << QString() << noUnits << 61 << u"500"_s
                                        << QStringList{u"61/500"_s};
    QTest::newRow("追加 of a line there is") << QList<int>{61} << -1 << 61 << u"500"_s << twice(61) << 63 << u"500"_s
                                             << QStringList{u"61/400"_s, u"63/500"_s};
    QTest::newRow("編集 without units") << QList<int>{61} << 0 << 61 << QString() << noUnits << 61 << u"900"_s
                                        << QStringList{u"61/900"_s};
    QTest::newRow("編集 into another line") << QList<int>{61, 63} << 1 << 61 << u"700"_s << twice(61) << 63
                                            << u"800"_s << QStringList{u"61/400"_s, u"63/800"_s};
}

void TestFormKyufuKanri::refusedLineKeepsWhatWasTyped()
{
    QFETCH(QList<int>, before);
    QFETCH(int, edited);
    QFETCH(int, cls);
    QFETCH(QString, units);
    QFETCH(QString, message);
    QFETCH(int, mendCls);
    QFETCH(QString, mendUnits);
    QFETCH(QStringList, after);
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    QStringList lines;
    for (int c : std::as_const(before)) {
        addOfficeLine(s, c, u"400"_s);
        lines << QString::number(c) + u"/400"_s;
    }
    QCOMPARE(shownLines(s), lines);
    QVERIFY(m_prompter.log.isEmpty());
    auto className = [](int c) -> QString { return QString::number(c) + u"|"_s + GetServiceClassName201504(c); };

    if (edited >= 0) {
        const QPoint at = s->GridService->CellRect(3, edited + 2).center();
        QTest::mouseClick(s->GridService->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s->GridService->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(s->btnEdit->isEnabled());
    } else {
        chooseOffice(s, 2);
    }
    if (cls != 0)
        chooseCombo(s->ComboBoxServiceClass, className(cls));
    if (units.isEmpty())
        s->EditTaniSu->Clear();
    else
        s->EditTaniSu->SetText(units);
    TplButton *button = edited >= 0 ? s->btnEdit : s->btnAdd;
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_prompter.texts(), QStringList{message});

    // Refused: nothing taken, the inputs as typed.
    QCOMPARE(shownLines(s), lines);
    QCOMPARE(s->PanelJigyousyoCode->text(), u"1370000003"_s);
    QCOMPARE(s->PanelJigyousyoName->text(), u"訪問介護ひまわり"_s);
    QCOMPARE(s->ComboBoxServiceClass->count(), 2);
    QCOMPARE(s->ComboBoxServiceClass->currentText(), cls != 0 ? className(cls) : QString());
    QCOMPARE(s->EditTaniSu->Text(), units);
    QCOMPARE(s->btnEdit->isEnabled(), edited >= 0);
    QCOMPARE(s->btnAdd->isEnabled(), edited < 0);

    // Mended: taken, and the inputs cleared for the next line.
    chooseCombo(s->ComboBoxServiceClass, className(mendCls));
    s->EditTaniSu->SetText(mendUnits);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(m_prompter.log.size(), 1);
    QCOMPARE(shownLines(s), after);
    QVERIFY(s->PanelJigyousyoCode->text().isEmpty());
    QCOMPARE(s->ComboBoxServiceClass->count(), 0);
    QVERIFY(s->EditTaniSu->Text().isEmpty());
    QVERIFY(s->btnAdd->isEnabled() && !s->btnEdit->isEnabled());
}

// Units typed before the establishment is chosen by a double-click stay, also when another
// establishment is chosen after it.
void TestFormKyufuKanri::unitsTypedBeforeTheEstablishmentStay()
{
    TfrmKyufuKanri *s = openSheet(*m_context);
    QVERIFY(s);
    s->EditTaniSu->SetText(u"1500"_s);
    chooseOffice(s, 2);
    QCOMPARE(s->PanelJigyousyoCode->text(), u"1370000003"_s);
    QCOMPARE(s->ComboBoxServiceClass->count(), 2);
    QCOMPARE(s->EditTaniSu->Text(), u"1500"_s);
    // The programme office has one class: chosen at once, the units kept.
    chooseOffice(s, 3);
    QCOMPARE(s->PanelJigyousyoCode->text(), u"1370000004"_s);
    QCOMPARE(s->ComboBoxServiceClass->currentText(), u"A1|"_s + GetServiceClassName201504(161));
    QCOMPARE(s->EditTaniSu->Text(), u"1500"_s);
    QTest::mouseClick(s->btnAdd, Qt::LeftButton);
    QVERIFY(m_prompter.log.isEmpty());
    QCOMPARE(shownLines(s), QStringList{u"A1/1500"_s});
}

int main(int argc, char **argv)
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestFormKyufuKanri t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_formkyufukanri.moc"
