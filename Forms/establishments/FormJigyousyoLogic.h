#pragma once
// What the two establishment screens decide over the database: loading one establishment with its
// service classes and care managers, the input checks, the care-manager rows, the unsaved-change
// snapshot, 新規作成 and the save. The screens TfrmJigyousyo_201504 and the older TfrmJigyousyo
// show these fields and forward the clicks; they differ only in what Layout says.

#include "RecordStamp.h"

#include <QList>
#include <QSet>
#include <QString>

class Clock;
class Prompter;
class TDM1;
class TDM2;

struct TTantouRow
{
    QString Id;   // SIEN_TANTOU_ID as text; "-1" for a row added or edited on the screen
    QString No;   // 支援専門員番号
    QString Name; // 担当者名
};

class JigyousyoLogic
{
public:
    enum class Layout {
        From201504, // TfrmJigyousyo_201504: 総合事業, 一覧に表示する
        Older,      // TfrmJigyousyo: three designations
    };
    // The input a failed check puts the focus on.
    enum class Field {
        None,
        JigyousyoNo,
        JigyousyoName,
        TaJigyousyo,
        JigyousyoKubun,
        TiikiKubun,
        TiikiKubun2012,
        TantousyaCode,
        TantousyaName,
    };

    JigyousyoLogic(Layout layout, TDM1 &dm, TDM2 &postal, Prompter &prompter, const Clock &clock);

    Layout layout() const { return m_layout; }

    // ---- What the screen shows and edits ------------------------------------------------------
    int JigyousyoId = -1;   // -1 while the establishment is not stored
    bool Added = false;     // a new establishment was inserted since LoadJigyousyo
    QString JigyousyoNo, JigyousyoName, PostNo, Address1, Address2, TelNo, FaxNo, Daihyousya;
    int TaJigyousyo = -1;    // 0 自事業所, 1 他事業所, -1 none chosen
    int JigyousyoKubun = -1; // 0 指定, 1 基準該当, 2 地域密着, 3 総合事業, -1 none chosen
    int TiikiKubun = -1;     // before April 2012: 0 特別区 … 4 その他, -1 none chosen
    int TiikiKubun2012 = -1; // from April 2012: 0 １級地 … 8 その他, 9 ７級地, -1 none chosen
    bool ListUp = true;      // 一覧に表示する (the establishment screen only)
    QSet<int> Services;      // the checked service boxes (their classes)
    QList<TTantouRow> Tantou;
    QString TantousyaCode, TantousyaName; // the care-manager edits

    // ---- Entry and the screen's steps ---------------------------------------------------------
    // Loads establishment id (below 1: an empty screen; 一覧に表示する checked). A class with no
    // box on this screen is not taken. Takes the snapshot. Throws on a database error.
    void LoadJigyousyo(int id);

    // The checks of 登録, first failure wins, its message shown. Sets Failed to the input to focus.
    // An own establishment is asked for the regional grade of each period its claims reach: the
    // months from its earliest sheet on record (this month for one without sheets) to its latest
    // sheet or this month, whichever is later. The class before April 2012 is asked for only when
    // those months begin before April 2012, the grade from April 2012 only when they reach it.
    bool CheckInput();
    // The caption of the grade row from April 2012, which its message names.
    static QString GradeRowCaption(Layout layout);
    // 登録: checks, asks about a number that exists (new establishments), writes the row, its
    // service rows and care managers in one transaction, says "登録しました。" and renews the
    // snapshot. False when it stopped at a check or a question, or failed (the database's message
    // shown, everything rolled back, a new establishment still unsaved).
    bool Save();

    // 新規作成: after the question when something changed or a care manager is typed and not
    // added; false when the user kept the inputs.
    bool NewRecord();

    // The unsaved-change question of closing: true when the screen may close. Yes saves; a save
    // that stops at a check, at the care-manager question or fails keeps the screen open. No
    // closes, after the care-manager question when one is typed and not added.
    bool CanClose();

    // The care-manager buttons. Selected is the row index into Tantou. False (with the message
    // shown and Failed set) when a check refused.
    bool AddTantou();
    bool EditTantou(int selected);
    bool DeleteTantou(int selected);
    // A care-manager row chosen in the grid: its number and name into the edits.
    void SelectTantou(int selected);
    // The care-manager edits hold what the user typed and neither 追加登録 nor 編集登録 took into
    // the grid: 登録, 新規作成 and closing would drop it, so they ask first.
    bool TantouPending() const;
    // The question before typed care-manager text is dropped; true for はい.
    bool ConfirmTantouDiscard();
    static QString TantouDiscardQuestion();

    // Leaving the postal-code edit: when the first address line is empty and the code is known,
    // that line gets its address (true). An unknown code changes nothing and says nothing.
    bool LookupPostNo();

    // The establishment's inputs differ from what was loaded, saved or started empty. The
    // care-manager edits are not among them: they are an entry for the grid (TantouPending).
    bool Changed() const { return Snapshot() != m_snapshot; }
    QString Snapshot() const;

    // The boxes of this screen, the classes LoadJigyousyo takes.
    const QSet<int> &BoxClasses() const { return m_boxClasses; }

    Field Failed = Field::None;

    static constexpr int JigyousyoNoLength = 10;
    static constexpr int TantousyaCodeLength = 8;

private:
    // The service months (yyyymm) the establishment's claims reach.
    struct ClaimMonths
    {
        int First = 0;
        int Last = 0;
    };
    ClaimMonths claimMonths() const;
    bool checkTantou(int skipRow);

    Layout m_layout;
    TDM1 &m_dm;
    TDM2 &m_postal;
    Prompter &m_prompter;
    const Clock &m_clock;
    QSet<int> m_boxClasses;
    QString m_snapshot;
    // What the care-manager edits held when the screen itself last filled them or the user let
    // their text go (loaded, emptied, a row chosen, added or edited, saved without it).
    QString m_tantouCodeShown, m_tantouNameShown;
    // The establishment as stored when the screen read it or last saved it.
    RecordStamp m_stamp;
};
