#pragma once
// When a test may send the program a TERM or INT and expect the program's own answer.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

// Whether the program's own handling of TERM and INT is in place in the process Pid: the signals are
// caught, and blocked on its main thread, which reads them through a descriptor (InstallSignalShutdown
// does both, the blocking last). Before that a TERM would end the process as the system's default
// does, which is no answer of the program's.
inline bool handlesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 term = quint64(1) << (SIGTERM - 1), interrupt = quint64(1) << (SIGINT - 1);
    quint64 caught = 0, blocked = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
        else if (line.startsWith("SigBlk:"))
            blocked = line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    const quint64 both = term | interrupt;
    return (caught & both) == both && (blocked & both) == both;
}
