#pragma once
// What the benefit-management data screen decides: the sheets of a service month (提供一覧), the
// queue of a claim month (作成一覧, TEMP_KYUFU_CREATE), the benefit-management file ("821", データ
// 作成) and the work copy its forms print from. The widget shows the fields below and forwards
// clicks and month texts; questions and messages go through the Prompter, the folder picker,
// the working window and the report windows through small interfaces.

#include "FolderChooser.h"
#include "SubmissionFileTypes.h"
#include "SubmissionDataLogic.h"
#include "WaitWindow.h"

#include <QString>
#include <QStringList>
#include <QVector>

class Clock;
class KanriReports;
class Prompter;
class TDM1;

class KyufuKanriDataLogic : public SubmissionDataLogic
{
public:
    struct TeikyouRow // a sheet of the service month
    {
        bool Ticked = false; // 選択
        int Sakusei = 0;     // 作成区分 1 新規, 2 修正, 3 取消
        int RiyousyaId = 0;
        QString Name;
        QString Kaigodo;     // its name
    };
    struct SakuseiRow // a queued recipient-month
    {
        int Sakusei = 0;       // 0 when the sheet is gone
        bool HasSakusei = false;
        int KyufuMonth = 0;    // 0 when the sheet is gone
        int QueuedMonth = 0;   // the service month queued
        int RiyousyaId = 0;
        QString Name;
        int Gendogaku = 0;     // 限度額
        QString Kaigodo;
        bool operator==(const SakuseiRow &) const = default;
    };
    enum class MonthField { None, Kyufu, Seikyu };

    KyufuKanriDataLogic(TDM1 &dm, Prompter &prompter, const Clock &clock, FolderChooser &folders, WaitWindow &wait,
                        KanriReports &reports);

    QVector<TeikyouRow> Teikyou;
    QVector<SakuseiRow> Sakusei;

    // The combo, the months, the folder and medium, and both lists.
    void FormCreate();
    void LoadTeikyouList();
    void LoadSakuseiList();
    // "KY" + the last four digits of the claim month + "01".
    QString ProposedFileName() const;

    // A readable text sets the month (and reloads its list); false leaves everything.
    bool SetKyufuMonthText(const QString &text) override;
    bool SetSeikyuMonthText(const QString &text) override;
    void MoveKyufuMonth(int months) override;
    void MoveSeikyuMonth(int months) override;

    void ToggleTick(int row);
    void SelectAll(bool ticked);

    // The ticked sheets into the queue (作成追加), with the two month edits' texts; Bad names the edit that could not be read, or the
    // claim month when it is not after the service month. A sheet already queued (by another
    // terminal too) is left as it is. 作成一覧 is read again.
    void QueueTicked(const QString &kyufuText, const QString &seikyuText, MonthField &bad);
    // Out of the queue (１行削除): 作成一覧's row (0-based); all of it (全削除). Only the claim
    // month shown.
    // The queue is one for the office: each change is committed at once, for every terminal.
    void RemoveQueued(int row);
    void RemoveAllQueued();
    // Every queued row has a 作成区分 1 to 3.
    bool CheckSakusei() const;
    // 印刷: the queue's benefit-management sheets; 総括票: their summary. Both print from the
    // work copy they write first.
    void PrintSheets();
    void PrintSummary();
    // データ作成: the "821" file of the queue in the chosen folder.
    // The file and the work copy hold what 作成一覧 shows: when another terminal changed the list
    // since it was read, nothing is written, the clerk is told, and the list is read again.
    void WriteSubmissionFile();

    int JigyousyoId() const;

private:
    // Every row queued for the claim month has an earlier service month; else says so.
    bool claimMonthAfterServiceMonths();
    void showNoData();
    bool writeWorkCopy();
    // The service months queued for the claim month.
    QList<int> queuedMonths() const;
    // 作成一覧 as the database holds it now.
    QVector<SakuseiRow> readSakuseiList();
    // Runs the "821" writer on Run, whose rows must be those 作成一覧 shows; when they are not, the
    // list is read again and the clerk told so.
    TClaimRun writeShownList(SubmissionRun run);

    KanriReports &m_reports;
};

namespace KyufuKanriDataText {
inline const char16_t *const NoData = u"月分の給付管理データがないためデータ作成はできません。";
inline const char16_t *const BadSakusei = u"給付管理データが作成できない利用者が含まれています。\n\r作成区分を確認してください。";
inline const char16_t *const Creating = u"給付管理データを作成しています．．．";
inline const char16_t *const BadKyufuMonth = u"提供年月が正しいか確認してください。";
inline const char16_t *const BadSeikyuMonth = u"請求年月が正しいか確認してください。";
inline const char16_t *const AskDelete = u"選択された給付管理を削除します。\n\rよろしいですか？";
inline const char16_t *const AskDeleteAll = u"作成一覧から全データを削除します。\n\rよろしいですか？";
inline const char16_t *const Hint = u"作成する給付管理データを提供一覧より選択して作成一覧に追加してください。";
inline const char16_t *const ListChanged =
    u"作成一覧が他の端末で変更されていたため、作成も印刷も行いませんでした。\n\r作成一覧を表示し直しましたので、内容を確認してからもう一度操作してください。";
} // namespace KyufuKanriDataText
