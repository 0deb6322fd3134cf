/*
 * Holds the establishment screens' inputs as plain fields and moves them to and from M_JIGYOUSYO,
 * M_JIGYOUSYO_SERVICE and M_JIGYOUSYO_SIEN_TANTO. LoadJigyousyo resets every field, takes a record
 * stamp and reads the three tables. Save checks the input, then writes the establishment row and
 * replaces its service and care-manager rows in one transaction, checking that stamp before
 * writing. A text snapshot of the fields and the care manager's code and name as last shown are
 * retaken after loads and saves, so later edits can be told apart. The Older layout differs in its
 * number check, its designation range, its service boxes, and in never writing NO_LIST_UP.
 */
#include "FormJigyousyoLogic.h"

#include "Clock.h"
#include "DataModule1.h"
#include "DataModule2.h"
#include "JigyousyoLookup.h"
#include "JigyousyoServiceBoxes.h"
#include "MorvintError.h"
#include "NumberFields.h"
#include "Prompter.h"
#include "ReformMonths.h"
#include "UnitCodeTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The columns of M_JIGYOUSYO the screens write, in the order they are written.
const QStringList WrittenColumns{
    u"JIGYOUSYO_CODE"_s, u"JIGYOUSYO_NAME"_s, u"JIGYOUSYO_POST_NO"_s, u"JIGYOUSYO_ADDR_1"_s,
    u"JIGYOUSYO_ADDR_2"_s, u"TEL_NO"_s, u"FAX_NO"_s, u"DAIHYOUSYA"_s, u"TAJIGYOUSYO"_s,
    u"JIGYOUSYO_KUBUN"_s, u"TIIKI_KUBUN"_s, u"LAST_TIME"_s, u"KAITEI_2012"_s, u"TIIKI_KUBUN_2012"_s,
    u"NO_LIST_UP"_s};

// A negative value means nothing was chosen and is written as NULL; 0 and above are written as
// they are.
QVariant nullable(int value)
{
    return value < 0 ? QVariant() : QVariant(value);
}

// Text that is no integer after trimming gives the fallback. Example: " 12 " gives 12, "-1" gives
// -1 and "x" gives the fallback.
int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : fallback;
}
} // namespace

JigyousyoLogic::JigyousyoLogic(Layout layout, TDM1 &dm, TDM2 &postal, Prompter &prompter, const Clock &clock)
    : m_layout(layout)
    , m_dm(dm)
    , m_postal(postal)
    , m_prompter(prompter)
    , m_clock(clock)
{
    // m_boxClasses is the set of service classes this layout has a box for, and loading keeps only
    // those classes in Services.
    const TServiceLayout &boxes = layout == Layout::Older ? ServiceLayoutOlder() : ServiceLayout201504();
    for (const TServiceBox &box : boxes.Boxes)
        m_boxClasses.insert(box.ServiceClass);
    // The snapshot of the default field values, taken before any load.
    m_snapshot = Snapshot();
}

void JigyousyoLogic::LoadJigyousyo(int id)
{
    // Every field is reset before reading. An id below 1, or an id with no M_JIGYOUSYO row,
    // therefore leaves the establishment fields empty.
    Added = false;
    JigyousyoId = id;
    JigyousyoNo.clear();
    JigyousyoName.clear();
    PostNo.clear();
    Address1.clear();
    Address2.clear();
    TelNo.clear();
    FaxNo.clear();
    Daihyousya.clear();
    TantousyaCode.clear();
    TantousyaName.clear();
    TaJigyousyo = JigyousyoKubun = TiikiKubun = TiikiKubun2012 = -1;
    ListUp = true;
    Services.clear();
    Tantou.clear();
    Failed = Field::None;
    m_stamp = RecordStamp();

    if (id >= 1) {
        // Before the screen reads the establishment: what it shows is never older than what its
        // save compares with.
        m_stamp = RecordStamp::Jigyousyo(id);
        m_stamp.take(m_dm.DB_MORVINT, m_dm.IBTransaction1);
        TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        q.SQL << u"SELECT JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_POST_NO, JIGYOUSYO_ADDR_1,"_s
              << u"  JIGYOUSYO_ADDR_2, TEL_NO, FAX_NO, DAIHYOUSYA, TAJIGYOUSYO, JIGYOUSYO_KUBUN,"_s
              << u"  TIIKI_KUBUN, KAITEI_2012, TIIKI_KUBUN_2012, NO_LIST_UP"_s
              << u"FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
        q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
        q.open();
        if (!q.eof()) {
            JigyousyoNo = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
            JigyousyoName = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
            PostNo = q.fieldByName(u"JIGYOUSYO_POST_NO"_s).asString();
            Address1 = q.fieldByName(u"JIGYOUSYO_ADDR_1"_s).asString();
            Address2 = q.fieldByName(u"JIGYOUSYO_ADDR_2"_s).asString();
            TelNo = q.fieldByName(u"TEL_NO"_s).asString();
            FaxNo = q.fieldByName(u"FAX_NO"_s).asString();
            Daihyousya = q.fieldByName(u"DAIHYOUSYA"_s).asString();
            // Any nonzero stored value counts as another establishment (1).
            TaJigyousyo = q.fieldByName(u"TAJIGYOUSYO"_s).asInteger() == 0 ? 0 : 1;
            // Example: a stored 5 becomes 2 on the older layout and -1 (no radio) on the 201504
            // one.
            const int kubun = q.fieldByName(u"JIGYOUSYO_KUBUN"_s).asInteger();
            if (m_layout == Layout::Older)
                // The older screen has no 総合事業 radio; the designation is kept, not turned
                // into 地域密着, so that saving here does not change it.
                JigyousyoKubun = (kubun == 0 || kubun == 1 || kubun == 3) ? kubun : 2;
            else
                JigyousyoKubun = (kubun >= 0 && kubun <= 3) ? kubun : -1;
            // No class stored (NULL) shows no radio; a stored value outside 0..3 is その他.
            const TField tiiki = q.fieldByName(u"TIIKI_KUBUN"_s);
            // Example: a stored 7 shows as 4, and NULL leaves -1.
            if (!tiiki.isNull())
                TiikiKubun = (tiiki.asInteger() >= 0 && tiiki.asInteger() <= 3) ? tiiki.asInteger() : 4;
            // Likewise a stored value no grade has is その他.
            const TField grade = q.fieldByName(u"TIIKI_KUBUN_2012"_s);
            // The 2012 grade is read only when KAITEI_2012 is nonzero and a grade is stored;
            // otherwise it stays -1.
            if (q.fieldByName(u"KAITEI_2012"_s).asInteger() != 0 && !grade.isNull())
                TiikiKubun2012 = GetTiikiKubunName201204(grade.asInteger()).isEmpty() ? 8 : grade.asInteger();
            // ListUp is true only when NO_LIST_UP reads as 0.
            ListUp = q.fieldByName(u"NO_LIST_UP"_s).asInteger() == 0;
        }
        q.close();

        TQuery s(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        s.SQL << u"SELECT SERVICE_CLASS FROM M_JIGYOUSYO_SERVICE WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
        s.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
        for (s.open(); !s.eof(); s.next()) {
            const int serviceClass = s.fieldByName(u"SERVICE_CLASS"_s).asInteger();
            // Classes with no box on this layout are not taken into Services.
            if (m_boxClasses.contains(serviceClass))
                Services.insert(serviceClass);
        }
        s.close();

        TQuery t(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
        t.SQL << u"SELECT SIEN_TANTOU_ID, SIEN_TANTOU_NO, SIEN_TANTOU_NAME FROM M_JIGYOUSYO_SIEN_TANTO"_s
              << u"WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
        t.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
        // Row ids are kept as text, and loaded rows keep their SIEN_TANTOU_ID until they are
        // edited.
        for (t.open(); !t.eof(); t.next())
            Tantou << TTantouRow{t.fieldByName(u"SIEN_TANTOU_ID"_s).asString(),
                                 t.fieldByName(u"SIEN_TANTOU_NO"_s).asString(),
                                 t.fieldByName(u"SIEN_TANTOU_NAME"_s).asString()};
        t.close();
    }
    // The snapshot and the shown care manager are retaken after reading. Because the typed code
    // and name were cleared above, nothing is pending after a load.
    m_snapshot = Snapshot();
    m_tantouCodeShown = TantousyaCode;
    m_tantouNameShown = TantousyaName;
}

QString JigyousyoLogic::Snapshot() const
{
    // Every input of the establishment, the service boxes and the care managers' rows included;
    // the separator keeps "ab"+"c" apart from "a"+"bc".
    const QChar sep(0x1f);
    QStringList parts{JigyousyoNo, JigyousyoName, PostNo, Address1, Address2, TelNo, FaxNo, Daihyousya};
    for (int v : {TaJigyousyo, JigyousyoKubun, TiikiKubun, TiikiKubun2012, int(ListUp)})
        parts << QString::number(v);
    // Services is copied into a sorted list, so the snapshot does not depend on the set's order.
    QList<int> services(Services.cbegin(), Services.cend());
    std::sort(services.begin(), services.end());
    for (int c : services)
        parts << u"S"_s + QString::number(c);
    // Each care-manager row adds three parts in grid order, the first prefixed with T, so
    // reordering the rows counts as a change.
    for (const TTantouRow &r : Tantou)
        parts << u"T"_s + r.Id << r.No << r.Name;
    return parts.join(sep);
}

bool JigyousyoLogic::CheckInput()
{
    // The checks run in screen order and stop at the first failure, which sets Failed to that
    // field and shows its message. Failed stays None when claimMonths throws.
    Failed = Field::None;
    auto fail = [this](Field f, const QString &text) {
        Failed = f;
        m_prompter.ShowErrorMessage(text);
        return false;
    };
    // The length check comes before the character check, so a number of the wrong length gets the
    // length message.
    if (JigyousyoNo.size() != JigyousyoNoLength)
        return fail(Field::JigyousyoNo, u"事業所番号は１０桁で入力して下さい。"_s);
    // The older layout checks the number only as digits; the 201504 layout uses the
    // establishment-number rule.
    const NumberCodeKind noKind =
        m_layout == Layout::Older ? NumberCodeKind::Digits : NumberCodeKind::EstablishmentNumber;
    if (!IsValidNumberCode(JigyousyoNo, noKind))
        return fail(Field::JigyousyoNo, NumberCodeRefusal(u"事業所番号"_s, noKind));
    if (JigyousyoName.isEmpty())
        return fail(Field::JigyousyoName, u"事業所名を入力して下さい。"_s);
    if (TaJigyousyo != 0 && TaJigyousyo != 1)
        return fail(Field::TaJigyousyo, u"自事業所区分を選択してください。"_s);
    // The older layout accepts 0..2 plus a loaded 3, and the 201504 layout accepts 0..3.
    const int maxKubun = m_layout == Layout::Older ? 2 : 3;
    // The older screen keeps a loaded 総合事業 (3) although it has no radio for it.
    const bool keptKubun = m_layout == Layout::Older && JigyousyoKubun == 3;
    if ((JigyousyoKubun < 0 || JigyousyoKubun > maxKubun) && !keptKubun)
        return fail(Field::JigyousyoKubun, u"事業所区分を選択してください。"_s);
    // Another establishment (TaJigyousyo 1) needs no regional class at all.
    if (TaJigyousyo == 0) {
        // An own establishment's claims are priced by the grade of each service month's period:
        // ask for the grades of the periods its months reach, naming the period.
        ClaimMonths months;
        try {
            months = claimMonths();
        } catch (const std::exception &e) {
            m_prompter.ShowErrorMessage(u"登録に失敗しました。\n\r"_s + errorText(e));
            return false;
        }
        // Example: sheets from before Reform201204 up to the present need both an old class in
        // 0..4 and a named 2012 grade. A new establishment's range is only the current month.
        if (months.First < Reform201204 && (TiikiKubun < 0 || TiikiKubun > 4))
            return fail(Field::TiikiKubun, u"平成24年3月までの地域区分を選択してください。"_s);
        if (months.Last >= Reform201204 && GetTiikiKubunName201204(TiikiKubun2012).isEmpty())
            return fail(Field::TiikiKubun2012, GradeRowCaption(m_layout) + u"の地域区分を選択してください。"_s);
    }
    return true;
}

QString JigyousyoLogic::GradeRowCaption(Layout layout)
{
    // Names, in the missing-grade message, the period that the grade row covers on each layout.
    return layout == Layout::Older ? u"平成24～26年"_s : u"平成24～29年"_s;
}

JigyousyoLogic::ClaimMonths JigyousyoLogic::claimMonths() const
{
    const QDate today = m_clock.today();
    // Months are year*100+month, so they compare in calendar order. Both ends start at the current
    // month, so the range always includes it.
    const int thisMonth = today.year() * 100 + today.month();
    ClaimMonths months{thisMonth, thisMonth};
    // A new establishment has no sheets, so only the current month counts.
    if (JigyousyoId < 1)
        return months;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  MIN(KYUFU_MONTH) AS FIRST_MONTH,"_s,
                        u"  MAX(KYUFU_MONTH) AS LAST_MONTH"_s,
                        u"FROM"_s,
                        u"  R_KYUFU_MONTH"_s,
                        u"WHERE"_s,
                        u"  KEIKAKU_JIGYOUSYO_ID = :JIGYOUSYO_ID"_s,
                        // A deleted recipient's sheets are kept but never claimed.
                        u"  AND EXISTS (SELECT 1 FROM M_RIYOUSYA"_s,
                        u"    WHERE M_RIYOUSYA.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s};
    q.bind(u"JIGYOUSYO_ID"_s, JigyousyoId);
    q.open();
    // MIN and MAX give one row of NULLs when no sheet matches, and then the current month stays at
    // both ends.
    if (!q.eof() && !q.fieldByName(u"FIRST_MONTH"_s).isNull()) {
        months.First = std::min(months.First, q.fieldByName(u"FIRST_MONTH"_s).asInteger());
        months.Last = std::max(months.Last, q.fieldByName(u"LAST_MONTH"_s).asInteger());
    }
    q.close();
    return months;
}

bool JigyousyoLogic::Save()
{
    // The input is checked before anything touches the database. A care manager that was typed but
    // not added must be let go, or else Failed points the screen at its name.
    if (!CheckInput())
        return false;
    if (TantouPending() && !ConfirmTantouDiscard()) {
        Failed = Field::TantousyaName;
        return false;
    }
    TTransaction &tr = m_dm.IBTransaction1;
    try {
        tr.commit();
        // isNew is fixed before the writes, because JigyousyoId changes only after the commit
        // below.
        const bool isNew = JigyousyoId < 1;
        if (isNew) {
            // Only for a new establishment, an existing row with the same number is asked about,
            // with No as the default.
            TQuery dup(&m_dm.DB_MORVINT, &tr);
            dup.SQL << u"SELECT JIGYOUSYO_CODE FROM M_JIGYOUSYO WHERE JIGYOUSYO_CODE = :JIGYOUSYO_CODE"_s;
            dup.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(JigyousyoNo);
            dup.open();
            const bool exists = !dup.eof();
            dup.close();
            if (exists
                && m_prompter.ShowYesNoMessage(u"すでに事業所番号は登録されています。\n\r登録を行いますか？"_s,
                                               Prompter::MB_DEFBUTTON2)
                       != Prompter::IDYES)
                return false;
        }

        // The older screen has no 一覧 box, so NO_LIST_UP is left out of both statements and an
        // update keeps its stored value.
        QStringList columns = WrittenColumns;
        if (m_layout == Layout::Older)
            columns.removeAll(u"NO_LIST_UP"_s);
        TransactionGuard guard(&tr);
        // The stamp taken at the load or at the last save is checked inside the transaction,
        // before the first write.
        m_stamp.check(m_dm.DB_MORVINT, tr);
        TQuery q(&m_dm.DB_MORVINT, &tr);
        if (isNew) {
            QStringList params;
            for (const QString &c : columns)
                params << u":"_s + c;
            // The insert returns the new id, which is read after execSQL.
            q.SQL << u"INSERT INTO M_JIGYOUSYO ("_s + columns.join(u", "_s) + u")"_s
                  << u"VALUES ("_s + params.join(u", "_s) + u")"_s << u"RETURNING JIGYOUSYO_ID"_s;
        } else {
            QStringList sets;
            for (const QString &c : columns)
                sets << c + u" = :"_s + c;
            q.SQL << u"UPDATE M_JIGYOUSYO SET "_s + sets.join(u", "_s)
                  << u"WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
            q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(JigyousyoId);
        }
        q.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(JigyousyoNo);
        q.paramByName(u"JIGYOUSYO_NAME"_s).setAsString(JigyousyoName);
        q.paramByName(u"JIGYOUSYO_POST_NO"_s).setAsString(PostNo);
        q.paramByName(u"JIGYOUSYO_ADDR_1"_s).setAsString(Address1);
        q.paramByName(u"JIGYOUSYO_ADDR_2"_s).setAsString(Address2);
        q.paramByName(u"TEL_NO"_s).setAsString(TelNo);
        q.paramByName(u"FAX_NO"_s).setAsString(FaxNo);
        q.paramByName(u"DAIHYOUSYA"_s).setAsString(Daihyousya);
        q.paramByName(u"TAJIGYOUSYO"_s).setAsInteger(TaJigyousyo);
        q.paramByName(u"JIGYOUSYO_KUBUN"_s).setAsInteger(JigyousyoKubun);
        // No class chosen is stored as no class: 0 would read as 特別区, the highest price.
        q.paramByName(u"TIIKI_KUBUN"_s).setValue(nullable(TiikiKubun));
        q.paramByName(u"LAST_TIME"_s).setAsDate(m_clock.today());
        // KAITEI_2012 marks a row saved with a grade of the 2012 scheme; without a grade it stays
        // unmarked, so that claims refuse the establishment instead of pricing it as grade 0.
        q.paramByName(u"KAITEI_2012"_s).setAsInteger(TiikiKubun2012 >= 0 ? 1 : 0);
        q.paramByName(u"TIIKI_KUBUN_2012"_s).setValue(nullable(TiikiKubun2012));
        if (m_layout != Layout::Older)
            q.paramByName(u"NO_LIST_UP"_s).setAsInteger(ListUp ? 0 : 1);
        q.execSQL();
        const int id = isNew ? q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger() : JigyousyoId;

        // The service rows are replaced: all are deleted, then one row is inserted per checked
        // box, in this layout's box order. Only classes that have a box are written.
        TQuery del(&m_dm.DB_MORVINT, &tr);
        del.SQL << u"DELETE FROM M_JIGYOUSYO_SERVICE WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
        del.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
        del.execSQL();
        TQuery service(&m_dm.DB_MORVINT, &tr);
        service.SQL << u"INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS)"_s
                    << u"VALUES (:JIGYOUSYO_ID, :SERVICE_CLASS)"_s;
        const TServiceLayout &boxes = m_layout == Layout::Older ? ServiceLayoutOlder() : ServiceLayout201504();
        for (const TServiceBox &box : boxes.Boxes) {
            if (!Services.contains(box.ServiceClass))
                continue;
            service.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
            service.paramByName(u"SERVICE_CLASS"_s).setAsInteger(box.ServiceClass);
            service.execSQL();
        }

        // The care managers are replaced the same way, in grid order.
        TQuery delTantou(&m_dm.DB_MORVINT, &tr);
        delTantou.SQL << u"DELETE FROM M_JIGYOUSYO_SIEN_TANTO WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s;
        delTantou.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
        delTantou.execSQL();
        TQuery tantou(&m_dm.DB_MORVINT, &tr);
        tantou.SQL << u"INSERT INTO M_JIGYOUSYO_SIEN_TANTO (JIGYOUSYO_ID, SIEN_TANTOU_ID, SIEN_TANTOU_NO,"_s
                   << u"  SIEN_TANTOU_NAME) VALUES (:JIGYOUSYO_ID, :SIEN_TANTOU_ID, :SIEN_TANTOU_NO,"_s
                   << u"  :SIEN_TANTOU_NAME)"_s;
        for (const TTantouRow &r : std::as_const(Tantou)) {
            tantou.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(id);
            // A row added or edited here carries "-1" and is written with a NULL SIEN_TANTOU_ID. A
            // loaded id such as "7" is written back as 7.
            tantou.paramByName(u"SIEN_TANTOU_ID"_s).setValue(nullable(integerOr(r.Id, -1) < 1 ? -1 : integerOr(r.Id, -1)));
            tantou.paramByName(u"SIEN_TANTOU_NO"_s).setAsString(r.No);
            tantou.paramByName(u"SIEN_TANTOU_NAME"_s).setAsString(r.Name);
            tantou.execSQL();
        }
        // The new stamp is taken in the same transaction before the commit, and kept only after
        // the commit succeeds, so a failed save keeps checking against the old stamp.
        RecordStamp stored = RecordStamp::Jigyousyo(id);
        stored.take(m_dm.DB_MORVINT, tr);
        guard.commit();
        m_stamp = stored;

        // Only a committed insert makes the screen the editor of the new establishment: a failed
        // first save leaves it a new one, so the next 登録 inserts again.
        if (isNew) {
            JigyousyoId = id;
            Added = true;
        }
    } catch (const std::exception &e) {
        // An exception from any step in the try is rolled back and reported. The fields keep the
        // typed values and the snapshot is not retaken.
        tr.rollbackQuietly();
        m_prompter.ShowErrorMessage(u"登録に失敗しました。\n\r"_s + errorText(e));
        return false;
    }
    // Retaking the snapshot after the commit makes the saved values the new unchanged state.
    m_snapshot = Snapshot();
    // The user let the typed care manager go when the save asked.
    m_tantouCodeShown = TantousyaCode;
    m_tantouNameShown = TantousyaName;
    m_prompter.ShowInfoMessage(u"登録しました。"_s);
    return true;
}

bool JigyousyoLogic::NewRecord()
{
    // Unsaved edits or a typed care manager are asked about, with No as the default, and No keeps
    // everything as it is.
    if ((Changed() || TantouPending())
        && m_prompter.ShowYesNoMessage(u"変更された項目があります。\n\r破棄されますがよろしいですか？"_s,
                                       Prompter::MB_DEFBUTTON2)
               != Prompter::IDYES)
        return false;
    JigyousyoNo.clear();
    JigyousyoName.clear();
    PostNo.clear();
    Address1.clear();
    Address2.clear();
    TelNo.clear();
    FaxNo.clear();
    Daihyousya.clear();
    TantousyaCode.clear();
    TantousyaName.clear();
    m_tantouCodeShown.clear();
    m_tantouNameShown.clear();
    TaJigyousyo = JigyousyoKubun = TiikiKubun = TiikiKubun2012 = -1;
    // A new establishment starts without the services and care managers of the one before.
    Services.clear();
    Tantou.clear();
    // JigyousyoId -1 and an empty stamp make the next save an insert.
    JigyousyoId = -1;
    m_stamp = RecordStamp();
    Failed = Field::None;
    if (m_layout != Layout::Older) {
        ListUp = true;
        m_snapshot = Snapshot();
    }
    return true;
}

bool JigyousyoLogic::CanClose()
{
    // Yes saves, and closing follows Save's result. No drops the edits, but a typed care manager
    // is still asked about below.
    if (Changed()
        && m_prompter.ShowYesNoMessage(u"変更されている項目があります。\n\r登録を行いますか？"_s, 0) == Prompter::IDYES)
        // The save asks about a typed care manager itself and says why it did not store
        // anything; the screen stays so the user can act on it.
        return Save();
    if (TantouPending() && !ConfirmTantouDiscard()) {
        Failed = Field::TantousyaName;
        return false;
    }
    return true;
}

bool JigyousyoLogic::TantouPending() const
{
    // Empty code and name lose nothing, and text equal to the last shown values is not pending
    // either. Example: after selecting the row (12345678, A), changing the name to B is pending
    // unless a row already holds 12345678 with B.
    if (TantousyaCode.isEmpty() && TantousyaName.isEmpty())
        return false;
    if (TantousyaCode == m_tantouCodeShown && TantousyaName == m_tantouNameShown)
        return false;
    // Typed back to a row the grid holds: nothing would be lost.
    return std::none_of(Tantou.cbegin(), Tantou.cend(),
                        [this](const TTantouRow &r) { return r.No == TantousyaCode && r.Name == TantousyaName; });
}

QString JigyousyoLogic::TantouDiscardQuestion()
{
    // The recipient screen's words for its inputs not taken into their grids, with this screen's
    // buttons.
    return u"次の項目が変更されています。\n\r１．支援専門員\n\r確定していない情報は破棄されます。\n\rよろしいですか？"
           u"\n\r※変更を確定するには『追加登録』または『編集登録』をクリックしてください。"_s;
}

bool JigyousyoLogic::ConfirmTantouDiscard()
{
    // Yes makes the typed text the shown text, so the same text is not asked about again.
    if (m_prompter.ShowYesNoMessage(TantouDiscardQuestion(), Prompter::MB_DEFBUTTON2) != Prompter::IDYES)
        return false;
    m_tantouCodeShown = TantousyaCode;
    m_tantouNameShown = TantousyaName;
    return true;
}

bool JigyousyoLogic::checkTantou(int skipRow)
{
    // The name is required and the code is optional. A code must have TantousyaCodeLength
    // characters and must be unique among the rows, skipRow excepted. Example: editing row 2 with
    // its own code passes, because row 2 is skipped.
    Failed = Field::None;
    if (TantousyaName.isEmpty()) {
        Failed = Field::TantousyaName;
        m_prompter.ShowInfoMessage(u"担当者名を入力して下さい。"_s);
        return false;
    }
    if (TantousyaCode.isEmpty())
        return true;
    if (TantousyaCode.size() != TantousyaCodeLength) {
        Failed = Field::TantousyaCode;
        m_prompter.ShowInfoMessage(u"支援専門員番号は８文字で入力して下さい。"_s);
        return false;
    }
    for (int i = 0; i < Tantou.size(); ++i) {
        if (i != skipRow && Tantou.at(i).No == TantousyaCode) {
            Failed = Field::TantousyaCode;
            m_prompter.ShowInfoMessage(u"すでに同一の支援専門員番号を持つ担当者が登録されています。"_s);
            return false;
        }
    }
    return true;
}

bool JigyousyoLogic::AddTantou()
{
    if (!checkTantou(-1))
        return false;
    // The new row's id is "-1", so it is stored with a NULL id. The typed text becomes the shown
    // text, so it is no longer pending.
    Tantou << TTantouRow{u"-1"_s, TantousyaCode, TantousyaName};
    m_tantouCodeShown = TantousyaCode;
    m_tantouNameShown = TantousyaName;
    return true;
}

bool JigyousyoLogic::EditTantou(int selected)
{
    // Out-of-range rows are refused without a message.
    if (selected < 0 || selected >= Tantou.size())
        return false;
    if (!checkTantou(selected))
        return false;
    // The edited row also gets the id "-1", so its SIEN_TANTOU_ID is written as NULL at the next
    // save.
    Tantou[selected] = TTantouRow{u"-1"_s, TantousyaCode, TantousyaName};
    m_tantouCodeShown = TantousyaCode;
    m_tantouNameShown = TantousyaName;
    return true;
}

void JigyousyoLogic::SelectTantou(int selected)
{
    if (selected < 0 || selected >= Tantou.size())
        return;
    // The typed and shown values are set together, so a selected row is not pending.
    TantousyaCode = m_tantouCodeShown = Tantou.at(selected).No;
    TantousyaName = m_tantouNameShown = Tantou.at(selected).Name;
}

bool JigyousyoLogic::DeleteTantou(int selected)
{
    if (selected < 0 || selected >= Tantou.size())
        return false;
    // Asks first, with No as the default. The code and name inputs are left as they were.
    if (m_prompter.ShowYesNoMessage(u"選択したデータを削除します。\n\rよろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    Tantou.removeAt(selected);
    return true;
}

bool JigyousyoLogic::LookupPostNo()
{
    // The postal module is given PostNo and Address1 themselves, and its answer is returned
    // unchanged.
    return m_postal.FillAddress(PostNo, Address1, m_prompter);
}
