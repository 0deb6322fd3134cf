/*
 * Keeps the public-expense and reduction history pages of the recipient screen, each as a working
 * copy of inputs plus a grid of text rows. load reads the recipient's rows from M_RIYOUSYA_KOUHI
 * or M_RIYOUSYA_KEIGEN, latest start first, and selectRow copies a row into the inputs. add and
 * edit run check, refuse an overlapping period, then insert a row at HistoryInsertIndex or
 * overwrite the selected row. save deletes every stored row of the recipient and inserts the grid
 * rows in order, on the caller's IBTransaction1. snapshot comparisons set Modified only when a
 * programmatic change actually altered an input.
 */
#include "FormRiyousyaKouhiLogic.h"

#include "DataModule1.h"
#include "MorvintError.h"
#include "NumberFields.h"
#include "Prompter.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitStrConv.h"

#include <QLocale>

#include <stdexcept>

using namespace Qt::StringLiterals;

// The fallbacks 0 for the start and 99999999 for the end make a period whose date text is blank
// open on that side, so a blank end overlaps every later period.
HistoryPeriod HistoryPeriod::of(const QString &startText, const QString &endText)
{
    return {EraDateTextToYmd(startText, 0), EraDateTextToYmd(endText, 99999999)};
}

// Returns the index of the last row whose start is earlier than newStart, or 0 when none is.
// Example: starts 20240401, 20230401, 20220401 and newStart 20230101: only row 2 is earlier, so
// the row goes in at 2, between 20230401 and 20220401. An empty grid gives 0.
int HistoryInsertIndex(const HistoryRows &grid, int startCol, int newStart)
{
    // Placed as the rows always were: at the position of the last row that starts earlier.
    int at = 0;
    for (int r = 0; r < grid.count(); ++r)
        if (newStart > EraDateTextToYmd(grid.cell(r, startCol), 0))
            at = r;
    return at;
}

namespace {
// The C locale omits group separators by default; resetting the options to the defaults turns them
// on, so 1234567 shows as "1,234,567".
QString groupedAmount(qint64 amount)
{
    // "#,###": an amount of 0 shows empty.
    if (amount == 0)
        return QString();
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(amount);
}
} // namespace

// ---- public expense -----------------------------------------------------------------------------

RiyousyaKouhiLogic::RiyousyaKouhiLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

// Each item is the number, name and rate joined by tabs; kouhiChosen reads field 2 of the chosen
// item as the rate.
void RiyousyaKouhiLogic::FormCreate()
{
    Kouhi.clearItems();
    for (const auto &row : KouhiTable)
        Kouhi.Items << QString::number(row.KouhiNo) + u'\t' + row.Name.toString() + u'\t' + QString::number(row.Kyufuritu);
}

// selectRow and clear compare this list before and after, so the order only has to stay the same
// between the two calls.
QStringList RiyousyaKouhiLogic::snapshot() const
{
    return {Kouhi.item(), KyufuRitu, FutanNo, JyukyuNo, StartDate, EndDate, JikoFutan};
}

// Resetting Grid first means a recipient with no rows leaves no rows or selection from the
// previous recipient.
void RiyousyaKouhiLogic::load(int riyousyaId)
{
    Grid = HistoryRows();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  RIYOUSYA_ID, KOUHI_NO, KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO, KOUHI_KYUFURITU, KOUHI_JIKOFUTAN,"_s,
                        u"  KOUHI_SUPPLY_START_DATE, KOUHI_SUPPLY_END_DATE"_s,
                        u"FROM"_s,
                        u"  M_RIYOUSYA_KOUHI"_s,
                        u"WHERE"_s,
                        u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s,
                        u"ORDER BY"_s,
                        u"  KOUHI_SUPPLY_START_DATE DESC"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    for (q.open(); !q.eof(); q.next()) {
        QStringList row(ColumnCount);
        // Numbers run 1, 2, … in load order; rows added later get an empty number.
        row[ColNo] = QString::number(Grid.count() + 1);
        row[ColKouhiNo] = CellOf(q, u"KOUHI_NO"_s);
        row[ColKyufuRitu] = CellOf(q, u"KOUHI_KYUFURITU"_s);
        row[ColFutanNo] = q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString();
        row[ColJyukyuNo] = q.fieldByName(u"KOUHI_JYUKYU_NO"_s).asString();
        row[ColStart] = DateCellOf(q, u"KOUHI_SUPPLY_START_DATE"_s);
        row[ColEnd] = DateCellOf(q, u"KOUHI_SUPPLY_END_DATE"_s);
        // An amount of 0 shows as an empty cell; save reads the cell back through AmountOf.
        row[ColJikoFutan] = groupedAmount(q.fieldByName(u"KOUHI_JIKOFUTAN"_s).asInt64());
        Grid.Rows << row;
    }
    q.close();
    if (!Grid.Rows.isEmpty())
        selectRow(0);
}

// An index outside the rows is ignored. Modified is only ever set here, never cleared, so an
// earlier change stays marked.
void RiyousyaKouhiLogic::selectRow(int index)
{
    if (index < 0 || index >= Grid.count())
        return;
    const QStringList before = snapshot();
    Grid.Selected = index;
    const QStringList &row = Grid.Rows.at(index);
    Kouhi.selectCode(row[ColKouhiNo]);
    KyufuRitu = row[ColKyufuRitu];
    FutanNo = row[ColFutanNo];
    JyukyuNo = row[ColJyukyuNo];
    StartDate = row[ColStart];
    EndDate = row[ColEnd];
    JikoFutan = row[ColJikoFutan];
    if (snapshot() != before)
        Modified = true;
}

void RiyousyaKouhiLogic::kouhiChosen()
{
    KyufuRitu = Kouhi.field(2);
    Modified = true;
}

bool RiyousyaKouhiLogic::fail(const QString &field, const QString &text)
{
    FocusField = field;
    m_prompter.ShowInfoMessage(text);
    return false;
}

// Checks run in this order and stop at the first failure, which decides both the message and
// FocusField. The fallback -1 makes a rate of 0 fail the same test as a blank or non-numeric one.
bool RiyousyaKouhiLogic::check()
{
    if (!Kouhi.selected())
        return fail(u"ComboBoxKouhi"_s, u"公費情報を選択してください。"_s);
    if (NumberOr(KyufuRitu, -1) <= 0)
        return fail(u"EditKouhiKyufuRitu"_s, u"給付率を入力して下さい。"_s);
    if (FutanNo.size() != FutanNoLength)
        return fail(u"EditKouhiFutanNo"_s, u"負担者番号を"_s + StrConv(QString::number(FutanNoLength), StrConvWide)
                                               + u"桁で入力して下さい。"_s);
    if (JyukyuNo.size() != JyukyuNoLength)
        return fail(u"EditKouhiJyukyuNo"_s, u"受給者番号を"_s + StrConv(QString::number(JyukyuNoLength), StrConvWide)
                                                + u"桁で入力して下さい。"_s);
    if (!IsValidNumberCode(FutanNo, NumberCodeKind::Digits))
        return fail(u"EditKouhiFutanNo"_s, NumberCodeRefusal(u"負担者番号"_s, NumberCodeKind::Digits));
    if (!IsValidNumberCode(JyukyuNo, NumberCodeKind::Digits))
        return fail(u"EditKouhiJyukyuNo"_s, NumberCodeRefusal(u"受給者番号"_s, NumberCodeKind::Digits));
    // Both dates may be blank; only text that is present must be a date.
    if (!IsBlank(StartDate) && !IsDateText(StartDate))
        return fail(u"EditKouhiStartDate"_s, u"有効開始年月日を入力して下さい。"_s);
    if (!IsBlank(EndDate) && !IsDateText(EndDate))
        return fail(u"EditKouhiEndDate"_s, u"有効終了年月日を入力して下さい。"_s);
    // Blank dates become 0 here, and the end > 0 test means a blank end never fails the order
    // check.
    const int start = EraDateTextToYmd(StartDate, 0);
    const int end = EraDateTextToYmd(EndDate, 0);
    if (end > 0 && start > end)
        return fail(u"EditKouhiStartDate"_s, u"有効期間は開始日＜＝終了日で入力して下さい。"_s);
    return true;
}

// Only rows with the same public-expense code are compared, so two different codes may share a
// period. skipRow is -1 from add, which compares every row, and the selected row from edit, which
// excludes the row being rewritten.
bool RiyousyaKouhiLogic::overlaps(int skipRow) const
{
    const HistoryPeriod period = HistoryPeriod::of(StartDate, EndDate);
    const QString law = Kouhi.code();
    for (int r = 0; r < Grid.count(); ++r) {
        if (r == skipRow || Grid.cell(r, ColKouhiNo) != law)
            continue;
        if (period.overlaps(HistoryPeriod::of(Grid.cell(r, ColStart), Grid.cell(r, ColEnd))))
            return true;
    }
    return false;
}

// resize keeps any cells already in the row, so edit keeps the row's number; a new row from add
// gets an empty number.
void RiyousyaKouhiLogic::writeRow(QStringList &row) const
{
    row.resize(ColumnCount);
    row[ColKouhiNo] = Kouhi.code();
    row[ColKyufuRitu] = KyufuRitu;
    row[ColFutanNo] = FutanNo;
    row[ColJyukyuNo] = JyukyuNo;
    row[ColStart] = StartDate;
    row[ColEnd] = EndDate;
    row[ColJikoFutan] = JikoFutan;
}

// The new row becomes the selection. Modified is left for the caller.
bool RiyousyaKouhiLogic::add()
{
    if (!check())
        return false;
    if (overlaps(-1))
        return fail(u"EditKouhiStartDate"_s, u"すでに同一の公費情報が有効期間内に登録されています。"_s);
    const int at = HistoryInsertIndex(Grid, ColStart, EraDateTextToYmd(StartDate, 0));
    QStringList row(ColumnCount);
    writeRow(row);
    Grid.Rows.insert(at, row);
    Grid.Selected = at;
    return true;
}

// With no row selected the inputs are still checked and the method returns true, but no row
// changes.
bool RiyousyaKouhiLogic::edit()
{
    if (!check())
        return false;
    if (overlaps(Grid.Selected))
        return fail(u"EditKouhiStartDate"_s, u"すでに同一の公費情報が有効期間内に登録されています。"_s);
    if (Grid.hasSelection())
        writeRow(Grid.Rows[Grid.Selected]);
    return true;
}

// The default button is No. After removal the selection stays at the same index, or moves to the
// new last row: removing row 2 of 3 selects row 1, and removing the only row leaves -1.
bool RiyousyaKouhiLogic::remove()
{
    if (!Grid.hasSelection())
        return false;
    if (m_prompter.ShowYesNoMessage(u"選択した公費情報を削除します。\n\rよろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    Grid.Rows.removeAt(Grid.Selected);
    Grid.Selected = qMin(Grid.Selected, Grid.count() - 1);
    return true;
}

// ItemIndex -1 leaves the public-expense combo with nothing chosen.
void RiyousyaKouhiLogic::clear()
{
    const QStringList before = snapshot();
    Kouhi.ItemIndex = -1;
    KyufuRitu.clear();
    FutanNo.clear();
    JyukyuNo.clear();
    StartDate.clear();
    EndDate.clear();
    JikoFutan.clear();
    if (snapshot() != before)
        Modified = true;
}

// The delete always runs, so saving an empty grid removes every stored row of the recipient.
void RiyousyaKouhiLogic::save(int riyousyaId)
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"DELETE"_s, u"FROM"_s, u"  M_RIYOUSYA_KOUHI"_s, u"WHERE"_s, u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    q.execSQL();
    if (Grid.Rows.isEmpty())
        return;
    q.SQL = QStringList{u"INSERT INTO M_RIYOUSYA_KOUHI("_s,
                        u"  RIYOUSYA_ID, KOUHI_NO, KOUHI_FUTAN_NO, KOUHI_JYUKYU_NO, KOUHI_KYUFURITU,"_s,
                        u"  KOUHI_SUPPLY_START_DATE, KOUHI_SUPPLY_END_DATE, KOUHI_JIKOFUTAN"_s,
                        u") VALUES ("_s,
                        u"  :RIYOUSYA_ID, :KOUHI_NO, :KOUHI_FUTAN_NO, :KOUHI_JYUKYU_NO, :KOUHI_KYUFURITU,"_s,
                        u"  :KOUHI_SUPPLY_START_DATE, :KOUHI_SUPPLY_END_DATE, :KOUHI_JIKOFUTAN"_s,
                        u")"_s};
    // RIYOUSYA_ID is bound once and stays bound while the loop rebinds the other parameters for
    // each row.
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    // Any std::exception from a conversion or an insert is thrown again as MorvintError with this
    // page's title in front. Rows inserted before the failure are kept or dropped by the caller's
    // transaction.
    try {
        for (const QStringList &row : std::as_const(Grid.Rows)) {
            q.bind(u"KOUHI_NO"_s, StrictInteger(row[ColKouhiNo], u"公費情報"_s));
            q.bind(u"KOUHI_KYUFURITU"_s, StrictInteger(row[ColKyufuRitu], u"給付率"_s));
            q.bind(u"KOUHI_FUTAN_NO"_s, row[ColFutanNo]);
            q.bind(u"KOUHI_JYUKYU_NO"_s, row[ColJyukyuNo]);
            q.bind(u"KOUHI_SUPPLY_START_DATE"_s, EraDateTextToYmd(row[ColStart], 0));
            // A blank end is stored as 99999999, matching the open end used by HistoryPeriod::of.
            q.bind(u"KOUHI_SUPPLY_END_DATE"_s, EraDateTextToYmd(row[ColEnd], 99999999));
            q.bind(u"KOUHI_JIKOFUTAN"_s, AmountOf(row[ColJikoFutan], u"自己負担額"_s));
            q.execSQL();
        }
    } catch (const std::exception &e) {
        throw MorvintError(u"公費・社福軽減情報\n\r"_s + errorText(e));
    }
}

// ---- reductions ---------------------------------------------------------------------------------

RiyousyaKeigenLogic::RiyousyaKeigenLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

// Same loading as the public-expense page: rows are cleared first, numbered in order and the first
// is selected.
void RiyousyaKeigenLogic::load(int riyousyaId)
{
    Grid = HistoryRows();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  RIYOUSYA_ID, KEIGENRITU, KEIGEN_SUPPLY_START_DATE, KEIGEN_SUPPLY_END_DATE"_s,
                        u"FROM"_s,
                        u"  M_RIYOUSYA_KEIGEN"_s,
                        u"WHERE"_s,
                        u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s,
                        u"ORDER BY"_s,
                        u"  KEIGEN_SUPPLY_START_DATE DESC"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    for (q.open(); !q.eof(); q.next()) {
        QStringList row(ColumnCount);
        row[ColNo] = QString::number(Grid.count() + 1);
        row[ColRitu] = CellOf(q, u"KEIGENRITU"_s);
        row[ColStart] = DateCellOf(q, u"KEIGEN_SUPPLY_START_DATE"_s);
        row[ColEnd] = DateCellOf(q, u"KEIGEN_SUPPLY_END_DATE"_s);
        Grid.Rows << row;
    }
    q.close();
    if (!Grid.Rows.isEmpty())
        selectRow(0);
}

void RiyousyaKeigenLogic::selectRow(int index)
{
    if (index < 0 || index >= Grid.count())
        return;
    const QStringList before = snapshot();
    Grid.Selected = index;
    KyufuRitu = Grid.cell(index, ColRitu);
    StartDate = Grid.cell(index, ColStart);
    EndDate = Grid.cell(index, ColEnd);
    if (snapshot() != before)
        Modified = true;
}

// A blank or non-numeric rate counts as 0 and passes; only a number above 100 is refused.
bool RiyousyaKeigenLogic::rateExit() const
{
    return NumberOr(KyufuRitu, 0) <= 100;
}

bool RiyousyaKeigenLogic::fail(const QString &field, const QString &text)
{
    FocusField = field;
    m_prompter.ShowInfoMessage(text);
    return false;
}

// The rate must be 1 to 100; the two refusals give different messages. The date checks match the
// public-expense page.
bool RiyousyaKeigenLogic::check()
{
    const int rate = NumberOr(KyufuRitu, -1);
    if (rate <= 0)
        return fail(u"EditKeigenKyufuRitu"_s, u"減額割合を入力して下さい。"_s);
    if (rate > 100)
        return fail(u"EditKeigenKyufuRitu"_s, u"減額割合を１００以下で入力して下さい。"_s);
    if (!IsBlank(StartDate) && !IsDateText(StartDate))
        return fail(u"EditKeigenStartDate"_s, u"有効開始年月日を入力して下さい。"_s);
    if (!IsBlank(EndDate) && !IsDateText(EndDate))
        return fail(u"EditKeigenEndDate"_s, u"有効終了年月日を入力して下さい。"_s);
    const int start = EraDateTextToYmd(StartDate, 0);
    const int end = EraDateTextToYmd(EndDate, 0);
    if (end > 0 && start > end)
        return fail(u"EditKeigenStartDate"_s, u"有効期間は開始日＜＝終了日で入力して下さい。"_s);
    return true;
}

// Every row is compared, with no code to tell rows apart, so no two reduction periods may overlap.
bool RiyousyaKeigenLogic::overlaps(int skipRow) const
{
    const HistoryPeriod period = HistoryPeriod::of(StartDate, EndDate);
    for (int r = 0; r < Grid.count(); ++r)
        if (r != skipRow && period.overlaps(HistoryPeriod::of(Grid.cell(r, ColStart), Grid.cell(r, ColEnd))))
            return true;
    return false;
}

bool RiyousyaKeigenLogic::add()
{
    if (!check())
        return false;
    if (overlaps(-1))
        return fail(u"EditKeigenStartDate"_s, u"すでに社福軽減情報が期間内に登録されています。"_s);
    const int at = HistoryInsertIndex(Grid, ColStart, EraDateTextToYmd(StartDate, 0));
    // The literal list fills the columns by position: number (empty), rate, start, end.
    Grid.Rows.insert(at, QStringList{QString(), KyufuRitu, StartDate, EndDate});
    Grid.Selected = at;
    return true;
}

bool RiyousyaKeigenLogic::edit()
{
    if (!check())
        return false;
    if (overlaps(Grid.Selected))
        return fail(u"EditKeigenStartDate"_s, u"すでに社福軽減情報が期間内に登録されています。"_s);
    if (Grid.hasSelection())
        Grid.Rows[Grid.Selected] = QStringList{Grid.cell(Grid.Selected, ColNo), KyufuRitu, StartDate, EndDate};
    return true;
}

bool RiyousyaKeigenLogic::remove()
{
    if (!Grid.hasSelection())
        return false;
    if (m_prompter.ShowYesNoMessage(u"選択した社福軽減情報を削除します。\n\rよろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    Grid.Rows.removeAt(Grid.Selected);
    Grid.Selected = qMin(Grid.Selected, Grid.count() - 1);
    return true;
}

void RiyousyaKeigenLogic::clear()
{
    const QStringList before = snapshot();
    KyufuRitu.clear();
    StartDate.clear();
    EndDate.clear();
    if (snapshot() != before)
        Modified = true;
}

// Delete then insert, as on the public-expense page, but without the try block, so a conversion
// failure propagates as thrown by StrictInteger.
void RiyousyaKeigenLogic::save(int riyousyaId)
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"DELETE"_s, u"FROM"_s, u"  M_RIYOUSYA_KEIGEN"_s, u"WHERE"_s, u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    q.execSQL();
    if (Grid.Rows.isEmpty())
        return;
    q.SQL = QStringList{u"INSERT INTO M_RIYOUSYA_KEIGEN("_s,
                        u"  RIYOUSYA_ID, KEIGENRITU, KEIGEN_SUPPLY_START_DATE, KEIGEN_SUPPLY_END_DATE"_s,
                        u") VALUES ("_s,
                        u"  :RIYOUSYA_ID, :KEIGENRITU, :KEIGEN_SUPPLY_START_DATE, :KEIGEN_SUPPLY_END_DATE"_s,
                        u")"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    for (const QStringList &row : std::as_const(Grid.Rows)) {
        q.bind(u"KEIGENRITU"_s, StrictInteger(row[ColRitu], u"減額割合"_s));
        q.bind(u"KEIGEN_SUPPLY_START_DATE"_s, EraDateTextToYmd(row[ColStart], 0));
        q.bind(u"KEIGEN_SUPPLY_END_DATE"_s, EraDateTextToYmd(row[ColEnd], 99999999));
        q.execSQL();
    }
}
