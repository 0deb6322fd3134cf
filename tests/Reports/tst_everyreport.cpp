// Every form and list of the program over one database whose names, addresses and other free
// texts are as long as their columns allow, in full-width characters:
// - every text shows whole inside its cell, at a legible size, and the long texts are printed
//   whole (not cut by the code);
// - printed through the real printing path (the print action, a QPrinter writing a file) at 300,
//   600 and 1,200 dpi, every text stands where the preview shows it, as large, within a pixel at
//   the preview's scale;
// - sample PDFs and PNG pages of them all, to look at.

#include "ClaimFormsFixture.h"
#include "Clock.h"
#include "KanriFixture.h"
#include "LRPainter.h"
#include "Rep7111.h"
#include "Rep7113_201504.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "Rep8171_201504.h"
#include "Rep8211.h"
#include "Rep8222.h"
#include "RepJigyousyoList.h"
#include "RepKyufuJisseKiList.h"
#include "RepKyufuKanriList.h"
#include "RepKyufuSeikyuList.h"
#include "RepRiyousyaList.h"
#include "RepRiyousyaListKaigodo.h"
#include "RepRiyousyaListTantousya.h"
#include "ReportPages.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using ClaimFixture::insert;

namespace {

// The free texts at the lengths of their columns.
const QString OfficeName = full(60, u"社会福祉法人さくら会介護予防支援センター本部"_s);
// Every business establishment is given this same name, address, telephone and fax text, so each
// list shows the longest text in every row it prints.
const QString OfficeName2 = full(60, u"医療法人ひまわり会訪問介護ステーション"_s);
const QString ServiceName = full(60, u"株式会社つばき小規模多機能型居宅介護事業所"_s);
const QString Addr1 = full(100, u"埼玉県さいたま市見沼区大字東大宮四丁目五番六号"_s);
const QString Addr2 = full(100, u"さくらビルディング東館南棟十二階一二〇三号室"_s);
const QString Tel = full(20, u"０４８－１２３－４５６７"_s);
const QString Fax = full(20, u"０４８－９８７－６５４３"_s);
// The postal number is a plain literal rather than a column-length text, so every recipient and
// establishment shares it.
const QString PostNo = u"330-000123"_s;
const QString InsurerName = full(60, u"埼玉県さいたま市見沼区"_s);
const QString Name1 = full(40, u"長谷川"_s);
const QString Name2 = full(40, u"花子"_s);
const QString Kana = full(80, u"ハセガワハナコ"_s);
const QString ManagerName = full(40, u"佐々木"_s);
const QString ItakuManagerName = full(40, u"武者小路"_s);
const QString Tekiyou = full(20, u"摘要"_s);
const QString RecipientAddr1 = full(100, u"東京都千代田区霞が関一丁目二番三号"_s);
const QString RecipientAddr2 = full(100, u"中央合同庁舎第五号館別館"_s);
const QString RecipientTel = full(20, u"０３－１１１１－２２２２"_s);

// These establishment codes are ten digits each and are passed to the fixture helpers and the
// work-file writers unchanged.
const QString OwnCode = u"1234567890"_s;
const QString ItakuCode = u"1234567891"_s;
const QString ServiceCode = u"1370000002"_s;
const QString InsurerNo = u"131011"_s;
const QString LongNo = u"0000000001"_s; // the recipient with the long texts
const QString ShortNo = u"0000000002"_s;

// The reports built with TodayClock and the member m_clock both start from this day at 9:00, so
// the lists and the forms see the same date.
const QDate Today(2015, 4, 15);
// The work copies' dates read in the century of this day.
const FixedClock TodayClock(QDateTime(Today, QTime(9, 0)));

// The establishment list's and the sheets' service classes with the longest names.
const QList<int> ServiceClasses{25, 69, 97, 0xA3, 0xA8, 13, 15};

// One report under test. name is the data-row tag and part of the sample file name. open builds
// and fills the report through the given prompter and hands back a raw pointer that the test must
// release with closeAndFree. mustShow lists texts that must appear whole in allText of its pages.
struct Report
{
    QString name;
    std::function<TBaseLRep *(Prompter &)> open;
    QStringList mustShow; // texts some item of the report prints whole
};

// Text ink: darker than this, outside the rules. A pixel between the two thresholds may go either
// way in two rasterizers; a text must hold its firm ink within the other's faint ink.
constexpr int FirmInk = 128;
constexpr int FaintInk = 224;

// Every ink test reads one byte per pixel, so both the preview and the paper go through this
// conversion first.
QImage gray(const QImage &img)
{
    return img.convertToFormat(QImage::Format_Grayscale8);
}

// The page's rules, frames and backgrounds without any text, widened by a pixel: what is not text.
QImage ruleMask(const LR::PageModel &page)
{
    // The copy keeps every frame and fill but no text. Rendering it therefore yields only what the
    // mask must exclude.
    LR::PageModel bare = page;
    for (LR::Element &e : bare.elements)
        e.text.clear();
    const QImage rules = gray(LR::RenderPageImage(bare));
    QImage mask(rules.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    for (int y = 0; y < rules.height(); ++y) {
        const uchar *line = rules.constScanLine(y);
        for (int x = 0; x < rules.width(); ++x) {
            // Any pixel under 250 in the bare render counts as non-text. It marks its whole 3x3
            // neighbourhood, clamped at the edges. For example, a rule pixel at (10,5) masks x
            // 9..11 and y 4..6, so text anti-aliasing that touches a rule cannot grow an ink box.
            if (line[x] >= 250)
                continue;
            for (int yy = qMax(0, y - 1); yy <= qMin(mask.height() - 1, y + 1); ++yy)
                for (int xx = qMax(0, x - 1); xx <= qMin(mask.width() - 1, x + 1); ++xx)
                    mask.scanLine(yy)[xx] = 255;
        }
    }
    // In the mask, 255 means rule and 0 means free for text. Only the zero pixels are read by
    // inkBox.
    return mask;
}

// The box of the text ink darker than `ink` inside `r`.
QRect inkBox(const QImage &img, const QImage &mask, const QRect &r, int ink)
{
    // The box starts null, and "|=" with a one-pixel rect unites them. A cell with no qualifying
    // pixel therefore returns a null rect.
    QRect box;
    // Clipping to both images keeps every scanline and column index in range when a cell reaches
    // past the page or when the paper is a pixel smaller than the preview.
    const QRect area = r.intersected(img.rect()).intersected(mask.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *line = img.constScanLine(y);
        const uchar *m = mask.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            if (line[x] < ink && m[x] == 0)
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

// Whether the firm ink of each image lies within a pixel of the faint ink of the other.
bool sameInk(const QImage &a, const QImage &b, const QImage &mask, const QRect &cell, QRect *boxA, QRect *boxB)
{
    *boxA = inkBox(a, mask, cell, FirmInk);
    *boxB = inkBox(b, mask, cell, FirmInk);
    // Each faint box grows by one pixel on every side, which gives the one-pixel tolerance. A firm
    // box at 10,10 20x8 passes against a faint box at 11,10 19x8, because the widened box starts
    // at 10,9.
    const QRect faintA = inkBox(a, mask, cell, FaintInk).adjusted(-1, -1, 1, 1);
    const QRect faintB = inkBox(b, mask, cell, FaintInk).adjusted(-1, -1, 1, 1);
    // A null firm box counts as within, so a cell where one image has no firm ink passes that
    // direction of the test.
    auto within = [](const QRect &firm, const QRect &faint) { return firm.isNull() || faint.contains(firm); };
    // Both directions must hold. A text that is larger or moved on either side fails even if the
    // other side's firm ink fits.
    return within(*boxA, faintB) && within(*boxB, faintA);
}

// Formats a box as "x,y wxh", for example "120,40 300x18", or "none" for a null box, for the
// failure lines.
QString boxText(const QRect &r)
{
    return r.isNull() ? u"none"_s : u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The texts of a page that do not show whole inside their cells, or that shrank below the legible
// size, one line each.
QStringList textsNotWhole(const LR::PageModel &page)
{
    // Each problem line names the element and the first 12 characters of its text, so a maintainer
    // can find the item in the report.
    QStringList out;
    for (const LR::Element &e : page.elements) {
        // Non-text elements and texts of only spaces have nothing to lay out and are skipped.
        if (e.kind != LR::Element::Text || e.text.trimmed().isEmpty())
            continue;
        const LR::TextStyle &s = e.style;
        // Only texts with normal spacing are measured here. Any other spacing style is left
        // unchecked.
        if (s.spacing != LR::Spacing::Normal)
            continue;
        // The layout is computed only to report the needed size in the message. The pass or fail
        // decision comes from TextFits.
        const LR::TextLayout t = LR::LayOutText(e);
        const QRectF inner = LR::InnerRect(e);
        if (!LR::TextFits(e))
            out << u"%1 \"%2\": needs %3x%4 in %5x%6 at %7 px"_s.arg(e.name, e.text.left(12))
                       .arg(t.bounds.width()).arg(t.bounds.height()).arg(inner.width()).arg(inner.height()).arg(s.sizePx);
        else if (s.minSizePx > 0 && s.sizePx < LR::MinLegiblePx - 0.01)
            out << u"%1: %2 px is below the legible size"_s.arg(e.name).arg(s.sizePx);
    }
    return out;
}

// Every text of the pages, "\n" and the wrapping left out.
QString allText(const QVector<LR::PageModel> &pages)
{
    // The result is one string for all pages, searched with contains by everyTextShowsWhole.
    QString out;
    for (const LR::PageModel &p : pages)
        for (const LR::Element &e : p.elements)
            out += QString(e.text).remove(u'\n') + u'\x1f';
    return out;
}

} // namespace

// Each private slot pair runs once per report: the _data slot supplies the names and the test slot
// builds that report afresh. The database and work files are built once in initTestCase and shared
// by all rows.
class TestEveryReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyTextShowsWhole_data();
    void everyTextShowsWhole();
    void paperIsThePreview_data();
    void paperIsThePreview();

private:
    void buildFixture();
    QVector<Report> reports() const;
    Report report(const QString &name) const;

    // Owned here: created in initTestCase, released in cleanupTestCase. Every report built by
    // reports() points into it, so it must outlive them.
    std::unique_ptr<TestDatabase> m_db;
    // The list reports receive this clock through a pointer captured in their lambdas.
    FixedClock m_clock{QDateTime(Today, QTime(9, 0))};
    // Database id of the own office. It is set by buildFixture and copied into the claim-list
    // lambda.
    int m_own = 0;
    // Paths of the work files in the database directory. The sheet and form reports read them by
    // path.
    QString m_kanriOld, m_kanriNew, m_claimOld, m_claimNew, m_programme;
};

void TestEveryReport::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    buildFixture();
}

void TestEveryReport::cleanupTestCase()
{
    m_db.reset();
}

void TestEveryReport::buildFixture()
{
    // The work files are written next to the database so they share its lifetime.
    const QString dir = m_db->dir();
    // The own office, one it entrusts plans to and a service establishment, all at their longest.
    m_own = ClaimFixture::jigyousyo(*m_db, OwnCode, 2, 2, 1, 0, 46);
    const int itaku = ClaimFixture::jigyousyo(*m_db, ItakuCode, 2, 2, 1, 6, 46);
    const int service = ClaimFixture::jigyousyo(*m_db, ServiceCode, 3, 2, 1, 4, 0);
    // This fourth establishment carries the same name and service classes as the service
    // establishment. It is the only one whose NO_LIST_UP becomes 1 below.
    const int hidden = ClaimFixture::jigyousyo(*m_db, u"1370000009"_s, 1, 2, 1, 6, 0);
    for (int c : {43, 175})
        insert(*m_db, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, m_own}, {u"SERVICE_CLASS"_s, c}});
    // The service establishment and the hidden one both receive every class in ServiceClasses.
    for (int c : ServiceClasses) {
        insert(*m_db, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, service}, {u"SERVICE_CLASS"_s, c}});
        insert(*m_db, u"M_JIGYOUSYO_SERVICE"_s, {{u"JIGYOUSYO_ID"_s, hidden}, {u"SERVICE_CLASS"_s, c}});
    }
    const QList<QPair<int, QString>> names{{m_own, OfficeName}, {itaku, OfficeName2}, {service, ServiceName}, {hidden, ServiceName}};
    for (const auto &[id, name] : names) {
        TQuery q(m_db->db());
        q.SQL << u"UPDATE M_JIGYOUSYO SET JIGYOUSYO_NAME = :N, JIGYOUSYO_POST_NO = :P, JIGYOUSYO_ADDR_1 = :A1,"_s
              << u"  JIGYOUSYO_ADDR_2 = :A2, TEL_NO = :T, FAX_NO = :F, NO_LIST_UP = :H WHERE JIGYOUSYO_ID = :ID"_s;
        q.bind(u"N"_s, name).bind(u"P"_s, PostNo).bind(u"A1"_s, Addr1).bind(u"A2"_s, Addr2).bind(u"T"_s, Tel);
        // The hidden flag is 1 only for the id bound as hidden. The other three stay listed.
        q.bind(u"F"_s, Fax).bind(u"H"_s, id == hidden ? 1 : 0).bind(u"ID"_s, id);
        q.execSQL();
    }
    insert(*m_db, u"M_JIGYOUSYO_SIEN_TANTO"_s, {{u"JIGYOUSYO_ID"_s, m_own}, {u"SIEN_TANTOU_ID"_s, 1},
                                                {u"SIEN_TANTOU_NO"_s, u"12345678"_s}, {u"SIEN_TANTOU_NAME"_s, ManagerName}});
    insert(*m_db, u"M_JIGYOUSYO_SIEN_TANTO"_s, {{u"JIGYOUSYO_ID"_s, itaku}, {u"SIEN_TANTOU_ID"_s, 2},
                                                {u"SIEN_TANTOU_NO"_s, u"87654321"_s}, {u"SIEN_TANTOU_NAME"_s, ItakuManagerName}});
    insert(*m_db, u"M_HOKENSYA"_s, {{u"HOKENSYA_NO"_s, InsurerNo}, {u"HOKENSYA_NAME"_s, InsurerName}});

    // The recipient with the long texts (hidden from the lists, so that its name is marked) and
    // one with short ones.
    struct Person
    {
        QString no, name1, name2, kana, addr1, addr2, tel, kouhi, jukyu, tekiyou;
        int listUp, birthday, sex;
    };
    // The first recipient has LIST_UP 0 and all long texts. The second has LIST_UP 1 and short or
    // empty texts.
    const QList<Person> people{
        {LongNo, Name1, Name2, Kana, RecipientAddr1, RecipientAddr2, RecipientTel, u"12131011"_s, u"1234567"_s, Tekiyou, 0,
         19351212, 2},
        {ShortNo, u"山田"_s, u"一郎"_s, u"ﾔﾏﾀﾞｲﾁﾛｳ"_s, u"千代田区"_s, QString(), u"03-1111-2222"_s, QString(), QString(),
         QString(), 1, 19280101, 1}};
    QList<int> ids;
    for (const Person &p : people) {
        const int id = insert(*m_db, u"M_RIYOUSYA"_s,
                              {{u"RIYOUSYA_NAME1"_s, p.name1}, {u"RIYOUSYA_NAME2"_s, p.name2}, {u"RIYOUSYA_KANA1"_s, p.kana},
                               {u"RIYOUSYA_BIRTHDAY"_s, p.birthday}, {u"RIYOUSYA_SEX"_s, p.sex},
                               {u"RIYOUSYA_POSTNO"_s, PostNo}, {u"RIYOUSTA_ADDR1"_s, p.addr1},
                               {u"RIYOUSTA_ADDR2"_s, p.addr2}, {u"RIYOUSYA_TELNO"_s, p.tel}, {u"LIST_UP"_s, p.listUp}},
                              u"RIYOUSYA_ID"_s);
        ids << id;
        insert(*m_db, u"M_RIYOUSYA_KAIGODO"_s,
               {{u"RIYOUSYA_ID"_s, id}, {u"HOKENSYA_NO"_s, InsurerNo}, {u"HIHOKENSYA_NO"_s, p.no}, {u"KAIGODO"_s, 11},
                {u"SUPPLY_START_DATE"_s, 20150401}, {u"SUPPLY_END_DATE"_s, 20160331},
                {u"KEIKAKU_JIGYOUSYO_ID"_s, m_own}, {u"KEIKAKU_TANTOUSYA_NO"_s, 12345678}, {u"ITAKU_SIEN"_s, 0}});
        // Sheets and claims of three service months: before April 2009, before April 2015 and from it.
        for (int month : {200903, 201503, 201504}) {
            // Only the long recipient's 201504 month is entrusted. Every other month keeps the
            // entrusted office and care manager at 0.
            const bool entrusted = p.no == LongNo && month == 201504;
            ClaimFixture::month(*m_db, id, month,
                                {{u"HOKENSYA_NO"_s, InsurerNo}, {u"HIHOKENSYA_NO"_s, p.no}, {u"KOUHI_FUTAN_NO"_s, p.kouhi},
                                 {u"KOUHI_JYUKYU_NO"_s, p.jukyu}, {u"KAIGODO"_s, month < 201504 ? 11 : 13},
                                 {u"NINTEI_START_DATE"_s, 20081201}, {u"NINTEI_END_DATE"_s, 20181130},
                                 {u"KEIKAKU_DATE"_s, 20081128}, {u"KEIKAKU_SAKUSEI"_s, 3},
                                 {u"KEIKAKU_JIGYOUSYO_ID"_s, m_own}, {u"KEIKAKU_TANTOUSYA_NO"_s, 12345678},
                                 {u"ITAKU_SIEN"_s, entrusted ? 1 : 0}, {u"ITAKU_JIGYOUSYO_ID"_s, entrusted ? itaku : 0},
                                 {u"ITAKU_TANTOUSYA_NO"_s, entrusted ? 87654321 : 0}, {u"GENDOGAKU"_s, 10473},
                                 {u"GENDOGAKU_START_DATE"_s, 20081201}, {u"GENDOGAKU_END_DATE"_s, 20181130},
                                 {u"TEKIYOU"_s, p.tekiyou}, {u"SAKUSEI"_s, 1}});
            // Each month gets one detail row per service class at the same establishment, with the
            // same figure, 9999.
            for (int c : ServiceClasses)
                ClaimFixture::meisai(*m_db, id, month, service, c, 9999);
            ClaimFixture::seikyu(*m_db, id, month, month < 201504 ? 462111 : 462111, 430, 99999,
                                 month > 200903 ? 300 : 0, month > 200903 ? 300 : 0);
        }
    }
    // The inserts above are committed before the claim engine's writers read them.
    m_db->tr().commit();

    // The work files the forms read, written by the claim engine's own writers.
    using KanriFixture::Line;
    // Builds one work file of a service month for both people. seikyuMonth is the claim month
    // passed to the writer.
    auto kanri = [&](const QString &path, const QString &month, int seikyuMonth) {
        QVector<KanriFixture::Recipient> rs;
        for (const Person &p : people) {
            KanriFixture::Recipient r;
            r.hihokensyaNo = p.no;
            r.hokenNo = InsurerNo;
            r.month = month;
            // The care level follows the same split as the database months: 11 before 201504, 13
            // from 201504 on.
            r.kaigodo = month.toInt() < 201504 ? 11 : 13;
            r.birthday = p.birthday;
            r.sex = p.sex;
            r.gendoStart = 200812;
            r.gendoEnd = 201811;
            r.gendogaku = 10473;
            r.keikakuSakusei = 1;
            // In these files the long recipient is entrusted in both months, with no own care
            // manager, unlike the database, which entrusts only 201504.
            r.careManager = p.no == LongNo ? 0 : 12345678;
            r.itakuOffice = p.no == LongNo ? ItakuCode : QString();
            r.itakuCareManager = p.no == LongNo ? 87654321 : 0;
            // Classes of 100 or more enter only from 201504. For 201503 this keeps 25, 69, 97, 13
            // and 15 and drops 0xA3 (163) and 0xA8 (168).
            for (int c : ServiceClasses)
                if (month.toInt() >= 201504 || c < 100)
                    r.lines << Line{ServiceCode, 5, c, 9999};
            rs << r;
        }
        KanriFixture::writeKanriFile(*m_db, path, m_own, OwnCode, rs, seikyuMonth);
    };
    m_kanriOld = dir + u"/tmpKyufu-201503.csv"_s;
    m_kanriNew = dir + u"/tmpKyufu-201504.csv"_s;
    // Each file is claimed in the month after its service month: 201503 is claimed in 201504, and
    // 201504 in 201505.
    kanri(m_kanriOld, u"201503"_s, 201504);
    kanri(m_kanriNew, u"201504"_s, 201505);
    m_claimOld = dir + u"/tmpKyufuSeikyu-200903.csv"_s;
    m_claimNew = dir + u"/tmpKyufuSeikyu-201504.csv"_s;
    m_programme = dir + u"/tmpYobocareSeikyu-201504.csv"_s;
    // A failing QVERIFY here records the failure and returns from buildFixture only, leaving the
    // later files unwritten.
    QVERIFY(ClaimFormsFixture::writeClaim(*m_db, m_claimOld, m_own, ids, 200903));
    QVERIFY(ClaimFormsFixture::writeClaim(*m_db, m_claimNew, m_own, ids, 201504));
    // This runs after m_claimNew is written, so only the programme claim file sees the changed
    // service code.
    m_db->exec(u"UPDATE R_KYUFU_SEIKYU SET SERVICE_CODE = 11477265 WHERE SEIKYU_MONTH = 201504"_s);
    QVERIFY(ClaimFormsFixture::writeClaim(*m_db, m_programme, m_own, ids, 201504, 2));
}

// The list is rebuilt on every call. Its lambdas capture pointers to the fixture's clock and data
// module, so they are valid only while the test object and database live.
QVector<Report> TestEveryReport::reports() const
{
    const FixedClock *clock = &m_clock;
    TDM1 *dm = &m_db->dm();
    const int own = m_own;
    const QStringList office{OfficeName};
    const QStringList person{Name1 + u"　"_s + Name2, Kana};
    // One sheet report per file. The flag picks the 201504 layout or the earlier one, and either
    // is returned through the Trpt8222 pointer.
    auto sheet = [dm](bool from201504, const QString &file) {
        return [dm, from201504, file](Prompter &p) -> TBaseLRep * {
            Trpt8222 *r = from201504 ? new Trpt8222_201504(*dm, p, TodayClock) : new Trpt8222(*dm, p, TodayClock);
            r->ShowReportFile(file);
            return r;
        };
    };
    // Wraps any maker of a form report so that it also loads the given claim work file before it
    // is returned.
    auto form = [](auto make, const QString &file) {
        return [make, file](Prompter &p) -> TBaseLRep * {
            auto *r = make(p);
            r->ShowReportFile(file);
            return r;
        };
    };
    return {
        {u"establishment-list"_s,
         [clock, dm](Prompter &p) -> TBaseLRep * {
             auto *r = new TrptJigyousyoList(*dm, p, *clock);
             r->ShowReport();
             return r;
         },
         {OfficeName, OfficeName2, ServiceName, Addr1 + Addr2, Tel, Fax}},
        {u"recipient-list"_s,
         [clock, dm](Prompter &p) -> TBaseLRep * {
             auto *r = new TrptRiyousyaList(*dm, p, *clock);
             r->ShowReport(true);
             return r;
         },
         {u"＊"_s + Name1 + u" "_s + Name2, RecipientAddr1 + RecipientAddr2, RecipientTel, OfficeName + ManagerName}},
        {u"recipient-list-by-period"_s,
         [clock, dm](Prompter &p) -> TBaseLRep * {
             auto *r = new TrptRiyousyaListKaigodo(*dm, p, *clock);
             r->ShowReport(201604, true);
             return r;
         },
         {u"＊＊"_s + Name1 + u" "_s + Name2, RecipientAddr1 + RecipientAddr2, OfficeName + ManagerName}},
        {u"recipient-list-by-care-manager"_s,
         [clock, dm](Prompter &p) -> TBaseLRep * {
             auto *r = new TrptRiyousyaListTantousya(*dm, p, *clock);
             r->ShowReport(true);
             return r;
         },
         {ManagerName, Name1 + u"　"_s + Name2, RecipientAddr1 + RecipientAddr2, RecipientTel}},
        {u"check-list"_s,
         [clock, dm](Prompter &p) -> TBaseLRep * {
             auto *r = new TrptKyufuKanriList(*dm, p, *clock);
             r->ShowReport(201504, 1);
             return r;
         },
         {u"事業所："_s + OfficeName2, Name1 + u"　"_s + Name2, ServiceName}},
        {u"benefit-record-list"_s,
         [clock, dm](Prompter &p) -> TBaseLRep * {
             // The benefit-record list prints the establishments listed in P_JIGYOUSYO. Emptying
             // the table first leaves just the service establishment, with print number 1.
             TQuery q(dm->DB_MORVINT);
             q.SQL << u"DELETE FROM P_JIGYOUSYO"_s;
             q.execSQL();
             q.SQL = QStringList{u"INSERT INTO P_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, PRINT_NO)"_s,
                                 u"SELECT JIGYOUSYO_ID, JIGYOUSYO_CODE, 1 FROM M_JIGYOUSYO WHERE JIGYOUSYO_CODE = :C"_s};
             q.bind(u"C"_s, ServiceCode);
             q.execSQL();
             auto *r = new TrptKyufuJisseKiList(*dm, p, *clock);
             r->ShowReport(201504, -1);
             return r;
         },
         {ServiceName + u"　様"_s, OfficeName, OfficeName2, Kana, Name1 + u"　"_s + Name2}},
        {u"sheet-before-201504"_s, sheet(false, m_kanriOld), {InsurerName, Kana, OfficeName, ServiceName}},
        {u"sheet-from-201504"_s, sheet(true, m_kanriNew), {InsurerName, Kana, OfficeName, ServiceName}},
        {u"sheet-summary"_s,
         [dm, file = m_kanriNew](Prompter &p) -> TBaseLRep * {
             auto *r = new Trpt8211(*dm, p, TodayClock);
             r->ShowReportFile(201505, file);
             return r;
         },
         {OfficeName, Addr1}},
        {u"claim-form-before-201504"_s, form([dm](Prompter &p) { return new Trpt7111(*dm, p, TodayClock); }, m_claimOld),
         {OfficeName, Addr1}},
        {u"claim-form-from-201504"_s, form([dm](Prompter &p) { return new Trpt7111_201504(*dm, p, TodayClock); }, m_claimNew),
         {OfficeName, Addr1}},
        {u"programme-claim-form"_s, form([dm](Prompter &p) { return new Trpt7113_201504(*dm, p, TodayClock); }, m_programme),
         {OfficeName, Addr1}},
        {u"statements-before-200904"_s, form([dm](Prompter &p) { return new Trpt8122_8123(*dm, p, TodayClock); }, m_claimOld),
         {OfficeName, Kana, Name1 + u"　"_s + Name2, Tekiyou}},
        {u"statements-from-200904"_s, form([dm](Prompter &p) { return new Trpt8124_8125(*dm, p, TodayClock); }, m_claimNew),
         {OfficeName, Kana, Name1 + u"　"_s + Name2, Tekiyou}},
        {u"programme-statements"_s, form([dm](Prompter &p) { return new Trpt8171_201504(*dm, p, TodayClock); }, m_programme),
         {OfficeName, Kana, Name1 + u"　"_s + Name2}},
        {u"claim-list"_s,
         [clock, own, dm](Prompter &p) -> TBaseLRep * {
             // The recipients the claim-data screen hands over (the sheets refill the table).
             TQuery q(dm->DB_MORVINT);
             // Every recipient is put back into P_RIYOUSYA, with its id as its print number, since
             // earlier rows may have refilled the table.
             q.SQL << u"DELETE FROM P_RIYOUSYA"_s;
             q.execSQL();
             q.SQL = QStringList{u"INSERT INTO P_RIYOUSYA (RIYOUSYA_ID, PRINT_NO)"_s,
                                 u"SELECT RIYOUSYA_ID, RIYOUSYA_ID FROM M_RIYOUSYA"_s};
             q.execSQL();
             auto *r = new TrptKyufuSeikyuList(*dm, p, *clock);
             r->ShowReport(own, 201504, 201505);
             return r;
         },
         {OfficeName, InsurerName, Name1 + u"　"_s + Name2}},
    };
}

// This is a linear search over a freshly built list. An unknown name yields a default Report whose
// open is empty, and calling an empty std::function throws.
Report TestEveryReport::report(const QString &name) const
{
    for (const Report &r : reports())
        if (r.name == name)
            return r;
    return {};
}

// One data row per report, tagged with its name so failures name the report.
void TestEveryReport::everyTextShowsWhole_data()
{
    QTest::addColumn<QString>("name");
    for (const Report &r : reports())
        QTest::newRow(qPrintable(r.name)) << r.name;
}

void TestEveryReport::everyTextShowsWhole()
{
    QFETCH(QString, name);
    const Report rep = report(name);
    ScriptedPrompter p;
    // The report is opened and paged with the scripted prompter. Any entry in the prompter's log
    // fails the row, and the message prints its texts.
    TBaseLRep *r = rep.open(p);
    const QVector<LR::PageModel> pages = allPages(r);
    QVERIFY2(p.log.isEmpty(), qPrintable(p.texts().join(u'\n')));
    QVERIFY(!pages.isEmpty());
    QStringList problems;
    for (const LR::PageModel &page : pages)
        for (const QString &o : textsNotWhole(page))
            problems << u"page %1: "_s.arg(page.pageNumber) + o;
    // The same element failing twice on one page gives identical lines, so each is warned about
    // once.
    problems.removeDuplicates();
    for (const QString &line : std::as_const(problems))
        qWarning("%s", qPrintable(line));
    QVERIFY2(problems.isEmpty(), qPrintable(u"%1 texts do not show whole in their cells"_s.arg(problems.size())));
    // The mustShow texts are checked after the fit check, so a text can be whole in its cell yet
    // still fail here if the code cut it.
    const QString printed = allText(pages);
    for (const QString &text : rep.mustShow)
        QVERIFY2(printed.contains(text), qPrintable(u"not printed whole: "_s + text));

    // A sample to look at.
    const QString pdf = ReportSampleDir() + u"/long-texts-"_s + name + u".pdf"_s;
    // The sample is printed before the report is freed, and at least one page must be written.
    QVERIFY(r->PrintToPdf(pdf, TBaseLRep::PrintRange::All) > 0);
    closeAndFree(r);
    if (HavePdfToPng())
        QVERIFY2(PdfToPng(pdf, 60), qPrintable(pdf));
}

void TestEveryReport::paperIsThePreview_data()
{
    // Both tests run over the same report names.
    everyTextShowsWhole_data();
}

void TestEveryReport::paperIsThePreview()
{
    QFETCH(QString, name);
    // The comparison needs pdftoppm to rasterise the printed file, so without it the row is
    // skipped, not failed.
    if (!HavePdfToPng())
        QSKIP("pdftoppm is not installed: the printed file cannot be looked at");
    ScriptedPrompter p;
    TBaseLRep *r = report(name).open(p);
    const QVector<LR::PageModel> pages = allPages(r);
    // The preview's pages as the preview shows them, and what on them is not text.
    QVector<QImage> previews, masks;
    // The preview images and masks are made once and reused for all three resolutions.
    for (const LR::PageModel &page : pages) {
        previews << gray(LR::RenderPageImage(page));
        masks << ruleMask(page);
    }
    QStringList problems;
    int compared = 0;
    for (int dpi : {300, 600, 1200}) {
        // Each resolution prints into its own temporary directory, which is removed when the loop
        // iteration ends.
        QTemporaryDir out;
        const QString file = out.filePath(u"printed.pdf"_s);
        // The print action with its dialog answered: all pages, to a file, at this resolution.
        r->PrintDialogHook = [&](TBaseLRep::PrintChoice &choice, QPrinter &printer) {
            choice.range = TBaseLRep::PrintRange::All;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setResolution(dpi);
            return true;
        };
        r->ActPrint->trigger();
        QVERIFY2(p.log.isEmpty(), qPrintable(p.texts().join(u'\n')));
        // The print must cover as many pages as the preview and keep the requested resolution, or
        // the per-page comparison would pair the wrong images.
        QCOMPARE(r->PrintedPages().size(), pages.size());
        QCOMPARE(r->printer().resolution(), dpi);

        // The paper at the preview's scale.
        QProcess proc;
        // pdftoppm writes one grey PGM per page at 96 dpi, named from the given prefix.
        proc.start(QStandardPaths::findExecutable(u"pdftoppm"_s),
                   {u"-r"_s, u"96"_s, u"-gray"_s, file, out.filePath(u"page"_s)});
        QVERIFY(proc.waitForFinished(60000) && proc.exitCode() == 0);
        for (int i = 0; i < pages.size(); ++i) {
            const LR::PageModel &page = pages[i];
            // The page number is zero-padded to the digit count of the page total, matching the
            // file names: page 3 of 12 reads page-03.pgm.
            const QString pgm = out.filePath(u"page-%1.pgm"_s.arg(page.pageNumber, pages.size() >= 10 ? 2 : 1, 10, QChar(u'0')));
            const QImage paper = gray(QImage(pgm));
            QVERIFY2(!paper.isNull(), qPrintable(pgm));
            // Paper and preview must agree in size within a pixel, so an element's rect addresses
            // the same area in both images.
            QVERIFY2(qAbs(paper.width() - previews[i].width()) <= 1 && qAbs(paper.height() - previews[i].height()) <= 1,
                     qPrintable(u"paper %1x%2"_s.arg(paper.width()).arg(paper.height())));
            for (const LR::Element &e : page.elements) {
                if (e.kind != LR::Element::Text || e.text.trimmed().isEmpty())
                    continue;
                QRect seen, printed;
                ++compared;
                // toAlignedRect takes the smallest whole-pixel rect around the element. Ink is
                // compared only inside that cell, with the rules masked out.
                if (!sameInk(previews[i], paper, masks[i], e.rect.toAlignedRect(), &seen, &printed))
                    problems << u"%1 dpi, page %2 %3 \"%4\": preview %5, paper %6"_s.arg(dpi).arg(page.pageNumber)
                                    .arg(e.name, e.text.left(10), boxText(seen), boxText(printed));
            }
        }
    }
    closeAndFree(r);
    for (const QString &line : std::as_const(problems))
        qWarning("%s", qPrintable(line));
    // Across three resolutions, more than 30 compared texts guards against a run that passes
    // without comparing anything.
    QVERIFY(compared > 30);
    QVERIFY2(problems.isEmpty(), qPrintable(u"%1 of %2 texts are printed elsewhere or in another size"_s.arg(problems.size()).arg(compared)));
}

// Runs every private slot of TestEveryReport, each test once per data row.
QTEST_MAIN(TestEveryReport)
#include "tst_everyreport.moc"
