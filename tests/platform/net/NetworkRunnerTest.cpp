/*
 * Checks a runner's life from start to shutdown through its callbacks, task results and state:
 * starts that succeed, fail or are cancelled, the local join, shutdown by call or by destruction,
 * and scene changes. Frames advance only where a test steps the engine, so an expectation between
 * two steps fixes the frame in which something happens. Tests about starting use MakeRunner and
 * step by hand, while those about a running session begin with StartRunner. Where the runner's
 * object is destroyed on the way, an engine::Ref taken beforehand shows that it is gone.
 */
#include "platform/net/NetworkRunner.h"

#include "NetTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/NetworkSceneManagerDefault.h"

namespace nettest {
namespace {

class NetworkRunnerTest : public NetFixture {};

TEST_F(NetworkRunnerTest, StartCompletesFirstAndTheLocalJoinComesOnALaterStep) {
  net::NetworkRunner* runner = MakeRunner();
  bool poolsFilledBeforeJoin = false;
  bool startDone = false;
  // Copies startDone at the moment of the join, so it stays false if the join comes before the
  // continuation of the start task.
  recorder.OnJoined = [&](net::NetworkRunner*, net::PlayerRef) { poolsFilledBeforeJoin = startDone; };

  auto task = runner->StartGame(Args());
  EXPECT_FALSE(task.IsDone());  // asynchronous: nothing happens inside the call
  EXPECT_FALSE(runner->IsRunning());
  // Attached before the step. The continuation must run within the frame that completes the task,
  // since startDone is checked right after that step.
  task.Then([&](const net::StartGameResult& r) { startDone = r.Ok; });

  engine::Engine::Step();
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.Result().Ok);
  EXPECT_EQ(task.Result().ShutdownReason, net::ShutdownReason::Ok);
  EXPECT_TRUE(startDone);
  EXPECT_TRUE(Events().empty()) << "no join in the frame the start completed";
  EXPECT_TRUE(runner->IsRunning());
  EXPECT_TRUE(runner->ActivePlayers().empty());

  engine::Engine::Step();
  // The join is reported while the tick is still 0, so a callback can prepare things before the
  // first simulated tick.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Joined 1 tick 0"}));
  EXPECT_TRUE(poolsFilledBeforeJoin);
  EXPECT_EQ(runner->ActivePlayers(), (std::vector<net::PlayerRef>{net::PlayerRef(1)}));
}

TEST_F(NetworkRunnerTest, ASinglePeerIsTheHostAndParticipantOne) {
  net::NetworkRunner* runner = StartRunner();
  EXPECT_TRUE(runner->IsServer());
  EXPECT_FALSE(runner->IsClient());
  EXPECT_EQ(runner->GameMode(), net::GameMode::Single);
  EXPECT_EQ(runner->Topology(), net::Topologies::ClientServer);
  EXPECT_EQ(runner->LocalPlayer(), net::PlayerRef(1));
  EXPECT_TRUE(runner->LocalPlayer().IsRealPlayer());
  // PlayerId counts from zero while the reference itself counts from one: PlayerRef(1) has
  // PlayerId 0.
  EXPECT_EQ(runner->LocalPlayer().PlayerId(), 0);
  EXPECT_TRUE(net::PlayerRef::None().IsNone());
  EXPECT_EQ(fmt::format("{}", runner->LocalPlayer()), "[Player:1]");

  net::SessionInfo& info = runner->SessionInfo();
  EXPECT_TRUE(info.IsValid);
  EXPECT_EQ(info.Name, "match-1");
  EXPECT_EQ(info.MaxPlayers, 4);
  EXPECT_EQ(info.PlayerCount, 1);
  EXPECT_EQ(info.Properties.at("GameEnvironment"), "Hunt");
  // Written through the reference and read back by a fresh call, which shows that SessionInfo()
  // hands out the runner's own record and not a copy.
  info.IsOpen = false;
  EXPECT_FALSE(runner->SessionInfo().IsOpen);
}

TEST_F(NetworkRunnerTest, AFailedStartShutsTheRunnerDownWithItsReason) {
  for (net::ShutdownReason reason : {net::ShutdownReason::GameNotFound, net::ShutdownReason::Error,
                                     net::ShutdownReason::InvalidArguments, net::ShutdownReason::GameIsFull}) {
    // SetUp runs once per test, not per reason, so each round resets the engine and the log
    // itself. The recorder is not reset: its ShutdownCount keeps growing over the rounds, which is
    // why the log is compared instead.
    engine::Engine::Reset();
    Events().clear();
    net::NetworkRunner* runner = MakeRunner();
    // Taken before the step, because the raw runner pointer must not be used once the failed start
    // has destroyed its object.
    engine::Ref<engine::GameObject> holder(&runner->GetGameObject());
    // A static call: the failure applies to the next start, whichever runner makes it.
    net::NetworkRunner::FailNextStart(reason);
    auto task = runner->StartGame(Args());
    engine::Engine::Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Result().Ok);
    EXPECT_EQ(task.Result().ShutdownReason, reason);
    EXPECT_EQ(Events(), (std::vector<std::string>{fmt::format("Shutdown {}", reason)}));
    // Nothing half-started stays behind: the holder is gone and no join ever comes.
    EXPECT_FALSE(holder);
    // A successful start would join one frame after completing, so three more frames are enough
    // for a stray join to appear.
    engine::Engine::StepFrames(3);
    EXPECT_EQ(Events().size(), 1u);
  }
  // The injected failure is used once: the next start succeeds.
  net::NetworkRunner* runner = MakeRunner();
  auto task = runner->StartGame(Args());
  engine::Engine::Step();
  EXPECT_TRUE(task.Result().Ok);
}

TEST_F(NetworkRunnerTest, OnlySinglePeerModeStarts) {
  // Held by Ref because the refused start destroys the runner, and the last check needs to ask
  // whether it still exists.
  engine::Ref<net::NetworkRunner> runner(MakeRunner());
  engine::LogCapture log;
  auto args = Args();
  args.GameMode = net::GameMode::Host;
  auto task = runner->StartGame(args);
  engine::Engine::Step();
  EXPECT_FALSE(task.Result().Ok);
  EXPECT_EQ(task.Result().ShutdownReason, net::ShutdownReason::InvalidArguments);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "only single-peer mode"));
  // A refused mode ends in the ordinary shutdown with its callback, reported once.
  EXPECT_EQ(recorder.ShutdownCount, 1);
  EXPECT_FALSE(runner) << "shut down and its object destroyed";
}

TEST_F(NetworkRunnerTest, StartingTwiceIsRefusedWithoutDisturbingTheRunningSession) {
  net::NetworkRunner* runner = StartRunner();
  auto again = runner->StartGame(Args());
  // Done without a step, unlike a normal start, which completes only in the next frame.
  ASSERT_TRUE(again.IsDone());
  EXPECT_FALSE(again.Result().Ok);
  EXPECT_EQ(again.Result().ShutdownReason, net::ShutdownReason::AlreadyRunning);
  EXPECT_TRUE(runner->IsRunning());
  // Here the refusal reaches the caller only through the task. A shutdown callback would tell
  // listeners that the running session had ended.
  EXPECT_EQ(recorder.ShutdownCount, 0);
}

TEST_F(NetworkRunnerTest, ShutdownDespawnsEverythingFirstThenReportsOnce) {
  net::NetworkRunner* runner = StartRunner(&pool);
  engine::Ref<engine::GameObject> holder(&runner->GetGameObject());
  Probe* a = SpawnProbe(runner, "a");
  Probe* b = SpawnProbe(runner, "b");
  // The pool keeps the released instance, so the object still exists after the shutdown; it must
  // count as invalid because it is despawned, not because it is destroyed.
  engine::Ref<net::NetworkObject> objA(a->Object());
  Events().clear();
  // Shutting down again from inside OnShutdown does nothing.
  recorder.OnShutdownHook = [](net::NetworkRunner* r, net::ShutdownReason) {
    // If this call got through, the log would gain "Shutdown Error" and the count would be 2.
    r->Shutdown(true, net::ShutdownReason::Error);
  };

  runner->Shutdown(true, net::ShutdownReason::Ok);
  // The same check from outside, after the first shutdown has finished: GameClosed must not show
  // up in the log.
  runner->Shutdown(true, net::ShutdownReason::GameClosed);

  // Objects go in reverse order of spawning, b before a, and the callback comes when both are
  // already despawned.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Despawned b with state", "Despawned a with state", "Shutdown Ok"}));
  EXPECT_EQ(recorder.ShutdownCount, 1);
  EXPECT_EQ(pool.Released, 2);
  EXPECT_FALSE(net::IsObjectValid(objA));
  EXPECT_FALSE(b->IsSpawned());
  EXPECT_EQ(runner->SpawnedCount(), 0u);
  EXPECT_FALSE(runner->IsRunning());
  EXPECT_TRUE(runner->ActivePlayers().empty());
  EXPECT_FALSE(runner->SessionInfo().IsValid);
  engine::Engine::Step();
  EXPECT_FALSE(holder) << "destroyGameObject destroys the runner's object at the end of the frame";
  EXPECT_EQ(Events().size(), 3u) << "no ticks after shutdown";
}

TEST_F(NetworkRunnerTest, ShutdownWhileStartingCancelsTheStart) {
  net::NetworkRunner* runner = MakeRunner();
  auto task = runner->StartGame(Args());
  // The two listeners get different reasons: the waiting task ends with OperationCanceled, the
  // callback reports the Ok passed here. The task is completed inside this call, with no step
  // needed.
  runner->Shutdown(false, net::ShutdownReason::Ok);
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result().Ok);
  EXPECT_EQ(task.Result().ShutdownReason, net::ShutdownReason::OperationCanceled);
  // Two frames are what a start and its join take, so a start that was not really cancelled would
  // show here.
  engine::Engine::StepFrames(2);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Shutdown Ok"}));
  EXPECT_FALSE(runner->IsRunning());
}

TEST_F(NetworkRunnerTest, DestroyingTheRunnersObjectShutsItDown) {
  net::NetworkRunner* runner = StartRunner(&pool);
  SpawnProbe(runner, "a");
  Events().clear();
  engine::Destroy(&runner->GetGameObject());
  engine::Engine::Step();
  // Destruction waits for the end of the frame, so the probe still gets its tick and render. The
  // tick is 2 because StartRunner used up tick 1. Despawning before the shutdown report holds on
  // this path too.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Tick 2 a", "Render a", "Despawned a with state", "Shutdown Ok"}));
}

TEST_F(NetworkRunnerTest, ACallbackObjectThatIsDestroyedIsSkipped) {
  class CallbackComponent : public engine::Component, public net::INetworkRunnerCallbacks {
   public:
    void OnShutdown(net::NetworkRunner*, net::ShutdownReason) override { Events().push_back("component shutdown"); }
  };
  net::NetworkRunner* runner = StartRunner();
  auto* go = engine::GameObject::Create("Callbacks");
  runner->AddCallbacks(go->AddComponent<CallbackComponent>());
  engine::Destroy(go);
  // Lets the destruction take effect; until the frame ends the component still exists and would be
  // called.
  engine::Engine::Step();
  Events().clear();
  runner->Shutdown(false);
  // The recorder is still called, so the destroyed component is passed over without stopping the
  // callbacks of the others. A call into it would add "component shutdown".
  EXPECT_EQ(Events(), (std::vector<std::string>{"Shutdown Ok"}));
}

class ScenePiece : public net::NetworkBehaviour {
 public:
  net::Networked<int> Value{this, 5};
  std::string Name;
  // Reads Value inside Spawned, so the logged 5 shows that defaults are in place before this
  // callback runs.
  void Spawned() override { Events().push_back("Spawned scene " + Name + " " + std::to_string(Value)); }
};

TEST_F(NetworkRunnerTest, NetworkedSceneChangeSpawnsTheScenesObjectsInOrderBeforeTheyRunAFrame) {
  engine::SceneManager::RegisterScene("NetArena", [](const engine::Scene&) {
    for (const char* name : {"first", "second"}) {
      auto* go = engine::GameObject::Create(name);
      go->AddComponent<net::NetworkObject>();
      // Set while the scene is being built. The runner spawns the objects only after that, so
      // Spawned already sees the name.
      go->AddComponent<ScenePiece>()->Name = name;
    }
  });
  net::NetworkRunner* runner = StartRunner();
  runner->SetActiveScene("NetArena");
  // The start of the load is reported inside SetActiveScene, before any step.
  EXPECT_EQ(Events(), (std::vector<std::string>{"SceneLoadStart"}));
  engine::Engine::StepFrames(3);
  // Must stop the test if it fails, because the range built below would otherwise run past the end
  // of the log.
  ASSERT_GE(Events().size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(Events().begin(), Events().begin() + 4),
      (std::vector<std::string>{"SceneLoadStart", "Spawned scene first 5", "Spawned scene second 5", "SceneLoadDone"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name, "NetArena");
  auto objects = runner->SpawnedObjects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_TRUE(objects[0]->IsSceneObject());
  EXPECT_FALSE(objects[0]->Prefab().IsValid());
  // The only peer is the host and so holds state authority; nobody was given input authority over
  // a placed object.
  EXPECT_TRUE(objects[0]->HasStateAuthority());
  EXPECT_FALSE(objects[0]->HasInputAuthority());
}

TEST_F(NetworkRunnerTest, TheNextSceneChangeDespawnsTheOldScenesObjectsAndSpawnedOnesLeftInIt) {
  engine::SceneManager::RegisterScene("NetRoomA", [](const engine::Scene&) {
    auto* go = engine::GameObject::Create("placedA");
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<Probe>()->Tag = "placedA";
  });
  engine::SceneManager::RegisterScene("NetRoomB", [](const engine::Scene&) {});
  net::NetworkRunner* runner = StartRunner();
  runner->SetActiveScene("NetRoomA");
  engine::Engine::StepFrames(3);
  Probe* loose = SpawnProbe(runner, "loose");  // spawned into the active scene, not kept across loads
  ASSERT_EQ(runner->SpawnedCount(), 2u);
  Events().clear();
  runner->SetActiveScene("NetRoomB");
  engine::Engine::StepFrames(3);
  // Searches for single entries because both probes also log ticks and renders, and the order of
  // the two despawns is not part of the check.
  EXPECT_NE(std::find(Events().begin(), Events().end(), "Despawned placedA with state"), Events().end());
  EXPECT_NE(std::find(Events().begin(), Events().end(), "Despawned loose with state"), Events().end());
  EXPECT_EQ(runner->SpawnedCount(), 0u);
  EXPECT_TRUE(runner->IsRunning()) << "the runner's own object survives scene loads";
  (void)loose;
}

TEST_F(NetworkRunnerTest, AnUnknownSceneIsLoggedAndNothingLoads) {
  net::NetworkRunner* runner = StartRunner();
  engine::LogCapture log;
  runner->SetActiveScene("NoSuchScene");
  engine::Engine::StepFrames(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchScene"));
  // Only the end of a load is ruled out; the test makes no claim about SceneLoadStart.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "SceneLoadDone"), 0);
}

TEST_F(NetworkRunnerTest, NothingSpawnsOnARunnerThatIsNotRunning) {
  net::NetworkRunner* runner = MakeRunner();
  engine::LogCapture log;
  // The template itself is valid, so the null result comes from the runner's state alone.
  EXPECT_EQ(runner->Spawn(ProbeTemplate()), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the runner is not running"));
}

}  // namespace
}  // namespace nettest
