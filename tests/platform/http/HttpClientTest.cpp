/*
 * Runs HttpClient against a real server on the loopback address. Each test registers its handlers,
 * starts the server, sends a request and then steps the engine until the task is done, because
 * results are delivered through the main-thread queue. Handlers run on the server's side, so what
 * they share with the test is atomic or read only after the reply has come. The fixture resets the
 * engine before and after each test.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "LoopbackServer.h"
#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"

namespace {

using httptest::LoopbackServer;
using httptest::PumpUntil;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // Stopping joins the server's thread before the engine is reset.
    server.Stop();
    engine::Engine::Reset();
  }

  // Waits by stepping the engine on the calling thread. Blocking without steps would never finish,
  // since a step is what delivers the result.
  http::HttpResponse Await(engine::Task<http::HttpResponse> task, double wallSeconds = 5) {
    EXPECT_TRUE(PumpUntil([&] { return task.IsDone(); }, wallSeconds));
    return task.Result();
  }

  LoopbackServer server;
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndHeadersOnTheMainThread) {
  server.Server.Get("/ping", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Probe", "yes");
    res.set_content("{\"ok\":true}", "application/json");
  });
  server.Start();
  auto mainThread = std::this_thread::get_id();
  std::thread::id continuationThread;
  auto task = http::HttpClient::Get(server.Url("/ping"));
  // Attached before the first step, so it records the thread on which the result is later
  // delivered.
  task.Then([&](const http::HttpResponse&) { continuationThread = std::this_thread::get_id(); });
  EXPECT_FALSE(task.IsDone()) << "the result arrives through the main-thread queue, never inside the call";
  auto r = Await(task);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Status, 200);
  EXPECT_EQ(r.Body, "{\"ok\":true}");
  // The server sent X-Probe; the lookup ignores case.
  EXPECT_EQ(r.Header("x-probe"), "yes");
  EXPECT_EQ(continuationThread, mainThread);
}

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderWithHeaders) {
  std::string body, contentType, auth, version;
  server.Server.Post("/api/v1/login", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    contentType = req.get_header_value("Content-Type");
    auth = req.get_header_value("Authorization");
    version = req.get_header_value("client_version");
    res.set_content("{\"token\":\"t\"}", "application/json");
  });
  server.Start();
  auto r = Await(http::HttpClient::PostForm(server.Url("/api/v1/login"),
                                            {{"client_id", "7"}, {"custom_id", "p 1"}, {"hash", "a+b"}},
                                            {{"Authorization", "Bearer abc"}, {"client_version", "1.0.0"}}));
  EXPECT_TRUE(r.Ok());
  // A space turns into a plus sign, and the plus sign in a+b becomes %2B so that the two stay
  // distinct.
  EXPECT_EQ(body, "client_id=7&custom_id=p+1&hash=a%2Bb");
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(auth, "Bearer abc");
  EXPECT_EQ(version, "1.0.0");
}

TEST_F(HttpClientTest, ErrorStatusIsAReplyNotATransportFailure) {
  server.Server.Post("/v1/x", [](const httplib::Request& req, httplib::Response& res) {
    res.status = 401;
    // Echoes the request, which shows both that the JSON body was sent unchanged and that a 401
    // reply keeps its body.
    res.set_content(req.body, "application/json");
  });
  server.Start();
  auto r = Await(http::HttpClient::PostJson(server.Url("/v1/x"), "{\"a\":1}"));
  EXPECT_FALSE(r.Ok());
  EXPECT_TRUE(r.IsHttpError());
  EXPECT_FALSE(r.IsTransportError());
  EXPECT_EQ(r.Status, 401);
  EXPECT_EQ(r.Body, "{\"a\":1}");
  EXPECT_EQ(r.ErrorText, "HTTP 401");
}

TEST_F(HttpClientTest, RefusedConnectionIsStatusZeroWithText) {
  // Started only to obtain a port for the url; after Stop that port refuses connections.
  server.Start();
  std::string url = server.Url("/");
  server.Stop();  // nothing listens on the port any more
  auto r = Await(http::HttpClient::Get(url, {}, {1, 1}));
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Error, http::HttpError::Connection);
  EXPECT_TRUE(r.IsTransportError());
  EXPECT_FALSE(r.ErrorText.empty());
}

TEST_F(HttpClientTest, SlowReplyEndsAsTimeout) {
  // Shared with the handler: it may still be finishing on the server's thread after the test body.
  auto release = std::make_shared<std::atomic<bool>>(false);
  server.Server.Get("/slow", [release](const httplib::Request&, httplib::Response& res) {
    // Holds the reply for up to 200 * 10 ms, about 2 seconds, unless released. An elapsed time
    // under 1.5 seconds therefore means that the client gave up on its own limit.
    for (int i = 0; i < 200 && !*release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content("late", "text/plain");
  });
  server.Start();
  auto start = std::chrono::steady_clock::now();
  auto r = Await(http::HttpClient::Get(server.Url("/slow"), {}, {1, 0.3}));
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  *release = true;
  EXPECT_EQ(r.Error, http::HttpError::Timeout);
  EXPECT_EQ(r.Status, 0);
  EXPECT_LT(elapsed, 1.5);
}

TEST_F(HttpClientTest, UnsafeRequestsAreRefusedWithoutSending) {
  // Counts requests that reach the server; it must still be 0 after both refusals.
  std::atomic<int> hits{0};
  server.Server.Get("/", [&](const httplib::Request&, httplib::Response&) { ++hits; });
  server.Start();
  // The line break in the value would otherwise begin a second header of its own.
  auto injected = Await(http::HttpClient::Get(server.Url("/"), {{"X-Token", "a\r\nX-Evil: 1"}}));
  EXPECT_EQ(injected.Error, http::HttpError::InvalidRequest);
  auto badUrl = Await(http::HttpClient::Get("file:///etc/passwd"));
  EXPECT_EQ(badUrl.Error, http::HttpError::InvalidRequest);
  EXPECT_EQ(hits.load(), 0);
}

TEST_F(HttpClientTest, ResultOfARequestStartedBeforeResetIsDropped) {
  std::atomic<bool> entered{false};
  server.Server.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
    entered = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    res.set_content("x", "text/plain");
  });
  server.Start();
  auto task = http::HttpClient::Get(server.Url("/hold"));
  // Waits until the handler is running, so the reset falls while the request is in flight and not
  // before it was sent.
  ASSERT_TRUE(PumpUntil([&] { return entered.load(); }));
  engine::Engine::Reset();
  // Outlasts the handler's 150 ms, so the reply has time to arrive after the reset. The steps that
  // follow would then deliver it if it were still queued for this task.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine::Engine::StepFrames(5);
  EXPECT_FALSE(task.IsDone());
}

}  // namespace
