#pragma once
// What the recipient screen decides: loading a recipient with its four histories, the basic data
// (M_RIYOUSYA), the modified flags and the questions they ask, and saving the whole recipient in
// one transaction. The three history pages are their own editors (Kaigo, Service, Kouhi, Keigen);
// the widget shows the fields below, forwards what the user did and puts the focus where a check
// asks for it.

#include "FormRiyousyaKaigodoLogic.h"
#include "FormRiyousyaKouhiLogic.h"
#include "FormRiyousyaServiceLogic.h"
#include "RecordStamp.h"

class Clock;
class Prompter;
class TDM1;
class TDM2;

// The warning dialog listing the history inputs not yet taken into their grids.
class PendingSectionsWarning
{
public:
    virtual ~PendingSectionsWarning() = default;
    // Shows List (the numbered section lines); true for はい (discard them and go on).
    virtual bool confirmDiscard(const QString &list) = 0;
};

class RiyousyaLogic
{
public:
    RiyousyaLogic(TDM1 &dm, TDM2 &dm2, Prompter &prompter, const Clock &clock, PendingSectionsWarning &warning);

    int RiyousyaId = -1;       // <= 0: a recipient not saved yet
    bool Added = false;        // a new recipient was inserted (handed to the list when closing)
    bool BasicModified = false;

    // Basic data.
    QString Name1, Name2, Kana, BirthDay, TelNo, PostNo, Address1, Address2;
    int Sex = 0;               // 1 男, 2 女, 0 none
    bool ListUp = true;        // chkList
    bool KyufuNonCopy = false; // chkKyufuNonCopy
    QString Nenrei;            // the age shown (LabelNenrei)

    RiyousyaKaigodoLogic Kaigo;
    RiyousyaServiceLogic Service;
    RiyousyaKouhiLogic Kouhi;
    RiyousyaKeigenLogic Keigen;

    // The input a check or question wants the focus on ("" for none); the widget takes it.
    QString FocusField;
    QString takeFocusField();

    // The combo lists, once.
    void FormCreate();
    // The entry: -1 for a new recipient, else the recipient's id. Clears the flags at its end.
    void LoadRiyousya(int riyousyaId);

    // EditBirthDayExit: false when the text is no date (error colour).
    bool birthDayExit();
    // EditPostNoExit: the postal code's address into an empty first address line.
    void postNoExit();

    // Any section input not taken into its grid.
    bool sectionPending() const;
    // The warning's lines; ForNew names the service page as the 新規作成 list always did.
    QString pendingSections(bool forNew = false) const;

    enum class SaveResult {
        Saved,    // written and committed
        Stopped,  // a check or the warning stopped it; nothing written
        Failed    // the database refused: rolled back, the error was shown
    };
    // 登録.
    SaveResult save();
    // 新規作成: true when the screen became a new recipient.
    bool newRecipient();
    // 閉じる: true when the screen may close.
    bool closeQuery();

    // 追加 / 編集 / 削除 / クリア of the four sections: a change of a grid marks the recipient
    // modified, and an add or edit takes the section's pending flag over.
    bool kaigoAdd() { return taken(Kaigo.add(RiyousyaId), Kaigo.Modified, Kaigo.FocusField); }
    bool kaigoEdit() { return taken(Kaigo.edit(RiyousyaId), Kaigo.Modified, Kaigo.FocusField); }
    bool kaigoDelete() { return removed(Kaigo.remove()); }
    bool serviceAdd() { return taken(Service.add(), Service.Modified, Service.FocusField); }
    bool serviceEdit() { return taken(Service.edit(), Service.Modified, Service.FocusField); }
    bool serviceDelete() { return removed(Service.remove()); }
    bool kouhiAdd() { return taken(Kouhi.add(), Kouhi.Modified, Kouhi.FocusField); }
    bool kouhiEdit() { return taken(Kouhi.edit(), Kouhi.Modified, Kouhi.FocusField); }
    bool kouhiDelete() { return removed(Kouhi.remove()); }
    bool keigenAdd() { return taken(Keigen.add(), Keigen.Modified, Keigen.FocusField); }
    bool keigenEdit() { return taken(Keigen.edit(), Keigen.Modified, Keigen.FocusField); }
    bool keigenDelete() { return removed(Keigen.remove()); }

    void clearFlags();

private:
    bool taken(bool ok, bool &sectionFlag, QString &sectionFocus);
    bool removed(bool ok);
    bool checkBasic();
    void writeRecipient();
    void updateAge();
    void clearBasic();
    // Every input, choice and row emptied: a recipient not saved yet.
    void clearAll();

    TDM1 &m_dm;
    TDM2 &m_dm2;
    Prompter &m_prompter;
    const Clock &m_clock;
    PendingSectionsWarning &m_warning;
    // The recipient as stored when the screen read it or last saved it.
    RecordStamp m_stamp;
};
