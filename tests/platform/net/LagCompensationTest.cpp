/*
 * Checks which implementation a runner's lag-compensation queries reach and what state the
 * caller's results are in. A runner's own implementation is used before the process-wide one, and
 * with neither a query finds nothing. FakeQueries writes each call as text into Asked, including
 * what the result arguments held on arrival, so stale results passed in by a test would show up
 * there.
 */
#include "platform/net/ILagCompensation.h"

#include "NetTestSupport.h"
#include "platform/engine/Debug.h"

namespace nettest {
namespace {

// Answers one hit per query and records what it was asked.
class FakeQueries : public net::ILagCompensation {
 public:
  // The list size is noted before the hit is added, so it tells what the caller's list held on
  // arrival. Only this query yields a hit; the other three record the call and report nothing.
  int OverlapSphere(const engine::Vector3& center, float radius, net::PlayerRef player,
                    std::vector<net::LagCompensatedHit>& hits, int layerMask) override {
    Asked.push_back(
        fmt::format("sphere r={} player={} mask={} listed={}", radius, player.Index, layerMask, hits.size()));
    // With no Target set the hit carries a null transform, because an empty reference cannot be
    // asked for one.
    hits.push_back({Target, Target ? Ref(&Target->GetTransform()) : nullptr, center, {}, 0});
    return 1;
  }
  int OverlapBox(const engine::Vector3&, const engine::Vector3&, const engine::Quaternion&, net::PlayerRef,
                 std::vector<net::LagCompensatedHit>& hits, int) override {
    Asked.push_back(fmt::format("box listed={}", hits.size()));
    return 0;
  }
  bool Raycast(const engine::Vector3&, const engine::Vector3&, float length, net::PlayerRef,
               net::LagCompensatedHit& hit, int) override {
    Asked.push_back(fmt::format("ray len={} cleared={}", length, hit.GameObject ? "no" : "yes"));
    return false;
  }
  int RaycastAll(const engine::Vector3&, const engine::Vector3&, float, net::PlayerRef,
                 std::vector<net::LagCompensatedHit>& hits, int) override {
    Asked.push_back(fmt::format("rayall listed={}", hits.size()));
    return 0;
  }
  static engine::Ref<engine::Transform> Ref(engine::Transform* t) { return engine::Ref<engine::Transform>(t); }
  std::vector<std::string> Asked;
  engine::Ref<engine::GameObject> Target;
};

class LagCompensationTest : public NetFixture {
 protected:
  // The installed fakes are locals of the test bodies and are already gone here, so the
  // process-wide pointer must be reset before anything else can query through it.
  void TearDown() override {
    net::SetLagCompensationProvider(nullptr);
    NetFixture::TearDown();
  }
};

TEST_F(LagCompensationTest, WithoutAnImplementationQueriesFindNothingAndSaySoOnce) {
  net::NetworkRunner* runner = StartRunner();
  // Three stale entries, and a distance of 5 below, make the clearing visible; fresh results would
  // pass even if nothing were reset.
  std::vector<net::LagCompensatedHit> hits(3);
  net::LagCompensatedHit hit;
  hit.Distance = 5;
  engine::LogCapture log;
  EXPECT_EQ(runner->LagCompensation().OverlapSphere({}, 1, runner->LocalPlayer(), hits, -1), 0);
  EXPECT_TRUE(hits.empty()) << "the caller's list is cleared";
  EXPECT_FALSE(runner->LagCompensation().Raycast({}, {1, 0, 0}, 4, runner->LocalPlayer(), hit, -1));
  EXPECT_EQ(hit.Distance, 0);
  EXPECT_EQ(runner->LagCompensation().RaycastAll({}, {1, 0, 0}, 4, {}, hits, -1), 0);
  // Three queries of different kinds ran, so the message is limited to one overall, not one per
  // kind.
  EXPECT_EQ(log.Count("No lag-compensation implementation"), 1);
}

TEST_F(LagCompensationTest, QueriesGoToTheInstalledImplementationWithAClearedList) {
  FakeQueries fake;
  fake.Target = engine::GameObject::Create("Enemy");
  net::SetLagCompensationProvider(&fake);
  net::NetworkRunner* runner = StartRunner();
  std::vector<net::LagCompensatedHit> hits(2);
  net::LagCompensatedHit hit;
  hit.GameObject = fake.Target;

  // The mask 1 << 7 appears as 128 in the record. The list goes from two stale entries to none,
  // then to the one hit the fake adds.
  EXPECT_EQ(runner->LagCompensation().OverlapSphere({1, 0, 1}, 2.5f, runner->LocalPlayer(), hits, 1 << 7), 1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].GameObject.Get(), fake.Target.Get());
  EXPECT_EQ(hits[0].Transform.Get(), &fake.Target->GetTransform());
  // The list still holds the sphere's hit at this point, so "listed=0" for the box shows that it
  // is emptied again before each query.
  runner->LagCompensation().OverlapBox({}, {1, 1, 1}, engine::Quaternion::Identity(), {}, hits, -1);
  // The hit was given an object above, so "cleared=yes" proves that the single result is reset
  // too, not just the lists.
  runner->LagCompensation().Raycast({}, {0, 0, 1}, 3, {}, hit, -1);
  runner->LagCompensation().RaycastAll({}, {0, 0, 1}, 3, {}, hits, -1);
  EXPECT_EQ(fake.Asked, (std::vector<std::string>{"sphere r=2.5 player=1 mask=128 listed=0", "box listed=0",
                                                  "ray len=3 cleared=yes", "rayall listed=0"}));

  // A hit whose object was destroyed since reads as none.
  net::LagCompensatedHit kept;
  kept.GameObject = fake.Target;
  engine::Destroy(fake.Target);
  // The step gives the destruction a frame to take effect; the kept hit then reads as empty
  // without having been touched.
  engine::Engine::Step();
  EXPECT_FALSE(kept.GameObject);
}

TEST_F(LagCompensationTest, ARunnersOwnImplementationWinsOverTheProcessWideOne) {
  FakeQueries global, own;
  net::SetLagCompensationProvider(&global);
  net::NetworkRunner* runner = StartRunner();
  runner->SetLagCompensation(&own);
  std::vector<net::LagCompensatedHit> hits;
  runner->LagCompensation().OverlapBox({}, {1, 1, 1}, engine::Quaternion::Identity(), {}, hits, -1);
  // Checking the global fake as well rules out that the query went to both.
  EXPECT_TRUE(global.Asked.empty());
  EXPECT_EQ(own.Asked.size(), 1u);
}

}  // namespace
}  // namespace nettest
