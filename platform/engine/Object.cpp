#include "platform/engine/Object.h"

#include "platform/engine/Debug.h"

namespace engine {
namespace detail {

// Never destroyed: objects held by other statics may be destroyed after main returns, in any order
// relative to this table, and each one releases its slot then.
std::vector<HandleTable::Slot>& HandleTable::Slots() {
  static auto* slots = new std::vector<Slot>(1);  // index 0 is "none"
  return *slots;
}
std::vector<uint32_t>& HandleTable::Free() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}

uint32_t HandleTable::Allocate(Object* obj) {
  auto& s = Slots();
  auto& f = Free();
  uint32_t index;
  if (!f.empty()) {
    index = f.back();
    f.pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.emplace_back();
  }
  s[index].Ptr = obj;
  s_slots = s.data();
  s_count = s.size();
  return index;
}

void HandleTable::Release(uint32_t index) {
  auto& s = Slots();
  s[index].Ptr = nullptr;
  // A new generation makes every old handle to this slot read as none.
  if (++s[index].Generation == 0) s[index].Generation = 1;
  Free().push_back(index);
}

size_t HandleTable::LiveCount() { return Slots().size() - 1 - Free().size(); }

void ReportDeadHandle() { Debug::Assert(false, "A handle to a destroyed or missing object was dereferenced"); }

}  // namespace detail

Object::Object() {
  _handleIndex = detail::HandleTable::Allocate(this);
  _handleGeneration = detail::HandleTable::GenerationOf(_handleIndex);
}

Object::~Object() { detail::HandleTable::Release(_handleIndex); }

}  // namespace engine
