#include "FormKyufuKanriLogic.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "FormKyufuKanriListLogic.h"
#include "MorvintError.h"
#include "Prompter.h"
#include "ReformMonths.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitGlobal.h"
#include "UnitKaigoseikyuJigyouClass.h"
#include "UnitStrConv.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

bool toInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

int intOr(const QString &text, int fallback)
{
    int v;
    return toInt(text, v) ? v : fallback;
}

// A cell that must hold a number for the sheet to be saved.
int requiredInt(const QString &text, const QString &what)
{
    int v;
    if (!toInt(text, v))
        throw MorvintError(what + u"「"_s + text + u"」は数値ではありません。"_s);
    return v;
}

template<size_t N>
QStringList codeItems(const std::array<TGeneral, N> &table)
{
    QStringList items;
    for (const auto &row : table)
        items << QString::number(row.Code) + u"\t"_s + row.Name.toString();
    return items;
}

template<size_t N>
bool hasCode(const std::array<TGeneral, N> &table, int code)
{
    for (const auto &row : table)
        if (row.Code == code)
            return true;
    return false;
}

// "平成27年04月" for a real yyyymmdd date, "" for 0, 99999999 or any other.
QString periodText(int ymd)
{
    return DateOfYmd(ymd).isValid() ? EraMonthText(ymd / 100) : QString();
}

// The stored value of a date the screen shows as periodText shows it: a real date as it is, 0 for
// whatever shows empty.
int shownDate(int ymd)
{
    return DateOfYmd(ymd).isValid() ? ymd : 0;
}

} // namespace

QString CareManagerCode(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok && n > 0 ? CareManagerNoText(n) : t;
}

KyufuKanriLogic::KyufuKanriLogic(TDM1 &dm, Prompter &prompter) : m_dm(dm), m_prompter(prompter) {}

void KyufuKanriLogic::FormCreate()
{
    SakuseiItems = codeItems(SakuseiTable);
    ItakuJigyousyoItems = QStringList{u"-1\t\t設定なし"_s};
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{
        u"SELECT M_JIGYOUSYO.JIGYOUSYO_ID, M_JIGYOUSYO.JIGYOUSYO_CODE, M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
        u"FROM M_JIGYOUSYO"_s,
        u"  LEFT JOIN M_JIGYOUSYO_SERVICE ON M_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO_SERVICE.JIGYOUSYO_ID"_s,
        u"WHERE M_JIGYOUSYO.TAJIGYOUSYO = 1"_s,
        u"  AND (M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS1 OR M_JIGYOUSYO_SERVICE.SERVICE_CLASS = :CLASS2)"_s,
        u"GROUP BY M_JIGYOUSYO.JIGYOUSYO_ID, M_JIGYOUSYO.JIGYOUSYO_CODE, M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
        u"ORDER BY M_JIGYOUSYO.JIGYOUSYO_CODE"_s,
    };
    q.bind(u"CLASS1"_s, ServiceClassKyotakuSien).bind(u"CLASS2"_s, ServiceClassYobouSien);
    for (q.open(); !q.eof(); q.next())
        ItakuJigyousyoItems << q.fieldByName(u"JIGYOUSYO_ID"_s).asString() + u"\t"_s
                                   + q.fieldByName(u"JIGYOUSYO_CODE"_s).asString() + u"\t"_s
                                   + q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
}

void KyufuKanriLogic::LoadKyufuKanri(const TKyufuKanriRecord &record, int kyufuMonth)
{
    // Before the screen reads the sheet, its header included: what it shows is never older than
    // what its save compares with. The opener's record was read before this stamp (another
    // terminal's save in between would be undone by this screen's save), so the record is built
    // again after it, as the opener builds it; the opener's stays only where no certification
    // period covers the month.
    m_stamp = RecordStamp::KyufuKanri(kyufuMonth, record.RiyousyaId);
    m_stamp.take(m_dm.DB_MORVINT, m_dm.IBTransaction1);
    KyufuKanriListLogic builder(m_dm, m_prompter);
    builder.KyufuMonth = kyufuMonth;
    TKyufuKanriRecord built;
    Record = builder.buildKyufuKanri(record.RiyousyaId, false, built, record.RiyousyaName) ? built : record;
    KyufuMonth = kyufuMonth;
    Modified = false;
    MonthText = EraMonthText(kyufuMonth);
    KaigodoItems = kyufuMonth < Reform201404 ? codeItems(KaigodoTable) : codeItems(KaigodoTable201404);
    ShowKyufuKanri();
    LoadRiyousyaJigyousyo();
    LoadServiceLines();
    LoadNonServiceNo();
    m_savedHeader = header();
    AddEnabled = true;
    EditEnabled = false;
    DelEnabled = true;
}

QStringList KyufuKanriLogic::tantouItems(int jigyousyoId, bool ordered)
{
    QStringList items;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT SIEN_TANTOU_ID, SIEN_TANTOU_NO, SIEN_TANTOU_NAME FROM M_JIGYOUSYO_SIEN_TANTO"_s,
                        u"WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s};
    if (ordered)
        q.SQL << u"ORDER BY SIEN_TANTOU_ID"_s;
    q.bind(u"JIGYOUSYO_ID"_s, jigyousyoId);
    for (q.open(); !q.eof(); q.next())
        items << CareManagerCode(q.fieldByName(u"SIEN_TANTOU_NO"_s).asString()) + u"\t"_s
                     + q.fieldByName(u"SIEN_TANTOU_NAME"_s).asString();
    return items;
}

void KyufuKanriLogic::ShowKyufuKanri()
{
    HokensyaNo = Record.HokensyaNo;
    HihokensyaNo = Record.HihokensyaNo;
    RiyousyaName = Record.RiyousyaName;
    KaigodoCode = IndexOfComboCode(KaigodoItems, QString::number(Record.Kaigodo)) >= 0
                      ? QString::number(Record.Kaigodo)
                      : QString();
    SikyuGendo = QString::number(Record.Gendogaku);
    GendoStartText = periodText(Record.GendogakuStartDate);
    GendoEndText = periodText(Record.GendogakuEndDate);
    GendoStartEdited = GendoEndEdited = false;
    SakuseiCode = Record.Sakusei >= 1 && Record.Sakusei <= 3 ? QString::number(Record.Sakusei) : u"1"_s;
    KeikakuSakuseiText = Record.KeikakuSakusei >= 1 && Record.KeikakuSakusei <= 3
                             ? QString::number(Record.KeikakuSakusei) + u":"_s
                                   + GetKeikakuSakuseiName(Record.KeikakuSakusei)
                             : QString();

    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT JIGYOUSYO_CODE, JIGYOUSYO_NAME FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s};
    q.bind(u"JIGYOUSYO_ID"_s, Record.KeikakuJigyousyoId);
    q.open();
    if (!q.eof()) {
        KyotakuTantouItems = tantouItems(Record.KeikakuJigyousyoId, false);
        KyotakuJigyousyoNo = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
        KyotakuJigyousyoName = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
    }
    q.close();
    // The sheet keeps the number as an integer; the office's list has it as its 8-digit text. A
    // sheet without one (0) has the empty text, which must not find a care manager whose number
    // is empty.
    const QString keikakuNo = CareManagerNoText(Record.KeikakuTantousyaNo);
    KyotakuTantouCode = !keikakuNo.isEmpty() && IndexOfComboCode(KyotakuTantouItems, keikakuNo) >= 0 ? keikakuNo : QString();

    q.bind(u"JIGYOUSYO_ID"_s, Record.ItakuJigyousyoId);
    q.open();
    if (!q.eof()) {
        ItakuTantouItems = tantouItems(Record.ItakuJigyousyoId, false);
        ItakuIndex = IndexOfComboCode(ItakuJigyousyoItems, QString::number(Record.ItakuJigyousyoId));
        const QString itakuNo = CareManagerNoText(Record.ItakuTantousyaNo);
        ItakuTantouIndex = itakuNo.isEmpty() ? -1 : IndexOfComboCode(ItakuTantouItems, itakuNo);
    }
    q.close();
    KouhiFutanNo = Record.KouhiFutanNo;
    m_shown = typed();
}

KyufuKanriLogic::Typed KyufuKanriLogic::typed() const
{
    return {KaigodoCode, SikyuGendo, GendoStartText, GendoEndText, GendoStartEdited, GendoEndEdited,
            SakuseiCode, KyotakuTantouCode, ItakuIndex, ItakuTantouItems, ItakuTantouIndex};
}

void KyufuKanriLogic::backFromRiyousya(const TKyufuKanriRecord &record)
{
    const Typed clerk = typed();
    const Typed shown = m_shown;
    const int gendogaku = Record.Gendogaku;
    Record = record;
    // The masters hold no limit: the sheet's stays while the care level the masters give is the
    // one the screen showed, and only another level brings that level's limit.
    if (QString::number(record.Kaigodo) == shown.KaigodoCode)
        Record.Gendogaku = gendogaku;
    ShowKyufuKanri();
    // What the masters now hold replaces what the screen showed of them; a field the clerk changed
    // since keeps what the clerk typed.
    if (clerk.KaigodoCode != shown.KaigodoCode) {
        KaigodoCode = clerk.KaigodoCode;
        // With the limit the clerk's level brought, or what the clerk typed after it.
        SikyuGendo = clerk.SikyuGendo;
    }
    if (clerk.SikyuGendo != shown.SikyuGendo)
        SikyuGendo = clerk.SikyuGendo;
    if (clerk.GendoStartText != shown.GendoStartText || clerk.GendoStartEdited) {
        // Read back from the text from now on: the record's date is the masters' one.
        GendoStartText = clerk.GendoStartText;
        GendoStartEdited = true;
    }
    if (clerk.GendoEndText != shown.GendoEndText || clerk.GendoEndEdited) {
        // Read back from the text from now on: the record's date is the masters' one.
        GendoEndText = clerk.GendoEndText;
        GendoEndEdited = true;
    }
    if (clerk.SakuseiCode != shown.SakuseiCode)
        SakuseiCode = clerk.SakuseiCode;
    // A care manager of the planning office the masters name now.
    if (clerk.KyotakuTantouCode != shown.KyotakuTantouCode
        && (clerk.KyotakuTantouCode.isEmpty() || IndexOfComboCode(KyotakuTantouItems, clerk.KyotakuTantouCode) >= 0))
        KyotakuTantouCode = clerk.KyotakuTantouCode;
    if (clerk.ItakuIndex != shown.ItakuIndex || clerk.ItakuTantouIndex != shown.ItakuTantouIndex
        || clerk.ItakuTantouItems != shown.ItakuTantouItems) {
        ItakuIndex = clerk.ItakuIndex;
        ItakuTantouItems = clerk.ItakuTantouItems;
        ItakuTantouIndex = clerk.ItakuTantouIndex;
    }
}

int KyufuKanriLogic::KyotakuTantouIndex() const
{
    return KyotakuTantouCode.isEmpty() ? -1 : IndexOfComboCode(KyotakuTantouItems, KyotakuTantouCode);
}

void KyufuKanriLogic::KaigodoChanged(const QString &code)
{
    // The same level chosen again keeps a limit the clerk typed.
    if (code == KaigodoCode)
        return;
    KaigodoCode = code;
    SikyuGendo = QString::number(CareLevelLimit(KyufuMonth, intOr(code, 0)));
}

void KyufuKanriLogic::ItakuJigyousyoChanged(int index)
{
    ItakuIndex = index;
    ItakuTantouItems.clear();
    ItakuTantouIndex = -1;
    const int id = intOr(GetTextBeforeTab(ItakuJigyousyoItems.value(index)), -1);
    // 設定なし is -1; every real office id (from 1) has its care managers.
    if (id < 1)
        return;
    ItakuTantouItems = tantouItems(id, true);
}

void KyufuKanriLogic::LoadRiyousyaJigyousyo()
{
    Jigyousyo.clear();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{
        u"SELECT M_RIYOUSYA_SERVICE.RIYOUSYA_ID, M_RIYOUSYA_SERVICE.SERVICE_ITEM, M_RIYOUSYA_SERVICE.JIGYOUSYO_ID,"_s,
        u"  M_RIYOUSYA_SERVICE.IDOU_JIYUU, M_RIYOUSYA_SERVICE.SERVICE_SUPPLY_START, M_RIYOUSYA_SERVICE.CHUUSI_RIYUU,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_CODE, M_JIGYOUSYO.JIGYOUSYO_NAME, M_JIGYOUSYO.JIGYOUSYO_KUBUN"_s,
        u"FROM M_RIYOUSYA_SERVICE"_s,
        u"  INNER JOIN M_JIGYOUSYO ON M_RIYOUSYA_SERVICE.JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
        u"WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s,
    };
    q.bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId);
    for (q.open(); !q.eof(); q.next())
        Jigyousyo.push_back({q.fieldByName(u"JIGYOUSYO_ID"_s).asString(), q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(),
                             q.fieldByName(u"JIGYOUSYO_NAME"_s).asString(),
                             q.fieldByName(u"JIGYOUSYO_KUBUN"_s).asString()});
}

void KyufuKanriLogic::LoadServiceLines()
{
    Lines.clear();
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{
        u"SELECT R_KYUFU_MEISAI.JIGYOUSYO_ID, R_KYUFU_MEISAI.SERVICE_CLASS, R_KYUFU_MEISAI.KYUFU_TANI,"_s,
        u"  M_JIGYOUSYO.JIGYOUSYO_CODE, M_JIGYOUSYO.JIGYOUSYO_NAME, M_JIGYOUSYO.JIGYOUSYO_KUBUN"_s,
        u"FROM R_KYUFU_MEISAI"_s,
        u"  LEFT JOIN M_JIGYOUSYO ON R_KYUFU_MEISAI.JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
        u"WHERE R_KYUFU_MEISAI.RIYOUSYA_ID = :RIYOUSYA_ID AND R_KYUFU_MEISAI.KYUFU_MONTH = :KYUFU_MONTH"_s,
    };
    q.bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
    for (q.open(); !q.eof(); q.next()) {
        const int cls = q.fieldByName(u"SERVICE_CLASS"_s).asInteger();
        Lines.push_back({q.fieldByName(u"JIGYOUSYO_ID"_s).asString(), q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(),
                         q.fieldByName(u"JIGYOUSYO_NAME"_s).asString(),
                         GetJigyousyoKubunName(q.fieldByName(u"JIGYOUSYO_KUBUN"_s).asInteger() + 1),
                         QString::number(cls), serviceClassName(cls), q.fieldByName(u"KYUFU_TANI"_s).asString()});
    }
}

void KyufuKanriLogic::LoadNonServiceNo()
{
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT NON_SERVICE_NO FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
    q.bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
    q.open();
    const int n = q.eof() ? 0 : q.fieldByName(u"NON_SERVICE_NO"_s).asInteger();
    Rb72 = n == 1;
    Rb73 = n == 2;
}

QString KyufuKanriLogic::serviceClassName(int serviceClass) const
{
    return GetServiceClassNameOfMonth(KyufuMonth, serviceClass);
}

int KyufuKanriLogic::serviceClassOf(const QString &text)
{
    int v;
    if (toInt(text, v))
        return v;
    bool ok = false;
    v = text.trimmed().toInt(&ok, 16);
    return ok ? v : -1;
}

// ---- total and limit ----------------------------------------------------------------------

int KyufuKanriLogic::GetTotalTani() const
{
    int total = 0;
    for (const auto &line : Lines)
        total += intOr(line.Tani, 0);
    return total;
}

QString KyufuKanriLogic::totalText() const
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(GetTotalTani());
}

QString KyufuKanriLogic::limitWarning() const
{
    // The limit the screen shows, which 登録 stores.
    const int limit = intOr(SikyuGendo, 0);
    return limit > 0 && GetTotalTani() > limit ? u"限度額超過"_s : QString();
}

// ---- service lines --------------------------------------------------------------------------

KyufuKanriLogic::Focus KyufuKanriLogic::chooseJigyousyo(int index)
{
    if (index < 0 || index >= int(Jigyousyo.size()))
        return Focus::None;
    const KyufuJigyousyoRow &row = Jigyousyo[size_t(index)];
    int id;
    if (!toInt(row.JigyousyoId, id))
        return Focus::None;
    // The classes first: when they cannot be read, the inputs stay as they were.
    QStringList items = serviceClassItems(id);
    LineJigyousyoId = row.JigyousyoId;
    LineJigyousyoCode = row.JigyousyoCode;
    LineJigyousyoName = row.JigyousyoName;
    LineJigyousyoKubun = GetJigyousyoKubunName(intOr(row.JigyousyoKubun, -1) + 1);
    ServiceClassItems = std::move(items);
    ServiceClassIndex = -1;
    if (ServiceClassItems.size() == 1) {
        ServiceClassIndex = 0;
        return Focus::Tani;
    }
    return Focus::ServiceClass;
}

void KyufuKanriLogic::FillServiceClassCombo(int jigyousyoId)
{
    ServiceClassItems = serviceClassItems(jigyousyoId);
    ServiceClassIndex = -1;
}

QStringList KyufuKanriLogic::serviceClassItems(int jigyousyoId)
{
    QStringList items;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    // The support and care-management classes are the office's own fee, never a service line.
    q.SQL = QStringList{u"SELECT SERVICE_CLASS FROM M_JIGYOUSYO_SERVICE"_s,
                        u"WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID"_s,
                        u"  AND SERVICE_CLASS <> :CLASS1 AND SERVICE_CLASS <> :CLASS2"_s,
                        u"  AND SERVICE_CLASS <> :CLASS3 AND SERVICE_CLASS <> :CLASS4"_s,
                        u"ORDER BY SERVICE_CLASS"_s};
    q.bind(u"JIGYOUSYO_ID"_s, jigyousyoId);
    q.bind(u"CLASS1"_s, ServiceClassKyotakuSien).bind(u"CLASS2"_s, ServiceClassYobouSien);
    q.bind(u"CLASS3"_s, ServiceClassCareManagement).bind(u"CLASS4"_s, ServiceClassYobouCareManagement);
    for (q.open(); !q.eof(); q.next()) {
        const int cls = q.fieldByName(u"SERVICE_CLASS"_s).asInteger();
        const QString code = cls > 99 ? QString::number(cls, 16).toUpper().rightJustified(2, u'0')
                                      : QString::number(cls);
        items << code + u"\t"_s + serviceClassName(cls);
    }
    return items;
}

bool KyufuKanriLogic::CheckServiceInput(Focus &focus, int replacedLine)
{
    focus = Focus::None;
    if (LineJigyousyoCode.isEmpty()) {
        m_prompter.ShowErrorMessage(u"事業所を選択してください。"_s);
        return false;
    }
    if (ServiceClassIndex < 0 || ServiceClassIndex >= ServiceClassItems.size()) {
        focus = Focus::ServiceClass;
        m_prompter.ShowErrorMessage(u"サービス種類を選択してください。"_s);
        return false;
    }
    int v;
    if (!toInt(LineTani, v)) {
        focus = Focus::Tani;
        m_prompter.ShowErrorMessage(u"単位数を入力して下さい。"_s);
        return false;
    }
    KyufuServiceLine line;
    lineFromInputs(line);
    for (int i = 0; i < int(Lines.size()); ++i) {
        if (i != replacedLine && sameService(Lines[size_t(i)], line)) {
            focus = Focus::ServiceClass;
            m_prompter.ShowErrorMessage(duplicateLineMessage(line));
            return false;
        }
    }
    return true;
}

bool KyufuKanriLogic::sameService(const KyufuServiceLine &a, const KyufuServiceLine &b)
{
    return intOr(a.JigyousyoId, -1) == intOr(b.JigyousyoId, -1)
           && serviceClassOf(a.ServiceClassId) == serviceClassOf(b.ServiceClassId);
}

QString KyufuKanriLogic::duplicateLineMessage(const KyufuServiceLine &line)
{
    // The intake refuses a sheet with two lines of one office and class.
    return u"事業所「"_s + line.JigyousyoName + u"」のサービス種類「"_s + line.ServiceClassName
           + u"」の行はすでにあります。\n\r同じ事業所とサービス種類の単位数は１行にまとめて下さい。"_s;
}

void KyufuKanriLogic::lineFromInputs(KyufuServiceLine &line) const
{
    const QString item = ServiceClassItems.value(ServiceClassIndex);
    line.JigyousyoId = LineJigyousyoId;
    line.JigyousyoCode = LineJigyousyoCode;
    line.JigyousyoName = LineJigyousyoName;
    line.JigyousyoKubun = LineJigyousyoKubun;
    line.ServiceClassId = GetDelimitedField(u"\t"_s, 0, item);
    line.ServiceClassName = GetDelimitedField(u"\t"_s, 1, item);
    line.Tani = LineTani.trimmed();
}

bool KyufuKanriLogic::addLine(Focus &focus)
{
    // A refused line keeps its inputs, for the clerk to mend what the message names.
    if (!CheckServiceInput(focus))
        return false;
    KyufuServiceLine line;
    lineFromInputs(line);
    Lines.push_back(line);
    AddEnabled = true;
    EditEnabled = false;
    DelEnabled = true;
    Modified = true;
    ClearServiceInputs();
    return true;
}

bool KyufuKanriLogic::editLine(Focus &focus)
{
    focus = Focus::None;
    const bool lineLoaded = EditLine >= 0 && EditLine < int(Lines.size());
    // A refused edit keeps its inputs and the line it edits, for another 編集 once mended.
    if (lineLoaded && !CheckServiceInput(focus, EditLine))
        return false;
    if (lineLoaded) {
        KyufuServiceLine &line = Lines[size_t(EditLine)];
        lineFromInputs(line);
        line.ServiceClassId = QString::number(serviceClassOf(line.ServiceClassId));
        Modified = true;
    }
    AddEnabled = true;
    EditEnabled = false;
    DelEnabled = true;
    EditLine = -1;
    ClearServiceInputs();
    return lineLoaded;
}

bool KyufuKanriLogic::deleteLine(int index)
{
    if (Lines.empty() || index < 0 || index >= int(Lines.size()))
        return false;
    if (m_prompter.ShowYesNoMessage(u"選択されたサービスを削除します。よろしいですか？"_s, Prompter::MB_DEFBUTTON2)
        != Prompter::IDYES)
        return false;
    Lines.erase(Lines.begin() + index);
    Modified = true;
    return true;
}

void KyufuKanriLogic::loadLineForEdit(int index)
{
    // With no line there is nothing to edit.
    if (index < 0 || index >= int(Lines.size()))
        return;
    const KyufuServiceLine &line = Lines[size_t(index)];
    QStringList items = serviceClassItems(intOr(line.JigyousyoId, -1));
    LineJigyousyoId = line.JigyousyoId;
    LineJigyousyoCode = line.JigyousyoCode;
    LineJigyousyoName = line.JigyousyoName;
    LineJigyousyoKubun = line.JigyousyoKubun;
    ServiceClassItems = std::move(items);
    const int cls = serviceClassOf(line.ServiceClassId);
    const QString code = cls > 99 ? QString::number(cls, 16).toUpper() : QString::number(cls);
    ServiceClassIndex = IndexOfComboCode(ServiceClassItems, code);
    LineTani = line.Tani;
    EditLine = index;
    EditEnabled = true;
    AddEnabled = false;
    DelEnabled = false;
}

void KyufuKanriLogic::ClearServiceInputs()
{
    LineJigyousyoId.clear();
    LineJigyousyoCode.clear();
    LineJigyousyoName.clear();
    LineJigyousyoKubun.clear();
    LineTani.clear();
    ServiceClassItems.clear();
    ServiceClassIndex = -1;
}

// ---- saving ---------------------------------------------------------------------------------

bool KyufuKanriLogic::CheckBeforeSave()
{
    if (!Lines.empty())
        return true;
    if (KyufuMonth < Reform201504) {
        m_prompter.ShowInfoMessage(u"サービス情報がないため登録できません。"_s);
        return false;
    }
    if (!Rb72 && !Rb73) {
        m_prompter.ShowInfoMessage(u"介護支援またはサービス情報がないため登録できません。"_s);
        return false;
    }
    return true;
}

void KyufuKanriLogic::saveRows()
{
    TTransaction &tr = m_dm.IBTransaction1;
    TQuery q(&m_dm.DB_MORVINT, &tr);
    q.SQL = QStringList{u"DELETE FROM R_KYUFU_MEISAI WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
    q.bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
    q.execSQL();

    q.SQL = QStringList{u"SELECT RIYOUSYA_ID FROM R_KYUFU_MONTH WHERE RIYOUSYA_ID = :RIYOUSYA_ID AND KYUFU_MONTH = :KYUFU_MONTH"_s};
    q.bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId).bind(u"KYUFU_MONTH"_s, KyufuMonth);
    q.open();
    const bool exists = !q.eof();
    q.close();

    const QStringList columns{
        u"HOKENSYA_NO"_s, u"HIHOKENSYA_NO"_s, u"KYUFURITU"_s, u"KEIKAKU_SAKUSEI"_s, u"KEIKAKU_JIGYOUSYO_ID"_s,
        u"KEIKAKU_TANTOUSYA_NO"_s, u"KEIKAKU_DATE"_s, u"KAIGODO"_s, u"NINTEI_START_DATE"_s, u"NINTEI_END_DATE"_s,
        u"SINSEI_KUBUN"_s, u"ITAKU_SIEN"_s, u"ITAKU_JIGYOUSYO_ID"_s, u"ITAKU_TANTOUSYA_NO"_s, u"GENDOGAKU"_s,
        u"GENDOGAKU_START_DATE"_s, u"GENDOGAKU_END_DATE"_s, u"SAKUSEI"_s, u"KOUHI_FUTAN_NO"_s,
        u"KOUHI_JYUKYU_NO"_s, u"NON_SERVICE_NO"_s};
    if (exists) {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + u" = :"_s + c;
        q.SQL = QStringList{u"UPDATE R_KYUFU_MONTH SET"_s, u"  "_s + sets.join(u",\n  "_s),
                            u"WHERE KYUFU_MONTH = :KYUFU_MONTH AND RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    } else {
        // A first sheet: another terminal may be storing the same one (its save not committed when
        // this one's check read the month), which this insert then meets.
        const QStringList all = QStringList{u"KYUFU_MONTH"_s, u"RIYOUSYA_ID"_s} + columns;
        q.SQL = QStringList{u"INSERT INTO R_KYUFU_MONTH ("_s + all.join(u", "_s) + u")"_s,
                            u"VALUES (:"_s + all.join(u", :"_s) + u")"_s};
    }

    const Header h = header();
    q.bind(u"KYUFU_MONTH"_s, KyufuMonth).bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId);
    q.bind(u"HOKENSYA_NO"_s, h.HokensyaNo).bind(u"HIHOKENSYA_NO"_s, h.HihokensyaNo);
    q.bind(u"KYUFURITU"_s, Record.Kyufuritu).bind(u"KEIKAKU_SAKUSEI"_s, Record.KeikakuSakusei);
    q.bind(u"KEIKAKU_JIGYOUSYO_ID"_s, Record.KeikakuJigyousyoId).bind(u"KEIKAKU_DATE"_s, Record.KeikakuDate);
    q.bind(u"KEIKAKU_TANTOUSYA_NO"_s, h.KeikakuTantousyaNo);
    q.bind(u"KAIGODO"_s, h.Kaigodo);
    q.bind(u"NINTEI_START_DATE"_s, Record.SupplyStartDate).bind(u"NINTEI_END_DATE"_s, Record.SupplyEndDate);
    q.bind(u"SINSEI_KUBUN"_s, Record.SinseiKubun);
    q.bind(u"ITAKU_SIEN"_s, h.ItakuSien).bind(u"ITAKU_JIGYOUSYO_ID"_s, h.ItakuJigyousyoId);
    if (h.ItakuTantousyaNo)
        q.bind(u"ITAKU_TANTOUSYA_NO"_s, *h.ItakuTantousyaNo);
    else
        q.paramByName(u"ITAKU_TANTOUSYA_NO"_s).clear();
    q.bind(u"GENDOGAKU"_s, h.Gendogaku);
    q.bind(u"GENDOGAKU_START_DATE"_s, h.GendogakuStartDate).bind(u"GENDOGAKU_END_DATE"_s, h.GendogakuEndDate);
    q.bind(u"SAKUSEI"_s, h.Sakusei);
    q.bind(u"KOUHI_FUTAN_NO"_s, Record.KouhiFutanNo).bind(u"KOUHI_JYUKYU_NO"_s, Record.KouhiJyukyuNo);
    q.bind(u"NON_SERVICE_NO"_s, h.NonServiceNo);
    try {
        q.execSQL();
    } catch (const FbError &e) {
        if (!exists && e.isDuplicateKey())
            m_stamp.refuseStoredMeanwhile();
        throw;
    }

    TQuery ins(&m_dm.DB_MORVINT, &tr);
    ins.SQL = QStringList{u"INSERT INTO R_KYUFU_MEISAI( KYUFU_MONTH, RIYOUSYA_ID, JIGYOUSYO_ID, SERVICE_CLASS, KYUFU_TANI )"_s,
                          u"VALUES ( :KYUFU_MONTH, :RIYOUSYA_ID, :JIGYOUSYO_ID, :SERVICE_CLASS, :KYUFU_TANI )"_s};
    for (const KyufuServiceLine &line : Lines) {
        const int cls = serviceClassOf(line.ServiceClassId);
        if (cls < 0)
            throw MorvintError(u"サービス種類「"_s + line.ServiceClassId + u"」は数値ではありません。"_s);
        ins.bind(u"KYUFU_MONTH"_s, KyufuMonth).bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId);
        ins.bind(u"JIGYOUSYO_ID"_s, requiredInt(line.JigyousyoId, u"事業所ID"_s));
        ins.bind(u"SERVICE_CLASS"_s, cls);
        ins.bind(u"KYUFU_TANI"_s, requiredInt(line.Tani, u"単位数"_s));
        ins.execSQL();
    }

    Record.Kaigodo = h.Kaigodo;
    Record.Gendogaku = h.Gendogaku;
    Record.GendogakuStartDate = h.GendogakuStartDate;
    Record.GendogakuEndDate = h.GendogakuEndDate;
    Record.Sakusei = h.Sakusei;
}

KyufuKanriLogic::Header KyufuKanriLogic::header() const
{
    Header h;
    h.HokensyaNo = HokensyaNo;
    h.HihokensyaNo = HihokensyaNo;
    h.KeikakuTantousyaNo = intOr(KyotakuTantouCode, -1);
    h.Kaigodo = intOr(KaigodoCode, 0);
    if (ItakuIndex >= 1) {
        h.ItakuSien = Record.ItakuSien;
        h.ItakuJigyousyoId = intOr(GetTextBeforeTab(ItakuJigyousyoItems.value(ItakuIndex)), -1);
        h.ItakuTantousyaNo = ItakuTantouIndex >= 0 && ItakuTantouIndex < ItakuTantouItems.size()
                                 ? std::optional<int>(intOr(GetTextBeforeTab(ItakuTantouItems[ItakuTantouIndex]), -1))
                                 : std::nullopt;
    } else {
        // Nothing or 設定なし.
        h.ItakuTantousyaNo = -1;
    }
    h.Gendogaku = intOr(SikyuGendo, 0);
    // An untouched field keeps its day (the screen shows the month only); one that shows empty
    // (0, or the open end 99999999) is saved as 0, as an emptied field is.
    h.GendogakuStartDate = GendoStartEdited ? EraDateTextToYmd(GendoStartText, 0) : shownDate(Record.GendogakuStartDate);
    h.GendogakuEndDate = GendoEndEdited ? EraDateTextToYmd(GendoEndText, 0) : shownDate(Record.GendogakuEndDate);
    h.Sakusei = SakuseiApplies() ? intOr(SakuseiCode, 0) : 0;
    h.NonServiceNo = Rb72 ? 1 : Rb73 ? 2 : 0;
    return h;
}

bool KyufuKanriLogic::hasChanges() const
{
    return Modified || header() != m_savedHeader;
}

bool KyufuKanriLogic::SaveKyufuKanri(bool silent, bool recordMonth)
{
    LastError.clear();
    const int kaigodo = intOr(KaigodoCode, 0);
    const bool known = KyufuMonth < Reform201504 ? hasCode(KaigodoTable, kaigodo) : hasCode(KaigodoTable201404, kaigodo);
    if (!known) {
        m_prompter.ShowErrorMessage(u"利用者基本情報が登録されていません。利用者情報で登録してください。"_s);
        return false;
    }
    // What the intake would refuse or question, said also when silent, like the care level.
    for (size_t i = 0; i < Lines.size(); ++i) {
        for (size_t j = i + 1; j < Lines.size(); ++j) {
            if (sameService(Lines[i], Lines[j])) {
                m_prompter.ShowErrorMessage(duplicateLineMessage(Lines[j]));
                return false;
            }
        }
    }
    if (!otherSideAnswered(kaigodo))
        return false;
    TTransaction &tr = m_dm.IBTransaction1;
    const TKyufuKanriRecord before = Record;
    try {
        if (tr.inTransaction())
            tr.commit();
        TransactionGuard guard(&tr);
        m_stamp.check(m_dm.DB_MORVINT, tr);
        checkRecipient();
        saveRows();
        if (recordMonth)
            RecordKyufuMonth(m_dm, KyufuMonth);
        RecordStamp stored = m_stamp;
        stored.take(m_dm.DB_MORVINT, tr);
        guard.commit();
        m_stamp = stored;
    } catch (const std::exception &e) {
        tr.rollbackQuietly();
        Record = before;
        LastError = errorText(e);
        if (!silent)
            m_prompter.ShowErrorMessage(LastError);
        return false;
    }
    if (!silent)
        m_prompter.ShowInfoMessage(u"登録しました。"_s);
    if (ListStatusChanged)
        ListStatusChanged(Record.Sakusei, Rb72 ? 1 : Rb73 ? 2 : 0);
    Modified = false;
    GendoStartEdited = GendoEndEdited = false;
    m_savedHeader = header();
    return true;
}

bool KyufuKanriLogic::otherSideAnswered(int kaigodo)
{
    QStringList names;
    for (const KyufuServiceLine &line : Lines) {
        const int cls = serviceClassOf(line.ServiceClassId);
        if (cls >= 0 && !ServiceClassFitsKaigodo(cls, kaigodo) && !names.contains(line.ServiceClassName))
            names << line.ServiceClassName;
    }
    if (names.isEmpty())
        return true;
    const QString level = KyufuMonth < Reform201504 ? GetKaigodoName(kaigodo) : GetKaigodoName201404(kaigodo);
    return m_prompter.ShowYesNoMessage(u"サービス種類「"_s + names.join(u"」「"_s) + u"」は"_s + level
                                           + u"の方のサービスではありません。\n\rこのまま登録しますか？"_s,
                                       Prompter::MB_DEFBUTTON2)
           == Prompter::IDYES;
}

void KyufuKanriLogic::checkRecipient()
{
    // The recipient list's 削除 keeps the recipient's sheets, which nothing reads after it: a
    // sheet saved now would be one more that nothing reads.
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT RIYOUSYA_ID FROM M_RIYOUSYA WHERE RIYOUSYA_ID = :RIYOUSYA_ID"_s};
    q.bind(u"RIYOUSYA_ID"_s, Record.RiyousyaId);
    q.open();
    const bool known = !q.eof();
    q.close();
    if (!known)
        throw RecordChanged(u"この給付管理票の利用者は削除されています。\n\r"_s
                            u"この画面の内容は登録していません。画面を閉じて一覧を確かめてください。"_s);
}

// The month's row is written and committed with the sheets that make it: another terminal's
// save of the month's first sheet then finds it, or, saving at the same moment, waits for this
// commit and finds the row stored (the duplicate key: the month is recorded, by the other).
void RecordKyufuMonth(TDM1 &dm, int kyufuMonth)
{
    TQuery q(&dm.DB_MORVINT, &dm.IBTransaction1);
    q.SQL = QStringList{u"SELECT * FROM KYUFU_MAXMONTH WHERE KYUFU_MONTH = :KYUFU_MONTH"_s};
    q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
    q.open();
    const bool known = !q.eof();
    q.close();
    if (known)
        return;
    q.SQL = QStringList{u"INSERT INTO KYUFU_MAXMONTH( KYUFU_MONTH ) VALUES ( :KYUFU_MONTH )"_s};
    q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
    try {
        q.execSQL();
    } catch (const FbError &e) {
        // A failed statement is undone alone; the sheet's rows stay in the transaction.
        if (!e.isDuplicateKey())
            throw;
    }
}

bool KyufuKanriLogic::btnSaveClick()
{
    if (!CheckBeforeSave() || !discardPendingLine() || !SaveKyufuKanri(false, true))
        return false;
    Saved = true;
    return true;
}

bool KyufuKanriLogic::closeQuery()
{
    if (hasChanges()
        && m_prompter.ShowYesNoMessage(u"データは修正されています。登録して閉じますか？"_s, 0) == Prompter::IDYES
        && !(CheckBeforeSave() && discardPendingLine() && SaveKyufuKanri(false)))
        return false;
    return discardPendingLine();
}

bool KyufuKanriLogic::linePending() const
{
    if (EditLine >= 0 && EditLine < int(Lines.size())) {
        // A line loaded for 編集 is pending once the inputs say something else than the line.
        KyufuServiceLine typedLine;
        lineFromInputs(typedLine);
        const KyufuServiceLine &line = Lines[size_t(EditLine)];
        return !sameService(typedLine, line) || typedLine.Tani != line.Tani.trimmed();
    }
    return !LineJigyousyoCode.isEmpty() || ServiceClassIndex >= 0 || !LineTani.trimmed().isEmpty();
}

bool KyufuKanriLogic::discardPendingLine()
{
    if (!linePending())
        return true;
    // The recipient screen's question about its sections' inputs, for this screen's one section.
    const QString list = StrConv(u"1"_s, StrConvWide) + u"．サービス情報\n\r"_s;
    const bool discard = PendingQuestion
                             ? PendingQuestion(list)
                             : m_prompter.ShowYesNoMessage(u"次の項目が変更されています。\n\r"_s + list
                                                               + u"確定していない情報は破棄されます。\n\rよろしいですか？"_s,
                                                           0)
                                   == Prompter::IDYES;
    if (!discard)
        return false;
    ClearServiceInputs();
    EditLine = -1;
    AddEnabled = true;
    EditEnabled = false;
    DelEnabled = true;
    return true;
}

// ---- printing -------------------------------------------------------------------------------

bool KyufuKanriLogic::preparePrint(const QString &fileName, const Clock &clock)
{
    if (Lines.empty()) {
        m_prompter.ShowErrorMessage(u"サービス情報が登録されていないため印刷することが出来ません。"_s);
        return false;
    }
    if (hasChanges()) {
        // What is printed is what is stored: a sheet that cannot be saved is not printed.
        if (!CheckBeforeSave())
            return false;
        if (!SaveKyufuKanri(true)) {
            if (!LastError.isEmpty())
                m_prompter.ShowErrorMessage(LastError);
            return false;
        }
    }
    // The writer reads this one recipient-month from its sheet, not through the benefit-management
    // data screen's queue: a print writes nothing another terminal printing the same sheet, or
    // queuing it, would wait for.
    TClaimRun run;
    try {
        run = KanriFile.Write(m_dm,
                              {fileName, Record.RiyousyaId, Record.KeikakuJigyousyoId, KyufuMonth, KyufuMonth,
                               MediaWorkCopy},
                              m_prompter, clock);
    } catch (const std::exception &e) {
        run.Outcome = ClaimRunOutcome::Failed;
        run.Message = errorText(e);
    }
    if (!run.written()) {
        // A refusal was said by the writer itself; a work copy that failed was not.
        if (run.Outcome != ClaimRunOutcome::Refused)
            m_prompter.ShowErrorMessage(run.Message.isEmpty() ? QString::fromUtf16(KokuhoSeikyuFailedText) : run.Message);
        return false;
    }
    return true;
}
