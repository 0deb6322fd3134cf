#pragma once
#include "FbDatabase.h"

// The postal-code lookup of the address fields.
class TDM2
{
public:
    TDM2();
    TQuery IBQueryPostNo; // SELECT ADDRESS FROM M_POST WHERE POST_CD = :POST_CD

    // The address of a postal code as typed, or empty when there is none.
    QString LookupAddress(const QString &postCode);
};

extern TDM2 *DM2;
