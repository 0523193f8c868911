/*
 * Runs the network time fetch against a small HTTP server inside the test process. Each test
 * points TimeUtil at the server's address, starts a fetch and steps the world frame by frame until
 * one of the two callbacks has stored a result in the fixture. The server can hold back its
 * answer, which lets a test act while a fetch is certainly under way. TimeUtil keeps its state in
 * statics, so the fixture resets it before and after every test.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "core/task/CoroutineTaskManager.h"
#include "engine/scene/World.h"
#include "platform/TimeUtil.h"
#include "tests/core/pool/LogCapture.h"

using namespace BaseFramework;

namespace {

// A one-connection-at-a-time HTTP server on 127.0.0.1 that answers every request with one canned
// response; while `hold` is set it keeps the request waiting. Bounded: it ends with the test.
class LoopbackServer {
public:
    // Port 0 lets the system choose a free port, which getsockname then reads back for Url. The
    // socket already listens when the thread starts, so a client that connects early waits in the
    // queue instead of being refused.
    explicit LoopbackServer(std::string response) : _response(std::move(response)) {
        _listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(_listener, 4);
        socklen_t length = sizeof address;
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop, join waits for it, and only then is the socket
    // closed, so Serve never polls a closed descriptor.
    ~LoopbackServer() {
        _stop = true;
        _thread.join();
        close(_listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/time"; }
    // Atomic because the test thread changes it while the server thread is waiting on it.
    std::atomic<bool> hold{false};
    std::atomic<int> requests{0};

private:
    // Handles one client after the other. _stop also ends the wait on hold, so a test that leaves
    // early with hold still set does not hang in the destructor.
    void Serve() {
        while (!_stop) {
            pollfd p{_listener, POLLIN, 0};
            // The short timeout is what lets an idle loop notice _stop, within about 20 ms.
            if (poll(&p, 1, 20) <= 0) continue;
            const int client = accept(_listener, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // A request may arrive in several pieces, so they are collected until the blank line
            // that ends the headers. After 2 s of silence or a closed connection the loop gives
            // up, and the client is counted and answered all the same.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd c{client, POLLIN, 0};
                if (poll(&c, 1, 2000) <= 0) break;
                const ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // Counted before the wait on hold: a test that sees the number rise knows that the
            // request has arrived and, with hold set, is still unanswered.
            ++requests;
            while (hold && !_stop) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            [[maybe_unused]] ssize_t sent = write(client, _response.data(), _response.size());
            close(client);
        }
    }
    std::string _response;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

// Each line in headers must bring its own line end, as Content-Length follows directly. The length
// of 2 matches the body "ok".
std::string Response(const std::string& status, const std::string& headers) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: 2\r\nConnection: close\r\n\r\nok";
}

class TimeFetch : public ::testing::Test {
protected:
    void SetUp() override {
        // A time known from an earlier test would be answered inside the call, without any
        // request.
        TimeUtil::Reset();
        // With UTC as the local zone, the hour in the Date header is also the hour expected in the
        // result.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    void TearDown() override {
        // Stops running routines while the fixture is still whole, since their callbacks write to
        // its members through this.
        CoroutineTaskManager::instance()->Dispose();
        TimeUtil::Reset();
        TimeUtil::WEB_TIME_URL = SIEGEWORKS_TIME_URL;
        unsetenv("TZ");
        tzset();
    }
    // Steps frames of 0.1 s until done() holds; the transfer runs on its own thread meanwhile.
    template <class F>
    bool StepUntil(F done) {
        // At most 2000 rounds with a 2 ms sleep, so at least 4 s of real time before giving up.
        // The frames move the routine on, the sleep gives the transfer's thread time to work.
        for (int i = 0; i < 2000 && !done(); ++i) {
            world.Step(0.1f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    testsupport::LogCapture log;
    engine::World world;
    std::optional<DateTime> fetched;
    std::optional<std::string> failed;
    TimeUtil::OnFetched OnFetched() {
        return [this](const DateTime& t) { fetched = t; };
    }
    TimeUtil::OnFailed OnFailed() {
        return [this](const std::string& e) { failed = e; };
    }
};

TEST_F(TimeFetch, TheDateHeaderGivesTheNetworkTimeWhichThenAdvancesWithRealTime) {
    LoopbackServer server(Response("200 OK", "Date: Tue, 05 Mar 2019 06:00:00 GMT\r\n"));
    TimeUtil::WEB_TIME_URL = server.Url();
    TimeUtil::FetchNetTime(OnFetched(), OnFailed());
    EXPECT_FALSE(fetched);  // never inside the call: the request runs on its own
    ASSERT_TRUE(StepUntil([&] { return fetched || failed; }));
    ASSERT_FALSE(failed) << *failed;
    EXPECT_EQ(fetched->ToString(), DateTime::Make(2019, 3, 5, 6).ToString());
    EXPECT_TRUE(TimeUtil::IsNetTimeKnown());

    // Known now: answered inside the call, with the real time since added.
    world.Step(1.0f);
    // Two frames of 1 s each, hence the two seconds in the expected 06:00:02.
    world.Step(1.0f);
    fetched.reset();
    TimeUtil::FetchNetTime(OnFetched());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->ToString(), DateTime::Make(2019, 3, 5, 6, 0, 2).ToString());
    // Still one request, so the second answer came from the time already known.
    EXPECT_EQ(server.requests, 1);
}

// The address is only known once a server runs, so the table leaves it out: a | marks its place
// inside a text, and a text that begins with Invalid but has no | gets it at the end. Status lines
// are compared as they stand. The 500 case carries a good Date header and must fail nevertheless.
TEST_F(TimeFetch, FailuresReachOnFailedWithTheirText) {
    struct Case {
        std::string response;
        std::string error;
    };
    const Case cases[] = {
        {Response("200 OK", "Server: loopback\r\n"), "Invalid response headers of url: "},
        {Response("200 OK", "Date: \r\n"), "Invalid response headers of url: "},
        {Response("500 Internal Server Error", "Date: Tue, 05 Mar 2019 06:00:00 GMT\r\n"),
         "HTTP/1.1 500 Internal Server Error"},
        {Response("404 Not Found", ""), "HTTP/1.1 404 Not Found"},
        // Regression: an unreadable or implausible header counted as a fetched time in the year 1.
        {Response("200 OK", "Date: banana\r\n"), "Invalid Date header of url: |: 'banana'"},
        {Response("200 OK", "Date: Sat, 30 Feb 2019 06:00:00 GMT\r\n"),
         "Invalid Date header of url: |: 'Sat, 30 Feb 2019 06:00:00 GMT'"},
        {Response("200 OK", "Date: Tue, 05 Mar 2019 06:00:00 +9999\r\n"),
         "Invalid Date header of url: |: 'Tue, 05 Mar 2019 06:00:00 +9999'"},
        {Response("200 OK", "Date: Fri, 05 Mar 1999 06:00:00 GMT\r\n"),
         "Invalid Date header of url: |: 'Fri, 05 Mar 1999 06:00:00 GMT'"},
    };
    for (const Case& c : cases) {
        LoopbackServer server(c.response);
        TimeUtil::WEB_TIME_URL = server.Url();
        // Without these resets the result of the previous case would end StepUntil at once.
        fetched.reset();
        failed.reset();
        TimeUtil::FetchNetTime(OnFetched(), OnFailed());
        ASSERT_TRUE(StepUntil([&] { return fetched || failed; }));
        ASSERT_TRUE(failed) << c.error;
        std::string expected = c.error;
        if (const size_t at = expected.find('|'); at != std::string::npos) expected.replace(at, 1, server.Url());
        else if (expected.starts_with("Invalid")) expected += server.Url();
        EXPECT_EQ(*failed, expected);
        // Also a condition for the next case, which would otherwise be answered without asking its
        // server.
        EXPECT_FALSE(TimeUtil::IsNetTimeKnown());
    }
}

TEST_F(TimeFetch, NoServerFailsWithTheTransfersOwnError) {
    // A port nothing listens on: the listener is closed before the fetch.
    std::string url;
    { LoopbackServer gone(""); url = gone.Url(); }
    TimeUtil::WEB_TIME_URL = url;
    TimeUtil::FetchNetTime(OnFetched(), OnFailed());
    ASSERT_TRUE(StepUntil([&] { return fetched || failed; }));
    ASSERT_TRUE(failed);
    // The wording belongs to the transfer layer, so only its presence is checked.
    EXPECT_FALSE(failed->empty());
}

TEST_F(TimeFetch, ASecondFetchWhileOneRunsFailsAtOnceAndALaterForcedOneIsSent) {
    LoopbackServer server(Response("200 OK", "Date: Tue, 05 Mar 2019 06:00:00 GMT\r\n"));
    server.hold = true;
    TimeUtil::WEB_TIME_URL = server.Url();
    TimeUtil::FetchNetTime(OnFetched(), OnFailed());
    // From here on the first fetch is surely under way, held by the server.
    ASSERT_TRUE(StepUntil([&] { return server.requests == 1; }));

    std::optional<std::string> second;
    TimeUtil::FetchNetTime(nullptr, [&](const std::string& e) { second = e; });
    // Checked without stepping a frame: the refusal has to come inside the call.
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "isFectching");

    server.hold = false;
    ASSERT_TRUE(StepUntil([&] { return fetched.has_value(); }));
    fetched.reset();
    // The time is known by now, so only the forcing argument leads to a second request.
    TimeUtil::FetchNetTime(OnFetched(), OnFailed(), true);
    ASSERT_TRUE(StepUntil([&] { return fetched.has_value(); }));
    EXPECT_EQ(server.requests, 2);
}

// A fetch whose routine is stopped before the answer must not leave the running flag set.
TEST_F(TimeFetch, AStoppedFetchDoesNotBlockTheNextOne) {
    LoopbackServer server(Response("200 OK", "Date: Tue, 05 Mar 2019 06:00:00 GMT\r\n"));
    server.hold = true;
    TimeUtil::WEB_TIME_URL = server.Url();
    TimeUtil::FetchNetTime(OnFetched(), OnFailed());
    ASSERT_TRUE(StepUntil([&] { return server.requests == 1; }));
    CoroutineTaskManager::instance()->Dispose();  // the chain goes back to its pool, its routine stops
    server.hold = false;
    // A running flag left behind would make this call fail at once and set failed.
    TimeUtil::FetchNetTime(OnFetched(), OnFailed());
    ASSERT_TRUE(StepUntil([&] { return fetched || failed; }));
    EXPECT_FALSE(failed);
}

}  // namespace
