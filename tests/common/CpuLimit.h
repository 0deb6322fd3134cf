#pragma once
// A share of one processor for one process and its threads, through a control group of the cpu
// controller (cgroup v1's cpu hierarchy, else the unified hierarchy's cpu.max): a server slowed
// this way goes on working, only slowly, and costs the machine no more than that share. Needs
// root and a cpu controller that this machine lets it use; ok() is false where it cannot, and
// why() says what was missing. The process goes back to its own group when the limit goes.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <unistd.h>

class CpuLimit
{
public:
    // Puts the process into a group of its own, not yet limited.
    explicit CpuLimit(qint64 pid)
        : m_pid(pid)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("limiting a server's processor time needs root");
            return;
        }
        static int groups = 0;
        const QString name = QStringLiteral("morvint-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++groups);
        if (QFile::exists(kV1 + QStringLiteral("/cpu.cfs_quota_us"))) {
            m_back = kV1 + ownGroup(QStringLiteral("cpu"));
            m_group = kV1 + u'/' + name;
            m_ok = QDir().mkdir(m_group);
        } else {
            const QString root = unifiedRoot();
            if (root.isEmpty()) {
                m_why = QStringLiteral("no cpu controller in cgroup v1 or in the unified hierarchy");
                return;
            }
            m_unified = true;
            m_back = root + ownGroup(QString());
            m_group = root + u'/' + name;
            m_ok = write(root + QStringLiteral("/cgroup.subtree_control"), "+cpu") && QDir().mkdir(m_group);
        }
        m_ok = m_ok && write(m_group + QStringLiteral("/cgroup.procs"), QByteArray::number(m_pid));
        if (!m_ok)
            m_why = QStringLiteral("the control group %1 could not be made or given the process").arg(m_group);
    }
    ~CpuLimit()
    {
        if (m_group.isEmpty())
            return;
        if (m_ok)
            write(m_back + QStringLiteral("/cgroup.procs"), QByteArray::number(m_pid));
        QDir().rmdir(m_group);
    }
    CpuLimit(const CpuLimit &) = delete;
    CpuLimit &operator=(const CpuLimit &) = delete;

    bool ok() const { return m_ok; }
    QString why() const { return m_why; }

    // Gives the process Permille thousandths of one processor from now on; 0 lifts the limit.
    bool set(int permille)
    {
        if (!m_ok)
            return false;
        // The scheduler's least quota is a millisecond: a smaller share takes a longer period.
        const int quotaUs = qMax(1000, permille * 100);
        const QByteArray quota = permille > 0 ? QByteArray::number(quotaUs) : QByteArray(m_unified ? "max" : "-1");
        const QByteArray period = QByteArray::number(permille > 0 ? qint64(quotaUs) * 1000 / permille : 100000);
        if (m_unified)
            return write(m_group + QStringLiteral("/cpu.max"), quota + ' ' + period);
        // v1 refuses a period shorter than the quota already set: the quota is lifted first.
        return write(m_group + QStringLiteral("/cpu.cfs_quota_us"), "-1")
            && write(m_group + QStringLiteral("/cpu.cfs_period_us"), period)
            && write(m_group + QStringLiteral("/cpu.cfs_quota_us"), quota);
    }

private:
    inline static const QString kV1 = QStringLiteral("/sys/fs/cgroup/cpu");

    static bool write(const QString &file, const QByteArray &text)
    {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size() && f.flush();
    }

    // The process's group in the hierarchy of Controller (empty: the unified one), "" for the root.
    QString ownGroup(const QString &controller) const
    {
        QFile f(QStringLiteral("/proc/%1/cgroup").arg(m_pid));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray &line : f.readAll().split('\n')) {
            const QList<QByteArray> parts = line.split(':');
            if (parts.size() < 3)
                continue;
            const QStringList controllers = QString::fromLatin1(parts[1]).split(u',');
            if (controller.isEmpty() ? parts[0] == "0" : controllers.contains(controller)) {
                const QString path = QString::fromLocal8Bit(line.mid(parts[0].size() + parts[1].size() + 2));
                return path == QStringLiteral("/") ? QString() : path;
            }
        }
        return QString();
    }

    // Where the unified hierarchy is mounted, when it offers the cpu controller.
    static QString unifiedRoot()
    {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (!mounts.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray &line : mounts.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 3 || fields[2] != "cgroup2")
                continue;
            const QString root = QString::fromLocal8Bit(fields[1]);
            QFile controllers(root + QStringLiteral("/cgroup.controllers"));
            if (controllers.open(QIODevice::ReadOnly) && controllers.readAll().trimmed().split(' ').contains("cpu"))
                return root;
        }
        return QString();
    }

    qint64 m_pid;
    QString m_group;
    QString m_back;
    QString m_why;
    bool m_unified = false;
    bool m_ok = false;
};
