#pragma once
// A server on loopback for the HTTP tests: it listens on 127.0.0.1 with a port of the
// system's choosing and never touches any other address.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

// Its thread accepts the given number of connections one after the other; on each it reads
// the expected number of requests (each head plus its Content-Length body), then answers,
// stays silent until stopped, or resets the connection. Every wait is bounded, so the thread
// ends by itself.
class c_loopback_server
{
public:
    enum mode
    {
        answer,
        stay_silent,
        reset_at_once
    };

    c_loopback_server(mode how, std::string reply = std::string(), int requests = 1, int connections = 1)
        : m_mode(how), m_reply(std::move(reply)), m_requests(requests), m_connections(connections)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_listener, 4), 0);
        socklen_t size = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            for (int i = 0; i < m_connections && !m_stop; ++i)
                if (!serve_one())
                    break;
        });
    }

    ~c_loopback_server()
    {
        stop();
        ::close(m_listener);
    }

    static sockaddr_in loopback(int port)
    {
        sockaddr_in address;
        std::memset(&address, 0, sizeof address);
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    int port() const { return m_port; }

    // Ends the thread; after it the request text is complete.
    void stop()
    {
        m_stop = true;
        finish();
    }

    // Waits until the thread has done its part by itself.
    void finish()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Everything received, over all connections, in order.
    const std::string& received() const { return m_received; }
    int accepted() const { return m_accepted; }

private:
    static bool wait_readable(int fd, int milliseconds)
    {
        pollfd p = {fd, POLLIN, 0};
        return ::poll(&p, 1, milliseconds) > 0;
    }

    // Bytes of the complete requests at the front of the text, or 0 when more must come.
    size_t requests_end(const std::string& text, int count) const
    {
        size_t at = 0;
        for (int i = 0; i < count; ++i) {
            const size_t head_end = text.find("\r\n\r\n", at);
            if (head_end == std::string::npos)
                return 0;
            size_t body = 0;
            std::string head = text.substr(at, head_end - at);
            for (char& c : head)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const size_t length_at = head.find("\r\ncontent-length: ");
            if (length_at != std::string::npos)
                body = std::stoul(head.substr(length_at + 18));
            at = head_end + 4 + body;
            if (at > text.size())
                return 0;
        }
        return at;
    }

    // False when no connection came.
    bool serve_one()
    {
        int client = -1;
        for (int i = 0; i < 500 && !m_stop && client < 0; ++i)
            if (wait_readable(m_listener, 10))
                client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return false;
        ++m_accepted;
        if (m_mode == reset_at_once) {
            linger hard = {1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            ::close(client);
            return true;
        }
        std::string text;
        char buffer[4096];
        for (int i = 0; i < 500 && !m_stop && requests_end(text, m_requests) == 0; ++i) {
            if (!wait_readable(client, 10))
                continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            text.append(buffer, static_cast<size_t>(n));
        }
        m_received += text;
        if (m_mode == answer)
            ::send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
        else
            for (int i = 0; i < 500 && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::close(client);
        return true;
    }

    mode m_mode;
    std::string m_reply;
    int m_requests;
    int m_connections;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::string m_received;
    std::thread m_thread;
};

// A loopback port with nothing listening on it.
inline int refused_port()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = c_loopback_server::loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}
