#pragma once
// Claim work files written by the claim engine itself (medium 0, the work copy the claim-data
// screen writes before printing), from recipients, sheets and calculated claims made here.
// Shared by the claim-form tests and the benchmark.

#include "ClaimFixture.h"
#include "Prompter.h"
#include "SubmissionFile.h"
#include "TestDatabase.h"
#include "UnitKaigoseikyuJigyouClass.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace ClaimFormsFixture {

using namespace ClaimFixture;

const QString OfficeCode = QStringLiteral("1234567890");

class QuietPrompter : public Prompter
{
public:
    void ShowErrorMessage(const QString &) override {}
    void ShowInfoMessage(const QString &) override {}
    int ShowYesNoMessage(const QString &, int = 0) override { return IDYES; }
};

// The claiming office with its address (code 1234567890, regional grade set for every period).
inline int addOffice(TestDatabase &t, const QString &code = OfficeCode)
{
    const int id = jigyousyo(t, code, 0, 2, 1, 0, 46);
    TQuery q(t.db());
    q.SQL << QStringLiteral("UPDATE M_JIGYOUSYO SET JIGYOUSYO_NAME = :N, JIGYOUSYO_POST_NO = :P, JIGYOUSYO_ADDR_1 = :A1,")
          << QStringLiteral("  JIGYOUSYO_ADDR_2 = :A2, TEL_NO = :T WHERE JIGYOUSYO_ID = :ID");
    q.paramByName(QStringLiteral("N")).setAsString(QStringLiteral("さくら介護予防支援センター"));
    q.paramByName(QStringLiteral("P")).setAsString(QStringLiteral("123-4567"));
    q.paramByName(QStringLiteral("A1")).setAsString(QStringLiteral("東京都千代田区千代田1-1"));
    q.paramByName(QStringLiteral("A2")).setAsString(QStringLiteral("さくらビル2階"));
    q.paramByName(QStringLiteral("T")).setAsString(QStringLiteral("03-1234-5678"));
    q.paramByName(QStringLiteral("ID")).setAsInteger(id);
    q.execSQL();
    return id;
}

inline void addInsurer(TestDatabase &t, const QString &no, const QString &name)
{
    insert(t, QStringLiteral("M_HOKENSYA"),
           {{QStringLiteral("HOKENSYA_NO"), no}, {QStringLiteral("HOKENSYA_NAME"), name}});
}

struct Recipient
{
    QString name1 = QStringLiteral("山田");
    QString name2 = QStringLiteral("花子");
    QString kana = QStringLiteral("ﾔﾏﾀﾞﾊﾅｺ");
    QString hihokensyaNo;
    QString hokensyaNo = QStringLiteral("131011");
    QString kouhiFutanNo; // "12…" with an insured number starting with H: livelihood protection
    QString kouhiJukyuNo;
    int birthday = 19350402;
    int sex = 2;
    int kaigodo = 12;
    int ninteiStart = 20150401;
    int ninteiEnd = 20160331;
    int keikakuDate = 20150325;
    int tantou = 1234567;
    QString tekiyou;
    // The calculated claim: base code, units and amount, and the additions' units (0 = none).
    int serviceCode = 462111;
    int tanisu = 430;
    int seikyuGaku = 4902;
    int syoki = 0;
    int rensyou = 0;
};

// The recipient's master, certification, sheet of KyufuMonth and calculated claim; returns its id.
inline int addRecipient(TestDatabase &t, const Recipient &r, int kyufuMonth)
{
    const int id = riyousya(t, r.name1, r.name2, r.kana, r.birthday, r.sex);
    insert(t, QStringLiteral("M_RIYOUSYA_KAIGODO"), {{QStringLiteral("RIYOUSYA_ID"), id},
                                                     {QStringLiteral("HOKENSYA_NO"), r.hokensyaNo},
                                                     {QStringLiteral("HIHOKENSYA_NO"), r.hihokensyaNo}});
    month(t, id, kyufuMonth,
          {{QStringLiteral("HOKENSYA_NO"), r.hokensyaNo}, {QStringLiteral("HIHOKENSYA_NO"), r.hihokensyaNo},
           {QStringLiteral("KOUHI_FUTAN_NO"), r.kouhiFutanNo}, {QStringLiteral("KOUHI_JYUKYU_NO"), r.kouhiJukyuNo},
           {QStringLiteral("KAIGODO"), r.kaigodo}, {QStringLiteral("NINTEI_START_DATE"), r.ninteiStart},
           {QStringLiteral("NINTEI_END_DATE"), r.ninteiEnd}, {QStringLiteral("KEIKAKU_DATE"), r.keikakuDate},
           {QStringLiteral("KEIKAKU_TANTOUSYA_NO"), r.tantou}, {QStringLiteral("TEKIYOU"), r.tekiyou},
           {QStringLiteral("SAKUSEI"), 1}});
    seikyu(t, id, kyufuMonth, r.serviceCode, r.tanisu, r.seikyuGaku, r.syoki, r.rensyou);
    return id;
}

// The work copy of the claim for the recipients, in list order: kind 1 care benefit ("711"),
// kind 2 comprehensive programme ("71R"). Returns whether a file was written.
inline bool writeClaim(TestDatabase &t, const QString &path, int officeId, const QList<int> &recipients,
                       int kyufuMonth, int kind = 1)
{
    TQuery del(t.db());
    del.SQL << QStringLiteral("DELETE FROM P_RIYOUSYA");
    del.execSQL();
    printList(t, recipients);
    t.tr().commit();
    QuietPrompter p;
    int seikyuMonth = kyufuMonth % 100 == 12 ? kyufuMonth + 89 : kyufuMonth + 1;
    const TClaimRun run = kyufuMonth < 200904
                              ? CreateKyufuSeikyuData(t.dm(), path, officeId, kyufuMonth, seikyuMonth, MediaWorkCopy, p)
                              : CreateKyufuSeikyuData200904(t.dm(), path, officeId, kyufuMonth, seikyuMonth,
                                                            MediaWorkCopy, kind, p);
    return run.written();
}

// Gives the work copy's data records of kind From the kind To (column 2), as a file of the other
// statement form, or one another program wrote, carries them. Returns how many it changed.
inline int retypeRecords(const QString &path, const QByteArray &From, const QByteArray &To)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    int changed = 0;
    for (QByteArray &line : lines) {
        QList<QByteArray> fields = line.split(',');
        if (fields.size() > 2 && fields[0] == "2" && fields[2] == '"' + From + '"') {
            fields[2] = '"' + To + '"';
            line = fields.join(',');
            ++changed;
        }
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(lines.join('\n')) < 0)
        return 0;
    return changed;
}

} // namespace ClaimFormsFixture
