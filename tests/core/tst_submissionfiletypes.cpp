/*
 * Checks the table of submission file types: which type a benefit month and a mode select, which
 * statement and summary forms that type reports for a month, and that all registered types stay
 * distinct. Data rows feed SeikyuFileType a month and mode and compare the chosen type's code,
 * work file and forms. KanriFile is checked directly. typesKeepApart walks SubmissionFileTypes and
 * gathers every code, work file and folder value into sets.
 */
#include "SubmissionFileTypes.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Registers SubmissionForm with the meta-type system so QTest::addColumn and QFETCH can carry it
// as a column value.
Q_DECLARE_METATYPE(SubmissionForm)

class TestSubmissionFileTypes : public QObject
{
    Q_OBJECT
private slots:
    void claimFileByMonthAndMode_data();
    void claimFileByMonthAndMode();
    void kanriFormsByMonth();
    void typesKeepApart();
};

// The rows pin the switch points. Before 201504, mode 2 still selects the "711" type with
// tmpKyufuSeikyu.csv; from 201504 it selects "71R". The statement form moves from Rpt8122_8123 to
// Rpt8124_8125 between 200903 and 200904. The summary form becomes Rpt7111_201504 only at 201504.
void TestSubmissionFileTypes::claimFileByMonthAndMode_data()
{
    QTest::addColumn<int>("kyufuMonth");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("workFile");
    QTest::addColumn<SubmissionForm>("statements");
    QTest::addColumn<SubmissionForm>("claimForm");

    using F = SubmissionForm;
    QTest::newRow("200903") << 200903 << 1 << u"711"_s << u"tmpKyufuSeikyu.csv"_s << F::Rpt8122_8123 << F::Rpt7111;
    QTest::newRow("200903 mode 2 is care benefit")
        << 200903 << 2 << u"711"_s << u"tmpKyufuSeikyu.csv"_s << F::Rpt8122_8123 << F::Rpt7111;
    QTest::newRow("200904") << 200904 << 1 << u"711"_s << u"tmpKyufuSeikyu.csv"_s << F::Rpt8124_8125 << F::Rpt7111;
    QTest::newRow("201503 mode 2 is care benefit")
        << 201503 << 2 << u"711"_s << u"tmpKyufuSeikyu.csv"_s << F::Rpt8124_8125 << F::Rpt7111;
    QTest::newRow("201504") << 201504 << 1 << u"711"_s << u"tmpKyufuSeikyu.csv"_s << F::Rpt8124_8125
                            << F::Rpt7111_201504;
    QTest::newRow("201504 mode 2") << 201504 << 2 << u"71R"_s << u"tmpYobocareSeikyu.csv"_s << F::Rpt8171_201504
                                   << F::Rpt7113_201504;
}

void TestSubmissionFileTypes::claimFileByMonthAndMode()
{
    QFETCH(int, kyufuMonth);
    QFETCH(int, mode);
    QFETCH(QString, code);
    QFETCH(QString, workFile);
    QFETCH(SubmissionForm, statements);
    QFETCH(SubmissionForm, claimForm);
    // The same month is passed again to statementForm and summaryForm because a type's forms vary
    // with the month it is asked about, not only with the type chosen.
    const SubmissionFileType &type = SeikyuFileType(kyufuMonth, mode);
    QCOMPARE(type.code(), code);
    QCOMPARE(type.workFile(), workFile);
    QCOMPARE(type.statementForm(kyufuMonth), statements);
    QCOMPARE(type.summaryForm(kyufuMonth), claimForm);
}

// The kanri statement form changes at 201504, while its summary form stays Rpt8211 on both sides
// of that month, even at 200001.
void TestSubmissionFileTypes::kanriFormsByMonth()
{
    QCOMPARE(KanriFile.statementForm(201503), SubmissionForm::Rpt8222);
    QCOMPARE(KanriFile.statementForm(201504), SubmissionForm::Rpt8222_201504);
    QCOMPARE(KanriFile.summaryForm(200001), SubmissionForm::Rpt8211);
    QCOMPARE(KanriFile.summaryForm(201504), SubmissionForm::Rpt8211);
}

void TestSubmissionFileTypes::typesKeepApart()
{
    // Two types sharing a code, a work copy or a folder would print or file one as the other.
    QSet<QString> codes, workFiles, folders;
    for (const SubmissionFileType *type : SubmissionFileTypes) {
        QVERIFY(!type->code().isEmpty() && !type->workFile().isEmpty() && !type->folderValue().isEmpty());
        // Each type must carry a Write function pointer, or writing that type's file would have
        // nothing to call.
        QVERIFY(type->Write != nullptr);
        codes << type->code();
        workFiles << type->workFile();
        folders << type->folderValue();
    }
    // Comparing each set's size with the number of types detects duplicates, since a repeated
    // value shrinks its set. For example, codes 711, 711 and 71R give a set of 2 against n = 3.
    const qsizetype n = qsizetype(SubmissionFileTypes.size());
    QCOMPARE(codes.size(), n);
    QCOMPARE(workFiles.size(), n);
    QCOMPARE(folders.size(), n);
}

QTEST_GUILESS_MAIN(TestSubmissionFileTypes)
#include "tst_submissionfiletypes.moc"
