/*
 * Keeps one recipient's care-insurance certification history and the values of its editor. load
 * reads the rows newest start first, and selectRow copies one row into the inputs. check validates
 * the inputs; add and edit then write them into the in-memory rows, and remove drops the selected
 * row. save replaces every stored row of the recipient with these rows. FormCreate must run before
 * load, since selectRow picks insurers, care levels and entrusted offices by code from the lists
 * it fills. Each user-driven change raises Modified, and a failed check leaves FocusField naming
 * the control to focus.
 */
#include "FormRiyousyaKaigodoLogic.h"

#include "DataModule1.h"
#include "NumberFields.h"
#include "Prompter.h"
#include "SubmissionFile.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitStrConv.h"

using namespace Qt::StringLiterals;

// Only references are kept, so the data module and the prompter must outlive this object.
RiyousyaKaigodoLogic::RiyousyaKaigodoLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

// Fills the lists that selectRow later picks from by code. It ends with the entrusted section
// switched off, which also disables its combos.
void RiyousyaKaigodoLogic::FormCreate()
{
    Kaigodo.clearItems();
    // Each care level becomes "code\tname"; selection by code works on the first field.
    for (const auto &row : KaigodoTable201404)
        Kaigodo.Items << QString::number(row.Code) + u'\t' + row.Name.toString();

    Hokensya.clearItems();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s, u"  HOKENSYA_NO,"_s, u"  HOKENSYA_NAME"_s, u"FROM"_s, u"  M_HOKENSYA"_s,
                        u"ORDER BY"_s, u"  HOKENSYA_NO"_s};
    for (q.open(); !q.eof(); q.next())
        Hokensya.Items << q.fieldByName(u"HOKENSYA_NO"_s).asString() + u'\t'
                              + q.fieldByName(u"HOKENSYA_NAME"_s).asString();
    q.close();

    // Offices outside this one that offer care management (the first two service classes).
    ItakuJigyousyo.clearItems();
    // GROUP BY keeps an office that offers both service classes from being listed twice. Items are
    // "id\tcode\tname": rows store the id, and the type-ahead searches the code.
    q.SQL = QStringList{
        u"SELECT"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
        u"FROM"_s,
        u"  M_JIGYOUSYO"_s,
        u"    INNER JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s,
        u"WHERE"_s,
        u"  (M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS1 OR M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS2)"_s,
        u"  AND TAJIGYOUSYO = 1"_s,
        u"GROUP BY"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
        u"ORDER BY"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_CODE"_s};
    q.bind(u"CLASS1"_s, ServiceClassKyotakuSien).bind(u"CLASS2"_s, ServiceClassYobouSien);
    for (q.open(); !q.eof(); q.next())
        ItakuJigyousyo.Items << QString::number(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger()) + u'\t'
                                    + q.fieldByName(u"JIGYOUSYO_CODE"_s).asString() + u'\t'
                                    + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
    q.close();
    itakuSienClicked(false);
}

// Captures every value the inputs show, with combos taken as their item text. selectRow and clear
// compare it before and after, so they set Modified only when something visible changed.
QStringList RiyousyaKaigodoLogic::snapshot() const
{
    auto b = [](bool v) { return v ? u"1"_s : u"0"_s; };
    return {Hokensya.item(),
            HokensyaNo,
            HiHokensyaNo,
            KyufuRitu,
            QString::number(KeikakuSakusei),
            Kyotaku.item(),
            KyotakuTantouCode,
            KyotakuTantou.item(),
            SakuseiIraiBi,
            QString::number(SinseiKubun),
            Kaigodo.item(),
            SupplyStart,
            SupplyEnd,
            SinseiDate,
            NinteiDate,
            b(ItakuSien),
            ItakuJigyousyo.item(),
            ItajiTantouCode,
            ItakuTantou.item(),
            ShisetsuSyozaiHokensyaNo};
}

void RiyousyaKaigodoLogic::load(int riyousyaId)
{
    // Resets both the rows and the selection before reading.
    Grid = HistoryRows();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{
        u"SELECT"_s,
        u"  RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI, KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  KEIKAKU_TANTOUSYA_NO, KEIKAKU_DATE, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, SINSEI_KUBUN,"_s,
        u"  SINSEI_DATE, NINTEI_DATE, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO, SHISETSU_HOKENSYA_NO"_s,
        u"FROM"_s,
        u"  M_RIYOUSYA_KAIGODO"_s,
        u"WHERE"_s,
        u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s,
        u"ORDER BY"_s,
        u"  SUPPLY_START_DATE DESC"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    // Rows arrive newest start first, and NO. numbers them 1, 2, 3 in that order.
    for (q.open(); !q.eof(); q.next()) {
        QStringList row(ColumnCount);
        row[ColNo] = QString::number(Grid.count() + 1);
        row[ColSinseiDate] = DateCellOf(q, u"SINSEI_DATE"_s);
        row[ColSinseiKubun] = CellOf(q, u"SINSEI_KUBUN"_s);
        row[ColKaigodo] = CellOf(q, u"KAIGODO"_s);
        row[ColKyufuRitu] = CellOf(q, u"KYUFURITU"_s);
        row[ColHokensyaNo] = q.fieldByName(u"HOKENSYA_NO"_s).asString();
        row[ColHiHokensyaNo] = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
        row[ColKeikakuSakusei] = CellOf(q, u"KEIKAKU_SAKUSEI"_s);
        row[ColKeikakuJigyousyo] = CellOf(q, u"KEIKAKU_JIGYOUSYO_ID"_s);
        // Care-manager numbers are integers in the database; they are shown, chosen and
        // compared as the eight digits they are.
        row[ColKeikakuTantou] = CareManagerNoText(q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInt64());
        row[ColSupplyStart] = DateCellOf(q, u"SUPPLY_START_DATE"_s);
        row[ColSupplyEnd] = DateCellOf(q, u"SUPPLY_END_DATE"_s);
        row[ColSakuseiIraiBi] = DateCellOf(q, u"KEIKAKU_DATE"_s);
        row[ColNinteiDate] = DateCellOf(q, u"NINTEI_DATE"_s);
        row[ColItakuSien] = CellOf(q, u"ITAKU_SIEN"_s);
        row[ColItakuJigyousyo] = CellOf(q, u"ITAKU_JIGYOUSYO_ID"_s);
        row[ColItakuTantou] = CareManagerNoText(q.fieldByName(u"ITAKU_TANTOUSYA_NO"_s).asInt64());
        row[ColShisetsuHokensyaNo] = q.fieldByName(u"SHISETSU_HOKENSYA_NO"_s).asString();
        Grid.Rows << row;
    }
    q.close();
    // When there are rows, the newest is loaded into the inputs. When there are none, only the
    // entrusted section is switched off and the other inputs keep their values.
    if (Grid.Rows.isEmpty())
        itakuSienClicked(false);
    else
        selectRow(0);
}

// Order matters here: each list is filled before a code is picked from it. keikakuClicked fills
// the offices, kyotakuChosen fills their managers, and itakuJigyousyoChosen fills the entrusted
// managers. An index out of range does nothing.
void RiyousyaKaigodoLogic::selectRow(int index)
{
    if (index < 0 || index >= Grid.count())
        return;
    const QStringList before = snapshot();
    Grid.Selected = index;
    const QStringList &row = Grid.Rows.at(index);
    HokensyaNo = row[ColHokensyaNo];
    hokensyaNoChanged();
    HiHokensyaNo = row[ColHiHokensyaNo];
    KyufuRitu = row[ColKyufuRitu];
    // A blank or non-numeric plan-maker cell counts as 1. A number outside the plan-maker range
    // sets KeikakuNone and leaves the office list untouched.
    const int keikaku = NumberOr(row[ColKeikakuSakusei], 1);
    if (keikaku >= Kyoytaku && keikaku <= Yobo)
        keikakuClicked(keikaku);
    else
        KeikakuSakusei = KeikakuNone;
    Kyotaku.selectCode(row[ColKeikakuJigyousyo]);
    if (Kyotaku.selected())
        kyotakuChosen();
    // A manager number that is 0, negative or not a number clears the code. Otherwise the manager
    // is picked by its number, field 1 of "id\tno\tname".
    if (NumberOr(row[ColKeikakuTantou], 0) <= 0) {
        KyotakuTantouCode.clear();
    } else {
        KyotakuTantouCode = row[ColKeikakuTantou];
        KyotakuTantou.selectField(1, KyotakuTantouCode);
    }
    SakuseiIraiBi = row[ColSakuseiIraiBi];
    const int kubun = NumberOr(row[ColSinseiKubun], 0);
    // Only 1 to 4 are taken, the values the four kubun radios give.
    if (kubun >= 1 && kubun <= 4)
        SinseiKubun = kubun;
    Kaigodo.selectCode(row[ColKaigodo]);
    SupplyStart = row[ColSupplyStart];
    SupplyEnd = row[ColSupplyEnd];
    SinseiDate = row[ColSinseiDate];
    NinteiDate = row[ColNinteiDate];
    if (NumberOr(row[ColItakuSien], 0) != 0) {
        itakuSienClicked(true);
        ItakuJigyousyo.selectCode(row[ColItakuJigyousyo]);
        if (ItakuJigyousyo.selected())
            itakuJigyousyoChosen();
        if (NumberOr(row[ColItakuTantou], 0) <= 0) {
            ItakuTantou.ItemIndex = -1;
            ItajiTantouCode.clear();
        } else {
            ItajiTantouCode = row[ColItakuTantou];
            ItakuTantou.selectField(1, ItajiTantouCode);
        }
    } else {
        itakuSienClicked(false);
    }
    ShisetsuSyozaiHokensyaNo = row[ColShisetsuHokensyaNo];
    // The handlers called above already raise Modified when they run. This comparison also covers
    // rows that change only plain fields.
    if (snapshot() != before)
        Modified = true;
}

// Returns false so that checks can end with return fail(...). FocusField tells the screen which
// control to focus afterwards.
bool RiyousyaKaigodoLogic::fail(const QString &field, const QString &text)
{
    FocusField = field;
    m_prompter.ShowInfoMessage(text);
    return false;
}

// Tests run in a fixed order and stop at the first failure, so the user sees one message at a
// time. The result is true only when every test passes, or when the duplicate-number question is
// answered Yes.
bool RiyousyaKaigodoLogic::check(int riyousyaId)
{
    // Lengths are counted after trimming: "123456 " passes, "12345" fails.
    if (HokensyaNo.trimmed().size() != 6)
        return fail(u"EditHokensyaNo"_s, u"保険者番号を６桁で入力して下さい。"_s);
    if (HiHokensyaNo.trimmed().size() != 10)
        return fail(u"EditHiHokensyaNo"_s, u"被保険者番号を１０桁で入力して下さい。"_s);
    for (auto [text, edit, field, kind] :
         {std::tuple{&HokensyaNo, u"EditHokensyaNo"_s, u"保険者番号"_s, NumberCodeKind::Digits},
          {&HiHokensyaNo, u"EditHiHokensyaNo"_s, u"被保険者番号"_s, NumberCodeKind::InsuredNumber},
          {&ShisetsuSyozaiHokensyaNo, u"EditShisetsuSyozaiHokensyaNo"_s, u"施設所在保険者番号"_s, NumberCodeKind::Digits}}) {
        if (!IsValidNumberCode(*text, kind))
            return fail(edit, NumberCodeRefusal(field, kind));
    }

    // The same insured number at another recipient is allowed after a question.
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    // Only other recipients are matched. With -1 for a new recipient, every stored row with this
    // insured number counts. Only the first match's name is shown.
    q.SQL = QStringList{
        u"SELECT"_s,
        u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
        u"  M_RIYOUSYA.RIYOUSYA_NAME2"_s,
        u"FROM"_s,
        u"  M_RIYOUSYA_KAIGODO"_s,
        u"    INNER JOIN M_RIYOUSYA ON M_RIYOUSYA_KAIGODO.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
        u"WHERE"_s,
        u"  M_RIYOUSYA_KAIGODO.RIYOUSYA_ID <> :RIYOUSYA_ID"_s,
        u"  AND M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO = :HIHOKENSYA_NO"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId).bind(u"HIHOKENSYA_NO"_s, HiHokensyaNo);
    q.open();
    if (!q.eof()) {
        const QString name =
            q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        q.close();
        // The focus is set before asking, so a No leaves it on the insured number. A Yes clears it
        // and the remaining checks go on.
        FocusField = u"EditHiHokensyaNo"_s;
        if (m_prompter.ShowYesNoMessage(u"被保険者番号はすでに "_s + name + u" さんで登録されています。"_s
                                            + u"\n\r"_s + u"登録を行いますか？"_s,
                                        Prompter::MB_DEFBUTTON2)
            != Prompter::IDYES)
            return false;
        FocusField.clear();
    }
    q.close();

    if (KyufuRitu.trimmed().isEmpty())
        return fail(u"EditKyufuRitu"_s, u"給付率を入力して下さい。"_s);
    // Plans 1 and 3 need an office. For the insured as plan maker, or no plan maker at all, a
    // manager number must be exactly 8 characters if one is given.
    if (KeikakuSakusei == Kyoytaku || KeikakuSakusei == Yobo) {
        if (!Kyotaku.selected())
            return fail(u"ComboBoxKyotaku"_s, u"居宅事業所を選択してください。"_s);
    } else if (!KyotakuTantouCode.isEmpty() && KyotakuTantouCode.size() != 8) {
        return fail(u"EditKyotakuTantouCode"_s, u"担当番号は８桁で入力して下さい。"_s);
    }
    if (!Kaigodo.selected())
        return fail(u"ComboBoxKaigodo"_s, u"要介護度を設定してください。"_s);
    if (IsBlank(SupplyStart))
        return fail(u"EditSupplyStart"_s, u"有効開始年月日を入力して下さい。"_s);
    if (!IsDateText(SupplyStart))
        return fail(u"EditSupplyStart"_s, u"有効開始年月日を確認して下さい。"_s);
    if (IsBlank(SupplyEnd))
        return fail(u"EditSupplyEnd"_s, u"有効終了年月日を入力して下さい。"_s);
    if (!IsDateText(SupplyEnd))
        return fail(u"EditSupplyEnd"_s, u"有効終了年月日を確認して下さい。"_s);
    if (!IsBlank(SinseiDate) && !IsDateText(SinseiDate))
        return fail(u"EditSinseiDate"_s, u"申請日を確認して下さい。"_s);
    if (!IsBlank(NinteiDate) && !IsDateText(NinteiDate))
        return fail(u"EditNinteiDate"_s, u"認定日を確認して下さい。"_s);
    // The dates become Ymd numbers for the period test. A start of 20240401 with an end of
    // 20240331 fails, while equal dates pass.
    const int start = EraDateTextToYmd(SupplyStart, 0);
    const int end = EraDateTextToYmd(SupplyEnd, 0);
    if (end > 0 && start > end)
        return fail(u"EditSupplyStart"_s, u"有効期間は開始日＜＝終了日で入力して下さい。"_s);
    return true;
}

// ColNo is left as it was, so an edited row keeps its number. Radio values map to codes through
// their tables at value minus one: SinseiKubun 2 gives SinseiKubunTable[1].Code, and an unset
// value gives an empty cell.
void RiyousyaKaigodoLogic::writeRow(QStringList &row) const
{
    row.resize(ColumnCount);
    row[ColHokensyaNo] = HokensyaNo;
    row[ColHiHokensyaNo] = HiHokensyaNo;
    row[ColKyufuRitu] = KyufuRitu;
    row[ColKeikakuSakusei] = KeikakuSakusei == KeikakuNone ? QString() : QString::number(KeikakuSakuseiTable[size_t(KeikakuSakusei - 1)].Code);
    row[ColKeikakuJigyousyo] = Kyotaku.code();
    row[ColKeikakuTantou] = KyotakuTantouCode;
    row[ColSakuseiIraiBi] = SakuseiIraiBi;
    row[ColSinseiKubun] = SinseiKubun == 0 ? QString() : QString::number(SinseiKubunTable[size_t(SinseiKubun - 1)].Code);
    row[ColKaigodo] = Kaigodo.code();
    row[ColSupplyStart] = SupplyStart;
    row[ColSupplyEnd] = SupplyEnd;
    row[ColSinseiDate] = SinseiDate;
    row[ColNinteiDate] = NinteiDate;
    // With the entrusted section off, the row stores office -1 and no manager, whatever the combos
    // hold. With it on but no office chosen, it also stores -1.
    if (ItakuSien) {
        row[ColItakuSien] = u"1"_s;
        row[ColItakuJigyousyo] = ItakuJigyousyo.selected() ? ItakuJigyousyo.code() : u"-1"_s;
        row[ColItakuTantou] = ItajiTantouCode;
    } else {
        row[ColItakuSien] = u"0"_s;
        row[ColItakuJigyousyo] = u"-1"_s;
        row[ColItakuTantou].clear();
    }
    row[ColShisetsuHokensyaNo] = ShisetsuSyozaiHokensyaNo;
}

bool RiyousyaKaigodoLogic::add(int riyousyaId)
{
    if (!check(riyousyaId))
        return false;
    // The new row goes before the first row whose start is on or before its own, or whose start is
    // not a date. With starts 20240401 and 20230401, a new start of 20231001 lands at index 1. The
    // inserted row becomes the selection.
    const int start = EraDateTextToYmd(SupplyStart, 0);
    // Before the first row that starts on or before the new period (or whose start is no date).
    int at = 0;
    for (int r = 0; r < Grid.count(); ++r) {
        const int s = EraDateTextToYmd(Grid.cell(r, ColSupplyStart), -1);
        if (s == -1 || s <= start) {
            at = r;
            break;
        }
    }
    QStringList row(ColumnCount);
    writeRow(row);
    Grid.Rows.insert(at, row);
    Grid.Selected = at;
    return true;
}

bool RiyousyaKaigodoLogic::edit(int riyousyaId)
{
    if (!check(riyousyaId))
        return false;
    if (Grid.hasSelection())
        writeRow(Grid.Rows[Grid.Selected]);
    return true;
}

bool RiyousyaKaigodoLogic::remove()
{
    if (!Grid.hasSelection())
        return false;
    // No is the default button, so pressing Enter keeps the row.
    if (m_prompter.ShowYesNoMessage(u"選択した介護保険情報を削除します。\n\rよろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    Grid.Rows.removeAt(Grid.Selected);
    // The selection stays at the same index, or moves to the new last row. Removing index 2 of 3
    // selects 1, and removing the only row gives -1.
    Grid.Selected = qMin(Grid.Selected, Grid.count() - 1);
    return true;
}

// Empties the inputs only; the history rows and the selection stay.
void RiyousyaKaigodoLogic::clear()
{
    const QStringList before = snapshot();
    Hokensya.ItemIndex = -1;
    HokensyaNo.clear();
    HiHokensyaNo.clear();
    KyufuRitu.clear();
    Kaigodo.ItemIndex = -1;
    SupplyStart.clear();
    SupplyEnd.clear();
    SinseiDate.clear();
    NinteiDate.clear();
    ShisetsuSyozaiHokensyaNo.clear();
    // The plan maker: the office list stays empty until a plan-maker radio is chosen again.
    KeikakuSakusei = KeikakuNone;
    Kyotaku.clearItems();
    KyotakuTantou.clearItems();
    KyotakuTantouCode.clear();
    SakuseiIraiBi.clear();
    // The entrusted offices are read once per screen, so their list is kept; only the choice goes.
    itakuSienClicked(false);
    // The entrusted manager list belongs to an office, and no office is chosen any more.
    ItakuTantou.clearItems();
    if (snapshot() != before)
        Modified = true;
}

// Stores the plan maker and always raises Modified. Plans 1 and 3 enable the office combo and
// reload it with the offices of the matching service class. Plan 2, the insured, deselects the
// office and manager, disables the combo and clears the number. Any other value is only stored.
void RiyousyaKaigodoLogic::keikakuClicked(int keikaku)
{
    KeikakuSakusei = keikaku;
    if (keikaku == Kyoytaku || keikaku == Yobo) {
        KyotakuEnabled = true;
        fillKyotakuCombo(GetServiceClassOfKind(keikaku == Kyoytaku ? 0 : 1));
    } else if (keikaku == HiHokensya) {
        Kyotaku.ItemIndex = -1;
        KyotakuTantou.ItemIndex = -1;
        KyotakuEnabled = false;
        KyotakuTantouCode.clear();
    }
    Modified = true;
}

// Lists the offices with TAJIGYOUSYO = 0 that offer serviceClass, as "id\tname" in id order. The
// entrusted list in FormCreate is the TAJIGYOUSYO = 1 side.
void RiyousyaKaigodoLogic::fillKyotakuCombo(int serviceClass)
{
    Kyotaku.clearItems();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
                        u"FROM"_s,
                        u"  M_JIGYOUSYO INNER JOIN M_JIGYOUSYO_SERVICE ON"_s,
                        u"    M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s,
                        u"WHERE"_s,
                        u"  TAJIGYOUSYO = 0"_s,
                        u"  AND M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :SERVICE_CLASS"_s,
                        u"ORDER BY"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ID"_s};
    q.bind(u"SERVICE_CLASS"_s, serviceClass);
    for (q.open(); !q.eof(); q.next())
        Kyotaku.Items << QString::number(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger()) + u'\t'
                             + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
    q.close();
}

// Returns one office's managers as "id\tno\tname" in id order. Field 1, the number, is the value
// that is stored and compared.
QStringList RiyousyaKaigodoLogic::tantouItems(int jigyousyoId) const
{
    QStringList items;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,        u"  SIEN_TANTOU_ID,"_s,   u"  SIEN_TANTOU_NO,"_s,
                        u"  SIEN_TANTOU_NAME"_s, u"FROM"_s,            u"  M_JIGYOUSYO_SIEN_TANTO"_s,
                        u"WHERE"_s,         u"  JIGYOUSYO_ID = :JIGYOUSYO_ID"_s, u"ORDER BY"_s,
                        u"  SIEN_TANTOU_ID"_s};
    q.bind(u"JIGYOUSYO_ID"_s, jigyousyoId);
    for (q.open(); !q.eof(); q.next())
        items << CellOf(q, u"SIEN_TANTOU_ID"_s) + u'\t' + q.fieldByName(u"SIEN_TANTOU_NO"_s).asString() + u'\t'
                     + q.fieldByName(u"SIEN_TANTOU_NAME"_s).asString();
    q.close();
    return items;
}

void RiyousyaKaigodoLogic::kyotakuChosen()
{
    KyotakuTantou.clearItems();
    // The leading 設定なし entry has an empty number field, so choosing it clears KyotakuTantouCode.
    // The entry is added even when no office is chosen.
    KyotakuTantou.Items << u"-1\t\t設定なし"_s;
    if (Kyotaku.selected())
        KyotakuTantou.Items << tantouItems(NumberOr(Kyotaku.code(), -1));
    Modified = true;
}

void RiyousyaKaigodoLogic::kyotakuTantouChosen()
{
    KyotakuTantouCode = KyotakuTantou.field(1);
}

void RiyousyaKaigodoLogic::itakuSienClicked(bool checked)
{
    // Turning the section on only enables the two combos. Turning it off also forgets the office,
    // the manager and the number.
    ItakuSien = checked;
    ItakuJigyousyo.Enabled = checked;
    ItakuTantou.Enabled = checked;
    if (!checked) {
        ItakuJigyousyo.ItemIndex = -1;
        ItakuTantou.ItemIndex = -1;
        ItajiTantouCode.clear();
    }
}

void RiyousyaKaigodoLogic::itakuJigyousyoChosen()
{
    ItakuTantou.clearItems();
    // Unlike the plan maker's manager list, this one gets no 設定なし entry.
    ItakuTantou.Items = tantouItems(ItakuJigyousyo.selected() ? NumberOr(ItakuJigyousyo.code(), -1) : -1);
    Modified = true;
}

void RiyousyaKaigodoLogic::itakuTantouChosen()
{
    ItajiTantouCode = ItakuTantou.field(1);
}

void RiyousyaKaigodoLogic::hokensyaChosen()
{
    // The number follows the chosen insurer, and the combo is then matched back to that number so
    // the two agree.
    HokensyaNo = Hokensya.code();
    hokensyaNoChanged();
}

void RiyousyaKaigodoLogic::hokensyaNoChanged()
{
    // Runs when a row is loaded or the number changes, so that the combo shows the insurer with
    // that number.
    Hokensya.selectCode(HokensyaNo);
}

void RiyousyaKaigodoLogic::hiHokensyaNoChanged()
{
    HiHokensyaNo = StrConv(HiHokensyaNo, StrConvUpperCase);
}

// Matches the code field by prefix, ignoring case, and the first hit in the code-ordered list
// wins. For example, "13" picks the lowest code that begins with 13. An empty prefix finds
// nothing.
int RiyousyaKaigodoLogic::findItakuByCode(const QString &prefix) const
{
    if (prefix.isEmpty())
        return -1;
    for (int i = 0; i < ItakuJigyousyo.Items.size(); ++i)
        if (GetDelimitedField(u"\t"_s, 1, ItakuJigyousyo.Items.at(i)).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Deletes all of the recipient's certification rows, then inserts each grid row, so an empty grid
// leaves none. The query is reused, and RIYOUSYA_ID is bound once before the loop.
void RiyousyaKaigodoLogic::save(int riyousyaId)
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"DELETE"_s, u"FROM"_s, u"  M_RIYOUSYA_KAIGODO"_s, u"WHERE"_s, u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    q.execSQL();
    if (Grid.Rows.isEmpty())
        return;
    q.SQL = QStringList{
        u"INSERT INTO M_RIYOUSYA_KAIGODO("_s,
        u"  RIYOUSYA_ID, HOKENSYA_NO, HIHOKENSYA_NO, KYUFURITU, KEIKAKU_SAKUSEI, KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  KEIKAKU_TANTOUSYA_NO, KEIKAKU_DATE, KAIGODO, SUPPLY_START_DATE, SUPPLY_END_DATE, SINSEI_KUBUN,"_s,
        u"  SINSEI_DATE, NINTEI_DATE, ITAKU_SIEN, ITAKU_JIGYOUSYO_ID, ITAKU_TANTOUSYA_NO,"_s,
        u"  GENDOGAKU_START_DATE, GENDOGAKU_END_DATE, SHISETSU_HOKENSYA_NO"_s,
        u") VALUES ("_s,
        u"  :RIYOUSYA_ID, :HOKENSYA_NO, :HIHOKENSYA_NO, :KYUFURITU, :KEIKAKU_SAKUSEI, :KEIKAKU_JIGYOUSYO_ID,"_s,
        u"  :KEIKAKU_TANTOUSYA_NO, :KEIKAKU_DATE, :KAIGODO, :SUPPLY_START_DATE, :SUPPLY_END_DATE, :SINSEI_KUBUN,"_s,
        u"  :SINSEI_DATE, :NINTEI_DATE, :ITAKU_SIEN, :ITAKU_JIGYOUSYO_ID, :ITAKU_TANTOUSYA_NO,"_s,
        u"  :GENDOGAKU_START_DATE, :GENDOGAKU_END_DATE, :SHISETSU_HOKENSYA_NO"_s,
        u")"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    for (const QStringList &row : Grid.Rows) {
        q.bind(u"HOKENSYA_NO"_s, row[ColHokensyaNo]);
        q.bind(u"HIHOKENSYA_NO"_s, row[ColHiHokensyaNo]);
        q.bind(u"KYUFURITU"_s, StrictInteger(row[ColKyufuRitu], u"給付率"_s));
        q.bind(u"KEIKAKU_SAKUSEI"_s, IntegerOrZero(row[ColKeikakuSakusei]));
        q.bind(u"KEIKAKU_JIGYOUSYO_ID"_s, IntegerOrZero(row[ColKeikakuJigyousyo]));
        q.bind(u"KEIKAKU_TANTOUSYA_NO"_s, IntegerOrZero(row[ColKeikakuTantou]));
        // Blank or invalid dates are stored as 0. The end date is the exception and becomes
        // 99999999 instead.
        q.bind(u"KEIKAKU_DATE"_s, EraDateTextToYmd(row[ColSakuseiIraiBi], 0));
        q.bind(u"SINSEI_KUBUN"_s, IntegerOrZero(row[ColSinseiKubun]));
        q.bind(u"KAIGODO"_s, IntegerOrZero(row[ColKaigodo]));
        const int start = EraDateTextToYmd(row[ColSupplyStart], 0);
        const int end = EraDateTextToYmd(row[ColSupplyEnd], 99999999);
        // The GENDOGAKU period is written equal to the supply period.
        q.bind(u"SUPPLY_START_DATE"_s, start).bind(u"GENDOGAKU_START_DATE"_s, start);
        q.bind(u"SUPPLY_END_DATE"_s, end).bind(u"GENDOGAKU_END_DATE"_s, end);
        q.bind(u"SINSEI_DATE"_s, EraDateTextToYmd(row[ColSinseiDate], 0));
        q.bind(u"NINTEI_DATE"_s, EraDateTextToYmd(row[ColNinteiDate], 0));
        // Only a cell of exactly 1 stores the entrusted data. Any other value stores 0, -1 and 0.
        if (NumberOr(row[ColItakuSien], 0) == 1) {
            q.bind(u"ITAKU_SIEN"_s, 1);
            q.bind(u"ITAKU_JIGYOUSYO_ID"_s, IntegerOrZero(row[ColItakuJigyousyo]));
            q.bind(u"ITAKU_TANTOUSYA_NO"_s, IntegerOrZero(row[ColItakuTantou]));
        } else {
            q.bind(u"ITAKU_SIEN"_s, 0).bind(u"ITAKU_JIGYOUSYO_ID"_s, -1).bind(u"ITAKU_TANTOUSYA_NO"_s, 0);
        }
        q.bind(u"SHISETSU_HOKENSYA_NO"_s, row[ColShisetsuHokensyaNo]);
        q.execSQL();
    }
}
