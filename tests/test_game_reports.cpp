// Usage reports of the progress record, sent to a collector on loopback: the parameters of each
// kind in order, the bodies as they go out, reports that survive a run without network, and
// nothing at all with the report hosts empty.

#include "h/capplication.h"

#include "http_loopback_server.h"
#include "test_game_fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
uint32_t g_now = 0;
// g_reads counts every read of the clock and is reset in SetUp, so each test gets its full run of
// still reads.
int g_reads = 0;

// Stands still; should a collector never answer, it jumps past every limit after a few thousand
// reads instead of hanging the test.
uint32_t frozen_clock()
{
    if (++g_reads > 3000)
        g_now += 10000;
    return g_now;
}

// The reply's Content-Length of 2 matches its body "ok".
const std::string ok_reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
// The tid value every analytics hit is expected to carry, compared as it stands.
const std::string tid = "UA-0000000-1";

std::vector<std::string> params_of(const c_http_message& message)
{
    // Parameters in the order the message holds them, that is as they were added; the sent bodies
    // are compared separately, in their sorted order.
    std::vector<std::string> out;
    for (const c_http_message::param* p : message.params)
        out.push_back(p->name + "=" + p->value);
    return out;
}

// The request lines and bodies of every request received, in order.
std::vector<std::string> requests_of(const std::string& received)
{
    std::vector<std::string> out;
    // Each request is cut from one "POST " to the next; the search restarts at at + 1 so it finds
    // the following request rather than the same one.
    for (size_t at = received.find("POST "); at != std::string::npos;) {
        const size_t next = received.find("POST ", at + 1);
        const std::string request = received.substr(at, next == std::string::npos ? std::string::npos : next - at);
        const size_t head_end = request.find("\r\n\r\n");
        // For example "POST /x HTTP/1.1\r\nHost: h\r\n\r\na=1" gives "POST /x HTTP/1.1 | a=1"; a
        // request with no blank line after its headers gets an empty body.
        out.push_back(request.substr(0, request.find("\r\n")) + " | " +
                      (head_end == std::string::npos ? std::string() : request.substr(head_end + 4)));
        at = next;
    }
    return out;
}

struct game_reports : game_folders
{
    c_platform platform; // never started
    c_http_clock::source m_previous_clock = nullptr;

    void SetUp() override
    {
        game_folders::SetUp();
        platform.m_width = 800;
        platform.m_height = 600;
        platform.m_max = 800;
        platform.m_min = 600;
        // The clock starts at 10000, so a hit built now and sent at 11200 is 1200 ms old.
        g_now = 10000;
        g_reads = 0;
        // set returns the clock in use before, which TearDown puts back so later tests see it.
        m_previous_clock = c_http_clock::set(frozen_clock);
    }

    void TearDown() override
    {
        c_http_clock::set(m_previous_clock);
        game_folders::TearDown();
    }
};
}

TEST_F(game_reports, SessionStartHitCarriesItsParametersAndGoesOutSortedWithItsAge)
{
    c_loopback_server collector(c_loopback_server::answer, ok_reply);
    c_persistent_data record;
    // The first host carries analytics hits and the second event reports, as the one-kind-off test
    // shows; both go to the collector's port here.
    record.set_report_hosts("127.0.0.1", "127.0.0.1", collector.port());
    record.install_id = 1073676289; // 32767 squared
    record.track_session_start(platform);
    ASSERT_EQ(record.analytics_hits.size(), 1u);
    const c_http_message& hit = *record.analytics_hits.front();
    EXPECT_EQ(hit.host, "127.0.0.1");
    EXPECT_EQ(hit.address, "http://127.0.0.1/collect");
    // The hit holds its parameters in the order they were built, the common ones first and
    // sc=start last.
    EXPECT_EQ(params_of(hit), (std::vector<std::string>{"v=1", "tid=" + tid, "cid=1073676289", "t=appview",
                                                        "an=Thistlewick", "av=3", "sr=800x600", "cd1=linux",
                                                        "sc=start"}));
    // A session start makes an analytics hit only, no event report.
    EXPECT_TRUE(record.event_reports.empty());

    g_now = 11200;
    // 2000 is the budget for send_all; a delivered hit is removed from the list.
    c_http_sender::send_all(record.analytics_hits, 2000);
    collector.stop();
    EXPECT_TRUE(record.analytics_hits.empty());
    // On the wire the body is the parameters sorted by name and joined with &, with qt added as
    // the hit's age: 11200 - 10000 = 1200.
    EXPECT_EQ(requests_of(collector.received()),
              (std::vector<std::string>{"POST http://127.0.0.1/collect HTTP/1.1 | an=Thistlewick&av=3&cd1=linux&"
                                        "cid=1073676289&qt=1200&sc=start&sr=800x600&t=appview&tid=" +
                                        tid + "&v=1"}));
}

// Every hit kind: its own parameters after the common ones; a tall window reports its longer
// side first.
TEST_F(game_reports, HitKindsAddTheirOwnParameters)
{
    c_persistent_data record;
    // Port 80 is never contacted here: the hits are only built, not sent.
    record.set_report_hosts("127.0.0.1", "127.0.0.1", 80);
    record.install_id = 42;
    platform.m_width = 600;
    // With width and height swapped, sr is still expected as 800x600, while m_max and m_min are
    // left at 800 and 600.
    platform.m_height = 800;
    record.track_session_end(platform);
    record.track_screen(platform, "main_menu");
    record.track_event(platform, "gameplay", "start_puzzle", "puzzle_name", "c1_p2");
    // The empty fourth entry is filled with each hit's t= parameter in the loop below.
    const std::vector<std::string> common = {"v=1",   "tid=" + tid, "cid=42",      "",
                                             "an=Thistlewick", "av=3", "sr=800x600", "cd1=linux"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"t=appview", {"sc=end"}},
        {"t=appview", {"cd=main_menu"}},
        {"t=event", {"ec=gameplay", "ea=start_puzzle", "el=puzzle_name", "ev=c1_p2"}},
    };
    ASSERT_EQ(record.analytics_hits.size(), expected.size());
    auto it = record.analytics_hits.begin();
    for (const auto& e : expected) {
        std::vector<std::string> params = common;
        params[3] = e.first;
        params.insert(params.end(), e.second.begin(), e.second.end());
        EXPECT_EQ(params_of(**it), params);
        ++it;
    }
}

TEST_F(game_reports, EventReportsAreNumberedAndGoOutSorted)
{
    c_loopback_server collector(c_loopback_server::answer, ok_reply, 1, 2);
    c_persistent_data record;
    record.set_report_hosts("127.0.0.1", "127.0.0.1", collector.port());
    record.load(platform); // first run: two sessions
    record.install_id = 777;
    // 61999 ms gives total_seconds=61 and 5500 gives session_seconds=5: seconds are whole, the
    // rest dropped.
    record.total_time.total_ms = 61999;
    record.session_time.total_ms = 5500;
    // Each report takes the next message id from message_counter, 0 then 1, and copies
    // chapters_complete as it is at that moment, so the first says 0 and the second 2.
    record.report_event(platform, "start_menu", 0, "");
    record.chapters_complete = 2;
    record.report_event(platform, "start_puzzle", 3, "p0r3p2r0");
    EXPECT_EQ(record.message_counter, 2u);
    ASSERT_EQ(record.event_reports.size(), 2u);
    const c_http_message& first = *record.event_reports.front();
    EXPECT_EQ(first.host, "127.0.0.1");
    EXPECT_EQ(first.address, "http://127.0.0.1/thistlewick/event.php");
    // total_sessions=2 comes from the first-run load above.
    EXPECT_EQ(params_of(first),
              (std::vector<std::string>{"message_id=0", "install_id=777", "platform=linux", "version=3",
                                        "chapters_complete=0", "total_seconds=61", "total_sessions=2",
                                        "session_seconds=5", "event=start_menu", "current_chapter=0",
                                        "current_puzzles="}));
    EXPECT_TRUE(record.analytics_hits.empty());

    // Both reports go out under one budget of 1000, each as its own request, in queue order.
    c_http_sender::send_all(record.event_reports, 1000);
    collector.stop();
    EXPECT_TRUE(record.event_reports.empty());
    const std::string target = "POST http://127.0.0.1/thistlewick/event.php HTTP/1.1 | ";
    EXPECT_EQ(requests_of(collector.received()),
              (std::vector<std::string>{
                  target + "chapters_complete=0&current_chapter=0&current_puzzles=&event=start_menu&install_id=777&"
                           "message_id=0&platform=linux&session_seconds=5&total_seconds=61&total_sessions=2&version=3",
                  target + "chapters_complete=2&current_chapter=3&current_puzzles=p0r3p2r0&event=start_puzzle&"
                           "install_id=777&message_id=1&platform=linux&session_seconds=5&total_seconds=61&"
                           "total_sessions=2&version=3"}));
}

// The record's file keeps event reports, never analytics hits; two records merge their queues.
TEST_F(game_reports, OnlyEventReportsAreStoredAndStoredQueuesMerge)
{
    c_persistent_data record;
    record.set_report_hosts("127.0.0.1", "127.0.0.1", 80);
    record.track_session_start(platform);
    record.report_event(platform, "start_menu", 0, "");
    ASSERT_TRUE(record.save(platform));
    const std::string text = read_user_file("data.xml");
    // Only "collect" would mark an analytics hit, so its absence shows the hit was left out while
    // the event report was written.
    EXPECT_EQ(text.find("collect"), std::string::npos) << text;
    EXPECT_NE(text.find("thistlewick/event.php"), std::string::npos) << text;
    EXPECT_NE(text.find("message_counter=\"1\""), std::string::npos) << text;

    // The % is replaced by each message's id, so two records with two messages each make four ids.
    const std::string message = "<message host=\"127.0.0.1\" address=\"http://127.0.0.1/thistlewick/event.php\">"
                                "<params><param name=\"message_id\" value=\"%\"/></params></message>";
    auto queue_of = [&](const char* a, const char* b) {
        std::string m1 = message, m2 = message;
        m1.replace(m1.find('%'), 1, a);
        m2.replace(m2.find('%'), 1, b);
        return "<message_queue><messages>" + m1 + m2 + "</messages></message_queue>";
    };
    write_user_file("data.xml", "<persistent_data message_counter=\"2\">" + queue_of("0", "1") +
                                    "</persistent_data><persistent_data message_counter=\"4\">" +
                                    queue_of("2", "3") + "</persistent_data>");
    c_persistent_data merged;
    merged.set_report_hosts("127.0.0.1", "127.0.0.1", 8080);
    merged.load(platform);
    // The later record's message_counter wins, while the two queues are joined in file order
    // rather than one replacing the other.
    EXPECT_EQ(merged.message_counter, 4u);
    std::vector<std::string> ids;
    for (const c_http_message* m : merged.event_reports) {
        ids.push_back(params_of(*m).at(0));
        // The stored messages name no port, and each read-back report takes 8080 from
        // set_report_hosts.
        EXPECT_EQ(m->port, 8080); // read-back reports go where this build sends them
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"message_id=0", "message_id=1", "message_id=2", "message_id=3"}));
}

// With both hosts empty (the default build) nothing is built, counted, stored or sent.
TEST_F(game_reports, EmptyHostsTurnReportingOff)
{
    c_persistent_data record;
    record.set_report_hosts("", "", 80);
    // With the analytics host empty no hit is built at all, and the returned pointer is null.
    EXPECT_EQ(record.create_analytics_hit(platform, "appview"), nullptr);
    record.track_session_start(platform);
    record.track_screen(platform, "main_menu");
    record.track_event(platform, "gameplay", "start_puzzle", "puzzle_name", "c1_p2");
    record.report_event(platform, "start_menu", 0, "");
    EXPECT_TRUE(record.analytics_hits.empty());
    EXPECT_TRUE(record.event_reports.empty());
    // No event report means no message id is used, so the counter stays 0.
    EXPECT_EQ(record.message_counter, 0u);

    // Reports stored by another build are not kept either.
    write_user_file("data.xml", "<persistent_data><message_queue><messages><message host=\"127.0.0.1\" "
                                "address=\"x\"/></messages></message_queue></persistent_data>");
    // The message in the file is dropped on load because the event host is empty.
    record.load(platform);
    EXPECT_TRUE(record.event_reports.empty());
}

TEST_F(game_reports, OneKindOffLeavesTheOtherOn)
{
    c_persistent_data record;
    // Only the analytics host is empty here, so the session start builds nothing while the event
    // report is queued.
    record.set_report_hosts("", "127.0.0.1", 80);
    record.track_session_start(platform);
    record.report_event(platform, "start_menu", 0, "");
    EXPECT_TRUE(record.analytics_hits.empty());
    EXPECT_EQ(record.event_reports.size(), 1u);
}

// Reports that cannot be delivered are in the progress file after exit and go out at the
// next start. The title menu reports its start when the game starts and its end when it stops;
// the end is queued after the last drain, so it always waits for the next run.
TEST_F(game_reports, UndeliveredEventReportsAreSentAtTheNextStart)
{
    c_http_clock::set(nullptr); // real time: the drains run out their budgets
    testing::internal::CaptureStdout();
    {
        c_platform first_platform;
        c_application first_run;
        // No analytics host, and an event port from the helper's refused_port(), so the first run
        // delivers nothing.
        first_run.m_data.persistent.set_report_hosts("", "127.0.0.1", refused_port());
        first_run.start(first_platform);
        first_run.stop(first_platform);
        // After stop nothing is left in memory, yet the file written at exit holds both reports.
        EXPECT_TRUE(first_run.m_data.persistent.event_reports.empty());
    }
    const std::string text = read_user_file("data.xml");
    EXPECT_NE(text.find("value=\"start_menu\""), std::string::npos) << text;
    EXPECT_NE(text.find("value=\"leave_menu\""), std::string::npos) << text;

    c_loopback_server collector(c_loopback_server::answer, ok_reply, 1, 3);
    {
        c_platform second_platform;
        c_application second_run;
        second_run.m_data.persistent.set_report_hosts("", "127.0.0.1", collector.port());
        second_run.start(second_platform);
        // Only the menu's new start waits.
        ASSERT_EQ(second_run.m_data.persistent.event_reports.size(), 1u);
        second_run.stop(second_platform);
    }
    testing::internal::GetCapturedStdout();
    collector.stop();
    const std::vector<std::string> requests = requests_of(collector.received());
    // The two stored reports go out during the second start and the new start_menu by the stop,
    // three requests in all.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].find("event=start_menu&"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("message_id=0&"), std::string::npos) << requests[0];
    EXPECT_NE(requests[1].find("event=leave_menu&"), std::string::npos) << requests[1];
    EXPECT_NE(requests[2].find("event=start_menu&"), std::string::npos) << requests[2];
    // Message ids continue from the stored counter: the first run used 0 and 1, so the second
    // run's start gets 2.
    EXPECT_NE(requests[2].find("message_id=2&"), std::string::npos) << requests[2];
    const std::string kept = read_user_file("data.xml");
    // The second run's leave_menu is queued after its last drain, so it is the one report left in
    // the file, while both start_menu reports were delivered and are gone.
    EXPECT_NE(kept.find("value=\"leave_menu\""), std::string::npos) << kept;
    EXPECT_EQ(kept.find("value=\"start_menu\""), std::string::npos) << kept;
}
