#pragma once
// The claim engine's entry points: they read the month's records, build the submission file's
// lines in memory (ClaimModel.h, fields named in RecordFields.h) and write the file
// (SubmissionFile.h).
//
// Implemented in KyufuKanriWriter.cpp (CreateKyufuKanriData, the "821" file), KyufuSeikyuWriter.cpp
// (CreateKyufuSeikyuData, CreateKyufuSeikyuData200904, BuildKihonGroup and the summaries, the "711"
// and "71R" files) and JigyousyoLookup.cpp (DesignationCode).
//
// Media: 0 work copy for printing (MediaWorkCopy), 1 transmission, 4 floppy disk. A work copy that
// a run does not write is removed, so a report never prints an older one; the caller learns from
// the result whether a file was written.

#include "ClaimModel.h"
#include "SubmissionFileTypes.h"

#include <QString>

#include <functional>

class Clock;
class Prompter;
class TDM1;
class TQuery;

enum class ClaimRunOutcome {
    Written,        // the file was written
    NothingToWrite, // no data record: no file
    Declined,       // the user declined to overwrite the existing file
    Refused,        // refused before writing (a text the file cannot carry, regional grade not set)
    Failed,         // the file could not be written, or the database failed; Message says why
};

struct TClaimRun
{
    ClaimRunOutcome Outcome = ClaimRunOutcome::Failed;
    // "821": the number of "8222" lines built; "711"/"71R": the number of recipient rows read.
    int Count = 0;
    // The reason of Refused or Failed (also given when no message box was shown, as for work copies);
    // for a written "821" file, the recipient-months it left out and why (empty when none).
    QString Message;
    bool written() const { return Outcome == ClaimRunOutcome::Written; }
};

// The completion and failure messages of the claim writers.
inline const char16_t *const KokuhoSeikyuDoneText = u"国保請求データの作成が終了しました。\n\n作成先：";
inline const char16_t *const KokuhoSeikyuFailedText = u"国保請求データの作成に失敗しました。";
inline const char16_t *const NothingToCreateText = u"作成可能なデータは存在しなかったため作成されませんでした。";

// The refusal of a recipient without care insurance (被保険者番号 beginning with H) whose sheet
// names no payer of law 12 or 25 (KouhiFutanNo: the payer number the sheet names, if any): there
// is no one to claim the fee from. Label names the recipient (RecipientLabel).
QString NoKouhiPayerText(const QString &Label, const QString &KouhiFutanNo);
// How the claim-data screen says the same of several recipients: this line, the recipients, then
// NoKouhiPayerAction.
inline const char16_t *const NoKouhiPayerList =
    u"被保険者番号が H で始まる利用者（介護保険の被保険者でない方）は、生活保護法（12）または中国残留邦人等支援給付（25）の公費だけに請求します。\n\r次の利用者は給付管理票にその公費負担者番号がないため、請求できません。";
inline const char16_t *const NoKouhiPayerAction =
    u"利用者の公費情報を登録し、給付管理票を開いて登録しなおしてください。";
// The refusal of a recipient without care insurance whose sheet of service month KyufuMonth names a
// payer of law 25 (中国残留邦人等支援給付, KouhiFutanNo) for a month before that law began
// (KouhiBegun, UnitCodeTable.h): it paid nothing then. Label names the recipient.
QString KouhiBeforeLawText(const QString &Label, int KyufuMonth, const QString &KouhiFutanNo);
// How the claim-data screen says the same of several recipients of service month KyufuMonth: this
// line, the recipients, then KouhiBeforeLawAction.
QString KouhiBeforeLawList(int KyufuMonth);
QString KouhiBeforeLawAction();
// The refusal of a claim made from the public expense of law Law whose sheet of service month
// KyufuMonth lacks the 7-digit 公費受給者番号 (KouhiJyukyuNo: what the sheet holds): the intake takes
// no public-expense statement without it. Label names the recipient.
QString NoKouhiJyukyuNoText(const QString &Label, int KyufuMonth, int Law, const QString &KouhiJyukyuNo);

// Each run reads Dm's connection and (the claim runs) logs and commits in its shared transaction.
// A record the file cannot carry (a text, a number field that is no number) or that lacks a date
// the intake requires (CheckRecordDates, SubmissionFile.h) refuses the whole run before any file is
// written, naming the recipient and the field, whatever the medium.

// Benefit-management file ("821"). RiyousyaId > 0: that recipient's sheet of service month
// KyufuMonth, queued or not (the sheet screen's print; nothing when there is no sheet); otherwise every
// recipient-month queued for claim month SeikyuMonth of a recipient still in the recipient list, but
// for those without a service line or a sheet, which the federation does not take: they are left
// out and the completion message (and Message) names them. Reads the database in one view: it
// commits pending work first and reads every row in a snapshot of the shared transaction, where
// Check (SubmissionRun) is asked first (TOneView, OneView.h); it writes nothing to the database. Database errors
// while reading propagate (a work copy is removed first).
TClaimRun CreateKyufuKanriData(TDM1 &Dm, const QString &FileName, int RiyousyaId, int JigyousyoId, int KyufuMonth,
                               int SeikyuMonth, int Media, Prompter &prompter, const Clock &clock,
                               const std::function<bool()> &Check = {});

// Care-benefit claim ("711") of service months before 200904 ("7111" + "8123") for the recipients
// in P_RIYOUSYA. Whom each recipient is claimed from follows SeikyuHoubetu (UnitCodeTable.h): the
// insurer, or for a recipient without care insurance the public expense of law 12 or 25 alone,
// whose payer and recipient numbers only then are on the statement; a recipient without care
// insurance whose sheet names no such payer (NoKouhiPayerText), names law 25 for a month before it
// began (KouhiBeforeLawText), or lacks the 7-digit 公費受給者番号 (NoKouhiJyukyuNoText) refuses the
// run, as a text the file cannot carry does. Commits pending work first, logs each recipient
// written in TEMP_KYUFU_SEIKYU once the file is to be written (after the overwrite question, so
// that no question is open while the log's rows are held; a recipient another terminal logged
// meanwhile counts as logged) and commits the log only when the file was written; on every other
// outcome the log rows are rolled back, and a failure to log is said as the file's failure. An establishment that GetJigyousyoTanka (JigyousyoTanka.h)
// cannot price for the month is refused with its message before anything is written. No data
// record (recipients not yet calculated): an information box, no file. Database errors while
// reading propagate after the rollback.
// Check (SubmissionRun::Check) runs first in the view the rows are read and logged in (TOneView,
// OneView.h); when it refuses, nothing is read or written and the run is Refused.
TClaimRun CreateKyufuSeikyuData(TDM1 &Dm, const QString &FileName, int JigyousyoId, int KyufuMonth, int SeikyuMonth,
                                int Media, Prompter &prompter, const std::function<bool()> &Check = {});

// From 200904: Kind SeikyuModeKaigo care-benefit claim ("7111" + "8125"), Kind SeikyuModeJigyou
// comprehensive-programme claim ("71R": "7113" + "8171") (SubmissionFileTypes.h). As CreateKyufuSeikyuData otherwise.
TClaimRun CreateKyufuSeikyuData200904(TDM1 &Dm, const QString &FileName, int JigyousyoId, int KyufuMonth,
                                      int SeikyuMonth, int Media, int Kind, Prompter &prompter,
                                      const std::function<bool()> &Check = {});

// The runs of the submission-file types (SubmissionFileTypes.h), one signature for all: "821"
// (CreateKyufuKanriData), "711" (CreateKyufuSeikyuData before 200904, else
// CreateKyufuSeikyuData200904 SeikyuModeKaigo) and "71R" (CreateKyufuSeikyuData200904
// SeikyuModeJigyou).
TClaimRun RunKyufuKanriData(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &clock);
TClaimRun RunKyufuSeikyuData(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &clock);
TClaimRun RunJigyouSeikyuData(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &clock);

// The comprehensive-programme group ("01", "02" lines, "10") of the main query's current row;
// Jigyousyo stands on the claiming establishment's row. KyufuMonth chooses the unit-price period.
// A recipient without care insurance (SeikyuHoubetu 12 or 25) is claimed in the public-expense
// columns: the payer and recipient numbers and 公費1 rate, units and amount; its insurance columns
// carry the units with an amount of 0. One whose sheet names no payer of those laws, or lacks the
// 公費受給者番号, is refused.
// A text the file cannot carry, or a certification date the intake requires left empty
// (CheckRecordDates), throws SubmissionTextError naming the recipient.
void BuildKihonGroup(TQuery &Main, TQuery &Jigyousyo, int KyufuMonth, TSeikyuItem &Item);

// The "7113" summary over the recipients that the file carries (those with a "02" line): the
// insurance line (kind 1, law 0, class 06) and one public-expense line for each law whose
// recipients BuildKihonGroup claimed from the public expense (kind 2: law 12 with class 06, law 25
// with class 00).
void SummarizeJigyouSeikyu(const TSeikyuItem &Item, const QString &KyufuMonth, const QString &JigyousyoCode,
                           TSeikyuSyukei &Syukei);

// The "7111" summary over the claim lines: the insurance line (kind 1, law 0, class 02) and one
// public-expense line for each law whose recipients are claimed from the public expense alone
// (kind 2: law 12 with class 02, law 25 with class 00). From200904: only "8125" lines numbered 99
// count. A line of a recipient without care insurance and without such a payer fails the run.
// An amount beyond the 32-bit range fails the run (SubmissionError).
void SummarizeKyufuSeikyu(const TKyufuSeikyu &Seikyu, const QString &KyufuMonth, const QString &JigyousyoCode,
                          bool From200904, TSeikyuSyukei &Syukei);

// The designation code of the files: JIGYOUSYO_KUBUN 0 -> 1, 1 -> 2, 2 -> 5, 3 -> 6, else 0.
int DesignationCode(int JigyousyoKubun);

// The service classes of the community-based services (地域密着型: 32, 36-39, 54, 68, 69, 71-75,
// 77-79) and of the comprehensive programme (総合事業: A1-AF, stored as 0xA1-0xAF).
bool IsChiikiMittyakuClass(int ServiceClass);
bool IsSougouJigyouClass(int ServiceClass);
// The designation code of a benefit-management line ("8222" field 18) follows the line's service
// class: 5 for a community-based class, 6 for a comprehensive-programme class, otherwise the
// office's own (DesignationCode). One office running both kinds under one number gets both codes.
int LineDesignationCode(int ServiceClass, int JigyousyoKubun);
