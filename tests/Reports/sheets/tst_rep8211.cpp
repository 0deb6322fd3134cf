#include "Clock.h"
#include "KanriFixture.h"
#include "LRPainter.h"
#include "Rep8211.h"
#include "ReportPages.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace KanriFixture;

// The work copies' dates read in the century of this day.
const FixedClock Today(QDateTime(QDate(2015, 6, 10), QTime(9, 0)));

namespace {

const QString SupportOffice = u"1370000001"_s; // an office in Tokyo (13)
const QString Houmon = u"1370000002"_s;
const QString Tokyo = u"131001"_s;
const QString Osaka = u"271004"_s;
const QString Kanagawa = u"141003"_s;

QString wide(int n)
{
    QString out;
    for (QChar c : QString::number(n))
        out += QChar(0xFF10 + c.digitValue());
    return out;
}

Recipient sheet(const QString &no, const QString &hokenNo, int sakusei, int lines, const QString &month = u"200612"_s)
{
    Recipient r;
    r.hihokensyaNo = no;
    r.hokenNo = hokenNo;
    r.sakusei = sakusei;
    r.month = month;
    for (int i = 0; i < lines; ++i)
        r.lines << Line{Houmon, 1, 11, 100 + i};
    return r;
}

struct Fixture
{
    TestDatabase db;
    QTemporaryDir dir;
    Fixture()
    {
        addOffice(db, 1, SupportOffice, u"さくらケアプランセンター"_s, u"東京都千代田区千代田1-1"_s, u"03-1234-5678"_s);
        addOffice(db, 2, Houmon, u"訪問介護ひまわり"_s, u"東京都港区1-2"_s, u"03-0000-0002"_s, {11});
    }
    QString path() const { return dir.filePath(u"tmpKyufu.csv"_s); }
};

// A month's file with sheets of all three kinds, for insurers in the office's prefecture and in
// two others. The 件 of a sheet are its service lines; its total line is none.
QVector<Recipient> mixedFile()
{
    return {
        sheet(u"0000000001"_s, Tokyo, 1, 2),
        sheet(u"0000000002"_s, Tokyo, 1, 3),
        // the same insured person for another service month is another sheet
        sheet(u"0000000001"_s, Tokyo, 2, 1, u"200611"_s),
        // a cancelled sheet without service lines is one sheet and no case
        sheet(u"0000000003"_s, Tokyo, 3, 0),
        sheet(u"0000000004"_s, Osaka, 2, 1),
        sheet(u"0000000005"_s, Kanagawa, 3, 2),
        // more lines than one printed sheet holds still count as one sheet
        sheet(u"0000000006"_s, Osaka, 1, 25),
        sheet(u"0000000007"_s, Kanagawa, 1, 4),
    };
}

} // namespace

class TestRep8211 : public QObject
{
    Q_OBJECT
private slots:
    void countsSheetsAndCasesByKindAndPrefecture();
    void countIndex_data();
    void countIndex();
    void everyCaptionFitsItsCell();
    void samplePdf();
    void submissionMonthIsTheFiles();
};

void TestRep8211::countsSheetsAndCasesByKindAndPrefecture()
{
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, mixedFile(), 200701);
    ScriptedPrompter p;
    auto *r = new Trpt8211(f.db.dm(), p, Today);
    r->ShowReportFile(200701, f.path());
    auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);

    const QMap<QString, int> expected{
        {u"itmJikenSinkiHoumonMai"_s, 2},   {u"itmJikenSinkiHoumonKen"_s, 5},
        {u"itmJikenSyuseiHoumonMai"_s, 1},  {u"itmJikenSyuseiHoumonKen"_s, 1},
        {u"itmJikenTorikesiHoumonMai"_s, 1},
        {u"itmTakenSinkiHoumonMai"_s, 2},   {u"itmTakenSinkiHoumonKen"_s, 29},
        {u"itmTakenSyuseiHoumonMai"_s, 1},  {u"itmTakenSyuseiHoumonKen"_s, 1},
        {u"itmTakenTorikesiHoumonMai"_s, 1}, {u"itmTakenTorikesiHoumonKen"_s, 2},
    };
    auto check = [&](const LR::PageModel &pg) {
        for (const QString &name : Trpt8211::CountItemNames()) {
            // a count of 0 prints nothing, short stays included
            const QString want = expected.contains(name) ? wide(expected.value(name)) : QString();
            QVERIFY2(pg.text(name) == want, qPrintable(name + u": "_s + pg.text(name)));
        }
    };
    check(pages[0]);
    QVERIFY(!QTest::currentTestFailed());

    // A print runs the counts again from 0: the same numbers, not twice them.
    QTemporaryDir out;
    QCOMPARE(r->PrintToPdf(out.filePath(u"s.pdf"_s), TBaseLRep::PrintRange::All), 1);
    r->ActPreview->trigger();
    pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    check(pages[0]);
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

void TestRep8211::countIndex_data()
{
    QTest::addColumn<QString>("hokenNo");
    QTest::addColumn<int>("sakusei");
    QTest::addColumn<QString>("item"); // "" = not counted
    QTest::newRow("own prefecture, new") << Tokyo << 1 << u"itmJikenSinkiHoumonMai"_s;
    QTest::newRow("own prefecture, cancelled") << Tokyo << 3 << u"itmJikenTorikesiHoumonMai"_s;
    QTest::newRow("other prefecture, corrected") << Osaka << 2 << u"itmTakenSyuseiHoumonMai"_s;
    QTest::newRow("no insurer number") << QString() << 1 << u"itmTakenSinkiHoumonMai"_s;
    QTest::newRow("no 作成区分") << Tokyo << 0 << QString();
    QTest::newRow("unknown 作成区分") << Tokyo << 4 << QString();
}

void TestRep8211::countIndex()
{
    QFETCH(QString, hokenNo);
    QFETCH(int, sakusei);
    QFETCH(QString, item);
    const int index = Trpt8211::CountIndex(hokenNo, u"13"_s, sakusei);
    QCOMPARE(index < 0 ? QString() : Trpt8211::CountItemNames().value(index), item);
    if (index >= 0)
        QCOMPARE(Trpt8211::CountItemNames().value(index + 1), item.chopped(3) + u"Ken"_s);
}

// Every fixed caption and heading shows whole: its laid-out text stays inside its cell less the
// margin, on the lines the text itself gives.
void TestRep8211::everyCaptionFitsItsCell()
{
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, mixedFile(), 200701);
    ScriptedPrompter p;
    auto *r = new Trpt8211(f.db.dm(), p, Today);
    r->ShowReportFile(200701, f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    int checked = 0;
    for (const LR::Element &e : pages[0].elements) {
        if (e.kind != LR::Element::Text || e.text.isEmpty() || e.style.spacing != LR::Spacing::Normal)
            continue;
        const LR::TextLayout t = LR::LayOutText(e);
        const QRectF inner = LR::InnerRect(e).adjusted(-0.5, -0.5, 0.5, 0.5);
        QVERIFY2(inner.contains(t.bounds), qPrintable(e.name + u" overflows its cell"_s));
        QVERIFY2(t.lines == e.text.count(u'\n') + 1, qPrintable(e.name + u" breaks inside a line"_s));
        ++checked;
    }
    QVERIFY(checked > 40);
    closeAndFree(r);
}

// The summary of the mixed file as a PDF and a PNG page for people to look at:
// <build>/tests/report-samples/.
void TestRep8211::samplePdf()
{
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, mixedFile(), 200701);
    ScriptedPrompter p;
    auto *s = new Trpt8211(f.db.dm(), p, Today);
    s->ShowReportFile(200701, f.path());
    const QString pdf = ReportSampleDir() + u"/summary.pdf"_s;
    QCOMPARE(s->PrintToPdf(pdf, TBaseLRep::PrintRange::All), 1);
    closeAndFree(s);
    if (!HavePdfToPng())
        QSKIP("pdftoppm is not installed: the PDF is written, no PNG page");
    QVERIFY2(PdfToPng(pdf), qPrintable(pdf));
}

// A benefit-management screen opened again starts on today's claim month; the cover sheet of a
// copy written for June 2015 still says June 2015.
void TestRep8211::submissionMonthIsTheFiles()
{
    Fixture f;
    writeKanriFile(f.db, f.path(), 1, SupportOffice, mixedFile(), 201506);
    ScriptedPrompter p;
    auto *r = new Trpt8211(f.db.dm(), p, Today);
    r->ShowReportFile(202612, f.path());
    const auto pages = allPages(r);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].text(u"itmTeisyutu"_s), u"平成２７年　６月提出分"_s);
    QVERIFY(p.log.isEmpty());
    closeAndFree(r);
}

QTEST_MAIN(TestRep8211)
#include "tst_rep8211.moc"
