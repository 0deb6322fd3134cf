#pragma once
// A proxy on the loopback interface in front of a Firebird server of the tests that holds each
// answer of the server back for a set time before its client gets it, as a slow server (or a slow
// line to it) answers: every answer comes, each late by that time, however busy the machine is
// (the machine's load can only add to it). What the client sends goes through at once. POSIX.

#include "LoopbackSockets.h"

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

class SlowProxy
{
public:
    // Server: "127.0.0.1/port", the server behind it; Hold: how long each answer is held back.
    SlowProxy(const QString &server, std::chrono::milliseconds hold)
        : m_serverPort(server.section(QLatin1Char('/'), 1).toInt())
        , m_hold(hold)
    {
        m_listener = LoopbackSockets::listenOnFreePort(m_port);
        if (m_listener < 0)
            return;
        m_thread = std::thread([this] { run(); });
    }
    ~SlowProxy()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (const Link &l : m_links)
            closeLink(l);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    SlowProxy(const SlowProxy &) = delete;
    SlowProxy &operator=(const SlowProxy &) = delete;

    // "127.0.0.1/port" of the proxy; empty when it could not listen.
    QString server() const { return m_port ? QStringLiteral("127.0.0.1/%1").arg(m_port) : QString(); }

private:
    using Clock = std::chrono::steady_clock;

    struct Piece
    {
        Clock::time_point due;
        std::vector<char> bytes;
    };

    struct Link
    {
        int client = -1;
        int server = -1;
        std::deque<Piece> answers; // the server's, oldest first, each due Hold after it came
        bool serverClosed = false;
    };

    static void closeLink(const Link &l)
    {
        if (l.client >= 0)
            ::close(l.client);
        if (l.server >= 0)
            ::close(l.server);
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
        m_links.push_back(std::move(l));
    }

    // False when the link is over.
    bool fromClient(Link &l)
    {
        char buffer[65536];
        const ssize_t n = ::recv(l.client, buffer, sizeof buffer, 0);
        return n > 0 && LoopbackSockets::sendAll(l.server, buffer, static_cast<std::size_t>(n));
    }

    void fromServer(Link &l)
    {
        char buffer[65536];
        const ssize_t n = ::recv(l.server, buffer, sizeof buffer, 0);
        if (n <= 0) {
            l.serverClosed = true; // its client learns it once what came before has been passed on
            return;
        }
        l.answers.push_back({Clock::now() + m_hold, std::vector<char>(buffer, buffer + n)});
    }

    // Passes on the answers that are due; false when the link is over.
    bool passDue(Link &l)
    {
        while (!l.answers.empty() && l.answers.front().due <= Clock::now()) {
            const std::vector<char> &bytes = l.answers.front().bytes;
            if (!LoopbackSockets::sendAll(l.client, bytes.data(), bytes.size()))
                return false;
            l.answers.pop_front();
        }
        return !(l.serverClosed && l.answers.empty());
    }

    void run()
    {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            std::vector<std::pair<std::size_t, bool>> owners; // link and side (client) of each descriptor after the first
            int wait = 50;
            for (std::size_t i = 0; i < m_links.size(); ++i) {
                Link &l = m_links[i];
                if (l.client < 0)
                    continue;
                fds.push_back({l.client, POLLIN, 0});
                owners.emplace_back(i, true);
                if (!l.serverClosed) {
                    fds.push_back({l.server, POLLIN, 0});
                    owners.emplace_back(i, false);
                }
                if (!l.answers.empty()) {
                    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(l.answers.front().due - Clock::now());
                    wait = std::clamp(int(left.count()) + 1, 0, wait);
                }
            }
            if (::poll(fds.data(), fds.size(), wait) > 0) {
                if (fds[0].revents & POLLIN)
                    accept();
                for (std::size_t k = 1; k < fds.size(); ++k) {
                    Link &l = m_links[owners[k - 1].first];
                    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)) || l.client < 0)
                        continue;
                    if (owners[k - 1].second) {
                        if (!fromClient(l))
                            drop(l);
                    } else {
                        fromServer(l);
                    }
                }
            }
            for (Link &l : m_links)
                if (l.client >= 0 && !passDue(l))
                    drop(l);
        }
    }

    static void drop(Link &l)
    {
        closeLink(l);
        l.client = l.server = -1;
        l.answers.clear();
    }

    int m_serverPort = 0;
    std::chrono::milliseconds m_hold;
    int m_listener = -1;
    int m_port = 0;
    std::vector<Link> m_links; // the proxy's thread alone touches them while it runs
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
