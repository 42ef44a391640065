#pragma once
// A small HTTP/1.1 client over POSIX sockets. A request is written in one go; responses are
// parsed incrementally as bytes arrive and reported through three callbacks. Reading never
// blocks: the owner polls pump(), which only reads what is already there. Every failure is
// thrown as http_client::Failure.

#include <deque>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace http_client
{
class Connection;
class Response;

typedef void (*begin_callback_t)(const Response* response, void* user_data);
typedef void (*data_callback_t)(const Response* response, void* user_data, const unsigned char* data, int count);
typedef void (*complete_callback_t)(const Response* response, void* user_data);

class Failure : public std::exception
{
public:
    // printf-style; a text longer than 255 characters is cut.
    explicit Failure(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* what() const noexcept override { return m_message; }

private:
    char m_message[256];
};

class Response
{
public:
    enum
    {
        STATUSLINE = 0,
        HEADER_LINES = 1,
        BODY_DATA = 2,
        CHUNK_SIZE_LINE = 3,
        CHUNK_END_LINE = 4,
        TRAILER_LINES = 5,
        COMPLETED = 6
    };

    Response(const char* method, Connection& connection);
    Response(const Response&) = delete;
    Response& operator=(const Response&) = delete;

    bool completed() const { return m_State == COMPLETED; }
    int get_status() const;
    const char* get_reason() const;
    // Looked up without regard to case; null when absent.
    const char* get_header(const char* name) const;

    // Feeds received bytes (count > 0); returns how many were used. Bytes past the end of
    // this response are left for the caller.
    int pump(const unsigned char* data, int count);
    // The server closed the connection: that ends a body of unknown length, and is a
    // failure anywhere else.
    void notify_connection_closed();

    int m_State;
    Connection& connection;
    std::string method;
    std::string version_string;
    int version;
    int status;
    std::string reason;
    std::map<std::string, std::string> headers;
    int bytes_read;
    bool m_Chunked;
    int m_ChunkLeft;
    int length;
    bool will_close;
    std::string line_buffer;
    std::string header_accum;

private:
    void handle_line();
    void handle_status_line();
    void handle_header_line();
    void handle_chunk_size_line();
    void store_pending_header();
    void begin_body();
    int read_chunk(const unsigned char* data, int count);
    int read_plain(const unsigned char* data, int count);
    void finish();
};

class Connection
{
public:
    // The time a connect may take before it fails as timed out, unless the owner sets its own.
    static constexpr int default_connect_limit_ms = 2000;

    Connection(const char* host, int port);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    void set_callbacks(begin_callback_t begin, data_callback_t data, complete_callback_t complete, void* user);
    // Bounds the next connect; the owner passes what is left of its own time limit.
    void set_connect_limit(int milliseconds) { connect_limit_ms = milliseconds; }

    void connect();
    void close();

    // headers: null-terminated array of name, value, name, value, ...; body may be null.
    void request(const char* method, const char* url, const char* headers[], const unsigned char* body,
                 int body_size);
    void put_request(const char* method, const char* url);
    void putheader(const char* name, const char* value);
    void putheader(const char* name, int value);
    void end_headers();
    void send(const unsigned char* data, int size);

    // Reads at most one batch of what has already arrived; never waits.
    void pump();
    bool has_outstanding() const { return !outstanding.empty(); }

    begin_callback_t begin_callback;
    data_callback_t data_callback;
    complete_callback_t complete_callback;
    void* user_data;
    int state;
    std::string host;
    int port;
    int m_Sock;
    std::vector<std::string> header_lines;
    std::deque<Response*> outstanding;
    int connect_limit_ms;

private:
    void pop_response();
};
}
