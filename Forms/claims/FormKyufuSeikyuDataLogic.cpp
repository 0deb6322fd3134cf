/*
 * Holds the claim-data screen's state and does its database work: the office list, the month's
 * recipient rows read from R_KYUFU_MONTH with any stored claim from R_KYUFU_SEIKYU, the tick and
 * addition flags, and the totals. Every claiming action (Calculate, WriteSubmissionFile and the
 * print methods) first copies the ticked rows into P_RIYOUSYA in list order, and the later checks
 * join that table to find recipients, sheets or claims that have gone or changed since the list
 * was read. Calculate stores the claims through TKyufuSeikyuCalc and reloads the list. Writing and
 * printing pass calculationCheck to the writer or view, so the claims are checked again right
 * before they are read; refusals go to the prompter and end the action early.
 */
#include "FormKyufuSeikyuDataLogic.h"

#include "ClaimFolders.h"
#include "ClaimReports.h"
#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "JigyousyoLookup.h"
#include "JigyousyoTanka.h"
#include "KyufuSeikyuCalc.h"
#include "MorvintError.h"
#include "OneView.h"
#include "Prompter.h"
#include "ReformMonths.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitKaigoseikyuJigyouClass.h"
#include "UnitRegistry.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace KyufuSeikyuDataText;

namespace {

// Turns one of the UTF-16 message constants into a QString.
QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// The recipient of a query that reads M_RIYOUSYA's names and kana, as the messages name it.
QString noticeName(const TQuery &q)
{
    // The query must select all four name and kana fields. The full-width space is the separator
    // passed to RecipientName.
    return RecipientName(q.fieldByName(u"RIYOUSYA_NAME1"_s).asString(), q.fieldByName(u"RIYOUSYA_NAME2"_s).asString(),
                         q.fieldByName(u"RIYOUSYA_KANA1"_s).asString(), q.fieldByName(u"RIYOUSYA_KANA2"_s).asString(),
                         u"　"_s);
}

} // namespace

KyufuSeikyuDataLogic::KyufuSeikyuDataLogic(TDM1 &dm, Prompter &prompter, const Clock &clock, FolderChooser &folders,
                                           WaitWindow &wait, ClaimReports &reports)
    : SubmissionDataLogic(dm, prompter, clock, folders, wait)
    , m_reports(reports)
{
}

// Each item is one office paired with one of the two service classes, so an office registered for
// both classes gives two entries. Rows come in office id order, then class order, and only offices
// whose TAJIGYOUSYO is 0 are read.
void KyufuSeikyuDataLogic::FillJigyousyoCombo()
{
    JigyousyoItems.clear();
    JigyousyoIndex = -1;
    TQuery q(m_dm.DB_MORVINT);
    q.SQL << u"SELECT"_s << u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s << u"  M_JIGYOUSYO.JIGYOUSYO_NAME,"_s
          << u"  M_JIGYOUSYO_SERVICE.SERVICE_CLASS"_s << u"FROM"_s << u"  M_JIGYOUSYO"_s
          << u"    LEFT JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s
          << u"WHERE"_s
          << u"  (M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS1 OR M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS2)"_s
          << u"  AND M_JIGYOUSYO.TAJIGYOUSYO = 0"_s << u"ORDER BY"_s << u"  M_JIGYOUSYO.JIGYOUSYO_ID,"_s
          << u"  M_JIGYOUSYO_SERVICE.SERVICE_CLASS"_s;
    q.bind(u"CLASS1"_s, ServiceClassKyotakuSien).bind(u"CLASS2"_s, ServiceClassYobouSien);
    q.open();
    while (!q.eof()) {
        // The item is tab-separated: field 0 is the office id, field 1 the service class and field
        // 2 the name. JigyousyoItemText, JigyousyoId, ServiceClass and JigyousyoClaimable all read
        // these fields by their positions.
        JigyousyoItems << q.fieldByName(u"JIGYOUSYO_ID"_s).asString() + u'\t'
                + q.fieldByName(u"SERVICE_CLASS"_s).asString() + u'\t' + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
        q.next();
    }
    q.close();
    // Selects the first office whenever there is any; otherwise the index stays -1.
    if (!JigyousyoItems.isEmpty())
        JigyousyoIndex = 0;
}

// Example: an item whose class field has a class name gives that name in full-width brackets,
// followed by the office name. An unknown class (empty class name) gives the office name alone.
QString KyufuSeikyuDataLogic::JigyousyoItemText(const QString &item)
{
    const QString name = GetDelimitedField(u"\t"_s, 2, item);
    const QString className = GetServiceClassName(GetDelimitedField(u"\t"_s, 1, item).toInt());
    // The class first: a long name is cut at the box's edge, and the class is what tells the two
    // entries of one office apart.
    return className.isEmpty() ? name : u"（"_s + className + u"）"_s + name;
}

// An index outside the list counts as not claimable. Otherwise the answer is HasClaimCode for the
// month, the mode and the item's class; office id 0 is passed, so the check does not depend on
// which office it is.
bool KyufuSeikyuDataLogic::JigyousyoClaimable(int index) const
{
    if (index < 0 || index >= JigyousyoItems.size())
        return false;
    const int cls = GetDelimitedField(u"\t"_s, 1, JigyousyoItems[index]).toInt();
    return TKyufuSeikyuCalc(m_dm, KyufuMonth, SeikyuMode, 0, cls).HasClaimCode();
}

// Keeps the current office if it can claim; otherwise picks the first office that can. When none
// can, the index is left as it was, so it may be -1 or an office that cannot claim, and Calculate
// refuses that office later.
void KyufuSeikyuDataLogic::PreselectJigyousyo()
{
    if (JigyousyoClaimable(JigyousyoIndex))
        return;
    for (int i = 0; i < JigyousyoItems.size(); ++i)
        if (JigyousyoClaimable(i)) {
            JigyousyoIndex = i;
            return;
        }
}

// SetSeikyuMode runs first so the folder and media match the mode. PreselectJigyousyo must follow
// the month and mode, since JigyousyoClaimable depends on both. The list and the totals come last.
void KyufuSeikyuDataLogic::LoadSeikyuData(int kyufuMonth, int mode, int sakuseiCount, int nonServiceCount)
{
    KyufuMonth = kyufuMonth;
    SeikyuMode = mode;
    SakuseiCount = sakuseiCount;
    NonServiceCount = nonServiceCount;
    SetSeikyuMode();

    // The claim month: today when the service month has begun, else the month after it; past the
    // 24th the claim goes into the next month.
    const QDate first(KyufuMonth / 100, KyufuMonth % 100, 1);
    const QDateTime now = m_clock.now();
    QDate from = now > QDateTime(first, QTime(0, 0)) ? now.date() : first.addMonths(1);
    if (from.day() > 24)
        from = from.addMonths(1);
    // Stored as year * 100 + month, the same form as KyufuMonth.
    SeikyuMonth = from.year() * 100 + from.month();
    FileName = ProposedFileName();
    PreselectJigyousyo();
    LoadList();
    // The totals start from the current ticks.
    ShowSeikyuTotals();
}

QString KyufuSeikyuDataLogic::FolderValueName() const
{
    // The folder goes with the mode, not with the month's file type.
    return (SeikyuMode == SeikyuModeJigyou ? JigyouSeikyuFile : KyufuSeikyuFile).folderValue();
}

void KyufuSeikyuDataLogic::SetSeikyuMode()
{
    // The saved folder for the current mode; when nothing is saved, the default save folder is
    // used.
    Directory = ReadRegistryString(RegistryKeyMorVint, FolderValueName());
    if (Directory.isEmpty())
        Directory = DefaultSaveFolder();
    bool isNumber = false;
    // Example: a stored value of " 1 " is trimmed, reads as 1 and selects transmission. A
    // non-numeric or missing value counts as 4, and any number other than 1 selects floppy in
    // WriteSubmissionFile.
    int type = ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s).trimmed().toInt(&isNumber);
    if (!isNumber)
        type = 4;
    Densou = type == 1;
}

QString KyufuSeikyuDataLogic::ProposedFileName() const
{
    // The prefix depends on the mode: a KyufuMonth of yyyymm gives CM or SE, then those six
    // digits, then "1". The extension is not part of the name.
    return (SeikyuMode == SeikyuModeJigyou ? u"CM"_s : u"SE"_s) + QString::number(KyufuMonth) + u"1"_s;
}

// Rebuilds Rows from the database for KyufuMonth and SeikyuMode; any ticks or addition flags on
// the screen are replaced by the freshly read rows. The claim is joined on the service month, so
// Calculated is true only when a claim row exists for this same month.
void KyufuSeikyuDataLogic::LoadList()
{
    Rows.clear();
    const bool from200904 = KyufuMonth >= Reform200904;
    TQuery q(m_dm.DB_MORVINT);
    q.SQL << u"SELECT"_s << u"  R_KYUFU_MONTH.RIYOUSYA_ID,"_s << u"  R_KYUFU_MONTH.HOKENSYA_NO,"_s
          << u"  R_KYUFU_MONTH.HIHOKENSYA_NO,"_s << u"  R_KYUFU_MONTH.KAIGODO,"_s << u"  R_KYUFU_MONTH.SAKUSEI,"_s
          << u"  R_KYUFU_MONTH.KOUHI_FUTAN_NO,"_s << u"  R_KYUFU_MONTH.KEIKAKU_TANTOUSYA_NO,"_s
          << u"  R_KYUFU_SEIKYU.RIYOUSYA_ID AS SEIKYU_RIYOUSYA_ID,"_s << u"  R_KYUFU_SEIKYU.SYOKAI_KASAN,"_s;
    // These columns are selected only from Reform200904 on, and the loop reads them only in the
    // same case; reading them for an earlier month would ask for fields the query does not have.
    if (from200904)
        q.SQL << u"  R_KYUFU_SEIKYU.SYOKI_KASAN_TANI,"_s;
    q.SQL << u"  R_KYUFU_SEIKYU.SERVICE_CODE,"_s << u"  R_KYUFU_SEIKYU.TANISU,"_s << u"  R_KYUFU_SEIKYU.SEIKYU_GAKU,"_s
          << u"  R_KYUFU_SEIKYU.KOUHI_TANISU,"_s << u"  R_KYUFU_SEIKYU.KOUHI_SEIKYU_GAKU,"_s;
    if (from200904)
        q.SQL << u"  R_KYUFU_SEIKYU.RENSYOU_KASAN,"_s << u"  R_KYUFU_SEIKYU.RENSYOU_KASAN_TANI,"_s;
    q.SQL << u"  M_RIYOUSYA.RIYOUSYA_CODE,"_s << u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s << u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s << u"  M_RIYOUSYA.RIYOUSYA_KANA2,"_s << u"  M_RIYOUSYA.RIYOUSYA_SEX"_s
          << u"FROM"_s << u"  R_KYUFU_MONTH"_s
          // The sheets of a recipient deleted from the recipient list stay, and are claimed no
          // more: the list, 請求計算, the file and the forms read only the recipients still kept.
          << u"    INNER JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s
          << u"    LEFT JOIN R_KYUFU_SEIKYU ON"_s << u"      (R_KYUFU_MONTH.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID)"_s
          << u"      AND (R_KYUFU_MONTH.KYUFU_MONTH = R_KYUFU_SEIKYU.SEIKYU_MONTH)"_s << u"WHERE"_s
          << u"  KYUFU_MONTH = :KYUFU_MONTH"_s;
    if (from200904) {
        // Mode 2 lists the sheets assigned to the comprehensive programme, whatever their 作成区分;
        // mode 1 the sheets to submit that are not, and from April 2015 every sheet that names
        // 七の二, whatever its 作成区分: a sheet saved without service lines has none, and would
        // otherwise be on neither screen.
        if (SeikyuMode == SeikyuModeJigyou)
            q.SQL << u"  AND COALESCE(NON_SERVICE_NO, 0) = 2"_s;
        else if (KyufuMonth >= Reform201504)
            q.SQL << u"  AND (SAKUSEI > 0 OR NON_SERVICE_NO = 1)"_s << u"  AND COALESCE(NON_SERVICE_NO, 0) <> 2"_s;
        else
            q.SQL << u"  AND SAKUSEI > 0"_s << u"  AND COALESCE(NON_SERVICE_NO, 0) <> 2"_s;
    }
    // Rows come in kana order, and FillSeikyuRiyousya numbers PRINT_NO in that same order.
    q.SQL << u"ORDER BY"_s << u"  M_RIYOUSYA.RIYOUSYA_KANA1"_s;
    q.bind(u"KYUFU_MONTH"_s, KyufuMonth);
    q.open();
    while (!q.eof()) {
        ListRow r;
        r.RiyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        r.HokensyaNo = q.fieldByName(u"HOKENSYA_NO"_s).asString();
        r.HihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
        // Name is the grid's display form. NoticeName is the form used in messages, so refusals
        // name each recipient the way noticeName does elsewhere.
        r.Name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        r.NoticeName = noticeName(q);
        r.Sex = q.fieldByName(u"RIYOUSYA_SEX"_s).asInteger();
        r.KaigodoCode = q.fieldByName(u"KAIGODO"_s).asInteger();
        // The care-level name table depends on the month: GetKaigodoName before Reform201504,
        // GetKaigodoName201404 from then on.
        r.Kaigodo = KyufuMonth < Reform201504 ? GetKaigodoName(r.KaigodoCode) : GetKaigodoName201404(r.KaigodoCode);
        const int tantou = q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInteger();
        // From Reform200904 only a number of 1 or more is shown; before that, any nonzero number
        // is shown. Otherwise the column stays blank.
        if (from200904 ? tantou >= 1 : tantou != 0)
            r.Tantousya = QString::number(tantou);
        r.Syokai = q.fieldByName(u"SYOKAI_KASAN"_s).asInteger() != 0;
        r.KouhiFutanNo = q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString();
        r.Calculated = !q.fieldByName(u"SEIKYU_RIYOUSYA_ID"_s).isNull();
        // The public-expense figures only of a claim made from the public expense alone: an
        // insured recipient with a payer number beside is claimed from the insurer.
        const bool kouhi = SeikyuHoubetu(r.HihokensyaNo, r.KouhiFutanNo) > 0;
        if (kouhi)
            r.SeikyuKouhiFutanNo = r.KouhiFutanNo;
        if (from200904) {
            r.Rensyou = q.fieldByName(u"RENSYOU_KASAN"_s).asInteger() != 0;
            // For a public-expense claim the units are KOUHI_TANISU alone. Otherwise they are the
            // base units plus both addition units, so the grid and the totals show the whole
            // claim.
            r.Tanisu = kouhi ? q.fieldByName(u"KOUHI_TANISU"_s).asInt64()
                             : q.fieldByName(u"TANISU"_s).asInt64() + q.fieldByName(u"SYOKI_KASAN_TANI"_s).asInt64()
                        + q.fieldByName(u"RENSYOU_KASAN_TANI"_s).asInt64();
        } else {
            // The service code is read only when a claim row exists; without one the cell stays
            // empty.
            if (r.Calculated)
                r.ServiceCode = q.fieldByName(u"SERVICE_CODE"_s).asString();
            r.Tanisu = q.fieldByName(kouhi ? u"KOUHI_TANISU"_s : u"TANISU"_s).asInt64();
        }
        // The amount follows the same choice as the units: the public-expense amount for a
        // public-expense claim, the insurer amount otherwise.
        r.SeikyuGaku = q.fieldByName(kouhi ? u"KOUHI_SEIKYU_GAKU"_s : u"SEIKYU_GAKU"_s).asInt64();
        Rows.append(r);
        q.next();
    }
    q.close();
}

void KyufuSeikyuDataLogic::ShowSeikyuTotals()
{
    // Counts only the ticked rows, and clears TotalsOfCalculation so the title loses its
    // calculation suffix.
    sumTotals([](const ListRow &r) { return r.Ticked; });
    TotalsOfCalculation = false;
}

// Each counted row adds to the insurer totals. A row for which SeikyuHoubetu is positive also adds
// to the public-expense totals. Example: two counted rows, one of them public-expense with 100
// units, give HokenKensu 2, KouhiKensu 1 and KouhiTaniSu 100.
void KyufuSeikyuDataLogic::sumTotals(const std::function<bool(const ListRow &)> &counted)
{
    SeikyuTotals = Totals();
    for (const ListRow &r : Rows) {
        if (!counted(r))
            continue;
        ++SeikyuTotals.HokenKensu;
        SeikyuTotals.HokenTaniSu += r.Tanisu;
        SeikyuTotals.HokenHiyou += r.SeikyuGaku;
        if (SeikyuHoubetu(r.HihokensyaNo, r.KouhiFutanNo) > 0) {
            ++SeikyuTotals.KouhiKensu;
            SeikyuTotals.KouhiTaniSu += r.Tanisu;
            SeikyuTotals.KouhiHiyou += r.SeikyuGaku;
        }
    }
}

// The calculation suffix appears only between a Calculate and the next tick change or other
// ShowSeikyuTotals call.
QString KyufuSeikyuDataLogic::TotalsTitle() const
{
    const QString claim = SeikyuMode == SeikyuModeJigyou ? u"総合事業費請求"_s : u"介護給付費請求"_s;
    return TotalsOfCalculation ? claim + u"（請求計算の結果）"_s : claim;
}

// An index outside Rows is ignored without recomputing the totals.
void KyufuSeikyuDataLogic::ToggleTick(int row)
{
    if (row < 0 || row >= Rows.size())
        return;
    Rows[row].Ticked = !Rows[row].Ticked;
    ShowSeikyuTotals();
}

// The initial-addition flag changes only on a ticked row; the totals are recomputed in every case.
void KyufuSeikyuDataLogic::ToggleSyokai(int row)
{
    if (row >= 0 && row < Rows.size() && Rows[row].Ticked)
        Rows[row].Syokai = !Rows[row].Syokai;
    ShowSeikyuTotals();
}

// As with ToggleSyokai, and also only from Reform200904, when the column is an addition tick.
void KyufuSeikyuDataLogic::ToggleRensyou(int row)
{
    if (KyufuMonth >= Reform200904 && row >= 0 && row < Rows.size() && Rows[row].Ticked)
        Rows[row].Rensyou = !Rows[row].Rensyou;
    ShowSeikyuTotals();
}

// Sets every row, shown or not, and recomputes the totals.
void KyufuSeikyuDataLogic::SelectAll(bool ticked)
{
    for (ListRow &r : Rows)
        r.Ticked = ticked;
    ShowSeikyuTotals();
}

// EraMonthTextToYm returning 0 means the text is not a month; nothing changes and false is
// returned. On success the file name is proposed again and the list reloaded for the new month.
bool KyufuSeikyuDataLogic::SetKyufuMonthText(const QString &monthText)
{
    const int ym = EraMonthTextToYm(monthText, 0);
    if (ym == 0)
        return false;
    KyufuMonth = ym;
    FileName = ProposedFileName();
    LoadList();
    return true;
}

// Same as SetKyufuMonthText, except the list is not reloaded, because the rows are read by service
// month only.
bool KyufuSeikyuDataLogic::SetSeikyuMonthText(const QString &monthText)
{
    const int ym = EraMonthTextToYm(monthText, 0);
    if (ym == 0)
        return false;
    SeikyuMonth = ym;
    FileName = ProposedFileName();
    return true;
}

// Moves the service month by the given number of months (negative for earlier), proposes the file
// name again and reloads the list.
void KyufuSeikyuDataLogic::MoveKyufuMonth(int months)
{
    KyufuMonth = AddMonthsYm(KyufuMonth, months);
    FileName = ProposedFileName();
    LoadList();
}

// Moves only the claim month; the list is not reloaded.
void KyufuSeikyuDataLogic::MoveSeikyuMonth(int months)
{
    SeikyuMonth = AddMonthsYm(SeikyuMonth, months);
    FileName = ProposedFileName();
}

// Nothing changes unless the clerk answers yes. Otherwise the mode flips between SeikyuModeKaigo
// and SeikyuModeJigyou, and the folder, media, office choice, file name and list are all redone
// for the new mode.
void KyufuSeikyuDataLogic::SwitchSeikyuMode()
{
    const QString question = text(SeikyuMode == SeikyuModeKaigo ? SwitchToJigyou : SwitchToKaigo);
    if (m_prompter.ShowYesNoMessage(question) != Prompter::IDYES)
        return;
    SeikyuMode = SeikyuMode == SeikyuModeKaigo ? SeikyuModeJigyou : SeikyuModeKaigo;
    SetSeikyuMode();
    PreselectJigyousyo();
    FileName = ProposedFileName();
    LoadList();
}

// Empty when no office is chosen or the id field is not a number.
std::optional<int> KyufuSeikyuDataLogic::JigyousyoId() const
{
    if (JigyousyoIndex < 0 || JigyousyoIndex >= JigyousyoItems.size())
        return std::nullopt;
    bool isNumber = false;
    const int id = GetDelimitedField(u"\t"_s, 0, JigyousyoItems[JigyousyoIndex]).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return id;
}

// Returns 0 when no office is chosen; otherwise the class field of the chosen item.
int KyufuSeikyuDataLogic::ServiceClass() const
{
    if (JigyousyoIndex < 0 || JigyousyoIndex >= JigyousyoItems.size())
        return 0;
    return GetDelimitedField(u"\t"_s, 1, JigyousyoItems[JigyousyoIndex]).toInt();
}

// The work file's name depends on the month and mode through SeikyuFileType.
QString KyufuSeikyuDataLogic::WorkFileName() const
{
    return SeikyuFileType(KyufuMonth, SeikyuMode).workFile();
}

// When the list is empty, reports it with the service month in era form (the month's 1st passed as
// yyyymmdd) followed by the given ending, and returns false.
bool KyufuSeikyuDataLogic::hasDataRows(const QString &ending)
{
    if (!Rows.isEmpty())
        return true;
    const TEraDateParts p = DateToEraParts(KyufuMonth * 100 + 1);
    m_prompter.ShowErrorMessage(p.Name + p.Year + u"年"_s + p.Month + ending);
    return false;
}

bool KyufuSeikyuDataLogic::hasJigyousyo()
{
    // Without an own establishment the file would carry no establishment code.
    if (JigyousyoId())
        return true;
    m_prompter.ShowErrorMessage(text(SelectJigyousyo));
    return false;
}

// Replaces the whole P_RIYOUSYA table with the ticked rows, numbering PRINT_NO from 0 in list
// order, and returns how many rows were written. Every later query here orders by PRINT_NO, so
// messages list recipients as the grid does. HIHOKENSYA_NO is written empty.
int KyufuSeikyuDataLogic::FillSeikyuRiyousya()
{
    TQuery del(m_dm.DB_MORVINT);
    del.SQL << u"DELETE"_s << u"FROM"_s << u"  P_RIYOUSYA"_s;
    del.execSQL();
    TQuery ins(m_dm.DB_MORVINT);
    ins.SQL << u"INSERT INTO P_RIYOUSYA("_s << u"  RIYOUSYA_ID,"_s << u"  HIHOKENSYA_NO,"_s << u"  PRINT_NO"_s
            << u") VALUES ("_s << u"  :RIYOUSYA_ID,"_s << u"  :HIHOKENSYA_NO,"_s << u"  :PRINT_NO"_s << u")"_s;
    int n = 0;
    for (const ListRow &r : Rows) {
        if (!r.Ticked)
            continue;
        ins.bind(u"RIYOUSYA_ID"_s, r.RiyousyaId).bind(u"HIHOKENSYA_NO"_s, QString()).bind(u"PRINT_NO"_s, n);
        ins.execSQL();
        ++n;
    }
    return n;
}

// Includes every row with its Ticked flag, so the calculator sees unticked rows too; the additions
// are taken as ticked on screen.
QVector<TSeikyuCalcRow> KyufuSeikyuDataLogic::calcRows() const
{
    QVector<TSeikyuCalcRow> out;
    for (const ListRow &r : Rows) {
        TSeikyuCalcRow c;
        c.Ticked = r.Ticked;
        c.RiyousyaId = r.RiyousyaId;
        c.HihokensyaNo = r.HihokensyaNo;
        c.Syokai = r.Syokai;
        c.Rensyou = r.Rensyou;
        c.KouhiFutanNo = r.KouhiFutanNo;
        c.Kaigodo = r.KaigodoCode;
        out << c;
    }
    return out;
}

void KyufuSeikyuDataLogic::showError(const std::exception &e)
{
    m_prompter.ShowErrorMessage(errorText(e));
}

// Refuses, in this order: an empty list, no office, an office without a claim code, nothing
// ticked, ticked recipients gone from the database, unknown payers, and a declined reform-month
// confirmation. Only then does it ask whether to calculate, with No as the default button, read
// the office price and store the claims.
void KyufuSeikyuDataLogic::Calculate()
{
    if (!hasDataRows(text(NoDataCalc)) || !hasJigyousyo())
        return;
    if (!JigyousyoClaimable(JigyousyoIndex)) {
        // Storing 0 units and 0 yen for every ticked recipient would claim nothing, unseen.
        m_prompter.ShowErrorMessage(u"支援事業所番号「"_s + JigyousyoItemText(JigyousyoItems[JigyousyoIndex]) + u"」"_s
                                    + text(NoClaimCode));
        return;
    }
    try {
        if (FillSeikyuRiyousya() == 0) {
            m_prompter.ShowErrorMessage(text(SelectToCalc));
            return;
        }
        // The list shows what was there when it was read: no claim for what is gone since.
        if (const QString gone = goneRefusal(); !gone.isEmpty()) {
            m_prompter.ShowErrorMessage(gone);
            return;
        }
        if (!payersKnown() || !confirmLaterReformMonths({KyufuMonth}))
            return;
        if (m_prompter.ShowYesNoMessage(text(AskCalc), Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
            return;
        m_wait.showWait(text(Calculating));
        // Built only after the checks above, so *JigyousyoId() has a value.
        const TKyufuSeikyuCalc calc(m_dm, KyufuMonth, SeikyuMode, *JigyousyoId(), ServiceClass());
        const TJigyousyoTanka price = calc.JigyousyoTanka();
        if (!price.ok()) {
            m_wait.closeWait();
            m_prompter.ShowErrorMessage(price.Refusal);
            return;
        }
        // Starts from the ticked ids and drops those Store left out or found gone. What remains is
        // the set the totals are counted from after the reload.
        QVector<int> leftOut;
        QSet<int> calculated;
        for (const ListRow &r : std::as_const(Rows))
            if (r.Ticked)
                calculated.insert(r.RiyousyaId);
        TSeikyuCalcGone gone;
        calc.Store(calcRows(), price.Tanka, &leftOut, &gone);
        for (int id : std::as_const(leftOut))
            calculated.remove(id);
        for (int id : std::as_const(gone.Recipients))
            calculated.remove(id);
        for (int id : std::as_const(gone.Sheets))
            calculated.remove(id);
        m_wait.closeWait();
        // Named as the list showed them, before the reload drops the ticks (and the rows of what
        // is gone).
        QStringList names, recipientsGone, sheetsGone;
        // The names must be gathered before LoadList, since the reload drops the ticks and any
        // rows whose sheet or recipient is gone.
        for (const ListRow &r : Rows) {
            if (leftOut.contains(r.RiyousyaId))
                names << r.NoticeName + u"（"_s + kaigodoName(r.KaigodoCode) + u"）"_s;
            if (gone.Recipients.contains(r.RiyousyaId))
                recipientsGone << r.NoticeName;
            if (gone.Sheets.contains(r.RiyousyaId))
                sheetsGone << r.NoticeName;
        }
        LoadList();
        // The reload clears the ticks: the totals are those of the recipients just calculated.
        sumTotals([&calculated](const ListRow &r) { return calculated.contains(r.RiyousyaId); });
        TotalsOfCalculation = true;
        QStringList notes;
        if (!recipientsGone.isEmpty())
            notes << namedRecipients(text(RecipientGoneAtCalc), recipientsGone);
        if (!sheetsGone.isEmpty())
            notes << namedRecipients(text(SheetGoneAtCalc), sheetsGone);
        if (!names.isEmpty())
            notes << namedRecipients(feeForLevels(calc) + text(NotForLevel), names);
        // Notes are shown in this order: recipients gone, sheets gone, then those left out for
        // their care level, separated by a blank line.
        if (!notes.isEmpty())
            m_prompter.ShowErrorMessage(notes.join(u"\n\r\n\r"_s));
    } catch (const std::exception &e) {
        // The wait window is closed before the error shows, whether or not it was open.
        m_wait.closeWait();
        showError(e);
    }
}

bool KyufuSeikyuDataLogic::createFile(const QString &path, int media, const std::function<bool()> &check)
{
    // The writer gets the path, the office, both months, the media and the check, which it runs
    // before reading the claims. The result decides the return value: true only when the file was
    // written.
    const TClaimRun run = SeikyuFileType(KyufuMonth, SeikyuMode)
                              .Write(m_dm, {path, -1, *JigyousyoId(), KyufuMonth, SeikyuMonth, media, check},
                                     m_prompter, m_clock);
    // A work copy is written without a word; its failure must still be said.
    if (media == MediaWorkCopy && run.Outcome == ClaimRunOutcome::Failed)
        m_prompter.ShowErrorMessage(QString::fromUtf16(KokuhoSeikyuFailedText)
                                    + (run.Message.isEmpty() ? QString() : u"\n\r"_s + run.Message));
    return run.written();
}

// Must match LoadList's WHERE clause. Example: mode 1 from Reform201504 with SAKUSEI 0 and
// NON_SERVICE_NO 1 is listed; any sheet with NON_SERVICE_NO 2 is listed only in mode 2. Before
// Reform200904 every sheet is listed.
bool KyufuSeikyuDataLogic::listedInMode(int sakusei, int nonServiceNo) const
{
    // The list's own rule (LoadList): before 200904 every sheet; from then mode 2 the sheets of
    // the comprehensive programme, mode 1 the other sheets to submit.
    if (KyufuMonth < Reform200904)
        return true;
    if (SeikyuMode == SeikyuModeJigyou)
        return nonServiceNo == 2;
    return (sakusei > 0 || (KyufuMonth >= Reform201504 && nonServiceNo == 1)) && nonServiceNo != 2;
}

// The heading line comes first, then at most StaleNamesShown names marked with "・". If there are
// more, one last line gives the number not shown; for example, three names past the limit pass 3
// to StaleOthers.
QString KyufuSeikyuDataLogic::namedRecipients(const QString &first, const QStringList &names) const
{
    QStringList lines{first};
    for (int i = 0; i < names.size() && i < StaleNamesShown; ++i)
        lines << u"・"_s + names[i];
    if (names.size() > StaleNamesShown)
        lines << u"　"_s + text(StaleOthers).arg(names.size() - StaleNamesShown);
    return lines.join(u"\n\r"_s);
}

QString KyufuSeikyuDataLogic::WithoutPayerName(const QString &name, const QString &kouhiFutanNo)
{
    // Appends the payer number in brackets, or a note that there is none, so the clerk can see
    // which number needs attention.
    return name + (kouhiFutanNo.isEmpty() ? u"（公費負担者番号なし）"_s : u"（公費負担者番号「"_s + kouhiFutanNo + u"」）"_s);
}

// Returns true when a refusal was shown, false when there was nothing to refuse.
bool KyufuSeikyuDataLogic::refusePayers(const QStringList &withoutPayer, const QStringList &beforeLaw)
{
    const QString refusal = payerRefusal(withoutPayer, beforeLaw);
    if (refusal.isEmpty())
        return false;
    m_prompter.ShowErrorMessage(refusal);
    return true;
}

QString KyufuSeikyuDataLogic::payerRefusal(const QStringList &withoutPayer, const QStringList &beforeLaw) const
{
    // Recipients without a payer come first, then those whose public expense began after the
    // month; each block ends with its own action text. An empty result means no refusal.
    QStringList refusals;
    if (!withoutPayer.isEmpty())
        refusals << namedRecipients(QString::fromUtf16(NoKouhiPayerList), withoutPayer) + u"\n\r"_s
                        + QString::fromUtf16(NoKouhiPayerAction);
    if (!beforeLaw.isEmpty())
        refusals << namedRecipients(KouhiBeforeLawList(KyufuMonth), beforeLaw) + u"\n\r"_s + KouhiBeforeLawAction();
    return refusals.join(u"\n\r\n\r"_s);
}

bool KyufuSeikyuDataLogic::payersKnown()
{
    // Uses office id 0, because only the payer checks are needed. Each listed recipient lands in
    // at most one block: one found unclaimable is not also reported as before the law.
    const TKyufuSeikyuCalc calc(m_dm, KyufuMonth, SeikyuMode, 0, ServiceClass());
    const QVector<TSeikyuCalcRow> rows = calcRows();
    const QVector<int> unclaimable = calc.Unclaimable(rows);
    const QVector<int> beforeLaw = calc.BeforeKouhiBegan(rows);
    QStringList withoutPayerNames, beforeLawNames;
    for (const ListRow &r : std::as_const(Rows)) {
        if (unclaimable.contains(r.RiyousyaId))
            withoutPayerNames << WithoutPayerName(r.NoticeName, r.KouhiFutanNo);
        else if (beforeLaw.contains(r.RiyousyaId))
            beforeLawNames << WithoutPayerName(r.NoticeName, r.KouhiFutanNo);
    }
    return !refusePayers(withoutPayerNames, beforeLawNames);
}

QString KyufuSeikyuDataLogic::feeForLevels(const TKyufuSeikyuCalc &calc) const
{
    // The fee is named as the care-management fee only for mode 2 from Reform201504; every other
    // case uses the support fee. ClaimedLevels is appended either way.
    const QString fee = KyufuMonth >= Reform201504 && SeikyuMode == SeikyuModeJigyou ? u"介護予防ケアマネジメント費は"_s
                                                                                    : u"介護予防支援費は"_s;
    return fee + calc.ClaimedLevels();
}

QString KyufuSeikyuDataLogic::kaigodoName(int code) const
{
    const QString name = KyufuMonth < Reform201504 ? GetKaigodoName(code) : GetKaigodoName201404(code);
    // A code with no name in the month's table is shown as the NoLevel text rather than as an
    // empty bracket.
    return name.isEmpty() ? text(NoLevel) : name;
}

// The closure captures this and waiting, so both must outlive the write or view that runs it. When
// it refuses, it closes an open wait window and clears *waiting, so printForm does not close the
// window a second time. A null waiting means no wait window is tracked.
std::function<bool()> KyufuSeikyuDataLogic::calculationCheck(bool *waiting)
{
    return [this, waiting] {
        const QString refusal = calculationRefusal();
        if (refusal.isEmpty())
            return true;
        if (waiting && *waiting) {
            m_wait.closeWait();
            *waiting = false;
        }
        m_prompter.ShowErrorMessage(refusal);
        return false;
    };
}

QString KyufuSeikyuDataLogic::tickedName(int riyousyaId, const TQuery &q) const
{
    const auto onScreen = std::find_if(Rows.cbegin(), Rows.cend(),
                                       [&](const ListRow &r) { return r.RiyousyaId == riyousyaId; });
    // The name as the grid showed it, when the row is still listed. This matters when the master
    // record is gone, since the query's name fields are then empty; otherwise the name comes from
    // the query.
    return onScreen != Rows.cend() ? onScreen->NoticeName : noticeName(q);
}

QString KyufuSeikyuDataLogic::goneRefusal()
{
    // A recipient whose sheet or whose own record is gone since the list was read (another
    // terminal deleted it) would drop out of the claim without a word: named as the list showed
    // them.
    QStringList sheetGone, recipientGone;
    TQuery q(m_dm.DB_MORVINT);
    q.SQL << u"SELECT"_s << u"  P_RIYOUSYA.RIYOUSYA_ID,"_s << u"  M_RIYOUSYA.RIYOUSYA_ID AS MASTER_RIYOUSYA_ID,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s << u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s << u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_KANA2,"_s << u"  R_KYUFU_MONTH.RIYOUSYA_ID AS SHEET_RIYOUSYA_ID"_s << u"FROM"_s
          << u"  P_RIYOUSYA"_s << u"  LEFT JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s
          << u"  LEFT JOIN R_KYUFU_MONTH ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s
          << u"    AND (R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH)"_s << u"ORDER BY"_s << u"  P_RIYOUSYA.PRINT_NO"_s;
    q.bind(u"KYUFU_MONTH"_s, KyufuMonth);
    // A missing master record is reported as the recipient gone; a present master without a sheet
    // for the month as the sheet gone. Results follow PRINT_NO, so names appear in list order.
    for (q.open(); !q.eof(); q.next()) {
        const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        if (q.fieldByName(u"MASTER_RIYOUSYA_ID"_s).isNull())
            recipientGone << tickedName(id, q);
        else if (q.fieldByName(u"SHEET_RIYOUSYA_ID"_s).isNull())
            sheetGone << tickedName(id, q);
    }
    q.close();
    QStringList refusals;
    if (!recipientGone.isEmpty())
        refusals << namedRecipients(text(RecipientGone), recipientGone);
    if (!sheetGone.isEmpty())
        refusals << namedRecipients(text(SheetGone), sheetGone);
    return refusals.join(u"\n\r\n\r"_s);
}

QString KyufuSeikyuDataLogic::calculationRefusal()
{
    // Checks run in stages and the first stage with a refusal wins: gone recipients, then ticked
    // recipients not for their level or without a claim, then payer problems, then claims whose
    // stored figures no longer match.
    if (const QString gone = goneRefusal(); !gone.isEmpty())
        return gone;
    // Relies on the caller having passed hasJigyousyo, since *JigyousyoId() needs a value.
    const TKyufuSeikyuCalc calc(m_dm, KyufuMonth, SeikyuMode, *JigyousyoId(), ServiceClass());

    // A ticked recipient without a claim of the month would be missing from the file and the
    // forms, beside the others. When the sheet's care level is one the fee is not for, 請求計算
    // left the recipient out and will again: only the tick can go.
    QStringList uncalculated, notForLevel;
    {
        TQuery q(m_dm.DB_MORVINT);
        q.SQL << u"SELECT"_s << u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s << u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s
              << u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s << u"  M_RIYOUSYA.RIYOUSYA_KANA2,"_s
              << u"  R_KYUFU_MONTH.RIYOUSYA_ID AS SHEET_RIYOUSYA_ID,"_s << u"  R_KYUFU_MONTH.KAIGODO,"_s
              << u"  R_KYUFU_SEIKYU.RIYOUSYA_ID AS SEIKYU_RIYOUSYA_ID"_s << u"FROM"_s << u"  P_RIYOUSYA"_s
              << u"  LEFT JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s
              << u"  LEFT JOIN R_KYUFU_MONTH ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s
              << u"    AND (R_KYUFU_MONTH.KYUFU_MONTH = :KYUFU_MONTH)"_s
              << u"  LEFT JOIN R_KYUFU_SEIKYU ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID)"_s
              << u"    AND (R_KYUFU_SEIKYU.SEIKYU_MONTH = :KYUFU_MONTH2)"_s << u"ORDER BY"_s
              << u"  P_RIYOUSYA.PRINT_NO"_s;
        q.bind(u"KYUFU_MONTH"_s, KyufuMonth).bind(u"KYUFU_MONTH2"_s, KyufuMonth);
        for (q.open(); !q.eof(); q.next()) {
            const int kaigodo = q.fieldByName(u"KAIGODO"_s).asInteger();
            // The level test comes first: a recipient with a sheet whose care level the fee does
            // not cover is reported for the level even when no claim exists. The sheet itself
            // cannot be missing here, as goneRefusal above has already refused that case.
            if (!q.fieldByName(u"SHEET_RIYOUSYA_ID"_s).isNull() && !calc.ClaimsFor(kaigodo))
                notForLevel << noticeName(q) + u"（"_s + kaigodoName(kaigodo) + u"）"_s;
            else if (q.fieldByName(u"SEIKYU_RIYOUSYA_ID"_s).isNull())
                uncalculated << noticeName(q);
        }
        q.close();
    }
    QStringList refusals;
    if (!notForLevel.isEmpty())
        refusals << namedRecipients(feeForLevels(calc) + text(UntickForLevel), notForLevel);
    if (!uncalculated.isEmpty())
        refusals << namedRecipients(text(NotCalculated), uncalculated);
    if (!refusals.isEmpty())
        return refusals.join(u"\n\r\n\r"_s);

    // Without a price the amounts are not compared: the writer refuses the establishment itself.
    const TJigyousyoTanka price = ReadJigyousyoTanka(m_dm, *JigyousyoId(), KyufuMonth);
    // No price means tanka is empty; Difference is then given nullopt.
    const std::optional<int> tanka = price.ok() ? std::optional<int>(price.Tanka) : std::nullopt;

    // The rows the claim writers read: the ticked recipients with their claim and their sheet.
    TQuery q(m_dm.DB_MORVINT);
    // Inner joins keep only ticked recipients that have both a claim and a sheet for the month;
    // the stage above has already refused the rest.
    q.SQL << u"SELECT"_s << u"  R_KYUFU_SEIKYU.*,"_s << u"  R_KYUFU_MONTH.HIHOKENSYA_NO,"_s
          << u"  R_KYUFU_MONTH.KOUHI_FUTAN_NO,"_s << u"  R_KYUFU_MONTH.KAIGODO,"_s << u"  R_KYUFU_MONTH.SAKUSEI,"_s
          << u"  R_KYUFU_MONTH.NON_SERVICE_NO,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s << u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s << u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_KANA2"_s << u"FROM"_s << u"  P_RIYOUSYA"_s
          << u"  INNER JOIN R_KYUFU_SEIKYU ON P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_SEIKYU.RIYOUSYA_ID"_s
          << u"  INNER JOIN M_RIYOUSYA ON P_RIYOUSYA.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s
          << u"  INNER JOIN R_KYUFU_MONTH ON (P_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s
          << u"    AND (R_KYUFU_SEIKYU.SEIKYU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s << u"WHERE"_s
          << u"  R_KYUFU_SEIKYU.SEIKYU_MONTH = :KYUFU_MONTH"_s << u"ORDER BY"_s << u"  P_RIYOUSYA.PRINT_NO"_s;
    q.bind(u"KYUFU_MONTH"_s, KyufuMonth);
    QStringList stale, withoutPayer, beforeLaw;
    bool onlyAmounts = true;
    for (q.open(); !q.eof(); q.next()) {
        TSeikyuCalcRow row;
        row.Ticked = true;
        row.RiyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        row.HihokensyaNo = q.fieldByName(u"HIHOKENSYA_NO"_s).asString();
        row.KouhiFutanNo = q.fieldByName(u"KOUHI_FUTAN_NO"_s).asString();
        row.Kaigodo = q.fieldByName(u"KAIGODO"_s).asInteger();
        // A claim stored before its sheet lost the payer (or before such a recipient was refused)
        // has no one to be filed with.
        if (!calc.Unclaimable({row}).isEmpty()) {
            withoutPayer << WithoutPayerName(noticeName(q), row.KouhiFutanNo);
            continue;
        }
        if (!calc.BeforeKouhiBegan({row}).isEmpty()) {
            beforeLaw << WithoutPayerName(noticeName(q), row.KouhiFutanNo);
            continue;
        }
        // The additions as ticked on screen; the public expense from the sheet as it is now.
        const auto onScreen = std::find_if(Rows.cbegin(), Rows.cend(),
                                           [&](const ListRow &r) { return r.RiyousyaId == row.RiyousyaId; });
        // A claim whose recipient is no longer on screen, or whose sheet now belongs to the other
        // mode's list, keeps the Claim difference and is reported as stale without comparing
        // figures.
        TSeikyuCalcDifference difference = TSeikyuCalcDifference::Claim;
        if (onScreen != Rows.cend()
            && listedInMode(q.fieldByName(u"SAKUSEI"_s).asInteger(), q.fieldByName(u"NON_SERVICE_NO"_s).asInteger())) {
            row.Syokai = onScreen->Syokai;
            row.Rensyou = onScreen->Rensyou;
            difference = calc.Difference(row, tanka, TKyufuSeikyuCalc::ReadStored(q));
        }
        if (difference == TSeikyuCalcDifference::None)
            continue;
        // Stays true only while every stale claim differs in amount alone. Example: one Amount and
        // one Claim difference give CalcStale; two Amount differences give CalcAgain.
        onlyAmounts = onlyAmounts && difference == TSeikyuCalcDifference::Amount;
        stale << noticeName(q);
    }
    q.close();
    // Payer refusals take precedence, so stale claims are named only once every payer is known.
    const QString payers = payerRefusal(withoutPayer, beforeLaw);
    if (!payers.isEmpty())
        return payers;
    if (stale.isEmpty())
        return QString();
    return namedRecipients(text(onlyAmounts ? CalcAgain : CalcStale), stale);
}

void KyufuSeikyuDataLogic::WriteSubmissionFile()
{
    // The claim month must come after the service month; an equal or earlier claim month is
    // refused before anything is saved.
    if (KyufuMonth >= SeikyuMonth) {
        m_prompter.ShowErrorMessage(text(SeikyuBeforeKyufu));
        return;
    }
    try {
        // The folder is saved before the data checks, so it is kept even when the file is then
        // refused.
        WriteRegistryString(RegistryKeyMorVint, FolderValueName(), Directory);
    } catch (const std::exception &e) {
        // The folder is only remembered for next time; the file can still be written.
        showError(e);
    }
    const QString path = SubmissionFilePath(Directory, FileName);
    if (!hasDataRows(text(NoDataCreate)) || !hasJigyousyo())
        return;
    try {
        if (FillSeikyuRiyousya() == 0) {
            m_prompter.ShowErrorMessage(text(SelectToCreate));
            return;
        }
        if (!confirmLaterReformMonths({KyufuMonth}))
            return;
        // Checked in the view the file is read in, after the clerk's last answer.
        createFile(path, Densou ? MediaTransmission : MediaFloppy, calculationCheck());
    } catch (const std::exception &e) {
        showError(e);
    }
}

// Shared by both form prints. The claims are first written to the work copy under WorkDataFolder
// through the same check as the real file, and the form opens only when that copy was written.
// withWait decides whether a wait window covers the writing.
void KyufuSeikyuDataLogic::printForm(const QString &nothingTicked, bool withWait, int form)
{
    if (!hasDataRows(text(NoDataCreate)) || !hasJigyousyo())
        return;
    try {
        if (FillSeikyuRiyousya() <= 0) {
            m_prompter.ShowErrorMessage(nothingTicked);
            return;
        }
        if (withWait)
            m_wait.showWait(text(Creating));
        // The check may close the wait window and clear this flag, so the window is closed here
        // only if it is still open.
        bool waiting = withWait;
        const bool written = createFile(WorkDataFolder + WorkFileName(), MediaWorkCopy, calculationCheck(&waiting));
        if (waiting)
            m_wait.closeWait();
        if (written)
            m_reports.ShowForm(ClaimReports::Form(form), KyufuMonth);
    } catch (const std::exception &e) {
        m_wait.closeWait();
        showError(e);
    }
}

void KyufuSeikyuDataLogic::PrintStatements()
{
    // The statement form comes from the month's file type and is written with a wait window.
    printForm(text(SelectToPrint7), true, int(SeikyuFileType(KyufuMonth, SeikyuMode).statementForm(KyufuMonth)));
}

void KyufuSeikyuDataLogic::PrintClaimForm()
{
    // The summary form comes from the month's file type and is written without a wait window.
    printForm(text(SelectToPrint1), false, int(SeikyuFileType(KyufuMonth, SeikyuMode).summaryForm(KyufuMonth)));
}

// Writes no file. The list is shown only when the check passes within the TOneView, and the list
// reads the claims through that same view.
void KyufuSeikyuDataLogic::PrintClaimList()
{
    if (!hasDataRows(text(NoDataCreate)) || !hasJigyousyo())
        return;
    try {
        if (FillSeikyuRiyousya() <= 0) {
            m_prompter.ShowErrorMessage(text(SelectToPrint7));
            return;
        }
        // The list reads the claims in the view they were checked in; it keeps what it read.
        const TOneView view(m_dm, calculationCheck());
        if (view.passed())
            m_reports.ShowSeikyuList(*JigyousyoId(), KyufuMonth, SeikyuMonth);
    } catch (const std::exception &e) {
        showError(e);
    }
}
