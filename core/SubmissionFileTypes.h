#pragma once
// The submission-file types the federation takes ("821", "711", "71R"), one row each: the code of
// the control record, the run that writes it, the registry value of its folder, the work copy the
// printed forms read back, the kinds of its summary and statement records and the forms that print
// it. The writers, the submission screens' logic and the reports read these from here, so a new
// type is one row (SubmissionFileTypes.cpp) plus its records (RecordFields.h, ClaimModel.h), their
// formatting (SubmissionFile.cpp), its run (UnitKaigoseikyuJigyouClass.h) and its forms.

#include <QString>

#include <array>
#include <functional>

class Clock;
class Prompter;
class TDM1;
struct TClaimRun;

// The kinds of the data records (column 2 of a data record, the federation's 交換情報識別番号) that
// the writers write and the forms read. Every kind is named here once: the rows below, the writers
// and the forms take theirs from these.
namespace RecordKinds {
inline constexpr char16_t KanriSheet[] = u"8222";   // 給付管理票 ("821")
inline constexpr char16_t KaigoSummary[] = u"7111"; // 様式第一, the care-benefit claim form ("711")
inline constexpr char16_t JigyouSummary[] = u"7113"; // the comprehensive-programme claim form ("71R")
// The statements before 200904: 様式第七 (居宅介護支援) and 様式第七の二 (介護予防支援), which
// "711" wrote then.
inline constexpr char16_t KyotakuStatement[] = u"8122";
inline constexpr char16_t YobouStatement[] = u"8123";
// The same from 200904; "711" writes 様式第七の二.
inline constexpr char16_t KyotakuStatement200904[] = u"8124";
inline constexpr char16_t YobouStatement200904[] = u"8125";
inline constexpr char16_t JigyouStatement[] = u"8171"; // 様式第七の三, the programme's statement ("71R")
} // namespace RecordKinds

// The line kinds of a comprehensive-programme statement (column 3 of an "8171" record): one base
// line and one totals line a recipient, with the service lines between them.
namespace JigyouLineKinds {
inline constexpr char16_t Kihon[] = u"01";  // the recipient's base line
inline constexpr char16_t Meisai[] = u"02"; // a service line
inline constexpr char16_t Syukei[] = u"10"; // the recipient's totals
} // namespace JigyouLineKinds

// The printed forms that read a work copy. core cannot name a report: the screens turn each value
// into its report window (Forms/claims: ClaimReportWindows, KanriReportWindows).
enum class SubmissionForm {
    Rpt8122_8123,   // 様式第七 statements, service months before 200904
    Rpt8124_8125,   // 様式第七の二 statements, from 200904 (and care benefit from 201504)
    Rpt8171_201504, // comprehensive-programme statements, from 201504
    Rpt7111,        // 様式第一 claim form, before 201504
    Rpt7111_201504, // 様式第一 claim form of care benefit, from 201504
    Rpt7113_201504, // comprehensive-programme claim form, from 201504
    Rpt8222,        // 様式第十一, the sheets ("8222"), service months before 201504
    Rpt8222_201504, // 様式第十一 from 201504, with the care-support part
    Rpt8211,        // 給付管理総括票, the sheets' cover
};

// A form and the first service month (yyyymm) it prints; 0: every month.
struct SubmissionFormFrom
{
    int FromMonth;
    SubmissionForm Form;
};

// What a run of a type's writer is given; see UnitKaigoseikyuJigyouClass.h for what each run does
// with it.
struct SubmissionRun
{
    QString FileName;
    int RiyousyaId = -1; // "821": > 0 that recipient's queued service month only
    int JigyousyoId = 0;
    int KyufuMonth = 0;
    int SeikyuMonth = 0;
    int Media = 0; // MediaWorkCopy, MediaTransmission, MediaFloppy (SubmissionFile.h)
    // "821": asked in the run's one view of the database, before it reads a row, with the
    // connection's shared transaction standing in that view; false ends the run with nothing
    // written (Refused), the check having said why. Empty: nothing to ask.
    std::function<bool()> CheckInView;
};

// Dm: the database the run reads and logs to.
using SubmissionWriter = TClaimRun (*)(TDM1 &dm, const SubmissionRun &run, Prompter &prompter, const Clock &clock);

struct SubmissionFileType
{
    const char16_t *Code;        // column 4 of the control record
    SubmissionWriter Write;      // reads the month's records and writes the file
    const char16_t *FolderValue; // registry value (RegistryKeyMorVint) of the folder last chosen
    const char16_t *WorkFile;    // the work copy in WorkDataFolder that the forms read
    const char16_t *SummaryKind; // the summary records the claim form adds up; empty: none
    // The kind of the data records the statements (the sheets of "821") print, as written from
    // 200904 on ("711" wrote "8123" before).
    const char16_t *StatementKind;
    // The statements (sheets) and the claim form (cover) by service month, the later period last.
    std::array<SubmissionFormFrom, 2> StatementForms;
    std::array<SubmissionFormFrom, 2> SummaryForms;

    QString code() const { return QString::fromUtf16(Code); }
    QString folderValue() const { return QString::fromUtf16(FolderValue); }
    QString workFile() const { return QString::fromUtf16(WorkFile); }
    QString summaryKind() const { return QString::fromUtf16(SummaryKind); }
    QString statementKind() const { return QString::fromUtf16(StatementKind); }
    SubmissionForm statementForm(int KyufuMonth) const { return formOf(StatementForms, KyufuMonth); }
    SubmissionForm summaryForm(int KyufuMonth) const { return formOf(SummaryForms, KyufuMonth); }

private:
    static SubmissionForm formOf(const std::array<SubmissionFormFrom, 2> &forms, int KyufuMonth)
    {
        return KyufuMonth >= forms[1].FromMonth ? forms[1].Form : forms[0].Form;
    }
};

extern const SubmissionFileType KanriFile;        // "821" 給付管理データ
extern const SubmissionFileType KyufuSeikyuFile;  // "711" 介護給付費請求データ
extern const SubmissionFileType JigyouSeikyuFile; // "71R" 総合事業費請求データ (from 201504)

// Every type, in the order above.
extern const std::array<const SubmissionFileType *, 3> SubmissionFileTypes;

// The claim-data screen's modes: what it claims.
constexpr int SeikyuModeKaigo = 1;  // 介護給付費
constexpr int SeikyuModeJigyou = 2; // 総合事業費

// The claim-data screen's file: SeikyuModeJigyou claims the comprehensive programme apart from
// 201504 on; before, every claim is care benefit.
const SubmissionFileType &SeikyuFileType(int KyufuMonth, int SeikyuMode);
