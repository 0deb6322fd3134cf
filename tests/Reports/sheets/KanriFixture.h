/*
 * Builds 821 work files through the claim engine's own writer and fills the master tables the
 * sheet reads. Each Recipient becomes one 8222 record for each service line, numbered from 1, plus
 * a closing record numbered 99 that holds the sum of the lines' units and the plan fields. Master
 * rows go in through exec, which binds its arguments in order to the placeholders :P1, :P2 and so
 * on. Offices must be added before writeKanriFile, because the writer is given a query that looks
 * up the office code by its id.
 */
#pragma once
// Benefit-management work files ("821", records "8222") written by the claim engine's own writer,
// and the master rows the sheet looks up. Shared by the report tests and the benchmark.

#include "ClaimModel.h"
#include "FbDatabase.h"
#include "Prompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"

#include <QString>

namespace KanriFixture {

// One service line of a sheet. Its fields are written only on the numbered detail records, never
// on the closing record.
struct Line
{
    QString unit; // establishment code (column 18)
    int kind = 1; // column 19
    int serviceClass = 13;
    // Added into the sheet's total, which goes on the closing record 99.
    int units = 1000;
};

// One sheet: one insured person for one service month. The defaults give a sheet for December 2006
// under a limit period from April 2006 to March 2007. With no lines, the sheet is written as the
// closing record alone.
struct Recipient
{
    QString hihokensyaNo;
    QString hokenNo = QStringLiteral("131001");
    // A service month in YYYYMM form, kept as text because the record field is text.
    QString month = QStringLiteral("200612");
    int sakusei = 1;
    int birthday = 19350402;
    int sex = 2;
    int kaigodo = 12;
    int gendoStart = 200604;
    int gendoEnd = 200703;
    int gendogaku = 10400;
    int keikakuSakusei = 3;
    int careManager = 12345678; // 0 = entrusted
    QString itakuOffice;
    int itakuCareManager = 0;
    QVector<Line> lines;
};

// Shows nothing and answers yes to every question, so the writer never stops to wait for a user.
class SilentPrompter : public Prompter
{
public:
    void ShowErrorMessage(const QString &) override {}
    void ShowInfoMessage(const QString &) override {}
    int ShowYesNoMessage(const QString &, int = 0) override { return IDYES; }
};

// Appends one 8222 record to k. The shared heading fields go on every record. A non-null l makes
// it a service line numbered lineNo. A null l makes it the closing record, which carries the limit
// amount, the total units and the care managers instead.
inline void addLine(TKyufuKanri &k, const Recipient &r, const QString &supportOffice, int lineNo, const Line *l, int total)
{
    // add() gives the new item's index. The reference points into that item, so the fields below
    // fill the record just added.
    auto &d = k.Items.item(k.Items.add())->Data;
    d.text(KanriField::RecordKind) = QStringLiteral("8222");
    d.text(KanriField::KyufuMonth) = r.month;
    d.text(KanriField::HokensyaNo) = r.hokenNo;
    d.text(KanriField::SienJigyousyoNo) = supportOffice;
    d.num(KanriField::Sakusei) = r.sakusei;
    d.num(KanriField::LineNo) = lineNo;
    d.text(KanriField::HihokensyaNo) = r.hihokensyaNo;
    d.num(KanriField::Birthday) = r.birthday;
    d.num(KanriField::Sex) = r.sex;
    d.num(KanriField::Kaigodo) = r.kaigodo;
    d.num(KanriField::GendoStartMonth) = r.gendoStart;
    d.num(KanriField::GendoEndMonth) = r.gendoEnd;
    d.num(KanriField::KeikakuSakusei) = r.keikakuSakusei;
    if (l) {
        d.text(KanriField::ServiceJigyousyoNo) = l->unit;
        d.num(KanriField::SiteiKubun) = l->kind;
        d.num(KanriField::ServiceClass) = l->serviceClass;
        d.num(KanriField::KyufuTani) = l->units;
    } else {
        d.num(KanriField::Gendogaku) = r.gendogaku;
        d.num(KanriField::GoukeiTani) = total;
        d.num(KanriField::TantouNo) = r.careManager;
        d.text(KanriField::ItakuJigyousyoNo) = r.itakuOffice;
        d.num(KanriField::ItakuTantouNo) = r.itakuCareManager;
    }
}

// Writes the file with the office `supportOfficeId` (its code must be in M_JIGYOUSYO) as the
// control record's office.
inline void writeKanriFile(TestDatabase &t, const QString &path, int supportOfficeId, const QString &supportOffice,
                           const QVector<Recipient> &recipients, int seikyuMonth = 200701)
{
    TKyufuKanri k;
    k.JigyousyoId = supportOfficeId;
    for (const Recipient &r : recipients) {
        // Summed over the lines only. For example, lines of 100 and 101 units give records 1 and
        // 2, then record 99 with a total of 201.
        int total = 0;
        for (int i = 0; i < r.lines.size(); ++i) {
            addLine(k, r, supportOffice, i + 1, &r.lines[i], 0);
            total += r.lines[i].units;
        }
        // The closing record comes after its sheet's lines; a sheet without lines still gets one.
        addLine(k, r, supportOffice, 99, nullptr, total);
    }
    // This query is handed to the writer and selects the office code by JIGYOUSYO_ID.
    TQuery q(t.db());
    q.SQL = QStringList{QStringLiteral("SELECT JIGYOUSYO_CODE FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID")};
    SilentPrompter p;
    WriteKanriFile(path, q, seikyuMonth, MediaWorkCopy, k, p);
}

// Runs one statement with args[0] bound as :P1, args[1] as :P2 and so on, so the SQL must use
// exactly those names.
inline void exec(TestDatabase &t, const QString &sql, const QVariantList &args = {})
{
    TQuery q(t.db());
    q.SQL = QStringList{sql};
    for (int i = 0; i < args.size(); ++i)
        q.bind(QStringLiteral("P%1").arg(i + 1), args[i]);
    q.execSQL();
}

// Inserts one office and one M_JIGYOUSYO_SERVICE row for each service class; an empty classes list
// adds none.
inline void addOffice(TestDatabase &t, int id, const QString &code, const QString &name, const QString &addr,
                      const QString &tel, const QVector<int> &classes = {})
{
    exec(t, QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_ADDR_1, TEL_NO) "
                           "VALUES (:P1, :P2, :P3, :P4, :P5)"),
         {id, code, name, addr, tel});
    for (int c : classes)
        exec(t, QStringLiteral("INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (:P1, :P2)"),
             {id, c});
}

// Inserts the recipient and a certification row that holds only the insured number; the other
// certification columns are not set.
inline void addRecipient(TestDatabase &t, int id, const QString &hihokensyaNo, const QString &name1,
                         const QString &name2, const QString &kana)
{
    exec(t, QStringLiteral("INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1) "
                           "VALUES (:P1, :P2, :P3, :P4)"),
         {id, name1, name2, kana});
    exec(t, QStringLiteral("INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HIHOKENSYA_NO) VALUES (:P1, :P2)"),
         {id, hihokensyaNo});
}

// Inserts one insurer row with its number and name.
inline void addInsurer(TestDatabase &t, int id, const QString &no, const QString &name)
{
    exec(t, QStringLiteral("INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (:P1, :P2, :P3)"),
         {id, no, name});
}

} // namespace KanriFixture
