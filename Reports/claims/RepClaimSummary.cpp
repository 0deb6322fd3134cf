/*
 * Loads a submission work file and prints the claim form for one kind of summary record, one page
 * per office. ShowReportFile clears the totals and takes the claim month from the control record.
 * It takes the service month from the first matching data record. It puts the insurance summary
 * (law 0, kind 1) into HokenSyukei[1] and hands each other matching summary to the form's
 * takeSummary. The offices are then read into m_offices and the page master gets one key per
 * office. finishLayout must run once the form's layout exists, since it finds the boxes by name.
 */
#include "RepClaimSummary.h"

#include "DataModule1.h"
#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "UnitApplication.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"

using namespace Qt::StringLiterals;
using namespace ClaimParts;

TrptClaimSummary::TrptClaimSummary(TDM1 &dm, const SubmissionFileType &type, Prompter &prompter, const Clock &clock,
                                   TReportNotice *notice, QWidget *owner)
    : TBaseLRep(prompter, notice, owner), CsvFile1(clock), m_type(type), m_dm(dm)
{
    CsvFile1.setSeparator(u","_s);
}

void TrptClaimSummary::finishLayout()
{
    // The service month goes into four boxes, the office number into ten and the postcode into
    // seven; these counts must match the boxes the form's layout has.
    TeikyouMonthItems = CollectReportItems(*LightRep1, u"itmTeikyouMonth"_s, 4);
    JigyousyoNoItems = CollectReportItems(*LightRep1, u"itmJigyousyoNo"_s, 10);
    PostNoItems = CollectReportItems(*LightRep1, u"itmPostNo"_s, 7);
    dsMast = &m_master;
    // After each page the master moves to the next office; at eof it stays put, and fillOffice
    // then blanks the office block.
    OnPageAfterPrint = [this] {
        if (!m_master.eof())
            m_master.next();
    };
}

TLRItem *TrptClaimSummary::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

void TrptClaimSummary::ShowReport()
{
    ShowReportFile(WorkDataFolder + m_type.workFile());
}

void TrptClaimSummary::ShowReportFile(const QString &fileName)
{
    // Every print starts from empty totals: a second print on an open window must not keep the
    // previous file's rows.
    TeikyouMonth = 0;
    SeikyuMonth = 0;
    HokenSyukei.fill(TKaigoSyukei{});
    clearKouhi();
    try {
        CsvFile1.LoadFromFile(fileName);
        FillPrintJigyousyo(m_dm, CsvFile1, m_type.code());
        SeikyuMonth = ControlSeikyuMonth(CsvFile1);
        const int rows = CsvFile1.GetRowCount();
        for (int r = 0; r < rows; ++r) {
            if (CsvInt(CsvFile1, SubmissionColumn::RecordClass, r) != SubmissionRecordClass::Data
                || CsvText(CsvFile1, CsvColumn(SyukeiField::RecordKind), r) != m_type.summaryKind())
                continue;
            // Only the first matching record sets the service month; later records leave it as it
            // is.
            if (TeikyouMonth == 0)
                TeikyouMonth = CsvInt(CsvFile1, CsvColumn(SyukeiField::KyufuMonth), r);
            // A default of -1 keeps an empty or unreadable field from matching law 0 or kind 1.
            const int law = CsvInt(CsvFile1, CsvColumn(SyukeiField::LawNo), r, -1);
            const int kind = CsvInt(CsvFile1, CsvColumn(SyukeiField::HokenKouhi), r, -1);
            // Only index 1 is filled here; a later insurance summary replaces an earlier one.
            if (law == 0 && kind == 1)
                HokenSyukei[1] = SyukeiFromRow(CsvFile1, r);
            else
                takeSummary(r, law, kind);
        }
        // The offices are read now: another report refilling P_JIGYOUSYO cannot change this one.
        m_offices = ReadPrintOffices(m_dm);
        QStringList keys;
        for (const Office &o : std::as_const(m_offices))
            keys << o.code;
        m_master.close();
        m_master.Rows = keys;
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

void TrptClaimSummary::fillMonth()
{
    SetBoxTextLeft(TeikyouMonthItems, EraMonthDigits(TeikyouMonth));
    item("itmTeikyouEra")->Text = EraNameOfMonth(TeikyouMonth);
}

void TrptClaimSummary::fillOffice()
{
    item("itmSeikyuDate")->Text = EraNameOfMonth(SeikyuMonth) + u"　　年　　月　　日"_s;
    if (m_master.eof()) {
        SetBoxTextLeft(JigyousyoNoItems, QString(10, u' '));
        SetBoxTextLeft(PostNoItems, QString(7, u' '));
        item("itmJigyousyoName")->Text.clear();
        item("itmJigyousyoAddr")->Text.clear();
        item("itmJigyousyo_TelNo")->Text.clear();
        return;
    }
    // recNo indexes m_offices, because the master's keys were built from it in the same order.
    const Office &o = m_offices.at(m_master.recNo());
    SetBoxTextLeft(JigyousyoNoItems, o.code);
    item("itmJigyousyoName")->Text = o.name;
    SetBoxTextLeft(PostNoItems, PostDigits(o.postNo));
    item("itmJigyousyoAddr")->Text = o.addr1;
    item("itmJigyousyo_TelNo")->Text = o.tel;
}
