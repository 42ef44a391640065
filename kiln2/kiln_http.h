#pragma once
// Usage reports over HTTP: messages of name=value parameters, the queue they wait in (with its
// part of the progress file), one POST exchange with its time limit, and the drain that sends
// a queue within a budget. Everything runs on the caller's thread and blocks it; no failure of
// an exchange leaves this file: it only makes a send return false.

#include "kiln2/http/http_client.h"
#include "kiln2/kiln_debug_heap.h"
#include "kiln2/kiln_platform_desktop.h"
#include "kiln2/kiln_ptr_container.h"
#include "kiln2/kiln_xml_serializer.h"

#include <chrono>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The report hosts and their port are build settings; an empty host turns that kind of report
// off.
#ifndef KILN_REPORT_HOST_ANALYTICS
#define KILN_REPORT_HOST_ANALYTICS ""
#endif
#ifndef KILN_REPORT_HOST_EVENTS
#define KILN_REPORT_HOST_EVENTS ""
#endif
#ifndef KILN_REPORT_PORT
#define KILN_REPORT_PORT 80
#endif

// Where the HTTP code reads the time: milliseconds on a monotonic clock, wrapping at 32 bits.
// Only differences are used (the age of a hit, the limit of an exchange, the budget of a
// drain), and the clock needs no window, so reports go out before the platform has started and
// after it has stopped. Tests put in a clock of their own.
class c_http_clock
{
public:
    typedef uint32_t (*source)();

    static uint32_t monotonic_ms()
    {
        using namespace std::chrono;
        return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    static uint32_t now() { return s_source(); }

    // Returns the clock it replaces; null restores the monotonic one.
    static source set(source clock)
    {
        const source previous = s_source;
        s_source = clock ? clock : monotonic_ms;
        return previous;
    }

private:
    static inline source s_source = monotonic_ms;
};

// The socket library is started once per process, before the first exchange. POSIX sockets
// need no start, so the object has nothing to do here.
class c_winsock_startup
{
public:
    static void ensure()
    {
        static c_winsock_startup s_startup;
        (void)s_startup;
    }
};

// One POST exchange, polled to its end. It fails on any client error and when more than
// limit_ms have passed since send began; a response of any status read to its end completes it.
class c_http_request
{
public:
    enum : uint16_t
    {
        status_idle = 0,
        status_sent = 1,
        status_complete = 2,
        status_failed = 3
    };

    static constexpr uint32_t limit_ms = 2000;

    uint16_t status;
    std::string response;
    std::map<std::string, std::string> params;
    std::string address;
    uint32_t start_ms;
    http_client::Connection connection;

    c_http_request(const std::string& host, const std::string& target, int port = 80)
        : status(status_idle), address(target), start_ms(c_http_clock::now()), connection(host.c_str(), port)
    {
        c_winsock_startup::ensure();
    }

    c_http_request(const c_http_request&) = delete;
    c_http_request& operator=(const c_http_request&) = delete;

    // A name already present keeps its first value.
    void add_param(const std::string& name, const std::string& value) { params.emplace(name, value); }
    void add_param(const std::string& name, int value) { add_param(name, std::to_string(value)); }

    // The body is the parameters in name order, as name=value joined with "&", written as they
    // are: report names and values hold only letters, digits, "_" and "-".
    void send()
    {
        start_ms = c_http_clock::now();
        std::string body;
        bool first = true;
        for (const auto& entry : params) {
            if (!first)
                body += '&';
            first = false;
            body += entry.first;
            body += '=';
            body += entry.second;
        }
        static const char* s_headers[] = {"Connection", "close",      "Content-type", "application/x-www-form-urlencoded",
                                          "Accept",     "text/plain", nullptr};
        try {
            connection.set_callbacks(on_begin, on_data, on_complete, this);
            // Connecting counts against the same limit: an unreachable host costs no more
            // than a silent one.
            connection.set_connect_limit(static_cast<int>(limit_ms));
            connection.request("POST", address.c_str(), s_headers, reinterpret_cast<const unsigned char*>(body.data()),
                               static_cast<int>(body.size()));
            status = status_sent;
        } catch (const http_client::Failure&) {
            status = status_failed;
        }
    }

    // True when the exchange is over, complete or failed. Never waits for the server.
    bool update()
    {
        if (status == status_failed)
            return true;
        if (static_cast<uint32_t>(c_http_clock::now() - start_ms) > limit_ms) {
            status = status_failed;
            return true;
        }
        try {
            // With nothing outstanding the response has been read to its end and removed.
            if (connection.has_outstanding())
                connection.pump();
            else
                status = status_complete;
        } catch (const http_client::Failure&) {
            status = status_failed;
        }
        return status == status_complete || status == status_failed;
    }

private:
    static void on_begin(const http_client::Response*, void*) {}

    static void on_data(const http_client::Response*, void* user, const unsigned char* data, int count)
    {
        static_cast<c_http_request*>(user)->response.append(reinterpret_cast<const char*>(data),
                                                            static_cast<size_t>(count));
    }

    static void on_complete(const http_client::Response*, void* user)
    {
        static_cast<c_http_request*>(user)->status = status_complete;
    }
};

// A POST of name=value parameters to host, with address as the request target. port is not
// part of the progress file: read-back messages go to the configured report port.
class c_http_message
{
public:
    class param
    {
    public:
        std::string name;
        std::string value;

        param(const std::string& n, const std::string& v) : name(n), value(v) {}
        param(c_platform* ctx, c_xml_serializer& s, xml_node* node) { serialize(ctx, s, node); }

        void serialize(c_platform*, c_xml_serializer& s, xml_node* node)
        {
            s.serialize(node, "name", name);
            s.serialize(node, "value", value);
        }
    };

    std::string host;
    std::string address;
    c_ptr_list<param> params; // in the order added; a repeated name is sent with its first value
    int port;

    c_http_message(const std::string& to_host, const std::string& target, int to_port = KILN_REPORT_PORT)
        : host(to_host), address(target), port(to_port)
    {
    }

    // Read from the progress file: always a plain message.
    c_http_message(c_platform* ctx, c_xml_serializer& s, xml_node* node) : port(KILN_REPORT_PORT)
    {
        serialize(ctx, s, node);
    }

    virtual ~c_http_message() = default;

    void add_param(const std::string& name, const std::string& value) { params.add(KILN_NEW param(name, value)); }

    // One attempt; true when the response was read to its end, whatever its status code.
    virtual bool send()
    {
        c_http_request request(host, address, port);
        add_params_to(request);
        return deliver(request);
    }

    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        s.serialize(node, "host", host);
        s.serialize(node, "address", address);
        s.serialize_list<param>(ctx, node, "params", "param", &params);
    }

    // A control character in any text could end a line of the request head and start one of
    // its own, so a message that carries one is never sent.
    bool has_control_characters() const
    {
        if (is_control_text(host) || is_control_text(address))
            return true;
        for (const param* p : params)
            if (is_control_text(p->name) || is_control_text(p->value))
                return true;
        return false;
    }

protected:
    void add_params_to(c_http_request& request) const
    {
        for (const param* p : params)
            request.add_param(p->name, p->value);
    }

    static bool deliver(c_http_request& request)
    {
        request.send();
        while (!request.update())
            sleep_ms(1);
        return request.status == c_http_request::status_complete;
    }

private:
    static bool is_control_text(const std::string& text)
    {
        for (char c : text) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 32 || u == 127)
                return true;
        }
        return false;
    }
};

// A Measurement Protocol hit to the analytics host. Sending adds qt, the milliseconds the hit
// has waited since it was created.
class c_http_message_google_analytics : public c_http_message
{
public:
    uint32_t created;

    c_http_message_google_analytics(const std::string& tid, const std::string& cid, const std::string& hit_type)
        : c_http_message(KILN_REPORT_HOST_ANALYTICS, std::string("http://") + KILN_REPORT_HOST_ANALYTICS + "/collect"),
          created(c_http_clock::now())
    {
        add_param("v", "1");
        add_param("tid", tid);
        add_param("cid", cid);
        add_param("t", hit_type);
    }

    bool send() override
    {
        c_http_request request(host, address, port);
        add_params_to(request);
        request.add_param("qt", std::to_string(static_cast<uint32_t>(c_http_clock::now() - created)));
        return deliver(request);
    }
};

// Messages waiting to be sent, oldest first. Owns them: a sent message is removed with
// pop_front, the rest go with the queue.
class c_http_message_queue : public c_ptr_list<c_http_message>
{
    using base = c_ptr_list<c_http_message>;

public:
    // Messages read back from the progress file are kept only when they go to one of these.
    std::vector<std::string> m_report_hosts;

    c_http_message_queue() : m_report_hosts(configured_report_hosts()) {}

    c_http_message* add(const std::string& host, const std::string& address, int port = KILN_REPORT_PORT)
    {
        return base::add(KILN_NEW c_http_message(host, address, port));
    }

    c_http_message_google_analytics* add_google_analytics(const std::string& tid, const std::string& cid,
                                                          const std::string& hit_type)
    {
        return base::add(KILN_NEW c_http_message_google_analytics(tid, cid, hit_type));
    }

    // node is one message_queue element. Reading appends, so several such elements merge into
    // one queue. The file may have been edited by hand: a message read back is dropped unless it
    // goes to a report host of this build and holds no control character.
    void serialize(c_platform* ctx, c_xml_serializer& s, xml_node* node)
    {
        if (s.is_writing()) {
            s.serialize_list<c_http_message>(ctx, node, "messages", "message", this);
            return;
        }
        c_ptr_list<c_http_message> read;
        s.serialize_list<c_http_message>(ctx, node, "messages", "message", &read);
        for (auto it = read.begin(); it != read.end();) {
            const auto next = std::next(it);
            if (accepts(**it))
                base::add(read.release(it));
            it = next;
        }
    }

    bool accepts(const c_http_message& message) const
    {
        if (message.has_control_characters())
            return false;
        for (const std::string& host : m_report_hosts)
            if (message.host == host)
                return true;
        return false;
    }

    static std::vector<std::string> configured_report_hosts()
    {
        std::vector<std::string> hosts;
        for (const char* host : {KILN_REPORT_HOST_ANALYTICS, KILN_REPORT_HOST_EVENTS})
            if (host[0])
                hosts.push_back(host);
        return hosts;
    }
};

class c_http_sender
{
public:
    // Sends from the front until the queue is empty or more than budget_ms have passed. A
    // message that fails stays at the front and is tried again in the next pass, holding back
    // the ones behind it until the budget runs out. The first attempt always happens, and one
    // begun just inside the budget may run to its own time limit.
    static void send_all(c_http_message_queue& queue, uint16_t budget_ms)
    {
        const uint32_t start = c_http_clock::now();
        while (!queue.empty()) {
            if (static_cast<uint32_t>(c_http_clock::now() - start) > budget_ms)
                break;
            if (queue.front()->send())
                queue.pop_front();
        }
    }
};
