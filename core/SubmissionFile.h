#pragma once
// The submission files for the insurance federation ("821", "711", "71R") and their work copies:
// comma-separated CP932 text, CRLF after every line, a control record, the data records and an
// end record. Column 0 is the record class (1 control, 2 data, 3 end), column 1 the record number.

#include "ClaimModel.h"
#include "MorvintError.h"
#include "NumberFields.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <initializer_list>
#include <stdexcept>

class Prompter;
class TQuery;

// The media the callers choose (column 9 of the control record, see MediaCode).
constexpr int MediaWorkCopy = 0;     // work copy for printing: no question, no message
constexpr int MediaTransmission = 1; // 伝送
constexpr int MediaFloppy = 4;       // フロッピーディスク

// Claims go to the federation over the internet from claim month 201411 (媒体区分 7); before,
// transmission was the ISDN line (媒体区分 1).
constexpr int MediaInternet = 7;
constexpr int InternetClaimsFrom = 201411;
// The 媒体区分 written for Media in a file of claim month SeikyuMonth.
constexpr int MediaCode(int Media, int SeikyuMonth)
{
    return Media == MediaTransmission && SeikyuMonth >= InternetClaimsFrom ? MediaInternet : Media;
}

// 証記載保険者番号 as "8222" and "8171" carry it: eight digits, the stored six-digit number with
// leading zeros ("131001" gives "00131001"). Anything but digits, or eight or more of them, is
// written as stored. "8125" carries the number as stored.
QString InsurerNoField(const QString &stored);
// The stored number back from such a field ("00131001" gives "131001"), for the forms that print
// it in six boxes and look the insurer up.
QString InsurerNoOfField(const QString &field);

// A failure with a text for the user (file system, a text the file cannot carry).
class SubmissionError : public MorvintError
{
public:
    using MorvintError::MorvintError;
};

// A file refused before writing: a text that would break it (a quote, comma, CR or LF, or a
// character without a CP932 form), a date the record requires left empty (CheckRecordDates) (the
// message names the recipient and the field), or a submission whose control record would name no
// establishment (NoControlJigyousyoText).
class SubmissionTextError : public SubmissionError
{
public:
    using SubmissionError::SubmissionError;
};

inline const char16_t *const NoControlJigyousyoText =
    u"請求する事業所の事業所番号がないため、提出ファイルを作成できません。\n\r事業所を選択しなおすか、事業所の登録で事業所番号を設定してください。";

// Field formats. Q: quoted; Q+: quoted, empty when <= 0; Q0: quoted, empty when 0; N: bare;
// D2: quoted, two digits at least; CM: a care-manager number, quoted, 8 digits with leading zeros
// when positive, empty otherwise.
namespace SubmissionField {
QString Q(const QString &text);
QString Q(qint64 value);
QString QPlus(qint64 value);
QString Q0(qint64 value);
QString N(qint64 value);
QString D2(qint64 value);
QString CareManagerNo(qint64 value);
// Upper-case hexadecimal when value >= threshold, decimal otherwise (bare).
QString HexFrom(qint64 value, qint64 threshold);
} // namespace SubmissionField

// A care-manager number as the 8-character text it is (leading zeros restored); empty for 0 or
// less. The database keeps these numbers as integers, which drops the leading zero of the
// prefectures 01-09; the federation's field and the printed statement's boxes take all eight
// digits. For anyone who shows or compares the integer columns as text.
QString CareManagerNoText(qint64 value);

// Record formatters: the record's fields from field 1 on, comma separated, without the record
// class, the record number and the line end.
QString FormatKanriRecord(const TKaigoKyufuKanri &r);                 // "8222", 27 fields
QString FormatSyukeiRecord(const TKaigoSyukei &r, bool Full);        // "7111" 18 / "7113" 12 fields
QString FormatSeikyuRecord(const TKaigoKyufuSeikyu &r);              // "8123", 20 fields
QString FormatSeikyuRecord200904(const TKaigoKyufuSeikyu &r);        // "8125", 24 fields
QString FormatKihonRecord(const TKaigoKihon &r);                     // "8171" "01", 56 fields
QString FormatMeisaiRecord(const TKaigoMeisai &r);                   // "8171" "02", 18 fields
QString FormatKihonSyukeiRecord(const TKaigoKihonSyukei &r);         // "8171" "10", 38 fields

// Refuses (SubmissionTextError) a text slot that the file cannot carry, and a number field
// (保険者番号, 事業所番号, 被保険者番号, 公費負担者番号, 公費受給者番号) that is no number
// (IsValidNumber, NumberFields.h). Who names the recipient.
void CheckRecordTexts(const TKaigoKyufuKanri &r, const QString &who);
void CheckRecordTexts(const TKaigoKyufuSeikyu &r, const QString &who);
void CheckRecordTexts(const TKaigoKihon &r, const QString &who);
void CheckRecordTexts(const TKaigoMeisai &r, const QString &who);
void CheckRecordTexts(const TKaigoKihonSyukei &r, const QString &who);
void CheckRecordTexts(const TKaigoSyukei &r, const QString &who);
// Refuses (SubmissionTextError) a record whose period lacks a date the intake requires of the
// recipient: the start ("8222" the limit period's first month, "8123"/"8125"/"8171" "01" the
// certification's first day) of every care level but 非該当, and the end as well unless the
// recipient is a 事業対象者 (whose period may stay open) or 非該当. A date not known (0) or open
// counts as left empty, as the file would write it. Who names the recipient.
void CheckRecordDates(const TKaigoKyufuKanri &r, const QString &who);
void CheckRecordDates(const TKaigoKyufuSeikyu &r, const QString &who);
void CheckRecordDates(const TKaigoKihon &r, const QString &who);
// One text: throws SubmissionTextError naming who and field.
void CheckSubmissionText(const QString &value, const QString &who, const QString &field);
// One number field: throws SubmissionTextError naming who and field unless IsValidNumber.
void CheckSubmissionNumber(NumberField kind, const QString &value, const QString &who, const QString &field);

// The control line. JigyousyoQuery is the writer's establishment query with the parameter
// JIGYOUSYO_ID; the code of its first row goes into column 7 (empty when no row).
QString BuildControlRecord(TQuery &JigyousyoQuery, const QString &FileType, int JigyousyoId,
                           int RecordCount, int Media, int SeikyuMonth);

enum class WriteResult {
    Written,        // the file was written
    NothingToWrite, // no data record: no file written (the previous work copy is removed)
    Declined,       // the user declined to overwrite: nothing written
};

// The file writers. A failure to create the folder or write the file throws SubmissionError;
// an existing file is then left as it was (work copies excepted: see RemoveWorkCopy).
// With Media != 0 an existing file is only replaced after the user agreed, and a file whose
// establishment has no code (not found, or an empty JIGYOUSYO_CODE) is refused before anything is
// written (SubmissionTextError with NoControlJigyousyoText); a work copy is written with an empty
// column 7.
// BeforeWrite, when given, runs once the file is to be written: after the overwrite question was
// answered, before the file is touched. A claim run logs its recipients there, so that no question
// is open while it holds rows another terminal would wait for. What it throws propagates and
// nothing is written.
WriteResult WriteKanriFile(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                           const TKyufuKanri &Kanri, Prompter &prompter);
WriteResult WriteSeikyuFile(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth, int Media,
                            const TKyufuSeikyu &Seikyu, const TSeikyuSyukei &Syukei, Prompter &prompter,
                            const std::function<void()> &BeforeWrite = {});
WriteResult WriteSeikyuFile200904(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth,
                                  int Media, const TKyufuSeikyu &Seikyu, const TSeikyuSyukei &Syukei,
                                  Prompter &prompter, const std::function<void()> &BeforeWrite = {});
// The control record's establishment is JIGYOUSYO_ID of the query's current row.
WriteResult WriteJigyouSeikyuFile(const QString &FileName, TQuery &JigyousyoQuery, int SeikyuMonth,
                                  int Media, const TSeikyuItem &Item, const TSeikyuSyukei &Syukei,
                                  Prompter &prompter, const std::function<void()> &BeforeWrite = {});

// "請求年月：平成21年05月\n\rﾌｧｲﾙ名：…\n\r既に同名のﾌｧｲﾙが存在しています。\n\rこのまま上書きを行いますか？"
QString OverwriteQuestion(int SeikyuMonth, const QString &FileName);

// Removes a work copy that a run did not write, so that no report prints an older one.
// Throws SubmissionError when it exists and cannot be removed.
void RemoveWorkCopy(const QString &FileName);

// Low level: writes the file's bytes (the parts one after the other), replacing the file only
// when all of it was written; makes the folder (one level) first. Throws SubmissionError.
void WriteSubmissionLines(const QString &FileName, std::initializer_list<QByteArrayView> parts);
