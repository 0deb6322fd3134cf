#include "SignalShutdown.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <ibase.h>

#include <atomic>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/signalfd.h>
#endif

namespace {

std::function<void()> g_onSignal;
std::atomic<bool> g_requested{false};

void deliver()
{
    if (g_onSignal)
        g_onSignal();
}

// Runs on the client library's own shutdown thread when its own signal handler is the one that
// caught TERM or INT (on a platform where the program's handler is not installed). The engine is
// kept, and the program is asked to end as its own close does.
int shutdownCallback(const int reason, const int /*mask*/, void * /*arg*/)
{
    if (reason != fb_shutrsn_signal)
        return 0; // exit(), unloading: the connections are closed already
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return 0;
    g_requested.store(true);
    QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
    return 1; // not now: the program closes its connections itself, committing
}

#ifndef _WIN32
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void notifyOn(int fd, void (*drain)(int))
{
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, drain] {
        drain(fd);
        if (!g_requested.exchange(true))
            deliver();
    });
}

// A signal that interrupts a system call of the embedded engine leaves it unable to detach (it
// spins in its shared memory), whoever handles the signal. So TERM and INT are blocked on this
// thread, and on every thread started from it later (the engine's), and read here through a
// descriptor; the program's handler, installed over the client library's, catches them on a
// thread that was already running and passes them on through a pipe. The library's own handler
// would start the engine's shutdown under the running program.
bool installHandlers()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe(g_pipe) != 0)
        return false;
    for (int fd : g_pipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    notifyOn(g_pipe[0], [](int fd) {
        char buffer[16];
        [[maybe_unused]] const ssize_t n = ::read(fd, buffer, sizeof buffer);
    });

    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0 || ::sigaction(SIGINT, &action, nullptr) != 0)
        return false;
#ifdef __linux__
    const int sfd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (sfd < 0)
        return true; // the handler alone still serves
    notifyOn(sfd, [](int fd) {
        signalfd_siginfo info;
        while (::read(fd, &info, sizeof info) == sizeof info) {
        }
    });
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
    return true;
}
#endif

} // namespace

bool InstallSignalShutdown(std::function<void()> onSignal)
{
    g_onSignal = std::move(onSignal);
    // Registering the callback also brings the client library up, with its own handlers, so
    // that the program's handlers below are the ones that stay. Call this before the first
    // connection starts the engine's threads.
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, shutdownCallback, fb_shut_confirmation, nullptr);
    bool ok = !(status[0] == 1 && status[1] != 0);
#ifndef _WIN32
    ok = installHandlers() && ok;
#endif
    return ok;
}

bool SignalShutdownRequested()
{
    return g_requested.load();
}
