/*
 * Checks the life of a session as MainApp runs it: the start and its scene, pool filling and the
 * local join, failed and repeated starts, cancelling, shutdown and play again. Most tests call
 * StartMatch, let some time run so that the join and the scene change can happen, and then look at
 * the runner, the session and the active scene. Checks placed directly after a call, with no time
 * run, pin down what that call does at once. A test that starts two matches in a row shuts the
 * first runner down in between, because a start during a running match is refused.
 */
#include "MatchFixture.h"
#include "match/BasicNetworkPooler.h"
#include "match/Session.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "records/PlayerPrefsManager.h"
#include "tests/support/TestNames.h"

namespace matchtest {
namespace {

class MainAppTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    SetPlayer(true, 5, 5);
    // Start from a scene that is neither the menu nor a match (nor the hand-over, which starts the
    // next match), so every load shows.
    if (!engine::SceneManager::HasScene("TestStart"))
      engine::SceneManager::RegisterScene("TestStart", [](const engine::Scene&) {});
    // The load is followed by one engine step so that TestStart is the active scene before the
    // test body begins.
    engine::SceneManager::LoadScene("TestStart");
    engine::Engine::Step();
  }
  std::string Active() const { return engine::SceneManager::GetActiveScene().Name; }
  // Counts the app's children named Session. Objects already marked for destruction are left out,
  // because they can still hang under the app until the engine removes them.
  int RunnerHolders() const {
    int n = 0;
    for (engine::Transform* child : App()->GetTransform().Children())
      if (child->GetGameObject().GetName() == "Session" && !child->GetGameObject().IsDestroyRequested()) ++n;
    return n;
  }
};

struct ModeScene {
  Enums::GameMode Mode;
  // Doubles as the expected result of SceneForMode, whose missing value is read as the empty
  // string.
  const char* Scene;  // "" for no scene change
};

std::string CaseName(const ModeScene& c) { return testsupport::NameOf(c.Mode); }

class ModeSceneTest : public MainAppTest, public ::testing::WithParamInterface<ModeScene> {};

// Checks the mapping twice: by asking SceneForMode and by starting a match and looking at where it
// ends up. A mode without a scene still gets a running runner and a session, but the app stays on
// TestStart.
TEST_P(ModeSceneTest, TheSessionSwitchesToTheSceneOfTheMode) {
  const ModeScene& c = GetParam();
  EXPECT_EQ(Session::SceneForMode(c.Mode).value_or(""), c.Scene);
  StartMatch(c.Mode);
  RunFor(0.5);
  ASSERT_NE(App()->NetworkRunner(), nullptr);
  EXPECT_TRUE(App()->NetworkRunner()->IsRunning());
  ASSERT_NE(App()->GetSession(), nullptr) << "the first join spawns the session";
  EXPECT_EQ(Active(), std::string(c.Scene).empty() ? "TestStart" : c.Scene);
  // The same value is expected for all the modes in the table, so this property does not follow
  // the mode.
  EXPECT_EQ(App()->NetworkRunner()->SessionInfo().Properties.at("GameEnvironment"), "Hunt");
  EXPECT_EQ(App()->NetworkRunner()->SessionInfo().MaxPlayers, 4);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSceneTest,
                         ::testing::Values(ModeScene{Enums::GameMode::Hunt, "GameScene"},
                                           ModeScene{Enums::GameMode::Coop, "GameScene"},
                                           ModeScene{Enums::GameMode::SurvivorIO, "GameScene"},
                                           ModeScene{Enums::GameMode::IntroTutorial, "GameScene"},
                                           ModeScene{Enums::GameMode::BounterHunter, "GameScene"},
                                           ModeScene{Enums::GameMode::Try, "TryScene"},
                                           ModeScene{Enums::GameMode::AdvancedTry, "EnemyTestScene"},
                                           ModeScene{Enums::GameMode::HardcoreHunt, ""},
                                           ModeScene{Enums::GameMode::None, ""}),
                         testsupport::RowName());

// What a failed start does for one reason: whether it goes to the main menu, and whether it writes
// the failure line to the log. The two are independent columns.
struct StartFailure {
  net::ShutdownReason Reason;
  bool ToMainMenu;
  bool LogsFailure;
};

std::string CaseName(const StartFailure& c) { return testsupport::NameOf(c.Reason); }

class StartFailureTest : public MainAppTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(StartFailureTest, AFailedStartFollowsItsReasonAndLeavesNoRunnerForTheNextStart) {
  const StartFailure& c = GetParam();
  engine::LogCapture log;
  // Has to come before StartMatch. It covers one start, which is why the second start further down
  // succeeds without any reset.
  net::NetworkRunner::FailNextStart(c.Reason);
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  EXPECT_EQ(Active(), c.ToMainMenu ? "MainMenu" : "TestStart");
  EXPECT_EQ(log.Contains("Failed to Start: "), c.LogsFailure);
  // The runner, its holder object and the session must all be gone, also for the reasons that stay
  // on the current scene; otherwise the next start would meet the remains of this one.
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
  EXPECT_EQ(RunnerHolders(), 0);
  EXPECT_EQ(App()->GetSession(), nullptr);

  // The next start gets a runner of its own and reaches its match scene.
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  ASSERT_NE(App()->NetworkRunner(), nullptr);
  EXPECT_TRUE(App()->NetworkRunner()->IsRunning());
  EXPECT_EQ(Active(), "GameScene");
  // Exactly one holder: the new start made its own, and nothing of the failed one came back.
  EXPECT_EQ(RunnerHolders(), 1);
}

// Three groups: the first eight reasons go to the menu silently, GameNotFound goes there and also
// logs, and the last nine stay on TestStart without the log line. A reason moved between groups in
// the app needs its row changed here.
INSTANTIATE_TEST_SUITE_P(Reasons, StartFailureTest,
                         ::testing::Values(StartFailure{net::ShutdownReason::Error, true, false},
                                           StartFailure{net::ShutdownReason::DisconnectedByServerLogic, true, false},
                                           StartFailure{net::ShutdownReason::GameClosed, true, false},
                                           StartFailure{net::ShutdownReason::MaxCcuReached, true, false},
                                           StartFailure{net::ShutdownReason::GameIdAlreadyExists, true, false},
                                           StartFailure{net::ShutdownReason::GameIsFull, true, false},
                                           StartFailure{net::ShutdownReason::CloudTimeout, true, false},
                                           StartFailure{net::ShutdownReason::ConnectionTimeout, true, false},
                                           StartFailure{net::ShutdownReason::GameNotFound, true, true},
                                           StartFailure{net::ShutdownReason::IncompatibleConfiguration, false, false},
                                           StartFailure{net::ShutdownReason::ServerInRoom, false, false},
                                           StartFailure{net::ShutdownReason::InvalidRegion, false, false},
                                           StartFailure{net::ShutdownReason::InvalidAuthentication, false, false},
                                           StartFailure{net::ShutdownReason::AuthenticationExpired, false, false},
                                           StartFailure{net::ShutdownReason::AlreadyRunning, false, false},
                                           StartFailure{net::ShutdownReason::InvalidArguments, false, false},
                                           StartFailure{net::ShutdownReason::HostMigration, false, false},
                                           StartFailure{net::ShutdownReason::ConnectionRefused, false, false}),
                         testsupport::RowName());

// The order is proved from inside the join event: the handler measures the pools at the moment of
// the join, since a count taken afterwards could not tell which came first.
TEST_F(MainAppTest, PoolsAreFilledBeforeTheLocalJoinIsHandled) {
  engine::Templates::Register("JoinProbe", [](engine::Transform* parent) {
    auto* go = engine::GameObject::Create("JoinProbe", parent);
    go->AddComponent<net::NetworkObject>();
    return go;
  });
  // The prefab is made known both as a template, which builds the object, and in the network
  // prefab table, before the pooler is told to pool it by name.
  net::NetworkPrefabTable::Register("JoinProbe");
  ScenePoolObjectsData pools;
  pools.Miscs = {"JoinProbe"};
  BasicNetworkPooler::Instance()->SetPoolObjectsData(pools);
  // Stays at -1 if the join is never raised, which tells that failure apart from a join that found
  // the pools empty (0).
  int queuedAtJoin = -1;
  engine::Subscription joined = MainApp::OnNewPlayerJoined.Subscribe([&](net::PlayerRef) {
    BasicNetworkPooler* pooler = BasicNetworkPooler::Instance();
    queuedAtJoin = 0;
    for (const auto& [prefab, queue] : pooler->PooledObjects()) queuedAtJoin += static_cast<int>(queue.size());
  });
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  // One prefab is listed, so the sum over the queues is the depth of its single pool: ten objects.
  EXPECT_EQ(queuedAtJoin, 10);
  EXPECT_EQ(App()->Players, (std::vector<net::PlayerRef>{net::PlayerRef(1)}));
}

struct ShutdownCase {
  bool PlayAgain;
  net::ShutdownReason Reason;
  bool Quitting;
  const char* Expected;
};

std::string CaseName(const ShutdownCase& c) {
  return testsupport::JoinName(c.Reason, c.PlayAgain ? "PlayAgain" : "", c.Quitting ? "Quitting" : "");
}

class ShutdownTest : public MainAppTest, public ::testing::WithParamInterface<ShutdownCase> {};

// The active scene after the shutdown depends on IsPlayAgain and on whether the application is
// quitting; the runner and the pooled objects are gone in all cases.
TEST_P(ShutdownTest, TheShutdownLoadsTransitionAfterPlayAgainElseTheMenu) {
  const ShutdownCase& c = GetParam();
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  ASSERT_EQ(Active(), "GameScene");
  // Set directly instead of through PlayAgain(), so that the flag can be combined freely with a
  // reason and with quitting.
  App()->IsPlayAgain = c.PlayAgain;
  if (c.Quitting) engine::Application::Quit();
  App()->NetworkRunner()->Shutdown(true, c.Reason);
  // Cleared right after the shutdown, so the quit state covers that call and does not carry over
  // into the time run below or into later tests.
  engine::Application::ClearQuit();
  RunFor(0.2);
  EXPECT_EQ(Active(), c.Expected);
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
  EXPECT_EQ(BasicNetworkPooler::Instance()->GetTransform().ChildCount(), 0);
}

// Quitting outranks play again: with both set the app stays in GameScene and loads nothing.
// Without quitting the flag alone picks Transition or MainMenu, and the Error row ends in the menu
// just like Ok.
INSTANTIATE_TEST_SUITE_P(Cases, ShutdownTest,
                         ::testing::Values(ShutdownCase{true, net::ShutdownReason::Ok, false, "Transition"},
                                           ShutdownCase{false, net::ShutdownReason::Ok, false, "MainMenu"},
                                           ShutdownCase{false, net::ShutdownReason::Error, false, "MainMenu"},
                                           ShutdownCase{true, net::ShutdownReason::Error, true, "GameScene"},
                                           ShutdownCase{false, net::ShutdownReason::Error, true, "GameScene"}),
                         testsupport::RowName());

TEST_F(MainAppTest, CancelInTheMenuDoesNotMarkCancelledButStillShutsDownAtTheEndOfTheFrame) {
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  // Moves to the menu with the runner still alive, as the check after the step confirms, so that
  // the cancel happens in the menu while there is something to shut down.
  engine::SceneManager::LoadScene("MainMenu");
  engine::Engine::Step();
  ASSERT_NE(App()->NetworkRunner(), nullptr);
  App()->CancelGame();
  EXPECT_FALSE(App()->IsCanceled);
  EXPECT_NE(App()->NetworkRunner(), nullptr) << "the shutdown waits for the end of the frame";
  engine::Engine::Step();
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
}

// The counterpart to the menu case: the mark is set at once, and the runner is gone after one step
// in both.
TEST_F(MainAppTest, CancelOutsideTheMenuMarksCancelled) {
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  App()->CancelGame();
  EXPECT_TRUE(App()->IsCanceled);
  engine::Engine::Step();
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
}

TEST_F(MainAppTest, ANonHuntStartResetsTheWheelMultiplierAndAHuntStartKeepsIt) {
  PlayerPrefsManager::SetUSDMultiply(3);
  StartMatch(Enums::GameMode::Hunt);
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 3);
  RunFor(0.5);
  // Needed before the second start. With the Hunt match still running the Coop start would be
  // refused and the multiplier would stay at 3.
  App()->NetworkRunner()->Shutdown();
  RunFor(0.2);
  StartMatch(Enums::GameMode::Coop);
  // Read with no time run in between, so the reset from 3 to 1 belongs to the start call itself
  // and not to the later join.
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 1);
}

TEST_F(MainAppTest, SelectingAModeRaisesTheChangeEvenForTheSameMode) {
  int raised = 0;
  engine::Subscription s = MainApp::OnCurrentModeChanged.Subscribe([&] { ++raised; });
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  App()->SetCurrentGameMode(Enums::GameMode::Hunt);
  EXPECT_EQ(raised, 2);
}

TEST_F(MainAppTest, TheWaitPanelOpensForEveryModeButTryAndTheIntroTutorial) {
  // Hunt stands for the modes that open the panel. The panel is read straight after the start,
  // before any time runs.
  for (Enums::GameMode mode : {Enums::GameMode::Try, Enums::GameMode::IntroTutorial, Enums::GameMode::Hunt}) {
    StartMatch(mode);
    EXPECT_EQ(JoinSessionPanel::Instance()->IsPanelActive(), mode == Enums::GameMode::Hunt) << static_cast<int>(mode);
    // Clears up for the next round: the runner is shut down so that the next start is not refused,
    // and the panel is closed so that its state comes from that start alone.
    App()->NetworkRunner()->Shutdown();
    JoinSessionPanel::Instance()->DisablePanel();
    RunFor(0.2);
  }
}

TEST_F(MainAppTest, ParticipantLookupReadsNoneAsTheLocalParticipant) {
  StartMatch(Enums::GameMode::Hunt);
  // The avatar is spawned some time after the start, so the lookup is repeated until it finds one.
  ASSERT_TRUE(RunUntil([&] { return App()->GetPlayer(net::PlayerRef::None()) != nullptr; }, 5));
  Player* local = App()->GetPlayer(net::PlayerRef::None());
  EXPECT_EQ(App()->GetPlayer(net::PlayerRef(1)), local);
  EXPECT_TRUE(App()->IsLocalPlayer(local));
  // The capture begins after the successful lookups, and the order of the two misses matters:
  // GetPlayer returns null without a word, GetPlayerNetworkData returns null and logs. Swapped,
  // the line from the second would break the silence check for the first.
  engine::LogCapture log;
  EXPECT_EQ(App()->GetPlayer(net::PlayerRef(3)), nullptr);
  EXPECT_FALSE(log.Contains("Chould Not Find Player"));
  EXPECT_EQ(App()->GetPlayerNetworkData(net::PlayerRef(3)), nullptr);
  EXPECT_TRUE(log.Contains("Chould Not Find Player. There may be a problem"));
}

TEST_F(MainAppTest, LeavingThroughTheHomeButtonLoadsTheMenuOnce) {
  int menuLoads = 0;
  // Counts changes to the menu rather than looking at the final scene, because a menu loaded twice
  // would look the same at the end.
  engine::Subscription s = engine::SceneManager::ActiveSceneChanged.Subscribe([&](engine::Scene, engine::Scene next) {
    if (next.Name == "MainMenu") ++menuLoads;
  });
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.5);
  Controller()->DisconnectPlayer();
  RunFor(0.5);
  EXPECT_EQ(Active(), "MainMenu");
  EXPECT_EQ(menuLoads, 1);
}

// A second start (a double tap, the hand-over and a wheel both starting) while the first is still
// starting or already playing: the running match keeps its runner, session, participants and multiplier.
struct SecondStart {
  const char* Name;  // when the second start comes
  // False puts the second start directly behind the first with no time run, while the first is
  // still starting; true waits until the game has started.
  bool AfterGameStarted;
};

class SecondStartTest : public MainAppTest, public ::testing::WithParamInterface<SecondStart> {};

// Takes a snapshot of the runner, session id, participants and panel, tries the second start and
// compares. The comparison is made at once and again after more time, since damage to a start in
// progress might show only later.
TEST_P(SecondStartTest, LeavesTheRunningMatchUntouched) {
  PlayerPrefsManager::SetUSDMultiply(3);
  StartMatch(Enums::GameMode::Hunt);
  if (GetParam().AfterGameStarted) ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  net::NetworkRunner* runner = App()->NetworkRunner();
  ASSERT_NE(runner, nullptr);
  const std::string session = App()->SessionID();
  const std::vector<net::PlayerRef> players = App()->Players;
  const bool panelOpen = JoinSessionPanel::Instance()->IsPanelActive();

  engine::LogCapture log;
  // Coop is chosen because a Coop start that went through would reset the multiplier to 1; the 3
  // checked below shows that the refusal comes before that side effect.
  StartMatch(Enums::GameMode::Coop);
  EXPECT_TRUE(log.Contains("already running"));
  EXPECT_EQ(App()->NetworkRunner(), runner);
  EXPECT_EQ(App()->SessionID(), session);
  EXPECT_EQ(App()->Players, players);
  EXPECT_EQ(PlayerPrefsManager::USDMultiply(), 3);
  EXPECT_EQ(JoinSessionPanel::Instance()->IsPanelActive(), panelOpen);

  // Gives the first start time to finish in the WhileStarting case: it must still reach GameScene
  // with one participant and a spawned local hero.
  RunFor(2);
  EXPECT_EQ(App()->NetworkRunner(), runner);
  EXPECT_TRUE(runner->IsRunning());
  EXPECT_EQ(Active(), "GameScene");
  EXPECT_EQ(App()->Players, std::vector<net::PlayerRef>{net::PlayerRef(1)});
  EXPECT_NE(App()->GetPlayer(net::PlayerRef::None()), nullptr);
  // A refused start must not take the route of a failed one, which for many reasons leads to the
  // main menu.
  EXPECT_EQ(CountEvents("Scene MainMenu"), 0) << ::testing::PrintToString(EventTexts());
}

INSTANTIATE_TEST_SUITE_P(MainApp, SecondStartTest,
                         ::testing::Values(SecondStart{"WhileStarting", false}, SecondStart{"WhilePlaying", true}),
                         testsupport::RowName());

TEST_F(MainAppTest, ConnectionRequestsAreAccepted) {
  StartMatch(Enums::GameMode::Hunt);
  RunFor(0.2);
  net::ConnectRequest request;
  // The callback is called directly with a fresh request, so no second client is needed to see the
  // answer.
  App()->OnConnectRequest(App()->NetworkRunner(), request, {});
  EXPECT_TRUE(request.IsAccepted());
}

}  // namespace
}  // namespace matchtest

namespace matchtest {
namespace {

// Uses MatchFixture itself, so the TestStart scene of MainAppTest is not involved and the match is
// fully started before play again is pressed.
TEST_F(MatchFixture, PlayAgainShutsTheRunnerDownIntoTransition) {
  SetPlayer(true, 5, 5);
  StartMatch(Enums::GameMode::Hunt);
  ASSERT_TRUE(RunUntil([&] { return Started(); }, 10));
  Controller()->PlayAgain();
  EXPECT_TRUE(App()->IsPlayAgain);
  EXPECT_TRUE(App()->IsPlayAgainForMenuSound);
  // Gone without a single step, unlike CancelGame, where the shutdown waits for the end of the
  // frame.
  EXPECT_EQ(App()->NetworkRunner(), nullptr);
  RunFor(0.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name, "Transition");
  // The final scene alone would not show a detour, so the event list is searched for a visit to
  // the menu on the way to Transition.
  EXPECT_EQ(CountEvents("Scene MainMenu"), 0) << ::testing::PrintToString(EventTexts());
}

}  // namespace
}  // namespace matchtest
