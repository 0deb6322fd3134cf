#pragma once
// What the insurer screen decides over the database: loading one insurer, the checks and the save,
// starting a new insurer, and the question of closing with what was typed and not stored.

#include "RecordStamp.h"

#include <QString>

#include <functional>

class Prompter;
class TDM1;
class TDM2;

class HokensyaLogic
{
public:
    enum class Field { None, HokensyaNo, HokensyaName };

    HokensyaLogic(TDM1 &dm, TDM2 &postal, Prompter &prompter);

    int HokensyaId = -1; // -1 while the insurer is not stored
    bool Added = false;  // an insert happened since LoadHokensya
    QString HokensyaNo, HokensyaName, PostNo, Address1, Address2, TelNo;

    // Loads insurer id; below 1 leaves the inputs empty. Takes the snapshot. Throws on a database
    // error.
    void LoadHokensya(int id);
    // The two checks, their message shown; Failed is the input to focus.
    bool CheckInput();
    // 登録: checks, asks about a number that exists (new insurers), writes, says "登録しました。".
    // False when it stopped or failed ("登録に失敗しました。" with the database's reason; a new
    // insurer stays new).
    bool Save();
    // 新規作成: an empty screen for a new insurer, after asking when typing would be lost; false
    // when the user kept the inputs. The insurer shown before stays as stored.
    bool NewRecord();
    // Closing: true when the screen may close. Typing not stored is asked about: No drops it, Yes
    // saves it (after textsFit, the screen's own check of its texts, when given), and a save that
    // stops at a check or fails keeps the screen open.
    bool CanClose(const std::function<bool()> &textsFit = {});
    // The inputs differ from what was loaded, saved or started empty.
    bool Changed() const { return Snapshot() != m_snapshot; }
    QString Snapshot() const;

    // Leaving the postal-code edit: fills the first address line when it is empty and the code
    // is known; an unknown code changes nothing.
    bool LookupPostNo();

    Field Failed = Field::None;
    static constexpr int HokensyaNoLength = 6;

private:
    void clearInputs();

    TDM1 &m_dm;
    TDM2 &m_postal;
    Prompter &m_prompter;
    // The insurer as stored when the screen read it or last saved it.
    RecordStamp m_stamp;
    QString m_snapshot;
};
