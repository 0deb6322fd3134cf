#pragma once
// What a record screen read of the record it saves whole (a sheet, a recipient, an establishment,
// an insurer), so that its save can tell whether another terminal has saved the record since.
// A save rewrites every column and every row of its record from the screen: without this it would
// put back what the screen read over another terminal's saved change, and both clerks would be
// told 「登録しました。」. One rule for every such screen: the save is refused with words that say
// so, and what the clerk typed stays on the screen.
//
// A screen takes the stamp on its own connection and transaction when it loads the record, before
// it reads the record itself, so that what it shows is never older than the stamp; the save checks
// it inside its own transaction before it writes and, when it has written, takes it anew before
// it commits, so that the clerk's next save compares with what this save stored.

#include "MorvintError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TDatabase;
class TTransaction;

// A save refused because another terminal saved, removed or first stored the record after this
// screen read it. Nothing of the save was written.
class RecordChanged : public MorvintError
{
public:
    using MorvintError::MorvintError;
};

class RecordStamp
{
public:
    // The records the screens save whole: the main row and the rows stored with it.
    // A sheet: the month's row of R_KYUFU_MONTH (but its 摘要) and its service lines (R_KYUFU_MEISAI).
    static RecordStamp KyufuKanri(int kyufuMonth, int riyousyaId);
    // A recipient: M_RIYOUSYA and its certification periods, services, public expense and reductions.
    static RecordStamp Riyousya(int riyousyaId);
    // An establishment: M_JIGYOUSYO and its service classes and care managers.
    static RecordStamp Jigyousyo(int jigyousyoId);
    // An insurer: its row of M_HOKENSYA.
    static RecordStamp Hokensya(int hokensyaId);

    // No record: a screen of a record not stored yet, which no other terminal can have saved.
    // Its check passes.
    RecordStamp() = default;

    // Reads the record's rows as Tr sees them now.
    void take(TDatabase &db, TTransaction &tr);

    // In the save's own transaction, before it writes: holds the record's main row for it (a save
    // of the record by another terminal that is not committed yet is waited for, within the
    // connection's LockTimeout) and reads the rows again. Throws RecordChanged, in the office's
    // words naming the record, when they are not what the stamp read: changed, removed, or stored
    // where there was none. Another terminal that still holds the row when the wait ends is said
    // by the database's own error (FbError, a lock conflict).
    void check(TDatabase &db, TTransaction &tr) const;

    // The save's insert of the record's main row found its key taken: another terminal stored the
    // record after check() read it (its save was not committed then). Throws RecordChanged in the
    // words check() uses for a record stored since.
    [[noreturn]] void refuseStoredMeanwhile() const;

    bool isTaken() const { return m_taken; }

private:
    struct Content
    {
        bool mainRow = false;
        QByteArray digest;
        bool operator==(const Content &) const = default;
    };
    RecordStamp(QString what, QStringList tables, QStringList keys, QVariantList keyValues, QStringList kept = {});
    Content read(TDatabase &db, TTransaction &tr) const;
    // The same, in a transaction of its own that sees what is committed now.
    Content readCommitted(TDatabase &db) const;
    QString where() const;
    [[noreturn]] void refuse(const Content &now) const;

    QString m_what;           // the record in the office's words: 給付管理票, 利用者の情報, …
    QStringList m_tables;     // the main table first
    QStringList m_keys;       // its key columns, which every table of the record carries
    QVariantList m_keyValues;
    QStringList m_kept;       // TABLE.COLUMN the save never writes: not compared
    bool m_taken = false;
    Content m_content;
};
