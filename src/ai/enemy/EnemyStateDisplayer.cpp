/*
 * Lifts an enemy's marker slightly when it first spawns and switches its attack part on and off.
 */
#include "ai/enemy/EnemyStateDisplayer.h"

void EnemyStateDisplayer::Spawned() {
  if (_raised) return;  // a pooled enemy keeps its marker where the first spawn put it
  _raised = true;
  // The 0.02 is added to the current local height, so repeating it would make the marker climb
  // with each reuse.
  if (engine::GameObject* root = _stateDisplayerGO.Get()) {
    engine::Vector3 p = root->GetTransform().GetLocalPosition();
    root->GetTransform().SetLocalPosition({p.x, p.y + 0.02f, p.z});
  }
}

void EnemyStateDisplayer::PlayerInAttackState(bool isTrue) {
  if (engine::GameObject* marker = _attackStateDisplayer.Get()) marker->SetActive(isTrue);
}

bool EnemyStateDisplayer::IsShowingAttack() const {
  engine::GameObject* marker = _attackStateDisplayer.Get();
  return marker && marker->ActiveSelf();
}
