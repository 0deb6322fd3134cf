/*
 * Reads office and recipient rows from the masters, fills the work table P_KYUFU_SEIKYU from the
 * data rows of a loaded claim file and reads it back in a fixed order, and turns amounts, dates,
 * birth eras, sex codes and service-name lengths into the texts and sizes the claim forms print.
 * Each query runs on dm.DB_MORVINT and is opened and closed within one call, so no function
 * depends on another's cursor. FillPrintKyufuSeikyu leaves its delete and inserts uncommitted, and
 * ReadStatementRows reads whatever the table then holds.
 */
#include "ClaimReportParts.h"

#include "Cp932.h"
#include "CsvFile.h"
#include "DataModule1.h"
#include "FbDatabase.h"
#include "RecordFields.h"
#include "UnitEra.h"
#include "UnitKaigoSeikyuClass.h"

using namespace Qt::StringLiterals;

namespace ClaimParts {

namespace {
// Copies the office texts of the query's current row. Found is true when the row has a name or a
// telephone number, a test both callers replace with their own.
Office officeFrom(TQuery &q, const QString &code)
{
    Office o;
    o.code = code;
    o.found = !q.fieldByName(u"JIGYOUSYO_NAME"_s).isNull() || !q.fieldByName(u"TEL_NO"_s).isNull();
    o.name = q.fieldByName(u"JIGYOUSYO_NAME"_s).asString();
    o.postNo = q.fieldByName(u"JIGYOUSYO_POST_NO"_s).asString();
    o.addr1 = q.fieldByName(u"JIGYOUSYO_ADDR_1"_s).asString();
    o.addr2 = q.fieldByName(u"JIGYOUSYO_ADDR_2"_s).asString();
    o.tel = q.fieldByName(u"TEL_NO"_s).asString();
    return o;
}
} // namespace

QVector<Office> ReadPrintOffices(TDM1 &dm)
{
    // The left join keeps every P_JIGYOUSYO row, also one whose code has no master row; for that
    // row the master columns come back NULL.
    TQuery q(dm.DB_MORVINT);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  P_JIGYOUSYO.JIGYOUSYO_CODE,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ID AS MASTER_ID,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_NAME,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_POST_NO,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ADDR_1,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ADDR_2,"_s,
                        u"  M_JIGYOUSYO.TEL_NO"_s,
                        u"FROM"_s,
                        u"  P_JIGYOUSYO"_s,
                        u"    LEFT JOIN M_JIGYOUSYO ON P_JIGYOUSYO.JIGYOUSYO_CODE = M_JIGYOUSYO.JIGYOUSYO_CODE"_s,
                        u"ORDER BY"_s,
                        u"  P_JIGYOUSYO.PRINT_NO"_s};
    QVector<Office> offices;
    for (q.open(); !q.eof(); q.next()) {
        Office o = officeFrom(q, q.fieldByName(u"JIGYOUSYO_CODE"_s).asString());
        // MASTER_ID is NULL exactly when the join found no master row, so it decides Found here
        // rather than the name and telephone test, which a master row with neither filled would
        // fail.
        o.found = !q.fieldByName(u"MASTER_ID"_s).isNull();
        offices << o;
    }
    q.close();
    return offices;
}

Office LookupOffice(TDM1 &dm, const QString &code)
{
    TQuery q(dm.DB_MORVINT);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_NAME,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_POST_NO,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ADDR_1,"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_ADDR_2,"_s,
                        u"  M_JIGYOUSYO.TEL_NO,"_s,
                        u"  M_JIGYOUSYO.TIIKI_KUBUN"_s,
                        u"FROM"_s,
                        u"  M_JIGYOUSYO"_s,
                        u"WHERE"_s,
                        u"  M_JIGYOUSYO.JIGYOUSYO_CODE = :JIGYOUSYO_CODE"_s};
    q.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(code);
    q.open();
    // An unknown code returns an Office with only its code set and Found false; a known one is
    // Found even when its name and telephone are empty.
    Office o;
    o.code = code;
    if (!q.eof()) {
        o = officeFrom(q, code);
        o.found = true;
    }
    q.close();
    return o;
}

Person LookupHiHokensya(TDM1 &dm, const QString &hihokensyaNo)
{
    // Without ORDER BY, when several certifications carry the same insured number, the first row
    // the database returns is the one taken.
    TQuery q(dm.DB_MORVINT);
    q.SQL = QStringList{u"SELECT"_s,
                        u"  M_RIYOUSYA.RIYOUSYA_NAME1,"_s,
                        u"  M_RIYOUSYA.RIYOUSYA_NAME2,"_s,
                        u"  M_RIYOUSYA.RIYOUSYA_KANA1"_s,
                        u"FROM"_s,
                        u"  M_RIYOUSYA_KAIGODO LEFT JOIN M_RIYOUSYA ON M_RIYOUSYA_KAIGODO.RIYOUSYA_ID = M_RIYOUSYA.RIYOUSYA_ID"_s,
                        u"WHERE"_s,
                        u"  M_RIYOUSYA_KAIGODO.HIHOKENSYA_NO = :HIHOKENSYA_NO"_s};
    q.paramByName(u"HIHOKENSYA_NO"_s).setAsString(hihokensyaNo);
    q.open();
    Person p;
    if (!q.eof()) {
        p.found = true;
        p.kana = q.fieldByName(u"RIYOUSYA_KANA1"_s).asString();
        // The two name parts are joined by an ideographic (full-width) space.
        p.name = q.fieldByName(u"RIYOUSYA_NAME1"_s).asString() + u"　"_s + q.fieldByName(u"RIYOUSYA_NAME2"_s).asString();
    }
    q.close();
    return p;
}

int FillPrintKyufuSeikyu(TDM1 &dm, TCsvFile &csv, const QVector<WorkColumn> &columns,
                         const std::function<bool(int)> &take)
{
    // Every earlier row is deleted first, so the table then holds only this file's rows.
    TQuery del(dm.DB_MORVINT);
    del.SQL = QStringList{u"DELETE"_s, u"FROM"_s, u"  P_KYUFU_SEIKYU"_s};
    del.execSQL();

    TQuery ins(dm.DB_MORVINT);
    // The column list and the parameter list follow the given order, with a comma after all but
    // the last: for columns A and B the lines are "  A,", "  B" and then "  :A,", "  :B".
    ins.SQL << u"INSERT INTO P_KYUFU_SEIKYU("_s;
    for (int i = 0; i < columns.size(); ++i)
        ins.SQL << u"  "_s + columns[i].name + (i + 1 < columns.size() ? u","_s : QString());
    ins.SQL << u") VALUES ("_s;
    for (int i = 0; i < columns.size(); ++i)
        ins.SQL << u"  :"_s + columns[i].name + (i + 1 < columns.size() ? u","_s : QString());
    ins.SQL << u")"_s;

    // LoadNo counts inserted rows, while RowNo is the file index. With data rows 1 and 3 taken and
    // row 2 rejected, row 1 gets LOAD_NO 1 and ROW_NO 1, row 3 gets LOAD_NO 2 and ROW_NO 3, and 2
    // is returned.
    int loadNo = 1;
    const int rows = csv.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        // Rows whose record class is not Data, such as the control record, are never passed to
        // take.
        if (CsvInt(csv, SubmissionColumn::RecordClass, row) != SubmissionRecordClass::Data || !take(row))
            continue;
        // Every parameter is set again for each row, so no value carries over from the row
        // inserted before.
        for (const WorkColumn &c : columns) {
            TParam &p = ins.paramByName(c.name);
            switch (c.kind) {
            case WorkColumn::Text:
                p.setAsString(CsvText(csv, c.csvColumn, row));
                break;
            case WorkColumn::Integer:
                p.setAsInteger(CsvInt(csv, c.csvColumn, row));
                break;
            case WorkColumn::IntegerText: {
                // The table keeps these as integers: an empty cell has no value, not the text ''.
                const QString t = CsvText(csv, c.csvColumn, row).trimmed();
                if (t.isEmpty())
                    p.clear();
                else
                    p.setAsString(t);
                break;
            }
            case WorkColumn::Null:
                p.clear();
                break;
            case WorkColumn::EmptyText:
                p.setAsString(QString());
                break;
            case WorkColumn::Zero:
                p.setAsInteger(0);
                break;
            case WorkColumn::LoadNo:
                p.setAsInteger(loadNo);
                break;
            case WorkColumn::RowNo:
                p.setAsInteger(row);
                break;
            }
        }
        ins.execSQL();
        ++loadNo;
    }
    return loadNo - 1;
}

QVector<StatementRow> ReadStatementRows(TDM1 &dm)
{
    TQuery q(dm.DB_MORVINT);
    // Ordering by insurer, then public-expense payer, then LOAD_NO keeps the rows of one insurer
    // and payer in their file order.
    q.SQL = QStringList{u"SELECT"_s, u"  *"_s, u"FROM"_s, u"  P_KYUFU_SEIKYU"_s,
                        u"ORDER BY"_s, u"  HOKENSYA_NO,"_s, u"  KOUHI_FUTAN_NO,"_s, u"  LOAD_NO"_s};
    QVector<StatementRow> rows;
    auto i = [&q](const char16_t *name) { return q.fieldByName(QString::fromUtf16(name)).asInteger(); };
    auto s = [&q](const char16_t *name) { return q.fieldByName(QString::fromUtf16(name)).asString(); };
    for (q.open(); !q.eof(); q.next()) {
        StatementRow r;
        r.sikibetu = i(u"SIKIBETU");
        r.jigyousyoCode = s(u"JIGYOUSYO_CODE");
        r.taisyouMonth = i(u"TAISYOU_MONTH");
        r.hokensyaNo = s(u"HOKENSYA_NO");
        r.tanisuTanka = i(u"TANISU_TANKA");
        r.hihokensyaNo = s(u"HIHOKENSYA_NO");
        r.kouhiFutanNo = s(u"KOUHI_FUTAN_NO");
        r.kouhiJukyuNo = s(u"KOUHI_JUKYU_NO");
        r.birthday = i(u"BIRTHDAY");
        r.sexCode = i(u"SEX_CODE");
        r.kaigodo = i(u"KAIGODO");
        r.ninteiStartDate = i(u"NINTEI_START_DATE");
        r.ninteiEndDate = i(u"NINTEI_END_DATE");
        r.keikakuSakuseiDate = i(u"KEIKAKU_SAKUSEI_DATE");
        r.meisaiNo = i(u"MEISAI_NO");
        r.serviceCode = i(u"SERVICE_CODE");
        r.tanisu = i(u"TANISU");
        r.meisaiKaisu = i(u"MEISAI_KAISU");
        r.meisaiTanisu = i(u"MEISAI_TANISU");
        r.serviceTanisuSum = i(u"SERVICE_TANISUSUM");
        r.seikyugaku = i(u"SEIKYUGAKU");
        r.kaigoSienTantouNo = s(u"KAIGO_SIEN_TANTOU_NO");
        r.tekiyou = s(u"TEKIYOU");
        r.loadNo = i(u"LOAD_NO");
        rows << r;
    }
    q.close();
    return rows;
}

QString AmountText(qint64 value)
{
    // Only zero prints empty; a negative amount prints with its minus sign.
    return value == 0 ? QString() : QString::number(value);
}

QString PositiveText(qint64 value)
{
    return value <= 0 ? QString() : QString::number(value);
}

QString PostDigits(const QString &text)
{
    // Only ASCII digits are kept: "123-4567" gives "1234567", and full-width digits are dropped
    // too.
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString EraMonthDigits(int yyyymm)
{
    // The month is checked as its first day, so 202404 becomes 20240401. Each era part is then
    // right-aligned in two characters: era year 5 and month 4 give " 5 4".
    if (!IsValidYmd(yyyymm * 100 + 1))
        return QString(4, u' ');
    const TEraDateParts e = DateToEraParts(yyyymm * 100 + 1);
    return u"%1%2"_s.arg(e.Year.toInt(), 2).arg(e.Month.toInt(), 2);
}

QString EraNameOf(int yyyymmdd)
{
    int era = 0, ymd = 0;
    // The era index and date that CheckEraDate hands back are not used here; it only decides
    // whether the date is valid.
    if (!CheckEraDate(yyyymmdd, era, ymd))
        return QString();
    return DateToEraParts(yyyymmdd).Name;
}

QString EraNameOfMonth(int yyyymm)
{
    return EraNameOf(yyyymm * 100 + 1);
}

QStringList WarekiChoices(int birthday)
{
    QStringList c{u"１.明治"_s, u"２.大正"_s, u"３.昭和"_s};
    int era = -1, ymd = 0;
    // The era index from CheckEraDate picks which of the three entries is swapped for its circled
    // form. Era starts at -1, and any index outside 0 to 2 leaves all three uncircled.
    if (CheckEraDate(birthday, era, ymd) && era >= 0 && era <= 2) {
        static const QStringList circled{u"①.明治"_s, u"②.大正"_s, u"③.昭和"_s};
        c[era] = circled[era];
    }
    return c;
}

QStringList SexChoices(int sexCode)
{
    if (sexCode == 1)
        return {u"①.男"_s, u"２.女"_s};
    if (sexCode == 2)
        return {u"１.男"_s, u"②.女"_s};
    return {u"１.男"_s, u"２.女"_s};
}

double ServiceNamePt(const QString &name)
{
    // The length counts CP932 bytes, two per full-width character: nine such characters (18 bytes)
    // print at 10 pt, ten (20) at 9 pt, eleven (22) at 8 pt and twelve (24) at 7 pt.
    const qsizetype bytes = Cp932::encode(name).size();
    if (bytes < 19)
        return 10;
    if (bytes <= 20)
        return 9;
    // A longer name takes two lines, which fit the 23-pixel service row only at 7 pt.
    return bytes <= 22 ? 8 : 7;
}

TKaigoSyukei SyukeiFromRow(TCsvFile &csv, int row)
{
    using F = SyukeiField;
    TKaigoSyukei s;
    // Each of the twelve amounts is read from the column that CsvColumn gives for its field and
    // stored in that field's slot.
    for (F f : {F::Kensu, F::Tanisu, F::HiyouGoukei, F::HokenSeikyu, F::KouhiSeikyu, F::RiyousyaFutan, F::TokuteiKensu,
                F::TokuteiDays, F::TokuteiHiyou, F::TokuteiRiyousyaFutan, F::TokuteiKouhiSeikyu, F::TokuteiHokenSeikyu})
        s.num(f) = CsvInt(csv, CsvColumn(f), row);
    return s;
}

int ControlSeikyuMonth(TCsvFile &csv)
{
    // The control record carries the claim month in its column 10.
    constexpr int seikyuMonthColumn = 10;
    // Only row 0 is looked at, so a file whose first row is not the control record reports 0.
    return CsvInt(csv, SubmissionColumn::RecordClass, 0) == SubmissionRecordClass::Control
               ? CsvInt(csv, seikyuMonthColumn, 0)
               : 0;
}

} // namespace ClaimParts
