#pragma once
// Base of every engine object (game objects and components) and the generation-checked handle
// `Ref<T>`: a handle to a destroyed object reads as none, never dangles.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
class HandleTable {
 public:
  struct Slot {
    Object* Ptr = nullptr;
    uint32_t Generation = 1;
  };
  static uint32_t Allocate(Object* obj);
  static void Release(uint32_t index);
  // Every handle read in the engine comes here: inline, on a copy of the table's start and size
  // (kept by Allocate), without the table's first-use guard.
  static Object* Get(uint32_t index, uint32_t generation) {
    if (index == 0 || index >= s_count) return nullptr;
    const Slot& slot = s_slots[index];
    return slot.Generation == generation ? slot.Ptr : nullptr;
  }
  static uint32_t GenerationOf(uint32_t index) { return Slots()[index].Generation; }
  static size_t LiveCount();

 private:
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& Free();
  static inline const Slot* s_slots = nullptr;
  static inline size_t s_count = 0;
};
// A handle whose target is gone (or was never set) was dereferenced: an assertion failure.
void ReportDeadHandle();
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t HandleIndex() const { return _handleIndex; }
  uint32_t HandleGeneration() const { return _handleGeneration; }
  // A stable id for this object's lifetime (unique among live objects).
  uint64_t InstanceId() const { return (static_cast<uint64_t>(_handleGeneration) << 32) | _handleIndex; }
  // True once Destroy was asked for; the object stays usable until the end of the frame.
  bool IsDestroyRequested() const { return _destroyRequested; }

 protected:
  bool _destroyRequested = false;
  friend class World;

 private:
  uint32_t _handleIndex = 0;
  uint32_t _handleGeneration = 0;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Assign(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    if (U* p = o.Get()) Assign(static_cast<T*>(p));
  }

  T* Get() const {
    if (!_ptr) return nullptr;
    return detail::HandleTable::Get(_index, _generation) ? _ptr : nullptr;
  }
  // Only on a live target: test the handle first (`if (ref)`).
  T* operator->() const { return Live(); }
  T& operator*() const { return *Live(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  // Same target (two handles to a destroyed target compare equal to none).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* Live() const {
    T* p = Get();
    if (!p) detail::ReportDeadHandle();
    return p;
  }
  void Assign(T* p) {
    if (!p) return;
    const Object* o;
    if constexpr (std::is_base_of_v<Object, T>) {
      o = static_cast<const Object*>(p);
    } else {
      // Interfaces implemented by components.
      o = dynamic_cast<const Object*>(p);
    }
    if (!o) return;
    _ptr = p;
    _index = o->HandleIndex();
    _generation = o->HandleGeneration();
  }
  T* _ptr = nullptr;
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

// Live and not asked to be destroyed.
template <class T>
bool IsAlive(const Ref<T>& r) {
  T* p = r.Get();
  if (!p) return false;
  if constexpr (std::is_base_of_v<Object, T>)
    return !p->IsDestroyRequested();
  else
    return !dynamic_cast<const Object*>(p)->IsDestroyRequested();
}

}  // namespace engine
