/*
 * Finds states and parameters by a linear search of the authored lists, and keeps one map of
 * shared controllers by name for the whole program.
 */
#include "platform/engine/AnimatorController.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<const AnimatorController>>& Controllers() {
  static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
  return c;
}
// EntryState returns a reference, so its empty answer needs an object that outlives the call.
const std::string kEmpty;
}  // namespace

// The pointer leads into States, so it holds only while the controller lives and the list is
// unchanged. The first of two equal names wins.
const AnimatorStateDef* AnimatorController::FindState(const std::string& name) const {
  for (auto& s : States)
    if (s.Name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (auto& p : Parameters)
    if (p.Name == name) return &p;
  return nullptr;
}

const std::string& AnimatorController::EntryState() const {
  if (!DefaultState.empty()) return DefaultState;
  return States.empty() ? kEmpty : States.front().Name;
}

void AnimatorController::Register(std::shared_ptr<const AnimatorController> controller) {
  // A later controller of the same name replaces the earlier one.
  if (controller) Controllers()[controller->Name] = std::move(controller);
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(const std::string& name) {
  auto it = Controllers().find(name);
  return it == Controllers().end() ? nullptr : it->second;
}

void AnimatorController::ClearRegistry() { Controllers().clear(); }

}  // namespace engine
