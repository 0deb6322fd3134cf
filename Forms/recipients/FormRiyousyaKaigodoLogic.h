#pragma once
// The 介護保険情報 page of the recipient screen: the certification periods (M_RIYOUSYA_KAIGODO).
// The inputs are a working copy; 追加 / 編集 take them into the rows, which the screen's save
// writes back by deleting the recipient's periods and inserting the rows in order.

#include "RiyousyaEditing.h"

class Prompter;
class TDM1;

class RiyousyaKaigodoLogic
{
public:
    // Columns of a row (the grid's columns; 0 is painted as the ordinal).
    enum Col {
        ColNo = 0,
        ColSinseiDate = 1,
        ColSinseiKubun = 2,
        ColKaigodo = 3,
        ColKyufuRitu = 4,
        ColHokensyaNo = 5,
        ColHiHokensyaNo = 6,
        ColKeikakuSakusei = 7,
        ColKeikakuJigyousyo = 8,
        ColKeikakuTantou = 9,
        ColSupplyStart = 10,
        ColSupplyEnd = 11,
        ColSakuseiIraiBi = 12,
        ColNinteiDate = 13,
        ColItakuSien = 14,
        ColItakuJigyousyo = 15,
        ColItakuTantou = 16,
        ColShisetsuHokensyaNo = 17,
        ColumnCount = 18
    };
    // Who makes the care plan: the checked radio.
    enum Keikaku { KeikakuNone = 0, Kyoytaku = 1, HiHokensya = 2, Yobo = 3 };

    RiyousyaKaigodoLogic(TDM1 &dm, Prompter &prompter);

    // ---- inputs ----
    ComboState Hokensya;            // ComboBoxHokensya: HOKENSYA_NO, HOKENSYA_NAME
    QString HokensyaNo;             // EditHokensyaNo
    QString HiHokensyaNo;           // EditHiHokensyaNo
    QString KyufuRitu;              // EditKyufuRitu
    int KeikakuSakusei = KeikakuNone;
    ComboState Kyotaku;             // ComboBoxKyotaku: JIGYOUSYO_ID, JIGYOUSYO_NAME
    QString KyotakuTantouCode;      // EditKyotakuTantouCode
    ComboState KyotakuTantou;       // ComboBoxKyotakuTantou: SIEN_TANTOU_ID, _NO, _NAME
    bool KyotakuEnabled = true;     // the plan office, its care manager and the code
    QString SakuseiIraiBi;          // EditSakuseiIraiBi
    int SinseiKubun = 0;            // 1..4 = rbSinseiNew … rbSinseiChuu, 0 none
    ComboState Kaigodo;             // ComboBoxKaigodo
    QString SupplyStart, SupplyEnd, SinseiDate, NinteiDate;
    bool ItakuSien = false;         // chkItakuSien
    ComboState ItakuJigyousyo;      // ComboBoxItakuJigyousyo: JIGYOUSYO_ID, _CODE, _NAME
    QString ItajiTantouCode;        // EditItajiTantouCode
    ComboState ItakuTantou;         // ComboBoxItakuTantou
    QString ShisetsuSyozaiHokensyaNo;

    HistoryRows Grid;
    bool Modified = false;          // an input changed and was not taken into the rows
    QString FocusField;             // the input a check wants the focus on

    // At creation: the insurer, care-level and entrusted-office lists.
    void FormCreate();
    // The recipient's periods, latest start first; the first is selected.
    void load(int riyousyaId);
    // Fills the inputs from a row (a programmatic change: an input that changes marks the page).
    void selectRow(int index);

    // 追加 / 編集 / 削除 / クリア. Add and edit return true when the rows took the inputs; delete
    // returns true when a row was removed.
    bool check(int riyousyaId);
    bool add(int riyousyaId);
    bool edit(int riyousyaId);
    bool remove();
    void clear();

    // The user's choices.
    void keikakuClicked(int keikaku);       // a plan-maker radio was checked
    void kyotakuChosen();                   // a plan office was chosen: its care managers
    void kyotakuTantouChosen();             // a care manager: its number into the code
    void itakuSienClicked(bool checked);
    void itakuJigyousyoChosen();
    void itakuTantouChosen();
    void hokensyaChosen();                  // the insurer's number into EditHokensyaNo
    void hokensyaNoChanged();               // the insurer combo follows the number
    void hiHokensyaNoChanged();             // upper case
    // Type-ahead of the entrusted-office combo: the first item whose shown code starts with
    // Prefix (case-insensitive); -1 for none or an empty prefix.
    int findItakuByCode(const QString &prefix) const;

    // Writes the rows for the recipient (inside the caller's transaction).
    void save(int riyousyaId);

    // Every input value, for telling whether a programmatic change changed anything.
    QStringList snapshot() const;

private:
    void fillKyotakuCombo(int serviceClass);
    QStringList tantouItems(int jigyousyoId) const;
    void writeRow(QStringList &row) const;
    bool fail(const QString &field, const QString &text);

    TDM1 &m_dm;
    Prompter &m_prompter;
};
