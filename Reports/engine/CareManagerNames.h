#pragma once
// The care managers of every office, read once when a report starts and found by office and
// number. The periods and sheets keep the number as an integer (0 when there is no care manager),
// the office's list as the text typed.

#include <QHash>
#include <QPair>
#include <QString>

#include <optional>

class TDM1;

class TCareManagerNames
{
public:
    // Reads M_JIGYOUSYO_SIEN_TANTO on Dm's connection. A care manager whose number is empty
    // or no number cannot be found; of two with the same number the first read is kept.
    void load(TDM1 &Dm);
    // The name of the office's care manager with this number, compared as numbers, so that a number
    // stored without its leading zero is found too. Nothing for 0 or less: a period or sheet without
    // a care manager names no one.
    std::optional<QString> find(int officeId, qint64 number) const;

private:
    QHash<QPair<int, qint64>, QString> m_names;
};
