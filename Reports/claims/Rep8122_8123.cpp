/*
 * Prints 介護予防サービス statements, five per page, from the "8122" and "8123" records of the claim work
 * file. ShowReportFile loads the CSV, extracts the office and statement rows, and fills m_master
 * with one key per statement row, so the master's record number indexes m_rows. When a page
 * prints, the header and office bands read the current row through current(). Each of the five
 * grid cells calls fillBlock, which prints the current row and advances m_master, or blanks the
 * cell. ItemNo, PrevHokensyaNo, PrevKouhiFutanNo and BlankBlock carry state from cell to cell;
 * ResetRunState clears them.
 */
#include "Rep8122_8123.h"

#include "PrintWorkTables.h"
#include "RecordFields.h"
#include "ReportStyles.h"
#include "StatementLayout.h"
#include "UnitApplication.h"
#include "UnitCodeTable.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"

using namespace Qt::StringLiterals;
using LR::LineStyle;
using namespace ClaimParts;
using namespace StatementLayout;

// Points to the most recently constructed instance; the destructor resets it.
Trpt8122_8123 *rpt8122_8123 = nullptr;

Trpt8122_8123::Trpt8122_8123(Prompter &prompter, TReportNotice *notice, QWidget *owner) : TBaseLRep(prompter, notice, owner)
{
    CsvFile1.setSeparator(u","_s);
    LightRep1->Margins = QMarginsF(65, 58, 47, 61);
    buildLayout();
    // The report's master dataset is m_master, whose row keys ShowReportFile sets.
    dsMast = &m_master;
    rpt8122_8123 = this;
}

Trpt8122_8123::~Trpt8122_8123()
{
    // Cleared only when it still refers to this object, so destroying an older instance does not
    // wipe a newer one.
    if (rpt8122_8123 == this)
        rpt8122_8123 = nullptr;
}

TLRItem *Trpt8122_8123::item(const char *name) const
{
    return LightRep1->findItem(QString::fromLatin1(name));
}

// Collects the n numbered items starting with prefix, in order. Each one holds one character of a
// value spread over digit boxes.
QVector<TLRItem *> Trpt8122_8123::boxes(const char *prefix, int n) const
{
    return CollectReportItems(*LightRep1, QString::fromLatin1(prefix), n);
}

void Trpt8122_8123::buildLayout()
{
    const double W = 680;
    BuildHeader(*LightRep1, W, 52, 24);
    // These two bands come from BuildHeader. Their fill callbacks are attached here, so they must
    // exist under these names.
    LightRep1->findPanel(u"LRLayoutPanel2"_s)->BeforePrint = [this] { fillHeader(); };
    LightRep1->findPanel(u"LRLayoutPanel26"_s)->BeforePrint = [this] { fillOffice(); };

    auto *p7 = LightRep1->addBand(u"LRLayoutPanel7"_s, 0, W);
    p7->FillRest = true;
    const double bh = 144;
    // Columns of a block: number 21, insured person 210, name and dates 294, claim 155. The
    // reading and the name (80 and 81 characters) take three lines each at the smallest size.
    const double ix = 21, iw = 210, mx = ix + iw, mw = 294, cx = mx + mw, cw = W - cx;
    p7->addText(u"LRItemKouban"_s, QRectF(0, 9, ix, 24), u"項番"_s, CaptionStyle(9));
    p7->addText(u"LRItemHihokensyaHead"_s, QRectF(ix, 9, iw + mw, 24), u"被保険者"_s, CaptionStyle(12));
    p7->addText(u"LRItemSeikyuKeisan"_s, QRectF(cx, 9, cw, 24), u"請求計算"_s, CaptionStyle(12));
    // Five rows of 144 give five statement blocks per page, each printed from the LRSubPanel1
    // template. OnPrintCell passes the cell's row index, 0–4, to fillBlock.
    auto *grid = p7->addGrid(u"LRGridPanel1"_s, QRectF(0, 33, W, 5 * bh), 5);
    TLRPanel *block = LightRep1->addTemplate(u"LRSubPanel1"_s, QSizeF(W, bh));
    grid->setRowTemplate(block);
    grid->OnPrintCell = [this](int r, int) { fillBlock(r); };

    const LR::TextStyle box = DigitBox();
    LR::TextStyle smallBox = box;
    smallBox.px(13);
    auto cap = [](double px) { return CaptionStyle(px); };
    const LR::TextStyle field = LR::FieldStyle(12, 2);
    block->addText(u"itmNo"_s, QRectF(0, 0, ix, bh), QString(), cap(12));

    // Insured person.
    const double bw = 15; // a digit box
    block->addText(u"LRItemHiHokenNo"_s, QRectF(ix, 0, 60, 24), u"被保険者番号"_s, cap(9));
    block->addBoxes(u"itmHiHokenNo"_s, 10, QRectF(ix + 60, 0, bw, 24), bw, smallBox);
    block->addText(u"LRItemKouhiJyukyuNo"_s, QRectF(ix, 24, 60, 24), u"公費受給者番号"_s, cap(8));
    block->addBoxes(u"itmKouhiJyukyuNo"_s, 7, QRectF(ix + 60, 24, bw, 24), bw, smallBox);
    block->addText(u"LRItemPad1"_s, QRectF(ix + 60 + 7 * bw, 24, iw - 60 - 7 * bw, 24), QString(), LR::DataStyle());
    block->addText(u"LRItemBirthDay"_s, QRectF(ix, 48, 60, 40), u"生年月日"_s, cap(10));
    block->addText(u"LRItemBirthFrame"_s, QRectF(ix + 60, 48, iw - 60, 40), QString(), LR::DataStyle());
    for (int i = 0; i < 3; ++i)
        block->addText(u"itmWareki%1"_s.arg(i + 1), QRectF(ix + 61 + i * 49, 49, 49, 16), QString(), PlainStyle(10).center());
    const QStringList ymd{u"年"_s, u"月"_s, u"日"_s};
    // Lays out three pairs of digit boxes, each followed by a 13-wide 年, 月 or 日 label. Boxes are
    // named prefix1..prefix6. The step is 2w + 13: w = 14 gives 41, which is why から and まで sit at
    // 3 * 41. The font is min(13, w - 3): 13 for w = 16, 11 for w = 14.
    auto dateBoxes = [&](const QString &prefix, double x, double y, double h, double w) {
        LR::TextStyle dateBox = smallBox;
        dateBox.px(qMin(13.0, w - 3));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 2; ++j)
                block->addText(prefix + QString::number(i * 2 + j + 1), QRectF(x + i * (2 * w + 13) + j * w, y, w, h),
                               QString(), dateBox);
            block->addText(prefix + u"Label%1"_s.arg(i + 1), QRectF(x + i * (2 * w + 13) + 2 * w, y, 13, h), ymd[i],
                           PlainStyle(11).center());
        }
    };
    dateBoxes(u"itmBirthDay"_s, ix + 72, 66, 20, 16);
    block->addText(u"itmTitleKaigodo"_s, QRectF(ix, 88, 60, 28), QString(), cap(10));
    block->addText(u"itmKaigodo"_s, QRectF(ix + 60, 88, iw - 60, 28), QString(), field);
    block->addText(u"itmTitleSienTantouNo"_s, QRectF(ix, 116, 60, 28), QString(), cap(8));
    block->addBoxes(u"itmSienTantouNo"_s, 8, QRectF(ix + 60, 116, bw, 28), bw, smallBox);
    block->addText(u"LRItemPad2"_s, QRectF(ix + 60 + 8 * bw, 116, iw - 60 - 8 * bw, 28), QString(), LR::DataStyle());

    // Name, sex and dates.
    block->addText(u"LRItemFurigana"_s, QRectF(mx, 0, 60, 30), u"（フリガナ）"_s, cap(8));
    LR::TextStyle name = field;
    name.margin = 1;
    block->addText(u"itmFurigana"_s, QRectF(mx + 60, 0, mw - 60, 30), QString(), LR::TextStyle(name).px(10));
    block->addText(u"LRItemName"_s, QRectF(mx, 30, 60, 28), u"氏　名"_s, cap(11));
    block->addText(u"itmName"_s, QRectF(mx + 60, 30, mw - 60, 28), QString(), LR::TextStyle(name).px(14).center());
    block->addText(u"LRItemSex"_s, QRectF(mx, 58, 60, 20), u"性　別"_s, cap(11));
    block->addText(u"LRItemSexFrame"_s, QRectF(mx + 60, 58, mw - 60, 20), QString(), LR::DataStyle());
    block->addText(u"itmSex1"_s, QRectF(mx + 70, 58, 70, 20), QString(), PlainStyle(11).center());
    block->addText(u"itmSex2"_s, QRectF(mx + 140, 58, 70, 20), QString(), PlainStyle(11).center());
    block->addText(u"itmTitleNintei"_s, QRectF(mx, 78, 60, 38), QString(), cap(10));
    block->addText(u"LRItemNinteiFrame"_s, QRectF(mx + 60, 78, mw - 60, 38), QString(), LR::DataStyle());
    block->addText(u"itmStartEra"_s, QRectF(mx + 61, 78, 26, 19), QString(), PlainStyle(10).center());
    dateBoxes(u"itmStartDate"_s, mx + 87, 78, 19, 14);
    block->addText(u"LRItemKara"_s, QRectF(mx + 87 + 3 * 41, 78, 24, 19), u"から"_s, PlainStyle(9));
    block->addText(u"itmEndEra"_s, QRectF(mx + 61, 97, 26, 19), QString(), PlainStyle(10).center());
    dateBoxes(u"itmEndDate"_s, mx + 87, 97, 19, 14);
    block->addText(u"LRItemMade"_s, QRectF(mx + 87 + 3 * 41, 97, 24, 19), u"まで"_s, PlainStyle(9));
    block->addText(u"itmTitleKeikakuDate"_s, QRectF(mx, 116, 60, 28), QString(), cap(8));
    block->addText(u"LRItemKeikakuFrame"_s, QRectF(mx + 60, 116, mw - 60, 28), QString(), LR::DataStyle());
    block->addText(u"itmKeikakuEra"_s, QRectF(mx + 61, 120, 26, 20), QString(), PlainStyle(10).center());
    dateBoxes(u"itmKeikakuDate"_s, mx + 87, 120, 20, 14);

    // The claim: a caption column and six boxes of 16.
    block->addText(u"itmTitleServiceCode"_s, QRectF(cx, 0, 59, 32), QString(), cap(9));
    block->addBoxes(u"itmServiceCode"_s, 6, QRectF(cx + 59, 4, 16, 24), 16, smallBox);
    block->addText(u"LRItemTanisu"_s, QRectF(cx, 32, 59, 32), u"単位数"_s, cap(10));
    block->addBoxes(u"itmTaniSu"_s, 6, QRectF(cx + 59, 36, 16, 24), 16, smallBox);
    block->addText(u"itmTitleSeikyuGaku"_s, QRectF(cx, 64, 59, 32), QString(), cap(10));
    block->addBoxes(u"itmSeikyuGaku"_s, 6, QRectF(cx + 59, 68, 16, 24), 16, smallBox);
    block->addText(u"LRItemTekiyou"_s, QRectF(cx, 96, 59, 48), u"摘要"_s, cap(10));
    block->addText(u"itmTekiyou"_s, QRectF(cx + 59, 96, cw - 59, 48), QString(), LR::TextStyle(field).px(11));
    block->addText(u"LRItemClaimFrame"_s, QRectF(cx + 59, 0, cw - 59, 96), QString(), LR::DataStyle());

    // These titles use \n\r as the line break, as the block labels do; some of the items are
    // created by BuildHeader, not here.
    item("itmTitleSienJigyousya")->Text = u"介護予防\n\r支援事業者"_s;
    item("itmTitleJigyousyoNo")->Text = u"事業所\n\r番号"_s;
    item("itmTitleJigyousyoName")->Text = u"事業所\n\r名称"_s;
    item("itmJigyousyoName")->Text = u"事業所\n\r名称"_s;
    item("itmTitleKaigodo")->Text = u"要介護\n\r状態区分"_s;
    item("itmTitleSienTantouNo")->Text = u"担当介護支援\n\r専門員番号"_s;
    item("itmTitleNintei")->Text = u"認定\n\r有効期間"_s;
    item("itmTitleKeikakuDate")->Text = u"サービス計\n\r画作成依頼\n\r届出年月日"_s;
    item("itmTitleServiceCode")->Text = u"サービス\n\rコード"_s;
    item("itmTitleSeikyuGaku")->Text = u"請求\n\r金額"_s;
}

void Trpt8122_8123::ShowReport(int Month)
{
    // The month is not used. The file name is fixed, and the month is taken from the records.
    Q_UNUSED(Month);
    ShowReportFile(WorkDataFolder + u"tmpKyufuSeikyu.csv"_s);
}

void Trpt8122_8123::ShowReportFile(const QString &fileName)
{
    using C = WorkColumn;
    using F = SeikyuField;
    static const QVector<WorkColumn> columns{
        {u"SIKIBETU"_s, CsvColumn8123(F::RecordKind), C::IntegerText},
        {u"JIGYOUSYO_CODE"_s, CsvColumn8123(F::JigyousyoNo), C::Text},
        {u"JIGYOUSYO_KUBUN"_s, CsvColumn8123(F::SiteiKubun), C::IntegerText},
        {u"TAISYOU_MONTH"_s, CsvColumn8123(F::KyufuMonth), C::Integer},
        {u"HOKENSYA_NO"_s, CsvColumn8123(F::HokensyaNo), C::Text},
        {u"TANISU_TANKA"_s, CsvColumn8123(F::Tanka), C::IntegerText},
        {u"HIHOKENSYA_NO"_s, CsvColumn8123(F::HihokensyaNo), C::Text},
        {u"KOUHI_FUTAN_NO"_s, CsvColumn8123(F::KouhiFutanNo), C::Text},
        {u"KOUHI_JUKYU_NO"_s, CsvColumn8123(F::KouhiJyukyuNo), C::Text},
        {u"BIRTHDAY"_s, CsvColumn8123(F::Birthday), C::Integer},
        {u"SEX_CODE"_s, CsvColumn8123(F::Sex), C::Integer},
        {u"KAIGODO"_s, CsvColumn8123(F::Kaigodo), C::Integer},
        {u"NINTEI_START_DATE"_s, CsvColumn8123(F::NinteiStartDate), C::Integer},
        {u"NINTEI_END_DATE"_s, CsvColumn8123(F::NinteiEndDate), C::Integer},
        {u"KEIKAKU_SAKUSEI_DATE"_s, CsvColumn8123(F::KeikakuDate), C::Integer},
        {u"SERVICE_CODE"_s, CsvColumn8123(F::ServiceCode), C::Integer},
        {u"TANISU"_s, CsvColumn8123(F::Tanisu), C::Integer},
        {u"SEIKYUGAKU"_s, CsvColumn8123(F::SeikyuGaku), C::Integer},
        {u"KAIGO_SIEN_TANTOU_NO"_s, CsvColumn8123(F::TantouNo), C::Text},
        {u"TEKIYOU"_s, CsvColumn8123(F::Tekiyou), C::Text},
        {u"LOAD_NO"_s, -1, C::LoadNo}};
    try {
        CsvFile1.LoadFromFile(fileName);
        FillPrintJigyousyo(CsvFile1, u"711"_s);
        // Only records whose kind is 8123 or 8122 become statement rows.
        FillPrintKyufuSeikyu(CsvFile1, columns, [this](int row) {
            const QString kind = CsvText(CsvFile1, CsvColumn8123(SeikyuField::RecordKind), row);
            return kind == u"8123"_s || kind == u"8122"_s;
        });
        m_rows = ReadStatementRows();
        const QVector<Office> offices = ReadPrintOffices();
        // The first office read is printed on every page. With no office the code stays empty.
        m_officeCode = offices.isEmpty() ? QString() : offices.first().code;
        QStringList keys;
        for (const StatementRow &r : std::as_const(m_rows))
            keys << QString::number(r.loadNo);
        m_master.close();
        // One key per statement row, in the order of m_rows. current() relies on this to use recNo
        // as an index into m_rows.
        m_master.Rows = keys;
    } catch (const std::exception &e) {
        // Any exception during loading reports the failure and skips the preview.
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

void Trpt8122_8123::ResetRunState()
{
    ItemNo = 0;
    PrevHokensyaNo.clear();
    PrevKouhiFutanNo.clear();
    BlankBlock = false;
}

const StatementRow *Trpt8122_8123::current() const
{
    // Returns null once every row has been printed, which makes the remaining cells blank.
    return m_master.eof() ? nullptr : &m_rows.at(m_master.recNo());
}

void Trpt8122_8123::fillHeader()
{
    if (const StatementRow *row = current())
        FillHeader(*LightRep1, *row);
}

void Trpt8122_8123::fillOffice()
{
    const StatementRow *row = current();
    // With no current row, the unit price is passed as 0.
    FillOffice(*LightRep1, m_officeCode, row ? row->tanisuTanka : 0, QString());
}

void Trpt8122_8123::fillBlock(int cell)
{
    BlankBlock = false;
    const StatementRow *row = current();
    // A cell after the first goes blank when the rows have run out or when the insurer or
    // public-expense number differs from the block above. m_master is not advanced, so that row
    // waits for the next page's first cell. Example: rows A, A, B print A in cells 0 and 1, leave
    // cells 2–4 blank, and print B in cell 0 of the next page.
    if (!row || (cell > 0 && (row->hokensyaNo != PrevHokensyaNo || row->kouhiFutanNo != PrevKouhiFutanNo))) {
        BlankBlock = true;
        blankBlock();
        return;
    }
    // Only cell 0 can reach here with a new group, so numbering restarts at 1 for each
    // insurer/public-expense pair.
    if (row->hokensyaNo != PrevHokensyaNo || row->kouhiFutanNo != PrevKouhiFutanNo)
        ItemNo = 0;
    ++ItemNo;
    item("itmNo")->Text = QString::number(ItemNo);
    SetBoxTextLeft(boxes("itmHiHokenNo", 10), row->hihokensyaNo);
    const Person person = LookupHiHokensya(row->hihokensyaNo);
    item("itmFurigana")->Text = person.kana;
    item("itmName")->Text = person.name;
    SetBoxTextLeft(boxes("itmKouhiJyukyuNo", 7), row->kouhiJukyuNo);
    const QStringList wareki = WarekiChoices(row->birthday);
    for (int i = 0; i < 3; ++i)
        LightRep1->findItem(u"itmWareki%1"_s.arg(i + 1))->Text = wareki[i];
    // No era item is passed for the birthday, because the era is shown through the three itmWareki
    // choices set just above.
    SetEraDate(nullptr, boxes("itmBirthDay", 6), row->birthday);
    item("itmKaigodo")->Text = QString::number(row->kaigodo) + u" "_s + GetKaigodoName(row->kaigodo);
    SetBoxTextLeft(boxes("itmSienTantouNo", 8), row->kaigoSienTantouNo);
    const QStringList sex = SexChoices(row->sexCode);
    item("itmSex1")->Text = sex[0];
    item("itmSex2")->Text = sex[1];
    SetEraDate(item("itmStartEra"), boxes("itmStartDate", 6), row->ninteiStartDate);
    SetEraDate(item("itmEndEra"), boxes("itmEndDate", 6), row->ninteiEndDate);
    SetEraDate(item("itmKeikakuEra"), boxes("itmKeikakuDate", 6), row->keikakuSakuseiDate);
    SetBoxTextRight(boxes("itmServiceCode", 6), QString::number(row->serviceCode));
    SetBoxTextRight(boxes("itmTaniSu", 6), QString::number(row->tanisu));
    SetBoxTextRight(boxes("itmSeikyuGaku", 6), QString::number(row->seikyugaku));
    item("itmTekiyou")->Text = row->tekiyou;
    // The group of this block is remembered for the next cell's comparison and then the row is
    // consumed. The advance must stay last, because current() above depends on the unadvanced
    // position.
    PrevHokensyaNo = row->hokensyaNo;
    PrevKouhiFutanNo = row->kouhiFutanNo;
    m_master.next();
}

void Trpt8122_8123::blankBlock()
{
    for (const char *n : {"itmNo", "itmKaigodo", "itmFurigana", "itmName", "itmTekiyou", "itmStartEra", "itmEndEra",
                          "itmKeikakuEra"})
        item(n)->Text.clear();
    // Each box group is filled with as many spaces as it has boxes, overwriting the previous
    // block's characters.
    SetBoxTextLeft(boxes("itmHiHokenNo", 10), QString(10, u' '));
    SetBoxTextLeft(boxes("itmKouhiJyukyuNo", 7), QString(7, u' '));
    SetBoxTextLeft(boxes("itmBirthDay", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmSienTantouNo", 8), QString(8, u' '));
    SetBoxTextLeft(boxes("itmStartDate", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmEndDate", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmKeikakuDate", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmServiceCode", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmTaniSu", 6), QString(6, u' '));
    SetBoxTextLeft(boxes("itmSeikyuGaku", 6), QString(6, u' '));
    // The era and sex choices are reset to what WarekiChoices and SexChoices give for 0, so the
    // choice labels still print in a blank block.
    const QStringList wareki = WarekiChoices(0);
    for (int i = 0; i < 3; ++i)
        LightRep1->findItem(u"itmWareki%1"_s.arg(i + 1))->Text = wareki[i];
    const QStringList sex = SexChoices(0);
    item("itmSex1")->Text = sex[0];
    item("itmSex2")->Text = sex[1];
}
