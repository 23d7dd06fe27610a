/*
 * Turns the chained building calls into places on a SequenceCore's timeline. Create makes the core
 * and registers it with TweenManager; later calls choose a start time, pass the item to the core
 * and return the same object. On a default-constructed Sequence, which has no core, they do
 * nothing.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/SequenceCore.h"
#include "platform/engine/TweenManager.h"

namespace engine {
namespace {
// The unchecked cast relies on Create being what supplies a Sequence's core.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& c) {
  return static_cast<detail::SequenceCore*>(c.get());
}
}  // namespace

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Register(core);
  return Sequence(core);
}

Sequence& Sequence::Append(const Tween& t) {
  if (_core) AsSequence(_core)->AddTween(_core->Duration, t.Core());
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  // After appending 0.2 s and then 0.3 s, Join starts at 0.2, while Append would start at 0.5.
  if (_core) AsSequence(_core)->AddTween(AsSequence(_core)->LastStart(), t.Core());
  return *this;
}
Sequence& Sequence::Insert(float at, const Tween& t) {
  if (_core) AsSequence(_core)->AddTween(at, t.Core());
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (_core) AsSequence(_core)->ExtendBy(seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (_core) AsSequence(_core)->ShiftAll(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (_core) AsSequence(_core)->AddCallback(_core->Duration, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  if (_core) AsSequence(_core)->AddCallback(at, std::move(fn));
  return *this;
}

}  // namespace engine
