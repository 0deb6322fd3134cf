/*
 * Reads a database's shutdown mode and creation time on the caller's transaction, and its
 * half-made mark only on a server. It reads the data version only when the database is online and
 * unmarked, and it words the half-made message.
 */
#include "DatabaseLook.h"

#include "ConnectionProbe.h"
#include "Schema.h"
#include "UnitDataVersionUp.h"

DatabaseLook LookAtDatabase(TDatabase &db, TTransaction &tr, bool onServer)
{
    DatabaseLook look;
    look.shutdown = DatabaseShutdownMode(db, tr);
    look.created = DatabaseCreationTime(db, tr);
    look.beingMade = onServer && ServerDatabaseBeingMade(db, tr);
    if (look.shutdown == 0 && !look.beingMade)
        look.version = StoredDataVersion(&db, &tr);
    return look;
}

QString HalfMadeServerDatabaseMessage(const QString &host, const QString &path)
{
    return QStringLiteral("データベースサーバー %1 のデータベース %2 は、前回の起動で作成を始めたまま途中で止まったもので、使えない状態です"
                          "（事務所のデータは入っていません）。")
        .arg(host, path);
}
