/*
 * Tests the shared helper functions: text formatting, JSON conversion, chance and shuffling,
 * target search and line of sight, reachability, account age, server time and object clean-up. The
 * helpers reach the game through replaceable hooks, namely the GameContext readers and the lag
 * compensation provider. The fixture installs SphereWorld as that provider, so sight rays run
 * against spheres placed by the test, and removes it again afterwards. Destroyed objects disappear
 * only at FlushDestroys, and pending tasks advance with Engine::Step, so the order of those calls
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/AIStyleData.h"
#include "common/ClipboardExtension.h"
#include "common/SingleRewardContent.h"
#include "common/Utilities.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/net/ILagCompensation.h"

using engine::Vector3;

namespace {

// The fixture's layer reader returns this number for "Wall". Of the two layers, only this one
// blocks sight.
constexpr int kWallLayer = 7;
constexpr int kEnemyLayer = 9;

// Ray queries against spheres; the nearest sphere the ray enters is the first hit.
class SphereWorld : public net::ILagCompensation {
 public:
  struct Sphere {
    engine::GameObject* Object;
    float Radius;
  };
  std::vector<Sphere> Spheres;
  // Counts the rays cast, so a test can tell how many sight checks a search made.
  int RayCount = 0;
  net::PlayerRef LastPlayer;

  // The overlap queries and RaycastAll are stubs that report no hits; only Raycast is worked out
  // here.
  int OverlapSphere(const Vector3&, float, net::PlayerRef, std::vector<net::LagCompensatedHit>& hits, int) override {
    hits.clear();
    return 0;
  }
  int OverlapBox(const Vector3&, const Vector3&, const engine::Quaternion&, net::PlayerRef,
                 std::vector<net::LagCompensatedHit>& hits, int) override {
    hits.clear();
    return 0;
  }
  bool Raycast(const Vector3& origin, const Vector3& direction, float length, net::PlayerRef player,
               net::LagCompensatedHit& hit, int) override {
    ++RayCount;
    LastPlayer = player;
    // Starting from the ray's length makes a sphere entered beyond its end a miss.
    float best = length;
    bool found = false;
    for (const auto& s : Spheres) {
      const Vector3 c = s.Object->GetTransform().GetPosition();
      // Distance along the ray to the point nearest the sphere's centre. This is a length only if
      // `direction` is a unit vector.
      const float along = Vector3::Dot(c - origin, direction);
      // A centre behind the origin is ignored, even if the sphere's surface reaches in front of
      // it.
      if (along < 0) continue;
      const Vector3 closest = origin + direction * along;
      const float off = Vector3::Distance(closest, c);
      if (off > s.Radius) continue;
      // Steps back from the closest point to where the ray enters the surface, by Pythagoras. A
      // sphere of radius 0.1 centred 4.5 ahead on the ray is entered at 4.4. The value is negative
      // when the origin lies inside the sphere.
      const float enter = along - std::sqrt(s.Radius * s.Radius - off * off);
      if (enter <= best) {
        best = enter;
        hit = {};
        hit.GameObject = s.Object;
        hit.Transform = &s.Object->GetTransform();
        hit.Distance = enter;
        found = true;
      }
    }
    return found;
  }
  int RaycastAll(const Vector3&, const Vector3&, float, net::PlayerRef, std::vector<net::LagCompensatedHit>& hits,
                 int) override {
    hits.clear();
    return 0;
  }
};

class UtilitiesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    GameContext::Reset();
    // Other layer names resolve to -1, as for a layer that does not exist.
    GameContext::LayerFromNameReader = [](const std::string& name) { return name == "Wall" ? kWallLayer : -1; };
    net::SetLagCompensationProvider(&world);
    center = engine::GameObject::Create("Center");
  }
  void TearDown() override {
    // The provider is a pointer to the fixture's own `world`, so it has to be withdrawn before the
    // fixture is destroyed.
    net::SetLagCompensationProvider(nullptr);
    engine::Engine::Reset();
    GameContext::Reset();
    // Some tests set the clock; without this the next test would start from their time.
    engine::DateTime::ResetUtcStart();
  }

  // Creates an object and a sphere of the given radius that follows its position. An object
  // created without Place has no sphere, so rays pass through it.
  engine::GameObject* Place(const std::string& name, Vector3 p, int layer = kEnemyLayer, float radius = 0.25f) {
    auto* go = engine::GameObject::Create(name);
    go->GetTransform().SetPosition(p);
    go->SetLayer(layer);
    world.Spheres.push_back({go, radius});
    return go;
  }
  // Builds a hit by hand, so a test decides the order of the list itself instead of taking it from
  // a query.
  static net::LagCompensatedHit HitOf(engine::GameObject* go) {
    net::LagCompensatedHit h;
    h.GameObject = go;
    h.Transform = &go->GetTransform();
    h.Point = go->GetTransform().GetPosition();
    return h;
  }

  SphereWorld world;
  engine::GameObject* center = nullptr;
};

}  // namespace

// Without hours, whole hours are dropped and not added to the minutes: 3725 s is 1 h 2 min 5 s and
// reads 02:05, the same as 125 s. With hours they run on past a day: 90061 s gives 25:01:01.
// Negative time reads as zero.
TEST(UtilitiesText, RemainingTimeInString) {
  struct Case {
    int seconds;
    bool hours;
    const char* text;
  };
  const Case cases[] = {{75, false, "01:15"},     {3725, false, "02:05"},    {125, false, "02:05"},
                        {3725, true, "01:02:05"}, {35999, true, "09:59:59"}, {36000, true, "10:00:00"},
                        {0, false, "00:00"},      {0, true, "00:00:00"},     {59, false, "00:59"},
                        {600, false, "10:00"},    {-5, false, "00:00"},      {90061, true, "25:01:01"}};
  for (const auto& c : cases) EXPECT_EQ(Utilities::GetRemainingTimeInString(c.seconds, c.hours), c.text) << c.seconds;
}

// Two neighbouring units are shown, starting from the largest one that is not zero, and smaller
// ones are dropped: 8 days and 2 hours read "1w , 1d", and 3 hours and 61 seconds read "3h , 1m".
TEST(UtilitiesText, ParseTotalSeconds) {
  const std::pair<double, const char*> cases[] = {{86400 + 3600 + 60 + 1, "1d , 1h"},
                                                  {23 * 86400.0, "3w , 2d"},
                                                  {59 * 60.0, "0h , 59m"},
                                                  {28 * 86400.0, "0h , 0m"},
                                                  {0, "0h , 0m"},
                                                  {3 * 3600 + 61, "3h , 1m"},
                                                  {8 * 86400.0 + 7200, "1w , 1d"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(Utilities::ParseTotalSeconds(seconds), text) << seconds;
}

// White space goes from inside the text too, not only from its ends.
TEST(UtilitiesText, TrimmedString) {
  EXPECT_EQ(Utilities::GetTrimmedString(" ab c\r\n\td "), "abcd");
  EXPECT_EQ(Utilities::GetTrimmedString(""), "");
  EXPECT_EQ(Utilities::GetTrimmedString(" \t\r\n"), "");
}

TEST(UtilitiesText, JsonConversionOfRewards) {
  SingleRewardContent bundle;
  bundle.Name = "box_big";
  bundle.RewardContentType = Enums::RewardContentType::BigBox;
  SingleReward token;
  token.SetReward(2, 5, Enums::RewardType::CharacterToken, 7);
  bundle.Reward = {token};
  const std::string text = Utilities::GetConvertJson(bundle);
  // Comparing the exact text fixes the field order and the numeric form of the enums. Renumbering
  // RewardType would change the meaning of text already written.
  EXPECT_EQ(text, R"({"Reward":[{"RewardType":3,"MinAmount":2.0,"MaxAmount":5.0,"RewardID":7}],"Name":"box_big",)"
                  R"("RewardContentType":3})");
  auto back = Utilities::GetConvertReward<SingleRewardContent>(text);
  ASSERT_EQ(back.Reward.size(), 1u);
  EXPECT_EQ(back.Reward[0].RewardType, Enums::RewardType::CharacterToken);
  EXPECT_EQ(back.Reward[0].RewardID, 7);
  EXPECT_EQ(back.RewardContentType, Enums::RewardContentType::BigBox);
  engine::LogCapture log;
  // Text that cannot be parsed gives a default-constructed value and a warning; the caller gets no
  // exception.
  auto broken = Utilities::GetConvertReward<SingleRewardContent>("{not json");
  EXPECT_TRUE(broken.Reward.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not valid JSON"));
}

TEST(UtilitiesChance, Probability) {
  engine::RandomSource random(1234);
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(Utilities::CalculateProbability(0.0f, random));
    EXPECT_TRUE(Utilities::CalculateProbability(1.0f, random));
  }
  // 0.01 succeeds exactly on a draw of 0: compare with a copy of the source.
  int successes = 0;
  for (int i = 0; i < 3000; ++i) {
    // A copy of the source has the same state, so drawing from it shows the number the helper is
    // about to draw without using it up.
    engine::RandomSource peek = random;
    const bool drawZero = peek.Range(0, 100) == 0;
    const bool ok = Utilities::CalculateProbability(0.01f, random);
    EXPECT_EQ(ok, drawZero);
    successes += ok;
  }
  // The comparison above would also hold if neither side ever succeeded; this makes sure the draw
  // of 0 did occur.
  EXPECT_GT(successes, 0);
}

TEST(UtilitiesShuffle, FisherYates) {
  engine::RandomSource random(99);
  std::vector<int> one = {42};
  engine::RandomSource before = random;
  Utilities::ShuffleListPieces(one, random);
  EXPECT_EQ(one, std::vector<int>{42});
  // Both sources give the same next number, which they would not if the one-element shuffle had
  // advanced `random`.
  EXPECT_EQ(before.NextU64(), random.NextU64());  // no number drawn

  std::vector<int> list = {0, 1, 2, 3, 4, 5, 6, 7};
  engine::RandomSource replay = random;
  Utilities::ShuffleListPieces(list, random);
  std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7};
  // Repeats the algorithm on the copied source: draw k from the first n places, then swap it with
  // the last of them. Eight elements take seven draws, with n from 8 down to 2. Changing the order
  // or range of the draws in the helper changes the result for a given seed.
  for (int n = 8; n > 1;) {
    int k = replay.Range(0, n);
    --n;
    std::swap(expected[n], expected[k]);
  }
  EXPECT_EQ(list, expected);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

  std::array<int, 3> array = {1, 2, 3};
  // No source is passed, so the order cannot be predicted; sorting afterwards only shows that no
  // element was lost or doubled.
  Utilities::ShuffleArrayPieces(array);
  std::sort(array.begin(), array.end());
  EXPECT_EQ(array, (std::array<int, 3>{1, 2, 3}));
  std::vector<int> empty;
  Utilities::ShuffleListPieces(empty);
}

// A and B are both 2 away. A later hit must be strictly nearer to replace the best one, so
// swapping the list swaps the answer.
TEST_F(UtilitiesFixture, NearestHitTiesKeepTheEarlierOne) {
  auto* a = Place("A", {2, 0, 0});
  auto* b = Place("B", {0, 0, 2});  // same distance as A
  auto* c = Place("C", {3, 0, 0});
  const Utilities::HitList hits = {HitOf(c), HitOf(a), HitOf(b)};
  EXPECT_EQ(Utilities::GetClosesTransformInHits(center->GetTransform(), hits), &a->GetTransform());
  const Utilities::HitList swapped = {HitOf(b), HitOf(a)};
  EXPECT_EQ(Utilities::GetClosesTransformInHits(center->GetTransform(), swapped), &b->GetTransform());
  EXPECT_EQ(Utilities::GetClosesTransformInHits(center->GetTransform(), {}), nullptr);
  // The search starts from a best distance of 1000, so a target at exactly that distance is not
  // found, even as the only hit.
  auto* far = Place("Far", {1000, 0, 0});  // not closer than 1000
  EXPECT_EQ(Utilities::GetClosesTransformInHits(center->GetTransform(), {HitOf(far)}), nullptr);
}

TEST_F(UtilitiesFixture, DestroyedHitsAreSkipped) {
  auto* near = Place("Near", {1, 0, 0});
  auto* other = Place("Other", {4, 0, 0});
  const Utilities::HitList hits = {HitOf(near), HitOf(other)};
  // The spheres hold plain pointers. They are cleared before the object is deleted, or the sight
  // ray below would read a dead one.
  world.Spheres.clear();
  engine::Destroy(near);
  engine::World::FlushDestroys();
  EXPECT_EQ(Utilities::GetClosesTransformInHits(center->GetTransform(), hits), &other->GetTransform());
  EXPECT_EQ(Utilities::GetClosestVisibleEnemy(center->GetTransform(), hits), &other->GetTransform());
}

// Killed earlier in the same tick: the handles still resolve until the end of the frame, but the
// objects are gone for the game.
TEST_F(UtilitiesFixture, HitsDestroyedDuringTheTickAreSkipped) {
  using Search = std::function<engine::Transform*(const engine::Transform&, const Utilities::HitList&)>;
  // The three searches share one scene, so each has to skip dying targets by the same rule.
  const std::vector<std::pair<const char*, Search>> searches = {
      {"nearest", [](auto& c, auto& h) { return Utilities::GetClosesTransformInHits(c, h); }},
      {"nearest visible", [](auto& c, auto& h) { return Utilities::GetClosestVisibleEnemy(c, h); }},
      {"nearest visible, list", [](auto& c, auto& h) { return Utilities::GetClosestVisibleEnemyList(c, h, {}); }},
  };
  for (const auto& [name, search] : searches) {
    auto* dead = Place("Dead", {1, 0, 0});
    // The child has its own handle and, at 1.5, lies nearer than Alive. It dies with its parent
    // though Destroy is never called on it, so checking only the hit object's own destruction
    // would return it.
    auto* child = engine::GameObject::Create("DeadChild", &dead->GetTransform());
    child->GetTransform().SetPosition({1.5f, 0, 0});
    auto* alive = Place("Alive", {4, 0, 0});
    const Utilities::HitList hits = {HitOf(dead), HitOf(child), HitOf(alive)};
    engine::Destroy(dead);
    // Confirms that the destruction is still pending; if the handle were already empty, the test
    // would only repeat the case above.
    ASSERT_NE(hits[0].GameObject.Get(), nullptr) << "the handle should still resolve this frame";
    EXPECT_EQ(search(center->GetTransform(), hits), &alive->GetTransform()) << name;
    world.Spheres.clear();
    engine::World::FlushDestroys();
  }
}

// The wall sits halfway to Hidden, so the nearest hit is passed over in favour of Open at 3. With
// Open excluded the answer is Farther at 4, and with both excluded only the walled target is left,
// so nothing is returned.
TEST_F(UtilitiesFixture, VisibleSearchSkipsWalledAndExcludedTargets) {
  auto* hidden = Place("Hidden", {0, 0, 2});
  Place("Wall", {0, 0, 1}, kWallLayer, 0.3f);
  auto* open = Place("Open", {3, 0, 0});
  auto* farther = Place("Farther", {4, 0, 0});
  const Utilities::HitList hits = {HitOf(hidden), HitOf(open), HitOf(farther)};
  EXPECT_EQ(Utilities::GetClosestVisibleEnemy(center->GetTransform(), hits), &open->GetTransform());
  EXPECT_EQ(Utilities::GetClosestVisibleEnemy(center->GetTransform(), hits, &open->GetTransform()),
            &farther->GetTransform());
  EXPECT_EQ(Utilities::GetClosestVisibleEnemyList(center->GetTransform(), hits,
                                                  {&open->GetTransform(), &farther->GetTransform()}),
            nullptr);
  EXPECT_EQ(Utilities::GetClosestVisibleEnemy(center->GetTransform(), {}), nullptr);
}

// A ray is costly, so distance is compared first. From near to far, only A beats the best and one
// ray is cast; from far to near, each hit beats the one before and takes its own ray.
TEST_F(UtilitiesFixture, SightRayOnlyForCandidatesBeatingTheBest) {
  auto* a = Place("A", {1, 0, 0});
  auto* b = Place("B", {2, 0, 0});
  auto* c = Place("C", {3, 0, 0});
  world.RayCount = 0;
  EXPECT_EQ(Utilities::GetClosestVisibleEnemy(center->GetTransform(), {HitOf(a), HitOf(b), HitOf(c)}),
            &a->GetTransform());
  EXPECT_EQ(world.RayCount, 1);
  world.RayCount = 0;
  EXPECT_EQ(Utilities::GetClosestVisibleEnemy(center->GetTransform(), {HitOf(c), HitOf(b), HitOf(a)}),
            &a->GetTransform());
  EXPECT_EQ(world.RayCount, 3);
}

TEST_F(UtilitiesFixture, LineOfSight) {
  Place("Wall", {0, 0, 0.2f}, kWallLayer, 0.05f);
  // At 0.29 the target is within the close range where it counts as visible without a ray,
  // although the wall at 0.2 stands in between.
  auto* close = Place("Close", {0, 0, 0.29f}, kEnemyLayer, 0.01f);
  EXPECT_TRUE(Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), close->GetTransform()));
  close->GetTransform().SetPosition({0, 0, 0.3f});  // at 0.3 the ray decides
  EXPECT_FALSE(Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), close->GetTransform()));

  world.Spheres.clear();
  auto* blocker = Place("OtherEnemy", {2, 0, 0});
  auto* target = Place("Target", {4, 0, 0});
  EXPECT_TRUE(Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), target->GetTransform()));
  // The same object in the same place now hides the target, so it is the layer that decides and
  // not merely being hit first.
  blocker->SetLayer(kWallLayer);
  EXPECT_FALSE(Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), target->GetTransform()));
  // The ray runs 1.2 x the distance: a wall just behind a target without a collider hides it, one
  // farther away does not.
  world.Spheres.clear();
  // The target is 4 away, so the ray is 4.8 long. This wall is entered at 4.4 and blocks; moved to
  // 5.0 it is entered at 4.9, beyond the ray's end.
  auto* wall = Place("WallBehind", {4.5f, 0, 0}, kWallLayer, 0.1f);
  auto* target2 = engine::GameObject::Create("Target2");
  target2->GetTransform().SetPosition({4, 0, 0});
  EXPECT_FALSE(Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), target2->GetTransform()));
  wall->GetTransform().SetPosition({5.0f, 0, 0});
  EXPECT_TRUE(Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), target2->GetTransform()));
}

TEST_F(UtilitiesFixture, SightRayIsTimedForTheLocalHero) {
  auto* t = Place("T", {2, 0, 0});
  Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), t->GetTransform());
  EXPECT_TRUE(world.LastPlayer.IsNone());  // no local hero: the query has no participant
  GameContext::LocalPlayerAuthorityReader = [] { return net::PlayerRef(1); };
  Utilities::CheckIfEnemyVisibleToPlayer(center->GetTransform(), t->GetTransform());
  EXPECT_EQ(world.LastPlayer, net::PlayerRef(1));
}

// Uses a made-up graph of two strips along x. A target is reachable when the nearest point of the
// start's area lies less than the given distance from it: 5.4 is clamped to 5 and is 0.4 away,
// which passes, while 5.5 is exactly 0.5 away and fails.
TEST_F(UtilitiesFixture, Reachability) {
  struct Graph : IPathGraphQuery {
    std::optional<int> NearestNodeArea(const Vector3& p) override {
      // No node near the point; the last check relies on this to get "not reachable" for a start
      // at 200.
      if (p.x > 100) return std::nullopt;
      return p.x < 10 ? 1 : 2;
    }
    std::optional<Vector3> NearestPointInArea(const Vector3& p, int area) override {
      // Area 1 spans x in [0, 5]; area 2 spans x in [10, 20].
      const float lo = area == 1 ? 0.f : 10.f, hi = area == 1 ? 5.f : 20.f;
      return Vector3{std::clamp(p.x, lo, hi), 0, 0};
    }
  } graph;
  EXPECT_FALSE(Utilities::CheckIfTargetIsReachable({1, 0, 0}, {3, 0, 0}, 0.5f));  // no graph installed
  // Only the pointer is stored, so the local graph must stay alive for the calls that follow.
  GameContext::PathGraph = &graph;
  EXPECT_TRUE(Utilities::CheckIfTargetIsReachable({1, 0, 0}, {3, 0, 0}, 0.5f));
  EXPECT_TRUE(Utilities::CheckIfTargetIsReachable({1, 0, 0}, {5.4f, 0, 0}, 0.5f));
  EXPECT_FALSE(Utilities::CheckIfTargetIsReachable({1, 0, 0}, {5.5f, 0, 0}, 0.5f));  // not closer than 0.5
  EXPECT_FALSE(Utilities::CheckIfTargetIsReachable({1, 0, 0}, {12, 0, 0}, 0.5f));    // other area
  EXPECT_TRUE(Utilities::CheckIfTargetIsReachable({12, 0, 0}, {15, 0, 0}, 0.5f));
  EXPECT_FALSE(Utilities::CheckIfTargetIsReachable({200, 0, 0}, {1, 0, 0}, 0.5f));  // no node
}

// Remaining time is the required time minus the account's age, in whole seconds: 60 - 90.5 becomes
// -30. It goes negative once the time has passed, and exactly 60 seconds already counts as passed.
// A result of 0 is ambiguous, since it is also returned without a creation date, so the yes-or-no
// function has to be asked separately.
TEST_F(UtilitiesFixture, AccountAge) {
  const auto now = engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0);
  engine::DateTime::SetUtcStart(now);
  struct Case {
    AccountInfo account;
    int required;
    int remaining;
    bool passed;
    bool logs;
  };
  const Case cases[] = {
      {{false, std::nullopt}, 60, 0, false, false},          {{true, std::nullopt}, 60, 0, false, true},
      {{true, now.AddSeconds(-30)}, 60, 30, false, false},   {{true, now.AddSeconds(-60)}, 60, 0, true, false},
      {{true, now.AddSeconds(-90.5)}, 60, -30, true, false},
  };
  for (const auto& c : cases) {
    GameContext::AccountReader = [&c] { return c.account; };
    engine::LogCapture log;
    EXPECT_EQ(Utilities::GetTimePassedAfterAccountCreation(c.required), c.remaining);
    EXPECT_EQ(Utilities::IsTimePassedAfterAccountCreation(c.required), c.passed);
    // Both functions log the message, hence two entries for the row that has an account without a
    // date.
    EXPECT_EQ(log.Count("There is no account creation date."), c.logs ? 2 : 0);
  }
}

// Without a server reader the task is finished at once with the local UTC clock. With one, it
// stays pending until the server's text arrives and is parsed; text that is not a date faults the
// task and does not fall back to the local time.
TEST_F(UtilitiesFixture, ServerTime) {
  const auto now = engine::DateTime::FromParts(2026, 3, 1, 12, 0, 0);
  engine::DateTime::SetUtcStart(now);
  auto local = Utilities::GetTime();
  ASSERT_TRUE(local.IsDone());
  EXPECT_EQ(local.Result().ToString(), "2026-03-01 12:00:00");

  engine::TaskSource<std::string> server;
  GameContext::ServerTimeReader = [&server] { return server.GetTask(); };
  auto pending = Utilities::GetTime();
  EXPECT_FALSE(pending.IsDone());
  server.SetResult("2027-01-02 03:04:05");
  // Setting the result does not finish the waiting task by itself here; a step of the engine runs
  // the rest of it.
  engine::Engine::Step();
  ASSERT_TRUE(pending.IsDone());
  EXPECT_FALSE(pending.IsFaulted());
  EXPECT_EQ(pending.Result().ToString(), "2027-01-02 03:04:05");

  engine::TaskSource<std::string> bad;
  GameContext::ServerTimeReader = [&bad] { return bad.GetTask(); };
  auto faulted = Utilities::GetTime();
  bad.SetResult("yesterday");
  engine::Engine::Step();
  EXPECT_TRUE(faulted.IsDone());
  EXPECT_TRUE(faulted.IsFaulted());
}

// With false the first child is kept, as for a template row at the top of a list; with true that
// one goes as well.
TEST_F(UtilitiesFixture, DeleteChildrenKeepsTheFirstUnlessAsked) {
  auto* parent = engine::GameObject::Create("List");
  for (int i = 0; i < 3; ++i) engine::GameObject::Create("Row", &parent->GetTransform());
  Utilities::DeleteTransformchilds(&parent->GetTransform(), false);
  // Children are only marked for destruction until the flush, so counting them earlier would still
  // include them.
  engine::World::FlushDestroys();
  ASSERT_EQ(parent->GetTransform().ChildCount(), 1);
  Utilities::DeleteTransformchilds(&parent->GetTransform(), true);
  engine::World::FlushDestroys();
  EXPECT_EQ(parent->GetTransform().ChildCount(), 0);
  // A null parent is accepted and does nothing.
  Utilities::DeleteTransformchilds(nullptr, true);
}

// A reference outlives its object and reads as invalid once the object is gone, just like one that
// was never set.
TEST_F(UtilitiesFixture, ObjectValidity) {
  auto* go = engine::GameObject::Create("Obj");
  engine::Ref<engine::GameObject> ref(go);
  EXPECT_TRUE(Utilities::IsObjectValid(ref));
  engine::Destroy(go);
  engine::World::FlushDestroys();
  EXPECT_FALSE(Utilities::IsObjectValid(ref));
  EXPECT_FALSE(Utilities::IsObjectValid(engine::Ref<engine::GameObject>()));
}

TEST(UtilitiesClipboard, KeepsTheLastText) {
  ClipboardExtension::CopyToClipboard("abc");
  EXPECT_EQ(ClipboardExtension::ClipboardText(), "abc");
}
