/*
 * Runs web requests end to end over loopback sockets. A small component starts a routine that
 * awaits a GET, the test pumps world frames until the response is there, and then status, code,
 * error text and body are checked. One local helper serves pages, another accepts connections
 * without answering, and a third refuses them. The fixture shares one world, its web module and
 * the captured log between these steps. Later tests hold a request directly, to check who ends a
 * transfer when a routine, a request or the world goes away first.
 */
#include "engine/net/Web.h"

#include "engine/core/World.h"
#include "tests/engine/net/TestHttpServer.h"
#include "tests/support/Frames.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wr {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Awaits one GET in a routine and notes the frames it started and resumed on.
class Fetcher final : public Component {
public:
    std::string url;
    std::size_t maxBytes = 0;
    // Empty until the awaited request has answered, so the tests use it as the finished flag. A
    // routine stopped before that leaves it empty.
    std::optional<WebResponse> response;
    // -1 means the routine has not reached that point; both values come from the world's own frame
    // counter.
    std::int64_t startedFrame = -1;
    std::int64_t resumedFrame = -1;

    // The routine runs inside this call up to its first suspension. That is why activeCount()
    // already includes the transfer when fetch() returns, and why a refused address has its
    // response by then.
    void fetch() { startRoutine(run()); }

private:
    Routine run() {
        startedFrame = time().frameCount();
        // The request is a temporary kept in the coroutine's frame until this expression ends.
        // Stopping the routine therefore drops the request too, which ends the transfer.
        response = co_await world().module<Web>().get(url, maxBytes);
        resumedFrame = time().frameCount();
    }
};

class WebTest : public ::testing::Test {
protected:
    WebTest() {}

    // Makes a new object per call, so several fetches can run side by side. The address and limit
    // must be set before f.fetch(), because the routine reads them at once.
    Fetcher& fetch(const std::string& url, std::size_t maxBytes = 0) {
        Fetcher& f = world.createObject("Fetcher").addComponent<Fetcher>();
        f.url = url;
        f.maxBytes = maxBytes;
        f.fetch();
        return f;
    }
    // Runs frames, sleeping a little between them as a real game would, until `done` or a
    // bound that only a broken transfer reaches.
    bool runUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so a call whose condition already holds
        // runs no frame at all.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Only for addresses that go out on the network: a refused one resumes on its starting frame,
    // and the frame comparison below would fail. If the wait runs out, the failure is recorded and
    // an empty response returned, since ASSERT_ macros cannot be used in a function that returns a
    // value.
    WebResponse fetchAndWait(const std::string& url, std::size_t maxBytes = 0) {
        Fetcher& f = fetch(url, maxBytes);
        EXPECT_TRUE(runUntil([&] { return f.response.has_value(); })) << url;
        EXPECT_GT(f.resumedFrame, f.startedFrame) << "the routine must resume on a later frame";
        return f.response.value_or(WebResponse{});
    }

    // Members are destroyed in reverse order, so the world and its transfers go before the server
    // they talk to. `web` and `logCapture_` refer to the world and must stay below it.
    testing::TestHttpServer server;
    World world;
    Web& web = world.module<Web>();
    test::LogCapture logCapture_{world};
    std::vector<std::string>& lines = logCapture_.lines;
};

TEST_F(WebTest, ResponsesAreToldApartByStatusCodeAndBody) {
    struct Case {
        std::string path;
        WebStatus status;
        long code;
        std::string body;
    };
    // The redirect row expects the 200 and the body of /text: the hop is followed and the caller
    // sees only the final page.
    const std::vector<Case> cases = {
        {"/text", WebStatus::Success, 200, "hello, rider"},
        {"/bytes", WebStatus::Success, 200, testing::TestHttpServer::bytesBody()},
        {"/redirect", WebStatus::Success, 200, "hello, rider"},
        {"/missing", WebStatus::HttpError, 404, "no such page"},
        {"/broken", WebStatus::HttpError, 500, "it broke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const WebResponse r = fetchAndWait(server.url(c.path));
        // Statuses are compared as text so that a failure prints a readable name.
        EXPECT_EQ(toString(r.status), toString(c.status));
        EXPECT_EQ(r.httpCode, c.code);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.succeeded(), c.status == WebStatus::Success);
        // An error page is still an answer: 404 and 500 give succeeded() false but answered()
        // true, and their body is kept.
        EXPECT_TRUE(r.answered());
        if (c.status == WebStatus::HttpError)
            EXPECT_THAT(r.error, HasSubstr(std::to_string(c.code)));
        else
            EXPECT_THAT(r.error, IsEmpty());
    }
    EXPECT_EQ(web.activeCount(), 0u);
    // An HTTP error is reported in the response alone and adds nothing to the log.
    EXPECT_THAT(lines, IsEmpty());
}

TEST_F(WebTest, BytesAreHandedOverUnchanged) {
    // The body has 12 bytes, with zero bytes after the eighth, so handling it as a C string
    // anywhere on the way would cut it to 8.
    const WebResponse r = fetchAndWait(server.url("/bytes"));
    const std::string expected = testing::TestHttpServer::bytesBody();
    ASSERT_EQ(r.bytes().size(), expected.size());
    // Plain char may be signed: without the cast, the byte 0xff would compare as -1 against 255.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.bytes()[i], static_cast<std::uint8_t>(expected[i])) << i;
}

TEST_F(WebTest, ABodyOverItsLimitFailsWithoutBeingKept) {
    struct Case {
        const char* path;
        std::size_t limit;
        bool succeeds;
    };
    const std::size_t big = testing::TestHttpServer::kBigSize;
    // The limit is inclusive, and 0 means none: 200000 bytes pass a limit of 200000 and fail at
    // 199999, and "hello, rider" is exactly 12. The unsized page sends whole chunks of 4096, so it
    // ends at 49 * 4096 = 200704 bytes; that is over kBigSize, hence its passing row uses 0.
    for (Case c : {Case{"/big", big - 1, false}, Case{"/big-unsized", big - 1, false}, Case{"/big", big, true},
                   Case{"/big-unsized", 0, true}, Case{"/text", 12, true}}) {
        SCOPED_TRACE(::testing::Message() << c.path << " limit " << c.limit);
        const WebResponse r = fetchAndWait(server.url(c.path), c.limit);
        EXPECT_EQ(r.succeeded(), c.succeeds);
        if (!c.succeeds) {
            EXPECT_EQ(toString(r.status), toString(WebStatus::NetworkError));
            EXPECT_THAT(r.error, HasSubstr("larger than"));
            EXPECT_THAT(r.body, IsEmpty());
        }
    }
}

TEST_F(WebTest, ABodyCutShortIsANetworkError) {
    // The connection closes before the 1000 announced bytes have arrived. The part that did arrive
    // must not be passed on as if it were a full body.
    const WebResponse r = fetchAndWait(server.url("/truncated"));
    EXPECT_EQ(toString(r.status), toString(WebStatus::NetworkError));
    EXPECT_THAT(r.body, IsEmpty());
}

TEST_F(WebTest, ARefusedConnectionIsANetworkErrorWithoutWaitingForTheTimeout) {
    web.setTimeoutSeconds(30); // the bound in runUntil is shorter: only a prompt answer passes
    const testing::RefusedPort refused;
    const WebResponse r = fetchAndWait(refused.url());
    EXPECT_EQ(toString(r.status), toString(WebStatus::NetworkError));
    // No status line was received, so the code stays 0 and answered() is false, unlike for a 404.
    EXPECT_EQ(r.httpCode, 0);
    EXPECT_THAT(r.error, Not(IsEmpty()));
    EXPECT_FALSE(r.answered());
}

TEST_F(WebTest, AServerThatNeverAnswersTimesOut) {
    testing::SilentListener silent;
    // Short against the ten seconds of runUntil, yet long enough for the single frame below to
    // finish while the transfer is still pending.
    web.setTimeoutSeconds(0.3f);
    Fetcher& f = fetch(silent.url());
    world.frame(1.0 / 60);
    EXPECT_FALSE(f.response) << "a pending transfer must not hold up the frame";
    ASSERT_TRUE(runUntil([&] { return f.response.has_value(); }));
    EXPECT_EQ(toString(f.response->status), toString(WebStatus::Timeout));
    EXPECT_THAT(f.response->error, Not(IsEmpty()));
    EXPECT_EQ(web.activeCount(), 0u);
}

TEST_F(WebTest, OnlyHttpAndHttpsAddressesAreFetched) {
    // Beyond foreign schemes, an address with no scheme, with a space in it or with no host is
    // refused as well.
    const std::vector<std::string> refused = {
        "",
        "ftp://127.0.0.1/text",
        "file:///etc/hostname",
        "javascript:alert(1)",
        "gopher://127.0.0.1/",
        "127.0.0.1/text",
        "http://127.0.0.1/a b",
        "http://",
    };
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        // ElementsAre wants exactly one line, so what the previous address logged has to go first.
        lines.clear();
        WebRequest request = web.get(url);
        ASSERT_TRUE(request.done()) << "a refused address needs no frame to be answered";
        EXPECT_EQ(toString(request.response().status), toString(WebStatus::Refused));
        EXPECT_THAT(request.response().error, Not(IsEmpty()));
        EXPECT_THAT(lines, ElementsAre(HasSubstr("Web request refused")));
    }
    EXPECT_EQ(web.activeCount(), 0u);

    // Awaited, a refused request continues the routine at once.
    Fetcher& f = fetch("file:///etc/hostname");
    ASSERT_TRUE(f.response);
    EXPECT_EQ(f.resumedFrame, f.startedFrame);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(WebTest, SchemesAreMatchedWhateverTheirCase) {
    const WebResponse r = fetchAndWait("HTTP" + server.url("/text").substr(4));
    EXPECT_EQ(toString(r.status), toString(WebStatus::Success));
}

TEST_F(WebTest, ARedirectToAnotherSchemeIsNotFollowed) {
    for (const std::string scheme : {"file", "ftp"}) {
        SCOPED_TRACE(scheme);
        // The first address is plain http and is accepted, so the failure comes during the
        // transfer and is a NetworkError; Refused is for an address turned down by get() itself.
        const WebResponse r = fetchAndWait(server.url("/redirect-to-" + scheme));
        EXPECT_EQ(toString(r.status), toString(WebStatus::NetworkError));
        // Refused as a scheme, not attempted and failed.
        EXPECT_THAT(r.error, HasSubstr(scheme));
        EXPECT_THAT(r.body, IsEmpty());
    }
}

TEST_F(WebTest, ConcurrentRequestsEachResumeTheirOwnRoutine) {
    Fetcher& text = fetch(server.url("/text"));
    Fetcher& missing = fetch(server.url("/missing"));
    Fetcher& bytes = fetch(server.url("/bytes"));
    // All three count as active before any frame has run.
    EXPECT_EQ(web.activeCount(), 3u);
    // One wait covers all three, so the order in which they finish does not matter.
    ASSERT_TRUE(runUntil([&] { return text.response && missing.response && bytes.response; }));
    EXPECT_EQ(text.response->body, "hello, rider");
    EXPECT_EQ(missing.response->httpCode, 404);
    EXPECT_EQ(bytes.response->body, testing::TestHttpServer::bytesBody());
}

TEST_F(WebTest, StoppingTheAwaitingRoutineAbortsTheTransfer) {
    testing::SilentListener silent;
    Fetcher& f = fetch(silent.url());
    world.frame(1.0 / 60);
    EXPECT_EQ(web.activeCount(), 1u);
    // Takes effect within the call: the count is zero with no frame in between.
    f.stopAllRoutines();
    EXPECT_EQ(web.activeCount(), 0u);

    Fetcher& g = fetch(silent.url());
    world.frame(1.0 / 60);
    // The second way to end a routine is to destroy its object. The count is read after one more
    // frame, and `g` must not be used from here on.
    world.destroy(g.gameObject());
    world.frame(1.0 / 60);
    EXPECT_EQ(web.activeCount(), 0u);
    // Further frames give a late completion the chance to show itself by resuming a routine that
    // no longer exists.
    test::runFrames(world, 5);
}

TEST_F(WebTest, AFinishedTransferDoesNotResumeARoutineStoppedSince) {
    Fetcher& f = fetch(server.url("/text"));
    // Waits on the count instead of f.response, to stop in the gap between the end of the transfer
    // and the resumption of the routine.
    ASSERT_TRUE(runUntil([&] { return web.activeCount() == 0; }));
    // Complete, but its routine resumes only in the next frame's routine phase.
    f.stopAllRoutines();
    test::runFrames(world, 3);
    EXPECT_FALSE(f.response);
}

TEST_F(WebTest, DroppingARequestAbortsIt) {
    testing::SilentListener silent;
    {
        // No routine is involved here: the request object alone keeps the transfer alive, and the
        // end of this block ends it.
        WebRequest request = web.get(silent.url());
        EXPECT_FALSE(request.done());
        EXPECT_EQ(web.activeCount(), 1u);
    }
    EXPECT_EQ(web.activeCount(), 0u);

    WebRequest kept = web.get(silent.url());
    // Aborting completes the request instead of leaving it pending, so its response can be read
    // and says NetworkError.
    kept.abort();
    ASSERT_TRUE(kept.done());
    EXPECT_EQ(toString(kept.response().status), toString(WebStatus::NetworkError));
    EXPECT_EQ(web.activeCount(), 0u);
}

// A routine that keeps its request and reads it again after awaiting it.
class HeldFetcher final : public Component {
public:
    std::string url;
    std::optional<WebResponse> awaited;
    std::optional<WebResponse> heldAfterwards;

    void fetch() { startRoutine(run()); }

private:
    Routine run() {
        WebRequest request = world().module<Web>().get(url);
        // Awaits a named request, not a temporary. The await must leave the response in place,
        // because the next line reads it again.
        awaited = co_await request;
        heldAfterwards = request.response();
    }
};

// Keeps the request as a member, so it outlives a routine that is stopped while awaiting it.
class MemberFetcher final : public Component {
public:
    // Optional because the component exists before its request does. It must be filled before
    // await(), whose routine dereferences it at once.
    std::optional<WebRequest> request;
    bool resumed = false;

    void await() { startRoutine(run()); }

private:
    Routine run() {
        co_await *request;
        resumed = true;
    }
};

TEST_F(WebTest, ARequestThatOutlivesItsStoppedRoutineFinishesWithoutResumingIt) {
    MemberFetcher& f = world.createObject("Member").addComponent<MemberFetcher>();
    f.request.emplace(web.get(server.url("/text")));
    f.await();
    // Stopped before any frame has run. The member still owns the request, so the transfer goes
    // on, unlike in the tests where the routine's frame held it.
    f.stopAllRoutines();
    ASSERT_TRUE(runUntil([&] { return f.request->done(); }));
    // Extra frames after completion, in which a mistaken resumption would set `resumed`.
    test::runFrames(world, 3);
    EXPECT_FALSE(f.resumed);
    EXPECT_EQ(f.request->response().body, "hello, rider");
}

TEST_F(WebTest, AHeldRequestKeepsItsResponseAfterBeingAwaited) {
    HeldFetcher& f = world.createObject("Held").addComponent<HeldFetcher>();
    f.url = server.url("/text");
    f.fetch();
    ASSERT_TRUE(runUntil([&] { return f.heldAfterwards.has_value(); }));
    EXPECT_EQ(f.awaited->body, "hello, rider");
    EXPECT_EQ(f.heldAfterwards->body, "hello, rider");
}

TEST_F(WebTest, TheTimeoutIsASettingThatMustBePositive) {
    EXPECT_EQ(web.timeoutSeconds(), Web::kDefaultTimeoutSeconds);
    web.setTimeoutSeconds(2.5f);
    EXPECT_EQ(web.timeoutSeconds(), 2.5f);
    // NAN needs its own row: ordering comparisons with it are false, so a check written as
    // `seconds <= 0` would let it in. A rejected value leaves 2.5 in force and logs one line.
    for (float bad : {0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(bad);
        lines.clear();
        web.setTimeoutSeconds(bad);
        EXPECT_EQ(web.timeoutSeconds(), 2.5f);
        EXPECT_THAT(lines, ElementsAre(HasSubstr("timeout")));
    }
}

TEST(WebLifetime, ARequestOutlivingItsWorldReportsItWasCutShort) {
    testing::SilentListener silent;
    // Declared outside the block so that it is still alive after the world, and the web module
    // with it, has been destroyed.
    std::optional<WebRequest> request;
    {
        World world;
        request.emplace(world.module<Web>().get(silent.url()));
        world.frame(1.0 / 60);
    }
    ASSERT_TRUE(request->done());
    EXPECT_EQ(toString(request->response().status), toString(WebStatus::NetworkError));
    // The module is gone by now, so aborting a finished request must do without it.
    request->abort();
}

} // namespace
} // namespace wr
