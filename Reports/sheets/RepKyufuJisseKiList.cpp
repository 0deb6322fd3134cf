/*
 * Builds a landscape list of one service month's planned units, one or more pages per
 * establishment listed in P_JIGYOUSYO. load reads offices, care-manager names, establishments and
 * the month's planned lines into memory once, then planPages splits them into pages. Each master
 * row is the index of one page, and the master moves on after each page prints. The header band is
 * filled from the current page's establishment and its first row's recipient. Each recipient row
 * is filled by printRow, which records the row so that the nested service grid's printServiceRow
 * can find that recipient's lines.
 */
#include "RepKyufuJisseKiList.h"

#include "Clock.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "UnitCodeTable.h"
#include "UnitEra.h"
#include "UnitKaigoSeikyuClass.h"
#include "UnitReport.h"
#include "UnitStrConv.h"

#include <QHash>

#include <tuple>

using namespace Qt::StringLiterals;
using LR::LineStyle;

namespace {
// The nine column widths add up to exactly this: 40+186+94+140+250+80+80+60+121 = 1051. The row
// template places its cells at the same offsets as the heads.
const double W = 1051;
// The grid band's 582 points are split evenly over the GridRows recipient rows. Each row holds
// ServiceRows service lines of RowH / ServiceRows points.
const double RowH = 582.0 / TrptKyufuJisseKiList::GridRows;
} // namespace

TrptKyufuJisseKiList::TrptKyufuJisseKiList(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice,
                                           QWidget *owner)
    : TBaseLRep(prompter, notice, owner), m_clock(clock), m_dm(dm)
{
    LightRep1->setLandscape(true);
    LightRep1->Margins.setLeft(36);
    LightRep1->Margins.setBottom(20);
    LightRep1->Title = u"給付実績一覧表"_s;
    buildLayout();
    dsMast = &m_master;
    // One master row is one page of m_pages, so the master advances once per printed page, not
    // once per grid row. printHeader and printRow both read the page at the master's record
    // number.
    OnPageAfterPrint = [this] { m_master.next(); };
}

TLRItem *TrptKyufuJisseKiList::item(const char *name) const
{
    // Looks an item up by the name buildLayout gave it, so a renamed item in buildLayout must be
    // renamed at every call here too.
    return LightRep1->findItem(QString::fromLatin1(name));
}

void TrptKyufuJisseKiList::buildLayout()
{
    auto *p1 = LightRep1->addBand(u"LRLayoutPanel1"_s, 116, W);
    LR::TextStyle title;
    title.px(20).center().setBold();
    p1->addText(u"LRItemTitle"_s, QRectF(300, 0, W - 600, 28), u"給付実績一覧表"_s, title);
    LR::TextStyle plain;
    plain.px(13);
    LR::TextStyle right = plain;
    right.right();
    LR::TextStyle small;
    small.px(12).wrap();
    small.align = Qt::AlignLeft | Qt::AlignTop;
    p1->addText(u"itmTeikyouMonth"_s, QRectF(0, 4, 300, 20), QString(), plain);
    p1->addText(u"itmDate"_s, QRectF(W - 300, 4, 300, 20), QString(), right);
    LR::TextStyle office = plain;
    office.px(15).edge(LR::Bottom, LineStyle::Single);
    LR::TextStyle name = plain;
    name.fit();
    name.align = Qt::AlignLeft | Qt::AlignTop;
    // The offices' names take two lines at the smallest size, their care managers and contacts two.
    p1->addText(u"LRItemServiceJigyousyo"_s, QRectF(0, 34, 130, 24), u"サービス事業所："_s, office);
    p1->addText(u"itmServiceJigyousyoCode"_s, QRectF(130, 34, 110, 24), QString(), office);
    p1->addText(u"itmServiceJigyousyoName"_s, QRectF(240, 34, 420, 24), QString(), LR::TextStyle(office).fit());
    p1->addText(u"itmKyotakuCode"_s, QRectF(0, 62, 100, 24), QString(), LR::TextStyle(plain).top());
    p1->addText(u"itmKyotakuName"_s, QRectF(100, 62, 420, 24), QString(), name);
    p1->addText(u"itmKyotakuTantou"_s, QRectF(0, 86, 520, 30), QString(), LR::TextStyle(small).fit());
    p1->addText(u"itmItakusakiTitle"_s, QRectF(530, 62, 80, 24), QString(), LR::TextStyle(plain).top());
    p1->addText(u"itmItakuCode"_s, QRectF(610, 62, 100, 24), QString(), LR::TextStyle(plain).top());
    p1->addText(u"itmItakuName"_s, QRectF(710, 62, W - 710, 24), QString(), name);
    p1->addText(u"itmItakuTantou"_s, QRectF(530, 86, W - 530, 30), QString(), LR::TextStyle(small).fit());
    // The header is filled just before its band prints, so it reflects whichever page the master
    // is on at that moment.
    p1->BeforePrint = [this] { printHeader(); };

    struct Column
    {
        QString caption;
        double width;
    };
    // The name column holds the longest reading and name (80 and 81 characters) on eight lines.
    const Column heads[] = {{u"項番"_s, 40},         {u"氏　　名"_s, 186},  {u"生年月日・性別"_s, 94},
                            {u"要介護度"_s, 140},    {u"サービス（種類）名称"_s, 250}, {u"計画単位数"_s, 80},
                            {u"変更単位数"_s, 80},   {u"変更有無"_s, 60},   {u"備　　考"_s, 121}};
    auto *p3 = LightRep1->addBand(u"LRLayoutPanel3"_s, 20, W);
    double x = 0;
    for (const Column &c : heads) {
        LR::TextStyle head;
        head.px(12).center().frame(LineStyle::Single);
        // Each head item's name carries its x offset, which gives all nine a distinct name.
        p3->addText(u"LRItemHead%1"_s.arg(int(x)), QRectF(x, 0, c.width, 20), c.caption, head);
        x += c.width;
    }

    // The grid always has GridRows rows per page. Rows past the page's planned rows print blank
    // because rowRecipient returns null for them.
    auto *grid = LightRep1->addBand(u"LRLayoutPanel4"_s, 582, W)->addGrid(u"LRGridPanel1"_s, QRectF(0, 0, W, 582), GridRows);
    TLRPanel *row = grid->rowTemplate();
    LR::TextStyle cell;
    cell.px(12).fit().edge(LR::Top, LineStyle::Half).edge(LR::Left, LineStyle::Single).edge(LR::Right, LineStyle::Single);
    cell.margin = 3;
    LR::TextStyle centred = cell;
    centred.center();
    row->addText(u"itmNo"_s, QRectF(0, 0, 40, RowH), QString(), centred);
    row->addText(u"itmName"_s, QRectF(40, 0, 186, RowH), QString(), cell);
    row->addText(u"itmSex"_s, QRectF(226, 0, 94, RowH), QString(), centred);
    row->addText(u"itmKaigodo"_s, QRectF(320, 0, 140, RowH), QString(), cell);
    row->addText(u"LRItemHenkouUmu"_s, QRectF(870, 0, 60, RowH), QString(), cell);
    row->addText(u"LRItemBikou"_s, QRectF(930, 0, W - 930, RowH), QString(), cell);
    // The nested grid sits under the three service heads at x = 460: 250 + 80 + 80 = 410 wide,
    // with ServiceRows lines of about 20.8 points each (RowH ≈ 83.1 / 4).
    auto *service = row->addGrid(u"GridService"_s, QRectF(460, 0, 410, RowH), ServiceRows);
    const double sh = RowH / ServiceRows;
    LR::TextStyle line = cell;
    LR::TextStyle units = line;
    units.right();
    service->rowTemplate()->addText(u"itmService"_s, QRectF(0, 0, 250, sh), QString(), line);
    service->rowTemplate()->addText(u"itmTaniSu"_s, QRectF(250, 0, 80, sh), QString(), units);
    service->rowTemplate()->addText(u"LRItemHenkouTani"_s, QRectF(330, 0, 80, sh), QString(), units);
    // Each outer cell must print before its nested service cells. printRow stores the row in
    // m_row, and printServiceRow reads m_row to find the recipient.
    grid->OnPrintCell = [this](int r, int) { printRow(r); };
    service->OnPrintCell = [this](int r, int) { printServiceRow(r); };

    auto *p2 = LightRep1->addBand(u"LRLayoutPanel2"_s, 18, W);
    LR::TextStyle note;
    note.px(12).edge(LR::Top, LineStyle::Single);
    p2->addText(u"LRItemNote"_s, QRectF(0, 0, W, 18),
                u"単位数の変更がなければ記載の必要がありません。変更がある場合には変更有無○記しの上、変更内容を記載して下さい。"_s,
                note);
}

QString TrptKyufuJisseKiList::EraShortDate(int date)
{
    // A date that fails IsValidYmd, such as 0 for an unset birthday, prints as nothing.
    if (!IsValidYmd(date))
        return QString();
    const TEraDateParts e = DateToEraParts(date);
    return e.Letter + e.Year + u'.' + e.Month + u'.' + e.Day;
}

QString TrptKyufuJisseKiList::ServiceText(int serviceClass)
{
    // Below 100 the class prints in decimal (13 gives "13"); from 100 on it prints in upper-case
    // hexadecimal (162 gives "A2"). The code is then widened and put in full-width brackets ahead
    // of the class name.
    const QString code = serviceClass < 100 ? QString::number(serviceClass)
                                            : QString::number(serviceClass, 16).toUpper().rightJustified(2, u'0');
    return u"（"_s + StrConv(code, StrConvWide) + u"）"_s + GetServiceClassName201504(serviceClass);
}

void TrptKyufuJisseKiList::ShowReport(int KyufuMonth, int KeikakuJigyousyoId)
{
    // Today comes from the injected clock, turned into a yyyymmdd integer for the era conversion.
    item("itmDate")->Text = DateToEraParts(m_clock.today().toString(u"yyyyMMdd"_s).toInt()).dateText();
    // KyufuMonth 202404 becomes 20240401, the first of the month. A month that makes no valid date
    // leaves the heading empty.
    item("itmTeikyouMonth")->Text =
        IsValidYmd(KyufuMonth * 100 + 1)
            ? StrConv(DateToEraParts(KyufuMonth * 100 + 1).monthText() + u"分"_s, StrConvWide)
            : QString();
    try {
        // If any query throws, the failure is reported and no preview opens.
        load(KyufuMonth, KeikakuJigyousyoId);
    } catch (const std::exception &e) {
        ReportFailed(e);
        return;
    }
    ShowPreview();
}

// Everything a run prints is read here, once, so that nothing another screen does to the tables
// while the preview is open can change its pages.
void TrptKyufuJisseKiList::load(int kyufuMonth, int keikakuJigyousyoId)
{
    // Clearing first means a second ShowReport on the same object starts from nothing instead of
    // adding to the previous run's data.
    m_master.close();
    m_establishments.clear();
    m_offices.clear();

    {
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, TEL_NO, FAX_NO FROM M_JIGYOUSYO"_s};
        for (q.open(); !q.eof(); q.next())
            m_offices.insert(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger(),
                             Office{q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(), q.fieldByName(u"JIGYOUSYO_NAME"_s).asString(),
                                    q.fieldByName(u"TEL_NO"_s).asString(), q.fieldByName(u"FAX_NO"_s).asString()});
    }
    m_tantou.load(m_dm);
    // byEstablishment maps each JIGYOUSYO_ID to its index in m_establishments so the line query
    // can find its establishment. If an id appears twice in P_JIGYOUSYO, only its last index is
    // kept, and the earlier entry prints a header page with no recipients.
    QHash<int, size_t> byEstablishment;
    {
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT"_s,
                            u"  P_JIGYOUSYO.JIGYOUSYO_ID,"_s,
                            u"  P_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
                            u"  M_JIGYOUSYO.JIGYOUSYO_NAME"_s,
                            u"FROM"_s,
                            u"  P_JIGYOUSYO"_s,
                            u"    LEFT JOIN M_JIGYOUSYO ON P_JIGYOUSYO.JIGYOUSYO_ID = M_JIGYOUSYO.JIGYOUSYO_ID"_s,
                            u"ORDER BY"_s,
                            u"  P_JIGYOUSYO.JIGYOUSYO_CODE, P_JIGYOUSYO.PRINT_NO"_s};
        // Establishments are kept in code then PRINT_NO order, which is the order their pages
        // print in.
        for (q.open(); !q.eof(); q.next()) {
            Establishment e;
            e.id = q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger();
            e.code = q.fieldByName(u"JIGYOUSYO_CODE"_s).asString();
            e.name = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
            byEstablishment.insert(e.id, m_establishments.size());
            m_establishments.push_back(std::move(e));
        }
    }
    {
        // One row per planned line at a chosen establishment, recipients together, their lines in
        // class order.
        TQuery q(m_dm.DB_MORVINT);
        q.SQL = QStringList{u"SELECT"_s,
                            u"  R_KYUFU_MEISAI.JIGYOUSYO_ID,"_s,
                            u"  R_KYUFU_MEISAI.RIYOUSYA_ID,"_s,
                            u"  R_KYUFU_MEISAI.SERVICE_CLASS,"_s,
                            u"  R_KYUFU_MEISAI.KYUFU_TANI,"_s,
                            u"  R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID,"_s,
                            u"  R_KYUFU_MONTH.KEIKAKU_TANTOUSYA_NO,"_s,
                            u"  R_KYUFU_MONTH.ITAKU_JIGYOUSYO_ID,"_s,
                            u"  R_KYUFU_MONTH.ITAKU_TANTOUSYA_NO,"_s,
                            u"  R_KYUFU_MONTH.NINTEI_START_DATE,"_s,
                            u"  R_KYUFU_MONTH.NINTEI_END_DATE,"_s,
                            u"  R_KYUFU_MONTH.KAIGODO,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_KANA1,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_SEX,"_s,
                            u"  M_RIYOUSYA.RIYOUSYA_BIRTHDAY"_s,
                            u"FROM"_s,
                            u"  R_KYUFU_MEISAI"_s,
                            u"    LEFT JOIN R_KYUFU_MONTH ON (R_KYUFU_MEISAI.KYUFU_MONTH = R_KYUFU_MONTH.KYUFU_MONTH)"_s,
                            u"      AND (R_KYUFU_MEISAI.RIYOUSYA_ID = R_KYUFU_MONTH.RIYOUSYA_ID)"_s,
                            // A recipient deleted from the recipient list keeps its sheets; they
                            // are no longer listed.
                            u"    INNER JOIN M_RIYOUSYA ON R_KYUFU_MEISAI.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                            u"WHERE"_s,
                            u"  R_KYUFU_MEISAI.KYUFU_MONTH = :KYUFU_MONTH"_s};
        // With a planning office chosen (id above 0), only lines from plans that office made
        // itself are read: kinds 1 and 3, not entrusted. An id of 0 or -1 reads every plan of the
        // month.
        if (keikakuJigyousyoId > 0) {
            q.SQL << u"  AND R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID = :KEIKAKU_JIGYOUSYO_ID"_s
                  << u"  AND (R_KYUFU_MONTH.KEIKAKU_SAKUSEI = 1 OR R_KYUFU_MONTH.KEIKAKU_SAKUSEI = 3)"_s
                  << u"  AND R_KYUFU_MONTH.ITAKU_SIEN = 0"_s;
            q.bind(u"KEIKAKU_JIGYOUSYO_ID"_s, keikakuJigyousyoId);
        }
        // Within an establishment the recipients that share a header (planning office, entrusted
        // office and their care managers) come together, in kana order.
        q.SQL << u"ORDER BY"_s
              << u"  R_KYUFU_MEISAI.JIGYOUSYO_ID, R_KYUFU_MONTH.KEIKAKU_JIGYOUSYO_ID, R_KYUFU_MONTH.KEIKAKU_TANTOUSYA_NO,"_s
              << u"  R_KYUFU_MONTH.ITAKU_JIGYOUSYO_ID, R_KYUFU_MONTH.ITAKU_TANTOUSYA_NO, M_RIYOUSYA.RIYOUSYA_KANA1,"_s
              << u"  R_KYUFU_MEISAI.RIYOUSYA_ID, R_KYUFU_MEISAI.SERVICE_CLASS"_s;
        q.bind(u"KYUFU_MONTH"_s, kyufuMonth);
        for (q.open(); !q.eof(); q.next()) {
            // Lines at an establishment missing from P_JIGYOUSYO are dropped.
            const auto at = byEstablishment.constFind(q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger());
            if (at == byEstablishment.constEnd())
                continue;
            auto &recipients = m_establishments[*at].recipients;
            const int id = q.fieldByName(u"RIYOUSYA_ID"_s).asInteger();
            // A new Recipient starts whenever the id differs from the last one added to this
            // establishment. This works because every ORDER BY key before RIYOUSYA_ID is the same
            // for all of a recipient's lines at one establishment, so those lines always arrive
            // together.
            if (recipients.empty() || recipients.back().riyousyaId != id) {
                Recipient r;
                r.riyousyaId = id;
                r.kana = q.fieldByName(u"RIYOUSYA_KANA1"_s).asString();
                r.name1 = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString();
                r.name2 = q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
                r.birthday = q.fieldByName(u"RIYOUSYA_BIRTHDAY"_s).asInteger();
                r.sex = q.fieldByName(u"RIYOUSYA_SEX"_s).asInteger();
                r.kaigodo = q.fieldByName(u"KAIGODO"_s).asInteger();
                r.ninteiStart = q.fieldByName(u"NINTEI_START_DATE"_s).asInteger();
                r.ninteiEnd = q.fieldByName(u"NINTEI_END_DATE"_s).asInteger();
                r.keikakuId = q.fieldByName(u"KEIKAKU_JIGYOUSYO_ID"_s).asInteger();
                r.keikakuTantou = q.fieldByName(u"KEIKAKU_TANTOUSYA_NO"_s).asInteger();
                r.itakuId = q.fieldByName(u"ITAKU_JIGYOUSYO_ID"_s).asInteger();
                r.itakuTantou = q.fieldByName(u"ITAKU_TANTOUSYA_NO"_s).asInteger();
                recipients.push_back(std::move(r));
            }
            // Lines arrive in SERVICE_CLASS order and keep that order.
            recipients.back().lines.push_back(
                Line{q.fieldByName(u"SERVICE_CLASS"_s).asInteger(), q.fieldByName(u"KYUFU_TANI"_s).asInteger()});
        }
    }
    planPages();
}

void TrptKyufuJisseKiList::planPages()
{
    m_pages.clear();
    for (size_t e = 0; e < m_establishments.size(); ++e) {
        const auto &recipients = m_establishments[e].recipients;
        // An establishment without recipients still gets its page with the header.
        m_pages.push_back(Page{int(e), {}});
        // Recipients with equal tuples may share a page. A different tuple forces a new page,
        // because printHeader prints a single planning and entrusted block per page.
        auto header = [](const Recipient &r) {
            return std::tuple(r.keikakuId, r.keikakuTantou, r.itakuId, r.itakuTantou);
        };
        // Numbers count recipients from 1 within one establishment and keep counting across its
        // later pages.
        int number = 0;
        for (size_t i = 0; i < recipients.size(); ++i) {
            const Recipient &r = recipients[i];
            Page *page = &m_pages.back();
            // Compares against the recipient of the page's first row, which printHeader uses for
            // the whole page.
            if (!page->rows.empty() && header(recipients[size_t(page->rows.front().recipient)]) != header(r)) {
                m_pages.push_back(Page{int(e), {}});
                page = &m_pages.back();
            }
            ++number;
            // The loop runs at least once, so a recipient without lines still gets a row. Each row
            // covers ServiceRows lines; for example, 9 lines give rows starting at 0, 4 and 8,
            // numbered n, 0, 0.
            for (size_t first = 0; first == 0 || first < r.lines.size(); first += ServiceRows) {
                // A full page opens another page for the same establishment, even partway through
                // a recipient's lines. The continuing rows repeat the name.
                if (int(page->rows.size()) == GridRows) {
                    m_pages.push_back(Page{int(e), {}});
                    page = &m_pages.back();
                }
                page->rows.push_back(RowRef{int(i), int(first), first == 0 ? number : 0});
            }
        }
    }
    // The master keys are the page indexes "0", "1", and so on, so the master's record number
    // indexes m_pages directly.
    QStringList keys;
    for (size_t i = 0; i < m_pages.size(); ++i)
        keys << QString::number(i);
    m_master.Rows = keys;
}

const TrptKyufuJisseKiList::Page *TrptKyufuJisseKiList::currentPage() const
{
    // Past the last page there is no page, and callers print blanks.
    return m_master.eof() ? nullptr : &m_pages[size_t(m_master.recNo())];
}

const TrptKyufuJisseKiList::Recipient *TrptKyufuJisseKiList::rowRecipient(int row, const RowRef **ref) const
{
    const Page *page = currentPage();
    // A negative row, or a row past the page's planned rows, gives null.
    if (!page || row < 0 || row >= int(page->rows.size()))
        return nullptr;
    const RowRef &r = page->rows[size_t(row)];
    if (ref)
        *ref = &r;
    return &m_establishments[size_t(page->establishment)].recipients[size_t(r.recipient)];
}

void TrptKyufuJisseKiList::officeBlock(int officeId, int tantouNo, TLRItem *code, TLRItem *name, TLRItem *tantou) const
{
    // An office id not in M_JIGYOUSYO clears all three items.
    const auto office = m_offices.constFind(officeId);
    if (office == m_offices.constEnd()) {
        code->Text.clear();
        name->Text.clear();
        tantou->Text.clear();
        return;
    }
    code->Text = office->code;
    name->Text = office->name;
    QString contact;
    // TEL and FAX are separated by eight spaces, and either is left out when empty; with only a
    // fax the line starts with "FAX : ".
    if (!office->tel.isEmpty())
        contact = u"TEL : "_s + office->tel + QString(8, u' ');
    if (!office->fax.isEmpty())
        contact += u"FAX : "_s + office->fax;
    const auto person = m_tantou.find(officeId, tantouNo);
    // The care-manager line comes first, and only when a name is found for this office and number.
    tantou->Text = (person ? u"担当者 ： "_s + *person + u"\n\r"_s : QString()) + contact;
}

void TrptKyufuJisseKiList::printHeader()
{
    const Page *page = currentPage();
    const Establishment *e = page ? &m_establishments[size_t(page->establishment)] : nullptr;
    item("itmServiceJigyousyoCode")->Text = e ? e->code : QString();
    item("itmServiceJigyousyoName")->Text = e ? e->name + u"　様"_s : QString();
    // The first row's recipient speaks for the whole page, because planPages gives every row of a
    // page the same offices and care managers. A page with no rows looks up office 0 for both
    // blocks.
    const Recipient *r = rowRecipient(0);
    officeBlock(r ? r->keikakuId : 0, r ? r->keikakuTantou : 0, item("itmKyotakuCode"), item("itmKyotakuName"),
                item("itmKyotakuTantou"));
    officeBlock(r ? r->itakuId : 0, r ? r->itakuTantou : 0, item("itmItakuCode"), item("itmItakuName"),
                item("itmItakuTantou"));
    // The entrusted title shows only when the entrusted block has a code or a name.
    item("itmItakusakiTitle")->Text = item("itmItakuName")->Text.isEmpty() && item("itmItakuCode")->Text.isEmpty()
                                          ? QString()
                                          : u"【委託先】"_s;
}

void TrptKyufuJisseKiList::printRow(int row)
{
    // printServiceRow reads m_row to find this row's recipient.
    m_row = row;
    const RowRef *ref = nullptr;
    const Recipient *r = rowRecipient(row, &ref);
    TLRItem *no = item("itmNo");
    TLRItem *name = item("itmName");
    TLRItem *sex = item("itmSex");
    TLRItem *kaigodo = item("itmKaigodo");
    // The same items serve every row, so they are cleared first; otherwise a blank row would
    // repeat the previous row's text.
    no->Text.clear();
    name->Text.clear();
    sex->Text.clear();
    kaigodo->Text.clear();
    if (!r)
        return;
    // The name prints on continuation rows too, so every row shows whose lines it holds.
    name->Text = r->kana + u"\n\r"_s + r->name1 + u"　"_s + r->name2;
    if (ref->number == 0)
        return; // a row that goes on with the recipient's lines names whose they are, nothing more
    no->Text = QString::number(ref->number);
    const QString born = EraShortDate(r->birthday);
    // The birth date goes above the sex. Sex codes 1 and 2 print as 男 and 女, and any other code
    // prints nothing.
    sex->Text = (born.isEmpty() ? QString() : born + u"\n\r"_s)
                + (r->sex == 1 ? u"男"_s : r->sex == 2 ? u"女"_s : QString());
    // Shows the care level's number and name, then the certification period. The end date is added
    // only when the start date is valid.
    QString level = QString::number(r->kaigodo) + u"\n\r"_s + GetKaigodoName201404(r->kaigodo) + u"\n\r"_s;
    if (IsValidYmd(r->ninteiStart)) {
        level += EraShortDate(r->ninteiStart) + u"～"_s;
        if (IsValidYmd(r->ninteiEnd))
            level += u"   "_s + EraShortDate(r->ninteiEnd);
    }
    kaigodo->Text = level;
}

void TrptKyufuJisseKiList::printServiceRow(int serviceRow)
{
    const RowRef *ref = nullptr;
    const Recipient *r = rowRecipient(m_row, &ref);
    TLRItem *service = item("itmService");
    TLRItem *units = item("itmTaniSu");
    const size_t line = ref ? size_t(ref->firstLine + serviceRow) : 0;
    if (!r || line >= r->lines.size()) {
        service->Text.clear();
        units->Text.clear();
        return;
    }
    service->Text = ServiceText(r->lines[line].serviceClass);
    units->Text = FormatThousandsBlank(r->lines[line].units);
}
