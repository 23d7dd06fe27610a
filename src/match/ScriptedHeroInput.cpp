/*
 * Turns one goal per frame into joystick events. Update first checks that there is a living,
 * spawned hero, then tries the held place, an enemy, a pickup and the loop, and the first of them
 * that settles the stick ends the frame. Toward reduces a target to a flat direction along the
 * navigation path, Push turns that direction into a drag, and LetGo releases the stick. _hits and
 * _corners are buffers refilled by each query, so nothing in them should be kept across queries or
 * frames.
 */
#include "match/ScriptedHeroInput.h"

#include <cmath>

#include "common/AppConstants.h"
#include "common/Utilities.h"
#include "heroes/InputHandler.h"
#include "heroes/Player.h"
#include "heroes/SkillStatController.h"
#include "heroes/XPStar.h"
#include "match/MainApp.h"
#include "platform/engine/GameObject.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/Navigation.h"
#include "platform/net/NetworkRunner.h"
#include "platform/physics/LayerMask.h"

using GromvarConstants::AppConstants;

ScriptedHeroInput* ScriptedHeroInput::CreateDefault() {
  return engine::GameObject::Create("ScriptedHeroInput")->AddComponent<ScriptedHeroInput>();
}

// Height is dropped and the length does not matter, so the stick goes to its full range whatever
// the distance. World direction (0, 0, 2) becomes (0, 0, 1) and gives stick (1, 0), fully right.
void ScriptedHeroInput::Push(const engine::Vector3& worldDirection) {
  InputHandler* input = InputHandler::Instance();
  sdk::Joystick* stick = input ? input->joystickInput.Get() : nullptr;
  engine::Vector3 d{worldDirection.x, 0, worldDirection.z};
  if (!stick || d.SqrMagnitude() < 1e-8f) {
    LetGo();
    return;
  }
  d = d.Normalized();
  // The move direction is (-Vertical, 0, Horizontal): the stick's x is world z, its y is -world x.
  _pushed = {d.z, -d.x};
  // The press is sent once and later frames only drag, so a steady walk looks like one continuous
  // touch.
  if (!stick->IsPressed()) stick->OnPointerDown(stick->Center);
  stick->OnDrag(stick->Center + _pushed * stick->HandleRange);
}

void ScriptedHeroInput::LetGo() {
  // Cleared before the stick is looked up, so Pushed() reads zero even when there is no joystick.
  _pushed = {};
  InputHandler* input = InputHandler::Instance();
  if (sdk::Joystick* stick = input ? input->joystickInput.Get() : nullptr)
    if (stick->IsPressed()) stick->OnPointerUp(stick->Center);
}

// False means the hero is already within 0.05 of the next point, and then the stick is left as it
// was: the caller has to let go or try another goal. Without a mesh or a path the direction is
// straight at the target.
bool ScriptedHeroInput::Toward(Player& hero, const engine::Vector3& target) {
  const engine::Vector3 from = hero.PlayerTransform().GetPosition();
  engine::Vector3 next = target;
  if (nav::NavMesh* mesh = nav::Navigation::Mesh())
    if (mesh->FindPath(from, target, _corners) && _corners.size() >= 2) {
      next = _corners[1];
      // Corners within 0.2 of the hero are passed over, or the stick would aim at a point already
      // reached. With corner 1 at 0.1 and corner 2 at 3 units, corner 2 is taken; if all are that
      // near, corner 1 stays.
      for (size_t i = 1; i < _corners.size(); ++i) {
        const engine::Vector3 c = _corners[i];
        if (engine::Vector3{c.x - from.x, 0, c.z - from.z}.Magnitude() > 0.2f) {
          next = c;
          break;
        }
      }
    }
  const engine::Vector3 step{next.x - from.x, 0, next.z - from.z};
  if (step.Magnitude() < 0.05f) return false;
  Push(step);
  return true;
}

void ScriptedHeroInput::Update() {
  MainApp* app = MainApp::Instance();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  net::NetworkRunner* runner = app ? app->NetworkRunner() : nullptr;
  if (!hero || !runner || !hero->IsSpawned() || hero->IsDead()) {
    _goal = Goal::None;
    LetGo();
    return;
  }
  const engine::Vector3 here = hero->PlayerTransform().GetPosition();
  // _last starts at the same place as _spawn, so the first frame adds nothing to the walked
  // distance.
  if (!_hasSpawn) {
    _hasSpawn = true;
    _spawn = _last = here;
  }
  _walked += engine::Vector3{here.x - _last.x, 0, here.z - _last.z}.Magnitude();
  _last = here;

  if (HeldGoal) {
    _goal = Goal::Held;
    const engine::Vector3 d{HeldGoal->x - here.x, 0, HeldGoal->z - here.z};
    // The goal stays Held while the hero stands on the place, and the return below keeps enemies
    // and pickups from drawing it away.
    if (d.Magnitude() < 0.3f || !Toward(*hero, *HeldGoal)) LetGo();
    return;
  }
  // The nearest living enemy (dying and dead ones leave the enemy layer).
  runner->LagCompensation().OverlapSphere(here, EnemySearchRadius, hero->Object()->InputAuthority(), _hits,
                                          physics::LayerMask::GetMask(AppConstants::EnemyLayerName));
  if (engine::Transform* enemy = Utilities::GetClosesTransformInHits(hero->PlayerTransform(), _hits)) {
    SkillStatController* stats = hero->SkillStatController();
    const float range = stats ? stats->GetStatValue(Enums::StatTypes::Range) : 0.0f;
    const float distance = engine::Vector3::Distance(here, enemy->GetPosition());
    // With a range of 10 the hero stops at 8 or nearer, but only with a clear view; otherwise it
    // keeps walking. Missing stats count as range 0, so it closes in all the way.
    if (distance <= AttackRangeShare * range && Utilities::CheckIfEnemyVisible(here, enemy->GetPosition())) {
      _goal = Goal::Attack;
      LetGo();
      return;
    }
    _goal = Goal::Enemy;
    // If there is no step left to make toward the enemy, the pickup and loop goals below get their
    // turn.
    if (Toward(*hero, enemy->GetPosition())) return;
  }
  runner->LagCompensation().OverlapSphere(here, PickupSearchRadius, hero->Object()->InputAuthority(), _hits,
                                          physics::LayerMask::GetMask(AppConstants::XPStarLayerName));
  // Takes the first free star in the order of the hits, not the nearest one.
  for (const net::LagCompensatedHit& hit : _hits) {
    XPStar* star = hit.GameObject ? hit.GameObject->GetComponent<XPStar>() : nullptr;
    if (!star || star->IsTaken()) continue;
    _goal = Goal::Pickup;
    if (Toward(*hero, star->GetTransform().GetPosition())) return;
  }
  // A loop about the spawn position: aim a quarter turn ahead on the circle.
  _goal = Goal::Loop;
  const engine::Vector3 offset{here.x - _spawn.x, 0, here.z - _spawn.z};
  // Within 0.5 of the spawn position the angle would jump about, so the last one is kept. On the
  // first frame that is 0: the target lies at 0.8 radians, about (2.09, 2.15) from the spawn
  // position in x and z.
  _loopAngle = offset.Magnitude() > 0.5f ? std::atan2(offset.z, offset.x) : _loopAngle;
  const float ahead = _loopAngle + 0.8f;
  const engine::Vector3 target{_spawn.x + LoopRadius * std::cos(ahead), here.y,
                               _spawn.z + LoopRadius * std::sin(ahead)};
  if (!Toward(*hero, target)) LetGo();
}
