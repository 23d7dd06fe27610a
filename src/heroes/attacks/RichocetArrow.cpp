/*
 * Sends the arrow on to an enemy it has not hit, or destroys it when its jumps or targets run out.
 */
#include "heroes/attacks/RichocetArrow.h"

#include "common/Utilities.h"
#include "platform/engine/Numbers.h"

// A stat of 2.5 allows 2 jumps, 3.5 allows 4.
int RichocetArrow::AllowedJumps(float ricochet) { return engine::RoundToInt(ricochet); }

void RichocetArrow::CheckRichocetJumps() {
  if (_currentJumpCount >= AllowedJumps(_owner.Stat(Enums::StatTypes::Ricochet))) {
    DestroyMissile();
    return;
  }
  Overlap(_jumpSearchRange, _hits);
  ++_currentJumpCount;
  engine::Transform* next = Utilities::GetClosestVisibleEnemyList(GetTransform(), _hits, AttackedList());
  if (next)
    AimAt(next->GetPosition());
  else
    DestroyMissile();
}
