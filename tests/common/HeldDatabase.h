#pragma once
// Another program that holds a database file of this computer open: Firebird's own isql-fb, in a
// process of its own with the embedded engine, as an office's administrator might leave it open.
// It attaches when made and keeps the file until it ends; it runs statements when asked, and is
// ended (its stdin closed) when it goes.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

class HeldDatabase
{
public:
    // The isql-fb of the installed Firebird; empty when it is not installed.
    static QString Program() { return QStandardPaths::findExecutable(QStringLiteral("isql-fb")); }

    explicit HeldDatabase(const QString &path)
    {
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start(Program(), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
        // Attached once it has answered a first statement.
        m_attached = m_isql.waitForStarted(30000) && run("SELECT 'ATTACHED' FROM RDB$DATABASE;", "ATTACHED");
    }
    ~HeldDatabase() { end(); }
    HeldDatabase(const HeldDatabase &) = delete;
    HeldDatabase &operator=(const HeldDatabase &) = delete;

    // It attached to the file and holds it.
    bool attached() const { return m_attached; }
    // Everything it printed, its errors too.
    QString output() const { return QString::fromUtf8(m_output); }

    // Runs Sql (statements ending in ";"); true once its output holds Expect. A statement that
    // fails prints its error and the wait ends at the bound.
    bool run(const QByteArray &sql, const QByteArray &expect)
    {
        if (m_isql.state() != QProcess::Running)
            return false;
        const qsizetype from = m_output.size();
        m_isql.write(sql + "\n");
        while (m_output.indexOf(expect, from) < 0) {
            if (!m_isql.waitForReadyRead(30000))
                return false;
            m_output += m_isql.readAll();
        }
        return true;
    }

    // Inserts a row in its own transaction and commits it; true when the commit went through.
    bool commitRow(const QByteArray &insert) { return run(insert + "; COMMIT; SELECT 'COMMITTED' FROM RDB$DATABASE;", "COMMITTED"); }

    // Detaches and ends; true when it ended on its own.
    bool end()
    {
        if (m_isql.state() == QProcess::NotRunning)
            return true;
        m_isql.closeWriteChannel();
        const bool ended = m_isql.waitForFinished(30000);
        if (!ended) {
            m_isql.kill();
            m_isql.waitForFinished();
        }
        m_output += m_isql.readAll();
        return ended;
    }

private:
    QProcess m_isql;
    QByteArray m_output;
    bool m_attached = false;
};
