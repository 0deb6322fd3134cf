#pragma once
// What the claim forms and statements share: the offices to print, the statement work table
// P_KYUFU_SEIKYU (filled from a loaded claim file, then read back into memory), the master
// look-ups of a statement, and the texts the forms print for amounts, era choices and sex.

#include "ClaimModel.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class TCsvFile;
class TDM1;
class TLRItem;

namespace ClaimParts {

// An office of P_JIGYOUSYO in print order, joined with its master row.
struct Office
{
    QString code;
    bool found = false; // the master row exists
    QString name, postNo, addr1, addr2, tel;
};

// Every P_JIGYOUSYO row, in PRINT_NO order, with its master (empty texts when there is none).
QVector<Office> ReadPrintOffices(TDM1 &dm);
// The master row of an office code (found false when there is none).
Office LookupOffice(TDM1 &dm, const QString &code);

// The kana and the name ("NAME1　NAME2") of the recipient certified under an insured number.
struct Person
{
    bool found = false;
    QString kana, name;
};
Person LookupHiHokensya(TDM1 &dm, const QString &hihokensyaNo);

// One row of P_KYUFU_SEIKYU.
struct StatementRow
{
    int sikibetu = 0;
    QString jigyousyoCode;
    int taisyouMonth = 0;
    QString hokensyaNo;
    int tanisuTanka = 0;
    QString hihokensyaNo, kouhiFutanNo, kouhiJukyuNo;
    int birthday = 0, sexCode = 0, kaigodo = 0;
    int ninteiStartDate = 0, ninteiEndDate = 0, keikakuSakuseiDate = 0;
    int meisaiNo = 0, serviceCode = 0, tanisu = 0, meisaiKaisu = 0, meisaiTanisu = 0;
    int serviceTanisuSum = 0, seikyugaku = 0;
    QString kaigoSienTantouNo, tekiyou;
    int loadNo = 0;
};

// How one column of P_KYUFU_SEIKYU is filled from a file row.
struct WorkColumn
{
    enum Kind {
        Text,        // the cell's text
        Integer,     // the cell as an integer (0 when it is none)
        IntegerText, // a text the table keeps as an integer: NULL when empty
        Null,        // no value
        EmptyText,   // ''
        Zero,        // 0
        LoadNo,      // 1, 2, 3 … in file order
        RowNo,       // the 0-based row of the file
    };
    QString name;
    int csvColumn = -1;
    Kind kind = Text;
};

// Empties P_KYUFU_SEIKYU and inserts one row per data row of the file that `take` accepts,
// with the columns given. Nothing is committed. Returns the number of rows inserted.
int FillPrintKyufuSeikyu(TDM1 &dm, TCsvFile &csv, const QVector<WorkColumn> &columns,
                         const std::function<bool(int row)> &take);
// The rows of P_KYUFU_SEIKYU ordered by insurer, payer and file order.
QVector<StatementRow> ReadStatementRows(TDM1 &dm);

// An amount as the claim forms print it: decimal without separators, empty for 0.
QString AmountText(qint64 value);
// A value for a box row: empty for 0 or less.
QString PositiveText(qint64 value);
// The digits of a postal code (everything else dropped).
QString PostDigits(const QString &text);
// "%2d%2d" of the era year and month of yyyymm, or four spaces when it is no month.
QString EraMonthDigits(int yyyymm);
// The era name of a yyyymmdd date ("" for no valid date): the era printed beside its boxes.
QString EraNameOf(int yyyymmdd);
// The era name of a month's first day ("" for no valid month).
QString EraNameOfMonth(int yyyymm);
// The three era choices of a birth date: the era of the date circled when it is 明治, 大正 or
// 昭和 ("①.明治", "２.大正", "３.昭和"), none circled otherwise.
QStringList WarekiChoices(int birthday);
// "①.男"/"２.女" for 1, "１.男"/"②.女" for 2, neither circled otherwise.
QStringList SexChoices(int sexCode);
// A font size (pt) for a service name by its length in bytes: 10 below 19, 9 up to 20, 8 up to
// 22 (one line), 7 for the longer names that take two lines.
double ServiceNamePt(const QString &name);
// The amounts of a "7111" or "7113" summary record (件数 to 利用者負担 and the 特定入所者 block)
// read from its file row into their slots; the text fields are left empty.
TKaigoSyukei SyukeiFromRow(TCsvFile &csv, int row);

// The claim month of a loaded claim file's control record; 0 when the file has none.
int ControlSeikyuMonth(TCsvFile &csv);

} // namespace ClaimParts
