// The enemy test scene's buttons over a listed set of enemies: the index stays within the list,
// empty lists make every button do nothing, the scale steps by 0.25 (through 0 to -0.25, physics
// still valid), an enemy gone after it was listed keeps its name, and the hero switch wraps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/EnemyTestManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/physics/Hit.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "records/PlayerPrefsManager.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/TestNames.h"

namespace {

class EnemyTestManagerTest : public testsupport::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    engine::GameObject* go = engine::GameObject::Create("EnemyTestManager");
    _m = go->AddComponent<EnemyTestManager>();
    _m->EnemyNameUi = engine::GameObject::Create("Name")->AddComponent<engine::Text>();
    _m->EnemyScaleUi = engine::GameObject::Create("Scale")->AddComponent<engine::Text>();
  }
  // Enemies as the manager lists them at the start: objects of scale 1 and their names.
  void List(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      engine::GameObject* enemy = engine::GameObject::Create(n);
      _m->EnemyLists.emplace_back(enemy);
      _m->EnemyInformationLists.push_back({n, enemy->GetTransform().GetLocalScale()});
    }
    _m->SetEnemyInfo();
  }
  EnemyTestManager* _m = nullptr;
};

TEST_F(EnemyTestManagerTest, TheIndexStaysWithinTheListAndEmptyListsDoNothing) {
  struct Case {
    std::string Name;
    std::vector<std::string> Enemies;
    int Start;
    std::vector<char> Presses;  // 'n' next, 'p' previous, 'b' bigger, 's' smaller
    int Index;
    std::string Shown;
  };
  const Case cases[] = {
      {"next at the last of three keeps it", {"Puffo", "Bat", "Ogre"}, 2, {'n'}, 2, "Ogre"},
      {"previous at the first keeps it", {"Puffo", "Bat", "Ogre"}, 0, {'p'}, 0, "Puffo"},
      {"next twice from the first", {"Puffo", "Bat", "Ogre"}, 0, {'n', 'n'}, 2, "Ogre"},
      {"no enemy: every button does nothing", {}, 0, {'n', 'p', 'b', 's'}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    _m->EnemyLists.clear();
    _m->EnemyInformationLists.clear();
    _m->EnemyNameUi->SetText("");
    List(c.Enemies);
    _m->EnemyIndex = c.Start;
    for (char p : c.Presses) {
      if (p == 'n') _m->NextEnemyButton();
      if (p == 'p') _m->PreviousEnemyButton();
      if (p == 'b') _m->BigEnemyButton();
      if (p == 's') _m->SmallEnemyButton();
    }
    EXPECT_EQ(_m->EnemyIndex, c.Index);
    EXPECT_EQ(_m->NameText(), c.Shown);
  }
}

TEST_F(EnemyTestManagerTest, FourSmallPressesReachZeroAndAFifthGoesBelowWhilePhysicsStaysValid) {
  List({"Puffo"});
  engine::GameObject* enemy = _m->EnemyLists[0].Get();
  auto* sphere = enemy->AddComponent<physics::SphereCollider>();
  sphere->SetRadius(0.5f);
  for (int i = 0; i < 4; ++i) _m->SmallEnemyButton();
  EXPECT_EQ(enemy->GetTransform().GetLocalScale().x, 0.0f);
  EXPECT_EQ(enemy->GetTransform().GetLocalScale().z, 0.0f);
  EXPECT_EQ(_m->ScaleText(), "0");
  engine::Engine::Step(0.02f);
  _m->SmallEnemyButton();
  EXPECT_EQ(_m->ScaleText(), "-0.25");
  engine::Engine::Step(0.02f);
  // The world still answers a query at the enemy's place: a sphere of scale 0 or below is a point.
  std::vector<physics::Hit> hits;
  ASSERT_EQ(physics::Physics::OverlapSphere(enemy->GetTransform().GetPosition(), 1.0f, hits), 1);
  EXPECT_EQ(hits[0].GameObject.Get(), enemy);
  EXPECT_EQ(sphere->GetRadius(), 0.5f) << "the collider keeps its own radius";
  _m->BigEnemyButton();
  _m->BigEnemyButton();
  EXPECT_EQ(_m->ScaleText(), "0.25");
}

TEST_F(EnemyTestManagerTest, AnEnemyGoneAfterItWasListedKeepsItsNameAndIsLeftAlone) {
  List({"Puffo", "Bat"});
  engine::GameObject* bat = _m->EnemyLists[1].Get();
  engine::World::Destroy(bat);
  engine::Engine::Step(0.02f);
  _m->EnemyScaleUi->SetText("untouched");
  _m->NextEnemyButton();
  EXPECT_EQ(_m->NameText(), "Bat");
  _m->BigEnemyButton();
  EXPECT_EQ(_m->ScaleText(), "untouched");
}

TEST_F(EnemyTestManagerTest, TheHeroSwitchWrapsAfterTheLastHero) {
  const int count = EnemyTestManager::HeroCount();
  struct Case {
    std::string Name;
    int Selected, Next;
  };
  const Case cases[] = {{"the first hero", 0, 1}, {"the last hero", count - 1, 0}, {"past the end", count + 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PlayerPrefsManager::SetSelectedPlayer(c.Selected);
    EXPECT_EQ(EnemyTestManager::SetSelectedPlayer(), c.Next);
    EXPECT_EQ(PlayerPrefsManager::SelectedPlayer(), c.Next);
  }
}

}  // namespace
