// The claim-data screen as a widget, end to end through its own handlers: sheets in the database,
// ticks and additions clicked in the grid, 請求計算, the folder from the picker, データ作成, and the
// "711" and "71R" files compared as bytes with files written out by hand from the file layouts.
// Also the file-name edit's typing limit and pictures of the screen with data.
#include "ClaimScreenFixture.h"
#include "FormKyufuSeikyuData.h"
#include "FormKyufuSeikyuDataLogic.h"
#include "LargeOffscreen.h"
#include "SaNumEdit.h"
#include "ScriptedPrompter.h"
#include "ScriptedScreenParts.h"
#include "StringGridEx.h"
#include "TestDatabase.h"
#include "UnitApplication.h"
#include "UnitRegistry.h"
#include "plButton.h"
#include "plFileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace ClaimScreenFixture;

namespace {

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

// A click on a cell of a data row (row 0 is the first recipient).
void clickCell(TStringGridEx *grid, int col, int dataRow)
{
    const QRect r = grid->CellRect(col, dataRow + 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void typeMonth(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Tab);
}

} // namespace

class TestKyufuSeikyuDataScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void careBenefitClaimEndToEnd();
    void comprehensiveProgrammeClaimEndToEnd();
    void fileNameTypingLimit();

private:
    // The month 201504 of one office (４級地: 10.84 yen): a and b to claim in mode 1 (b a
    // livelihood-protection case), c not ticked, d of the comprehensive programme.
    void fixture();
    TfrmKyufuSeikyuData *openScreen(int mode);
    void calculateAndCreate(TfrmKyufuSeikyuData *s, const QList<QList<int>> &clicks);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;
    ScriptedPrompter m_prompter;
    RecordingClaimReports m_reports;
};

void TestKyufuSeikyuDataScreen::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_out = std::make_unique<QTemporaryDir>();
    AppDataFolder = m_db->dir();
    WorkDataFolder = m_db->dir() + u"/workdata/"_s;
    QDir().mkpath(WorkDataFolder);
    m_prompter = ScriptedPrompter();
    m_reports = RecordingClaimReports();
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
}

void TestKyufuSeikyuDataScreen::cleanup()
{
    delete frmKyufuSeikyuData;
    m_db.reset();
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
}

void TestKyufuSeikyuDataScreen::fixture()
{
    office(u"1310100011"_s, u"本町介護予防支援センター"_s, 46, 2, 1, 3);
    const int a = person(u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int b = person(u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    const int c = person(u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 19321111, 1);
    const int d = person(u"江藤"_s, u"四子"_s, u"ｴﾄｳ"_s, 19400101, 2);
    sheet(a, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000011111"_s}, {u"KAIGODO"_s, 12},
                      {u"NINTEI_START_DATE"_s, 20150401}, {u"NINTEI_END_DATE"_s, 20160331},
                      {u"KEIKAKU_DATE"_s, 20150320}, {u"KEIKAKU_TANTOUSYA_NO"_s, 13100001}, {u"TEKIYOU"_s, u""_s},
                      {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}});
    sheet(b, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000022222"_s}, {u"KAIGODO"_s, 13},
                      {u"KOUHI_FUTAN_NO"_s, u"12131015"_s}, {u"KOUHI_JYUKYU_NO"_s, u"7654321"_s},
                      {u"NINTEI_START_DATE"_s, 20150501}, {u"NINTEI_END_DATE"_s, 20160430},
                      {u"KEIKAKU_DATE"_s, 20150425}, {u"KEIKAKU_TANTOUSYA_NO"_s, 0}, {u"TEKIYOU"_s, u"生保受給"_s},
                      {u"SAKUSEI"_s, 1}});
    sheet(c, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000033333"_s}, {u"KAIGODO"_s, 12},
                      {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}});
    sheet(d, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000044444"_s}, {u"KAIGODO"_s, 6},
                      {u"NINTEI_START_DATE"_s, 20150401}, {u"NINTEI_END_DATE"_s, 20160331}, {u"TEKIYOU"_s, u""_s},
                      {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 2}});
    DM1->IBTransaction1.commit();
}

TfrmKyufuSeikyuData *TestKyufuSeikyuDataScreen::openScreen(int mode)
{
    delete frmKyufuSeikyuData;
    frmKyufuSeikyuData = new TfrmKyufuSeikyuData(&m_prompter, nullptr, &m_reports);
    TfrmKyufuSeikyuData *s = frmKyufuSeikyuData;
    s->LoadSeikyuData(201504, mode, 3, 1);
    s->resize(1200, 720);
    s->show();
    if (!QTest::qWaitForWindowExposed(s))
        return nullptr;
    // the claim month of the files
    typeMonth(s->EditSeikyuMonth, u"H27/5"_s);
    return s;
}

// Each click list: the data row, then the columns clicked on it.
void TestKyufuSeikyuDataScreen::calculateAndCreate(TfrmKyufuSeikyuData *s, const QList<QList<int>> &clicks)
{
    for (const QList<int> &c : clicks)
        for (int i = 1; i < c.size(); ++i)
            clickCell(s->GridList, c[i], c[0]);
    m_prompter.answers << Prompter::IDYES;
    click(s->btnCalc);
    QCOMPARE(m_prompter.texts(), QStringList{u"請求計算を行います。よろしいですか？"_s});
    m_prompter.log.clear();
    // the list came back without ticks: tick the rows to file again
    for (const QList<int> &c : clicks)
        clickCell(s->GridList, 1, c[0]);

    QList<TplBrowseFolder::Request> asked;
    s->plBrowseFolder1->SetDialog([&](const TplBrowseFolder::Request &r) {
        asked << r;
        TplBrowseFolder::Answer a;
        a.accepted = true;
        a.folder = m_out->path();
        return a;
    });
    click(s->btnSansyou);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, u"データの保存先選択"_s);
    QCOMPARE(s->EditDirectory->text(), m_out->path());
    QVERIFY(s->rbDensou->isChecked());
    click(s->btnDataCreate);
}

void TestKyufuSeikyuDataScreen::careBenefitClaimEndToEnd()
{
    fixture();
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    QCOMPARE(s->LabelTitle->text(), u" 介護給付費請求データ "_s);
    QCOMPARE(s->EditMonth->text(), u"平成27年04月"_s);
    QCOMPARE(s->EditSeikyuMonth->text(), u"平成27年05月"_s);
    QCOMPARE(s->EditFileName->text(), u"SE2015041"_s);
    QCOMPARE(s->ComboBoxJigyousyo->currentText(), u"本町介護予防支援センター"_s);
    QCOMPARE(s->GridList->RowCount(), 2 + 3);
    QCOMPARE(s->GridList->Cells(5, 2), u"青木　一子"_s);
    QVERIFY(!s->btnSeikyuSelect->isVisible());

    // 初期加算 on a row not ticked changes nothing
    clickCell(s->GridList, 9, 0);
    QCOMPARE(s->GridList->Cells(9, 2), u"0"_s);
    // a: 選択, 初期加算, 小規模加算; b: 選択
    calculateAndCreate(s, {{0, 1, 9, 10}, {1, 1}});
    const QString path = QDir(m_out->path()).filePath(u"SE2015041.CSV"_s);
    QCOMPARE(m_prompter.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    QCOMPARE(readFile(path), readFile(QStringLiteral(GOLDEN_DIR "/seikyu_711_201504.csv")));

    // the list shows the claims; the totals follow the ticks
    QCOMPARE(s->GridList->Cells(11, 2), u"1030"_s);
    QCOMPARE(s->GridList->Cells(12, 2), u"11,165"_s);
    QCOMPARE(s->GridList->Cells(12, 3), u"4,661"_s);
    QCOMPARE(s->GridList->Cells(12, 4), QString());
    QCOMPARE(s->EditHokenKensu->DisplayText(), u"2"_s);
    QCOMPARE(s->EditHokenHiyou->DisplayText(), u"15,826"_s);
    QCOMPARE(s->EditKouhiKensu->DisplayText(), u"1"_s);
    QCOMPARE(s->EditKouhiHiyou->DisplayText(), u"4,661"_s);
    QVERIFY(!s->Panel5->isEnabled());

    // the printed forms come from the work copy of the same claim
    click(s->btnYousiki1Print);
    click(s->btnYousiki7Print);
    QCOMPARE(m_reports.shown, QStringList({u"7111_201504 201504"_s, u"8124_8125 201504"_s}));
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_SAVE_FOLDER"_s), m_out->path());

    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufuseikyudata-screen.png"_s);
    QVERIFY(s->grab().save(png));
}

void TestKyufuSeikyuDataScreen::comprehensiveProgrammeClaimEndToEnd()
{
    fixture();
    TfrmKyufuSeikyuData *s = openScreen(2);
    QVERIFY(s);
    QCOMPARE(s->LabelTitle->text(), u" 総合事業費請求データ "_s);
    QCOMPARE(s->EditFileName->text(), u"CM2015041"_s);
    QCOMPARE(s->GridList->RowCount(), 2 + 1);
    QCOMPARE(s->GridList->Cells(7, 2), u"事業対象者"_s);
    // d: 選択, 初期加算
    calculateAndCreate(s, {{0, 1, 9}});
    const QString path = QDir(m_out->path()).filePath(u"CM2015041.CSV"_s);
    QCOMPARE(m_prompter.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    QCOMPARE(readFile(path), readFile(QStringLiteral(GOLDEN_DIR "/jigyou_71R_201504.csv")));
    click(s->btnYousiki1Print);
    click(s->btnSeikyuListPrint);
    QCOMPARE(m_reports.shown.size(), 2);
    QCOMPARE(m_reports.shown[0], u"7113_201504 201504"_s);
    QVERIFY(QFile::exists(WorkDataFolder + u"tmpYobocareSeikyu.csv"_s));
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_JIGYOU_SAVE_FOLDER"_s), m_out->path());

    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufuseikyudata-screen-mode2.png"_s);
    QVERIFY(s->grab().save(png));
}

void TestKyufuSeikyuDataScreen::fileNameTypingLimit()
{
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    QLineEdit *e = s->EditFileName;
    QCOMPARE(e->text(), u"SE2015041"_s); // nine characters, set by the program
    e->setFocus();
    e->end(false);
    QTest::keyClicks(e, u"X"_s);
    QCOMPARE(e->text(), u"SE2015041"_s);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, u"AB"_s);
    QCOMPARE(e->text(), u"SE20150A"_s);
    // a new service month proposes the whole name again
    click(s->btnNextMonth);
    QCOMPARE(s->EditMonth->text(), u"平成27年05月"_s);
    QCOMPARE(e->text(), u"SE2015051"_s);
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestKyufuSeikyuDataScreen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formkyufuseikyudata.moc"
