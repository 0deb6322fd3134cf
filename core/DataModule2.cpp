#include "DataModule2.h"

#include "Cp932.h"
#include "DataModule1.h"
#include "MorvintError.h"
#include "Prompter.h"

TDM2::TDM2(TDM1 &dm)
    : IBQueryPostNo(&dm.DB_MORVINT, &dm.IBTransaction1)
{
    IBQueryPostNo.SQL << QStringLiteral("SELECT ADDRESS FROM M_POST WHERE POST_CD = :POST_CD");
}

QString TDM2::LookupAddress(const QString &postCode)
{
    // A code with a character that Shift-JIS does not have is in no row of M_POST (and could not
    // be sent to the database): nothing is found.
    bool storable = true;
    Cp932::encode(postCode, &storable, nullptr);
    if (!storable)
        return QString();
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
        prompter.ShowErrorMessage(QStringLiteral("郵便番号から住所を探せませんでした。\n\r") + errorText(e));
        return false;
    }
}
