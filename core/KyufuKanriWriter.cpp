// The benefit-management data writer ("821").
#include "UnitKaigoseikyuJigyouClass.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "JigyousyoLookup.h"
#include "OneView.h"
#include "Prompter.h"
#include "SubmissionFile.h"
#include "UnitEra.h"

#include <optional>

using namespace Qt::StringLiterals;
using K = KanriField;

namespace {

QStringList kanriQuery(bool oneRecipient)
{
    QStringList sql{u"SELECT"_s,
                    u"  Q.RIYOUSYA_ID,"_s,
                    u"  Q.SEIKYU_MONTH,"_s,
                    u"  Q.KYUFU_MONTH,"_s,
                    u"  R_KYUFU_MONTH.*,"_s,
                    u"  R_KYUFU_MEISAI.*,"_s,
                    u"  R_KYUFU_MONTH.RIYOUSYA_ID AS SHEET_RIYOUSYA_ID,"_s,
                    u"  R_KYUFU_MEISAI.RIYOUSYA_ID AS LINE_RIYOUSYA_ID,"_s,
                    u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s,
                    u"  M_RIYOUSYA.RIYOUSYA_KANA2,"_s,
                    u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
                    u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                    u"  M_RIYOUSYA.RIYOUSYA_BIRTHDAY,"_s,
                    u"  M_RIYOUSYA.RIYOUSYA_SEX"_s,
                    u"FROM"_s};
    if (oneRecipient) {
        // The one recipient-month the sheet screen prints, read from its sheet: the queue is the
        // benefit-management data screen's, shared by every terminal, and a print that added its
        // row there would hold the key against another terminal printing or queuing the sheet.
        sql << u"  (SELECT RIYOUSYA_ID, KYUFU_MONTH, CAST(:SEIKYU_MONTH AS INTEGER) AS SEIKYU_MONTH"_s
            << u"   FROM R_KYUFU_MONTH"_s
            << u"   WHERE KYUFU_MONTH = :KYUFU_MONTH AND RIYOUSYA_ID = :RIYOUSYA_ID) Q"_s;
    } else {
        sql << u"  TEMP_KYUFU_CREATE Q"_s;
    }
    sql << u"    LEFT JOIN R_KYUFU_MONTH ON (Q.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s
        << u"      AND (Q.KYUFU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s
        << u"    LEFT JOIN R_KYUFU_MEISAI ON (Q.RIYOUSYA_ID = R_KYUFU_MEISAI.RIYOUSYA_ID)"_s
        << u"      AND (Q.KYUFU_MONTH = R_KYUFU_MEISAI.KYUFU_MONTH)"_s
        // A recipient deleted from the recipient list keeps its sheets, but they are no longer
        // filed or printed: its queued months are left as if never queued, and a sheet screen
        // still open on it (another terminal deleted the recipient) has nothing to print.
        << u"    INNER JOIN M_RIYOUSYA ON Q.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s;
    if (!oneRecipient)
        sql << u"WHERE"_s << u"  Q.SEIKYU_MONTH = :SEIKYU_MONTH"_s;
    // Recipients sharing a kana (or having none) must not interleave: the id keeps each together.
    // The sheet's lines keep the order in which they were saved.
    sql << u"ORDER BY"_s << u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s << u"  Q.RIYOUSYA_ID,"_s << u"  Q.KYUFU_MONTH,"_s
        << u"  R_KYUFU_MEISAI.RDB$DB_KEY"_s;
    return sql;
}

// Field 14: the month of the limit period's end. An open end (99999999, as the sheet list's copy
// and transfer store it from the certification) is no month: it is kept as the sheet screen saves
// an open end, 0, which the file writes empty.
int gendoEndMonth(int ymd)
{
    return ymd == OpenEndDate ? 0 : ymd / 100;
}

// The recipient-months of a run that wrote no sheet, with why; said after the completion message.
QString leftOutNote(const QStringList &leftOut)
{
    if (leftOut.isEmpty())
        return {};
    return u"\n\n次の利用者の給付管理票は作成していません。\n"_s + leftOut.join(u'\n');
}

QString leftOutLine(int month, const QString &who, bool noSheet)
{
    const TEraDateParts p = DateToEraParts(month * 100 + 1);
    return p.Name + p.Year + u"年"_s + p.Month + u"月分　"_s + who
           + (noSheet ? u"：給付管理票がありません。"_s : u"：サービス事業所の行がありません。"_s);
}

} // namespace

TClaimRun CreateKyufuKanriData(TDM1 &Dm, const QString &FileName, int RiyousyaId, int JigyousyoId, int KyufuMonth,
                               int SeikyuMonth, int Media, Prompter &prompter, const Clock &clock,
                               const std::function<bool()> &Check)
{
    TClaimRun run;
    TKyufuKanri model;
    QStringList leftOut;
    model.JigyousyoId = JigyousyoId;
    TQuery jigyousyo(Dm.DB_MORVINT);
    jigyousyo.SQL = JigyousyoQuerySql(false);
    JigyousyoLookup lookup(jigyousyo);

    // A work copy this run does not write must not be left for a report to print.
    auto dropWorkCopy = [&]() -> QString { return Media == MediaWorkCopy ? TryRemoveWorkCopy(FileName) : QString(); };
    // A text the file cannot carry: said whatever the medium, and no file.
    auto refuse = [&](const SubmissionTextError &e) {
        const QString removal = dropWorkCopy();
        prompter.ShowErrorMessage(e.message());
        run.Outcome = removal.isEmpty() ? ClaimRunOutcome::Refused : ClaimRunOutcome::Failed;
        run.Message = removal.isEmpty() ? e.message() : e.message() + u"\n\r"_s + removal;
        return run;
    };

    // The check and every row read in one view of the database (OneView.h). The run writes
    // nothing to the database: the view ends with a rollback.
    std::optional<TOneView> view;
    try {
        view.emplace(Dm, Check);
        if (!view->passed()) {
            run.Message = dropWorkCopy();
            run.Outcome = run.Message.isEmpty() ? ClaimRunOutcome::Refused : ClaimRunOutcome::Failed;
            return run;
        }
        TQuery q(Dm.DB_MORVINT);
        q.SQL = kanriQuery(RiyousyaId > 0);
        q.paramByName(u"SEIKYU_MONTH"_s).setAsInteger(SeikyuMonth);
        if (RiyousyaId > 0) {
            q.paramByName(u"KYUFU_MONTH"_s).setAsInteger(KyufuMonth);
            q.paramByName(u"RIYOUSYA_ID"_s).setAsInteger(RiyousyaId);
        }
        const QString today = clock.today().toString(u"yyyyMMdd"_s);
        q.open();
        FieldReader r(q);
        int groupRiyousya = 0, groupMonth = 0, lineNo = 0, unitTotal = 0;
        bool inGroup = false;
        // The federation takes no sheet without a service line: the queued months leave such a
        // recipient-month out (and say so). The one month printed from the sheet screen keeps it,
        // so that an empty sheet still prints.
        const bool leaveOutEmpty = RiyousyaId <= 0;
        bool groupHasLine = false, groupHasSheet = false;
        TKaigoKyufuKanri rec;
        // The group's last row: what its total line reads.
        int gendogaku = 0, keikakuSakusei = 0, itakuId = 0, itakuTantou = 0, keikakuTantou = 0;
        QString who;

        auto addTotal = [&] {
            if (leaveOutEmpty && !groupHasLine) {
                leftOut << leftOutLine(groupMonth, who, !groupHasSheet);
                return;
            }
            rec.num(K::LineNo) = 99;
            rec.num(K::Gendogaku) = gendogaku;
            rec.num(K::KeikakuSakusei) = keikakuSakusei;
            rec.text(K::ServiceJigyousyoNo).clear();
            for (const K f : {K::SiteiKubun, K::ServiceClass, K::KyufuTani, K::KyufuDays, K::SiteiSyokei, K::KijunSyokei})
                rec.num(f) = 0;
            rec.num(K::GoukeiTani) = unitTotal;
            const JigyousyoLookup::Row itaku = lookup.find(itakuId);
            if (itaku.found) {
                rec.num(K::TantouNo) = 0;
                rec.text(K::ItakuJigyousyoNo) = itaku.code;
                rec.num(K::ItakuTantouNo) = itakuTantou;
            } else {
                rec.num(K::TantouNo) = keikakuTantou;
            }
            CheckRecordTexts(rec, who);
            CheckRecordDates(rec, who);
            model.Items.item(model.Items.add())->Data = rec;
            ++run.Count;
        };

        while (!q.eof()) {
            const int riyousyaId = r.integer(u"RIYOUSYA_ID");
            const int month = r.integer(u"KYUFU_MONTH");
            if (inGroup && (riyousyaId != groupRiyousya || month != groupMonth))
                addTotal();
            if (!inGroup || riyousyaId != groupRiyousya || month != groupMonth) {
                inGroup = true;
                groupRiyousya = riyousyaId;
                groupMonth = month;
                lineNo = 1;
                unitTotal = 0;
                groupHasLine = false;
            }
            who = RecipientLabel(riyousyaId, r.text(u"RIYOUSYA_NAME1"), r.text(u"RIYOUSYA_NAME2"),
                                 r.text(u"RIYOUSYA_KANA1"), r.text(u"RIYOUSYA_KANA2"));
            groupHasSheet = r.integer(u"SHEET_RIYOUSYA_ID") != 0;
            const bool hasLine = r.integer(u"LINE_RIYOUSYA_ID") != 0;
            groupHasLine = groupHasLine || hasLine;
            if (leaveOutEmpty && !hasLine) {
                q.next();
                continue;
            }
            rec.clear();
            rec.text(K::RecordKind) = KanriFile.statementKind();
            rec.text(K::KyufuMonth) = QString::number(month);
            rec.text(K::HokensyaNo) = r.text(u"HOKENSYA_NO");
            rec.text(K::SienJigyousyoNo) = lookup.find(r.integer(u"KEIKAKU_JIGYOUSYO_ID")).code;
            rec.num(K::Sakusei) = r.integer(u"SAKUSEI");
            rec.text(K::SakuseiDate) = today;
            rec.num(K::SyubetuKubun) = 3;
            rec.num(K::LineNo) = lineNo;
            rec.text(K::HihokensyaNo) = r.text(u"HIHOKENSYA_NO");
            rec.num(K::Birthday) = r.integer(u"RIYOUSYA_BIRTHDAY");
            rec.num(K::Sex) = r.integer(u"RIYOUSYA_SEX");
            rec.num(K::Kaigodo) = r.integer(u"KAIGODO");
            rec.num(K::GendoStartMonth) = r.integer(u"GENDOGAKU_START_DATE") / 100;
            rec.num(K::GendoEndMonth) = gendoEndMonth(r.integer(u"GENDOGAKU_END_DATE"));
            rec.num(K::KeikakuSakusei) = r.integer(u"KEIKAKU_SAKUSEI");
            const JigyousyoLookup::Row service = lookup.find(r.integer(u"JIGYOUSYO_ID"));
            rec.text(K::ServiceJigyousyoNo) = service.code;
            rec.num(K::ServiceClass) = r.integer(u"SERVICE_CLASS");
            rec.num(K::SiteiKubun) = service.found ? LineDesignationCode(rec.num(K::ServiceClass), service.kubun) : 0;
            rec.num(K::KyufuTani) = r.integer(u"KYUFU_TANI");
            unitTotal += rec.num(K::KyufuTani);
            CheckRecordTexts(rec, who);
            CheckRecordDates(rec, who);
            model.Items.item(model.Items.add())->Data = rec;
            ++run.Count;
            ++lineNo;

            gendogaku = r.integer(u"GENDOGAKU");
            keikakuSakusei = rec.num(K::KeikakuSakusei);
            itakuId = r.integer(u"ITAKU_JIGYOUSYO_ID");
            itakuTantou = r.integer(u"ITAKU_TANTOUSYA_NO");
            keikakuTantou = r.integer(u"KEIKAKU_TANTOUSYA_NO");
            q.next();
        }
        if (inGroup)
            addTotal();
        q.close();
    } catch (const SubmissionTextError &e) {
        return refuse(e);
    } catch (...) {
        dropWorkCopy();
        throw;
    }

    WriteResult written;
    try {
        written = WriteKanriFile(FileName, jigyousyo, SeikyuMonth, Media, model, prompter);
    } catch (const SubmissionTextError &e) {
        // The claiming office's code, which only the control record carries.
        return refuse(e);
    } catch (const std::exception &e) {
        const QString reason = errorText(e);
        dropWorkCopy();
        if (Media != MediaWorkCopy)
            prompter.ShowErrorMessage(QString::fromUtf16(KokuhoSeikyuFailedText) + u"\n\r"_s + reason);
        run.Outcome = ClaimRunOutcome::Failed;
        run.Message = reason;
        return run;
    }
    view.reset();
    switch (written) {
    case WriteResult::Written:
        run.Outcome = ClaimRunOutcome::Written;
        run.Message = leftOutNote(leftOut).trimmed();
        if (Media != MediaWorkCopy)
            prompter.ShowInfoMessage(QString::fromUtf16(KokuhoSeikyuDoneText) + FileName + leftOutNote(leftOut));
        break;
    case WriteResult::NothingToWrite:
        run.Outcome = ClaimRunOutcome::NothingToWrite;
        run.Message = dropWorkCopy();
        if (!run.Message.isEmpty())
            run.Outcome = ClaimRunOutcome::Failed;
        if (Media != MediaWorkCopy)
            prompter.ShowInfoMessage(QString::fromUtf16(NothingToCreateText) + leftOutNote(leftOut));
        break;
    case WriteResult::Declined:
        run.Outcome = ClaimRunOutcome::Declined;
        break;
    }
    return run;
}

TClaimRun RunKyufuKanriData(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &clock)
{
    return CreateKyufuKanriData(dm, run.FileName, run.RiyousyaId, run.JigyousyoId, run.KyufuMonth, run.SeikyuMonth,
                                run.Media, prompter, clock, run.Check);
}
