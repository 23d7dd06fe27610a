// Every hero kind whose attack is built here, in the same small fight driven by the heroes' own
// auto-attack loop: two heroes of the kind (attack speed 1 and 2), each with an enemy close in
// front and one far behind, for three seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../../support/TestNames.h"
#include "AttackWorld.h"
#include "common/MatchEvents.h"

namespace attacktest {
namespace {

using S = Enums::StatTypes;

struct KindRow {
  std::string Name;
  std::string Template;
  int DamagePerHit;  // on the nearest enemy (Damage 3)
  std::set<Enums::DebuffTypes> Debuffs;
};

class HeroKinds : public AttackWorld, public ::testing::WithParamInterface<KindRow> {};

TEST_P(HeroKinds, CadenceDamageTargetAndDebuff) {
  const KindRow& row = GetParam();
  struct Side {
    Player* Hero;
    EnemyAI* Near;
    EnemyAI* Far;
  };
  std::vector<Side> sides;
  for (float x : {-30.0f, 30.0f}) {
    const float speed = x < 0 ? 1.0f : 2.0f;
    EnemyAI* near = Enemy({x, 0, 0.8f});
    EnemyAI* far = Enemy({x, 0, -5});  // beyond Range 4 and its own body
    // At the enemies' height: distances are the ones on the ground.
    Player* hero = Hero(row.Template, {x, 0.5f, 0},
                        {{S::Damage, 3},
                         {S::Range, 4},
                         {S::AttackSpeed, speed},
                         {S::ImprovedWeb, 1},
                         {S::ToxicPlague, 2},
                         {S::BigToxicCloud, 1},
                         {S::DiseaseCloud, 1},
                         {S::Health, 100}});
    ASSERT_NE(hero, nullptr);
    hero->StateMachine()->ChangeState(hero->StateMachine()->IdleState());
    sides.push_back({hero, near, far});
  }
  MatchEvents::OnGameStarted.Raise();
  Run(3.0);

  auto startsOf = [this](Player* hero) { return std::count(Starts.begin(), Starts.end(), hero->Object()); };
  EXPECT_GE(startsOf(sides[0].Hero), 2);
  EXPECT_GT(startsOf(sides[1].Hero), startsOf(sides[0].Hero)) << "a higher attack speed attacks more often";
  for (const Side& side : sides) {
    auto first =
        std::find_if(Hits.begin(), Hits.end(), [&](const HitSeen& h) { return h.Hero == side.Hero->Object(); });
    ASSERT_NE(first, Hits.end()) << "the hero hit something";
    EXPECT_EQ(first->Object, &side.Near->GetGameObject()) << "the nearest enemy first";
    EXPECT_EQ(first->Damage, row.DamagePerHit);
    EXPECT_GT(Lost(side.Near), 0);
    EXPECT_EQ(Lost(side.Far), 0) << "nothing out of range";
    std::set<Enums::DebuffTypes> debuffs;
    for (const auto& [hero, type] : Debuffs)
      if (hero == side.Hero->Object()) debuffs.insert(type);
    EXPECT_EQ(debuffs, row.Debuffs);
  }
}

using D = Enums::DebuffTypes;
INSTANTIATE_TEST_SUITE_P(
    Table, HeroKinds,
    ::testing::Values(KindRow{"ricochet_arrow", "Hero_Robin", 3, {}}, KindRow{"fire_ball", "Hero_AkaOz", 3, {}},
                      KindRow{"axe", "Hero_Lumberjack", 3, {}}, KindRow{"barbarian", "Hero_BigG", 3, {}},
                      KindRow{"sniper_arrow", "Hero_Sniper", 5, {}}, KindRow{"beam", "Hero_Yagami", 3, {}},
                      KindRow{"dragon_knight", "Hero_MrShark", 3, {}}, KindRow{"gorgon", "Hero_Rasputin", 3, {}},
                      KindRow{"melee_weapon", "Hero_Bride", 3, {}},
                      KindRow{"poison_arrow", "Hero_PlagueRat", 3, {D::Poison}},
                      KindRow{"shaman", "Hero_Shaman", 3, {D::Poison}},
                      KindRow{"web", "Hero_BlackWidow", 3, {D::Slow}}),
    testsupport::RowName());

}  // namespace
}  // namespace attacktest
