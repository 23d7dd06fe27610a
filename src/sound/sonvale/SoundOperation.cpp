/*
 * Links two sound operations as loop partners through weak pointers on both sides, so neither
 * keeps the other alive.
 */
#include "sound/sonvale/SoundOperation.h"

namespace Orbelwick::Sonvale {

void SoundOperation::SetLoopOperation(const SoundOperationPtr& other, bool temporary) {
  if (!other) return;
  other->isActive = true;
  other->isTemporaryOperation = temporary;
  other->hasSpecialLoop = true;
  other->loop = loop;
  other->relatedOperation = weak_from_this();
  relatedOperation = other;
}

void SoundOperation::ReleaseRelatedOperation() {
  // The partner can only be reached through this link, so its side is cleared first.
  if (auto other = relatedOperation.lock()) other->relatedOperation.reset();
  relatedOperation.reset();
}

}  // namespace Orbelwick::Sonvale
