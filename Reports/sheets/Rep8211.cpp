/*
 * Prints the care-plan summary sheet 給付管理総括票 from a submission CSV file, one page per office
 * listed in P_JIGYOUSYO. ShowReportFile loads the file, takes the month from its control record,
 * fills P_JIGYOUSYO and reads the offices once into m_offices and m_master. As a page prints,
 * fillOffice writes the office and counts sheets and cases from CsvRow to the end of the file into
 * Counters, and fillCounts then writes those counts into both count blocks. CsvRow and Counters
 * are run state shared by those steps, reset by ResetRunState.
 */
#include "Rep8211.h"

#include "DataModule1.h"
#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "ReportStyles.h"
#include "SubmissionFile.h"
#include "SubmissionFileTypes.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"
#include "UnitStrConv.h"

#include <QHash>

using namespace Qt::StringLiterals;
using K = KanriField;
using LR::LineStyle;

Trpt8211::Trpt8211(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner)
    : TBaseLRep(prompter, notice, owner), CsvFile1(clock), m_dm(dm)
{
    CsvFile1.setSeparator(u","_s);
    LightRep1->Margins = QMarginsF(88, 54, 75, 180);
    buildLayout();
    // The ten boxes made by addBoxes are gathered so SetBoxTextLeft can write one character in
    // each box.
    itmJigyousyoNo = CollectReportItems(*LightRep1, u"itmJigyousyoNo"_s, 10);
    dsMast = &m_master;
    OnPageAfterPrint = [this] {
        if (!dsMast->eof())
            dsMast->next();
    };
}

TLRItem *Trpt8211::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

// The nesting fixes the order: index = area×12 + kind×4 + service×2 + unit. Example:
// itmJikenSyuseiHoumonKen is 12 + 4 + 0 + 1 = 17, the index CountIndex gives for an own-prefecture
// 修正 sheet (16) plus one for its 件.
QStringList Trpt8211::CountItemNames()
{
    QStringList names;
    for (const char *area : {"Taken", "Jiken"})
        for (const char *kind : {"Sinki", "Syusei", "Torikesi"})
            for (const char *service : {"Houmon", "Tanki"})
                for (const char *unit : {"Mai", "Ken"})
                    names << u"itm"_s + QLatin1StringView(area) + QLatin1StringView(kind) + QLatin1StringView(service)
                                 + QLatin1StringView(unit);
    return names;
}

void Trpt8211::buildLayout()
{
    const double W = 629;
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 21, W);
    // The form number is printed one widened digit per 20-point box.
    const QStringList digits{u"１"_s, u"１"_s, u"２"_s, u"８"_s};
    for (int i = 0; i < 4; ++i)
        p1->addText(u"LRItemFormNo%1"_s.arg(i + 1), QRectF(i * 20, 0, 20, 21), digits[i], LR::BoxStyle());
    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 29, W);
    LR::TextStyle title;
    title.px(20).center().setBold();
    p2->addText(u"LRItemTitle"_s, QRectF(0, 0, W, 29), u"給付管理総括票"_s, title);
    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 56, W);
    LR::TextStyle month;
    month.px(16).right();
    p3->addText(u"itmTeisyutu"_s, QRectF(W - 300, 14, 300, 28), QString(), month);

    auto *p4 = LightRep1->addBand(u"LRLayoutPanel4"_s, 134, W);
    p4->addText(u"LRItemSakusei"_s, QRectF(0, 0, 160, 26), u"作成区分"_s, LR::FramedStyle(12));
    p4->addText(u"itmSakuseiKubun"_s, QRectF(160, 0, W - 160, 26), QString(), LR::DataStyle().fit());
    p4->addText(u"LRItemKyotaku"_s, QRectF(0, 26, 60, 108), u"居宅介護\r支援事業所"_s, LR::FramedStyle(11));
    p4->addText(u"LRItemJigyousyoNo"_s, QRectF(60, 26, 100, 30), u"事業所番号"_s, LR::FramedStyle(12));
    // Ten boxes 22 wide run from x 160 to 380, where LRItemPad takes over.
    p4->addBoxes(u"itmJigyousyoNo"_s, 10, QRectF(160, 26, 22, 30), 22, LR::BoxStyle());
    p4->addText(u"LRItemPad"_s, QRectF(380, 26, W - 380, 30), QString(), LR::DataStyle());
    p4->addText(u"LRItemJigyousyoName"_s, QRectF(60, 56, 100, 26), u"事業所名"_s, LR::FramedStyle(12));
    p4->addText(u"itmSienJigyousyoName"_s, QRectF(160, 56, W - 160, 26), QString(), LR::DataStyle().fit());
    p4->addText(u"LRItemJigyousyoAddr"_s, QRectF(60, 82, 100, 52), u"所在地連絡先"_s, LR::FramedStyle(12));
    p4->addText(u"itmSienJigyousyoAddr"_s, QRectF(160, 82, W - 160, 52), QString(), LR::DataStyle().fit().top());
    p4->BeforePrint = [this] { fillOffice(); };

    LightRep1->addBand(u"LRLayoutPanel9"_s, 45, W);
    auto *p10 = LightRep1->addBand(u"LRLayoutPanel10"_s, 252, W);
    buildCountBlock(p10, u"他　県　分　集　計　欄"_s, u"itmTaken"_s);
    // fillCounts writes both blocks here, since the 自県 band that follows has no BeforePrint of its
    // own.
    p10->BeforePrint = [this] { fillCounts(); };
    p10->AfterPrint = [this] { dsMast->next(); };
    auto *p12 = LightRep1->addBand(u"LRLayoutPanel12"_s, 252, W);
    buildCountBlock(p12, u"自　県　分　集　計　欄"_s, u"itmJiken"_s);
    LightRep1->addBand(u"LRLayoutPanel14"_s, 14, W);
}

// Here W - 149 = 480, so each service group is 240 wide and each 枚 or 件 cell 120. Three rows of 44
// start at 120, filling the 252-point band. Item names repeat CountItemNames, such as
// itmTakenSinkiHoumonMai.
void Trpt8211::buildCountBlock(TLRPanel *band, const QString &heading, const QString &prefix)
{
    const double W = band->Rect.width();
    LR::TextStyle even;
    even.px(14).even(LR::Spacing::EvenHorizontal);
    band->addText(prefix + u"Heading"_s, QRectF(120, 0, W - 240, 30), heading, even);
    band->addText(prefix + u"Kyotaku"_s, QRectF(149, 30, W - 149, 30), u"居宅サービス給付管理票"_s, LR::FramedStyle(12));
    band->addText(prefix + u"Corner"_s, QRectF(0, 30, 149, 90), QString(), LR::FramedStyle(12));
    const double groupW = (W - 149) / 2;
    const double cellW = groupW / 2;
    band->addText(prefix + u"Houmon"_s, QRectF(149, 60, groupW, 30), u"訪問通所サービス給付管理票"_s, LR::FramedStyle(11));
    band->addText(prefix + u"Tanki"_s, QRectF(149 + groupW, 60, groupW, 30), u"短期入所サービス給付管理票"_s, LR::FramedStyle(11));
    for (int g = 0; g < 2; ++g) {
        band->addText(prefix + u"Mai%1"_s.arg(g), QRectF(149 + g * groupW, 90, cellW, 30), u"枚"_s, LR::FramedStyle(12));
        band->addText(prefix + u"Ken%1"_s.arg(g), QRectF(149 + g * groupW + cellW, 90, cellW, 30), u"件"_s, LR::FramedStyle(12));
    }
    const QStringList rows{u"新規分"_s, u"修正分"_s, u"取消分"_s};
    const QStringList kinds{u"Sinki"_s, u"Syusei"_s, u"Torikesi"_s};
    LR::TextStyle count = LR::FramedStyle(14);
    count.right().wrap(false);
    count.margin = 6;
    for (int r = 0; r < 3; ++r) {
        const double y = 120 + r * 44;
        band->addText(prefix + kinds[r] + u"Title"_s, QRectF(0, y, 149, 44), rows[r], LR::FramedStyle(12));
        int c = 0;
        for (const QString &service : {u"Houmon"_s, u"Tanki"_s})
            for (const QString &unit : {u"Mai"_s, u"Ken"_s})
                band->addText(prefix + kinds[r] + service + unit, QRectF(149 + (c++) * cellW, y, cellW, 44), QString(), count);
    }
}

// An invalid month gives no caption. A leading zero of the two-digit year or month becomes a space
// before widening, so the digits line up with two-digit values.
QString Trpt8211::TeisyutuText(int seikyuMonth)
{
    if (!IsValidYmd(seikyuMonth * 100 + 1))
        return QString();
    const TEraDateParts e = DateToEraParts(seikyuMonth * 100 + 1);
    auto unzero = [](QString two) {
        if (two.startsWith(u'0'))
            two[0] = u' ';
        return two;
    };
    return StrConv(e.Name + unzero(e.Year) + u"年"_s + unzero(e.Month) + u"月提出分"_s, StrConvWide);
}

void Trpt8211::ShowReport(int SeikyuMonth)
{
    ShowReportFile(SeikyuMonth, WorkDataFolder + KanriFile.workFile());
}

void Trpt8211::ShowReportFile(int SeikyuMonth, const QString &fileName)
{
    item("itmTeisyutu")->Text = TeisyutuText(SeikyuMonth);
    // Cleared before loading, so a failed load leaves no counts from the previous run.
    Counters.fill(0);
    try {
        CsvFile1.LoadFromFile(fileName);
        // The month the counted data is submitted in is the file's own: a screen opened again
        // starts on another claim month than that of the copy it prints.
        if (CsvInt(CsvFile1, SubmissionColumn::RecordClass, 0) == SubmissionRecordClass::Control)
            item("itmTeisyutu")->Text = TeisyutuText(CsvInt(CsvFile1, SubmissionColumn::SeikyuMonth, 0));
        // This fills P_JIGYOUSYO, which the query below reads.
        FillPrintJigyousyo(m_dm, CsvFile1, KanriFile.code());
        CsvRow = 0;
        m_master.close();
        // Read once, now: another report refilling P_JIGYOUSYO changes neither this preview nor
        // its prints.
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT"_s,
                            u"  P_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
                            u"  M_JIGYOUSYO.JIGYOUSYO_NAME,"_s,
                            u"  M_JIGYOUSYO.JIGYOUSYO_ADDR_1,"_s,
                            u"  M_JIGYOUSYO.JIGYOUSYO_ADDR_2,"_s,
                            u"  M_JIGYOUSYO.TEL_NO"_s,
                            u"FROM"_s,
                            u"  P_JIGYOUSYO"_s,
                            u"    LEFT JOIN M_JIGYOUSYO ON P_JIGYOUSYO.JIGYOUSYO_CODE = M_JIGYOUSYO.JIGYOUSYO_CODE"_s};
        q.open();
        QVector<Office> offices;
        QStringList codes;
        while (!q.eof()) {
            Office o;
            o.code = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
            // An office code with no master row keeps its code but prints without a name or
            // address.
            o.known = !q.fieldByName(u"JIGYOUSYO_NAME"_s).isNull();
            o.name = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
            if (o.known)
                o.address = q.fieldByName(u"JIGYOUSYO_ADDR_1"_s).asString() + u"\n\r"_s
                            + q.fieldByName(u"TEL_NO"_s).asString();
            offices << o;
            codes << o.code;
            q.next();
        }
        q.close();
        // m_offices and the master keys are built in the same order, so the record number indexes
        // m_offices.
        m_offices = offices;
        m_master.Rows = codes;
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

void Trpt8211::ResetRunState()
{
    CsvRow = 0;
    Counters.fill(0);
}

void Trpt8211::fillOffice()
{
    // Past the last office, a null pointer blanks the code, name and address.
    const Office *o = m_master.eof() ? nullptr : &m_offices.at(m_master.recNo());
    SetBoxTextLeft(itmJigyousyoNo, o ? o->code : QString());
    item("itmSienJigyousyoName")->Text = o ? o->name : QString();
    item("itmSienJigyousyoAddr")->Text = o ? o->address : QString();
    TLRItem *sakusei = item("itmSakuseiKubun");
    sakusei->Text.clear();
    // The first two characters of the office code are compared with the insurer number's.
    const QString officePrefecture = o ? o->code.left(2) : QString();
    // The counter of each sheet's 枚 (its 件 is the next one), by service month and insured number.
    QHash<QString, int> sheets;
    const int rows = CsvFile1.GetRowCount();
    for (; CsvRow < rows; ++CsvRow) {
        if (CsvInt(CsvFile1, SubmissionColumn::RecordClass, CsvRow) != SubmissionRecordClass::Data)
            continue;
        // The 作成区分 comes from the first data row and is not read again.
        if (sakusei->Text.isEmpty()) {
            const QString kind = CsvText(CsvFile1, CsvColumn(K::KeikakuSakusei), CsvRow);
            sakusei->Text = kind + u" "_s + GetKeikakuSakuseiName(CsvInt(CsvFile1, CsvColumn(K::KeikakuSakusei), CsvRow));
        }
        // Rows with the same service month and insured number make one sheet, counted once in 枚
        // however many lines it has.
        const QString sheet = CsvText(CsvFile1, CsvColumn(K::KyufuMonth), CsvRow) + u'|'
                              + CsvText(CsvFile1, CsvColumn(K::HihokensyaNo), CsvRow);
        auto found = sheets.constFind(sheet);
        if (found == sheets.cend()) {
            const QString hokenNo = InsurerNoOfField(CsvText(CsvFile1, CsvColumn(K::HokensyaNo), CsvRow));
            // CountIndex gives -1 for a 作成区分 outside 1 to 3; such a sheet is remembered but
            // neither it nor its lines are counted.
            found = sheets.insert(sheet, CountIndex(hokenNo, officePrefecture,
                                                    CsvInt(CsvFile1, CsvColumn(K::Sakusei), CsvRow)));
            if (*found >= 0)
                ++Counters[size_t(*found)];
        }
        // Every line but the sheet's total line is one service line: one case.
        if (*found >= 0 && CsvInt(CsvFile1, CsvColumn(K::LineNo), CsvRow, 99) != 99)
            ++Counters[size_t(*found + 1)];
    }
}

int Trpt8211::CountIndex(const QString &hokenNo, const QString &officePrefecture, int sakuseiKubun)
{
    // Example: an insurer in another prefecture with 作成区分 3 gives 0 + 8 = 8,
    // itmTakenTorikesiHoumonMai, and its cases go to 9. A number under two characters counts as
    // another prefecture.
    if (sakuseiKubun < 1 || sakuseiKubun > 3)
        return -1;
    // Insurer numbers and office codes begin with the prefecture's two digits. A sheet whose
    // insurer lies in the office's own prefecture counts under 自県分.
    const bool ownPrefecture = hokenNo.size() >= 2 && hokenNo.left(2) == officePrefecture;
    // Short stays no longer have a limit of their own: every sheet is a 訪問通所 sheet, the first
    // pair of counters of its row (短期入所 would be the second).
    return (ownPrefecture ? 12 : 0) + (sakuseiKubun - 1) * 4;
}

void Trpt8211::fillCounts()
{
    const QStringList names = CountItemNames();
    for (int i = 0; i < names.size(); ++i) {
        // A zero count prints blank, and any other count is widened; a name with no item is
        // skipped.
        if (TLRItem *it = LightRep1->findItem(names[i]))
            it->Text = Counters[size_t(i)] == 0 ? QString() : StrConv(QString::number(Counters[size_t(i)]), StrConvWide);
    }
}
