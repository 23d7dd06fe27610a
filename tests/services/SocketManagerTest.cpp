// The presence connection against the real npm socket.io peer (tests/peers/presence).
#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/http/HttpClient.h"
#include "platform/socketio/Manager.h"
#include "records/PlayerPrefsManager.h"
#include "services/SocketManager.h"
#include "tests/records/RecordsTestFixture.h"
#include "tests/support/ChildProcess.h"

namespace {

// Used by the peer, the app's connection and the other devices. One test also searches the log for
// it, so it must be text that no ordinary log line contains.
constexpr const char* kKey = "presence-test-key";

// Records the log lines and every event of SocketManager, so tests can pump frames until something
// shows up and then check the order and number of events. A test starts the peer, sets the player
// id and only then creates the component, which uses those settings.
class SocketManagerTest : public recordstest::RecordsFixture {
 protected:
  // Subscribes before a component exists, so the first connection's events are not missed.
  void SetUp() override {
    RecordsFixture::SetUp();
    _sink = engine::Debug::AddSink([this](const engine::LogEntry& e) { Logged.push_back(e.Text); });
    _subs += SocketManager::OnSocketConnected.Subscribe([this] { ++Connected; });
    _subs += SocketManager::OnSocketDisconnected.Subscribe([this] { ++Disconnected; });
    _subs += SocketManager::OnActivePlayerCountChanged.Subscribe([this](const std::string& count) {
      Counts.push_back(count);
      // Reads the property inside the event. If the event were raised before the new count is
      // stored, this list would differ from Counts.
      CountsSeenInProperty.push_back(SocketManager::Instance()->ActiveUserCount());
    });
    _subs += SocketManager::OnServerWarningMessageReceived.Subscribe(
        [this](const std::string& w) { Warnings.push_back(w); });
  }
  // The subscriptions and the log sink capture this fixture, so they are removed before the engine
  // is reset. The peer goes after the engine, and the quit flag is cleared because it is static
  // and would reach the next test.
  void TearDown() override {
    _subs.Clear();
    engine::Debug::RemoveSink(_sink);
    engine::Engine::Reset();
    _peer.reset();
    engine::Application::ClearQuit();
    RecordsFixture::TearDown();
  }

  // Fails the test when the peer cannot run; callers stop there (ASSERT_NO_FATAL_FAILURE).
  void StartPeer(const std::string& warning = "") {
    const std::string missing = testsupport::PresencePeerMissing();
    ASSERT_TRUE(missing.empty()) << "the presence peer (npm socket.io, tests/peers/presence) is missing: " << missing;
    _peer = std::make_unique<testsupport::ChildProcess>(testsupport::PresencePeerArgs(kKey, warning));
    ASSERT_TRUE(_peer->Started()) << "the presence peer did not start: " << _peer->FirstLine();
    // The peer's address is known only after it has started, so the settings are written here,
    // before any test calls Create.
    engine::Settings::Set(SocketManager::UrlSettingKey, _peer->Url());
    engine::Settings::Set(SocketManager::SharedKeySettingKey, kKey);
  }
  SocketManager* Create() { return engine::GameObject::Create("Socket")->AddComponent<SocketManager>(); }

  engine::Json Stats() {
    http::HttpRequest r;
    r.Url = _peer->Url() + "/control/stats";
    // A failed or unreadable answer becomes an empty object. Callers then get their own default,
    // such as -1, so a failed request isn't mistaken for nobody being online.
    return engine::json::Parse(http::HttpClient::Perform(r).Body).value_or(engine::Json::object());
  }
  void Control(const std::string& what) {
    http::HttpRequest r;
    r.Url = _peer->Url() + "/control/" + what;
    http::HttpClient::Perform(r);
  }
  bool LoggedLine(const std::string& part) const {
    for (const auto& l : Logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // Another device on the same server, announcing an id.
  std::unique_ptr<sio::Manager> OtherDevice(const std::string& id) {
    sio::Options o;
    // Connecting by hand lets the handler be attached before Open, so the first connect is
    // announced too. The handler holds a plain pointer because the manager owns it; the caller
    // keeps the returned manager for as long as the device should stay connected.
    o.AutoConnect = false;
    o.Query = {{"key", kKey}};
    auto m = std::make_unique<sio::Manager>(_peer->Url(), o);
    m->GetSocket().OnConnect([raw = m.get(), id](const std::string&) { raw->GetSocket().Emit("user-online", id); });
    m->Open();
    return m;
  }

  std::unique_ptr<testsupport::ChildProcess> _peer;
  engine::Subscriptions _subs;
  int _sink = -1;
  std::vector<std::string> Logged, Counts, CountsSeenInProperty, Warnings;
  int Connected = 0, Disconnected = 0;
};

// Follows one component through its first connect, a dropped connection with its reconnect, and
// its destruction. The disconnect count must stay at 1: the drop counts, the final close doesn't.
TEST_F(SocketManagerTest, AnnouncesOnEveryConnectAndStoresTheCountBeforeItsEvent) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  PlayerPrefsManager::SetPlayerCloudID("player-1");
  SocketManager* socket = Create();
  EXPECT_FALSE(socket->IsSocketActiveAndConnected()) << "before the first frame";
  ASSERT_TRUE(recordstest::PumpUntil([&] { return !Counts.empty(); }));
  EXPECT_TRUE(socket->IsSocketActiveAndConnected());
  EXPECT_EQ(Connected, 1);
  EXPECT_EQ(Counts, std::vector<std::string>{"1"});
  EXPECT_EQ(CountsSeenInProperty, Counts);
  EXPECT_TRUE(LoggedLine("Socket Connection Started"));
  EXPECT_TRUE(LoggedLine("Socket Connected: "));
  for (const auto& l : Logged) EXPECT_EQ(l.find(kKey), std::string::npos) << "the key was logged: " << l;

  // The client's own reconnection announces the player again.
  Control("drop");
  // Waits for the count as well as the connect, because the count arrives only after the player
  // has been announced again.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return Connected == 2 && Counts.size() >= 2; }));
  EXPECT_EQ(Disconnected, 1);
  EXPECT_TRUE(LoggedLine("Socket Disconnect"));
  EXPECT_EQ(Stats()["announcements"], (engine::Json::array({"player-1", "player-1"})));

  // Destroyed: handlers off, connection closed.
  engine::World::Destroy(&socket->GetGameObject());
  // Destroy takes effect during a frame, so one step is needed before Instance() is empty.
  engine::Engine::Step();
  EXPECT_FALSE(SocketManager::Instance());
  ASSERT_TRUE(recordstest::PumpUntil([&] { return Stats().value("online", -1) == 0; }));
  EXPECT_EQ(Disconnected, 1) << "no handler runs after shutdown";
}

TEST_F(SocketManagerTest, TwoFreshInstallsAnnouncingNoIdAreNotRejected) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  auto other = OtherDevice("");
  PlayerPrefsManager::SetPlayerCloudID("");
  Create();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return !Counts.empty(); }));
  // That nothing happens can only be seen by letting time pass, so this pumps frames for 0.3
  // seconds with a condition that is never met and ignores the result.
  recordstest::PumpUntil([] { return false; }, 0.3);
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_EQ(Stats().value("rejections", -1), 0);
}

TEST_F(SocketManagerTest, AWarningIsPlainTextOfAtMost500Characters) {
  // The visible start is 31 characters once the control character is gone. With 600 more the text
  // is 631 long, so the cut at 500 keeps 469 of the two-byte letters. The tags must survive as
  // ordinary text.
  std::string warning = "Server \x01maintenance <b>soon</b> ";
  for (int i = 0; i < 600; ++i) warning += "\xc3\xa7";  // two bytes, one character
  ASSERT_NO_FATAL_FAILURE(StartPeer(warning));
  PlayerPrefsManager::SetPlayerCloudID("player-2");
  Create();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return !Warnings.empty(); }));
  const std::string& shown = Warnings[0];
  EXPECT_EQ(shown.rfind("Server maintenance <b>soon</b> ", 0), 0u) << shown;
  EXPECT_EQ(shown.find('\x01'), std::string::npos);
  size_t characters = 0;
  // Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: of c3 a7
  // only c3 counts. A cut made at 500 bytes would give far fewer than 500 here.
  for (unsigned char c : shown) characters += (c & 0xC0) != 0x80;
  EXPECT_EQ(characters, 500u);
  EXPECT_TRUE(LoggedLine("Received message from server:  Server maintenance"));
}

TEST_F(SocketManagerTest, ASecondConnectionOfAKnownIdQuitsTheAppThroughItsNormalQuit) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  auto other = OtherDevice("dup-id");
  // The other device must be online first, so that the app's connection is the second one with
  // this id.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return Stats().value("online", 0) == 1; }));
  PlayerPrefsManager::SetPlayerCloudID("dup-id");
  SocketManager* socket = Create();
  ASSERT_TRUE(recordstest::PumpUntil([] { return engine::Application::QuitRequested(); })) << "no quit";
  EXPECT_TRUE(LoggedLine("Disconnected By Server. Same user id already connected"));
  // The request alone closes nothing yet; the next frame carries out the quit and with it the
  // disconnect.
  engine::Engine::Step();
  EXPECT_FALSE(socket->IsSocketActiveAndConnected()) << "the quit closes the connection";
  EXPECT_EQ(PlayerPrefsManager::PlayerCloudID(), "dup-id") << "preferences kept";
}

// The peer is running throughout, so the first row reaches it and is refused for its key. The
// other rows fail on the URL itself: one is unencrypted and not loopback, one is empty.
TEST_F(SocketManagerTest, AWrongKeyOrAnInsecureUrlIsOneErrorLineAndNoConnection) {
  ASSERT_NO_FATAL_FAILURE(StartPeer());
  const struct {
    std::string Url, Key, LogPart;
  } cases[] = {
      {_peer->Url(), "not-the-shared-key", "Socket Connection Error: wrong key"},
      {"ws://presence.example.test", kKey, "Socket Connection Error: the presence URL must use wss outside loopback"},
      {"", kKey, "Socket Connection Error: no presence URL is set"},
  };
  for (const auto& c : cases) {
    // Without this the wait below would be met at once by the previous row's error line.
    Logged.clear();
    engine::Settings::Set(SocketManager::UrlSettingKey, c.Url);
    engine::Settings::Set(SocketManager::SharedKeySettingKey, c.Key);
    SocketManager* socket = Create();
    // Waits for the common beginning only, so a wrong reason shows up as a failed text check and
    // not as a timeout.
    ASSERT_TRUE(recordstest::PumpUntil([&] { return LoggedLine("Socket Connection Error: "); })) << c.Url;
    EXPECT_TRUE(LoggedLine(c.LogPart)) << c.Url;
    EXPECT_FALSE(socket->IsSocketActiveAndConnected());
    // Removed at once and not at the next frame, so the next row's component doesn't overlap with
    // this one.
    engine::World::DestroyImmediate(&socket->GetGameObject());
  }
  EXPECT_EQ(Connected, 0);
}

}  // namespace
