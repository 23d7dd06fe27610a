#pragma once
// A running match with its heroes, and the small props the hero tests place: an enemy dummy on the
// enemy layer, an attack controller that counts its calls, and a pushed joystick.
#include <string>

#include "../match/MatchFixture.h"
#include "heroes/IPlayerAttack.h"
#include "heroes/InputHandler.h"
#include "heroes/PlayerStateMachine.h"
#include "heroes/PlayerXPController.h"
#include "heroes/SkillStatController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "records/PlayerPrefsManager.h"

namespace matchtest {

// Counts AttackStart calls; the hero kind's real attack comes with its own component.
class CountingAttack : public engine::Component, public IPlayerAttack {
 public:
  void AttackStart() override {
    ++Calls;
    CallTimes.push_back(engine::Time::GameTime());
  }
  void AttackEnded(const engine::Vector3&) override {}
  int Calls = 0;
  std::vector<double> CallTimes;
};

class HeroFixture : public MatchFixture {
 protected:
  void StartWith(Enums::GameMode mode, int heroLevel = 0, bool introCompleted = true) {
    PlayerPrefsManager::SetSelectedPlayer(0);
    PlayerPrefsManager::SetSelectedPlayerLevel(heroLevel);
    SetPlayer(introCompleted, 5, 5);
    StartMatch(mode);
    ASSERT_TRUE(RunUntil([&] { return Started(); }, 20));
  }
  Player* Local() const { return App()->GetPlayer(net::PlayerRef::None()); }
  Player* Bot() const {
    for (Player* hero : Heroes())
      if (!hero->IsRealPlayer()) return hero;
    return nullptr;
  }
  // An enemy stand-in: a body on the "Enemy" layer at a position.
  engine::GameObject* PlaceEnemy(const engine::Vector3& at) {
    engine::GameObject* enemy = engine::GameObject::Create("EnemyDummy");
    enemy->SetLayer(physics::LayerMask::NameToLayer("Enemy"));
    enemy->AddComponent<physics::SphereCollider>()->SetRadius(0.4f);
    enemy->GetTransform().SetPosition(at);
    physics::Physics::SyncTransform(*enemy);
    return enemy;
  }
  CountingAttack* GiveCountingAttack(Player* hero) {
    auto* attack = hero->GetGO()->AddComponent<CountingAttack>();
    hero->SetPlayerAttackController(engine::Ref<IPlayerAttack>(attack));
    return attack;
  }
  // The joystick pushed in a world direction (the move direction is (-Vertical, 0, Horizontal)).
  void PushJoystick(float worldX, float worldZ) {
    sdk::Joystick* stick = InputHandler::Instance()->joystickInput.Get();
    ASSERT_NE(stick, nullptr);
    if (!stick->IsPressed()) stick->OnPointerDown(stick->Center);
    stick->OnDrag(stick->Center + engine::Vector2{worldZ, -worldX} * stick->HandleRange);
  }
  void ReleaseJoystick() {
    sdk::Joystick* stick = InputHandler::Instance()->joystickInput.Get();
    if (stick && stick->IsPressed()) stick->OnPointerUp(stick->Center);
  }
  float StatOf(Player* hero, Enums::StatTypes s) const { return hero->SkillStatController()->GetStatValue(s); }
};

}  // namespace matchtest
