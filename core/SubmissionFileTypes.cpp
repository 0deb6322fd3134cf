/*
 * Defines the three submission-file rows the header declares, the list that holds them, and the
 * choice of file for the claim-data screen; the writers, screens and forms read each row's code,
 * run, folder value, work copy, record kinds and forms from here.
 */
#include "SubmissionFileTypes.h"

#include "ReformMonths.h"
#include "UnitKaigoseikyuJigyouClass.h"

// The empty summary kind means this type has no summary records to add up; its two cover entries
// are equal, so formOf gives Rpt8211 for every service month.
constexpr SubmissionFileType KanriFile{
    u"821",
    RunKyufuKanriData,
    u"KYUFU_SAVE_FOLDER",
    u"tmpKyufu.csv",
    u"",
    RecordKinds::KanriSheet,
    {{{0, SubmissionForm::Rpt8222}, {Reform201504, SubmissionForm::Rpt8222_201504}}},
    {{{0, SubmissionForm::Rpt8211}, {0, SubmissionForm::Rpt8211}}},
};

constexpr SubmissionFileType KyufuSeikyuFile{
    u"711",
    RunKyufuSeikyuData,
    u"SEIKYU_SAVE_FOLDER",
    u"tmpKyufuSeikyu.csv",
    RecordKinds::KaigoSummary,
    RecordKinds::YobouStatement200904,
    {{{0, SubmissionForm::Rpt8122_8123}, {Reform200904, SubmissionForm::Rpt8124_8125}}},
    {{{0, SubmissionForm::Rpt7111}, {Reform201504, SubmissionForm::Rpt7111_201504}}},
};

constexpr SubmissionFileType JigyouSeikyuFile{
    u"71R",
    RunJigyouSeikyuData,
    u"SEIKYU_JIGYOU_SAVE_FOLDER",
    u"tmpYobocareSeikyu.csv",
    RecordKinds::JigyouSummary,
    RecordKinds::JigyouStatement,
    {{{0, SubmissionForm::Rpt8171_201504}, {0, SubmissionForm::Rpt8171_201504}}},
    {{{0, SubmissionForm::Rpt7113_201504}, {0, SubmissionForm::Rpt7113_201504}}},
};

constexpr std::array<const SubmissionFileType *, 3> SubmissionFileTypes{&KanriFile, &KyufuSeikyuFile,
                                                                        &JigyouSeikyuFile};

const SubmissionFileType &SeikyuFileType(int KyufuMonth, int SeikyuMode)
{
    // Jigyou mode before Reform201504 still gives KyufuSeikyuFile; Kaigo mode always does.
    return KyufuMonth >= Reform201504 && SeikyuMode == SeikyuModeJigyou ? JigyouSeikyuFile : KyufuSeikyuFile;
}
