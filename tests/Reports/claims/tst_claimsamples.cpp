// Every claim form from one fixture: sample PDFs turned into PNG pages for people to look at
// (<build>/tests/report-samples/claims-*), and every text measured against its cell at
// the fonts used, so that no caption is cut or broken inside a word.

#include "ClaimFormsFixture.h"
#include "ClaimPages.h"
#include "Clock.h"
#include "LRPainter.h"
#include "Rep7111.h"
#include "Rep7113_201504.h"
#include "Rep8122_8123.h"
#include "Rep8124_8125.h"
#include "Rep8171_201504.h"
#include "RepKyufuSeikyuList.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ClaimFormsFixture;
using namespace ClaimPages;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {

// A sample holds one rendered report. Its name gives the PDF's file name, and its pages are kept
// for the overflow check after the report has been closed.
struct Sample
{
    QString name;
    QVector<LR::PageModel> pages;
    QString pdf;
};

// The texts of a page that do not show whole in their cells, one line each.
QStringList overflows(const LR::PageModel &page)
{
    // The 8×8 image serves only as a paint device whose resolution the font metrics take. Dividing
    // dots per inch by 0.0254 metres gives dots per metre, so 96 dpi would give 3780.
    QImage device(8, 8, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(LR::Dpi / 0.0254));
    device.setDotsPerMeterY(qRound(LR::Dpi / 0.0254));
    QStringList out;
    // Only text elements with something other than whitespace are measured; every other element is
    // passed over.
    for (const LR::Element &e : page.elements) {
        if (e.kind != LR::Element::Text || e.text.trimmed().isEmpty())
            continue;
        const LR::TextStyle &s = e.style;
        const QFontMetricsF fm(LR::FontFor(s, LR::Dpi), &device);
        // The style's margin narrows the cell on the left and right only; the height stays whole.
        const QRectF inner = e.rect.adjusted(s.margin, 0, -s.margin, 0);
        // Half a unit of tolerance keeps a text that fits to within rounding from being reported.
        const double slack = 0.5;
        // Each failing check below overwrites why, so an element yields at most one line, carrying
        // the reason of the last check that failed.
        QString why;
        // Laid out as the painter lays it out: every text must fit its cell's height; a caption
        // must also show each of its lines whole, not broken inside a word.
        const bool caption = e.name.startsWith(u"LRItem"_s) || e.name.contains(u"Title"_s) || e.name.endsWith(u"Label"_s);
        if (s.spacing == LR::Spacing::Normal) {
            // The bounding rectangle is taken with the painter's alignment, plus word wrapping
            // when the style wraps, so a wrapped text reports the height of all its lines.
            const int flags = int(s.align) | (s.wordWrap ? int(Qt::TextWordWrap) : 0);
            const QRectF needed = fm.boundingRect(inner, flags, e.text);
            if (needed.height() > inner.height() + slack)
                why = u"needs %1 high in %2"_s.arg(needed.height()).arg(inner.height());
            if (needed.width() > inner.width() + slack)
                why = u"needs %1 wide in %2"_s.arg(needed.width()).arg(inner.width());
            // Each explicit line of a caption is measured unwrapped. A line that fits only by
            // being broken is reported even when the wrapped height still fits.
            if (caption)
                for (const QString &line : e.text.split(u'\n'))
                    if (fm.horizontalAdvance(line) > inner.width() + slack)
                        why = u"line \"%1\" is %2 wide in %3"_s.arg(line).arg(fm.horizontalAdvance(line)).arg(inner.width());
        } else {
            // Evenly spaced text is measured glyph by glyph, with line breaks dropped. For
            // example, 5 glyphs at a maxWidth of 12 need 60 across the inner width. When spacing
            // is vertical, each glyph takes a line height of the inner height instead.
            const int glyphs = int(QString(e.text).remove(u'\n').size());
            const bool vertical = s.spacing == LR::Spacing::EvenVertical;
            const double need = glyphs * (vertical ? fm.height() : fm.maxWidth());
            const double room = vertical ? inner.height() : inner.width();
            // The cross direction must also hold a single glyph: its widest width for vertical
            // spacing, or its height for horizontal spacing.
            if (need > room + slack || (vertical ? fm.maxWidth() > inner.width() + slack : fm.height() > inner.height() + slack))
                why = u"%1 evenly spaced glyphs need %2 in %3"_s.arg(glyphs).arg(need).arg(room);
        }
        if (!why.isEmpty())
            out << e.name + u": "_s + why;
    }
    return out;
}

} // namespace

class TestClaimSamples : public QObject
{
    Q_OBJECT
private slots:
    void everyFormWholeAndSampled();
};

// The fixture is built once and eight reports are rendered into samples. Every page is then
// checked for overflowing texts before the PDFs are converted. Without the converter, the PNG step
// is skipped rather than failed.
void TestClaimSamples::everyFormWholeAndSampled()
{
    TestDatabase t;
    const int office = addOffice();
    addInsurer(u"131011"_s, u"千代田区"_s);
    addInsurer(u"131029"_s, u"中央区"_s);
    // One set of recipients with sheets and claims in three service months.
    QList<int> old, current;
    const QList<QPair<QString, QString>> people{{u"山田"_s, u"花子"_s}, {u"佐藤"_s, u"一郎"_s}, {u"鈴木"_s, u"次郎"_s}};
    // The same three people get a sheet and a claim in each of the two service months.
    for (int month : {200903, 201504}) {
        for (int i = 0; i < 3; ++i) {
            Recipient r;
            r.name1 = people[i].first;
            // The older set's given names are marked, so the two sets can be told apart in the
            // samples.
            r.name2 = people[i].second + (month == 200903 ? u"（旧）"_s : QString());
            // Person 1 has an insured number starting with H and a public-expense number starting
            // with 12, which is the livelihood-protection case. For 200903 and i = 1, month * 10 +
            // i is 2009031, only seven digits, so right(9) keeps the whole number and the result
            // is H2009031.
            r.hihokensyaNo = (i == 1 ? u"H"_s : u"0"_s) + QString::number(month * 10 + i).right(9);
            r.kouhiFutanNo = i == 1 ? u"12131011"_s : QString();
            r.kouhiJukyuNo = i == 1 ? u"1234567"_s : QString();
            r.hokensyaNo = i == 2 ? u"131029"_s : u"131011"_s;
            // The birthdays are five years apart: 19300115, 19350115 and 19400115.
            r.birthday = 19300115 + i * 50000;
            r.sex = i == 1 ? 1 : 2;
            // The care levels alternate: 12, 13, 12.
            r.kaigodo = 12 + i % 2;
            r.ninteiStart = month == 200903 ? 20080401 : 20150401;
            r.ninteiEnd = month == 200903 ? 20090331 : 20160331;
            r.keikakuDate = month == 200903 ? 20080325 : 20150325;
            r.tekiyou = i == 0 ? u"摘要テスト"_s : QString();
            r.serviceCode = 462111;
            r.tanisu = month == 200903 ? 400 : 430;
            // Only person 0 in 201504 carries both additions of 300 units and the larger amount.
            r.seikyuGaku = i == 0 && month > 200903 ? 11742 : 4902;
            r.syoki = i == 0 && month > 200903 ? 300 : 0;
            r.rensyou = i == 0 && month > 200903 ? 300 : 0;
            (month == 200903 ? old : current) << addRecipient(r, month);
        }
    }
    const QString outDir = ReportSampleDir();
    ScriptedPrompter p;
    QVector<Sample> samples;
    // The lambda takes a report's pages, prints its PDF as <outDir>/claims-<name>.pdf, then closes
    // and frees the report. A report pointer therefore cannot be used after it has been passed to
    // take.
    auto take = [&](TBaseLRep *r, const QString &name) {
        Sample s;
        s.name = name;
        // The pages are copied before closeAndFree, so they outlive the report.
        s.pages = allPages(r);
        s.pdf = outDir + u"/claims-"_s + name + u".pdf"_s;
        QVERIFY2(r->PrintToPdf(s.pdf, TBaseLRep::PrintRange::All) > 0, qPrintable(name));
        samples << s;
        closeAndFree(r);
    };
    const QString kyufu = t.dir() + u"/tmpKyufuSeikyu.csv"_s;
    const QString yobo = t.dir() + u"/tmpYobocareSeikyu.csv"_s;
    // Each work copy is written from one month's recipients and read by the forms of that period.
    // The same path is rewritten for 201504.
    QVERIFY(writeClaim(kyufu, office, old, 200903));
    {
        auto *r = new Trpt7111(p, Today);
        r->ShowReportFile(kyufu);
        take(r, u"claim-form-before-201504"_s);
        auto *s = new Trpt8122_8123(p, Today);
        s->ShowReportFile(kyufu);
        take(s, u"statements-before-200904"_s);
        // The list keeps its clock: a temporary would be gone before the list prints.
        FixedClock clock(QDateTime(QDate(2009, 4, 10), QTime(9, 0)));
        auto *l = new TrptKyufuSeikyuList(p, clock);
        l->ShowReport(office, 200903, 200904);
        take(l, u"claim-list-200903"_s);
    }
    QVERIFY(writeClaim(kyufu, office, current, 201504));
    {
        auto *r = new Trpt7111_201504(p, Today);
        r->ShowReportFile(kyufu);
        take(r, u"claim-form-from-201504"_s);
        auto *s = new Trpt8124_8125(p, Today);
        s->ShowReportFile(kyufu);
        take(s, u"statements-from-200904"_s);
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        auto *l = new TrptKyufuSeikyuList(p, clock);
        l->ShowReport(office, 201504, 201505);
        take(l, u"claim-list-201504"_s);
    }
    // The same recipients claimed under the comprehensive programme, with its service codes.
    t.exec(u"UPDATE R_KYUFU_SEIKYU SET SERVICE_CODE = 11477265 WHERE SEIKYU_MONTH = 201504"_s);
    // Once the 201504 service codes have been changed, kind 2 writes the programme work copy to a
    // file of its own.
    QVERIFY(writeClaim(yobo, office, current, 201504, 2));
    {
        auto *r = new Trpt7113_201504(p, Today);
        r->ShowReportFile(yobo);
        take(r, u"programme-claim-form"_s);
        auto *s = new Trpt8171_201504(p, Today);
        s->ShowReportFile(yobo);
        take(s, u"programme-statements"_s);
    }
    // No writer or report may have shown a prompt; if one did, its texts become the failure
    // message.
    QVERIFY2(p.log.isEmpty(), qPrintable(p.texts().join(u'\n')));
    // The eight samples are three reports for each care-benefit file and two for the programme
    // file.
    QCOMPARE(samples.size(), 8);

    QStringList problems;
    for (const Sample &s : std::as_const(samples))
        for (const LR::PageModel &page : s.pages)
            for (const QString &o : overflows(page))
                problems << s.name + u" page %1: "_s.arg(page.pageNumber) + o;
    // Identical lines for the same name on the same page are reported only once.
    problems.removeDuplicates();
    for (const QString &line : std::as_const(problems))
        qWarning("%s", qPrintable(line));
    QVERIFY2(problems.isEmpty(), qPrintable(u"%1 texts do not show whole in their cells"_s.arg(problems.size())));

    // The overflow check runs first, so a missing converter never hides a layout failure, and the
    // PDFs stay on disk in either case.
    if (!HavePdfToPng())
        QSKIP("pdftoppm is not installed: the PDFs are written, no PNG pages");
    for (const Sample &s : std::as_const(samples))
        QVERIFY2(PdfToPng(s.pdf, 60), qPrintable(s.pdf));
}

QTEST_MAIN(TestClaimSamples)
#include "tst_claimsamples.moc"
