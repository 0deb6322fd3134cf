/*
 * Holds one insurer's inputs for the edit screen and moves them between those inputs and
 * M_HOKENSYA. LoadHokensya and NewRecord reset the inputs, the record stamp and the snapshot, and
 * Changed compares the current inputs with that snapshot. NewRecord and CanClose ask the user
 * before a change is dropped. Save runs CheckInput, asks about a duplicate number for a new
 * insurer, then compares the stamp, writes and retakes the stamp in one transaction.
 */
#include "FormHokensyaLogic.h"

#include "DataModule1.h"
#include "DataModule2.h"
#include "JigyousyoLookup.h"
#include "MorvintError.h"
#include "NumberFields.h"
#include "Prompter.h"
#include "UnitStrConv.h"

using namespace Qt::StringLiterals;

HokensyaLogic::HokensyaLogic(TDM1 &dm, TDM2 &postal, Prompter &prompter)
    : m_dm(dm)
    , m_postal(postal)
    , m_prompter(prompter)
{
    // The first snapshot is of empty inputs, so Changed stays false until something is typed or
    // loaded.
    m_snapshot = Snapshot();
}

void HokensyaLogic::clearInputs()
{
    HokensyaNo.clear();
    HokensyaName.clear();
    PostNo.clear();
    Address1.clear();
    Address2.clear();
    TelNo.clear();
    // Failed is reset with the inputs, so a focus hint from an earlier check does not carry over
    // to another insurer.
    Failed = Field::None;
}

QString HokensyaLogic::Snapshot() const
{
    // The separator keeps "ab"+"c" apart from "a"+"bc".
    return QStringList{HokensyaNo, HokensyaName, PostNo, Address1, Address2, TelNo}.join(QChar(0x1f));
}

void HokensyaLogic::LoadHokensya(int id)
{
    Added = false;
    HokensyaId = id;
    clearInputs();
    m_stamp = RecordStamp();
    m_snapshot = Snapshot();
    // An id below 1 still leaves empty inputs, a blank stamp and a matching snapshot, which is the
    // same state NewRecord produces.
    if (id < 1)
        return;
    // Before the screen reads the insurer: what it shows is never older than what its save
    // compares with.
    m_stamp = RecordStamp::Hokensya(id);
    m_stamp.take(m_dm.DB_MORVINT, m_dm.IBTransaction1);
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL << u"SELECT HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_POSTNO, HOKENSYA_ADDR1, HOKENSYA_ADDR2,"_s
          << u"  HOKENSYA_TELNO FROM M_HOKENSYA WHERE HOKENSYA_ID = :HOKENSYA_ID"_s;
    q.paramByName(u"HOKENSYA_ID"_s).setAsInteger(id);
    q.open();
    // When no row matches, the inputs stay empty, and the snapshot below records them as empty.
    if (!q.eof()) {
        HokensyaNo = q.fieldByName(u"HOKENSYA_NO"_s).asString();
        HokensyaName = q.fieldByName(u"HOKENSYA_NAME"_s).asString();
        PostNo = q.fieldByName(u"HOKENSYA_POSTNO"_s).asString();
        Address1 = q.fieldByName(u"HOKENSYA_ADDR1"_s).asString();
        Address2 = q.fieldByName(u"HOKENSYA_ADDR2"_s).asString();
        TelNo = q.fieldByName(u"HOKENSYA_TELNO"_s).asString();
    }
    q.close();
    // The snapshot is taken after the fields are filled, so the loaded values count as unchanged.
    m_snapshot = Snapshot();
}

bool HokensyaLogic::NewRecord()
{
    // The question defaults to No, and any answer other than Yes keeps the inputs and returns
    // false.
    if (Changed()
        && m_prompter.ShowYesNoMessage(u"変更された項目があります。\n\r破棄されますがよろしいですか？"_s,
                                       Prompter::MB_DEFBUTTON2)
               != Prompter::IDYES)
        return false;
    // The next save inserts: the insurer shown so far is left as stored.
    HokensyaId = -1;
    // The stamp of the insurer shown before is dropped together with its id.
    m_stamp = RecordStamp();
    clearInputs();
    m_snapshot = Snapshot();
    return true;
}

bool HokensyaLogic::CanClose(const std::function<bool()> &textsFit)
{
    if (!Changed())
        return true;
    // Here the default button is left as is. A No answer lets the screen close and drops the
    // typing.
    if (m_prompter.ShowYesNoMessage(u"変更された項目があります。\n\r登録を行いますか？"_s, 0) != Prompter::IDYES)
        return true;
    // The check or the save said why nothing was stored; the screen stays so the user can act on it.
    if (textsFit && !textsFit())
        return false;
    // A false result from Save keeps the screen open, and true lets it close after the success
    // message.
    return Save();
}

bool HokensyaLogic::CheckInput()
{
    Failed = Field::None;
    // The checks run in order, and the first one that fails sets Failed and stops. With
    // HokensyaNoLength 6, "12345" fails here before the digit check is reached. The message shows
    // the length in wide digits.
    if (HokensyaNo.size() != HokensyaNoLength) {
        Failed = Field::HokensyaNo;
        m_prompter.ShowErrorMessage(u"保険者番号は"_s + StrConv(QString::number(HokensyaNoLength), StrConvWide)
                                    + u"桁で入力して下さい。"_s);
        return false;
    }
    if (!IsValidNumberCode(HokensyaNo, NumberCodeKind::Digits)) {
        Failed = Field::HokensyaNo;
        m_prompter.ShowErrorMessage(NumberCodeRefusal(u"保険者番号"_s, NumberCodeKind::Digits));
        return false;
    }
    // A name made only of spaces counts as empty, but the name is stored untrimmed.
    if (HokensyaName.trimmed().isEmpty()) {
        Failed = Field::HokensyaName;
        m_prompter.ShowErrorMessage(u"保険者名称を入力して下さい。"_s);
        return false;
    }
    return true;
}

bool HokensyaLogic::Save()
{
    if (!CheckInput())
        return false;
    TTransaction &tr = m_dm.IBTransaction1;
    // A new insurer is known by an id below 1, as left by NewRecord or by a load of an id below 1.
    const bool isNew = HokensyaId < 1;
    try {
        // Ends the work left open on the shared transaction before the duplicate lookup and the
        // write start.
        tr.commit();
        if (isNew) {
            // Other tables find an insurer by its number, so a second one is asked about, as the
            // establishment screen asks about its number.
            TQuery dup(&m_dm.DB_MORVINT, &tr);
            dup.SQL << u"SELECT HOKENSYA_NO FROM M_HOKENSYA WHERE HOKENSYA_NO = :HOKENSYA_NO"_s;
            dup.paramByName(u"HOKENSYA_NO"_s).setAsString(HokensyaNo);
            dup.open();
            const bool exists = !dup.eof();
            dup.close();
            // A duplicate number is only a warning: a Yes answer goes on and inserts a second row
            // with the same number.
            if (exists
                && m_prompter.ShowYesNoMessage(u"すでに保険者番号は登録されています。\n\r登録を行いますか？"_s,
                                               Prompter::MB_DEFBUTTON2)
                       != Prompter::IDYES)
                return false;
        }
    } catch (const std::exception &e) {
        // Nothing has been written yet, so the inputs, the id and the stamp stay as they were.
        m_prompter.ShowErrorMessage(u"登録に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    try {
        TransactionGuard guard(&tr);
        // The stamp comparison runs in the same transaction as the write. If it throws, the catch
        // below rolls back and nothing is written.
        m_stamp.check(m_dm.DB_MORVINT, tr);
        TQuery q(&m_dm.DB_MORVINT, &tr);
        if (isNew) {
            q.SQL << u"INSERT INTO M_HOKENSYA (HOKENSYA_NO, HOKENSYA_NAME, HOKENSYA_POSTNO, HOKENSYA_ADDR1,"_s
                  << u"  HOKENSYA_ADDR2, HOKENSYA_TELNO) VALUES (:HOKENSYA_NO, :HOKENSYA_NAME,"_s
                  << u"  :HOKENSYA_POSTNO, :HOKENSYA_ADDR1, :HOKENSYA_ADDR2, :HOKENSYA_TELNO)"_s
                  << u"RETURNING HOKENSYA_ID"_s;
        } else {
            q.SQL << u"UPDATE M_HOKENSYA SET HOKENSYA_NO = :HOKENSYA_NO, HOKENSYA_NAME = :HOKENSYA_NAME,"_s
                  << u"  HOKENSYA_POSTNO = :HOKENSYA_POSTNO, HOKENSYA_ADDR1 = :HOKENSYA_ADDR1,"_s
                  << u"  HOKENSYA_ADDR2 = :HOKENSYA_ADDR2, HOKENSYA_TELNO = :HOKENSYA_TELNO"_s
                  << u"WHERE HOKENSYA_ID = :HOKENSYA_ID"_s;
            q.paramByName(u"HOKENSYA_ID"_s).setAsInteger(HokensyaId);
        }
        q.paramByName(u"HOKENSYA_NO"_s).setAsString(HokensyaNo);
        q.paramByName(u"HOKENSYA_NAME"_s).setAsString(HokensyaName);
        q.paramByName(u"HOKENSYA_POSTNO"_s).setAsString(PostNo);
        q.paramByName(u"HOKENSYA_ADDR1"_s).setAsString(Address1);
        q.paramByName(u"HOKENSYA_ADDR2"_s).setAsString(Address2);
        q.paramByName(u"HOKENSYA_TELNO"_s).setAsString(TelNo);
        q.execSQL();
        // For an insert, the RETURNING clause supplies the new id; an update keeps the known one.
        const int id = isNew ? q.fieldByName(u"HOKENSYA_ID"_s).asInteger() : HokensyaId;
        RecordStamp stored = RecordStamp::Hokensya(id);
        // The stamp is retaken inside the write's transaction, so the next save compares with this
        // save's own result, not with the loaded one.
        stored.take(m_dm.DB_MORVINT, tr);
        guard.commit();
        m_stamp = stored;
        // Only after the commit: a failed first save leaves the insurer new.
        if (isNew) {
            HokensyaId = id;
            Added = true;
        }
    } catch (const std::exception &e) {
        // On failure the snapshot is not retaken, so Changed stays true and closing the screen
        // still asks.
        tr.rollbackQuietly();
        m_prompter.ShowErrorMessage(u"登録に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    // The snapshot is taken only on success, so Changed turns false after a save.
    m_snapshot = Snapshot();
    m_prompter.ShowInfoMessage(u"登録しました。"_s);
    return true;
}

bool HokensyaLogic::LookupPostNo()
{
    return m_postal.FillAddress(PostNo, Address1, m_prompter);
}
