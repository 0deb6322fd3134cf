#pragma once
// TERM and INT (logout, shutdown, Ctrl+C in the terminal that started the program) end the
// program as its own close does. The Firebird client library catches both signals itself and
// would shut its engine down under the running program, leaving it with a dead connection that
// can no longer commit. Its shutdown callback vetoes that and hands the signal to the program.

#include <functional>

// Installs the program's TERM and INT handlers and the client library's shutdown callback. On
// either signal OnSignal runs once on the application's thread (through its event loop), with
// the engine and its connections untouched. Needs a QCoreApplication; call it on its thread
// before the first connection. False when a handler could not be installed.
bool InstallSignalShutdown(std::function<void()> onSignal);

// True once a TERM or INT has arrived.
bool SignalShutdownRequested();
