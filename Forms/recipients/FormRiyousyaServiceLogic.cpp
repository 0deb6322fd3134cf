/*
 * Holds the サービス情報 inputs and history grid as plain data. load reads the recipient's
 * M_RIYOUSYA_SERVICE rows into Grid, selectRow copies a row into the combos and date, add and edit
 * check the inputs and write them into a row, remove deletes the selected row after a question,
 * and save replaces all the recipient's rows in the database. The establishment combo depends on
 * the chosen kind and is refilled from M_JIGYOUSYO on each row selection. Modified is set only
 * when a selection or clear really changes the inputs, found by comparing snapshots, and
 * FocusField names the input a failed check wants focused.
 */
#include "FormRiyousyaServiceLogic.h"

#include "DataModule1.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

RiyousyaServiceLogic::RiyousyaServiceLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

void RiyousyaServiceLogic::FormCreate()
{
    Service.Items = JigyouTypeComboItems(1);
    Service.ItemIndex = -1;
    IdouJiyu.clearItems();
    for (const auto &row : IdouJiyuuTable)
        IdouJiyu.Items << QString::number(row.Code) + u'\t' + row.Name.toString();
    ServiceChuusi.clearItems();
    for (const auto &row : ChuusiRiyuuTable)
        ServiceChuusi.Items << QString::number(row.Code) + u'\t' + row.Name.toString();
}

QStringList RiyousyaServiceLogic::snapshot() const
{
    // The five inputs as text; selectRow and clear compare one taken before with one taken after
    // to decide Modified.
    return {Service.item(), Jigyousyo.item(), IdouJiyu.item(), ServiceDate, ServiceChuusi.item()};
}

QString RiyousyaServiceLogic::JigyousyoDisplayName(const QString &cell)
{
    // Cells are id, code and name separated by tabs; the LEFT JOIN in load leaves code and name
    // empty for a deleted establishment, so "12\t\t" is shown as the deleted text with ID 12.
    if (GetDelimitedField(u"\t"_s, 1, cell).isEmpty())
        return u"（削除された事業所 ID:"_s + GetTextBeforeTab(cell) + u"）"_s;
    return GetDelimitedField(u"\t"_s, 2, cell);
}

void RiyousyaServiceLogic::fillJigyousyoCombo()
{
    Jigyousyo.clearItems();
    // No kind chosen, or a negative kind code, leaves the list empty.
    if (!Service.selected() || NumberOr(Service.code(), -1) < 0)
        return;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_NAME,"_s,
                        u"  M_JIGYOUSYO_SERVICE.SERVICE_CLASS"_s,
                        u"FROM"_s,
                        u"  M_JIGYOUSYO INNER JOIN M_JIGYOUSYO_SERVICE ON"_s,
                        u"    M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s};
    // The service classes of the kind, from the fixed table (no user text in it).
    for (const QString &line : BuildServiceClassWhere(NumberOr(Service.code(), -1)).split(u"\r\n"_s, Qt::SkipEmptyParts))
        q.SQL << line;
    q.SQL << u"ORDER BY"_s << u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s << u"  M_JIGYOUSYO_SERVICE.SERVICE_CLASS"_s;
    // One item per class: an establishment offering two classes of the kind is listed twice, and
    // the class (field 3) tells the two apart.
    for (q.open(); !q.eof(); q.next())
        Jigyousyo.Items << QString::number(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger()) + u'\t'
                               + q.fieldByName(u"JIGYOUSYO_CODE"_s).asString() + u'\t'
                               + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString() + u'\t'
                               + QString::number(q.fieldByName(u"SERVICE_CLASS"_s).asInteger());
    q.close();
}

void RiyousyaServiceLogic::refreshJigyousyoCombo()
{
    // The chosen item is matched again by its full text after the refill; if it is gone, indexOf
    // gives -1 and nothing is selected.
    const QString chosen = Jigyousyo.item();
    fillJigyousyoCombo();
    if (!chosen.isEmpty())
        Jigyousyo.ItemIndex = int(Jigyousyo.Items.indexOf(chosen));
}

void RiyousyaServiceLogic::idouJiyuChosen()
{
    if (IdouJiyu.selected()) {
        ServiceChuusi.ItemIndex = -1;
        // 中止理由 is cleared on every choice and enabled only for the code in the table's second row,
        // the same code for which check requires it.
        ServiceChuusi.Enabled = NumberOr(IdouJiyu.code(), 0) == IdouJiyuuTable[1].Code;
    }
    Modified = true;
}

void RiyousyaServiceLogic::load(int riyousyaId)
{
    // The grid is emptied first, so a recipient with no rows shows none.
    Grid = HistoryRows();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  M_RIYOUSYA_SERVICE.RIYOUSYA_ID,"_s,
                        u"  M_RIYOUSYA_SERVICE.SERVICE_ITEM,"_s,
                        u"  M_RIYOUSYA_SERVICE.JIGYOUSYO_ID,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_NAME,"_s,
                        u"  M_RIYOUSYA_SERVICE.IDOU_JIYUU,"_s,
                        u"  M_RIYOUSYA_SERVICE.SERVICE_SUPPLY_START,"_s,
                        u"  M_RIYOUSYA_SERVICE.CHUUSI_RIYUU"_s,
                        u"FROM"_s,
                        u"  M_RIYOUSYA_SERVICE LEFT JOIN M_JIGYOUSYO ON M_RIYOUSYA_SERVICE.JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
                        u"WHERE"_s,
                        u"  M_RIYOUSYA_SERVICE.RIYOUSYA_ID = :RIYOUSYA_ID"_s,
                        u"ORDER BY"_s,
                        u"  M_RIYOUSYA_SERVICE.JIGYOUSYO_ID, M_RIYOUSYA_SERVICE.SERVICE_SUPPLY_START DESC"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    for (q.open(); !q.eof(); q.next()) {
        // A row whose establishment was deleted stays: it is shown as such and saved again, so
        // that a save of the recipient never drops it unseen.
        QStringList row(ColumnCount);
        // Rows are numbered from 1 in query order.
        row[ColNo] = QString::number(Grid.count() + 1);
        row[ColService] = CellOf(q, u"SERVICE_ITEM"_s);
        // A loaded cell has no class field, so selectRow finds it by id instead of by the full
        // text.
        row[ColJigyousyo] = CellOf(q, u"JIGYOUSYO_ID"_s) + u'\t' + q.fieldByName(u"JIGYOUSYO_CODE"_s).asString() + u'\t'
                            + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
        row[ColIdouJiyu] = CellOf(q, u"IDOU_JIYUU"_s);
        row[ColDate] = DateCellOf(q, u"SERVICE_SUPPLY_START"_s);
        row[ColChuusi] = CellOf(q, u"CHUUSI_RIYUU"_s);
        Grid.Rows << row;
    }
    q.close();
    // The first row is shown in the inputs after loading.
    if (!Grid.Rows.isEmpty())
        selectRow(0);
}

void RiyousyaServiceLogic::selectRow(int index)
{
    // An index outside the grid is ignored and leaves the selection and inputs as they were.
    if (index < 0 || index >= Grid.count())
        return;
    const QStringList before = snapshot();
    Grid.Selected = index;
    const QStringList &row = Grid.Rows.at(index);
    Service.selectCode(row[ColService]);
    // The establishment list depends on the row's kind, so it is refilled before the establishment
    // is chosen.
    fillJigyousyoCombo();
    // A row written from an item names its class; a row loaded from the database only the id.
    Jigyousyo.ItemIndex = int(Jigyousyo.Items.indexOf(row[ColJigyousyo]));
    // The fallback picks the establishment by the id before the tab.
    if (!Jigyousyo.selected())
        Jigyousyo.selectCode(GetTextBeforeTab(row[ColJigyousyo]));
    IdouJiyu.selectCode(row[ColIdouJiyu]);
    ServiceDate = row[ColDate];
    ServiceChuusi.selectCode(row[ColChuusi]);
    if (snapshot() != before)
        Modified = true;
}

bool RiyousyaServiceLogic::fail(const QString &field, const QString &text)
{
    // Sets the focus target and shows the message; returning false lets each check return it
    // directly.
    FocusField = field;
    m_prompter.ShowInfoMessage(text);
    return false;
}

bool RiyousyaServiceLogic::check()
{
    if (!Jigyousyo.selected())
        return fail(u"ComboBoxJigyousyo"_s, u"サービス事業所を選択してください。"_s);
    if (!IdouJiyu.selected())
        return fail(u"ComboBoxIdouJiyu"_s, u"異動事由区分を選択してください。"_s);
    // Only the stopping reason requires 中止理由.
    if (NumberOr(IdouJiyu.code(), 0) == IdouJiyuuTable[1].Code && !ServiceChuusi.selected())
        return fail(u"ComboBoxServiceChuusi"_s, u"中止理由を選択してください。"_s);
    if (!IsDateText(ServiceDate))
        return fail(u"EditServiceDate"_s, u"日付を入力して下さい。"_s);
    return true;
}

void RiyousyaServiceLogic::writeRow(QStringList &row) const
{
    row.resize(ColumnCount);
    row[ColJigyousyo] = Jigyousyo.item();
    row[ColIdouJiyu] = IdouJiyu.code();
    row[ColDate] = ServiceDate;
    // No 中止理由 is stored as "-1", which save binds as -1.
    row[ColChuusi] = ServiceChuusi.selected() ? ServiceChuusi.code() : u"-1"_s;
    row[ColService] = Service.code();
}

bool RiyousyaServiceLogic::add()
{
    if (!check())
        return false;
    const QString id = Jigyousyo.code();
    const QString idou = IdouJiyu.code();
    // The input date reads with -1 and the rows' dates with -2 on failure, so an unreadable row
    // date never equals it; the id comparison uses only the part before the tab, so the same
    // establishment under another class still counts as a duplicate.
    const int date = EraDateTextToYmd(ServiceDate, -1);
    for (const QStringList &row : std::as_const(Grid.Rows)) {
        // A row without a readable date is not the same row as one with a date.
        if (GetTextBeforeTab(row[ColJigyousyo]) == id && row[ColIdouJiyu] == idou
            && EraDateTextToYmd(row[ColDate], -2) == date)
            return fail(u"ComboBoxJigyousyo"_s, u"すでにサービス事業所が同じ条件で登録されています。"_s);
    }
    QStringList row(ColumnCount);
    writeRow(row);
    Grid.Rows << row;
    // The new row becomes the selected one.
    Grid.Selected = Grid.count() - 1;
    return true;
}

bool RiyousyaServiceLogic::edit()
{
    if (!check())
        return false;
    // With no selection the inputs are checked but nothing is written, and true is still returned.
    if (Grid.hasSelection())
        writeRow(Grid.Rows[Grid.Selected]);
    return true;
}

bool RiyousyaServiceLogic::remove()
{
    if (!Grid.hasSelection())
        return false;
    // The second button is the default, so Enter does not delete.
    if (m_prompter.ShowYesNoMessage(u"選択したサービス情報を削除します。\n\rよろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    Grid.Rows.removeAt(Grid.Selected);
    // The selection moves to the row that took its place or to the new last row; with three rows,
    // removing index 2 selects min(2, 1) = 1, and an emptied grid gives -1.
    Grid.Selected = qMin(Grid.Selected, Grid.count() - 1);
    return true;
}

void RiyousyaServiceLogic::clear()
{
    const QStringList before = snapshot();
    Service.ItemIndex = -1;
    // No kind is chosen after the clear, so the establishment list is emptied rather than just
    // unselected.
    Jigyousyo.clearItems();
    IdouJiyu.ItemIndex = -1;
    ServiceDate.clear();
    ServiceChuusi.ItemIndex = -1;
    if (snapshot() != before)
        Modified = true;
}

void RiyousyaServiceLogic::save(int riyousyaId)
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    // All the recipient's rows are deleted and the grid is inserted again; nothing is committed
    // here, so the caller's transaction decides whether it stays.
    q.SQL = QStringList{u"DELETE"_s, u"FROM"_s, u"  M_RIYOUSYA_SERVICE"_s, u"WHERE"_s, u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    q.execSQL();
    // An empty grid leaves the recipient with no service rows.
    if (Grid.Rows.isEmpty())
        return;
    q.SQL = QStringList{u"INSERT INTO M_RIYOUSYA_SERVICE("_s,
                        u"  RIYOUSYA_ID, SERVICE_ITEM, JIGYOUSYO_ID, IDOU_JIYUU, SERVICE_SUPPLY_START, CHUUSI_RIYUU"_s,
                        u") VALUES ("_s,
                        u"  :RIYOUSYA_ID, :SERVICE_ITEM, :JIGYOUSYO_ID, :IDOU_JIYUU, :SERVICE_SUPPLY_START, :CHUUSI_RIYUU"_s,
                        u")"_s};
    // RIYOUSYA_ID is bound once and reused for every row insert.
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    try {
        for (const QStringList &row : std::as_const(Grid.Rows)) {
            q.bind(u"SERVICE_ITEM"_s, StrictInteger(row[ColService], u"サービス種類"_s));
            q.bind(u"JIGYOUSYO_ID"_s, StrictInteger(GetTextBeforeTab(row[ColJigyousyo]), u"サービス事業所"_s));
            q.bind(u"IDOU_JIYUU"_s, StrictInteger(row[ColIdouJiyu], u"異動事由"_s));
            q.bind(u"CHUUSI_RIYUU"_s, StrictInteger(row[ColChuusi], u"中止理由"_s));
            // An unreadable date is stored as 0.
            q.bind(u"SERVICE_SUPPLY_START"_s, EraDateTextToYmd(row[ColDate], 0));
            q.execSQL();
        }
    } catch (const std::exception &e) {
        // Any std::exception while binding or inserting is rethrown as a MorvintError headed with
        // the section name; rows already inserted stay in the open transaction.
        throw MorvintError(u"サービス事業所情報\n\r"_s + errorText(e));
    }
}
