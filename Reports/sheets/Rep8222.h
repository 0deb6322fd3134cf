#pragma once
// 様式第十一, the benefit-management sheet: one page per recipient-month of the benefit-management
// work file "tmpKyufu.csv" (records "8222"), 20 service lines a page. A recipient with more lines
// continues on further pages with the header repeated; the total is printed on the last one.
// Trpt8222 prints service months before 2015-04, Trpt8222_201504 the months from 2015-04 on.

#include "BaseLRepU.h"
#include "CsvFile.h"
#include "FbDatabase.h"
#include "ReportMaster.h"

#include <QHash>
#include <QStringList>

class TDM1;

class Trpt8222 : public TBaseLRep
{
    Q_OBJECT
public:
    Trpt8222(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
             QWidget *owner = nullptr);

    // Loads WorkDataFolder + "tmpKyufu.csv", fills P_RIYOUSYA and shows the preview: everything
    // printed comes from the file.
    void ShowReport();
    // The same with the file named (tests, benchmarks).
    void ShowReportFile(const QString &fileName);
    // The insured numbers the preview pages over (tests).
    QStringList MasterRows() const { return m_master.Rows; }

    int CsvRow = 0;
    QString CurrentHihokensyaNo;

protected:
    Trpt8222(TDM1 &dm, bool from201504, Prompter &prompter, const Clock &clock, TReportNotice *notice, QWidget *owner);
    void ResetRunState() override;

private:
    void buildLayout();
    void findRecipient();
    void fillHeader();
    void fillServiceRow();
    void fillTotal();
    void pageAfterPrint();
    int serviceClassOf(const QString &text) const;
    QString kaigodoName(int code) const;
    QString serviceName(int kyufuMonth, int serviceClass) const;
    bool isData(int row);
    TLRItem *item(const char *name) const;

    // What the pages name from the database, read once when the report is shown, in one view: every
    // page and every run (preview, print) names an insurer, a recipient or an office alike.
    void readNames();
    struct Office
    {
        QString name, address;
    };
    QHash<QString, QString> m_insurerNames;    // by insurer number
    QHash<QString, QStringList> m_recipients;  // by insured number: kana, name
    QHash<QString, Office> m_offices;          // by office number
    QHash<QString, QString> m_serviceOffices;  // by office number + "/" + service class

    const bool m_201504;
    TCsvFile CsvFile1;
    // The recipients of P_RIYOUSYA in print order, read when the report is shown.
    TListMaster m_master;
    QVector<TLRItem *> itmHokenNo, itmHiHokenNo, itmSienJigyousyoNo, itmSienTantou, itmServiceJigyousyoNo,
        itmServiceCode, itmServiceTani, itmGoukeiServiceTani, itmItakuJigyousyoNo, itmItakuTantouNo;
    // The connection the report reads, and fills its work tables in.
    TDM1 &m_dm;
};

class Trpt8222_201504 : public Trpt8222
{
    Q_OBJECT
public:
    Trpt8222_201504(TDM1 &dm, Prompter &prompter, const Clock &clock, TReportNotice *notice = nullptr,
                    QWidget *owner = nullptr);
};
