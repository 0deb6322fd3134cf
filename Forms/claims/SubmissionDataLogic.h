#pragma once
// What the two submission screens share with their logic: the service and claim months, where
// the file goes and on which medium, its name and the chosen establishment. The screen copies
// these to and from its controls around every action (FormSubmissionData.h).

#include <QList>
#include <QString>
#include <QStringList>

class Clock;
class FolderChooser;
class Prompter;
class TDM1;
class WaitWindow;

class SubmissionDataLogic
{
public:
    virtual ~SubmissionDataLogic() = default;

    int KyufuMonth = 0;  // 提供年月 yyyymm
    int SeikyuMonth = 0; // 請求年月 yyyymm
    QString Directory;   // 保存先
    QString FileName;    // ファイル名, without ".CSV"
    bool Densou = false; // 伝送 (else フロッピーディスク)
    QStringList JigyousyoItems; // "id<TAB>class<TAB>name"
    int JigyousyoIndex = -1;    // the chosen item

    // A readable text sets the month (and reloads what depends on it); false leaves everything.
    virtual bool SetKyufuMonthText(const QString &text) = 0;
    virtual bool SetSeikyuMonthText(const QString &text) = 0;
    virtual void MoveKyufuMonth(int months) = 0;
    virtual void MoveSeikyuMonth(int months) = 0;
    // 参照: the folder the file goes to.
    void ChooseFolder();

protected:
    // For service months from Reform201804 on (given in any order, repeated or not) asks whether
    // to go on with the fees, limits and unit prices the program has (No by default); true when
    // there is no such month or the user said Yes.
    bool confirmLaterReformMonths(const QList<int> &months);

    // The database, where questions and messages go, today, the folder chooser and the waiting
    // window of the screen that owns the logic.
    SubmissionDataLogic(TDM1 &dm, Prompter &prompter, const Clock &clock, FolderChooser &folders, WaitWindow &wait)
        : m_dm(dm), m_prompter(prompter), m_clock(clock), m_folders(folders), m_wait(wait)
    {
    }

    TDM1 &m_dm;
    Prompter &m_prompter;
    const Clock &m_clock;
    FolderChooser &m_folders;
    WaitWindow &m_wait;
};

namespace SubmissionDataText {
// The service months ("令和08年10月分", joined by "・") + LaterReformMonths
inline const char16_t *const LaterReformMonths =
    u"は、平成27年4月より後の介護報酬改定を含まない額で計算・作成します。\n\r"
    u"・単位数：平成27年4月の単位数（基本 430単位、加算 各300単位）\n\r"
    u"・支給限度額：平成26年4月の額（要支援１ 5,003単位、要支援２ 10,473単位）\n\r"
    u"・単位数単価：平成27年4月の地域区分の単価\n\r"
    u"このまま続けますか？";
} // namespace SubmissionDataText
