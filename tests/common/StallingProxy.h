#pragma once
// A proxy on the loopback interface in front of a Firebird server of the tests. Each connection
// goes through until its client, having attached, sends its first request: from then on, when the
// proxy was told to stop it, that connection passes nothing either way and both of its sockets
// stay open, as a server that took the connection and the attach and then stopped answering
// (stopped, not gone) looks to its client. Other connections go on. The proxy tells the attach by
// its place: the client sends each message at once and waits for the answer, opening with the
// connect, the rounds of the login and the agreement on the wire's encryption, which the proxy
// reads by their operation codes (the first four bytes, big-endian, sent in the clear); the next
// message is the attach, encrypted or not. POSIX.

#include "LoopbackSockets.h"

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class StallingProxy
{
public:
    // Server: "127.0.0.1/port", the server behind it.
    explicit StallingProxy(const QString &server)
        : m_serverPort(server.section(QLatin1Char('/'), 1).toInt())
    {
        m_listener = LoopbackSockets::listenOnFreePort(m_port);
        if (m_listener < 0)
            return;
        m_thread = std::thread([this] { run(); });
    }
    ~StallingProxy()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const Link &l : m_links) {
            ::close(l.client);
            ::close(l.server);
        }
        if (m_listener >= 0)
            ::close(m_listener);
    }
    StallingProxy(const StallingProxy &) = delete;
    StallingProxy &operator=(const StallingProxy &) = delete;

    // "127.0.0.1/port" of the proxy; empty when it could not listen.
    QString server() const { return m_port ? QStringLiteral("127.0.0.1/%1").arg(m_port) : QString(); }

    // Each connection made from now on, but the first Skip, stops at its first request after the
    // attach.
    void stallAfterAttach(int skip = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_armed = true;
        m_skip = skip;
    }

    // How many connections it has stopped.
    int stalled() const { return m_stalled; }

    // Shuts the stopped connections' sockets down, as a server that went away would: a client
    // that waits on one without a bound then comes back with a network error (a test's rescue).
    void endStalled() { m_end = true; }

private:
    // Operations of the wire protocol that come before the attach, sent in the clear.
    enum : int { OpConnect = 1, OpContAuth = 92, OpCrypt = 96, OpCryptKeyCallback = 97 };

    struct Link
    {
        int client = -1;
        int server = -1;
        bool stops = false;    // told to stop when the connection was made
        bool attached = false; // the client has sent its attach
        bool stalled = false;
    };

    static int opOf(const char *data, ssize_t size)
    {
        if (size < 4)
            return -1;
        const auto *b = reinterpret_cast<const unsigned char *>(data);
        return int((uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]));
    }

    void accept()
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        const int server = LoopbackSockets::connectTo(m_serverPort);
        if (server < 0) {
            ::close(client);
            return;
        }
        Link l;
        l.client = client;
        l.server = server;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_armed && m_skip > 0)
                --m_skip;
            else
                l.stops = m_armed;
        }
        m_links.push_back(l);
    }

    // False when the link is over (either side closed).
    bool pass(Link &l, bool fromClient)
    {
        char buffer[65536];
        const ssize_t n = ::recv(fromClient ? l.client : l.server, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        if (fromClient) {
            const int op = opOf(buffer, n);
            if (l.attached && l.stops) {
                l.stalled = true;
                ++m_stalled;
                return true;
            }
            if (op != OpConnect && op != OpContAuth && op != OpCrypt && op != OpCryptKeyCallback)
                l.attached = true;
        }
        return LoopbackSockets::sendAll(fromClient ? l.server : l.client, buffer, static_cast<std::size_t>(n));
    }

    void run()
    {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            std::vector<std::pair<std::size_t, bool>> owners; // link and side of each descriptor after the first
            for (std::size_t i = 0; i < m_links.size(); ++i) {
                if (m_links[i].stalled || m_links[i].client < 0)
                    continue;
                fds.push_back({m_links[i].client, POLLIN, 0});
                owners.emplace_back(i, true);
                fds.push_back({m_links[i].server, POLLIN, 0});
                owners.emplace_back(i, false);
            }
            if (m_end.exchange(false))
                for (const Link &l : m_links)
                    if (l.stalled) {
                        ::shutdown(l.client, SHUT_RDWR);
                        ::shutdown(l.server, SHUT_RDWR);
                    }
            if (::poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            if (fds[0].revents & POLLIN)
                accept();
            for (std::size_t k = 1; k < fds.size(); ++k) {
                Link &l = m_links[owners[k - 1].first];
                if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)) || l.stalled || l.client < 0)
                    continue;
                if (!pass(l, owners[k - 1].second)) {
                    ::close(l.client);
                    ::close(l.server);
                    l.client = l.server = -1;
                }
            }
        }
    }

    int m_serverPort = 0;
    int m_listener = -1;
    int m_port = 0;
    std::mutex m_mutex;
    bool m_armed = false;
    int m_skip = 0;
    std::vector<Link> m_links; // the proxy's thread alone touches them while it runs
    std::atomic<int> m_stalled{0};
    std::atomic<bool> m_end{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
