/*
 * Starts a network session whose runner uses a BasicNetworkPooler as its object pool, then checks
 * how the pooler fills its queues, lends instances to spawns, takes them back on despawn and tears
 * its pools down. The fixture registers three probe templates but lists two of them with the
 * pooler, so the third shows how a template without a queue behaves. Tests spawn and despawn
 * through the runner and read queue counts and directories from the pooler. Where a test looks for
 * destroyed objects, it steps the engine first.
 */
#include <gtest/gtest.h>

#include "match/BasicNetworkPooler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Tweening.h"
#include "platform/engine/World.h"
#include "platform/net/NetworkBehaviour.h"
#include "platform/net/NetworkObject.h"
#include "platform/net/NetworkPrefabTable.h"
#include "platform/net/NetworkRunner.h"
#include "platform/net/Networked.h"
#include "tests/support/TestNames.h"

namespace {

// A pooled effect: a networked counter and a plain field that its own reset hook clears.
class PoolProbe : public net::NetworkBehaviour {
 public:
  // Not touched by ResetState, so its return to 0 in the reuse test has to come from outside this
  // hook.
  net::Networked<int> Hits{this, 0};
  int PlainHits = 0;
  // Never cleared, so the reuse test can tell one call of the hook from none or two.
  int Resets = 0;
  void ResetState() override {
    PlainHits = 0;
    ++Resets;
  }
};

// Registers a factory and then the prefab entry under the same name, which lets the runner spawn
// the probe by name. The lambda copies the name because it outlives this call, while the argument
// is often a temporary.
void RegisterProbe(const std::string& name) {
  engine::Templates::Register(name, [name](engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<net::NetworkObject>();
    go->AddComponent<PoolProbe>();
    return go;
  });
  net::NetworkPrefabTable::Register(name);
}

class BasicNetworkPoolerTest : public ::testing::Test {
 protected:
  // Templates come before the pools that are built from them, the pooler before the runner that
  // receives it, and the filling of the pools last, once the session runs.
  void SetUp() override {
    engine::Engine::Reset();
    RegisterProbe("PooledProbe");
    RegisterProbe("OtherPooledProbe");
    RegisterProbe("UnlistedProbe");
    engine::GameObject* app = engine::GameObject::Create("MainApp");
    // The pooler and the runner are created under this object, so keeping it across scene loads
    // keeps them too.
    engine::DontDestroyOnLoad(app);
    pooler = engine::GameObject::Create("BasicNetworkPooler", &app->GetTransform())->AddComponent<BasicNetworkPooler>();
    ScenePoolObjectsData data;
    // The listed templates sit in two different categories. UnlistedProbe is in neither, so it can
    // be spawned but has no queue.
    data.PlayerAttacks = {"PooledProbe"};
    data.Texts = {"OtherPooledProbe"};
    pooler->SetPoolObjectsData(data);
    runner = engine::GameObject::Create("Session", &app->GetTransform())->AddComponent<net::NetworkRunner>();
    net::StartGameArgs args;
    args.SessionName = "pool-test";
    args.ObjectPool = pooler;
    runner->StartGame(args);
    engine::Engine::StepFrames(2);
    // A fatal failure here makes GoogleTest skip the test body, so no test works on a session that
    // did not start.
    ASSERT_TRUE(runner->IsRunning());
    pooler->CreateObjectPoolsAtStartup();
  }
  void TearDown() override { engine::Engine::Reset(); }

  net::NetworkObject* Spawn(const std::string& name) { return runner->Spawn(name); }
  net::NetworkPrefabRef Ref(const std::string& name) { return net::NetworkPrefabRef::FromName(name); }

  BasicNetworkPooler* pooler = nullptr;
  net::NetworkRunner* runner = nullptr;
};

TEST_F(BasicNetworkPoolerTest, StartFillsOneQueueOfTenInactiveInstancesPerListedTemplateInItsDirectory) {
  EXPECT_EQ(pooler->QueuedCount(Ref("PooledProbe")), 10);
  EXPECT_EQ(pooler->QueuedCount(Ref("OtherPooledProbe")), 10);
  EXPECT_EQ(pooler->QueuedCount(Ref("UnlistedProbe")), 0);
  engine::Transform* dir = pooler->GetPoolDirectory(Ref("PooledProbe"));
  // Fatal, because the name and child checks below would otherwise look at the pooler's own
  // transform instead of a directory.
  ASSERT_NE(dir, &pooler->GetTransform());
  EXPECT_EQ(dir->GetGameObject().GetName(), "PooledProbe");
  ASSERT_EQ(dir->ChildCount(), 10);
  for (engine::Transform* child : dir->Children()) EXPECT_FALSE(child->GetGameObject().ActiveSelf());
}

// SetUp has already filled the pools, so they are destroyed and the engine stepped before the new
// data goes in. Two listings give 2 x 10 = 20 instances in one queue, and the queue of
// OtherPooledProbe is gone.
TEST_F(BasicNetworkPoolerTest, TheSameTemplateListedTwiceHasOneQueueWithTwiceTheInstances) {
  ScenePoolObjectsData data;
  data.PlayerAttacks = {"PooledProbe"};
  data.Miscs = {"PooledProbe"};
  pooler->DestroyPoolObjects();
  engine::Engine::Step();
  pooler->SetPoolObjectsData(data);
  pooler->CreateObjectPoolsAtStartup();
  EXPECT_EQ(pooler->PooledObjects().size(), 1u);
  EXPECT_EQ(pooler->QueuedCount(Ref("PooledProbe")), 20);
}

// With 11 spawned from a queue of 10, ten come from the queue and one is made in addition: 0 are
// left while all are out, and 11 are queued after the release, since the extra one stays in the
// pool.
struct GrowthCase {
  std::string Template;
  int Spawned;
  int QueuedWhileOut;  // instances left in the queue while all are spawned
  int QueuedAfterRelease;
  bool Pooled;  // spawned instances sit under the pool and survive their release
};

std::string CaseName(const GrowthCase& c) { return testsupport::JoinName(c.Template, c.Spawned, "spawned"); }

class PoolGrowthTest : public BasicNetworkPoolerTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PoolGrowthTest, SpawnsTakeFromTheQueueGrowItWhenEmptyAndReleaseUnlistedTemplatesByDestroying) {
  const GrowthCase& c = GetParam();
  // Refs rather than raw pointers: an unlisted instance is destroyed on release, and its Ref then
  // tests false in the count at the end.
  std::vector<engine::Ref<net::NetworkObject>> out;
  for (int i = 0; i < c.Spawned; ++i) {
    net::NetworkObject* obj = Spawn(c.Template);
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->GetGameObject().ActiveSelf());
    out.emplace_back(obj);
  }
  EXPECT_EQ(pooler->QueuedCount(Ref(c.Template)), c.QueuedWhileOut);
  // The last instance is the telling one: in the rows of 11 and 12 it was made after the queue ran
  // empty and must still sit under the pool.
  EXPECT_EQ(out.back()->GetTransform().IsChildOf(&pooler->GetTransform()), c.Pooled);
  for (auto& obj : out) runner->Despawn(obj.Get());
  engine::Engine::Step();
  EXPECT_EQ(pooler->QueuedCount(Ref(c.Template)), c.QueuedAfterRelease);
  int alive = 0;
  for (auto& obj : out) alive += obj ? 1 : 0;
  EXPECT_EQ(alive, c.Pooled ? c.Spawned : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PoolGrowthTest,
                         ::testing::Values(GrowthCase{"PooledProbe", 3, 7, 10, true},
                                           GrowthCase{"PooledProbe", 10, 0, 10, true},
                                           GrowthCase{"PooledProbe", 11, 0, 11, true},
                                           GrowthCase{"OtherPooledProbe", 12, 0, 12, true},
                                           GrowthCase{"UnlistedProbe", 3, 0, 0, false}),
                         testsupport::RowName());

TEST_F(BasicNetworkPoolerTest, AReusedInstanceComesBackAsItWasMade) {
  pooler->DestroyPoolObjects();
  engine::Engine::Step();
  // Has to be set before the pools are created. With a single queued instance, the second spawn
  // must return the one just released.
  pooler->SetDefaultPoolSize(1);
  pooler->CreateObjectPoolsAtStartup();

  net::NetworkObject* first = Spawn("PooledProbe");
  auto* probe = first->GetGameObject().GetComponent<PoolProbe>();
  probe->Hits = 7;
  probe->PlainHits = 7;
  first->GetTransform().SetLocalScale({0, 0, 0});  // a shrink-away effect ran to its end
  first->GetGameObject().SetLayer(1);
  engine::Tween shrink = engine::tween::Scale(first->GetTransform(), 0.5f, 10);
  // No engine step follows, so stopping the tween and requeueing the instance have to happen
  // within this call.
  runner->Despawn(first);
  EXPECT_FALSE(shrink.IsActive()) << "a tween on a released instance keeps running";

  net::NetworkObject* again = Spawn("PooledProbe");
  ASSERT_EQ(again, first) << "the pool of one hands the same instance out";
  EXPECT_EQ(again->GetTransform().GetLocalScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_EQ(again->GetGameObject().GetLayer(), 0);
  EXPECT_EQ(probe->Hits.Get(), 0);
  EXPECT_EQ(probe->PlainHits, 0);
  // One call over spawn, release and spawn again; a hook run on each spawn would give 2.
  EXPECT_EQ(probe->Resets, 1);
}

// One instance is spawned when the pools go down. The child count of 0 shows that it disappears
// along with the nine still queued.
TEST_F(BasicNetworkPoolerTest, ShutdownLeavesNoPoolAndTheNextStartRefillsIt) {
  Spawn("PooledProbe");
  pooler->DestroyPoolObjects();
  engine::Engine::Step();
  EXPECT_EQ(pooler->GetTransform().ChildCount(), 0);
  EXPECT_TRUE(pooler->PooledObjects().empty());
  pooler->CreateObjectPoolsAtStartup();
  EXPECT_EQ(pooler->QueuedCount(Ref("PooledProbe")), 10);
  EXPECT_EQ(pooler->GetPoolDirectory(Ref("PooledProbe"))->ChildCount(), 10);
}

// Without a step between the two calls the old directories still await destruction. Instances
// placed in them would die in the step below; afterwards two directories are left, one for each
// listed template.
TEST_F(BasicNetworkPoolerTest, ARefillInTheFrameOfTheShutdownDoesNotUseTheDyingDirectories) {
  pooler->DestroyPoolObjects();
  pooler->CreateObjectPoolsAtStartup();
  engine::Engine::Step();
  EXPECT_EQ(pooler->QueuedCount(Ref("PooledProbe")), 10);
  EXPECT_EQ(pooler->GetTransform().ChildCount(), 2);
}

}  // namespace
