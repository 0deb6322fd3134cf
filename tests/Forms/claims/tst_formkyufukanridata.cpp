// The benefit-management data screen as a widget: its lists drawn from the database, ticks and
// 作成追加 through its own handlers, the colour of a month it cannot read, a claim month not after
// the service month refused, the file-name limit, a list changed by another connection shown
// again, and a picture of the screen with data.
#include "ClaimScreenFixture.h"
#include "FormKyufuKanriData.h"
#include "FormKyufuKanriDataLogic.h"
#include "LargeOffscreen.h"
#include "ScriptedPrompter.h"
#include "ScriptedScreenParts.h"
#include "StringGridEx.h"
#include "TestScreenContext.h"
#include "UnitApplication.h"
#include "UnitGlobalGui.h"
#include "plButton.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace ClaimScreenFixture;

namespace {
void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}
} // namespace

class TestKyufuKanriDataScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void queueThroughTheScreen();

private:
    QPointer<TfrmKyufuKanriData> m_screen;
};

void TestKyufuKanriDataScreen::init()
{
    AppDataFolder.clear();
}

void TestKyufuKanriDataScreen::cleanup()
{
    delete m_screen;
}

void TestKyufuKanriDataScreen::queueThroughTheScreen()
{
    TestDatabase t;
    AppDataFolder = t.dir();
    WorkDataFolder = t.dir() + u"/workdata/"_s;
    const int j = office(t, u"1310100011"_s, u"本町介護予防支援センター"_s, 46, 2, 1, 3);
    const QStringList names{u"青木"_s, u"井上"_s, u"上田"_s, u"江藤"_s};
    const QStringList kana{u"ｱｵｷ"_s, u"ｲﾉｳｴ"_s, u"ｳｴﾀﾞ"_s, u"ｴﾄｳ"_s};
    for (int i = 0; i < names.size(); ++i) {
        const int id = person(t, names[i], u"花子"_s, kana[i], 19350203, 2);
        sheet(t, id, 201504, {{u"HIHOKENSYA_NO"_s, QString(u"000001111"_s + QString::number(i))}, {u"KAIGODO"_s, 12 + i % 2},
                              {u"SAKUSEI"_s, i % 3 + 1}, {u"GENDOGAKU"_s, i % 2 ? 10473 : 5003},
                              {u"KEIKAKU_JIGYOUSYO_ID"_s, j}, {u"GENDOGAKU_START_DATE"_s, 20150401},
                              {u"GENDOGAKU_END_DATE"_s, 20160331}});
        insert(t, u"R_KYUFU_MEISAI"_s, {{u"KYUFU_MONTH"_s, 201504}, {u"RIYOUSYA_ID"_s, id}, {u"JIGYOUSYO_ID"_s, j},
                                        {u"SERVICE_CLASS"_s, 46}, {u"KYUFU_TANI"_s, 430}});
    }
    insert(t, u"KYUFU_MAXMONTH"_s, {{u"KYUFU_MONTH"_s, 201504}});
    t.tr().commit();

    TestScreenContext ctx(t, QDateTime::currentDateTime());
    ScriptedPrompter &prompter = ctx.prompter;
    RecordingKanriReports reports;
    m_screen = new TfrmKyufuKanriData(ctx.context, nullptr, &reports);
    TfrmKyufuKanriData *s = m_screen;
    s->resize(1200, 720);
    s->show();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    QCOMPARE(s->LabelTitle->text(), u" 給付管理データ作成 "_s);
    QCOMPARE(s->EditMonth->text(), u"平成27年04月"_s);
    QCOMPARE(s->ComboBoxJigyousyo->currentText(), u"本町介護予防支援センター"_s);
    QCOMPARE(s->GridList->RowCount(), 2 + 4);
    QCOMPARE(s->LabelTeikyouCount->text(), u"表示【4件】"_s);
    QCOMPARE(s->LabelSakuseiCount->text(), u"表示【0件】"_s);

    // Each month edit is read whenever it is left, changed or not (not only after a change, as
    // Qt's editingFinished would have it): a sheet deleted meanwhile goes from 提供一覧, and the
    // edit loses its entry colour.
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    const QColor normal = QApplication::palette(s->EditMonth).color(QPalette::Base);
    QCOMPARE(colourAfterLeaving(s->EditMonth), normal);
    t.exec(u"DELETE FROM R_KYUFU_MONTH WHERE HIHOKENSYA_NO = '0000011113'"_s);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(colourAfterLeaving(s->EditMonth), normal);
        QCOMPARE(colourAfterLeaving(s->EditSeikyuMonth), normal);
    }
    QCOMPARE(s->LabelTeikyouCount->text(), u"表示【3件】"_s);

    // tick two sheets in the 選択 column, add them for the claim month typed
    for (int row : {2, 4})
        QTest::mouseClick(s->GridList->viewport(), Qt::LeftButton, {}, s->GridList->CellRect(1, row).center());
    QCOMPARE(s->GridList->Cells(1, 2), u"1"_s);
    QCOMPARE(s->GridList->Cells(1, 3), QString());
    s->EditSeikyuMonth->setText(u"平成27年06月"_s);
    click(s->btnSakuseiTuika);
    QCOMPARE(s->GridSakusei->RowCount(), 2 + 2);
    QCOMPARE(s->GridSakusei->Cells(2, 2), u"平成27年04月"_s);
    QCOMPARE(s->GridSakusei->Cells(4, 3), u"上田　花子"_s);
    QCOMPARE(s->GridSakusei->Cells(5, 2), u"5,003"_s);
    QCOMPARE(s->LabelSakuseiCount->text(), u"表示【2件】"_s);
    QCOMPARE(s->EditFileName->text(), u"KY150601"_s);

    // a month it cannot read turns the edit red and says so
    s->EditMonth->setText(u"平成27年13月"_s);
    click(s->btnSakuseiTuika);
    QCOMPARE(prompter.texts(), QStringList{u"提供年月が正しいか確認してください。"_s});
    QCOMPARE(s->EditMonth->palette().color(QPalette::Base), InputErrorColor());
    s->EditMonth->setText(u"平成27年04月"_s);
    click(s->btnSakuseiTuika);
    QCOMPARE(s->EditMonth->palette().color(QPalette::Base), QApplication::palette(s->EditMonth).color(QPalette::Base));
    QCOMPARE(prompter.log.size(), 1);

    // typing stops at eight characters
    s->EditFileName->setFocus();
    s->EditFileName->end(false);
    QTest::keyClicks(s->EditFileName, u"9"_s);
    QCOMPARE(s->EditFileName->text(), u"KY150601"_s);

    // 様式11印刷 from the queue
    click(s->btnPrint);
    QCOMPARE(reports.shown, QStringList{u"8222_201504 201504"_s});

    // A claim month before the service month is refused as on the claim-data screen: nothing
    // is queued, and the claim month turns red.
    const QString notAfter = u"提供年月以前の請求年月は設定できません。再度設定をしなおしてください。"_s;
    prompter.log.clear();
    s->EditSeikyuMonth->setText(u"平成27年03月"_s);
    click(s->btnSakuseiTuika);
    QCOMPARE(prompter.texts(), QStringList{notAfter});
    QCOMPARE(s->EditSeikyuMonth->palette().color(QPalette::Base), InputErrorColor());
    QCOMPARE(scalar(t, u"SELECT COUNT(*) FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH <> 201506"_s), 0);
    // A row queued earlier for a claim month no later than its service month: データ作成 says
    // the same and writes nothing.
    insert(t, u"TEMP_KYUFU_CREATE"_s, {{u"RIYOUSYA_ID"_s, s->GridList->Cells(3, 3).toInt()}, {u"KYUFU_MONTH"_s, 201504},
                                       {u"SEIKYU_MONTH"_s, 201504}});
    s->EditSeikyuMonth->setText(u"平成27年04月"_s);
    s->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s));
    colourAfterLeaving(s->EditSeikyuMonth);
    QCOMPARE(s->GridSakusei->RowCount(), 2 + 1);
    s->EditDirectory->setText(t.dir());
    prompter.log.clear();
    click(s->btnDataCreate);
    QCOMPARE(prompter.texts(), QStringList{notAfter});
    QVERIFY(QDir(t.dir()).entryList({u"*.CSV"_s}).isEmpty());

    // Another connection takes a sheet out of the list shown: データ作成 writes nothing, says so
    // and shows the list as it is now.
    s->EditSeikyuMonth->setText(u"平成27年06月"_s);
    colourAfterLeaving(s->EditSeikyuMonth);
    QCOMPARE(s->GridSakusei->RowCount(), 2 + 2);
    {
        const std::unique_ptr<TDM1> other = t.connect();
        TQuery q(other->DB_MORVINT);
        q.SQL << u"DELETE FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = 201506 AND RIYOUSYA_ID = :R"_s;
        q.bind(u"R"_s, s->GridSakusei->Cells(3, 3).toInt()).execSQL();
        other->IBTransaction1.commit();
    }
    prompter.log.clear();
    click(s->btnDataCreate);
    QCOMPARE(prompter.texts(), QStringList{QString::fromUtf16(KyufuKanriDataText::ListChanged)});
    QCOMPARE(s->GridSakusei->RowCount(), 2 + 1);
    QCOMPARE(s->LabelSakuseiCount->text(), u"表示【1件】"_s);
    QVERIFY(QDir(t.dir()).entryList({u"*.CSV"_s}).isEmpty());

    const QString png = QDir(QCoreApplication::applicationDirPath()).filePath(u"kyufukanridata-screen.png"_s);
    QVERIFY(s->grab().save(png));
    s->close();
}

int main(int argc, char *argv[])
{
    QTemporaryDir screens;
    UseLargeOffscreenScreen(screens);
    QApplication app(argc, argv);
    TestKyufuKanriDataScreen test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_formkyufukanridata.moc"
