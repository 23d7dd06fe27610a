// The game's server-side functions as the cloud-server program serves them: the real program runs in
// a child process on a port of its own choosing, and the game's cloud client talks to it over HTTP
// (raw sockets for the attacks no client would send). A missing program fails these tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "../records/RecordsTestFixture.h"
#include "platform/cloud/CloudClient.h"
#include "platform/engine/Guid.h"
#include "records/CloudDataConstants.h"
#include "records/PlayerStatsData.h"
#include "records/RecordJson.h"
#include "tests/support/CloudServerProcess.h"
#include "tests/support/HonestMatch.h"

using namespace recordstest;
using GromvarConstants::CloudDataConstants;

namespace {

using testsupport::CloudServerProcess;

// ---- Raw HTTP, for what no client would send ----------------------------------------------------

int ConnectTo(int port) {
  // The caller owns the descriptor this returns and must close it. On failure it is closed here
  // and -1 comes back, which Exchange reports as status 0.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port and address go out in network byte order, hence htons and htonl. Only the loopback
  // interface is ever dialled.
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends what it can of `data` (false once the server stopped taking it).
bool SendAll(int fd, const std::string& data) {
  // One send may take only part of the buffer, so the loop moves on by what was accepted. An empty
  // string sends nothing and returns true.
  for (size_t sent = 0; sent < data.size();) {
    // Without MSG_NOSIGNAL, writing to a connection the server has closed would raise SIGPIPE and
    // end the whole test program. With it the call fails and the caller gets false.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The status of the reply read within `seconds`; 0 when none came.
int ReadStatus(int fd, double seconds) {
  std::string text;
  // The deadline is fixed once and the time left is worked out anew on each turn, so a reply
  // trickling in byte by byte cannot stretch the wait.
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // Only the status line is needed, so reading stops at the first line break. Headers and body may
  // stay unread.
  while (text.find("\r\n") == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // The time left is tested before poll because a negative timeout would make poll wait for
    // ever. A poll result of 0 is a time-out and -1 an error; both give status 0.
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return 0;
    char buffer[512];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero here means the server closed the connection before a whole status line had come.
    if (n <= 0) return 0;
    text.append(buffer, static_cast<size_t>(n));
  }
  // For "HTTP/1.1 413 Payload Too Large" the first space is at index 8, and atoi reads from index
  // 9 up to the next space, giving 413.
  auto space = text.find(' ');
  return space == std::string::npos ? 0 : std::atoi(text.c_str() + space + 1);
}

// An empty token leaves the Authorization header out altogether, which is how a request without a
// session is made. Content-Length is the body's size in bytes, so the body has to be complete
// before it is passed in.
std::string PostText(const std::string& operation, const std::string& body, const std::string& token = "") {
  std::string request = "POST /v1/" + operation + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
  if (!token.empty()) request += "Authorization: Bearer " + token + "\r\n";
  return request + "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// One whole request and the status of its reply.
int Exchange(int port, const std::string& request, double seconds = 5) {
  int fd = ConnectTo(port);
  if (fd < 0) return 0;
  // The result of SendAll is not looked at: a server may refuse a large body before it has taken
  // all of it, and the status read next decides.
  SendAll(fd, request);
  int status = ReadStatus(fd, seconds);
  ::close(fd);
  return status;
}

bool Answers(int port) {
  // Needs no session, so it holds whoever is signed in. A refused connection or five seconds of
  // silence counts as not answering.
  return Exchange(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n") == 200;
}

// {"<member>": [[[...]]]} nested `depth` levels below the member.
std::string Nested(const std::string& member, size_t depth) {
  // Nested("x", 2) gives {"x":[[]]}. The enclosing object is a level of its own, so the whole text
  // is depth + 1 levels deep.
  return "{\"" + member + "\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// Each test gets its own server process, with its own data folder under the test's root, and one
// player signed in anonymously. Records left by one test are therefore not seen by the next.
class CloudServerGameFunctionsTest : public RecordsFixture {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    auto program = testsupport::CloudServerProgram();
    // A fatal failure here skips the test body, but TearDown still runs. It must therefore cope
    // with a process that was never created, and resetting an empty unique_ptr does nothing.
    ASSERT_TRUE(std::filesystem::exists(program)) << "cloud-server was not built: " << program;
    // Few workers and a short read time-out, so a handful of slow clients would be enough to stall it.
    _process = std::make_unique<CloudServerProcess>(
        program, _root / "server", engine::Application::ContentPath(), std::vector<std::string>{"--testing-clock"},
        // A day's dollars capped at $2, so a burst of match credits (each within a hunt's earnings)
        // reaches it.
        std::vector<std::string>{"GAME_CLOUD_SERVER_THREADS=8", "GAME_CLOUD_SERVER_READSECONDS=1",
                                 "GAME_CLOUD_CAPS_PLAYER_USD_BALANCE_PERDAY=2"});
    ASSERT_GT(_process->Port(), 0) << "cloud-server did not start";
    // The port is captured by value, so the callback does not reach through _process. An ASSERT
    // inside it only leaves the callback: the test is marked failed, yet its caller carries on.
    AdvanceServiceClock = [port = _process->Port()](double seconds) {
      ASSERT_TRUE(testsupport::AdvanceTestingClock(port, seconds));
    };
    // The address is known only once the process has its port, and it has to be set before the
    // client is initialized below.
    engine::Settings::Set("cloud.url", _process->Url());
    auto init = Await(cloud::CloudServices::Initialize({"testing"}));
    ASSERT_TRUE(init.Ok) << init.Error;
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
  }
  void TearDown() override {
    // Reverse order of SetUp: the client stops while its server is still there, then the process
    // goes, and the base fixture comes last.
    cloud::CloudServices::Shutdown();
    _process.reset();
    RecordsFixture::TearDown();
  }
  int64_t Version(const std::string& key) {
    auto read = Await(cloud::CloudSave::Load({key}));
    // A key without a stored version counts as version 0, which is what Save then sends for a
    // first write.
    return read.Versions.count(key) ? read.Versions[key] : 0;
  }
  // Without a version this first loads the current one, so the save is up to date. Tests of stale
  // saves pass the older version they kept.
  cloud::FunctionResult Save(const std::string& key, const engine::Json& value, std::optional<int64_t> version = {}) {
    return Call(
        "SaveObjectData",
        {{"SaveDataKey", key}, {"SaveDataValue", value}, {"SaveDataVersion", version ? *version : Version(key)}});
  }

  std::unique_ptr<CloudServerProcess> _process;
};

TEST_F(CloudServerGameFunctionsTest, WhatTimeIsItAnswersTheServersWallClock) {
  auto r = Call("whatTimeIsIt", engine::Json::object());
  ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Error;
  ASSERT_TRUE(r.Reply.is_string()) << r.Reply.dump();
  std::string text = r.Reply.get<std::string>();
  // regex_match has to cover the whole text, so a fraction of a second or a zone suffix after the
  // seconds would fail.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << text;
  auto parsed = engine::DateTime::Parse(text);
  ASSERT_TRUE(parsed) << text;
  // The fixture puts the client's engine clock in 2027; the program answers the real time.
  auto wallMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The reply carries whole seconds and takes time to arrive, so a minute of difference is allowed
  // in either direction. An answer one hour off would give 3600 and fail.
  double skew = (*parsed - engine::DateTime::FromUnixMilliseconds(wallMs)).TotalSeconds();
  EXPECT_LT(std::abs(skew), 60.0) << text;
}

TEST_F(CloudServerGameFunctionsTest, SaveObjectDataStoresARecordThatReadsBack) {
  PlayerStatsData stats;
  stats.UnlockedHero = 3;
  stats.InitialData = std::vector<int>{1, 2, 3, 4};
  PlayerStatsSingleModeData mode;
  mode.Win = 7;
  mode.Play = 12;
  mode.MaxTrophy = 40;
  stats.PlayerStats = std::vector<PlayerStatsSingleModeData>{mode};
  // The JSON form is kept so that the whole stored record can be compared with what was sent, not
  // just the fields checked at the end.
  engine::Json value = RecordJson::ToJson(stats);

  auto r = Save(CloudDataConstants::CS_PlayerStatsData, value);
  ASSERT_TRUE(r.IsSuccess()) << r.Status << " " << r.Error << " " << r.Reply.dump();
  EXPECT_EQ(r.Reply.value("statusNotification", ""), std::string(CloudDataConstants::CS_PlayerStatsData) + " saved");

  auto read = Await(cloud::CloudSave::Load({CloudDataConstants::CS_PlayerStatsData}));
  ASSERT_TRUE(read.Ok) << read.Error;
  ASSERT_TRUE(read.Has(CloudDataConstants::CS_PlayerStatsData));
  // The stored text is parsed before it is compared, so spacing does not matter.
  EXPECT_EQ(engine::json::Parse(read.Data[CloudDataConstants::CS_PlayerStatsData]), value);
  auto back = RecordJson::Parse<PlayerStatsData>(read.Data[CloudDataConstants::CS_PlayerStatsData],
                                                 CloudDataConstants::CS_PlayerStatsData);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->UnlockedHero, 3);
  // Guards the [0] below: the optional must be set and hold exactly one mode.
  ASSERT_TRUE(back->PlayerStats && back->PlayerStats->size() == 1);
  EXPECT_EQ((*back->PlayerStats)[0].Win, 7);
}

TEST_F(CloudServerGameFunctionsTest, SaveObjectDataRefusalsStoreNothing) {
  struct Case {
    std::string Key;
    engine::Json Value;
    int Status;
  };
  // A key the service does not accept gives 403. An accepted key whose value has a field of the
  // wrong type, or is an array instead of an object, gives 400.
  const Case cases[] = {
      {"Player_Secret_Data", engine::Json::object(), 403},
      {CloudDataConstants::CS_PlayerStatsData, engine::Json{{"UnlockedHero", "three"}}, 400},
      {CloudDataConstants::CS_PlayerStatsData, engine::Json::array(), 400},
  };
  for (const Case& c : cases) {
    auto r = Save(c.Key, c.Value);
    EXPECT_TRUE(r.Answered()) << c.Key << " " << r.Error;
    EXPECT_EQ(r.Status, c.Status) << c.Key << " " << c.Value.dump();
  }
  // Read once after all the cases, so a record stored by any one of them would show up here.
  auto all = Await(cloud::CloudSave::LoadAll());
  ASSERT_TRUE(all.Ok) << all.Error;
  EXPECT_FALSE(all.Has(CloudDataConstants::CS_PlayerStatsData));
  EXPECT_FALSE(all.Has("Player_Secret_Data"));
}

// ---- A hostile client -------------------------------------------------------------------------

class CloudServerAttackTest : public CloudServerGameFunctionsTest {
 protected:
  // Each attack starts from a new player of its own.
  void FreshPlayer() {
    cloud::Authentication::SignOut(true);
    auto player = Await(cloud::Authentication::SignInAnonymously());
    ASSERT_TRUE(player.Ok) << player.Message;
  }
  int Port() const { return _process->Port(); }
  // Read from the client at each call, because FreshPlayer changes the session. Raw requests use
  // it to speak as the current player.
  std::string Token() const { return cloud::CloudClient::Get().SessionToken; }
  // The match credit of the match `key` (started and lasting its 90 s first when it is new).
  cloud::FunctionResult Credit(double amount, const std::string& key) {
    // The clock moves only if matchStarted succeeds, while the credit is sent in either case. The
    // caller thus sees the service's own answer to a repeated key.
    if (Call("matchStarted", {{"matchId", key}, {"mode", 0}, {"gameMode", 0}}).IsSuccess()) AdvanceServiceClock(90);
    return Call("increaseUSDBalance", {{"amount", amount}, {"matchId", key}, {"source", "match"}});
  }
  // The default key is made anew at each call, so two plain calls are two separate requests and
  // not a replay. Passing "" tests a missing key.
  cloud::FunctionResult Bank(Enums::RewardType type, int amount, const std::string& key = engine::NewGuid()) {
    return Call("updateBankData", {{"amount", amount}, {"field", static_cast<int>(type)}, {"requestId", key}});
  }
  double Dollars() {
    auto v = Stored(CloudDataConstants::CS_PlayerUSDData);
    // A player with no dollars record, or one that is not a number, counts as having 0.
    return v && v->is_number() ? v->get<double>() : 0;
  }
  int BankField(const char* field) {
    auto v = Stored(CloudDataConstants::CS_PlayerBankData);
    return v && v->contains(field) ? (*v)[field].get<int>() : 0;
  }
  // Lies in the data folder given to the process in SetUp, so it belongs to the server as a whole
  // and not to one player.
  std::filesystem::path AnalyticsFile() { return _root / "server" / cloud::LocalCloudService::AnalyticsFileName; }
};

TEST_F(CloudServerAttackTest, NoAttackChangesWhatItMustNot) {
  using Enums::RewardType;
  const std::string heroes = CloudDataConstants::CS_PlayerCharacterData;
  const std::string bank = CloudDataConstants::CS_PlayerBankData;
  // Run performs the attack and checks the replies; MustHold then reads the stored state. Both run
  // for the same player.
  struct Attack {
    const char* Name;
    std::function<void()> Run;
    std::function<void()> MustHold;  // what the attack must not have changed
  };
  // Declared outside the table because the two lambdas of the burst share it: Run counts the
  // credits paid and MustHold compares the count.
  int paid = 0;
  const Attack attacks[] = {
      {"two identical increaseUSDBalance calls with one key",
       [&] {
         auto first = Credit(0.5, "same-key");
         auto again = Credit(0.5, "same-key");
         EXPECT_TRUE(first.IsSuccess() && again.IsSuccess());
         // The second call must succeed with the very same reply, while the balance shows a single
         // $0.50 and not $1.
         EXPECT_EQ(again.Reply, first.Reply);
       },
       [&] { EXPECT_DOUBLE_EQ(Dollars(), 0.5); }},
      {"a money call without its key",
       [&] {
         auto r = Call("increaseUSDBalance", {{"amount", 5}});
         EXPECT_EQ(r.Status, 400);
         EXPECT_NE(r.Reply.value("message", "").find("requestId"), std::string::npos) << r.Reply.dump();
         EXPECT_EQ(Bank(RewardType::Gold, 10, "").Status, 400);
       },
       [&] {
         EXPECT_DOUBLE_EQ(Dollars(), 0);
         EXPECT_EQ(BankField("PlayerGold"), 0);
       }},
      {"a burst of $0.50 match credits, each for a new match",
       [&] {
         paid = 0;
         // Ten credits ask for $5. The $2 cap admits four, 4 x 0.50 = 2, and the other six must
         // fail.
         for (int i = 0; i < 10; ++i) paid += Credit(0.5, engine::NewGuid()).IsSuccess() ? 1 : 0;
       },
       [&] {
         EXPECT_EQ(paid, 4) << "the day's cap is $2 here";
         EXPECT_DOUBLE_EQ(Dollars(), 2);
       }},
      {"two bank credits of 1,000,000 gold",
       [&] {
         EXPECT_EQ(Bank(RewardType::Gold, 1000000).Reply, true);
         // This call has a new key, so false is a real refusal and not the replay of an earlier
         // answer. The balance must stay at the first million.
         EXPECT_EQ(Bank(RewardType::Gold, 1000000).Reply, false);
       },
       [&] { EXPECT_EQ(BankField("PlayerGold"), 1000000); }},
      {"a whole-record bank save with 99,999 trophies, then every trophy-road step",
       [&] {
         engine::Json forged = {{"PlayerGold", 5000}, {"PlayerTrophies", 99999}, {"TokenBoost", 200}};
         // The save itself is accepted. What matters is that its counters are not taken over, so
         // every step below is still refused for want of trophies.
         EXPECT_TRUE(Save(bank, forged).IsSuccess());
         for (int step = 0; step < 10; ++step)
           EXPECT_EQ(Call("claimTrophyRoad", {{"level", std::to_string(step)}}).Reply.value("status", 0), 403);
       },
       [&] {
         EXPECT_EQ(BankField("PlayerTrophies"), 0);
         EXPECT_EQ(BankField("PlayerGold"), 0);
         EXPECT_EQ(BankField("TokenBoost"), 200) << "the new player's record, not the forged one";
       }},
      {"a stats record claiming 999 matches, then every cash-rally task",
       [&] {
         PlayerStatsData stats;
         stats.UnlockedHero = 99;
         stats.InitialData = std::vector<int>{0, 0, 0, 0};
         std::vector<PlayerStatsSingleModeData> modes(4);
         // The comma joins both assignments into one loop body, so each mode gets its 999s and its
         // four zeros in PrevData.
         for (auto& m : modes) m.Play = m.Win = m.TotalTrophy = m.MaxTrophy = 999, m.PrevData = std::vector<int>(4, 0);
         stats.PlayerStats = modes;
         EXPECT_TRUE(Save(CloudDataConstants::CS_PlayerStatsData, RecordJson::ToJson(stats)).IsSuccess());
         // The first task is not done by the service's facts; the others are not the next one.
         for (int task = 0; task < 9; ++task)
           EXPECT_EQ(Call("claimRallyCashTask", {{"taskIndex", task}}).Reply.value("status", 0), 403) << task;
       },
       [&] { EXPECT_DOUBLE_EQ(Dollars(), 0); }},
      {"a heroes save read before a trophy-road claim paid hero tokens",
       [&] {
         // The version is taken before the claim, so the claim's own write to the heroes record
         // makes it out of date.
         int64_t before = Version(heroes);
         EarnCounters(35, 0);
         EXPECT_EQ(Call("claimTrophyRoad", {{"level", "3"}}).Reply.value("status", 0), 200);
         // Taken over, this record would wipe out the tokens just paid. The 409 prevents that, and
         // since the repeated claim pays nothing more, hero 0 ends with 3 tokens, not 0 or 6.
         engine::Json stale = {{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", 4}, {"Token", 0}}}}};
         EXPECT_EQ(Save(heroes, stale, before).Status, 409);
         EXPECT_EQ(Call("claimTrophyRoad", {{"level", "3"}}).Reply.value("status", 0), 200) << "the first answer again";
       },
       [&] { EXPECT_EQ((*Stored(heroes))["CharacterProgressDatas"][0]["Token"], 3); }},
      {"an old bank save sent again after spending 80 gold",
       [&] {
         EarnCounters(5, 0);
         EXPECT_EQ(Call("claimTrophyRoad", {{"level", "0"}}).Reply.value("status", 0), 200);
         // Copied after step 0 was paid and before the spending, so it still shows the higher
         // gold.
         auto old = *Stored(bank);
         int64_t version = Version(bank);
         EXPECT_EQ(Bank(RewardType::Gold, -80).Reply, true);
         EXPECT_EQ(Save(bank, old, version).Status, 409);
         // Save looks up the current version here, so the old record passes the version check.
         // Gold must still be 20: step 0 paid 100 and 80 were spent.
         EXPECT_TRUE(Save(bank, old).IsSuccess()) << "a current save is taken, its counters are not";
       },
       [&] { EXPECT_EQ(BankField("PlayerGold"), 20); }},
      {"analytics events without a session, and one past the size limit",
       [&] {
         EXPECT_EQ(Exchange(Port(), PostText("analytics/event", R"({"name":"spam","environment":"testing"})")), 401);
         // The filler alone is 65,536 bytes, so the JSON around it takes the body past 64 KiB.
         std::string big = R"({"name":"big","params":{"blob":")" + std::string(size_t{64} * 1024, 'x') + "\"}}";
         EXPECT_EQ(Exchange(Port(), PostText("analytics/event", big, Token())), 413);
       },
       [&] {
         // The file may be missing or empty. Existence is tested first because file_size throws
         // for a missing file.
         EXPECT_FALSE(std::filesystem::exists(AnalyticsFile()) && std::filesystem::file_size(AnalyticsFile()) > 0);
       }},
      {"a chunked body past the 8 MiB limit",
       [&] {
         int fd = ConnectTo(Port());
         ASSERT_GE(fd, 0);
         std::string head =
             "POST /v1/functions/call HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
             "Authorization: Bearer " +
             Token() + "\r\n\r\n";
         // The chunk size line is hexadecimal: 10000 means 65,536 bytes, matching the 0x10000
         // spaces. If the two differed, the server would see broken framing and not an oversized
         // body.
         std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
         bool taken = SendAll(fd, head);
         size_t sent = 0;
         // Stops at the first failed send, or at 32 MiB, which is 512 chunks and four times the
         // limit. Reaching that ceiling leaves `taken` true and fails the check below.
         for (; taken && sent < size_t{32} * 1024 * 1024; sent += 0x10000) taken = SendAll(fd, chunk);
         int status = ReadStatus(fd, 5);
         ::close(fd);
         EXPECT_FALSE(taken) << "the server read " << sent << " bytes of one body";
         // Status 0 is allowed as well, because closing a connection with unread data can reset it
         // and lose the 413 on the way.
         EXPECT_TRUE(status == 413 || status == 0) << status;
       },
       [&] { EXPECT_TRUE(Answers(Port())); }},
      {"16 connections sending a header byte now and then",
       [&] {
         std::vector<int> slow;
         // Sixteen connections are twice the eight worker threads set in SetUp, so one thread per
         // connection would leave none for the normal request.
         for (int i = 0; i < 16; ++i) slow.push_back(ConnectTo(Port()));
         std::atomic<bool> done{false};
         std::thread drip([&] {
           // Twenty ticks of 300 ms last about six seconds, longer than the four the normal
           // request is given, so the pressure does not let up while it waits.
           for (int tick = 0; tick < 20 && !done; ++tick) {
             for (int fd : slow) SendAll(fd, "P");
             std::this_thread::sleep_for(std::chrono::milliseconds(300));
           }
         });
         EXPECT_EQ(Exchange(Port(), "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", 4), 200)
             << "a normal request waits behind the slow ones";
         // The thread must be joined before the descriptors are closed, or it could write to a
         // closed or reused one. The check above is an EXPECT, so a failure still reaches the
         // join.
         done = true;
         drip.join();
         for (int fd : slow) ::close(fd);
       },
       [&] { EXPECT_TRUE(Answers(Port())); }},
  };
  // The server process and its advanced clock are shared by all the attacks; only the player is
  // new each time. A new entry must not count on an untouched server.
  for (const Attack& a : attacks) {
    SCOPED_TRACE(a.Name);
    FreshPlayer();
    a.Run();
    a.MustHold();
  }
}

TEST_F(CloudServerAttackTest, NestingDeeperThanTheLimitIsRefusedAtEveryRoute) {
  // This is 150,006 bytes, more than analytics/event accepts, yet 400 is expected there too, so
  // depth is judged before size. The accepted body at the end has 63 arrays inside one object, 64
  // levels in all.
  const std::string deep = Nested("x", 75000);
  const char* routes[] = {"initialize",     "auth/anonymous", "auth/google",     "auth/signout",
                          "auth/link",      "auth/unlink",    "auth/player",     "save/load",
                          "functions/call", "config/fetch",   "analytics/event", "analytics/consents"};
  for (const char* route : routes) EXPECT_EQ(Exchange(Port(), PostText(route, deep, Token())), 400) << route;
  // In a function's arguments, and in a record carried as text inside them.
  std::string args = R"({"name":"SaveObjectData","args":)" + Nested("SaveDataValue", 75000) + "}";
  EXPECT_EQ(Exchange(Port(), PostText("functions/call", args, Token())), 400);
  // The nested value travels as a string, so the request itself is shallow. Its 100 levels are
  // found only when the text is parsed, and the message must name the argument.
  auto text = Call("SetRefreshTime", {{"RefreshType", 0}, {"RefreshData", Nested("RefreshSaveData", 100)}});
  EXPECT_EQ(text.Status, 400);
  EXPECT_NE(text.Reply.value("message", "").find("RefreshData"), std::string::npos) << text.Reply.dump();
  // The limit itself still reads.
  EXPECT_EQ(Exchange(Port(), PostText("initialize", R"({"environment":"testing","x":)" + std::string(63, '[') +
                                                        std::string(63, ']') + "}")),
            200);
  // Recursing through 75,000 levels could exhaust a stack and end the process, so the last check
  // is that it still serves requests.
  EXPECT_TRUE(Answers(Port()));
}

}  // namespace
