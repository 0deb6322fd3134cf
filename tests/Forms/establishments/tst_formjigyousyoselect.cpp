/*
 * Drives the establishment-selection dialog through its modal SelectJigyousyo call. Each test
 * first queues a scripted action with whenShown, then calls SelectJigyousyo, whose modal loop runs
 * that action once the dialog is visible. Results are checked through the returned code, the
 * office out-parameter, the P_JIGYOUSYO table and the prompter's log.
 */
#include "FormJigyousyoSelect.h"
#include "MonthFixture.h"
#include "ScriptedPrompter.h"
#include "StringGridEx.h"
#include "TabComboBox.h"
#include "TestDatabase.h"
#include "TestScreenContext.h"
#include "plButton.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace MonthFixture;

namespace {

const int Month = 200701;

// Offices 1 to 3 and recipient 1, whose 200701 sheet has lines at establishments 2 and 3; these
// two become the grid's data rows, and office 1 is the combo's one named planning office.
struct Fixture
{
    TestDatabase db;
    TestScreenContext ctx{db};
    ScriptedPrompter &prompter = ctx.prompter;
    Fixture()
    {
        KanriFixture::addOffice(1, u"1370000001"_s, u"さくらケアプラン"_s, QString(), QString());
        KanriFixture::addOffice(2, u"1370000002"_s, u"訪問介護ひまわり"_s, QString(), QString());
        KanriFixture::addOffice(3, u"1370000003"_s, u"デイサービスもみじ"_s, QString(), QString());
        KanriFixture::addRecipient(1, u"1"_s, u"氏"_s, u"名"_s, u"カナ"_s);
        Sheet s;
        s.month = Month;
        addSheet(s);
        addLine(Month, 1, 2, 11, 100);
        addLine(Month, 1, 3, 15, 100);
    }
    // Counts the rows in P_JIGYOUSYO, which receives the ticked establishments on print; 0 means
    // nothing was written.
    qint64 chosenCount() { return db.scalar(u"SELECT COUNT(*) FROM P_JIGYOUSYO"_s); }
};

// Runs action on the dialog once it is shown modally.
void whenShown(std::function<void(TfrmJigyousyoSelect *)> action)
{
    // A zero-delay timer fires only once an event loop runs, here the modal loop inside
    // SelectJigyousyo; QTRY_VERIFY then polls until the active modal widget is this dialog and
    // visible, so action runs only after the dialog is really shown.
    QTimer::singleShot(0, [action] {
        const auto shown = [] { return qobject_cast<TfrmJigyousyoSelect *>(QApplication::activeModalWidget()); };
        QTRY_VERIFY(shown() && shown()->isVisible());
        action(shown());
    });
}

void click(QWidget *w, QPoint at = QPoint(5, 5))
{
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

// A press in the 選択 column of a data row.
void clickTick(TStringGridEx *grid, int row)
{
    // Column 1 is the tick column; a press at the cell centre on the viewport acts like a user's
    // click there.
    click(grid->viewport(), grid->CellRect(1, row).center());
}

} // namespace

class TestFormJigyousyoSelect : public QObject
{
    Q_OBJECT
private slots:
    void showsTheMonthsEstablishments();
    void escapeCancelsAndWritesNothing();
    void tickThenPrintGivesTheChosenOffice();
    void printWithoutATickSaysSoAndStaysOpen();
};

void TestFormJigyousyoSelect::showsTheMonthsEstablishments()
{
    Fixture f;
    whenShown([](TfrmJigyousyoSelect *d) {
        QCOMPARE(d->windowTitle(), u"事業所の選択"_s);
        QCOMPARE(d->ComboBoxKeikakuJigyousyo->count(), 2);
        QCOMPARE(TTabComboBox::shownText(d->ComboBoxKeikakuJigyousyo->currentText()), u"全ての計画作成事業所"_s);
        // Rows 2 and 3 hold establishments 2 and 3 in code order, and the count label counts only
        // these two.
        QCOMPARE(d->GridList->RowCount(), 4);
        QCOMPARE(d->GridList->RowHeights(1), -1);
        QCOMPARE(d->GridList->Cells(2, 2), u"1370000002"_s);
        QCOMPARE(d->GridList->Cells(3, 3), u"デイサービスもみじ"_s);
        QCOMPARE(d->LabelCount->text(), u"【表示件数2】"_s);
        clickTick(d->GridList, 3);
        // A picture of the dialog, beside the test.
        QVERIFY(d->grab().save(QCoreApplication::applicationDirPath() + u"/establishment-selection.png"_s));
        d->btnCancelClick();
    });
    // SelectJigyousyo frees the dialog when it closes, which the QPointer observes; for this
    // reason the other tests create it with new and never delete it.
    QPointer<TfrmJigyousyoSelect> dialog = new TfrmJigyousyoSelect(f.ctx.context);
    QCOMPARE(dialog->SelectJigyousyo(Month), int(TfrmJigyousyoSelect::mrCancel));
    QVERIFY(!dialog); // freed on close
}

void TestFormJigyousyoSelect::escapeCancelsAndWritesNothing()
{
    Fixture f;
    whenShown([](TfrmJigyousyoSelect *d) {
        // Everything is ticked before Escape, so an untouched office value and an empty
        // P_JIGYOUSYO show that cancelling writes nothing.
        d->btnAllSelectClick();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    int office = 0;
    QCOMPARE((new TfrmJigyousyoSelect(f.ctx.context))->SelectJigyousyo(Month, &office), int(TfrmJigyousyoSelect::mrCancel));
    QCOMPARE(office, 0);
    QCOMPARE(f.chosenCount(), 0);
}

void TestFormJigyousyoSelect::tickThenPrintGivesTheChosenOffice()
{
    Fixture f;
    whenShown([](TfrmJigyousyoSelect *d) {
        d->ComboBoxKeikakuJigyousyo->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is raised by hand to make the
        // dialog refill for office 1; both lines belong to office 1's sheet, so the row count
        // stays 4.
        d->ComboBoxKeikakuJigyousyo->activated(1);
        QCOMPARE(d->GridList->RowCount(), 4);
        clickTick(d->GridList, 3);
        QCOMPARE(d->GridList->Cells(1, 3), u"1"_s);
        // After a press in the tick column, the current column moves on to column 2.
        QCOMPARE(d->GridList->Col(), 2);
        clickTick(d->GridList, 2);
        clickTick(d->GridList, 2); // a second press takes the tick back
        QCOMPARE(d->GridList->Cells(1, 2), u"0"_s);
        click(d->btnOk);
    });
    int office = 0;
    QCOMPARE((new TfrmJigyousyoSelect(f.ctx.context))->SelectJigyousyo(Month, &office), int(TfrmJigyousyoSelect::mrPrint));
    // office receives the planning office chosen in the combo, and P_JIGYOUSYO holds only the
    // ticked establishment 3.
    QCOMPARE(office, 1);
    QCOMPARE(f.db.scalar(u"SELECT JIGYOUSYO_ID FROM P_JIGYOUSYO"_s), 3);
    QVERIFY(f.prompter.log.isEmpty());
}

void TestFormJigyousyoSelect::printWithoutATickSaysSoAndStaysOpen()
{
    Fixture f;
    whenShown([&f](TfrmJigyousyoSelect *d) {
        click(d->btnOk);
        // With no tick, print shows the prompt and leaves the dialog open instead of ending the
        // modal loop.
        QCOMPARE(f.prompter.texts(), QStringList{u"印刷する事業者を一つ以上選択してください。"_s});
        QVERIFY(d->isVisible());
        d->btnAllSelectClick();
        d->btnAllUnSelectClick();
        // Selecting all and then unselecting all must leave the ticks at 0.
        QCOMPARE(d->GridList->Cells(1, 2), u"0"_s);
        click(d->btnCancel);
    });
    QCOMPARE((new TfrmJigyousyoSelect(f.ctx.context))->SelectJigyousyo(Month), int(TfrmJigyousyoSelect::mrCancel));
}

QTEST_MAIN(TestFormJigyousyoSelect)
#include "tst_formjigyousyoselect.moc"
