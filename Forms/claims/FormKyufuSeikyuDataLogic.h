#pragma once
// What the claim-data screen decides: the service month's recipients with their claims, the ticks
// and additions, the totals, 請求計算, the claim file (データ作成) and the work copies the printed
// forms read. The widget shows the fields below, forwards clicks and month texts, and paints the
// rows; questions and messages go through the Prompter, the folder picker, the working window and
// the report windows through small interfaces.

#include "ClaimFolders.h"
#include "FolderChooser.h"
#include "SubmissionDataLogic.h"
#include "SubmissionFileTypes.h"
#include "WaitWindow.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class ClaimReports;
class Clock;
class Prompter;
class TDM1;
class TKyufuSeikyuCalc;
class TQuery;
struct TSeikyuCalcRow;

class KyufuSeikyuDataLogic : public SubmissionDataLogic
{
public:
    // One recipient of the list (a row of GridList).
    struct ListRow
    {
        bool Ticked = false;      // 選択
        int RiyousyaId = 0;       // ID
        QString HokensyaNo;       // 保険番号
        QString HihokensyaNo;     // 被保険番号
        QString Name;             // 利用者氏名
        QString NoticeName;       // the name the messages use: the kana for one entered by it alone
        int Sex = 0;              // 性別 (1 男, 2 女)
        QString Kaigodo;          // 要介護度, as its name
        int KaigodoCode = 0;      // 要介護度, the sheet's code
        QString Tantousya;        // 介護支援専門員
        bool Syokai = false;      // 初期加算
        bool Rensyou = false;     // 小規模加算 (from 200904)
        QString ServiceCode;      // ｻｰﾋﾞｽｺｰﾄﾞ (before 200904)
        bool Calculated = false;  // a claim of the month is stored
        qint64 Tanisu = 0;        // 単位数
        qint64 SeikyuGaku = 0;    // 請求額
        QString KouhiFutanNo;     // the sheet's 公費負担者番号
        // 公費負担者番号 as the list shows it: the payer the claim is made from (SeikyuHoubetu), as the
        // file names it; empty for a claim from the insurer, also beside a payer number on the sheet.
        QString SeikyuKouhiFutanNo;
    };
    struct Totals
    {
        qint64 HokenKensu = 0, HokenTaniSu = 0, HokenHiyou = 0;
        qint64 KouhiKensu = 0, KouhiTaniSu = 0, KouhiHiyou = 0;
    };

    KyufuSeikyuDataLogic(TDM1 &dm, Prompter &prompter, const Clock &clock, FolderChooser &folders, WaitWindow &wait,
                         ClaimReports &reports);

    // The screen's state beside SubmissionDataLogic's, read and written by the widget.
    int SeikyuMode = SeikyuModeKaigo; // SeikyuModeKaigo or SeikyuModeJigyou (SubmissionFileTypes.h)
    int SakuseiCount = 0;
    int NonServiceCount = 0;
    QVector<ListRow> Rows;
    Totals SeikyuTotals;
    // Whose figures SeikyuTotals holds: the ticked rows', or, right after 請求計算 (whose reload
    // clears the ticks), those of the rows just calculated, until a tick changes.
    bool TotalsOfCalculation = false;
    // The totals panel's title: the claim of the mode, and whether the figures are those just
    // calculated.
    QString TotalsTitle() const;

    // The establishment combo's items: the own establishments offering class 43 or 46, one item
    // per class (an office offering both is listed twice).
    void FillJigyousyoCombo();
    // What the combo shows of an item: the name and the service class, so that the two items of
    // one office can be told apart ("（介護予防支援）事業所名").
    static QString JigyousyoItemText(const QString &item);
    // Whether 請求計算 can claim for the item's class in this month and mode.
    bool JigyousyoClaimable(int index) const;
    // Chooses the first item the calculation can claim, unless the chosen one can.
    void PreselectJigyousyo();
    // Prepares the screen for the month and mode with the main window's counts.
    void LoadSeikyuData(int kyufuMonth, int mode, int sakuseiCount, int nonServiceCount);
    // The mode's folder (registry, else the default folder) and medium.
    void SetSeikyuMode();
    // Reloads the list of the period; the ticks are lost.
    void LoadList();
    // The totals of the ticked rows.
    void ShowSeikyuTotals();
    // Whether the mode switch may be used (it is never shown).
    bool SeikyuSelectEnabled() const { return SakuseiCount != 0 && NonServiceCount != 0; }

    // Mouse on a data row's cell: 選択 toggles; 初期加算 and (from 200904) 小規模加算 toggle on a
    // ticked row only. The totals follow.
    void ToggleTick(int row);
    void ToggleSyokai(int row);
    void ToggleRensyou(int row);
    void SelectAll(bool ticked);

    // Month texts: true when the text is read (the month is then set and the list reloaded for the
    // service month); false leaves everything as it was.
    bool SetKyufuMonthText(const QString &text) override;
    bool SetSeikyuMonthText(const QString &text) override;
    void MoveKyufuMonth(int months) override;
    void MoveSeikyuMonth(int months) override;
    // "SE" (mode 1) or "CM" (mode 2) + yyyymm of the service month + "1".
    QString ProposedFileName() const;

    // The switch between the care-benefit and the comprehensive-programme claim, once confirmed.
    void SwitchSeikyuMode();
    // 請求計算: the units and amounts of the ticked recipients.
    void Calculate();
    // データ作成: the "711" or "71R" file of the ticked recipients in the chosen folder.
    void WriteSubmissionFile();
    // The forms of the ticked recipients: 様式第七 statements, 様式第一 claim form, the claim list.
    void PrintStatements();
    void PrintClaimForm();
    void PrintClaimList();

    // P_RIYOUSYA := the ticked rows in list order; the number of rows.
    int FillSeikyuRiyousya();

    // The work copy the forms read, by month and mode.
    QString WorkFileName() const;
    // The registry value of the mode's folder.
    QString FolderValueName() const;
    // id and class of the chosen establishment item; nullopt when none is chosen.
    std::optional<int> JigyousyoId() const;
    int ServiceClass() const;

private:
    // SeikyuTotals over the rows Counted takes.
    void sumTotals(const std::function<bool(const ListRow &)> &counted);
    bool hasDataRows(const QString &ending);
    bool hasJigyousyo();
    QVector<TSeikyuCalcRow> calcRows() const;
    // Writes the claim file (or a work copy with MediaWorkCopy); true when it was written. The
    // writer runs Check in the view it reads the file's rows in (SubmissionRun::Check).
    bool createFile(const QString &path, int media, const std::function<bool()> &check);
    // The stored claims of the ticked recipients (P_RIYOUSYA) against what 請求計算 would store
    // now from their sheets, the mode, the establishment and the ticks on screen. When a ticked
    // recipient has no claim, or a claim differs, or its sheet or its recipient is gone
    // (goneRefusal), the refusal names those recipients: the file and the forms would otherwise leave them out
    // without a word. A claim of a recipient who has no one to be claimed from (payersKnown) is
    // refused the same way. Empty: up to date.
    QString calculationRefusal();
    // The ticked recipients (P_RIYOUSYA) whose sheet of the month, or whose own record, is gone
    // since the list was read, named as the list showed them; empty when none. 請求計算 refuses
    // them too.
    QString goneRefusal();
    // The check データ作成 and the forms run in the view they read the claims in: false after the
    // refusal is said (the working window closed first when *waiting says it is shown).
    std::function<bool()> calculationCheck(bool *waiting = nullptr);
    // The name a ticked recipient of the list goes by in the messages (Q: a row that reads
    // M_RIYOUSYA's names, for one not on the list).
    QString tickedName(int riyousyaId, const TQuery &q) const;
    // The first line, then the names given (at most StaleNamesShown, the rest counted).
    QString namedRecipients(const QString &first, const QStringList &names) const;
    // A ticked recipient without care insurance whose sheet names no payer of law 12 or 25 has no
    // one to be claimed from, nor has one whose sheet names law 25 for a month before that law
    // began: 請求計算 refuses the whole run, naming every such recipient with the payer number the
    // sheet holds. False when it refused.
    bool payersKnown();
    // Says, in one message, the recipients without a payer to claim from and those whose sheet
    // names law 25 for a month before that law began; true when it named any.
    bool refusePayers(const QStringList &withoutPayer, const QStringList &beforeLaw);
    QString payerRefusal(const QStringList &withoutPayer, const QStringList &beforeLaw) const;
    static QString WithoutPayerName(const QString &name, const QString &kouhiFutanNo);
    // "介護予防支援費は" + the care levels the fee of the month and mode is for.
    QString feeForLevels(const TKyufuSeikyuCalc &calc) const;
    // A care level's name in the month's table; NoLevel for none.
    QString kaigodoName(int code) const;
    // Whether a sheet of the month is one of the list's in the screen's mode.
    bool listedInMode(int sakusei, int nonServiceNo) const;
    void printForm(const QString &nothingTicked, bool withWait, int form);
    void showError(const std::exception &e);

    ClaimReports &m_reports;
};

// The texts of the screen.
namespace KyufuSeikyuDataText {
inline const char16_t *const NoDataCreate = u"月分の給付管理データがないためデータ作成はできません。";
inline const char16_t *const NoDataCalc = u"月分の給付管理データがないため計算できません。";
inline const char16_t *const SelectToCalc = u"計算する利用者を選択してください。";
inline const char16_t *const AskCalc = u"請求計算を行います。よろしいですか？";
inline const char16_t *const Calculating = u"計算処理中です．．．\n\rしばらくお待ちください。";
inline const char16_t *const SeikyuBeforeKyufu = SeikyuBeforeKyufuText;
inline const char16_t *const SelectToCreate = u"データ作成する利用者を選択してください。";
inline const char16_t *const SelectToPrint7 = u"給付費明細票を印刷する利用者を選択してください。";
inline const char16_t *const SelectToPrint1 = u"請求情報を印刷する利用者を選択してください。";
inline const char16_t *const Creating = u"給付管理データを作成しています．．．";
inline const char16_t *const SwitchToJigyou = u"総合事業費に切り替えます。よろしいですか？";
inline const char16_t *const SwitchToKaigo = u"介護給付費に切り替えます。よろしいですか？";
inline const char16_t *const SelectJigyousyo = u"支援事業所番号を選択してください。";
// "支援事業所番号「（居宅介護支援）事業所名」" + NoClaimCode
inline const char16_t *const NoClaimCode =
    u"のサービス種類には請求できるサービスコードがないため計算できません。\n\r請求するサービス種類の支援事業所番号を選択してください。";
inline const char16_t *const CalcAgain =
    u"選択された事業所の単位数単価と計算済みの請求額が合わない利用者が含まれています。\n\r請求計算をやり直してください。";
inline const char16_t *const CalcStale =
    u"計算済みの請求が給付管理票または画面の選択（事業所・加算）と合わない利用者が含まれています。\n\r請求計算をやり直してください。";
// How many of the recipients to calculate again the message names; the rest are counted.
inline constexpr int StaleNamesShown = 10;
inline const char16_t *const StaleOthers = u"ほか%1名";
inline const char16_t *const NotCalculated =
    u"計算済みの請求がない利用者が含まれています。\n\r請求計算を行うか、選択を外してください。";
// "介護予防支援費は" + the levels + NotForLevel, then the recipients with their care level
inline const char16_t *const NotForLevel = u"の利用者にだけ請求できます。\n\r次の利用者は計算しませんでした。";
// The same at データ作成 and the forms, for ticked recipients 請求計算 left out for their level
inline const char16_t *const UntickForLevel =
    u"の利用者にだけ請求できます。\n\r次の利用者は要介護度により請求計算の対象外のため、選択を外してください。";
inline const char16_t *const NoLevel = u"要介護度なし";
// Ticked recipients whose sheet of the month, or whose own record, was deleted since the list was
// read (at データ作成 and the forms).
inline const char16_t *const SheetGone =
    u"給付管理票が削除されている利用者が含まれています。\n\r画面を閉じて開き直し、一覧を確かめてから選択しなおしてください。";
inline const char16_t *const RecipientGone =
    u"利用者管理で削除された利用者が含まれています。\n\r画面を閉じて開き直し、一覧を確かめてから選択しなおしてください。";
// Ticked recipients deleted, or whose sheet of the month was deleted, by another terminal while
// 請求計算's question was open: no claim was stored for them.
inline const char16_t *const RecipientGoneAtCalc =
    u"次の利用者は利用者管理で削除されたため、請求計算しませんでした。";
inline const char16_t *const SheetGoneAtCalc = u"次の利用者は給付管理票が削除されたため、請求計算しませんでした。";
} // namespace KyufuSeikyuDataText
