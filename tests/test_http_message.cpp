/*
 * Exercises the reporting path from end to end. A c_http_message builds a sorted form-encoded POST
 * and sends it through a c_http_request to a loopback server. c_http_sender drains a
 * c_http_message_queue within a time budget. The queue is written to, and read back from, a
 * progress record through c_xml_serializer. Time comes from c_http_clock, which the tests replace
 * with one of two functions sharing g_now and g_reads. c_clock_guard must therefore be created
 * before any object that stamps the time at construction.
 */
#include "kiln2/kiln_http.h"
#include "http_loopback_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// ---------------------------------------------------------------------------------------
// Clocks the tests drive

uint32_t g_now = 0;
// Counts frozen_clock calls since the last guard was made; only frozen_clock reads it, as a fuse
// against a hung exchange.
int g_reads = 0;

// Returns g_now unchanged, so time moves only when a test or c_scripted_message::send advances
// g_now.
uint32_t scripted_clock() { return g_now; }

// Stands still, so an exchange sees no time pass; should a server never finish, it jumps past
// the time limit after a few thousand reads (polls sleep 1 ms each) instead of hanging the test.
uint32_t frozen_clock()
{
    // The first 3000 calls return the start time; from the 3001st, each call adds 10000 ms, so a
    // start of 0 reads 10000, then 20000, and so on.
    if (++g_reads > 3000)
        g_now += 10000;
    return g_now;
}

// Installs a clock for one scope and puts the previous source back when the scope ends.
class c_clock_guard
{
public:
    // c_http_clock::set returns the source it replaces, which is kept in m_previous. g_now and
    // g_reads are reset only after the new clock is in place, so anything built after the guard
    // sees start.
    c_clock_guard(c_http_clock::source clock, uint32_t start) : m_previous(c_http_clock::set(clock))
    {
        g_now = start;
        g_reads = 0;
    }
    // Restoring matters because later tests, such as ServerThatNeverAnswersFailsAfterTheLimit, run
    // on whatever clock was installed before.
    ~c_clock_guard() { c_http_clock::set(m_previous); }

private:
    c_http_clock::source m_previous;
};

// Content-Length 2 matches the two-byte body, so the reply can be read to its end without waiting
// for the connection to close.
const std::string ok_reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// Returns the text after the first blank line, or an empty string when no head end is found. For
// example, "a\r\n\r\nb" has end 1 and gives substr(5), "b".
std::string body_of(const std::string& request)
{
    const size_t end = request.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : request.substr(end + 4);
}
}

// ---------------------------------------------------------------------------------------
// One message, one exchange

TEST(HttpMessage, SendsTheReportHeadAndSortedFormBody)
{
    // In answer mode the server replies with ok_reply and records the raw request; received() is
    // read only after stop().
    c_loopback_server server(c_loopback_server::answer, ok_reply);
    c_http_message message("127.0.0.1", "http://127.0.0.1/thistlewick/event.php", server.port());
    message.add_param("b", "2");
    message.add_param("a", "1");
    // The expected body "a=1&b=2" shows that the sent body is sorted by name and that b keeps 2.
    // Its 7 bytes give the Content-Length header.
    message.add_param("b", "3"); // a repeated name keeps its first value

    EXPECT_TRUE(message.send());
    server.stop();
    // The request line carries the full address rather than a path, and Host comes from the first
    // constructor argument.
    EXPECT_EQ(server.received(), "POST http://127.0.0.1/thistlewick/event.php HTTP/1.1\r\n"
                                 "Host: 127.0.0.1\r\n"
                                 "Accept-Encoding: identity\r\n"
                                 "Content-Length: 7\r\n"
                                 "Connection: close\r\n"
                                 "Content-type: application/x-www-form-urlencoded\r\n"
                                 "Accept: text/plain\r\n"
                                 "\r\n"
                                 "a=1&b=2");
    // Dropping repeated names happens only when the body is built; params keeps all three entries.
    EXPECT_EQ(message.params.size(), 3u); // the message itself keeps every parameter
}

TEST(HttpMessage, AnalyticsHitCarriesTheTimeItWaited)
{
    // The frozen clock stands at 10000, so created records 10000 and the later send sees no time
    // pass.
    c_clock_guard clock(frozen_clock, 10000);
    c_http_message_google_analytics hit("UA-7", "555", "event");
    EXPECT_EQ(hit.created, 10000u);
    EXPECT_EQ(hit.host, KILN_REPORT_HOST_ANALYTICS);
    EXPECT_EQ(hit.address, std::string("http://") + KILN_REPORT_HOST_ANALYTICS + "/collect");
    std::vector<std::string> names;
    for (const c_http_message::param* p : hit.params)
        names.push_back(p->name + "=" + p->value);
    // Parameters are stored in the order the constructor adds them; the age parameter is not among
    // them yet.
    EXPECT_EQ(names, (std::vector<std::string>{"v=1", "tid=UA-7", "cid=555", "t=event"}));

    // The build's analytics host is a setting; the test sends to its own collector.
    c_loopback_server server(c_loopback_server::answer, ok_reply);
    hit.host = "127.0.0.1";
    hit.address = "http://127.0.0.1/collect";
    // Host, address and port are all redirected so the hit reaches the loopback collector.
    hit.port = server.port();
    // With created at 10000, sending at 12500 gives an age of 12500 - 10000 = 2500. The frozen
    // clock keeps it exact through the exchange.
    g_now = 12500;
    EXPECT_TRUE(hit.send());
    server.stop();
    // qt is added at send time and is sorted with the rest, landing between cid and t.
    EXPECT_EQ(body_of(server.received()), "cid=555&qt=2500&t=event&tid=UA-7&v=1");
}

TEST(HttpMessage, AnalyticsAgeWrapsWithTheClock)
{
    // 0xfffffc18 is 1000 ms short of the 32-bit wrap.
    c_clock_guard clock(frozen_clock, 0xfffffc18u); // 1000 ms before the count wraps
    c_http_message_google_analytics hit("UA-7", "1", "appview");
    c_loopback_server server(c_loopback_server::answer, ok_reply);
    hit.host = "127.0.0.1";
    // Only host and port change here, which is enough to direct the connection to the loopback
    // server.
    hit.port = server.port();
    // Unsigned subtraction gives the age: 500 - 0xfffffc18 wraps to 1000 + 500 = 1500.
    g_now = 500;
    EXPECT_TRUE(hit.send());
    server.stop();
    // The ampersands on both sides check that qt sits in the middle of the body and that its value
    // is exactly 1500, not a prefix of a longer number.
    EXPECT_NE(body_of(server.received()).find("&qt=1500&"), std::string::npos) << server.received();
}

// Any response read to its end is a delivery, whatever its status; a response that cannot be
// read to its end is not.
TEST(HttpMessage, ResultFollowsHowTheResponseEnds)
{
    struct reply_case
    {
        const char* name;
        std::string reply;
        bool sent;
    };
    // A status below 100 and a negative length count as unreadable, while any complete response
    // counts as sent. That includes a 404, a chunked 500, a 204 with no body and an HTTP/1.0 body
    // ended by close.
    const reply_case cases[] = {
        {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", true},
        {"server error, chunked", "HTTP/1.1 500 Oops\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nbad\r\n0\r\n\r\n", true},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", true},
        {"closed by the server", "HTTP/1.0 200 OK\r\n\r\nthanks", true},
        {"closed too early", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", false},
        {"not http", "ICY 200 OK\r\n\r\n", false},
        {"bad status", "HTTP/1.1 99 Low\r\n\r\n", false},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false},
        {"nothing at all", "", false},
    };
    for (const reply_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh server and message, so no connection or parameter carries over.
        c_loopback_server server(c_loopback_server::answer, c.reply);
        c_http_message message("127.0.0.1", "/", server.port());
        message.add_param("a", "1");
        // Starting from the opposite of the expected result means a throw that skips the
        // assignment still fails EXPECT_EQ.
        bool sent = !c.sent;
        EXPECT_NO_THROW(sent = message.send());
        EXPECT_EQ(sent, c.sent);
    }
}

TEST(HttpMessage, RefusedPortIsAFailedSendNotAnException)
{
    // refused_port gives a port with nothing listening, so the connect fails.
    c_http_message message("127.0.0.1", "/", refused_port());
    message.add_param("a", "1");
    bool sent = true;
    EXPECT_NO_THROW(sent = message.send());
    EXPECT_FALSE(sent);

    // An empty host makes send return false rather than throw.
    c_http_message nowhere("", "/", 80); // no address at all
    EXPECT_FALSE(nowhere.send());
}

// Runs on the real clock: the exchange must end by its own limit.
TEST(HttpMessage, ServerThatNeverAnswersFailsAfterTheLimit)
{
    // stay_silent takes the request but never replies.
    c_loopback_server server(c_loopback_server::stay_silent);
    c_http_message message("127.0.0.1", "/", server.port());
    message.add_param("a", "1");
    // No guard is used, so the real clock runs and send returns only once the request's own limit
    // has passed.
    EXPECT_FALSE(message.send());
    server.stop();
    EXPECT_EQ(body_of(server.received()), "a=1"); // the request went out; only the answer was missing
}

// ---------------------------------------------------------------------------------------
// The exchange itself

TEST(HttpRequest, ParametersKeepTheirFirstValueAndNumbersAreDecimal)
{
    // No server is needed; nothing is sent before send().
    c_http_request request("127.0.0.1", "/", 80);
    request.add_param("n", -42);
    request.add_param("n", 7);
    request.add_param("z", "last");
    request.add_param("a", 0);
    request.add_param("a", "again");
    // Numbers are stored as decimal text. The map is keyed by name, so it is sorted and the first
    // value for a name stays: a keeps "0", not "again".
    EXPECT_EQ(request.params, (std::map<std::string, std::string>{{"a", "0"}, {"n", "-42"}, {"z", "last"}}));
    EXPECT_EQ(request.status, c_http_request::status_idle);
    // The port passed to the constructor is stored on the connection.
    EXPECT_EQ(request.connection.port, 80);
}

TEST(HttpRequest, KeepsTheResponseBodyAndCompletes)
{
    const struct {
        const char* reply;
        const char* body;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", "not found"},
        // An early hint first: the reply after it is the response.
        {"HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nfinal",
         "final"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        c_loopback_server server(c_loopback_server::answer, c.reply);
        c_http_request request("127.0.0.1", "/", server.port());
        // send only writes the request and leaves the status at status_sent; the reply is read by
        // polling update.
        request.send();
        EXPECT_EQ(request.status, c_http_request::status_sent);
        // Polls up to 5000 times, 1 ms apart. update returns true once the exchange is over,
        // whether it completed or failed.
        for (int i = 0; i < 5000 && !request.update(); ++i)
            sleep_ms(1);
        EXPECT_EQ(request.status, c_http_request::status_complete);
        // response holds only the body of the final reply. In the 103 case the interim head is
        // skipped and "final" is kept.
        EXPECT_EQ(request.response, c.body);
        // After completion the connection reports nothing outstanding.
        EXPECT_FALSE(request.connection.has_outstanding());
    }
}

// The limit counts from send, not from construction, and is passed only when more than
// limit_ms have gone by.
TEST(HttpRequest, TimeLimitCountsFromSend)
{
    // The constructor stamps start_ms from the scripted clock, at 1000.
    c_clock_guard clock(scripted_clock, 1000);
    c_loopback_server server(c_loopback_server::stay_silent);
    c_http_request request("127.0.0.1", "/", server.port());
    EXPECT_EQ(request.start_ms, 1000u);
    g_now = 9000;
    // send stamps start_ms again, so the limit counts from 9000.
    request.send();
    EXPECT_EQ(request.start_ms, 9000u);
    EXPECT_EQ(request.status, c_http_request::status_sent);

    // At exactly limit_ms elapsed the request is still sent; one more ms fails it, so the limit is
    // passed only when strictly exceeded.
    g_now = 9000 + c_http_request::limit_ms;
    EXPECT_FALSE(request.update());
    EXPECT_EQ(request.status, c_http_request::status_sent);
    g_now += 1;
    EXPECT_TRUE(request.update());
    EXPECT_EQ(request.status, c_http_request::status_failed);
    // status_failed is final; further updates keep returning true.
    EXPECT_TRUE(request.update()); // stays failed
}

TEST(HttpRequest, FailedSendIsOverAtOnce)
{
    c_clock_guard clock(scripted_clock, 0);
    c_http_request request("127.0.0.1", "/", refused_port());
    request.add_param("a", "1");
    // A refused connect fails the request inside send, with no time passing on the scripted clock.
    request.send();
    EXPECT_EQ(request.status, c_http_request::status_failed);
    EXPECT_TRUE(request.update());
}

// ---------------------------------------------------------------------------------------
// Draining a queue

namespace
{
// A message that needs no network: each attempt takes cost_ms of the scripted clock and
// succeeds or fails as told.
class c_scripted_message : public c_http_message
{
public:
    // The two-argument base constructor is used. log is held by reference and must outlive the
    // message.
    c_scripted_message(std::vector<std::string>& log, std::string name, bool succeeds, uint32_t cost_ms)
        : c_http_message("127.0.0.1", "/"), m_log(log), m_name(std::move(name)), m_succeeds(succeeds),
          m_cost_ms(cost_ms)
    {
    }

    // Logs each attempt, advances the scripted clock by cost_ms, and returns the scripted result
    // without touching the network.
    bool send() override
    {
        m_log.push_back(m_name);
        g_now += m_cost_ms;
        return m_succeeds;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_succeeds;
    uint32_t m_cost_ms;
};
}

TEST(HttpSender, FailingFrontMessageIsRetriedUntilTheBudgetEnds)
{
    struct budget_case
    {
        uint16_t budget_ms;
        uint32_t cost_ms;
        size_t attempts;
    };
    const budget_case cases[] = {
        {1000, 300, 4},  // attempts begin at 0, 300, 600 and 900; the last runs past the budget
        {1000, 250, 5},  // one begins at exactly 1000: the budget is exceeded only after it
        {0, 5, 1},       // the first attempt always happens
        {1000, 2500, 1}, // an attempt longer than the budget ends the drain
    };
    for (const budget_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget_ms << ", cost " << c.cost_ms);
        // 0xffffff00 is 256 ms before the 32-bit count wraps, so elapsed time must survive
        // unsigned wrap-around.
        c_clock_guard clock(scripted_clock, 0xffffff00u); // across the wrap of the count
        std::vector<std::string> log;
        c_http_message_queue queue;
        c_http_message* front = KILN_NEW c_scripted_message(log, "failing", false, c.cost_ms);
        // The queue holds pointers; front is kept so the test can check that the failing message
        // is still first.
        queue.push_back(front);
        queue.push_back(KILN_NEW c_scripted_message(log, "second", true, 1));
        queue.push_back(KILN_NEW c_scripted_message(log, "third", true, 1));

        c_http_sender::send_all(queue, c.budget_ms);
        // Only the failing front message is attempted; the messages behind it are never reached.
        EXPECT_EQ(log, std::vector<std::string>(c.attempts, "failing"));
        ASSERT_EQ(queue.size(), 3u);
        // A failed message is neither removed nor moved to the back.
        EXPECT_EQ(queue.front(), front);
    }
}

TEST(HttpSender, GoodMessagesAreAllSentInOrderAndRemoved)
{
    c_clock_guard clock(scripted_clock, 0);
    std::vector<std::string> log;
    c_http_message_queue queue;
    queue.push_back(KILN_NEW c_scripted_message(log, "first", true, 400));
    queue.push_back(KILN_NEW c_scripted_message(log, "second", true, 400));
    // The third message starts at 800 ms, within the budget of 1000, so it is tried and ends at
    // 1200.
    queue.push_back(KILN_NEW c_scripted_message(log, "third", true, 400)); // begins at 800
    c_http_sender::send_all(queue, 1000);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    // Each message that sends successfully is removed from the queue.
    EXPECT_TRUE(queue.empty());

    // On an empty queue send_all sends nothing.
    c_http_sender::send_all(queue, 1000); // nothing to do
    EXPECT_EQ(log.size(), 3u);
}

TEST(HttpSender, DrainsAQueueOverLoopbackOneConnectionEach)
{
    c_loopback_server server(c_loopback_server::answer, ok_reply, 1, 3);
    c_http_message_queue queue;
    // add returns the new message, so a parameter can be added to it directly.
    for (const char* n : {"1", "2", "3"})
        queue.add("127.0.0.1", "/event", server.port())->add_param("m", n);
    c_http_sender::send_all(queue, 2000);
    EXPECT_TRUE(queue.empty());
    server.stop();
    // Each message opens its own connection, so three are accepted.
    EXPECT_EQ(server.accepted(), 3);
    const std::string& text = server.received();
    const size_t first = text.find("\r\n\r\nm=1");
    const size_t second = text.find("\r\n\r\nm=2");
    const size_t third = text.find("\r\n\r\nm=3");
    // If first or second were missing it would be npos, the largest size_t, and the EXPECT_LT
    // checks below would fail.
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// ---------------------------------------------------------------------------------------
// The queue in the progress file

namespace
{
// A document parsed from text held alongside it.
class c_text_document
{
public:
    // rapidxml parses in place, so nodes point into m_text's buffer. m_text is declared first, so
    // it is built before the parse.
    explicit c_text_document(std::string text) : m_text(std::move(text)) { m_document.parse<0>(&m_text[0]); }
    c_xml_document& document() { return m_document; }
    xml_node* root() { return m_document.first_node(); }

private:
    std::string m_text;
    c_xml_document m_document;
};

// Reads a progress record the way the progress file does: every message_queue child in turn.
void read_queue(const std::string& record, c_http_message_queue& queue)
{
    c_text_document text(record);
    c_xml_serializer s(&text.document(), c_xml_serializer::mode_read);
    // The queue is read from the children of root named message_queue; the tests below show which
    // elements count.
    s.serialize_object(nullptr, text.root(), "message_queue", &queue);
}

// A flattened copy of a message so that whole queues can be compared with EXPECT_EQ.
struct message_view
{
    std::string host;
    std::string address;
    std::vector<std::string> params;
    bool plain;
    int port;

    bool operator==(const message_view& o) const
    {
        return host == o.host && address == o.address && params == o.params && plain == o.plain && port == o.port;
    }
};

// googletest calls this to print a message_view when a comparison fails.
void PrintTo(const message_view& m, std::ostream* out)
{
    *out << m.host << " " << m.address << " [";
    for (const std::string& p : m.params)
        *out << p << ";";
    *out << "] " << (m.plain ? "plain" : "analytics") << " " << m.port;
}

std::vector<message_view> view(const c_http_message_queue& queue)
{
    std::vector<message_view> views;
    for (const c_http_message* m : queue) {
        // plain is true for any message that is not a c_http_message_google_analytics.
        message_view v{m->host, m->address, {}, dynamic_cast<const c_http_message_google_analytics*>(m) == nullptr,
                       m->port};
        for (const c_http_message::param* p : m->params)
            v.params.push_back(p->name + "=" + p->value);
        views.push_back(v);
    }
    return views;
}

// Replaces the queue's report hosts, so the loopback address and collector.test are accepted on
// reading.
const std::vector<std::string> g_test_hosts = {"127.0.0.1", "collector.test"};
}

TEST(HttpQueueFile, EveryQueueElementIsReadIntoTheSameQueueInDocumentOrder)
{
    const std::string record =
        "<persistent_data>"
        "<message_queue><messages>"
        "<message host=\"127.0.0.1\" address=\"http://127.0.0.1/a\"><params><param name=\"n\" value=\"1\"/></params></message>"
        "<message host=\"collector.test\" address=\"http://collector.test/b\"/>"
        "</messages><messages><message host=\"127.0.0.1\" address=\"second messages element\"/></messages>"
        "</message_queue>"
        "<other><message_queue><messages><message host=\"127.0.0.1\" address=\"nested\"/></messages></message_queue></other>"
        "<message_queue><messages>"
        "<message host=\"127.0.0.1\" address=\"c\"><params><param name=\"x\" value=\"1\"/><param name=\"x\" value=\"2\"/>"
        "<param value=\"no name\"/></params><params><param name=\"second params element\"/></params></message>"
        "<message host=\"collector.test\"/>"
        "</messages></message_queue>"
        "</persistent_data>";
    c_http_message_queue queue;
    // Per the expected list, the read takes the first messages element of each top-level
    // message_queue and skips a message_queue nested in another element. It also ignores a second
    // params element in a message.
    queue.m_report_hosts = g_test_hosts;
    // The message already queued keeps its place and port; read messages are appended after it.
    queue.add("127.0.0.1", "already queued", 8080);
    read_queue(record, queue);

    // No port is written in the record, so read messages get KILN_REPORT_PORT.
    const int port = KILN_REPORT_PORT;
    // Repeated parameter names are all kept, and a missing name or address reads as an empty
    // string.
    const std::vector<message_view> expected = {
        {"127.0.0.1", "already queued", {}, true, 8080},
        {"127.0.0.1", "http://127.0.0.1/a", {"n=1"}, true, port},
        {"collector.test", "http://collector.test/b", {}, true, port},
        {"127.0.0.1", "c", {"x=1", "x=2", "=no name"}, true, port},
        {"collector.test", "", {}, true, port},
    };
    EXPECT_EQ(view(queue), expected);
}

// A tampered file must not make the game send anywhere the build did not name, nor smuggle
// lines into a request head.
TEST(HttpQueueFile, ReadBackMessagesAreKeptOnlyForReportHostsAndPlainText)
{
    struct tamper_case
    {
        const char* name;
        std::string host;
        std::string address;
        std::string param_name;
        std::string param_value;
        bool kept;
    };
    // A message is kept only if its host matches a report host exactly. Host, address and
    // parameters must also be free of tab, CR, LF, DEL and ESC, whether raw or written as
    // character references. Bytes above 127 are kept.
    const tamper_case cases[] = {
        {"untouched", "127.0.0.1", "http://127.0.0.1/e", "id", "7", true},
        {"eight-bit text", "collector.test", "http://collector.test/e", "id", "caf\xc3\xa9", true},
        {"other host", "elsewhere.test", "http://elsewhere.test/e", "id", "7", false},
        {"empty host", "", "http://127.0.0.1/e", "id", "7", false},
        {"host with a space", "127.0.0.1 ", "http://127.0.0.1/e", "id", "7", false},
        {"line break in host", "127.0.0.1&#10;", "http://127.0.0.1/e", "id", "7", false},
        {"line break in address", "127.0.0.1", "http://127.0.0.1/e HTTP/1.1&#13;&#10;X-Injected: 1", "id", "7", false},
        {"line break in name", "127.0.0.1", "http://127.0.0.1/e", "i&#10;d", "7", false},
        {"line break in value", "127.0.0.1", "http://127.0.0.1/e", "id", "7&#13;&#10;Host: elsewhere", false},
        {"tab reference", "127.0.0.1", "http://127.0.0.1/e", "id", "7&#9;8", false},
        {"raw tab", "127.0.0.1", "http://127.0.0.1/e", "id", "7\t8", false},
        {"delete", "127.0.0.1", "http://127.0.0.1/e", "id", "7&#127;", false},
        {"escape", "127.0.0.1", "http://127.0.0.1/e", "id", "&#27;[2J", false},
    };
    for (const tamper_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is built from one case message followed by a plain message whose address is
        // "after".
        const std::string record = "<persistent_data><message_queue><messages>"
                                   "<message host=\"" + c.host + "\" address=\"" + c.address + "\">"
                                   "<params><param name=\"" + c.param_name + "\" value=\"" + c.param_value + "\"/></params>"
                                   "</message>"
                                   "<message host=\"127.0.0.1\" address=\"after\"/>"
                                   "</messages></message_queue></persistent_data>";
        c_http_message_queue queue;
        queue.m_report_hosts = g_test_hosts;
        read_queue(record, queue);
        ASSERT_EQ(queue.size(), c.kept ? 2u : 1u);
        EXPECT_EQ(queue.back()->address, "after"); // a dropped message takes nothing else with it
        if (c.kept) {
            EXPECT_EQ(queue.front()->host, c.host);
            ASSERT_EQ(queue.front()->params.size(), 1u);
            // The value is compared byte for byte, so kept eight-bit text comes back unchanged.
            EXPECT_EQ(queue.front()->params.front()->value, c.param_value);
        }
    }
}

TEST(HttpQueueFile, ByDefaultOnlyTheBuildsReportHostsAreKept)
{
    // These hosts come from the build and may be empty.
    const std::string events = KILN_REPORT_HOST_EVENTS;
    const std::string analytics = KILN_REPORT_HOST_ANALYTICS;
    const std::string record = "<persistent_data><message_queue><messages>"
                               "<message host=\"\" address=\"empty\"/>"
                               "<message host=\"not-a-report-host.test\" address=\"other\"/>"
                               "<message host=\"" + events + "\" address=\"events\"/>"
                               "<message host=\"" + analytics + "\" address=\"analytics\"/>"
                               "</messages></message_queue></persistent_data>";
    c_http_message_queue queue;
    // With m_report_hosts left at its default, only the build's report hosts are accepted. An
    // empty host is never kept, even when a build host is empty.
    read_queue(record, queue);
    std::vector<std::string> kept;
    for (const c_http_message* m : queue)
        kept.push_back(m->address);
    std::vector<std::string> expected;
    if (!events.empty())
        expected.push_back("events");
    if (!analytics.empty())
        expected.push_back("analytics");
    EXPECT_EQ(kept, expected); // with reporting off, nothing comes back
}

TEST(HttpQueueFile, WrittenQueueReadsBackAsPlainMessages)
{
    c_clock_guard clock(scripted_clock, 100);
    c_http_message_queue queue;
    queue.m_report_hosts = g_test_hosts;
    // With no port given, add uses the default port.
    c_http_message* event = queue.add("127.0.0.1", "http://127.0.0.1/thistlewick/event.php");
    event->add_param("b", "2");
    event->add_param("a", "1");
    event->add_param("b", "3");
    // add_google_analytics returns the subclass, so host and address can be redirected.
    c_http_message_google_analytics* hit = queue.add_google_analytics("UA-7", "9", "appview");
    hit->host = "collector.test";
    hit->address = "http://collector.test/collect";
    queue.add("collector.test", "http://collector.test/empty");

    c_xml_document out;
    xml_node* record = out.allocate_node(rapidxml::node_element, "persistent_data");
    out.append_node(record);
    c_xml_serializer writer(&out, c_xml_serializer::mode_write);
    writer.serialize_object(nullptr, record, "message_queue", &queue);
    const std::string text = out.print_text();
    // Parameters are written in insertion order with repeats, and the analytics hit is written as
    // its plain parameters only, with no age or creation time. No port attribute is written, and
    // an empty parameter list is written as <params/>.
    EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<persistent_data>\n"
                    "\t<message_queue>\n"
                    "\t\t<messages>\n"
                    "\t\t\t<message host=\"127.0.0.1\" address=\"http://127.0.0.1/thistlewick/event.php\">\n"
                    "\t\t\t\t<params>\n"
                    "\t\t\t\t\t<param name=\"b\" value=\"2\"/>\n"
                    "\t\t\t\t\t<param name=\"a\" value=\"1\"/>\n"
                    "\t\t\t\t\t<param name=\"b\" value=\"3\"/>\n"
                    "\t\t\t\t</params>\n"
                    "\t\t\t</message>\n"
                    "\t\t\t<message host=\"collector.test\" address=\"http://collector.test/collect\">\n"
                    "\t\t\t\t<params>\n"
                    "\t\t\t\t\t<param name=\"v\" value=\"1\"/>\n"
                    "\t\t\t\t\t<param name=\"tid\" value=\"UA-7\"/>\n"
                    "\t\t\t\t\t<param name=\"cid\" value=\"9\"/>\n"
                    "\t\t\t\t\t<param name=\"t\" value=\"appview\"/>\n"
                    "\t\t\t\t</params>\n"
                    "\t\t\t</message>\n"
                    "\t\t\t<message host=\"collector.test\" address=\"http://collector.test/empty\">\n"
                    "\t\t\t\t<params/>\n"
                    "\t\t\t</message>\n"
                    "\t\t</messages>\n"
                    "\t</message_queue>\n"
                    "</persistent_data>\n\n");

    c_http_message_queue back;
    back.m_report_hosts = g_test_hosts;
    read_queue(text, back);
    const int port = KILN_REPORT_PORT;
    const std::vector<message_view> expected = {
        {"127.0.0.1", "http://127.0.0.1/thistlewick/event.php", {"b=2", "a=1", "b=3"}, true, port},
        {"collector.test", "http://collector.test/collect", {"v=1", "tid=UA-7", "cid=9", "t=appview"}, true, port},
        {"collector.test", "http://collector.test/empty", {}, true, port},
    };
    // Everything reads back as plain messages with the default port and parameters in their
    // written order.
    EXPECT_EQ(view(back), expected);
}
