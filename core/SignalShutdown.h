#pragma once
// TERM and INT (logout, shutdown, Ctrl+C in the terminal that started the program) end the
// program as its own close does. The Firebird client library catches both signals itself and
// would shut its engine down under the running program, leaving it with a dead connection that
// can no longer commit. Its shutdown callback vetoes that and hands the signal to the program.

#include <functional>

// Registers the client library's shutdown callback. On TERM or INT the engine stays up and
// OnSignal runs on the application's thread (through its event loop). Needs a QCoreApplication.
// False when the client library refused the callback.
bool InstallSignalShutdown(std::function<void()> onSignal);

// True once a TERM or INT has arrived.
bool SignalShutdownRequested();
