#pragma once
// What the benefit-management sheet list decides: which recipients a service month lists and the
// state of each one's sheet (status cells), the snapshot of one recipient-month that the sheet
// screen edits, deleting a month's sheet, copying last month's sheets (複写) and refreshing the
// basic data of the month's sheets from the masters (基本転記). The widget shows Rows in its grid
// and forwards the clicks; questions and messages go through the Prompter.

#include "FbDatabase.h"
#include "KyufuKanriRecord.h"

#include <QString>
#include <QStringList>

#include <vector>

class Clock;
class KyufuKanriProgress;
class Prompter;
class TDM1;

// The grid's columns.
enum KyufuKanriListColumn {
    ColNo,           // NO.
    ColRiyousyaId,   // 利用者ID (hidden)
    ColSentaku,      // 選択: "1" ticked for 複写, "0" not
    ColName,         // 利用者氏名
    ColHokensyaNo,   // 保険者番号
    ColHihokensyaNo, // 被保険者番号
    ColKaigodo,      // 要介護度
    ColSinki,        // 作成区分 新規
    ColSyusei,       // 作成区分 修正
    ColTorikesi,     // 作成区分 取消
    ColZengetuAri,   // 前月有 (hidden)
    ColZengetuCopy,  // 前月コピー (hidden)
    ColHiSentaku,    // 非選択 (hidden): the row cannot be ticked
    ColNana2,        // 請求区分 七の二
    ColNana3,        // 請求区分 七の三
    KyufuKanriListColumnCount
};

// One recipient of the list. A flag cell holds "1" when set and is empty otherwise.
struct KyufuKanriListRow
{
    int RiyousyaId = 0;
    QString RiyousyaName;
    QString HokensyaNo;
    QString HihokensyaNo;
    QString KaigodoName;
    QString Sentaku;     // "1", "0" or ""
    bool Sinki = false;
    bool Syusei = false;
    bool Torikesi = false;
    bool ZengetuAri = false;
    QString ZengetuCopy; // KYUFU_NON_COPY as text
    bool HiSentaku = false;
    bool Nana2 = false;
    bool Nana3 = false;
    bool ListUp = true;  // LIST_UP <> 0

    bool hasSheet() const { return Sinki || Syusei || Torikesi; }
    // The 15 cells of the grid row; No is the running number.
    QStringList cells(int no) const;
};

class KyufuKanriListLogic
{
public:
    KyufuKanriListLogic(TDM1 &dm, Prompter &prompter);
    ~KyufuKanriListLogic();

    // Screen state.
    int KyufuMonth = 0;     // the fixed month (yyyymm), 0 until 設定
    int KanaIndex = 11;     // 1 ア行 .. 10 ワ行, 11 すべて
    bool ShowAll = false;   // すべての利用者を表示する
    bool MonthFixed = false;
    int OpenRow = -1;       // index into Rows of the sheet opened last
    std::vector<KyufuKanriListRow> Rows;

    // The month the edit starts with: the latest month of KYUFU_MAXMONTH, else today's.
    int initialMonth(const Clock &clock);

    // 設定: fixes the month of the edit's text and lists it. False (with the error box) when the
    // text is no month.
    bool setMonth(const QString &editText);
    // リセット: the month may be edited again; the list stays.
    void resetMonth() { MonthFixed = false; }
    // 次月 / 前月: the edit's text moved by a month, "" when the text is no month.
    static QString shiftMonthText(const QString &editText, int months);

    // Rebuilds Rows for KyufuMonth, KanaIndex and ShowAll. On a database error the rows read so
    // far stay and the error box is shown; returns false then.
    bool loadList();
    QString countText() const; // "表示【n件】", "" when empty

    // The certification periods whose span of months covers the month (an open end covers all).
    static QString PeriodCondition();
    // The kana filter of SUBSTRING(RIYOUSYA_KANA1 FROM 1 FOR 1) for index 1 to 10, else "".
    static QString KanaFilter(int kanaIndex);

    // The snapshot of the recipient for KyufuMonth. FromMaster reads the masters even when the
    // month has a sheet. The limit is the sheet's own, as it was saved; from the masters, the
    // care level's. Returns false (the record holds only the given id and name) when no
    // certification period covers the month. Database errors propagate.
    bool buildKyufuKanri(int riyousyaId, bool fromMaster, TKyufuKanriRecord &record,
                         const QString &defaultName = QString());

    // The sheet screen closed: a sheet saved with 登録 shows its care level and 作成区分 in the
    // row it was opened from.
    void updateListRow(bool saved, const TKyufuKanriRecord &record);
    // After a save: the row's 作成区分 and 請求区分 cells.
    void updateListStatus(int index, int sakusei, int nonServiceNo);

    // A click on 選択: toggles it unless the row cannot be ticked.
    bool toggleSentaku(int index);

    // 削除: asks, then deletes the month's sheet of the row and its service lines in one
    // transaction. False when not asked, declined or failed (said in an error box).
    bool deleteSheet(int index);

    int countCopyTargets() const;
    // 複写: copies last month's sheets of the ticked rows into the month, and records the month
    // with them; the list is read again.
    bool copyMonth(KyufuKanriProgress &progress);
    // 基本転記: refreshes the basic data of every sheet of the month from the masters, whatever
    // its 作成区分 and whether the list's filter shows it, and names each sheet it leaves as it
    // was (no certification period covers the month, the recipient deleted since the list was
    // read). A sheet keeps its limit while its care level stays, and takes the new level's when
    // it changes. The list is read again, keeping the ticks.
    bool transfer(KyufuKanriProgress &progress);

private:
    bool monthNotFixed();
    bool recipientExists(int riyousyaId);
    void reloadKeepingTicks();
    QString kaigodoName(int kaigodo) const;
    void prepareRecordQueries();

    TDM1 &m_dm;
    Prompter &m_prompter;
    // Kept prepared across the rows of a copy or transfer.
    TQuery m_sheetTest, m_master, m_month, m_kouhi;
};

// yyyymm of the month before, and the era month text ("平成27年04月") of a yyyymm.
int PreviousMonth(int yyyymm);

// The monthly limit of a care level in the table of the service month's period (0 for none).
int CareLevelLimit(int kyufuMonth, int kaigodo);
