#pragma once
// Benefit-management work files ("821", records "8222") written by the claim engine's own writer,
// and the master rows the sheet looks up. Shared by the report tests and the benchmark.

#include "ClaimModel.h"
#include "FbDatabase.h"
#include "Prompter.h"
#include "SubmissionFile.h"

#include <QString>

namespace KanriFixture {

struct Line
{
    QString unit; // establishment code (column 18)
    int kind = 1; // column 19
    int serviceClass = 13;
    int units = 1000;
};

struct Recipient
{
    QString hihokensyaNo;
    QString hokenNo = QStringLiteral("131001");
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

class SilentPrompter : public Prompter
{
public:
    void ShowErrorMessage(const QString &) override {}
    void ShowInfoMessage(const QString &) override {}
    int ShowYesNoMessage(const QString &, int = 0) override { return IDYES; }
};

inline void addLine(TKyufuKanri &k, const Recipient &r, const QString &supportOffice, int lineNo, const Line *l, int total)
{
    auto &d = k.Items.item(k.Items.add())->Data;
    d.text(1) = QStringLiteral("8222");
    d.text(2) = r.month;
    d.text(3) = r.hokenNo;
    d.text(4) = supportOffice;
    d.num(5) = r.sakusei;
    d.num(8) = lineNo;
    d.text(9) = r.hihokensyaNo;
    d.num(10) = r.birthday;
    d.num(11) = r.sex;
    d.num(12) = r.kaigodo;
    d.num(13) = r.gendoStart;
    d.num(14) = r.gendoEnd;
    d.num(16) = r.keikakuSakusei;
    if (l) {
        d.text(17) = l->unit;
        d.num(18) = l->kind;
        d.num(19) = l->serviceClass;
        d.num(20) = l->units;
    } else {
        d.num(15) = r.gendogaku;
        d.num(24) = total;
        d.num(25) = r.careManager;
        d.text(26) = r.itakuOffice;
        d.num(27) = r.itakuCareManager;
    }
}

// Writes the file with the office `supportOfficeId` (its code must be in M_JIGYOUSYO) as the
// control record's office.
inline void writeKanriFile(const QString &path, int supportOfficeId, const QString &supportOffice,
                           const QVector<Recipient> &recipients, int seikyuMonth = 200701)
{
    TKyufuKanri k;
    k.JigyousyoId = supportOfficeId;
    for (const Recipient &r : recipients) {
        int total = 0;
        for (int i = 0; i < r.lines.size(); ++i) {
            addLine(k, r, supportOffice, i + 1, &r.lines[i], 0);
            total += r.lines[i].units;
        }
        addLine(k, r, supportOffice, 99, nullptr, total);
    }
    TQuery q;
    q.SQL = QStringList{QStringLiteral("SELECT JIGYOUSYO_CODE FROM M_JIGYOUSYO WHERE JIGYOUSYO_ID = :JIGYOUSYO_ID")};
    SilentPrompter p;
    WriteKanriFile(path, q, seikyuMonth, MediaWorkCopy, k, p);
}

inline void exec(const QString &sql, const QVariantList &args = {})
{
    TQuery q;
    q.SQL = QStringList{sql};
    for (int i = 0; i < args.size(); ++i)
        q.bind(QStringLiteral("P%1").arg(i + 1), args[i]);
    q.execSQL();
}

inline void addOffice(int id, const QString &code, const QString &name, const QString &addr, const QString &tel,
                      const QVector<int> &classes = {})
{
    exec(QStringLiteral("INSERT INTO M_JIGYOUSYO (JIGYOUSYO_ID, JIGYOUSYO_CODE, JIGYOUSYO_NAME, JIGYOUSYO_ADDR_1, TEL_NO) "
                        "VALUES (:P1, :P2, :P3, :P4, :P5)"),
         {id, code, name, addr, tel});
    for (int c : classes)
        exec(QStringLiteral("INSERT INTO M_JIGYOUSYO_SERVICE (JIGYOUSYO_ID, SERVICE_CLASS) VALUES (:P1, :P2)"), {id, c});
}

inline void addRecipient(int id, const QString &hihokensyaNo, const QString &name1, const QString &name2,
                         const QString &kana)
{
    exec(QStringLiteral("INSERT INTO M_RIYOUSYA (RIYOUSYA_ID, RIYOUSYA_NAME1, RIYOUSYA_NAME2, RIYOUSYA_KANA1) "
                        "VALUES (:P1, :P2, :P3, :P4)"),
         {id, name1, name2, kana});
    exec(QStringLiteral("INSERT INTO M_RIYOUSYA_KAIGODO (RIYOUSYA_ID, HIHOKENSYA_NO) VALUES (:P1, :P2)"), {id, hihokensyaNo});
}

inline void addInsurer(int id, const QString &no, const QString &name)
{
    exec(QStringLiteral("INSERT INTO M_HOKENSYA (HOKENSYA_ID, HOKENSYA_NO, HOKENSYA_NAME) VALUES (:P1, :P2, :P3)"),
         {id, no, name});
}

} // namespace KanriFixture
