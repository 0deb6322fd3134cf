#pragma once
// The insurer list's rows: every insurer by number.

#include <QList>
#include <QString>

class TDM1;

struct THokensyaListRow
{
    int Id = 0;
    QString No, Name, PostNo, Address1, TelNo; // the second address line is not listed
};

class HokensyaListLogic
{
public:
    explicit HokensyaListLogic(TDM1 &dm) : m_dm(dm) {}
    // Reads every insurer ordered by number. Throws on a database error.
    QList<THokensyaListRow> FillGrid();

private:
    TDM1 &m_dm;
};
