/*
 * Builds and edits the benefit-management queue of a claim month, then writes it as a file or as a
 * work copy for printing. FormCreate fills the office list, both months, the folder, the medium
 * and both lists. Each month setter or mover reloads only the list that its month drives. Queue
 * edits run in IBTransaction1, first committing whatever it already held, commit at once, and then
 * reread 作成一覧 from TEMP_KYUFU_CREATE. Printing and データ作成 check the shown queue and then go through
 * writeShownList, which has the writer compare a fresh read of the queue with Sakusei and stops
 * the run when they differ.
 */
#include "FormKyufuKanriDataLogic.h"

#include "ClaimFolders.h"
#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "JigyousyoLookup.h"
#include "KanriReports.h"
#include "Prompter.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitKaigoseikyuJigyouClass.h"
#include "UnitRegistry.h"

using namespace Qt::StringLiterals;
using namespace KyufuKanriDataText;

namespace {
// Turns a null-terminated UTF-16 message constant into a QString for the Prompter.
QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}
} // namespace

KyufuKanriDataLogic::KyufuKanriDataLogic(TDM1 &dm, Prompter &prompter, const Clock &clock, FolderChooser &folders,
                                         WaitWindow &wait, KanriReports &reports)
    : SubmissionDataLogic(dm, prompter, clock, folders, wait)
    , m_reports(reports)
{
}

void KyufuKanriDataLogic::FormCreate()
{
    // Cleared first, so calling FormCreate again does not append a second copy of every office.
    JigyousyoItems.clear();
    TQuery j(m_dm.DB_MORVINT);
    j.SQL << u"SELECT M_JIGYOUSYO.JIGYOUSYO_ID, M_JIGYOUSYO.JIGYOUSYO_NAME, M_JIGYOUSYO_SERVICE.SERVICE_CLASS"_s
          << u"FROM M_JIGYOUSYO LEFT JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s
          << u"WHERE (M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS1 OR M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS2)"_s
          << u"AND M_JIGYOUSYO.TAJIGYOUSYO = 0"_s;
    j.bind(u"CLASS1"_s, ServiceClassKyotakuSien).bind(u"CLASS2"_s, ServiceClassYobouSien);
    j.open();
    while (!j.eof()) {
        // Each item reads "id<tab>service class<tab>name", and JigyousyoId parses the text before
        // the first tab. The WHERE tests SERVICE_CLASS, so an office with no matching service row
        // is left out. An office offering both classes appears twice, once per class.
        JigyousyoItems << j.fieldByName(u"JIGYOUSYO_ID"_s).asString() + u'\t'
                + j.fieldByName(u"SERVICE_CLASS"_s).asString() + u'\t' + j.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
        j.next();
    }
    j.close();
    // -1 when no office matched, which makes JigyousyoId return 0.
    JigyousyoIndex = JigyousyoItems.isEmpty() ? -1 : 0;

    const QDate today = m_clock.today();
    TQuery m(m_dm.DB_MORVINT);
    m.SQL << u"SELECT MAX(KYUFU_MONTH) AS KYUFU_MONTH FROM KYUFU_MAXMONTH"_s;
    m.open();
    // An empty result or a NULL MAX (an empty KYUFU_MAXMONTH table) falls back to the current
    // month as yyyymm.
    const TField max = m.eof() ? TField() : m.fieldByName(u"KYUFU_MONTH"_s);
    m.close();
    KyufuMonth = max.isNull() ? today.year() * 100 + today.month() : max.asInteger();

    // After the 24th the claim month is the next month. On the 25th of a December, addMonths rolls
    // into January, so 202312 becomes 202401.
    const QDate claim = today.day() > 24 ? today.addMonths(1) : today;
    SeikyuMonth = claim.year() * 100 + claim.month();
    FileName = ProposedFileName();

    // A folder missing from the registry falls back to DefaultSaveFolder.
    Directory = ReadRegistryString(RegistryKeyMorVint, KanriFile.folderValue());
    if (Directory.isEmpty())
        Directory = DefaultSaveFolder();
    bool isNumber = false;
    // A missing or non-numeric SEIKYU_CREATE_TYPE counts as 4. Only 1 selects transmission, and
    // every other value selects the floppy medium in WriteSubmissionFile.
    int type = ReadRegistryString(RegistryKeyMorVint, u"SEIKYU_CREATE_TYPE"_s).trimmed().toInt(&isNumber);
    if (!isNumber)
        type = 4;
    Densou = type == 1;

    LoadTeikyouList();
    LoadSakuseiList();
}

QString KyufuKanriDataLogic::ProposedFileName() const
{
    // % 10000 keeps yymm, and the width of 4 pads it with zeros: 202405 gives "2405", so the name
    // is "KY240501".
    return u"KY"_s + u"%1"_s.arg(SeikyuMonth % 10000, 4, 10, QChar(u'0')) + u"01"_s;
}

void KyufuKanriDataLogic::LoadTeikyouList()
{
    // The rows are rebuilt with Ticked false, so every reload drops the clerk's ticks.
    Teikyou.clear();
    TQuery q(m_dm.DB_MORVINT);
    q.SQL << u"SELECT R_KYUFU_MONTH.RIYOUSYA_ID, R_KYUFU_MONTH.HOKENSYA_NO, R_KYUFU_MONTH.HIHOKENSYA_NO,"_s
          << u"  R_KYUFU_MONTH.KAIGODO, R_KYUFU_MONTH.SAKUSEI, M_RIYOUSYA.RIYOUSYA_CODE, M_RIYOUSYA.RIYOUSYA_NAME1,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_NAME2, M_RIYOUSYA.RIYOUSYA_KANA1, M_RIYOUSYA.RIYOUSYA_SEX"_s
          // No join with M_HOKENSYA: nothing of it is read, and an insurer number stored twice would
          // list the recipient-month twice.
          // A recipient deleted from the recipient list keeps its sheets; they are no longer filed.
          << u"FROM R_KYUFU_MONTH INNER JOIN M_RIYOUSYA ON R_KYUFU_MONTH.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s
          << u"WHERE KYUFU_MONTH = :KYUFU_MONTH ORDER BY M_RIYOUSYA.RIYOUSYA_KANA1"_s;
    q.bind(u"KYUFU_MONTH"_s, KyufuMonth);
    q.open();
    while (!q.eof()) {
        const int sakusei = q.fieldByName(u"SAKUSEI"_s).asInteger();
        // Skips a sheet whose 作成区分 lies outside the range from SakuseiTable's first code to its
        // last code.
        if (sakusei >= SakuseiTable.front().Code && sakusei <= SakuseiTable.back().Code) {
            TeikyouRow r;
            r.Sakusei = sakusei;
            r.RiyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
            // The two name parts are joined by a full-width space.
            r.Name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
            r.Kaigodo = GetKaigodoName201404(q.fieldByName(u"KAIGODO"_s).asInteger());
            Teikyou << r;
        }
        q.next();
    }
    q.close();
}

void KyufuKanriDataLogic::LoadSakuseiList()
{
    Sakusei.clear();
    Sakusei = readSakuseiList();
}

QVector<KyufuKanriDataLogic::SakuseiRow> KyufuKanriDataLogic::readSakuseiList()
{
    QVector<SakuseiRow> rows;
    TQuery q(m_dm.DB_MORVINT);
    q.SQL << u"SELECT TEMP_KYUFU_CREATE.RIYOUSYA_ID, TEMP_KYUFU_CREATE.KYUFU_MONTH AS QUEUED_MONTH,"_s
          << u"  R_KYUFU_MONTH.SAKUSEI, R_KYUFU_MONTH.KYUFU_MONTH,"_s
          << u"  M_RIYOUSYA.RIYOUSYA_NAME1, M_RIYOUSYA.RIYOUSYA_NAME2, M_RIYOUSYA.RIYOUSYA_KANA1,"_s
          << u"  R_KYUFU_MONTH.GENDOGAKU, R_KYUFU_MONTH.KAIGODO"_s
          // The months of a recipient deleted from the recipient list are no longer filed, even
          // when they were queued before the delete (the writer leaves them out alike).
          << u"FROM (TEMP_KYUFU_CREATE INNER JOIN M_RIYOUSYA ON TEMP_KYUFU_CREATE.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID)"_s
          << u"  LEFT JOIN R_KYUFU_MONTH ON (TEMP_KYUFU_CREATE.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s
          << u"    AND (TEMP_KYUFU_CREATE.KYUFU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s
          << u"WHERE TEMP_KYUFU_CREATE.SEIKYU_MONTH = :SEIKYU_MONTH"_s
          // Recipients sharing a kana keep one order, the file's: the list read again compares
          // row by row with the one shown.
          << u"ORDER BY M_RIYOUSYA.RIYOUSYA_KANA1, TEMP_KYUFU_CREATE.SEIKYU_MONTH DESC,"_s
          << u"  TEMP_KYUFU_CREATE.RIYOUSYA_ID, TEMP_KYUFU_CREATE.KYUFU_MONTH"_s;
    q.bind(u"SEIKYU_MONTH"_s, SeikyuMonth);
    q.open();
    while (!q.eof()) {
        SakuseiRow r;
        const TField sakusei = q.fieldByName(u"SAKUSEI"_s);
        // HasSakusei tells a missing sheet apart from a stored 作成区分, and CheckSakusei rejects both
        // a missing sheet and a code outside 1 to 3.
        r.HasSakusei = !sakusei.isNull();
        r.Sakusei = sakusei.asInteger();
        r.KyufuMonth = q.fieldByName(u"KYUFU_MONTH"_s).asInteger();
        // QueuedMonth comes from the queue itself, while KyufuMonth comes from the sheet, so only
        // QueuedMonth stays valid once the sheet is gone.
        r.QueuedMonth = q.fieldByName(u"QUEUED_MONTH"_s).asInteger();
        r.RiyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        r.Name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        r.Gendogaku = q.fieldByName(u"GENDOGAKU"_s).asInteger();
        r.Kaigodo = GetKaigodoName201404(q.fieldByName(u"KAIGODO"_s).asInteger());
        rows << r;
        q.next();
    }
    q.close();
    return rows;
}

bool KyufuKanriDataLogic::SetKyufuMonthText(const QString &monthText)
{
    // A result of 0 marks unreadable text; the month and its list are then left as they were.
    const int ym = EraMonthTextToYm(monthText, 0);
    if (ym == 0)
        return false;
    KyufuMonth = ym;
    LoadTeikyouList();
    return true;
}

bool KyufuKanriDataLogic::SetSeikyuMonthText(const QString &monthText)
{
    const int ym = EraMonthTextToYm(monthText, 0);
    if (ym == 0)
        return false;
    SeikyuMonth = ym;
    // The file name follows the claim month, so any earlier name is replaced.
    FileName = ProposedFileName();
    LoadSakuseiList();
    return true;
}

void KyufuKanriDataLogic::MoveKyufuMonth(int months)
{
    KyufuMonth = AddMonthsYm(KyufuMonth, months);
    LoadTeikyouList();
}

void KyufuKanriDataLogic::MoveSeikyuMonth(int months)
{
    SeikyuMonth = AddMonthsYm(SeikyuMonth, months);
    FileName = ProposedFileName();
    LoadSakuseiList();
}

void KyufuKanriDataLogic::ToggleTick(int row)
{
    // A row index outside Teikyou is ignored.
    if (row >= 0 && row < Teikyou.size())
        Teikyou[row].Ticked = !Teikyou[row].Ticked;
}

void KyufuKanriDataLogic::SelectAll(bool ticked)
{
    for (TeikyouRow &r : Teikyou)
        r.Ticked = ticked;
}

void KyufuKanriDataLogic::QueueTicked(const QString &kyufuText, const QString &seikyuText, MonthField &bad)
{
    // Reset first, so the caller sees None both after success and after the early return on an
    // empty list, which neither validates nor reloads anything.
    bad = MonthField::None;
    if (Teikyou.isEmpty())
        return;
    const int kyufu = EraMonthTextToYm(kyufuText, 0);
    if (kyufu == 0) {
        bad = MonthField::Kyufu;
        m_prompter.ShowErrorMessage(text(BadKyufuMonth));
        return;
    }
    const int seikyu = EraMonthTextToYm(seikyuText, 0);
    if (seikyu == 0) {
        bad = MonthField::Seikyu;
        m_prompter.ShowErrorMessage(text(BadSeikyuMonth));
        return;
    }
    // The claim month must come strictly later: service 202404 with claim 202404 is refused, and
    // 202405 is accepted.
    if (kyufu >= seikyu) {
        bad = MonthField::Seikyu;
        m_prompter.ShowErrorMessage(text(SeikyuBeforeKyufuText));
        return;
    }
    SeikyuMonth = seikyu;
    FileName = ProposedFileName();
    // One list for the office, kept at once: what another screen left open is committed first, as
    // every save does.
    TTransaction &tr = m_dm.IBTransaction1;
    // Anything left open on the shared transaction is committed, so that the guard's work stands
    // alone.
    if (tr.inTransaction())
        tr.commit();
    {
        TransactionGuard guard(&tr);
        TQuery exists(&m_dm.DB_MORVINT, &tr);
        exists.SQL << u"SELECT RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH FROM TEMP_KYUFU_CREATE"_s
                   << u"WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH AND SEIKYU_MONTH = :SEIKYU_MONTH"_s;
        TQuery ins(&m_dm.DB_MORVINT, &tr);
        ins.SQL << u"INSERT INTO TEMP_KYUFU_CREATE( RIYOUSYA_ID, KYUFU_MONTH, SEIKYU_MONTH )"_s
                << u"VALUES ( :RIYOUSYA_ID, :KYUFU_MONTH, :SEIKYU_MONTH )"_s;
        // std::as_const keeps the range-for from detaching the implicitly shared QVector.
        for (const TeikyouRow &r : std::as_const(Teikyou)) {
            if (!r.Ticked)
                continue;
            exists.bind(u"RIYOUSYA_ID"_s, r.RiyousyaId).bind(u"KYUFU_MONTH"_s, kyufu).bind(u"SEIKYU_MONTH"_s, SeikyuMonth);
            exists.open();
            // A sheet already queued for this claim month is skipped. The duplicate-key catch
            // below covers a race with another terminal.
            const bool queued = !exists.eof();
            exists.close();
            if (queued)
                continue;
            ins.bind(u"RIYOUSYA_ID"_s, r.RiyousyaId).bind(u"KYUFU_MONTH"_s, kyufu).bind(u"SEIKYU_MONTH"_s, SeikyuMonth);
            try {
                ins.execSQL();
            } catch (const FbError &e) {
                // Another terminal queued the same sheet meanwhile (the insert waited for its
                // commit): it is queued, as asked.
                if (!e.isDuplicateKey())
                    throw;
            }
        }
        // All inserts of this click are committed together.
        guard.commit();
    }
    // Read again even when nothing was added: another terminal may have queued the same sheets.
    LoadSakuseiList();
}

void KyufuKanriDataLogic::RemoveQueued(int row)
{
    if (row < 0 || row >= Sakusei.size())
        return;
    // MB_DEFBUTTON2 puts the default on the second button, so Enter does not delete.
    if (m_prompter.ShowYesNoMessage(text(AskDelete), Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
        return;
    TTransaction &tr = m_dm.IBTransaction1;
    if (tr.inTransaction())
        tr.commit();
    {
        TransactionGuard guard(&tr);
        // Only the claim month shown: the same recipient-month may be queued for other claim months.
        TQuery del(&m_dm.DB_MORVINT, &tr);
        del.SQL << u"DELETE FROM TEMP_KYUFU_CREATE"_s
                << u"WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH AND SEIKYU_MONTH = :SEIKYU_MONTH"_s;
        const SakuseiRow &r = Sakusei[row];
        // The key is bound to QueuedMonth, not KyufuMonth, because KyufuMonth no longer matches
        // the queue row once the sheet is gone.
        del.bind(u"RIYOUSYA_ID"_s, r.RiyousyaId)
            // The month queued, also when its sheet is gone: such a row can still be taken out.
            .bind(u"KYUFU_MONTH"_s, r.QueuedMonth)
            .bind(u"SEIKYU_MONTH"_s, SeikyuMonth);
        del.execSQL();
        guard.commit();
    }
    LoadSakuseiList();
}

void KyufuKanriDataLogic::RemoveAllQueued()
{
    // An empty list returns without asking the question.
    if (Sakusei.isEmpty())
        return;
    if (m_prompter.ShowYesNoMessage(text(AskDeleteAll), Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
        return;
    TTransaction &tr = m_dm.IBTransaction1;
    if (tr.inTransaction())
        tr.commit();
    {
        TransactionGuard guard(&tr);
        TQuery del(&m_dm.DB_MORVINT, &tr);
        // Removes every row queued for the claim month, including rows another terminal added
        // after this list was read.
        del.SQL << u"DELETE FROM TEMP_KYUFU_CREATE WHERE SEIKYU_MONTH = :SEIKYU_MONTH"_s;
        del.bind(u"SEIKYU_MONTH"_s, SeikyuMonth);
        del.execSQL();
        guard.commit();
    }
    LoadSakuseiList();
}

bool KyufuKanriDataLogic::CheckSakusei() const
{
    for (const SakuseiRow &r : Sakusei)
        if (!r.HasSakusei || r.Sakusei < 1 || r.Sakusei > 3)
            return false;
    return true;
}

int KyufuKanriDataLogic::JigyousyoId() const
{
    // An index outside the items, including -1, gives 0.
    if (JigyousyoIndex < 0 || JigyousyoIndex >= JigyousyoItems.size())
        return 0;
    return GetTextBeforeTab(JigyousyoItems[JigyousyoIndex]).toInt();
}

void KyufuKanriDataLogic::showNoData()
{
    // KyufuMonth * 100 + 1 builds the first day as yyyymmdd, so 202404 becomes 20240401, which
    // yields the era name, year and month that open the message.
    const TEraDateParts p = DateToEraParts(KyufuMonth * 100 + 1);
    m_prompter.ShowErrorMessage(p.Name + p.Year + u"年"_s + p.Month + text(NoData));
}

TClaimRun KyufuKanriDataLogic::writeShownList(SubmissionRun run)
{
    // Set by reference from inside Check, and read after Write returns.
    bool changed = false;
    // Asked in the writer's view, after every question of the clerk's: the rows it then reads
    // are those the list compared here holds.
    run.Check = [this, &changed] {
        // Uses the defaulted operator==, so a different order, name, 限度額 or 作成区分 in any row counts
        // as a change, as does a different row count.
        changed = readSakuseiList() != Sakusei;
        return !changed;
    };
    const TClaimRun result = KanriFile.Write(m_dm, run, m_prompter, m_clock);
    // When Check found a change, the clerk sees the reread list together with the ListChanged
    // message.
    if (changed) {
        LoadSakuseiList();
        m_prompter.ShowErrorMessage(text(ListChanged));
    }
    return result;
}

bool KyufuKanriDataLogic::writeWorkCopy()
{
    // The work copy goes to WorkDataFolder under the writer's work file name, with the
    // MediaWorkCopy medium.
    const TClaimRun run =
        writeShownList({WorkDataFolder + KanriFile.workFile(), -1, JigyousyoId(), KyufuMonth, SeikyuMonth, MediaWorkCopy});
    // A work copy is written without a word; its failure must still be said.
    if (run.Outcome == ClaimRunOutcome::Failed)
        m_prompter.ShowErrorMessage(QString::fromUtf16(KokuhoSeikyuFailedText)
                                    + (run.Message.isEmpty() ? QString() : u"\n\r"_s + run.Message));
    return run.written();
}

void KyufuKanriDataLogic::PrintSheets()
{
    if (Sakusei.isEmpty()) {
        showNoData();
        return;
    }
    if (!CheckSakusei()) {
        m_prompter.ShowErrorMessage(text(BadSakusei));
        return;
    }
    if (!confirmLaterReformMonths(queuedMonths()))
        return;
    // The wait window is closed on both paths: the catch closes it before it rethrows, and the
    // normal path closes it after the write.
    m_wait.showWait(text(Creating));
    bool written = false;
    try {
        written = writeWorkCopy();
    } catch (...) {
        m_wait.closeWait();
        throw;
    }
    m_wait.closeWait();
    // The statement form opens only when the work copy was written, for instance not after Check
    // refused a changed list.
    if (written)
        m_reports.ShowForm(KanriFile.statementForm(KyufuMonth), SeikyuMonth, KyufuMonth);
}

void KyufuKanriDataLogic::PrintSummary()
{
    if (Sakusei.isEmpty()) {
        showNoData();
        return;
    }
    // Unlike PrintSheets, this path runs no 作成区分 check and shows no wait window before writing.
    if (!confirmLaterReformMonths(queuedMonths()))
        return;
    if (writeWorkCopy())
        m_reports.ShowForm(KanriFile.summaryForm(KyufuMonth), SeikyuMonth, KyufuMonth);
}

QList<int> KyufuKanriDataLogic::queuedMonths() const
{
    // The list shown is what is written: the writer refuses a list changed since.
    QList<int> months;
    // Keeps each month once, in first-seen order.
    for (const SakuseiRow &r : Sakusei)
        if (!months.contains(r.QueuedMonth))
            months << r.QueuedMonth;
    return months;
}

bool KyufuKanriDataLogic::claimMonthAfterServiceMonths()
{
    // The queue may hold rows of an earlier claim month's choice; every one is checked.
    for (const SakuseiRow &r : std::as_const(Sakusei)) {
        // Any queued service month equal to or later than the claim month stops the run.
        if (r.QueuedMonth >= SeikyuMonth) {
            m_prompter.ShowErrorMessage(text(SeikyuBeforeKyufuText));
            return false;
        }
    }
    return true;
}

void KyufuKanriDataLogic::WriteSubmissionFile()
{
    // Both this check and CheckSakusei pass on an empty queue, so an empty queue reaches
    // showNoData below.
    if (!claimMonthAfterServiceMonths())
        return;
    if (!CheckSakusei()) {
        m_prompter.ShowErrorMessage(text(BadSakusei));
        return;
    }
    const QString path = SubmissionFilePath(Directory, FileName);
    // The file holds 作成一覧, as the forms do: 提供一覧 shows another service month once the
    // clerk moved 提供年月 after 作成追加, and has no say here.
    if (Sakusei.isEmpty()) {
        showNoData();
        return;
    }
    if (!confirmLaterReformMonths(queuedMonths()))
        return;
    // Densou, read from the registry in FormCreate, selects transmission over floppy for the file.
    writeShownList({path, -1, JigyousyoId(), KyufuMonth, SeikyuMonth, Densou ? MediaTransmission : MediaFloppy});
}
