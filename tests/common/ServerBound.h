#pragma once
// The connect timeout, in seconds, that a test gives a connection whose server must answer before
// the test stops it (SIGSTOP) or cuts it off: every call the connection makes before that moment
// waits at most this long for its answer. Two seconds, or one, were seen to run out before a
// loaded machine's server answered a program built with the sanitizers; this leaves that start
// room. A test that then waits the bound out takes this long. A server that never answers at all
// (SilentServer, a port nobody listens on) needs no such room: such a test keeps a short bound.
inline constexpr int kAnsweringServerTimeout = 10;
