#include "SignalShutdown.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <ibase.h>

#include <atomic>

namespace {

std::function<void()> g_onSignal;
std::atomic<bool> g_requested{false};

// Runs on the client library's own shutdown thread, not in the signal handler.
int shutdownCallback(const int reason, const int /*mask*/, void * /*arg*/)
{
    if (reason != fb_shutrsn_signal)
        return 0; // exit(), unloading: the engine may go
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return 0;
    g_requested.store(true);
    QMetaObject::invokeMethod(
        app,
        [] {
            if (g_onSignal)
                g_onSignal();
        },
        Qt::QueuedConnection);
    return 1; // keep the engine: the program closes its connection itself, committing
}

} // namespace

bool InstallSignalShutdown(std::function<void()> onSignal)
{
    g_onSignal = std::move(onSignal);
    ISC_STATUS_ARRAY status;
    fb_shutdown_callback(status, shutdownCallback, fb_shut_confirmation, nullptr);
    return !(status[0] == 1 && status[1] != 0);
}

bool SignalShutdownRequested()
{
    return g_requested.load();
}
