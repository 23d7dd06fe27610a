#include "match/Autopilot.h"

#include "ai/bots/AIStateMachine.h"
#include "ai/bots/AIWaitState.h"
#include "common/GameDataManager.h"
#include "heroes/InputHandler.h"
#include "heroes/Player.h"
#include "match/GameManager.h"
#include "match/MainApp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/Navigation.h"
#include "progression/GromWheel.h"

Autopilot* Autopilot::CreateDefault() { return engine::GameObject::Create("Autopilot")->AddComponent<Autopilot>(); }

void Autopilot::SetMoveDirection(const engine::Vector3& direction) {
  _walking = direction.x != 0 || direction.y != 0 || direction.z != 0;
}

void Autopilot::SetDestination(const engine::Vector3& destination) {
  _destination = destination;
  _hasDestination = true;
  _stopped = false;
}

void Autopilot::Stop() { _stopped = true; }

void Autopilot::Push(const engine::Vector3& worldDirection) {
  InputHandler* input = InputHandler::Instance();
  sdk::Joystick* stick = input ? input->joystickInput.Get() : nullptr;
  engine::Vector3 d{worldDirection.x, 0, worldDirection.z};
  if (!stick || d.SqrMagnitude() < 1e-8f) return LetGo();
  d = d.Normalized();
  // The hero's move direction is (-Vertical, 0, Horizontal): the stick's x is world z, its y -world x.
  _pushed = {d.z, -d.x};
  if (!stick->IsPressed()) stick->OnPointerDown(stick->Center);
  stick->OnDrag(stick->Center + _pushed * stick->HandleRange);
}

void Autopilot::LetGo() {
  _pushed = {};
  InputHandler* input = InputHandler::Instance();
  if (sdk::Joystick* stick = input ? input->joystickInput.Get() : nullptr)
    if (stick->IsPressed()) stick->OnPointerUp(stick->Center);
}

void Autopilot::Attach(Player& hero) {
  if (engine::GameObject* old = _machineObject.Get()) engine::Destroy(old);
  _hero = &hero;
  _walking = false;
  _stopped = true;
  _hasDestination = false;
  _corners.clear();
  _last = hero.PlayerTransform().GetPosition();
  _walked = 0;
  engine::GameObject* go = engine::GameObject::Create("AutopilotMachine", &GetTransform());
  _machineObject = go;
  AIStateMachine* machine = go->AddComponent<AIStateMachine>();
  GameDataManager* data = GameDataManager::Instance();
  machine->Initialize(hero, data ? data->GetAIStyleData(AIPlayStyles::Normal) : nullptr, this);
  _machine = machine;
  // Made for a match that already runs: it starts at once.
  if (GameManager* gm = GameManager::Instance(); gm && gm->IsGameActive) machine->GameStarted();
}

void Autopilot::Drive(Player& hero) {
  const engine::Vector3 here = hero.PlayerTransform().GetPosition();
  _walked += engine::Vector3{here.x - _last.x, 0, here.z - _last.z}.Magnitude();
  _last = here;
  AIStateMachine* machine = _machine.Get();
  if (hero.IsDead() || !machine || !machine->IsAIActive || !_walking || _stopped || !_hasDestination) return LetGo();
  _repathTimer -= engine::Time::DeltaTime();
  nav::NavMesh* mesh = nav::Navigation::Mesh();
  if (mesh && (_repathTimer <= 0 || _corners.empty() || engine::Vector3::Distance(_pathFor, _destination) > 0.01f)) {
    _repathTimer = RepathSeconds;
    _pathFor = _destination;
    _corner = 1;
    if (!mesh->FindPath(here, _destination, _corners) || _corners.size() < 2) _corners = {here, _destination};
  }
  if (_corners.empty()) _corners = {here, _destination};
  while (_corner < _corners.size() - 1 &&
         engine::Vector3{_corners[_corner].x - here.x, 0, _corners[_corner].z - here.z}.Magnitude() < CornerReached)
    ++_corner;
  const engine::Vector3& next = _corners[std::min(_corner, _corners.size() - 1)];
  const engine::Vector3 step{next.x - here.x, 0, next.z - here.z};
  if (step.Magnitude() < 0.05f) return LetGo();
  Push(step);
}

void Autopilot::DriveWheel() {
  GromWheel* wheel = GromWheel::Instance();
  if (!wheel || !wheel->IsPanelActive() || wheel->IsSpinning()) return;
  if (wheel->HasResult()) {
    wheel->ClaimButtonPressed();
  } else {
    wheel->SpinButtonPressed();
    ++_wheelSpins;
  }
}

void Autopilot::Update() {
  DriveWheel();
  MainApp* app = MainApp::Instance();
  Player* hero = app ? app->GetPlayer(net::PlayerRef::None()) : nullptr;
  if (!hero || !hero->IsSpawned()) {
    if (_hero && !hero) LetGo();
    return;
  }
  if (hero != _hero.Get()) Attach(*hero);
  AIStateMachine* machine = _machine.Get();
  // A co-op revive: the player plays on.
  if (machine && !hero->IsDead() && machine->GetCurrentState() == Enums::PlayerAIStates::Dead) {
    machine->IsAIActive = true;
    machine->ChangeState(machine->WaitState());
  }
  Drive(*hero);
}
