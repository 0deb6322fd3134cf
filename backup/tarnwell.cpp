// The backup library: each export attaches to a service manager, starts the server's backup or
// restore, reads everything the service says until it has finished, and reports success only when
// the service neither returned an error nor said that it stopped short.
#define TARNWELL_BUILDING
#include "tarnwell.h"

#include "ServiceOutput.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <string>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

struct Login
{
    std::string user;
    std::string password;
    int connectTimeout = 0; // seconds; 0 for the client library's own
};

// Where a database name is served: "host:path" by that host's service manager with the path as
// the server sees it; a bare path (a drive letter is no host) by the embedded engine in process.
struct Target
{
    std::string serviceName;
    std::string path;
    bool remote = false;
    std::string server;     // "host" or "host/port" of a server's name
    std::string attachName; // the name to attach the database itself
};

Target splitName(const std::string &name)
{
    Target t;
    const std::size_t colon = name.find(':');
    const bool driveLetter = colon == 1 && std::isalpha(static_cast<unsigned char>(name[0]));
    if (colon == std::string::npos || colon == 0 || driveLetter) {
        t.serviceName = "service_mgr";
        t.path = name;
    } else {
        t.server = name.substr(0, colon);
        t.serviceName = t.server + ":service_mgr";
        t.path = name.substr(colon + 1);
        t.remote = true;
    }
    t.attachName = name;
    return t;
}

std::string statusText(const ISC_STATUS *status)
{
    std::string out;
    const ISC_STATUS *p = status;
    char buf[1024];
    while (fb_interpret(buf, sizeof buf, &p) > 0) {
        if (!out.empty())
            out += '\n';
        out += buf;
    }
    return out;
}

bool failedStatus(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// The backup service's codes for a backup file that a restore found cut short or damaged.
bool damagedFileCode(ISC_STATUS code)
{
    switch (code) {
    case isc_gbak_unexp_eof:
    case isc_gbak_bkup_corrupt:
    case isc_gbak_inv_bkup_ver:
    case isc_gbak_inv_bkup_ver2:
    case isc_gbak_missing_bkup_desc:
    case isc_gbak_unk_rec_type:
    case isc_gbak_exp_data_type:
    case isc_gbak_rec_len_exp:
    case isc_gbak_inv_rec_len:
    case isc_gbak_xdr_len_expected:
    case isc_gbak_read_error:
    case isc_gbak_file_outof_sequence:
        return true;
    default:
        return false;
    }
}

// A connection that was made broke off: the server went away in the middle of the work. Any of the
// status's codes tells it (the client library may put the network error before its cause).
bool lostStatus(const ISC_STATUS *status)
{
    if (!failedStatus(status))
        return false;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds) {
            const ISC_STATUS code = *p++;
            if (code == isc_network_error || code == isc_net_read_err || code == isc_net_write_err
                || code == isc_lost_db_connection)
                return true;
        } else if (kind == isc_arg_cstring) {
            p += 2;
        } else {
            ++p;
        }
    }
    return false;
}

// An attach that found no server: no answer within the connect timeout, refused, no such host.
bool unreachableStatus(const ISC_STATUS *status)
{
    if (!failedStatus(status))
        return false;
    switch (status[1]) {
    case isc_network_error:
    case isc_connect_reject:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
        return true;
    default:
        return false;
    }
}

void addByte(std::string &spb, char tag)
{
    spb += tag;
}

void addString1(std::string &spb, char tag, const std::string &value)
{
    spb += tag;
    spb += static_cast<char>(value.size() & 0xFF);
    spb += value;
}

void addString2(std::string &spb, char tag, const std::string &value)
{
    spb += tag;
    spb += static_cast<char>(value.size() & 0xFF);
    spb += static_cast<char>((value.size() >> 8) & 0xFF);
    spb += value;
}

void addInt(std::string &spb, char tag, unsigned int value)
{
    spb += tag;
    for (int i = 0; i < 4; ++i)
        spb += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A service query's item with a number, as the query's send items carry it: the tag, the length
// in two bytes, then the number.
void addQueryInt(std::string &items, char tag, unsigned int value)
{
    items += tag;
    items += static_cast<char>(4);
    items += static_cast<char>(0);
    for (int i = 0; i < 4; ++i)
        items += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// While a service runs, a question about it is answered after at most this many seconds, with
// the output written meanwhile or with none.
constexpr unsigned int kServiceAnswerSeconds = 1;
// The least time a question to a running service is given: the server counts the wait for its
// answer in whole seconds, so an answer asked for within one second may take two.
constexpr int kServiceQueryAtLeast = 3;

// A tagged integer with its length byte, as a database's or the service manager's attach takes it.
void addInt4(std::string &pb, char tag, unsigned int value)
{
    pb += tag;
    pb += static_cast<char>(4);
    for (int i = 0; i < 4; ++i)
        pb += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One TCP connection of this process: its descriptor and both of its ends, so that a descriptor
// that has since been closed and given to another socket is not taken for it.
struct OpenSocket
{
    int fd = -1;
    sockaddr_storage local = {};
    sockaddr_storage peer = {};
};

#ifndef _WIN32
// An IPv4 address written as IPv6 (::ffff:a.b.c.d) as the IPv4 address it is.
sockaddr_storage plainAddress(const sockaddr_storage &a)
{
    const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(a);
    if (a.ss_family != AF_INET6 || !IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr))
        return a;
    sockaddr_storage out = {};
    auto &v4 = reinterpret_cast<sockaddr_in &>(out);
    v4.sin_family = AF_INET;
    v4.sin_port = v6.sin6_port;
    std::memcpy(&v4.sin_addr, &v6.sin6_addr.s6_addr[12], sizeof v4.sin_addr);
    return out;
}

in_port_t portOf(const sockaddr_storage &a)
{
    return a.ss_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6 &>(a).sin6_port
                                   : reinterpret_cast<const sockaddr_in &>(a).sin_port;
}

bool sameAddress(const sockaddr_storage &first, const sockaddr_storage &second)
{
    const sockaddr_storage a = plainAddress(first);
    const sockaddr_storage b = plainAddress(second);
    if (a.ss_family != b.ss_family)
        return false;
    if (a.ss_family == AF_INET) {
        const auto &x = reinterpret_cast<const sockaddr_in &>(a);
        const auto &y = reinterpret_cast<const sockaddr_in &>(b);
        return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
    }
    if (a.ss_family == AF_INET6) {
        const auto &x = reinterpret_cast<const sockaddr_in6 &>(a);
        const auto &y = reinterpret_cast<const sockaddr_in6 &>(b);
        return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, sizeof x.sin6_addr) == 0;
    }
    return false;
}

// Fd's ends when it is a connected TCP socket.
bool connectedTcp(int fd, OpenSocket &out)
{
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return false;
    out.fd = fd;
    socklen_t size = sizeof out.local;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&out.local), &size) != 0
        || (out.local.ss_family != AF_INET && out.local.ss_family != AF_INET6))
        return false;
    size = sizeof out.peer;
    return ::getpeername(fd, reinterpret_cast<sockaddr *>(&out.peer), &size) == 0;
}
#endif

// The connected TCP sockets this process has open.
std::vector<OpenSocket> tcpSockets()
{
    std::vector<OpenSocket> out;
#ifndef _WIN32
    long most = ::sysconf(_SC_OPEN_MAX);
    if (most < 0 || most > 65536)
        most = 65536;
    for (int fd = 0; fd < most; ++fd) {
        OpenSocket s;
        if (connectedTcp(fd, s))
            out.push_back(s);
    }
#endif
    return out;
}

// The addresses a server's connection goes to: "host" or "host/port" as a database name gives
// it, resolved as the client library resolves it (the port of the service "gds_db", else 3050).
std::vector<sockaddr_storage> serverAddresses(const std::string &server)
{
    std::vector<sockaddr_storage> out;
#ifndef _WIN32
    std::string host = server;
    std::string port;
    const std::size_t slash = server.rfind('/');
    if (slash != std::string::npos) {
        host = server.substr(0, slash);
        port = server.substr(slash + 1);
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    for (const std::string &service : port.empty() ? std::vector<std::string>{"gds_db", "3050"} : std::vector<std::string>{port}) {
        addrinfo *found = nullptr;
        if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0)
            continue;
        for (const addrinfo *a = found; a; a = a->ai_next)
            if (a->ai_addrlen <= sizeof(sockaddr_storage)) {
                sockaddr_storage address = {};
                std::memcpy(&address, a->ai_addr, a->ai_addrlen);
                out.push_back(address);
            }
        ::freeaddrinfo(found);
        if (!out.empty())
            break;
    }
#else
    (void)server;
#endif
    return out;
}

// Bounds every call on one connection to a server. The client library waits for a server's answer
// without end once the connection is made, so a server that is stopped (not gone) would hold the
// call, and the program, for as long as it is stopped. When a call has not come back after the
// timeout, the sockets of this connection are shut down from a thread of their own: the call then
// returns with the client library's network error.
// The calls run on the caller's thread, in the table of file descriptors that all the process's
// threads share: the client library opens files there that the whole process goes on using (its
// messages, the embedded engine with its lock and trace files, loaded by the first name that falls
// through to it), so a table of a thread's own would take them from the rest of the process when
// that thread ended. The connection's sockets are therefore told by when and to where they were
// opened: those that appeared while its attach ran, to the server's address and port (where none
// did, the name resolved otherwise than for the client library: to its port). The library's own
// attaches learn theirs one after the other. A socket that another thread of the caller opened to
// the same server and port while an attach ran would be taken too, and shut with the connection;
// nothing else is ever touched: no file, no socket to anywhere else, no socket the process had
// before the attach, and no socket whose number the connection's has since passed on (both ends
// are checked before the cut).
class CallBound
{
public:
    CallBound(const Target &target, int seconds)
        : m_seconds(target.remote ? (seconds > 0 ? seconds : 60) : 0)
        , m_server(target.server)
    {
    }

    // The attach has the client library's connect timeout for the server's first answer and the
    // bound after it, so it is given both; a later call, the bound alone, but no less than AtLeast.
    template <typename Call>
    void run(Call &&call, int atLeast = 0)
    {
        if (m_seconds <= 0 || m_hung) {
            call();
            return;
        }
        const bool learning = !m_learned;
        const int seconds = learning ? 2 * m_seconds : std::max(m_seconds, atLeast);
        // Two attaches of the library to one server at once would each take the other's socket
        // for its own: they learn one after the other.
        std::unique_lock<std::mutex> attaching(learningMutex(), std::defer_lock);
        std::vector<OpenSocket> before;
        if (learning) {
            m_addresses = serverAddresses(m_server);
            attaching.lock();
            before = tcpSockets();
        }
        std::mutex mutex;
        std::condition_variable wake;
        bool done = false;
        std::thread watch([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (wake.wait_for(lock, std::chrono::seconds(seconds), [&] { return done; }))
                return;
            for (const OpenSocket &s : learning ? opened(before) : m_sockets)
                if (stillOpen(s))
                    ::shutdown(s.fd, SHUT_RDWR);
            m_cutAfter = seconds;
            m_hung = true;
        });
        call();
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        watch.join();
        if (learning && !m_hung) {
            m_sockets = opened(before);
            m_learned = true;
        }
    }

    // A call did not come back in time: the connection is cut, and later calls on it fail at once.
    bool hung() const { return m_hung; }
    std::string hungText() const
    {
        return "the server stopped answering: no reply within " + std::to_string(m_cutAfter) + " seconds";
    }

private:
    static std::mutex &learningMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    // The sockets to the server that were opened since Before: to its address and port, or where
    // none is (the name resolved otherwise than for the client library), to its port.
    std::vector<OpenSocket> opened(const std::vector<OpenSocket> &before) const
    {
        std::vector<OpenSocket> toAddress;
        std::vector<OpenSocket> toPort;
#ifndef _WIN32
        for (const OpenSocket &s : tcpSockets()) {
            bool old = false;
            for (const OpenSocket &b : before)
                old = old || (b.fd == s.fd && sameAddress(b.local, s.local) && sameAddress(b.peer, s.peer));
            if (old)
                continue;
            bool address = false;
            bool port = false;
            for (const sockaddr_storage &a : m_addresses) {
                address = address || sameAddress(a, s.peer);
                port = port || portOf(a) == portOf(s.peer);
            }
            if (address)
                toAddress.push_back(s);
            else if (port)
                toPort.push_back(s);
        }
#else
        (void)before;
#endif
        return toAddress.empty() ? toPort : toAddress;
    }

    // Whether the socket is still the one learned: its descriptor has both ends as they were.
    static bool stillOpen(const OpenSocket &s)
    {
#ifndef _WIN32
        OpenSocket now;
        return connectedTcp(s.fd, now) && sameAddress(now.local, s.local) && sameAddress(now.peer, s.peer);
#else
        (void)s;
        return false;
#endif
    }

    int m_seconds;
    std::string m_server;
    std::vector<sockaddr_storage> m_addresses;
    int m_cutAfter = 0;
    std::vector<OpenSocket> m_sockets;
    bool m_learned = false;
    bool m_hung = false;
};

// One run of one service on one service-manager attachment; detaches when it goes.
class ServiceRun
{
public:
    ServiceRun(const Target &t, const Login &login)
        : m_bound(t, login.connectTimeout)
    {
    }
    ~ServiceRun()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY status;
            m_bound.run([&] { isc_service_detach(status, &m_handle); });
        }
    }

    bool attach(const Target &t, const Login &login)
    {
        std::string spb;
        addByte(spb, isc_spb_version);
        addByte(spb, isc_spb_current_version);
        if (!login.user.empty())
            addString1(spb, isc_spb_user_name, login.user);
        if (!login.password.empty())
            addString1(spb, isc_spb_password, login.password);
        if (login.connectTimeout > 0)
            addInt4(spb, isc_spb_connect_timeout, static_cast<unsigned int>(login.connectTimeout));
        ISC_STATUS_ARRAY status;
        m_bound.run([&] {
            isc_service_attach(status, static_cast<unsigned short>(t.serviceName.size()), t.serviceName.c_str(),
                               &m_handle, static_cast<unsigned short>(spb.size()), spb.data());
        });
        if (failedStatus(status) || m_bound.hung()) {
            m_handle = 0;
            m_unreachable = unreachableStatus(status) || m_bound.hung();
            fail(failure(status), status);
            return false;
        }
        return true;
    }

    bool unreachable() const { return m_unreachable || m_bound.hung(); }
    bool hung() const { return m_bound.hung(); }

    bool start(const std::string &request)
    {
        ISC_STATUS_ARRAY status;
        m_bound.run([&] {
            isc_service_start(status, &m_handle, nullptr, static_cast<unsigned short>(request.size()), request.data());
        });
        if (failedStatus(status) || m_bound.hung()) {
            fail(failure(status), status);
            return false;
        }
        return true;
    }

    // Reads the service's output until the service has ended. Each question is answered within
    // a second or two while the server works, with what the service wrote meanwhile or nothing,
    // so a long backup or restore is never cut while the server answers; only a question left
    // without any answer for the bound is. A service that asks for input is the restore at the
    // end of a truncated backup file asking for the next volume: it is answered with an empty
    // line, which makes it give up, and the run counts as failed.
    void drain()
    {
        std::string send;
        addQueryInt(send, isc_info_svc_timeout, kServiceAnswerSeconds);
        std::string reply; // input for a service that asked for it
        for (;;) {
            std::string sendNow = send;
            if (m_wantsInput) {
                addString2(sendNow, isc_info_svc_line, reply);
                m_wantsInput = false;
            }
            const char request[] = {isc_info_svc_to_eof, isc_info_svc_stdin};
            char buffer[16384];
            ISC_STATUS_ARRAY status;
            m_bound.run([&] {
                isc_service_query(status, &m_handle, nullptr, static_cast<unsigned short>(sendNow.size()),
                                  sendNow.data(), sizeof request, request, sizeof buffer, buffer);
            }, kServiceQueryAtLeast);
            if (failedStatus(status) || m_bound.hung()) {
                fail(failure(status), status);
                return;
            }
            const tarnwell::ServiceReply parsed = tarnwell::parseServiceReply(buffer, sizeof buffer);
            m_output += parsed.text;
            if (parsed.wantsInput) {
                m_wantsInput = true;
                m_askedForInput = true;
            }
            // Whether the service went on cannot be told from a reply that cannot be read.
            if (parsed.malformed) {
                fail("the service's reply could not be read" + outputSuffix());
                return;
            }
            if (!parsed.more)
                return;
        }
    }

    // The verdict after drain(): the service's own error, an input request, or an error line.
    bool succeeded()
    {
        // A service that asked for the next volume ends as it likes (the server may close the
        // service's connection as it gives up): the backup file ended early all the same.
        if (m_askedForInput && !m_bound.hung()) {
            m_endedEarly = true;
            m_failed = true;
            m_message = "the backup file ended before the restore was complete" + outputSuffix();
            return false;
        }
        if (m_failed)
            return false;
        if (tarnwell::hasErrorLine(m_output)) {
            fail(m_output);
            return false;
        }
        return true;
    }

    const std::string &message() const { return m_message; }
    const std::string &output() const { return m_output; }

    // What became of a run that did not succeed, as the server's code and the run tell it.
    int failure() const
    {
        if (hung())
            return TARNWELL_STOPPED_ANSWERING;
        if (unreachable())
            return TARNWELL_UNREACHABLE;
        if (m_lost)
            return TARNWELL_CONNECTION_LOST;
        if (m_endedEarly || damagedFileCode(m_code))
            return TARNWELL_FILE_DAMAGED;
        if (m_code == isc_gbak_open_bkup_error)
            return TARNWELL_FILE_NOT_OPENED;
        return TARNWELL_FAILED;
    }

private:
    // The first failure is the one reported, with its code when the server gave one.
    void fail(const std::string &text, const ISC_STATUS *status = nullptr)
    {
        m_failed = true;
        if (m_message.empty())
            m_message = text;
        if (m_code == 0 && status && failedStatus(status))
            m_code = status[1];
        m_lost = m_lost || (status && lostStatus(status));
    }
    std::string outputSuffix() const { return m_output.empty() ? std::string() : "\n" + m_output; }
    // The server's words, after the cut when the call did not come back in time.
    std::string failure(const ISC_STATUS *status) const
    {
        if (!m_bound.hung())
            return statusText(status);
        const std::string said = failedStatus(status) ? statusText(status) : std::string();
        return m_bound.hungText() + (said.empty() ? std::string() : "\n" + said);
    }

    CallBound m_bound;
    isc_svc_handle m_handle = 0;
    std::string m_output;
    std::string m_message;
    bool m_failed = false;
    bool m_unreachable = false;
    bool m_wantsInput = false;
    bool m_askedForInput = false;
    bool m_endedEarly = false;
    bool m_lost = false;
    ISC_STATUS m_code = 0;
};

void putError(char *errorText, int size, const std::string &text)
{
    if (!errorText || size <= 0)
        return;
    const std::size_t n = text.size() < static_cast<std::size_t>(size - 1) ? text.size() : static_cast<std::size_t>(size - 1);
    std::memcpy(errorText, text.data(), n);
    errorText[n] = '\0';
}

Login loginOf(const char *user, const char *password, int connectTimeout)
{
    return Login{user ? user : "", password ? password : "", connectTimeout > 0 ? connectTimeout : 0};
}

bool missing(const char *s)
{
    return !s || !*s;
}

int runService(const Target &target, const Login &login, const std::string &request, std::string &message)
{
    ServiceRun run(target, login);
    if (run.attach(target, login) && run.start(request))
        run.drain();
    if (run.succeeded())
        return TARNWELL_OK;
    message = run.message();
    if (message.empty())
        message = "the service failed";
    return run.failure();
}

std::string restoreRequest(const Target &target, const char *backupFileName, unsigned int options)
{
    std::string spb;
    addByte(spb, isc_action_svc_restore);
    addString2(spb, isc_spb_bkp_file, backupFileName);
    addString2(spb, isc_spb_dbname, target.path);
    addInt(spb, isc_spb_res_page_size, 4096);
    addInt(spb, isc_spb_options, options);
    // The restore's account of each step; its last line tells where an incomplete restore stopped.
    addByte(spb, isc_spb_verbose);
    return spb;
}

// A database attachment of the library's own, for the checks before and after a restore.
class Attachment
{
public:
    ~Attachment()
    {
        if (m_db) {
            ISC_STATUS_ARRAY ignored;
            m_bound.run([&] { isc_detach_database(ignored, &m_db); });
        }
    }

    bool attach(const Target &target, const Login &login)
    {
        std::string dpb;
        dpb += static_cast<char>(isc_dpb_version1);
        if (!login.user.empty())
            addString1(dpb, isc_dpb_user_name, login.user);
        if (!login.password.empty())
            addString1(dpb, isc_dpb_password, login.password);
        if (login.connectTimeout > 0)
            addInt4(dpb, isc_dpb_connect_timeout, static_cast<unsigned int>(login.connectTimeout));
        ISC_STATUS_ARRAY status;
        m_bound = CallBound(target, login.connectTimeout);
        m_bound.run([&] {
            isc_attach_database(status, static_cast<short>(target.attachName.size()), target.attachName.c_str(),
                                &m_db, static_cast<short>(dpb.size()), dpb.data());
        });
        if (failedStatus(status) || m_bound.hung()) {
            m_db = 0;
            m_unreachable = unreachableStatus(status) || m_bound.hung();
            m_message = m_bound.hung() ? m_bound.hungText() : statusText(status);
            return false;
        }
        return true;
    }

    bool unreachable() const { return m_unreachable || m_bound.hung(); }
    bool hung() const { return m_bound.hung(); }

    // The first column of a one-row statement as an integer.
    bool queryInt(const char *sql, long &value)
    {
        bool ok = false;
        m_bound.run([&] { ok = queryIntUnbounded(sql, value); });
        if (m_bound.hung()) {
            m_message = m_bound.hungText();
            return false;
        }
        return ok;
    }

private:
    bool queryIntUnbounded(const char *sql, long &value)
    {
        ISC_STATUS_ARRAY status;
        isc_tr_handle tr = 0;
        isc_start_transaction(status, &tr, 1, &m_db, 0, nullptr);
        if (failedStatus(status)) {
            m_message = statusText(status);
            return false;
        }
        XSQLDA *out = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
        out->version = SQLDA_VERSION1;
        out->sqln = 1;
        isc_stmt_handle stmt = 0;
        ISC_INT64 result = 0;
        short nullInd = 0;
        bool ok = false;
        isc_dsql_allocate_statement(status, &m_db, &stmt);
        if (!failedStatus(status))
            isc_dsql_prepare(status, &tr, &stmt, 0, sql, 3, out);
        if (!failedStatus(status)) {
            out->sqlvar[0].sqldata = reinterpret_cast<char *>(&result);
            out->sqlvar[0].sqltype = SQL_INT64 + 1;
            out->sqlvar[0].sqllen = sizeof result;
            out->sqlvar[0].sqlscale = 0;
            out->sqlvar[0].sqlind = &nullInd;
            isc_dsql_execute(status, &tr, &stmt, 1, nullptr);
        }
        if (!failedStatus(status)) {
            const ISC_STATUS fetched = isc_dsql_fetch(status, &stmt, 1, out);
            ok = fetched == 0 && nullInd == 0;
        }
        if (!ok) {
            m_message = failedStatus(status) ? statusText(status) : std::string("no result");
            m_unreachable = failedStatus(status) && unreachableStatus(status);
        }
        value = static_cast<long>(result);
        ISC_STATUS_ARRAY ignored;
        if (stmt)
            isc_dsql_free_statement(ignored, &stmt, DSQL_drop);
        isc_rollback_transaction(ignored, &tr);
        std::free(out);
        return ok;
    }

public:
    // Removes the database file through the engine that serves it; the attachment ends with it.
    bool drop()
    {
        ISC_STATUS_ARRAY status;
        m_bound.run([&] { isc_drop_database(status, &m_db); });
        if (m_bound.hung()) {
            m_message = m_bound.hungText();
            return false;
        }
        if (failedStatus(status)) {
            m_message = statusText(status);
            return false;
        }
        m_db = 0;
        return true;
    }

    const std::string &message() const { return m_message; }

private:
    CallBound m_bound{Target(), 0};
    isc_db_handle m_db = 0;
    std::string m_message;
    bool m_unreachable = false;
};

// After a restore that the service called finished: the restore keeps the new database shut down
// while it works and brings it online as its last step, so a database that cannot be opened or is
// still shut down was not restored to its end (a truncated backup file ends a restore that way,
// without any error from the service: EndedEarly is then set). A server that stopped answering
// the check, or went away during it, is no fault of the restore's: Unanswered is then its
// TarnwellResult, and the server is asked nothing more.
bool restoredDatabaseIsOnline(const Target &target, const Login &login, const std::string &output,
                              std::string &message, bool &endedEarly, int &unanswered)
{
    Attachment db;
    const auto serverCode = [&] {
        if (db.hung())
            unanswered = TARNWELL_STOPPED_ANSWERING;
        else if (db.unreachable())
            unanswered = TARNWELL_UNREACHABLE;
    };
    if (!db.attach(target, login)) {
        message = "the restored database cannot be opened\n" + db.message();
        serverCode();
        return false;
    }
    long mode = -1;
    if (!db.queryInt("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE", mode)) {
        message = "the restored database cannot be read\n" + db.message();
        serverCode();
        return false;
    }
    if (mode == 0)
        return true;
    // The last line the restore wrote says how far it came.
    endedEarly = true;
    const std::string last = tarnwell::lastOutputLine(output);
    message = "the backup file ended before the restore was complete";
    if (!last.empty())
        message += " (last step: " + last + ")";
    return false;
}

// Removes what a failed restore left of a database that was not there before it: such a database
// is still shut down, as the restore keeps it until its last step.
void dropIncomplete(const Target &target, const Login &login)
{
    Attachment db;
    long mode = 0;
    if (db.attach(target, login) && db.queryInt("SELECT MON$SHUTDOWN_MODE FROM MON$DATABASE", mode) && mode != 0)
        db.drop();
}

// The embedded engine's restore asks on the process's own standard input for the next volume when
// a backup file ends early, and waits there for an answer. For the time of an embedded restore the
// input is pointed at /dev/null, so such a restore gives up at once instead of waiting on a
// terminal nobody watches; the truncated file is then caught by the online check.
class InputShield
{
public:
    InputShield()
    {
#ifndef _WIN32
        const int nul = ::open("/dev/null", O_RDONLY);
        if (nul < 0)
            return;
        m_saved = ::dup(0);
        m_active = ::dup2(nul, 0) == 0;
        ::close(nul);
#endif
    }
    ~InputShield()
    {
#ifndef _WIN32
        if (!m_active)
            return;
        if (m_saved >= 0) {
            ::dup2(m_saved, 0);
            ::close(m_saved);
        } else {
            ::close(0);
        }
        std::clearerr(stdin);
#endif
    }
    InputShield(const InputShield &) = delete;
    InputShield &operator=(const InputShield &) = delete;

private:
    int m_saved = -1;
    bool m_active = false;
};

int runRestore(const Target &target, const Login &login, const char *backupFileName, unsigned int options,
               bool newDatabase, std::string &message)
{
    bool existedBefore = false;
    if (newDatabase) {
        Attachment probe;
        existedBefore = probe.attach(target, login);
        if (!existedBefore && probe.unreachable()) {
            message = probe.message();
            return TARNWELL_UNREACHABLE;
        }
    }
    ServiceRun run(target, login);
    {
        std::unique_ptr<InputShield> shield;
        if (!target.remote)
            shield = std::make_unique<InputShield>();
        if (run.attach(target, login) && run.start(restoreRequest(target, backupFileName, options)))
            run.drain();
    }
    bool ok = run.succeeded();
    if (!ok && run.unreachable()) {
        message = run.message();
        return run.failure();
    }
    int rc = TARNWELL_OK;
    if (!ok) {
        message = run.message().empty() ? std::string("the restore failed") : run.message();
        rc = run.failure();
    } else {
        bool endedEarly = false;
        int unanswered = TARNWELL_OK;
        ok = restoredDatabaseIsOnline(target, login, run.output(), message, endedEarly, unanswered);
        if (!ok)
            rc = unanswered != TARNWELL_OK ? unanswered : endedEarly ? TARNWELL_FILE_DAMAGED : TARNWELL_FAILED;
        // A server that stopped answering the check is not asked again: that would be a second wait.
        if (unanswered != TARNWELL_OK)
            return rc;
    }
    if (!ok && newDatabase && !existedBefore)
        dropIncomplete(target, login);
    return rc;
}

// How many connections other than the asking one have the database open; -1 when it cannot be
// attached (no database there), which nobody can then have open either; -2 when it was attached
// but the connections could not be counted; -3 when the server was not reached; -4 when it took
// the connection and then stopped answering.
long otherAttachments(const Target &target, const Login &login, std::string &message)
{
    Attachment db;
    if (!db.attach(target, login)) {
        if (db.unreachable()) {
            message = db.message();
            return db.hung() ? -4 : -3;
        }
        return -1;
    }
    long count = 0;
    if (!db.queryInt("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0", count)) {
        message = db.unreachable() ? db.message()
                                   : "the connections to the database could not be counted\n" + db.message();
        return db.hung() ? -4 : db.unreachable() ? -3 : -2;
    }
    return count;
}

// The database beside Target named Prefix + its file name, served the same way.
Target siblingOf(const Target &target, const char *prefix)
{
#ifdef _WIN32
    const bool backslashes = true;
#else
    const bool backslashes = target.remote; // a server's path may be a Windows one
#endif
    Target t = target;
    const std::size_t slash = target.path.find_last_of(backslashes ? "/\\" : "/");
    const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
    t.path = target.path.substr(0, cut) + prefix + target.path.substr(cut);
    t.attachName = target.remote ? target.attachName.substr(0, target.attachName.size() - target.path.size()) + t.path
                                 : t.path;
    return t;
}

// Removes a database through the engine that serves it; nothing happens when there is none.
void dropDatabase(const Target &target, const Login &login)
{
    Attachment db;
    if (db.attach(target, login))
        db.drop();
}

// The service and connection requests carry the user and the password with one length byte.
bool loginFits(const Login &login, std::string &message)
{
    if (login.user.size() > 255 || login.password.size() > 255) {
        message = "the user name or password is longer than 255 bytes";
        return false;
    }
    return true;
}

} // namespace

extern "C" {


TARNWELL_API int FireBuckup(const char *DatabaseName, const char *BackupFileName, const char *UserName,
                            const char *Password, int ConnectTimeout, char *ErrorText, int ErrorTextSize)
{
    try {
        putError(ErrorText, ErrorTextSize, std::string());
        if (missing(DatabaseName) || missing(BackupFileName)) {
            putError(ErrorText, ErrorTextSize, "no database or backup file name");
            return TARNWELL_BAD_ARGUMENTS;
        }
        const Target target = splitName(DatabaseName);
        std::string spb;
        addByte(spb, isc_action_svc_backup);
        addString2(spb, isc_spb_dbname, target.path);
        addString2(spb, isc_spb_bkp_file, BackupFileName);
        std::string message;
        const Login login = loginOf(UserName, Password, ConnectTimeout);
        if (!loginFits(login, message)) {
            putError(ErrorText, ErrorTextSize, message);
            return TARNWELL_BAD_ARGUMENTS;
        }
        const int rc = runService(target, login, spb, message);
        putError(ErrorText, ErrorTextSize, message);
        return rc;
    } catch (...) {
        putError(ErrorText, ErrorTextSize, "the backup failed unexpectedly");
        return TARNWELL_FAILED;
    }
}

TARNWELL_API bool FireRestore(const char *DatabaseName, const char *BackupFileName, const char *UserName,
                              const char *Password, int ConnectTimeout, char *ErrorText, int ErrorTextSize,
                              int *Result)
{
    const auto result = [Result](int rc) {
        if (Result)
            *Result = rc;
        return rc == TARNWELL_OK;
    };
    try {
        putError(ErrorText, ErrorTextSize, std::string());
        if (missing(DatabaseName) || missing(BackupFileName)) {
            putError(ErrorText, ErrorTextSize, "no database or backup file name");
            return result(TARNWELL_BAD_ARGUMENTS);
        }
        const Target target = splitName(DatabaseName);
        std::string message;
        const Login login = loginOf(UserName, Password, ConnectTimeout);
        if (!loginFits(login, message)) {
            putError(ErrorText, ErrorTextSize, message);
            return result(TARNWELL_BAD_ARGUMENTS);
        }
        const int rc = runRestore(target, login, BackupFileName, isc_spb_res_create, true, message);
        putError(ErrorText, ErrorTextSize, message);
        return result(rc);
    } catch (...) {
        putError(ErrorText, ErrorTextSize, "the restore failed unexpectedly");
        return result(TARNWELL_FAILED);
    }
}

TARNWELL_API int FireForceRestore(const char *DatabaseName, const char *BackupFileName, const char *UserName,
                                  const char *Password, int ConnectTimeout, char *ErrorText, int ErrorTextSize)
{
    try {
        putError(ErrorText, ErrorTextSize, std::string());
        if (missing(DatabaseName) || missing(BackupFileName)) {
            putError(ErrorText, ErrorTextSize, "no database or backup file name");
            return TARNWELL_BAD_ARGUMENTS;
        }
        const Target target = splitName(DatabaseName);
        const Login login = loginOf(UserName, Password, ConnectTimeout);
        std::string message;
        if (!loginFits(login, message)) {
            putError(ErrorText, ErrorTextSize, message);
            return TARNWELL_BAD_ARGUMENTS;
        }
        const long others = otherAttachments(target, login, message);
        if (others == -3 || others == -4) {
            putError(ErrorText, ErrorTextSize, message);
            return others == -4 ? TARNWELL_STOPPED_ANSWERING : TARNWELL_UNREACHABLE;
        }
        if (others != -1 && others != 0) {
            if (others > 0)
                message = "the database is open and cannot be replaced";
            putError(ErrorText, ErrorTextSize, message);
            return TARNWELL_REFUSED;
        }
        // The backup is first restored beside the target, under a name of its own: a damaged
        // or foreign backup file then fails there and the target is never touched.
        const Target trial = siblingOf(target, "TRIAL_");
        {
            std::string ignored;
            if (otherAttachments(trial, login, ignored) > 0) {
                putError(ErrorText, ErrorTextSize, "the trial database beside the target is open");
                return TARNWELL_REFUSED;
            }
        }
        int rc = runRestore(trial, login, BackupFileName, isc_spb_res_replace, true, message);
        if (rc != TARNWELL_OK) {
            // A server that stopped answering is not asked again: that would be a second wait.
            // What it leaves is replaced and removed by the next restore of the target.
            if (rc != TARNWELL_STOPPED_ANSWERING && rc != TARNWELL_UNREACHABLE && rc != TARNWELL_CONNECTION_LOST)
                dropDatabase(trial, login);
            putError(ErrorText, ErrorTextSize, message);
            return rc;
        }
        if (!target.remote) {
            // A file of this machine: the proven database takes the target's name with one
            // rename, so the target is at every moment either the old database or the new one.
            if (std::rename(trial.path.c_str(), target.path.c_str()) != 0) {
                const int err = errno;
                dropDatabase(trial, login);
                putError(ErrorText, ErrorTextSize,
                         std::string("the restored database could not replace the target: ") + std::strerror(err));
                return TARNWELL_FAILED;
            }
            return TARNWELL_OK;
        }
        // A server's file cannot be renamed through its services: the backup, now proven whole,
        // is restored over the target.
        dropDatabase(trial, login);
        rc = runRestore(target, login, BackupFileName, isc_spb_res_replace, false, message);
        putError(ErrorText, ErrorTextSize, message);
        return rc;
    } catch (...) {
        putError(ErrorText, ErrorTextSize, "the restore failed unexpectedly");
        return TARNWELL_FAILED;
    }
}

} // extern "C"
