#include "ConnectionProbe.h"

#include "FbDatabase.h"
#include "MorvintError.h"

ProbeResult probeConnection(const TDatabase &like, const QString &databaseName, const QString &user,
                            const QString &password, const QString &sql)
{
    TDatabase db;
    db.DatabaseName = databaseName;
    db.UserName = user;
    db.Password = password;
    db.CharacterSet = like.CharacterSet;
    db.SQLDialect = like.SQLDialect;
    TTransaction tr(&db);
    db.setDefaultTransaction(&tr);
    ProbeResult result;
    try {
        TQuery q(&db, &tr);
        q.SQL << sql;
        q.open();
        q.close();
        tr.rollback();
        db.close();
        result.ok = true;
    } catch (const std::exception &e) {
        result.message = errorText(e);
        if (const auto *fb = dynamic_cast<const FbError *>(&e))
            result.gdsCode = fb->gdsCode();
        tr.rollbackQuietly();
        try {
            db.close();
        } catch (...) {
            // The probe's own connection: its failure to close changes nothing.
        }
    }
    return result;
}
