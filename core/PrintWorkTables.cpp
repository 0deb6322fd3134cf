/*
 * Rebuilds the two print work tables from a loaded submission file. Each function empties its
 * table first and then inserts rows read from the file, so a false return leaves the table empty.
 * Cells that cannot be read are skipped, while database failures propagate.
 */
#include "PrintWorkTables.h"

#include "CsvFile.h"
#include "DataModule1.h"
#include "RecordFields.h"
#include "SubmissionFileTypes.h"

using namespace Qt::StringLiterals;

bool FillPrintJigyousyo(TDM1 &Dm, TCsvFile &Csv, const QString &FileType)
{
    TQuery q(Dm.DB_MORVINT);
    q.SQL << u"DELETE"_s << u"FROM"_s << u"  P_JIGYOUSYO"_s;
    // The table is emptied before any check, so a file of another type leaves no earlier office
    // behind.
    q.execSQL();
    QString code;
    try {
        // Row 0 is the control record. If its file type differs from FileType, nothing is
        // inserted.
        if (Csv.GetCellText(SubmissionColumn::FileType, 0) != FileType)
            return false;
        code = Csv.GetCellText(SubmissionColumn::JigyousyoCode, 0);
    } catch (const std::exception &) {
        // A file without a control record prints no establishment.
        return false;
    }
    q.SQL = QStringList{u"INSERT INTO P_JIGYOUSYO("_s, u"  JIGYOUSYO_ID,"_s, u"  JIGYOUSYO_CODE,"_s, u"  PRINT_NO"_s,
                        u") VALUES ("_s, u"  :JIGYOUSYO_ID,"_s, u"  :JIGYOUSYO_CODE,"_s, u"  :PRINT_NO"_s, u")"_s};
    q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(0);
    q.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(code);
    q.paramByName(u"PRINT_NO"_s).setAsInteger(1);
    // A failed insert would print without the office: it reaches the caller.
    q.execSQL();
    return true;
}

bool FillPrintRiyousya(TDM1 &Dm, TCsvFile &Csv, const QString &RecordKind)
{
    TQuery q(Dm.DB_MORVINT);
    q.SQL << u"DELETE"_s << u"FROM"_s << u"  P_RIYOUSYA"_s;
    q.execSQL();
    // Any kind other than the statement kind returns false, and the table has already been
    // emptied.
    if (RecordKind != KanriFile.statementKind())
        return false;
    q.SQL = QStringList{u"INSERT INTO P_RIYOUSYA("_s, u"  RIYOUSYA_ID,"_s, u"  HIHOKENSYA_NO,"_s, u"  PRINT_NO"_s,
                        u") VALUES ("_s, u"  :RIYOUSYA_ID,"_s, u"  :HIHOKENSYA_NO,"_s, u"  :PRINT_NO"_s, u")"_s};
    int printNo = 0;
    const int rows = Csv.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        QString hihokensyaNo;
        try {
            if (Csv.GetCellText(CsvColumn(KanriField::RecordKind), row) != KanriFile.statementKind())
                continue;
            bool ok = false;
            const int lineNo = Csv.GetCellText(CsvColumn(KanriField::LineNo), row).trimmed().toInt(&ok);
            if (!ok || lineNo != 1)
                continue;
            hihokensyaNo = Csv.GetCellText(CsvColumn(KanriField::HihokensyaNo), row);
        } catch (const std::exception &) {
            // A row that cannot be read is left out.
            continue;
        }
        q.paramByName(u"RIYOUSYA_ID"_s).setAsInteger(0);
        q.paramByName(u"HIHOKENSYA_NO"_s).setAsString(hihokensyaNo);
        q.paramByName(u"PRINT_NO"_s).setAsInteger(printNo + 1);
        // A failed insert would drop the recipient from the print: it reaches the caller.
        q.execSQL();
        ++printNo;
    }
    // False when no row passed the filters, an empty file included.
    return printNo > 0;
}
