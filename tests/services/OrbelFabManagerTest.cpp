// The backend client against the real backend-server program: the login chain, every exchange
// branch, the boards and the score posts.
#include <gtest/gtest.h>

#include <climits>

#include "platform/sdk/GoogleSignIn.h"
#include "records/CloudDataConstants.h"
#include "services/OrbelFabHashCreator.h"
#include "tests/services/BackendTestFixture.h"

namespace {

// Runs the backend client through its login chain, leaderboard pages and score posts, mostly
// against the backend process that the fixture runs. This recorder subscribes to the client's
// static events and keeps what they deliver, and the tests pump until the expected events have
// arrived, then compare them with the stored preferences and the log. Faults must be set before
// the request they are meant to hit, and the recorder and log are cleared between rounds so that
// old entries cannot satisfy a new check. The last groups need no backend: they check the cash
// arithmetic, the raising of a player's row and the refusal of a plain http address.
struct Recorder {
  std::vector<bool> ServerAuth;  // true: a reply, false: null
  // Holds copies of the replies, so a test can read them after the callback has returned. An empty
  // optional stands for an event raised with null.
  std::vector<std::optional<OrbelFab::LoginResponse>> Logins;
  int CreateEnded = 0;
  std::vector<bool> Pages;
  std::vector<std::optional<std::string>> Posts;
  engine::Subscriptions Subs;

  // The callbacks capture this, so a copied recorder would hold subscriptions that still write
  // into the first one.
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  // Empties the results and leaves the subscriptions in place, so recording goes on for the next
  // round.
  void Clear() {
    ServerAuth.clear();
    Logins.clear();
    CreateEnded = 0;
    Pages.clear();
    Posts.clear();
  }

  Recorder() {
    Subs += OrbelFabManager::OnServerAuthResulted.Subscribe(
        [this](const OrbelFab::OAuthServerResponse* r) { ServerAuth.push_back(r != nullptr); });
    Subs += OrbelFabManager::OnLoginUserResulted.Subscribe([this](const OrbelFab::LoginResponse* r) {
      Logins.push_back(r ? std::optional<OrbelFab::LoginResponse>(*r) : std::nullopt);
    });
    Subs += OrbelFabManager::OnCreateUserResulted.Subscribe([this] { ++CreateEnded; });
    Subs += OrbelFabManager::OnGetLeaderboardResulted.Subscribe(
        [this](const OrbelFab::GetLeaderboardResponse* p) { Pages.push_back(p != nullptr); });
    Subs += OrbelFabManager::OnSetLeaderboardResulted.Subscribe(
        [this](const std::string* body) { Posts.push_back(body ? std::optional<std::string>(*body) : std::nullopt); });
  }
};

class OrbelFabManagerTest : public backendtest::BackendFixture {
 protected:
  // The first scene's objects with the backend client, up to records loaded (which starts the chain).
  OrbelFabManager* Boot() {
    // The services come first because the client is added to the objects they create, and it must
    // be there before the records load, since that is what starts the chain.
    BuildServices();
    auto* manager = _objects->AddComponent<OrbelFabManager>();
    // An EXPECT and not an ASSERT, because gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(StartUpToRecordsLoaded());
    return manager;
  }
  // The chain can end in two ways: the user creation finishes, or the guest login gives null and
  // the creation does not follow. Waiting for CreateEnded alone would run into the time limit in
  // the second case.
  bool ChainDone(const Recorder& r) {
    return recordstest::PumpUntil([&] { return r.CreateEnded > 0 || (r.Logins.size() == 1 && !r.Logins[0]); });
  }
  // As a member it subscribes when the fixture is constructed, before Boot() can raise the first
  // event.
  Recorder _events;
};

TEST_F(OrbelFabManagerTest, TheLoginChainStoresTokensAndRaisesTheLoginResultTwice) {
  OrbelFabManager* manager = Boot();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; })) << "the chain did not end";
  const std::string player = CloudAuthManager::CurrentPlayerId();
  ASSERT_FALSE(player.empty());
  EXPECT_EQ(_events.ServerAuth, std::vector<bool>{true});
  // One result comes from the guest login and one from the user creation, both through the same
  // event.
  ASSERT_EQ(_events.Logins.size(), 2u);
  ASSERT_TRUE(_events.Logins[0] && _events.Logins[1]);
  EXPECT_TRUE(_events.Logins[0]->IsGuest);
  EXPECT_EQ(_events.Logins[0]->OrbelFabId, player);
  EXPECT_EQ(_events.Logins[1]->OrbelFabId, player);
  EXPECT_TRUE(manager->IsInited);
  EXPECT_EQ(PlayerPrefsManager::PlayerOrbelFabID(), player);
  // The user token kept is that of the second result, so the creation's token replaces the
  // login's.
  EXPECT_EQ(PlayerPrefsManager::OrbelfabUserToken(), _events.Logins[1]->Token);
  EXPECT_FALSE(PlayerPrefsManager::OrbelfabServerToken().empty());

  // Redacted logs: no token, secret or password in any line; the creation's body line has "***".
  for (const auto& line : Logged) {
    // Both tokens of the chain are searched for, as well as the stored server token, because the
    // first user token is no longer in the preferences by now.
    for (const std::string& secret : {PlayerPrefsManager::OrbelfabServerToken(), _events.Logins[0]->Token,
                                      _events.Logins[1]->Token, std::string(ClientSecret), std::string(Password)})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
  EXPECT_TRUE(LoggedLine("OrbelFab Create User Process complete. {")) << "no body line";
  EXPECT_TRUE(LoggedLine("\"token\":\"***\""));
}

// A failed token request does not stop the chain: the guest login is still sent, is refused for
// want of a token, and ends with a null result. So each case expects one null authentication and
// one null login.
TEST_F(OrbelFabManagerTest, ATokenRequestThatFailsLeavesTheLoginToTheStoredTokenAndTheGameGoesOn) {
  struct Case {
    const char* What;
    std::function<void()> Break;
    std::string LogPart;
  };
  const std::vector<Case> cases = {
      {"401", [&] { Fault("status", "/oauth/token", 401); }, "OrbelFab login error: HTTP 401 401"},
      {"500", [&] { Fault("status", "/oauth/token", 500); }, "OrbelFab login error: HTTP 500 500"},
      {"not JSON", [&] { Fault("not_json", "/oauth/token"); },
       "OrbelFab Server Authentication Failure. Could not fetch data:  </color><html>this is not JSON</html>"},
      {"slower than the time-out",
       [&] {
         // The request gives up after 0.5 seconds while the reply is held back for 2. The setting
         // stays in force afterwards, which is why this case comes last in the table.
         engine::Settings::Set(OrbelFabManager::TimeoutSettingKey, "0.5");
         Fault("delay", "/oauth/token", 500, 2);
       },
       "OrbelFab login error: Request timed out 0"},
  };
  // The first run: no server token is stored, so the login goes out with "Bearer " alone and the
  // backend refuses it.
  cases[0].Break();
  // The first fault is already set at this point, because Boot() itself starts the chain.
  OrbelFabManager* manager = Boot();
  for (size_t i = 0; i < cases.size(); ++i) {
    // Later rounds reuse the running client and start the chain by hand. Clearing the log matters
    // as much as clearing the events, since LoggedLine would otherwise find a line of an earlier
    // case.
    if (i > 0) {
      cases[i].Break();
      _events.Clear();
      Logged.clear();
      manager->ServerLogin();
    }
    ASSERT_TRUE(ChainDone(_events)) << cases[i].What;
    EXPECT_EQ(_events.ServerAuth, std::vector<bool>{false}) << cases[i].What;
    EXPECT_TRUE(LoggedLine(cases[i].LogPart)) << cases[i].What;
    ASSERT_EQ(_events.Logins.size(), 1u) << cases[i].What;
    EXPECT_FALSE(_events.Logins[0]) << cases[i].What;
    EXPECT_TRUE(LoggedLine("OrbelFab login error: HTTP 401 401")) << "the guest login was sent with no token";
    EXPECT_FALSE(manager->IsInited);
    Fault("none");
  }
  // Holds over all the rounds together: not one of the failed replies left a server token behind.
  EXPECT_TRUE(PlayerPrefsManager::OrbelfabServerToken().empty());

  // A backend that is down: the same branch, with the connection's error.
  _events.Clear();
  Logged.clear();
  // The process is killed, so the next request gets no HTTP reply at all instead of an error
  // status.
  _backendProcess->Stop(SIGKILL);
  manager->ServerLogin();
  ASSERT_TRUE(ChainDone(_events));
  EXPECT_EQ(_events.ServerAuth, std::vector<bool>{false});
  EXPECT_TRUE(LoggedLine("OrbelFab login error: ")) << "no error line";
  EXPECT_TRUE(LoggedLine(" 0")) << "the status of no reply is 0";
}

TEST_F(OrbelFabManagerTest, EmptyTokenAndIdKeepTheStoredOnesYetTheLoginCounts) {
  OrbelFabManager* manager = Boot();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; }));
  // Taken from a complete first chain, so there are real values that the empty reply could wrongly
  // overwrite.
  const std::string token = PlayerPrefsManager::OrbelfabUserToken(), id = PlayerPrefsManager::PlayerOrbelFabID();
  ASSERT_FALSE(token.empty());
  _events.Clear();
  Fault("empty_ids");
  manager->ServerLogin();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; }));
  ASSERT_EQ(_events.Logins.size(), 2u);
  // The empty fields do arrive in the event. It is the stored values that are protected, not the
  // reply that is changed.
  EXPECT_TRUE(_events.Logins[0] && _events.Logins[0]->Token.empty() && _events.Logins[0]->OrbelFabId.empty());
  EXPECT_EQ(PlayerPrefsManager::OrbelfabUserToken(), token);
  EXPECT_EQ(PlayerPrefsManager::PlayerOrbelFabID(), id);
  EXPECT_TRUE(manager->IsInited);
}

TEST_F(OrbelFabManagerTest, AUserCreationErrorEndsTheCreationAndAnUnreadableReplyRaisesNothing) {
  // Set before Boot() so that the creation in the very first chain meets it, while the token
  // request and the login succeed.
  Fault("status", "/api/v1/user/create", 500);
  OrbelFabManager* manager = Boot();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; }));
  // The creation's error raises no login result but still raises its end event, so a listener
  // waiting for that event is not left hanging.
  ASSERT_EQ(_events.Logins.size(), 1u) << "the login's result only";
  EXPECT_TRUE(_events.Logins[0]);
  EXPECT_TRUE(manager->IsInited);
  EXPECT_TRUE(LoggedLine("OrbelFab Create User error: HTTP 500 500"));

  _events.Clear();
  Fault("not_json", "/api/v1/user/create");
  // Calls the creation alone, with the tokens already stored by the chain, so no login result from
  // an earlier step can mix in.
  manager->CreateUser();
  // No event tells of an unreadable reply, so the log line is the one sign that it has been
  // handled.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return LoggedLine("OrbelFab Create User Process Failure."); }));
  // The condition is false throughout, so this just pumps for 0.2 seconds and gives a late event
  // the time to show up before the lists are checked for being empty.
  recordstest::PumpUntil([] { return false; }, 0.2);
  EXPECT_TRUE(_events.Logins.empty());
  EXPECT_EQ(_events.CreateEnded, 0);
}

// The three rounds go from no user, through a refusal by the backend, to a success. The two that
// raise nothing come first, so the count of two at the end belongs to the success alone.
TEST_F(OrbelFabManagerTest, TheGoogleLoginPostsToUserCreateAndNeedsAUser) {
  OrbelFabManager* manager = Boot();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; }));

  // No Google user: nothing is sent, nothing raised.
  _events.Clear();
  manager->GoogleSignResulted(nullptr);
  // Nothing signals that no request was made, so the test pumps for half a second and then checks
  // that no result came.
  recordstest::PumpUntil([] { return false; }, 0.5);
  EXPECT_TRUE(_events.Logins.empty());

  // A Google login that meets a refusal raises nothing either.
  sdk::GoogleUser user{"g-1", "player@example.test", "Player", "id-token", "auth-code-1"};
  Fault("status", "/api/v1/user/create", 500);
  manager->LoginWithGoogleAccount(&user);
  recordstest::PumpUntil([] { return false; }, 0.5);
  EXPECT_TRUE(_events.Logins.empty());
  EXPECT_TRUE(LoggedLine("OrbelFab Create User error: HTTP 500 500"));
  Fault("none");

  // The server token is this player's since the chain, so the Google identity is linked to it.
  manager->GoogleSignResulted(&user);
  // A successful Google login raises the login result twice, as the chain does at start-up.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.Logins.size() == 2; }));
  ASSERT_TRUE(_events.Logins[0]);
  EXPECT_EQ(_events.Logins[0]->OrbelFabId, CloudAuthManager::CurrentPlayerId());
  EXPECT_TRUE(_events.Logins[0]->IsAlreadyLinked);
  EXPECT_FALSE(_events.Logins[0]->IsGuest);
}

// The steps build on each other: posts with no page held, then pages fetched, then a post that
// changes the held pages, then a page that fails. Changing an earlier score changes the numbers
// expected further down.
TEST_F(OrbelFabManagerTest, PostsThenPagesPerBoardKindWithSeasonAndAllTimeAsCopies) {
  OrbelFabManager* manager = Boot();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; }));
  const std::string me = PlayerPrefsManager::PlayerOrbelFabID();

  // The service granted 20 trophies and $0.0123; hero 0 is at level 2 in its record. A post carries
  // the service's score for its board, whatever score the screen gave.
  EarnCounters(20, 0);
  // At ten thousand to the dollar this is 123 on the cash board, the value the page must show
  // later.
  EarnDollars(0.0123);
  WriteRaw(GromvarConstants::CloudDataConstants::CS_PlayerCharacterData,
           engine::Json{{"CharacterProgressDatas", {{{"ID", "0"}, {"Level", 2}, {"Token", 0}}}}}.dump());

  // Posts before any page was fetched change no page and are sent.
  manager->SetHeroLeaderboard(0, "HeroLeaderboard", 2);
  // The flag is set as soon as the post is made, before anything is pumped.
  EXPECT_TRUE(manager->IsSettingLeaderboard);
  manager->SetLeaderboard(20, "HeroLeaderboard");
  manager->SetCashLeaderboard(0.0123f, "CashLeaderboard");  // the screen's 122; the service's 123
  manager->SetLeaderboard(7, "test_leaderboard");           // the service's 20
  // Waits for the count of four and not for an order, since the posts are out at the same time.
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.Posts.size() == 4; }));
  for (const auto& p : _events.Posts)
    EXPECT_TRUE(p && p->find("score saved") != std::string::npos) << p.value_or("null");
  EXPECT_FALSE(manager->IsSettingLeaderboard);
  EXPECT_EQ(manager->PostsOut, 0);
  EXPECT_TRUE(LoggedLine("the service's test_leaderboard score is 20, not the 7 shown"));
  // A successful post does not create a page: the held pages stay null until one is fetched.
  EXPECT_FALSE(manager->SeasonResponse || manager->AllTimeResponse || manager->CashResponse);

  // With an empty hero id one reply fills both the season page and the all-time page.
  manager->GetHeroLeaderboard(1, "HeroLeaderboard", "");
  manager->GetCashLeaderboard(1, "CashLeaderboard");
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.Pages.size() == 2; }));
  EXPECT_EQ(_events.Pages, (std::vector<bool>{true, true}));
  ASSERT_TRUE(manager->SeasonResponse && manager->AllTimeResponse && manager->CashResponse);
  // They must be two objects. A post raises the row in each, so with a shared one the player would
  // gain the amount twice.
  EXPECT_NE(manager->SeasonResponse.get(), manager->AllTimeResponse.get());
  ASSERT_EQ(manager->AllTimeResponse->Data.size(), 1u);
  EXPECT_EQ(manager->AllTimeResponse->Data[0].QXId, me);
  EXPECT_EQ(manager->AllTimeResponse->Data[0].MaxScore, 20);
  EXPECT_EQ(manager->AllTimeResponse->Data[0].Rank, 1);
  ASSERT_EQ(manager->CashResponse->Data.size(), 1u);
  EXPECT_EQ(manager->CashResponse->Data[0].MaxScore, 123);

  // A hero page with a hero id (index + 1 as the screens send it) fills only the generic page.
  auto season = manager->SeasonResponse;
  // Hero "1" is the hero at index 0, whose record is at level 2, and that level is the score this
  // page must show.
  manager->GetHeroLeaderboard(1, "HeroLeaderboard", "1");
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.Pages.size() == 3; }));
  // Compares the pointers, so it also fails if the season page was replaced by another with the
  // same content.
  EXPECT_EQ(manager->SeasonResponse, season);
  ASSERT_TRUE(manager->GetLeaderboardResponse);
  ASSERT_EQ(manager->GetLeaderboardResponse->Data.size(), 1u);
  EXPECT_EQ(manager->GetLeaderboardResponse->Data[0].MaxScore, 2);

  // A hero post raises the player's row once in each copy.
  manager->SetHeroLeaderboard(0, "HeroLeaderboard", 5);
  EXPECT_EQ(manager->SeasonResponse->Data[0].MaxScore, 25);
  EXPECT_EQ(manager->AllTimeResponse->Data[0].MaxScore, 25);

  // A page that fails leaves the held pages as they were.
  Fault("not_json", "/api/v1/score/getHighScoresByTournament");
  // The cash page is fetched again under a fault. The event reports null while the page fetched
  // earlier, with its 123, stays available.
  manager->GetCashLeaderboard(1, "CashLeaderboard");
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.Pages.size() == 4; }));
  EXPECT_FALSE(_events.Pages.back());
  EXPECT_EQ(manager->CashResponse->Data[0].MaxScore, 123);
}

TEST_F(OrbelFabManagerTest, ScorePostsFailWithANullResultWhenRefused) {
  OrbelFabManager* manager = Boot();
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.CreateEnded == 1; }));
  // Another player's id in a post: the backend takes the player from the token and refuses.
  PlayerPrefsManager::SetPlayerOrbelFabID("someone-else");
  manager->SetLeaderboard(1000, "test_leaderboard");
  ASSERT_TRUE(recordstest::PumpUntil([&] { return _events.Posts.size() == 1; }));
  EXPECT_FALSE(_events.Posts[0]);
  EXPECT_TRUE(LoggedLine("OrbelFab Set Leaderboard error: HTTP 403 403"));
  // A refused post also has to clear the flag, or the client would look busy for good.
  EXPECT_FALSE(manager->IsSettingLeaderboard);
}

// The number and the text may differ: 0.0123 times 10000 in single precision lies just under 123,
// so truncation gives 122 while rounding to seven digits prints "123". The largest row goes past
// the int range and stops at 2147483647.
TEST(OrbelFabCashTest, TheCashScoreIsTheTruncatedSinglePrecisionProductSaturated) {
  // Expected values computed with python3: v = float32(float32(cash) * 10000); score =
  // min(trunc(v), 2**31 - 1); text = "%.7G" % v.
  const struct {
    float Cash;
    int Score;
    // Text with seven significant digits, which turns to the exponent form from ten million on:
    // 10005000 becomes "1.0005E+07".
    const char* HashText;
  } cases[] = {
      {0.01f, 100, "100"},
      {0.0123f, 122, "123"},
      {0.0f, 0, "0"},
      {214748.37f, 2147483647, "2.147484E+09"},
      {1000.5f, 10005000, "1.0005E+07"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OrbelFabManager::CashScore(c.Cash), c.Score) << c.Cash;
    EXPECT_EQ(OrbelFabManager::CashHashText(c.Cash), c.HashText) << c.Cash;
  }
}

// Rests on the records fixture alone: the rows are raised in memory on hand-made pages, so no
// backend has to run.
class OrbelFabRowUpdateTest : public recordstest::RecordsFixture {};

TEST_F(OrbelFabRowUpdateTest, TheOwnRowsRiseSaturatingAndEqualScoresKeepTheirOrder) {
  auto* manager = engine::GameObject::Create("Backend")->AddComponent<OrbelFabManager>();
  PlayerPrefsManager::SetPlayerOrbelFabID("me");
  // Builds a page whose ranks count from 1 in the order given. That order need not be sorted by
  // score, as the season page below shows.
  auto page = [](std::vector<std::pair<std::string, int>> rows) {
    auto p = std::make_shared<OrbelFab::GetLeaderboardResponse>();
    p->HasData = true;
    int rank = 0;
    for (auto& [id, score] : rows) p->Data.push_back({id, score, {id, id, 0, false}, ++rank});
    return p;
  };
  auto order = [](const OrbelFab::GetLeaderboardResponse& p) {
    std::vector<std::pair<std::string, int>> out;
    for (auto& r : p.Data) out.emplace_back(r.QXId, r.MaxScore);
    return out;
  };
  // The player's 10 plus 10 makes 20, level with "b" and "c". The player stood between them before
  // and has to stay there, so the sort must keep equal scores in their old order.
  manager->SeasonResponse = page({{"a", 30}, {"b", 20}, {"me", 10}, {"c", 20}});
  manager->UpdatePlayerLeaderboardResponseRow(1, 10);
  EXPECT_EQ(order(*manager->SeasonResponse),
            (std::vector<std::pair<std::string, int>>{{"a", 30}, {"b", 20}, {"me", 20}, {"c", 20}}));
  EXPECT_EQ(manager->SeasonResponse->Data[2].Rank, 3) << "ranks stay as they were";

  // 2147483000 plus INT_MAX would overflow an int, so the sum has to stop at INT_MAX. The raised
  // row then moves ahead of "x".
  manager->CashResponse = page({{"x", 5}, {"me", 2147483000}});
  manager->UpdatePlayerLeaderboardResponseRow(2, INT_MAX);
  EXPECT_EQ(order(*manager->CashResponse), (std::vector<std::pair<std::string, int>>{{"me", INT_MAX}, {"x", 5}}));

  // An unknown board, a board without a page and a page without rows change nothing.
  manager->UpdatePlayerLeaderboardResponseRow(7, 10);
  // Board 0 is tried twice: here while its page is still null, and below with a page that has no
  // rows.
  manager->UpdatePlayerLeaderboardResponseRow(0, 10);
  manager->AllTimeResponse = std::make_shared<OrbelFab::GetLeaderboardResponse>();
  manager->UpdatePlayerLeaderboardResponseRow(0, 10);
  EXPECT_TRUE(manager->AllTimeResponse->Data.empty());
}

// The address is refused before any connection, and the failure goes down the same branch as a
// failed token request: a null authentication, and the chain still comes to an end.
TEST_F(OrbelFabManagerTest, AnHttpBackendOutsideLoopbackIsNeverContacted) {
  // Replaces the address before Boot(), because the chain sends its first request as soon as the
  // records are loaded.
  UseBackend("http://backend.example.test/");
  Boot();
  ASSERT_TRUE(ChainDone(_events));
  EXPECT_EQ(_events.ServerAuth, std::vector<bool>{false});
  EXPECT_TRUE(LoggedLine("OrbelFab login error: the backend URL must use https outside loopback"));
}

}  // namespace
