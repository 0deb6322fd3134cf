#include "BitCheckBox.h"
#include "FormJigyousyoList.h"
#include "FormJigyousyo_201504.h"
#include "LargeOffscreen.h"
#include "RepJigyousyoList.h"
#include "ScriptedPrompter.h"
#include "StringGridEx.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "plButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The establishment list: filters, 新規 through the establishment screen and back,
// 詳細 on the empty row, 削除 and 印刷 (picture: <build>/tests/Forms/establishments/establishment-list.png).
class TestFormJigyousyoList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listNewRecordDeletePrint();

private:
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TestScreenContext> m_ctx;
    QPointer<TfrmJigyousyoList> m_list;
};

void TestFormJigyousyoList::init()
{
    m_db = std::make_unique<TestDatabase>();
    m_ctx = std::make_unique<TestScreenContext>(*m_db);
}

void TestFormJigyousyoList::cleanup()
{
    delete m_list.data(); // and the report it opened
    QVERIFY2(m_ctx->prompter.unexpectedQuestions.isEmpty(), qPrintable(m_ctx->prompter.unexpectedQuestions.join(u" | "_s)));
    m_ctx.reset();
    m_db.reset();
}

void TestFormJigyousyoList::listNewRecordDeletePrint()
{
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_ADDR_1, TAJIGYOUSYO, JIGYOUSYO_KUBUN,"
               u" KAITEI_2012, TIIKI_KUBUN_2012) VALUES ('1370000001', 'さくらケアプランセンター', '千代田', 0, 0, 1, 0)"_s);
    m_db->exec(u"INSERT INTO M_JIGYOUSYO (JIGYOUSYO_CODE, JIGYOUSYO_NAME, TAJIGYOUSYO, JIGYOUSYO_KUBUN, NO_LIST_UP)"
               u" VALUES ('2710000002', '休止中の事業所', 1, 1, 1)"_s);
    m_list = new TfrmJigyousyoList(m_ctx->context);
    m_list->resize(1280, 900);
    m_ctx->host.HostScreen(m_list);
    TfrmJigyousyoList *list = m_list;
    QCOMPARE(list->windowTitle(), u"事業所一覧"_s);
    QCOMPARE(list->ComboBoxService->count(), 17);
    QCOMPARE(list->GridList->RowCount(), 3); // titles, one establishment, the empty row
    QCOMPARE(list->LabelDisplayCount->text(), u"表示数（1）"_s);
    QCOMPARE(list->GridList->Cells(9, 1), u"１級地"_s);

    list->chkList->click(); // hidden establishments too
    QCOMPARE(list->GridList->RowCount(), 4);
    list->EditJigyousyoName->setText(u"休止"_s);
    click(list->btnSearch);
    QCOMPARE(list->GridList->RowCount(), 3);
    QCOMPARE(list->GridList->Cells(2, 1), u"2710000002"_s);
    list->EditJigyousyoName->clear();
    click(list->btnSearch);
    QTest::qWait(50);
    QVERIFY(list->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(u"establishment-list.png"_s)));

    // 詳細 on the empty row cannot open anything; a double click there opens a new establishment.
    list->GridList->SetRow(3);
    click(list->btnEdit);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"事業所情報を開くことが出来ません。"_s});
    emit list->GridList->dblClick();
    auto *record = qobject_cast<TfrmJigyousyo_201504 *>(m_ctx->host.Hosted.data());
    QVERIFY(record);
    QCOMPARE(record->Owner(), list);
    QCOMPARE(record->JigyousyoId(), -1);

    // A new establishment saved there: back on the list, the filters reset and its row selected.
    list->EditJigyousyoNo->setText(u"27"_s);
    record->EditJigyousyoNo->setText(u"1370000003"_s);
    record->EditJigyousyoName->setText(u"訪問介護ひまわり"_s);
    record->rbTaJigyousyo->click();
    record->rbSitei->click();
    click(record->btnSave);
    QCOMPARE(m_ctx->prompter.texts().last(), u"登録しました。"_s);
    QPointer<TfrmJigyousyo_201504> gone(record);
    click(record->btnEnd);
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(m_ctx->host.Hosted, list);
    QVERIFY(list->EditJigyousyoNo->text().isEmpty());
    QCOMPARE(list->GridList->RowCount(), 5);
    QCOMPARE(list->GridList->Row(), 3);
    QCOMPARE(list->GridList->Cells(2, 3), u"2710000002"_s); // own first, then by number
    QCOMPARE(list->GridList->Cells(2, 2), u"1370000003"_s);

    // 削除 of the selected row.
    m_ctx->prompter.log.clear();
    list->GridList->SetRow(2);
    m_ctx->prompter.answers = {Prompter::IDYES};
    click(list->btnDelete);
    QCOMPARE(m_ctx->prompter.texts(), QStringList{u"訪問介護ひまわりを削除してもよろしいですか？"_s});
    QCOMPARE(list->GridList->RowCount(), 4);
    QCOMPARE(m_db->scalar(u"SELECT COUNT(*) FROM M_JIGYOUSYO WHERE JIGYOUSYO_CODE = '1370000003'"_s), 0);

    // 印刷: the report of every establishment.
    click(list->btnPrint);
    QPointer<TrptJigyousyoList> report = list->ShownJigyousyoList();
    QVERIFY(report);
    QCOMPARE(report->parent(), list);
    QCOMPARE(report->Establishments().size(), 2);
    // The next 印刷 shows the same window again; once it is closed, a new one.
    click(list->btnPrint);
    QCOMPARE(list->ShownJigyousyoList(), report.data());
    report->close();
    QTRY_VERIFY(!report);
    QVERIFY(!list->ShownJigyousyoList());
    click(list->btnPrint);
    QVERIFY(list->ShownJigyousyoList());
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestFormJigyousyoList test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formjigyousyolist.moc"
