#pragma once
// Fill the print work tables P_JIGYOUSYO and P_RIYOUSYA from a submission work file that a report
// has loaded, so that the report can join the masters in file order. The tables keep the rows of
// each connection apart (the report's own queries on the same connection see them); the rows stay
// in Dm's shared transaction, nothing is committed. A database error of the delete or of an insert
// reaches the caller (FbError): a print without the row would be missing a recipient or office.

#include <QString>

class TCsvFile;
class TDM1;

// One P_JIGYOUSYO row (id 0, the control record's establishment code, PRINT_NO 1) when the
// control record's file type is FileType. True when the row was inserted.
bool FillPrintJigyousyo(TDM1 &Dm, TCsvFile &Csv, const QString &FileType);

// With RecordKind "8222": one P_RIYOUSYA row (id 0, insured number, PRINT_NO 1, 2, …) per
// recipient-month, from the first line of each. True when at least one row was inserted.
bool FillPrintRiyousya(TDM1 &Dm, TCsvFile &Csv, const QString &RecordKind);
