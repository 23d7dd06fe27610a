/*
 * Follows networked objects through a runner: spawn, tick, render, despawn, reuse of the instance
 * and references that outlive it. The tests start a runner from the fixture, spawn probes and then
 * read properties back or compare the shared Events() log with an exact sequence. Probes, pools
 * and test callbacks write to that one log, so tests clear it after set-up to leave just the steps
 * under check. Tests that depend on an instance being handed out again pass a pool to StartRunner;
 * the others run on the default, which instantiates and destroys.
 */
#include "NetTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/net/NetworkObjectPoolDefault.h"
#include "platform/net/NetworkRef.h"

namespace nettest {
namespace {

class SpawnTest : public NetFixture {};

TEST_F(SpawnTest, SpawnStampsIdentityAuthorityAndPlacement) {
  net::NetworkRunner* runner = StartRunner();
  net::NetworkObject* obj =
      runner->Spawn(ProbeTemplate(), {1, 0, 2}, engine::Quaternion::Euler(0, 90, 0), runner->LocalPlayer());
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->IsValid());
  EXPECT_TRUE(obj->Id().IsValid());
  EXPECT_EQ(obj->Prefab(), ProbeTemplate());
  EXPECT_EQ(obj->Prefab().Name(), "NetProbe");
  EXPECT_EQ(obj->Runner(), runner);
  EXPECT_EQ(obj->InputAuthority(), runner->LocalPlayer());
  EXPECT_TRUE(obj->HasInputAuthority());
  EXPECT_TRUE(obj->HasStateAuthority());
  EXPECT_EQ(obj->GetTransform().GetPosition(), (engine::Vector3{1, 0, 2}));
  // The yaw passes through a quaternion and back, so it gets a tolerance, while the position has
  // to match exactly.
  EXPECT_NEAR(obj->GetTransform().GetYaw(), 90, 1e-3);
  net::NetworkObject* found = nullptr;
  EXPECT_TRUE(runner->TryGetNetworkObject(obj->Id(), found));
  EXPECT_EQ(found, obj);

  // A bot's hero or an effect: no input authority.
  net::NetworkObject* bot = runner->Spawn(ProbeTemplate());
  // Input authority comes from the player given to Spawn, so it is none here; state authority does
  // not depend on a player and holds for both objects.
  EXPECT_TRUE(bot->InputAuthority().IsNone());
  EXPECT_FALSE(bot->HasInputAuthority());
  EXPECT_TRUE(bot->HasStateAuthority());
  EXPECT_NE(bot->Id(), obj->Id());
}

TEST_F(SpawnTest, BeforeSpawnedRunsWithStateReadyAndBeforeSpawned) {
  net::NetworkRunner* runner = StartRunner();
  int seenCounter = 0;
  net::NetworkObject* obj = runner->Spawn(ProbeTemplate(), {}, engine::Quaternion::Identity(), {},
                                          [&](net::NetworkRunner*, net::NetworkObject* o) {
                                            auto* p = o->GetGameObject().GetComponent<Probe>();
                                            // Reading the default 7 here shows that the networked
                                            // state is set up before the callback runs. The 42
                                            // written next must survive the rest of the spawn, so
                                            // nothing may reset the properties after this point.
                                            seenCounter = p->Counter;
                                            p->Counter = 42;
                                            Events().push_back("before");
                                          });
  EXPECT_EQ(seenCounter, 7);
  EXPECT_EQ(obj->GetGameObject().GetComponent<Probe>()->Counter, 42);
  EXPECT_EQ(Events(), (std::vector<std::string>{"before", "Spawned probe"}));
}

TEST_F(SpawnTest, PoolReuseResetsNetworkedPropertiesToTheirDefaultsAndCallsTheResetHook) {
  net::NetworkRunner* runner = StartRunner(&pool);
  Probe* p = SpawnProbe(runner, "first");
  EXPECT_EQ(pool.Created, 1);
  EXPECT_EQ(p->ResetCount, 0) << "a fresh instance needs no reset";
  // Move each property away from its default, so that one the reuse fails to restore shows up
  // below.
  p->Counter = 99;
  p->Flag = false;
  p->Temper = Mood::Calm;
  p->Speed = 9.75f;
  p->Timer = net::TickTimer::CreateFromSeconds(runner, 3);
  p->Plain = 5;
  net::NetworkObject* obj = p->Object();
  // Copied before the despawn, because the object's own id turns invalid with it.
  const net::NetworkId firstId = obj->Id();

  runner->Despawn(obj);
  EXPECT_EQ(pool.Released, 1);
  EXPECT_FALSE(obj->IsValid());
  EXPECT_FALSE(obj->Id().IsValid());
  EXPECT_FALSE(runner->Exists(firstId));
  EXPECT_FALSE(obj->GetGameObject().ActiveSelf()) << "back in the pool";
  EXPECT_EQ(pool.Ready(ProbeTemplate()), 1u);

  Probe* again = SpawnProbe(runner, "second");
  // The checks below mean something only if this is the same instance, so a different one ends the
  // test here.
  ASSERT_EQ(again, p) << "the pool hands the same instance out again";
  EXPECT_EQ(pool.Created, 1);
  EXPECT_NE(again->Object()->Id(), firstId) << "a new spawn, a new id";
  EXPECT_EQ(again->Counter, 7);
  EXPECT_TRUE(again->Flag);
  EXPECT_EQ(again->Temper, Mood::Angry);
  EXPECT_FLOAT_EQ(again->Speed, 2.5f);
  EXPECT_FALSE(again->Timer.Get().IsRunning());
  // Plain is not networked state, so its return to 0 is checked apart from the property defaults.
  // The count of 1 shows the reset hook ran once between the first spawn and the second.
  EXPECT_EQ(again->Plain, 0);
  EXPECT_EQ(again->ResetCount, 1);
}

TEST_F(SpawnTest, DespawnRunsDespawnedThenReleasesAndIsANoOpTheSecondTime) {
  class OrderPool : public TestPool {
   public:
    void ReleaseInstance(net::NetworkRunner* r, net::NetworkObject* o, bool scene) override {
      // Records whether the object still counts as valid when the runner hands it back, then
      // passes the call on so that the base pool keeps its books.
      Events().push_back(std::string("release valid=") + (o->IsValid() ? "yes" : "no"));
      TestPool::ReleaseInstance(r, o, scene);
    }
  } orderPool;
  net::NetworkRunner* runner = StartRunner(&orderPool);
  Probe* p = SpawnProbe(runner, "x");
  Events().clear();
  runner->Despawn(p->Object());
  runner->Despawn(p->Object());
  // The behaviour still has its state in Despawned, and the object is invalid by the time the pool
  // gets it. The second call adds neither a log entry nor a release.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Despawned x with state", "release valid=no"}));
  EXPECT_EQ(orderPool.Released, 1);
  // The pool is a local of this test while the runner belongs to the fixture, so the runner has to
  // stop before the pool goes out of scope.
  runner->Shutdown(false);
}

TEST_F(SpawnTest, TheDefaultPoolInstantiatesAndDestroys) {
  net::NetworkRunner* runner = StartRunner();
  net::NetworkObject* obj = runner->Spawn(ProbeTemplate());
  // The Ref turns false once its object is destroyed, which a plain pointer could not show.
  engine::Ref<engine::GameObject> go(&obj->GetGameObject());
  runner->Despawn(obj);
  EXPECT_TRUE(go) << "destroyed at the end of the frame";
  engine::Engine::Step();
  EXPECT_FALSE(go);
}

TEST_F(SpawnTest, AnUnknownOrBrokenTemplateSpawnsNothing) {
  net::NetworkRunner* runner = StartRunner();
  // This template builds a game object without a NetworkObject, so the name is found but the
  // result cannot be spawned.
  engine::Templates::Register("NetPlain",
                              [](engine::Transform* parent) { return engine::GameObject::Create("NetPlain", parent); });
  engine::LogCapture log;
  EXPECT_EQ(runner->Spawn(net::NetworkPrefabRef{999999}), nullptr);
  EXPECT_EQ(runner->Spawn("NetPlain"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has no NetworkObject"));
  // A failed spawn must leave nothing behind in the runner's list.
  EXPECT_EQ(runner->SpawnedCount(), 0u);
}

TEST_F(SpawnTest, TemplateTableMapsIdsAndNamesBothWays) {
  net::NetworkPrefabRef a = net::NetworkPrefabTable::Register("NetTableA");
  net::NetworkPrefabRef b = net::NetworkPrefabRef::FromName("NetTableB");
  EXPECT_NE(a, b);
  EXPECT_EQ(net::NetworkPrefabTable::Register("NetTableA"), a);
  // FromName registered the name it did not know, so Find sees it. Find itself registers nothing:
  // an unknown name gives an empty optional.
  EXPECT_EQ(net::NetworkPrefabTable::Find("NetTableB"), b);
  EXPECT_FALSE(net::NetworkPrefabTable::Find("NetTableC").has_value());
  EXPECT_EQ(a.Name(), "NetTableA");
  EXPECT_EQ(net::NetworkPrefabRef{}.Name(), "");
}

TEST_F(SpawnTest, FixedUpdateNetworkRunsInSpawnOrderOncePerTickThenRenderOncePerFrame) {
  net::NetworkRunner* runner = StartRunner(&pool);
  Probe* a = SpawnProbe(runner, "a");
  SpawnProbe(runner, "b");
  SpawnProbe(runner, "c");
  // Reusing a's instance later puts it last: order is spawn order, not creation order.
  runner->Despawn(a->Object());
  SpawnProbe(runner, "a2");
  Events().clear();
  const int t = runner->Tick();
  // One frame worth two ticks. All three probes finish tick t + 1 before one of them starts t + 2,
  // and rendering follows once, after both ticks.
  engine::Engine::Step(2.0f / 60);
  EXPECT_EQ(Events(), (std::vector<std::string>{fmt::format("Tick {} b", t + 1), fmt::format("Tick {} c", t + 1),
                                                fmt::format("Tick {} a2", t + 1), fmt::format("Tick {} b", t + 2),
                                                fmt::format("Tick {} c", t + 2), fmt::format("Tick {} a2", t + 2),
                                                "Render b", "Render c", "Render a2"}));
}

TEST_F(SpawnTest, SpawnsDuringATickJoinFromTheNextTickAndDespawnsStopAtOnce) {
  net::NetworkRunner* runner = StartRunner(&pool);
  Probe* a = SpawnProbe(runner, "a");
  Probe* b = SpawnProbe(runner, "b");
  a->OnTick = [&](Probe* self) {
    // Plain serves as a run-once guard: the first tick reads 0 and goes on, later ticks return
    // here.
    if (self->Plain++ != 0) return;
    // b comes after a in spawn order, so its turn in this tick is still ahead; the log has no tick
    // of b, which shows the despawn takes effect within the pass.
    runner->Despawn(b->Object());
    // The new probe is spawned and rendered in this frame, but its first tick is t + 2.
    SpawnProbe(runner, "new");
  };
  Events().clear();
  const int t = runner->Tick();
  engine::Engine::Step();
  engine::Engine::Step();
  EXPECT_EQ(Events(),
            (std::vector<std::string>{fmt::format("Tick {} a", t + 1), "Despawned b with state", "Spawned new",
                                      "Render a", "Render new", fmt::format("Tick {} a", t + 2),
                                      fmt::format("Tick {} new", t + 2), "Render a", "Render new"}));
}

TEST_F(SpawnTest, DisabledOrInactiveBehavioursAreNotTicked) {
  net::NetworkRunner* runner = StartRunner();
  Probe* a = SpawnProbe(runner, "a");
  Probe* b = SpawnProbe(runner, "b");
  // Two ways to switch a behaviour off: the component alone, or the whole game object. The empty
  // log also rules out rendering.
  a->SetEnabled(false);
  b->GetGameObject().SetActive(false);
  Events().clear();
  engine::Engine::Step();
  EXPECT_TRUE(Events().empty());
}

TEST_F(SpawnTest, AnObjectDestroyedWhileSpawnedIsDespawnedAndForgotten) {
  net::NetworkRunner* runner = StartRunner();
  Probe* a = SpawnProbe(runner, "a");
  const net::NetworkId id = a->Object()->Id();
  engine::Destroy(&a->GetGameObject());
  // Destroy takes effect during the next step, so clearing the log here does not lose the
  // Despawned entry.
  Events().clear();
  engine::Engine::Step();
  // Searched for rather than compared with the whole log, since the step may log other calls
  // before the object goes.
  EXPECT_NE(std::find(Events().begin(), Events().end(), "Despawned a with state"), Events().end());
  EXPECT_FALSE(runner->Exists(id));
  // A second step stays silent: the runner no longer holds the destroyed object.
  Events().clear();
  engine::Engine::Step();
  EXPECT_TRUE(Events().empty());
}

TEST_F(SpawnTest, ANetworkRefReadsNoneOnceItsTargetIsDespawnedEvenWhenTheInstanceIsReused) {
  net::NetworkRunner* runner = StartRunner(&pool);
  Probe* target = SpawnProbe(runner, "target");
  Probe* holder = SpawnProbe(runner, "holder");

  // Three ways to hold the target: by behaviour, by object and inside a networked property owned
  // by holder. All of them must go empty together.
  net::NetworkRef<Probe> toBehaviour(target);
  net::NetworkRef<net::NetworkObject> toObject(target->Object());
  net::Networked<net::NetworkRef<Probe>> networked{holder};
  networked = target;
  EXPECT_EQ(toBehaviour.Get(), target);
  EXPECT_EQ(toObject.Get(), target->Object());
  EXPECT_EQ(networked.Get().Get(), target);
  EXPECT_EQ(networked.Get()->Tag, "target");

  runner->Despawn(target->Object());
  EXPECT_EQ(toBehaviour.Get(), nullptr);
  EXPECT_EQ(toObject.Get(), nullptr);
  EXPECT_FALSE(networked.Get());

  Probe* reused = SpawnProbe(runner, "reused");
  // The address is the same as before, so a reference has to tell spawns apart by more than the
  // pointer.
  ASSERT_EQ(reused, target);
  EXPECT_EQ(toBehaviour.Get(), nullptr) << "the old reference does not follow the instance";
  EXPECT_EQ(net::NetworkRef<Probe>(reused).Get(), reused);
  EXPECT_EQ(net::NetworkRef<Probe>(nullptr).Get(), nullptr);
}

}  // namespace
}  // namespace nettest
