// backend-server under a hostile client, with raw requests against the real program: no player's
// token without the cloud service's proof for that player, bodies capped before they are read, slow
// clients cut, every reply JSON, its files private.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "services/OrbelFabHashCreator.h"
#include "tests/services/BackendTestFixture.h"
#include "tests/support/RawConnection.h"
#include "tests/support/TestNames.h"

namespace {

// Reads give up after 15 s without a byte.
constexpr int kReadSeconds = 15;
using testsupport::RawConnection;

class BackendHostileTest : public backendtest::BackendFixture {
 public:
  void SetUp() override {
    // A connection the server refuses may be closed under a write: that is an answer, not a crash.
    std::signal(SIGPIPE, SIG_IGN);
    BackendFixture::SetUp();
  }
  static std::string ProofFor(const std::string& player, int64_t lifetimeSeconds = 300) {
    return Proof(player, lifetimeSeconds);
  }
  int Port() const {
    std::string url = _backendProcess->Url();
    return std::atoi(url.c_str() + url.rfind(':') + 1);
  }
  std::string ServerToken() {
    auto r = Post("/oauth/token",
                  {{"client_id", ClientId},
                   {"client_secret", ClientSecret},
                   {"grant_type", "password"},
                   {"username", UserName},
                   {"password", Password},
                   {"scope", ""}},
                  "");
    return engine::json::Parse(r.Body).value_or(engine::Json::object()).value("access_token", "");
  }
  http::HttpResponse Login(const std::string& token, const std::string& player, const std::string& proof) {
    return Post("/api/v1/login",
                {{"client_id", ClientId},
                 {"custom_id", player},
                 {"hash", OrbelFabHashCreator::CreateHash({ClientSecret, player}, 10)},
                 {"player_proof", proof}},
                token);
  }
  http::HttpResponse Create(const std::string& token, const std::string& player, const std::string& email,
                            const std::string& proof) {
    return Post("/api/v1/user/create",
                {{"qx_id", player},
                 {"email", email},
                 {"pay_id", "135792468"},
                 {"hash", OrbelFabHashCreator::CreateHash({player, email, "135792468"}, 10)},
                 {"player_proof", proof}},
                token);
  }
  static std::string Field(const http::HttpResponse& r, const char* key) {
    return engine::json::Parse(r.Body).value_or(engine::Json::object()).value(key, "");
  }
};

struct Takeover {
  const char* Name;
  std::function<std::string(BackendHostileTest&)> Proof;  // what the attacker sends for the victim
};

class BackendTakeovers : public BackendHostileTest, public ::testing::WithParamInterface<Takeover> {};

// The victim logged in and registered once; the attacker holds the shared settings and the victim's
// public qx_id, and tries to get the victim's token or overwrite its e-mail.
TEST_P(BackendTakeovers, GetNoTokenOfAnotherPlayerAndChangeNothingOfIt) {
  const std::string victim = "victim-player";
  auto own = Create(ServerToken(), victim, "victim@example.test", Proof(victim));
  ASSERT_EQ(own.Status, 200) << own.Body;
  const std::string proof = GetParam().Proof(*this);
  auto login = Login(ServerToken(), victim, proof);
  EXPECT_EQ(login.Status, 403) << login.Body;
  EXPECT_TRUE(Field(login, "token").empty());
  auto create = Create(ServerToken(), victim, "attacker@example.test", proof);
  EXPECT_EQ(create.Status, 403) << create.Body;
  // The victim's own login still shows its e-mail.
  auto again = Login(ServerToken(), victim, Proof(victim));
  ASSERT_EQ(again.Status, 200) << again.Body;
  EXPECT_EQ(Field(again, "email"), "victim@example.test");
}

const Takeover kTakeovers[] = {
    {"no proof", [](BackendHostileTest&) { return std::string(); }},
    {"a proof of the attacker's own player",
     [](BackendHostileTest&) { return BackendHostileTest::ProofFor("attacker-player"); }},
    {"an expired proof", [](BackendHostileTest&) { return BackendHostileTest::ProofFor("victim-player", -10); }},
    {"a proof signed with another key",
     [](BackendHostileTest&) { return PlayerProof::Sign("guessed-key", "victim-player", 4102444800); }},
    {"a proof with its signature cut",
     [](BackendHostileTest&) {
       std::string p = BackendHostileTest::ProofFor("victim-player");
       return p.substr(0, p.rfind('.') + 1);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rows, BackendTakeovers, ::testing::ValuesIn(kTakeovers), testsupport::RowName());

TEST_F(BackendHostileTest, BodiesAreCappedBeforeTheyAreReadAndEveryReplyIsJson) {
  struct Case {
    const char* Name;
    std::string Request;
    int Status;
  };
  const std::string big = std::to_string(256 * 1024 * 1024);
  const Case cases[] = {
      {"a 256 MiB length",
       "POST /api/v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: " + big +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\nabc",
       413},
      {"a chunked body past the cap",
       "POST /api/v1/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
           [] {
             std::string chunks;
             for (int i = 0; i < 80; ++i) chunks += "400\r\n" + std::string(1024, 'a') + "\r\n";
             return chunks;
           }(),
       413},
      {"an unknown path", "POST /nowhere HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 404},
      {"a path too long", "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
  };
  for (const Case& c : cases) {
    RawConnection conn(Port(), kReadSeconds);
    ASSERT_TRUE(conn.Send(c.Request)) << c.Name;
    std::string reply = conn.ReadAll();
    EXPECT_EQ(reply.rfind("HTTP/1.1 " + std::to_string(c.Status), 0), 0u) << c.Name << ": " << reply.substr(0, 80);
    size_t body = reply.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos) << c.Name;
    auto json = engine::json::Parse(reply.substr(body + 4));
    EXPECT_TRUE(json && json->is_object()) << c.Name << ": " << reply.substr(body + 4, 80);
  }
}

TEST_F(BackendHostileTest, SlowClientsDoNotHoldTheWorkers) {
  // More dribbling connections than workers and queue together.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 60; ++i) {
    slow.push_back(std::make_unique<RawConnection>(Port(), kReadSeconds));
    slow.back()->Send("POST /api/v1/login HTTP/1.1\r\nHost: x\r\n");
  }
  auto started = std::chrono::steady_clock::now();
  // An honest request is answered (or refused at once while they hold the workers) and goes through
  // once their read time is over.
  int status = 0;
  while (status != 200 && std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
    status = Post("/oauth/token",
                  {{"client_id", ClientId},
                   {"client_secret", ClientSecret},
                   {"grant_type", "password"},
                   {"username", UserName},
                   {"password", Password},
                   {"scope", ""}},
                  "")
                 .Status;
    if (status != 200) {
      // Refused at once: the 503, or the connection closed on a request still being written.
      EXPECT_TRUE(status == 503 || status == 0) << status;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }
  EXPECT_EQ(status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
}

TEST_F(BackendHostileTest, ItsFilesArePrivate) {
  ASSERT_FALSE(ServerToken().empty());
  struct stat folder {};
  ASSERT_EQ(::stat((_root / "backend").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  for (const char* file : {"backend.db", "backend.db-wal"}) {
    struct stat st {};
    if (::stat((_root / "backend" / file).c_str(), &st) != 0) continue;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
  }
}

}  // namespace
