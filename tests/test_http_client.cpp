/*
 * Tests an HTTP client in two ways. First, canned responses are fed to a Response in pieces
 * through feed(), and every split must give the same outcome. Second, a Connection runs against a
 * loopback server, which checks the exact bytes sent, pipelined replies, end-of-stream handling,
 * connect failures and calls made out of order. The callbacks record what they see through the
 * void* user pointer into a parse_outcome or exchange owned by the test, so each test reads its
 * results from that object after pumping.
 */
#include "kiln2/http/http_client.h"
#include "http_loopback_server.h"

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
#include <vector>

namespace
{
// ---------------------------------------------------------------------------------------
// Feeding a response directly, in pieces

struct parse_outcome
{
    // Text of the caught http_client::Failure; stays empty when nothing was thrown.
    std::string failure;
    // Stays -1 unless the parser has left its STATUSLINE state, which matches the table's -1 for
    // replies whose status line is rejected.
    int status = -1;
    std::string body;
    // Size of each data callback in order, so tests can check how the body was handed out and that
    // no callback is empty.
    std::vector<int> pieces;
    // Counts begin callbacks; the table expects at most one even when interim 1xx replies come
    // before the final one.
    int begins = 0;
    int completes = 0;
    bool completed = false;
    // Input bytes that pump() never consumed, that is, bytes past the end of the response; for
    // example, "okEXTRA" under Content-Length 2 leaves 5.
    size_t unused = 0;
    std::string header;
};

// The user pointer here is always the parse_outcome that feed() passes to set_callbacks, so the
// cast matches.
void on_begin(const http_client::Response*, void* user) { ++static_cast<parse_outcome*>(user)->begins; }
void on_data(const http_client::Response*, void* user, const unsigned char* data, int count)
{
    auto* outcome = static_cast<parse_outcome*>(user);
    outcome->body.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
    outcome->pieces.push_back(count);
}
void on_complete(const http_client::Response*, void* user) { ++static_cast<parse_outcome*>(user)->completes; }

// Feeds the input in pieces of the given sizes, then (when asked) reports the connection closed.
parse_outcome feed(const char* method, const std::string& input, const std::vector<size_t>& piece_sizes,
                   bool close_at_end, const char* header_name = nullptr)
{
    parse_outcome outcome;
    // The Response takes its callbacks from this connection, so no socket is needed to exercise
    // the parser.
    http_client::Connection connection("127.0.0.1", 80); // never connects
    connection.set_callbacks(on_begin, on_data, on_complete, &outcome);
    // The method is passed in because it changes how the body is framed: a HEAD reply carries no
    // body despite its Content-Length.
    http_client::Response response(method, connection);
    const auto* data = reinterpret_cast<const unsigned char*>(input.data());
    size_t offset = 0;
    try {
        for (size_t size : piece_sizes) {
            const size_t end = offset + size;
            // pump() returns how many bytes it consumed and may take less than it was offered, so
            // it is called again until the piece is used up or the response completes. Any bytes
            // left after completion are never consumed.
            while (offset < end && !response.completed())
                offset += static_cast<size_t>(response.pump(data + offset, static_cast<int>(end - offset)));
            // Once the response is complete, later pieces are left unread, and they show up in
            // outcome.unused.
            if (response.completed())
                break;
        }
        // The close comes only after every piece, as a peer would close after its last byte. It
        // ends a close-delimited body, or fails with "Connection closed unexpectedly" when a
        // length or chunk is still owed.
        if (close_at_end)
            response.notify_connection_closed();
    } catch (const http_client::Failure& failure) {
        outcome.failure = failure.what();
    }
    outcome.completed = response.completed();
    // The count is taken after a possible throw, so it also covers input left unread when parsing
    // failed.
    outcome.unused = input.size() - offset;
    // Reads the status only once the status line was accepted, so a rejected line leaves -1.
    if (response.m_State != http_client::Response::STATUSLINE)
        outcome.status = response.get_status();
    // get_header returns null when the header is absent, so header stays empty. The early_hints
    // case relies on this: the Link header of the 103 reply must not survive into the final reply.
    if (header_name && response.get_header(header_name))
        outcome.header = response.get_header(header_name);
    return outcome;
}

// Three ways to split the same input: one piece, two near-equal pieces (7 bytes become 3 and 4)
// and one byte per call.
std::vector<size_t> whole(const std::string& s) { return {s.size()}; }
std::vector<size_t> halves(const std::string& s) { return {s.size() / 2, s.size() - s.size() / 2}; }
std::vector<size_t> bytes(const std::string& s) { return std::vector<size_t>(s.size(), 1); }

const std::string ok_head = "HTTP/1.1 200 OK\r\n";
const std::string chunked_head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
// 64 KiB of filler. A header value of this size must be kept whole, while the same length in a bad
// status line shows that the failure text is cut short.
const std::string big(65536, 'a');

// One row of the table: the input to feed, and the outcome that every split must produce.
struct parse_case
{
    const char* name;
    const char* method;
    std::string input;
    bool close_at_end;
    std::string failure; // empty: none
    // -1 means the status line was never accepted.
    int status;          // -1: status line not read
    std::string body;
    bool completed;
    const char* header_name;
    // Expected value of header_name in the final reply; empty when the header must be absent.
    std::string header_value;
};

// Some rows are chosen for their numbers. 4294967496 exceeds 2^32 by 200, so a status parsed with
// a 32-bit wrap would pass as 200. fffffffff has nine hex digits and is rejected, while 7fffffff
// is the largest chunk size accepted. The 64 KiB status line expects its failure text cut to 255
// characters.
const parse_case g_parse_cases[] = {
    {"content_length", "POST", ok_head + "Content-Length: 5\r\n\r\nabcde", false, "", 200, "abcde", true,
     "CONTENT-length", "5"},
    {"chunked_with_trailer", "POST", chunked_head + "4\r\nabcd\r\n6\r\nefghij\r\n0\r\nX-Sum: 10\r\n\r\n", false, "",
     200, "abcdefghij", true, "transfer-encoding", "chunked"},
    {"chunk_extension_ignored", "POST", chunked_head + "4;name=value\r\nabcd\r\n0\r\n\r\n", false, "", 200, "abcd",
     true, nullptr, ""},
    {"interim_100_then_200", "POST",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", false, "", 200, "ok", true,
     nullptr, ""},
    // An early hint carries headers of its own; only the final reply's count.
    {"early_hints_then_200", "POST",
     "HTTP/1.1 103 Early Hints\r\nLink: </a.css>; rel=preload\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n"
     "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     false, "", 200, "ok", true, "link", ""},
    {"switching_protocols_ends_the_exchange", "POST", "HTTP/1.1 101 Switching Protocols\r\nUpgrade: x\r\n\r\n",
     false, "", 101, "", true, "upgrade", "x"},
    {"tab_continuation", "POST", ok_head + "X-Note: first part\r\n\t  second part\r\nContent-Length: 0\r\n\r\n", false,
     "", 200, "", true, "x-note", "first part second part"},
    {"status_99", "POST", "HTTP/1.1 99 Low\r\n\r\n", false, "BadStatusLine (HTTP/1.1 99 Low)", -1, "", false, nullptr,
     ""},
    {"status_1000", "POST", "HTTP/1.1 1000 High\r\n\r\n", false, "BadStatusLine (HTTP/1.1 1000 High)", -1, "", false,
     nullptr, ""},
    {"status_overflowing", "POST", "HTTP/1.1 4294967496 Wrapped\r\n\r\n", false,
     "BadStatusLine (HTTP/1.1 4294967496 Wrapped)", -1, "", false, nullptr, ""},
    {"icy", "POST", "ICY 200 OK\r\n\r\n", false, "UnknownProtocol (ICY)", -1, "", false, nullptr, ""},
    {"no_content_with_length", "POST", "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n", false, "", 204, "",
     true, nullptr, ""},
    {"not_modified_with_length", "POST", "HTTP/1.1 304 Not Modified\r\nContent-Length: 10\r\n\r\n", false, "", 304,
     "", true, nullptr, ""},
    {"head_with_length", "HEAD", ok_head + "Content-Length: 10\r\n\r\n", false, "", 200, "", true, nullptr, ""},
    {"close_delimited_open", "POST", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nhello", false, "", 200, "hello", false,
     nullptr, ""},
    {"close_delimited_closed", "POST", "HTTP/1.0 200 OK\r\nServer: x\r\n\r\nhello", true, "", 200, "hello", true,
     nullptr, ""},
    {"close_in_chunk", "POST", chunked_head + "5\r\nab", true, "Connection closed unexpectedly", 200, "ab", false,
     nullptr, ""},
    {"close_before_length", "POST", ok_head + "Content-Length: 10\r\n\r\nabc", true, "Connection closed unexpectedly",
     200, "abc", false, nullptr, ""},
    {"close_in_headers", "POST", ok_head + "Content-Len", true, "Connection closed unexpectedly", 200, "", false,
     nullptr, ""},
    {"negative_length", "POST", ok_head + "Content-Length: -5\r\n\r\nabcde", false, "BadContentLength (-5)", 200, "",
     false, nullptr, ""},
    {"huge_length", "POST", ok_head + "Content-Length: 99999999999\r\n\r\nabc", false,
     "BadContentLength (99999999999)", 200, "", false, nullptr, ""},
    {"length_without_digits", "POST", ok_head + "Content-Length: ten\r\n\r\nabc", false, "BadContentLength (ten)", 200,
     "", false, nullptr, ""},
    {"negative_chunk", "POST", chunked_head + "-4\r\nabcd\r\n", false, "BadChunkSize (-4)", 200, "", false, nullptr,
     ""},
    {"huge_chunk", "POST", chunked_head + "fffffffff\r\nabcd\r\n", false, "BadChunkSize (fffffffff)", 200, "", false,
     nullptr, ""},
    {"chunk_size_without_digits", "POST", chunked_head + "\r\nabcd\r\n", false, "BadChunkSize ()", 200, "", false,
     nullptr, ""},
    {"largest_chunk", "POST", chunked_head + "7fffffff\r\nabc", false, "", 200, "abc", false, nullptr, ""},
    {"header_of_64k", "POST", ok_head + "X-Big: " + big + "\r\nContent-Length: 1\r\n\r\nz", false, "", 200, "z", true,
     "x-big", big},
    {"status_line_of_64k", "POST", "HTTP/1.1 99 " + big + "\r\n\r\n", false,
     ("BadStatusLine (HTTP/1.1 99 " + big).substr(0, 255), -1, "", false, nullptr, ""},
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const parse_case& c, std::ostream* out) { *out << c.name; }

// An empty fixture; it exists only so the table can be run as parameterized tests.
class HttpParse : public testing::TestWithParam<parse_case>
{
};

// Each case is fed whole, in halves and byte by byte. Every outcome must match, so the parser
// cannot depend on where reads happen to break the stream.
TEST_P(HttpParse, SameOutcomeInEverySplit)
{
    const parse_case& c = GetParam();
    const std::vector<size_t> splits[] = {whole(c.input), halves(c.input), bytes(c.input)};
    const char* split_names[] = {"whole", "halves", "byte by byte"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(split_names[i]);
        const parse_outcome outcome = feed(c.method, c.input, splits[i], c.close_at_end, c.header_name);
        EXPECT_EQ(outcome.failure, c.failure);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.body, c.body);
        EXPECT_EQ(outcome.completed, c.completed);
        // The complete callback fires exactly once for a finished response and never for a failed
        // or unfinished one.
        EXPECT_EQ(outcome.completes, c.completed ? 1 : 0);
        EXPECT_LE(outcome.begins, 1);
        if (c.completed) {
            // A finished exchange must have announced its final reply exactly once, even after 1xx
            // interim replies.
            EXPECT_EQ(outcome.begins, 1);
        }
        if (c.header_name) {
            EXPECT_EQ(outcome.header, c.header_value);
        }
        // An empty data callback would be a useless call into user code, so each piece must carry
        // at least one byte.
        for (int piece : outcome.pieces) {
            EXPECT_GT(piece, 0);
        }
    }
}

// The lambda names each instantiated test after the case; the names are identifiers, so they use
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, HttpParse, testing::ValuesIn(g_parse_cases),
                         [](const testing::TestParamInfo<parse_case>& info) { return std::string(info.param.name); });

// With the head given as its own piece and the body as 3 and then 2 bytes, data arrives as {3, 2}.
// A chunked body fed in one piece still comes out per chunk, as {4, 6}, and the final zero chunk
// gives no callback.
TEST(HttpParseBody, DataArrivesInThePiecesItWasReceivedOrChunked)
{
    const std::string head = ok_head + "Content-Length: 5\r\n\r\n";
    const parse_outcome plain = feed("POST", head + "abcde", {head.size(), 3, 2}, false);
    EXPECT_EQ(plain.pieces, (std::vector<int>{3, 2}));
    EXPECT_EQ(plain.completes, 1);

    const std::string chunked = chunked_head + "4\r\nabcd\r\n6\r\nefghij\r\n0\r\n\r\n";
    const parse_outcome chunks = feed("POST", chunked, whole(chunked), false);
    EXPECT_EQ(chunks.pieces, (std::vector<int>{4, 6}));
    EXPECT_EQ(chunks.completes, 1);
}

TEST(HttpParseBody, BytesPastTheResponseAreLeftUnused)
{
    // The five bytes EXTRA follow a 2-byte body and must be left for whatever reads the connection
    // next.
    const std::string input = ok_head + "Content-Length: 2\r\n\r\nokEXTRA";
    const parse_outcome outcome = feed("POST", input, whole(input), false);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.body, "ok");
    EXPECT_EQ(outcome.unused, 5u);
}

// will_close follows the version: HTTP/1.1 stays open unless a Connection header says close, and
// HTTP/1.0 closes unless Keep-Alive is sent. "CLOSE" in capitals shows the value is matched
// without regard to case. A reply without a length must close, because only the close can end its
// body.
TEST(HttpParseBody, KeepAliveAndCloseFollowTheVersion)
{
    struct expectation
    {
        std::string head;
        bool will_close;
        int version;
    };
    const expectation cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, 11},
        {"HTTP/1.1 200 OK\r\nConnection: CLOSE\r\nContent-Length: 0\r\n\r\n", true, 11},
        {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", true, 10},
        {"HTTP/1.0 200 OK\r\nKeep-Alive: timeout=5\r\nContent-Length: 0\r\n\r\n", false, 10},
        {"HTTP/1.1 200 OK\r\n\r\n", true, 11}, // no length: only a close can end it
    };
    for (const expectation& e : cases) {
        SCOPED_TRACE(e.head);
        http_client::Connection connection("127.0.0.1", 80);
        http_client::Response response("GET", connection);
        // The whole head goes in one call and the return value is ignored; only the flags set
        // while reading headers are checked.
        response.pump(reinterpret_cast<const unsigned char*>(e.head.data()), static_cast<int>(e.head.size()));
        EXPECT_EQ(response.will_close, e.will_close);
        EXPECT_EQ(response.version, e.version);
    }
}

// Failure formats like printf and caps its text at 255 characters; the start of the text survives
// the cut.
TEST(HttpFailure, LongTextIsCutAt255Characters)
{
    const std::string long_text(1000, 'x');
    const http_client::Failure failure("%s: %s", "recv()", long_text.c_str());
    EXPECT_EQ(std::strlen(failure.what()), 255u);
    EXPECT_EQ(std::string(failure.what(), 8), "recv(): ");
}

// ---------------------------------------------------------------------------------------
// A server on loopback

struct exchange
{
    // Status seen by each begin callback, in order, so pipelined replies can be checked in
    // sequence.
    std::vector<int> statuses;
    std::string body;
    int completes = 0;
};

// Reads the status at begin time, so each entry belongs to the reply that is just starting.
void record_begin(const http_client::Response* response, void* user)
{
    static_cast<exchange*>(user)->statuses.push_back(response->get_status());
}
void record_data(const http_client::Response*, void* user, const unsigned char* data, int count)
{
    static_cast<exchange*>(user)->body.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
}
void record_complete(const http_client::Response*, void* user) { ++static_cast<exchange*>(user)->completes; }

// Pumps until nothing is outstanding, giving up after five seconds.
void pump_to_end(http_client::Connection& connection)
{
    // 5000 rounds with a 1 ms sleep give roughly the five-second limit. pump() does not wait for
    // data (see PumpNeverWaitsForAServerThatNeverAnswers), so the sleep keeps the loop from
    // spinning.
    for (int i = 0; i < 5000 && connection.has_outstanding(); ++i) {
        connection.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Names and values alternate, and a null pointer ends the list.
const char* g_report_headers[] = {"Connection", "close", "Content-type", "application/x-www-form-urlencoded",
                                  "Accept", "text/plain", nullptr};
// The literal holds 8 bytes with its terminator; callers pass 7, so the terminator is never sent.
const unsigned char g_form_body[] = "a=1&b=2";
}

TEST(HttpConnection, SendsTheExactHeadAndReadsA404ToItsEnd)
{
    c_loopback_server server(c_loopback_server::answer, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found");
    exchange result;
    http_client::Connection connection("127.0.0.1", server.port());
    connection.set_callbacks(record_begin, record_data, record_complete, &result);
    connection.request("POST", "http://127.0.0.1/collect", g_report_headers, g_form_body, 7);
    pump_to_end(connection);
    server.stop();

    // The expected head is built in this order: the request line with the URL exactly as given,
    // Host taken from the connection's host, Accept-Encoding identity, the computed
    // Content-Length, then the caller's headers in their order, a blank line and the body.
    EXPECT_EQ(server.received(), "POST http://127.0.0.1/collect HTTP/1.1\r\n"
                                 "Host: 127.0.0.1\r\n"
                                 "Accept-Encoding: identity\r\n"
                                 "Content-Length: 7\r\n"
                                 "Connection: close\r\n"
                                 "Content-type: application/x-www-form-urlencoded\r\n"
                                 "Accept: text/plain\r\n"
                                 "\r\n"
                                 "a=1&b=2");
    EXPECT_FALSE(connection.has_outstanding());
    EXPECT_EQ(result.statuses, std::vector<int>{404});
    EXPECT_EQ(result.body, "not found");
    EXPECT_EQ(result.completes, 1);
}

// A Content-Length from the caller, in any letter case, replaces the computed one; Host and
// Accept-Encoding are still added.
TEST(HttpConnection, CallersOwnContentLengthIsTheOnlyOne)
{
    c_loopback_server server(c_loopback_server::answer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    http_client::Connection connection("127.0.0.1", server.port());
    const char* headers[] = {"content-LENGTH", "7", nullptr};
    connection.request("POST", "/", headers, g_form_body, 7);
    pump_to_end(connection);
    server.stop();
    EXPECT_EQ(server.received(), "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: identity\r\n"
                                 "content-LENGTH: 7\r\n\r\na=1&b=2");
}

TEST(HttpConnection, ResponsesFollowingEachOtherInOneReadAreSplitInOrder)
{
    c_loopback_server server(c_loopback_server::answer,
                             "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\na"
                             "HTTP/1.1 201 Created\r\nContent-Length: 1\r\n\r\nbTRAILING",
                             2);
    exchange result;
    http_client::Connection connection("127.0.0.1", server.port());
    connection.set_callbacks(record_begin, record_data, record_complete, &result);
    connection.request("GET", "/1", nullptr, nullptr, 0);
    connection.request("GET", "/2", nullptr, nullptr, 0);
    // Both requests are queued before any reply is read, so the two replies must be matched to
    // them in order.
    EXPECT_EQ(connection.outstanding.size(), 2u);
    pump_to_end(connection);
    EXPECT_EQ(result.statuses, (std::vector<int>{200, 201}));
    EXPECT_EQ(result.body, "ab");
    EXPECT_EQ(result.completes, 2);
}

// An HTTP/1.0 reply without a length ends only when the server closes. The client then completes
// the response and marks its socket closed with -1.
TEST(HttpConnection, CloseEndsABodyOfUnknownLengthAndClosesTheSocket)
{
    c_loopback_server server(c_loopback_server::answer, "HTTP/1.0 200 OK\r\n\r\nhello");
    exchange result;
    http_client::Connection connection("127.0.0.1", server.port());
    connection.set_callbacks(record_begin, record_data, record_complete, &result);
    connection.request("POST", "/", g_report_headers, g_form_body, 7);
    pump_to_end(connection);
    EXPECT_EQ(result.body, "hello");
    EXPECT_EQ(result.completes, 1);
    EXPECT_EQ(connection.m_Sock, -1);
}

// The failure is thrown from pump() and passes out through pump_to_end().
TEST(HttpConnection, CloseBeforeTheLengthIsReadFails)
{
    c_loopback_server server(c_loopback_server::answer, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    http_client::Connection connection("127.0.0.1", server.port());
    connection.request("POST", "/", g_report_headers, g_form_body, 7);
    std::string failure;
    try {
        pump_to_end(connection);
    } catch (const http_client::Failure& f) {
        failure = f.what();
    }
    EXPECT_EQ(failure, "Connection closed unexpectedly");
}

TEST(HttpConnection, ConnectFailuresCarryTheirTexts)
{
    // A listener whose backlog is full drops further connection attempts unanswered, like a
    // host that never replies; the connect limit must end the wait.
    const int full = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 lets the system pick a free port; getsockname then reads back which port
    // it chose.
    sockaddr_in address = c_loopback_server::loopback(0);
    ASSERT_EQ(::bind(full, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // A backlog of 0 leaves room for about one pending connection, and the listener never accepts
    // any.
    ASSERT_EQ(::listen(full, 0), 0);
    socklen_t size = sizeof address;
    ::getsockname(full, reinterpret_cast<sockaddr*>(&address), &size);
    // This connection fills the backlog, so the client's later attempt to this port goes
    // unanswered.
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct attempt
    {
        const char* host;
        int port;
        const char* failure;
    };
    // The three cases are a closed port, a port whose listener never answers, and an empty host
    // name.
    const attempt attempts[] = {
        {"127.0.0.1", refused_port(), "connect(): Connection refused"},
        {"127.0.0.1", ntohs(address.sin_port), "connect(): Connection timed out"},
        {"", 80, "Invalid network address"}, // resolved from the hosts file alone
    };
    for (const attempt& a : attempts) {
        SCOPED_TRACE(a.failure);
        http_client::Connection connection(a.host, a.port);
        // Without this limit, the attempt against the full listener would wait for the system's
        // own connect timeout.
        connection.set_connect_limit(200);
        std::string failure;
        try {
            // request() connects first, so every connect failure comes from this call.
            connection.request("POST", "/", g_report_headers, g_form_body, 7);
        } catch (const http_client::Failure& f) {
            failure = f.what();
        }
        EXPECT_EQ(failure, a.failure);
    }
    ::close(filler);
    ::close(full);
}

// 100 pumps with 2 ms sleeps must all return while the reply is still owed. close() then drops the
// outstanding request and resets the socket field to -1.
TEST(HttpConnection, PumpNeverWaitsForAServerThatNeverAnswers)
{
    c_loopback_server server(c_loopback_server::stay_silent);
    http_client::Connection connection("127.0.0.1", server.port());
    connection.request("POST", "/", g_report_headers, g_form_body, 7);
    for (int i = 0; i < 100; ++i) {
        connection.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(connection.has_outstanding());
    connection.close();
    EXPECT_FALSE(connection.has_outstanding());
    EXPECT_EQ(connection.m_Sock, -1);
}

TEST(HttpConnection, SendingToAResetPeerFailsWithoutASignal)
{
    // connect() is called directly so the socket exists before the server resets it.
    c_loopback_server server(c_loopback_server::reset_at_once);
    http_client::Connection connection("127.0.0.1", server.port());
    connection.connect();
    server.finish();
    // 64 KiB is enough data for a send to reach the reset peer rather than sit in a buffer.
    const std::vector<unsigned char> data(65536, 'x');
    // The first send meets the reset; the ones after it write to a dead socket, which would
    // raise SIGPIPE and end the process unless the client asks the system not to.
    for (int i = 0; i < 3; ++i) {
        std::string failure;
        try {
            connection.send(data.data(), static_cast<int>(data.size()));
        } catch (const http_client::Failure& f) {
            failure = f.what();
        }
        // Only the "send(): " prefix is checked, so any system error text after it passes.
        EXPECT_EQ(failure.compare(0, 8, "send(): "), 0) << failure;
    }
}

// Each step is called on a connection that has not issued a request, or that has already issued
// one. It must fail with its own text instead of sending a malformed head.
TEST(HttpConnection, HeadStepsOutOfOrderFail)
{
    struct misuse
    {
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*steps)(http_client::Connection&);
        const char* failure;
    };
    const misuse cases[] = {
        {[](http_client::Connection& c) { c.put_request("GET", "/"); c.put_request("GET", "/"); },
         "Request already issued"},
        {[](http_client::Connection& c) { c.putheader("Accept", "text/plain"); }, "putheader() failed"},
        {[](http_client::Connection& c) { c.putheader("Content-Length", 7); }, "putheader() failed"},
        {[](http_client::Connection& c) { c.end_headers(); }, "Cannot send header"},
    };
    for (const misuse& m : cases) {
        SCOPED_TRACE(m.failure);
        // Both the text and the numeric putheader overloads must refuse to run before put_request.
        http_client::Connection connection("127.0.0.1", 80); // the misuse is caught before any connect
        std::string failure;
        try {
            m.steps(connection);
        } catch (const http_client::Failure& f) {
            failure = f.what();
        }
        EXPECT_EQ(failure, m.failure);
    }
}
