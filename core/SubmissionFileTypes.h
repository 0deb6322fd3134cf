#pragma once
// The submission-file types the federation takes ("821", "711", "71R"), one row each: the code of
// the control record, the run that writes it, the registry value of its folder, the work copy the
// printed forms read back, the kinds of its summary and statement records and the forms that print
// it. The writers, the submission screens' logic and the reports read these from here, so a new
// type is one row (SubmissionFileTypes.cpp) plus its records (RecordFields.h, ClaimModel.h), their
// formatting (SubmissionFile.cpp), its run (UnitKaigoseikyuJigyouClass.h) and its forms.

#include <QString>

#include <array>

class Clock;
class Prompter;
class TDM1;
struct TClaimRun;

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

// The claim-data screen's file: mode 2 claims the comprehensive programme apart from 201504 on;
// before, every claim is care benefit.
const SubmissionFileType &SeikyuFileType(int KyufuMonth, int SeikyuMode);
