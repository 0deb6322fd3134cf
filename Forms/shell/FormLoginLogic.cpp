#include "FormLoginLogic.h"

#include "DataModule1.h"
#include "FbDatabase.h"

using namespace Qt::StringLiterals;

namespace {
// Firebird's status codes for a refused login and a missing privilege.
constexpr long kIscLogin = 335544472L;
constexpr long kIscNoPriv = 335544352L;
} // namespace

QString StartDialogLogic::JigyousyoItem::comboText() const
{
    return QString::number(id) + u'\t' + name;
}

QList<StartDialogLogic::JigyousyoItem> StartDialogLogic::LoadJigyousyoItems()
{
    QList<JigyousyoItem> items;
    TQuery q;
    q.SQL << u"SELECT"_s
          << u"  JIGYOUSYO_ID,"_s
          << u"  JIGYOUSYO_CODE,"_s
          << u"  JIGYOUSYO_NAME"_s
          << u"FROM"_s
          << u"  M_JIGYOUSYO"_s
          << u"ORDER BY"_s
          << u"  JIGYOUSYO_CODE"_s;
    q.open();
    while (!q.eof()) {
        items.append({q.fieldByName(u"JIGYOUSYO_ID"_s).asInteger(), q.fieldByName(u"JIGYOUSYO_CODE"_s).asString(),
                      q.fieldByName(u"JIGYOUSYO_NAME"_s).asString()});
        q.next();
    }
    q.close();
    return items;
}

StartDialogLogic::LoginCheck StartDialogLogic::CheckLogin(const QString &user, const QString &password, TDatabase *db)
{
    if (user.isEmpty() && password.isEmpty())
        return {Login::Configured, QString()};
    if (!db)
        db = &DM1->DB_MORVINT;

    TDatabase probe;
    probe.DatabaseName = db->DatabaseName;
    probe.UserName = user;
    probe.Password = password;
    probe.CharacterSet = db->CharacterSet;
    probe.SQLDialect = db->SQLDialect;
    TTransaction tr(&probe);
    probe.setDefaultTransaction(&tr);
    try {
        TQuery q(&probe, &tr);
        q.SQL << u"SELECT COUNT(JIGYOUSYO_ID) AS JIGYOUSYO_COUNT FROM M_JIGYOUSYO"_s;
        q.open();
        q.close();
        tr.rollbackQuietly();
        probe.close();
    } catch (const FbError &e) {
        tr.rollbackQuietly();
        try {
            probe.close();
        } catch (...) {
        }
        if (e.gdsCode() == kIscLogin)
            return {Login::Refused, u"ユーザー名またはパスワードが正しくありません。"_s};
        if (e.gdsCode() == kIscNoPriv)
            return {Login::Refused, u"このユーザーにはデータベースを使用する権限がありません。"_s};
        return {Login::Refused, u"ログインできませんでした。\n"_s + e.message()};
    }

    // The program's connection goes on with the accepted pair; whatever it read so far is done.
    TTransaction *shared = db->DefaultTransaction();
    if (shared && shared->inTransaction())
        shared->commit();
    db->close();
    db->UserName = user;
    db->Password = password;
    return {Login::Accepted, QString()};
}
