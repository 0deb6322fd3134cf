#pragma once
// tarnwell: backs the Firebird database up into a backup file and restores a database from one,
// through the server's own backup and restore services. No windows, no settings, no state between
// calls, and no exception ever leaves a function.
//
// Names are NUL-terminated 8-bit strings as the client library takes them (the local 8-bit form
// of a path). A database name "host:path" (or "host/port:path") is served by that host's service
// manager, with both the database path and the backup file on that server; a bare path is served
// in process by the embedded engine, so its files are written with the caller's own rights.
// The login (user, password) is the caller's: the same account as its database connection, and so
// is ConnectTimeout: the seconds an attach to a server waits for its answer (0: the client
// library's own wait, minutes long).
// Every call on a server's connection (the attach, each question to the service, the close) waits
// at most ConnectTimeout seconds for the server's answer (a minute when it is 0; the attach twice
// that, as its first part has the client library's own connect timeout; a question to a running
// service at least 3 seconds): a server that took the connection and then stopped answering ends
// the function with TARNWELL_STOPPED_ANSWERING (FireRestore: false) and "the server stopped
// answering" in ErrorText, and is not asked anything more. While a backup or restore runs, the
// server is asked about it again and again, and a server that works answers each question within
// a second or two, with what the service wrote meanwhile or with nothing: so a backup or restore
// of any length is never cut while the server answers.
// A cut shuts down the sockets of that connection: those that appeared in the process while the
// connection's attach ran, to the server's address and port (where none did, the client library
// having resolved the name otherwise: those to that port at any address). Every call runs on the
// caller's thread, in the table of file descriptors that all the process's threads share, so what
// the client library opens on it (its messages, the embedded engine with its lock and trace files,
// loaded by whichever call first needs them) stays the whole process's. The bound of each call is
// kept by a thread of the library's own that calls nothing of the client library: it waits for
// the call and, when the bound has passed, shuts those sockets down. A cut touches no file, and no
// socket but those: none that the process had before the attach, none opened after it, none to
// another address or port. A socket that another thread of the caller opened to the same address
// and port (or, where the cut goes by the port, to that port) while the library's attach ran would
// be taken for the connection's and shut with it: a caller opens none there meanwhile (the program
// opens no other socket to the server while it waits for a backup or restore: its own connection
// is opened before, and its calls are made on the thread that waits). Calls made from several
// threads at once attach one after the other: an attach waits for another's to end (at most twice
// that one's ConnectTimeout) before its own bound begins.
// ErrorText (may be null) receives the server's message of a failure, NUL-terminated and cut to
// ErrorTextSize bytes; it is set to "" on success.

#include <stdbool.h>

#if defined(_WIN32)
#  if defined(TARNWELL_BUILDING)
#    define TARNWELL_API __declspec(dllexport)
#  else
#    define TARNWELL_API __declspec(dllimport)
#  endif
#else
#  define TARNWELL_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

enum TarnwellResult {
    TARNWELL_OK = 0,
    TARNWELL_FAILED = 1,       // the service failed, or its output said it did not finish
    TARNWELL_REFUSED = 2,      // FireForceRestore: the target is open by a connection
    TARNWELL_BAD_ARGUMENTS = 3, // a name is missing
    TARNWELL_UNREACHABLE = 4,   // the server did not answer within the connect timeout, or refused
    TARNWELL_STOPPED_ANSWERING = 5, // the server took the connection and then did not answer in time
    TARNWELL_FILE_NOT_OPENED = 6,   // the server could not open the backup file: a backup could not
                                    // create it (the folder may not be written there), a restore
                                    // could not read it
    TARNWELL_FILE_DAMAGED = 7,      // a restore: the backup file ends early or holds what no backup
                                    // holds; nothing was restored from it
    TARNWELL_CONNECTION_LOST = 8    // the server's connection broke off in the middle of the work
                                    // (the server was ended or its computer went away): what the
                                    // server had done by then is not known, and it is asked nothing more
};

// Backs DatabaseName up into BackupFileName (created or overwritten). TARNWELL_OK only when the
// service ran to its end without an error; TARNWELL_UNREACHABLE when the server was not reached.
TARNWELL_API int FireBuckup(const char *DatabaseName, const char *BackupFileName,
                            const char *UserName, const char *Password, int ConnectTimeout,
                            char *ErrorText, int ErrorTextSize);

// Restores BackupFileName into a new database DatabaseName (page size 4096). Fails when that
// file exists. True only when the restore went through to its end. An incomplete new database is
// removed again. Result (may be null) receives the TarnwellResult of the call.
TARNWELL_API bool FireRestore(const char *DatabaseName, const char *BackupFileName,
                              const char *UserName, const char *Password, int ConnectTimeout,
                              char *ErrorText, int ErrorTextSize, int *Result);

// Restores BackupFileName into DatabaseName, replacing an existing database. The backup is first
// restored beside the target ("TRIAL_" + its name) and replaces it only when that went through to
// its end, so a damaged backup file never touches the target. A server that stopped answering
// may leave the trial database (or, on a server, a part-restored target) behind: the next
// FireForceRestore of the same target replaces and removes the trial database. Refuses
// (TARNWELL_REFUSED, nothing touched) when any connection has the target open, the caller's own
// included.
TARNWELL_API int FireForceRestore(const char *DatabaseName, const char *BackupFileName,
                                  const char *UserName, const char *Password, int ConnectTimeout,
                                  char *ErrorText, int ErrorTextSize);

#ifdef __cplusplus
}
#endif
