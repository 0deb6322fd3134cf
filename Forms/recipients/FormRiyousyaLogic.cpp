#include "FormRiyousyaLogic.h"

#include "Clock.h"
#include "DataModule1.h"
#include "DataModule2.h"
#include "Prompter.h"
#include "UnitEra.h"

using namespace Qt::StringLiterals;

RiyousyaLogic::RiyousyaLogic(TDM1 &dm, TDM2 &dm2, Prompter &prompter, const Clock &clock,
                             PendingSectionsWarning &warning)
    : Kaigo(dm, prompter)
    , Service(dm, prompter)
    , Kouhi(dm, prompter)
    , Keigen(dm, prompter)
    , m_dm(dm)
    , m_dm2(dm2)
    , m_prompter(prompter)
    , m_clock(clock)
    , m_warning(warning)
{
}

QString RiyousyaLogic::takeFocusField()
{
    QString f = FocusField;
    for (QString *section : {&Kaigo.FocusField, &Service.FocusField, &Kouhi.FocusField, &Keigen.FocusField}) {
        if (f.isEmpty())
            f = *section;
        section->clear();
    }
    FocusField.clear();
    return f;
}

void RiyousyaLogic::FormCreate()
{
    Service.FormCreate();
    Kaigo.FormCreate();
    Kouhi.FormCreate();
    clearFlags();
}

void RiyousyaLogic::clearFlags()
{
    BasicModified = false;
    Kaigo.Modified = false;
    Service.Modified = false;
    Kouhi.Modified = false;
    Keigen.Modified = false;
}

void RiyousyaLogic::clearBasic()
{
    Name1.clear();
    Name2.clear();
    Kana.clear();
    BirthDay.clear();
    TelNo.clear();
    PostNo.clear();
    Address1.clear();
    Address2.clear();
    Sex = 0;
    ListUp = true;
    KyufuNonCopy = false;
    Nenrei.clear();
}

void RiyousyaLogic::LoadRiyousya(int riyousyaId)
{
    Added = false;
    RiyousyaId = riyousyaId;
    m_stamp = RecordStamp();
    if (riyousyaId <= 0) {
        clearAll();
        return;
    }
    // Before the screen reads the recipient: what it shows is never older than what its save
    // compares with.
    m_stamp = RecordStamp::Riyousya(riyousyaId);
    m_stamp.take(m_dm.DB_MORVINT, m_dm.IBTransaction1);
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  RIYOUSYA_CODE, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_TELNO,"_s,
                        u"  RIYOUSYA_SEX, RIYOUSYA_BIRTHDAY, RIYOUSYA_POSTNO, RIYOUSTA_ADDR1, RIYOUSTA_ADDR2,"_s,
                        u"  KYUFU_NON_COPY, LIST_UP"_s,
                        u"FROM"_s,
                        u"  M_RIYOUSYA"_s,
                        u"WHERE"_s,
                        u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, riyousyaId);
    q.open();
    clearBasic();
    if (!q.eof()) {
        Name1 = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString();
        Name2 = q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
        Kana = q.fieldByName(u"RIYOUSYA_KANA1"_s).asString();
        PostNo = q.fieldByName(u"RIYOUSYA_POSTNO"_s).asString();
        Address1 = q.fieldByName(u"RIYOUSTA_ADDR1"_s).asString();
        Address2 = q.fieldByName(u"RIYOUSTA_ADDR2"_s).asString();
        TelNo = q.fieldByName(u"RIYOUSYA_TELNO"_s).asString();
        const int sex = q.fieldByName(u"RIYOUSYA_SEX"_s).asInteger();
        Sex = sex == 1 || sex == 2 ? sex : 0;
        QString era;
        if (YmdToEraDateText(q.fieldByName(u"RIYOUSYA_BIRTHDAY"_s).asInteger(), era))
            BirthDay = era;
        updateAge();
        // A recipient whose list flag was never set is listed as shown, so it opens as shown.
        const TField listUp = q.fieldByName(u"LIST_UP"_s);
        ListUp = listUp.isNull() || listUp.asInteger() != 0;
        KyufuNonCopy = q.fieldByName(u"KYUFU_NON_COPY"_s).asInteger() != 0;
    }
    q.close();
    Kaigo.load(riyousyaId);
    Service.load(riyousyaId);
    Kouhi.load(riyousyaId);
    Keigen.load(riyousyaId);
    // Filling the inputs marked them; what was just read is no change.
    clearFlags();
}

void RiyousyaLogic::updateAge()
{
    const int birth = EraDateTextToYmd(BirthDay, 0);
    const QDate date = DateOfYmd(birth);
    Nenrei = date.isValid() ? QString::number(CalcAge(date, m_clock.today())) : QString();
}

bool RiyousyaLogic::birthDayExit()
{
    if (!NormalizeDateInput(BirthDay)) {
        Nenrei.clear();
        return false;
    }
    updateAge();
    return true;
}

void RiyousyaLogic::postNoExit()
{
    // A first address line already typed is never replaced; a failed lookup is said here.
    m_dm2.FillAddress(PostNo, Address1, m_prompter);
}

bool RiyousyaLogic::sectionPending() const
{
    return Kaigo.Modified || Service.Modified || Kouhi.Modified || Keigen.Modified;
}

QString RiyousyaLogic::pendingSections(bool forNew) const
{
    QStringList names;
    if (Kaigo.Modified)
        names << u"介護保険情報"_s;
    if (Service.Modified)
        names << (forNew ? u"サービス情報"_s : u"サービス事業所情報"_s);
    if (Kouhi.Modified)
        names << u"公費情報"_s;
    if (Keigen.Modified)
        names << u"社福軽減情報"_s;
    return NumberedSectionList(names);
}

bool RiyousyaLogic::taken(bool ok, bool &sectionFlag, QString &sectionFocus)
{
    if (!ok)
        return false;
    // The grid changed: that is a change of the recipient, whatever the inputs' flag said.
    BasicModified = true;
    sectionFlag = false;
    sectionFocus.clear();
    return true;
}

bool RiyousyaLogic::removed(bool ok)
{
    if (ok)
        BasicModified = true;
    return ok;
}

bool RiyousyaLogic::checkBasic()
{
    if (Name1.trimmed().isEmpty()) {
        FocusField = u"EditName_1"_s;
        return false;
    }
    if (!IsBlank(BirthDay) && !IsDateText(BirthDay)) {
        FocusField = u"EditBirthDay"_s;
        m_prompter.ShowInfoMessage(u"生年月日を確認して下さい。"_s);
        return false;
    }
    return true;
}

void RiyousyaLogic::writeRecipient()
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    if (RiyousyaId > 0) {
        q.SQL = QStringList{u"UPDATE M_RIYOUSYA SET"_s,
                            u"  RIYOUSYA_CODE = :RIYOUSYA_CODE,"_s,
                            u"  RIYOUSYA_NAME1 = :RIYOUSYA_NAME1,"_s,
                            u"  RIYOUSYA_NAME2 = :RIYOUSYA_NAME2,"_s,
                            u"  RIYOUSYA_KANA1 = :RIYOUSYA_KANA1,"_s,
                            u"  RIYOUSYA_KANA2 = :RIYOUSYA_KANA2,"_s,
                            u"  RIYOUSYA_POSTNO = :RIYOUSYA_POSTNO,"_s,
                            u"  RIYOUSTA_ADDR1 = :RIYOUSTA_ADDR1,"_s,
                            u"  RIYOUSTA_ADDR2 = :RIYOUSTA_ADDR2,"_s,
                            u"  RIYOUSYA_TELNO = :RIYOUSYA_TELNO,"_s,
                            u"  RIYOUSYA_BIRTHDAY = :RIYOUSYA_BIRTHDAY,"_s,
                            u"  RIYOUSYA_SEX = :RIYOUSYA_SEX,"_s,
                            u"  LIST_UP = :LIST_UP,"_s,
                            u"  LAST_DATE = :LAST_DATE,"_s,
                            u"  KYUFU_NON_COPY = :KYUFU_NON_COPY"_s,
                            u"WHERE"_s,
                            u"  RIYOUSYA_ID = :RIYOUSYA_ID"_s};
        q.bind(u"RIYOUSYA_ID"_s, RiyousyaId);
    } else {
        q.SQL = QStringList{
            u"INSERT INTO M_RIYOUSYA("_s,
            u"  RIYOUSYA_ID, RIYOUSYA_CODE, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1, RIYOUSYA_KANA2,"_s,
            u"  RIYOUSYA_POSTNO, RIYOUSTA_ADDR1, RIYOUSTA_ADDR2, RIYOUSYA_TELNO, RIYOUSYA_BIRTHDAY, RIYOUSYA_SEX,"_s,
            u"  LIST_UP, LAST_DATE, KYUFU_NON_COPY"_s,
            u") VALUES ("_s,
            u"  :RIYOUSYA_ID, :RIYOUSYA_CODE, :RIYOUSYA_NAME1, :RIYOUSYA_NAME2, :RIYOUSYA_KANA1, :RIYOUSYA_KANA2,"_s,
            u"  :RIYOUSYA_POSTNO, :RIYOUSTA_ADDR1, :RIYOUSTA_ADDR2, :RIYOUSYA_TELNO, :RIYOUSYA_BIRTHDAY, :RIYOUSYA_SEX,"_s,
            u"  :LIST_UP, :LAST_DATE, :KYUFU_NON_COPY"_s,
            u")"_s,
            // The id the insert's own trigger gave: the generator may already have moved on for
            // another terminal's new recipient.
            u"RETURNING RIYOUSYA_ID"_s};
        q.bind(u"RIYOUSYA_ID"_s, QVariant());
    }
    q.bind(u"RIYOUSYA_CODE"_s, QVariant());
    q.bind(u"RIYOUSYA_KANA2"_s, QVariant());
    q.bind(u"RIYOUSYA_NAME1"_s, Name1).bind(u"RIYOUSYA_NAME2"_s, Name2).bind(u"RIYOUSYA_KANA1"_s, Kana);
    q.bind(u"RIYOUSYA_POSTNO"_s, PostNo).bind(u"RIYOUSTA_ADDR1"_s, Address1).bind(u"RIYOUSTA_ADDR2"_s, Address2);
    q.bind(u"RIYOUSYA_TELNO"_s, TelNo);
    q.bind(u"RIYOUSYA_BIRTHDAY"_s, EraDateTextToYmd(BirthDay, 0));
    q.bind(u"RIYOUSYA_SEX"_s, Sex == 1 || Sex == 2 ? QVariant(Sex) : QVariant());
    q.bind(u"LIST_UP"_s, ListUp ? 1 : 0);
    q.bind(u"LAST_DATE"_s, m_clock.now());
    q.bind(u"KYUFU_NON_COPY"_s, KyufuNonCopy ? 1 : 0);
    q.execSQL();
    if (RiyousyaId <= 0) {
        RiyousyaId = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
        Added = true;
    }
}

RiyousyaLogic::SaveResult RiyousyaLogic::save()
{
    if (!checkBasic())
        return SaveResult::Stopped;
    if (sectionPending() && !m_warning.confirmDiscard(pendingSections()))
        return SaveResult::Stopped;

    const int idBefore = RiyousyaId;
    const bool addedBefore = Added;
    TTransaction &tr = m_dm.IBTransaction1;
    try {
        // Another screen's work still open in the shared transaction is committed on its own, so
        // that rolling this save back can never take that work with it.
        if (tr.inTransaction())
            tr.commit();
        tr.startTransaction();
        TransactionGuard guard(&tr);
        m_stamp.check(m_dm.DB_MORVINT, tr);
        writeRecipient();
        Kaigo.save(RiyousyaId);
        Service.save(RiyousyaId);
        Kouhi.save(RiyousyaId);
        Keigen.save(RiyousyaId);
        RecordStamp stored = RecordStamp::Riyousya(RiyousyaId);
        stored.take(m_dm.DB_MORVINT, tr);
        guard.commit();
        m_stamp = stored;
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        // Nothing of a failed first save exists: the screen stays a new recipient.
        RiyousyaId = idBefore;
        Added = addedBefore;
        m_prompter.ShowErrorMessage(u"登録に失敗しました。\n\r"_s + errorText(e));
        return SaveResult::Failed;
    }
    clearFlags();
    m_prompter.ShowInfoMessage(u"登録しました。"_s);
    return SaveResult::Saved;
}

bool RiyousyaLogic::newRecipient()
{
    if (BasicModified
        && m_prompter.ShowYesNoMessage(u"変更された項目があります。\n\r登録を行いますか？"_s, 0) == Prompter::IDYES) {
        // A save that stopped keeps the user's edits on the screen.
        if (save() != SaveResult::Saved)
            return false;
    }
    if (sectionPending() && !m_warning.confirmDiscard(pendingSections(true)))
        return false;
    // A new recipient starts as the screen opened for one: a care level, care manager or insurer
    // carried over unseen would give it the last recipient's limit and sheet.
    RiyousyaId = -1;
    m_stamp = RecordStamp();
    clearAll();
    return true;
}

void RiyousyaLogic::clearAll()
{
    clearBasic();
    Kaigo.clear();
    // クリア keeps the application kind and leaves the enabled inputs as they are; a new
    // recipient has none chosen and every input open.
    Kaigo.SinseiKubun = 0;
    Kaigo.KyotakuEnabled = true;
    Kaigo.Grid = HistoryRows();
    Service.clear();
    Service.ServiceChuusi.Enabled = true;
    Service.Grid = HistoryRows();
    Kouhi.clear();
    Kouhi.Grid = HistoryRows();
    Keigen.clear();
    Keigen.Grid = HistoryRows();
    clearFlags();
}

bool RiyousyaLogic::closeQuery()
{
    if (BasicModified
        && m_prompter.ShowYesNoMessage(u"変更された項目があります。\n\r登録を行いますか？"_s, 0) == Prompter::IDYES) {
        // A save that stopped at a check or at the warning keeps the screen open.
        if (save() != SaveResult::Saved)
            return false;
    }
    if (sectionPending())
        return m_warning.confirmDiscard(pendingSections());
    return true;
}
