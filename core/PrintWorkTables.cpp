#include "PrintWorkTables.h"

#include "CsvFile.h"
#include "FbDatabase.h"
#include "RecordFields.h"
#include "SubmissionFileTypes.h"

using namespace Qt::StringLiterals;

bool FillPrintJigyousyo(TCsvFile &Csv, const QString &FileType)
{
    TQuery q;
    q.SQL << u"DELETE"_s << u"FROM"_s << u"  P_JIGYOUSYO"_s;
    q.execSQL();
    q.SQL = QStringList{u"INSERT INTO P_JIGYOUSYO("_s, u"  JIGYOUSYO_ID,"_s, u"  JIGYOUSYO_CODE,"_s, u"  PRINT_NO"_s,
                        u") VALUES ("_s, u"  :JIGYOUSYO_ID,"_s, u"  :JIGYOUSYO_CODE,"_s, u"  :PRINT_NO"_s, u")"_s};
    try {
        if (Csv.GetCellText(SubmissionColumn::FileType, 0) == FileType) {
            q.paramByName(u"JIGYOUSYO_ID"_s).setAsInteger(0);
            q.paramByName(u"JIGYOUSYO_CODE"_s).setAsString(Csv.GetCellText(SubmissionColumn::JigyousyoCode, 0));
            q.paramByName(u"PRINT_NO"_s).setAsInteger(1);
            q.execSQL();
            return true;
        }
    } catch (const std::exception &) {
        // A file without a control record prints no establishment.
    }
    return false;
}

bool FillPrintRiyousya(TCsvFile &Csv, const QString &RecordKind)
{
    TQuery q;
    q.SQL << u"DELETE"_s << u"FROM"_s << u"  P_RIYOUSYA"_s;
    q.execSQL();
    if (RecordKind != KanriFile.statementKind())
        return false;
    q.SQL = QStringList{u"INSERT INTO P_RIYOUSYA("_s, u"  RIYOUSYA_ID,"_s, u"  HIHOKENSYA_NO,"_s, u"  PRINT_NO"_s,
                        u") VALUES ("_s, u"  :RIYOUSYA_ID,"_s, u"  :HIHOKENSYA_NO,"_s, u"  :PRINT_NO"_s, u")"_s};
    int printNo = 0;
    const int rows = Csv.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        try {
            if (Csv.GetCellText(CsvColumn(KanriField::RecordKind), row) != KanriFile.statementKind())
                continue;
            bool ok = false;
            const int lineNo = Csv.GetCellText(CsvColumn(KanriField::LineNo), row).trimmed().toInt(&ok);
            if (!ok || lineNo != 1)
                continue;
            q.paramByName(u"RIYOUSYA_ID"_s).setAsInteger(0);
            q.paramByName(u"HIHOKENSYA_NO"_s).setAsString(Csv.GetCellText(CsvColumn(KanriField::HihokensyaNo), row));
            q.paramByName(u"PRINT_NO"_s).setAsInteger(printNo + 1);
            q.execSQL();
            ++printNo;
        } catch (const std::exception &) {
            // A row that cannot be read or inserted is left out.
        }
    }
    return printNo > 0;
}
