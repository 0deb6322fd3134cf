#pragma once
// What the start dialog decides over the database: the establishments its combo offers and
// whether a user name and password typed into it are accepted.

#include <QList>
#include <QString>

class TDM1;

class LoginLogic
{
public:
    explicit LoginLogic(TDM1 &dm) : m_dm(dm) {}

    struct JigyousyoItem
    {
        int id = 0;
        QString code;
        QString name;
        // The combo item: the id, a TAB and the name (owner-drawn combos show the name only).
        QString comboText() const;
    };

    // Every establishment, own and outside, ordered by code. Throws FbError.
    QList<JigyousyoItem> loadJigyousyoItems() const;

    enum class Login { Configured, Accepted, Refused };
    struct LoginCheck
    {
        Login outcome = Login::Configured;
        QString message; // for Refused: what to tell the user
    };

    // Both fields empty: the configured account stays. Otherwise the pair is tried on a
    // connection of its own to the same database; when the server accepts it and the user may
    // read the establishments, the program's connection is switched to it (in memory only: the
    // pair is never written anywhere).
    LoginCheck checkLogin(const QString &user, const QString &password);

private:
    TDM1 &m_dm;
};
