/*
 * Answers the start dialog's questions over the shared TDM1. loadJigyousyoItems reads every office
 * row through the data module's database and transaction. checkLogin tries a typed pair with
 * probeConnection; once it passes, it commits the default transaction, closes the connection and
 * stores the pair on it.
 */
#include "FormLoginLogic.h"

#include "ConnectionProbe.h"
#include "DataModule1.h"
#include "FbDatabase.h"

using namespace Qt::StringLiterals;

namespace {
// Firebird's status codes for a refused login and a missing privilege.
constexpr long kIscLogin = 335544472L;
constexpr long kIscNoPriv = 335544352L;
} // namespace

QString LoginLogic::JigyousyoItem::comboText() const
{
    // An id of 7 and the name ABC give "7", a TAB, then "ABC".
    return QString::number(id) + u'\t' + name;
}

QList<LoginLogic::JigyousyoItem> LoginLogic::loadJigyousyoItems() const
{
    QList<JigyousyoItem> items;
    TQuery q(&m_dm.DB_MORVINT, &m_dm.IBTransaction1);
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

LoginLogic::LoginCheck LoginLogic::checkLogin(const QString &user, const QString &password)
{
    // Only both empty keeps the configured account; one field filled on its own still goes to the
    // probe.
    if (user.isEmpty() && password.isEmpty())
        return {Login::Configured, QString()};
    TDatabase &db = m_dm.DB_MORVINT;
    const ProbeResult probe = probeConnection(db, db.DatabaseName, user, password,
                                              u"SELECT COUNT(JIGYOUSYO_ID) AS JIGYOUSYO_COUNT FROM M_JIGYOUSYO"_s);
    // Every failure is refused. The two known status codes get their own message; any other shows
    // a general line followed by the probe's own text.
    if (!probe.ok) {
        if (probe.gdsCode == kIscLogin)
            return {Login::Refused, u"ユーザー名またはパスワードが正しくありません。"_s};
        if (probe.gdsCode == kIscNoPriv)
            return {Login::Refused, u"このユーザーにはデータベースを使用する権限がありません。"_s};
        return {Login::Refused, u"ログインできませんでした。\n"_s + probe.message};
    }

    // The program's connection goes on with the accepted pair; whatever it read so far is done.
    TTransaction *shared = db.DefaultTransaction();
    if (shared && shared->inTransaction())
        shared->commit();
    db.close();
    db.UserName = user;
    db.Password = password;
    return {Login::Accepted, QString()};
}
