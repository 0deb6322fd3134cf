/*
 * Drives the sheet list's two print paths against a seeded database. Each test queues a zero-delay
 * timer that waits for the modal dialog the print function shows, sets it up and closes it, while
 * the test itself blocks inside KyufuKanriListPrint or KyufuJissekiListPrint. Afterwards the
 * fixture's QPointer tells whether a report was opened, and its rendered preview is checked. The
 * seed gives recipient 1 planning office 1 and recipient 2 planning office 3, so grouping and
 * office filtering give different results.
 */
#include "Clock.h"
#include "FormJigyousyoSelect.h"
#include "FormKyufuKanriPrintSel.h"
#include "KeisanMsgNotice.h"
#include "KyufuKanriListPrint.h"
#include "MonthFixture.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "ScriptedPrompter.h"
#include "TabComboBox.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "BitCheckBox.h"
#include "plButton.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace MonthFixture;

namespace {

// The month both sheets and their lines are stored under, and the same value every print call
// receives.
const int Month = 200701;

struct Fixture
{
    TestDatabase db;
    // The screen clock is fixed, so each run sees the same date.
    TestScreenContext screen{db, QDateTime(QDate(2007, 2, 5), QTime(9, 0))};
    ScriptedPrompter &prompter = screen.prompter;
    TKeisanMsgNotice notice; // the list's "preparing" notice
    QWidget list; // stands for the sheet list that owns the dialogs and reports
    // A QPointer turns null when its report is deleted, so the tests can tell a cancelled print
    // from an opened one.
    QPointer<TrptKyufuKanriList> kanriList;     // and keeps the reports it opened
    QPointer<TrptKyufuJisseKiList> jissekiList;
    Fixture()
    {
        KanriFixture::addOffice(db, 1, u"1370000001"_s, u"さくらケアプラン"_s, QString(), QString());
        KanriFixture::addOffice(db, 2, u"1370000002"_s, u"訪問介護ひまわり"_s, QString(), QString());
        KanriFixture::addOffice(db, 3, u"1370000003"_s, u"つばきケアセンター"_s, QString(), QString());
        // Recipient 1 is planned by office 1 and recipient 2 by office 3.
        for (int id = 1; id <= 2; ++id) {
            KanriFixture::addRecipient(db, id, QString::number(id), u"氏"_s, u"名"_s, u"カナ"_s);
            Sheet s;
            s.month = Month;
            s.riyousyaId = id;
            s.keikakuJigyousyoId = id == 1 ? 1 : 3;
            addSheet(db, s);
            addLine(db, Month, id, 2, 11, 100 * id);
        }
    }
    ~Fixture()
    {
        // Runs before the members are destroyed; after a cancelled print the pointer is null, and
        // deleting null does nothing.
        delete kanriList.data();
        delete jissekiList.data();
    }
};

void click(QWidget *w)
{
    // Presses at (5, 5), a point inside any button at least that large.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

// The sheet list's 給付一覧 and 給付実績 through their dialogs to an open preview.
class TestKyufuKanriListPrint : public QObject
{
    Q_OBJECT
private slots:
    void checkListGroupedByOffice();
    void checkListCancelled();
    void benefitRecordListOfTheChosenEstablishments();
};

void TestKyufuKanriListPrint::checkListGroupedByOffice()
{
    Fixture f;
    QPointer<TfrmKyufuKanriPrintSel> printChoice;
    // Runs only once the print call has entered the dialog's modal loop; QTRY_VERIFY polls until
    // the dialog is shown.
    QTimer::singleShot(0, [&printChoice] {
        QTRY_VERIFY(ShownWindow<TfrmKyufuKanriPrintSel>());
        printChoice = OpenWindow<TfrmKyufuKanriPrintSel>();
        QVERIFY(!printChoice->chkJigyousyo->Checked()); // every print starts unchecked
        printChoice->chkJigyousyo->click();
        click(printChoice->btnOk);
    });
    KyufuKanriListPrint(&f.list, f.kanriList, f.screen.context, f.notice, Month);
    // A null printChoice means the dialog was deleted by the time the call returned, not merely
    // hidden.
    QVERIFY(!printChoice);
    QVERIFY(!OpenWindow<TfrmKyufuKanriPrintSel>());
    QVERIFY(f.kanriList);
    QCOMPARE(f.kanriList->parent(), &f.list);
    // Paging must be finished before pages are counted or read.
    f.kanriList->FinishPaging();
    QCOMPARE(f.kanriList->RenderedPages(), 2); // two offices, a page each
    // Page 2 is the second office group, recipient 2's planning office 3.
    QCOMPARE(f.kanriList->PreviewPage(2).text(u"itmJigyousyoSel"_s), u"事業所：つばきケアセンター"_s);
}

void TestKyufuKanriListPrint::checkListCancelled()
{
    Fixture f;
    QTimer::singleShot(0, [] {
        QTRY_VERIFY(ShownWindow<TfrmKyufuKanriPrintSel>());
        click(OpenWindow<TfrmKyufuKanriPrintSel>()->btnCancel);
    });
    KyufuKanriListPrint(&f.list, f.kanriList, f.screen.context, f.notice, Month);
    // Cancel leaves the pointer null, because no report was created.
    QVERIFY(!f.kanriList);
}

void TestKyufuKanriListPrint::benefitRecordListOfTheChosenEstablishments()
{
    Fixture f;
    // The grid is handed to the print call and must be enabled again once it returns.
    QWidget grid;
    QTimer::singleShot(0, [] {
        const auto shown = [] { return qobject_cast<TfrmJigyousyoSelect *>(QApplication::activeModalWidget()); };
        QTRY_VERIFY(shown() && shown()->isVisible());
        TfrmJigyousyoSelect *dialog = shown();
        dialog->ComboBoxKeikakuJigyousyo->setCurrentIndex(1); // さくらケアプラン
        dialog->btnAllSelectClick();
        click(dialog->btnOk);
    });
    KyufuJissekiListPrint(&f.list, f.jissekiList, f.screen.context, f.notice, Month, &grid);
    QVERIFY(grid.isEnabled());
    QVERIFY(f.jissekiList);
    f.jissekiList->FinishPaging();
    QCOMPARE(f.jissekiList->RenderedPages(), 1);
    // Only the chosen planning office's recipient.
    QCOMPARE(f.jissekiList->PreviewPage(1).texts(u"itmNo"_s).mid(0, 2), (QStringList{u"1"_s, QString()}));
    QCOMPARE(f.jissekiList->PreviewPage(1).text(u"itmKyotakuName"_s), u"さくらケアプラン"_s);
    // An empty log shows no prompt appeared along the way.
    QVERIFY(f.prompter.log.isEmpty());
}

QTEST_MAIN(TestKyufuKanriListPrint)
#include "tst_kyufukanrilistprint.moc"
