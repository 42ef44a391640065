/*
 * Implements the HTTP/1.1 client declared alongside it. A Connection gathers a request line and
 * header lines, sends them with any body (connecting on the first send), and queues one Response
 * per request in the order the requests were made. Connection::pump reads only bytes that have
 * already arrived and feeds them to the front Response until it completes. Each Response is a
 * state machine (status line, headers, then a plain or chunked body, then trailers) that reports
 * through the connection's begin, data and complete callbacks. System errors go through two lookup
 * tables to a fixed code and text and are thrown as Failure.
 */
#include "kiln2/http/http_client.h"

#include "kiln2/kiln_assert.h"
#include "kiln2/kiln_debug_heap.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace http_client
{
namespace
{
// Socket errors keep the texts and numbers the client has always reported, so errno values
// are first mapped to those codes.
struct error_code_entry
{
    int error;
    int code;
};

// Scanned linearly by error_code; the errno value 0 maps to the "No error" text, and EPIPE and
// ESHUTDOWN share one code, so both report the same shutdown text.
const error_code_entry g_error_codes[] = {
    {0, 0},
    {EINTR, 10004},           {EBADF, 10009},          {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},          {EMFILE, 10024},         {EAGAIN, 10035},          {EINPROGRESS, 10036},
    {EALREADY, 10037},        {ENOTSOCK, 10038},       {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},    {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},      {EPFNOSUPPORT, 10046},   {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049},   {ENETDOWN, 10050},       {ENETUNREACH, 10051},     {ENETRESET, 10052},
    {ECONNABORTED, 10053},    {ECONNRESET, 10054},     {ENOBUFS, 10055},         {EISCONN, 10056},
    {ENOTCONN, 10057},        {ESHUTDOWN, 10058},      {EPIPE, 10058},           {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},       {ECONNREFUSED, 10061},   {ELOOP, 10062},           {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},       {EHOSTUNREACH, 10065},   {ENOTEMPTY, 10066},       {EUSERS, 10068},
    {EDQUOT, 10069},          {ESTALE, 10070},         {EREMOTE, 10071},
};

struct error_text_entry
{
    int code;
    const char* text;
};

const error_text_entry g_error_texts[] = {
    {0, "No error"},
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open sockets"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Net connection reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references, can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network system is unavailable"},
    {10092, "Winsock version out of range"},
    {10093, "WSAStartup not yet called"},
    {10101, "Graceful shutdown in progress"},
    {11001, "Host not found"},
    {11004, "No host data of that type was found"},
};

// EWOULDBLOCK is folded into EAGAIN so that either value finds the EAGAIN entry. An errno with no
// entry returns -1, which error_text then reports as "unknown".
int error_code(int error)
{
    if (error == EWOULDBLOCK)
        error = EAGAIN;
    for (const error_code_entry& entry : g_error_codes)
        if (entry.error == error)
            return entry.code;
    return -1;
}

// Only codes that error_code can return are reached from the socket paths; any other code,
// including -1, gives "unknown".
const char* error_text(int code)
{
    for (const error_text_entry& entry : g_error_texts)
        if (entry.code == code)
            return entry.text;
    return "unknown";
}

// The thrown message is the context followed by the mapped text; the raw errno number does not
// appear in it.
[[noreturn]] void throw_socket_error(const char* context, int error)
{
    throw Failure("%s: %s", context, error_text(error_code(error)));
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Leading digits after optional blanks, as the numbers of a response are read. False when
// there are no digits or the value does not fit an int, so a sign or an oversized number
// never turns into a negative count.
bool parse_count(const std::string& text, int base, int& value)
{
    size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    long long result = 0;
    size_t digits = 0;
    // Example in base 16: "  1a;x" skips the blanks, reads 1 and then a for 26, and stops at ';'.
    // "-5" stops at once, so digits is 0 and the call fails.
    for (; i < text.size(); ++i, ++digits) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        result = result * base + digit;
        // The check runs after every digit, and result is never above INT_MAX before the
        // multiplication, so the long long cannot overflow.
        if (result > INT_MAX)
            return false;
    }
    if (digits == 0)
        return false;
    // value is written only on success, so on failure the caller's variable keeps whatever it held
    // before.
    value = static_cast<int>(result);
    return true;
}

std::string lower_case(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

long long milliseconds_now()
{
    using namespace std::chrono;
    // A steady clock lets connect deadlines ignore changes to the wall clock.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}

Failure::Failure(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // vsnprintf never writes past the buffer and always ends it, cutting longer texts.
    std::vsnprintf(m_message, sizeof m_message, format, arguments);
    va_end(arguments);
}

// ---------------------------------------------------------------------------------------
// Response

Response::Response(const char* method_name, Connection& owner)
    : m_State(STATUSLINE), connection(owner), method(method_name), version(0), status(0), bytes_read(0),
      m_Chunked(false), m_ChunkLeft(0), length(-1), will_close(false)
{
}

int Response::get_status() const
{
    // The status and reason hold meaning only after the status line has been parsed.
    KILN_ASSERT(m_State != STATUSLINE);
    return status;
}

const char* Response::get_reason() const
{
    KILN_ASSERT(m_State != STATUSLINE);
    return reason.c_str();
}

const char* Response::get_header(const char* name) const
{
    // store_pending_header keys the map by lower-cased names, so lower-casing the query makes the
    // lookup ignore case.
    auto it = headers.find(lower_case(name));
    return it == headers.end() ? nullptr : it->second.c_str();
}

int Response::pump(const unsigned char* data, int count)
{
    int used = 0;
    // Stopping at COMPLETED leaves any later bytes unused, and Connection::pump hands them to the
    // next queued response.
    while (used < count && m_State != COMPLETED) {
        // Body bytes are consumed in bulk by the chunk or plain reader. Every other state consumes
        // one byte at a time to build a line.
        if (m_State == BODY_DATA) {
            const int n = m_Chunked ? read_chunk(data + used, count - used) : read_plain(data + used, count - used);
            KILN_ASSERT(n > 0);
            used += n;
            continue;
        }
        const char c = static_cast<char>(data[used++]);
        // A '\r' is dropped wherever it appears, so a line may end with either CRLF or a bare LF.
        if (c == '\r')
            continue;
        if (c != '\n') {
            line_buffer.push_back(c);
            continue;
        }
        handle_line();
        // The buffer is cleared only after the handler runs, because every handler reads
        // line_buffer.
        line_buffer.clear();
    }
    return used;
}

void Response::notify_connection_closed()
{
    if (m_State == COMPLETED)
        return;
    // Only a plain body of unknown length ends when the connection closes. begin_body forces
    // will_close for exactly this case.
    if (m_State == BODY_DATA && !m_Chunked && length == -1) {
        finish();
        return;
    }
    throw Failure("Connection closed unexpectedly");
}

void Response::handle_line()
{
    switch (m_State) {
    case STATUSLINE:
        handle_status_line();
        break;
    case HEADER_LINES:
        handle_header_line();
        break;
    case CHUNK_SIZE_LINE:
        handle_chunk_size_line();
        break;
    case CHUNK_END_LINE:
        // The line after a chunk's data carries nothing needed; the next line is the next size.
        m_State = CHUNK_SIZE_LINE;
        break;
    case TRAILER_LINES:
        // Trailer lines are read and discarded. The empty line after them ends the response.
        if (line_buffer.empty())
            finish();
        break;
    default:
        KILN_ASSERT(!"line in a state that reads no lines");
    }
}

void Response::handle_status_line()
{
    const std::string& line = line_buffer;
    const size_t n = line.size();
    // The line is split at runs of spaces into version, code and the rest. For example, "HTTP/1.1
    // 404 Not Found" gives "HTTP/1.1", "404" and the reason "Not Found".
    size_t i = 0;
    while (i < n && line[i] == ' ')
        ++i;
    size_t start = i;
    while (i < n && line[i] != ' ')
        ++i;
    version_string = line.substr(start, i - start);
    while (i < n && line[i] == ' ')
        ++i;
    start = i;
    while (i < n && line[i] != ' ')
        ++i;
    const std::string code = line.substr(start, i - start);
    while (i < n && line[i] == ' ')
        ++i;
    reason = line.substr(i);

    // A code that is not numeric becomes 0, so the range check below rejects it.
    if (!parse_count(code, 10, status))
        status = 0;
    if (status < 100 || status >= 1000)
        throw Failure("BadStatusLine (%s)", line.c_str());
    // Any other "HTTP/1.x" counts as 1.1, while "HTTP/2" or a missing version throws.
    if (version_string == "HTTP/1.0")
        version = 10;
    else if (version_string.compare(0, 7, "HTTP/1.") != 0)
        throw Failure("UnknownProtocol (%s)", version_string.c_str());
    else
        version = 11;
    m_State = HEADER_LINES;
    // This drops any header text still pending from an earlier interim reply.
    header_accum.clear();
}

void Response::handle_header_line()
{
    const std::string& line = line_buffer;
    if (line.empty()) {
        // The last header may still be held for a possible continuation, so it is stored before
        // the block ends.
        store_pending_header();
        // Every interim reply (100 Continue, 103 Early Hints, ...) is followed by the real one;
        // its headers are not the response's. 101 switches protocols and ends the exchange.
        if (status >= 100 && status <= 199 && status != 101) {
            // The interim reply's headers are dropped, and the next status line is parsed afresh.
            headers.clear();
            m_State = STATUSLINE;
        } else {
            begin_body();
        }
        return;
    }
    // A line starting with a blank continues the held header: its leading blanks become a single
    // space.
    if (is_blank(line[0])) {
        size_t i = 0;
        while (i < line.size() && is_blank(line[i]))
            ++i;
        header_accum += ' ';
        header_accum.append(line, i, std::string::npos);
        return;
    }
    // Each header is held until the next line shows that no continuation follows, and only then
    // stored.
    store_pending_header();
    header_accum = line;
}

void Response::store_pending_header()
{
    if (header_accum.empty())
        return;
    const size_t colon = header_accum.find(':');
    // A line without a name-value separator is no header; it is skipped.
    if (colon != std::string::npos) {
        size_t i = colon + 1;
        while (i < header_accum.size() && is_blank(header_accum[i]))
            ++i;
        // The name is lower-cased up to the colon, and leading blanks are stripped from the value.
        // A repeated name replaces the earlier value.
        headers[lower_case(header_accum.substr(0, colon))] = header_accum.substr(i);
    }
    header_accum.clear();
}

void Response::handle_chunk_size_line()
{
    // Hex parsing stops at the first non-hex character, so chunk extensions are ignored:
    // "1A;name=v" gives 26.
    if (!parse_count(line_buffer, 16, m_ChunkLeft))
        throw Failure("BadChunkSize (%s)", line_buffer.c_str());
    if (m_ChunkLeft != 0) {
        m_State = BODY_DATA;
    } else {
        // A size of 0 marks the last chunk; only trailer lines follow.
        m_State = TRAILER_LINES;
        header_accum.clear();
    }
}

void Response::begin_body()
{
    m_Chunked = false;
    length = -1;
    will_close = false;

    const char* transfer_encoding = get_header("transfer-encoding");
    if (transfer_encoding && strcasecmp(transfer_encoding, "chunked") == 0) {
        m_Chunked = true;
        // -1 until the first size line sets the real count.
        m_ChunkLeft = -1;
    }
    // HTTP/1.1 keeps the connection open unless "Connection: close" is sent. HTTP/1.0 closes
    // unless a Keep-Alive header is present.
    if (version == 11) {
        const char* connection_header = get_header("connection");
        will_close = connection_header && strcasecmp(connection_header, "close") == 0;
    } else {
        will_close = get_header("keep-alive") == nullptr;
    }
    // Content-Length is read only for plain bodies; a chunked body ignores it.
    if (!m_Chunked) {
        auto it = headers.find("content-length");
        if (it != headers.end() && !parse_count(it->second, 10, length))
            throw Failure("BadContentLength (%s)", it->second.c_str());
    }
    // These replies have no body, whatever their headers say.
    if (status == 204 || status == 304 || (status >= 100 && status < 200) || method == "HEAD")
        length = 0;
    // With neither a length nor chunking, the body runs until the server closes, so the connection
    // cannot carry another response.
    if (!will_close && !m_Chunked && length == -1)
        will_close = true;

    // The begin callback sees the status and all headers before any body byte.
    if (connection.begin_callback)
        connection.begin_callback(this, connection.user_data);

    m_State = m_Chunked ? CHUNK_SIZE_LINE : BODY_DATA;
    // A plain empty body completes at once. A chunked body waits for its terminating chunk.
    if (length == 0 && !m_Chunked)
        finish();
}

int Response::read_chunk(const unsigned char* data, int count)
{
    // Example: with 100 bytes left in the chunk and 40 given, 40 are delivered and 60 remain.
    const int n = std::min(m_ChunkLeft, count);
    // bytes_read is an int, so a body that would pass INT_MAX is refused.
    if (n > INT_MAX - bytes_read)
        throw Failure("Body too long");
    if (connection.data_callback)
        connection.data_callback(this, connection.user_data, data, n);
    bytes_read += n;
    m_ChunkLeft -= n;
    if (m_ChunkLeft == 0)
        m_State = CHUNK_END_LINE;
    return n;
}

int Response::read_plain(const unsigned char* data, int count)
{
    int n = count;
    // Example: length 10, bytes_read 6 and 8 bytes given gives n = 4. The other 4 bytes are
    // returned unused for the next response.
    if (length >= 0)
        n = std::min(length - bytes_read, count);
    else if (n > INT_MAX - bytes_read)
        throw Failure("Body too long");
    if (connection.data_callback)
        connection.data_callback(this, connection.user_data, data, n);
    bytes_read += n;
    if (length >= 0 && bytes_read >= length)
        finish();
    return n;
}

void Response::finish()
{
    // The state is set before the callback, so completed() is already true inside it.
    m_State = COMPLETED;
    if (connection.complete_callback)
        connection.complete_callback(this, connection.user_data);
}

// ---------------------------------------------------------------------------------------
// Connection

Connection::Connection(const char* host_name, int port_number)
    : begin_callback(nullptr), data_callback(nullptr), complete_callback(nullptr), user_data(nullptr), state(0),
      host(host_name), port(port_number), m_Sock(-1), connect_limit_ms(default_connect_limit_ms)
{
}

// Closing also deletes every queued response, and no callback is made for them.
Connection::~Connection() { close(); }

void Connection::set_callbacks(begin_callback_t begin, data_callback_t data, complete_callback_t complete,
                               void* user)
{
    begin_callback = begin;
    data_callback = data;
    complete_callback = complete;
    user_data = user;
}

void Connection::connect()
{
    in_addr address;
    // A numeric IPv4 address is used as written. Otherwise the name is resolved, limited to IPv4,
    // and the first result is taken.
    if (!inet_aton(host.c_str(), &address)) {
        addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
            throw Failure("Invalid network address");
        // The hints ask only for AF_INET, so the result's address is a sockaddr_in.
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }

    m_Sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Sock < 0)
        throw_socket_error("socket()", errno);

    sockaddr_in target;
    std::memset(&target, 0, sizeof target);
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    target.sin_addr = address;

    // Connect without blocking and wait at most the time limit: an unreachable host must not
    // hold the caller for the system's own connect timeout of minutes.
    const int flags = ::fcntl(m_Sock, F_GETFL, 0);
    if (flags < 0 || ::fcntl(m_Sock, F_SETFL, flags | O_NONBLOCK) < 0)
        throw_socket_error("connect()", errno);
    // A connect that succeeds at once skips the wait.
    if (::connect(m_Sock, reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0) {
        if (errno != EINPROGRESS)
            throw_socket_error("connect()", errno);
        const long long deadline = milliseconds_now() + connect_limit_ms;
        for (;;) {
            const long long remaining = deadline - milliseconds_now();
            if (remaining <= 0)
                throw_socket_error("connect()", ETIMEDOUT);
            pollfd ready = {m_Sock, POLLOUT, 0};
            // Each wait is bounded by the time left, so interruptions and retries still respect
            // the single deadline.
            const int result = ::poll(&ready, 1, static_cast<int>(remaining));
            if (result < 0 && errno == EINTR)
                continue;
            if (result < 0)
                throw_socket_error("connect()", errno);
            // When a wait ends with nothing ready, the next pass finds the deadline reached and
            // throws as timed out.
            if (result == 0)
                continue;
            int error = 0;
            socklen_t error_size = sizeof error;
            // Once the socket is writable, SO_ERROR holds the outcome of the non-blocking connect.
            if (::getsockopt(m_Sock, SOL_SOCKET, SO_ERROR, &error, &error_size) < 0)
                error = errno;
            if (error != 0)
                throw_socket_error("connect()", error);
            break;
        }
    }
    // Sending stays a blocking call, as before.
    if (::fcntl(m_Sock, F_SETFL, flags) < 0)
        throw_socket_error("connect()", errno);
}

void Connection::close()
{
    if (m_Sock >= 0)
        ::close(m_Sock);
    m_Sock = -1;
    // The queue owns its responses: closing deletes the unfinished ones without completing them.
    for (Response* response : outstanding)
        delete response;
    outstanding.clear();
}

void Connection::request(const char* method, const char* url, const char* headers[], const unsigned char* body,
                         int body_size)
{
    bool length_given = false;
    // If any entry of headers matches Content-Length, no length is added for the body.
    for (const char** h = headers; h && *h; ++h)
        if (strcasecmp(*h, "content-length") == 0)
            length_given = true;

    // Starting the request also queues its Response.
    put_request(method, url);
    if (body && !length_given)
        putheader("Content-Length", body_size);
    // A trailing name without a value is ignored.
    for (const char** h = headers; h && h[0] && h[1]; h += 2)
        putheader(h[0], h[1]);
    end_headers();
    if (body)
        send(body, body_size);
}

void Connection::put_request(const char* method, const char* url)
{
    // state is 1 while a request's headers are being gathered and 0 otherwise, so put_request,
    // putheader and end_headers must come in that order.
    if (state != 0)
        throw Failure("Request already issued");
    state = 1;
    std::string line = method;
    line += ' ';
    line += url;
    line += " HTTP/1.1";
    header_lines.push_back(line);
    putheader("Host", host.c_str());
    putheader("Accept-Encoding", "identity");
    // Queuing at request time keeps responses matched to requests in order, even when several are
    // sent before any reply arrives.
    outstanding.push_back(KILN_NEW Response(method, *this));
}

void Connection::putheader(const char* name, const char* value)
{
    if (state != 1)
        throw Failure("putheader() failed");
    std::string line = name;
    line += ": ";
    line += value;
    header_lines.push_back(line);
}

void Connection::putheader(const char* name, int value) { putheader(name, std::to_string(value).c_str()); }

void Connection::end_headers()
{
    if (state != 1)
        throw Failure("Cannot send header");
    // state returns to 0, so the next request may start before this one's response has arrived.
    state = 0;
    // The empty entry becomes the bare CRLF that ends the header block.
    header_lines.push_back(std::string());
    std::string head;
    for (const std::string& line : header_lines) {
        head += line;
        head += "\r\n";
    }
    header_lines.clear();
    send(reinterpret_cast<const unsigned char*>(head.data()), static_cast<int>(head.size()));
}

void Connection::send(const unsigned char* data, int size)
{
    KILN_ASSERT(size >= 0);
    // The socket is opened lazily on the first send, so connect errors surface here.
    if (m_Sock < 0)
        connect();
    int sent = 0;
    while (sent < size) {
        // No SIGPIPE when the peer has gone: that is an error to report, not a reason to stop.
        const ssize_t n = ::send(m_Sock, data + sent, static_cast<size_t>(size - sent), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw_socket_error("send()", errno);
        }
        // send may write only part of the data, so the loop resumes from the count actually sent.
        sent += static_cast<int>(n);
    }
}

void Connection::pump()
{
    // With nothing queued, the socket is not polled; after close() it may already be -1.
    if (outstanding.empty())
        return;
    pollfd readable = {m_Sock, POLLIN, 0};
    // A zero timeout keeps pump from ever waiting.
    const int ready = ::poll(&readable, 1, 0);
    if (ready < 0)
        throw_socket_error("select", errno);
    if (ready == 0)
        return;

    unsigned char buffer[2048];
    const ssize_t received = ::recv(m_Sock, buffer, sizeof buffer, 0);
    if (received < 0)
        throw_socket_error("recv()", errno);
    // On end of stream, the front response either ends as a body of unknown length or throws. The
    // connection then closes, and any other queued responses are dropped.
    if (received == 0) {
        outstanding.front()->notify_connection_closed();
        pop_response();
        close();
        return;
    }
    const int count = static_cast<int>(received);
    int offset = 0;
    // One read can hold the end of one response and the start of the next, so the loop feeds each
    // response in turn.
    while (offset < count && !outstanding.empty()) {
        Response* response = outstanding.front();
        offset += response->pump(buffer + offset, count - offset);
        if (response->completed())
            pop_response();
    }
    // Bytes past the last expected response belong to nothing and are dropped.
}

void Connection::pop_response()
{
    delete outstanding.front();
    outstanding.pop_front();
}
}
