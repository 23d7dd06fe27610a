// The Socket.IO client against the real npm socket.io server (tests/peers/presence).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/socketio/Manager.h"
#include "tests/support/ChildProcess.h"

namespace {

// Steps the engine until the condition holds or the wall time runs out. The condition is tried
// first, so one that already holds needs no step. The short sleep gives the network and the peer
// process time to work between frames.
template <class Pred>
bool PumpUntil(Pred pred, double wallSeconds = 10) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void PumpFor(double wallSeconds) {
  // The condition never holds, so this runs for the full time, and the false result is expected.
  PumpUntil([] { return false; }, wallSeconds);
}

// What the handlers of one manager have noted. They keep a reference to it, so tests declare it
// before the manager and it is destroyed after it.
struct Seen {
  std::vector<std::string> Sids;
  int Disconnects = 0;
  std::vector<std::string> Errors;
  std::vector<std::string> Counts;
  int Rejections = 0;
  bool OffMainThread = false;
};

class SocketIoClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    const std::string missing = testsupport::PresencePeerMissing();
    // A fatal failure here skips the test body, but TearDown still runs, possibly with no peer;
    // resetting an empty pointer does nothing.
    ASSERT_TRUE(missing.empty()) << missing;
    _peer = std::make_unique<testsupport::ChildProcess>(testsupport::PresencePeerArgs(kKey));
    ASSERT_TRUE(_peer->Started()) << "the presence peer did not start: " << _peer->FirstLine();
  }
  void TearDown() override {
    _peer.reset();
    engine::Engine::Reset();
  }

  // Returns a manager that is not yet open, with its handlers attached, so no early event is
  // missed. An empty url means the peer's own. The short delays let several retries fit into a
  // test of a few seconds.
  std::unique_ptr<sio::Manager> Make(const std::string& key, Seen& seen, const std::string& url = "") {
    sio::Options options;
    options.AutoConnect = false;
    options.Query = {{"key", key}};
    options.ReconnectionDelaySeconds = 0.2;
    options.ReconnectionDelayMaxSeconds = 0.4;
    auto m = std::make_unique<sio::Manager>(url.empty() ? _peer->Url() : url, options);
    const auto mainThread = std::this_thread::get_id();
    // Handlers only set the flag, and the test checks it later. The thread id is copied into the
    // lambda, since the local is gone once Make returns.
    auto check = [&seen, mainThread] {
      if (std::this_thread::get_id() != mainThread) seen.OffMainThread = true;
    };
    auto& s = m->GetSocket();
    s.OnConnect([&seen, check](const std::string& sid) {
      check();
      seen.Sids.push_back(sid);
    });
    s.OnDisconnect([&seen, check] {
      check();
      ++seen.Disconnects;
    });
    s.OnError([&seen, check](const std::string& e) {
      check();
      seen.Errors.push_back(e);
    });
    s.On("connected-users-count", [&seen, check](const std::string& c) {
      check();
      seen.Counts.push_back(c);
    });
    s.On("reject-connection", [&seen, check](const std::string&) {
      check();
      ++seen.Rejections;
    });
    return m;
  }

  engine::Json Control(const std::string& what) {
    http::HttpRequest r;
    r.Url = _peer->Url() + "/control/" + what;
    // Blocks until the peer replies and needs no engine step. A reply that does not parse becomes
    // an empty object, so a lookup such as value("online", -1) gives -1 and a wait for 0 goes on.
    auto reply = http::HttpClient::Perform(r);
    return engine::json::Parse(reply.Body).value_or(engine::Json::object());
  }

  static constexpr const char* kKey = "test-key-0123456789";
  std::unique_ptr<testsupport::ChildProcess> _peer;
};

TEST_F(SocketIoClientTest, ConnectsAnnouncesAndHearsTheCountAsTextOnTheMainThread) {
  Seen seen;
  auto m = Make(kKey, seen);
  EXPECT_FALSE(m->IsOpen());
  m->Open();
  ASSERT_TRUE(PumpUntil([&] { return !seen.Sids.empty(); })) << "no connect";
  EXPECT_FALSE(seen.Sids[0].empty());
  EXPECT_EQ(m->GetSocket().Id(), seen.Sids[0]);
  EXPECT_TRUE(m->IsOpen());
  m->GetSocket().Emit("user-online", "player-a");
  ASSERT_TRUE(PumpUntil([&] { return !seen.Counts.empty(); }));
  EXPECT_EQ(seen.Counts.back(), "1");
  EXPECT_FALSE(seen.OffMainThread);

  m->Close();
  EXPECT_FALSE(m->IsOpen());
  // The peer learns of the close a little later, so its count is polled instead of being read
  // once.
  ASSERT_TRUE(PumpUntil([&] { return Control("stats").value("online", -1) == 0; })) << "the peer still holds us";
  EXPECT_EQ(Control("stats")["announcements"], engine::Json::array({"player-a"}));
}

TEST_F(SocketIoClientTest, AWrongKeyIsAnErrorWithTheServersMessageAndNoRetry) {
  Seen seen;
  auto m = Make("not-the-key", seen);
  m->Open();
  ASSERT_TRUE(PumpUntil([&] { return !seen.Errors.empty(); }));
  EXPECT_EQ(seen.Errors[0], "wrong key");
  PumpFor(1.0);  // several reconnection delays
  EXPECT_TRUE(seen.Sids.empty());
  // The delay is at most 0.4 s, so a retry within that second would have added another error. The
  // peer's own count of one refusal confirms it from the other side.
  EXPECT_EQ(seen.Errors.size(), 1u);
  EXPECT_EQ(Control("stats").value("refusedKeys", 0), 1);
}

TEST_F(SocketIoClientTest, ADroppedTransportReconnectsAndConnectsAgain) {
  Seen seen;
  auto m = Make(kKey, seen);
  m->Open();
  ASSERT_TRUE(PumpUntil([&] { return seen.Sids.size() == 1; }));
  Control("drop");
  // The manager reconnects by itself. The new connection has a new id, so the second entry differs
  // from the first.
  ASSERT_TRUE(PumpUntil([&] { return seen.Sids.size() == 2; })) << "no reconnection";
  EXPECT_EQ(seen.Disconnects, 1);
  EXPECT_NE(seen.Sids[0], seen.Sids[1]);
  EXPECT_TRUE(m->IsOpen());
}

TEST_F(SocketIoClientTest, AnEventWithoutArgumentsReachesItsHandler) {
  Seen first, second;
  auto a = Make(kKey, first);
  auto b = Make(kKey, second);
  a->Open();
  ASSERT_TRUE(PumpUntil([&] { return !first.Sids.empty(); }));
  a->GetSocket().Emit("user-online", "same-id");
  // Waits until the peer has counted the first client. Only then does the second one announce the
  // same id, which makes the second the one turned away.
  ASSERT_TRUE(PumpUntil([&] { return !first.Counts.empty(); }));
  b->Open();
  ASSERT_TRUE(PumpUntil([&] { return !second.Sids.empty(); }));
  b->GetSocket().Emit("user-online", "same-id");
  ASSERT_TRUE(PumpUntil([&] { return second.Rejections == 1; }));
  EXPECT_EQ(first.Rejections, 0);
}

TEST_F(SocketIoClientTest, NothingListeningIsAnErrorPerAttemptWhileReconnecting) {
  Seen seen;
  // Taken while the peer runs, then the peer is killed, so the address is well formed but nobody
  // answers there.
  const std::string url = _peer->Url();
  _peer->Stop(SIGKILL);
  auto m = Make(kKey, seen, url);
  m->Open();
  ASSERT_TRUE(PumpUntil([&] { return seen.Errors.size() >= 3; }, 10)) << "no retries";
  EXPECT_TRUE(seen.Sids.empty());
  m->Close();
  // Read after Close, so that any later growth could come only from an attempt made by the closed
  // manager.
  const size_t errors = seen.Errors.size();
  PumpFor(1.0);
  EXPECT_EQ(seen.Errors.size(), errors) << "a closed manager went on trying";
}

// Needs no peer and so uses no fixture, which is why it resets the engine itself. The three urls
// are an empty one, one with another scheme and one with no scheme.
TEST(SocketIoUrlTest, AUrlThatIsNotHttpOrWsIsAnErrorOnOpen) {
  engine::Engine::Reset();
  for (const char* url : {"", "ftp://127.0.0.1:1", "127.0.0.1:3000"}) {
    sio::Options options;
    options.AutoConnect = false;
    sio::Manager m(url, options);
    std::string error;
    m.GetSocket().OnError([&](const std::string& e) { error = e; });
    m.Open();
    // One frame is enough for the error to reach the handler.
    engine::Engine::Step();
    EXPECT_FALSE(error.empty()) << url;
    EXPECT_FALSE(m.IsOpen());
  }
  engine::Engine::Reset();
}

}  // namespace
