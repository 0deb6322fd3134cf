// The claim-data screen as a widget, end to end through its own handlers: sheets in the database,
// ticks and additions clicked in the grid, 請求計算, the folder from the picker, データ作成, the
// "711" and "71R" files compared as bytes with files written out by hand from the file layouts,
// and the forms its print buttons open, read as page models and held against the figures of the
// file just written. A calculation that no longer matches the sheet or the ticks on screen is
// neither filed nor printed. Also the file-name edit's typing limit, pictures of the screen with
// data and sample PDFs of the printed forms.
#include "ClaimScreenFixture.h"
#include "BrowseFolderChooser.h"
#include "Clock.h"
#include "FormKyufuSeikyuData.h"
#include "FormKyufuSeikyuDataLogic.h"
#include "LargeOffscreen.h"
#include "OpenWindow.h"
#include "RecordFields.h"
#include "Rep7111.h"
#include "Rep7113_201504.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "Rep8171_201504.h"
#include "RepKyufuSeikyuList.h"
#include "ReportPages.h"
#include "ReportSamples.h"
#include "SaNumEdit.h"
#include "UnitReport.h"
#include "ScriptedPrompter.h"
#include "StringGridEx.h"
#include "TestScreenContext.h"
#include "UnitGlobalGui.h"
#include "UnitApplication.h"
#include "UnitGlobalGui.h"
#include "UnitRegistry.h"
#include "plButton.h"
#include "plFileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStorageInfo>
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

// The records of one kind of a claim file (for "8171" also of one line kind), cut into cells that
// CsvColumn() counts. Only digits are read from them: the Shift-JIS texts stay undecoded, and no
// trail byte of Shift-JIS is a comma.
QList<QStringList> records(const QByteArray &file, const QString &kind, const QString &line = QString())
{
    QList<QStringList> out;
    for (const QByteArray &l : file.split('\n')) {
        const QStringList cells = QString::fromLatin1(l.trimmed()).remove(u'"').split(u',');
        if (cells.size() > 3 && cells[2] == kind && (line.isEmpty() || cells[3] == line))
            out << cells;
    }
    return out;
}

template <class Field> QString cell(const QStringList &record, Field f)
{
    return record.value(CsvColumn(f));
}

qint64 number(const QStringList &record, SyukeiField f)
{
    return cell(record, f).toLongLong();
}

// Digits, letters and spaces in full width, as the forms' boxes print them.
QString wide(const QString &text)
{
    QString out;
    for (QChar c : text)
        out += c == u' ' ? QChar(0x3000) : QChar(c.unicode() - 0x21 + 0xFF01);
    return out;
}

// Right-aligned in n boxes.
QString wideRight(const QString &text, int n)
{
    return wide(text.rightJustified(n, u' '));
}

using Form = SubmissionForm;

// The window of a form (of the claim list) the screen's print buttons opened, null while none is.
TBaseLRep *shown(const TfrmKyufuSeikyuData *s, Form form)
{
    return s->ReportWindows().ShownForm(form);
}

TBaseLRep *shownList(const TfrmKyufuSeikyuData *s)
{
    return s->ReportWindows().ShownSeikyuList();
}

// A sample PDF of what the screen printed, with its PNG pages, for people to look at.
void writeSample(TBaseLRep *r, const QString &name)
{
    const QString pdf = ReportSampleDir() + u"/claim-screen-"_s + name + u".pdf"_s;
    QVERIFY2(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All) > 0, qPrintable(pdf));
    if (HavePdfToPng())
        QVERIFY2(PdfToPng(pdf, 60), qPrintable(pdf));
}

const QString OfficeCode = u"1310100011"_s;
const QString OfficeName = u"本町介護予防支援センター"_s;

} // namespace

class TestKyufuSeikyuDataScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void careBenefitClaimEndToEnd();
    void comprehensiveProgrammeClaimEndToEnd();
    void livelihoodProtectionInTheProgrammeClaim();
    void law25AndAnInsuredPayerAsFiled();
    void claimBeforeApril2009EndToEnd();
    void fullDiskKeepsTheOldFile();
    void protectedFolderIsSaid();
    void fileNameTypingLimit();
    void additionTickedAfterTheCalculation();
    void sheetSwitchedAfterTheCalculation();
    void monthsAreReadOnEveryExit();

private:
    // The month 201504 of one office (４級地: 10.84 yen): a and b to claim in mode 1 (b a
    // livelihood-protection case), c not ticked, d of the comprehensive programme.
    void fixture();
    TfrmKyufuSeikyuData *openScreen(int mode, int month = 201504, int sakusei = 3, int nonService = 1,
                                    const QString &claimMonth = u"H27/5"_s);
    void calculateAndCreate(TfrmKyufuSeikyuData *s, const QList<QList<int>> &clicks);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;
    QString m_outPath; // where データ作成 writes: m_out, or a small disk mounted into it
    QString m_mounted;
    QString m_immutable; // a folder made immutable, made writable again at cleanup
    ScriptedPrompter m_prompter;
    FixedClock m_clock{QDateTime(QDate(2015, 6, 3), QTime(9, 0))}; // the day the screen opens
    BrowseFolderChooser m_folders; // the program's folder picker
    std::unique_ptr<TestScreenContext> m_ctx;
    std::unique_ptr<ScreenContext> m_context;
    QPointer<TfrmKyufuSeikyuData> m_screen;
};

void TestKyufuSeikyuDataScreen::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
    m_context = std::make_unique<ScreenContext>(
        ScreenContext{m_db->dm(), m_ctx->postal, m_prompter, m_clock, m_folders, m_ctx->host});
    m_out = std::make_unique<QTemporaryDir>();
    m_outPath = m_out->path();
    AppDataFolder = m_db->dir();
    WorkDataFolder = m_db->dir() + u"/workdata/"_s;
    QDir().mkpath(WorkDataFolder);
    m_prompter = ScriptedPrompter();
    WriteRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s, u"1"_s);
}

void TestKyufuSeikyuDataScreen::cleanup()
{
    // The report windows belong to the screen and go with it, before the database.
    delete m_screen;
    if (!m_mounted.isEmpty())
        QProcess::execute(u"umount"_s, {m_mounted});
    m_mounted.clear();
    if (!m_immutable.isEmpty())
        QProcess::execute(u"chattr"_s, {u"-i"_s, m_immutable});
    m_immutable.clear();
    QVERIFY(!OpenWindow<Trpt7111>() && !OpenWindow<Trpt8122_8123>() && !OpenWindow<Trpt8124_8125>()
            && !OpenWindow<Trpt7113_201504>() && !OpenWindow<Trpt8171_201504>() && !OpenWindow<TrptKyufuSeikyuList>());
    m_context.reset();
    m_ctx.reset();
    m_db.reset();
    QVERIFY2(m_prompter.unexpectedQuestions.isEmpty(), qPrintable(m_prompter.unexpectedQuestions.join(u'|')));
}

void TestKyufuSeikyuDataScreen::fixture()
{
    office(*m_db, OfficeCode, OfficeName, 46, 2, 1, 3);
    const int a = person(*m_db, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    const int b = person(*m_db, u"井上"_s, u"二郎"_s, u"ｲﾉｳｴ"_s, 19300710, 1);
    const int c = person(*m_db, u"上田"_s, u"三郎"_s, u"ｳｴﾀﾞ"_s, 19321111, 1);
    const int d = person(*m_db, u"江藤"_s, u"四子"_s, u"ｴﾄｳ"_s, 19400101, 2);
    sheet(*m_db, a, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000011111"_s}, {u"KAIGODO"_s, 12},
                             {u"NINTEI_START_DATE"_s, 20150401}, {u"NINTEI_END_DATE"_s, 20160331},
                             {u"KEIKAKU_DATE"_s, 20150320}, {u"KEIKAKU_TANTOUSYA_NO"_s, 13100001}, {u"TEKIYOU"_s, u""_s},
                             {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}});
    sheet(*m_db, b, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000022222"_s}, {u"KAIGODO"_s, 13},
                             {u"KOUHI_FUTAN_NO"_s, u"12131015"_s}, {u"KOUHI_JYUKYU_NO"_s, u"7654321"_s},
                             {u"NINTEI_START_DATE"_s, 20150501}, {u"NINTEI_END_DATE"_s, 20160430},
                             {u"KEIKAKU_DATE"_s, 20150425}, {u"KEIKAKU_TANTOUSYA_NO"_s, 0}, {u"TEKIYOU"_s, u"生保受給"_s},
                             {u"SAKUSEI"_s, 1}});
    sheet(*m_db, c, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000033333"_s}, {u"KAIGODO"_s, 12},
                             {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}});
    sheet(*m_db, d, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000044444"_s}, {u"KAIGODO"_s, 6},
                             {u"NINTEI_START_DATE"_s, 20150401}, {u"NINTEI_END_DATE"_s, 20160331}, {u"TEKIYOU"_s, u""_s},
                             {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 2}});
    insured(*m_db, a, u"131011"_s, u"0000011111"_s);
    insured(*m_db, b, u"131011"_s, u"H000022222"_s);
    insured(*m_db, c, u"131011"_s, u"0000033333"_s);
    insured(*m_db, d, u"131011"_s, u"0000044444"_s);
    m_db->tr().commit();
}

// The screen with its own report windows, as the main window opens it.
TfrmKyufuSeikyuData *TestKyufuSeikyuDataScreen::openScreen(int mode, int month, int sakusei, int nonService,
                                                           const QString &claimMonth)
{
    delete m_screen;
    m_screen = new TfrmKyufuSeikyuData(*m_context);
    TfrmKyufuSeikyuData *s = m_screen;
    s->LoadSeikyuData(month, mode, sakusei, nonService);
    s->resize(1200, 720);
    s->show();
    if (!QTest::qWaitForWindowExposed(s))
        return nullptr;
    // the claim month of the files
    typeMonth(s->EditSeikyuMonth, claimMonth);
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
    m_folders.Picker()->SetDialog([&](const TplBrowseFolder::Request &r) {
        asked << r;
        TplBrowseFolder::Answer a;
        a.accepted = true;
        a.folder = m_outPath;
        return a;
    });
    click(s->btnSansyou);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, u"データの保存先選択"_s);
    QCOMPARE(s->EditDirectory->text(), m_outPath);
    QVERIFY(s->rbDensou->isChecked());
    click(s->btnDataCreate);
}

void TestKyufuSeikyuDataScreen::careBenefitClaimEndToEnd()
{
    fixture();
    // The office also offers 居宅介護支援: listed twice, told apart by the class, and the entry
    // the calculation can claim is the one chosen.
    m_db->exec(u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) SELECT JIGYOUSYO_ID, 43 FROM M_JIGYOUSYO"_s);
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    QCOMPARE(s->LabelTitle->text(), u" 介護給付費請求データ "_s);
    QCOMPARE(s->EditMonth->text(), u"平成27年04月"_s);
    QCOMPARE(s->EditSeikyuMonth->text(), u"平成27年05月"_s);
    QCOMPARE(s->EditFileName->text(), u"SE2015041"_s);
    QCOMPARE(s->ComboBoxJigyousyo->count(), 2);
    QCOMPARE(s->ComboBoxJigyousyo->itemText(0), u"（居宅介護支援）"_s + OfficeName);
    QCOMPARE(s->ComboBoxJigyousyo->itemText(1), u"（介護予防支援）"_s + OfficeName);
    QCOMPARE(s->ComboBoxJigyousyo->currentIndex(), 1);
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
    const QByteArray file = readFile(path);
    QCOMPARE(file, readFile(QStringLiteral(GOLDEN_DIR "/seikyu_711_201504.csv")));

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
    // Read-only and readable: black figures on the panel's colour.
    for (TSaNumEdit *e : {s->EditHokenKensu, s->EditHokenTaniSu, s->EditHokenHiyou, s->EditKouhiKensu,
                          s->EditKouhiTaniSu, s->EditKouhiHiyou}) {
        QCOMPARE(e->Color(), s->PanelHeader->palette().color(QPalette::Window));
        const QImage shown = e->grab().toImage();
        int black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                black += qGray(shown.pixel(x, y)) < 60 ? 1 : 0;
        // The frame is grey and white: the dark pixels are the figures.
        QVERIFY2(black >= 5, qPrintable(e->objectName() + u" %1"_s.arg(black)));
    }
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufuseikyudata-screen.png"_s);
    QVERIFY(s->grab().save(png));

    // The printed forms of the month and mode, from the work copy of the same claim.
    m_prompter.log.clear();
    click(s->btnYousiki1Print);
    click(s->btnYousiki7Print);
    click(s->btnSeikyuListPrint);
    QCOMPARE(m_prompter.texts(), QStringList());
    QVERIFY(shown(s, Form::Rpt7111_201504) && shown(s, Form::Rpt8124_8125) && shownList(s));
    QVERIFY(!shown(s, Form::Rpt7111) && !shown(s, Form::Rpt8122_8123) && !shown(s, Form::Rpt7113_201504)
            && !shown(s, Form::Rpt8171_201504));
    QVERIFY(shown(s, Form::Rpt7111_201504)->isVisible() && shown(s, Form::Rpt8124_8125)->isVisible()
            && shownList(s)->isVisible());

    // 様式第一: the insurance summary and the livelihood-protection summary of the file.
    const QList<QStringList> summaries = records(file, u"7111"_s);
    QCOMPARE(summaries.size(), 2);
    const QStringList &hoken = summaries[0];
    const QStringList &seiho = summaries[1];
    QCOMPARE(cell(hoken, SyukeiField::HokenKouhi), u"1"_s);
    QCOMPARE(cell(seiho, SyukeiField::LawNo), u"12"_s);
    const auto form1 = allPages(shown(s, Form::Rpt7111_201504));
    QCOMPARE(form1.size(), 1);
    const LR::PageModel &f1 = form1[0];
    QCOMPARE(f1.text(u"itmTeikyouEra"_s), u"平成"_s);
    QCOMPARE(f1.boxes(u"itmTeikyouMonth"_s, 4), wide(u"27 4"_s));
    QCOMPARE(f1.boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
    QCOMPARE(f1.text(u"itmJigyousyoName"_s), OfficeName);
    const auto insurance = [&](SyukeiField f) {
        const QString v = cell(hoken, f);
        return QStringList{QString(), v, v};
    };
    QCOMPARE(f1.texts(u"itm_HS_Kensu"_s), insurance(SyukeiField::Kensu));
    QCOMPARE(f1.texts(u"itm_HS_Tanisu"_s), insurance(SyukeiField::Tanisu));
    QCOMPARE(f1.texts(u"itm_HS_Hiyou"_s), insurance(SyukeiField::HiyouGoukei));
    QCOMPARE(f1.texts(u"itm_HS_Hoken"_s), insurance(SyukeiField::HokenSeikyu));
    QCOMPARE(f1.texts(u"itm_HS_Tanisu"_s)[2], u"1030"_s);
    QCOMPARE(f1.texts(u"itm_HS_Hiyou"_s)[2], u"11165"_s);
    // the 生保 居宅介護支援 row and the block's total
    for (int row : {1, 15}) {
        QCOMPARE(f1.texts(u"itm_KS_Kensu"_s)[row], cell(seiho, SyukeiField::Kensu));
        QCOMPARE(f1.texts(u"itm_KS_Tanisu"_s)[row], cell(seiho, SyukeiField::Tanisu));
        QCOMPARE(f1.texts(u"itm_KS_Kouhi"_s)[row], cell(seiho, SyukeiField::KouhiSeikyu));
    }
    QCOMPARE(f1.texts(u"itm_KS_Kouhi"_s)[15], u"4661"_s);
    writeSample(shown(s, Form::Rpt7111_201504), u"7111-201504"_s);

    // 様式第七の二: one sheet per insurer and payer, a's statement and b's under livelihood
    // protection, each with its lines and totals as filed.
    const QList<QStringList> lines = records(file, u"8125"_s);
    QCOMPARE(lines.size(), 4);
    const auto form7 = allPages(shown(s, Form::Rpt8124_8125));
    QCOMPARE(form7.size(), 2);
    for (const LR::PageModel &pg : form7) {
        QCOMPARE(pg.text(u"itmSikibetu"_s), u"8125"_s);
        QCOMPARE(pg.boxes(u"itmMonth"_s, 4), wide(u"27 4"_s));
        QCOMPARE(pg.boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
        QCOMPARE(pg.boxes(u"itmHokensyaNo"_s, 6), wide(cell(lines[0], SeikyuField::HokensyaNo)));
        QCOMPARE(pg.boxes(u"itmTanisuTanka"_s, 4), wide(cell(lines[0], SeikyuField::Tanka)));
    }
    QCOMPARE(cell(lines[0], SeikyuField::Tanka), u"1084"_s);
    const LR::PageModel &aoki = form7[0];
    QCOMPARE(aoki.texts(u"itmName"_s)[0], u"青木　一子"_s);
    QCOMPARE(aoki.texts(u"itmFurigana"_s)[0], u"ｱｵｷ"_s);
    QCOMPARE(aoki.boxes(u"itmHiHokenNo"_s, 10, 0), wide(cell(lines[0], SeikyuField::HihokensyaNo)));
    QCOMPARE(aoki.boxes(u"itmKouhiFutanNo"_s, 8), QString());
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(aoki.boxes(u"itmServiceCode"_s, 6, i), wide(cell(lines[i], SeikyuField::ServiceCode)));
        QCOMPARE(aoki.boxes(u"itmTaniSu"_s, 4, i), wideRight(cell(lines[i], SeikyuField::Tanisu), 4));
    }
    QCOMPARE(aoki.boxes(u"itmSienTantouNo"_s, 8, 0), wide(cell(lines[2], SeikyuField::TantouNo)));
    QCOMPARE(aoki.boxes(u"itmSeviceTankaGouke"_s, 6, 0), wide(cell(lines[2], SeikyuField::GoukeiTani)));
    QCOMPARE(aoki.boxes(u"itmSeviceSeikyuGouke"_s, 6, 0), wide(cell(lines[2], SeikyuField::SeikyuGaku)));
    QCOMPARE(cell(lines[2], SeikyuField::SeikyuGaku), u"11165"_s);
    const LR::PageModel &inoue = form7[1];
    QCOMPARE(inoue.texts(u"itmName"_s)[0], u"井上　二郎"_s);
    QCOMPARE(inoue.boxes(u"itmHiHokenNo"_s, 10, 0), wide(cell(lines[3], SeikyuField::HihokensyaNo)));
    QCOMPARE(inoue.boxes(u"itmKouhiFutanNo"_s, 8), wide(cell(lines[3], SeikyuField::KouhiFutanNo)));
    QCOMPARE(inoue.boxes(u"itmKouhiJyukyuNo"_s, 7), wide(cell(lines[3], SeikyuField::KouhiJyukyuNo)));
    QCOMPARE(inoue.boxes(u"itmServiceCode"_s, 6, 0), wide(cell(lines[3], SeikyuField::ServiceCode)));
    QCOMPARE(inoue.texts(u"itmTekiyou"_s)[0], u"生保受給"_s);
    QCOMPARE(inoue.boxes(u"itmSeviceSeikyuGouke"_s, 6, 0), wide(cell(lines[3], SeikyuField::SeikyuGaku)));
    writeSample(shown(s, Form::Rpt8124_8125), u"8124_8125-201504"_s);

    // 給付請求一覧表: the ticked recipients by kana, the totals as the screen shows them.
    const auto list = allPages(shownList(s));
    QCOMPARE(list.size(), 1);
    const LR::PageModel &l = list[0];
    QCOMPARE(l.text(u"itmSeikyuBun"_s), u"平成２７年０５月請求分"_s);
    QCOMPARE(l.text(u"itmDate"_s), u"平成27年06月03日"_s); // the screen's today
    QCOMPARE(l.text(u"itmJigyousyo"_s), OfficeName);
    QCOMPARE(l.texts(u"itmHiHokensyaNo"_s).mid(0, 3), (QStringList{u"0000011111"_s, u"H000022222"_s, QString()}));
    QCOMPARE(l.texts(u"itmName"_s).mid(0, 2), (QStringList{u"青木　一子"_s, u"井上　二郎"_s}));
    QCOMPARE(l.texts(u"itmKouhiFutanNo"_s).mid(0, 2), (QStringList{QString(), u"12131015"_s}));
    QCOMPARE(l.texts(u"itmTanisu"_s).mid(0, 2), (QStringList{u"1,030"_s, u"430"_s}));
    QCOMPARE(l.texts(u"itmSeikyuGaku"_s).mid(0, 2),
             (QStringList{FormatThousands(number(hoken, SyukeiField::HiyouGoukei)),
                          FormatThousands(number(seiho, SyukeiField::HiyouGoukei))}));
    QCOMPARE(l.text(u"itmHokenKensu"_s), s->EditHokenKensu->DisplayText());
    QCOMPARE(l.text(u"itmHokenSeikyuGaku"_s), s->EditHokenHiyou->DisplayText());
    QCOMPARE(l.text(u"itmHokenTanisu"_s), u"1,460"_s);
    QCOMPARE(l.text(u"itmKouhiKensu"_s), s->EditKouhiKensu->DisplayText());
    QCOMPARE(l.text(u"itmKouhiSeikyuGaku"_s), s->EditKouhiHiyou->DisplayText());
    writeSample(shownList(s), u"list-201504"_s);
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
    const QByteArray file = readFile(path);
    QCOMPARE(file, readFile(QStringLiteral(GOLDEN_DIR "/jigyou_71R_201504.csv")));
    QCOMPARE(ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_JIGYOU_SAVE_FOLDER"_s), m_out->path());
    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufuseikyudata-screen-mode2.png"_s);
    QVERIFY(s->grab().save(png));

    m_prompter.log.clear();
    click(s->btnYousiki1Print);
    click(s->btnYousiki7Print);
    click(s->btnSeikyuListPrint);
    QCOMPARE(m_prompter.texts(), QStringList());
    QVERIFY(QFile::exists(WorkDataFolder + u"tmpYobocareSeikyu.csv"_s));
    QVERIFY(shown(s, Form::Rpt7113_201504) && shown(s, Form::Rpt8171_201504) && shownList(s));
    if (!m_mounted.isEmpty())
        QProcess::execute(u"umount"_s, {m_mounted});
    m_mounted.clear();
    QVERIFY(!shown(s, Form::Rpt7111) && !shown(s, Form::Rpt7111_201504) && !shown(s, Form::Rpt8122_8123)
            && !shown(s, Form::Rpt8124_8125));

    // 総合事業費請求書: the "7113" summary in the insurance block's care row and the total.
    const QList<QStringList> summaries = records(file, u"7113"_s);
    QCOMPARE(summaries.size(), 1);
    const QStringList &sum = summaries[0];
    const auto form1 = allPages(shown(s, Form::Rpt7113_201504));
    QCOMPARE(form1.size(), 1);
    const LR::PageModel &f1 = form1[0];
    QCOMPARE(f1.boxes(u"itmTeikyouMonth"_s, 4), wide(u"27 4"_s));
    QCOMPARE(f1.boxes(u"itmJigyousyoNo"_s, 10), wide(OfficeCode));
    QCOMPARE(f1.text(u"itmJigyousyoName"_s), OfficeName);
    const QList<QPair<QString, SyukeiField>> cells{{u"Count"_s, SyukeiField::Kensu},
                                                   {u"Tani"_s, SyukeiField::Tanisu},
                                                   {u"Hiyou"_s, SyukeiField::HiyouGoukei},
                                                   {u"JigyouSeikyu"_s, SyukeiField::HokenSeikyu}};
    for (const auto &c : cells) {
        QCOMPARE(f1.text(u"itmJigyouHokenCare"_s + c.first), cell(sum, c.second));
        QCOMPARE(f1.text(u"itmJigyouGoukei"_s + c.first), cell(sum, c.second));
        QCOMPARE(f1.text(u"itmJigyouHokenService"_s + c.first), QString());
    }
    QCOMPARE(f1.text(u"itmJigyouGoukeiHiyou"_s), u"7913"_s);
    writeSample(shown(s, Form::Rpt7113_201504), u"7113-201504"_s);

    // 様式第七の三: d's statement with its two lines and the totals of its "10" record.
    const QList<QStringList> meisai = records(file, u"8171"_s, u"02"_s);
    const QList<QStringList> totals = records(file, u"8171"_s, u"10"_s);
    QCOMPARE(meisai.size(), 2);
    QCOMPARE(totals.size(), 1);
    const auto form7 = allPages(shown(s, Form::Rpt8171_201504));
    QCOMPARE(form7.size(), 1);
    const LR::PageModel &etou = form7[0];
    QCOMPARE(etou.text(u"itmName"_s), u"江藤　四子"_s);
    // the file's eight-digit insurer number prints as the six digits it stands for
    QCOMPARE(cell(totals[0], KihonSyukeiField::HokensyaNo), u"00131011"_s);
    QCOMPARE(etou.boxes(u"itmHokensyaNo"_s, 6), wide(u"131011"_s));
    QCOMPARE(etou.boxes(u"itmHiHokenNo"_s, 10), wide(cell(totals[0], KihonSyukeiField::HihokensyaNo)));
    QCOMPARE(etou.boxes(u"itmJigyouNo"_s, 10), wide(OfficeCode));
    QCOMPARE(etou.boxes(u"itmMonth"_s, 4), wide(u"27 4"_s));
    for (int i = 0; i < 2; ++i) {
        const QString code = cell(meisai[i], MeisaiField::ServiceKind) + cell(meisai[i], MeisaiField::ServiceItem);
        QCOMPARE(etou.boxes(u"itmServiceCode"_s, 6, i), wide(code));
        QCOMPARE(etou.boxes(u"itmTaniSu"_s, 4, i), wideRight(cell(meisai[i], MeisaiField::Tanisu), 4));
        QCOMPARE(etou.boxes(u"itmServiceTani"_s, 6, i), wideRight(cell(meisai[i], MeisaiField::ServiceTani), 6));
    }
    QCOMPARE(etou.boxes(u"itmServiceCode"_s, 6, 0), wide(u"AF2111"_s));
    QCOMPARE(etou.boxes(u"itmSyukeiJigyouTani"_s, 6), wideRight(cell(totals[0], KihonSyukeiField::GoukeiTani), 6));
    QCOMPARE(etou.boxes(u"itmSyukeiTanka"_s, 4), wide(cell(totals[0], KihonSyukeiField::Tanka)));
    QCOMPARE(etou.boxes(u"itmSyukeiJigyouClaim"_s, 6), wideRight(cell(totals[0], KihonSyukeiField::SeikyuGaku), 6));
    QCOMPARE(etou.boxes(u"itmSyukeiJigyouClaim"_s, 6), wide(u"  7913"_s));
    writeSample(shown(s, Form::Rpt8171_201504), u"8171-201504"_s);

    const auto list = allPages(shownList(s));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].texts(u"itmName"_s).mid(0, 2), (QStringList{u"江藤　四子"_s, QString()}));
    QCOMPARE(list[0].texts(u"itmSeikyuGaku"_s)[0], FormatThousands(number(sum, SyukeiField::HiyouGoukei)));
    QCOMPARE(list[0].text(u"itmHokenKensu"_s), cell(sum, SyukeiField::Kensu));
    QCOMPARE(list[0].text(u"itmHokenSeikyuGaku"_s), s->EditHokenHiyou->DisplayText());
    writeSample(shownList(s), u"list-201504-mode2"_s);
}

// A livelihood-protection recipient of the comprehensive programme is claimed from the public
// expense, as the care-benefit claim claims b: a "7113" line of kind 2, law 12, class 06 beside the
// insurance line, the payer and recipient numbers and the public-expense columns of its "8171"
// records, its insurance columns the units with an amount of 0 (so that the units of each "7113"
// line are the sum of its statements' units); the claim form prints the line in its 公費請求 block
// and the statement its 公費分.
void TestKyufuSeikyuDataScreen::livelihoodProtectionInTheProgrammeClaim()
{
    fixture();
    const int e = person(*m_db, u"岡田"_s, u"五郎"_s, u"ｵｶﾀﾞ"_s, 19310505, 1);
    sheet(*m_db, e, 201504, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"H000055555"_s}, {u"KAIGODO"_s, 12},
                             {u"KOUHI_FUTAN_NO"_s, u"12131015"_s}, {u"KOUHI_JYUKYU_NO"_s, u"7654321"_s},
                             {u"NINTEI_START_DATE"_s, 20150401}, {u"NINTEI_END_DATE"_s, 20160331}, {u"TEKIYOU"_s, u""_s},
                             {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 2}});
    insured(*m_db, e, u"131011"_s, u"H000055555"_s);
    m_db->tr().commit();
    TfrmKyufuSeikyuData *s = openScreen(2);
    QVERIFY(s);
    QCOMPARE(s->GridList->RowCount(), 2 + 2);
    QCOMPARE(s->GridList->Cells(5, 3), u"岡田　五郎"_s);
    // d with 初期加算, e with the base fee
    calculateAndCreate(s, {{0, 1, 9}, {1, 1}});
    QCOMPARE(s->EditKouhiKensu->DisplayText(), u"1"_s);
    const QString path = QDir(m_out->path()).filePath(u"CM2015041.CSV"_s);
    const QByteArray file = readFile(path);
    QCOMPARE(file, readFile(QStringLiteral(GOLDEN_DIR "/jigyou_71R_201504_seiho.csv")));

    // "7113": the insurance line of d, the public-expense line of e (430 units at 10.84 yen).
    const QList<QStringList> summaries = records(file, u"7113"_s);
    QCOMPARE(summaries.size(), 2);
    auto line = [&](const QStringList &r) {
        QStringList out;
        for (SyukeiField f : {SyukeiField::HokenKouhi, SyukeiField::LawNo, SyukeiField::SeikyuJyouhou, SyukeiField::Kensu,
                              SyukeiField::Tanisu, SyukeiField::HiyouGoukei, SyukeiField::HokenSeikyu,
                              SyukeiField::KouhiSeikyu, SyukeiField::RiyousyaFutan})
            out << cell(r, f);
        return out.join(u',');
    };
    QCOMPARE(line(summaries[0]), u"1,0,06,1,730,7913,7913,0,0"_s);
    QCOMPARE(line(summaries[1]), u"2,12,06,1,430,4661,0,4661,0"_s);

    // "8171" of e: the public expense filled, the insurance columns the units and no amount.
    QList<QStringList> kihon, meisai, totals;
    for (const QStringList &r : records(file, u"8171"_s))
        if (cell(r, KihonField::HihokensyaNo) == u"H000055555"_s)
            (r[3] == u"01"_s ? kihon : r[3] == u"02"_s ? meisai : totals) << r;
    QCOMPARE(kihon.size(), 1);
    QCOMPARE(meisai.size(), 1);
    QCOMPARE(totals.size(), 1);
    QCOMPARE(cell(kihon[0], KihonField::KouhiFutanNo), u"12131015"_s);
    QCOMPARE(cell(kihon[0], KihonField::KouhiJyukyuNo), u"7654321"_s);
    QCOMPARE(cell(kihon[0], KihonField::Kouhi1KyufuRitu), u"100"_s);
    QCOMPARE(cell(kihon[0], KihonField::Kouhi1Tani), u"430"_s);
    QCOMPARE(cell(kihon[0], KihonField::Kouhi1SeikyuGaku), u"4661"_s);
    QCOMPARE(cell(kihon[0], KihonField::GoukeiTani), u"430"_s);
    QCOMPARE(cell(kihon[0], KihonField::SeikyuGaku), u"0"_s);
    QCOMPARE(cell(meisai[0], MeisaiField::Kouhi1Count), u"1"_s);
    QCOMPARE(cell(meisai[0], MeisaiField::Kouhi1Tani), u"430"_s);
    QCOMPARE(cell(meisai[0], MeisaiField::ServiceTani), u"430"_s);
    QCOMPARE(cell(totals[0], KihonSyukeiField::Kouhi1Tani), u"430"_s);
    QCOMPARE(cell(totals[0], KihonSyukeiField::Kouhi1SeikyuGaku), u"4661"_s);
    QCOMPARE(cell(totals[0], KihonSyukeiField::GoukeiTani), u"430"_s);
    QCOMPARE(cell(totals[0], KihonSyukeiField::Tanka), u"1084"_s);
    QCOMPARE(cell(totals[0], KihonSyukeiField::SeikyuGaku), u"0"_s);
    // the intake adds the statements' units up against each "7113" line
    int insuranceUnits = 0, kouhiUnits = 0;
    for (const QStringList &r : records(file, u"8171"_s))
        if (r[3] == u"10"_s)
            (cell(r, KihonField::HihokensyaNo) == u"H000055555"_s ? kouhiUnits : insuranceUnits)
                += cell(r, KihonSyukeiField::GoukeiTani).toInt();
    QCOMPARE(cell(summaries[0], SyukeiField::Tanisu), QString::number(insuranceUnits));
    QCOMPARE(cell(summaries[1], SyukeiField::Tanisu), QString::number(kouhiUnits));

    m_prompter.log.clear();
    click(s->btnYousiki1Print);
    click(s->btnYousiki7Print);
    QCOMPARE(m_prompter.texts(), QStringList());
    QVERIFY(shown(s, Form::Rpt7113_201504) && shown(s, Form::Rpt8171_201504));

    // 総合事業費請求書: d in the 事業費請求 block, e in the 公費請求 block's row 生保 介護予防
    // ケアマネージメント費 and its total.
    const auto form1 = allPages(shown(s, Form::Rpt7113_201504));
    QCOMPARE(form1.size(), 1);
    const LR::PageModel &f1 = form1[0];
    const QStringList suffixes{u"Count"_s, u"Tani"_s, u"Hiyou"_s};
    const QList<SyukeiField> fields{SyukeiField::Kensu, SyukeiField::Tanisu, SyukeiField::HiyouGoukei};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f1.text(u"itmJigyouHokenCare"_s + suffixes[i]), cell(summaries[0], fields[i]));
        QCOMPARE(f1.text(u"itmKouhi12Care"_s + suffixes[i]), cell(summaries[1], fields[i]));
        QCOMPARE(f1.text(u"itmKouhi12Service"_s + suffixes[i]), QString());
        QCOMPARE(f1.text(u"itmKouhiGoukei"_s + suffixes[i]), QString()); // struck out
    }
    QCOMPARE(f1.text(u"itmJigyouGoukeiJigyouSeikyu"_s), u"7913"_s);
    QCOMPARE(f1.text(u"itmKouhi12CareSeikyu"_s), u"4661"_s);
    QCOMPARE(f1.text(u"itmKouhiGoukeiSeikyu"_s), u"4661"_s);
    writeSample(shown(s, Form::Rpt7113_201504), u"7113-201504-seiho"_s);

    // 様式第七の三 of e (after d: the statements go by payer number): the numbers, the line's
    // public-expense count and units, the 公費分 totals; the 事業分 left empty.
    const auto form7 = allPages(shown(s, Form::Rpt8171_201504));
    QCOMPARE(form7.size(), 2);
    const LR::PageModel &okada = form7[1];
    QCOMPARE(okada.text(u"itmName"_s), u"岡田　五郎"_s);
    QCOMPARE(okada.boxes(u"itmKouhiFutanNo"_s, 8), wide(u"12131015"_s));
    QCOMPARE(okada.boxes(u"itmKouhiJukyuNo"_s, 7), wide(u"7654321"_s));
    QCOMPARE(okada.boxes(u"itmKouhiKaisu"_s, 2, 0), wide(u" 1"_s));
    QCOMPARE(okada.boxes(u"itmKouhiTani"_s, 6, 0), wide(u"   430"_s));
    QCOMPARE(okada.boxes(u"itmServiceTani"_s, 6, 0), wide(u"   430"_s));
    QCOMPARE(okada.boxes(u"itmSyukeiKouhiTani"_s, 6), wide(u"   430"_s));
    QCOMPARE(okada.boxes(u"itmKouhikyufuRitu"_s, 3), wide(u"100"_s));
    QCOMPARE(okada.boxes(u"itmSyukeiKouhiClaim"_s, 6), wide(u"  4661"_s));
    QCOMPARE(okada.boxes(u"itmSyukeiTanka"_s, 4), wide(u"1084"_s));
    QCOMPARE(okada.boxes(u"itmSyukeiJigyouTani"_s, 6), wide(QString(6, u' ')));
    QCOMPARE(okada.boxes(u"itmSyukeiJigyouClaim"_s, 6), wide(QString(6, u' ')));
    // d's statement carries no public expense
    QCOMPARE(form7[0].boxes(u"itmKouhiFutanNo"_s, 8), QString());
    QCOMPARE(form7[0].boxes(u"itmSyukeiKouhiClaim"_s, 6), wide(QString(6, u' ')));
    writeSample(shown(s, Form::Rpt8171_201504), u"8171-201504-seiho"_s);
}

// Three recipients of the care-benefit claim: a insured with a livelihood-protection payer number
// beside (claimed from the insurer), b without care insurance under law 12, c without care
// insurance under law 25 (中国残留邦人等). The file claims c from the public expense on a line of
// its own ("2","25","00") and names no payer on a's statement; the claim form, the statements and
// the claim list print what the file says.
void TestKyufuSeikyuDataScreen::law25AndAnInsuredPayerAsFiled()
{
    fixture();
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KOUHI_FUTAN_NO = '12131099', KOUHI_JYUKYU_NO = '1111111'"
               " WHERE HIHOKENSYA_NO = '0000011111'"_s);
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET HIHOKENSYA_NO = 'H000033333', KOUHI_FUTAN_NO = '25131015',"
               " KOUHI_JYUKYU_NO = '2222222', KEIKAKU_DATE = 20150330, NINTEI_START_DATE = 20150401,"
               " NINTEI_END_DATE = 20160331 WHERE HIHOKENSYA_NO = '0000033333'"_s);
    m_db->exec(u"UPDATE M_RIYOUSYA_KAIGODO SET HIHOKENSYA_NO = 'H000033333' WHERE HIHOKENSYA_NO = '0000033333'"_s);
    m_db->tr().commit();
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    QCOMPARE(s->GridList->RowCount(), 2 + 3);
    calculateAndCreate(s, {{0, 1}, {1, 1}, {2, 1}});
    const QString path = QDir(m_out->path()).filePath(u"SE2015041.CSV"_s);
    QCOMPARE(m_prompter.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    const QByteArray file = readFile(path);

    // "7111": a on the insurance line; b and c each on the public-expense line of its law.
    const QList<QStringList> summaries = records(file, u"7111"_s);
    auto line = [&](const QStringList &r) {
        QStringList out;
        for (SyukeiField f : {SyukeiField::HokenKouhi, SyukeiField::LawNo, SyukeiField::SeikyuJyouhou, SyukeiField::Kensu,
                              SyukeiField::Tanisu, SyukeiField::HiyouGoukei, SyukeiField::HokenSeikyu,
                              SyukeiField::KouhiSeikyu})
            out << cell(r, f);
        return out.join(u',');
    };
    QCOMPARE(summaries.size(), 3);
    QCOMPARE(line(summaries[0]), u"1,0,02,1,430,4661,4661,0"_s);
    QCOMPARE(line(summaries[1]), u"2,12,02,1,430,4661,0,4661"_s);
    QCOMPARE(line(summaries[2]), u"2,25,00,1,430,4661,0,4661"_s);
    // "8125": the payer and recipient numbers of b and c only
    const QList<QStringList> lines = records(file, u"8125"_s);
    QCOMPARE(lines.size(), 3);
    QStringList payers;
    for (const QStringList &l : lines)
        payers << cell(l, SeikyuField::HihokensyaNo) + u":"_s + cell(l, SeikyuField::KouhiFutanNo) + u"/"_s
                      + cell(l, SeikyuField::KouhiJyukyuNo);
    QCOMPARE(payers, (QStringList{u"0000011111:/"_s, u"H000022222:12131015/7654321"_s, u"H000033333:25131015/2222222"_s}));
    // the list's 公費負担者番号: the payer each is claimed from, as the file names it
    QCOMPARE((QStringList{s->GridList->Cells(13, 2), s->GridList->Cells(13, 3), s->GridList->Cells(13, 4)}),
             (QStringList{QString(), u"12131015"_s, u"25131015"_s}));
    // the screen's totals: all three, two of them from the public expense
    QCOMPARE(s->EditHokenKensu->DisplayText(), u"3"_s);
    QCOMPARE(s->EditKouhiKensu->DisplayText(), u"2"_s);
    QCOMPARE(s->EditKouhiHiyou->DisplayText(), u"9,322"_s);

    m_prompter.log.clear();
    click(s->btnYousiki1Print);
    click(s->btnYousiki7Print);
    click(s->btnSeikyuListPrint);
    QCOMPARE(m_prompter.texts(), QStringList());

    // 様式第一: law 25 on its row "25", beside 生保's, both in the block's total.
    const auto form1 = allPages(shown(s, Form::Rpt7111_201504));
    QCOMPARE(form1.size(), 1);
    const LR::PageModel &f1 = form1[0];
    QCOMPARE(f1.texts(u"itm_HS_Kensu"_s), (QStringList{QString(), u"1"_s, u"1"_s}));
    QCOMPARE(f1.texts(u"itm_HS_Hoken"_s)[2], cell(summaries[0], SyukeiField::HokenSeikyu));
    QCOMPARE(f1.findAll(u"itmKouhiNo"_s)[13]->text, u"25"_s);
    for (const auto &[row, summary] : {std::pair{1, 1}, std::pair{14, 2}}) {
        QCOMPARE(f1.texts(u"itm_KS_Kensu"_s)[row], cell(summaries[summary], SyukeiField::Kensu));
        QCOMPARE(f1.texts(u"itm_KS_Tanisu"_s)[row], cell(summaries[summary], SyukeiField::Tanisu));
        QCOMPARE(f1.texts(u"itm_KS_Kouhi"_s)[row], cell(summaries[summary], SyukeiField::KouhiSeikyu));
    }
    QCOMPARE(f1.texts(u"itm_KS_Kensu"_s)[15], u"2"_s);
    QCOMPARE(f1.texts(u"itm_KS_Kouhi"_s)[15], u"9322"_s);
    writeSample(shown(s, Form::Rpt7111_201504), u"7111-201504-law25"_s);

    // 様式第七の二: a sheet per payer; a's names none.
    const auto form7 = allPages(shown(s, Form::Rpt8124_8125));
    QCOMPARE(form7.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(form7[i].boxes(u"itmHiHokenNo"_s, 10, 0), wide(cell(lines[i], SeikyuField::HihokensyaNo)));
        QCOMPARE(form7[i].boxes(u"itmKouhiFutanNo"_s, 8), wide(cell(lines[i], SeikyuField::KouhiFutanNo)));
        QCOMPARE(form7[i].boxes(u"itmKouhiJyukyuNo"_s, 7, 0), wide(cell(lines[i], SeikyuField::KouhiJyukyuNo)));
    }
    writeSample(shown(s, Form::Rpt8124_8125), u"8124_8125-201504-law25"_s);

    // 給付請求一覧表: the payer numbers and うち公費 as filed.
    const auto list = allPages(shownList(s));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].texts(u"itmHiHokensyaNo"_s).mid(0, 3),
             (QStringList{u"0000011111"_s, u"H000022222"_s, u"H000033333"_s}));
    QCOMPARE(list[0].texts(u"itmKouhiFutanNo"_s).mid(0, 3), (QStringList{QString(), u"12131015"_s, u"25131015"_s}));
    QCOMPARE(list[0].text(u"itmKouhiKensu"_s), s->EditKouhiKensu->DisplayText());
    QCOMPARE(list[0].text(u"itmKouhiSeikyuGaku"_s), s->EditKouhiHiyou->DisplayText());
}

// A service month before April 2009 files the older statement (様式第七, "8123") and the older
// claim form.
void TestKyufuSeikyuDataScreen::claimBeforeApril2009EndToEnd()
{
    office(*m_db, OfficeCode, OfficeName, 46, 2, 1, 3);
    const int a = person(*m_db, u"青木"_s, u"一子"_s, u"ｱｵｷ"_s, 19350203, 2);
    sheet(*m_db, a, 200903, {{u"HOKENSYA_NO"_s, u"131011"_s}, {u"HIHOKENSYA_NO"_s, u"0000011111"_s}, {u"KAIGODO"_s, 12},
                             {u"NINTEI_START_DATE"_s, 20080401}, {u"NINTEI_END_DATE"_s, 20090331},
                             {u"KEIKAKU_DATE"_s, 20090320}, {u"KEIKAKU_TANTOUSYA_NO"_s, 13100001}, {u"TEKIYOU"_s, u""_s},
                             {u"SAKUSEI"_s, 1}, {u"NON_SERVICE_NO"_s, 0}});
    insured(*m_db, a, u"131011"_s, u"0000011111"_s);
    m_db->tr().commit();
    TfrmKyufuSeikyuData *s = openScreen(1, 200903, 1, 0, u"H21/4"_s);
    QVERIFY(s);
    QCOMPARE(s->EditMonth->text(), u"平成21年03月"_s);
    QCOMPARE(s->GridList->RowCount(), 2 + 1);
    // a: 選択, 初期加算
    calculateAndCreate(s, {{0, 1, 9}});
    const QString path = QDir(m_out->path()).filePath(s->EditFileName->text() + u".CSV"_s);
    QCOMPARE(m_prompter.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    const QByteArray file = readFile(path);
    QVERIFY(!file.isEmpty());

    m_prompter.log.clear();
    click(s->btnYousiki1Print);
    click(s->btnYousiki7Print);
    QCOMPARE(m_prompter.texts(), QStringList());
    QVERIFY(shown(s, Form::Rpt7111) && shown(s, Form::Rpt8122_8123));
    QVERIFY(!shown(s, Form::Rpt7111_201504) && !shown(s, Form::Rpt8124_8125));

    const QList<QStringList> summaries = records(file, u"7111"_s);
    QCOMPARE(summaries.size(), 1);
    const auto form1 = allPages(shown(s, Form::Rpt7111));
    QCOMPARE(form1.size(), 1);
    QCOMPARE(form1[0].boxes(u"itmTeikyouMonth"_s, 4), wide(u"21 3"_s));
    QCOMPARE(form1[0].texts(u"itm_HS_Kensu"_s)[2], u"1"_s);
    QCOMPARE(form1[0].texts(u"itm_HS_Tanisu"_s)[2], cell(summaries[0], SyukeiField::Tanisu));
    QCOMPARE(form1[0].texts(u"itm_HS_Hiyou"_s)[2], cell(summaries[0], SyukeiField::HiyouGoukei));
    QCOMPARE(form1[0].texts(u"itm_HS_Hoken"_s)[2], cell(summaries[0], SyukeiField::HokenSeikyu));
    writeSample(shown(s, Form::Rpt7111), u"7111-200903"_s);

    // The "8123" record carries the statement's figures in its own columns.
    const QList<QStringList> lines = records(file, u"8123"_s);
    QVERIFY(!lines.isEmpty());
    const QStringList &last = lines.last();
    const auto column = [&](SeikyuField f) { return last.value(CsvColumn8123(f)); };
    const auto form7 = allPages(shown(s, Form::Rpt8122_8123));
    QCOMPARE(form7.size(), 1);
    const LR::PageModel &pg = form7[0];
    QCOMPARE(pg.text(u"itmSikibetu"_s), u"8123"_s);
    QCOMPARE(pg.boxes(u"itmMonth"_s, 4), wide(u"21 3"_s));
    QCOMPARE(pg.boxes(u"itmHokensyaNo"_s, 6), wide(column(SeikyuField::HokensyaNo)));
    QCOMPARE(pg.texts(u"itmName"_s)[0], u"青木　一子"_s);
    QCOMPARE(pg.boxes(u"itmHiHokenNo"_s, 10, 0), wide(column(SeikyuField::HihokensyaNo)));
    QCOMPARE(pg.boxes(u"itmServiceCode"_s, 6, 0), wide(column(SeikyuField::ServiceCode)));
    QCOMPARE(pg.boxes(u"itmSeikyuGaku"_s, 6, 0), wide(column(SeikyuField::SeikyuGaku)));
    QCOMPARE(column(SeikyuField::SeikyuGaku), cell(summaries[0], SyukeiField::HiyouGoukei));
    writeSample(shown(s, Form::Rpt8122_8123), u"8122_8123-200903"_s);
}

// データ作成 onto a disk with no room left: the program says the disk is full, and last time's file
// of the same name is still there, whole.
void TestKyufuSeikyuDataScreen::fullDiskKeepsTheOldFile()
{
    const QString disk = m_out->path() + u"/disk"_s;
    QVERIFY(QDir().mkpath(disk));
    QProcess mount;
    mount.start(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k"_s, u"tmpfs"_s, disk});
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        QSKIP("a small disk cannot be mounted here (mounting a tmpfs needs root): no full-disk test");
    m_mounted = disk;
    m_outPath = disk;

    const QByteArray old = QByteArray("1,1,0,2,711,0,0,1310100011,0,1,201505,0\r\n").repeated(20);
    {
        QFile f(disk + u"/SE2015041.CSV"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    {
        // everything else on the disk: written until the system refuses
        QFile filler(disk + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
    }
    QVERIFY(QStorageInfo(disk).bytesAvailable() < 4096);

    fixture();
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    m_prompter.answers << Prompter::IDYES; // the overwrite question, after 請求計算's
    calculateAndCreate(s, {{0, 1, 9, 10}, {1, 1}});
    const QStringList texts = m_prompter.texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(texts[0].contains(u"既に同名のﾌｧｲﾙが存在しています。"_s), qPrintable(texts[0]));
    QCOMPARE(m_prompter.log[1].kind, u"error"_s);
    QVERIFY2(texts[1].contains(u"ディスクの空き容量がありません（disk full）。"_s), qPrintable(texts[1]));
    QVERIFY2(texts[1].contains(QDir::toNativeSeparators(disk + u"/SE2015041.CSV"_s)), qPrintable(texts[1]));
    QCOMPARE(readFile(disk + u"/SE2015041.CSV"_s), old);
    // nothing half-written is left beside it
    QCOMPARE(QDir(disk).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{u"SE2015041.CSV"_s, u"filler"_s}));
}

// データ作成 into a folder that may not be written (made immutable: the administrator, who passes every
// mode check, is refused too): the program says so in the office's words, the system's own words on
// the next line, and nothing is left in the folder.
void TestKyufuSeikyuDataScreen::protectedFolderIsSaid()
{
    const QString folder = m_out->path() + u"/protected"_s;
    QVERIFY(QDir().mkpath(folder));
    QProcess chattr;
    chattr.start(u"chattr"_s, {u"+i"_s, folder});
    if (!chattr.waitForFinished(10000) || chattr.exitStatus() != QProcess::NormalExit || chattr.exitCode() != 0)
        QSKIP("a folder cannot be made immutable here (chattr +i needs root and a file system that keeps the flag)");
    m_immutable = folder;
    m_outPath = folder;

    fixture();
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    calculateAndCreate(s, {{0, 1, 9, 10}, {1, 1}});
    const QStringList texts = m_prompter.texts();
    QCOMPARE(texts.size(), 1);
    QCOMPARE(m_prompter.log[0].kind, u"error"_s);
    const QStringList lines = MessageDisplayText(texts[0]).split(u'\n');
    const qsizetype why = lines.indexOf(u"このフォルダに書き込む権限がありません（読み取り専用か、保護されたフォルダです）。"_s);
    QVERIFY2(why > 0, qPrintable(texts[0]));
    QVERIFY2(texts[0].contains(QDir::toNativeSeparators(folder + u"/SE2015041.CSV"_s)), qPrintable(texts[0]));
    QVERIFY2(!lines.value(why + 1).trimmed().isEmpty(), qPrintable(texts[0])); // the system's own words
    QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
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

namespace {
const QString StaleText = u"計算済みの請求が給付管理票または画面の選択（事業所・加算）と合わない利用者が含まれています。\n\r"
                          "請求計算をやり直してください。"_s;
} // namespace

// Nothing calculated yet: データ作成 names the recipient without a claim. An addition ticked after the
// calculation: neither the file nor a form is made from the stored claim without it, and the
// recipient is named; unticked again, the stored claim is what the screen shows and is filed.
void TestKyufuSeikyuDataScreen::additionTickedAfterTheCalculation()
{
    fixture();
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    s->EditDirectory->setText(m_outPath);
    const QString path = QDir(m_outPath).filePath(u"SE2015041.CSV"_s);
    clickCell(s->GridList, 1, 0);
    click(s->btnDataCreate);
    QCOMPARE(m_prompter.texts(), QStringList{u"計算済みの請求がない利用者が含まれています。\n\r"
                                             "請求計算を行うか、選択を外してください。\n\r・青木　一子"_s});
    QCOMPARE(m_prompter.log[0].kind, u"error"_s);
    QVERIFY(!QFile::exists(path));

    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDYES;
    click(s->btnCalc);
    QCOMPARE(s->GridList->Cells(11, 2), u"430"_s);
    // The totals of the claim just calculated, under the mode's claim.
    QCOMPARE(s->Panel5->title(), u"介護給付費請求（請求計算の結果）"_s);
    QCOMPARE(s->EditHokenKensu->DisplayText(), u"1"_s);
    QCOMPARE(s->EditHokenTaniSu->DisplayText(), u"430"_s);
    clickCell(s->GridList, 1, 0);
    clickCell(s->GridList, 9, 0); // 初期加算, after the calculation
    QCOMPARE(s->GridList->Cells(9, 2), u"1"_s);
    m_prompter.log.clear();
    click(s->btnDataCreate);
    click(s->btnYousiki7Print);
    QCOMPARE(m_prompter.texts(), QStringList(2, StaleText + u"\n\r・青木　一子"_s));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!shown(s, Form::Rpt8124_8125));

    clickCell(s->GridList, 9, 0);
    m_prompter.log.clear();
    click(s->btnDataCreate);
    QCOMPARE(m_prompter.texts(), QStringList{u"国保請求データの作成が終了しました。\n\n作成先："_s + path});
    const QList<QStringList> lines = records(readFile(path), u"8125"_s);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(cell(lines[0], SeikyuField::ServiceCode), u"462111"_s);
}

// A sheet switched from 七の三 to 七の二 after its programme claim was calculated: the care-benefit
// claim lists it with the programme's figures, and no file, form or list is made from them until
// it is calculated again as a care-benefit claim.
void TestKyufuSeikyuDataScreen::sheetSwitchedAfterTheCalculation()
{
    fixture();
    // a 要支援2 recipient, whom the care-benefit fee is for too
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET KAIGODO = 13 WHERE NON_SERVICE_NO = 2"_s);
    m_db->tr().commit();
    TfrmKyufuSeikyuData *s = openScreen(2);
    QVERIFY(s);
    clickCell(s->GridList, 1, 0);
    clickCell(s->GridList, 9, 0);
    m_prompter.answers << Prompter::IDYES;
    QCOMPARE(s->Panel5->title(), u"総合事業費請求"_s);
    click(s->btnCalc);
    QCOMPARE(s->GridList->Cells(11, 2), u"730"_s);
    QCOMPARE(s->Panel5->title(), u"総合事業費請求（請求計算の結果）"_s);
    QCOMPARE(s->EditHokenKensu->DisplayText(), u"1"_s);
    QCOMPARE(s->EditHokenTaniSu->DisplayText(), u"730"_s);
    QCOMPARE(s->EditHokenHiyou->DisplayText(), s->GridList->Cells(12, 2));
    // the sheet screen stores the switch
    m_db->exec(u"UPDATE R_KYUFU_MONTH SET NON_SERVICE_NO = 1 WHERE NON_SERVICE_NO = 2"_s);
    m_db->tr().commit();

    s = openScreen(1);
    QVERIFY(s);
    QCOMPARE(s->GridList->RowCount(), 2 + 4);
    QCOMPARE(s->GridList->Cells(5, 5), u"江藤　四子"_s);
    QCOMPARE(s->GridList->Cells(11, 5), u"730"_s);
    QCOMPARE(s->GridList->Cells(12, 5), u"7,913"_s);
    s->EditDirectory->setText(m_outPath);
    const QString path = QDir(m_outPath).filePath(u"SE2015041.CSV"_s);
    clickCell(s->GridList, 1, 0);
    clickCell(s->GridList, 1, 3);
    const auto allFour = [&] {
        m_prompter.log.clear();
        click(s->btnDataCreate);
        click(s->btnYousiki1Print);
        click(s->btnYousiki7Print);
        click(s->btnSeikyuListPrint);
    };
    // a was never calculated: it is named first
    allFour();
    QCOMPARE(m_prompter.texts(), QStringList(4, u"計算済みの請求がない利用者が含まれています。\n\r"
                                                "請求計算を行うか、選択を外してください。\n\r・青木　一子"_s));
    // without it, the stale claim is named
    clickCell(s->GridList, 1, 0);
    allFour();
    QCOMPARE(m_prompter.texts(), QStringList(4, StaleText + u"\n\r・江藤　四子"_s));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!shown(s, Form::Rpt7111_201504) && !shown(s, Form::Rpt8124_8125) && !shownList(s));

    // calculated again as the care-benefit claim, with the initial addition it had
    m_prompter.log.clear();
    m_prompter.answers << Prompter::IDYES;
    click(s->btnCalc);
    clickCell(s->GridList, 1, 3);
    click(s->btnDataCreate);
    QCOMPARE(m_prompter.texts(), (QStringList{u"請求計算を行います。よろしいですか？"_s,
                                              u"国保請求データの作成が終了しました。\n\n作成先："_s + path}));
    QStringList codes;
    for (const QStringList &line : records(readFile(path), u"8125"_s))
        codes << cell(line, SeikyuField::ServiceCode);
    QCOMPARE(codes, (QStringList{u"462111"_s, u"464001"_s}));
}

void TestKyufuSeikyuDataScreen::monthsAreReadOnEveryExit()
{
    fixture();
    TfrmKyufuSeikyuData *s = openScreen(1);
    QVERIFY(s);
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    QCOMPARE(s->GridList->RowCount(), 2 + 3);
    // Each month edit is read whenever it is left, changed or not: a sheet deleted meanwhile goes
    // from the list, and the edit loses its entry colour.
    const QColor normal = QApplication::palette(s->EditMonth).color(QPalette::Base);
    QCOMPARE(colourAfterLeaving(s->EditMonth), normal);
    m_db->exec(u"DELETE FROM R_KYUFU_MONTH WHERE HIHOKENSYA_NO = '0000033333'"_s);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(colourAfterLeaving(s->EditMonth), normal);
        QCOMPARE(colourAfterLeaving(s->EditSeikyuMonth), normal);
    }
    QCOMPARE(s->GridList->RowCount(), 2 + 2);
    // A month it cannot read is red again each time it is left.
    typeMonth(s->EditMonth, u"H27/13"_s);
    QCOMPARE(s->EditMonth->palette().color(QPalette::Base), InputErrorColor());
    s->EditMonth->setFocus();
    QTest::keyClick(s->EditMonth, Qt::Key_Tab);
    QCOMPARE(s->EditMonth->palette().color(QPalette::Base), InputErrorColor());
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
