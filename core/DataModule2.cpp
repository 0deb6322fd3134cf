#include "DataModule2.h"

TDM2 *DM2 = nullptr;

TDM2::TDM2()
{
    IBQueryPostNo.SQL << QStringLiteral("SELECT ADDRESS FROM M_POST WHERE POST_CD = :POST_CD");
}

QString TDM2::LookupAddress(const QString &postCode)
{
    IBQueryPostNo.paramByName(QStringLiteral("POST_CD")).setAsString(postCode);
    IBQueryPostNo.open();
    QString address;
    if (!IBQueryPostNo.eof())
        address = IBQueryPostNo.fieldByName(QStringLiteral("ADDRESS")).asString();
    IBQueryPostNo.close();
    return address;
}
