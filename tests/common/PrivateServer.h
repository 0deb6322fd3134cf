#pragma once
// A Firebird server of one test's own on the loopback interface (tools/firebird-server.sh), for
// the tests that kill a server, stop it, or change what it sees: the shared test server must not be killed
// under the other tests. Its folder lies under the test's folder and goes when it stops. Starting
// one takes about two seconds. The server goes with the test process however that ends: a test
// that crashes, aborts or is killed (SIGKILL) leaves no server behind (the script's watcher, see
// watchPipe()).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

class PrivateServer
{
public:
    // Runs the script inside Wrapper when given (for one, a command that gives the server a mount
    // namespace of its own): Wrapper's arguments are followed by the script, "start" and the folder.
    explicit PrivateServer(const QString &folder, const QStringList &wrapper = {})
        : m_folder(folder)
        , m_wrapper(wrapper)
    {
    }
    ~PrivateServer() { stop(); }
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    static QString script() { return qEnvironmentVariable("MORVINT_SOURCE_DIR") + QStringLiteral("/tools/firebird-server.sh"); }

    // True when it answers; server() then names it. A second start after kill() takes the same port.
    bool start()
    {
        QStringList command = m_wrapper;
        command << QStringLiteral("bash") << script() << QStringLiteral("start") << m_folder;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A port of this process's own range: the suite runs several test programs at once, and one
        // that kills its server and starts it again must find the port still free.
        if (!m_server.isEmpty())
            env.insert(QStringLiteral("MORVINT_TEST_PORT"), m_server.section(QLatin1Char('/'), 1));
        else
            env.insert(QStringLiteral("MORVINT_TEST_PORT"), QString::number(firstPort()));
        const int watched = watchPipe();
        if (watched >= 0) {
            env.insert(QStringLiteral("MORVINT_SERVER_WATCH_FD"), QString::number(watched));
            // The script alone is given the read end, between its fork and its exec.
            p.setChildProcessModifier([watched] { ::fcntl(watched, F_SETFD, 0); });
        }
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(command.takeFirst(), command);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return false;
        const QString server = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (!m_server.isEmpty() && server != m_server)
            return false; // the port went to somebody else: the settings would no longer name it
        m_server = server;
        m_started = true;
        return !m_server.isEmpty();
    }

    QString server() const { return m_server; }
    qint64 pid() const
    {
        QFile f(m_folder + QStringLiteral("/pid"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

    // SIGKILL, as a crash or a power cut would end it; returns once the process is gone.
    void kill() const
    {
        const qint64 p = pid();
        if (p <= 0)
            return;
        ::kill(pid_t(p), SIGKILL);
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && (::kill(pid_t(p), 0) == 0 || errno != ESRCH))
            QThread::msleep(10);
    }

    // SIGSTOP: the server keeps its connections and its port and answers nothing, as a server that
    // hangs would; resume() (SIGCONT) lets it go on. Safe to call from another thread.
    void pause() const
    {
        if (const qint64 p = pid(); p > 0)
            ::kill(pid_t(p), SIGSTOP);
    }
    void resume() const
    {
        if (const qint64 p = pid(); p > 0)
            ::kill(pid_t(p), SIGCONT);
    }

    void stop()
    {
        if (!m_started)
            return;
        resume();
        m_started = false;
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), m_folder});
    }

private:
    // The read end of a pipe whose write end this process alone holds, for as long as it runs:
    // the start's watcher reads it, and its read comes back (end of file) when the last write end
    // closes, that is when this process has ended, however it ended; the watcher then stops the
    // server. Both ends are closed on exec, so that no other program this process starts (the
    // program under test, isql-fb) holds the write end and keeps the watcher waiting; the read end
    // is opened for the script alone. -1 where no pipe could be made (the server then goes only
    // with stop()).
    static int watchPipe()
    {
        static const int readEnd = [] {
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0)
                return -1;
            return fds[0]; // fds[1] stays open, unwritten, until the process ends
        }();
        return readEnd;
    }

    // The first of ten ports that only this test program starts its servers on. A server that is
    // killed and started again must find its port free; a range shared with another test program
    // running at the same time would let that program's server take it while this one is down. A
    // range is this process's while it holds the range's lock file (freed when the process ends,
    // however it ends); a process that finds a range taken tries the next. The ranges lie in the
    // test servers' ports, from the 101st port after MORVINT_TEST_PORT (tools/firebird-server.sh).
    static int firstPort()
    {
        static const int port = [] {
            constexpr int ranges = 90;
            bool ok = false;
            int base = qEnvironmentVariableIntValue("MORVINT_TEST_PORT", &ok);
            if (!ok || base <= 0 || base > 65535 - 1000)
                base = 3051;
            const qint64 pid = QCoreApplication::applicationPid();
            for (int i = 0; i < ranges; ++i) {
                const int first = base + 100 + int((pid + i) % ranges) * 10;
                const QByteArray lock =
                    QDir::temp().filePath(QStringLiteral("morvint-test-ports-%1.lock").arg(first)).toLocal8Bit();
                const int fd = ::open(lock.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
                if (fd < 0)
                    continue;
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    return first; // the descriptor stays open: the lock lasts the process
                ::close(fd);
            }
            return base + 100 + int(pid % ranges) * 10;
        }();
        return port;
    }

    QString m_folder;
    QStringList m_wrapper;
    QString m_server;
    bool m_started = false;
};
