#include "DataModule2.h"

#include "MorvintError.h"
#include "Prompter.h"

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

bool TDM2::FillAddress(const QString &postCode, QString &address1, Prompter &prompter)
{
    if (!address1.isEmpty() || postCode.isEmpty())
        return false;
    try {
        const QString address = LookupAddress(postCode);
        if (address.isEmpty())
            return false;
        address1 = address;
        return true;
    } catch (const std::exception &e) {
        prompter.ShowErrorMessage(errorText(e));
        return false;
    }
}
