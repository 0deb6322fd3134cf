#pragma once
// What the benefit-management sheet screen decides: what it shows for one recipient-month, the
// service lines with their checks, the total against the limit, the checks and the save of the
// sheet, and the work file for printing it. The widget copies its controls into the fields below
// before a step and shows them again after it; questions and messages go through the Prompter.

#include "KyufuKanriRecord.h"
#include "RecordStamp.h"
#include "ReformMonths.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class Prompter;
class TDM1;

// One row of the available establishments (GridJigyousyo).
struct KyufuJigyousyoRow
{
    QString JigyousyoId;
    QString JigyousyoCode;
    QString JigyousyoName;
    QString JigyousyoKubun; // the raw JIGYOUSYO_KUBUN number
};

// One service line (GridService).
struct KyufuServiceLine
{
    QString JigyousyoId;
    QString JigyousyoCode;
    QString JigyousyoName;
    QString JigyousyoKubun;   // its name
    QString ServiceClassId;   // the class as text: decimal, or the combo's hexadecimal code
    QString ServiceClassName;
    QString Tani;             // planned units
};

class KyufuKanriLogic
{
public:
    KyufuKanriLogic(TDM1 &dm, Prompter &prompter);

    // ---- state ----
    TKyufuKanriRecord Record;
    int KyufuMonth = 0;
    bool Modified = false; // the service lines changed since the last save
    bool Saved = false;    // saved with 登録 during this visit

    // ---- what the screen shows and edits ----
    QString MonthText;            // PanelMonth
    QStringList SakuseiItems;     // "1\t新規" …
    QString SakuseiCode;          // the chosen 作成区分, 新規 for a sheet that has none
    // Whether the sheet has a 作成区分: from April 2015 a sheet without service lines (七の二 or
    // 七の三 alone) is not filed as a benefit-management sheet, and is stored with none (0), as
    // the sheet list shows it; the screen then shows none either, and SakuseiCode again once a
    // line is added.
    bool SakuseiApplies() const { return KyufuMonth < Reform201504 || !Lines.empty(); }
    QString HokensyaNo, HihokensyaNo, RiyousyaName;
    QStringList KaigodoItems;     // the period's care levels
    QString KaigodoCode;          // "" none
    // EditSikyuGendo: the sheet's own limit as saved; a new sheet, and another care level chosen,
    // start from the care level's. The limit warning compares with it.
    QString SikyuGendo;
    QString GendoStartText, GendoEndText;
    // The user changed the limit period's text: only then is it read back from the text (which
    // shows the month only, and nothing for an open end).
    bool GendoStartEdited = false, GendoEndEdited = false;
    QString KouhiFutanNo;
    QString KeikakuSakuseiText;   // "3:介護予防支援事業所作成"
    QString KyotakuJigyousyoNo, KyotakuJigyousyoName;
    QStringList KyotakuTantouItems; // "care-manager number\tname", numbers as 8 digits
    QString KyotakuTantouCode;      // the chosen one, "" none
    // The chosen one's place in KyotakuTantouItems; -1 for none, also beside a care manager whose
    // number is empty (no sheet's number can name that one).
    int KyotakuTantouIndex() const;
    QStringList ItakuJigyousyoItems; // "id\tcode\tname", first "-1\t\t設定なし"
    int ItakuIndex = -1;
    QStringList ItakuTantouItems;
    int ItakuTantouIndex = -1;
    bool Rb72 = false, Rb73 = false; // 七の二, 七の三
    bool KaigoSienVisible() const { return KyufuMonth >= Reform201504; }

    std::vector<KyufuJigyousyoRow> Jigyousyo; // available establishments
    std::vector<KyufuServiceLine> Lines;

    // The line inputs (PanelService).
    QString LineJigyousyoId, LineJigyousyoCode, LineJigyousyoName, LineJigyousyoKubun;
    QStringList ServiceClassItems; // "code\tname", code hexadecimal above 99
    int ServiceClassIndex = -1;
    QString LineTani;
    bool AddEnabled = true, EditEnabled = false, DelEnabled = true;
    int EditLine = -1; // the line loaded into the inputs

    // Where a step wants the focus.
    enum class Focus { None, ServiceClass, Tani };

    // Told after a save: the sheet's 作成区分 and 請求区分, for the list's row.
    std::function<void(int sakusei, int nonServiceNo)> ListStatusChanged;

    // ---- loading ----
    // The entrusted offices (outside offices with a support or care-management class).
    void FormCreate();
    void LoadKyufuKanri(const TKyufuKanriRecord &record, int kyufuMonth);
    // Shows the record's header.
    void ShowKyufuKanri();
    // Back from 利用者情報: Record (built again from the masters) is shown, but every header field
    // the clerk changed since it was last shown keeps what the clerk typed. The limit stays the
    // sheet's unless the masters now give another care level.
    void backFromRiyousya(const TKyufuKanriRecord &record);
    // Another care level chosen: the limit becomes that level's in the table of the sheet's
    // period (the clerk may still type another); the same level chosen again keeps the limit.
    void KaigodoChanged(const QString &code);
    void LoadRiyousyaJigyousyo();
    void LoadServiceLines();
    void LoadNonServiceNo();
    // The entrusted office changed: its care managers.
    void ItakuJigyousyoChanged(int index);

    // ---- total and limit ----
    int GetTotalTani() const;
    QString totalText() const;   // "#,##0"
    QString limitWarning() const; // "限度額超過" or "": the total against SikyuGendo

    // ---- service lines ----
    // The establishment of row `index` of Jigyousyo goes into the inputs with its classes; the
    // units typed stay. Throws when the classes cannot be read, leaving the inputs as they were.
    Focus chooseJigyousyo(int index);
    void FillServiceClassCombo(int jigyousyoId);
    // The inputs' check; on failure the message is shown and Focus says where to go. A line of
    // the same establishment and class as another is refused (ReplacedLine: the line an edit
    // overwrites, which is not compared).
    bool CheckServiceInput(Focus &focus, int replacedLine = -1);
    // 追加 and 編集 (of the line loaded by loadLineForEdit): the line is taken and the inputs are
    // cleared; a refused one keeps the inputs (and 編集 the line it edits) as they were typed.
    bool addLine(Focus &focus);
    bool editLine(Focus &focus);
    // Asks, then removes line `index`.
    bool deleteLine(int index);
    // Loads line `index` into the inputs for 編集.
    void loadLineForEdit(int index);
    void ClearServiceInputs();

    // ---- saving ----
    bool CheckBeforeSave();
    // Saves the sheet; Silent keeps the success and error boxes back (the failure's text is then
    // in LastError). The care-level check, the refusal of two lines of one establishment and
    // class, and the question about a class for the other side of the care level speak also
    // when silent. RecordMonth (登録): the month goes into KYUFU_MAXMONTH with the sheet, in the
    // same commit.
    bool SaveKyufuKanri(bool silent, bool recordMonth = false);
    QString LastError;
    // 登録: the checks, the save and the month in KYUFU_MAXMONTH.
    bool btnSaveClick();
    // 閉じる: whether the screen may close (asks when anything 登録 saves changed; a save runs
    // the checks). 登録 and 閉じる ask before they drop a pending line.
    bool closeQuery();
    // A line typed in the line inputs and not taken into the lines with 追加 or 編集.
    bool linePending() const;
    // The question the recipient screen asks about inputs not taken into their grid, with the
    // numbered list of what is pending; true: discard them and go on. Unset, the Prompter asks it.
    std::function<bool(const QString &list)> PendingQuestion;
    // Whether the screen holds what is not saved: changed lines or a header field that 登録
    // would store differently from what was loaded or last saved.
    bool hasChanges() const;

    // ---- printing ----
    // Writes the work file of this recipient-month for the sheet report (saving first when the
    // lines changed). True when the report may show it.
    bool preparePrint(const QString &fileName, const Clock &clock);

    // The class's name in the table of the sheet's period.
    QString serviceClassName(int serviceClass) const;
    // The class of a サービス種類ID text: decimal, else hexadecimal; -1 when neither.
    static int serviceClassOf(const QString &text);

private:
    // The sheet's own fields as 登録 stores them (everything but the lines and what the record
    // carries unchanged).
    struct Header
    {
        QString HokensyaNo, HihokensyaNo;
        int KeikakuTantousyaNo = -1;
        int Kaigodo = 0;
        int ItakuSien = 0, ItakuJigyousyoId = -1;
        std::optional<int> ItakuTantousyaNo; // none: stored as NULL
        int Gendogaku = 0, GendogakuStartDate = 0, GendogakuEndDate = 0;
        int Sakusei = 0;
        int NonServiceNo = 0;
        bool operator==(const Header &) const = default;
    };
    Header header() const;
    Header m_savedHeader; // as loaded or last saved

    // The header fields the clerk edits, as the screen holds them.
    struct Typed
    {
        QString KaigodoCode, SikyuGendo, GendoStartText, GendoEndText;
        bool GendoStartEdited = false, GendoEndEdited = false;
        QString SakuseiCode, KyotakuTantouCode;
        int ItakuIndex = -1;
        QStringList ItakuTantouItems;
        int ItakuTantouIndex = -1;
    };
    Typed typed() const;
    Typed m_shown; // as ShowKyufuKanri last showed them from Record

    QStringList tantouItems(int jigyousyoId, bool ordered);
    QStringList serviceClassItems(int jigyousyoId);
    static bool sameService(const KyufuServiceLine &a, const KyufuServiceLine &b);
    static QString duplicateLineMessage(const KyufuServiceLine &line);
    // Asks, when a line's class is for the other side of the care level, whether to save so.
    bool otherSideAnswered(int kaigodo);
    void lineFromInputs(KyufuServiceLine &line) const;
    void saveRows();
    // Refuses the save of a sheet whose recipient is deleted.
    void checkRecipient();
    // Asks when a line is pending; true (with the line inputs cleared) when there is none or the
    // clerk discards it.
    bool discardPendingLine();

    TDM1 &m_dm;
    Prompter &m_prompter;
    // The sheet as stored when the screen read it or last saved it.
    RecordStamp m_stamp;
};

// A care-manager number as it is compared and shown: 8 digits when it is a number.
QString CareManagerCode(const QString &text);

// Records the service month in KYUFU_MAXMONTH (where the sheet list and the benefit-management
// data screen open) on the shared transaction, beside the sheets a save or a copy writes there.
void RecordKyufuMonth(TDM1 &dm, int kyufuMonth);
