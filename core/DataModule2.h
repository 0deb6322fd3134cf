#pragma once
#include "FbDatabase.h"

class Prompter;
class TDM1;

// The postal-code lookup of the address fields.
class TDM2
{
public:
    // Looks up on the program's connection.
    explicit TDM2(TDM1 &dm);
    TQuery IBQueryPostNo; // SELECT ADDRESS FROM M_POST WHERE POST_CD = :POST_CD

    // The address of a postal code as typed, or empty when there is none (a code with a character
    // that Shift-JIS does not have finds none). Throws on a database error.
    QString LookupAddress(const QString &postCode);
    // Leaving a postal-code edit: with the first address line empty and a code typed, a found
    // address fills that line (true). A failed lookup is said and changes nothing.
    bool FillAddress(const QString &postCode, QString &address1, Prompter &prompter);
};
