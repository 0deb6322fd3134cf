#pragma once
// What the two submission screens share with their logic: the service and claim months, where
// the file goes and on which medium, its name and the chosen establishment. The screen copies
// these to and from its controls around every action (FormSubmissionData.h).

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
